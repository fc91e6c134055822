// The document's structure: root, units, alignments, station equations, profiles.
#include "LandXmlParse.h"

#include <QHash>

namespace trel::geo {

using namespace landxml;

// Walks a LandXML stream by recursive descent and turns it into alignments with their equations,
// horizontal elements and profile. Control runs from run() through readLandXml() and
// readAlignments() to readAlignment(), and each loop over next() handles the children of one
// element. Handlers must leave the stream at their own end tag, or the caller's loop loses its
// level. next() returns false both at an end tag and on a stream error, so loops are followed by a
// hasError() check. Failures end the read through fail(), which keeps the first message and
// returns false, while warn() records a problem and lets it go on.
bool LandXmlReader::Parse::fail(Where at, const QString& what)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1:%2:%3: %4").arg(m_source).arg(at.line).arg(at.column).arg(what);
    return false;
}

bool LandXmlReader::Parse::isLandXml(const QStringRef& ns) const
{
    // Elements count if they share the root's namespace or lie in a LandXML 1.x one, so a file
    // whose root has a namespace of its own may still hold standard elements. With a root in no
    // namespace, m_ns is empty and elements in no namespace match.
    return ns == m_ns || ns.startsWith(QLatin1String("http://www.landxml.org/schema/LandXML-1."));
}

bool LandXmlReader::Parse::next()
{
    while (m_xml.readNextStartElement()) {
        if (isLandXml(m_xml.namespaceUri()))
            return true;
        // Skipping takes the whole foreign subtree, so a foreign element's children are not
        // mistaken for children of the current one.
        m_xml.skipCurrentElement();
    }
    return false;
}

bool LandXmlReader::Parse::run(std::vector<Alignment>& out)
{
    while (!m_xml.atEnd()) {
        m_xml.readNext();
        // Passes over the declaration, comments and other tokens before the root.
        if (!m_xml.isStartElement())
            continue;
        const QStringRef ns = m_xml.namespaceUri();
        if (m_xml.name() != QLatin1String("LandXML"))
            return fail(QStringLiteral("the root element is <%1>, not <LandXML>").arg(m_xml.name()));
        // National profiles (the Finnish "inframodel" one) extend LandXML 1.2 under a namespace of their own.
        if (!ns.isEmpty() && !ns.startsWith(QLatin1String("http://www.landxml.org/schema/LandXML-1."))
            && !ns.contains(QLatin1String("inframodel"), Qt::CaseInsensitive))
            return fail(QStringLiteral("unsupported LandXML namespace \"%1\"").arg(ns));
        // Must be set before readLandXml(), because next() compares the namespace of each child
        // with it. The copy is needed as the reference lasts only until the stream moves on.
        m_ns = ns.toString();
        if (!readLandXml(out))
            return false;
        // Anything after the root is for the stream to judge.
        while (!m_xml.atEnd())
            m_xml.readNext();
        break;
    }
    // Also catches input that ends with no root element, which the stream reports as an error of
    // its own.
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
            // Returns nothing: an XML error inside ends this loop too and is reported by the check
            // after it.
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
            // The match is exact and case-sensitive. A unit not in the table, or none at all,
            // leaves m_unit as it was, which is metres unless continueFrom() set another.
            if (unit == QLatin1String(u.name))
                m_unit = u;
        }
        m_xml.skipCurrentElement();
    }
}

double LandXmlReader::Parse::precisionTolerance(double finestStep) const
{
    // A millimetre expressed in the file's unit: for feet, 0.001 / 0.3048 is about 0.00328.
    const double millimetre = 1e-3 / m_unit.metres;
    // INFINITY means no written step is known, and then the millimetre alone counts. In metres, a
    // step of 0.01 gives 0.02, while a step of 0.0001 gives 0.0002 and is raised to 0.001.
    return std::isfinite(finestStep) ? std::max(millimetre, 2.0 * finestStep) : millimetre;
}

bool LandXmlReader::Parse::readAlignments(std::vector<Alignment>& out)
{
    // Roads find their axis by name: a second of one name would leave them bound to either.
    QHash<QString, qint64> lineOfName;
    while (next()) {
        // Polled once per child of <Alignments>, so an alignment already begun is not interrupted
        // from here. Relaxed order is enough because the flag guards no other data.
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            return fail(QStringLiteral("cancelled"));
        if (m_xml.name() == QLatin1String("Alignment")) {
            const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
            // Unnamed alignments are left out of the duplicate check, so a file may hold several.
            if (!name.isEmpty()) {
                const auto first = lineOfName.constFind(name);
                if (first != lineOfName.constEnd())
                    return fail(QStringLiteral("a second <Alignment> named \"%1\" (the first is at line %2)")
                                    .arg(name)
                                    .arg(*first));
                lineOfName.insert(name, here().line);
                // here() has to be taken before readAlignment() moves the stream. readInPieces()
                // uses this list to find a name repeated in two pieces, which lineOfName cannot
                // see as it covers one parse only.
                m_named.push_back({name, here()});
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
    // Kept for errors found after the children are read, when here() would point at the end of the
    // element.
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
    // Both members outlive one alignment. Without this reset checkGaps() would compare the first
    // element here with the last one of the previous alignment, under that alignment's precision.
    m_written.clear();
    m_finestCoordinateStep = INFINITY;
    while (next()) {
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("CoordGeom")) {
            haveGeometry = true;
            // Several <CoordGeom> elements add to the same list and so form one axis.
            if (!readCoordGeom(elements))
                return false;
        } else if (name == QLatin1String("StaEquation")) {
            if (!readStaEquation(equations))
                return false;
        } else if (name == QLatin1String("Profile") && !haveProfile) {
            // Set before reading, so a later <Profile> is skipped even when this one is left out
            // as bad.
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
    // Done after the loop, so the equations may stand anywhere among the alignment's children.
    // Unlike a bad profile, a bad set of equations fails the file.
    if (!StationEquations::create(std::move(equations), a.equations, why))
        return fail(at, QStringLiteral("<Alignment> \"%1\": %2").arg(a.name, why));
    a.horizontal = HorizontalAlignment(staStart, std::move(elements));
    // Must run before the next alignment clears m_written. It only warns.
    checkGaps(a);
    return true;
}

bool LandXmlReader::Parse::readStaEquation(std::vector<StationEquation>& equations)
{
    // staAhead and staInternal are what the schema requires; staBack is optional
    // (some write "NaN"), older files give staBack alone.
    const Where at = here();
    const QString tag = QStringLiteral("StaEquation");
    // Built while the stream is still on the start tag, since skipCurrentElement() below loses the
    // attributes.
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
    // Distance along the axis equals distance in shown stations within one region. With the
    // previous equation at internal 1000 and ahead 2000, a staBack of 2500 gives 1000 + (2500 -
    // 2000) = 1500. Before the first equation the two are the same.
    if (std::isnan(internal))
        internal = previous ? previous->internal + (back - previous->ahead) : back;
    // The inverse of the step above: internal 1500 after that same equation gives back 2000 +
    // (1500 - 1000) = 2500.
    if (std::isnan(back))
        back = previous ? previous->ahead + (internal - previous->internal) : internal;
    e.internal = internal;
    e.back = back;
    // Internal stakes must strictly increase, so an equal one is refused too. Written as a negated
    // comparison, the test also refuses NaN.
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
        // Only the first <ProfAlign> is used; the rest are skipped so that the stream still
        // reaches the end of <Profile>.
        if (m_xml.name() != QLatin1String("ProfAlign") || seen) {
            m_xml.skipCurrentElement();
            continue;
        }
        seen = true;
        const Where at = here();
        std::vector<Pvi> pvis;
        std::vector<qint64> lines;
        QString why;
        // Stands for problems of the profile as a whole; readProfAlign() replaces it with the line
        // of the first bad PVI.
        qint64 whyLine = at.line;
        double finestStep = INFINITY;
        // False here means the XML itself is broken, which fails the file. Bad values come back in
        // why instead.
        if (!readProfAlign(pvis, lines, why, whyLine, finestStep))
            return false;
        // One bad PVI is enough to drop the whole profile, as leaving out just that point would
        // change the grade line.
        if (why.isEmpty()) {
            const double tolerance = precisionTolerance(finestStep);
            std::vector<VerticalProfile::Overlap> overlaps;
            if (VerticalProfile::create(std::move(pvis), a.profile, why, tolerance, &overlaps,
                                        QLatin1String(m_unit.symbol))) {
                a.hasProfile = true;
                // pvis has been moved away by now, so the line of each overlap comes from lines,
                // which readProfAlign() fills in step with it.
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
        // Clears whatever a failed create() may have left, so the profile agrees with hasProfile,
        // which is still false.
        a.profile = VerticalProfile();
        warn(whyLine, QStringLiteral("alignment \"%1\": profile left out: %2").arg(nameOf(a), why));
    }
    return !m_xml.hasError() || fail(m_xml.errorString());
}

void LandXmlReader::Parse::checkGaps(const Alignment& a)
{
    const double tolerance = precisionTolerance(m_finestCoordinateStep);
    // Starting at 1 pairs each element with the one before, and does nothing for an empty list or
    // a single element.
    for (std::size_t i = 1; i < m_written.size(); ++i) {
        // Straight distance between the written points. In metres with coordinates to 0.001 the
        // tolerance is 0.002, so an end at (100, 0) and a start at (100, 0.005) give a warning.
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
    // A spiral's length is held to the stations written at its start and at the next element's.
    struct Spiral
    {
        double station;
        double step; // what the rounding of its station and length may hide
        double length;
        QString lengthText;
        qint64 line;
    };
    std::optional<Spiral> spiral;
    while (next()) {
        const QStringRef name = m_xml.name();
        // Attributes are copied out before the element is read, because the readers below move the
        // stream past the start tag.
        const QString stationText = m_xml.attributes().value(QLatin1String("staStart")).trimmed().toString();
        const QString lengthText = m_xml.attributes().value(QLatin1String("length")).trimmed().toString();
        const qint64 line = here().line;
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
        bool hasStation = false;
        const double station = stationText.toDouble(&hasStation);
        hasStation = hasStation && std::isfinite(station);
        if (spiral && hasStation) {
            // The floor is a millimetre; coarser digits widen it by half a step for each of the
            // three rounded values. A spiral at station 100 with length 50 and the next element at
            // 150.2 is off by 0.2, and warned of if that exceeds the tolerance.
            const double tolerance = std::max(precisionTolerance(INFINITY),
                                              spiral->step + 0.5 * writtenStep(QStringRef(&stationText)));
            if (std::fabs(station - spiral->station - spiral->length) > tolerance)
                warn(spiral->line, QStringLiteral("<Spiral> length=\"%1\" disagrees with its stations: it starts at "
                                                  "%2 and the next element at %3")
                                       .arg(spiral->lengthText)
                                       .arg(spiral->station, 0, 'f', 3)
                                       .arg(station, 0, 'f', 3));
        }
        // Only the very next child is compared with a spiral. One without a usable station, even a
        // skipped <Feature>, ends the check without a warning.
        spiral.reset();
        if (name == QLatin1String("Spiral") && hasStation && !elements.empty())
            spiral = Spiral{station,
                            0.5 * (writtenStep(QStringRef(&stationText)) + writtenStep(QStringRef(&lengthText))),
                            elements.back().length(), lengthText, line};
    }
    return !m_xml.hasError() || fail(m_xml.errorString());
}

bool LandXmlReader::Parse::readProfAlign(std::vector<Pvi>& pvis, std::vector<qint64>& lines, QString& why,
                                         qint64& whyLine, double& finestStep)
{
    // Reads every PVI to its end whatever is wrong in one; only the first problem is kept.
    while (next()) {
        const QStringRef name = m_xml.name();
        const qint64 line = here().line;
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
            // The length spans the whole curve, centred on the PVI: 200 becomes 100 on each side.
            v.lengthIn = v.lengthOut = 0.5 * v.lengthIn;
        } else if (name == QLatin1String("UnsymParaCurve")) {
            v.curve = Pvi::Curve::Parabola;
            ok = parseNumber(tag, QStringLiteral("lengthIn"), v.lengthIn, true, problem, false, &lengthStep)
                 && parseNumber(tag, QStringLiteral("lengthOut"), v.lengthOut, true, problem, false, &outStep);
        } else if (name == QLatin1String("CircCurve")) {
            v.curve = Pvi::Curve::Circle;
            // The radius passes no step, since finestStep gathers only the precision of stakes and
            // lengths.
            ok = parseNumber(tag, QStringLiteral("radius"), v.radius, false, problem)
                 && parseNumber(tag, QStringLiteral("length"), v.lengthIn, false, problem, false, &lengthStep);
        } else {
            m_xml.skipCurrentElement();
            continue;
        }
        // Read even when an attribute was bad, so the stream ends at this element's end tag and
        // the loop can go on. Text inside child elements is left out.
        const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        double stakeStep = INFINITY;
        // Skipped after a bad attribute, so problem keeps the first cause.
        ok = ok && parsePair(text, v.stake, v.elevation, problem, &stakeStep);
        if (!ok) {
            if (why.isEmpty()) {
                why = problem;
                whyLine = line;
            }
            continue;
        }
        // Values without a known step stay at INFINITY and do not affect the minimum. Rejected
        // PVIs never get here.
        finestStep = std::min({finestStep, stakeStep, lengthStep, outStep});
        pvis.push_back(v);
        // Pushed together with the PVI, so one index serves both lists; readProfile() relies on
        // this.
        lines.push_back(line);
    }
    return !m_xml.hasError() || fail(m_xml.errorString());
}

} // namespace trel::geo
