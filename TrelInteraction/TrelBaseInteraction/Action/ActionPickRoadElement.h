#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Roads, their segments and bands.
class TREL_BASE_INTERACTION_EXPORT ActionPickRoadElement : public ActionPickNodeReferenceByCategory {
public:
    ActionPickRoadElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                          const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickRoadElement() override;
};
