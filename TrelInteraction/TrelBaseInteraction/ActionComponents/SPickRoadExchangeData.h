#pragma once
#include "vorm/Guid.h"

namespace trel {

/// The caller's result of a road or stake selection: cancel flag, road and axis, two stakes (-1 when unset).
struct SPickRoadExchangeData {
    bool m_bCancel = false;
    GUID m_RoadId{};
    GUID m_AxisId{};
    double m_dStartStake = -1.0;
    double m_dEndStake = -1.0;
};

}  // namespace trel
