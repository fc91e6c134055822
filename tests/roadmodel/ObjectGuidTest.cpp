// The GUIDs a road file's objects get: the same on every load, the file's own where it gives
// them, and a GUID given twice refused with both places.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>
#include <utility>
#include <vector>

#include "RoadFixture.h"
#include "trel/AxisAdapter.h"
#include "trel/Categories.h"
#include "trel/Entities.h"
#include "trel/RoadModelFile.h"
#include "trel/RoadObjects.h"

using namespace trel;

namespace {

IqDatabase* Db() { return IqSys::GetDatabase(); }

// Every object of the model by class, in the order the load added them.
std::vector<std::pair<QString, GUID>> Snapshot() {
    // The classes are queried one after another, so two snapshots are equal only if each class
    // holds the same GUIDs in the same order. Comparing them with == therefore catches a changed
    // GUID, a lost or added object, and a changed order within a class.
    std::vector<std::pair<QString, GUID>> all;
    for (const char* c : {"trel::AxisDbObject", "trel::CRBRoadObj", "trel::CRBRoadSegmentObj", "trel::CRBZonalSubassemblyObj",
                          "trel::CRBVerCurbObj", "trel::CRBFlushCurbObj"})
        for (const auto& o : Db()->GetObjects(QString::fromLatin1(c))) all.emplace_back(QString::fromLatin1(c), o->GetGUID());
    return all;
}

// Looks a road up by its name and gives null when there is none, so callers assert on the result
// first. The pointer is borrowed: read what is needed from it before the next load or reset of the
// model.
const CRBRoadObj* RoadNamed(const QString& name) {
    for (const auto& o : Db()->GetObjects(QStringLiteral("trel::CRBRoadObj")))
        if (auto* r = dynamic_cast<const CRBRoadObj*>(o.get()); r && r->Name() == name) return r;
    return nullptr;
}

// Gives a GUID in the spelling the loader's errors use, so that expected messages can be built
// from GUIDs known only at run time.
QString Text(const GUID& g) { return QString::fromStdWString(vorm::GuidUtils::ToString(g)); }

// Leaves both the roads array and the root object open, so the text a test appends has to close
// them, as the "]}" at the end of each one does.
const char* const kHead = R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [)";

}  // namespace

// Each test writes road files into its own temporary folder and loads them through Load. What the
// tests compare is mainly the model in the shared database, read back with Snapshot.
class ObjectGuidTest : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The road files built from kHead name "sample.xml" by a relative path, so the alignments
        // have to lie in the same folder as the files Write makes.
        ASSERT_TRUE(QFile::copy(":/trel/sample/sample.xml", m_dir.filePath("sample.xml")));
    }
    // Opening for writing replaces a file of the same name, which lets a loop reuse one name for
    // case after case. The file is closed when f goes out of scope, so all bytes are on disk
    // before a caller loads the path.
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile f(m_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Each call loads into a new document of its own, and a refused load leaves its document in
    // the list too. So m_docs.back() belongs to the latest call, whether or not that call
    // succeeded.
    bool Load(const QString& path, QString& error) {
        m_docs.push_back(vorm::IDocument::Create(L"doc"));
        return RoadModelFile::Load(path, m_docs.back().get(), &error);
    }
    QTemporaryDir m_dir;
    // Owns the documents until the test object goes, so a document from an earlier load stays
    // alive while later loads in the same test run.
    std::vector<vorm::OwnerPtr<vorm::IDocument>> m_docs;
};

TEST_F(ObjectGuidTest, EveryLoadOfTheSampleGivesEveryObjectTheSameGuid) {
    QString error;
    ASSERT_TRUE(Load(RoadModelFile::DefaultSamplePath(), error)) << error.toStdString();
    const auto first = Snapshot();
    // The snapshot asks for a fixed list of classes. Matching its size with the count of the whole
    // database shows that no object of some other class escapes the comparisons below.
    ASSERT_EQ(first.size(), Db()->Count());
    ASSERT_GT(first.size(), 20u);
    std::set<GUID> distinct;
    // A set drops repeats, so it ends up as large as the snapshot only if no two objects share a
    // GUID, across all classes and not just within one.
    for (const auto& o : first) distinct.insert(o.second);
    EXPECT_EQ(distinct.size(), first.size());

    // Again, after the model was emptied, and from a copy elsewhere: the place in the file counts, not the file's path.
    RoadModel::Reset();
    // The bytes are copied unchanged, so only the road file's path differs between the two loads.
    // The copy lands beside the sample.xml that SetUp placed, where a relative LandXML name can be
    // resolved.
    QFile sample(RoadModelFile::DefaultSamplePath());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    ASSERT_TRUE(Load(Write("copy.road.json", sample.readAll()), error)) << error.toStdString();
    EXPECT_EQ(Snapshot(), first);
}

TEST_F(ObjectGuidTest, GuidsTheFileGivesAreKeptAndTheOthersStayStable) {
    // The road's GUID is braced and in capitals, the segment's is bare and in small letters, and
    // the curb's is braced again. The second segment, the lanes and the road "Plain" have none, so
    // given and made GUIDs mix within one road.
    const QByteArray file = QByteArray(kHead) + R"(
        {"name": "Kept", "alignment": "Main Avenue", "guid": "{A1B2C3D4-0000-4000-8000-000000000001}",
         "segments": [{"from": 0, "to": 100, "guid": "a1b2c3d4-0000-4000-8000-000000000002",
                       "right": [{"kind": "fast", "width": 3.5}, {"kind": "verCurb", "width": 0.3, "guid": "{A1B2C3D4-0000-4000-8000-000000000003}"}]},
                      {"from": 100, "to": 200, "left": [{"kind": "slow", "width": 3}]}]},
        {"name": "Plain", "alignment": "Ring Road", "segments": [{"from": 1000, "to": 1100, "left": [{"kind": "fast", "width": 3}]}]}]})";
    const QString path = Write("kept.road.json", file);
    QString error;
    ASSERT_TRUE(Load(path, error)) << error.toStdString();
    GUID road, segment, curb;
    ASSERT_TRUE(vorm::GuidUtils::FromString(L"{A1B2C3D4-0000-4000-8000-000000000001}", road));
    // Parsed from the braced capital form although the file spells it bare and small. The equality
    // below thus shows that the spelling does not matter, only the value.
    ASSERT_TRUE(vorm::GuidUtils::FromString(L"{A1B2C3D4-0000-4000-8000-000000000002}", segment));
    ASSERT_TRUE(vorm::GuidUtils::FromString(L"{A1B2C3D4-0000-4000-8000-000000000003}", curb));

    const CRBRoadObj* kept = RoadNamed(QStringLiteral("Kept"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetGUID(), road);
    ASSERT_EQ(kept->SegmentIds().size(), 2u);
    EXPECT_EQ(kept->SegmentIds()[0], segment);
    // Finding the segment by the file's own GUID shows that the database is keyed by it. Its
    // RoadId then shows that links between objects use the given GUIDs as well.
    auto* seg = dynamic_cast<const CRBRoadSegmentObj*>(Db()->GetObject(segment).get());
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(seg->RoadId(), road);
    auto* curbObj = dynamic_cast<const CRBCurbObj*>(Db()->GetObject(curb).get());
    ASSERT_NE(curbObj, nullptr);
    EXPECT_EQ(curbObj->SegmentId(), segment);
    // The curb edges the fast lane beside it, whose GUID the file leaves to the load.
    auto* lane = dynamic_cast<const CRBZonalSubassemblyObj*>(Db()->GetObject(curbObj->BandId()).get());
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->SegmentId(), segment);

    // The whole snapshot is taken here and compared after a reset and a second load, so the GUIDs
    // the load made itself are held to the same stability as the three given ones.
    const auto first = Snapshot();
    std::set<GUID> distinct;
    for (const auto& o : first) distinct.insert(o.second);
    EXPECT_EQ(distinct.size(), first.size());
    RoadModel::Reset();
    ASSERT_TRUE(Load(path, error)) << error.toStdString();
    EXPECT_EQ(Snapshot(), first);
}

// A GUID given twice is refused at the second place, naming the first; one the load makes for
// another object is refused too. The model loaded before stays.
TEST_F(ObjectGuidTest, AGuidGivenTwiceOrTakenIsRefusedNamingThePlaces) {
    QString error;
    ASSERT_TRUE(Load(RoadModelFile::DefaultSamplePath(), error)) << error.toStdString();
    const auto before = Snapshot();
    // These GUIDs serve in the bad files below although they come from another load. That works
    // because the alignments are the same sample.xml and axis GUIDs do not depend on where the
    // road file lies, so each bad file's own axes get them again.
    const GUID mainAxis = AxisAdapterManager::GetInstance()->Item(0)->GetAxisGUID();
    const GUID secondAxis = AxisAdapterManager::GetInstance()->Item(1)->GetAxisGUID();

    // The GUID the load makes for a road "B" on the ring road, to give "A" before B comes.
    ASSERT_TRUE(Load(Write("b.road.json", QByteArray(kHead) + R"({"name": "B", "alignment": "Ring Road", "segments": [{"from": 1000, "to": 1100, "left": [{"kind": "fast", "width": 3}]}]}]})"), error))
        << error.toStdString();
    ASSERT_NE(RoadNamed(QStringLiteral("B")), nullptr);
    // The GUID is copied by value here because the next load replaces the model that road B
    // belongs to.
    const GUID bRoad = RoadNamed(QStringLiteral("B"))->GetGUID();
    // Loading "B" replaced the sample, so the sample is loaded again. The check after it makes
    // sure that the snapshot from the start is still the right baseline for the refused loads.
    ASSERT_TRUE(Load(RoadModelFile::DefaultSamplePath(), error)) << error.toStdString();
    ASSERT_EQ(Snapshot(), before);

    // One valid segment on the ring road, given as a bare member without the closing brace of its
    // road, so each case can put other keys before it and close the road itself.
    const QByteArray seg = R"("segments": [{"from": 1000, "to": 1100, "left": [{"kind": "fast", "width": 3}]}])";
    struct Case {
        const char* name;
        // Text that follows kHead, including the brackets that end the array and the root.
        QByteArray roads;
        QString expected;  // the error after the file's path
    };
    const Case cases[] = {
        {"two roads, braced and bare",
         "\n{\"name\": \"A\", \"alignment\": \"Ring Road\", \"guid\": \"{0F8FAD5B-D9CB-469F-A165-70867728950E}\", " + seg +
             "},\n{\"name\": \"B\", \"alignment\": \"Ring Road\", \"guid\": \"0f8fad5b-d9cb-469f-a165-70867728950e\", " + seg + "}]}",
         QStringLiteral(":3:49: roads[1].guid: the GUID {0F8FAD5B-D9CB-469F-A165-70867728950E} is given twice: "
                        "first at roads[0].guid (2:49)")},
        {"a segment and a band of it",
         R"({"name": "A", "alignment": "Ring Road", "segments": [{"guid": "{0F8FAD5B-D9CB-469F-A165-70867728950E}", "from": 1000, "to": 1100,)"
         "\n  \"left\": [{\"kind\": \"fast\", \"width\": 3, \"guid\": \"{0F8FAD5B-D9CB-469F-A165-70867728950E}\"}]}]}]}",
         QStringLiteral(":2:49: roads[0].segments[0].left[0].guid: the GUID {0F8FAD5B-D9CB-469F-A165-70867728950E} is given "
                        "twice: first at roads[0].segments[0].guid (1:136)")},
        {"an axis's GUID",
         "{\"name\": \"A\", \"alignment\": \"Ring Road\", \"guid\": \"" + Text(mainAxis).toLatin1() + "\", " + seg + "}]}",
         QStringLiteral(": roads[0].guid: the GUID %1 is another object's").arg(Text(mainAxis))},
        {"the GUID a later road gets",
         "{\"name\": \"A\", \"alignment\": \"Ring Road\", \"guid\": \"" + Text(bRoad).toLatin1() + "\", " + seg +
             "}, {\"name\": \"B\", \"alignment\": \"Ring Road\", " + seg + "}]}",
         QStringLiteral(": roads[1]: the GUID %1 is another object's").arg(Text(bRoad))},
        {"an axis's GUID before a later road's fault",
         "{\"name\": \"A\", \"alignment\": \"Ring Road\", \"guid\": \"" + Text(mainAxis).toLatin1() + "\", " + seg +
             "}, {\"name\": \"C\", \"alignment\": \"Nowhere\", " + seg + "}]}",
         QStringLiteral(": roads[0].guid: the GUID %1 is another object's").arg(Text(mainAxis))},
        {"an axis's GUID before a later segment's fault",
         "{\"name\": \"A\", \"alignment\": \"Ring Road\", \"segments\": [{\"guid\": \"" + Text(mainAxis).toLatin1() +
             "\", \"from\": 1000, \"to\": 1100, \"left\": [{\"kind\": \"fast\", \"width\": 3}]}, "
             "{\"from\": 1100, \"to\": 999999, \"left\": [{\"kind\": \"fast\", \"width\": 3}]}]}]}",
         QStringLiteral(": roads[0].segments[0].guid: the GUID %1 is another object's").arg(Text(mainAxis))},
        // The load makes a side's bands before the curbs that edge them; the first taken in the
        // file's order is the one named.
        {"an axis's GUID on a curb before a band with another's",
         "{\"name\": \"A\", \"alignment\": \"Ring Road\", \"segments\": [{\"from\": 1000, \"to\": 1100, \"left\": ["
         "{\"kind\": \"verCurb\", \"width\": 0.2, \"guid\": \"" + Text(mainAxis).toLatin1() + "\"}, "
         "{\"kind\": \"fast\", \"width\": 3, \"guid\": \"" + Text(secondAxis).toLatin1() + "\"}]}]}]}",
         QStringLiteral(": roads[0].segments[0].left[0].guid: the GUID %1 is another object's").arg(Text(mainAxis))},
        {"not a GUID", "{\"name\": \"A\", \"alignment\": \"Ring Road\", \"guid\": \"road-1\", " + seg + "}]}",
         QStringLiteral(": roads[0].guid: \"road-1\" is no GUID (expected one like {0F8FAD5B-D9CB-469F-A165-70867728950E})")},
        {"the null GUID",
         "{\"name\": \"A\", \"alignment\": \"Ring Road\", \"guid\": \"{00000000-0000-0000-0000-000000000000}\", " + seg + "}]}",
         QStringLiteral(": roads[0].guid: the null GUID names no object")},
        {"a number", "{\"name\": \"A\", \"alignment\": \"Ring Road\", \"guid\": 7, " + seg + "}]}",
         QStringLiteral(": roads[0].guid: expected a non-empty text")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write("bad.road.json", kHead + c.roads);
        EXPECT_FALSE(Load(path, error));
        // The whole message is compared, not a part of it, so the path, the position and the
        // wording all have to match.
        EXPECT_EQ(error.toStdString(), (path + c.expected).toStdString());
        // Checked after each case, so every bad file meets the same loaded sample and the cases do
        // not depend on their order.
        EXPECT_EQ(Snapshot(), before);
    }
}

// A grip names the band it sits on: the band of its side and place in the segment at its stake,
// whichever segment of the road that is.
TEST_F(ObjectGuidTest, AGripNamesTheBandAtItsSideAndPlaceInItsSegment) {
    QString error;
    // The three segments differ in their bands, and the grips are listed from the last segment to
    // the first. A lookup that took the wrong segment, side or place would therefore meet another
    // band or none.
    const QByteArray roads =
        R"({"name": "A", "alignment": "Ring Road", "segments": [)"
        R"({"from": 1000, "to": 1100, "left": [{"kind": "fast", "width": 3}], "right": [{"kind": "fast", "width": 3.5}, {"kind": "verCurb", "width": 0.2}]},)"
        R"({"from": 1100, "to": 1200, "left": [{"kind": "fast", "width": 3}, {"kind": "green", "width": 2}, {"kind": "sidewalk", "width": 1.5}], "right": [{"kind": "slow", "width": 3}]},)"
        R"({"from": 1200, "to": 1300, "left": [{"kind": "fast", "width": 3.25}], "right": [{"kind": "fast", "width": 3}, {"kind": "flushCurb", "width": 0.25}, {"kind": "sidewalk", "width": 2}]}]}],)"
        R"( "bandGrips": [{"road": "A", "stake": 1250, "side": "right", "band": 2}, {"road": "A", "stake": 1150, "side": "left", "band": 1},)"
        R"( {"road": "A", "stake": 1050, "side": "right", "band": 1}]})";
    ASSERT_TRUE(Load(Write("grips.road.json", kHead + roads), error)) << error.toStdString();
    const CRBRoadObj* road = RoadNamed(QStringLiteral("A"));
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->SegmentIds().size(), 3u);
    struct Expected {
        size_t segment;
        bool left;
        double outer;
        bool curb;
    };
    // The outer offset is the sum of the widths from the axis outwards, negative on the left, and
    // bands count from 0. Stake 1250 lies in the third segment, where right band 2 ends at 3 +
    // 0.25 + 2 = 5.25. Stake 1150 lies in the second, where left band 1 ends at -(3 + 2) = -5.
    // Stake 1050 lies in the first, where right band 1 is the curb, ending at 3.5 + 0.2 = 3.7.
    const Expected expected[] = {{2, false, 5.25, false}, {1, true, -5.0, false}, {0, false, 3.7, true}};  // in file order
    size_t grip = 0;
    const vorm::IDocument* doc = m_docs.back().get();
    for (const vorm::ElementId& id : doc->GetElementIds()) {
        const vorm::IElement* e = doc->GetElement(id);
        // The document also holds elements for axes, roads and bands. Only grips count here, and
        // their order among the elements is taken as the order of the file.
        if (e->GetBasicInformation()->GetCategoryUid() != BANDGRIPPT_CATEGORY) continue;
        // Has to come before the array is indexed, as a surplus grip would otherwise read past its
        // end.
        ASSERT_LT(grip, std::size(expected));
        SCOPED_TRACE(grip);
        const Expected& x = expected[grip++];
        const auto* generic = dynamic_cast<const vorm::IGenericElement*>(e);
        ASSERT_NE(generic, nullptr);
        const auto* entity = dynamic_cast<const TrelFeatureEntity*>(generic->GetExternalObject());
        ASSERT_NE(entity, nullptr);
        // The way from grip to band runs from the element to its external entity, and from there
        // by GUID into the database. The entity holds no band itself, only the GUID that names it.
        RBDbObject* object = Db()->FindObject(entity->DbObjectGUID());
        if (x.curb) {
            const auto* curb = dynamic_cast<const CRBCurbObj*>(object);
            ASSERT_NE(curb, nullptr);
            EXPECT_EQ(curb->SegmentId(), road->SegmentIds()[x.segment]);
            EXPECT_EQ(curb->IsLeft(), x.left);
            EXPECT_DOUBLE_EQ(curb->OuterOffset(), x.outer);
        } else {
            const auto* band = dynamic_cast<const CRBZonalSubassemblyObj*>(object);
            ASSERT_NE(band, nullptr);
            EXPECT_EQ(band->SegmentId(), road->SegmentIds()[x.segment]);
            EXPECT_EQ(band->IsLeft(), x.left);
            EXPECT_DOUBLE_EQ(band->OuterOffset(), x.outer);
        }
    }
    // Without this the test would pass with grips missing, since the loop checks only those it
    // finds.
    EXPECT_EQ(grip, std::size(expected));
}
