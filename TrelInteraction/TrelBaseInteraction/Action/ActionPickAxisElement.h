#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Road axes.
class TREL_BASE_INTERACTION_EXPORT ActionPickAxisElement : public ActionPickNodeReferenceByCategory {
public:
    ActionPickAxisElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                          const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickAxisElement() override;
};
