/*
 * Runs a single stake selection on a given road or axis and reports the outcome as text. Connect
 * listens to the base class's signals, keeps the latest stake and side, and appends signal names
 * to a list shared with the caller. GetActionOutput adds the kept values to the base class's
 * output.
 */
#include "DemoSingleStakeAction.h"

#include "DemoRoadText.h"
#include "DemoStakeAction.h"
#include "trel/AxisDbObject.h"
#include "trel/RoadObjects.h"

namespace trel_demo {

vorm::OwnerPtr<vorm::IAction> DemoSingleStakeAction::Create(const DemoStakeOptions& options, bool offsetMode,
                                                            std::shared_ptr<std::vector<std::wstring>> signalNames) {
    // A road takes precedence; the axis is used only when no road is given.
    if (options.road)
        return vorm::OwnerPtr<vorm::IAction>(new DemoSingleStakeAction(options.road, options, offsetMode, signalNames));
    return vorm::OwnerPtr<vorm::IAction>(new DemoSingleStakeAction(options.axis, options, offsetMode, signalNames));
}

void DemoSingleStakeAction::Connect(std::shared_ptr<std::vector<std::wstring>> signalNames) {
    // The list is captured as a shared_ptr by value, so it lives at least as long as the
    // connection.
    QObject::connect(this, &QTrelSelectSingleStakeAction::SignalSelectStartStake,
                     [this, signalNames](trel::AxisDbObject*, bool left, double stake, bool& isCancel, bool& isRepeat,
                                         double) {
                         signalNames->push_back(L"selectStartStake");
                         m_heard = true;
                         m_stake = stake;
                         m_left = left;
                         // Counting from 0 with repeat = 2, the first two confirmations ask for a
                         // repeat and the third sets isCancel from the options.
                         if (m_confirmations++ < m_options.repeat)
                             isRepeat = true;
                         else
                             isCancel = m_options.cancel;
                     });
    QObject::connect(this, &QTrelSelectSingleStakeAction::SignalSelectCancel,
                     [signalNames] { signalNames->push_back(L"selectCancel"); });
}

void DemoSingleStakeAction::GetActionOutput(vorm::ActionOutput& output) const {
    QTrelSelectSingleStakeAction::GetActionOutput(output);
    // The road given, or the one the road step picked.
    output.Values[L"road"] = m_options.road ? m_options.road->Name().toStdWString() : RoadNameText(m_data.m_RoadId);
    output.Values[L"axis"] = m_pCurrentAxis ? m_pCurrentAxis->Name().toStdWString() : std::wstring();
    // m_heard tells a real stake of 0 from no confirmation at all, which gives empty text.
    output.Values[L"stake"] = m_heard ? NumberText(m_stake) : std::wstring();
    output.Values[L"side"] = m_heard ? SideText(m_left) : std::wstring();
    if (m_bOffsetMode) output.Values[L"offset"] = m_heard ? NumberText(m_dOffset) : std::wstring();
}

}  // namespace trel_demo
