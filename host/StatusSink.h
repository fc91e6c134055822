#pragma once
/// Where road tools put what they know about the cursor (stake, offset) in the status line.
#include <QString>
#include <functional>

class QLabel;

namespace trelhost {

class StatusSink {
public:
    /// Shows `text` in the status line's information field until the next call.
    static void Show(const QString& text);
    static QString Text();
    /// Asked on every cursor move for the text to show at that world point, within
    /// `reach` world units of what it describes; `shift`: Shift is held for this move. Empty shows nothing.
    static void SetCursorInfoProvider(std::function<QString(double x, double y, double reach, bool shift)> provider);
    static QString CursorInfo(double x, double y, double reach, bool shift = false);

    /// The main window's label; null detaches.
    static void Attach(QLabel* label);
};

}  // namespace trelhost
