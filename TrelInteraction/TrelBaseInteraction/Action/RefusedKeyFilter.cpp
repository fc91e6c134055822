/*
 * Filters key presses on a line edit: a printable key whose resulting text the validator calls
 * Invalid is swallowed and a message goes to the caller's prompt. The next user edit puts the
 * earlier prompt back.
 */
#include "Action/RefusedKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include "vorm/Services.h"

namespace trel {

RefusedKeyFilter::RefusedKeyFilter(QLineEdit* field, SetPrompt setPrompt, GetPrompt getPrompt)
    : m_field(field), m_setPrompt(std::move(setPrompt)), m_getPrompt(std::move(getPrompt)) {
    if (!m_field) return;
    m_field->installEventFilter(this);
    // textEdited fires for the user's edits but not for setText, so text set by code leaves the
    // refusal message standing.
    connect(m_field, &QLineEdit::textEdited, this, [this] {
        if (!m_refused) return;
        m_refused = false;
        m_setPrompt(m_prompt);
    });
}

RefusedKeyFilter::~RefusedKeyFilter() {
    if (m_field) m_field->removeEventFilter(this);
}

bool RefusedKeyFilter::Takes(const QString& typed) const {
    const QValidator* validator = m_field->validator();
    if (!validator) return true;
    QString text = m_field->text();
    const int start = m_field->hasSelectedText() ? m_field->selectionStart() : m_field->cursorPosition();
    // With "12.5" in the field, "2." selected and "7" typed, start is 1 and the trial text is
    // "175" with pos 2.
    text.replace(start, m_field->selectedText().length(), typed);
    int pos = start + typed.length();
    // Intermediate passes too, or a number could not be typed through its unfinished forms.
    return validator->validate(text, pos) != QValidator::Invalid;
}

bool RefusedKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field || event->type() != QEvent::KeyPress || m_field->isReadOnly()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Shortcuts and keys that type nothing are the field's own business.
    if (typed.isEmpty() || !typed.at(0).isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    if (Takes(typed)) return false;
    // Saved at the first refusal in a row only; a second one would otherwise save the refusal
    // message as the prompt to restore.
    if (!m_refused) m_prompt = m_getPrompt();
    m_refused = true;
    const QString text = vorm::TranslatorManager::Get()->Translate(QStringLiteral("TrelBaseInteraction"), QStringLiteral("不能输入 %1"));
    m_setPrompt(text.arg(typed).toStdWString());
    return true;
}

}  // namespace trel
