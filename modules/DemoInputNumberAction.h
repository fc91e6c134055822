#pragma once
#include <memory>

#include "Action/RefusedKeyFilter.h"
#include "Action/TrelActionBase.h"

namespace trel_demo {

/// Asks for a number in the floating form beside the cursor; Enter finishes with it in the
/// output's "value", Escape cancels.
class DemoInputNumberAction : public trel::TrelActionBase {
public:
    void InitAction(vorm::IUiView* view) override;
    void ActionCancelled() override;
    void GetActionOutput(vorm::ActionOutput& output) const override;
    bool OnMovePoint(vorm::IUiView* view, const vorm::Vector3d& pos) override;
    bool OnKeyDown(vorm::IUiView* view, int key) override;

private:
    void MoveFormTo(vorm::IUiView* view, const vorm::Vector3d& pos);
    void Finish(vorm::ActionFinishStatus status);

    double m_dValue = 0.0;
    std::unique_ptr<trel::RefusedKeyFilter> m_refusal;
};

}  // namespace trel_demo
