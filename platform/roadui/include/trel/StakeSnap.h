#pragma once
/// Snapping of stakes to an axis's key points: on or off for the session, the interval of the
/// whole stakes, and the names designers give the points.
#include <string>

#include "trel/AxisDbObject.h"
#include "vorm/Values.h"

namespace vorm { class IUiView; }

namespace trel {

class StakeSnap {
public:
    /// Snapping stays as set until the process ends; it is off at the start.
    static bool IsOn();
    static void SetOn(bool on);
    /// Turns it the other way (F3); returns the new state.
    static bool Toggle();
    /// The whole stakes snapped to, in metres of displayed station (20 at the start). A value
    /// that is no positive number is refused: false, nothing changed.
    static double Interval();
    static bool SetInterval(double metres);
    /// Whether a cursor move snaps now: snapping is on, or Shift is held for this move.
    static bool Active();
    /// The pick tolerance of `view` in world units; -1 without a view.
    static double Tolerance(const vorm::IUiView* view);
    /// The same for a pick tolerance of `pixels` read before (the screen's is read once per input).
    static double Tolerance(const vorm::IUiView* view, int pixels);
    /// The key point of `axis` nearest `cursor` within `tolerance`, whole stakes at Interval().
    static bool Find(const AxisDbObject& axis, const vorm::Vector3d& cursor, double tolerance, AxisKeyPoint& out);
    /// What designers call a kind of point ("HY"), translated; empty for a whole stake. On the
    /// application's thread: the names are kept there until the translations change.
    static std::wstring KindName(AxisKeyPointKind kind);
    /// The point as a prompt names it: "HY K0+245.000"; a whole stake by its station alone.
    static std::wstring Label(const AxisDbObject& axis, const AxisKeyPoint& point);
};

}  // namespace trel
