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
}

void CommandLine::SetCommandIds(const QStringList& ids) {
    m_ids = ids;
    m_model->setStringList(ids);
}

void CommandLine::keyPressEvent(QKeyEvent* event) {
    // While the completion list is open, Enter and Escape belong to it.
    if (m_completer->popup() && m_completer->popup()->isVisible()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QString entered = text().trimmed();
        clear();
        emit submitted(entered);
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
