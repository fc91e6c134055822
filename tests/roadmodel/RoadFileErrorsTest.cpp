/*
 * Loads road files that are faulty, unusual or slow to read and checks the exact error, the
 * warnings and what a refused load leaves untouched. Before each test the fixture loads the
 * built-in sample into the shared document, so there is a model to lose, and puts a good and a
 * broken LandXML file into a temporary folder for the road files to name. Most tests write a road
 * file there, load it, and compare the error text and the element count with those from before.
 * The later ones load files of 400 roads, where the order of errors and elements must not depend
 * on threads, and read the files into plain data without any document. The axis manager, the
 * database and the draw point cap are shared by all loads, so a test that changes the cap has to
 * restore it.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "FifoGuard.h"
#include "ModelFiles.h"
#include "RoadFixture.h"
#include "trel/AxisAdapter.h"
#include "trel/RoadModelFile.h"

using namespace trel;

namespace {

// One faulty file: a label for the trace, the full text of the road file, and a piece of the error
// it has to give.
struct BadFile {
    const char* name;
    const char* json;
    const char* expected;  // part of the one error
};

// A valid road, then one fault per case.
const char* const kRoad =
    R"("roads": [{"name": "R", "alignment": "Main Avenue", "segments": [{"from": 0, "to": 100, "right": [{"kind": "fast", "width": 3.5}]}]}])";

const BadFile kBadFiles[] = {
    {"syntax", "{\n  \"format\": \"trel-road\",\n  \"version\": 1,\n  \"landxml\": \"sample.xml\"\n  \"roads\": []\n}",
     ":5:"},
    {"not an object", "[1, 2]", "(root): expected an object"},
    {"wrong format", R"({"format": "other", "version": 1, "landxml": "sample.xml"})", "format: expected \"trel-road\""},
    {"wrong version", R"({"format": "trel-road", "version": 2, "landxml": "sample.xml"})", "version: only version 1"},
    {"unknown key", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "raods": []})", "raods: unknown key"},
    {"no landxml", R"({"format": "trel-road", "version": 1})", "landxml: expected a non-empty text"},
    {"missing landxml file", R"({"format": "trel-road", "version": 1, "landxml": "nowhere.xml"})", "\"nowhere.xml\" is no file"},
    {"absolute landxml", R"({"format": "trel-road", "version": 1, "landxml": "/etc/hostname"})", "must be relative"},
    {"broken landxml", R"({"format": "trel-road", "version": 1, "landxml": "broken.xml"})", "broken.xml:"},
    {"unknown alignment",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Nope", "segments": [{"from": 0, "to": 10, "left": [{"kind": "fast", "width": 3}]}]}]})",
     "roads[0].alignment: no alignment \"Nope\" in sample.xml"},
    {"band kind",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Main Avenue", "segments": [{"from": 0, "to": 10, "left": [{"kind": "lawn", "width": 3}]}]}]})",
     "roads[0].segments[0].left[0].kind: \"lawn\" is no band kind"},
    {"zero width",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Main Avenue", "segments": [{"from": 0, "to": 10, "right": [{"kind": "fast", "width": 0}]}]}]})",
     "roads[0].segments[0].right[0].width: 0 is outside"},
    {"width as text",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Main Avenue", "segments": [{"from": 0, "to": 10, "right": [{"kind": "fast", "width": "3"}]}]}]})",
     "roads[0].segments[0].right[0].width: expected a number"},
    {"band with an unknown key",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Main Avenue", "segments": [{"from": 0, "to": 10, "right": [{"kind": "fast", "width": 3, "colour": 1}]}]}]})",
     "roads[0].segments[0].right[0].colour: unknown key"},
    {"band without a width",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Main Avenue", "segments": [{"from": 0, "to": 10, "right": [{"kind": "fast", "colour": 1}]}]}]})",
     "roads[0].segments[0].right[0].colour: unknown key"},
    {"reversed segment",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Main Avenue", "segments": [{"from": 50, "to": 10, "right": [{"kind": "fast", "width": 3}]}]}]})",
     "roads[0].segments[0].to: the segment must end after it starts"},
    {"overlapping segments",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Main Avenue", "segments": [{"from": 0, "to": 50, "right": [{"kind": "fast", "width": 3}]}, {"from": 40, "to": 90, "right": [{"kind": "fast", "width": 3}]}]}]})",
     "roads[0].segments[1].from: the segment overlaps"},
    {"segment beyond the axis",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Ring Road", "segments": [{"from": 900, "to": 1100, "right": [{"kind": "fast", "width": 3}]}]}]})",
     "roads[0].segments[0].from: stake 900 lies outside the axis \"Ring Road\" (1000 to 1670)"},
    {"segment end beyond the axis",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Ring Road", "segments": [{"from": 1100, "to": 1700, "right": [{"kind": "fast", "width": 3}]}]}]})",
     "roads[0].segments[0].to: stake 1700 lies outside the axis \"Ring Road\" (1000 to 1670)"},
    {"grip beyond the axis",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Ring Road", "segments": [{"from": 1100, "to": 1200, "right": [{"kind": "fast", "width": 3}]}]}], "bandGrips": [{"road": "R", "stake": 1800, "side": "right", "band": 0}]})",
     "bandGrips[0].stake: stake 1800 lies outside the axis \"Ring Road\" (1000 to 1670)"},
    {"segment without bands",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Main Avenue", "segments": [{"from": 0, "to": 10}]}]})",
     "roads[0].segments[0]: the segment has no bands"},
    {"one-point line", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "modelLines": [{"type": "line", "points": [[0, 0]]}]})",
     "modelLines[0].points: needs at least 2 points"},
    {"polyline as model line", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "modelLines": [{"type": "polyline", "points": [[0, 0], [1, 1]]}]})",
     "modelLines[0].type: \"polyline\" is not line or arc"},
    {"arc without sweep", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "modelLines": [{"type": "arc", "center": [0, 0], "radius": 5, "startAngle": 0, "sweep": 0}]})",
     "modelLines[0].sweep: the arc has no sweep"},
    {"key with a NUL", "{\"format\": \"trel-road\", \"version\": 1, \"landxml\": \"sample.xml\", \"ra\\u0000ods\": []}",
     "ra\\u0000ods: unknown key"},
    {"arc with a vanishing sweep", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "modelLines": [{"type": "arc", "center": [0, 0], "radius": 5, "startAngle": 0, "sweep": 1e-300}]})",
     "modelLines[0].sweep: the arc is shorter than"},
    {"line of one point twice", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "modelLines": [{"type": "line", "points": [[3, 4], [3, 4]]}]})",
     "modelLines[0].points: the line has no length"},
    {"multi-segment line of one point", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "multiSegments": [{"points": [[1, 1], [1, 1], [1, 1]]}]})",
     "multiSegments[0].points: the line has no length"},
    {"CAD polyline of one point", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "cadDrawings": [{"name": "d", "curves": [{"type": "polyline", "points": [[2, 2], [2, 2]]}]}]})",
     "cadDrawings[0].curves[0].points: the polyline has no length"},
    {"landxml above the folder", R"({"format": "trel-road", "version": 1, "landxml": "sub/../../sample.xml"})",
     "must lie beside or below the road file"},
    {"point with text", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "multiSegments": [{"points": [[0, 0], [1, "y"]]}]})",
     "multiSegments[0].points[1][1]: expected a number"},
    {"huge coordinate", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "multiSegments": [{"points": [[0, 0], [1e300, 0]]}]})",
     "multiSegments[0].points[1][0]: 1e+300 is outside"},
    {"empty drawing", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "cadDrawings": [{"name": "d", "curves": []}]})",
     "cadDrawings[0].curves: a drawing needs at least one curve"},
    {"interchange kind", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "interchanges": [{"kind": "loop", "outline": [[0, 0], [1, 0], [0, 1]]}]})",
     "interchanges[0].kind: \"loop\" is not nose"},
    // Read on, the second of a key would silently replace the first; escapes do not hide it.
    {"key given twice", "{\n  \"format\": \"trel-road\",\n  \"version\": 1,\n  \"landxml\": \"sample.xml\",\n  \"landxml\": \"sample.xml\"\n}",
     ":5:3: landxml: the key is given twice in one object"},
    {"band key given twice, once escaped",
     R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Main Avenue", "segments": [{"from": 0, "to": 10, "right": [{"kind": "fast", "width": 3, "w\u0069dth": 4}]}]}]})",
     ":1:190: roads[0].segments[0].right[0].width: the key is given twice in one object"},
    {"more after the root", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml"} [])", ":1:64: more after the end"},
    {"grip on unknown road", R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "bandGrips": [{"road": "X", "stake": 1, "side": "left", "band": 0}]})",
     "bandGrips[0].road: no road \"X\""},
};

}  // namespace

// Keeps one loaded model and one folder of input files per test, so that each refusal can be
// checked against a model that was there before.
class RoadFileErrorsTest : public RoadFixture {
protected:
    // The base fixture comes first because the load at the end needs its document. A failed
    // assertion here stops the test before its body runs.
    void SetUp() override {
        RoadFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::copy(":/trel/sample/sample.xml", m_dir.filePath("sample.xml")));
        // The text ends with three elements still open, so it is a file that exists but cannot be
        // read as XML. That makes the fault arise in the LandXML and not in the road file naming
        // it.
        Write("broken.xml", "<LandXML><Alignments><Alignment name=\"A\">");
        QString error;
        ASSERT_TRUE(RoadModelFile::Load(RoadModelFile::DefaultSamplePath(), Doc(), &error)) << error.toStdString();
    }
    // Replaces a file of the same name. The name may contain folders, but they have to exist
    // already, as opening a file does not create them.
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile f(m_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QTemporaryDir m_dir;
};

// Every bad file gets its own error naming the file, and the loaded model and document stay.
TEST_F(RoadFileErrorsTest, EachBadFileGetsOneClearErrorAndChangesNothing) {
    const size_t elements = Doc()->GetElementCount();
    const GUID axis = AxisAdapterManager::GetInstance()->Item(0)->GetAxisGUID();
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        const QString path = Write("bad.road.json", bad.json);
        // A new string for each case, so a message left over from the case before cannot satisfy
        // the checks.
        QString error;
        EXPECT_FALSE(RoadModelFile::Load(path, Doc(), &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(bad.expected))) << error.toStdString();
        // Nearly every error starts with the road file's path. The exception is the broken
        // LandXML, which is reported under its own path because the fault and its line are in that
        // file.
        EXPECT_TRUE(error.startsWith(path) || error.startsWith(m_dir.filePath("broken.xml"))) << error.toStdString();
        // One error means one line of text, even where the faulty input itself contains line
        // breaks.
        EXPECT_EQ(error.count('\n'), 0);
        EXPECT_EQ(Doc()->GetElementCount(), elements);
        // Asserted and not just expected, because the next line reads the first axis and needs it
        // to exist.
        ASSERT_EQ(AxisAdapterManager::GetInstance()->Count(), 3);
        EXPECT_EQ(AxisAdapterManager::GetInstance()->Item(0)->GetAxisGUID(), axis);
    }
}

TEST_F(RoadFileErrorsTest, AGoodFileBesideItsLandXmlLoads) {
    // kRoad is only the "roads" member, so the text before it ends in a comma and the brace that
    // closes the root is added after it.
    const QString path =
        Write("good.road.json", QByteArray(R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", )") + kRoad + "}");
    // Loads into a new document and not the fixture's, which already holds the sample's elements,
    // so the count below is that of this file alone.
    auto doc = vorm::IDocument::Create(L"fresh");
    QString error;
    ASSERT_TRUE(RoadModelFile::Load(path, doc.get(), &error)) << error.toStdString();
    // Three axes with their joints, one road with one segment and one band.
    EXPECT_EQ(AxisAdapterManager::GetInstance()->Count(), 3);
    EXPECT_GT(doc->GetElementCount(), 3u + 3u);
    // A byte-order mark before the text is no part of it.
    const QString marked =
        Write("bom.road.json", QByteArray("\xEF\xBB\xBF{\"format\": \"trel-road\", \"version\": 1, \"landxml\": \"sample.xml\", ") + kRoad + "}");
    // Apart from the three marker bytes this file's text equals the first one's, so a second new
    // document has to end up with the same number of elements.
    auto again = vorm::IDocument::Create(L"fresh");
    EXPECT_TRUE(RoadModelFile::Load(marked, again.get(), &error)) << error.toStdString();
    EXPECT_EQ(again->GetElementCount(), doc->GetElementCount());
}

TEST_F(RoadFileErrorsTest, MissingFileAndNullDocumentAreErrors) {
    QString error;
    EXPECT_FALSE(RoadModelFile::Load(m_dir.filePath("none.json"), Doc(), &error));
    EXPECT_TRUE(error.contains("cannot open")) << error.toStdString();
    // The file itself is good here, so the missing document is the only possible cause of the
    // failure. The wording is left open, and only an empty error would be wrong.
    EXPECT_FALSE(RoadModelFile::Load(RoadModelFile::DefaultSamplePath(), nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    // The caller may pass no place for the error. The load then has to fail as usual without
    // writing through the null pointer.
    EXPECT_FALSE(RoadModelFile::Load(m_dir.filePath("none.json"), Doc(), nullptr));
    // A device that never ends is refused before it is read.
    EXPECT_FALSE(RoadModelFile::Load("/dev/zero", Doc(), &error));
    EXPECT_EQ(error, "/dev/zero: is a device, not a regular file");
}

// A FIFO as the road model (or as its LandXML) would keep the load waiting for a writer: what is
// no regular file is refused before anything is read, and the open model stays.
TEST_F(RoadFileErrorsTest, AFifoOrFolderIsRefusedBeforeReading) {
    // Two pipes, because the road file and the LandXML are opened at different steps of the load
    // and each has to be checked before it is opened.
    const QString fifo = m_dir.filePath("pipe.road.json");
    const QString xmlFifo = m_dir.filePath("pipe.xml");
    ASSERT_TRUE(test::MakeFifo(fifo));
    ASSERT_TRUE(test::MakeFifo(xmlFifo));
    // An ordinary road file whose alignments are the pipe, so the load gets past the first file
    // and meets the pipe only at the second.
    const QString viaXml = Write("via.road.json", R"({"format": "trel-road", "version": 1, "landxml": "pipe.xml"})");
    const size_t elements = Doc()->GetElementCount();
    // Holds the path to load, the pipe passed to the time guard, and the complete error. A pipe
    // given as LandXML is reported under the road file's path and simply as no file, while one
    // given as the road file itself is named as a FIFO. The folder case has no pipe of its own and
    // borrows the first.
    const struct {
        QString path, fifo, error;
    } cases[] = {
        {fifo, fifo, fifo + ": is a FIFO, not a regular file"},
        {viaXml, xmlFifo, viaXml + ": landxml: \"pipe.xml\" is no file"},
        {m_dir.path(), fifo, m_dir.path() + ": is a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        // Starts as true so that the check below fails unless the load really ran and returned
        // false.
        bool loaded = true;
        // Asserted, because the lambda fills loaded and error by reference and neither means
        // anything until the load has ended.
        ASSERT_TRUE(test::EndsWithin(std::chrono::seconds(5), c.fifo, [&] { loaded = RoadModelFile::Load(c.path, Doc(), &error); }));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Doc()->GetElementCount(), elements);
    }
}

// The alignments file lies beside the road file or below it, never above, and what
// its load mended reaches the caller.
TEST_F(RoadFileErrorsTest, LandXmlBesideOrBelowAndItsWarningsReachTheCaller) {
    // Write cannot make folders, so both levels are created before any file goes into them.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("roads/data"));
    ASSERT_TRUE(QFile::copy(m_dir.filePath("sample.xml"), m_dir.filePath("roads/data/sample.xml")));
    const QByteArray above = QByteArray(R"({"format": "trel-road", "version": 1, "landxml": "../sample.xml"})");
    QString error;
    // Starts with a leftover entry to show that a load clears the caller's list even when it is
    // refused, so old warnings are never taken for those of the new file.
    std::vector<RoadModelWarning> warnings{{"stale", "x", 1}};
    // The file that "../sample.xml" leads to does exist, since SetUp put it in the folder above.
    // The refusal is therefore about where it lies and not about a missing file.
    EXPECT_FALSE(RoadModelFile::Load(Write("roads/up.road.json", above), Doc(), &error, &warnings));
    EXPECT_TRUE(error.contains("landxml: \"../sample.xml\" must lie beside or below the road file")) << error.toStdString();
    EXPECT_TRUE(warnings.empty());

    // The first line ends at 200 and the second starts at 900, which leaves a gap of 900 - 200 =
    // 700 m. The second line element stands on the third line of the text, and that is the line
    // the warning has to give. The alignment is called "Main Avenue" because kRoad asks for that
    // name, and kRoad's segment from 0 to 100 lies within the first line.
    Write("roads/data/gap.xml",
          "<LandXML><Alignments><Alignment name=\"Main Avenue\"><CoordGeom>\n"
          "<Line><Start>0 0</Start><End>0 200</End></Line>\n"
          "<Line><Start>0 900</Start><End>0 1000</End></Line>\n"
          "</CoordGeom></Alignment></Alignments></LandXML>\n");
    const QByteArray below = QByteArray(R"({"format": "trel-road", "version": 1, "landxml": "data/gap.xml", )") + kRoad + "}";
    auto doc = vorm::IDocument::Create(L"fresh");
    // A gap in the alignment does not stop the load: it succeeds and reports the gap as a warning,
    // in contrast to the faults in the table above.
    ASSERT_TRUE(RoadModelFile::Load(Write("roads/below.road.json", below), doc.get(), &error, &warnings)) << error.toStdString();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].message.contains("700.000 m")) << warnings[0].message.toStdString();
    EXPECT_TRUE(warnings[0].file.endsWith("roads/data/gap.xml")) << warnings[0].file.toStdString();
    EXPECT_EQ(warnings[0].line, 3);
    // Beside, through a folder and back, is still beside.
    const QByteArray beside = QByteArray(R"({"format": "trel-road", "version": 1, "landxml": "data/../data/sample.xml"})");
    // The same list is passed again, still holding the gap's warning, so finding it empty
    // afterwards shows that a successful load clears it too.
    EXPECT_TRUE(RoadModelFile::Load(Write("roads/beside.road.json", beside), doc.get(), &error, &warnings)) << error.toStdString();
    EXPECT_TRUE(warnings.empty());
}

// Roads are built side by side on several threads, yet a load reads as one done road by road: the
// first bad road in file order is the one named, and the elements come in file order every time.
TEST_F(RoadFileErrorsTest, RoadsBuiltSideBySideReportTheFirstFaultInFileOrderAndKeepTheirOrder) {
    // `guidAt` gives its road the GUID `guid`.
    auto roads = [](int count, std::initializer_list<int> bad, int guidAt = -1, const QString& guid = QString()) {
        // Builds a file of count roads named R0, R1 and so on, where the indexes in bad name an
        // alignment that does not exist. Everything else is valid, so these are the only faults.
        QByteArray list;
        for (int i = 0; i < count; ++i) {
            const bool broken = std::find(bad.begin(), bad.end(), i) != bad.end();
            const QString given = i == guidAt ? QStringLiteral(R"("guid": "%1", )").arg(guid) : QString();
            // Each arg call fills the lowest-numbered marker still left, so the calls follow the
            // numbers and not the places in the text: %6 stands before %4 but is filled last.
            // Segments start at i % 50 and are 20 long, so road 7 runs from 7 to 27 and road 399
            // from 49 to 69.
            list += QStringLiteral(R"(%1{"name": "R%2", "alignment": "%3", %6"segments": [{"from": %4, "to": %5, "right": [{"kind": "fast", "width": 3.5}, {"kind": "sidewalk", "width": 2}]}]})")
                        .arg(i ? "," : "").arg(i).arg(broken ? "Nope" : "Main Avenue").arg(i % 50).arg(i % 50 + 20).arg(given)
                        .toUtf8();
        }
        return QByteArray(R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [)") + list + "]}";
    };
    QString error;
    // The faults are listed out of order on purpose. Road 150 is the first of them in the file and
    // has to be named even if a thread reaches 290 or 371 sooner.
    const QString bad = Write("bad.road.json", roads(400, {371, 150, 290}));
    // Repeated because the timing of the threads can differ from run to run, and a single pass
    // could give the right answer by luck.
    for (int run = 0; run < 3; ++run) {
        EXPECT_FALSE(RoadModelFile::Load(bad, Doc(), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("roads[150].alignment: no alignment \"Nope\""))) << error.toStdString();
    }
    const QString good = Write("good.road.json", roads(400, {}));
    std::vector<std::wstring> first;
    for (int run = 0; run < 2; ++run) {
        auto doc = vorm::IDocument::Create(L"fresh");
        ASSERT_TRUE(RoadModelFile::Load(good, doc.get(), &error)) << error.toStdString();
        std::vector<std::wstring> names;
        // Names are collected in the document's own order, so comparing the two lists checks both
        // which elements there are and how they are arranged.
        for (const vorm::ElementId& id : doc->GetElementIds()) names.push_back(doc->GetElement(id)->GetBasicInformation()->GetName());
        if (run == 0) first = names;
        else EXPECT_EQ(names, first);
    }
    // Each road gives at least four elements: the road, its two bands and its outline. With the
    // axes added, 400 roads make more than 1600.
    ASSERT_GT(first.size(), 400u * 4);
    // Each road: its element, then its segment's bands and outline.
    const auto r7 = std::find(first.begin(), first.end(), L"R7");
    // Asserted before the iterator is moved. From R7 the next three elements are the fast lane,
    // the sidewalk and the outline, so R8 follows at +4; an element of another road in between
    // would shift it.
    ASSERT_NE(r7, first.end());
    EXPECT_EQ(*(r7 + 1), L"R7 segment 1 right fast lane");
    EXPECT_EQ(*(r7 + 4), L"R8");
    // The database takes the roads in file order too.
    const auto inDatabase = IqSys::GetDatabase()->GetObjects(QStringLiteral("trel::CRBRoadObj"));
    ASSERT_EQ(inDatabase.size(), 400u);
    // Steps of 57 give 0, 57, 114 and so on up to 7 * 57 = 399, so the sample takes in the first
    // and the last road.
    for (size_t i = 0; i < inDatabase.size(); i += 57)
        EXPECT_EQ(static_cast<const CRBRoadObj*>(inDatabase[i].get())->Name(), QStringLiteral("R%1").arg(i));

    // A GUID another object holds is named when it comes before the first fault in file order,
    // and the fault when it comes after.
    const QString axis = QString::fromStdWString(vorm::GuidUtils::ToString(AxisAdapterManager::GetInstance()->Item(0)->GetAxisGUID()));
    // Road 120 claims the first axis's GUID and road 290 has a bad alignment. As 120 comes first,
    // the clash is named, although a clash is a different kind of fault from one found while
    // building a single road.
    EXPECT_FALSE(RoadModelFile::Load(Write("clash.road.json", roads(400, {290}, 120, axis)), Doc(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("roads[120].guid: the GUID %1 is another object's").arg(axis))) << error.toStdString();
    // The same clash, but now the bad alignment is at road 90 and comes before it, so the
    // alignment is named. Together the two loads show that neither kind of fault takes precedence
    // over the other.
    EXPECT_FALSE(RoadModelFile::Load(Write("clash.road.json", roads(400, {90}, 120, axis)), Doc(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("roads[90].alignment: no alignment"))) << error.toStdString();

    // The drawn point cap reached before a fault is what is named; a cap that the good file
    // reaches at one of its roads 100 to 199 is found first.
    struct CapGuard {
        // Reads the cap when the guard is made, before the loop below changes it. The destructor
        // puts it back on every way out, including the early return of a failed assertion, because
        // the cap is shared and would otherwise carry over into other tests.
        size_t cap = RoadModelFile::GetMaxDrawPoints();
        ~CapGuard() { RoadModelFile::SetMaxDrawPoints(cap); }
    } restore;
    QString capError;
    // Matches only roads 100 to 199. That leaves roads before the one where the cap is hit and
    // keeps it well ahead of the fault at road 371 used below.
    const QRegularExpression atRoad1xx(QStringLiteral(R"(: roads\[1\d\d\]: the model needs more than \d+ points)"));
    // Searches for a suitable cap instead of fixing one, so the test does not depend on how many
    // points a road takes. Each step adds a sixteenth, so 1000 is followed by 1062, which is fine
    // enough to stop within the hundred roads wanted. The loop ends at the first match and leaves
    // that cap in force for the load after it; the upper bound ends the search if nothing matches.
    for (size_t cap = 1000; cap < (1u << 26) && capError.isEmpty(); cap += cap / 16) {
        RoadModelFile::SetMaxDrawPoints(cap);
        if (!RoadModelFile::Load(good, Doc(), &error) && atRoad1xx.match(error).hasMatch()) capError = error;
    }
    // Guards against a search that found nothing, in which case the comparison below would have no
    // message to work with.
    ASSERT_FALSE(capError.isEmpty());
    // This file is the same as the good one up to road 371. The cap is reached at the same road as
    // before, ahead of the fault, so the error differs only in the file's name.
    EXPECT_FALSE(RoadModelFile::Load(Write("late.road.json", roads(400, {371})), Doc(), &error));
    EXPECT_EQ(error, capError.replace(QStringLiteral("good.road.json"), QStringLiteral("late.road.json")));
}

// Both files are read into plain data, the road file's and the LandXML's; a read cancelled
// from outside gives nothing, whichever of the two it stopped.
TEST_F(RoadFileErrorsTest, ModelFilesAreReadTogetherAndACancelGivesNothing) {
    const QString path =
        Write("good.road.json", QByteArray(R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", )") + kRoad + "}");
    // Only reads: no document is passed, so the result can be checked as data, without elements or
    // database objects.
    file::ModelFiles files;
    QString error;
    ASSERT_TRUE(file::ReadModelFiles(path, files, error)) << error.toStdString();
    ASSERT_EQ(files.road.roads.size(), 1u);
    EXPECT_EQ(files.road.roads[0].segments.size(), 1u);
    EXPECT_EQ(files.alignments.size(), 3u);
    // The LandXML path comes back resolved against the road file's folder and not as the bare name
    // written in the file.
    EXPECT_EQ(files.landxmlPath, m_dir.filePath("sample.xml"));

    // Set before the read starts, so the outcome does not depend on timing.
    std::atomic<bool> cancel{true};
    // Reuses the struct that the successful read filled. Finding it empty afterwards shows that a
    // cancelled read also drops earlier content and does not leave a mix of old and new.
    EXPECT_FALSE(file::ReadModelFiles(path, files, error, &cancel));
    EXPECT_EQ(error, path + ": cancelled");
    EXPECT_TRUE(files.road.roads.empty());
    EXPECT_TRUE(files.alignments.empty());
}
