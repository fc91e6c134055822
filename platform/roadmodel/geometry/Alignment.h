#pragma once

#include "HorizontalAlignment.h"
#include "StationEquations.h"
#include "VerticalProfile.h"

#include <QString>

namespace trel::geo {

/// An axis as read from a file: its horizontal geometry, station equations and,
/// when present, the design profile (profile stakes are internal stakes).
struct Alignment
{
    QString name;
    double declaredLength = 0.0; // as written in the file; horizontal.length() is measured
    HorizontalAlignment horizontal;
    StationEquations equations;
    bool hasProfile = false;
    VerticalProfile profile;
};

} // namespace trel::geo
