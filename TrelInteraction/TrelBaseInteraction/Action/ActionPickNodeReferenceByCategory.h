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
    /// `dialog`: the dialog the pick was started from (not owned; null when none): it steps
    /// aside while the user picks and comes back after.
    /// `exchangeData`: where the picks, the cancelled flag and the point go; the storage it
    /// points to belongs to the caller and must outlive the action.
    /// `option`: kept by pointer, not copied, and read only in `InitAction`: the caller's option
    /// must live until then. Keeping it as long as the action is the safe rule; a caller that
    /// starts the action as its child at once (the child's `InitAction` runs inside
    /// `StartChildAction`) may use a local, as the road selections do.
    /// `pickFlag`: passed to the platform pick as its highlight-on-finish flag: true adds each
    /// picked node to the view's highlight set when the pick ends.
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
