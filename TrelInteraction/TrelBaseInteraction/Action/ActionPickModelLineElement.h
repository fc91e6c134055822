#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Model lines of the chosen shapes.
class TREL_BASE_INTERACTION_EXPORT ActionPickModelLineElement : public ActionPickNodeReferenceByCategory {
public:
    /// The arguments are those of ActionPickNodeReferenceByCategory: the dialog may be null, the
    /// option must outlive the action, the pick flag highlights what was picked.
    ActionPickModelLineElement(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                               trel::CurveType curveType, const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickModelLineElement() override;

protected:
    vorm::OwnerPtr<trel::PickFilterBase> CreatePickFilter() override;

private:
    trel::CurveType m_curveType;
};
