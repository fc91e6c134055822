#include "FileController.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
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
    if (!m_path.isEmpty() && m_remembersFiles) Remember(m_path);
    UpdateTitle();
}

void FileController::ChooseAndOpen() {
    const QString start = m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath();
    const QStringList chosen = QFileDialog::getOpenFileNames(
        m_window, tr("Open road model"), start, tr("Road models (*.json *.xml);;Road files (*.json);;LandXML (*.xml);;All files (*)"));
    if (chosen.isEmpty()) return;
    QString error;
    const QString path = RoadFileFor(chosen, &error);
    if (path.isEmpty()) {
        QMessageBox::warning(m_window, tr("Cannot open the road model"), error);
        return;
    }
    Open(path, true);
}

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
        if (f.size() > 32 * 1024 * 1024 || !file.open(QIODevice::ReadOnly)) continue;
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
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
    // Read into a scratch document first: a file that fails leaves the open model as it was.
    QString why, description;
    std::vector<LoadWarning> warnings;
    vorm::OwnerPtr<vorm::IDocument> scratch = vorm::IDocument::Create(L"scratch");
    bool ok = DocumentLoader::Open(path, scratch.get(), &why, &description);
    scratch.reset();
    if (ok) {
        vorm::ModelViewWidget* view = m_window->View();
        // The running command ends cancelled, and whoever started it hears so.
        view->GetActionManager()->CancelRootAction();
        m_window->Select(vorm::ElementId::InvalidID);
        vorm::IPreHighlights::Get()->Clear();
        for (const vorm::ElementId& id : m_document->GetElementIds()) m_document->DeleteElement(id, 0);
        // Undo would bring back the old model's elements into the new one.
        m_document->ClearUndoHistory();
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
    m_window->AppendHistory(tr("Opened %1").arg(ShownDescription()));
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

QString FileController::ShownDescription() const {
    // The sample's description is a text of the host's, in the chosen language.
    return QCoreApplication::translate("trelhost::DocumentLoader", m_description.toUtf8().constData());
}

void FileController::UpdateTitle() {
    const QString name = m_path.isEmpty() ? ShownDescription() : QFileInfo(m_path).fileName();
    m_window->setWindowTitle(name.isEmpty() ? tr("Trel road workbench") : tr("%1 - Trel road workbench").arg(name));
}

}  // namespace trelhost
