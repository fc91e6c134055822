#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Any element at all.
class TREL_BASE_INTERACTION_EXPORT ActionPickAnyOneElement : public ActionPickNodeReferenceByCategory {
public:
    /// The arguments are those of ActionPickNodeReferenceByCategory: the dialog may be null, the
    /// option must outlive the action, the pick flag highlights what was picked.
    ActionPickAnyOneElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                            const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickAnyOneElement() override;

protected:
    vorm::OwnerPtr<trel::PickFilterBase> CreatePickFilter() override;
};
