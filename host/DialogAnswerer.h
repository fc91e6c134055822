#pragma once
/// Answers modal dialogs for a replay: each answer waits for the next dialog to open.
#include <QObject>
#include <QString>
#include <deque>
#include <functional>

class QTimer;
class QWidget;

namespace trelhost {

class DialogAnswerer : public QObject {
    Q_OBJECT
public:
    enum class How { Accept, Reject, Button };
    explicit DialogAnswerer(QObject* parent = nullptr);

    /// Queues an answer given on script line `line`.
    void Add(How how, const QString& buttonText, int line);
    /// Answers not used yet, with their lines.
    std::vector<int> PendingLines() const;
    /// Called with (line, message) when an answer cannot be applied, and with line 0 when a
    /// dialog opened that nothing answers; that dialog is rejected so the replay goes on.
    void SetFailureHandler(std::function<void(int line, const QString& message)> handler) { m_onFailure = std::move(handler); }
    /// Called with (line, title) for each dialog answered.
    void SetAnswerHandler(std::function<void(int line, const QString& title)> handler) { m_onAnswer = std::move(handler); }

private:
    struct Answer {
        How how;
        QString button;
        int line;
    };
    void Poll();

    std::deque<Answer> m_answers;
    QTimer* m_timer;
    std::function<void(int, const QString&)> m_onFailure;
    std::function<void(int, const QString&)> m_onAnswer;
};

}  // namespace trelhost
