#pragma once
#include "Action/ActionPickNodeReferenceByCategory.h"

/// Model lines of the chosen shapes and curves of imported CAD drawings.
class TREL_BASE_INTERACTION_EXPORT ActionPickModelLineOrCADCurveElement : public ActionPickNodeReferenceByCategory {
public:
    /// The arguments are those of ActionPickNodeReferenceByCategory: the dialog may be null, the
    /// option must outlive the action, the pick flag highlights what was picked.
    ActionPickModelLineOrCADCurveElement(QDialog* dialog,
                                         vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                                         trel::CurveType curveType, const vorm::PickNodeReferenceOption& option,
                                         bool pickFlag);
    ~ActionPickModelLineOrCADCurveElement() override;

protected:
    vorm::OwnerPtr<trel::PickFilterBase> CreatePickFilter() override;

private:
    trel::CurveType m_curveType;
};
