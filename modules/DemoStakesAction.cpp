/*
 * Runs the stake-range selection with a scripted receiver. Create picks the target, and Connect
 * hooks the receiver to the signals of the base action. Each stake signal logs its name, stores
 * the stakes and side, and lets Answer fill the two reference flags that go back to the sender.
 * GetActionOutput then reports what was stored.
 */
#include "DemoStakesAction.h"

#include <cmath>

#include "DemoRoadText.h"
#include "DemoStakeAction.h"
#include "trel/AxisDbObject.h"
#include "trel/RoadObjects.h"

namespace trel_demo {

vorm::OwnerPtr<vorm::IAction> DemoStakesAction::Create(const DemoStakeOptions& options,
                                                       std::shared_ptr<std::vector<std::wstring>> signalNames) {
    // A road goes before an axis, as both can be set. The pointer's static type selects the
    // constructor, so a null axis still takes the axis one.
    if (options.road) return vorm::OwnerPtr<vorm::IAction>(new DemoStakesAction(options.road, options, signalNames));
    return vorm::OwnerPtr<vorm::IAction>(new DemoStakesAction(options.axis, options, signalNames));
}

void DemoStakesAction::Answer(bool& isCancel, bool& isRepeat) {
    // One counter serves both stake signals. With repeat=2 and cancel=1, confirmations 1 and 2
    // (counter 0 and 1) set isRepeat, and the third sets isCancel.
    if (m_confirmations++ < m_options.repeat)
        isRepeat = true;
    else
        isCancel = m_options.cancel;
}

void DemoStakesAction::Connect(std::shared_ptr<std::vector<std::wstring>> signalNames) {
    // The lambdas hold the shared list by value, which keeps it alive as long as the connection.
    // The receiver is the action itself, so capturing this adds no other lifetime.
    QObject::connect(this, &QTrelSelectStakesAction::SignalSelectStartStake,
                     [this, signalNames](trel::AxisDbObject*, bool left, double start, bool& isCancel, bool& isRepeat) {
                         signalNames->push_back(L"selectStartStake");
                         m_hasStart = true;
                         m_start = start;
                         m_left = left;
                         Answer(isCancel, isRepeat);
                     });
    QObject::connect(this, &QTrelSelectStakesAction::SignalSelectStartEndStake,
                     [this, signalNames](trel::AxisDbObject*, bool left, double start, double end, bool& isCancel,
                                         bool& isRepeat) {
                         signalNames->push_back(L"selectStartEndStake");
                         m_hasEnd = true;
                         // The start comes again with the end and overwrites the earlier one, so
                         // both stakes belong to the same confirmation.
                         m_start = start;
                         m_end = end;
                         m_left = left;
                         Answer(isCancel, isRepeat);
                     });
    QObject::connect(this, &QTrelSelectStakesAction::SignalSelectCancel,
                     [signalNames] { signalNames->push_back(L"selectCancel"); });
}

void DemoStakesAction::GetActionOutput(vorm::ActionOutput& output) const {
    QTrelSelectStakesAction::GetActionOutput(output);
    // A road given in the options is named directly; otherwise the name comes from the road id in
    // the base's data.
    output.Values[L"road"] = m_options.road ? m_options.road->Name().toStdWString() : RoadNameText(m_data.m_RoadId);
    output.Values[L"axis"] = m_pCurrentAxis ? m_pCurrentAxis->Name().toStdWString() : std::wstring();
    output.Values[L"start"] = m_hasStart ? NumberText(m_start) : std::wstring();
    output.Values[L"end"] = m_hasEnd ? NumberText(m_end) : std::wstring();
    // The stakes may come in either order: start 250 and end 100 give a length of 150. Without an
    // end the text stays empty, so it can't be mistaken for a length of zero.
    output.Values[L"length"] = m_hasEnd ? NumberText(std::fabs(m_end - m_start)) : std::wstring();
    output.Values[L"side"] = m_hasStart ? SideText(m_left) : std::wstring();
}

}  // namespace trel_demo
