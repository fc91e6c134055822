#include "HeadingIntegral.h"

#include <algorithm>
#include <cmath>

namespace trel::geo {

namespace {

// Gauss-Legendre rules on [-1, 1], the non-negative nodes only (the rules are
// symmetric; a zero node is listed once with its weight).
//
// The n-point rule errs by at most h^(2n+1) c_n |f^(2n)|, c_n = (n!)^4 / ((2n+1)
// ((2n)!)^3. For f = exp(i psi) with |psi'| <= B and psi'' = dk on the piece,
// |f^(2n)| <= sum_j (2n)! / (j! (2n-2j)!) B^(2n-2j) (|dk|/2)^j, so with beta = B h,
// alpha = |dk| h^2 / 2 and z2 = max(beta^2, alpha) the error relative to h is below
// c_n S_n z2^n, S_n the sum of those factorial ratios. `limit` is the z2 at which
// that reaches kRelativeError = 1e-14 (1e-11 m over a kilometre).
struct Rule
{
    int n;       // points
    int half;    // listed nodes
    double x[4];
    double w[4];
    double limit;
};
constexpr Rule kRules[] = {
    {2, 1, {0.57735026918962573}, {1.0}, 1.3145341380123987e-06},
    {3, 2, {0.0, 0.7745966692414834}, {0.88888888888888884, 0.55555555555555558}, 3.9344815338997766e-04},
    {4, 2, {0.33998104358485626, 0.86113631159405257}, {0.65214515486254609, 0.34785484513745385},
     7.397722155351146e-03},
    {5, 3, {0.0, 0.53846931010568311, 0.90617984593866396},
     {0.56888888888888889, 0.47862867049936647, 0.23692688505618908}, 4.5247742618809254e-02},
    {6, 3, {0.2386191860831969, 0.66120938646626448, 0.93246951420315205},
     {0.46791393457269104, 0.36076157304813861, 0.17132449237917036}, 1.5656429724915594e-01},
    {8, 4, {0.18343464249564981, 0.52553240991632899, 0.79666647741362673, 0.96028985649753629},
     {0.36268378337836199, 0.31370664587788727, 0.22238103445337448, 0.10122853629037626}, 7.853742482714532e-01},
};
constexpr int kRuleCount = sizeof kRules / sizeof kRules[0];

const Rule& chooseRule(double beta, double alpha)
{
    const double z2 = std::max(beta * beta, alpha);
    for (int i = 0; i + 1 < kRuleCount; ++i) {
        if (z2 <= kRules[i].limit)
            return kRules[i];
    }
    return kRules[kRuleCount - 1];
}

} // namespace

Vec2 integrateHeading(Vec2 tangent, double k, double dk, double s)
{
    if (s == 0.0)
        return {};
    // Integrate the heading relative to the start tangent and rotate once at the end:
    // keeps the small angles exact for long, gently curving pieces. Pieces turn at
    // most half a radian, where z2 stays below the 8-point rule's limit.
    const double kEnd = k + dk * s;
    const double turn = std::max(std::fabs(k), std::fabs(kEnd)) * std::fabs(s);
    const int pieces = std::max(1, static_cast<int>(std::ceil(2.0 * std::min(turn, 1e6))));
    const double h = s / pieces;
    const double beta = turn / pieces;
    const double alpha = 0.5 * std::fabs(dk) * h * h;
    const Rule& rule = chooseRule(beta, alpha);
    double cx = 0.0;
    double cy = 0.0;
    for (int j = 0; j < pieces; ++j) {
        const double mid = (j + 0.5) * h;
        for (int i = 0; i < rule.half; ++i) {
            const double u = 0.5 * h * rule.x[i];
            const double a = mid - u;
            const double pa = a * (k + 0.5 * dk * a);
            cx += rule.w[i] * std::cos(pa);
            cy += rule.w[i] * std::sin(pa);
            if (u == 0.0)
                continue; // the middle node counts once
            const double b = mid + u;
            const double pb = b * (k + 0.5 * dk * b);
            cx += rule.w[i] * std::cos(pb);
            cy += rule.w[i] * std::sin(pb);
        }
    }
    cx *= 0.5 * h;
    cy *= 0.5 * h;
    return {tangent.x * cx - tangent.y * cy, tangent.y * cx + tangent.x * cy};
}

Vec2 integrateHeading(double theta, double k, double dk, double s)
{
    return integrateHeading(Vec2::fromAngle(theta), k, dk, s);
}

} // namespace trel::geo
