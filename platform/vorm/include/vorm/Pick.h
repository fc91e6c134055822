#pragma once
/// Picking: filters, targets, options and the platform's pick action.
#include <functional>
#include <string>
#include <vector>

#include "vorm/Action.h"
#include "vorm/Graphics.h"
#include "vorm/Object.h"

namespace vorm {

class IUiView;
class IDocument;

/// What kinds of node a pick may return.
class IPickTarget {
public:
    virtual ~IPickTarget() = default;
    virtual void EnableAll() = 0;
    virtual void DisableAll() = 0;
    virtual void EnableGraphicsElementShape() = 0;
    virtual void EnableCurve() = 0;
    virtual bool IsGraphicsElementShapeEnabled() const = 0;
    virtual bool IsCurveEnabled() const = 0;
    virtual bool IsAllEnabled() const = 0;
};

/// The plain pick target; until a filter says otherwise, picks return whole element shapes.
class PickTarget final : public IPickTarget {
public:
    void EnableAll() override { m_all = true; m_shape = true; m_curve = true; }
    void DisableAll() override { m_all = false; m_shape = false; m_curve = false; }
    void EnableGraphicsElementShape() override { m_shape = true; }
    void EnableCurve() override { m_curve = true; }
    bool IsGraphicsElementShapeEnabled() const override { return m_shape; }
    bool IsCurveEnabled() const override { return m_curve; }
    bool IsAllEnabled() const override { return m_all; }
private:
    // Not all kinds by default: a filter that only enables whole shapes must not get curves too.
    bool m_all = false, m_shape = true, m_curve = false;
};

/// Asked about every candidate under the cursor.
class IPickFilter : public IObject {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IPickFilter")
    // Filters answer as pick filters unless they say more.
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IPickFilter>(this, kind); }
    virtual bool AllowElement(const ElementId& id) const = 0;
    virtual bool AllowGraphicsNode(const IGraphicsNodeReference& node) const = 0;
    virtual bool SetPickTargetOption(IPickTarget* target) = 0;
};

/// Hears of each finished pick before the pick action ends.
class IPickEventHandler {
public:
    virtual ~IPickEventHandler() = default;
    virtual void OnPicked(IUiView* view, const std::vector<OwnerPtr<IGraphicsNodeReference>>& nodes) = 0;
};

/// How a pick behaves.
class PickNodeReferenceOption {
public:
    using MoveCallback = std::function<void(IUiView*, const Vector3d&)>;

    PickNodeReferenceOption();
    PickNodeReferenceOption(const PickNodeReferenceOption&) = default;
    PickNodeReferenceOption& operator=(const PickNodeReferenceOption&) = default;
    PickNodeReferenceOption(PickNodeReferenceOption&&) = default;
    PickNodeReferenceOption& operator=(PickNodeReferenceOption&&) = default;

    void SetIsMoveAllowed(bool on) { m_moveAllowed = on; }
    bool IsMoveAllowed() const { return m_moveAllowed; }
    /// Only nodes already highlighted may be picked.
    void SetIsPickingHighlightOnlyGraphicsNodeAllowed(bool on) { m_highlightOnly = on; }
    bool IsPickingHighlightOnlyGraphicsNodeAllowed() const { return m_highlightOnly; }
    void SetCursorType(CursorType type) { m_cursor = type; }
    CursorType GetCursorType() const { return m_cursor; }
    void SetMoveCallback(MoveCallback cb) { m_moveCallback = std::move(cb); }
    const MoveCallback& GetMoveCallback() const { return m_moveCallback; }
    void SetPostEventHandler(IPickEventHandler* handler) { m_postHandler = handler; }
    IPickEventHandler* GetPostEventHandler() const { return m_postHandler; }
    void SetMultiSelect(bool on) { m_multiSelect = on; }
    bool IsMultiSelect() const { return m_multiSelect; }
    void SetMouseTooltipMessage(const std::wstring& text) { m_tooltip = text; }
    const std::wstring& GetMouseTooltipMessage() const { return m_tooltip; }
    /// A click on nothing ends the pick with an empty list, writing the point to `position`.
    void SetPickNullReturnPos(bool on, Vector3d* position) { m_nullReturn = on; m_nullReturnPos = position; }
    bool IsPickNullReturnPos() const { return m_nullReturn; }
    Vector3d* GetPickNullReturnPos() const { return m_nullReturnPos; }
    /// 0: the pick ends on the button press; 1: on the release.
    void SetFinishedMode(int mode) { m_finishedMode = mode; }
    int GetFinishedMode() const { return m_finishedMode; }
    /// Tolerance in logical pixels around the cursor.
    void SetPickPixelTolerance(int pixels) { m_tolerance = pixels; }
    int GetPickPixelTolerance() const { return m_tolerance; }
    /// Whether the grips of element shapes may be picked as well.
    void SetPickElementShapeHandle(bool on) { m_shapeHandle = on; }
    bool IsPickElementShapeHandle() const { return m_shapeHandle; }

    /// About 2 mm on the screen, in logical pixels.
    static int DefaultPixelTolerance();

private:
    bool m_moveAllowed = true;
    bool m_highlightOnly = false;
    CursorType m_cursor = CT_Pick;
    MoveCallback m_moveCallback;
    IPickEventHandler* m_postHandler = nullptr;
    bool m_multiSelect = false;
    std::wstring m_tooltip;
    bool m_nullReturn = false;
    Vector3d* m_nullReturnPos = nullptr;
    int m_finishedMode = 0;
    int m_tolerance;
    bool m_shapeHandle = false;
};

/// Where a pick writes its result; the storage belongs to the caller.
struct PickNodeReferenceExchangeData {
    PickNodeReferenceExchangeData(bool isSingleSelect, std::vector<OwnerPtr<IGraphicsNodeReference>>* pickedNodes,
                                  bool* isUserCancelled, Vector3d* pickedPoint, bool appendToPicked = false,
                                  const std::vector<ElementId>* excludedElements = nullptr)
        : IsSingleSelect(isSingleSelect), PickedNodes(pickedNodes), IsUserCancelled(isUserCancelled),
          PickedPoint(pickedPoint), AppendToPicked(appendToPicked), ExcludedElements(excludedElements) {}
    bool IsSingleSelect;
    std::vector<OwnerPtr<IGraphicsNodeReference>>* PickedNodes;
    bool* IsUserCancelled;
    Vector3d* PickedPoint;
    /// Picks are appended to the list instead of replacing it.
    bool AppendToPicked;
    /// Elements never offered (null: none).
    const std::vector<ElementId>* ExcludedElements;
};

/// The result of one hit test.
struct PickHit {
    OwnerPtr<IGraphicsNodeReference> node;
    double distance = 0;
};

/// The platform pick: hit-tests the document under the cursor, pre-highlights the nearest
/// allowed node, and on a click writes it into the caller's storage.
class IPickNodeReferenceAction {
public:
    /// `highlightOnFinish` adds the picked nodes to the highlight set when the pick ends.
    static OwnerPtr<IAction> Create(const PickNodeReferenceExchangeData& data, OwnerPtr<IPickFilter> filter,
                                    const PickNodeReferenceOption& option, bool highlightOnFinish);
    /// The hit test alone: the nearest node within `worldTolerance` of `pos` that the filter allows.
    static PickHit HitTest(const IDocument* document, const Vector3d& pos, double worldTolerance,
                           const IPickFilter* filter, const IPickTarget& target,
                           const std::vector<ElementId>* excluded = nullptr);
    /// Every element's best node within `worldTolerance` that the filter allows, best first in
    /// the order HitTest ranks them (its answer is the first); what Tab steps through.
    static std::vector<PickHit> HitCandidates(const IDocument* document, const Vector3d& pos, double worldTolerance,
                                              const IPickFilter* filter, const IPickTarget& target,
                                              const std::vector<ElementId>* excluded = nullptr);
};

}  // namespace vorm
