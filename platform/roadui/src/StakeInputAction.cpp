#include "StakeInputAction.h"

#include "kest/FloatingInputField.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/TypedStake.h"
#include "vorm/ActionManager.h"

namespace trel {

StakeInputAction::StakeInputAction(StakeInputExchangeData* data, StakePointCallback callback)
    : kest::ValueInputAction(data, std::move(callback)), m_stakeData(data) {}

const AxisDbObject* StakeInputAction::Axis() const {
    return m_stakeData && m_stakeData->m_pAxisAdapter ? m_stakeData->m_pAxisAdapter->GetAxisDbObject() : nullptr;
}

namespace {

// A stake typed at the axis's end, decimals rounded in the typing, is still on the axis.
constexpr double kRangeTolerance = 1e-6;

}  // namespace

bool StakeInputAction::OnAxis(double stake) const {
    const AxisDbObject* axis = Axis();
    if (!axis) return true;
    const double start = axis->StartStake();
    return stake >= start - kRangeTolerance && stake <= start + axis->AxisLength() + kRangeTolerance;
}

bool StakeInputAction::ReadTypedValue(const std::wstring& text, double& value) const {
    // A plain number is a stake on the axis's own scale; "K1+200" a displayed station. Either
    // must lie on the axis: a stake beyond it is no value to hand on.
    double stake = 0.0;
    if (TypedStake::Read(text, Axis(), stake) != TypedStake::Result::Stake || !OnAxis(stake)) return false;
    value = stake;
    return true;
}

wchar_t StakeInputAction::ExtraTypedChar(int key, const std::wstring& text) const {
    if (key == vorm::VK_A + (L'K' - L'A')) return L'K';
    if (key == vorm::VK_OemPlus || key == vorm::VK_Add) return text.find(L'+') == std::wstring::npos ? L'+' : 0;
    // A blank only inside a stake being typed: on an empty field Space is the keyboard's click.
    if (key == vorm::VK_Space) return text.empty() ? 0 : L' ';
    return 0;
}

std::wstring StakeInputAction::WhyNoValue(const std::wstring& text, bool confirming) const {
    double stake = 0.0;
    const TypedStake::Result result = TypedStake::Read(text, Axis(), stake);
    // "K1+" on its way to a stake says nothing until Enter.
    if (!confirming && result == TypedStake::Result::NotAStake && TypedStake::IsBeginning(text)) return std::wstring();
    if (result != TypedStake::Result::Stake || OnAxis(stake)) return TypedStake::Why(result, text);
    // "1" on its way to "1200" on an axis that starts at 1000 waits for more digits.
    if (!confirming && stake >= 0.0 && stake < Axis()->StartStake()) return std::wstring();
    const AxisDbObject* axis = Axis();
    return TypedStake::WhyOffAxis(text, axis->GetRealStakeDimStr(axis->StartStake(), L"", nullptr, true),
                                  axis->GetRealStakeDimStr(axis->StartStake() + axis->AxisLength(), L"", nullptr, true));
}

vorm::OwnerPtr<vorm::IAction> IStakeInputAction::Create(StakeInputExchangeData* data, StakePointCallback callback) {
    return vorm::OwnerPtr<vorm::IAction>(new StakeInputAction(data, std::move(callback)));
}

}  // namespace trel
