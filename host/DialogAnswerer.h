#pragma once
/// Answers modal dialogs for a replay: each answer waits for the next dialog to open.
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "Script.h"

class QAbstractButton;
class QTimer;
class QWidget;

namespace trelhost {

class DialogAnswerer : public QObject {
    Q_OBJECT
public:
    enum class How { Accept, Reject, Button, Steps };
    explicit DialogAnswerer(QObject* parent = nullptr);

    /// Qt's own button (OK, Cancel, Yes, ...) by its English name, whatever language it shows:
    /// answers and recordings name it so and serve every language. Empty for other buttons.
    static QString StandardButtonName(const QAbstractButton* button);

    /// Queues an answer given on script line `line`.
    void Add(How how, const QString& buttonText, int line);
    /// Queues an answer done step by step with real events (`dialog do`).
    void AddSteps(std::vector<DialogStep> steps, int line);
    /// Answers not used yet, with their lines.
    std::vector<int> PendingLines() const;
    /// Called with (line, message) when an answer cannot be applied, and with line 0 when a
    /// dialog opened that nothing answers; that dialog is rejected so the replay goes on.
    void SetFailureHandler(std::function<void(int line, const QString& message)> handler) { m_onFailure = std::move(handler); }
    /// Called with (line, title, whether it has a list, the list's items top to bottom) for each
    /// dialog when it opens: the line of its answer, or 0 when nothing answers it.
    void SetAnswerHandler(
        std::function<void(int line, const QString& title, bool hasList, const QStringList& items)> handler) {
        m_onAnswer = std::move(handler);
    }

    /// Runs a command line ("ID key=value ...") while a dialog is open (`dialog do command ...`);
    /// false with a message when it starts nothing.
    void SetCommandHandler(std::function<bool(const QString& line, QString* error)> handler) {
        m_onCommand = std::move(handler);
    }

private:
    struct Answer {
        How how;
        QString button;
        int line;
        std::vector<DialogStep> steps;
    };
    void Poll();
    void RunSteps(QWidget* modal, const Answer& answer);
    void Fail(int line, const QString& message) {
        if (m_onFailure) m_onFailure(line, message);
    }

    std::deque<Answer> m_answers;
    QTimer* m_timer;
    std::function<void(int, const QString&)> m_onFailure;
    std::function<bool(const QString&, QString*)> m_onCommand;
    std::function<void(int, const QString&, bool, const QStringList&)> m_onAnswer;
};

}  // namespace trelhost
