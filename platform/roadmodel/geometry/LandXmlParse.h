#pragma once
// What the LandXML reader's parts share: limits, units, and the state of one read.
#include "LandXmlReader.h"
#include "NumberText.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace trel::geo {

namespace landxml {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kMaxCoordinate = 1e10;
inline constexpr double kMaxLength = 1e8;
inline constexpr double kMinRadius = 1e-3;
// Radii above this are straight; files write "INF" or values such as 5.9e300.
inline constexpr double kInfiniteRadius = 1e100;
// Largest turning of one spiral; bounds the work of every later evaluation.
inline constexpr double kMaxTurning = 4.0 * kPi;

// The end a file writes and the one computed from the element's own data may
// differ by rounding; beyond this the element is inconsistent.
inline double endTolerance(double length)
{
    return std::max(0.01, 1e-3 * length);
}

inline Vec2 unit(Vec2 v)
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
inline constexpr LinearUnit kUnits[] = {
    {"meter", 1.0, "m"},         {"millimeter", 1e-3, "mm"},  {"centimeter", 1e-2, "cm"},
    {"kilometer", 1e3, "km"},    {"foot", 0.3048, "ft"},      {"USSurveyFoot", 1200.0 / 3937.0, "US ft"},
    {"inch", 0.0254, "in"},      {"mile", 1609.344, "mi"},
};

inline QString nameOf(const Alignment& a)
{
    return a.name.isEmpty() ? QStringLiteral("(unnamed)") : a.name;
}

} // namespace landxml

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

    struct Where
    {
        qint64 line;
        qint64 column;
    };
    /// An alignment's name and where its element starts.
    struct Named
    {
        QString name;
        Where at;
    };

    bool run(std::vector<Alignment>& out);
    QString error() const { return m_error; }
    /// For a piece of a file: its lines come after `lineOffset` lines of the file, and its
    /// lengths are in the unit the file's head gave.
    void continueFrom(qint64 lineOffset, const landxml::LinearUnit& unit)
    {
        m_lineOffset = lineOffset;
        m_unit = unit;
    }
    const landxml::LinearUnit& linearUnit() const { return m_unit; }
    /// The named alignments read, in file order.
    const std::vector<Named>& named() const { return m_named; }

private:
    /// Where a file's points were written, to find gaps between elements.
    struct Written
    {
        Vec2 start;
        Vec2 end;
        qint64 line;
    };
    Where here() const { return {m_xml.lineNumber() + m_lineOffset, m_xml.columnNumber()}; }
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
    /// Warns of each of a curve's radius, length, chord, tangent, external and midOrd that
    /// disagrees with what its points give beyond the rounding the file's digits allow.
    void checkCurveAttributes(const QXmlStreamAttributes& attributes, Where at, double r, double sweep,
                              const char* middle, double pointStep);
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
    double m_lastPointStep = 0.0; // the coarser of the last point's two steps
    landxml::LinearUnit m_unit = landxml::kUnits[0];
    qint64 m_lineOffset = 0;
    std::vector<Named> m_named;
};

} // namespace trel::geo
