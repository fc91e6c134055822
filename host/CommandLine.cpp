#include "CommandLine.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace trelhost {
namespace {

/// Draws the completion Enter would take in bold, with a note saying so.
class CompletionDelegate : public QStyledItemDelegate {
public:
    CompletionDelegate(const CommandLine* line, QObject* parent) : QStyledItemDelegate(parent), m_line(line) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString takes = m_line->EnterTakes();
        if (takes.isEmpty() || index.data(CommandLine::kIdRole).toString() != takes) return;
        option->font.setBold(true);
        option->text += QStringLiteral("    ") + CommandLine::tr("← Enter");
    }

private:
    const CommandLine* m_line;
};

}  // namespace

CommandLine::CommandLine(QWidget* parent)
    : QLineEdit(parent), m_model(new QStandardItemModel(this)), m_completer(new QCompleter(m_model, this)) {
    setObjectName(QStringLiteral("CommandLine"));
    setPlaceholderText(tr("Type a command, or a value for the running command"));
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    // The list shows "id  display name"; what it matches and fills in is the id alone.
    m_completer->setCompletionRole(kIdRole);
    setCompleter(m_completer);
    m_completer->popup()->setItemDelegate(new CompletionDelegate(this, m_completer->popup()));
    // Keys go to the open popup first; this filter comes after the completer's own, so it runs before it.
    m_completer->popup()->installEventFilter(this);
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_chosen.clear();
        m_completer->popup()->viewport()->update();
    });
    connect(m_completer, QOverload<const QModelIndex&>::of(&QCompleter::highlighted), this, [this](const QModelIndex& index) {
        m_chosen = index.data(kIdRole).toString();
        m_completer->popup()->viewport()->update();
    });
}

void CommandLine::SetCommandIds(const QStringList& ids, const QStringList& names) {
    m_ids = ids;
    m_model->clear();
    for (int i = 0; i < ids.size(); ++i) {
        const QString name = i < names.size() && names[i] != ids[i] ? names[i] : QString();
        auto* item = new QStandardItem(name.isEmpty() ? ids[i] : QStringLiteral("%1    %2").arg(ids[i], name));
        item->setData(ids[i], kIdRole);
        item->setToolTip(name.isEmpty() ? ids[i] : QStringLiteral("%1 (%2)").arg(name, ids[i]));
        m_model->appendRow(item);
    }
}

bool CommandLine::IsExactId(const QString& word) const {
    for (const QString& id : m_ids)
        if (id.compare(word, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString CommandLine::EnterTakes() const {
    const QString typed = text().trimmed();
    if (typed.isEmpty() || typed.contains(QLatin1Char(' '))) return QString();
    if (!m_chosen.isEmpty()) return m_chosen;
    QStringList prefixed, contained;
    for (const QString& id : m_ids) {
        // A whole id wins over the longer ids it begins.
        if (id.compare(typed, Qt::CaseInsensitive) == 0) return id;
        if (id.startsWith(typed, Qt::CaseInsensitive)) prefixed << id;
        else if (id.contains(typed, Qt::CaseInsensitive)) contained << id;
    }
    if (prefixed.size() == 1) return prefixed.front();
    if (prefixed.isEmpty() && contained.size() == 1) return contained.front();
    return QString();
}

bool CommandLine::AcceptSuggestion(int key) {
    QAbstractItemView* popup = m_completer->popup();
    if (!popup || !popup->isVisible()) return false;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const QString typed = text().trimmed();
    // Space after a whole id starts its options; only a partial id is completed by it.
    if (!enter && (key != Qt::Key_Space || typed.contains(QLatin1Char(' ')) || IsExactId(typed))) return false;
    const QString takes = EnterTakes();
    // Space on a text several ids fit types the space; the list stays to choose from.
    if (!enter && takes.isEmpty()) return false;
    popup->hide();
    // Several ids fit: the text goes as typed, and the command center lists them; nothing runs.
    if (!takes.isEmpty()) setText(takes);
    SubmitLine();
    return true;
}

void CommandLine::SubmitLine() {
    const QString entered = text().trimmed();
    m_chosen.clear();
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
