#include "CommandLine.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QStringListModel>

namespace trelhost {

CommandLine::CommandLine(QWidget* parent)
    : QLineEdit(parent), m_model(new QStringListModel(this)), m_completer(new QCompleter(m_model, this)) {
    setObjectName(QStringLiteral("CommandLine"));
    setPlaceholderText(tr("Type a command, or a value for the running command"));
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    setCompleter(m_completer);
    // Keys go to the open popup first; this filter comes after the completer's own, so it runs before it.
    m_completer->popup()->installEventFilter(this);
}

void CommandLine::SetCommandIds(const QStringList& ids) {
    m_ids = ids;
    m_model->setStringList(ids);
}

bool CommandLine::IsExactId(const QString& word) const {
    for (const QString& id : m_ids)
        if (id.compare(word, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool CommandLine::AcceptSuggestion(int key) {
    QAbstractItemView* popup = m_completer->popup();
    if (!popup || !popup->isVisible()) return false;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const QString typed = text().trimmed();
    // Space after a whole id starts its options; only a partial id is completed by it.
    if (!enter && (key != Qt::Key_Space || typed.contains(QLatin1Char(' ')) || IsExactId(typed))) return false;
    QModelIndex index = popup->currentIndex();
    if (!index.isValid()) index = m_completer->completionModel()->index(0, 0);
    popup->hide();
    // A whole id typed stays itself, even when a longer one containing it is listed first.
    if (index.isValid() && !typed.contains(QLatin1Char(' ')) && !IsExactId(typed)) setText(index.data().toString());
    SubmitLine();
    return true;
}

void CommandLine::SubmitLine() {
    const QString entered = text().trimmed();
    clear();
    emit submitted(entered);
}

bool CommandLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_completer->popup() && event->type() == QEvent::KeyPress)
        if (AcceptSuggestion(static_cast<QKeyEvent*>(event)->key())) return true;
    return QLineEdit::eventFilter(watched, event);
}

void CommandLine::keyPressEvent(QKeyEvent* event) {
    if (AcceptSuggestion(event->key())) return;
    if (m_completer->popup() && m_completer->popup()->isVisible()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        SubmitLine();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (text().isEmpty()) emit escaped();
        else clear();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace trelhost
