#pragma once

#include <QString>

#include <vector>

namespace trel::geo {

/// One station equation: at the continuous internal stake, the displayed station
/// jumps from back to ahead.
struct StationEquation
{
    double internal = 0.0;
    double back = 0.0;
    double ahead = 0.0;
};

/// Maps the continuous internal stake of an axis to the real (displayed) station
/// and back. Before the first equation both are the same.
class StationEquations
{
public:
    StationEquations() = default;
    /// Equations must come with strictly increasing internal stakes.
    static bool create(std::vector<StationEquation> equations, StationEquations& out, QString& error);

    bool isEmpty() const { return m_equations.empty(); }
    int count() const { return static_cast<int>(m_equations.size()); }
    const StationEquation& at(int i) const { return m_equations[i]; }

    /// Region 0 lies before the first equation, region i after equation i - 1.
    int regionOf(double internal) const;
    double toReal(double internal) const;
    /// The internal stake showing this real station; where stations repeat (back
    /// greater than ahead) the region picks which, -1 meaning the first. False when
    /// no region shows the station (it was skipped by a forward jump).
    bool toInternal(double real, double& internal, int region = -1) const;

private:
    std::vector<StationEquation> m_equations;
};

} // namespace trel::geo
