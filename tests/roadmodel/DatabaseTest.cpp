// The road database's tables: lookups by GUID and by class whatever mix of pooled and single
// objects was added and removed, and how long the objects it hands out live.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "RoadFixture.h"
#include "trel/Database.h"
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

class ModelDatabaseTest : public RoadFixture {};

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
