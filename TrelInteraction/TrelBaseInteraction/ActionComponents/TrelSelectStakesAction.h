#pragma once
#include <string>

#include "ActionComponents/SPickRoadExchangeData.h"
#include "ActionComponents/StakeActionSupport.h"
#include "ActionComponents/StakeFocus.h"
#include "TrelBaseInteractionExport.h"
#include "kest/KestActionBase.h"
#include "trel/StakeInput.h"

namespace trel {

class AxisDbObject;
class CRBRoadObj;

/// Chooses a stretch of a road axis: a road (unless given), then a start and an end stake, typed
/// or from the cursor, the end with its length from the start shown. After each stake a callback
/// accepts, repeats that stake or cancels; the result goes into the caller's record.
class TREL_BASE_INTERACTION_EXPORT TrelSelectStakesAction : public kest::KestActionBase {
public:
    TrelSelectStakesAction(SPickRoadExchangeData* pData, trel::AxisDbObject* pAxis);
    /// The road must not be null; when its axis is not in the road database the road is picked first.
    TrelSelectStakesAction(SPickRoadExchangeData* pData, trel::CRBRoadObj* pRoad);
    ~TrelSelectStakesAction() override;

    void SelectAxis(vorm::IUiView* view);
    void SelectStartStake(vorm::IUiView* view);
    void SelectEndStake(vorm::IUiView* view);

protected:
    void InitAction(vorm::IUiView* view) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;
    virtual void OnSelectStartStake(trel::AxisDbObject* pAxis, bool bLeftSide, double dStartStake, bool& IsCancel,
                                    bool& IsRepeat);
    virtual void OnSelectStartEndStake(trel::AxisDbObject* pAxis, bool bLeftSide, double dStartStake,
                                       double dEndStake, bool& IsCancel, bool& IsRepeat);
    virtual void OnSelectCanel();

    /// The stake input's point callback: the stake under the cursor (or typed), prompt and temporary line.
    double OnPointUpdate(vorm::IUiView* view, const vorm::Vector3d& first, const vorm::Vector3d& second);
    /// The axis point at a stake; the side and the direction are not used.
    vorm::Vector3d GetAxisEdgePointByStake(trel::AxisDbObject* pAxis, double dStake, bool bLeftSide,
                                           vorm::Vector3d& direction);
    /// The foot of a point on the axis, with its stake and side; the direction is not written.
    vorm::Vector3d GetAxisEdgePointByPoint(trel::AxisDbObject* pAxis, vorm::Vector3d point, bool& bLeftSide,
                                           double& dStake, vorm::Vector3d& direction);

    SPickRoadExchangeData m_data;
    int m_nState = 0;
    trel::AxisDbObject* m_pCurrentAxis = nullptr;
    bool m_bLeftSide = true;
    std::wstring m_wstrRoadPrompt = L"选择道路";
    std::wstring m_wstrStartPrompt = L"选择开始桩号";
    std::wstring m_wstrEndPrompt = L"选择结束桩号";
    trel::StakeInputExchangeData m_stakeInput;
    SPickRoadExchangeData* m_pExchangeData = nullptr;

private:
    /// Asks for a stake in `state` with `prompt`; false (after the warning) when the axis has no adapter
    /// and `needAdapter` is set.
    bool EnterStakeStep(int state, const std::wstring& prompt, bool needAdapter);
    void Cancel(vorm::ActionFinishStatus& status, bool tellCaller);
    /// The stake the finished input gave, on the axis's own scale; a click also sets the side.
    double ConfirmedStake();
    /// The road worked on, highlighted, and the status line on its axis while stakes are chosen.
    detail::StakeFocus m_focus;
    /// The last prompt shown while a stake is chosen, reused while it stays the same.
    detail::StakePromptText m_prompt;
};

}  // namespace trel
