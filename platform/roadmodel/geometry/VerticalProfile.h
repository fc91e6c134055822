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
    /// Vertical curves that overlap by this much or less are taken as touching.
    static constexpr double kExactTolerance = 1e-6;

    /// Where the vertical curve of a PVI reaches into its neighbour (the curve or
    /// PVI before it, or the PVI after it) by `amount`.
    struct Overlap
    {
        int pvi = 0; // 0-based
        double stake = 0.0;
        double amount = 0.0;
    };

    VerticalProfile() = default;
    /// Checks the order of the PVIs and that no vertical curve overlaps another by
    /// more than `tolerance`. Overlaps within it are kept, the profile taking the
    /// grade line plus each curve's rise above it, so it stays continuous; those
    /// beyond kExactTolerance are listed in `overlaps`.
    /// `unit` names the length unit in messages.
    static bool create(std::vector<Pvi> pvis, VerticalProfile& out, QString& error,
                       double tolerance = kExactTolerance, std::vector<Overlap>* overlaps = nullptr,
                       const QString& unit = QStringLiteral("m"));

    bool isEmpty() const { return m_pvis.empty(); }
    int pviCount() const { return static_cast<int>(m_pvis.size()); }
    const Pvi& pvi(int i) const { return m_pvis[i]; }
    double startStake() const { return m_pvis.empty() ? 0.0 : m_pvis.front().stake; }
    double endStake() const { return m_pvis.empty() ? 0.0 : m_pvis.back().stake; }

    /// Where the vertical curve of PVI i begins and ends; both the PVI's stake without a curve.
    void curveSpan(int i, double& begin, double& end) const
    {
        begin = m_spans[i].begin;
        end = m_spans[i].end;
    }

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
    void overlappingAt(int segment, double stake, double& elevation, double& grade) const;

    std::vector<Pvi> m_pvis;
    std::vector<Span> m_spans;
    bool m_overlapping = false;
};

} // namespace trel::geo
