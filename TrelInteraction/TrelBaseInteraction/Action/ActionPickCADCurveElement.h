#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Curves of imported CAD drawings.
class TREL_BASE_INTERACTION_EXPORT ActionPickCADCurveElement : public ActionPickNodeReferenceByCategory {
public:
    /// The arguments are those of ActionPickNodeReferenceByCategory: the dialog may be null, the
    /// option must outlive the action, the pick flag highlights what was picked.
    ActionPickCADCurveElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                              const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickCADCurveElement() override;

protected:
    vorm::OwnerPtr<trel::PickFilterBase> CreatePickFilter() override;
};
