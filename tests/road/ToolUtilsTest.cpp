// Road and axis lookups in the road database, and how a picked element resolves to its road or
// axis, faults included: each fault reports once and leaves the caller's record as it was.
#include "ActionComponents/ActionPickRoadCombine.h"
#include "ActionComponents/ToolUtils.h"
#include "RoadSelectionFixture.h"
#include "trel/AxisDbObject.h"
#include "trel/Categories.h"
#include "trel/Database.h"
#include "trel/Entities.h"
#include "trel/RoadObjects.h"

namespace road_test {
namespace {

using trel::ToolUtils;

// Checks the lookups between roads and axes, and then how a clicked element resolves to either.
// The first tests call ToolUtils directly and expect null results without warnings, since finding
// nothing is an ordinary answer there. The later ones put faulty elements into the document, click
// each through a real ActionPickRoadCombine, and compare the warnings with the expected list. The
// sample database is shared by both: ids are read from it by name, and tests remove objects from
// it or add their own.
class ToolUtilsLookups : public RoadSelectionFixture {};

TEST_F(ToolUtilsLookups, RoadAndAxisLeadToEachOther) {
    const GUID mainAxis = AxisId(QStringLiteral("Main Avenue"));
    const GUID west = RoadId(QStringLiteral("Main Avenue West")), east = RoadId(QStringLiteral("Main Avenue East"));
    // Both roads lead to the one axis, but the way back gives a single road: starting from Main
    // Avenue East one gets to Main Avenue and from there to Main Avenue West. Going there and back
    // need not return the same road.
    EXPECT_EQ(ToolUtils::GetAxisIdByRoadId(west), mainAxis);
    EXPECT_EQ(ToolUtils::GetAxisIdByRoadId(east), mainAxis);
    // Two roads on one axis: the one the database lists first, every time.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ToolUtils::GetRoadIdByAxisId(mainAxis), west);
    EXPECT_EQ(ToolUtils::GetRoadObjectByAxisId(mainAxis)->GetGUID(), west);
    EXPECT_EQ(ToolUtils::GetAxisDbObjectByRoadId(east)->GetGUID(), mainAxis);
    // An axis without a road, an unknown GUID and the null GUID give nothing.
    EXPECT_TRUE(vorm::GuidUtils::IsNull(ToolUtils::GetRoadIdByAxisId(AxisId(QStringLiteral("Survey Line")))));
    EXPECT_EQ(ToolUtils::GetRoadObjectByAxisId(AxisId(QStringLiteral("Survey Line"))), nullptr);
    // A newly created GUID stands for an object the database has never held.
    EXPECT_TRUE(vorm::GuidUtils::IsNull(ToolUtils::GetAxisIdByRoadId(vorm::GuidUtils::Create())));
    EXPECT_TRUE(vorm::GuidUtils::IsNull(ToolUtils::GetAxisIdByRoadId(GUID{})));
    EXPECT_EQ(ToolUtils::GetAxisDbObjectByRoadId(GUID{}), nullptr);
    // A road id given where an axis id belongs is no axis, and the other way round.
    EXPECT_TRUE(vorm::GuidUtils::IsNull(ToolUtils::GetAxisIdByRoadId(mainAxis)));
    EXPECT_TRUE(vorm::GuidUtils::IsNull(ToolUtils::GetRoadIdByAxisId(west)));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ToolUtilsLookups, ARoadWhoseAxisIsGoneHasNoAxis) {
    // Read before the removal. The road itself stays, and the lookup must not hand out the id of
    // an axis that no longer exists.
    const GUID ring = RoadId(QStringLiteral("Ring Road"));
    ASSERT_TRUE(trel::IqSys::GetDatabase()->RemoveObject(AxisId(QStringLiteral("Ring Road"))));
    EXPECT_TRUE(vorm::GuidUtils::IsNull(ToolUtils::GetAxisIdByRoadId(ring)));
    EXPECT_EQ(ToolUtils::GetAxisDbObjectByRoadId(ring), nullptr);
}

// An object of another class under a GUID is not found as a road or axis.
TEST_F(ToolUtilsLookups, AnObjectOfAnotherClassIsNoRoad) {
    const trel::CRBRoadObj* ring = ToolUtils::GetRoadObjectByAxisId(AxisId(QStringLiteral("Ring Road")));
    ASSERT_TRUE(ring);
    // The segment's GUID comes from a road of the sample, and front() needs that road to have at
    // least one segment.
    const GUID segment = ring->SegmentIds().front();
    // With a null GUID the lookups below would give nothing anyway, and the class check would go
    // untested.
    ASSERT_FALSE(vorm::GuidUtils::IsNull(segment));
    EXPECT_TRUE(vorm::GuidUtils::IsNull(ToolUtils::GetAxisIdByRoadId(segment)));
    EXPECT_EQ(ToolUtils::GetAxisDbObjectByRoadId(segment), nullptr);
}

TEST_F(ToolUtilsLookups, WithoutTheDatabaseServiceEverythingIsNull) {
    // Both ids are fetched while the service is still registered, because finding them by name
    // needs the database.
    const GUID west = RoadId(QStringLiteral("Main Avenue West"));
    const GUID mainAxis = AxisId(QStringLiteral("Main Avenue"));
    const QString service = QString::fromLatin1(trel::IqSys::DatabaseServiceId());
    trel::IqSys::getSys()->registerService(service, nullptr);
    EXPECT_TRUE(vorm::GuidUtils::IsNull(ToolUtils::GetAxisIdByRoadId(west)));
    EXPECT_TRUE(vorm::GuidUtils::IsNull(ToolUtils::GetRoadIdByAxisId(mainAxis)));
    EXPECT_EQ(ToolUtils::GetRoadObjectByAxisId(mainAxis), nullptr);
    EXPECT_EQ(ToolUtils::GetAxisDbObjectByRoadId(west), nullptr);
    // Puts the service back. The lookup after it must work again, so a missing service may not be
    // remembered from the failed calls.
    trel::IqSys::getSys()->registerService(service, trel::IqSys::GetDatabase());
    EXPECT_EQ(ToolUtils::GetAxisIdByRoadId(west), mainAxis);
    EXPECT_TRUE(Warnings().empty());
}

/// An external object that answers to a kind it is not, as a foreign plug-in's object might.
class Impostor final : public vorm::IExternalObject {
public:
    // The kind is interned, so the stored pointer does not depend on the caller's string.
    explicit Impostor(const char* kind) : m_kind(vorm::InternKind(kind)) {}
    const char* ObjectKind() const override { return m_kind; }
    // Claims the given kind but returns a plain Impostor. Code that trusts the kind alone would
    // cast this pointer to an entity class it does not have, so the resolution has to check the
    // class too.
    void* QueryObject(const char* kind) const override {
        return vorm::SameKind(kind, m_kind) ? const_cast<Impostor*>(this) : nullptr;
    }
    vorm::IElement* GetOwnerElement() const override { return m_owner; }
    void SetOwnerElement(vorm::IElement* e) override { m_owner = e; }

private:
    const char* m_kind;
    vorm::IElement* m_owner = nullptr;
};

// Faulty elements, clicked through the road selection: what each reports, and that the record
// keeps its values while the selection still ends finished.
class ElementResolution : public RoadSelectionFixture {
protected:
    vorm::OwnerPtr<vorm::IGraphicsElementShape> Square() {
        // Squares are 10 wide and start 20 apart: the first spans x 6000 to 6010, the second 6020
        // to 6030. The gap keeps a click on one element from hitting its neighbour.
        const double x = 6000.0 + 20.0 * m_next++;
        auto shape = vorm::IGraphicsElementShape::Create(0);
        shape->AddChild(vorm::IGraphicsPolygon::Create({{x, 6000, 0}, {x + 10, 6000, 0}, {x + 10, 6010, 0}, {x, 6010, 0}}));
        return shape;
    }
    // `external` may be null; one of the cases needs a generic element without any.
    vorm::ElementId AddGeneric(vorm::OwnerPtr<vorm::IExternalObject> external) {
        auto element = vorm::IGenericElement::Create(trel::FAST_MODEL_CATEGORY, std::move(external));
        element->SetElementShape(Square());
        return AddExtra(vorm::OwnerPtr<vorm::IElement>(std::move(element)));
    }
    // The GUID is not checked here, so an entity can be made for an object that is missing or of
    // the wrong class.
    template <class Entity>
    vorm::ElementId AddEntity(const GUID& dbId) {
        return AddGeneric(vorm::NewObject<Entity>(dbId));
    }
    GUID AddToDatabase(std::shared_ptr<trel::RBDbObject> object) {
        // The id is taken first, because the object is moved away in the next statement.
        const GUID id = object->GetGUID();
        EXPECT_TRUE(trel::IqSys::GetDatabase()->AddObject(std::move(object)));
        return id;
    }
    // Number of squares made so far, which sets the place of the next one.
    int m_next = 0;
};

TEST_F(ElementResolution, EachFaultReportsOnceAndLeavesTheRecordAsItWas) {
    const GUID ring = RoadId(QStringLiteral("Ring Road"));
    // Belongs to an existing road, so a case using it does not fail merely for want of a road.
    const GUID ringSegment = AddToDatabase(
        std::make_shared<trel::CRBRoadSegmentObj>(vorm::GuidUtils::Create(), ring, 1000.0, 1100.0));
    // A band whose road object is missing from the database.
    const GUID orphanBand = AddToDatabase(std::make_shared<trel::CRBZonalSubassemblyObj>(
        vorm::GuidUtils::Create(), vorm::GuidUtils::Create(), ringSegment, trel::BandKind::FastLane, false, 0.0, 3.0));
    // The last argument, the null GUID, leaves the curb without a band, although its road and
    // segment exist.
    const GUID bandlessCurb = AddToDatabase(std::make_shared<trel::CRBVerCurbObj>(
        vorm::GuidUtils::Create(), ring, ringSegment, false, 3.0, 3.3, GUID{}));
    // Never added to the database, so any entity made with it lacks its object.
    const GUID unknown = vorm::GuidUtils::Create();

    using Reports = std::vector<std::pair<std::string, std::wstring>>;
    // The function names as the warnings carry them; each expected report pairs one with its
    // message.
    const std::string road = "trel::ToolUtils::GetRoadObjGUID", axis = "trel::ToolUtils::GetAxisObjGUID";
    struct Case {
        const char* name;
        vorm::ElementId element;
        Reports reports;
    };
    auto plain = vorm::IPlainElement::Create(trel::FAST_MODEL_CATEGORY, Square());
    // The order within a list counts: the road is tried before the axis, so a plain element gives
    // the road's report and then the axis's. An impostor of a road kind gives only the road's, and
    // one of the axis kind only the axis's. All elements are in the document before the first
    // click.
    const Case cases[] = {
        {"an element that is not generic", AddExtra(vorm::OwnerPtr<vorm::IElement>(std::move(plain))),
         {{road, L"pGenericElement为空"}, {axis, L"pGenericElement为空"}}},
        {"a generic element without external object", AddGeneric(nullptr),
         {{road, L"pExternalObject为空"}, {axis, L"pExternalObject为空"}}},
        {"a road entity of a foreign class", AddGeneric(vorm::NewObject<Impostor>("trel::TrelEntity")),
         {{road, L"pRoadEntity为空"}}},
        {"a segment entity of a foreign class", AddGeneric(vorm::NewObject<Impostor>("trel::TrelEntitySection")),
         {{road, L"pRoadSegment为空"}}},
        {"a carriageway entity of a foreign class", AddGeneric(vorm::NewObject<Impostor>("trel::TrelEntityXarriageWay")),
         {{road, L"pRoadEntityXarriageWay为空"}}},
        {"a cycle path entity of a foreign class", AddGeneric(vorm::NewObject<Impostor>("trel::TrelEntityCyclePath")),
         {{road, L"pRoadEntityCyclePath为空"}}},
        {"a side walk entity of a foreign class", AddGeneric(vorm::NewObject<Impostor>("trel::TrelEntitySideWalk")),
         {{road, L"pRoadEntitySideWalk为空"}}},
        {"a soil shoulder entity of a foreign class",
         AddGeneric(vorm::NewObject<Impostor>("trel::TrelEntitySoilShoulder")), {{road, L"pRoadEntitySoilShoulder为空"}}},
        {"a separator entity of a foreign class", AddGeneric(vorm::NewObject<Impostor>("trel::TrelEntitySeparator")),
         {{road, L"pRoadEntitySeparator为空"}}},
        {"a vertical curb entity of a foreign class", AddGeneric(vorm::NewObject<Impostor>("trel::TrelEntityVerCurb")),
         {{road, L"pRoadEntityVerCurb为空"}}},
        {"a flush curb entity of a foreign class", AddGeneric(vorm::NewObject<Impostor>("trel::TrelEntityFlushCurb")),
         {{road, L"pRoadEntityFlushCurb为空"}}},
        {"an axis entity of a foreign class", AddGeneric(vorm::NewObject<Impostor>("trel::AxisEntity")),
         {{axis, L"pRoadEntity为空"}}},
        {"a segment entity without database object", AddEntity<trel::TrelEntitySection>(unknown),
         {{road, L"pRBDbObject为空"}}},
        {"a segment entity showing a band", AddEntity<trel::TrelEntitySection>(orphanBand),
         {{road, L"pRoadSegmentObj为空"}}},
        {"a side walk entity without database object", AddEntity<trel::TrelEntitySideWalk>(unknown),
         {{road, L"pRBDbObject为空"}}},
        {"a band whose road is missing", AddEntity<trel::TrelEntityXarriageWay>(orphanBand), {{road, L"pRoadObj为空"}}},
        {"a vertical curb without database object", AddEntity<trel::TrelEntityVerCurb>(unknown),
         {{road, L"pVerCurbObj为空"}}},
        {"a flush curb without database object", AddEntity<trel::TrelEntityFlushCurb>(unknown),
         {{road, L"pFlushCurbObj为空"}}},
        // Not road parts at all: false without a word.
        {"a carriageway entity showing a segment", AddEntity<trel::TrelEntityXarriageWay>(ringSegment), {}},
        {"a curb that edges no band", AddEntity<trel::TrelEntityVerCurb>(bandlessCurb), {}},
        {"an entity of no road kind", AddGeneric(vorm::NewObject<trel::TrelFeatureEntity>(ring, QStringLiteral("x"))), {}},
    };
    // The two do not belong together, as Survey Line has no road. Resolving an element could not
    // produce this pair, so a write to the record would show.
    const GUID roadBefore = RoadId(QStringLiteral("Main Avenue East"));
    const GUID axisBefore = AxisId(QStringLiteral("Survey Line"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Warnings pile up over the cases; without clearing, each case would also see those of the
        // cases before it.
        vorm::DebugMessageMgr::GetDebugMessageMgr()->ClearRecords();
        trel::SPickRoadExchangeData record;
        record.m_RoadId = roadBefore;
        record.m_AxisId = axisBefore;
        rootEnds.clear();
        // The action points to a record that lives for this pass of the loop only, so the click
        // has to finish it before the pass ends.
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel::ActionPickRoadCombine(&record)));
        ClickElement(c.element);
        // Stops the test here if the click did not end the selection, since back() below needs an
        // entry.
        ASSERT_EQ(rootEnds.size(), 1u);
        // An element that resolves to nothing still finishes the selection as a success with the
        // cancel flag off; only the unchanged ids tell that nothing was found.
        EXPECT_EQ(rootEnds.back().status, vorm::ActionFinishStatus::Successful);
        EXPECT_FALSE(record.m_bCancel);
        EXPECT_EQ(record.m_RoadId, roadBefore);
        EXPECT_EQ(record.m_AxisId, axisBefore);
        Reports seen;
        for (const vorm::DebugMessageRecord& r : Warnings()) {
            seen.emplace_back(r.function, r.message);
            // The line only has to be set and the file to be the right one, so moving code within
            // ToolUtils does not break the test.
            EXPECT_GT(r.line, 0);
            EXPECT_NE(r.file.find("ToolUtils"), std::string::npos);
        }
        // Compares the whole list: an extra, repeated or reordered report fails, and an empty list
        // demands silence.
        EXPECT_EQ(seen, c.reports);
    }
}

}  // namespace
}  // namespace road_test
