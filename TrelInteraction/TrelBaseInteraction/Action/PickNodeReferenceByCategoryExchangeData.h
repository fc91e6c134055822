/*
 * Carries one pick's selection mode and the places its result goes. All the targets are borrowed,
 * so they must outlive the pick, and a copy writes to the same variables as its source.
 */
#pragma once
#include <vector>

#include "TrelBaseInteractionExport.h"
#include "vorm/Graphics.h"

/// Where a category pick writes its result: pointers to the caller's list, cancelled flag and point.
struct TREL_BASE_INTERACTION_EXPORT PickNodeReferenceByCategoryExchangeData {
    PickNodeReferenceByCategoryExchangeData(bool isSingleSelect,
                                            std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>* pickedNodes,
                                            bool* isUserCancelled, vorm::Vector3d* pickedPoint)
        : m_bIsSingleSelect(isSingleSelect), m_pPickedNodes(pickedNodes), m_pIsUserCancelled(isUserCancelled),
          m_pPickedPoint(pickedPoint) {}
    PickNodeReferenceByCategoryExchangeData& operator=(const PickNodeReferenceByCategoryExchangeData&) = default;
    PickNodeReferenceByCategoryExchangeData& operator=(PickNodeReferenceByCategoryExchangeData&&) = default;

    bool m_bIsSingleSelect;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>* m_pPickedNodes;
    // The road pick actions aim this at the flag in their own caller's record and judge the pick
    // by it, not by the child's ActionOutput.
    bool* m_pIsUserCancelled;
    vorm::Vector3d* m_pPickedPoint;
};
