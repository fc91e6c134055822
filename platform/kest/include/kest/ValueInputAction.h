#pragma once
#include "kest/FloatingInputField.h"
#include "kest/IDoubleInputAction.h"
#include "kest/KestActionBase.h"

namespace kest {

/// The number and stake inputs: a number typed into the field beside the cursor (Enter
/// confirms) or a clicked position; Escape or a right click cancels. The callback hears of
/// every cursor move and of every change of the typed text: while the text reads as a number
/// the record holds input kind 0 and that value, otherwise input kind -1. A line sent from the
/// command line is taken as typed and confirmed at once.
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
    bool OnReceiveViewInputData(vorm::IUiView* view, const vorm::ActionViewInput& input) override;

protected:
    /// The one place typed text becomes a value; false while it is none (empty, a lone sign).
    virtual bool ReadTypedValue(const std::wstring& text, double& value) const;

private:
    /// Reads the field into the record and tells the callback.
    void TypedTextChanged(vorm::IUiView* view);
    void Finish(vorm::ActionFinishStatus status);
    void Cancel();

    DoubleInputExchangeData* m_data;
    PointCallback m_callback;
    FloatingInputField m_field;
    vorm::Vector3d m_cursor;
};

}  // namespace kest
