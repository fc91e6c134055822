#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Any element at all.
class TREL_BASE_INTERACTION_EXPORT ActionPickAnyOneElement : public ActionPickNodeReferenceByCategory {
public:
    ActionPickAnyOneElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                            const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickAnyOneElement() override;

protected:
    vorm::OwnerPtr<trel::PickFilterBase> CreatePickFilter() override;
};
