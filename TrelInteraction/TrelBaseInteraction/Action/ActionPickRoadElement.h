#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Roads, their segments and bands.
class TREL_BASE_INTERACTION_EXPORT ActionPickRoadElement : public ActionPickNodeReferenceByCategory {
public:
    /// The arguments are those of ActionPickNodeReferenceByCategory: the dialog may be null, the
    /// option must outlive the action, the pick flag highlights what was picked.
    ActionPickRoadElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                          const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickRoadElement() override;
};
