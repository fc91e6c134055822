#pragma once
#include <string>

#include "ActionComponents/SPickRoadExchangeData.h"
#include "ActionComponents/StakeActionSupport.h"
#include "ActionComponents/StakeFocus.h"
#include "TrelBaseInteractionExport.h"
#include "kest/IDoubleInputAction.h"
#include "kest/KestActionBase.h"
#include "trel/StakeInput.h"

namespace trel {

class AxisDbObject;
class CRBRoadObj;

/// Chooses one position on a road axis: a road (unless given), then a stake on its axis or, in
/// offset mode, a signed offset from the centre line (negative to the left), typed or from the
/// cursor. A callback accepts, repeats or cancels; the result goes into the caller's record.
class TREL_BASE_INTERACTION_EXPORT TrelSelectSingleStakeAction : public kest::KestActionBase {
public:
    TrelSelectSingleStakeAction(SPickRoadExchangeData* pData, trel::AxisDbObject* pAxis);
    /// The road must not be null; when its axis is not in the road database the road is picked first.
    TrelSelectSingleStakeAction(SPickRoadExchangeData* pData, trel::CRBRoadObj* pRoad);
    ~TrelSelectSingleStakeAction() override;

    void SelectAxis(vorm::IUiView* view);
    void SelectStartStake(vorm::IUiView* view);
    double GetOffset() { return m_dOffset; }

protected:
    void InitAction(vorm::IUiView* view) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;
    virtual void OnSelectStartStake(trel::AxisDbObject* pAxis, bool bLeftSide, double dStake, bool& IsCancel,
                                    bool& IsRepeat);
    virtual void OnSelectCanel();

    /// The inputs' point callback: the stake or offset under the cursor (or typed), prompt and temporary line.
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
    bool m_bOffsetMode = false;
    double m_dOffset = 0.0;
    std::wstring m_wstrRoadPrompt = L"选择道路";
    std::wstring m_wstrStakePrompt = L"选择桩号";
    std::wstring m_wstrOffsetPrompt = L"中线偏移";
    trel::StakeInputExchangeData m_stakeInput;
    kest::DoubleInputExchangeData m_offsetInput;
    SPickRoadExchangeData* m_pExchangeData = nullptr;

private:
    void Cancel(vorm::ActionFinishStatus& status, bool tellCaller);
    /// The stake (and side) the finished input gave, on the axis's own scale.
    double ConfirmedStake();
    /// The road worked on, highlighted, and the status line on its axis while stakes are chosen.
    detail::StakeFocus m_focus;
    /// The live prompt, made again only when the stake shown changes.
    detail::StakePromptText m_prompt;
};

}  // namespace trel
