/*
 * Loads the sample road model before each test and checks what came out: axes, roads, profiles,
 * stakes, element shapes and the links between them. A load fills two places, the elements of the
 * given document and the objects of one database shared by the process, reached here through Db()
 * and the axis and profile lookups. Most checks start at an element, ask its external object for a
 * kind with QueryObject, and follow the GUID found there to the database object and its axis.
 * Loading replaces the shared objects, so raw pointers from the lookups must not be kept across
 * another load.
 */
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "RoadFixture.h"
#include "trel/AxisAdapter.h"
#include "trel/Categories.h"
#include "trel/Entities.h"
#include "trel/ModelLine.h"
#include "trel/Profiles.h"
#include "trel/RoadModelFile.h"
#include "trel/RoadObjects.h"
#include "trel/RoadUtils.h"

using namespace trel;

namespace {

// The cast gives null if the registered service is not an IqDatabase. The callers dereference the
// result at once, so the platform fixture must already be set up when this runs.
IqDatabase* Db() {
    return dynamic_cast<IqDatabase*>(IqSys::getSys()->queryService(QString::fromLatin1(IqSys::DatabaseServiceId())));
}

// The name is the full class name with its namespace, as in "trel::CRBRoadObj". The vector holds
// shared pointers, so the objects stay alive at least as long as the caller keeps it.
std::vector<std::shared_ptr<RBDbObject>> Objects(const char* className) { return Db()->GetObjects(className); }

// Null has two meanings here: the element is not a generic element, or it is one without an
// external object. Loops over all elements skip both cases alike.
const vorm::IExternalObject* External(vorm::IDocument* doc, const vorm::ElementId& id) {
    auto* g = dynamic_cast<vorm::IGenericElement*>(doc->GetElement(id));
    return g ? g->GetExternalObject() : nullptr;
}

// Returns the first road of that name, or null. The vector of shared pointers is gone on return,
// so the raw pointer is good only while the database still holds the road.
CRBRoadObj* RoadNamed(const QString& name) {
    for (const auto& o : Objects("trel::CRBRoadObj"))
        if (auto* r = dynamic_cast<CRBRoadObj*>(o.get()); r && r->Name() == name) return r;
    return nullptr;
}

// Scans the axes in load order and returns the first match, or null. The adapter stays the
// manager's; callers must not delete it.
AxisAdapter* AxisNamed(const std::wstring& name) {
    auto* m = AxisAdapterManager::GetInstance();
    for (int i = 0; i < m->Count(); ++i)
        if (m->Item(i)->GetName() == name) return m->Item(i);
    return nullptr;
}

}  // namespace

class SampleModelTest : public RoadFixture {
protected:
    // The base set-up has to come first, because it empties the road model that the load then
    // fills. A fatal failure here makes GoogleTest skip the test body, so the tests may take a
    // loaded model for granted.
    void SetUp() override {
        RoadFixture::SetUp();
        QString error;
        ASSERT_TRUE(RoadModelFile::Load(RoadModelFile::DefaultSamplePath(), Doc(), &error)) << error.toStdString();
        // A successful load must also leave the message empty, not just return true.
        EXPECT_TRUE(error.isEmpty());
    }
    // Counts the document's elements by category GUID. A category without elements gets no entry
    // at all rather than a zero, so a reader must check count() before at(), which throws on a
    // missing key.
    std::map<GUID, int> CategoryCounts() const {
        std::map<GUID, int> n;
        for (const auto& id : Doc()->GetElementIds()) ++n[Doc()->GetElement(id)->GetBasicInformation()->GetCategoryUid().GetGuid()];
        return n;
    }
};

TEST_F(SampleModelTest, AxesRoadsAndProfilesAreThereInLoadOrder) {
    auto* m = AxisAdapterManager::GetInstance();
    ASSERT_EQ(m->Count(), 3);
    EXPECT_EQ(m->Item(0)->GetName(), L"Main Avenue");
    EXPECT_EQ(m->Item(1)->GetName(), L"Ring Road");
    EXPECT_EQ(m->Item(2)->GetName(), L"Survey Line");
    // One past the last index and the null GUID both give null instead of failing; AxisNamed and
    // the other tests stay inside Count().
    EXPECT_EQ(m->Item(3), nullptr);
    EXPECT_EQ(m->Item(vorm::GuidUtils::Null()), nullptr);
    // Looking up by index and by GUID must reach the same adapter object, not two equal ones.
    EXPECT_EQ(m->Item(m->Item(1)->GetAxisGUID()), m->Item(1));
    EXPECT_NEAR(m->Item(0)->AxisLength(), 860.0, 1e-6);
    EXPECT_DOUBLE_EQ(m->Item(1)->StartStake(), 1000.0);

    // Three roads and three axes, but not one each: Main Avenue carries two roads and Survey Line
    // none, which is why the last lookup below expects null.
    ASSERT_EQ(Objects("trel::CRBRoadObj").size(), 3u);
    // Two roads on the main axis: the first listed wins the axis lookup.
    const GUID mainAxis = m->Item(0)->GetAxisGUID();
    // Without this check the lookup two lines below could compare null with null and pass.
    ASSERT_NE(RoadNamed("Main Avenue West"), nullptr);
    EXPECT_EQ(RoadNamed("Main Avenue East")->AxisId(), mainAxis);
    EXPECT_EQ(RoadUtils::GetRoadFromAxis(mainAxis), RoadNamed("Main Avenue West"));
    EXPECT_EQ(RoadUtils::GetRoadFromAxis(m->Item(2)->GetAxisGUID()), nullptr);

    // Profiles are kept per axis, and three outcomes are told apart in this test: an axis with a
    // profile, an axis with an empty set (not null, count 0), and an unknown GUID (null).
    CProfiles* profiles = CProfiles::GetInstance(mainAxis);
    ASSERT_NE(profiles, nullptr);
    ASSERT_EQ(profiles->Count(POT_DESIGN), 1);
    ASSERT_TRUE(profiles->Item(0)->IsDesignProfile());
    // The profile runs from 0 to 860; beyond it only a clamped request has an elevation.
    const CProfile* design = profiles->Item(0);
    // One request to the design profile: ok is the expected return value, and z is compared only
    // when ok is true. At stake 900 the plain request fails, while the clamped one takes the
    // elevation of the end at 860, which is 14.0.
    struct Case { double stake; bool clamp; bool ok; double z; };
    for (const Case& c : {Case{0.0, false, true, 12.0}, Case{860.0, false, true, 14.0}, Case{-5.0, false, false, 0.0},
                          Case{-5.0, true, true, 12.0}, Case{900.0, false, false, 0.0}, Case{900.0, true, true, 14.0}}) {
        SCOPED_TRACE(testing::Message() << c.stake << (c.clamp ? " clamped" : ""));
        // Starts at a value no case expects, so a call that returns true without writing z is
        // caught.
        double z = -1.0;
        EXPECT_EQ(design->DesignElevation(c.stake, z, c.clamp), c.ok);
        if (c.ok) {
            EXPECT_NEAR(z, c.z, 1e-9);
        }
    }
    double z = 0;
    // NaN must be refused even with clamping on. Comparisons with NaN are false, so a clamp
    // written as two range tests would let it through.
    EXPECT_FALSE(design->DesignElevation(std::nan(""), z, true));
    ASSERT_NE(CProfiles::GetInstance(m->Item(1)->GetAxisGUID()), nullptr);
    EXPECT_EQ(CProfiles::GetInstance(m->Item(1)->GetAxisGUID())->Count(POT_ALL), 0);
    EXPECT_EQ(CProfiles::GetInstance(vorm::GuidUtils::Create()), nullptr);
}

TEST_F(SampleModelTest, EveryCategoryHasElements) {
    const auto n = CategoryCounts();
    // The count() test turns a missing category into 0, so it is reported by name as a failed
    // expectation instead of ending the test with an exception from at().
    for (const vorm::UniIdentity* c :
         {&Axis_CATEGORY, &InterPoint_CATEGORY, &Road_CATEGORY, &SEGMENT_CATEGORY, &FAST_MODEL_CATEGORY,
          &SLOW_MODEL_CATEGORY, &SIDEWALK_MODEL_CATEGORY, &SOILSHOULDER_MODEL_CATEGORY, &GREENBAND_MODEL_CATEGORY,
          &VER_CURB_CATEGORY, &FLUSH_CURB_CATEGORY, &BANDGRIPPT_CATEGORY, &INTERSECTION_CATEGORY,
          &INTERCHANGE_NOSE_CATEGORY, &INTERCHANGE_CONNECTIONLANE_CATEGORY, &INTERCHANGE_AUXILIARYLANE_CATEGORY,
          &ROADMODEL_IMPORT_CAD_CATEGORY,
          &vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE})
        EXPECT_GT(n.count(c->GetGuid()) ? n.at(c->GetGuid()) : 0, 0) << vorm::StringUtil::ToUtf8(c->GetName());
    // Exact counts for the categories whose number in the sample is fixed. A change to the sample
    // file that adds or drops such an element has to be matched here.
    EXPECT_EQ(n.at(Axis_CATEGORY.GetGuid()), 3);
    EXPECT_EQ(n.at(Road_CATEGORY.GetGuid()), 3);
    EXPECT_EQ(n.at(SEGMENT_CATEGORY.GetGuid()), 5);
    EXPECT_EQ(n.at(BANDGRIPPT_CATEGORY.GetGuid()), 2);
    EXPECT_EQ(n.at(ROADMODEL_IMPORT_CAD_CATEGORY.GetGuid()), 1);
    EXPECT_EQ(n.at(vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE.GetGuid()), 3);
}

// Names made from shared parts read whole: a joint is its axis's name and its place along the
// axis, a segment its road's name and its number.
TEST_F(SampleModelTest, ElementNamesSayWhatTheyAre) {
    std::map<QString, std::vector<int>> joints;  // per axis, the joint numbers in element order
    std::set<QString> segments;
    for (const auto& id : Doc()->GetElementIds()) {
        const vorm::IElementBasicInformation* info = Doc()->GetElement(id)->GetBasicInformation();
        const QString name = QString::fromStdWString(info->GetName());
        if (info->GetCategoryUid() == SEGMENT_CATEGORY) segments.insert(name);
        if (!(info->GetCategoryUid() == InterPoint_CATEGORY)) continue;
        // Splits at the last " joint ", so an axis name may contain that word itself. For "Ring
        // Road joint 2" the match is at 9, the axis is the first 9 characters, and the number
        // starts at 9 + 7 = 16, 7 being the length of the separator. A result of -1 means no
        // separator and 0 an empty axis name; both are refused.
        const int at = name.lastIndexOf(QLatin1String(" joint "));
        ASSERT_GT(at, 0) << name.toStdString();
        // toInt returns 0 for text that is no number, which would pass for joint 0; the flag tells
        // the two apart.
        bool number = false;
        joints[name.left(at)].push_back(name.mid(at + 7).toInt(&number));
        EXPECT_TRUE(number) << name.toStdString();
    }
    EXPECT_EQ(joints.size(), 3u);
    for (const auto& [axis, numbers] : joints) {
        EXPECT_TRUE(AxisNamed(axis.toStdWString()) != nullptr) << axis.toStdString();
        // Within an axis the joints must be numbered 0, 1, 2 and so on in element order, without
        // gaps or repeats.
        for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i)) << axis.toStdString();
    }
    // Segments count from 1, unlike the joints, which count from 0.
    EXPECT_TRUE(segments.count(QStringLiteral("Ring Road segment 1")));
    EXPECT_TRUE(segments.count(QStringLiteral("Ring Road segment 2")));
}

TEST_F(SampleModelTest, ModelLinesCadAndMultiSegmentsHaveTheirShapes) {
    int lines = 0, arcs = 0, multi = 0, cadCurves = 0;
    const auto* lineKind = vorm::UniqueString::Find("vorm::ILine3d", true);
    const auto* arcKind = vorm::UniqueString::Find("vorm::IArc3d", true);
    for (const auto& id : Doc()->GetElementIds()) {
        // An imported drawing is handled first and left with continue, since it is checked through
        // its own interface and not through an external object. Its shape must have one child for
        // each curve.
        if (auto* cad = dynamic_cast<vorm::IImportCADElement*>(Doc()->GetElement(id))) {
            cadCurves += cad->GetCurveCount();
            EXPECT_EQ(cad->GetElementShape()->GetChildCount(), cad->GetCurveCount());
            continue;
        }
        const vorm::IExternalObject* ext = External(Doc(), id);
        if (!ext) continue;
        // The static_cast checks nothing by itself. It is valid because QueryObject was asked for
        // exactly this kind and gives null for others, so the two type names must be kept the
        // same.
        if (auto* ml = static_cast<IModelLine*>(ext->QueryObject(IModelLine::ClassType()))) {
            ASSERT_NE(ml->GetGeometryCurve(), nullptr);
            // IsKindOf adds 1 or 0, so the two sums count the lines and the arcs. A curve of some
            // third kind would raise neither.
            lines += ml->GetGeometryCurve()->IsKindOf(lineKind);
            arcs += ml->GetGeometryCurve()->IsKindOf(arcKind);
            EXPECT_EQ(ml->GetOwnerElement(), Doc()->GetElement(id));
        }
        if (auto* ms = static_cast<IMultiSegments*>(ext->QueryObject(IMultiSegments::ClassType()))) {
            ASSERT_NE(ms->GetGeometry(), nullptr);
            EXPECT_EQ(ms->GetGeometry()->GetPoints().size(), 4u);
            ++multi;
        }
    }
    // These totals also prove that the branches above ran; without them a sample lacking such
    // elements would pass every check in the loop.
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(multi, 1);
    EXPECT_EQ(cadCurves, 3);
}

// Each entity kind sits on its category, answers only its own kind and leads through the
// database to the road its element was made for.
TEST_F(SampleModelTest, EveryRoadEntityLeadsToItsRoad) {
    // One row of the table below: an entity kind, the categories its elements may sit on, and how
    // many elements answered to it.
    struct Kind {
        const char* kind;
        std::set<GUID> categories;
        int seen = 0;
    };
    // The category alone does not fix the kind. SLOW_MODEL_CATEGORY, for example, is allowed for
    // both TrelEntityXarriageWay and TrelEntityCyclePath, so the loop asks for the kind first and
    // then checks that the category is among those allowed.
    std::vector<Kind> kinds = {
        {TrelEntity::ClassType(), {Road_CATEGORY.GetGuid()}},
        {TrelEntitySection::ClassType(), {SEGMENT_CATEGORY.GetGuid()}},
        {TrelEntityXarriageWay::ClassType(),
         {FAST_MODEL_CATEGORY.GetGuid(), SLOW_MODEL_CATEGORY.GetGuid(), GREENBAND_MODEL_CATEGORY.GetGuid()}},
        {TrelEntityCyclePath::ClassType(), {SLOW_MODEL_CATEGORY.GetGuid()}},
        {TrelEntitySideWalk::ClassType(), {SIDEWALK_MODEL_CATEGORY.GetGuid()}},
        {TrelEntitySoilShoulder::ClassType(), {SOILSHOULDER_MODEL_CATEGORY.GetGuid()}},
        {TrelEntitySeparator::ClassType(), {GREENBAND_MODEL_CATEGORY.GetGuid()}},
        {TrelEntityVerCurb::ClassType(), {VER_CURB_CATEGORY.GetGuid()}},
        {TrelEntityFlushCurb::ClassType(), {FLUSH_CURB_CATEGORY.GetGuid()}},
    };
    // Elements whose external object answers none of the listed kinds, such as an axis, pass
    // through with answered at 0. Hence the bound below is "at most one" and not "exactly one".
    for (const auto& id : Doc()->GetElementIds()) {
        const vorm::IExternalObject* ext = External(Doc(), id);
        if (!ext) continue;
        const vorm::IElement* element = Doc()->GetElement(id);
        const QString name = QString::fromStdWString(element->GetBasicInformation()->GetName());
        int answered = 0;
        for (Kind& k : kinds) {
            if (!ext->QueryObject(k.kind)) continue;
            ++answered;
            ++k.seen;
            EXPECT_TRUE(k.categories.count(element->GetBasicInformation()->GetCategoryUid().GetGuid())) << k.kind;
            // Element names start with the road's name.
            const CRBRoadObj* expected = nullptr;
            // None of the three names is the start of another, so at most one matches and the
            // order of the list does not matter.
            for (const char* road : {"Main Avenue West", "Main Avenue East", "Ring Road"})
                if (name.startsWith(QLatin1String(road))) expected = RoadNamed(road);
            ASSERT_NE(expected, nullptr) << name.toStdString();
            // The road's GUID is reached from the element through the document and must equal that
            // of the road found by name, two independent ways to the same object.
            GUID road = vorm::GuidUtils::Null();
            EXPECT_TRUE(RoadUtils::GetRoadObjGUID(Doc(), id, road)) << name.toStdString();
            EXPECT_EQ(road, expected->GetGUID()) << name.toStdString();
            GUID axis = vorm::GuidUtils::Null();
            EXPECT_TRUE(RoadUtils::GetRoadAxisObjGUID(Doc(), id, true, axis));
            EXPECT_EQ(axis, expected->AxisId());
        }
        EXPECT_LE(answered, 1) << name.toStdString();
        EXPECT_TRUE(ext->QueryObject(vorm::IExternalObject::ClassType()));
    }
    // Makes sure each row was really exercised; a kind missing from the sample would otherwise
    // pass unnoticed.
    for (const Kind& k : kinds) EXPECT_GT(k.seen, 0) << k.kind;
}

TEST_F(SampleModelTest, AxisEntityGivesItsAxisAndNoRoad) {
    int axes = 0;
    for (const auto& id : Doc()->GetElementIds()) {
        const vorm::IExternalObject* ext = External(Doc(), id);
        if (!ext || !ext->QueryObject(AxisEntity::ClassType())) continue;
        ++axes;
        EXPECT_EQ(Doc()->GetElement(id)->GetBasicInformation()->GetCategoryUid(), Axis_CATEGORY);
        GUID road = vorm::GuidUtils::Null(), axis = vorm::GuidUtils::Null();
        // A refused lookup must leave the null GUID as it was, so a caller cannot mistake a
        // leftover value for a road.
        EXPECT_FALSE(RoadUtils::GetRoadObjGUID(Doc(), id, road));
        EXPECT_TRUE(vorm::GuidUtils::IsNull(road));
        // The flag decides the outcome for an element that is itself an axis: with true the
        // request is refused, with false it gives the axis's own GUID.
        EXPECT_FALSE(RoadUtils::GetRoadAxisObjGUID(Doc(), id, true, axis));
        ASSERT_TRUE(RoadUtils::GetRoadAxisObjGUID(Doc(), id, false, axis));
        EXPECT_NE(AxisAdapterManager::GetInstance()->Item(axis), nullptr);
        EXPECT_EQ(static_cast<const AxisEntity*>(ext->QueryObject(AxisEntity::ClassType()))->DbObjectGUID(), axis);
        // Kinds are exact: an axis is no road entity of the general kind.
        EXPECT_EQ(ext->QueryObject(TrelEntity::ClassType()), nullptr);
    }
    EXPECT_EQ(axes, 3);
}

TEST_F(SampleModelTest, CurbsEdgeABandOfTheirSideAndSegment) {
    int curbs = 0;
    // Both curb classes are read through their common base CRBCurbObj, so one loop body checks
    // them together.
    for (const char* cls : {"trel::CRBVerCurbObj", "trel::CRBFlushCurbObj"}) {
        for (const auto& o : Objects(cls)) {
            auto* curb = dynamic_cast<CRBCurbObj*>(o.get());
            ASSERT_NE(curb, nullptr);
            CRBZonalSubassemblyObj* band = curb->GetBandObj();
            ASSERT_NE(band, nullptr);
            EXPECT_EQ(band->SegmentId(), curb->SegmentId());
            EXPECT_EQ(band->IsLeft(), curb->IsLeft());
            // The band lies just inside the curb.
            EXPECT_NEAR(std::fabs(band->OuterOffset()), std::fabs(curb->InnerOffset()), 1e-9);
            ++curbs;
        }
    }
    // Eight curbs in all, vertical and flush together.
    EXPECT_EQ(curbs, 2 * (2 + 1 + 1));
}

TEST_F(SampleModelTest, RoadEdgeRunsAtTheSummedWidths) {
    const CRBRoadObj* road = RoadNamed("Main Avenue West");
    const AxisAdapter* axis = AxisNamed(L"Main Avenue");
    ASSERT_TRUE(road && axis);
    for (bool left : {true, false}) {
        std::vector<CRd3dVertexAndBulge> edge;
        ASSERT_TRUE(road->GetRoadEdge(edge, left, true, false));
        // More than ten points means that index 5 exists and lies between the ends, not on one of
        // them.
        ASSERT_GT(edge.size(), 10u);
        // Both segments are 19.8 m wide on each side, made up differently.
        double stake = 0;
        vorm::Vector3d foot;
        int side = 0;
        ASSERT_TRUE(axis->GetStakeAtPoint(edge[5].Point(), stake, foot, nullptr, nullptr, &side, false));
        EXPECT_LT(stake, 200.0);
        // The parts add up to 19.8, measured from the point to its foot on the axis. The stake
        // bound above keeps the point in the early stretch these widths belong to; the other list,
        // also 19.8, is checked at the road's end at stake 420.
        EXPECT_NEAR(edge[5].Point().Distance(foot), 1.0 + 7.5 + 2.0 + 3.5 + 0.3 + 2.5 + 3.0, 1e-6);
        EXPECT_EQ(side, left ? -1 : 1);
        ASSERT_TRUE(axis->GetStakeAtPoint(edge.back().Point(), stake, foot, nullptr, nullptr, &side, false));
        EXPECT_NEAR(stake, 420.0, 1e-6);
        EXPECT_NEAR(edge.back().Point().Distance(foot), 1.0 + 7.5 + 2.0 + 5.0 + 0.3 + 4.0, 1e-6);
    }
}

TEST_F(SampleModelTest, StakeOperationsAgreeAndTextsFollowTheEquation) {
    const AxisAdapter* axis = AxisNamed(L"Main Avenue");
    ASSERT_NE(axis, nullptr);
    // Goes round in a circle: stake to point, a step to the left, and back to a stake. The values
    // take in both ends and places on either side of the station jump at 500, which must not show
    // in the stakes.
    for (double s : {0.0, 150.0, 340.0, 455.0, 700.0, 860.0}) {
        vorm::Vector3d p, d;
        ASSERT_TRUE(axis->GetPointAtStake(s, p, d, false));
        EXPECT_NEAR(d.Length(), 1.0, 1e-12);
        // Turning the direction (dx, dy) a quarter to the left gives (-dy, dx). Heading along (1,
        // 0), the point lies 4 m away at (0, 4), which is the left side and must be reported as
        // -1.
        const vorm::Vector3d left(p.X() - d.Y() * 4.0, p.Y() + d.X() * 4.0, 0.0);
        double stake = -1;
        vorm::Vector3d foot, dir;
        int side = 0;
        ASSERT_TRUE(axis->GetStakeAtPoint(left, stake, foot, &dir, nullptr, &side, false));
        EXPECT_NEAR(stake, s, 1e-6);
        EXPECT_NEAR(foot.Distance(p), 0.0, 1e-6);
        EXPECT_EQ(side, -1);
        EXPECT_TRUE(axis->IsLeftOfAxis(left));
        // Both directions have length 1, so a dot product of 1 means they are the same, not merely
        // parallel: opposite ones would give -1.
        EXPECT_NEAR(axis->GetDirAtPoint(left).Dot(d), 1.0, 1e-9);
    }
    // Beyond the end: clamped, unless the caller wants points abreast of the axis only.
    vorm::Vector3d end, d;
    ASSERT_TRUE(axis->GetPointAtStake(860.0, end, d, false));
    double stake = 0;
    vorm::Vector3d foot;
    EXPECT_TRUE(axis->GetStakeAtPoint(end + d * 30.0, stake, foot, nullptr, nullptr, nullptr, false));
    EXPECT_NEAR(stake, 860.0, 1e-9);
    EXPECT_FALSE(axis->GetStakeAtPoint(end + d * 30.0, stake, foot, nullptr, nullptr, nullptr, true));
    // Going from stake to point does not clamp: one metre past the end is already refused.
    EXPECT_FALSE(axis->GetPointAtStake(861.0, end, d, false));
    // Elevation comes with the point only when asked for.
    ASSERT_TRUE(axis->GetPointAtStake(0.0, end, d, true));
    EXPECT_NEAR(end.Z(), 12.0, 1e-9);

    // The station jumps by 20 m at 500.
    EXPECT_EQ(axis->GetRealStakeDimStr(490.0, L"", nullptr, true), L"K0+490.000");
    EXPECT_EQ(axis->GetRealStakeDimStr(510.0, L"", nullptr, true), L"K0+530.000");
    std::wstring text;
    // Turns a stake into the station shown: 860 lies past the jump, so 860 + 20 = 880. The text is
    // filled in the same call.
    EXPECT_NEAR(axis->AdjustStake(860.0, text), 880.0, 1e-9);
    EXPECT_EQ(text, L"K0+880.000");
    const std::wstring suffix = L" m";
    // GetStakeDimStr writes the number as given, without the station jump, between the prefix and
    // the suffix. GetRealStakeDimStr above applies the jump first.
    EXPECT_EQ(axis->GetStakeDimStr(1234.5674, L"at ", &suffix, true), L"at K1+234.567 m");
    // Rounding has to happen before the split into kilometres and metres. 999.9996 rounds to
    // 1000.000 and carries over to K1+000.000; splitting first would give K0+1000.000.
    EXPECT_EQ(axis->GetStakeDimStr(999.9996, L"", nullptr, true), L"K1+000.000");
    double back = 0;
    // The way back from a station: 530 - 20 = 510, the reverse of the text checked above.
    ASSERT_TRUE(axis->GetAxisDbObject()->StakeFromStation(530.0, back));
    EXPECT_NEAR(back, 510.0, 1e-9);
}

// The ring road starts at stake 1000 and jumps from 1450 to 1460: every stake in and out of the axis
// API is on the axis's own scale, and only the texts show the jump.
TEST_F(SampleModelTest, StakesOfAnAxisStartingAt1000AreItsOwnStakes) {
    const AxisAdapter* axis = AxisNamed(L"Ring Road");
    ASSERT_NE(axis, nullptr);
    ASSERT_DOUBLE_EQ(axis->StartStake(), 1000.0);
    const double end = axis->StartStake() + axis->AxisLength();
    ASSERT_NEAR(end, 1670.0, 1e-6);
    // LandXML writes northing first.
    const vorm::Vector3d first(-380.0, 160.0, 0.0), last(142.6025594051, -145.4623886897, 0.0);

    double stake = 0;
    vorm::Vector3d foot, p, d;
    ASSERT_TRUE(axis->GetStakeAtPoint(first, stake, foot, nullptr, nullptr, nullptr, true));
    EXPECT_NEAR(stake, 1000.0, 1e-9);
    ASSERT_TRUE(axis->GetPointAtStake(end, p, d, false));
    EXPECT_NEAR(p.Distance(last), 0.0, 1e-6);
    ASSERT_TRUE(axis->GetPointAtStake(1000.0, p, d, false));
    EXPECT_NEAR(p.Distance(first), 0.0, 1e-9);
    // Points beyond an end clamp to that end's stake.
    ASSERT_TRUE(axis->GetStakeAtPoint(first - d * 25.0, stake, foot, nullptr, nullptr, nullptr, false));
    EXPECT_NEAR(stake, 1000.0, 1e-9);
    // 999 and 1671 lie just outside the range from 1000 to 1670. 669 would be valid if stakes were
    // counted from zero along the 670 m of the axis, so it catches a forgotten start stake.
    for (double off : {999.0, 669.0, 1671.0}) EXPECT_FALSE(axis->GetPointAtStake(off, p, d, false)) << off;
    // 1449.5 and 1450.5 stand on either side of the jump at 1450 and must come back unchanged, as
    // the jump belongs to the stations and not to the stakes.
    for (double s : {1000.0, 1199.0, 1449.5, 1450.5, 1600.0, 1670.0}) {
        ASSERT_TRUE(axis->GetPointAtStake(s, p, d, false)) << s;
        // (dy, -dx) is the direction turned to the right, so these points lie 2 m right of the
        // axis; the test on Main Avenue steps to the left.
        ASSERT_TRUE(axis->GetStakeAtPoint(p + vorm::Vector3d(d.Y(), -d.X(), 0) * 2.0, stake, foot, nullptr, nullptr,
                                          nullptr, false));
        EXPECT_NEAR(stake, s, 1e-6);
    }

    // The last argument chooses the decimals: false gives K1+000, true gives K1+440.000.
    EXPECT_EQ(axis->GetRealStakeDimStr(1000.0, L"", nullptr, false), L"K1+000");
    EXPECT_EQ(axis->GetRealStakeDimStr(1440.0, L"", nullptr, true), L"K1+440.000");
    EXPECT_EQ(axis->GetRealStakeDimStr(1500.0, L"", nullptr, true), L"K1+510.000");
    EXPECT_EQ(axis->GetStakeDimStr(1500.0, L"", nullptr, true), L"K1+500.000");  // as given
    std::wstring text;
    EXPECT_NEAR(axis->AdjustStake(end, text), 1680.0, 1e-6);
    EXPECT_EQ(text, L"K1+680.000");
    const AxisDbObject* db = axis->GetAxisDbObject();
    double back = 0;
    // Stations past the jump lose its 10 m, so 1510 gives 1500; those before it, such as 1200,
    // stay the same.
    ASSERT_TRUE(db->StakeFromStation(1510.0, back));
    EXPECT_NEAR(back, 1500.0, 1e-9);
    ASSERT_TRUE(db->StakeFromStation(1200.0, back));
    EXPECT_NEAR(back, 1200.0, 1e-9);
    EXPECT_FALSE(db->StakeFromStation(1455.0, back));  // skipped by the jump

    // Sampling clamps to the axis, keeps the steps and hits the element joints.
    const std::vector<double> samples = db->SampleStakes(900.0, 2000.0, 50.0);
    ASSERT_GE(samples.size(), 2u);
    EXPECT_DOUBLE_EQ(samples.front(), 1000.0);
    EXPECT_DOUBLE_EQ(samples.back(), end);
    for (size_t i = 1; i < samples.size(); ++i) {
        EXPECT_GT(samples[i], samples[i - 1]);
        EXPECT_LE(samples[i] - samples[i - 1], 50.0 + 1e-9);
    }
    for (const vorm::Vector3d joint : {vorm::Vector3d(-180.2499479210, 150.0041661459, 0),
                                       vorm::Vector3d(-120.5309934965, 144.6151950441, 0)}) {
        ASSERT_TRUE(axis->GetStakeAtPoint(joint, stake, foot, nullptr, nullptr, nullptr, true));
        // Shows that the joint is well inside the axis; a joint at the very start would match the
        // first sample and prove nothing.
        EXPECT_GT(stake, 1100.0);
        // The joint's stake comes from projecting a point, so it is compared within a tolerance
        // and not for equality.
        EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [&](double s) { return std::fabs(s - stake) < 1e-6; }))
            << stake;
    }
    const vorm::Vector3d right = db->PointAtOffset(1500.0, 3.0, false);
    ASSERT_TRUE(axis->GetPointAtStake(1500.0, p, d, false));
    EXPECT_NEAR(right.Distance(p), 3.0, 1e-9);
    EXPECT_FALSE(axis->IsLeftOfAxis(right));

    // The road file's segment stakes are kept as the axis's stakes.
    const CRBRoadObj* road = RoadNamed("Ring Road");
    ASSERT_NE(road, nullptr);
    std::vector<std::pair<double, double>> ranges;
    // The stakes are read from the segment objects in the road's own order. The second segment
    // must start where the first ends, at 1300, and reach the end of the axis.
    for (const GUID& id : road->SegmentIds()) {
        auto* seg = dynamic_cast<CRBRoadSegmentObj*>(Db()->GetObject(id).get());
        ASSERT_NE(seg, nullptr);
        ranges.emplace_back(seg->StartStake(), seg->EndStake());
    }
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_NEAR(ranges[0].first, 1000.0, 1e-9);
    EXPECT_NEAR(ranges[0].second, 1300.0, 1e-9);
    EXPECT_NEAR(ranges[1].first, 1300.0, 1e-9);
    EXPECT_NEAR(ranges[1].second, end, 1e-6);
    std::vector<CRd3dVertexAndBulge> edge;
    ASSERT_TRUE(road->GetRoadEdge(edge, false, true, false));
    int side = 0;
    ASSERT_TRUE(axis->GetStakeAtPoint(edge.front().Point(), stake, foot, nullptr, nullptr, &side, false));
    EXPECT_NEAR(stake, 1000.0, 1e-6);
    // The right edge starts 0.5 + 7.5 + 2.0 = 10 m from the axis.
    EXPECT_NEAR(edge.front().Point().Distance(foot), 0.5 + 7.5 + 2.0, 1e-6);
    EXPECT_EQ(side, 1);
    ASSERT_TRUE(axis->GetStakeAtPoint(edge.back().Point(), stake, foot, nullptr, nullptr, nullptr, false));
    EXPECT_NEAR(stake, end, 1e-6);
}

TEST_F(SampleModelTest, LoadingAgainReplacesTheModel) {
    const size_t objects = Db()->Count();
    const GUID firstAxis = AxisAdapterManager::GetInstance()->Item(0)->GetAxisGUID();
    // Holding the old object keeps its memory in use. Had it been freed, the new axis could land
    // at the same address and the comparison of pointers below would fail by chance.
    const std::shared_ptr<RBDbObject> oldAxis = Db()->GetObject(firstAxis);
    ASSERT_NE(oldAxis, nullptr);
    // The second load goes into another document, yet the database and the axis count stay the
    // same size. They belong to the process and are replaced, not added to.
    auto other = vorm::IDocument::Create(L"other");
    QString error;
    ASSERT_TRUE(RoadModelFile::Load(RoadModelFile::DefaultSamplePath(), other.get(), &error));
    EXPECT_EQ(Db()->Count(), objects);
    EXPECT_EQ(AxisAdapterManager::GetInstance()->Count(), 3);
    // The same file gives the same GUIDs, now held by the new objects.
    EXPECT_EQ(AxisAdapterManager::GetInstance()->Item(0)->GetAxisGUID(), firstAxis);
    // A missing object would also differ from the old one, so it must be ruled out first.
    ASSERT_NE(Db()->GetObject(firstAxis), nullptr);
    EXPECT_NE(Db()->GetObject(firstAxis), oldAxis);
    EXPECT_EQ(other->GetElementCount(), Doc()->GetElementCount());
}

TEST_F(SampleModelTest, ModelLineCreateAddsAPickableLine) {
    const size_t before = Doc()->GetElementCount();
    IModelLine* line = ModelLine::Create(Doc(), {0, 0, 0}, {10, 0, 0}, 0);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->GetOwnerElement(), nullptr);
    const vorm::ElementId id = line->GetOwnerElement()->GetElementId();
    EXPECT_EQ(Doc()->GetElement(id), line->GetOwnerElement());
    EXPECT_EQ(Doc()->GetElementCount(), before + 1);
    EXPECT_EQ(Doc()->GetElement(id)->GetBasicInformation()->GetCategoryUid(), vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE);
    std::vector<vorm::ElementId> near;
    // The box covers only x from 4 to 6, while the line runs from 0 to 10. Both end points lie
    // outside, so the query has to find the line by its extent.
    Doc()->QueryElements(vorm::Box2d{4, -1, 6, 1}, near);
    EXPECT_NE(std::find(near.begin(), near.end(), id), near.end());
    // Two equal points make no line and a null document has no place for one; both give null.
    EXPECT_EQ(ModelLine::Create(Doc(), {1, 1, 0}, {1, 1, 0}, 0), nullptr);
    EXPECT_EQ(ModelLine::Create(nullptr, {0, 0, 0}, {1, 0, 0}, 0), nullptr);
}

// Bands, segment outlines and road edges are made from shared axis samples when asked for: every
// band's ring runs along its inner line from the segment's start to its end and back along its
// outer line, and it picks as the same ring stored point by point would.
TEST_F(SampleModelTest, BandRingsMadeFromSharedSamplesRunAtTheirOffsets) {
    int bands = 0;
    for (const auto& id : Doc()->GetElementIds()) {
        const vorm::IExternalObject* ext = External(Doc(), id);
        // Grips name their band too; they are marks, not bands.
        const auto* entity = ext && !ext->QueryObject(TrelFeatureEntity::ClassType()) ? dynamic_cast<const TrelEntityBase*>(ext) : nullptr;
        const auto* band = entity ? dynamic_cast<CRBZonalSubassemblyObj*>(entity->GetDbObject()) : nullptr;
        // Elements that are no band entity arrive here as null through the casts above and are
        // skipped.
        if (!band) continue;
        const auto* seg = dynamic_cast<CRBRoadSegmentObj*>(Db()->GetObject(band->SegmentId()).get());
        const auto* road = dynamic_cast<CRBRoadObj*>(band->GetRoadObj());
        ASSERT_TRUE(seg && road);
        const AxisAdapter* axis = AxisAdapterManager::GetInstance()->Item(road->AxisId());
        ASSERT_NE(axis, nullptr);
        const vorm::IGraphicsElementShape* shape = Doc()->GetElement(id)->GetElementShape();
        ASSERT_EQ(shape->GetChildCount(), 1);
        const auto* polygon = static_cast<const vorm::IGraphicsPolygon*>(shape->GetChild(0)->QueryObject(vorm::IGraphicsPolygon::ClassType()));
        ASSERT_NE(polygon, nullptr);
        const std::vector<vorm::Vector3d> ring = polygon->GetRing();
        ASSERT_EQ(ring.size(), polygon->GetPointCount());
        ASSERT_GE(ring.size(), 4u);
        // The inner and the outer line are made from the same stakes, so the ring has an even
        // number of points and point k faces point size - 1 - k.
        ASSERT_EQ(ring.size() % 2, 0u);
        const size_t half = ring.size() / 2;
        double last = -1e300;
        for (size_t k = 0; k < ring.size(); ++k) {
            const bool inner = k < half;
            double stake = 0;
            vorm::Vector3d foot;
            int side = 0;
            ASSERT_TRUE(axis->GetStakeAtPoint(ring[k], stake, foot, nullptr, nullptr, &side, false));
            // Gives the distance the sign of its side, negative on the left, to match the signed
            // offsets kept by the band.
            const double offset = ring[k].Distance(foot) * (side < 0 ? -1 : 1);
            EXPECT_NEAR(offset, inner ? band->InnerOffset() : band->OuterOffset(), 1e-4) << k;
            // Forward along the inner line, back along the outer one, from end to end of the segment.
            const double along = inner ? stake : -stake;
            if (k != half) {
                EXPECT_GT(along, last) << k;
            }
            last = along;
            if (k == 0 || k + 1 == ring.size()) {
                EXPECT_NEAR(stake, seg->StartStake(), 1e-4);
            }
            // The last inner and the first outer point both stand at the segment's end, as the
            // first and the last point of the ring both stand at its start.
            if (k + 1 == half || k == half) {
                EXPECT_NEAR(stake, seg->EndStake(), 1e-4);
            }
        }
        // The same ring stored as plain points serves as the reference for the bounds and the
        // distances.
        const vorm::OwnerPtr<vorm::IGraphicsPolygon> stored = vorm::IGraphicsPolygon::Create(ring);
        // Bounds are held as floats, rounded outward: they hold the ring's and are a float's step from them.
        const vorm::Box2d b = polygon->GetBounds(), exact = stored->GetBounds();
        // The spacing of floats relative to their value is at most about 1.19e-7, so 1.2e-7 times
        // the value allows one step. The small addend keeps the limit above zero when the value is
        // 0.
        const auto step = [](double v) { return std::fabs(v) * 1.2e-7 + 1e-30; };
        EXPECT_LE(b.minX, exact.minX);
        EXPECT_LE(b.minY, exact.minY);
        EXPECT_GE(b.maxX, exact.maxX);
        EXPECT_GE(b.maxY, exact.maxY);
        EXPECT_LE(exact.minX - b.minX, step(exact.minX));
        EXPECT_LE(b.maxY - exact.maxY, step(exact.maxY));
        // Takes two facing points and halves their sum. With 8 points half is 4, so points 2 and 5
        // are used, which share a stake on the inner and outer line; their middle lies within the
        // band.
        const vorm::Vector3d middle = (ring[half / 2] + ring[ring.size() - 1 - half / 2]) * 0.5;
        // Three places are tried: the middle of the band, a point near its edge and one outside
        // the bounds. Both polygons must give the same distance for each.
        for (const vorm::Vector3d& p : {middle, ring[1] + vorm::Vector3d(0.7, -0.4, 0), vorm::Vector3d(b.minX - 2, b.minY - 3, 0)})
            EXPECT_DOUBLE_EQ(polygon->DistanceInPlan(p), stored->DistanceInPlan(p));
        // Inside the ring the distance is exactly 0, so a band can be picked anywhere on its area
        // and not just along its outline.
        EXPECT_EQ(polygon->DistanceInPlan(middle), 0.0);
        ++bands;
    }
    EXPECT_GT(bands, 20);
}

// An axis draws its line through the axis, then a tick across it at every whole 20 m station, each
// 100 m one longer and followed by its label: the station as the axis writes it, beside the tick.
TEST_F(SampleModelTest, AxisTicksSitOnTheAxisAtWholeStationsAndLabelsFollowTheirs) {
    int axes = 0, labels = 0;
    for (const auto& id : Doc()->GetElementIds()) {
        const vorm::IExternalObject* ext = External(Doc(), id);
        const auto* entity = ext ? static_cast<const AxisEntity*>(ext->QueryObject(AxisEntity::ClassType())) : nullptr;
        if (!entity) continue;
        const AxisAdapter* axis = AxisAdapterManager::GetInstance()->Item(entity->DbObjectGUID());
        ASSERT_NE(axis, nullptr);
        const vorm::IGraphicsElementShape* shape = Doc()->GetElement(id)->GetElementShape();
        auto* line = static_cast<const vorm::IGraphicsCurve3d*>(shape->GetChild(0)->QueryObject(vorm::IGraphicsCurve3d::ClassType()));
        ASSERT_TRUE(line && line->GetGeometry()->QueryObject(vorm::IPolyline3d::ClassType()));
        for (const vorm::Vector3d& p : static_cast<const vorm::IPolyline3d*>(line->GetGeometry())->GetPoints()) {
            double stake = 0;
            vorm::Vector3d foot;
            ASSERT_TRUE(axis->GetStakeAtPoint(p, stake, foot, nullptr, nullptr, nullptr, false));
            EXPECT_LT(p.Distance(foot), 1e-3);
        }
        // Far below any station, so the first tick passes the test for rising stations.
        double lastStation = -1e300;
        // Child 0 is the axis line, so the ticks start at 1. A label is taken together with its
        // tick further down, so each pass must begin on a tick.
        for (int i = 1; i < shape->GetChildCount(); ++i) {
            auto* tick = static_cast<const vorm::IGraphicsCurve3d*>(shape->GetChild(i)->QueryObject(vorm::IGraphicsCurve3d::ClassType()));
            ASSERT_NE(tick, nullptr) << i;
            const vorm::Vector3d a = tick->GetGeometry()->GetStartPoint(), b = tick->GetGeometry()->GetEndPoint();
            double stake = 0;
            vorm::Vector3d foot;
            ASSERT_TRUE(axis->GetStakeAtPoint((a + b) * 0.5, stake, foot, nullptr, nullptr, nullptr, false));
            EXPECT_LT(foot.Distance((a + b) * 0.5), 1e-3) << i;
            // Where a station equation jumps, one point shows two stations: the next one is meant.
            std::wstring unused;
            double station = axis->AdjustStake(stake, unused);
            // On Main Avenue the stations 500 and 520 share stake 500. If the second tick reads
            // 500 again, it is no larger than the last station, and asking 1e-6 further along
            // gives the station after the jump. The shift is far below the tolerance of 1e-3.
            if (station < lastStation + 1.0) station = axis->AdjustStake(stake + 1e-6, unused);
            // std::remainder measures to the nearest multiple, so 19.9999 gives -0.0001. std::fmod
            // would give 19.9999 and fail for a station just short of a whole one.
            EXPECT_NEAR(std::remainder(station, 20.0), 0.0, 1e-3) << i;
            EXPECT_GT(station, lastStation + 1.0) << i;
            lastStation = station;
            const bool longer = a.Distance(b) > 4.5;
            EXPECT_EQ(longer, std::fabs(std::remainder(station, 100.0)) < 1e-3) << i;
            // Looks one child ahead without moving on; the bounds test comes first, as the last
            // tick may have nothing after it.
            const bool labelled = i + 1 < shape->GetChildCount() && shape->GetChild(i + 1)->QueryObject(vorm::IGraphicsText::ClassType());
            EXPECT_EQ(labelled, longer) << i;
            if (!labelled) continue;
            // The ++i consumes the label, so the loop goes on with the next tick.
            auto* text = static_cast<const vorm::IGraphicsText*>(shape->GetChild(++i)->QueryObject(vorm::IGraphicsText::ClassType()));
            // The station already contains the jump, so it is written as given. GetRealStakeDimStr
            // would add the jump a second time, turning 600 on Main Avenue into 620. Rounding
            // removes the small error of the projection.
            EXPECT_EQ(text->GetText(), axis->GetStakeDimStr(std::round(station), L"", nullptr, false));
            EXPECT_NEAR(text->GetPosition().Distance(foot), 5.0, 1e-3);
            ++labels;
        }
        ++axes;
    }
    // Guards against an empty run: all three axes must have been checked, and enough labels seen.
    EXPECT_EQ(axes, 3);
    EXPECT_GT(labels, 10);
}
