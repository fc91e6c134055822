// The road database's tables: lookups by GUID and by class whatever mix of pooled and single
// objects was added and removed, and how long the objects it hands out live.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "RoadFixture.h"
#include "trel/Database.h"
#include "trel/RoadModel.h"
#include "trel/RoadModelFile.h"
#include "trel/RoadObjects.h"
#include "vorm/Overview.h"

using namespace trel;

namespace {

// Counts its own destruction, so a test sees when its pool went.
class Probe : public RBDbObject {
public:
    Probe(const GUID& id, int* gone) : RBDbObject(id), m_gone(gone) {}
    ~Probe() override { ++*m_gone; }
    QString ClassName() const override { return QStringLiteral("Probe"); }

private:
    int* m_gone;
};
// A class of its own type that reports the same class name: it shares Probe's list.
class SameNamedProbe : public Probe {
public:
    using Probe::Probe;
};
class OtherProbe : public Probe {
public:
    using Probe::Probe;
    QString ClassName() const override { return QStringLiteral("OtherProbe"); }
};

std::vector<GUID> ObjectIds(const IqDatabase& db, const QString& className) {
    std::vector<GUID> ids;
    for (const auto& o : db.GetObjects(className)) ids.push_back(o->GetGUID());
    return ids;
}

}  // namespace

// Random adds and removes of pooled and single objects, checked after every step of a few
// thousand against a plain map: a slip of the table's probing or of its deletion loses objects
// behind the removed one.
TEST(DatabaseTest, LookupsByGuidAndClassMatchAPlainMapThroughAddsAndRemoves) {
    int gone = 0;
    IqDatabase db;
    std::map<GUID, RBDbObject*> expected;
    std::map<QString, std::vector<GUID>> byClass;
    std::vector<GUID> everAdded;
    std::mt19937 rng(7);
    auto pool = std::make_shared<RBObjectPool>();
    for (int step = 0; step < 6000; ++step) {
        const int what = static_cast<int>(rng() % 10);
        if (what < 6 || expected.empty()) {
            const GUID id = vorm::GuidUtils::Create();
            Probe* object = nullptr;
            bool added = false;
            if (what % 2 == 0) {
                if (rng() % 50 == 0) pool = std::make_shared<RBObjectPool>();
                if (what == 4)
                    object = pool->Make<OtherProbe>(id, &gone);
                else
                    object = pool->Make<SameNamedProbe>(id, &gone);
                added = db.AddObject(pool, object);
            } else {
                auto single = std::make_shared<Probe>(id, &gone);
                object = single.get();
                added = db.AddObject(single);
            }
            ASSERT_TRUE(added);
            expected[id] = object;
            byClass[object->ClassName()].push_back(id);
            everAdded.push_back(id);
        } else if (what < 9) {
            auto it = expected.begin();
            std::advance(it, rng() % expected.size());
            const GUID id = it->first;
            auto& list = byClass[it->second->ClassName()];
            list.erase(std::find(list.begin(), list.end(), id));
            expected.erase(it);
            ASSERT_TRUE(db.RemoveObject(id));
            ASSERT_FALSE(db.RemoveObject(id));
        } else {
            // A GUID present is refused, pooled or not; one removed may come back.
            const GUID taken = expected.begin()->first;
            EXPECT_FALSE(db.AddObject(std::make_shared<Probe>(taken, &gone)));
            EXPECT_FALSE(db.AddObject(pool, pool->Make<Probe>(taken, &gone)));
        }
        ASSERT_EQ(db.Count(), expected.size()) << "step " << step;
    }
    for (const GUID& id : everAdded) {
        auto it = expected.find(id);
        EXPECT_EQ(db.FindObject(id), it == expected.end() ? nullptr : it->second);
        EXPECT_EQ(db.GetObject(id).get(), it == expected.end() ? nullptr : it->second);
    }
    EXPECT_EQ(ObjectIds(db, QStringLiteral("Probe")), byClass[QStringLiteral("Probe")]);
    EXPECT_EQ(ObjectIds(db, QStringLiteral("OtherProbe")), byClass[QStringLiteral("OtherProbe")]);
    EXPECT_TRUE(db.GetObjects(QStringLiteral("NoSuchClass")).empty());
}

TEST(DatabaseTest, NullObjectsAndNullGuidsAreRefused) {
    int gone = 0;
    IqDatabase db;
    auto pool = std::make_shared<RBObjectPool>();
    EXPECT_FALSE(db.AddObject(nullptr));
    EXPECT_FALSE(db.AddObject(pool, nullptr));
    EXPECT_FALSE(db.AddObject(nullptr, pool->Make<Probe>(vorm::GuidUtils::Create(), &gone)));
    EXPECT_FALSE(db.AddObject(std::make_shared<Probe>(vorm::GuidUtils::Null(), &gone)));
    EXPECT_FALSE(db.AddObject(pool, pool->Make<Probe>(vorm::GuidUtils::Null(), &gone)));
    EXPECT_EQ(db.Count(), 0u);
    EXPECT_EQ(db.GetObject(vorm::GuidUtils::Null()), nullptr);
}

// A pool goes as a whole: with the database when nothing else holds one of its objects, and
// not before the last object handed out goes, whether the database was cleared or swapped.
TEST(DatabaseTest, APoolGoesWholeWhenTheDatabaseAndTheLastHolderLetGo) {
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped out" : "cleared");
        int gone = 0, singleGone = 0;
        IqDatabase db;
        std::vector<GUID> ids;
        {
            auto pool = std::make_shared<RBObjectPool>(64);  // smaller than its objects: several blocks
            for (int i = 0; i < 40; ++i) {
                ids.push_back(vorm::GuidUtils::Create());
                ASSERT_TRUE(db.AddObject(pool, pool->Make<Probe>(ids.back(), &gone)));
            }
        }
        const GUID single = vorm::GuidUtils::Create();
        ASSERT_TRUE(db.AddObject(std::make_shared<Probe>(single, &singleGone)));
        std::shared_ptr<RBDbObject> held = db.GetObject(ids[7]);
        // A removed object of a pool stays with its pool; one added alone goes at once.
        ASSERT_TRUE(db.RemoveObject(ids[3]));
        ASSERT_TRUE(db.RemoveObject(single));
        EXPECT_EQ(gone, 0);
        EXPECT_EQ(singleGone, 1);
        if (swapped) {
            IqDatabase other;
            db.Swap(other);
            EXPECT_EQ(db.Count(), 0u);
            EXPECT_EQ(other.Count(), 39u);
            EXPECT_EQ(other.GetObject(ids[9])->GetGUID(), ids[9]);
            EXPECT_EQ(db.GetObject(ids[9]), nullptr);
        } else {
            db.Clear();
            EXPECT_EQ(db.Count(), 0u);
            EXPECT_EQ(db.GetObject(ids[7]), nullptr);
        }
        EXPECT_EQ(gone, 0);  // `held` keeps the whole pool
        EXPECT_EQ(held->GetGUID(), ids[7]);
        held.reset();
        EXPECT_EQ(gone, 40);
    }
}

// Pools' objects come in runs between other owners' objects: what the database hands out, by
// GUID or by class, keeps the pool of that object alive and no other.
TEST(DatabaseTest, HandedOutObjectsHoldTheirOwnPoolWhenPoolsInterleave) {
    int goneA = 0, goneB = 0, goneSingle = 0;
    IqDatabase db;
    auto a = std::make_shared<RBObjectPool>(), b = std::make_shared<RBObjectPool>();
    std::vector<GUID> ofA;
    auto add = [&](const std::shared_ptr<RBObjectPool>& pool, int* gone, int n, std::vector<GUID>* ids) {
        for (int i = 0; i < n; ++i) {
            const GUID id = vorm::GuidUtils::Create();
            ASSERT_TRUE(db.AddObject(pool, pool->Make<Probe>(id, gone)));
            if (ids) ids->push_back(id);
        }
    };
    add(a, &goneA, 3, &ofA);
    ASSERT_TRUE(db.AddObject(std::make_shared<Probe>(vorm::GuidUtils::Create(), &goneSingle)));
    add(b, &goneB, 2, nullptr);
    add(a, &goneA, 2, &ofA);
    add(b, &goneB, 1, nullptr);
    a.reset();
    b.reset();
    std::shared_ptr<RBDbObject> lastOfA = db.GetObject(ofA.back());
    std::vector<std::shared_ptr<RBDbObject>> all = db.GetObjects(QStringLiteral("Probe"));
    ASSERT_EQ(all.size(), 9u);
    db.Clear();
    EXPECT_EQ(goneA + goneB + goneSingle, 0);
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const auto& o) { return std::find(ofA.begin(), ofA.end(), o->GetGUID()) != ofA.end(); }),
              all.end());
    EXPECT_EQ(goneA, 0);  // lastOfA holds it
    lastOfA.reset();
    EXPECT_EQ(goneA, 5);
    EXPECT_EQ(goneB + goneSingle, 0);
    all.clear();
    EXPECT_EQ(goneB, 3);
    EXPECT_EQ(goneSingle, 1);
}

class ModelDatabaseTest : public RoadFixture {};

// A loaded band or curb reads its kind and offsets from its segment's layout: each is one band
// of one side of its segment, with the offsets summed from the centre outward exactly.
TEST_F(ModelDatabaseTest, EachBandAndCurbIsOneBandOfItsSegmentsLayout) {
    QString error;
    auto doc = vorm::IDocument::Create(L"doc");
    ASSERT_TRUE(RoadModelFile::Load(RoadModelFile::DefaultSamplePath(), doc.get(), &error)) << error.toStdString();
    IqDatabase* db = IqSys::GetDatabase();
    std::map<std::tuple<GUID, bool, size_t>, int> found;  // segment, side, band: how often
    size_t layoutBands = 0;
    for (const auto& o : db->GetObjects(QStringLiteral("trel::CRBRoadSegmentObj"))) {
        auto* seg = static_cast<const CRBRoadSegmentObj*>(o.get());
        layoutBands += seg->Side(true).size() + seg->Side(false).size();
    }
    for (const char* cls : {"trel::CRBZonalSubassemblyObj", "trel::CRBVerCurbObj", "trel::CRBFlushCurbObj"})
        for (const auto& o : db->GetObjects(QString::fromLatin1(cls))) {
            SCOPED_TRACE(cls);
            GUID road, segment;
            BandKind kind = BandKind::VerCurb;
            bool left = false;
            double inner = 0, outer = 0;
            if (auto* band = dynamic_cast<const CRBZonalSubassemblyObj*>(o.get())) {
                road = band->RoadId(), segment = band->SegmentId(), kind = band->Kind(), left = band->IsLeft();
                inner = band->InnerOffset(), outer = band->OuterOffset();
            } else {
                auto* curb = dynamic_cast<const CRBCurbObj*>(o.get());
                ASSERT_NE(curb, nullptr);
                road = curb->RoadId(), segment = curb->SegmentId(), left = curb->IsLeft();
                inner = curb->InnerOffset(), outer = curb->OuterOffset();
                kind = dynamic_cast<const CRBFlushCurbObj*>(curb) ? BandKind::FlushCurb : BandKind::VerCurb;
            }
            auto* seg = dynamic_cast<const CRBRoadSegmentObj*>(db->FindObject(segment));
            ASSERT_NE(seg, nullptr);
            EXPECT_EQ(seg->RoadId(), road);
            const auto& layout = seg->Side(left);
            double at = 0;
            size_t i = 0;
            while (i < layout.size() && (left ? -at : at) != inner) at += layout[i++].width;
            ASSERT_LT(i, layout.size()) << "no band of the side starts at " << inner;
            EXPECT_EQ(layout[i].kind, kind);
            EXPECT_EQ(left ? -(at + layout[i].width) : at + layout[i].width, outer);
            ++found[{segment, left, i}];
        }
    EXPECT_EQ(found.size(), layoutBands);
    for (const auto& [place, n] : found) EXPECT_EQ(n, 1);
}

// A band or curb held after its segment, band and road left the database, and after the
// database was cleared, still gives what it gave: the records it reads stay with its pool.
TEST_F(ModelDatabaseTest, ABandsGettersOutliveTheRemovalOfWhatItPointsAt) {
    QString error;
    auto doc = vorm::IDocument::Create(L"doc");
    ASSERT_TRUE(RoadModelFile::Load(RoadModelFile::DefaultSamplePath(), doc.get(), &error)) << error.toStdString();
    IqDatabase* db = IqSys::GetDatabase();
    const auto curbs = db->GetObjects(QStringLiteral("trel::CRBVerCurbObj"));
    ASSERT_FALSE(curbs.empty());
    std::shared_ptr<RBDbObject> held = curbs.front();
    auto* curb = static_cast<const CRBCurbObj*>(held.get());
    CRBZonalSubassemblyObj* band = curb->GetBandObj();
    ASSERT_NE(band, nullptr);
    std::shared_ptr<RBDbObject> heldBand = db->GetObject(band->GetGUID());
    ASSERT_EQ(band->GetRoadObj(), db->FindObject(curb->RoadId()));
    const GUID road = curb->RoadId(), segment = curb->SegmentId(), bandId = curb->BandId();
    const double inner = curb->InnerOffset(), outer = curb->OuterOffset();
    for (const GUID& id : {segment, bandId, road}) ASSERT_TRUE(db->RemoveObject(id));
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "removed" : "cleared");
        EXPECT_EQ(curb->RoadId(), road);
        EXPECT_EQ(curb->SegmentId(), segment);
        EXPECT_EQ(curb->BandId(), bandId);
        EXPECT_EQ(curb->InnerOffset(), inner);
        EXPECT_EQ(curb->OuterOffset(), outer);
        EXPECT_EQ(curb->GetBandObj(), nullptr);
        EXPECT_EQ(band->RoadId(), road);
        EXPECT_EQ(band->GetRoadObj(), nullptr);
        RoadModel::Reset();
    }
}

// A band made with its segment gives the same wherever it lies and however far out it is: next
// to the segment in a pool, far from it, or past the places a band can say it is in.
TEST(DatabaseTest, BandsMadeWithTheirSegmentReadItWhereverTheyLie) {
    const GUID road = vorm::GuidUtils::Create();
    auto pool = std::make_shared<RBObjectPool>();
    auto* seg = pool->Make<CRBRoadSegmentObj>(vorm::GuidUtils::Create(), road, 0.0, 10.0);
    std::vector<BandLayout> layout(70000, BandLayout{BandKind::FastLane, 0.25});
    layout[2] = {BandKind::SideWalk, 1.75};
    layout.back() = {BandKind::GreenBand, 2.5};
    seg->SetSide(true, layout);
    const double last = -0.25 * 69998 - 1.75;  // the summed widths before the last band
    CRBRoadSegmentObj farSegment(vorm::GuidUtils::Create(), road, 0.0, 10.0);  // on the stack, the band on the heap
    farSegment.SetSide(false, layout);
    struct Case {
        const char* name;
        const CRBZonalSubassemblyObj* band;
        const CRBRoadSegmentObj* segment;
        BandKind kind;
        double inner, outer;
    };
    const auto far = std::make_shared<CRBZonalSubassemblyObj>(vorm::GuidUtils::Create(), farSegment, false, 2);
    const Case cases[] = {
        {"beside it in the pool", pool->Make<CRBZonalSubassemblyObj>(vorm::GuidUtils::Create(), *seg, true, 2), seg,
         BandKind::SideWalk, -0.5, -2.25},
        {"far out", pool->Make<CRBZonalSubassemblyObj>(vorm::GuidUtils::Create(), *seg, true, 69999), seg,
         BandKind::GreenBand, last, last - 2.5},
        {"far from it", far.get(), &farSegment, BandKind::SideWalk, 0.5, 2.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.band->RoadId(), road);
        EXPECT_EQ(c.band->SegmentId(), c.segment->GetGUID());
        EXPECT_EQ(c.band->Kind(), c.kind);
        EXPECT_EQ(c.band->IsLeft(), c.segment == seg);
        EXPECT_DOUBLE_EQ(c.band->InnerOffset(), c.inner);
        EXPECT_DOUBLE_EQ(c.band->OuterOffset(), c.outer);
    }
}

// Bands and curbs made alone, in a pool or not, keep what they were given (and free it).
TEST(DatabaseTest, BandsAndCurbsMadeAloneKeepWhatTheyWereGiven) {
    const GUID road = vorm::GuidUtils::Create(), segment = vorm::GuidUtils::Create(), band = vorm::GuidUtils::Create();
    auto pool = std::make_shared<RBObjectPool>();
    const auto* pooled = pool->Make<CRBZonalSubassemblyObj>(vorm::GuidUtils::Create(), road, segment, BandKind::SideWalk,
                                                            true, -3.5, -5.0);
    const auto alone = std::make_shared<CRBFlushCurbObj>(vorm::GuidUtils::Create(), road, segment, false, 3.0, 3.25, band);
    for (const auto* b : {static_cast<const RBDbObject*>(pooled), static_cast<const RBDbObject*>(alone.get())}) {
        if (auto* z = dynamic_cast<const CRBZonalSubassemblyObj*>(b)) {
            EXPECT_EQ(std::make_tuple(z->RoadId(), z->SegmentId(), z->Kind(), z->IsLeft(), z->InnerOffset(), z->OuterOffset()),
                      std::make_tuple(road, segment, BandKind::SideWalk, true, -3.5, -5.0));
        } else {
            auto* c = static_cast<const CRBCurbObj*>(b);
            EXPECT_EQ(std::make_tuple(c->RoadId(), c->SegmentId(), c->BandId(), c->IsLeft(), c->InnerOffset(), c->OuterOffset()),
                      std::make_tuple(road, segment, band, false, 3.0, 3.25));
        }
    }
}

// The model a reload replaces keeps its database until it goes, then frees it whole; the new
// one's objects are found by the same GUIDs and classes.
TEST_F(ModelDatabaseTest, AReplacedModelsObjectsGoWithIt) {
    QString error;
    auto doc = vorm::IDocument::Create(L"doc");
    ASSERT_TRUE(RoadModelFile::Load(RoadModelFile::DefaultSamplePath(), doc.get(), &error)) << error.toStdString();
    IqDatabase* db = IqSys::GetDatabase();
    auto roads = db->GetObjects(QStringLiteral("trel::CRBRoadObj"));
    ASSERT_FALSE(roads.empty());
    auto bands = db->GetObjects(QStringLiteral("trel::CRBZonalSubassemblyObj"));
    ASSERT_FALSE(bands.empty());
    const GUID roadId = roads.front()->GetGUID(), bandId = bands.back()->GetGUID();
    const std::weak_ptr<RBDbObject> oldRoad = roads.front(), oldBand = bands.back();
    const size_t objects = db->Count();

    std::unique_ptr<PreparedRoadModel> next = RoadModelFile::Read(RoadModelFile::DefaultSamplePath(), &error);
    ASSERT_NE(next, nullptr) << error.toStdString();
    RoadModelFile::Install(*next, doc.get(), true);
    EXPECT_EQ(db->Count(), objects);
    ASSERT_NE(db->GetObject(roadId), nullptr);
    EXPECT_NE(db->GetObject(roadId), oldRoad.lock());
    EXPECT_EQ(db->GetObjects(QStringLiteral("trel::CRBZonalSubassemblyObj")).size(), bands.size());
    auto* band = dynamic_cast<CRBZonalSubassemblyObj*>(db->FindObject(bandId));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetRoadObj(), db->FindObject(band->RoadId()));

    // What this test holds of the old model keeps it; the replaced model alone does not.
    EXPECT_FALSE(oldRoad.expired());
    next.reset();
    EXPECT_FALSE(oldRoad.expired());
    roads.clear();
    bands.clear();
    EXPECT_TRUE(oldRoad.expired());
    EXPECT_TRUE(oldBand.expired());
}

// A read model goes in place whole: into an empty document or in place of a model its elements
// come with their index and coarse picture, naming the document; into a document that holds
// elements they join them, the coarse picture naming their new ids.
TEST_F(ModelDatabaseTest, AModelPutInPlaceComesWithItsIndexOrJoinsWhatIsThere) {
    QString error;
    auto doc = vorm::IDocument::Create(L"doc");
    ASSERT_TRUE(RoadModelFile::Load(RoadModelFile::DefaultSamplePath(), doc.get(), &error)) << error.toStdString();
    const size_t count = doc->GetElementCount();
    ASSERT_GT(count, 50u);
    auto found = [](const vorm::IDocument& d) {
        std::vector<vorm::ElementId> ids;
        d.QueryElements(d.GetExtents(), ids);
        return ids;
    };
    const std::vector<vorm::ElementId> all = found(*doc);
    EXPECT_EQ(all.size(), count);  // every sample element has a drawing
    ASSERT_NE(doc->GetOverview(), nullptr);
    EXPECT_EQ(doc->GetOverview()->GetLastBoundId(), vorm::ElementId(static_cast<int64_t>(count)));
    EXPECT_EQ(doc->GetElement(all.back())->GetDocument(), doc.get());

    std::unique_ptr<PreparedRoadModel> next = RoadModelFile::Read(RoadModelFile::DefaultSamplePath(), &error);
    ASSERT_NE(next, nullptr) << error.toStdString();
    const vorm::IElement* before = doc->GetElement(all.front());
    RoadModelFile::Install(*next, doc.get(), true);
    EXPECT_EQ(next->ElementCount(), count);  // the old model, until it goes
    EXPECT_NE(doc->GetElement(all.front()), before);
    EXPECT_EQ(found(*doc), all);
    EXPECT_EQ(doc->GetElement(all.front())->GetDocument(), doc.get());
    next.reset();

    auto joined = vorm::IDocument::Create(L"joined");
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create({0, 0, 0}, {1, 0, 0})));
    const vorm::ElementId own = joined->AddElement(vorm::IPlainElement::Create(vorm::UniIdentity(), std::move(shape)));
    ASSERT_TRUE(RoadModelFile::Load(RoadModelFile::DefaultSamplePath(), joined.get(), &error)) << error.toStdString();
    EXPECT_EQ(joined->GetElementCount(), count + 1);
    EXPECT_NE(joined->GetElement(own), nullptr);
    EXPECT_EQ(joined->GetOverview()->GetLastBoundId(), vorm::ElementId(static_cast<int64_t>(count) + 1));
    EXPECT_EQ(found(*joined).size(), count + 1);
}
