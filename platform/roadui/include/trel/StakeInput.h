#pragma once
/// The stake input: a child action that takes a stake typed into a field beside the cursor or a
/// position from a click.
#include <cfloat>
#include <functional>
#include <string>

#include "vorm/Action.h"

namespace trel {

class AxisAdapter;

/// What a stake input is given and gives back; the caller owns it.
struct StakeInputExchangeData {
    AxisAdapter* m_pAxisAdapter = nullptr;
    std::wstring m_wstrPrompt;
    /// The range the caller gives (callers give 0 and the axis length); the input does not enforce it.
    double m_dMax = DBL_MAX;
    double m_dMin = DBL_MIN;
    bool m_bCancelled = false;
    /// 0: a typed value; 1: a position from a click; -1: nothing yet.
    int m_nInputType = -1;
    double m_dValue = 0.0;
    vorm::Vector3d m_ptPosition;
    bool m_bShowInputField = true;
    bool m_bRelative = false;
    vorm::Vector3d m_ptSecondPosition;
};

/// Called with (view, cursor position, second position); returns the current stake.
using StakePointCallback = std::function<double(vorm::IUiView*, const vorm::Vector3d&, const vorm::Vector3d&)>;

/// Creates the stake input. On every cursor move the callback is called; while digits are typed the
/// record reads input kind 0 with the typed value and the callback is called again so the caller can
/// show it. A click finishes with input kind 1 and the position; Enter on a typed number finishes
/// with input kind 0; Backspace edits; Escape or a right click cancels.
class IStakeInputAction {
public:
    static vorm::OwnerPtr<vorm::IAction> Create(StakeInputExchangeData* data, StakePointCallback callback);
};

/// The stake and offset of the nearest loaded axis at a point, for the status line:
/// "K0+123.456  偏距 -3.500" (offset negative to the left); empty without axes.
QString StakeOffsetInfo(const vorm::Vector3d& point);

}  // namespace trel
