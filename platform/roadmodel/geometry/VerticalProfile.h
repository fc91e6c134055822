#pragma once

#include <QString>

#include <vector>

namespace trel::geo {

/// A point of vertical intersection with the vertical curve around it.
struct Pvi
{
    enum class Curve { None, Parabola, Circle };
    double stake = 0.0;
    double elevation = 0.0;
    Curve curve = Curve::None;
    double lengthIn = 0.0;  // parabola: horizontal length before the PVI
    double lengthOut = 0.0; // parabola: horizontal length after it
    double radius = 0.0;    // circle; 0 takes lengthIn as the arc length instead
};

/// A design profile: grade lines between PVIs, rounded by parabolic vertical
/// curves (equal or unequal halves) or circular ones tangent to both grades.
/// Defined from the first PVI to the last; elsewhere there is no elevation.
class VerticalProfile
{
public:
    VerticalProfile() = default;
    /// Checks the order of the PVIs and that no vertical curve overlaps another.
    static bool create(std::vector<Pvi> pvis, VerticalProfile& out, QString& error);

    bool isEmpty() const { return m_pvis.empty(); }
    int pviCount() const { return static_cast<int>(m_pvis.size()); }
    const Pvi& pvi(int i) const { return m_pvis[i]; }
    double startStake() const { return m_pvis.empty() ? 0.0 : m_pvis.front().stake; }
    double endStake() const { return m_pvis.empty() ? 0.0 : m_pvis.back().stake; }

    /// Elevation and grade (rise over run) at a stake; false outside the profile.
    bool elevationAt(double stake, double& elevation, double* grade = nullptr) const;

private:
    struct Span // where a vertical curve rounds the PVI
    {
        double begin = 0.0;
        double end = 0.0;
        double centreStake = 0.0; // circle
        double centreElevation = 0.0;
    };
    double gradeIn(int i) const;
    double gradeOut(int i) const;
    void curveAt(int i, double stake, double& elevation, double& grade) const;

    std::vector<Pvi> m_pvis;
    std::vector<Span> m_spans;
};

} // namespace trel::geo
