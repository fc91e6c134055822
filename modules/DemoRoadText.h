#pragma once
/// How the road demo commands print roads, axes and GUIDs.
#include <string>

#include "vorm/Guid.h"

namespace trel_demo {

/// The road's name in the road model; empty for the null GUID or an unknown road.
std::wstring RoadNameText(const GUID& roadId);
/// The axis's name; empty for the null GUID or an unknown axis.
std::wstring AxisNameText(const GUID& axisId);
/// Braced upper-case GUID text.
std::wstring GuidText(const GUID& id);
/// A number with six decimals.
std::wstring NumberText(double value);

}  // namespace trel_demo
