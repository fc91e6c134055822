#include "FileController.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

#include "DocumentLoader.h"
#include "MainWindow.h"
#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {
namespace {

const char* const kRecentKey = "recentFiles";

}  // namespace

FileController::FileController(MainWindow* window, vorm::IDocument* document, QMenu* fileMenu)
    : QObject(window), m_window(window), m_document(document) {
    QAction* open = fileMenu->addAction(tr("&Open..."), this, &FileController::ChooseAndOpen);
    open->setShortcut(QKeySequence::Open);
    QAction* reload = fileMenu->addAction(tr("&Reload"), this, [this] { Reload(true); });
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    m_recentMenu = fileMenu->addMenu(tr("Recent &Files"));
    fileMenu->addSeparator();
    RebuildRecentMenu();
}

QStringList FileController::RecentFiles() const { return QSettings().value(QLatin1String(kRecentKey)).toStringList(); }

void FileController::SetOpened(const QString& path, const QString& description) {
    m_path = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    m_description = description;
    if (!m_path.isEmpty()) Remember(m_path);
    UpdateTitle();
}

void FileController::ChooseAndOpen() {
    const QString start = m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath();
    const QString path = QFileDialog::getOpenFileName(m_window, tr("Open road model"), start,
                                                      tr("Road files (*.json);;All files (*)"));
    if (!path.isEmpty()) Open(path, true);
}

bool FileController::Open(const QString& path, bool interactive, QString* error) {
    if (!m_document) return false;
    // Read into a scratch document first: a file that fails leaves the open model as it was.
    QString why, description;
    std::vector<LoadWarning> warnings;
    vorm::OwnerPtr<vorm::IDocument> scratch = vorm::IDocument::Create(L"scratch");
    bool ok = DocumentLoader::Open(path, scratch.get(), &why, &description);
    scratch.reset();
    if (ok) {
        vorm::ModelViewWidget* view = m_window->View();
        view->GetActionManager()->CancelAll();
        m_window->Select(vorm::ElementId::InvalidID);
        vorm::IPreHighlights::Get()->Clear();
        for (const vorm::ElementId& id : m_document->GetElementIds()) m_document->DeleteElement(id, 0);
        ok = DocumentLoader::Open(path, m_document, &why, &description, &warnings);
        view->ZoomExtents();
    }
    if (!ok) {
        if (error) *error = why;
        if (interactive) QMessageBox::warning(m_window, tr("Cannot open the road model"), why);
        emit opened(false, path, why);
        return false;
    }
    SetOpened(path, description);
    m_window->AppendHistory(tr("Opened %1").arg(description));
    m_warnings = warnings;
    ReportWarnings(warnings, interactive && m_warningsInBox);
    emit opened(true, path, QString());
    return true;
}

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

bool FileController::Reload(bool interactive, QString* error) { return Open(m_path, interactive, error); }

void FileController::Remember(const QString& path) {
    QStringList recent = RecentFiles();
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
    for (const QString& path : recent)
        m_recentMenu->addAction(QFileInfo(path).fileName(), this, [this, path] { Open(path, true); })->setToolTip(path);
    m_recentMenu->setToolTipsVisible(true);
    m_recentMenu->setEnabled(!recent.isEmpty());
}

void FileController::UpdateTitle() {
    const QString name = m_path.isEmpty() ? m_description : QFileInfo(m_path).fileName();
    m_window->setWindowTitle(name.isEmpty() ? tr("Trel road workbench") : tr("%1 - Trel road workbench").arg(name));
}

}  // namespace trelhost
