#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Interchange noses, connection and auxiliary lanes.
class TREL_BASE_INTERACTION_EXPORT ActionPickInterchangeElement : public ActionPickNodeReferenceByCategory {
public:
    ActionPickInterchangeElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                                 const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickInterchangeElement() override;
};
