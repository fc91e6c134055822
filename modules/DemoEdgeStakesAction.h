#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ActionComponents/QComponentActionSelectRoadStake.h"
#include "DemoStakeOptions.h"

namespace trel_demo {

/// Demo.SelectEdgeStakes: the road-edge stake action, answered through its signals as the options
/// say. After the start stake it marks the start point on the road edge and shows the temporary
/// dimension there while the end stake is chosen.
class DemoEdgeStakesAction : public trel::QComponentActionSelectRoadStake {
public:
    DemoEdgeStakesAction(const DemoStakeOptions& options, std::shared_ptr<std::vector<std::wstring>> signalNames);
    void GetActionOutput(vorm::ActionOutput& output) const override;

protected:
    bool OnSelectStartStake(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, double stake, bool IsLeftSide,
                            bool& IsMark) override;
    bool OnSelectStakes(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, double StartStake, double EndStake,
                        bool IsLeftSide, bool& IsMark) override;

public:
    /// With the mark flag cleared the receiver finishes the action itself, once nothing more is asked.
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;

private:

    DemoStakeOptions m_options;
    bool m_hasStart = false, m_hasEnd = false;
    bool m_hasMark = false;
    vorm::Vector3d m_mark;
    vorm::OwnerPtr<vorm::ITemporaryDimensionContext> m_dimension;
};

}  // namespace trel_demo
