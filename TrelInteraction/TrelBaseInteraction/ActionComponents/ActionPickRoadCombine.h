#pragma once
#include <vector>

#include "Action/TrelActionBase.h"
#include "ActionComponents/SPickRoadExchangeData.h"
#include "TrelBaseInteractionExport.h"
#include "vorm/Graphics.h"

namespace trel {

/// The road selection road commands start: click a road or an axis, or Enter for the route list.
/// The result goes into the caller's record.
class TREL_BASE_INTERACTION_EXPORT ActionPickRoadCombine : public TrelActionBase {
public:
    explicit ActionPickRoadCombine(SPickRoadExchangeData* pData);
    ~ActionPickRoadCombine() override;

protected:
    /// A road or axis was clicked; the base writes the record from the picked element.
    virtual void OnRoadPicked(vorm::IUiView* view);
    /// A route was chosen from the list; the base recomputes the road from the axis.
    virtual void OnRoadSelect(GUID axisId, vorm::IUiView* view);
    virtual void OnSelectCancel();

private:
    void InitAction(vorm::IUiView* view) override;
    bool OnKeyDown(vorm::IUiView* view, int key) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;
    bool PreviewKeyEvent() override;

    void EnterPickingRoad(vorm::IUiView* view);
    void EnterSelectRoadByList(vorm::IUiView* view);
    void OnMousePosUpData(vorm::IUiView* view, const vorm::Vector3d& point);
    void CancleAction();
    void FinishAction();

    SPickRoadExchangeData* m_pExchangeData;
    int m_iStep = 0;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> m_pickedNodes;
    vorm::Vector3d m_pickPoint;
    bool m_bSwitchToList = false;
};

}  // namespace trel
