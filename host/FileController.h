#pragma once
/// The File menu: open a road model, reload it, the recent files, the window title.
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "DocumentLoader.h"

class QMenu;

namespace vorm { class IDocument; }

namespace trelhost {

class MainWindow;

class FileController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRecent = 8;

    FileController(MainWindow* window, vorm::IDocument* document, QMenu* fileMenu);

    /// Opens the road model at `path` (empty: the sample) in place of the open one. On failure
    /// the open model stays and, when `interactive`, a message box says why.
    bool Open(const QString& path, bool interactive, QString* error = nullptr);
    bool Reload(bool interactive, QString* error = nullptr);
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
    void ChooseAndOpen();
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
};

}  // namespace trelhost
