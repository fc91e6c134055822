#pragma once
#include "kest/ValueInputAction.h"
#include "trel/StakeInput.h"

namespace trel {

/// The stake input: the number input's way of working on a stake record. Typed stakes are read
/// here, in one place, so other stake notations can be added to this reader alone.
class StakeInputAction : public kest::ValueInputAction {
public:
    StakeInputAction(StakeInputExchangeData* data, StakePointCallback callback);

protected:
    bool ReadTypedValue(const std::wstring& text, double& value) const override;
};

}  // namespace trel
