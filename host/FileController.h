#pragma once
/// The File menu: open a road model, reload it, the recent files, the window title.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "DocumentLoader.h"

class QMenu;

namespace vorm { class IDocument; }

namespace trelhost {

class LoadProgress;
class MainWindow;

class FileController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRecent = 8;

    FileController(MainWindow* window, vorm::IDocument* document, QMenu* fileMenu);
    ~FileController() override;

    /// Opens the road model at `path` (empty: the sample) in place of the open one, and returns
    /// when it is open (the road model is read once, into a model of its own). On failure the
    /// open model stays and, when `interactive`, a message box says why.
    bool Open(const QString& path, bool interactive, QString* error = nullptr);
    /// Opens the current file again, keeping the view (centre and zoom), and says "Reloaded".
    bool Reload(bool interactive, QString* error = nullptr);
    /// Open and Reload as the menu does them: the model is read on a thread of its own while the
    /// window stays live, with the file's name, a progress bar and Cancel in the status bar; the
    /// open model stays on screen and usable until the new one is ready, and Cancel keeps it. A
    /// read already running is cancelled first. Not `interactive`: no message box when it ends.
    void OpenInBackground(const QString& path, bool reload, bool interactive = true);
    bool IsLoading() const { return m_job != nullptr; }
    /// Ends the background read; the open model stays.
    void CancelLoading();
    /// Waits for the background read and puts its model in place (replays and tests); false when
    /// none ran or it failed or was cancelled.
    bool WaitForLoad();
    /// The same with the window live: it repaints and its progress moves, but takes no input
    /// (a replay's model at start-up).
    bool WaitForLoadLive();
    LoadProgress* Progress() const { return m_progress; }
    /// Records what main() opened before the window existed.
    void SetOpened(const QString& path, const QString& description);
    /// What the last load mended or left out goes to the history and, when `interactive`,
    /// into one message box.
    void ReportWarnings(const std::vector<LoadWarning>& warnings, bool interactive);
    /// What the last successful open mended or left out.
    const std::vector<LoadWarning>& LastWarnings() const { return m_warnings; }
    /// A replay prints warnings as lines instead of showing them in a box.
    void SetWarningsInBox(bool inBox) { m_warningsInBox = inBox; }
    /// Whether opened files go into the recent files kept in the settings; a replay's do not,
    /// so replays and tests leave the designer's list alone.
    void SetRemembersFiles(bool remember) { m_remembersFiles = remember; }

    /// The road file to open for what the user chose: a road file, or a LandXML file together
    /// with its road file, or a LandXML file alone when exactly one road file beside it names
    /// it. Empty, with `error` saying why, when there is none.
    static QString RoadFileFor(const QStringList& chosen, QString* error);

    QString CurrentPath() const { return m_path; }
    QString Description() const { return m_description; }
    QStringList RecentFiles() const;

signals:
    /// After every attempt to open: ok, the path, and the error when it failed.
    void opened(bool ok, const QString& path, const QString& error);

private:
    struct Job;
    void ChooseAndOpen();
    /// Puts a read model in place, or reports why there is none.
    bool Finish(const QString& path, std::unique_ptr<LoadedModel> model, const QString& why, bool reload, bool interactive,
                QString* error);
    void OnJobDone(uint64_t serial);
    void PollProgress();
    /// The replaced model is freed on a thread of its own: a large one is a million objects.
    void Dispose(std::unique_ptr<LoadedModel> old);
    void Remember(const QString& path);
    void RebuildRecentMenu();
    void UpdateTitle();
    QString ShownDescription() const;

    MainWindow* m_window;
    vorm::IDocument* m_document;
    QMenu* m_recentMenu = nullptr;
    QString m_path;
    QString m_description;
    std::vector<LoadWarning> m_warnings;
    bool m_warningsInBox = true;
    bool m_remembersFiles = true;
    LoadProgress* m_progress = nullptr;
    std::unique_ptr<Job> m_job;
    std::vector<std::unique_ptr<Job>> m_retired;  // cancelled reads still ending
    std::thread m_disposer;
    uint64_t m_lastSerial = 0;
};

}  // namespace trelhost
