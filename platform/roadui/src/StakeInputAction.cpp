#include "StakeInputAction.h"

#include "kest/FloatingInputField.h"
#include "trel/AxisAdapter.h"
#include "trel/TypedStake.h"
#include "vorm/ActionManager.h"

namespace trel {

StakeInputAction::StakeInputAction(StakeInputExchangeData* data, StakePointCallback callback)
    : kest::ValueInputAction(data, std::move(callback)), m_stakeData(data) {}

const AxisDbObject* StakeInputAction::Axis() const {
    return m_stakeData && m_stakeData->m_pAxisAdapter ? m_stakeData->m_pAxisAdapter->GetAxisDbObject() : nullptr;
}

bool StakeInputAction::ReadTypedValue(const std::wstring& text, double& value) const {
    // A plain number is a stake on the axis's own scale; "K1+200" a displayed station.
    return TypedStake::Read(text, Axis(), value) == TypedStake::Result::Stake;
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
    return TypedStake::Why(result, text);
}

vorm::OwnerPtr<vorm::IAction> IStakeInputAction::Create(StakeInputExchangeData* data, StakePointCallback callback) {
    return vorm::OwnerPtr<vorm::IAction>(new StakeInputAction(data, std::move(callback)));
}

}  // namespace trel
