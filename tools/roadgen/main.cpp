// roadgen: writes a city-sized road network for load and speed tests: N roads on N axes (straights,
// arcs and clothoids) crossing each other, with varied cross-sections; the same seed gives the same
// files byte for byte.
#include "LandXmlWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

using namespace trel::geo;

namespace {

// Goes to stdout when asked for with --help, and to stderr after a bad command line.
const char* const kUsage =
    "usage: roadgen --roads N --seed S OUT.road.json\n"
    "  writes OUT.road.json and, beside it, the LandXML file it names (OUT.xml)\n"
    "  N roads (1 to 1000000) on N axes; 10000 roads make about a million elements\n";

constexpr double kPi = 3.14159265358979323846;

/// Uniform numbers from a fixed generator, so a seed means the same network on every machine.
class Random {
public:
    // One engine feeds the whole run, so adding, removing or reordering a draw changes everything
    // generated after it for the same seed.
    explicit Random(uint64_t seed) : m_engine(seed) {}
    // The top 53 bits of the engine's output, divided by 2^53, give a double from 0 up to but not
    // including 1. This is computed by hand because the standard fixes the engine's sequence but
    // leaves the algorithm of its distributions to each library.
    double Uniform(double lo, double hi) { return lo + (hi - lo) * ((m_engine() >> 11) * (1.0 / 9007199254740992.0)); }
    // Gives 0 to n - 1; the remainder holds that bound even if the product were to round up to n.
    // n must be positive, as zero would divide by zero.
    int Below(int n) { return static_cast<int>(Uniform(0, n)) % n; }

private:
    std::mt19937_64 m_engine;
};

// One strip of a cross-section: the kind is written to the JSON as it stands, and the width is a
// nominal value in metres that Side may vary.
struct Band {
    const char* kind;
    double width;
};

// Cross-section layouts, centre outward, as a city's road types have them.
const std::vector<std::vector<Band>> kLayouts = {
    {{"separator", 1.0}, {"fast", 7.5}, {"green", 2.0}, {"slow", 3.5}, {"verCurb", 0.3}, {"cycle", 2.5}, {"sidewalk", 3.0}},
    {{"separator", 0.5}, {"fast", 7.5}, {"slow", 3.5}, {"flushCurb", 0.2}, {"shoulder", 2.0}},
    {{"fast", 7.0}, {"flushCurb", 0.2}, {"shoulder", 1.5}},
    {{"fast", 3.5}, {"green", 1.5}, {"slow", 3.0}, {"verCurb", 0.2}, {"sidewalk", 2.5}},
    {{"separator", 2.0}, {"fast", 11.0}, {"green", 3.0}, {"slow", 3.5}, {"verCurb", 0.3}, {"cycle", 2.0}, {"green", 1.5},
     {"sidewalk", 4.0}},
};

// A chain of straights and curves; each curve is a clothoid in, an arc and a clothoid out.
std::vector<HorizontalElement> MakeAxis(Random& rnd, Vec2 start, double dir) {
    std::vector<HorizontalElement> out;
    Vec2 p = start;
    double a = dir;
    // Appends an element and moves the running point and direction to its end. The next call reads
    // p and a for its start, so the chain has no gaps or kinks as long as elements are added in
    // travel order.
    auto add = [&](const HorizontalElement& e) {
        out.push_back(e);
        p = e.end();
        a = e.dirAt(e.length());
    };
    // One or two curves; each adds four elements to the opening straight, so an axis has 5 or 9.
    const int curves = 1 + rnd.Below(2);
    add(HorizontalElement::line(p, a, rnd.Uniform(150, 400)));
    for (int c = 0; c < curves; ++c) {
        const double radius = rnd.Uniform(250, 900);
        // Curvature is the inverse of the radius, and the sign picks the side it bends to: a
        // radius of 500 gives 0.002 or -0.002.
        const double k = (rnd.Below(2) ? 1.0 : -1.0) / radius;
        // A power of two, so the curvature at the end of the spiral out is exactly zero.
        const double spiral = 32.0 * (1 << rnd.Below(3));
        // Curvature climbs from 0 to k, stays at k along the arc and falls back to 0, so it does
        // not jump where the pieces meet. Both spirals share one length, which is 32, 64 or 128.
        add(HorizontalElement::clothoid(p, a, spiral, 0.0, k));
        add(HorizontalElement::arc(p, a, rnd.Uniform(60, 220), k));
        add(HorizontalElement::clothoid(p, a, spiral, k, 0.0));
        add(HorizontalElement::line(p, a, rnd.Uniform(120, 350)));
    }
    return out;
}

// The <Alignment> element of the writer's one-alignment document.
QByteArray AlignmentElement(const QByteArray& doc) {
    // The space after the tag name keeps the search from stopping at the enclosing <Alignments>
    // element.
    const int from = doc.indexOf("<Alignment ");
    const int to = doc.indexOf("</Alignment>");
    // The 12 is the length of the closing tag, which belongs to the copied part. If either tag is
    // missing the result is empty and the road adds nothing to the XML.
    return from < 0 || to < 0 ? QByteArray() : doc.mid(from, to + 12 - from) + '\n';
}

// Each call draws new widths, so two sides with the same layout still differ. A nominal 7.5 ends
// up between 6 and 9, rounded to the centimetre. Bands narrower than 0.5 use no random number, so
// changing that limit also shifts the draws that follow.
QJsonArray Side(Random& rnd, const std::vector<Band>& layout) {
    QJsonArray side;
    for (const Band& b : layout) {
        // Widths vary a little from road to road; curbs stay as they are.
        const double w = b.width < 0.5 ? b.width : std::round(b.width * rnd.Uniform(0.8, 1.2) * 100.0) / 100.0;
        side.append(QJsonObject{{QStringLiteral("kind"), QString::fromLatin1(b.kind)}, {QStringLiteral("width"), w}});
    }
    return side;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing file at this path as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        std::fprintf(stderr, "roadgen: cannot write %s: %s\n", qPrintable(path), qPrintable(f.errorString()));
        return false;
    }
    return true;
}

bool ParseCount(const QString& text, long long lo, long long hi, long long& out) {
    bool ok = false;
    // Text that is not a whole number clears ok, so it is refused just like a number outside lo to
    // hi. out is overwritten either way.
    out = text.toLongLong(&ok);
    return ok && out >= lo && out <= hi;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // -1 marks an option not given; 0 would not do, since it is a valid seed.
    long long roads = -1, seed = -1;
    QString out;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option in last place has no value to read, so it fails this test and ends up as an
        // unexpected argument. A repeated option overwrites the earlier value.
        if ((a == QLatin1String("--roads") || a == QLatin1String("--seed")) && i + 1 < args.size()) {
            long long& target = a == QLatin1String("--roads") ? roads : seed;
            const bool ok = a == QLatin1String("--roads") ? ParseCount(args[++i], 1, 1000000, target)
                                                          : ParseCount(args[++i], 0, 4294967295LL, target);
            if (!ok) {
                std::fprintf(stderr, "roadgen: %s %s is out of range\n%s", qPrintable(a), qPrintable(args[i]), kUsage);
                return 2;
            }
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!a.startsWith(QLatin1String("--")) && out.isEmpty()) {
            out = a;
        } else {
            std::fprintf(stderr, "roadgen: unexpected argument %s\n%s", qPrintable(a), kUsage);
            return 2;
        }
    }
    if (roads < 0 || seed < 0 || out.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QFileInfo outInfo(out);
    QString base = outInfo.fileName();
    // The longer suffix is tested first, because a name ending in .road.json also ends in .json.
    // city.road.json gives city.xml, where chopping just .json would give city.road.xml. A name
    // with neither suffix is kept whole.
    if (base.endsWith(QLatin1String(".road.json"))) base.chop(10);
    else if (base.endsWith(QLatin1String(".json"))) base.chop(5);
    const QString xmlName = base + QStringLiteral(".xml");
    const QString xmlPath = outInfo.dir().filePath(xmlName);

    Random rnd(static_cast<uint64_t>(seed));
    // About one road per hectare-square of 100 m: half run roughly east, half north, so they cross.
    const double side = 100.0 * std::sqrt(static_cast<double>(roads)) + 500.0;
    QByteArray xml = "<?xml version=\"1.0\"?>\n<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" "
                     "version=\"1.2\">\n<Alignments>\n";
    QJsonArray roadList;
    for (long long i = 0; i < roads; ++i) {
        const QString name = QStringLiteral("Street %1").arg(i + 1);
        const bool north = i % 2 == 1;
        // The start lies in a square whose side grows with the root of the road count, which keeps
        // the density roughly level: 10000 roads give 10500 m, a single road 600 m.
        const Vec2 start(rnd.Uniform(0, side), rnd.Uniform(0, side));
        // Odd indexes are turned a quarter circle to run north or south. The spread of 0.25
        // radians is about 14 degrees either way, and the last term reverses about half of the
        // roads.
        const double dir = (north ? kPi / 2 : 0.0) + rnd.Uniform(-0.25, 0.25) + (rnd.Below(2) ? kPi : 0.0);
        const std::vector<HorizontalElement> elements = MakeAxis(rnd, start, dir);
        double length = 0;
        for (const HorizontalElement& e : elements) length += e.length();
        // Stations begin at a whole thousand from 0 to 5000, so readers of the files also meet
        // axes that do not start at zero.
        const double startStake = std::round(rnd.Uniform(0, 5)) * 1000.0;
        // The writer returns a complete document per axis; just its alignment is kept, to be
        // collected under the single root opened above.
        xml += AlignmentElement(LandXmlWriter::write(name, startStake, elements));

        // Segments of varied layouts along the whole axis.
        QJsonArray segments;
        const int count = 6 + rnd.Below(3);
        double from = startStake;
        for (int s = 0; s < count; ++s) {
            // Inner bounds are rounded to the millimetre: start 2000, length 1000 and 6 segments
            // put the first at 2166.667. The last takes the exact end of the axis, so rounding
            // neither leaves a gap there nor runs past it.
            const double to = s + 1 == count ? startStake + length : std::round((startStake + length * (s + 1) / count) * 1000.0) / 1000.0;
            const std::vector<Band>& left = kLayouts[rnd.Below(static_cast<int>(kLayouts.size()))];
            // Three times out of four the right side reuses the left layout; otherwise it is drawn
            // again and may still come out the same.
            const std::vector<Band>& right = rnd.Below(4) ? left : kLayouts[rnd.Below(static_cast<int>(kLayouts.size()))];
            // Braced lists are evaluated left to right, so the left widths are drawn before the
            // right ones.
            segments.append(QJsonObject{{QStringLiteral("from"), from},
                                        {QStringLiteral("to"), to},
                                        {QStringLiteral("left"), Side(rnd, left)},
                                        {QStringLiteral("right"), Side(rnd, right)}});
            // The next segment starts at the very value this one ended on, so the segments join
            // without gaps or overlaps.
            from = to;
        }
        roadList.append(QJsonObject{{QStringLiteral("name"), name},
                                    {QStringLiteral("alignment"), name},
                                    {QStringLiteral("segments"), segments}});
    }
    xml += "</Alignments>\n</LandXML>\n";
    // The LandXML file is named without a directory, as both files are written side by side and
    // can be moved together.
    const QJsonObject roadFile{{QStringLiteral("format"), QStringLiteral("trel-road")},
                               {QStringLiteral("version"), 1},
                               {QStringLiteral("landxml"), xmlName},
                               {QStringLiteral("roads"), roadList}};
    // The LandXML goes first, so if it fails no new road file is written that refers to it. Exit
    // code 1 means a failed write, 2 a bad command line.
    if (!WriteFile(xmlPath, xml) || !WriteFile(out, QJsonDocument(roadFile).toJson(QJsonDocument::Compact))) return 1;
    // Errors go to stderr, so after a successful run stdout holds just this one line, with
    // absolute paths.
    std::printf("{\"roads\":%lld,\"seed\":%lld,\"road_file\":\"%s\",\"landxml\":\"%s\"}\n", roads, seed,
                qPrintable(QFileInfo(out).absoluteFilePath()), qPrintable(QFileInfo(xmlPath).absoluteFilePath()));
    return 0;
}
