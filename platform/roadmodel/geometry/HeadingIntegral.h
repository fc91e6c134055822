#pragma once

#include "Vec2.h"

namespace trel::geo {

/// The displacement along a curve whose heading is theta + k*t + dk*t*t/2 (a
/// clothoid; an arc when dk is 0): the integral of (cos, sin) of the heading over
/// t from 0 to s (s may be negative). The rule and the pieces are chosen from a
/// bound on the quadrature error: within 1e-14 of |s| at any turning.
Vec2 integrateHeading(double theta, double k, double dk, double s);
/// The same with the start tangent given as a unit vector (cos theta, sin theta).
Vec2 integrateHeading(Vec2 tangent, double k, double dk, double s);

} // namespace trel::geo
