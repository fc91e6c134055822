#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "CategoryPanel.h"
#include "CommandLine.h"
#include "ElementHitTest.h"
#include "PropertyPanel.h"
#include "StatusSink.h"
#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Panels.h"
#include "vorm/Pick.h"
#include "vorm/PickCycle.h"
#include "vorm/Services.h"

#if __has_include("trel/RoadUi.h")
#include "trel/RoadUi.h"
#include "trel/StakeInput.h"
#define TRELHOST_ROAD_UI 1
#endif

namespace trelhost {
namespace {

QString Describe(const vorm::ActionOutput& output) {
    QString s = output.FinishStatus == vorm::ActionFinishStatus::Successful ? QObject::tr("finished")
                                                                             : QObject::tr("cancelled");
    for (const auto& kv : output.Values)
        s += QStringLiteral(" %1=%2").arg(QString::fromStdWString(kv.first), QString::fromStdWString(kv.second));
    return s;
}

}  // namespace

MainWindow::MainWindow(vorm::IUiDocument* uiDocument, QWidget* parent)
    : QMainWindow(parent), m_uiDocument(uiDocument), m_view(new vorm::ModelViewWidget(uiDocument, this)) {
    setObjectName(QStringLiteral("TrelHostMainWindow"));
    setWindowTitle(tr("Trel road workbench"));
    m_view->setObjectName(QStringLiteral("ModelView"));
    setCentralWidget(m_view);
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiDocument(uiDocument);
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(m_view);
    vorm::IMainWindow::SetMainWindow(this);
    vorm::IUiManager::Get()->SetHostWindow(this);

    BuildDocks();
    BuildMenus();
    BuildStatusBar();

    m_view->installEventFilter(this);
    connect(m_view, &vorm::ModelViewWidget::cursorMoved, this, &MainWindow::OnCursorMoved);
    m_view->GetActionManager()->SetPromptListener([this](const std::wstring& p) { SetPrompt(QString::fromStdWString(p)); });
    vorm::DebugMessageMgr::GetDebugMessageMgr()->SetListener([this](const vorm::DebugMessageRecord& r) { OnWarning(r); });
    SetPrompt(QString());
    RebuildCommands();
    // Tab through candidates under the cursor says which one it is on ("2 of 3: ...").
    vorm::PickCycle::SetStatusListener([](const std::wstring& text) { StatusSink::Show(QString::fromStdWString(text)); });
#ifdef TRELHOST_ROAD_UI
    // Road tools report to the status line and parent their dialogs on this window.
    trel::SetStatusInfoSink([](const QString& text) { StatusSink::Show(text); });
    trel::SetMainWidget(this);
    // The stake and offset under the cursor, on the nearest axis beside it.
    StatusSink::SetCursorInfoProvider(
        [](double x, double y) { return trel::StakeOffsetInfo(vorm::Vector3d(x, y, 0.0)); });
#endif
}

MainWindow::~MainWindow() {
#ifdef TRELHOST_ROAD_UI
    StatusSink::SetCursorInfoProvider(nullptr);
    trel::SetStatusInfoSink(nullptr);
    trel::SetMainWidget(nullptr);
#endif
    vorm::PickCycle::SetStatusListener(nullptr);
    vorm::DebugMessageMgr::GetDebugMessageMgr()->SetListener(nullptr);
    m_view->GetActionManager()->SetPromptListener(nullptr);
    m_view->GetActionManager()->CancelAll();
    vorm::IHighlights::Get()->Clear();
    vorm::IPreHighlights::Get()->Clear();
    StatusSink::Attach(nullptr);
    if (vorm::IPropertyWidget::GetPropertyWidget() == m_properties) vorm::IPropertyWidget::SetPropertyWidget(nullptr);
    vorm::IUiManager::Get()->GetDockManager()->DeleteDock(vorm::IPropertyWidget::GetTypeName());
    vorm::IUiManager::Get()->SetHostWindow(nullptr);
    if (vorm::IMainWindow::GetMainWindow() == this) vorm::IMainWindow::SetMainWindow(nullptr);
    if (vorm::IUiDocumentViewManager::Get()->GetCurrentUiView() == m_view)
        vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(nullptr);
}

void MainWindow::BuildDocks() {
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    // The property panel lives in a platform dock, so the library's setting panels can tab with it.
    vorm::IDocument* doc = m_uiDocument ? m_uiDocument->GetDbDocument() : nullptr;
    m_properties = new PropertyPanel(doc);
    vorm::IDockManager* docks = vorm::IUiManager::Get()->GetDockManager();
    if (vorm::IDock* dock = docks->CreateDock(vorm::IPropertyWidget::GetTypeName(), tr("Properties").toStdWString())) {
        dock->SetWidget(m_properties);
        dock->Show();
    }
    vorm::IPropertyWidget::SetPropertyWidget(m_properties);

    m_categories = new CategoryPanel(doc);
    auto* categoryDock = new QDockWidget(tr("Categories"), this);
    categoryDock->setObjectName(QStringLiteral("CategoryDock"));
    categoryDock->setWidget(m_categories);
    categoryDock->setMinimumWidth(m_categories->fontMetrics().horizontalAdvance(QStringLiteral("Terrain contour 0000")) + 48);
    addDockWidget(Qt::LeftDockWidgetArea, categoryDock);

    // The command area: history, the running action's prompt, and the command line.
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    m_history = new QPlainTextEdit;
    m_history->setObjectName(QStringLiteral("CommandHistory"));
    m_history->setReadOnly(true);
    m_history->setMaximumBlockCount(2000);
    m_history->setFixedHeight(m_history->fontMetrics().lineSpacing() * 3 + 10);
    layout->addWidget(m_history);
    auto* row = new QHBoxLayout;
    m_prompt = new QLabel;
    m_prompt->setObjectName(QStringLiteral("PromptLine"));
    m_prompt->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #1d4f91; }"));
    m_commandLine = new CommandLine;
    row->addWidget(m_prompt);
    row->addWidget(m_commandLine, 1);
    layout->addLayout(row);
    auto* commandDock = new QDockWidget(tr("Command"), this);
    commandDock->setObjectName(QStringLiteral("CommandDock"));
    commandDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    commandDock->setWidget(area);
    addDockWidget(Qt::BottomDockWidgetArea, commandDock);
    connect(m_commandLine, &CommandLine::submitted, this, &MainWindow::Submit);
    connect(m_commandLine, &CommandLine::escaped, this, [this] {
        // Escape on an empty line acts on the view, as if the view had the focus.
        m_view->GetActionManager()->KeyDown(vorm::VK_Escape);
        m_view->setFocus();
    });

    QList<QDockWidget*> sideDocks{categoryDock};
    QList<int> widths{210};
    if (vorm::IDock* dock = docks->GetDock(vorm::IPropertyWidget::GetTypeName()))
        if (auto* w = qobject_cast<QDockWidget*>(dock->GetWidget() ? dock->GetWidget()->parentWidget() : nullptr)) {
            sideDocks << w;
            widths << 290;
        }
    resizeDocks(sideDocks, widths, Qt::Horizontal);
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* quit = file->addAction(tr("E&xit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    auto document = [this] { return m_uiDocument ? m_uiDocument->GetDbDocument() : nullptr; };
    QAction* undo = edit->addAction(tr("&Undo"), this, [this, document] {
        if (document() && document()->Undo()) m_view->RefreshDisplay(false);
    });
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = edit->addAction(tr("&Redo"), this, [this, document] {
        if (document() && document()->Redo()) m_view->RefreshDisplay(false);
    });
    redo->setShortcut(QKeySequence::Redo);

    m_viewMenu = menuBar()->addMenu(tr("&View"));
    QAction* extents = m_viewMenu->addAction(tr("Zoom &Extents"), m_view, &vorm::ModelViewWidget::ZoomExtents);
    extents->setShortcuts({QKeySequence(Qt::CTRL + Qt::Key_E), QKeySequence(Qt::Key_Home)});
    QAction* zoomIn = m_viewMenu->addAction(tr("Zoom &In"), this, [this] { m_view->ZoomAt(m_view->width() / 2.0, m_view->height() / 2.0, 1.5); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction* zoomOut = m_viewMenu->addAction(tr("Zoom &Out"), this, [this] { m_view->ZoomAt(m_view->width() / 2.0, m_view->height() / 2.0, 1 / 1.5); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    m_viewMenu->addSeparator();
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        if (dock->features() & QDockWidget::DockWidgetClosable) m_viewMenu->addAction(dock->toggleViewAction());

    m_commandMenu = menuBar()->addMenu(tr("&Commands"));

    QToolBar* viewBar = addToolBar(tr("View"));
    viewBar->setObjectName(QStringLiteral("ViewToolBar"));
    viewBar->addAction(extents);
    viewBar->addAction(zoomIn);
    viewBar->addAction(zoomOut);
    m_commandBar = addToolBar(tr("Commands"));
    m_commandBar->setObjectName(QStringLiteral("CommandToolBar"));
    m_commandBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void MainWindow::BuildStatusBar() {
    m_info = new QLabel;
    m_info->setObjectName(QStringLiteral("StatusInfo"));
    m_coordinates = new QLabel;
    m_coordinates->setObjectName(QStringLiteral("StatusCoordinates"));
    m_coordinates->setMinimumWidth(m_coordinates->fontMetrics().horizontalAdvance(QStringLiteral("X -000000.000  Y -000000.000")));
    m_scale = new QLabel;
    m_scale->setObjectName(QStringLiteral("StatusScale"));
    statusBar()->addPermanentWidget(m_info);
    statusBar()->addPermanentWidget(m_coordinates);
    statusBar()->addPermanentWidget(m_scale);
    StatusSink::Attach(m_info);
    OnCursorMoved(m_view->GetCursorWorld().X(), m_view->GetCursorWorld().Y());
}

void MainWindow::RebuildCommands() {
    m_commandMenu->clear();
    m_commandBar->clear();
    m_commandActions.clear();
    QStringList ids;
    std::map<QString, QMenu*> modules;
    for (const auto& entry : vorm::ICommandManager::Get()->GetCommands()) {
        const QString module = QString::fromStdWString(entry.first);
        const QString id = QString::fromStdWString(entry.second->GetCommandId());
        QMenu*& menu = modules[module];
        if (!menu) menu = m_commandMenu->addMenu(module.isEmpty() ? tr("Other") : module);
        QAction* action = menu->addAction(id, this, [this, id] { RunCommand(id); });
        m_commandBar->addAction(action);
        m_commandActions[id] = action;
        ids << id;
    }
    if (ids.isEmpty()) m_commandMenu->addAction(tr("(no commands loaded)"))->setEnabled(false);
    m_commandLine->SetCommandIds(ids);
    UpdateControlsStatus();
}

void MainWindow::UpdateControlsStatus() {
    for (const auto& kv : m_commandActions) {
        const vorm::ICommand* cmd = vorm::ICommandManager::Get()->FindCommand(kv.first.toStdWString());
        kv.second->setEnabled(cmd && cmd->IsEnabled());
        kv.second->setVisible(cmd && cmd->IsVisible());
    }
}

QString MainWindow::FindCommandId(const QString& typed) const {
    for (const auto& entry : vorm::ICommandManager::Get()->GetCommands()) {
        const QString id = QString::fromStdWString(entry.second->GetCommandId());
        if (id.compare(typed, Qt::CaseInsensitive) == 0) return id;
    }
    return QString();
}

bool MainWindow::RunCommand(const QString& id, const vorm::CommandParameters& params) {
    vorm::ICommand* cmd = vorm::ICommandManager::Get()->FindCommand(id.toStdWString());
    if (!cmd || !cmd->IsEnabled()) {
        AppendHistory(tr("Unknown or disabled command: %1").arg(id));
        return false;
    }
    if (cmd->ShouldClearSelectionBeforeExecution()) Select(vorm::ElementId::InvalidID);
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(m_view);
    AppendHistory(QStringLiteral("> %1").arg(id));
    // A command still running is replaced, and the platform reports it cancelled through its
    // own callback; each run knows itself by number, since the same command may follow itself.
    const int run = ++m_runCount;
    const QString previous = m_running;
    const int previousRun = m_runningRun;
    m_running = id;
    m_runningRun = run;
    m_lastCommand = id;
    const bool started = vorm::ICommandManager::Get()->RunCommand(
        id.toStdWString(), params, [this, run](const std::wstring& endedId, const vorm::ActionOutput& output) {
            if (m_runningRun == run) m_running.clear();
            ReportEnd(QString::fromStdWString(endedId), output);
        });
    if (!started) {
        // Nothing started; the command before still runs unless the platform ended it.
        const bool kept = m_view->GetActionManager()->IsRunning();
        m_running = kept ? previous : QString();
        m_runningRun = kept ? previousRun : 0;
        AppendHistory(tr("%1 gave nothing to do").arg(id));
        return false;
    }
    m_view->setFocus();
    return true;
}

void MainWindow::ReportEnd(const QString& id, const vorm::ActionOutput& output) {
    AppendHistory(QStringLiteral("%1: %2").arg(id, Describe(output)));
    if (!m_view->GetActionManager()->IsRunning()) SetPrompt(QString());
    UpdateControlsStatus();
    emit commandEnded(id, output);
}

void MainWindow::Submit(const QString& text) {
    vorm::ActionManager* manager = m_view->GetActionManager();
    if (manager->IsRunning()) {
        if (!manager->ViewInput(vorm::ActionViewInput{text.toStdWString()}))
            AppendHistory(tr("Input not taken: %1").arg(text));
        return;
    }
    // An empty line repeats the last command, as CAD users expect.
    const QString typed = text.isEmpty() ? m_lastCommand : text;
    if (typed.isEmpty()) return;
    const QString id = FindCommandId(typed);
    if (id.isEmpty()) {
        AppendHistory(tr("Unknown command: %1").arg(typed));
        return;
    }
    RunCommand(id);
}

QString MainWindow::PromptText() const { return QString::fromStdWString(m_view->GetActionManager()->GetPromptMessage()); }

void MainWindow::SetPrompt(const QString& prompt) {
    m_prompt->setText(prompt.isEmpty() ? tr("Command:") : prompt);
    emit promptChanged(prompt);
}

void MainWindow::Select(const vorm::ElementId& id) {
    vorm::IHighlights* highlights = vorm::IHighlights::Get();
    highlights->Clear();
    if (id.IsValid()) highlights->Add(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(id));
    m_properties->SetElementId(id);
    m_view->RefreshDisplay(false);
}

void MainWindow::AppendHistory(const QString& line) { m_history->appendPlainText(line); }

void MainWindow::SetDocumentDescription(const QString& text) {
    m_documentDescription = text;
    setWindowTitle(tr("Trel road workbench - %1").arg(text));
    statusBar()->showMessage(tr("Opened %1").arg(text), 5000);
}

void MainWindow::OnCursorMoved(double x, double y) {
    m_coordinates->setText(QStringLiteral("X %1  Y %2").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3));
    m_scale->setText(tr("%1 px/m").arg(m_view->GetScale(), 0, 'g', 4));
    const QString info = StatusSink::CursorInfo(x, y);
    if (!info.isEmpty()) StatusSink::Show(info);
}

void MainWindow::OnWarning(const vorm::DebugMessageRecord& record) {
    const QString function = QString::fromUtf8(record.function.c_str());
    const QString message = QString::fromStdWString(record.message);
    AppendHistory(tr("Warning: %1: %2").arg(function, message));
    emit warningReported(function, message);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // With no command running, a click selects and Escape clears the selection.
    if (watched == m_view && !m_view->GetActionManager()->IsRunning()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton && m_uiDocument && m_uiDocument->GetDbDocument()) {
                const vorm::Vector3d p = m_view->ScreenToWorld(e->localPos().x(), e->localPos().y());
                const double tolerance = vorm::PickNodeReferenceOption::DefaultPixelTolerance() * m_view->GetWorldPerPixel();
                Select(ElementHitTest::Nearest(*m_uiDocument->GetDbDocument(), p, tolerance));
            }
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            Select(vorm::ElementId::InvalidID);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace trelhost
