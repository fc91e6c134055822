#pragma once
/// What the stake actions share: translated texts, the live prompt texts and the temporary line.
#include <string>

#include "vorm/Graphics.h"
#include "vorm/OwnerPtr.h"
#include "vorm/Values.h"

namespace trel {

class AxisAdapter;
class AxisDbObject;

namespace detail {

/// `text` through the platform translator under the library's module name.
std::wstring TrStakeText(const wchar_t* text);
/// "结束桩号:%s (长度 %.3fm)" after translation, filled in by substitution rather than printf, so a
/// translation file cannot change what the formatting does.
std::wstring EndStakePrompt(const std::wstring& stakeText, double length);
/// The adapter registered for the axis; null when none is (or there is no adapter manager).
AxisAdapter* AdapterOfAxis(const AxisDbObject* axis);
/// The temporary line between two points, on the temporary render layer, neither snappable nor selectable.
vorm::OwnerPtr<vorm::IGraphicsElementShape> TempLine(const vorm::Vector3d& from, const vorm::Vector3d& to,
                                                     const vorm::Vector3d& shift = vorm::Vector3d());

/// Render layer of the stake actions' temporary lines.
constexpr int kTempLineLayer = 6;

}  // namespace detail
}  // namespace trel
