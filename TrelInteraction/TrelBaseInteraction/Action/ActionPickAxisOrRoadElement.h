#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Road axes, roads, their segments and bands.
class TREL_BASE_INTERACTION_EXPORT ActionPickAxisOrRoadElement : public ActionPickNodeReferenceByCategory {
public:
    /// The arguments are those of ActionPickNodeReferenceByCategory: the dialog may be null, the
    /// option must outlive the action, the pick flag highlights what was picked.
    ActionPickAxisOrRoadElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                                const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickAxisOrRoadElement() override;
};
