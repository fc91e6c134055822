#pragma once

#include "Vec2.h"

namespace trel::geo {

/// The displacement along a curve whose heading is theta + k*t + dk*t*t/2 (a
/// clothoid; an arc when dk is 0): the integral of (cos, sin) of the heading over
/// t from 0 to s. Accurate to about 1e-12 of s for turnings up to several turns.
Vec2 integrateHeading(double theta, double k, double dk, double s);

} // namespace trel::geo
