#pragma once
#include <cfloat>
#include <functional>
#include <string>

#include "vorm/Action.h"

namespace kest {

/// What a number input is given and what it gives back; the caller owns it.
struct DoubleInputExchangeData {
    std::wstring m_wstrPrompt;
    double m_dMax = DBL_MAX;
    // The lowest double, not DBL_MIN (the smallest positive one): zero and negative values are valid.
    double m_dMin = -DBL_MAX;
    bool m_bCancelled = false;
    /// 0: a typed value; 1: a position from a click; -1: nothing yet.
    int m_nInputType = -1;
    double m_dValue = 0.0;
    vorm::Vector3d m_ptPosition;
    /// Whether the positions are a point the user gave: a click, or the cursor where a value was
    /// typed. False while no cursor was seen in the view: then there is no place to draw or judge from.
    bool m_bPositionKnown = false;
    bool m_bShowInputField = true;
    bool m_bRelative = false;
    vorm::Vector3d m_ptSecondPosition;
};

/// Called with (view, cursor position, second position) on every cursor move and every change of the
/// typed text; returns the current value. The cursor is the view's last known one from the start,
/// also before this input saw a move; the record's m_bPositionKnown says whether there is one. The second
/// position is where a snapped point would go: the number input does not snap, so there both are the
/// cursor's world point; the stake input snaps to an axis's key points.
using PointCallback = std::function<double(vorm::IUiView*, const vorm::Vector3d&, const vorm::Vector3d&)>;

/// A child action that takes a typed number (Enter confirms) or a clicked position; Escape cancels.
class IDoubleInputAction {
public:
    static vorm::OwnerPtr<vorm::IAction> Create(DoubleInputExchangeData* data, PointCallback callback);
};

}  // namespace kest
