#pragma once
#include <QPointer>
#include <vector>

#include "Action/TrelActionBase.h"
#include "ActionComponents/SPickRoadExchangeData.h"
#include "vorm/Graphics.h"

class SelectRoadDialog;

namespace trel {

/// Lets the user choose a road from the route list, or pick one in the view from there.
class ActionPickRoadByList : public TrelActionBase {
public:
    explicit ActionPickRoadByList(SPickRoadExchangeData* pData);
    ~ActionPickRoadByList() override;

    void InitAction(vorm::IUiView* view) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;

private:
    // The list runs a nested event loop; whoever cancels this action meanwhile closes the list at
    // once and finds the action inert afterwards.
    void ActionCancelled() override;

    void EnterSelectRoadByList(vorm::IUiView* view);
    void EnterPickingRoad(vorm::IUiView* view);
    void OnMousePosUpData(vorm::IUiView* view, const vorm::Vector3d& point);
    void OnRoadPicked(vorm::IUiView* view);
    void CancleAction();
    void FinishAction();

    SPickRoadExchangeData* m_pExchangeData;
    int m_iStep = 0;
    bool m_bPickRequested = false;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> m_pickedNodes;
    vorm::Vector3d m_pickPoint;
    bool m_bCancelledByPlatform = false;
    QPointer<SelectRoadDialog> m_pDialog;  // while the list is open
};

}  // namespace trel
