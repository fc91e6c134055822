#include "kest/ValueInputAction.h"
#include "trel/StakeInput.h"

namespace trel {

vorm::OwnerPtr<vorm::IAction> IStakeInputAction::Create(StakeInputExchangeData* data, StakePointCallback callback) {
    // The stake input takes and reports values exactly as the number input does.
    return vorm::OwnerPtr<vorm::IAction>(new kest::ValueInputAction(data, std::move(callback)));
}

}  // namespace trel
