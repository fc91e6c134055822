// Every pick filter against every element of the sample (and the shapes the sample lacks),
// through the platform's pick with a clone of the filter, as the pick actions use them.
#include <functional>
#include <map>

#include "PickFilter/CAxisAndBandEdgeFilter.h"
#include "PickFilter/CCivAxisFilter.h"
#include "PickFilter/CCivAxisInterPointFilter.h"
#include "PickFilter/CIntersectionAndBandEdgeFilter.h"
#include "PickFilter/CTrelBandGripEntFilter.h"
#include "PickFilter/PickFilterAnyOneElement.h"
#include "PickFilter/PickFilterByElementCategory.h"
#include "PickFilter/PickFilterByElementCategoryArr.h"
#include "PickFilter/PickFilterCADCurve.h"
#include "PickFilter/PickFilterModelLine.h"
#include "PickFilter/PickFilterModelLineOrCADCurve.h"
#include "SampleFixture.h"
#include "TrelBaseInteraction.h"
#include "trel/Categories.h"
#include "trel/ModelLine.h"

namespace picking_test {
namespace {

using trel::CurveType;
using Factory = std::function<vorm::OwnerPtr<trel::PickFilterBase>(vorm::IDocument*)>;
using Expect = std::function<bool(const ElementInfo&)>;

const vorm::UniIdentity& ML = vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE;

// Identity is the GUID alone; the name plays no part. The rows with a renamed axis category rely
// on this, because the expectation must stay true when only the name differs.
bool Is(const ElementInfo& e, const vorm::UniIdentity& c) { return e.category.GetGuid() == c.GetGuid(); }
// An empty list matches nothing, and a repeated category changes nothing, so the expectations can
// mirror the lists given to the filters.
bool IsAny(const ElementInfo& e, const std::vector<vorm::UniIdentity>& cs) {
    for (const auto& c : cs)
        if (Is(e, c)) return true;
    return false;
}
// What a model-line filter of this curve type accepts of a generic element.
bool ShapeMatches(const ElementInfo& e, int curves) {
    // The argument is a bit mask: 5 takes Line (1) and MultiSegments (4) but not Arc (2), and 0
    // takes nothing. Cad and OtherGeneric have no bit here, so they fail even with 7; callers that
    // want drawings must test for Shape::Cad themselves.
    return (e.shape == Shape::Line && (curves & trel::CT_LINE)) || (e.shape == Shape::Arc && (curves & trel::CT_ARC)) ||
           (e.shape == Shape::MultiSegments && (curves & trel::CT_MULTI_SEGMENTS));
}

// Shared by the expectations of both band-edge filters. Intersections count as bands here, while
// roads, segments and interchange parts are left out, so those filters are expected to refuse
// them.
const std::vector<vorm::UniIdentity>& BandCategories() {
    static const std::vector<vorm::UniIdentity> c{trel::GREENBAND_MODEL_CATEGORY, trel::FAST_MODEL_CATEGORY,
                                                  trel::SLOW_MODEL_CATEGORY,      trel::SIDEWALK_MODEL_CATEGORY,
                                                  trel::SOILSHOULDER_MODEL_CATEGORY, trel::VER_CURB_CATEGORY,
                                                  trel::FLUSH_CURB_CATEGORY,      trel::INTERSECTION_CATEGORY};
    return c;
}

// One line of the table. The document is a parameter of the factory rather than part of the row,
// so the same rows also serve the test that passes null.
struct Row {
    const char* name;
    Factory make;
    Expect expect;
    bool curves;  // the pick returns curves rather than whole elements
};

// The arguments are captured by value because the factory outlives this call and may run several
// times; each run builds a new filter from the same stored arguments.
template <class F, class... A>
Factory Make(A... args) {
    return [=](vorm::IDocument* d) { return vorm::OwnerPtr<trel::PickFilterBase>(new F(d, args...)); };
}

// Takes the mask as an int so that rows can write combinations such as 5, or 0 for no curve type
// at all, and casts it only when the filter is built.
Factory ModelLineOf(int curves) {
    return [=](vorm::IDocument* d) {
        return vorm::OwnerPtr<trel::PickFilterBase>(new trel::PickFilterModelLine(d, CurveType(curves)));
    };
}
Factory LineOrCadOf(int curves) {
    return [=](vorm::IDocument* d) {
        return vorm::OwnerPtr<trel::PickFilterBase>(new trel::PickFilterModelLineOrCADCurve(d, CurveType(curves)));
    };
}

// The expectations are written from category and shape only and never call a filter, so a mistake
// in a filter can't hide in its own row.
std::vector<Row> Rows() {
    // Same GUID as the axis category under a different name: a filter that compared names as well
    // would refuse the axes and fail its row.
    const vorm::UniIdentity axisRenamed(trel::Axis_CATEGORY.GetGuid(), L"another name");
    return {
        {"ByElementCategory(axis)", Make<trel::PickFilterByElementCategory>(trel::Axis_CATEGORY),
         [](const ElementInfo& e) { return Is(e, trel::Axis_CATEGORY); }, false},
        {"ByElementCategory(axis GUID, other name)", Make<trel::PickFilterByElementCategory>(axisRenamed),
         [](const ElementInfo& e) { return Is(e, trel::Axis_CATEGORY); }, false},
        {"ByElementCategoryArr(empty)", Make<trel::PickFilterByElementCategoryArr>(std::vector<vorm::UniIdentity>{}),
         [](const ElementInfo&) { return false; }, false},
        {"ByElementCategoryArr(fast, intersection, fast)",
         Make<trel::PickFilterByElementCategoryArr>(std::vector<vorm::UniIdentity>{
             trel::FAST_MODEL_CATEGORY, trel::INTERSECTION_CATEGORY, trel::FAST_MODEL_CATEGORY}),
         [](const ElementInfo& e) { return IsAny(e, {trel::FAST_MODEL_CATEGORY, trel::INTERSECTION_CATEGORY}); }, false},
        {"ModelLine(0)", ModelLineOf(0), [](const ElementInfo&) { return false; }, true},
        {"ModelLine(line)", ModelLineOf(1), [](const ElementInfo& e) { return Is(e, ML) && ShapeMatches(e, 1); }, true},
        {"ModelLine(arc)", ModelLineOf(2), [](const ElementInfo& e) { return Is(e, ML) && ShapeMatches(e, 2); }, true},
        {"ModelLine(multi-segments)", ModelLineOf(4),
         [](const ElementInfo& e) { return Is(e, ML) && ShapeMatches(e, 4); }, true},
        {"ModelLine(line|multi-segments)", ModelLineOf(5),
         [](const ElementInfo& e) { return Is(e, ML) && ShapeMatches(e, 5); }, true},
        {"ModelLine(all)", ModelLineOf(7), [](const ElementInfo& e) { return Is(e, ML) && ShapeMatches(e, 7); }, true},
        {"CADCurve", Make<trel::PickFilterCADCurve>(),
         [](const ElementInfo& e) { return Is(e, trel::IMPORT_CAD_CURVE_CATEGORY); }, true},
        {"ModelLineOrCADCurve(0)", LineOrCadOf(0),
         [](const ElementInfo& e) { return IsAny(e, {ML, trel::IMPORT_CAD_CURVE_CATEGORY}) && e.shape == Shape::Cad; },
         true},
        {"ModelLineOrCADCurve(arc)", LineOrCadOf(2),
         [](const ElementInfo& e) {
             // The mask limits generic shapes only; a drawing passes whatever the mask is. With 2,
             // an arc model line and an imported drawing are accepted, while a straight model line
             // is refused.
             return IsAny(e, {ML, trel::IMPORT_CAD_CURVE_CATEGORY}) && (e.shape == Shape::Cad || ShapeMatches(e, 2));
         },
         true},
        {"ModelLineOrCADCurve(all)", LineOrCadOf(7),
         [](const ElementInfo& e) {
             // Even with all three bits set, a model line of shape OtherGeneric is still refused,
             // since no bit stands for it.
             return IsAny(e, {ML, trel::IMPORT_CAD_CURVE_CATEGORY}) && (e.shape == Shape::Cad || ShapeMatches(e, 7));
         },
         true},
        {"AnyOneElement", Make<trel::PickFilterAnyOneElement>(), [](const ElementInfo&) { return true; }, true},
        {"CCivAxisFilter", Make<trel::CCivAxisFilter>(), [](const ElementInfo& e) { return Is(e, trel::Axis_CATEGORY); },
         false},
        {"CCivAxisInterPointFilter", Make<trel::CCivAxisInterPointFilter>(),
         [](const ElementInfo& e) { return Is(e, trel::InterPoint_CATEGORY); }, false},
        {"CTrelBandGripEntFilter", Make<trel::CTrelBandGripEntFilter>(),
         [](const ElementInfo& e) { return Is(e, trel::BANDGRIPPT_CATEGORY); }, false},
        {"CAxisAndBandEdgeFilter", Make<trel::CAxisAndBandEdgeFilter>(),
         [](const ElementInfo& e) { return Is(e, trel::Axis_CATEGORY) || IsAny(e, BandCategories()); }, false},
        {"CIntersectionAndBandEdgeFilter", Make<trel::CIntersectionAndBandEdgeFilter>(),
         [](const ElementInfo& e) { return IsAny(e, BandCategories()); }, false},
    };
}

/// What a platform pick wrote.
struct PickResult {
    // The running pick writes to these members through raw pointers, so the object has to stay in
    // place until the action has ended.
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> nodes;
    bool cancelled = false;
    vorm::Vector3d point;
};

/// Runs the platform pick with the filter it is given, as the library's actions do.
class PlatformPick : public vorm::ActionBase {
public:
    // Takes over the filter but only borrows the result, which the caller must keep alive for as
    // long as the action runs.
    PlatformPick(vorm::OwnerPtr<vorm::IPickFilter> filter, PickResult* result)
        : m_filter(std::move(filter)), m_result(result) {}
    void InitAction(vorm::IUiView*) override {
        // The filter is handed on to the child here and must not be used from m_filter afterwards,
        // so one PlatformPick serves one run.
        StartChildAction(vorm::IPickNodeReferenceAction::Create(
            vorm::PickNodeReferenceExchangeData(true, &m_result->nodes, &m_result->cancelled, &m_result->point),
            std::move(m_filter), vorm::PickNodeReferenceOption(), false));
    }
    // Passes the child's outcome on as this action's own. Without it the wrapper would not be
    // marked as ended when the pick inside it ends.
    void OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& output) override {
        MarkFinishStatus(output.FinishStatus);
    }

private:
    vorm::OwnerPtr<vorm::IPickFilter> m_filter;
    PickResult* m_result;
};

class FilterTable : public SampleFixture {
protected:
    void SetUp() override {
        SampleFixture::SetUp();
        // Shapes the sample has none of, away from it.
        auto curve = vorm::IPolyline3d::Create({{5000, 5000, 0}, {5010, 5000, 0}, {5010, 5010, 0}});
        m_otherCurve = AddExtra(trel::ModelLine::MakeElement(std::move(curve)));
        // Carries the model-line category but is built as a plain element around a curve, not
        // through ModelLine::MakeElement, so the filters also meet that category on an element
        // made another way.
        auto plain = vorm::IGraphicsElementShape::Create(0);
        plain->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create({5100, 5000, 0}, {5110, 5000, 0})));
        m_plainModelLine = AddExtra(vorm::IPlainElement::Create(ML, std::move(plain)));
        // An imported drawing under the model-line category, where category and shape disagree.
        // For a Cad shape in this category the table expects refusal from the model-line filters
        // and from the CAD filter, but acceptance from the combined filter, even with mask 0.
        std::vector<vorm::OwnerPtr<vorm::ICurve3d>> curves;
        curves.push_back(vorm::ILine3d::Create({5200, 5000, 0}, {5210, 5000, 0}));
        m_cadModelLine = AddExtra(vorm::IImportCADElement::Create(ML, std::move(curves)));
    }
    vorm::ElementId m_otherCurve, m_plainModelLine, m_cadModelLine;
};

// The categories include some that only the any-element filter accepts, such as roads and
// segments: the other rows need them as elements to refuse. EXPECT rather than ASSERT lets one run
// report every gap.
TEST_F(FilterTable, SampleHoldsEveryCategoryAndShapeTheTableNeeds) {
    // Without them the table below would pass without judging anything.
    for (const vorm::UniIdentity* c :
         {&trel::Axis_CATEGORY, &trel::InterPoint_CATEGORY, &trel::Road_CATEGORY, &trel::SEGMENT_CATEGORY,
          &trel::FAST_MODEL_CATEGORY, &trel::SLOW_MODEL_CATEGORY, &trel::SIDEWALK_MODEL_CATEGORY,
          &trel::SOILSHOULDER_MODEL_CATEGORY, &trel::GREENBAND_MODEL_CATEGORY, &trel::VER_CURB_CATEGORY,
          &trel::FLUSH_CURB_CATEGORY, &trel::BANDGRIPPT_CATEGORY, &trel::INTERSECTION_CATEGORY,
          &trel::INTERCHANGE_NOSE_CATEGORY, &trel::INTERCHANGE_CONNECTIONLANE_CATEGORY,
          &trel::INTERCHANGE_AUXILIARYLANE_CATEGORY,
          &trel::IMPORT_CAD_CURVE_CATEGORY, &ML})
        EXPECT_FALSE(OfCategory(*c).empty()) << QString::fromStdWString(c->GetName()).toStdString();
    for (Shape s : {Shape::Line, Shape::Arc, Shape::MultiSegments, Shape::Cad, Shape::OtherGeneric})
        EXPECT_FALSE(OfShape(s).empty()) << ShapeName(s);
}

// For each row the original filter is asked directly about every element while its clone drives a
// real pick, so both must agree with the table. One pick stays running for the whole row and is
// only hovered, never clicked.
TEST_F(FilterTable, EachFilterAndItsCloneAcceptExactlyTheirElementsInThePlatformPick) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        vorm::OwnerPtr<trel::PickFilterBase> filter = row.make(Doc());
        // The pick takes ownership of what it is given, so it gets the clone and the original
        // stays available for the direct questions below.
        vorm::OwnerPtr<trel::PickFilterBase> clone = filter->clone();
        ASSERT_TRUE(clone);
        std::map<int64_t, bool> expected;
        // Filled for all elements before any is probed, because the search for a probe point needs
        // the verdict on the neighbours too.
        for (const ElementInfo& e : Elements()) expected[e.id.AsInt64()] = row.expect(e);
        vorm::PickTarget target;
        // The probe search uses the target as this filter sets it, so it looks for points on the
        // same kinds of geometry that the filter asks the pick to consider.
        ASSERT_TRUE(filter->SetPickTargetOption(&target));

        PickResult result;
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new PlatformPick(std::move(clone), &result)));
        for (const ElementInfo& e : Elements()) {
            SCOPED_TRACE(QStringLiteral("element %1 (%2, %3)")
                             .arg(e.id.AsInt64())
                             .arg(QString::fromStdWString(e.name), QString::fromStdString(ShapeName(e.shape)))
                             .toStdString());
            const bool accept = expected[e.id.AsInt64()];
            EXPECT_EQ(filter->AllowElement(e.id), accept);
            // The answer for a reference to the element's whole shape must match the answer for
            // the element itself.
            EXPECT_EQ(filter->AllowGraphicsNode(*vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(e.id)),
                      accept);
            // Where this element is the nearest of those the filter should let through, the
            // pick must return it exactly when the filter accepts it.
            vorm::Vector3d p;
            // Looking up an id that is not in the map yields false, so such an element counts as
            // one the filter refuses.
            const bool probed = FindProbe(
                e.id, [&](const vorm::ElementId& other) { return expected[other.AsInt64()]; }, target, p);
            if (!probed) {
                // A curve pick never hits filled areas. Otherwise the element lies under another one
                // that the filter accepts as well, at the same distance (a grip on its band's edge):
                // it must still win where it is the only candidate.
                if (!(row.curves && !accept)) {
                    EXPECT_TRUE(FindProbe(e.id, [](const vorm::ElementId&) { return false; }, target, p));
                }
                // Without a point where this element should win, a hover would say nothing about
                // it, so the pick is not judged here.
                continue;
            }
            MoveAt(p);
            const auto& pre = PreHighlights();
            // For a refused element, both an empty pre-highlight and one on another element are
            // right; only this element showing up alone counts as picked.
            const bool picked = pre.size() == 1 && pre[0]->GetElementId() == e.id;
            EXPECT_EQ(picked, accept);
        }
        // Ends the pick that is still running before the result it points to goes out of scope and
        // the next row starts its own.
        Manager()->CancelAll();
    }
}

// The three flags are what remains enabled after the filter has set the target: whole shapes for
// the category filters, curves for lines and drawings, and everything for the any-element filter.
TEST_F(FilterTable, PickTargetMakesRoadElementsWholeAndLinesAndDrawingsCurveByCurve) {
    struct Case {
        const char* name;
        Factory make;
        bool all, shapes, curves;
    };
    const Case cases[] = {
        {"ByElementCategory", Make<trel::PickFilterByElementCategory>(trel::Axis_CATEGORY), false, true, false},
        {"ByElementCategoryArr", Make<trel::PickFilterByElementCategoryArr>(std::vector<vorm::UniIdentity>{}), false,
         true, false},
        {"CAxisAndBandEdgeFilter", Make<trel::CAxisAndBandEdgeFilter>(), false, true, false},
        {"ModelLine", ModelLineOf(7), false, false, true},
        {"CADCurve", Make<trel::PickFilterCADCurve>(), false, false, true},
        {"ModelLineOrCADCurve", LineOrCadOf(7), false, false, true},
        {"AnyOneElement", Make<trel::PickFilterAnyOneElement>(), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs with null as well, since the target must depend on the kind of filter and not on a
        // document.
        for (vorm::IDocument* doc : {Doc(), static_cast<vorm::IDocument*>(nullptr)}) {
            vorm::OwnerPtr<trel::PickFilterBase> filter = c.make(doc);
            // A null target has to be reported as false, not dereferenced.
            EXPECT_FALSE(filter->SetPickTargetOption(nullptr));
            vorm::OwnerPtr<trel::PickFilterBase> clone = filter->clone();
            // A clone must set the same target as its original, because the clone is what the pick
            // receives.
            for (trel::PickFilterBase* which : {filter.get(), clone.get()}) {
                // Start from everything on: each filter must switch off what it does not want.
                vorm::PickTarget target;
                target.EnableAll();
                ASSERT_TRUE(which->SetPickTargetOption(&target));
                EXPECT_EQ(target.IsAllEnabled(), c.all);
                EXPECT_EQ(target.IsGraphicsElementShapeEnabled(), c.shapes);
                EXPECT_EQ(target.IsCurveEnabled(), c.curves);
            }
        }
    }
}

TEST_F(FilterTable, CategoryPickReturnsTheWholeDrawingWhereTheCurvePickReturnsTheCurve) {
    const vorm::ElementId cad = OfShape(Shape::Cad).front();
    // A path into the drawing: index 1 is its second curve. Using the second rather than the first
    // shows that the pick reports which curve was hit.
    const std::vector<int> second{1};
    const vorm::Vector3d p = ProbeAmong(cad, {}, true, &second);
    struct Case {
        Factory make;
        // An empty path means the element as a whole; {1} means that one curve within it.
        std::vector<int> path;
    };
    const Case cases[] = {
        {Make<trel::PickFilterByElementCategory>(trel::IMPORT_CAD_CURVE_CATEGORY), {}},
        {Make<trel::PickFilterCADCurve>(), second},
        {LineOrCadOf(0), second},
        {Make<trel::PickFilterAnyOneElement>(), second},
    };
    for (const Case& c : cases) {
        PickResult result;
        // The original filter is a temporary that is gone before the click, so the clone has to
        // work on its own.
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new PlatformPick(c.make(Doc())->clone(), &result)));
        ClickAt(p);
        // Stops the test on a wrong count, because the next lines index the first node.
        ASSERT_EQ(result.nodes.size(), 1u);
        EXPECT_EQ(result.nodes[0]->GetElementId(), cad);
        EXPECT_EQ(result.nodes[0]->GetPath(), c.path);
        EXPECT_FALSE(result.cancelled);
    }
    // Each click must have ended its root action, giving one recorded end per case: four here.
    EXPECT_EQ(rootEnds.size(), std::size(cases));
}

// With a null document a filter can't look up an element's category or shape, so it must refuse
// instead of failing. The rows' own expectations don't apply here.
TEST_F(FilterTable, WithoutADocumentOnlyTheAnyOneFilterAccepts) {
    const vorm::ElementId axis = OfCategory(trel::Axis_CATEGORY).front();
    const vorm::ElementId line = OfShape(Shape::Line).front();
    const vorm::ElementId cad = OfShape(Shape::Cad).front();
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        vorm::OwnerPtr<trel::PickFilterBase> filter = row.make(nullptr);
        // The exception is found by the row's name, so renaming that row in the table means
        // changing this string too.
        const bool any = std::string(row.name) == "AnyOneElement";
        // An axis, a straight model line and a drawing, so that most filters are asked about
        // something they would accept if they had a document.
        for (const vorm::ElementId& id : {axis, line, cad}) {
            EXPECT_EQ(filter->AllowElement(id), any);
            EXPECT_EQ(filter->AllowGraphicsNode(*vorm::IGraphicsNodeReference::Create(id, {0})), any);
            EXPECT_EQ(filter->clone()->AllowElement(id), any);
        }
        vorm::PickTarget target;
        EXPECT_TRUE(filter->SetPickTargetOption(&target));
    }
}

TEST_F(FilterTable, FindCategoryUidGivesTheFirstOfRepeatedCategories) {
    // The using declarations inherit the constructors and make FindCategoryUid callable from the
    // test.
    struct Probe : trel::PickFilterByElementCategoryArr {
        using PickFilterByElementCategoryArr::PickFilterByElementCategoryArr;
        using PickFilterByElementCategoryArr::FindCategoryUid;
    };
    // The filter's own list is empty, which shows that the search works on the list passed in and
    // not on the stored one.
    const Probe probe(Doc(), {});
    const std::vector<vorm::UniIdentity> list{trel::FAST_MODEL_CATEGORY, trel::Axis_CATEGORY, trel::FAST_MODEL_CATEGORY};
    // The fast lane stands at 0 and 2, and the first position wins. The renamed axis below is
    // still found at 1 by its GUID, and an absent category or an empty list gives -1.
    EXPECT_EQ(probe.FindCategoryUid(list, trel::FAST_MODEL_CATEGORY), 0);
    EXPECT_EQ(probe.FindCategoryUid(list, vorm::UniIdentity(trel::Axis_CATEGORY.GetGuid(), L"renamed")), 1);
    EXPECT_EQ(probe.FindCategoryUid(list, trel::Road_CATEGORY), -1);
    EXPECT_EQ(probe.FindCategoryUid({}, trel::Road_CATEGORY), -1);
}

}  // namespace
}  // namespace picking_test
