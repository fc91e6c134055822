// TrelHost: the road-design workbench. Opens a road model (or the sample), loads the add-ins
// beside the executable, and either stays open as a desktop program or replays a script.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "AddinLoader.h"
#include "CommandCenter.h"
#include "DocumentLoader.h"
#include "FileController.h"
#include "JsonLines.h"
#include "Language.h"
#include "MainWindow.h"
#include "ViewHistory.h"
#include "Script.h"
#include "ScriptRecorder.h"
#include "ScriptRunner.h"
#include "vorm/BulkStorage.h"
#include "vorm/Command.h"
#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"

namespace {

// Exit code for arguments or files that cannot be used; a replay ends with 0, or with 1 when steps
// failed.
constexpr int kExitBadInput = 2;

void PrintError(const QString& message) {
    std::fprintf(stderr, "TrelHost: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Without a display, run on the offscreen platform instead of failing to connect.
void ChoosePlatform() {
    // A platform the user has already chosen is left alone, and either display variable is enough
    // to keep the normal one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The offscreen platform warns on every raise, keyboard grab or size hint that it cannot do
// them; headless, those lines would bury the host's own messages.
QtMessageHandler g_defaultHandler = nullptr;
void DropOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Only warnings with this prefix are dropped; everything else goes on to the handler that was
    // installed before.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (g_defaultHandler) g_defaultHandler(type, context, message);
}

QJsonArray ToJson(const QStringList& list) {
    QJsonArray a;
    for (const QString& s : list) a.append(s);
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    vorm::bulk::MapLargeBlocksApart();
    ChoosePlatform();
    QApplication app(argc, argv);
    QString error;
    // Settings (the recent files) live under the host's own names, not "Unknown Organization".
    QApplication::setOrganizationName(QStringLiteral("Trel"));
    QApplication::setApplicationName(QStringLiteral("TrelHost"));
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) g_defaultHandler = qInstallMessageHandler(DropOffscreenNotices);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Road-design workbench: opens a road model and runs road commands."));
    parser.addHelpOption();
    const QCommandLineOption modelOption(QStringLiteral("model"), QStringLiteral("Open this road model instead of the sample."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption scriptOption(QStringLiteral("script"), QStringLiteral("Replay this script, print JSON lines, then exit."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("After the script (or at start-up), save the window as a PNG and exit."),
                                              QStringLiteral("FILE"));
    const QCommandLineOption translationOption(
        QStringLiteral("translation"), QStringLiteral("Show the texts through this Qt translation file (.qm)."),
        QStringLiteral("FILE"));
    const QCommandLineOption languageOption(
        QStringLiteral("language"), QStringLiteral("Show every text in this language: zh or en (default: from the locale)."),
        QStringLiteral("LANG"));
    const QCommandLineOption addinsOption(
        QStringLiteral("addins"),
        QStringLiteral("Also load the add-ins in this folder (may be repeated; TREL_ADDINS holds more, separated by ':')."),
        QStringLiteral("DIR"));
    const QCommandLineOption recordOption(
        QStringLiteral("record"), QStringLiteral("Write what is done in the window (or replayed) as a script to FILE."),
        QStringLiteral("FILE"));
    const QCommandLineOption undoOption(
        QStringLiteral("undo-steps"), QStringLiteral("Keep at most N undo steps (default 100)."), QStringLiteral("N"));
    parser.addOption(modelOption);
    parser.addOption(undoOption);
    parser.addOption(addinsOption);
    parser.addOption(languageOption);
    parser.addOption(translationOption);
    parser.addOption(scriptOption);
    parser.addOption(screenshotOption);
    parser.addOption(recordOption);
    if (!parser.parse(QApplication::arguments())) {
        PrintError(parser.errorText());
        return kExitBadInput;
    }
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty()) {
        PrintError(QStringLiteral("unexpected argument %1 (see --help)").arg(parser.positionalArguments().front()));
        return kExitBadInput;
    }

    int undoSteps = trelhost::MainWindow::kDefaultUndoSteps;
    if (parser.isSet(undoOption)) {
        bool ok = false;
        undoSteps = parser.value(undoOption).toInt(&ok);
        if (!ok || undoSteps < 1) {
            PrintError(QStringLiteral("--undo-steps wants a whole number of 1 or more, not '%1'").arg(parser.value(undoOption)));
            return kExitBadInput;
        }
    }

    for (const QString& dir : parser.values(addinsOption))
        if (!QFileInfo(dir).isDir()) {
            PrintError(QStringLiteral("add-in folder not found: %1").arg(dir));
            return kExitBadInput;
        }

    // One language for every text; a --translation file goes over it.
    const QString language = trelhost::Language::Choose(parser.value(languageOption));
    if (language.isEmpty()) {
        PrintError(QStringLiteral("unknown language %1 (zh or en)").arg(parser.value(languageOption)));
        return kExitBadInput;
    }
    trelhost::Language translations;
    if (!translations.Install(language, &error)) PrintError(error);
    if (parser.isSet(translationOption) && !translations.InstallFile(parser.value(translationOption), &error)) {
        PrintError(error);
        return kExitBadInput;
    }

    // A bad script is rejected whole, before anything runs.
    std::vector<trelhost::ScriptStep> steps;
    const bool replay = parser.isSet(scriptOption) || parser.isSet(screenshotOption);
    if (parser.isSet(scriptOption)) {
        const QString path = parser.value(scriptOption);
        QString text, error;
        if (!trelhost::Script::ReadFile(path, &text, &error)) {
            PrintError(error);
            return kExitBadInput;
        }
        std::vector<trelhost::ScriptError> errors;
        if (!trelhost::Script::Parse(text, &steps, &errors)) {
            for (const auto& e : errors) PrintError(QStringLiteral("%1:%2: %3").arg(path).arg(e.line).arg(e.message));
            return kExitBadInput;
        }
    }

    // A model file is read once the window shows, as File > Open reads it; what can be refused
    // without reading it is refused now. The sample is small and opens at once.
    const QString modelPath = parser.value(modelOption);
    const bool readLater = !modelPath.isEmpty();
    vorm::OwnerPtr<vorm::IDocument> document = vorm::IDocument::Create(L"Road model");
    QString description;
    std::vector<trelhost::LoadWarning> loadWarnings;
    if (readLater ? !trelhost::DocumentLoader::CheckFile(modelPath, &error)
                  : !trelhost::DocumentLoader::Open(QString(), document.get(), &error, &description, &loadWarnings)) {
        PrintError(error);
        return kExitBadInput;
    }
    vorm::OwnerPtr<vorm::IUiDocument> uiDocument = vorm::IUiDocument::Create(document.get());

    auto window = std::make_unique<trelhost::MainWindow>(uiDocument.get());
    document->SetUndoLimit(undoSteps);
    // A replay leaves the designer's settings alone.
    if (replay) window->Files()->SetRemembersFiles(false);
    if (!readLater) window->SetDocumentDescription(description, QString());
    window->FitToScreen();
    std::unique_ptr<trelhost::ScriptRunner> runner;
    if (replay) runner = std::make_unique<trelhost::ScriptRunner>(window.get());
    // A replay and a recording start from the model in place: they wait for it.
    const bool waitForModel = replay || parser.isSet(recordOption);

    // Add-ins beside the host, in the installed add-in folder, then the ones the user names.
    QStringList folders{QCoreApplication::applicationDirPath()};
    const QString installed = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TREL_INSTALLED_ADDIN_DIR));
    if (QFileInfo(installed).isDir()) folders << installed;
    for (const QString& dir : qEnvironmentVariable("TREL_ADDINS").split(QLatin1Char(':'), Qt::SkipEmptyParts)) folders << dir;
    folders << parser.values(addinsOption);
    trelhost::AddinLoader addins;
    addins.LoadFolders(folders);
    for (const QString& w : addins.Warnings()) {
        PrintError(w);
        window->AppendHistory(w);
    }
    window->RebuildCommands();
    window->SetLoadedAddins(addins.Addins());
    window->show();
    window->View()->setFocus();
    QCoreApplication::processEvents();
    int exitCode = 0;
    bool modelIn = true;
    if (readLater) {
        // The read's end zooms to the model; Zoom Previous walks back to that view, not to the
        // empty window's.
        auto first = std::make_shared<QMetaObject::Connection>();
        *first = QObject::connect(window->Files(), &trelhost::FileController::opened, window.get(),
                                  [&window, first](bool ok, const QString&, const QString& why) {
                                      QObject::disconnect(*first);
                                      if (ok) window->Views()->Clear();
                                      else PrintError(why);
                                  });
        window->Files()->OpenInBackground(modelPath, false, !waitForModel);
        if (waitForModel) {
            modelIn = window->Files()->WaitForLoadLive();
            description = window->Files()->Description();
            loadWarnings = window->Files()->LastWarnings();
        }
    } else {
        window->View()->ZoomExtents();
        window->Views()->Clear();
    }
    std::unique_ptr<trelhost::ScriptRecorder> recorder;
    if (!modelIn) {
        exitCode = kExitBadInput;
    } else if (parser.isSet(recordOption)) {
        recorder = std::make_unique<trelhost::ScriptRecorder>(window.get());
        if (!recorder->Open(parser.value(recordOption), description, &error)) {
            PrintError(error);
            exitCode = kExitBadInput;
        }
    }

    if (exitCode != 0) {
        // Nothing runs: the model or the recording could not be had.
    } else if (replay) {
        QStringList commands;
        // Each command's options with their kinds, so a driver can give the options a command takes.
        QJsonObject options;
        for (const auto& c : vorm::ICommandManager::Get()->GetCommands()) {
            const QString id = QString::fromStdWString(c.second->GetCommandId());
            commands << id;
            QJsonObject kinds;
            for (const vorm::CommandOption& o : c.second->GetOptions())
                kinds.insert(QString::fromStdWString(o.name), trelhost::CommandCenter::KindName(o.kind));
            options.insert(id, kinds);
        }
        QJsonObject start;
        start.insert(QStringLiteral("type"), QStringLiteral("start"));
        start.insert(QStringLiteral("document"), description);
        start.insert(QStringLiteral("elements"), static_cast<qint64>(document->GetElementCount()));
        start.insert(QStringLiteral("addins"), ToJson(addins.Addins()));
        start.insert(QStringLiteral("window"), QJsonArray{window->frameGeometry().width(), window->frameGeometry().height()});
        if (const QScreen* screen = window->screen())
            start.insert(QStringLiteral("screen"),
                         QJsonArray{screen->availableGeometry().width(), screen->availableGeometry().height()});
        start.insert(QStringLiteral("commands"), ToJson(commands));
        start.insert(QStringLiteral("options"), options);
        trelhost::JsonLines::Write(start);
        // What the model's load mended or left out, before the first script line (a model read
        // at start-up told the history already).
        if (!readLater) window->Files()->ReportWarnings(loadWarnings, false);
        trelhost::ScriptRunner::WriteLoadWarnings(loadWarnings, 0);
        QTimer::singleShot(0, [&] {
            runner->Run(steps);
            if (parser.isSet(screenshotOption)) runner->SaveScreenshot(parser.value(screenshotOption), 0);
            QJsonObject done;
            done.insert(QStringLiteral("type"), QStringLiteral("done"));
            done.insert(QStringLiteral("failures"), runner->Failures());
            done.insert(QStringLiteral("elements"), static_cast<qint64>(document->GetElementCount()));
            if (!window->RunningCommand().isEmpty()) done.insert(QStringLiteral("running"), window->RunningCommand());
            trelhost::JsonLines::Write(done);
            QCoreApplication::exit(runner->Failures() ? 1 : 0);
        });
        exitCode = app.exec();
    } else {
        if (!readLater) QTimer::singleShot(0, window.get(), [&] { window->Files()->ReportWarnings(loadWarnings, true); });
        exitCode = app.exec();
    }

    if (recorder) recorder->Finish();
    // Running actions belong to add-in code: end them while it is still there.
    runner.reset();
    window.reset();
    // Panels and docks the last actions closed go now, while the add-ins that made them are loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    addins.Uninitialize();
    vorm::ICommandManager::Get()->Clear();
    uiDocument.reset();
    document.reset();
    return exitCode;
}
