#include "kest/FloatingInputField.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "vorm/ActionManager.h"
#include "vorm/Ui.h"

namespace kest {

FloatingInputField::~FloatingInputField() { delete m_label.data(); }

void FloatingInputField::Show(vorm::IUiView* view, const std::wstring& prompt) {
    m_prompt = prompt;
    auto* parent = dynamic_cast<QWidget*>(view);
    if (!m_label && parent) {
        m_label = new QLabel(parent);
        m_label->setObjectName(QStringLiteral("FloatingInputField"));
        m_label->setStyleSheet(QStringLiteral("QLabel { background: #fffbe6; border: 1px solid #b0a060; padding: 1px 4px; }"));
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_shown = true;
    Refresh();
}

void FloatingInputField::MoveTo(vorm::IUiView* view, const vorm::Vector3d& world) {
    if (!m_label || !view) return;
    double x, y;
    view->WorldToScreen(world, x, y);
    m_cursor = QPoint(static_cast<int>(x), static_cast<int>(y));
    m_placed = true;
    Place();
}

void FloatingInputField::Place() {
    if (!m_label || !m_placed) return;
    constexpr int kGap = 14;
    int x = m_cursor.x() + kGap, y = m_cursor.y() + kGap;
    // A field past the view's edge is cut off or not seen at all.
    if (const QWidget* view = m_label->parentWidget()) {
        if (x + m_label->width() > view->width()) x = m_cursor.x() - kGap - m_label->width();
        if (y + m_label->height() > view->height()) y = m_cursor.y() - kGap - m_label->height();
        x = std::max(0, std::min(x, view->width() - m_label->width()));
        y = std::max(0, std::min(y, view->height() - m_label->height()));
    }
    m_label->move(x, y);
}

void FloatingInputField::Hide() {
    m_shown = false;
    if (m_label) m_label->hide();
}

FloatingInputField::KeyEdit FloatingInputField::HandleKey(int key) {
    if (key == vorm::VK_Backspace) {
        if (m_text.empty()) return KeyEdit::NotText;
        m_text.pop_back();
        Refresh();
        return KeyEdit::Edited;
    }
    const wchar_t c = KeyChar(key);
    const bool isDigit = c >= L'0' && c <= L'9';
    const size_t e = m_text.find_first_of(L"eE");
    const wchar_t last = m_text.empty() ? 0 : m_text.back();
    const bool afterDigit = (last >= L'0' && last <= L'9') || last == L'.';
    if (isDigit) {
    } else if (c == L'.') {
        // One point, in the mantissa only.
        if (m_text.find(L'.') != std::wstring::npos || e != std::wstring::npos) return KeyEdit::Refused;
    } else if (c == L'-') {
        // A sign leads the number or its exponent.
        if (!m_text.empty() && e != m_text.size() - 1) return KeyEdit::Refused;
    } else if (c == L'+') {
        // Only the exponent's sign here; elsewhere it is for whoever reads other notations.
        if (m_text.empty() || e != m_text.size() - 1) return KeyEdit::NotText;
    } else if (c == L'E') {
        if (e != std::wstring::npos || !afterDigit) return KeyEdit::Refused;
    } else {
        return KeyEdit::NotText;
    }
    m_text += c == L'E' ? L'e' : c;
    Refresh();
    return KeyEdit::Edited;
}

wchar_t FloatingInputField::KeyChar(int key) {
    if (key >= vorm::VK_0 && key <= vorm::VK_9) return static_cast<wchar_t>(L'0' + key - vorm::VK_0);
    if (key >= vorm::VK_Numpad0 && key <= vorm::VK_Numpad9) return static_cast<wchar_t>(L'0' + key - vorm::VK_Numpad0);
    if (key >= vorm::VK_A && key <= vorm::VK_Z) return static_cast<wchar_t>(L'A' + key - vorm::VK_A);
    switch (key) {
    case vorm::VK_OemPeriod:
    case vorm::VK_Decimal: return L'.';
    case vorm::VK_OemMinus:
    case vorm::VK_Subtract: return L'-';
    case vorm::VK_OemPlus:
    case vorm::VK_Add: return L'+';
    case vorm::VK_OemComma: return L',';
    default: return 0;
    }
}

void FloatingInputField::SetText(const std::wstring& text) { m_text = text; Refresh(); }

bool FloatingInputField::GetNumber(double& value) const { return ReadNumber(m_text, value); }

bool FloatingInputField::ReadNumber(const std::wstring& text, double& value) {
    bool ok = false;
    const double v = QString::fromStdWString(text).toDouble(&ok);
    // Qt reads "inf" and "nan" as numbers, and gives infinity for "1e309"; none is a value to hand on.
    ok = ok && std::isfinite(v);
    if (ok) value = v;
    return ok;
}

void FloatingInputField::Refresh() {
    if (!m_label) return;
    // "选择开始桩号: 250", not "选择开始桩号250": the caption and the typed value stay apart.
    QString caption = QString::fromStdWString(m_prompt);
    if (!caption.isEmpty() && !m_text.empty() && !caption.endsWith(QLatin1Char(':')) && !caption.endsWith(QChar(0xFF1A)))
        caption += QLatin1Char(':');
    if (!caption.isEmpty() && !m_text.empty()) caption += QLatin1Char(' ');
    m_label->setText(caption + QString::fromStdWString(m_text));
    m_label->adjustSize();
    Place();  // a longer text may reach past the view's edge
    // An input without a caption shows its field once something is typed, not an empty box.
    m_label->setVisible(m_shown && !(caption.isEmpty() && m_text.empty()));
}

}  // namespace kest
