#pragma once
/// The status bar's progress of a model being read: the file's name, a bar and Cancel.
#include <QObject>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QWidget;

namespace trelhost {

class LoadProgress : public QObject {
    Q_OBJECT
public:
    explicit LoadProgress(QStatusBar* bar);

    void Start(const QString& fileName);
    void SetPercent(int percent);
    void Finish();
    bool IsShown() const;
    QString FileName() const;
    int Percent() const;
    /// The Cancel button, for tests and replays that press it.
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

private:
    QWidget* m_box;
    QLabel* m_name;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};

}  // namespace trelhost
