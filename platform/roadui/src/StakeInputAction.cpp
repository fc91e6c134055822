#include "StakeInputAction.h"

#include "kest/FloatingInputField.h"

namespace trel {

StakeInputAction::StakeInputAction(StakeInputExchangeData* data, StakePointCallback callback)
    : kest::ValueInputAction(data, std::move(callback)) {}

bool StakeInputAction::ReadTypedValue(const std::wstring& text, double& value) const {
    // A plain number is a stake on the axis's own scale.
    return kest::FloatingInputField::ReadNumber(text, value);
}

vorm::OwnerPtr<vorm::IAction> IStakeInputAction::Create(StakeInputExchangeData* data, StakePointCallback callback) {
    return vorm::OwnerPtr<vorm::IAction>(new StakeInputAction(data, std::move(callback)));
}

}  // namespace trel
