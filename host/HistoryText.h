#pragma once
/// The history pane's line for a command that ended, as a designer reads it: the command's
/// display name, the road and axis, stakes as stakes, picked elements by category and name.
/// The replay output keeps every value; this line leaves out ids, signals and empty values.
#include <QString>

#include "vorm/Action.h"

namespace vorm {
class ICommand;
class IDocument;
}  // namespace vorm

namespace trelhost {

class HistoryText {
public:
    /// `command` may be null (an id no longer registered): the id stands for its name.
    static QString Result(const QString& id, const vorm::ICommand* command, const vorm::ActionOutput& output,
                          const vorm::IDocument* document);
};

}  // namespace trelhost
