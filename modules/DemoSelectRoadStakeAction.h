#pragma once
#include <map>
#include <string>

#include "Action/TrelActionBase.h"
#include "ActionComponents/SPickRoadStakeExchangeData.h"

namespace trel_demo {

/// Demo.SelectRoadStake: picks a road and the stake of the clicked point, and reports them.
class DemoSelectRoadStakeAction : public trel::TrelActionBase {
public:
    DemoSelectRoadStakeAction();
    void InitAction(vorm::IUiView* view) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;
    void GetActionOutput(vorm::ActionOutput& output) const override;
    // Sees each click before the pick does, for the point it reports.
    bool PreviewMouseEvent() override { return true; }
    bool OnLButtonDown(vorm::IUiView* view, const vorm::Vector3d& pos) override;

private:
    trel::SPickRoadStakeExchangeData m_record;
    bool m_bClicked = false;
    vorm::Vector3d m_click;
    std::map<std::wstring, std::wstring> m_values;
};

}  // namespace trel_demo
