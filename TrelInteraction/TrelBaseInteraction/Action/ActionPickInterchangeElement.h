#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Interchange noses, connection and auxiliary lanes.
class TREL_BASE_INTERACTION_EXPORT ActionPickInterchangeElement : public ActionPickNodeReferenceByCategory {
public:
    /// The arguments are those of ActionPickNodeReferenceByCategory: the dialog may be null, the
    /// option must outlive the action, the pick flag highlights what was picked.
    ActionPickInterchangeElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                                 const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickInterchangeElement() override;
};
