/*
 * Runs an input that ends with a typed number or a clicked point and leaves the result in the
 * caller's record. Keys go to the floating field; after each change the text is read into the
 * record and the callback is told, while a click takes its value from the callback's return.
 * InitAction has to come first, as it resets the record and fetches the last cursor point. Derived
 * inputs change how text is read, which extra characters are accepted and where the cursor snaps,
 * through the virtual methods.
 */
#include "kest/ValueInputAction.h"

#include <QString>

#include "vorm/ActionManager.h"
#include "vorm/Services.h"
#include "vorm/Ui.h"

namespace kest {

ValueInputAction::ValueInputAction(DoubleInputExchangeData* data, PointCallback callback)
    : m_data(data), m_callback(std::move(callback)) {}

ValueInputAction::~ValueInputAction() = default;

void ValueInputAction::InitAction(vorm::IUiView* view) {
    // Without a record there is nowhere to put a result, so the input ends as cancelled before it
    // shows anything.
    if (!m_data) {
        MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
        return;
    }
    m_data->m_nInputType = -1;
    m_data->m_bCancelled = false;
    // Where the cursor already is: a value typed before the next move belongs there, not at the origin.
    vorm::ActionManager* manager = view ? view->GetActionManager() : nullptr;
    m_cursorKnown = manager && manager->GetLastCursor(m_cursor);
    m_second = m_cursor;
    m_data->m_bPositionKnown = m_cursorKnown;
    SetCursorType(vorm::CT_CrossHair);
    // An input without a caption leaves the caller's prompt as it is.
    if (!m_data->m_wstrPrompt.empty()) SetPromptMessage(m_data->m_wstrPrompt);
    if (m_data->m_bShowInputField) m_field.Show(view, m_data->m_wstrPrompt);
    if (m_cursorKnown) m_field.MoveTo(view, m_cursor);
}

void ValueInputAction::ActionCancelled() { m_field.Hide(); }

bool ValueInputAction::OnMovePoint(vorm::IUiView* view, const vorm::Vector3d& pos) {
    m_cursor = pos;
    m_cursorKnown = true;
    if (m_data) m_data->m_bPositionKnown = true;
    m_field.MoveTo(view, pos);
    // While the record holds a typed value (kind 0), the second position is asked for as typed, so
    // it does not snap.
    m_second = SecondPosition(view, pos, m_data && m_data->m_nInputType == 0);
    // The returned value is dropped on a move; only a click stores it, so moving the cursor does
    // not overwrite a typed number here.
    if (m_callback) m_callback(view, pos, m_second);
    return true;
}

bool ValueInputAction::OnLButtonDown(vorm::IUiView* view, const vorm::Vector3d& pos) {
    if (!m_data) return false;
    // Kind and position are stored before the callback runs, so it can read from the record that
    // this is a click and where. After typing 250, a click changes kind 0 to 1 and the callback's
    // return replaces 250.
    m_data->m_nInputType = 1;
    m_cursor = pos;
    m_cursorKnown = true;
    m_second = SecondPosition(view, pos, false);
    GivePosition();
    if (m_callback) m_data->m_dValue = m_callback(view, pos, m_second);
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
        // Enter reads the text again instead of relying on the record, and does not call the
        // callback.
        double v = 0.0;
        // Enter on an empty or unreadable field waits for a proper number.
        if (!ReadTypedValue(m_field.GetText(), v)) {
            ShowWhyNoValue(true);
            return true;
        }
        m_data->m_nInputType = 0;
        m_data->m_dValue = v;
        m_second = SecondPosition(view, m_cursor, true);
        // Where the value was given: callers that need a place for a typed value (a side) read it.
        GivePosition();
        Finish(vorm::ActionFinishStatus::Successful);
        return true;
    }
    const FloatingInputField::KeyEdit edit = m_field.HandleKey(key);
    if (edit == FloatingInputField::KeyEdit::Refused) {
        Refuse(key);
        return true;
    }
    if (edit == FloatingInputField::KeyEdit::NotText) {
        // A key the number field does not know may still suit a derived input. With 12 typed, a
        // plus comes back as NotText and is offered here; the base returns 0, so it is then
        // refused.
        const wchar_t c = ExtraTypedChar(key, m_field.GetText());
        if (!c) {
            // Keys that type nothing (Space, arrows, F-keys) and shortcuts go on; a character the
            // field cannot take is refused rather than lost without a word.
            if (!FloatingInputField::KeyChar(key) || vorm::KeyboardState::Get().ctrl) return false;
            Refuse(key);
            return true;
        }
        m_field.SetText(m_field.GetText() + c);
    }
    TypedTextChanged(view);
    return true;
}

bool ValueInputAction::OnReceiveViewInputData(vorm::IUiView* view, const vorm::ActionViewInput& input) {
    if (!m_data) return false;
    double v = 0.0;
    // A line that cannot be read leaves the field and the record as they were.
    if (!ReadTypedValue(input.Text, v)) {
        const std::wstring why = WhyNoValue(input.Text, true);
        if (!why.empty()) SetPromptMessage(why);
        return false;
    }
    m_field.SetText(input.Text);
    // This stores the value and lets the callback hear it before the input finishes, as if the
    // line had been typed.
    TypedTextChanged(view);
    m_second = SecondPosition(view, m_cursor, true);
    GivePosition();
    Finish(vorm::ActionFinishStatus::Successful);
    return true;
}

// Typing, Enter and command-line text all read through here, so an override changes the three
// together.
bool ValueInputAction::ReadTypedValue(const std::wstring& text, double& value) const {
    return FloatingInputField::ReadNumber(text, value);
}

wchar_t ValueInputAction::ExtraTypedChar(int, const std::wstring&) const { return 0; }

std::wstring ValueInputAction::WhyNoValue(const std::wstring&, bool) const { return std::wstring(); }

vorm::Vector3d ValueInputAction::SecondPosition(vorm::IUiView*, const vorm::Vector3d& cursor, bool) { return cursor; }

void ValueInputAction::TypedTextChanged(vorm::IUiView* view) {
    double v = 0.0;
    const bool read = ReadTypedValue(m_field.GetText(), v);
    if (read) {
        m_data->m_nInputType = 0;
        m_data->m_dValue = v;
    } else {
        // Only the kind is reset and m_dValue keeps its last number, so a reader must check the
        // kind first. Typing 1e3 gives kind 0 with 1, then -1 at 1e, then 0 with 1000.
        m_data->m_nInputType = -1;
    }
    // The reason shown for the text before goes; the callback may set its own prompt after.
    if ((read || m_field.GetText().empty()) && m_whyShown) {
        m_whyShown = false;
        if (!m_data->m_wstrPrompt.empty()) SetPromptMessage(m_data->m_wstrPrompt);
    }
    m_data->m_bPositionKnown = m_cursorKnown;
    m_second = SecondPosition(view, m_cursor, true);
    if (m_callback) m_callback(view, m_cursor, m_second);
    // After the callback, which sets its own prompt from the record.
    if (!read) ShowWhyNoValue(false);
}

void ValueInputAction::ShowWhyNoValue(bool confirming) {
    if (m_field.GetText().empty()) return;
    const std::wstring why = WhyNoValue(m_field.GetText(), confirming);
    if (why.empty()) return;
    SetPromptMessage(why);
    // Remembers that the prompt line holds a message, so that TypedTextChanged puts the caption
    // back once the text reads as a value or is empty.
    m_whyShown = true;
}

void ValueInputAction::Refuse(int key) {
    const QString c(QChar(FloatingInputField::KeyChar(key)));
    const QString text = vorm::TranslatorManager::Get()->Translate(QStringLiteral("TrelBaseInteraction"), QStringLiteral("不能输入 %1"));
    SetPromptMessage(text.arg(c).toStdWString());
    m_whyShown = true;
}

void ValueInputAction::GivePosition() {
    m_data->m_bPositionKnown = m_cursorKnown;
    // With no cursor seen, the positions keep their old contents and the false flag tells the
    // caller not to use them.
    if (!m_cursorKnown) return;
    m_data->m_ptPosition = m_cursor;
    m_data->m_ptSecondPosition = m_second;
}

void ValueInputAction::Finish(vorm::ActionFinishStatus status) {
    m_field.Hide();
    MarkFinishStatus(status);
}

void ValueInputAction::Cancel() {
    // The flag tells whoever owns the record, the finish status whoever runs the action.
    if (m_data) m_data->m_bCancelled = true;
    Finish(vorm::ActionFinishStatus::Cancelled);
}

// The action keeps the bare pointer and does not delete it, so the record must outlive the action.
vorm::OwnerPtr<vorm::IAction> IDoubleInputAction::Create(DoubleInputExchangeData* data, PointCallback callback) {
    return vorm::OwnerPtr<vorm::IAction>(new ValueInputAction(data, std::move(callback)));
}

}  // namespace kest
