#pragma once
#include <vector>

#include "Action/TrelActionBase.h"
#include "ActionComponents/SPickRoadStakeExchangeData.h"
#include "TrelBaseInteractionExport.h"
#include "vorm/Graphics.h"

namespace trel {

/// Click a road or an axis: its road, axis and the stake of the clicked point go into the caller's record.
class TREL_BASE_INTERACTION_EXPORT ActionPickRoadReturnStake : public TrelActionBase {
public:
    explicit ActionPickRoadReturnStake(SPickRoadStakeExchangeData* pData);
    ~ActionPickRoadReturnStake() override;

protected:
    /// The base writes road, axis and stake from the picked element and point.
    virtual void OnRoadPicked(vorm::IUiView* view);
    /// For derived actions with a list of their own; this action never calls it.
    virtual void OnRoadSelect(GUID axisId, vorm::IUiView* view);
    virtual void OnSelectCancel();

private:
    void InitAction(vorm::IUiView* view) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;
    bool PreviewKeyEvent() override;

    void EnterPickingRoad(vorm::IUiView* view);
    void OnMousePosUpData(vorm::IUiView* view, const vorm::Vector3d& point);
    void CancleAction();
    void FinishAction();

    SPickRoadStakeExchangeData* m_pExchangeData;
    int m_iStep = 0;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> m_pickedNodes;
    vorm::Vector3d m_pickPoint;
};

}  // namespace trel
