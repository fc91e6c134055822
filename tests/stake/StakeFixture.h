#pragma once
// The sample model with what the stake tests share: its axes and roads by name, points beside an
// axis, typed stakes and the temporary line an action draws.
#include <QString>
#include <string>

#include "SampleFixture.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/RoadObjects.h"

namespace stake_test {

/// A drawn temporary line.
struct Line {
    vorm::Vector3d from, to;
};

class StakeFixture : public picking_test::SampleFixture {
protected:
    static trel::AxisDbObject* Axis(const std::wstring& name);
    static trel::CRBRoadObj* Road(const std::wstring& name);
    /// The point `offset` to the right of the axis at `stake` (negative: to the left).
    static vorm::Vector3d Beside(const trel::AxisDbObject* axis, double stake, double offset);
    /// What the road model gives for a point: the stake and the foot on the axis.
    static double StakeAt(const trel::AxisDbObject* axis, const vorm::Vector3d& p, vorm::Vector3d* foot = nullptr);
    /// The prompt text of a stake: the displayed station, three decimals.
    static std::wstring StakeText(const trel::AxisDbObject* axis, double stake);

    /// The end-stake prompt while the end is chosen: its stake and the length from the start.
    static std::wstring EndPrompt(const trel::AxisDbObject* axis, double stake, double length) {
        return L"结束桩号:" + StakeText(axis, stake) + L" (长度 " + QString::number(length, 'f', 3).toStdWString() + L"m)";
    }
    /// The running root action.
    vorm::ActionBase* Action() const { return Manager()->GetRootAction(); }

    /// Types a number or a stake into the running input, key by key: digits, point, signs, an
    /// exponent's e, a kilometre stake's K and '+'.
    void TypeDigits(const QString& text);
    /// The action's single temporary line; fails the test when it has none or several.
    static Line TempLine(const vorm::ActionBase* action);
};

}  // namespace stake_test
