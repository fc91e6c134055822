// The horizontal elements (Line, Curve, Spiral) and the numbers and points they are written with.
#include "LandXmlParse.h"

namespace trel::geo {

using namespace landxml;

// Reads one attribute of the current start tag. A missing optional attribute returns true and
// leaves v and step untouched, so callers must preset them. On a bad value only why is filled;
// number() turns that into a failure.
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

// Turns a radius into an unsigned curvature, so a straight end is a plain 0 and needs no infinite
// value: a radius of 200 gives 0.005, INF gives 0. The sign comes from rotation().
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

// Gives +1 for ccw and -1 for cw, matching HorizontalElement, where positive curvature turns left.
// If rot is absent and not required, sign keeps the caller's value; readCurve presets 0 to
// recognise that case.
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

// Takes the first two words and ignores any after them, so a third value such as a height does no
// harm. a and b may already be overwritten when this returns false, so use them only on success.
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
    // The finest step is kept across all points read, while m_lastPointStep holds the coarser axis
    // of this point alone; readCurve must pick it up before the next call overwrites it.
    m_finestCoordinateStep = std::min({m_finestCoordinateStep, stepN, stepE});
    m_lastPointStep = std::max(stepN, stepE);
    // The text gives northing first, but x is east and y is north in Vec2, so the two are swapped:
    // "5000 300" becomes x = 300, y = 5000.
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
    // Checked first, because a document that breaks off inside the element also leaves points
    // unset, and the XML error is then the real cause.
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
    // Copied now because the reader drops the attributes once it moves on to the children, and
    // checkCurveAttributes needs them at the end.
    const QXmlStreamAttributes attributes = m_xml.attributes();
    const QString tag = QStringLiteral("Curve");
    double coarsestStep = 0.0;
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
        coarsestStep = std::max(coarsestStep, m_lastPointStep);
        *slot = p;
    }
    if (!finishPoints(tag, at, start, end))
        return false;
    written(at, start, end);
    double r = 0.0;
    double dir = 0.0;
    double sweep = 0.0;
    // With both a centre and a PI present the centre wins, and the PI only counts towards
    // coarsestStep.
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
        // atan2 gives the signed angle between the radii; multiplying by sign measures it along
        // the direction of travel, and a negative result means the long way round. From a radius
        // due east to one due north, ccw sweeps pi/2 and cw sweeps 3 pi/2.
        sweep = sign * std::atan2(r0.cross(r1), r0.dot(r1));
        if (sweep < 0.0)
            sweep += 2.0 * kPi;
        // Without a positive length the sweep becomes 0 and the curve is skipped below. With r =
        // 50 and length 314.16 the quotient 6.2832 is capped at 2 pi, so a rounded length cannot
        // overrun the circle.
        if (sweep * r < 1e-9) // start on end: a full circle when the length says so
            sweep = lengthAttr > 0.0 ? std::min(lengthAttr / r, 2.0 * kPi) : 0.0;
        dir = std::atan2(r0.y, r0.x) + sign * 0.5 * kPi;
    } else if (pi) {
        const Vec2 t0 = *pi - *start;
        const Vec2 t1 = *end - *pi;
        if (!(t0.length() > 0.0) || !(t1.length() > 0.0))
            return fail(at, QStringLiteral("<Curve> has its <PI> on an end"));
        // The deflection between the two tangents equals the angle the arc turns. Start (0, 0), PI
        // (100, 0) and End (100, 100) give delta = pi/2, r = 100 / tan(pi/4) = 100 and a left
        // turn.
        const double delta = std::atan2(t0.cross(t1), t0.dot(t1));
        if (std::fabs(delta) < 1e-12)
            return fail(at, QStringLiteral("<Curve> does not turn"));
        if (sign != 0.0 && sign * delta < 0.0)
            return fail(at, QStringLiteral("<Curve> rot disagrees with its <PI>"));
        sign = delta > 0.0 ? 1.0 : -1.0;
        sweep = std::fabs(delta);
        // Only the first tangent sets the radius. If the second differs in length, the arc misses
        // its End, and the end test below rejects it once the gap exceeds endTolerance.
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
    checkCurveAttributes(attributes, at, r, sweep, centre ? "<Center>" : "<PI>", coarsestStep);
    elements.push_back(e);
    return true;
}

void LandXmlReader::Parse::checkCurveAttributes(const QXmlStreamAttributes& attributes, Where at, double r,
                                                double sweep, const char* middle, double pointStep)
{
    // What the file also says of the curve, against what its points make of it. Near a half
    // turn the tangent and the external grow without bound, and so does their rounding.
    const double half = 0.5 * sweep;
    // The floor keeps the division finite at a half turn, where the cosine reaches 0, and limits
    // steep to 1e6. A quarter turn has a squared cosine of 0.5, so steep is 2 and the tangent is
    // allowed 4 times the points' tolerance.
    const double steep = 1.0 / std::max(1e-6, std::cos(half) * std::cos(half));
    const struct
    {
        const char* name;
        double value;
        double amplification;
    } given[] = {
        {"radius", r, 2.0},
        {"length", r * sweep, 2.0 + sweep},
        {"chord", 2.0 * r * std::sin(half), 2.0},
        {"tangent", r * std::tan(half), 2.0 + steep},
        {"external", r * (1.0 / std::cos(half) - 1.0), 2.0 + steep},
        {"midOrd", r * (1.0 - std::cos(half)), 2.0},
    };
    for (const auto& g : given) {
        const QStringRef text = attributes.value(QLatin1String(g.name)).trimmed();
        if (text.isNull() || text.isEmpty())
            continue;
        bool ok = false;
        const double v = text.toDouble(&ok);
        const QString said = QStringLiteral("<Curve> %1=\"%2\"").arg(QLatin1String(g.name), text);
        const QString made = QStringLiteral("<Start>, %1 and <End>").arg(QLatin1String(middle));
        const QString give = length(g.value, 3);
        if (!ok || std::isnan(v)) {
            warn(at.line, QStringLiteral("%1 is not a number; its %2 give %3").arg(said, made, give));
            continue;
        }
        if (!std::isfinite(g.value) || g.value > kMaxLength)
            continue; // a half turn's tangent: nothing to hold the file to
        // The largest allowance wins: the points' rounding carried through the formula, half a
        // step of the attribute's own written digits, or a relative 1e-9, which is 1e-6 for a
        // length of 1000.
        const double tolerance = std::max({precisionTolerance(pointStep) * g.amplification,
                                           0.5 * writtenStep(text), 1e-9 * std::fabs(g.value)});
        if (!(std::fabs(v - g.value) <= tolerance))
            warn(at.line, QStringLiteral("%1 disagrees with its %2, which give %3").arg(said, made, give));
    }
}

bool LandXmlReader::Parse::readSpiral(std::vector<HorizontalElement>& elements)
{
    const Where at = here();
    const QString tag = QStringLiteral("Spiral");
    const QStringRef type = m_xml.attributes().value(QLatin1String("spiType"));
    // A spiral without spiType is taken as a clothoid.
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
    // Curvature runs linearly, so the turning is the mean curvature times the length. Both
    // curvatures are still unsigned here and cannot cancel. From INF to radius 200 over a length
    // of 100 this is 0.5 * 0.005 * 100 = 0.25 rad.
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
    // A PI lying on the start gives no direction, so it is treated like a missing one.
    if (pi && (*pi - *start).length() > 0.0) {
        const Vec2 t = unit(*pi - *start);
        dir = std::atan2(t.y, t.x);
    } else if (!elements.empty()) {
        // The heading at the end of the last element added; a zero-length line adds none, so it
        // has no influence here.
        dir = elements.back().dirAt(elements.back().length());
    } else {
        return fail(at, QStringLiteral("<Spiral> needs a <PI> or a preceding element for its direction"));
    }
    // One sign for both ends bends the whole spiral to one side. Equal radii yield an arc, and two
    // INF ends a line.
    const HorizontalElement e = HorizontalElement::clothoid(*start, dir, length, sign * k0, sign * k1);
    // The computed end follows from direction, length and curvatures without using the written
    // End, so a mismatch in any of them shows up here, including a direction taken over from the
    // previous element.
    if ((e.end() - *end).length() > endTolerance(length))
        return fail(at, QStringLiteral("<Spiral> ends %1 away from its <End>").arg((e.end() - *end).length()));
    elements.push_back(e);
    return true;
}

} // namespace trel::geo
