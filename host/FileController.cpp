/*
 * Opens and reloads road models for the main window, either on the calling thread or on a
 * background thread with progress and cancelling. Both routes meet in Finish, which swaps the
 * model in, sets the view, updates title and recent files and emits opened. A background read
 * lives in a Job: m_job is the current one, and cancelled ones wait in m_retired until their
 * thread has ended. Reading and the freeing of old models may run on other threads; the window and
 * the document are touched on the controller's thread, to which a finished read reports by a
 * queued call.
 */
#include "FileController.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "DocumentLoader.h"
#include "FreedMemory.h"
#include "LoadProgress.h"
#include "MainWindow.h"
#include "StatusLine.h"
#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {
namespace {

const char* const kRecentKey = "recentFiles";
constexpr int kProgressPollMs = 50;

}  // namespace

/// A model read on a thread of its own.
struct FileController::Job {
    QString path;
    bool reload = false;
    bool interactive = true;
    uint64_t serial = 0;  // what the finished call names: a job's address may be taken again
    std::atomic<bool> cancel{false};
    // Written from the reading threads and polled by PollProgress, hence atomic. Model, error and
    // done are written under the mutex instead.
    std::atomic<int> percent{0};
    std::unique_ptr<LoadedModel> model;
    QString error;
    std::mutex mutex;
    std::condition_variable doneSignal;
    bool done = false;
    std::thread thread;

    // Must have run before a started Job is destroyed, because destroying a std::thread that is
    // still joinable ends the program. The test makes a second call do nothing.
    void Join() {
        if (thread.joinable()) thread.join();
    }
};

FileController::FileController(MainWindow* window, vorm::IDocument* document, QMenu* fileMenu)
    : QObject(window), m_window(window), m_document(document) {
    QAction* open = fileMenu->addAction(tr("&Open..."), this, &FileController::ChooseAndOpen);
    open->setShortcut(QKeySequence::Open);
    // m_path is read when the action fires, not now; an empty one reads the sample again.
    QAction* reload = fileMenu->addAction(tr("&Reload"), this, [this] { OpenInBackground(m_path, true); });
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    m_recentMenu = fileMenu->addMenu(tr("Recent &Files"));
    fileMenu->addSeparator();
    RebuildRecentMenu();
    m_progress = new LoadProgress(window->statusBar());
    connect(m_progress, &LoadProgress::cancelRequested, this, &FileController::CancelLoading);
}

// The threads use this object and their Job, so they are joined before either goes. Retired jobs
// had their cancel flag set when they were set aside.
FileController::~FileController() {
    if (m_job) {
        m_job->cancel = true;
        m_job->Join();
    }
    for (auto& job : m_retired) job->Join();
    if (m_disposer.joinable()) m_disposer.join();
}

QStringList FileController::RecentFiles() const { return QSettings().value(QLatin1String(kRecentKey)).toStringList(); }

void FileController::SetOpened(const QString& path, const QString& description) {
    // An empty path stands for the sample and stays empty: Reload hands it back to read the sample
    // again, and it is kept out of the recent files.
    m_path = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    m_description = description;
    if (!m_path.isEmpty() && m_remembersFiles) Remember(m_path);
    UpdateTitle();
}

void FileController::ChooseAndOpen() {
    const QString start = m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath();
    // Several files may be picked, so that a road file and its LandXML file can be chosen
    // together; RoadFileFor settles which one is opened.
    const QStringList chosen = QFileDialog::getOpenFileNames(
        m_window, tr("Open road model"), start, tr("Road models (*.json *.xml);;Road files (*.json);;LandXML (*.xml);;All files (*)"));
    if (chosen.isEmpty()) return;
    QString error;
    const QString path = RoadFileFor(chosen, &error);
    if (path.isEmpty()) {
        QMessageBox::warning(m_window, tr("Cannot open the road model"), error);
        return;
    }
    OpenInBackground(path, false);
}

// One road file wins whatever LandXML files came with it: a.json with b.xml gives a.json. A name
// that does not end in .xml counts as a road file. An empty result means failure, with the reason
// in `error`.
QString FileController::RoadFileFor(const QStringList& chosen, QString* error) {
    QStringList roadFiles, landxml;
    for (const QString& path : chosen)
        (path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ? landxml : roadFiles) << path;
    if (roadFiles.size() == 1) return roadFiles.front();
    if (roadFiles.size() > 1) {
        *error = tr("Choose one road file, not %1").arg(roadFiles.size());
        return QString();
    }
    if (landxml.size() != 1) {
        *error = tr("Choose a road file, or one LandXML file with its road file");
        return QString();
    }
    // A LandXML file alone: the road file beside it that names it.
    const QFileInfo xml(landxml.front());
    QStringList naming;
    for (const QFileInfo& f : QDir(xml.absolutePath()).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(f.absoluteFilePath());
        // Files above 32 MiB (33,554,432 bytes) are passed over, as this search reads and parses
        // whole files on the calling thread.
        if (f.size() > 32 * 1024 * 1024 || !file.open(QIODevice::ReadOnly)) continue;
        // Content that is not a JSON object gives an empty object here, so unrelated .json files
        // do not stop the search.
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        // The named path counts from the road file's folder, and both sides are made canonical so
        // that links and ".." do not hide a match: "../roads/b.xml" named in /roads/a.json is
        // /roads/b.xml.
        if (QFileInfo(QDir(f.absolutePath()).filePath(root.value(QStringLiteral("landxml")).toString())).canonicalFilePath() ==
            xml.canonicalFilePath())
            naming << f.absoluteFilePath();
    }
    if (naming.size() == 1) return naming.front();
    *error = naming.isEmpty() ? tr("No road file beside %1 names it; open its road file").arg(xml.fileName())
                              : tr("Several road files name %1; open one of them").arg(xml.fileName());
    return QString();
}

bool FileController::Open(const QString& path, bool interactive, QString* error) {
    if (!m_document) return false;
    // Without this, a background load still running would later replace the model opened here.
    CancelLoading();
    // Read into a model of its own first: a file that fails leaves the open model as it was.
    QString why;
    std::unique_ptr<LoadedModel> model = DocumentLoader::Read(path, &why);
    return Finish(path, std::move(model), why, false, interactive, error);
}

bool FileController::Reload(bool interactive, QString* error) {
    if (!m_document) return false;
    CancelLoading();
    QString why;
    std::unique_ptr<LoadedModel> model = DocumentLoader::Read(m_path, &why);
    return Finish(m_path, std::move(model), why, true, interactive, error);
}

// Returns at once; the outcome comes later through OnJobDone and the opened signal. A newer
// request cancels the running one, so at most one job is current.
void FileController::OpenInBackground(const QString& path, bool reload, bool interactive) {
    if (!m_document) return;
    CancelLoading();
    auto job = std::make_unique<Job>();
    job->path = path;
    job->reload = reload;
    job->interactive = interactive;
    job->serial = ++m_lastSerial;
    Job* raw = job.get();
    m_job = std::move(job);
    m_progress->Start(path.isEmpty() ? m_description : QFileInfo(path).fileName());
    // The raw pointer stays valid while the thread runs: moving the unique_ptr to m_retired does
    // not move the Job, and a Job is joined before it is destroyed.
    raw->thread = std::thread([this, raw] {
        QString why;
        std::unique_ptr<LoadedModel> model =
            DocumentLoader::Read(raw->path, &why, &raw->cancel, [raw](int percent) { raw->percent = percent; });
        {
            // Model and error are written under the same lock as done, so WaitForLoad finds them
            // complete once it sees done.
            std::lock_guard<std::mutex> lock(raw->mutex);
            raw->model = std::move(model);
            raw->error = why;
            raw->done = true;
        }
        raw->doneSignal.notify_all();
        // Dropped if the controller has gone; its destructor joins this thread first anyway.
        QMetaObject::invokeMethod(this, [this, serial = raw->serial] { OnJobDone(serial); }, Qt::QueuedConnection);
    });
    QTimer::singleShot(kProgressPollMs, this, &FileController::PollProgress);
}

// Rearms itself every 50 ms, about 20 times a second, while a job is current, and stops at the
// first call that finds none.
void FileController::PollProgress() {
    if (!m_job) return;
    m_progress->SetPercent(m_job->percent);
    QTimer::singleShot(kProgressPollMs, this, &FileController::PollProgress);
}

void FileController::CancelLoading() {
    if (!m_job) return;
    // The flag asks the reader to stop. The job is set aside instead of joined, so this thread
    // does not wait for the read; OnJobDone joins and removes it once its call arrives. No opened
    // signal is emitted for it.
    m_job->cancel = true;
    m_retired.push_back(std::move(m_job));
    m_progress->Finish();
    // At start-up nothing may be open yet.
    m_window->AppendHistory(m_document->GetElementCount() == 0 ? tr("Opening cancelled")
                                                               : tr("Opening cancelled; the open model stays"));
}

// Sorts a finished read by its serial: a retired one is discarded, the current one is finished, an
// unknown one is ignored. The last case follows WaitForLoad, which handles the end itself before
// the thread's queued call for the same serial arrives.
void FileController::OnJobDone(uint64_t serial) {
    auto retired = std::find_if(m_retired.begin(), m_retired.end(), [serial](const auto& j) { return j->serial == serial; });
    if (retired != m_retired.end()) {
        // A cancelled read: what it made goes, the open model stays.
        (*retired)->Join();
        Dispose(std::move((*retired)->model));
        m_retired.erase(retired);
        return;
    }
    if (!m_job || m_job->serial != serial) return;
    // Taken out of m_job before Finish runs, because its message boxes and signal may run code
    // that starts another load.
    std::unique_ptr<Job> done = std::move(m_job);
    done->Join();
    m_progress->Finish();
    Finish(done->path, std::move(done->model), done->error, done->reload, done->interactive, nullptr);
}

// Blocks this thread without running events, so the progress display stands still and the queued
// call cannot arrive; OnJobDone is therefore called directly. False when no load is running or the
// read failed.
bool FileController::WaitForLoad() {
    if (!m_job) return false;
    Job* job = m_job.get();
    {
        std::unique_lock<std::mutex> lock(job->mutex);
        job->doneSignal.wait(lock, [job] { return job->done; });
    }
    // Noted before OnJobDone, which moves the model away and destroys the job.
    const bool ok = job->model != nullptr;
    OnJobDone(job->serial);
    return ok;
}

// Waits as WaitForLoad does, but keeps timers, repaints and queued calls going while user input is
// held back. The result comes from opened, which is emitted before the loop tests m_job again; a
// cancelled load emits none of its own, which leaves false.
bool FileController::WaitForLoadLive() {
    if (!m_job) return false;
    const uint64_t serial = m_job->serial;
    bool ok = false;
    const QMetaObject::Connection heard = connect(this, &FileController::opened, this, [&ok](bool success) { ok = success; });
    // The progress poll wakes the loop while the read runs; the read's end is queued to it.
    while (m_job && m_job->serial == serial)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    disconnect(heard);
    return ok;
}

// The common end of the direct and the background route. A null model means the read failed; the
// open model has not been touched by then, and `error` may be null.
bool FileController::Finish(const QString& path, std::unique_ptr<LoadedModel> model, const QString& why, bool reload,
                            bool interactive, QString* error) {
    if (!model) {
        ReturnFreedMemory();
        if (error) *error = why;
        if (interactive) QMessageBox::warning(m_window, tr("Cannot open the road model"), why);
        emit opened(false, path, why);
        return false;
    }
    vorm::ModelViewWidget* view = m_window->View();
    // Taken before the swap: a reload returns to the same place and scale, while a newly opened
    // model is shown whole.
    const vorm::Vector3d center = view->GetCenter();
    const double scale = view->GetScale();
    // The running command ends cancelled, and whoever started it hears so.
    view->GetActionManager()->CancelRootAction();
    // Selection and pre-highlights refer to elements of the old model, so they are cleared while
    // it is still in place.
    m_window->Select(vorm::ElementId::InvalidID);
    vorm::IPreHighlights::Get()->Clear();
    // The new model takes the old one's place in one step (and no undo reaches back into it).
    model->Install(m_document);
    if (reload) view->SetTransform(center, scale);
    else view->ZoomExtents();
    // Copied out because Dispose takes the model over on the next lines.
    const QString description = model->description;
    const std::vector<LoadWarning> warnings = model->warnings;
    Dispose(std::move(model));
    // Must come before the history line, since ShownDescription reads the description stored here.
    SetOpened(path, description);
    m_window->AppendHistory(reload ? tr("Reloaded %1").arg(ShownDescription()) : tr("Opened %1").arg(ShownDescription()));
    if (reload) m_window->Status()->ShowMessage(tr("Reloaded"));
    m_warnings = warnings;
    ReportWarnings(warnings, interactive && m_warningsInBox);
    emit opened(true, path, QString());
    return true;
}

void FileController::Dispose(std::unique_ptr<LoadedModel> old) {
    if (!old) return;
    // Assigning to a std::thread that is still joinable ends the program, so an earlier disposal
    // is waited for; one at most runs at a time.
    if (m_disposer.joinable()) m_disposer.join();
    // An installed model holds the elements it replaced, and freeing them here spares the window
    // the wait. The lambda is mutable so that it can reset the pointer it owns.
    m_disposer = std::thread([old = std::move(old)]() mutable {
        old.reset();
        ReturnFreedMemory();
    });
}

// The history gets one line per warning; the message box, when wanted, shows them together in a
// single box.
void FileController::ReportWarnings(const std::vector<LoadWarning>& warnings, bool interactive) {
    if (warnings.empty()) return;
    QStringList lines;
    for (const LoadWarning& w : warnings) {
        lines << w.Text();
        m_window->AppendHistory(tr("Warning: %1").arg(w.Text()));
    }
    if (interactive)
        QMessageBox::warning(m_window, tr("The road model opened with warnings"), lines.join(QLatin1Char('\n')));
}


void FileController::Remember(const QString& path) {
    QStringList recent = RecentFiles();
    // Removing before prepending keeps a path listed once and moves it to the front: with A, B, C
    // stored, opening C gives C, A, B. Beyond kMaxRecent the oldest entries drop off the end.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kMaxRecent) recent.removeLast();
    QSettings().setValue(QLatin1String(kRecentKey), recent);
    RebuildRecentMenu();
}

void FileController::RebuildRecentMenu() {
    if (!m_recentMenu) return;
    m_recentMenu->clear();
    const QStringList recent = RecentFiles();
    // The entry shows the bare file name and its tool tip the full path, which tells files of the
    // same name apart.
    for (const QString& path : recent)
        m_recentMenu->addAction(QFileInfo(path).fileName(), this, [this, path] { OpenInBackground(path, false); })->setToolTip(path);
    m_recentMenu->setToolTipsVisible(true);
    m_recentMenu->setEnabled(!recent.isEmpty());
}

// A file name passes through translate too and comes back unchanged when no translation is known
// for it.
QString FileController::ShownDescription() const {
    // The sample's description is a text of the host's, in the chosen language.
    return QCoreApplication::translate("trelhost::DocumentLoader", m_description.toUtf8().constData());
}

void FileController::UpdateTitle() {
    const QString name = m_path.isEmpty() ? ShownDescription() : QFileInfo(m_path).fileName();
    m_window->setWindowTitle(name.isEmpty() ? tr("Trel road workbench") : tr("%1 - Trel road workbench").arg(name));
}

}  // namespace trelhost
