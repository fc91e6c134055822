#pragma once
/// The stake input: a child action that takes a stake typed into a field beside the cursor or a
/// position from a click.
#include <functional>
#include <string>

#include "kest/IDoubleInputAction.h"
#include "vorm/Guid.h"
#include "vorm/Action.h"

namespace trel {

class AxisAdapter;

/// What a stake input is given and gives back, as for the number input, plus the axis; the
/// caller owns it. Callers give 0 and the axis length as the range; the input does not enforce it.
struct StakeInputExchangeData : kest::DoubleInputExchangeData {
    AxisAdapter* m_pAxisAdapter = nullptr;
    /// Whether the second position is a key point of the axis the cursor snapped to: its stake
    /// on the axis's own scale and its name with its station ("HY K0+245.000"). A typed value
    /// never snaps.
    bool m_bSnapped = false;
    double m_dSnappedStake = 0.0;
    std::wstring m_wstrSnapName;
};

/// Called with (view, cursor position, second position); returns the current stake. The second
/// position is the key point the cursor snapped to while snapping is on (F3) or Shift is held,
/// otherwise the cursor's world point.
using StakePointCallback = kest::PointCallback;

/// Creates the stake input. A snapped point shows a marker. On every cursor move the callback is called; on every change of the typed
/// text too, the record then reading input kind 0 with the typed value (-1 while the text is no
/// number yet) so the caller can show it. A click finishes with input kind 1 and the position; Enter on a typed number finishes
/// with input kind 0; Backspace edits; Escape or a right click cancels.
class IStakeInputAction {
public:
    static vorm::OwnerPtr<vorm::IAction> Create(StakeInputExchangeData* data, StakePointCallback callback);
};

/// The stake and offset of the nearest loaded axis at a point, for the status line:
/// "ML1  K0+123.456  偏距 -3.500" (axis name, stake, offset negative to the left; the offset
/// word translated); empty without axes or when the axis is farther than `maxDistance`
/// (negative: any distance).
/// With `snapTolerance` >= 0 the stake is that of the key point within it, when there is one
/// ("ML1  HY K0+245.000  偏距 -3.500").
QString StakeOffsetInfo(const vorm::Vector3d& point, double maxDistance = -1.0, double snapTolerance = -1.0);
/// Builds what StakeOffsetInfo looks axes up in for the model just opened, so the first cursor
/// move after opening costs no more than the next.
void PrepareStakeOffsetInfo();

/// While stakes are chosen on an axis, the status line's readout follows that axis, at any
/// distance, instead of the nearest one. A null GUID goes back to the nearest axis.
void SetStakeOffsetAxis(const GUID& axisId);
/// The axis the readout follows; the null GUID when it follows the nearest.
GUID StakeOffsetAxis();

}  // namespace trel
