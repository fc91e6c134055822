/*
 * Keeps one process-wide state for the status text, the main widget and the editor command counts,
 * and tests the kinds of document elements. The functions touch widgets and this shared state
 * without locking, so they belong on the GUI thread.
 */
#include "trel/RoadUi.h"

#include <QPointer>
#include <QWidget>

namespace trel {
namespace {

struct State {
    std::function<void(const QString&)> sink;
    QString last;
    // Turns null by itself when the widget is destroyed, so GetMainWidget does not hand out a
    // dangling pointer.
    QPointer<QWidget> mainWidget;
    EditorCommandCounts counts;
};

State& S() {
    // Built at first use, so it is ready even for calls made during static initialization.
    static State s;
    return s;
}

}  // namespace

void ShowStatusInfo(const QString& message, const void*) {
    // Stored before the sink runs, so a sink that calls LastStatusInfo gets the new text.
    S().last = message;
    if (S().sink) S().sink(message);
}

void ShowStatusInfo(const std::wstring& message, const void* source) {
    ShowStatusInfo(QString::fromStdWString(message), source);
}

void SetStatusInfoSink(std::function<void(const QString&)> sink) { S().sink = std::move(sink); }
QString LastStatusInfo() { return S().last; }

QWidget* GetMainWidget() { return S().mainWidget; }
void SetMainWidget(QWidget* widget) { S().mainWidget = widget; }

void BeginEditorCommand(QWidget* dialog, void*) {
    // Counted even when there is no dialog to hide.
    ++S().counts.begun;
    if (dialog) dialog->hide();
}

void CompleteEditorCommand(QWidget* dialog, void*) {
    ++S().counts.completed;
    if (dialog) dialog->show();
}

EditorCommandCounts GetEditorCommandCounts() { return S().counts; }
void ResetEditorCommandCounts() { S().counts = EditorCommandCounts(); }

}  // namespace trel

bool UiUtils::ElementIsKindOf(vorm::IDocument* document, const vorm::ElementId& id, const char* kind) {
    const vorm::IElement* element = document ? document->GetElement(id) : nullptr;
    return element && kind && element->QueryObject(kind) != nullptr;
}

bool UiUtils::ExternalObjectIsKindOf(vorm::IDocument* document, const vorm::ElementId& id, const char* kind) {
    auto* generic = document ? dynamic_cast<vorm::IGenericElement*>(document->GetElement(id)) : nullptr;
    const vorm::IExternalObject* external = generic ? generic->GetExternalObject() : nullptr;
    return external && kind && external->QueryObject(kind) != nullptr;
}
