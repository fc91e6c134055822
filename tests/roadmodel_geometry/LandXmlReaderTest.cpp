/*
 * Feeds LandXML text to LandXmlReader and checks what it loads, warns about or refuses. Most input
 * is built in memory: small helpers supply an Alignments fragment, wrap() adds the root element,
 * and readData() parses the bytes under a made-up file name that the error text must repeat. Two
 * tests instead take their input from LandXmlWriter, so writer and reader are held to each other,
 * and others go through readFile() with real paths. Expected line numbers depend on where the
 * helpers put their line breaks, so changing a helper's layout shifts them.
 */
#include "LandXmlReader.h"
#include "LandXmlWriter.h"
#include "FifoGuard.h"
#include "TestAxes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

using namespace trel::geo;

namespace {

QByteArray wrap(const QString& body, const QString& ns = QStringLiteral("http://www.landxml.org/schema/LandXML-1.2"))
{
    // Both values go into one arg() call, so a percent sign followed by a digit inside the body is
    // not taken for another placeholder.
    return QStringLiteral("<?xml version=\"1.0\"?>\n<LandXML xmlns=\"%1\">\n%2\n</LandXML>\n").arg(ns, body).toUtf8();
}

// An alignment of one 100 m line due east from (E 1000, N 2000), plus extra children.
QString lineAlignment(const QString& extra = QString(), const QString& attrs = QStringLiteral("staStart=\"0\""))
{
    // Points are written northing first, so "2000 1100" is E 1100, N 2000. attrs replaces the
    // whole staStart attribute, which lets a case give a bad one, and extra lands after CoordGeom
    // but still inside the Alignment, where station equations and profiles belong.
    return QStringLiteral("<Alignments><Alignment name=\"A\" %1><CoordGeom>\n"
                          "<Line><Start>2000 1000</Start><End>2000 1100</End></Line>\n"
                          "</CoordGeom>%2</Alignment></Alignments>")
        .arg(attrs, extra);
}

// The PI lies due east of the start and gives the starting direction. A 60 m spiral from straight
// to radius 300 drifts sideways by about 60 * 60 / (6 * 300) = 2 m, not the 0.5 m of the default
// End, so the defaults suit cases whose attributes are refused first. A case that must get as far
// as the end point passes its own children.
QString spiral(const QString& attrs, const QString& children = QStringLiteral(
                                         "<Start>2000 1000</Start><PI>2000 1030</PI><End>2000.5 1060</End>"))
{
    return QStringLiteral("<Alignments><Alignment name=\"A\"><CoordGeom>\n<Spiral %1>%2</Spiral>\n"
                          "</CoordGeom></Alignment></Alignments>")
        .arg(attrs, children);
}

} // namespace

// Elements written from known geometry come back with the same kinds, points,
// directions and curvatures: northing/easting order, rot, INF radii, PIs.
TEST(LandXmlReader, ReadsBackKnownGeometry)
{
    const auto elements = test::mixedElements();
    LandXmlReader reader;
    ASSERT_TRUE(reader.readData(LandXmlWriter::write(QStringLiteral("Mixed"), 1234.5, elements), QStringLiteral("m.xml")))
        << qPrintable(reader.errorString());
    const Alignment* a = reader.find(QStringLiteral("Mixed"));
    ASSERT_TRUE(a);
    // An unknown name gives a null pointer, not the first alignment.
    EXPECT_EQ(reader.find(QStringLiteral("Other")), nullptr);
    EXPECT_DOUBLE_EQ(a->horizontal.startStake(), 1234.5);
    ASSERT_EQ(a->horizontal.elementCount(), static_cast<int>(elements.size()));
    for (int i = 0; i < a->horizontal.elementCount(); ++i) {
        const HorizontalElement& got = a->horizontal.element(i);
        const HorizontalElement& want = elements[i];
        EXPECT_EQ(got.kind(), want.kind()) << i;
        EXPECT_LT((got.start() - want.start()).length(), 1e-9) << i;
        // Directions are compared as plain numbers, without taking out full turns, so a result off
        // by 2 pi fails even though it points the same way.
        EXPECT_NEAR(got.startDir(), want.startDir(), 1e-9) << i;
        EXPECT_NEAR(got.length(), want.length(), 1e-8) << i;
        EXPECT_NEAR(got.startCurvature(), want.startCurvature(), 1e-12) << i;
        EXPECT_NEAR(got.endCurvature(), want.endCurvature(), 1e-12) << i;
    }
    // The writer was given horizontal elements alone, so nothing may appear as a profile.
    EXPECT_FALSE(a->hasProfile);
}

// LandXML gives a spiral one rot, so a clothoid through zero curvature goes out
// as two spirals that meet at the inflection and end where the original ends.
TEST(LandXmlReader, SpiralThroughInflectionComesBackAsTwo)
{
    // Curvature falls linearly from 0.005 to -0.0025 over 90 m, so it reaches zero at 90 * 0.005 /
    // 0.0075 = 60 m. The two parts are therefore 60 m turning left and 30 m turning right.
    const HorizontalElement s = HorizontalElement::clothoid({500, 700}, 1.0, 90, 1 / 200.0, -1 / 400.0);
    LandXmlReader reader;
    ASSERT_TRUE(reader.readData(LandXmlWriter::write(QStringLiteral("S"), 0.0, {s}), QStringLiteral("s.xml")))
        << qPrintable(reader.errorString());
    const HorizontalAlignment& h = reader.alignments().front().horizontal;
    ASSERT_EQ(h.elementCount(), 2);
    EXPECT_NEAR(h.element(0).length(), 60.0, 1e-9);
    // The comparison is exact: at the inflection the curvature has to come back as zero itself,
    // not as a tiny remainder.
    EXPECT_EQ(h.element(0).endCurvature(), 0.0);
    EXPECT_NEAR(h.element(1).endCurvature(), -1 / 400.0, 1e-15);
    // The far end is compared with the original clothoid's, so an error in the first part's end
    // point or direction would show here as well.
    EXPECT_LT((h.element(1).end() - s.end()).length(), 1e-9);
}

TEST(LandXmlReader, AcceptsOlderNamespacesAndHugeRadius)
{
    // The last entry writes xmlns="", which in XML means no namespace, and that has to be accepted
    // too.
    for (const char* ns : {"http://www.landxml.org/schema/LandXML-1.1", "http://www.landxml.org/schema/LandXML-1.0", ""}) {
        LandXmlReader reader;
        EXPECT_TRUE(reader.readData(wrap(lineAlignment(), QString::fromLatin1(ns)), QStringLiteral("n.xml")))
            << ns << ": " << qPrintable(reader.errorString());
    }
    // 5.9e300 stands for an infinite radius: the spiral starts straight.
    const double l = 60;
    // The expected end point is computed with the same clothoid, turning right (negative
    // curvature) to match rot="cw".
    const HorizontalElement e = HorizontalElement::clothoid({1000, 2000}, 0.0, l, 0.0, -1.0 / 300);
    // y is written before x because LandXML puts the northing first. Ten decimals keep the text
    // far closer to the computed end than the reader's check needs. The true tangent intersection
    // lies about 40 m along, not 30 m, so this input also relies on the PI being used for its
    // direction and not held to its distance.
    const QString children = QStringLiteral("<Start>2000 1000</Start><PI>2000 1030</PI><End>%1 %2</End>")
                                 .arg(e.end().y, 0, 'f', 10)
                                 .arg(e.end().x, 0, 'f', 10);
    LandXmlReader reader;
    ASSERT_TRUE(reader.readData(
        wrap(spiral(QStringLiteral("spiType=\"clothoid\" rot=\"cw\" length=\"60\" radiusStart=\"5.8979433558474924E+300\" "
                                   "radiusEnd=\"300\""),
                    children)),
        QStringLiteral("s.xml")))
        << qPrintable(reader.errorString());
    const HorizontalElement& got = reader.alignments().front().horizontal.element(0);
    // One divided by the huge radius is about 1.7e-301, which a double can hold and which is not
    // zero. The exact comparison therefore passes only if the reader treats such a radius as
    // straight.
    EXPECT_EQ(got.startCurvature(), 0.0);
    EXPECT_NEAR(got.endCurvature(), -1.0 / 300, 1e-15);
}

TEST(LandXmlReader, StationEquationsAndProfile)
{
    // The first equation has no staInternal: with staStart 0 its staBack of 40 is also the
    // internal station. The second agrees with it, since internal 80 is 140 + (80 - 40) = 180
    // before the jump back to 170. ProfSurf comes before the first ProfAlign to show that a ground
    // line is not taken for the design profile.
    const QString extra = QStringLiteral(
        "<StaEquation staBack=\"40\" staAhead=\"140\"/>"
        "<StaEquation staInternal=\"80\" staBack=\"180\" staAhead=\"170\"/>"
        "<Profile><ProfSurf name=\"ground\"><PntList2D>0 1 100 2</PntList2D></ProfSurf>"
        "<ProfAlign name=\"design\"><PVI>0 10</PVI><ParaCurve length=\"40\">50 11</ParaCurve>"
        "<UnsymParaCurve lengthIn=\"4\" lengthOut=\"4\">80 10</UnsymParaCurve>"
        "<CircCurve radius=\"40\">90 11</CircCurve><PVI>100 10</PVI></ProfAlign>"
        "<ProfAlign name=\"second\"><PVI>0 0</PVI><PVI>100 0</PVI></ProfAlign></Profile>");
    LandXmlReader reader;
    ASSERT_TRUE(reader.readData(wrap(lineAlignment(extra)), QStringLiteral("e.xml"))) << qPrintable(reader.errorString());
    const Alignment& a = reader.alignments().front();
    ASSERT_EQ(a.equations.count(), 2);
    EXPECT_DOUBLE_EQ(a.equations.at(0).internal, 40); // derived from staBack
    // Internal 60 lies 20 past the first equation, so it reads 140 + 20 = 160.
    EXPECT_DOUBLE_EQ(a.equations.toReal(60), 160);
    // Internal 90 lies 10 past the second equation, so it reads 170 + 10 = 180, the same figure
    // the second equation has as its staBack at internal 80.
    EXPECT_DOUBLE_EQ(a.equations.toReal(90), 180);
    ASSERT_TRUE(a.hasProfile);
    // Two plain PVIs and three curves make five, as each curve element counts as one PVI.
    EXPECT_EQ(a.profile.pviCount(), 5); // the first ProfAlign only
    double z = 0.0;
    ASSERT_TRUE(a.profile.elevationAt(0, z));
    // The three candidates start at different heights (ground 1, design 10, second 0), so this
    // value tells which one was loaded.
    EXPECT_DOUBLE_EQ(z, 10);
    // Index 3 is the CircCurve at station 90, after one PVI and two parabolas.
    EXPECT_EQ(a.profile.pvi(3).curve, Pvi::Curve::Circle);
}

// Every malformed input gives one error naming the file, line and column; none crashes.
TEST(LandXmlReader, MalformedInputs)
{
    // says is a fragment the message must contain. An empty fragment is found in any text, so such
    // a case is held to the position prefix alone.
    struct Case
    {
        const char* name;
        QByteArray data;
        const char* says;
    };
    // Valid attributes for the cases whose fault lies in the points.
    const QString okSpiral = QStringLiteral("spiType=\"clothoid\" rot=\"ccw\" length=\"60\" radiusStart=\"INF\" radiusEnd=\"300\"");
    // Each entity repeats the one before it ten times: a is 10 characters, b 100, and f would be a
    // million, out of a few hundred bytes of input.
    const QString entityBomb = QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE LandXML [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
        "<LandXML><Alignments><Alignment name=\"&f;\"/></Alignments></LandXML>");
    // Some numbers behind the rows: "spiral winds" turns 100000 * (1 + 0.5) / 2 = 75000 radians.
    // "spiral wrong end" is written 10 m north where the curve gets to about 2 m, and "spiral
    // wrong hand" is written 2 m left while cw goes 2 m right. "curve off its circle" starts 10 m
    // from its centre but ends about 14.14 m from it. In the row that cannot be placed, a staBack
    // of NaN counts as not given.
    const Case cases[] = {
        {"empty", "", ""},
        {"not xml", "this is not xml", ""},
        {"truncated", wrap(lineAlignment()).left(120), ""},
        {"mismatched tags", "<LandXML><Alignments></LandXML>", ""},
        {"wrong root", "<Survey/>", "root element"},
        {"foreign namespace", wrap(lineAlignment(), QStringLiteral("http://example.com/other")), "namespace"},
        {"no alignment", wrap(QStringLiteral("<Units/>")), "no <Alignment>"},
        {"no geometry", wrap(QStringLiteral("<Alignments><Alignment name=\"X\"/></Alignments>")), "no horizontal geometry"},
        {"bad staStart", wrap(lineAlignment(QString(), QStringLiteral("staStart=\"abc\""))), "staStart"},
        {"infinite staStart", wrap(lineAlignment(QString(), QStringLiteral("staStart=\"inf\""))), "staStart"},
        {"line without end",
         wrap(QStringLiteral("<Alignments><Alignment><CoordGeom><Line><Start>1 2</Start></Line></CoordGeom></Alignment></Alignments>")),
         "lacks <End>"},
        {"one coordinate",
         wrap(QStringLiteral("<Alignments><Alignment><CoordGeom><Line><Start>1</Start><End>3 4</End></Line></CoordGeom></Alignment></Alignments>")),
         "pair of numbers"},
        {"text coordinates",
         wrap(QStringLiteral("<Alignments><Alignment><CoordGeom><Line><Start>a b</Start><End>3 4</End></Line></CoordGeom></Alignment></Alignments>")),
         "pair of numbers"},
        {"huge coordinate",
         wrap(QStringLiteral("<Alignments><Alignment><CoordGeom><Line><Start>1e300 0</Start><End>3 4</End></Line></CoordGeom></Alignment></Alignments>")),
         "pair of numbers"},
        {"unknown geometry",
         wrap(QStringLiteral("<Alignments><Alignment><CoordGeom><IrregularLine/></CoordGeom></Alignment></Alignments>")),
         "unsupported geometry"},
        {"spiral type", wrap(spiral(QStringLiteral("spiType=\"bloss\" rot=\"ccw\" length=\"60\" radiusStart=\"INF\" radiusEnd=\"300\""))), "bloss"},
        {"spiral radius missing", wrap(spiral(QStringLiteral("rot=\"ccw\" length=\"60\" radiusStart=\"INF\""))), "radiusEnd"},
        {"spiral radius negative", wrap(spiral(QStringLiteral("rot=\"ccw\" length=\"60\" radiusStart=\"-5\" radiusEnd=\"300\""))), "radius"},
        {"spiral rot", wrap(spiral(QStringLiteral("rot=\"left\" length=\"60\" radiusStart=\"INF\" radiusEnd=\"300\""))), "rot"},
        {"spiral no rot", wrap(spiral(QStringLiteral("length=\"60\" radiusStart=\"INF\" radiusEnd=\"300\""))), "lacks the attribute rot"},
        {"spiral empty rot", wrap(spiral(QStringLiteral("rot=\"\" length=\"60\" radiusStart=\"INF\" radiusEnd=\"300\""))), "rot=\"\" is neither"},
        {"spiral zero length", wrap(spiral(QStringLiteral("rot=\"ccw\" length=\"0\" radiusStart=\"INF\" radiusEnd=\"300\""))), "length"},
        {"spiral winds", wrap(spiral(QStringLiteral("rot=\"ccw\" length=\"100000\" radiusStart=\"1\" radiusEnd=\"2\""))), "turns"},
        {"spiral wrong end", wrap(spiral(okSpiral, QStringLiteral("<Start>2000 1000</Start><PI>2000 1030</PI><End>2010 1060</End>"))), "away from its <End>"},
        {"spiral wrong hand", wrap(spiral(QStringLiteral("rot=\"cw\" length=\"60\" radiusStart=\"INF\" radiusEnd=\"300\""),
                                          QStringLiteral("<Start>2000 1000</Start><PI>2000 1030</PI><End>2002 1059.98</End>"))), "away from its <End>"},
        {"spiral without direction", wrap(spiral(okSpiral, QStringLiteral("<Start>2000 1000</Start><End>2002 1059.98</End>"))), "direction"},
        {"curve without centre",
         wrap(QStringLiteral("<Alignments><Alignment><CoordGeom><Curve rot=\"ccw\"><Start>0 0</Start><End>10 10</End></Curve></CoordGeom></Alignment></Alignments>")),
         "<Center> or a <PI>"},
        {"curve off its circle",
         wrap(QStringLiteral("<Alignments><Alignment><CoordGeom><Curve rot=\"ccw\"><Start>0 0</Start><Center>0 10</Center><End>10 20</End></Curve></CoordGeom></Alignment></Alignments>")),
         "from the centre"},
        {"curve without rot",
         wrap(QStringLiteral("<Alignments><Alignment><CoordGeom><Curve><Start>0 0</Start><Center>0 10</Center><End>10 10</End></Curve></CoordGeom></Alignment></Alignments>")),
         "rot"},
        {"equation order",
         wrap(lineAlignment(QStringLiteral("<StaEquation staInternal=\"50\" staBack=\"50\" staAhead=\"60\"/>"
                                           "<StaEquation staInternal=\"20\" staBack=\"30\" staAhead=\"40\"/>"))),
         "does not follow"},
        {"equation without ahead", wrap(lineAlignment(QStringLiteral("<StaEquation staBack=\"50\"/>"))), "staAhead"},
        {"equation that cannot be placed",
         wrap(lineAlignment(QStringLiteral("<StaEquation staInternal=\"20\" staAhead=\"30\"/><StaEquation staBack=\"NaN\" staAhead=\"140\"/>"))),
         "<StaEquation> 2 (staAhead=\"140\") gives neither staInternal nor staBack"},
        {"entity expansion", entityBomb.toUtf8(), ""},
    };
    // The last part asks for a non-blank character after the position, so a prefix without a
    // message fails.
    const QRegularExpression where(QStringLiteral("^case\\.xml:\\d+:\\d+: \\S"));
    for (const Case& c : cases) {
        LandXmlReader reader;
        EXPECT_FALSE(reader.readData(c.data, QStringLiteral("case.xml"))) << c.name;
        const QString error = reader.errorString();
        // A document without an Alignment has no element to point at, so that one message may go
        // without line and column.
        EXPECT_TRUE(where.match(error).hasMatch() || error.startsWith(QStringLiteral("case.xml: no <Alignment>")))
            << c.name << ": " << qPrintable(error);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.name << ": " << qPrintable(error);
        // A failed read leaves nothing behind, even where the geometry itself was read before the
        // fault, as in the equation cases.
        EXPECT_TRUE(reader.alignments().empty()) << c.name;
    }
}

TEST(LandXmlReader, ErrorPointsAtTheLine)
{
    const QByteArray data = "<LandXML>\n<Alignments>\n<Alignment name=\"A\">\n<CoordGeom>\n"
                            "<Spiral rot=\"ccw\" length=\"x\"/>\n</CoordGeom></Alignment></Alignments></LandXML>";
    LandXmlReader reader;
    ASSERT_FALSE(reader.readData(data, QStringLiteral("f.xml")));
    EXPECT_TRUE(reader.errorString().startsWith(QStringLiteral("f.xml:5:"))) << qPrintable(reader.errorString());
    // The same reader is used again, so the message of the failed parse must be replaced and not
    // added to.
    EXPECT_FALSE(reader.readFile(QStringLiteral("/nonexistent/road.xml")));
    EXPECT_TRUE(reader.errorString().startsWith(QStringLiteral("/nonexistent/road.xml: cannot open")));
}

// Roads find their axis by name: a second alignment of a name is refused, naming both lines;
// unnamed ones cannot be asked for and may repeat.
TEST(LandXmlReader, TwoAlignmentsOfOneNameAreRefusedWithBothLines)
{
    const QString line = QStringLiteral("<CoordGeom><Line><Start>0 0</Start><End>0 100</End></Line></CoordGeom>");
    const QByteArray twice = wrap(QStringLiteral("<Alignments>\n<Alignment name=\"Main\">%1</Alignment>\n"
                                                 "<Alignment name=\"Side\">%1</Alignment>\n"
                                                 "<Alignment name=\"Main\">%1</Alignment>\n</Alignments>").arg(line));
    LandXmlReader reader;
    EXPECT_FALSE(reader.readData(twice, QStringLiteral("t.xml")));
    EXPECT_TRUE(reader.errorString().startsWith(QStringLiteral("t.xml:6:"))) << qPrintable(reader.errorString());
    EXPECT_TRUE(reader.errorString().contains(QStringLiteral("a second <Alignment> named \"Main\" (the first is at line 4)")))
        << qPrintable(reader.errorString());
    // The first Main and Side were valid, yet neither is kept.
    EXPECT_TRUE(reader.alignments().empty());

    const QByteArray unnamed = wrap(QStringLiteral("<Alignments><Alignment>%1</Alignment><Alignment>%1</Alignment></Alignments>").arg(line));
    EXPECT_TRUE(reader.readData(unnamed, QStringLiteral("u.xml"))) << qPrintable(reader.errorString());
    EXPECT_EQ(reader.alignments().size(), 2u);
}

// What is no regular file is refused before it is read: a FIFO would keep the reader waiting for
// a writer, a device could give bytes without end.
TEST(LandXmlReader, FifoDeviceAndFolderAreRefusedBeforeReading)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.xml"));
    ASSERT_TRUE(trel::test::MakeFifo(fifo));
    // The three kinds must be told apart in the message. /dev/null would end at once if read, so
    // its case rests on the wording and not on the time limit.
    const struct
    {
        QString path;
        QString says;
    } cases[] = {
        {fifo, QStringLiteral(": is a FIFO, not a regular file")},
        {QStringLiteral("/dev/null"), QStringLiteral(": is a device, not a regular file")},
        {dir.path(), QStringLiteral(": is a folder, not a regular file")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        LandXmlReader reader;
        // Starts as true so that the check below fails if the call never stored a result.
        bool read = true;
        // Opening a FIFO for reading normally blocks until a writer appears, and none is started
        // here, so the limit turns a hang into a failure. The lambda holds reader and read by
        // reference and must not outlive this pass of the loop.
        ASSERT_TRUE(trel::test::EndsWithin(std::chrono::seconds(5), fifo, [&] { read = reader.readFile(c.path); }));
        EXPECT_FALSE(read);
        // The path is repeated as it was given and without a line number, as nothing has been
        // parsed.
        EXPECT_EQ(reader.errorString(), c.path + c.says);
    }
}

// A large file is read in pieces at once: what it gives (alignments in order, warnings with
// their lines, in feet from the file's head) and how it fails (a bad element, a name again in
// another piece) is what a read in one pass gives, with LF or CR LF line ends.
TEST(LandXmlReader, ALargeFileReadInPiecesReadsAsInOnePass)
{
    // bad and again are alignment indexes, and -1 matches none. The unit is stated once, at the
    // head, so a piece from further on has to be told it.
    const auto network = [](const char* eol, int bad, int again) {
        QString body = QStringLiteral("<Units><Imperial linearUnit=\"foot\"/></Units>%1<Alignments>%1").arg(QLatin1String(eol));
        // An alignment takes about 115 bytes, so 6000 come to nearly 700 kB. Making this much
        // smaller could leave the file in one piece, which the check on pieces() would report.
        for (int i = 0; i < 6000; ++i) {
            const QString name = i == again ? QStringLiteral("A10") : QStringLiteral("A%1").arg(i);
            const QString end = i == bad ? QStringLiteral("x y") : QStringLiteral("%1 100").arg(i);
            // Each single arg() fills the lowest number still open, so name goes to %1 and i to
            // %2. The last call then fills %3 and both places of %4, so the order of the calls
            // matters.
            body += QStringLiteral("<Alignment name=\"%1\"><CoordGeom>%4<Line><Start>%2 0</Start><End>%3</End></Line>%4")
                        .arg(name).arg(i).arg(end, QLatin1String(eol));
            // The first line ends at easting 100 and this one starts at 900, a gap of 800 ft.
            if (i == 4500) // a gap between two lines: a warning
                body += QStringLiteral("<Line><Start>%1 900</Start><End>%1 1000</End></Line>%2").arg(i).arg(QLatin1String(eol));
            body += QStringLiteral("</CoordGeom></Alignment>%1").arg(QLatin1String(eol));
        }
        return wrap(body + QStringLiteral("</Alignments>"));
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        // The bad end (5000) comes after the gap (4500), and the repeated name (5500) is far from
        // the first A10, so that the two fall in different pieces.
        const char* name;
        const char* eol;
        int bad;
        int again;
    } cases[] = {{"clean", "\n", -1, -1}, {"clean, CR LF", "\r\n", -1, -1}, {"bad end", "\n", 5000, -1}, {"name again", "\r\n", -1, 5500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray data = network(c.eol, c.bad, c.again);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("big.xml"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
        // Closing flushes the buffered bytes. Without it the reader could find a shorter file than
        // data.
        f.close();
        LandXmlReader pieces, whole;
        const bool read = pieces.readFile(path);
        // readData() gets the same path as its file name, since error messages start with it and
        // are compared next.
        ASSERT_EQ(read, whole.readData(data, path));
        EXPECT_EQ(pieces.errorString(), whole.errorString());
        // After a refusal both readers have been compared by message, and there are no alignments
        // or warnings to go through.
        if (!read) {
            EXPECT_TRUE(pieces.alignments().empty());
            continue;
        }
        // Without this the comparison would prove nothing if the file were read in one pass after
        // all.
        EXPECT_GT(pieces.pieces(), 1);
        ASSERT_EQ(pieces.alignments().size(), whole.alignments().size());
        for (size_t i = 0; i < whole.alignments().size(); ++i) {
            EXPECT_EQ(pieces.alignments()[i].name, whole.alignments()[i].name);
            EXPECT_EQ(pieces.alignments()[i].horizontal.elementCount(), whole.alignments()[i].horizontal.elementCount());
        }
        ASSERT_EQ(pieces.warnings().size(), 1u);
        ASSERT_EQ(whole.warnings().size(), 1u);
        EXPECT_EQ(pieces.warnings()[0].message, whole.warnings()[0].message);
        EXPECT_TRUE(pieces.warnings()[0].message.contains(QStringLiteral("ft"))) << qPrintable(pieces.warnings()[0].message);
        EXPECT_EQ(pieces.warnings()[0].line, whole.warnings()[0].line);
    }
}

// What a <Curve> also says of itself (radius, length, chord, tangent, external, midOrd) is held
// to its points within the rounding of the file's digits: a contradiction, a radius that is no
// number or far too large, is a load warning naming the attribute; the curve still loads.
TEST(LandXmlReader, CurveAttributesThatContradictItsPointsAreWarnings)
{
    // A quarter circle of radius 100 m: length 157.080, chord 141.421, tangent 100, external
    // 41.421, middle ordinate 29.289.
    const auto curve = [](const QString& attrs) {
        return wrap(QStringLiteral("<Alignments><Alignment name=\"A\"><CoordGeom>\n"
                                   "<Curve rot=\"ccw\" %1><Start>0.000 0.000</Start><Center>100.000 0.000</Center>"
                                   "<End>100.000 100.000</End></Curve>\n</CoordGeom></Alignment></Alignments>")
                        .arg(attrs));
    };
    // The first row is rounded to two decimals or fewer, for example 141.42 for 141.4214, and must
    // pass. A radius off by 1e-7 is far below the last digit of the points. A tangent of 99.9 is
    // off by 0.1, more than rounding explains.
    const struct
    {
        const char* attrs;
        const char* says; // empty: no warning
    } cases[] = {
        {"radius=\"100\" length=\"157.08\" chord=\"141.42\" tangent=\"100.00\" external=\"41.42\" midOrd=\"29.29\"", ""},
        {"radius=\"100.0000001\"", ""},
        {"radius=\"101\"", "<Curve> radius=\"101\" disagrees with its <Start>, <Center> and <End>, which give 100.000 m"},
        {"radius=\"nan\"", "<Curve> radius=\"nan\" is not a number"},
        {"radius=\"1e300\"", "<Curve> radius=\"1e300\" disagrees"},
        {"length=\"160\"", "<Curve> length=\"160\" disagrees"},
        {"chord=\"150\"", "<Curve> chord=\"150\" disagrees"},
        {"tangent=\"99.9\"", "<Curve> tangent=\"99.9\" disagrees"},
        {"external=\"40\"", "<Curve> external=\"40\" disagrees"},
        {"midOrd=\"30\"", "<Curve> midOrd=\"30\" disagrees"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        LandXmlReader reader;
        ASSERT_TRUE(reader.readData(curve(QString::fromUtf8(c.attrs)), QStringLiteral("c.xml"))) << qPrintable(reader.errorString());
        if (!*c.says) {
            // front() is evaluated only when the expectation fails, that is, when there is a
            // warning to show, so it is not called on an empty list.
            EXPECT_TRUE(reader.warnings().empty()) << qPrintable(reader.warnings().front().message);
            continue;
        }
        // Exactly one: a wrong attribute must not make the others look wrong as well.
        ASSERT_EQ(reader.warnings().size(), 1u);
        EXPECT_TRUE(reader.warnings()[0].message.contains(QString::fromUtf8(c.says))) << qPrintable(reader.warnings()[0].message);
        EXPECT_EQ(reader.warnings()[0].line, 4);
    }
}

// A spiral's length is held to the stations written at its start and at the next element's,
// within their rounding: a contradiction is a load warning at the spiral's line.
TEST(LandXmlReader, SpiralLengthThatContradictsItsStationsIsAWarning)
{
    const auto file = [](const char* nextStation) {
        return wrap(QStringLiteral("<Alignments><Alignment name=\"A\"><CoordGeom>\n"
                                   "<Spiral staStart=\"100\" spiType=\"clothoid\" rot=\"ccw\" length=\"60\" radiusStart=\"INF\" "
                                   "radiusEnd=\"300\"><Start>2000 1000</Start><PI>2000 1030</PI><End>2002 1059.98</End></Spiral>\n"
                                   "<Line staStart=\"%1\"><Start>2002 1059.98</Start><End>2004 1100</End></Line>\n"
                                   "</CoordGeom></Alignment></Alignments>")
                        .arg(QLatin1String(nextStation)));
    };
    // Length and first station are written in whole metres, so 160.4 is still within rounding. 170
    // and 150.000 give distances of 70 and 50 against a length of 60, one too long and one too
    // short.
    const struct
    {
        const char* next;
        bool warns;
    } cases[] = {{"160", false}, {"160.4", false}, {"170", true}, {"150.000", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        LandXmlReader reader;
        ASSERT_TRUE(reader.readData(file(c.next), QStringLiteral("s.xml"))) << qPrintable(reader.errorString());
        ASSERT_EQ(reader.warnings().size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_TRUE(reader.warnings()[0].message.startsWith(QStringLiteral("<Spiral> length=\"60\" disagrees with its stations")))
                << qPrintable(reader.warnings()[0].message);
            EXPECT_EQ(reader.warnings()[0].line, 4);
        }
    }
}
