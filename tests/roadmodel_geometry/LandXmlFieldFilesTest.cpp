// Forms that road and rail design tools really export: station equations without
// staBack, vertical curves that touch within the written precision, national
// namespaces, and what a load reports when it mends or leaves something out.
#include "LandXmlReader.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace trel::geo;

namespace {

QByteArray landXml(const QString& alignments, const QString& rootAttributes =
                                                  QStringLiteral("xmlns=\"http://www.landxml.org/schema/LandXML-1.2\""))
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<LandXML %1>\n<Alignments>\n%2</Alignments>\n</LandXML>\n")
        .arg(rootAttributes, alignments)
        .toUtf8();
}

// A 400 m line due east from (E 0, N 0) with the given children after its geometry.
QString lineAlignment(const QString& name, const QString& extra)
{
    return QStringLiteral("<Alignment name=\"%1\" staStart=\"0\"><CoordGeom>\n"
                          "<Line><Start>0 0</Start><End>0 400</End></Line>\n"
                          "</CoordGeom>\n%2</Alignment>\n")
        .arg(name, extra);
}

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

} // namespace

// staAhead with staInternal is the schema's form, staBack optional or "NaN"; the
// older staBack-only form still reads. Real stations come out the same either way.
TEST(LandXmlFieldFiles, StationEquationForms)
{
    struct Case
    {
        const char* name;
        const char* equations;
    };
    // At internal 100 the stations jump to 250; at internal 300 (shown 450) back to 420.
    const Case cases[] = {
        {"internal and ahead", "<StaEquation staInternal=\"100\" staAhead=\"250\"/>"
                               "<StaEquation staInternal=\"300\" staAhead=\"420\"/>"},
        {"back written NaN", "<StaEquation staInternal=\"100\" staBack=\"NaN\" staAhead=\"250\"/>"
                             "<StaEquation staInternal=\"300\" staBack=\"NaN\" staAhead=\"420\"/>"},
        {"all three", "<StaEquation staInternal=\"100\" staBack=\"100\" staAhead=\"250\"/>"
                      "<StaEquation staInternal=\"300\" staBack=\"450\" staAhead=\"420\"/>"},
        {"back and ahead only", "<StaEquation staBack=\"100\" staAhead=\"250\"/>"
                                "<StaEquation staBack=\"450\" staAhead=\"420\"/>"},
        {"internal NaN, back given", "<StaEquation staInternal=\"NaN\" staBack=\"100\" staAhead=\"250\"/>"
                                     "<StaEquation staInternal=\"300\" staAhead=\"420\"/>"},
    };
    for (const Case& c : cases) {
        LandXmlReader reader;
        ASSERT_TRUE(reader.readData(landXml(lineAlignment(QStringLiteral("A"), QString::fromLatin1(c.equations))),
                                    QStringLiteral("eq.xml")))
            << c.name << ": " << qPrintable(reader.errorString());
        const StationEquations& eq = reader.alignments().front().equations;
        ASSERT_EQ(eq.count(), 2) << c.name;
        EXPECT_DOUBLE_EQ(eq.at(0).internal, 100) << c.name;
        EXPECT_DOUBLE_EQ(eq.at(0).back, 100) << c.name;
        EXPECT_DOUBLE_EQ(eq.at(1).internal, 300) << c.name;
        EXPECT_DOUBLE_EQ(eq.at(1).back, 450) << c.name;
        EXPECT_DOUBLE_EQ(eq.toReal(50), 50) << c.name;
        EXPECT_DOUBLE_EQ(eq.toReal(200), 350) << c.name;
        EXPECT_DOUBLE_EQ(eq.toReal(350), 470) << c.name;
        EXPECT_TRUE(reader.warnings().empty()) << c.name;
    }
}

// The precision a number was written with, which the overlap tolerances follow.
TEST(LandXmlFieldFiles, WrittenStepOfANumber)
{
    const std::pair<const char*, double> cases[] = {
        {"12.340", 1e-3}, {" 2.50 ", 1e-2}, {"7", 1.0}, {"1.5E+02", 10.0}, {"-0.125e-3", 1e-6}, {"4000000.000000", 1e-6},
        {"1e300", 1e300},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.first);
        EXPECT_DOUBLE_EQ(writtenStep(QStringRef(&text)), c.second) << c.first;
    }
}

// Two parabolas with no grade between them, the second starting `overlap` before
// the first ends, every number written with `decimals` decimals: within twice the
// written step (at least 1 mm) the profile loads with a warning and stays smooth;
// beyond it the profile is left out, said by how much, and the file still loads.
TEST(LandXmlFieldFiles, TouchingVerticalCurves)
{
    struct Case
    {
        double overlap;
        int decimals;
        bool accepted;
    };
    const Case cases[] = {
        {0.0, 3, true},     {0.0005, 3, true},  {0.0015, 3, true},  {0.002, 3, true},   {0.0025, 3, false},
        {0.00045, 6, true}, {0.00079, 6, true}, {0.00099, 6, true}, {0.0012, 6, false}, {0.05, 6, false},
    };
    for (const Case& c : cases) {
        const QString label = QStringLiteral("overlap %1 written to %2 decimals").arg(c.overlap).arg(c.decimals);
        // +1 % to -2 % over 100..200 (curve 100 long), -2 % to +1.5 % from 200 (curve 100 + 2 overlap).
        const int d = c.decimals;
        const QString profile =
            QStringLiteral("<Profile><ProfAlign name=\"design\">\n<PVI>%1 %2</PVI>\n"
                           "<ParaCurve length=\"%3\">%4 %5</ParaCurve>\n<ParaCurve length=\"%6\">%7 %8</ParaCurve>\n"
                           "<PVI>%9 %10</PVI>\n</ProfAlign></Profile>\n")
                .arg(fixed(0, d), fixed(50, d), fixed(100, d), fixed(100, d), fixed(51, d),
                     fixed(100 + 2 * c.overlap, d), fixed(200, d), fixed(49, d))
                .arg(fixed(400, d), fixed(52, d));
        const QByteArray file = landXml(lineAlignment(QStringLiteral("Touching"), profile)
                                        + lineAlignment(QStringLiteral("Other"), QString()));
        LandXmlReader reader;
        ASSERT_TRUE(reader.readData(file, QStringLiteral("vc.xml"))) << qPrintable(label) << ": "
                                                                       << qPrintable(reader.errorString());
        ASSERT_EQ(reader.alignments().size(), 2u) << qPrintable(label);
        EXPECT_EQ(reader.alignments()[1].name, QStringLiteral("Other"));
        const Alignment& a = reader.alignments()[0];
        EXPECT_EQ(a.hasProfile, c.accepted) << qPrintable(label);
        const QString amount = QString::number(c.overlap, 'f', 6);
        if (!c.accepted) {
            ASSERT_EQ(reader.warnings().size(), 1u) << qPrintable(label);
            const LoadWarning& w = reader.warnings().front();
            EXPECT_TRUE(w.message.contains(QStringLiteral("alignment \"Touching\": profile left out")))
                << qPrintable(w.message);
            EXPECT_TRUE(w.message.contains(QStringLiteral("by ") + amount)) << qPrintable(w.message);
            EXPECT_EQ(w.file, QStringLiteral("vc.xml"));
            EXPECT_GT(w.line, 0);
            continue;
        }
        if (c.overlap == 0.0) {
            EXPECT_TRUE(reader.warnings().empty()) << qPrintable(label);
        } else {
            ASSERT_EQ(reader.warnings().size(), 1u) << qPrintable(label);
            const LoadWarning& w = reader.warnings().front();
            EXPECT_TRUE(w.message.contains(QStringLiteral("alignment \"Touching\""))) << qPrintable(w.message);
            EXPECT_TRUE(w.message.contains(QStringLiteral("by ") + amount)) << qPrintable(w.message);
            EXPECT_EQ(w.line, 10) << qPrintable(w.message); // the second curve's line
        }
        // Continuous in elevation and grade through the joint, and each curve kept
        // away from it: the midpoint of the first is the parabola's own.
        const VerticalProfile& p = a.profile;
        for (double s = 140.0; s <= 160.0; s += 0.0001) {
            double z1 = 0.0;
            double z2 = 0.0;
            double g1 = 0.0;
            double g2 = 0.0;
            ASSERT_TRUE(p.elevationAt(s, z1, &g1) && p.elevationAt(s + 0.0001, z2, &g2));
            ASSERT_NEAR(z2, z1 + 0.0001 * g1, 1e-8) << qPrintable(label) << " at " << s;
            ASSERT_NEAR(g2, g1, 1e-5) << qPrintable(label) << " at " << s;
        }
        double z = 0.0;
        ASSERT_TRUE(p.elevationAt(100, z));
        EXPECT_NEAR(z, 51 + 100 * (-0.02 - 0.01) / 8, 1e-9) << qPrintable(label);
    }
}

// A file in feet keeps coordinates in feet; the least tolerance is still a millimetre
// (0.00328 ft) and messages say feet.
TEST(LandXmlFieldFiles, FeetFilesKeepTheMillimetreAndSayFeet)
{
    for (const double overlap : {0.003, 0.004}) {
        const QString profile = QStringLiteral("<Profile><ProfAlign><PVI>0.000000 50.000000</PVI>"
                                               "<ParaCurve length=\"100.000000\">100.000000 51.000000</ParaCurve>"
                                               "<ParaCurve length=\"%1\">200.000000 49.000000</ParaCurve>"
                                               "<PVI>400.000000 52.000000</PVI></ProfAlign></Profile>")
                                    .arg(fixed(100 + 2 * overlap, 6));
        const QString gap = QStringLiteral("<Alignment name=\"Gap\"><CoordGeom>"
                                           "<Line><Start>0.000 0.000</Start><End>0.000 100.000</End></Line>"
                                           "<Line><Start>0.000 110.000</Start><End>0.000 200.000</End></Line>"
                                           "</CoordGeom></Alignment>\n");
        const QString units = QStringLiteral("<Units><Imperial linearUnit=\"foot\" areaUnit=\"squareFoot\"/></Units>\n");
        const QByteArray file = QStringLiteral("<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\">%1<Alignments>%2%3"
                                               "</Alignments></LandXML>")
                                    .arg(units, lineAlignment(QStringLiteral("Ft"), profile), gap)
                                    .toUtf8();
        LandXmlReader reader;
        ASSERT_TRUE(reader.readData(file, QStringLiteral("ft.xml"))) << qPrintable(reader.errorString());
        EXPECT_NEAR(reader.alignments()[0].horizontal.length(), 400.0, 1e-12); // no conversion
        EXPECT_EQ(reader.alignments()[0].hasProfile, overlap < 0.00328) << overlap;
        ASSERT_EQ(reader.warnings().size(), 2u);
        EXPECT_TRUE(reader.warnings()[0].message.contains(QStringLiteral("by %1 ft").arg(overlap, 0, 'f', 6)))
            << qPrintable(reader.warnings()[0].message);
        EXPECT_TRUE(reader.warnings()[1].message.contains(QStringLiteral("starts 10.000 ft from")))
            << qPrintable(reader.warnings()[1].message);
    }
}

// Circular vertical curves meet the same way: their ends come from radius and grades,
// so the second radius is chosen here to make it begin `overlap` before the first ends.
TEST(LandXmlFieldFiles, TouchingCircularVerticalCurves)
{
    const long double a1 = std::atan(0.01L);
    const long double a2 = std::atan(-0.02L);
    const long double a3 = std::atan(0.015L);
    const long double firstEnd = 100 + 3000 * std::tan(std::fabs(a2 - a1) / 2) * std::cos(a2);
    for (const double overlap : {0.0005, 0.0015}) {
        const long double r2 = (200 - firstEnd + overlap) / (std::tan(std::fabs(a3 - a2) / 2) * std::cos(a2));
        const QString profile = QStringLiteral("<Profile><ProfAlign>\n<PVI>0.000000 50.000000</PVI>\n"
                                               "<CircCurve radius=\"3000.000000\">100.000000 51.000000</CircCurve>\n"
                                               "<CircCurve radius=\"%1\">200.000000 49.000000</CircCurve>\n"
                                               "<PVI>400.000000 52.000000</PVI>\n</ProfAlign></Profile>\n")
                                    .arg(fixed(static_cast<double>(r2), 6));
        LandXmlReader reader;
        ASSERT_TRUE(reader.readData(landXml(lineAlignment(QStringLiteral("C"), profile)), QStringLiteral("c.xml")))
            << qPrintable(reader.errorString());
        const Alignment& a = reader.alignments().front();
        ASSERT_EQ(reader.warnings().size(), 1u) << overlap;
        const QString message = reader.warnings().front().message;
        EXPECT_TRUE(message.contains(QStringLiteral("by %1").arg(overlap, 0, 'f', 4))) << qPrintable(message);
        if (overlap > 0.001) {
            EXPECT_FALSE(a.hasProfile);
            EXPECT_TRUE(message.contains(QStringLiteral("profile left out"))) << qPrintable(message);
            continue;
        }
        ASSERT_TRUE(a.hasProfile);
        const double joint = static_cast<double>(firstEnd);
        double z1 = 0.0;
        double z2 = 0.0;
        double g1 = 0.0;
        double g2 = 0.0;
        for (double s = joint - 0.01; s < joint + 0.01; s += 1e-5) {
            ASSERT_TRUE(a.profile.elevationAt(s, z1, &g1) && a.profile.elevationAt(s + 1e-5, z2, &g2));
            ASSERT_NEAR(z2, z1 + 1e-5 * g1, 1e-9) << s;
            ASSERT_NEAR(g2, g1, 1e-6) << s;
        }
    }
}

// A profile that cannot be used costs that profile only: the alignment and the
// others load, and the warning names the alignment, the line and the reason.
TEST(LandXmlFieldFiles, BadProfileLeavesOutOnlyThatProfile)
{
    struct Case
    {
        const char* name;
        const char* profAlign;
        const char* says;
    };
    const Case cases[] = {
        {"pvi order", "<PVI>50 1</PVI><PVI>10 2</PVI>", "does not follow"},
        {"pvi text", "<PVI>50</PVI><PVI>60 1</PVI>", "pair of numbers"},
        {"paracurve without length", "<PVI>0 1</PVI><ParaCurve>50 2</ParaCurve><PVI>100 1</PVI>", "length"},
        {"curves overlap", "<PVI>0 1</PVI><ParaCurve length=\"80\">30 2</ParaCurve>"
                           "<ParaCurve length=\"80\">80 1</ParaCurve><PVI>100 1</PVI>", "overlaps"},
        {"one pvi", "<PVI>0 1</PVI>", "two PVIs"},
    };
    const QString good = QStringLiteral("<Profile><ProfAlign><PVI>0 10</PVI><PVI>400 14</PVI></ProfAlign></Profile>");
    for (const Case& c : cases) {
        const QString bad = QStringLiteral("<Profile>\n<ProfAlign>%1</ProfAlign></Profile>").arg(QString::fromLatin1(c.profAlign));
        LandXmlReader reader;
        ASSERT_TRUE(reader.readData(landXml(lineAlignment(QStringLiteral("First"), good) +
                                            lineAlignment(QStringLiteral("Bad"), bad) +
                                            lineAlignment(QStringLiteral("Last"), good)),
                                    QStringLiteral("p.xml")))
            << c.name << ": " << qPrintable(reader.errorString());
        ASSERT_EQ(reader.alignments().size(), 3u) << c.name;
        EXPECT_TRUE(reader.alignments()[0].hasProfile) << c.name;
        EXPECT_FALSE(reader.alignments()[1].hasProfile) << c.name;
        EXPECT_EQ(reader.alignments()[1].horizontal.elementCount(), 1) << c.name;
        EXPECT_TRUE(reader.alignments()[2].hasProfile) << c.name;
        ASSERT_EQ(reader.warnings().size(), 1u) << c.name;
        const LoadWarning& w = reader.warnings().front();
        EXPECT_TRUE(w.message.startsWith(QStringLiteral("alignment \"Bad\": profile left out: "))) << qPrintable(w.message);
        EXPECT_TRUE(w.message.contains(QString::fromLatin1(c.says))) << c.name << ": " << qPrintable(w.message);
        EXPECT_EQ(w.line, 12) << c.name; // the line of the bad <ProfAlign>'s content
    }
}

// LandXML elements under a national profile's namespace read as LandXML; its
// extension elements, in a namespace of their own, are passed over wherever they are.
TEST(LandXmlFieldFiles, NationalNamespacesAndExtensions)
{
    const QString body = QStringLiteral(
        "<Alignment name=\"Vayla 1\" staStart=\"0\"><im:alignmentInfo code=\"x\"/><CoordGeom>\n"
        "<im:geometryNote text=\"from survey\"/>"
        "<Line><Start>0 0</Start><im:pointCode>12</im:pointCode><End>0 100</End></Line>\n"
        "</CoordGeom><Profile><ProfAlign><PVI>0 1</PVI><im:note/><PVI>100 2</PVI></ProfAlign></Profile></Alignment>\n");
    const QString roots[] = {
        QStringLiteral("xmlns=\"http://www.inframodel.fi/inframodel\" xmlns:im=\"http://www.inframodel.fi/extensions\""),
        QStringLiteral("xmlns=\"http://buildingsmart.fi/inframodel/404\" xmlns:im=\"http://buildingsmart.fi/im/404\""),
        QStringLiteral("xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" xmlns:im=\"http://buildingsmart.fi/inframodel/404\""),
    };
    for (const QString& root : roots) {
        LandXmlReader reader;
        ASSERT_TRUE(reader.readData(landXml(body, root), QStringLiteral("im.xml")))
            << qPrintable(root) << ": " << qPrintable(reader.errorString());
        const Alignment& a = reader.alignments().front();
        EXPECT_EQ(a.name, QStringLiteral("Vayla 1"));
        EXPECT_NEAR(a.horizontal.length(), 100.0, 1e-12);
        EXPECT_TRUE(a.hasProfile);
        EXPECT_EQ(a.profile.pviCount(), 2);
        EXPECT_TRUE(reader.warnings().empty());
    }
    // A namespace that is neither LandXML's nor a national profile of it stays refused.
    LandXmlReader reader;
    EXPECT_FALSE(reader.readData(landXml(body, QStringLiteral("xmlns=\"http://example.com/roads\" xmlns:im=\"urn:x\"")),
                                 QStringLiteral("x.xml")));
    EXPECT_TRUE(reader.errorString().contains(QStringLiteral("namespace")));
}

// A jump between where one element ends and the next starts is reported when it is
// beyond what the written digits explain; rounding to them is not.
TEST(LandXmlFieldFiles, GapsBetweenElementsAreReported)
{
    const QString touching = QStringLiteral(
        "<Alignment name=\"Rounded\"><CoordGeom>\n"
        "<Line><Start>0.000 0.000</Start><End>0.000 100.000</End></Line>\n"
        "<Line><Start>0.001 100.001</Start><End>0.000 200.000</End></Line>\n"
        "</CoordGeom></Alignment>\n");
    const QString gap = QStringLiteral(
        "<Alignment name=\"Gap\"><CoordGeom>\n"
        "<Line><Start>0.000 0.000</Start><End>0.000 100.000</End></Line>\n"
        "<Line><Start>0.000 800.000</Start><End>0.000 900.000</End></Line>\n"
        "</CoordGeom></Alignment>\n");
    LandXmlReader reader;
    ASSERT_TRUE(reader.readData(landXml(touching + gap), QStringLiteral("g.xml"))) << qPrintable(reader.errorString());
    ASSERT_EQ(reader.warnings().size(), 1u);
    const LoadWarning& w = reader.warnings().front();
    EXPECT_EQ(w.file, QStringLiteral("g.xml"));
    EXPECT_EQ(w.line, 10);
    EXPECT_TRUE(w.message.contains(QStringLiteral("alignment \"Gap\""))) << qPrintable(w.message);
    EXPECT_TRUE(w.message.contains(QStringLiteral("700.000 m"))) << qPrintable(w.message);
}

// Files are streamed: a device that never ends is refused before it is read, and a
// file beyond the cap is refused with the cap in the message.
TEST(LandXmlFieldFiles, EndlessAndOversizedFilesAreRefused)
{
    LandXmlReader reader;
    EXPECT_FALSE(reader.readFile(QStringLiteral("/dev/zero")));
    EXPECT_EQ(reader.errorString(), QStringLiteral("/dev/zero: is a device, not a regular file"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray data = landXml(lineAlignment(QStringLiteral("A"), QString()));
    f.write(data);
    f.close();
    ASSERT_TRUE(reader.readFile(path, data.size())) << qPrintable(reader.errorString());
    EXPECT_FALSE(reader.readFile(path, data.size() - 1));
    EXPECT_EQ(reader.errorString(),
              QStringLiteral("%1: the file is larger than %2 bytes, the most a LandXML file may have").arg(path).arg(data.size() - 1));
    EXPECT_TRUE(reader.alignments().empty());
}
