#pragma once
#include "kest/FloatingInputField.h"
#include "kest/IDoubleInputAction.h"
#include "kest/KestActionBase.h"

namespace kest {

/// The number and stake inputs: a number typed into the field beside the cursor (Enter
/// confirms) or a clicked position; Escape or a right click cancels. The callback hears of
/// every cursor move and of every change of the typed text: while the text reads as a number
/// the record holds input kind 0 and that value, otherwise input kind -1. A line sent from the
/// command line is taken as typed and confirmed at once. The input starts at the view's last known
/// cursor point, so a value typed before the first move is placed where the cursor is. A key the
/// field cannot take is refused on the prompt line.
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
    /// A character a key adds to the typed text beyond a number's (digits, sign, point), or 0;
    /// `text` is what is typed so far.
    virtual wchar_t ExtraTypedChar(int key, const std::wstring& text) const;
    /// Why typed text gives no value, shown on the prompt line; empty to say nothing.
    /// `confirming`: Enter was pressed (while typing, a text on its way to a value may wait).
    virtual std::wstring WhyNoValue(const std::wstring& text, bool confirming) const;
    /// The second position handed on with `cursor`: where the cursor snaps to (the cursor itself
    /// here). `typed`: the position goes with a typed value, which never snaps.
    virtual vorm::Vector3d SecondPosition(vorm::IUiView* view, const vorm::Vector3d& cursor, bool typed);

private:
    /// Reads the field into the record and tells the callback.
    void TypedTextChanged(vorm::IUiView* view);
    /// Puts why the typed text is no value on the prompt line, if there is something to say.
    void ShowWhyNoValue(bool confirming);
    /// Says on the prompt line that the key cannot be typed here.
    void Refuse(int key);
    /// Hands the cursor to the record as the place of what is given.
    void GivePosition();
    void Finish(vorm::ActionFinishStatus status);
    void Cancel();

    DoubleInputExchangeData* m_data;
    PointCallback m_callback;
    FloatingInputField m_field;
    vorm::Vector3d m_cursor;
    vorm::Vector3d m_second;
    bool m_cursorKnown = false;
    bool m_whyShown = false;
};

}  // namespace kest
