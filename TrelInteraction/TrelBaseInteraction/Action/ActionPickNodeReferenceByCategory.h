#pragma once
#include <vector>

#include "Action/PickNodeReferenceByCategoryExchangeData.h"
#include "Action/TrelActionBase.h"
#include "PickFilter/PickFilterBase.h"
#include "vorm/Pick.h"

class QDialog;

/// Lets the user pick elements of given categories, once or several times (ended with Space
/// or Enter); the result lands in the caller's storage that the record points to.
class TREL_BASE_INTERACTION_EXPORT ActionPickNodeReferenceByCategory : public trel::TrelActionBase {
public:
    ActionPickNodeReferenceByCategory(QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
                                      const std::vector<vorm::UniIdentity>& categoryUids,
                                      const vorm::PickNodeReferenceOption& option, bool pickFlag);
    ~ActionPickNodeReferenceByCategory() override;

    void InitAction(vorm::IUiView* view) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;

protected:
    virtual vorm::OwnerPtr<trel::PickFilterBase> CreatePickFilter();

    QDialog* m_pDialog;
    vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> m_opExchangeData;
    std::vector<vorm::UniIdentity> m_categoryUids;
    const vorm::PickNodeReferenceOption* m_pPickOption;
    bool m_bPickFlag;

private:
    void StartActionPickElement();
    void StartActionPickElement_SingleSelect();
    void StartActionPickElement_MultiSelect();
};
