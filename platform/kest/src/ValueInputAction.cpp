/*
 * Collects a value by typing, by a click or from a command line, and writes it to the caller's
 * record. Keys edit the field, and TypedTextChanged then reads it into the record and informs the
 * callback. Reading goes through ReadTypedValue on every typed path, so a subclass changes the
 * accepted format there, with ExtraTypedChar and WhyNoValue to match. Each ending goes through
 * Finish, after the record is filled.
 */
#include "kest/ValueInputAction.h"

#include "vorm/ActionManager.h"

namespace kest {

ValueInputAction::ValueInputAction(DoubleInputExchangeData* data, PointCallback callback)
    : m_data(data), m_callback(std::move(callback)) {}

ValueInputAction::~ValueInputAction() = default;

void ValueInputAction::InitAction(vorm::IUiView* view) {
    if (!m_data) {
        MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
        return;
    }
    // Clears what an earlier use of the same record left behind.
    m_data->m_nInputType = -1;
    m_data->m_bCancelled = false;
    SetCursorType(vorm::CT_CrossHair);
    // An input without a caption leaves the caller's prompt as it is.
    if (!m_data->m_wstrPrompt.empty()) SetPromptMessage(m_data->m_wstrPrompt);
    if (m_data->m_bShowInputField) m_field.Show(view, m_data->m_wstrPrompt);
}

void ValueInputAction::ActionCancelled() { m_field.Hide(); }

bool ValueInputAction::OnMovePoint(vorm::IUiView* view, const vorm::Vector3d& pos) {
    // Remembered because keys carry no position: typed values and text changes report this last
    // cursor point.
    m_cursor = pos;
    m_field.MoveTo(view, pos);
    if (m_callback) m_callback(view, pos, pos);
    return true;
}

bool ValueInputAction::OnLButtonDown(vorm::IUiView* view, const vorm::Vector3d& pos) {
    if (!m_data) return false;
    m_data->m_nInputType = 1;
    m_data->m_ptPosition = pos;
    m_data->m_ptSecondPosition = pos;
    // The callback turns the clicked position into the value; without one, m_dValue is left alone.
    if (m_callback) m_data->m_dValue = m_callback(view, pos, pos);
    Finish(vorm::ActionFinishStatus::Successful);
    return true;
}

bool ValueInputAction::OnRButtonDown(vorm::IUiView*, const vorm::Vector3d&) {
    Cancel();
    return true;
}

bool ValueInputAction::OnKeyDown(vorm::IUiView* view, int key) {
    if (!m_data) return false;
    if (key == vorm::VK_Escape) {
        Cancel();
        return true;
    }
    if (key == vorm::VK_Enter) {
        double v = 0.0;
        // Enter on an empty or unreadable field waits for a proper number.
        if (!ReadTypedValue(m_field.GetText(), v)) {
            ShowWhyNoValue(true);
            return true;
        }
        m_data->m_nInputType = 0;
        m_data->m_dValue = v;
        // Where the value was given: callers that need a place for a typed value (a side) read it.
        m_data->m_ptPosition = m_cursor;
        m_data->m_ptSecondPosition = m_cursor;
        Finish(vorm::ActionFinishStatus::Successful);
        return true;
    }
    // The field gets the key first, and the subclass is asked only about keys it declines. A
    // second decimal point counts as handled though the text stays the same, so the callback still
    // runs. Backspace on an empty field is declined and, by default, goes back to the caller as
    // unhandled.
    if (!m_field.HandleKey(key)) {
        const wchar_t c = ExtraTypedChar(key, m_field.GetText());
        if (!c) return false;
        m_field.SetText(m_field.GetText() + c);
    }
    TypedTextChanged(view);
    return true;
}

bool ValueInputAction::OnReceiveViewInputData(vorm::IUiView* view, const vorm::ActionViewInput& input) {
    if (!m_data) return false;
    double v = 0.0;
    // Tested before the field is touched, so a line that gives no value leaves the typed text and
    // the record as they were.
    if (!ReadTypedValue(input.Text, v)) {
        const std::wstring why = WhyNoValue(input.Text, true);
        if (!why.empty()) SetPromptMessage(why);
        return false;
    }
    m_field.SetText(input.Text);
    // Reads the same text again through the field, which sets kind 0 and the value before Finish.
    TypedTextChanged(view);
    m_data->m_ptPosition = m_cursor;
    m_data->m_ptSecondPosition = m_cursor;
    Finish(vorm::ActionFinishStatus::Successful);
    return true;
}

bool ValueInputAction::ReadTypedValue(const std::wstring& text, double& value) const {
    return FloatingInputField::ReadNumber(text, value);
}

// Zero means that the key adds nothing, so plain numbers need no override.
wchar_t ValueInputAction::ExtraTypedChar(int, const std::wstring&) const { return 0; }

std::wstring ValueInputAction::WhyNoValue(const std::wstring&, bool) const { return std::wstring(); }

void ValueInputAction::TypedTextChanged(vorm::IUiView* view) {
    double v = 0.0;
    const bool read = ReadTypedValue(m_field.GetText(), v);
    if (read) {
        m_data->m_nInputType = 0;
        m_data->m_dValue = v;
    } else {
        // m_dValue is not cleared, so the kind must be checked first. Typing -5 gives kind -1
        // after the sign, then kind 0 and -5; deleting the 5 gives kind -1 again with -5 still
        // stored.
        m_data->m_nInputType = -1;
    }
    // The reason shown for the text before goes; the callback may set its own prompt after.
    if ((read || m_field.GetText().empty()) && m_whyShown) {
        m_whyShown = false;
        if (!m_data->m_wstrPrompt.empty()) SetPromptMessage(m_data->m_wstrPrompt);
    }
    if (m_callback) m_callback(view, m_cursor, m_cursor);
    // After the callback, which sets its own prompt from the record.
    if (!read) ShowWhyNoValue(false);
}

void ValueInputAction::ShowWhyNoValue(bool confirming) {
    // An empty field is no mistake, so Enter on it just waits without a message.
    if (m_field.GetText().empty()) return;
    const std::wstring why = WhyNoValue(m_field.GetText(), confirming);
    if (why.empty()) return;
    SetPromptMessage(why);
    // Lets TypedTextChanged know that the caption has to be put back later.
    m_whyShown = true;
}

void ValueInputAction::Finish(vorm::ActionFinishStatus status) {
    m_field.Hide();
    MarkFinishStatus(status);
}

void ValueInputAction::Cancel() {
    // The kind and value are kept: typing 12 and then Escape leaves kind 0 and 12, so callers must
    // look at m_bCancelled before using them.
    if (m_data) m_data->m_bCancelled = true;
    Finish(vorm::ActionFinishStatus::Cancelled);
}

vorm::OwnerPtr<vorm::IAction> IDoubleInputAction::Create(DoubleInputExchangeData* data, PointCallback callback) {
    return vorm::OwnerPtr<vorm::IAction>(new ValueInputAction(data, std::move(callback)));
}

}  // namespace kest
