#include "HeadingIntegral.h"

#include <algorithm>
#include <cmath>

namespace trel::geo {

namespace {

// 8-point Gauss-Legendre on [-1, 1]. On a piece that turns at most 1 rad the
// truncation error is below 1e-20 of the piece length.
constexpr int kNodes = 8;
constexpr double kX[kNodes] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                               -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                               0.7966664774136267,  0.9602898564975363};
constexpr double kW[kNodes] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                               0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                               0.2223810344533745, 0.1012285362903763};

} // namespace

Vec2 integrateHeading(double theta, double k, double dk, double s)
{
    if (s == 0.0)
        return {};
    // Integrate the heading relative to theta and rotate once at the end: keeps the
    // small angles exact for long, gently curving pieces.
    const double kEnd = k + dk * s;
    const double turn = std::max(std::fabs(k), std::fabs(kEnd)) * std::fabs(s);
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::min(turn, 1e6))));
    const double h = s / pieces;
    double cx = 0.0;
    double cy = 0.0;
    for (int j = 0; j < pieces; ++j) {
        const double mid = (j + 0.5) * h;
        double px = 0.0;
        double py = 0.0;
        for (int i = 0; i < kNodes; ++i) {
            const double t = mid + 0.5 * h * kX[i];
            const double psi = t * (k + 0.5 * dk * t);
            px += kW[i] * std::cos(psi);
            py += kW[i] * std::sin(psi);
        }
        cx += px;
        cy += py;
    }
    cx *= 0.5 * h;
    cy *= 0.5 * h;
    const double c = std::cos(theta);
    const double sn = std::sin(theta);
    return {c * cx - sn * cy, sn * cx + c * cy};
}

} // namespace trel::geo
