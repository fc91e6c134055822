#pragma once
#include "kest/FloatingInputField.h"
#include "kest/IDoubleInputAction.h"
#include "kest/KestActionBase.h"

namespace kest {

/// The number and stake inputs: a number typed into the field beside the cursor (Enter
/// confirms) or a clicked position; Escape or a right click cancels. While digits are typed
/// the record reads input kind 0 with the typed value and the callback is asked again, so the
/// caller can show what is being typed.
class ValueInputAction : public KestActionBase {
public:
    ValueInputAction(DoubleInputExchangeData* data, PointCallback callback);
    ~ValueInputAction() override;

    void InitAction(vorm::IUiView* view) override;
    void ActionCancelled() override;
    bool OnMovePoint(vorm::IUiView* view, const vorm::Vector3d& pos) override;
    bool OnLButtonDown(vorm::IUiView* view, const vorm::Vector3d& pos) override;
    bool OnRButtonDown(vorm::IUiView* view, const vorm::Vector3d& pos) override;
    bool OnKeyDown(vorm::IUiView* view, int key) override;

private:
    void Finish(vorm::ActionFinishStatus status);
    void Cancel();

    DoubleInputExchangeData* m_data;
    PointCallback m_callback;
    FloatingInputField m_field;
    vorm::Vector3d m_cursor;
};

}  // namespace kest
