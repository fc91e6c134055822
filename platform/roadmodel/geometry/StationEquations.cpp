/*
 * Keeps a sorted list of equations and treats the axis as regions between them, each with its own
 * constant shift from internal to real station. create must accept the list first, since both
 * directions rely on its order. The mapping uses only internal and ahead; back is checked for
 * being finite and kept.
 */
#include "StationEquations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trel::geo {

bool StationEquations::create(std::vector<StationEquation> equations, StationEquations& out, QString& error)
{
    for (std::size_t i = 0; i < equations.size(); ++i) {
        const StationEquation& e = equations[i];
        if (!std::isfinite(e.internal) || !std::isfinite(e.back) || !std::isfinite(e.ahead)) {
            error = QStringLiteral("station equation %1 has a non-finite value").arg(i + 1);
            return false;
        }
        // Written as a negated comparison so that equal stakes fail too; regionOf's binary search
        // needs this order. An empty list passes and maps each stake to itself.
        if (i > 0 && !(e.internal > equations[i - 1].internal)) {
            error = QStringLiteral("station equation %1 does not follow the previous one (internal stake %2 after %3)")
                        .arg(i + 1)
                        .arg(e.internal)
                        .arg(equations[i - 1].internal);
            return false;
        }
    }
    out.m_equations = std::move(equations);
    return true;
}

int StationEquations::regionOf(double internal) const
{
    // Counts the equations at or before the stake, so a stake exactly on an equation already
    // belongs to the region after it.
    const auto it = std::upper_bound(m_equations.begin(), m_equations.end(), internal,
                                     [](double v, const StationEquation& e) { return v < e.internal; });
    return static_cast<int>(it - m_equations.begin());
}

double StationEquations::toReal(double internal) const
{
    const int r = regionOf(internal);
    if (r == 0)
        return internal;
    const StationEquation& e = m_equations[r - 1];
    // With internal 500 and ahead 800, stake 620 shows 800 + 120 = 920.
    return e.ahead + (internal - e.internal);
}

bool StationEquations::toInternal(double real, double& internal, int region) const
{
    const int n = count();
    for (int r = 0; r <= n; ++r) {
        if (region >= 0 && r != region)
            continue;
        // Region r shows real stations from its start up to where the next one
        // starts, measured as toReal measures them.
        const double inf = std::numeric_limits<double>::infinity();
        const double base = r == 0 ? 0.0 : m_equations[r - 1].internal;
        const double first = r == 0 ? -inf : m_equations[r - 1].ahead;
        const double shift = r == 0 ? 0.0 : first - base;
        const double last = r == n ? inf : m_equations[r].internal + shift;
        // Both ends count. With internal 500 and ahead 800, station 500 is found in region 0, 600
        // in no region, and 920 in region 1 as 920 - 300 = 620. With ahead 300 instead, station
        // 400 lies in both: 400 in region 0, 600 in region 1.
        if (real < first || real > last)
            continue;
        internal = real - shift;
        return true;
    }
    return false;
}

} // namespace trel::geo
