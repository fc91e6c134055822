// The invariants the monkey checks after every event: one action chain, every ended command
// reported once with well-formed values, nothing of an ended command left on screen, and the
// document changed only through committed transactions.
#include <QApplication>
#include <QRegularExpression>
#include <QStringView>
#include <algorithm>

#include "MainWindow.h"
#include "Monkey.h"
#include "vorm/ActionManager.h"
#include "vorm/Graphics.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"

namespace trel_monkey {
namespace {

bool WellFormed(const QString& s, QString* why) {
    if (s.size() > 100000) { *why = QStringLiteral("longer than 100000 characters"); return false; }
    if (!QStringView(s).isValidUtf16()) { *why = QStringLiteral("not valid UTF-16"); return false; }
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) { *why = QStringLiteral("holds control character %1").arg(c.unicode()); return false; }
    static const QRegularExpression notFinite(QStringLiteral("(^|[^A-Za-z])(inf|nan)([^A-Za-z]|$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (notFinite.match(s).hasMatch()) { *why = QStringLiteral("holds a number that is not finite"); return false; }
    return true;
}

}  // namespace

void Monkey::Fail(const QString& why) {
    if (m_failure.isEmpty()) m_failure = QStringLiteral("event %1: %2").arg(m_events).arg(why);
}

void Monkey::OnActionEnd(vorm::ActionBase* action, vorm::ActionFinishStatus status) {
    if (action->GetParentAction()) return;
    if (status != vorm::ActionFinishStatus::Successful && status != vorm::ActionFinishStatus::Cancelled)
        Fail(QStringLiteral("a command ended with status %1").arg(static_cast<int>(status)));
    m_rootEnds.push_back(QString::fromStdWString(action->GetCommandId()));
}

void Monkey::OnCommandEnded(const QString& id, const vorm::ActionOutput& output) {
    m_results.push_back(id);
    if (output.FinishStatus != vorm::ActionFinishStatus::Successful && output.FinishStatus != vorm::ActionFinishStatus::Cancelled)
        Fail(QStringLiteral("%1 reported status %2").arg(id).arg(static_cast<int>(output.FinishStatus)));
    for (const auto& kv : output.Values) {
        const QString key = QString::fromStdWString(kv.first), value = QString::fromStdWString(kv.second);
        QString why;
        if (key.isEmpty()) Fail(QStringLiteral("%1 reported a value without a name").arg(id));
        else if (!WellFormed(key, &why)) Fail(QStringLiteral("%1 reported a value name that is %2").arg(id, why));
        else if (!WellFormed(value, &why)) Fail(QStringLiteral("%1 reported %2=\"%3\", which %4").arg(id, key, value.left(80), why));
    }
    // The host clears pre-highlights when a command starts and sets them only while none runs:
    // any left now are the ended command's.
    if (!vorm::IPreHighlights::Get()->GetGraphicsNodeReferences().empty())
        Fail(QStringLiteral("%1 ended and left a pre-highlight").arg(id));
    Note(QStringLiteral("# result %1: %2").arg(id, output.FinishStatus == vorm::ActionFinishStatus::Successful
                                                        ? QStringLiteral("finished") : QStringLiteral("cancelled")));
}

bool Monkey::Check() {
    if (!m_failure.isEmpty()) return false;
    vorm::ActionManager* manager = m_window->View()->GetActionManager();
    // One chain: each action's parent is the action above it, and the innermost is the manager's.
    vorm::ActionBase* above = nullptr;
    int depth = 0;
    for (vorm::ActionBase* a = manager->GetRootAction(); a; a = a->GetChildAction()) {
        if (a->GetParentAction() != above) Fail(QStringLiteral("action chain: level %1's parent is not the action above it").arg(depth));
        if (++depth > 64) { Fail(QStringLiteral("action chain deeper than 64")); break; }
        above = a;
    }
    if (above != manager->GetInnermostAction()) Fail(QStringLiteral("action chain: the innermost action is not the end of the chain"));
    // Back at the event loop nothing is in a call, so whatever could end has ended.
    if (above && above->GetFinishStatus() != vorm::ActionFinishStatus::Unfinished)
        Fail(QStringLiteral("the innermost action marked its end and still runs"));
    // Every command that ended was reported once, in order, and only those.
    if (m_rootEnds != m_results) {
        QStringList ended(m_rootEnds.begin(), m_rootEnds.end()), reported(m_results.begin(), m_results.end());
        Fail(QStringLiteral("commands that ended [%1] are not the results reported [%2]")
                 .arg(ended.mid(std::max(0, ended.size() - 5)).join(QStringLiteral(", ")),
                      reported.mid(std::max(0, reported.size() - 5)).join(QStringLiteral(", "))));
    } else if (m_rootEnds.size() > 5) {
        // Both agree: only the last few stay, for the message (a soak would hold every id).
        m_rootEnds.erase(m_rootEnds.begin(), m_rootEnds.end() - 5);
        m_results.erase(m_results.begin(), m_results.end() - 5);
    }
    if (m_window->RunningCommand().isEmpty() == manager->IsRunning())
        Fail(QStringLiteral("the host says '%1' runs, the view's manager %2")
                 .arg(m_window->RunningCommand(), manager->IsRunning() ? QStringLiteral("runs a command") : QStringLiteral("runs none")));
    if (!manager->IsRunning()) {
        // Nothing of an ended command may stay on screen.
        if (!vorm::ITemporaryDimensionContext::LiveContexts().empty())
            Fail(QStringLiteral("%1 temporary dimensions remain with no command running").arg(vorm::ITemporaryDimensionContext::LiveContexts().size()));

        for (QWidget* w : QApplication::allWidgets()) {
            const bool input = w->objectName() == QLatin1String("FloatingInputField") ||
                               qstrcmp(w->metaObject()->className(), "InteractiveForm") == 0;
            if (input && w->isVisible()) Fail(QStringLiteral("an input field stays shown with no command running"));
        }
        // Changes to the document come in committed transactions, which the undo stack counts.
        const std::vector<vorm::ElementId> elements = m_document->GetElementIds();
        const int undo = m_document->GetUndoCount(), redo = m_document->GetRedoCount();
        const long long commits = m_document->GetCommitCount();
        if (m_haveIdle && elements != m_idleElements && undo == m_idleUndo && redo == m_idleRedo && commits == m_idleCommits)
            Fail(QStringLiteral("the document's elements changed outside a committed transaction (%1 to %2 elements)")
                     .arg(m_idleElements.size()).arg(elements.size()));
        // What the committed transactions added and deleted is what the document holds.
        const long long accounted = m_openedElements + m_document->GetCommittedElementBalance();
        if (static_cast<long long>(elements.size()) != accounted || m_document->GetElementCount() != elements.size())
            Fail(QStringLiteral("the document holds %1 elements (counts %2), its committed transactions account for %3")
                     .arg(elements.size()).arg(m_document->GetElementCount()).arg(accounted));
        const int limit = m_document->GetUndoLimit();
        if (limit > 0 && undo > limit) Fail(QStringLiteral("%1 undo steps kept, over the limit of %2").arg(undo).arg(limit));
        m_maxUndo = std::max(m_maxUndo, undo);
        m_idleElements = elements;
        m_idleUndo = undo;
        m_idleRedo = redo;
        m_idleCommits = commits;
        m_haveIdle = true;
    }
    return m_failure.isEmpty();
}

}  // namespace trel_monkey
