#pragma once
/// The road user-interface library's services: status line, main widget, editor commands, kind tests.
#include <QString>
#include <functional>
#include <string>

#include "vorm/Document.h"

class QWidget;

namespace trel {

/// Shows a text in the host's status line (through the sink the host installs). `source` names who
/// shows it and is not used for display.
void ShowStatusInfo(const std::wstring& message, const void* source = nullptr);
void ShowStatusInfo(const QString& message, const void* source = nullptr);
/// The host installs where status texts go; an empty function removes it.
void SetStatusInfoSink(std::function<void(const QString&)> sink);
/// The text shown last (also without a sink).
QString LastStatusInfo();

/// The application's main widget; null until the host sets one.
QWidget* GetMainWidget();
void SetMainWidget(QWidget* widget);

/// An editor command runs while a dialog steps aside: Begin hides the dialog, Complete shows it
/// again. `reserved` is unused (pass null).
void BeginEditorCommand(QWidget* dialog, void* reserved);
void CompleteEditorCommand(QWidget* dialog, void* reserved);
/// How often each was called since the last reset (for tests).
struct EditorCommandCounts {
    int begun = 0;
    int completed = 0;
};
EditorCommandCounts GetEditorCommandCounts();
void ResetEditorCommandCounts();

}  // namespace trel

/// Kind tests on document elements.
class UiUtils {
public:
    /// True when the document holds the element and it answers the kind (e.g. vorm::IGenericElement::ClassType()).
    static bool ElementIsKindOf(vorm::IDocument* document, const vorm::ElementId& id, const char* kind);
    /// True when the element is a generic element whose external object answers the kind.
    static bool ExternalObjectIsKindOf(vorm::IDocument* document, const vorm::ElementId& id, const char* kind);
};
