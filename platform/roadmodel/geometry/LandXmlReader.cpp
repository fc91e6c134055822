#include "LandXmlReader.h"

#include "CappedDevice.h"
#include "NumberText.h"
#include "RegularFile.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>

namespace trel::geo {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxCoordinate = 1e10;
constexpr double kMaxLength = 1e8;
constexpr double kMinRadius = 1e-3;
// Radii above this are straight; files write "INF" or values such as 5.9e300.
constexpr double kInfiniteRadius = 1e100;
// Largest turning of one spiral; bounds the work of every later evaluation.
constexpr double kMaxTurning = 4.0 * kPi;

// The end a file writes and the one computed from the element's own data may
// differ by rounding; beyond this the element is inconsistent.
double endTolerance(double length)
{
    return std::max(0.01, 1e-3 * length);
}

Vec2 unit(Vec2 v)
{
    const double l = v.length();
    return {v.x / l, v.y / l};
}

// A file's linear unit: its length in metres and how messages name it.
struct LinearUnit
{
    const char* name;
    double metres;
    const char* symbol;
};
constexpr LinearUnit kUnits[] = {
    {"meter", 1.0, "m"},         {"millimeter", 1e-3, "mm"},  {"centimeter", 1e-2, "cm"},
    {"kilometer", 1e3, "km"},    {"foot", 0.3048, "ft"},      {"USSurveyFoot", 1200.0 / 3937.0, "US ft"},
    {"inch", 0.0254, "in"},      {"mile", 1609.344, "mi"},
};

QString nameOf(const Alignment& a)
{
    return a.name.isEmpty() ? QStringLiteral("(unnamed)") : a.name;
}

} // namespace

/// The state of one read: the stream, the file name for messages, the first error,
/// the warnings, and the namespace the file's LandXML elements are in.
class LandXmlReader::Parse
{
public:
    Parse(QXmlStreamReader& xml, const QString& source, std::vector<LoadWarning>& warnings,
          const std::atomic<bool>* cancel)
        : m_xml(xml), m_source(source), m_warnings(warnings), m_cancel(cancel)
    {
    }

    bool run(std::vector<Alignment>& out);
    QString error() const { return m_error; }

private:
    struct Where
    {
        qint64 line;
        qint64 column;
    };
    /// Where a file's points were written, to find gaps between elements.
    struct Written
    {
        Vec2 start;
        Vec2 end;
        qint64 line;
    };
    Where here() const { return {m_xml.lineNumber(), m_xml.columnNumber()}; }
    bool fail(Where at, const QString& what);
    bool fail(const QString& what) { return fail(here(), what); }
    void warn(qint64 line, const QString& what) { m_warnings.push_back({what, m_source, line}); }
    bool isLandXml(const QStringRef& ns) const;
    /// The next child element of LandXML's own; extensions in other namespaces are skipped.
    bool next();

    bool readLandXml(std::vector<Alignment>& out);
    void readUnits();
    /// What rounding to the written digits may move two values apart, and never less
    /// than a millimetre.
    double precisionTolerance(double finestStep) const;
    QString length(double v, int decimals) const
    {
        return QStringLiteral("%1 %2").arg(v, 0, 'f', decimals).arg(QLatin1String(m_unit.symbol));
    }
    bool readAlignments(std::vector<Alignment>& out);
    bool readAlignment(Alignment& a);
    bool readStaEquation(std::vector<StationEquation>& equations);
    bool readProfile(Alignment& a);
    bool readCoordGeom(std::vector<HorizontalElement>& elements);
    bool readLine(std::vector<HorizontalElement>& elements);
    bool readCurve(std::vector<HorizontalElement>& elements);
    bool readSpiral(std::vector<HorizontalElement>& elements);
    bool readProfAlign(std::vector<Pvi>& pvis, std::vector<qint64>& lines, QString& why, qint64& whyLine,
                       double& finestStep);
    void checkGaps(const Alignment& a);

    // Parsers that only say what is wrong; the callers decide whether that fails the file.
    bool parseNumber(const QString& element, const QString& attr, double& v, bool required, QString& why,
                     bool nanIsMissing = false, double* step = nullptr) const;
    bool parsePair(const QString& text, double& a, double& b, QString& why, double* stepA = nullptr,
                   double* stepB = nullptr) const;

    bool number(const QString& element, const QString& attr, double& v, bool required, bool nanIsMissing = false);
    bool radius(const QString& element, const QString& attr, double& curvature);
    bool rotation(const QString& element, double& sign, bool required);
    bool point(Vec2& p);
    bool finishPoints(const QString& element, Where at, std::optional<Vec2> start, std::optional<Vec2> end);
    void written(Where at, std::optional<Vec2> start, std::optional<Vec2> end) { m_written.push_back({*start, *end, at.line}); }

    QXmlStreamReader& m_xml;
    QString m_source;
    QString m_error;
    std::vector<LoadWarning>& m_warnings;
    const std::atomic<bool>* m_cancel;
    QString m_ns;
    std::vector<Written> m_written;
    double m_finestCoordinateStep = INFINITY;
    LinearUnit m_unit = kUnits[0];
};

bool LandXmlReader::Parse::fail(Where at, const QString& what)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1:%2:%3: %4").arg(m_source).arg(at.line).arg(at.column).arg(what);
    return false;
}

bool LandXmlReader::Parse::isLandXml(const QStringRef& ns) const
{
    return ns == m_ns || ns.startsWith(QLatin1String("http://www.landxml.org/schema/LandXML-1."));
}

bool LandXmlReader::Parse::next()
{
    while (m_xml.readNextStartElement()) {
        if (isLandXml(m_xml.namespaceUri()))
            return true;
        m_xml.skipCurrentElement();
    }
    return false;
}

bool LandXmlReader::Parse::run(std::vector<Alignment>& out)
{
    while (!m_xml.atEnd()) {
        m_xml.readNext();
        if (!m_xml.isStartElement())
            continue;
        const QStringRef ns = m_xml.namespaceUri();
        if (m_xml.name() != QLatin1String("LandXML"))
            return fail(QStringLiteral("the root element is <%1>, not <LandXML>").arg(m_xml.name()));
        // National profiles (the Finnish "inframodel" one) extend LandXML 1.2 under a namespace of their own.
        if (!ns.isEmpty() && !ns.startsWith(QLatin1String("http://www.landxml.org/schema/LandXML-1."))
            && !ns.contains(QLatin1String("inframodel"), Qt::CaseInsensitive))
            return fail(QStringLiteral("unsupported LandXML namespace \"%1\"").arg(ns));
        m_ns = ns.toString();
        if (!readLandXml(out))
            return false;
        // Anything after the root is for the stream to judge.
        while (!m_xml.atEnd())
            m_xml.readNext();
        break;
    }
    if (m_xml.hasError())
        return fail(m_xml.errorString());
    return true;
}

bool LandXmlReader::Parse::readLandXml(std::vector<Alignment>& out)
{
    while (next()) {
        if (m_xml.name() == QLatin1String("Alignments")) {
            if (!readAlignments(out))
                return false;
        } else if (m_xml.name() == QLatin1String("Units")) {
            readUnits();
        } else {
            m_xml.skipCurrentElement();
        }
    }
    return !m_xml.hasError() || fail(m_xml.errorString());
}

void LandXmlReader::Parse::readUnits()
{
    // Coordinates stay in the file's unit; only tolerances and messages need it.
    while (next()) {
        const QStringRef unit = m_xml.attributes().value(QLatin1String("linearUnit"));
        for (const LinearUnit& u : kUnits) {
            if (unit == QLatin1String(u.name))
                m_unit = u;
        }
        m_xml.skipCurrentElement();
    }
}

double LandXmlReader::Parse::precisionTolerance(double finestStep) const
{
    const double millimetre = 1e-3 / m_unit.metres;
    return std::isfinite(finestStep) ? std::max(millimetre, 2.0 * finestStep) : millimetre;
}

bool LandXmlReader::Parse::readAlignments(std::vector<Alignment>& out)
{
    // Roads find their axis by name: a second of one name would leave them bound to either.
    QHash<QString, qint64> lineOfName;
    while (next()) {
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            return fail(QStringLiteral("cancelled"));
        if (m_xml.name() == QLatin1String("Alignment")) {
            const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
            if (!name.isEmpty()) {
                const auto first = lineOfName.constFind(name);
                if (first != lineOfName.constEnd())
                    return fail(QStringLiteral("a second <Alignment> named \"%1\" (the first is at line %2)")
                                    .arg(name)
                                    .arg(*first));
                lineOfName.insert(name, m_xml.lineNumber());
            }
            Alignment a;
            if (!readAlignment(a))
                return false;
            out.push_back(std::move(a));
        } else {
            m_xml.skipCurrentElement();
        }
    }
    return !m_xml.hasError() || fail(m_xml.errorString());
}

bool LandXmlReader::Parse::readAlignment(Alignment& a)
{
    const Where at = here();
    const QString tag = QStringLiteral("Alignment");
    a.name = m_xml.attributes().value(QLatin1String("name")).toString();
    double staStart = 0.0;
    if (!number(tag, QStringLiteral("staStart"), staStart, false)
        || !number(tag, QStringLiteral("length"), a.declaredLength, false))
        return false;
    std::vector<HorizontalElement> elements;
    std::vector<StationEquation> equations;
    bool haveGeometry = false;
    bool haveProfile = false;
    m_written.clear();
    m_finestCoordinateStep = INFINITY;
    while (next()) {
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("CoordGeom")) {
            haveGeometry = true;
            if (!readCoordGeom(elements))
                return false;
        } else if (name == QLatin1String("StaEquation")) {
            if (!readStaEquation(equations))
                return false;
        } else if (name == QLatin1String("Profile") && !haveProfile) {
            haveProfile = true;
            if (!readProfile(a))
                return false;
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (m_xml.hasError())
        return fail(m_xml.errorString());
    if (!haveGeometry || elements.empty())
        return fail(at, QStringLiteral("<Alignment> \"%1\" has no horizontal geometry").arg(a.name));
    QString why;
    if (!StationEquations::create(std::move(equations), a.equations, why))
        return fail(at, QStringLiteral("<Alignment> \"%1\": %2").arg(a.name, why));
    a.horizontal = HorizontalAlignment(staStart, std::move(elements));
    checkGaps(a);
    return true;
}

bool LandXmlReader::Parse::readStaEquation(std::vector<StationEquation>& equations)
{
    // staAhead and staInternal are what the schema requires; staBack is optional
    // (some write "NaN"), older files give staBack alone.
    const Where at = here();
    const QString tag = QStringLiteral("StaEquation");
    const QString label = QStringLiteral("<StaEquation> %1 (staAhead=\"%2\")")
                              .arg(equations.size() + 1)
                              .arg(m_xml.attributes().value(QLatin1String("staAhead")));
    StationEquation e;
    double internal = NAN;
    double back = NAN;
    if (!number(tag, QStringLiteral("staAhead"), e.ahead, true)
        || !number(tag, QStringLiteral("staInternal"), internal, false, true)
        || !number(tag, QStringLiteral("staBack"), back, false, true))
        return false;
    m_xml.skipCurrentElement();
    if (std::isnan(internal) && std::isnan(back))
        return fail(at, label + QStringLiteral(" gives neither staInternal nor staBack, so it cannot be placed"));
    // The station shown just before the equation is measured in the region so far.
    const StationEquation* previous = equations.empty() ? nullptr : &equations.back();
    if (std::isnan(internal))
        internal = previous ? previous->internal + (back - previous->ahead) : back;
    if (std::isnan(back))
        back = previous ? previous->ahead + (internal - previous->internal) : internal;
    e.internal = internal;
    e.back = back;
    if (previous && !(e.internal > previous->internal))
        return fail(at, QStringLiteral("%1: internal stake %2 does not follow %3")
                            .arg(label)
                            .arg(e.internal, 0, 'f', 6)
                            .arg(previous->internal, 0, 'f', 6));
    equations.push_back(e);
    return true;
}

bool LandXmlReader::Parse::readProfile(Alignment& a)
{
    // A bad profile leaves the alignment without one, and the file loads.
    bool seen = false;
    while (next()) {
        if (m_xml.name() != QLatin1String("ProfAlign") || seen) {
            m_xml.skipCurrentElement();
            continue;
        }
        seen = true;
        const Where at = here();
        std::vector<Pvi> pvis;
        std::vector<qint64> lines;
        QString why;
        qint64 whyLine = at.line;
        double finestStep = INFINITY;
        if (!readProfAlign(pvis, lines, why, whyLine, finestStep))
            return false;
        if (why.isEmpty()) {
            const double tolerance = precisionTolerance(finestStep);
            std::vector<VerticalProfile::Overlap> overlaps;
            if (VerticalProfile::create(std::move(pvis), a.profile, why, tolerance, &overlaps,
                                        QLatin1String(m_unit.symbol))) {
                a.hasProfile = true;
                for (const VerticalProfile::Overlap& o : overlaps)
                    warn(lines[o.pvi], QStringLiteral("alignment \"%1\": the vertical curve at stake %2 overlaps its "
                                                      "neighbour by %3 (within the %4 %5 the file's precision "
                                                      "allows); taken as touching")
                                           .arg(nameOf(a))
                                           .arg(o.stake, 0, 'f', 6)
                                           .arg(length(o.amount, 6))
                                           .arg(tolerance, 0, 'g', 6)
                                           .arg(QLatin1String(m_unit.symbol)));
                continue;
            }
        }
        a.profile = VerticalProfile();
        warn(whyLine, QStringLiteral("alignment \"%1\": profile left out: %2").arg(nameOf(a), why));
    }
    return !m_xml.hasError() || fail(m_xml.errorString());
}

void LandXmlReader::Parse::checkGaps(const Alignment& a)
{
    const double tolerance = precisionTolerance(m_finestCoordinateStep);
    for (std::size_t i = 1; i < m_written.size(); ++i) {
        const double gap = (m_written[i].start - m_written[i - 1].end).length();
        if (gap > tolerance)
            warn(m_written[i].line, QStringLiteral("alignment \"%1\": the element at line %2 starts %3 from where "
                                                   "the one before ends")
                                        .arg(nameOf(a))
                                        .arg(m_written[i].line)
                                        .arg(length(gap, 3)));
    }
}

bool LandXmlReader::Parse::readCoordGeom(std::vector<HorizontalElement>& elements)
{
    while (next()) {
        const QStringRef name = m_xml.name();
        bool ok = true;
        if (name == QLatin1String("Line"))
            ok = readLine(elements);
        else if (name == QLatin1String("Curve"))
            ok = readCurve(elements);
        else if (name == QLatin1String("Spiral"))
            ok = readSpiral(elements);
        else if (name == QLatin1String("Feature"))
            m_xml.skipCurrentElement();
        else
            return fail(QStringLiteral("unsupported geometry <%1> in <CoordGeom>").arg(name));
        if (!ok)
            return false;
    }
    return !m_xml.hasError() || fail(m_xml.errorString());
}

bool LandXmlReader::Parse::parseNumber(const QString& element, const QString& attr, double& v, bool required,
                                       QString& why, bool nanIsMissing, double* step) const
{
    const QStringRef text = m_xml.attributes().value(attr);
    const bool missing = text.isNull() || (nanIsMissing && text.trimmed().compare(QLatin1String("NaN"), Qt::CaseInsensitive) == 0);
    if (missing) {
        if (required) {
            why = QStringLiteral("<%1> lacks the attribute %2").arg(element, attr);
            return false;
        }
        return true;
    }
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > kMaxCoordinate) {
        why = QStringLiteral("<%1> %2=\"%3\" is not a usable number").arg(element, attr, text);
        return false;
    }
    v = d;
    if (step)
        *step = writtenStep(text);
    return true;
}

bool LandXmlReader::Parse::number(const QString& element, const QString& attr, double& v, bool required,
                                  bool nanIsMissing)
{
    QString why;
    return parseNumber(element, attr, v, required, why, nanIsMissing) || fail(why);
}

bool LandXmlReader::Parse::radius(const QString& element, const QString& attr, double& curvature)
{
    const QStringRef text = m_xml.attributes().value(attr).trimmed();
    if (text.isNull() || text.isEmpty())
        return fail(QStringLiteral("<%1> lacks the attribute %2").arg(element, attr));
    if (text.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0) {
        curvature = 0.0;
        return true;
    }
    bool ok = false;
    const double r = text.toDouble(&ok);
    if (!ok || std::isnan(r) || !(r >= kMinRadius))
        return fail(QStringLiteral("<%1> %2=\"%3\" is not a radius").arg(element, attr, text));
    curvature = r >= kInfiniteRadius ? 0.0 : 1.0 / r;
    return true;
}

bool LandXmlReader::Parse::rotation(const QString& element, double& sign, bool required)
{
    const QStringRef rot = m_xml.attributes().value(QLatin1String("rot"));
    if (rot == QLatin1String("ccw"))
        sign = 1.0;
    else if (rot == QLatin1String("cw"))
        sign = -1.0;
    else if (rot.isNull() && required)
        return fail(QStringLiteral("<%1> lacks the attribute rot (cw or ccw)").arg(element));
    else if (!rot.isNull())
        return fail(QStringLiteral("<%1> rot=\"%2\" is neither cw nor ccw").arg(element, rot));
    return true;
}

bool LandXmlReader::Parse::parsePair(const QString& text, double& a, double& b, QString& why, double* stepA,
                                     double* stepB) const
{
    const QVector<QStringRef> words = splitWords(text);
    bool okA = false;
    bool okB = false;
    if (words.size() >= 2) {
        a = words[0].toDouble(&okA);
        b = words[1].toDouble(&okB);
    }
    if (!okA || !okB || !std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > kMaxCoordinate
        || std::fabs(b) > kMaxCoordinate) {
        why = QStringLiteral("\"%1\" is not a pair of numbers").arg(text.left(80));
        return false;
    }
    if (stepA)
        *stepA = writtenStep(words[0]);
    if (stepB)
        *stepB = writtenStep(words[1]);
    return true;
}

bool LandXmlReader::Parse::point(Vec2& p)
{
    const Where at = here();
    const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
    if (m_xml.hasError())
        return fail(m_xml.errorString());
    double northing = 0.0;
    double easting = 0.0;
    double stepN = INFINITY;
    double stepE = INFINITY;
    QString why;
    if (!parsePair(text, northing, easting, why, &stepN, &stepE))
        return fail(at, why);
    m_finestCoordinateStep = std::min({m_finestCoordinateStep, stepN, stepE});
    p = {easting, northing};
    return true;
}

bool LandXmlReader::Parse::readLine(std::vector<HorizontalElement>& elements)
{
    const Where at = here();
    std::optional<Vec2> start;
    std::optional<Vec2> end;
    while (next()) {
        const QStringRef name = m_xml.name();
        Vec2 p;
        if (name == QLatin1String("Start") || name == QLatin1String("End")) {
            const bool isStart = name == QLatin1String("Start");
            if (!point(p))
                return false;
            (isStart ? start : end) = p;
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (!finishPoints(QStringLiteral("Line"), at, start, end))
        return false;
    written(at, start, end);
    const Vec2 d = *end - *start;
    if (d.length() > kMaxLength)
        return fail(at, QStringLiteral("<Line> is longer than %1").arg(kMaxLength));
    if (d.length() > 0.0) // a zero-length line adds nothing to the axis
        elements.push_back(HorizontalElement::line(*start, std::atan2(d.y, d.x), d.length()));
    return true;
}

bool LandXmlReader::Parse::finishPoints(const QString& element, Where at, std::optional<Vec2> start,
                                        std::optional<Vec2> end)
{
    if (m_xml.hasError())
        return fail(m_xml.errorString());
    if (!start)
        return fail(at, QStringLiteral("<%1> lacks <Start>").arg(element));
    if (!end)
        return fail(at, QStringLiteral("<%1> lacks <End>").arg(element));
    return true;
}

bool LandXmlReader::Parse::readCurve(std::vector<HorizontalElement>& elements)
{
    const Where at = here();
    const QString tag = QStringLiteral("Curve");
    double sign = 0.0;
    double lengthAttr = 0.0;
    if (!rotation(tag, sign, false) || !number(tag, QStringLiteral("length"), lengthAttr, false))
        return false;
    std::optional<Vec2> start, end, centre, pi;
    while (next()) {
        const QStringRef name = m_xml.name();
        std::optional<Vec2>* slot = name == QLatin1String("Start")    ? &start
                                    : name == QLatin1String("End")    ? &end
                                    : name == QLatin1String("Center") ? &centre
                                    : name == QLatin1String("PI")     ? &pi
                                                                      : nullptr;
        if (!slot) {
            m_xml.skipCurrentElement();
            continue;
        }
        Vec2 p;
        if (!point(p))
            return false;
        *slot = p;
    }
    if (!finishPoints(tag, at, start, end))
        return false;
    written(at, start, end);
    double r = 0.0;
    double dir = 0.0;
    double sweep = 0.0;
    if (centre) {
        if (sign == 0.0)
            return fail(at, QStringLiteral("<Curve> with a <Center> needs rot=\"cw\" or \"ccw\""));
        const Vec2 r0 = *start - *centre;
        const Vec2 r1 = *end - *centre;
        r = r0.length();
        if (!(r >= kMinRadius))
            return fail(at, QStringLiteral("<Curve> starts at its centre"));
        if (std::fabs(r1.length() - r) > endTolerance(r))
            return fail(at, QStringLiteral("<Curve> start and end lie %1 and %2 from the centre")
                                .arg(r, 0, 'f', 6)
                                .arg(r1.length(), 0, 'f', 6));
        sweep = sign * std::atan2(r0.cross(r1), r0.dot(r1));
        if (sweep < 0.0)
            sweep += 2.0 * kPi;
        if (sweep * r < 1e-9) // start on end: a full circle when the length says so
            sweep = lengthAttr > 0.0 ? std::min(lengthAttr / r, 2.0 * kPi) : 0.0;
        dir = std::atan2(r0.y, r0.x) + sign * 0.5 * kPi;
    } else if (pi) {
        const Vec2 t0 = *pi - *start;
        const Vec2 t1 = *end - *pi;
        if (!(t0.length() > 0.0) || !(t1.length() > 0.0))
            return fail(at, QStringLiteral("<Curve> has its <PI> on an end"));
        const double delta = std::atan2(t0.cross(t1), t0.dot(t1));
        if (std::fabs(delta) < 1e-12)
            return fail(at, QStringLiteral("<Curve> does not turn"));
        if (sign != 0.0 && sign * delta < 0.0)
            return fail(at, QStringLiteral("<Curve> rot disagrees with its <PI>"));
        sign = delta > 0.0 ? 1.0 : -1.0;
        sweep = std::fabs(delta);
        r = t0.length() / std::tan(0.5 * sweep);
        dir = std::atan2(t0.y, t0.x);
    } else {
        return fail(at, QStringLiteral("<Curve> needs a <Center> or a <PI>"));
    }
    const double length = r * sweep;
    if (!(length > 0.0)) // start on end and no length: nothing to add
        return true;
    if (length > kMaxLength || !(r >= kMinRadius))
        return fail(at, QStringLiteral("<Curve> radius %1 or length %2 is out of range").arg(r).arg(length));
    const HorizontalElement e = HorizontalElement::arc(*start, dir, length, sign / r);
    if ((e.end() - *end).length() > endTolerance(length))
        return fail(at, QStringLiteral("<Curve> ends %1 away from its <End>").arg((e.end() - *end).length()));
    elements.push_back(e);
    return true;
}

bool LandXmlReader::Parse::readSpiral(std::vector<HorizontalElement>& elements)
{
    const Where at = here();
    const QString tag = QStringLiteral("Spiral");
    const QStringRef type = m_xml.attributes().value(QLatin1String("spiType"));
    if (!type.isNull() && type != QLatin1String("clothoid"))
        return fail(QStringLiteral("<Spiral> spiType=\"%1\" is not supported; only clothoid").arg(type));
    double sign = 0.0;
    double length = 0.0;
    double k0 = 0.0;
    double k1 = 0.0;
    if (!rotation(tag, sign, true) || !number(tag, QStringLiteral("length"), length, true)
        || !radius(tag, QStringLiteral("radiusStart"), k0) || !radius(tag, QStringLiteral("radiusEnd"), k1))
        return false;
    if (!(length > 0.0) || length > kMaxLength)
        return fail(QStringLiteral("<Spiral> length %1 is out of range").arg(length));
    if (0.5 * (k0 + k1) * length > kMaxTurning)
        return fail(QStringLiteral("<Spiral> turns more than %1 rad").arg(kMaxTurning));
    std::optional<Vec2> start, end, pi;
    while (next()) {
        const QStringRef name = m_xml.name();
        std::optional<Vec2>* slot = name == QLatin1String("Start") ? &start
                                    : name == QLatin1String("End") ? &end
                                    : name == QLatin1String("PI")  ? &pi
                                                                   : nullptr;
        if (!slot) {
            m_xml.skipCurrentElement();
            continue;
        }
        Vec2 p;
        if (!point(p))
            return false;
        *slot = p;
    }
    if (!finishPoints(tag, at, start, end))
        return false;
    written(at, start, end);
    // The tangent at the start points at the PI; without one, follow the previous element.
    double dir = 0.0;
    if (pi && (*pi - *start).length() > 0.0) {
        const Vec2 t = unit(*pi - *start);
        dir = std::atan2(t.y, t.x);
    } else if (!elements.empty()) {
        dir = elements.back().dirAt(elements.back().length());
    } else {
        return fail(at, QStringLiteral("<Spiral> needs a <PI> or a preceding element for its direction"));
    }
    const HorizontalElement e = HorizontalElement::clothoid(*start, dir, length, sign * k0, sign * k1);
    if ((e.end() - *end).length() > endTolerance(length))
        return fail(at, QStringLiteral("<Spiral> ends %1 away from its <End>").arg((e.end() - *end).length()));
    elements.push_back(e);
    return true;
}

bool LandXmlReader::Parse::readProfAlign(std::vector<Pvi>& pvis, std::vector<qint64>& lines, QString& why,
                                         qint64& whyLine, double& finestStep)
{
    // Reads every PVI to its end whatever is wrong in one; only the first problem is kept.
    while (next()) {
        const QStringRef name = m_xml.name();
        const qint64 line = m_xml.lineNumber();
        Pvi v;
        const QString tag = name.toString();
        QString problem;
        double lengthStep = INFINITY;
        double outStep = INFINITY;
        bool ok = true;
        if (name == QLatin1String("PVI")) {
            v.curve = Pvi::Curve::None;
        } else if (name == QLatin1String("ParaCurve")) {
            v.curve = Pvi::Curve::Parabola;
            ok = parseNumber(tag, QStringLiteral("length"), v.lengthIn, true, problem, false, &lengthStep);
            v.lengthIn = v.lengthOut = 0.5 * v.lengthIn;
        } else if (name == QLatin1String("UnsymParaCurve")) {
            v.curve = Pvi::Curve::Parabola;
            ok = parseNumber(tag, QStringLiteral("lengthIn"), v.lengthIn, true, problem, false, &lengthStep)
                 && parseNumber(tag, QStringLiteral("lengthOut"), v.lengthOut, true, problem, false, &outStep);
        } else if (name == QLatin1String("CircCurve")) {
            v.curve = Pvi::Curve::Circle;
            ok = parseNumber(tag, QStringLiteral("radius"), v.radius, false, problem)
                 && parseNumber(tag, QStringLiteral("length"), v.lengthIn, false, problem, false, &lengthStep);
        } else {
            m_xml.skipCurrentElement();
            continue;
        }
        const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        double stakeStep = INFINITY;
        ok = ok && parsePair(text, v.stake, v.elevation, problem, &stakeStep);
        if (!ok) {
            if (why.isEmpty()) {
                why = problem;
                whyLine = line;
            }
            continue;
        }
        finestStep = std::min({finestStep, stakeStep, lengthStep, outStep});
        pvis.push_back(v);
        lines.push_back(line);
    }
    return !m_xml.hasError() || fail(m_xml.errorString());
}

bool LandXmlReader::readFile(const QString& path, qint64 maxBytes)
{
    m_alignments.clear();
    m_warnings.clear();
    m_error.clear();
    QFile file;
    if (!OpenRegularFile(file, path, m_error))
        return false;
    // Streamed through a cap, so a device or a huge file costs no memory.
    CappedDevice capped(file, maxBytes);
    QXmlStreamReader xml(&capped);
    const bool ok = read(xml, path);
    if (capped.exceeded()) {
        m_alignments.clear();
        m_warnings.clear();
        m_error = QStringLiteral("%1: the file is larger than %2 bytes, the most a LandXML file may have")
                      .arg(path)
                      .arg(maxBytes);
        return false;
    }
    return ok;
}

bool LandXmlReader::readData(const QByteArray& data, const QString& sourceName)
{
    QXmlStreamReader xml(data);
    return read(xml, sourceName);
}

bool LandXmlReader::read(QXmlStreamReader& xml, const QString& sourceName)
{
    m_alignments.clear();
    m_warnings.clear();
    m_error.clear();
    std::vector<LoadWarning> warnings;
    Parse parse(xml, sourceName, warnings, m_cancel);
    std::vector<Alignment> result;
    if (!parse.run(result)) {
        m_error = parse.error();
        return false;
    }
    if (result.empty()) {
        m_error = QStringLiteral("%1: no <Alignment> found").arg(sourceName);
        return false;
    }
    m_alignments = std::move(result);
    m_warnings = std::move(warnings);
    return true;
}

const Alignment* LandXmlReader::find(const QString& name) const
{
    for (const Alignment& a : m_alignments) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

} // namespace trel::geo
