#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Road axes.
class TREL_BASE_INTERACTION_EXPORT ActionPickAxisElement : public ActionPickNodeReferenceByCategory {
public:
    /// The arguments are those of ActionPickNodeReferenceByCategory: the dialog may be null, the
    /// option must outlive the action, the pick flag highlights what was picked.
    ActionPickAxisElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                          const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickAxisElement() override;
};
