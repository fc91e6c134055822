#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Road axes, roads, their segments and bands.
class TREL_BASE_INTERACTION_EXPORT ActionPickAxisOrRoadElement : public ActionPickNodeReferenceByCategory {
public:
    ActionPickAxisOrRoadElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                                const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickAxisOrRoadElement() override;
};
