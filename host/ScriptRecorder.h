#pragma once
/// Records the designer's work in the window as a replay script: commands with their options,
/// moves thinned to those that change what the designer sees, clicks, keys, typed text,
/// command-line input, dialog answers and view changes. `TrelHost --script` replays the file.
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QString>
#include <vector>

#include "vorm/Command.h"

class QDialog;

namespace trelhost {

class MainWindow;

class ScriptRecorder : public QObject {
    Q_OBJECT
public:
    explicit ScriptRecorder(MainWindow* window, QObject* parent = nullptr);
    ~ScriptRecorder() override;

    /// Starts writing to `path` (replacing it) and listening; false with a message when it cannot.
    bool Open(const QString& path, const QString& modelDescription, QString* error);
    /// Writes what is still pending and closes the file.
    void Finish();

    /// How a coordinate is written: exact to far below a pixel at `pixelsPerUnit`, without trailing zeros.
    static QString Coordinate(double value, double pixelsPerUnit);
    /// A script key name for a Qt key ("Enter", "Tab", "F3", "A"); empty when the script has none.
    static QString KeyName(int qtKey);
    /// `command ID key=value ...` with the keys in order and values quoted where needed.
    static QString CommandText(const QString& id, const vorm::CommandParameters& params);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// What a move may change that the designer sees: moves that change none of it are dropped.
    struct Seen {
        std::wstring prompt;
        int preHighlights = 0;
        bool operator==(const Seen& o) const { return prompt == o.prompt && preHighlights == o.preHighlights; }
    };
    Seen Now() const;
    /// Settles the pending lines before a new step: a pending move stays when it changed what is
    /// seen or when `keepMove` (a step that is not a move follows); `foldInto` replaces it by a
    /// click at the same point.
    void BeginStep(bool keepMove, bool checkView = true);
    void Pend(const QString& line, bool isMove = false);
    void WriteLine(const QString& line);
    void RecordMouse(QEvent* event);
    void RecordKey(QEvent* event);
    bool IsKeyTarget(QObject* watched) const;
    /// What answers an open modal dialog: its steps so far, done with real events.
    struct DialogRecord {
        QPointer<QDialog> dialog;
        QStringList steps;
    };
    enum class DialogInput { None, Key, Mouse };
    DialogRecord* RecordOf(const QDialog* dialog);
    void WatchDialog(QDialog* dialog);
    void RecordInDialog(QDialog* dialog, QObject* watched, QEvent* event);
    void OnDialogFinished(QDialog* dialog, int result);
    void CheckView();
    void RememberView();
    /// Rows of the shown setting panel as they are now, read once the step being delivered is over.
    void SnapshotPanelSoon();
    void SnapshotPanel();
    /// Panel lines for what changed in the panel since the last step ended: the designer's edits.
    void DiffPanel();
    QString Point(double x, double y, Qt::KeyboardModifiers mods) const;

    MainWindow* m_window;
    QFile m_file;
    bool m_open = false;
    std::vector<QString> m_pending;
    bool m_lastIsMove = false;
    bool m_lastIsType = false;
    double m_moveX = 0, m_moveY = 0;
    Qt::KeyboardModifiers m_moveMods;
    Seen m_beforeMove;
    // A left press being held: a release elsewhere makes its click line a drag line.
    bool m_pressHeld = false;
    double m_pressX = 0, m_pressY = 0;
    QString m_pressLine;
    bool m_viewRecorded = false;
    double m_viewX = 0, m_viewY = 0, m_viewScale = 0;
    std::vector<DialogRecord> m_dialogs;
    struct PanelRow {
        QString name, text;
        bool locked = false;
    };
    QPointer<QObject> m_panel;
    std::vector<PanelRow> m_panelRows;
    bool m_snapshotPosted = false;
    QString m_modelPath;
    DialogInput m_dialogInput = DialogInput::None;
};

}  // namespace trelhost
