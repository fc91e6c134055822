#include "MainWindow.h"

#include <QAction>
#include <QChildEvent>
#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "CategoryPanel.h"
#include "CommandCenter.h"
#include "CommandLine.h"
#include "FileController.h"
#include "FormStyler.h"
#include "HelpMenu.h"
#include "IdleSelection.h"
#include "PanelFocus.h"
#include "TypeToCommandLine.h"
#include "PropertyPanel.h"
#include "RouteListFitter.h"
#include "StatusLine.h"
#include "StatusSink.h"
#include "ViewContextMenu.h"
#include "ViewHistory.h"
#include "ZoomWindow.h"
#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Panels.h"
#include "vorm/PickCycle.h"
#include "vorm/Services.h"

#if __has_include("trel/RoadUi.h")
#include "trel/RoadUi.h"
#include "trel/StakeInput.h"
#include "trel/StakeSnap.h"
#include "SnapControl.h"
// Defined only when the road module's header is found, so the host also builds without that
// module. The constructor and the destructor both test it, which keeps each road hook and its
// removal in the same builds.
#define TRELHOST_ROAD_UI 1
#endif

namespace trelhost {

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
    vorm::IDocument* doc = m_uiDocument ? m_uiDocument->GetDbDocument() : nullptr;
    // Each step holds what it changed: a long session must not keep them all.
    if (doc) doc->SetUndoLimit(kDefaultUndoSteps);

    m_views = new ViewHistory(m_view);
    BuildDocks();
    BuildMenus();
    m_status = new StatusLine(statusBar(), m_view);
    m_selection = new IdleSelection(m_view, doc, m_properties);
    connect(m_selection, &IdleSelection::hovered, m_status, &StatusLine::ShowMessage);
    // After the idle selection: a box or a corner click for the zoom selects nothing.
    m_zoom = new ZoomWindow(m_view);
    connect(m_zoom, &ZoomWindow::message, m_status, &StatusLine::ShowMessage);
    m_contextMenu = new ViewContextMenu(m_view, m_commands, m_views, m_zoom);
    m_files = new FileController(this, doc, m_fileMenu);
    QAction* exit = m_fileMenu->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("FileExit"));
    exit->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Q));
    exit->setMenuRole(QAction::QuitRole);
    m_forms = new FormStyler(m_view);
    new RouteListFitter(this);
    new TypeToCommandLine(
        this, m_view, m_commandLine, [this] { return m_commands->CanRepeat(); }, [this] { return m_commands->Repeat(); }, this);
    new PanelFocus(m_view, this);

    m_view->GetActionManager()->SetPromptListener([this](const std::wstring& p) { SetPrompt(QString::fromStdWString(p)); });
    vorm::DebugMessageMgr::GetDebugMessageMgr()->SetListener([this](const vorm::DebugMessageRecord& r) { OnWarning(r); });
    SetPrompt(QString());
    RebuildCommands();
    // Tab through candidates under the cursor says which one it is on ("2 of 3: ..."), where the
    // hover says what a click takes: one field for the pick, which clears it when it ends.
    vorm::PickCycle::SetStatusListener([this](const std::wstring& text) { ShowStatusMessage(text); });
#ifdef TRELHOST_ROAD_UI
    // Road tools report to the status line and parent their dialogs on this window.
    trel::SetStatusInfoSink([](const QString& text) { StatusSink::Show(text); });
    trel::SetMainWidget(this);
    // The stake and offset under the cursor, on the nearest axis beside it.
    StatusSink::SetCursorInfoProvider([this](double x, double y, double reach, bool shift) {
        // Snapped as the stake inputs snap: while snapping is on, or for a move with Shift held.
        const double snap = trel::StakeSnap::IsOn() || shift ? trel::StakeSnap::Tolerance(m_view) : -1.0;
        return trel::StakeOffsetInfo(vorm::Vector3d(x, y, 0.0), reach, snap);
    });
#endif
}

// Takes the hooks off while the members they use still exist. m_view is a child widget and is
// deleted only later, by the base class, so it can be used throughout this body.
MainWindow::~MainWindow() {
#ifdef TRELHOST_ROAD_UI
    StatusSink::SetCursorInfoProvider(nullptr);
    trel::SetStatusInfoSink(nullptr);
    trel::SetMainWidget(nullptr);
#endif
    vorm::PickCycle::SetStatusListener(nullptr);
    // The idle selection filters the view's events, and the view sends some while it is
    // destroyed (losing the focus): it goes first.
    delete m_selection;
    // Cleared so that Selection() does not return a dangling pointer during the rest of the
    // teardown.
    m_selection = nullptr;
    delete m_forms;
    m_forms = nullptr;
    // The two listeners that call into this window go before CancelAll, so a prompt or a warning
    // raised while actions are cancelled cannot reach a half-destroyed window.
    vorm::DebugMessageMgr::GetDebugMessageMgr()->SetListener(nullptr);
    m_view->GetActionManager()->SetPromptListener(nullptr);
    m_view->GetActionManager()->CancelAll();
    vorm::IHighlights::Get()->Clear();
    vorm::IPreHighlights::Get()->Clear();
    StatusSink::Attach(nullptr);
    // The registration is cleared only if it still names this panel, so one set later by somebody
    // else stays. The main window and the current view below are treated the same way. It is done
    // before the dock is deleted, so the registration does not outlast the dock.
    if (vorm::IPropertyWidget::GetPropertyWidget() == m_properties) vorm::IPropertyWidget::SetPropertyWidget(nullptr);
    vorm::IUiManager::Get()->GetDockManager()->DeleteDock(vorm::IPropertyWidget::GetTypeName());
    vorm::IUiManager::Get()->SetHostWindow(nullptr);
    if (vorm::IMainWindow::GetMainWindow() == this) vorm::IMainWindow::SetMainWindow(nullptr);
    if (vorm::IUiDocumentViewManager::Get()->GetCurrentUiView() == m_view)
        vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(nullptr);
}

// Creates the panels, their docks and the command area, then gives the docks their first sizes. It
// fills m_properties, m_categories, m_commandLine, m_history, m_prompt and m_commandDock, which
// the rest of the class relies on.
void MainWindow::BuildDocks() {
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    // The property panel lives in a platform dock, so the library's setting panels can tab with it.
    vorm::IDocument* doc = m_uiDocument ? m_uiDocument->GetDbDocument() : nullptr;
    m_properties = new PropertyPanel(doc);
    vorm::IDockManager* docks = vorm::IUiManager::Get()->GetDockManager();
    // If the manager gives no dock, the panel still exists and is still registered below; it just
    // has no dock to sit in.
    if (vorm::IDock* dock = docks->CreateDock(vorm::IPropertyWidget::GetTypeName(), tr("Properties").toStdWString())) {
        dock->SetWidget(m_properties);
        dock->Show();
    }
    vorm::IPropertyWidget::SetPropertyWidget(m_properties);

    m_categories = new CategoryPanel(doc);
    auto* categoryDock = new QDockWidget(tr("Categories"), this);
    // FitToScreen finds the dock by this name, so the two strings must stay the same.
    categoryDock->setObjectName(QStringLiteral("CategoryDock"));
    categoryDock->setWidget(m_categories);
    addDockWidget(Qt::LeftDockWidgetArea, categoryDock);

    // The command area: history, the running action's prompt, and the command line; the
    // history takes what height the dock gets.
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    m_history = new QPlainTextEdit;
    m_history->setObjectName(QStringLiteral("CommandHistory"));
    m_history->setReadOnly(true);
    // Beyond 2000 lines the oldest are dropped, so a long session does not grow the history
    // without end.
    m_history->setMaximumBlockCount(2000);
    // Two lines of text and 10 pixels for the frame: with a line spacing of 16 that is 42 pixels.
    m_history->setMinimumHeight(m_history->fontMetrics().lineSpacing() * 2 + 10);
    m_history->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_history, 1);
    auto* row = new QHBoxLayout;
    m_prompt = new QLabel;
    m_prompt->setObjectName(QStringLiteral("PromptLine"));
    m_prompt->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #1d4f91; }"));
    m_commandLine = new CommandLine;
    row->addWidget(m_prompt);
    row->addWidget(m_commandLine, 1);
    layout->addLayout(row);
    auto* commandDock = m_commandDock = new QDockWidget(tr("Command"), this);
    commandDock->setObjectName(QStringLiteral("CommandDock"));
    commandDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    commandDock->setWidget(area);
    addDockWidget(Qt::BottomDockWidgetArea, commandDock);
    // The connection drops Submit's result, so a line that nothing took is not reported from here.
    connect(m_commandLine, &CommandLine::submitted, this, &MainWindow::Submit);
    connect(m_commandLine, &CommandLine::escaped, this, [this] {
        // Escape on an empty line acts on the view, as if the view had the focus.
        m_view->GetActionManager()->KeyDown(vorm::VK_Escape);
        m_view->setFocus();
    });

    // resizeDocks pairs docks and widths by position, so whatever is added to one list needs its
    // partner in the other.
    QList<QDockWidget*> sideDocks{categoryDock};
    QList<int> widths{m_categories->PreferredWidth()};
    // The platform dock is reached as a QDockWidget through the parent of its content. With no
    // content, or a parent of another type, it is left out of both lists and keeps its own width.
    if (vorm::IDock* dock = docks->GetDock(vorm::IPropertyWidget::GetTypeName()))
        if (auto* w = qobject_cast<QDockWidget*>(dock->GetWidget() ? dock->GetWidget()->parentWidget() : nullptr)) {
            sideDocks << w;
            widths << 290;
        }
    resizeDocks(sideDocks, widths, Qt::Horizontal);
    resizeDocks({commandDock}, {m_history->fontMetrics().lineSpacing() * 5 + 40}, Qt::Vertical);
}

namespace {

// A command's half-made state (its marks, its temporary lines) must not outlive the step it
// belongs to: the command ends before the document goes back or forth.
bool StepDocument(vorm::IUiDocument* uiDocument, vorm::ModelViewWidget* view, bool undo) {
    view->GetActionManager()->CancelRootAction();
    vorm::IDocument* document = uiDocument ? uiDocument->GetDbDocument() : nullptr;
    if (!document || !(undo ? document->Undo() : document->Redo())) return false;
    view->RefreshDisplay(false);
    return true;
}

}  // namespace

bool MainWindow::Undo() {
    emit documentStepping(true);
    return StepDocument(m_uiDocument, m_view, true);
}

bool MainWindow::Redo() {
    emit documentStepping(false);
    return StepDocument(m_uiDocument, m_view, false);
}

void MainWindow::BuildMenus() {
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* undo = edit->addAction(tr("&Undo"), this, &MainWindow::Undo);
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = edit->addAction(tr("&Redo"), this, &MainWindow::Redo);
    redo->setShortcut(QKeySequence::Redo);

    m_viewMenu = menuBar()->addMenu(tr("&View"));
    QAction* extents = m_viewMenu->addAction(tr("Zoom &Extents"), m_view, &vorm::ModelViewWidget::ZoomExtents);
    extents->setShortcuts({QKeySequence(Qt::CTRL + Qt::Key_E), QKeySequence(Qt::Key_Home)});
    QAction* zoomIn = m_viewMenu->addAction(tr("Zoom &In"), this, [this] { m_view->ZoomAt(m_view->width() / 2.0, m_view->height() / 2.0, 1.5); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction* zoomOut = m_viewMenu->addAction(tr("Zoom &Out"), this, [this] { m_view->ZoomAt(m_view->width() / 2.0, m_view->height() / 2.0, 1 / 1.5); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    QAction* zoomWindow = m_viewMenu->addAction(tr("Zoom &Window"), this, [this] { m_zoom->Arm(); });
    zoomWindow->setObjectName(QStringLiteral("ZoomWindow"));
    zoomWindow->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_W));
    QAction* zoomPrevious = m_viewMenu->addAction(tr("Zoom &Previous"), this, [this] { m_views->Back(); });
    zoomPrevious->setObjectName(QStringLiteral("ZoomPrevious"));
    zoomPrevious->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_P));
    zoomPrevious->setEnabled(false);
    connect(m_views, &ViewHistory::depthChanged, zoomPrevious, [zoomPrevious](size_t depth) { zoomPrevious->setEnabled(depth > 0); });
    m_viewMenu->addSeparator();
#ifdef TRELHOST_ROAD_UI
    new SnapControl(m_viewMenu, m_view);
    m_viewMenu->addSeparator();
#endif
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        if (dock->features() & QDockWidget::DockWidgetClosable) m_viewMenu->addAction(dock->toggleViewAction());

    QMenu* commandMenu = menuBar()->addMenu(tr("&Commands"));
    QToolBar* viewBar = addToolBar(tr("View"));
    viewBar->setObjectName(QStringLiteral("ViewToolBar"));
    viewBar->addAction(extents);
    viewBar->addAction(zoomIn);
    viewBar->addAction(zoomOut);
    viewBar->addAction(zoomWindow);
    viewBar->addAction(zoomPrevious);
    QToolBar* commandBar = addToolBar(tr("Commands"));
    commandBar->setObjectName(QStringLiteral("CommandToolBar"));
    m_commands = new CommandCenter(this, commandMenu, commandBar);
    connect(m_commands, &CommandCenter::commandEnded, this, &MainWindow::commandEnded);
    connect(m_commands, &CommandCenter::commandStarted, this, &MainWindow::commandStarted);
    connect(m_commands, &CommandCenter::inputSubmitted, this, &MainWindow::inputSubmitted);
    m_help = new HelpMenu(this, menuBar()->addMenu(tr("&Help")));
}

// Settles the size first, then the docks as shares of it, then the position. An available area of
// 1920 x 1040 allows 1766 x 915, so the preferred 1440 x 900 stands; one of 1280 x 720 gives 1177
// x 633.
void MainWindow::FitToScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
    // The preferred size, shrunk to the screen with room for the window frame.
    QSize size(std::min(1440, available.width() * 92 / 100), std::min(900, available.height() * 88 / 100));
    // The offscreen platform's screen is a fixed 800 x 600 stand-in, not a display: headless, the
    // window takes a usual workbench size so replays and screenshots are not cramped. A scaled
    // screen keeps the fit above, as a real one does.
    const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (headless && screen && screen->devicePixelRatio() == 1.0) size = QSize(1280, 800);
    resize(size);
    // Docks take a share of a small window, so the view keeps most of it.
    QList<QDockWidget*> side{findChild<QDockWidget*>(QStringLiteral("CategoryDock"))};
    // At most a fifth of the width for each side dock: in a window 1280 wide the property dock
    // gets 256 instead of 290.
    QList<int> widths{std::min(m_categories->PreferredWidth(), size.width() / 5)};
    // The cast gives null when the panel has no parent or sits in something other than a
    // QDockWidget; then only the category dock is resized.
    if (auto* properties = qobject_cast<QDockWidget*>(m_properties->parentWidget())) {
        side << properties;
        widths << std::min(290, size.width() / 5);
    }
    resizeDocks(side, widths, Qt::Horizontal);
    resizeDocks({m_commandDock}, {std::min(m_history->fontMetrics().lineSpacing() * 5 + 40, size.height() / 5)}, Qt::Vertical);
    // Centred across, with a third of the spare height above and two thirds below. The lower bound
    // of 0 keeps the title bar's corner in the area when the window is larger than it, as the
    // headless 1280 x 800 is on 800 x 600.
    move(available.topLeft() + QPoint(std::max(0, (available.width() - size.width()) / 2),
                                      std::max(0, (available.height() - size.height()) / 3)));
}

// Without a document the count is 0, the same as for an empty one.
size_t MainWindow::DocumentElementCount() const {
    return m_uiDocument && m_uiDocument->GetDbDocument() ? m_uiDocument->GetDbDocument()->GetElementCount() : 0;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    // The command area keeps its share of the height, so a taller window shows more history.
    const int oldHeight = event->oldSize().height(), newHeight = event->size().height();
    // Read before the base class handles the event, because its layout pass may already change the
    // dock's height.
    const int dockHeight = m_commandDock ? m_commandDock->height() : 0;
    QMainWindow::resizeEvent(event);
    // A first resize can come without a valid old size, and the test for a positive height also
    // guards the division. Example: a dock of 120 in a window growing from 800 to 1000 becomes 120
    // * 1000 / 800 = 150. The dock's minimum hint is the lower limit when the window shrinks.
    if (m_commandDock && oldHeight > 0 && newHeight != oldHeight && isVisible())
        resizeDocks({m_commandDock}, {std::max(dockHeight * newHeight / oldHeight, m_commandDock->minimumSizeHint().height())},
                    Qt::Vertical);
}

void MainWindow::childEvent(QChildEvent* event) {
    QMainWindow::childEvent(event);
    if (event->type() != QEvent::ChildAdded) return;
    auto* dock = qobject_cast<QDockWidget*>(event->child());
    if (!dock) return;
    if (const vorm::ICommand* command = vorm::ICommandManager::Get()->FindCommand(dock->windowTitle().toStdWString()))
        dock->setWindowTitle(CommandCenter::DisplayName(*command));
}

// This and the other calls to m_commands need BuildMenus to have run, since the pointer is null
// until then.
void MainWindow::RebuildCommands() { m_commands->Rebuild(); }

void MainWindow::SetLoadedAddins(const QStringList& addins) { m_help->SetAddins(addins); }

void MainWindow::UpdateControlsStatus() { m_commands->UpdateControlsStatus(); }

void MainWindow::ShowStatusMessage(const std::wstring& message) { m_status->ShowMessage(QString::fromStdWString(message)); }

bool MainWindow::RunCommand(const QString& id, const vorm::CommandParameters& params) { return m_commands->Run(id, params); }

QString MainWindow::RunningCommand() const { return m_commands->Running(); }

bool MainWindow::Submit(const QString& text) { return m_commands->Submit(text); }

// Asks the action manager, not the label, so the label's resting text is not mistaken for a
// prompt.
QString MainWindow::PromptText() const { return QString::fromStdWString(m_view->GetActionManager()->GetPromptMessage()); }

// For an empty prompt the label shows its resting text, while the signal carries the empty string,
// so listeners can tell that nothing is being asked.
void MainWindow::SetPrompt(const QString& prompt) {
    m_prompt->setText(prompt.isEmpty() ? tr("Command:") : prompt);
    emit promptChanged(prompt);
}

void MainWindow::Select(const vorm::ElementId& id) { m_selection->Select(id); }

void MainWindow::AppendHistory(const QString& line) { m_history->appendPlainText(line); }

// The two arguments change places on the way to SetOpened. Both are strings, so the compiler would
// not notice a mix-up.
void MainWindow::SetDocumentDescription(const QString& text, const QString& path) { m_files->SetOpened(path, text); }

void MainWindow::OnWarning(const vorm::DebugMessageRecord& record) {
    const QString function = QString::fromUtf8(record.function.c_str());
    const QString message = QString::fromStdWString(record.message);
    // The designer reads the message in the chosen language; the replay reports it as raised.
    const QString shown = vorm::TranslatorManager::Get()->Translate(QStringLiteral("TrelBaseInteraction"), message);
    // Both values go into one arg call, which fills the places in a single pass; a "%2" inside the
    // function name is then left as it is.
    AppendHistory(tr("Warning: %1: %2").arg(function, shown));
    emit warningReported(function, message);
}

}  // namespace trelhost
