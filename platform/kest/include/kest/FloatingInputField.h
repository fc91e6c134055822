#pragma once
#include <QLabel>
#include <QPointer>
#include <string>

#include "vorm/Values.h"

namespace vorm { class IUiView; }

namespace kest {

/// The small field beside the cursor that shows the prompt and what the user types.
/// Keys reach it through the action (as virtual-key codes), not through Qt focus.
class FloatingInputField {
public:
    FloatingInputField() = default;
    ~FloatingInputField();
    void Show(vorm::IUiView* view, const std::wstring& prompt);
    void MoveTo(vorm::IUiView* view, const vorm::Vector3d& world);
    void Hide();
    enum class KeyEdit {
        Edited,   ///< the text changed (a digit, sign, point, exponent, Backspace)
        Refused,  ///< a number's character that cannot go here (a second point, a sign inside)
        NotText,  ///< not a number's key (or Backspace on an empty text)
    };
    /// Takes a key as a number is typed: digits, one point, a leading sign, an exponent ("1.5e-3").
    KeyEdit HandleKey(int key);
    /// The character a key types, for saying which key was refused; 0 for keys that type none.
    static wchar_t KeyChar(int key);
    const std::wstring& GetText() const { return m_text; }
    void SetText(const std::wstring& text);
    /// The typed number; false when the text is empty or not a number.
    bool GetNumber(double& value) const;
    /// `text` as a plain number; false when it is empty or not a number.
    static bool ReadNumber(const std::wstring& text, double& value);

private:
    void Refresh();
    /// Beside the cursor, or left of or above it near the view's right or bottom edge.
    void Place();
    QPointer<QLabel> m_label;
    QPoint m_cursor;
    bool m_placed = false;
    std::wstring m_prompt;
    std::wstring m_text;
    bool m_shown = false;
};

}  // namespace kest
