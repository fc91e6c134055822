#pragma once
// The sample road model in the platform fixture, with what the picking tests need to find their
// elements by walking the document and to click them through the real pick.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "Action/PickNodeReferenceByCategoryExchangeData.h"
#include "vorm/Pick.h"

namespace picking_test {

/// What an element is, read without the filters' own code paths.
enum class Shape { Line, Arc, OtherCurve, MultiSegments, Cad, OtherGeneric, Plain };

struct ElementInfo {
    vorm::ElementId id;
    vorm::UniIdentity category;
    Shape shape;
    std::wstring name;
};

std::string ShapeName(Shape shape);

/// A pick filter answering from a predicate, for finding where an element wins a pick.
class PredicateFilter final : public vorm::IPickFilter {
public:
    explicit PredicateFilter(std::function<bool(const vorm::ElementId&)> allow) : m_allow(std::move(allow)) {}
    bool AllowElement(const vorm::ElementId& id) const override { return m_allow(id); }
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const override { return m_allow(node.GetElementId()); }
    bool SetPickTargetOption(vorm::IPickTarget*) override { return true; }

private:
    std::function<bool(const vorm::ElementId&)> m_allow;
};

/// A view whose UI document, or that document's document, may be missing.
class BareView final : public vorm::IUiView {
public:
    explicit BareView(vorm::IUiDocument* uiDocument) : m_uiDocument(uiDocument) {}
    vorm::IUiDocument* GetUiDocument() const override { return m_uiDocument; }
    vorm::IModelView* GetModelView() const override { return nullptr; }
    vorm::ActionManager* GetActionManager() const override { return nullptr; }
    double GetWorldPerPixel() const override { return 1.0; }
    vorm::Vector3d ScreenToWorld(double x, double y) const override { return vorm::Vector3d(x, y, 0); }
    void WorldToScreen(const vorm::Vector3d& p, double& x, double& y) const override { x = p.X(); y = p.Y(); }
    void RefreshDisplay(bool) override {}

private:
    vorm::IUiDocument* m_uiDocument;
};

class SampleFixture : public trel_test::PlatformFixture {
protected:
    // Pixels per world unit while clicking: the pick tolerance then is a fraction of a curb's width.
    static constexpr double kScale = 20.0;

    void SetUp() override;
    void TearDown() override;

    const std::vector<ElementInfo>& Elements() const { return m_elements; }
    const ElementInfo& Info(const vorm::ElementId& id) const;
    /// Every element of the category, in document order.
    std::vector<vorm::ElementId> OfCategory(const vorm::UniIdentity& category) const;
    std::vector<vorm::ElementId> OfCategories(const std::vector<vorm::UniIdentity>& categories) const;
    std::vector<vorm::ElementId> OfShape(Shape shape) const;

    /// A point where a pick whose candidates are `allowed` and whose target is `target` returns `id`
    /// (and, when `path` is given, that node of it). False when there is none.
    bool FindProbe(const vorm::ElementId& id, const std::function<bool(const vorm::ElementId&)>& allowed,
                   const vorm::IPickTarget& target, vorm::Vector3d& point, const std::vector<int>* path = nullptr) const;
    /// FindProbe with the given candidates, failing the test when there is no such point.
    vorm::Vector3d ProbeAmong(const vorm::ElementId& id, const std::vector<vorm::ElementId>& candidates,
                              bool curves, const std::vector<int>* path = nullptr) const;
    /// A point on segment `segment` of a multi-segment line where no other element is near.
    vorm::Vector3d PointOnSegment(const vorm::ElementId& id, int segment) const;

    /// The pick tolerance in world units at kScale.
    double WorldTolerance() const;

    // The driver, with the view centred on the point first.
    void MoveAt(const vorm::Vector3d& p, unsigned mods = trel_test::None);
    void ClickAt(const vorm::Vector3d& p, unsigned mods = trel_test::None);

    /// Adds an element that is not in the sample (for shapes the sample does not have).
    vorm::ElementId AddExtra(vorm::OwnerPtr<vorm::IElement> element);

    struct Ended {
        int tempGraphics;
        vorm::ActionFinishStatus status;
    };
    /// Every action that ended, with the temporary graphics it still held when it ended.
    std::vector<Ended> ended;

private:
    ElementInfo Describe(const vorm::ElementId& id) const;
    std::vector<ElementInfo> m_elements;
};

/// The sample with the caller's storage of a category pick.
class PickActionFixture : public SampleFixture {
protected:
    /// Starts a category pick of class A as the root, with the record pointing at this fixture's storage.
    template <class A, class... Args>
    A* StartPick(bool single, QDialog* dialog, Args&&... args) {
        vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> record(
            new PickNodeReferenceByCategoryExchangeData(single, &picked, &cancelled, &point));
        A* action = new A(dialog, std::move(record), std::forward<Args>(args)..., option, pickFlag);
        StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
        return action;
    }
    /// The selection as (element, path) pairs, for comparing with what a test expects.
    using Refs = std::vector<std::pair<int64_t, std::vector<int>>>;
    static Refs RefsOf(const std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>& nodes);
    static std::pair<int64_t, std::vector<int>> Whole(const vorm::ElementId& id) { return {id.AsInt64(), {}}; }

    vorm::PickNodeReferenceOption option;
    /// The last argument of every platform pick: highlight the picked node when the pick ends.
    bool pickFlag = false;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> picked;
    bool cancelled = false;
    vorm::Vector3d point;
};

}  // namespace picking_test
