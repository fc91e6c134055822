#include "HeadingIntegral.h"

#include <algorithm>
#include <cmath>

namespace trel::geo {

namespace {

// Gauss-Legendre rules on [-1, 1]. An n-point rule on a piece that turns tau rad
// errs by about length * tau^(2n) * (n!)^4 / ((2n+1) ((2n)!)^3); the rule is picked
// so that stays below 1e-16 of the length.
struct Rule
{
    int n;
    double x[8];
    double w[8];
};
constexpr Rule kRule2 = {2, {-0.5773502691896258, 0.5773502691896258}, {1.0, 1.0}};
constexpr Rule kRule4 = {4,
                         {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526},
                         {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538}};
constexpr Rule kRule8 = {8,
                         {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
                          0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363},
                         {0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
                          0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763}};

} // namespace

Vec2 integrateHeading(double theta, double k, double dk, double s)
{
    if (s == 0.0)
        return {};
    // Integrate the heading relative to theta and rotate once at the end: keeps the
    // small angles exact for long, gently curving pieces.
    const double kEnd = k + dk * s;
    const double turn = std::max(std::fabs(k), std::fabs(kEnd)) * std::fabs(s);
    const Rule& rule = turn <= 1e-3 ? kRule2 : turn <= 0.2 ? kRule4 : kRule8;
    // Pieces of at most 1 rad each for the 8-point rule (error below 1e-20).
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::min(turn, 1e6))));
    const double h = s / pieces;
    double cx = 0.0;
    double cy = 0.0;
    for (int j = 0; j < pieces; ++j) {
        const double mid = (j + 0.5) * h;
        for (int i = 0; i < rule.n; ++i) {
            const double t = mid + 0.5 * h * rule.x[i];
            const double psi = t * (k + 0.5 * dk * t);
            cx += rule.w[i] * std::cos(psi);
            cy += rule.w[i] * std::sin(psi);
        }
    }
    cx *= 0.5 * h;
    cy *= 0.5 * h;
    const double c = std::cos(theta);
    const double sn = std::sin(theta);
    return {c * cx - sn * cy, sn * cx + c * cy};
}

} // namespace trel::geo
