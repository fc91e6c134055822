#pragma once
#include "vorm/Guid.h"

namespace trel {

/// The caller's result of picking a road and a stake on it. No constructor: the fields the pick
/// does not write keep what the caller put there.
struct SPickRoadStakeExchangeData {
    bool m_bCancel;
    GUID m_RoadId;
    GUID m_AxisId;
    double m_dStake;
};

}  // namespace trel
