#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Action/TrelActionBase.h"
#include "ActionComponents/StakeActionSupport.h"
#include "ActionComponents/StakeFocus.h"
#include "TrelBaseInteractionExport.h"
#include "trel/StakeInput.h"
#include "vorm/Graphics.h"

namespace trel {

class AxisAdapter;
class CProfile;
class CRBRoadObj;

/// Chooses where along a road a side component goes: a road element (unless the road is given),
/// then a start and an end stake, typed or from the cursor, with the side of the axis the cursor
/// was on. Callbacks may stop the action or keep it from marking its own finish.
class TREL_BASE_INTERACTION_EXPORT ComponentActionSelectRoadStake : public TrelActionBase {
public:
    enum EStatus : int { Idle = 0, PickRoadEdge = 1, InputStart = 2, InputEnd = 3 };

    ComponentActionSelectRoadStake(std::shared_ptr<kest::ICommandTracking> tracking, std::wstring roadPrompt,
                                   trel::CRBRoadObj* road, std::wstring startPrompt, std::wstring endPrompt);
    ~ComponentActionSelectRoadStake() override;

    void InitAction(vorm::IUiView* view) override;
    void SelectRoadEdge(vorm::IUiView* view);
    void InputStartStake(vorm::IUiView* view);
    void InputEndStake(vorm::IUiView* view);
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;
    /// Cancelled with its chain (the next command, the caller): its start-point mark goes too.
    void ActionCancelled() override;
    /// The stake input's point callback: stake under the cursor (or typed), prompt, temporary line, side.
    double OnPointUpdate(vorm::IUiView* view, const vorm::Vector3d& first, const vorm::Vector3d& second);
    /// Sets the side from a point on the axis and a vector from it; on the axis line counts as right.
    void JudgeSlopeOnWhichSide(const vorm::Vector3d& point, const vorm::Vector3d& v);
    /// Finds the axis's design profile.
    void GetCProfileData();
    /// Deletes the start-point mark, outside the undo history as it was made.
    void ClearStartPointLabel(vorm::IUiView* view);

    trel::CRBRoadObj* CurRoad() const { return m_pRoad; }
    bool isLeft() const { return m_bLeftSide; }
    double GetStarkStake() const { return m_dStartStake; }
    double InputEndStake() const { return m_dEndStake; }
    void SetStaus(EStatus status) { m_eStatus = status; }

    /// The point of the road's edge on the current side next to `position` in plan, at the edge's
    /// own elevation; the edge direction there goes to `direction` (untouched when the edge has no
    /// segment). The bool is not used.
    vorm::Vector3d GetPointOnEdge(const vorm::Vector3d& position, bool, vorm::Vector3d& direction);
    /// Marks the start point with a 200-long model line from the edge point next to the second
    /// position, across the edge to the current side; returns that edge point. No edge direction: no
    /// mark. The mark stays out of the undo history.
    vorm::Vector3d CreatStartPointLabel(vorm::IUiView* view, vorm::Vector3d, vorm::Vector3d position);
    /// A temporary linear dimension at the start point, across the axis, as long as the start stake.
    vorm::OwnerPtr<vorm::ITemporaryDimensionContext> DrawTempGraphAtStartPt(vorm::IUiView* view);

    /// The callbacks: true goes on to the next step, false ends the action finished; the base goes on.
    /// IsMark false keeps this and every later step from marking the action's finish.
    virtual bool OnSelectRoad(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, bool& IsMark);
    virtual bool OnSelectStartStake(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, double stake, bool IsLeftSide,
                                    bool& IsMark);
    virtual bool OnSelectStakes(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, double StartStake, double EndStake,
                                bool IsLeftSide, bool& IsMark);
    virtual void OnSelectCancel();

protected:
    trel::CRBRoadObj* m_pRoad = nullptr;
    EStatus m_eStatus = Idle;
    bool m_bMark = true;
    bool m_bSuccess = false;
    vorm::ElementId m_labelId = vorm::ElementId::InvalidID;
    trel::AxisAdapter* m_pAxisAdapter = nullptr;
    std::wstring m_wstrRoadPrompt;
    std::wstring m_wstrStartPrompt;
    std::wstring m_wstrEndPrompt;
    double m_dStartStake = 0.0;
    double m_dEndStake = 0.0;
    bool m_bPickCancelled = false;
    bool m_bLeftSide = true;
    /// Read by DrawTempGraphAtStartPt; derived actions set it, this class never does.
    vorm::Vector3d m_ptStart;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> m_pickedNodes;
    trel::StakeInputExchangeData m_stakeInput;
    trel::CProfile* m_pDesignProfile = nullptr;

private:
    vorm::Vector3d m_pickPoint;  // where the road was clicked
    /// Resolves the picked element to its road and the road's axis adapter; false when either is missing.
    bool TakePickedRoad(vorm::IDocument* document);
    /// The stake a finished input gave: the typed value as typed, or the stake at the clicked position.
    bool InputStake(double& stake) const;
    void EndHandling(vorm::IUiView* view, const vorm::ElementId& labelBefore);
    /// The road worked on, highlighted, and the status line on its axis while stakes are chosen.
    detail::StakeFocus m_focus;
    /// The live prompt, made again only when the stake shown changes.
    detail::StakePromptText m_prompt;
};

}  // namespace trel
