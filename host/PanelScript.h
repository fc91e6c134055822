#pragma once
/// The `panel` lines of a replay: edits, locks, row buttons and closing of the setting panel
/// that is shown, each through its real widget; and what a panel shows, as JSON.
#include <QJsonArray>
#include <QString>

#include "Script.h"

namespace trel { class QPropertyWidget; }

namespace trelhost {

class PanelScript {
public:
    /// Does one panel step; false with what was wrong (nothing is changed then).
    static bool Execute(const ScriptStep& step, QString* error);
    /// The setting panel the designer sees (a property tree in a dock that is not hidden); null when none.
    static trel::QPropertyWidget* Shown();
    /// The rows of a panel: name, value as shown, locked, disabled.
    static QJsonArray Rows(const trel::QPropertyWidget* panel);
};

}  // namespace trelhost
