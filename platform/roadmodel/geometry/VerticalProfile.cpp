/*
 * Checks a list of PVIs, works out the stake span of each vertical curve, and then answers
 * elevation and grade at any stake on the profile. create does all the checking on a local profile
 * and hands it over only on success, so the evaluation methods can index and divide without tests
 * of their own. Its overlap flag decides how elevationAt works: normally one curve or one grade
 * line gives the answer, while overlapping curves are added up as offsets from the grade line.
 */
#include "VerticalProfile.h"

#include <algorithm>
#include <cmath>

namespace trel::geo {

namespace {
constexpr double kTolerance = VerticalProfile::kExactTolerance;
}

// Needs a PVI before i; gradeOut needs one after it. The strictly increasing stakes that create
// demands keep both divisors above zero.
double VerticalProfile::gradeIn(int i) const
{
    return (m_pvis[i].elevation - m_pvis[i - 1].elevation) / (m_pvis[i].stake - m_pvis[i - 1].stake);
}

double VerticalProfile::gradeOut(int i) const
{
    return (m_pvis[i + 1].elevation - m_pvis[i].elevation) / (m_pvis[i + 1].stake - m_pvis[i].stake);
}

bool VerticalProfile::create(std::vector<Pvi> pvis, VerticalProfile& out, QString& error, double tolerance,
                             std::vector<Overlap>* overlaps, const QString& unit)
{
    // A caller can widen the allowance but not bring it below kTolerance.
    tolerance = std::max(tolerance, kTolerance);
    std::vector<Overlap> found;
    if (pvis.size() < 2) {
        error = QStringLiteral("a profile needs at least two PVIs, found %1").arg(pvis.size());
        return false;
    }
    VerticalProfile p;
    p.m_pvis = std::move(pvis);
    const int n = p.pviCount();
    p.m_spans.resize(n);
    for (int i = 0; i < n; ++i) {
        Pvi& v = p.m_pvis[i];
        Span& span = p.m_spans[i];
        // A PVI without a curve keeps this zero-width span, so its neighbour can test against its
        // end like any other.
        span.begin = span.end = v.stake;
        if (!std::isfinite(v.stake) || !std::isfinite(v.elevation)) {
            error = QStringLiteral("PVI %1 has a non-finite stake or elevation").arg(i + 1);
            return false;
        }
        if (i > 0 && !(v.stake > p.m_pvis[i - 1].stake)) {
            error = QStringLiteral("PVI %1 at stake %2 does not follow the previous PVI at %3")
                        .arg(i + 1)
                        .arg(v.stake, 0, 'f', 6)
                        .arg(p.m_pvis[i - 1].stake, 0, 'f', 6);
            return false;
        }
    }
    // Runs only after all stakes are checked, because each step reads the PVI after it as well as
    // the span before it.
    for (int i = 0; i < n; ++i) {
        Pvi& v = p.m_pvis[i];
        Span& span = p.m_spans[i];
        if (v.curve == Pvi::Curve::None)
            continue;
        if (i == 0 || i == n - 1) {
            error = QStringLiteral("PVI %1 at stake %2: a vertical curve needs grades on both sides")
                        .arg(i + 1)
                        .arg(v.stake, 0, 'f', 6);
            return false;
        }
        const double g1 = p.gradeIn(i);
        const double g2 = p.gradeOut(i);
        if (v.curve == Pvi::Curve::Parabola) {
            if (!(v.lengthIn > 0.0 && v.lengthOut > 0.0) || !std::isfinite(v.lengthIn + v.lengthOut)) {
                error = QStringLiteral("PVI %1: vertical curve lengths must be positive").arg(i + 1);
                return false;
            }
            span.begin = v.stake - v.lengthIn;
            span.end = v.stake + v.lengthOut;
        } else {
            const double a1 = std::atan(g1);
            const double a2 = std::atan(g2);
            // Without a radius, lengthIn is taken as the arc length: 100 over a change of angle of
            // 0.02 gives a radius of 5000. The result is stored in the PVI, where curveAt reads
            // it.
            if (!(v.radius > 0.0) && v.lengthIn > 0.0 && a1 != a2)
                v.radius = v.lengthIn / std::fabs(a2 - a1);
            if (!(v.radius > 0.0) || !std::isfinite(v.radius)) {
                error = QStringLiteral("PVI %1: a circular vertical curve needs a positive radius").arg(i + 1);
                return false;
            }
            if (a1 == a2) {
                v.curve = Pvi::Curve::None; // no change of grade to round
                continue;
            }
            // Tangent length along the grades, then its horizontal parts.
            const double t = v.radius * std::tan(0.5 * std::fabs(a2 - a1));
            span.begin = v.stake - t * std::cos(a1);
            span.end = v.stake + t * std::cos(a2);
            const double zBegin = v.elevation - g1 * (v.stake - span.begin);
            const double side = g2 > g1 ? 1.0 : -1.0; // sag: centre above
            // The centre lies one radius from the curve's start, at right angles to the incoming
            // grade. For a level start at stake 100 in a sag of radius 1000, that is stake 100 and
            // 1000 above zBegin.
            span.centreStake = span.begin - side * v.radius * std::sin(a1);
            span.centreElevation = zBegin + side * v.radius * std::cos(a1);
        }
        // Into the curve (or past the PVI) before; past the next PVI when no curve
        // there would notice it.
        double amount = p.m_spans[i - 1].end - span.begin;
        if (i + 1 == n - 1 || p.m_pvis[i + 1].curve == Pvi::Curve::None)
            amount = std::max(amount, span.end - p.m_pvis[i + 1].stake);
        if (amount > tolerance + 1e-9) { // rounding of the subtraction is no overlap
            error = QStringLiteral("PVI %1 at stake %2: its vertical curve (%3 to %4) overlaps its neighbours by %5 %7, "
                                   "more than the %6 %7 allowed")
                        .arg(i + 1)
                        .arg(v.stake, 0, 'f', 6)
                        .arg(span.begin, 0, 'f', 6)
                        .arg(span.end, 0, 'f', 6)
                        .arg(amount, 0, 'f', 6)
                        .arg(tolerance, 0, 'g', 6)
                        .arg(unit);
            return false;
        }
        // Even a tiny overlap switches the evaluation to summed offsets, but only one above
        // kTolerance is reported. The reported index counts from 0, while the error texts count
        // from 1.
        if (amount > 0.0)
            p.m_overlapping = true;
        if (amount > kTolerance)
            found.push_back({i, v.stake, amount});
    }
    out = std::move(p);
    if (overlaps)
        *overlaps = std::move(found);
    return true;
}

// Works only for an inner PVI with a curve and a stake within its span; the callers test both.
void VerticalProfile::curveAt(int i, double stake, double& elevation, double& grade) const
{
    const Pvi& v = m_pvis[i];
    const Span& span = m_spans[i];
    const double g1 = gradeIn(i);
    const double g2 = gradeOut(i);
    if (v.curve == Pvi::Curve::Circle) {
        const double dx = stake - span.centreStake;
        // Rounding at the ends of a wide arc could push the difference just below zero, which the
        // max keeps out of the square root.
        const double h = std::sqrt(std::max(0.0, v.radius * v.radius - dx * dx));
        // Must follow the same rule as in create, which placed the centre by it: a sag uses the
        // lower half of the circle, a crest the upper.
        const double side = g2 > g1 ? 1.0 : -1.0;
        elevation = span.centreElevation - side * h;
        grade = h > 0.0 ? side * dx / h : (side * dx > 0.0 ? INFINITY : -INFINITY);
        return;
    }
    // Two parabolas meeting above the PVI with a common grade.
    const double l1 = v.lengthIn;
    const double l2 = v.lengthOut;
    // The mean weighted by length is the one common grade that lets the second parabola end on the
    // outgoing grade line. With g1 = 0.02 over 100 and g2 = -0.04 over 50, gm is 0.
    const double gm = (g1 * l1 + g2 * l2) / (l1 + l2);
    if (stake <= v.stake) {
        const double x = stake - span.begin;
        elevation = v.elevation - g1 * l1 + g1 * x + (gm - g1) * x * x / (2.0 * l1);
        grade = g1 + (gm - g1) * x / l1;
    } else {
        const double x = stake - v.stake;
        // The second term is the offset the first parabola has reached at the PVI, so the halves
        // meet there. In the example above it is -0.02 * 100 / 2 = -1, and at the far end the sum
        // is -1 - 1 = -2, equal to g2 * l2.
        elevation = v.elevation + (gm - g1) * l1 / 2.0 + gm * x + (g2 - gm) * x * x / (2.0 * l2);
        grade = gm + (g2 - gm) * x / l2;
    }
}

void VerticalProfile::overlappingAt(int segment, double stake, double& elevation, double& grade) const
{
    // The grade line through the PVIs plus, for every curve over the stake, how far
    // the curve lies above its own tangent there. Each term starts and ends at 0
    // with no change of grade, so overlapping curves join without a step.
    grade = gradeOut(segment);
    elevation = m_pvis[segment].elevation + grade * (stake - m_pvis[segment].stake);
    // Looks one PVI beyond each end of the segment, as a tolerated overlap can carry a curve past
    // its neighbour. The limits also leave out the first and last PVI, which have no grade on one
    // side.
    const int first = std::max(1, segment - 1);
    const int last = std::min(pviCount() - 2, segment + 2);
    for (int j = first; j <= last; ++j) {
        if (m_pvis[j].curve == Pvi::Curve::None || stake < m_spans[j].begin || stake > m_spans[j].end)
            continue;
        double z = 0.0;
        double g = 0.0;
        curveAt(j, stake, z, g);
        // The offset is measured from the grade line on the stake's own side of the PVI, the same
        // line the sum started from when the stake lies in an adjoining segment.
        const double tangentGrade = stake <= m_pvis[j].stake ? gradeIn(j) : gradeOut(j);
        elevation += z - (m_pvis[j].elevation + tangentGrade * (stake - m_pvis[j].stake));
        grade += g - tangentGrade;
    }
}

bool VerticalProfile::elevationAt(double stake, double& elevation, double* grade) const
{
    // A stake just outside the ends, within kTolerance, is accepted and then moved onto the end.
    // On refusal the outputs stay untouched.
    if (m_pvis.empty() || !std::isfinite(stake) || stake < startStake() - kTolerance
        || stake > endStake() + kTolerance)
        return false;
    stake = std::clamp(stake, startStake(), endStake());
    const auto it = std::upper_bound(m_pvis.begin(), m_pvis.end(), stake,
                                     [](double s, const Pvi& v) { return s < v.stake; });
    // Index of the PVI that starts the segment. The upper limit matters at the very end: with PVIs
    // at 0, 100 and 200, stake 200 would give 2, which has no outgoing grade, and is brought back
    // to 1.
    const int i = std::clamp(static_cast<int>(it - m_pvis.begin()) - 1, 0, pviCount() - 2);
    double z = 0.0;
    double g = 0.0;
    if (m_overlapping) {
        // Must come before the single-curve branches, since those would use just one of two curves
        // lying over the same stake.
        overlappingAt(i, stake, z, g);
    } else if (m_pvis[i].curve != Pvi::Curve::None && stake <= m_spans[i].end) {
        curveAt(i, stake, z, g);
    } else if (m_pvis[i + 1].curve != Pvi::Curve::None && stake >= m_spans[i + 1].begin) {
        curveAt(i + 1, stake, z, g);
    } else {
        g = gradeOut(i);
        z = m_pvis[i].elevation + g * (stake - m_pvis[i].stake);
    }
    elevation = z;
    if (grade)
        *grade = g;
    return true;
}

} // namespace trel::geo
