// roadprobe: answers stake and projection queries on a LandXML alignment, one JSON
// object per line.
#include "LandXmlReader.h"
#include "StakeText.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace trel::geo;

namespace {

// Goes to stdout with exit code 0 for --help, and to stderr with exit code 2 when the command line
// is wrong.
const char* const kUsage =
    "usage: roadprobe FILE.xml [--alignment NAME] [--at STAKE]... [--project X,Y]...\n"
    "  --at STAKE     point, direction and design elevation at a stake (1234.5 or K1+234.5)\n"
    "  --project X,Y  stake and signed offset (positive right of increasing stake) of a point\n"
    "  with neither: the alignment's name, start stake, length and element count\n"
    "  load warnings come first, as {\"warning\":...,\"file\":...,\"line\":...}\n";

// Shortest text that reads back as the same double.
std::string num(double v)
{
    // to_chars writes no terminating NUL, so the string is built from the range up to r.ptr. The
    // longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Works on the UTF-8 bytes of s and adds the surrounding quotes itself. Bytes of non-ASCII
// characters pass through unescaped.
std::string jsonString(const QString& s)
{
    std::string out = "\"";
    for (const char c : s.toStdString()) {
        if (c == '"' || c == '\\') {
            // The unsigned cast in the next test matters where char is signed: a UTF-8 byte of
            // 0x80 or more would be negative there and be taken for a control character.
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The text stays unparsed until answer() runs, so a malformed query fails alone and the others
// still get their lines.
struct Query
{
    bool project = false;
    QString text;
};

bool parsePoint(const QString& text, Vec2& p)
{
    const QStringList parts = text.split(QLatin1Char(','));
    bool okX = false;
    bool okY = false;
    if (parts.size() == 2) {
        p.x = parts[0].trimmed().toDouble(&okX);
        p.y = parts[1].trimmed().toDouble(&okY);
    }
    return okX && okY && p.isFinite();
}

// Prints one JSON line to stdout and returns true, or prints a message to stderr and returns
// false, so stdout never carries a partial answer.
bool answer(const Alignment& a, const Query& q)
{
    if (!q.project) {
        double stake = 0.0;
        Vec2 p;
        double dir = 0.0;
        if (!StakeText::parse(q.text, stake)) {
            std::fprintf(stderr, "roadprobe: --at %s: not a stake\n", qPrintable(q.text));
            return false;
        }
        if (!a.horizontal.pointAtStake(stake, p, dir)) {
            std::fprintf(stderr, "roadprobe: --at %s: outside the alignment (%s to %s)\n", qPrintable(q.text),
                         num(a.horizontal.startStake()).c_str(), num(a.horizontal.endStake()).c_str());
            return false;
        }
        // Passing the angle through sine and cosine wraps it into -pi to pi: 4.712 comes out as
        // about -1.571.
        std::string line = "{\"stake\":" + num(stake) + ",\"x\":" + num(p.x) + ",\"y\":" + num(p.y)
                           + ",\"dir\":" + num(std::atan2(std::sin(dir), std::cos(dir)));
        // A missing elevation is not a failure: the line is printed without "z" and the query
        // still counts as answered.
        double z = 0.0;
        if (a.hasProfile && a.profile.elevationAt(stake, z))
            line += ",\"z\":" + num(z);
        std::printf("%s}\n", line.c_str());
        return true;
    }
    Vec2 p;
    if (!parsePoint(q.text, p)) {
        std::fprintf(stderr, "roadprobe: --project %s: expected X,Y\n", qPrintable(q.text));
        return false;
    }
    // Checked before project() is called; a coordinate exactly at the limit is accepted.
    if (std::fabs(p.x) > HorizontalAlignment::kMaxCoordinate || std::fabs(p.y) > HorizontalAlignment::kMaxCoordinate) {
        std::fprintf(stderr, "roadprobe: --project %s: coordinates beyond %s are outside any model\n",
                     qPrintable(q.text), num(HorizontalAlignment::kMaxCoordinate).c_str());
        return false;
    }
    const HorizontalAlignment::Projection r = a.horizontal.project(p);
    if (!r.ok) {
        std::fprintf(stderr, "roadprobe: --project %s: cannot project\n", qPrintable(q.text));
        return false;
    }
    std::printf("{\"x\":%s,\"y\":%s,\"stake\":%s,\"offset\":%s,\"left\":%s}\n", num(p.x).c_str(),
                num(p.y).c_str(), num(r.stake).c_str(), num(r.offset).c_str(), r.left() ? "true" : "false");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QString file;
    QString alignmentName;
    bool haveName = false;
    std::vector<Query> queries;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tested once here so that each argv[++i] below stays within the arguments. The value is
        // taken as it stands, even if it looks like an option.
        const bool takesValue = arg == "--alignment" || arg == "--at" || arg == "--project";
        if (takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "roadprobe: %s needs a value\n%s", arg.c_str(), kUsage);
            return 2;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--alignment") {
            alignmentName = QString::fromLocal8Bit(argv[++i]);
            haveName = true;
        } else if (arg == "--at" || arg == "--project") {
            queries.push_back({arg == "--project", QString::fromLocal8Bit(argv[++i])});
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            // Only a double dash marks an unknown option; "-x" falls through and is taken as the
            // file name.
            std::fprintf(stderr, "roadprobe: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        } else if (file.isEmpty()) {
            file = QString::fromLocal8Bit(argv[i]);
        } else {
            std::fprintf(stderr, "roadprobe: more than one file given\n%s", kUsage);
            return 2;
        }
    }
    if (file.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    LandXmlReader reader;
    if (!reader.readFile(file)) {
        std::fprintf(stderr, "roadprobe: %s\n", qPrintable(reader.errorString()));
        return 1;
    }
    // What the load mended or left out comes first, one JSON line each.
    for (const LoadWarning& w : reader.warnings())
        std::printf("{\"warning\":%s,\"file\":%s,\"line\":%lld}\n", jsonString(w.message).c_str(),
                    jsonString(w.file).c_str(), static_cast<long long>(w.line));
    // haveName, not an empty name, decides the choice, so an explicit empty --alignment is still
    // looked up. front() needs at least one alignment after a successful read.
    const Alignment* a = haveName ? reader.find(alignmentName) : &reader.alignments().front();
    if (!a) {
        std::fprintf(stderr, "roadprobe: %s has no alignment named \"%s\"\n", qPrintable(file),
                     qPrintable(alignmentName));
        return 1;
    }
    if (queries.empty()) {
        std::printf("{\"name\":%s,\"startStake\":%s,\"length\":%s,\"elements\":%d}\n",
                    jsonString(a->name).c_str(), num(a->horizontal.startStake()).c_str(),
                    num(a->horizontal.length()).c_str(), a->horizontal.elementCount());
        return 0;
    }
    // answer() stands left of && so that it runs for every query, even after one has failed; a
    // single failure makes the exit code 1.
    bool allOk = true;
    for (const Query& q : queries)
        allOk = answer(*a, q) && allOk;
    return allOk ? 0 : 1;
}
