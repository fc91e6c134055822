#pragma once
/// A replay script: parsed from text into steps, each with its line number.
#include <QString>
#include <utility>
#include <vector>

namespace trelhost {

/// One step of a `dialog do` answer, done with real events in the dialog.
struct DialogStep {
    enum class Kind { Select, Double, Key, Button, Accept, Reject, Close, Command };
    Kind kind = Kind::Accept;
    /// The list item's text, the button's text or object name, the key's name, or the command's id.
    QString text;
    int qtKey = 0;
    QString keyText;
};

struct ScriptStep {
    enum class Kind { Command, Move, Click, RightClick, Key, Type, Input, Dialog, View, ZoomExtents, Wait, Screenshot, Open, Reload, Panel, Undo, Redo,
                      Category, ZoomWindow, ZoomPrevious };
    enum class Answer { Accept, Reject, Button, Do };

    Kind kind = Kind::Wait;
    int line = 0;
    /// Command id, typed text, button text, file name, category name, or the panel verb (set, lock, button, close).
    QString text;
    /// Command parameters; for a panel or category step one pair, the name and the value.
    std::vector<std::pair<QString, QString>> params;
    double x = 0, y = 0, scale = 0;
    /// The second corner of a zoom window.
    double x2 = 0, y2 = 0;
    bool ctrl = false, shift = false;
    int qtKey = 0;
    QString keyText;
    int ms = 0;
    Answer answer = Answer::Accept;
    /// The steps of a `dialog do` answer, in order.
    std::vector<DialogStep> dialogSteps;
};

struct ScriptError {
    int line = 0;
    QString message;
};

class Script {
public:
    /// Parses the whole text; every bad line adds an error and no steps are kept for it.
    static bool Parse(const QString& text, std::vector<ScriptStep>* steps, std::vector<ScriptError>* errors);
    /// Reads a script file as UTF-8; false with a message naming the path when it cannot.
    static bool ReadFile(const QString& path, QString* text, QString* error);
    /// The Qt key and its text for a key name ("Escape", "F1", "7", "a"); false when unknown.
    static bool KeyFromName(const QString& name, int* qtKey, QString* text);
    /// The Qt key for one typed character (Qt::Key_unknown when it has none).
    static int KeyForChar(QChar c);
    /// Splits a command line "ID key=value ..." (values may be "quoted") as a script's
    /// command line is split; false with a message naming the bad word.
    static bool SplitCommandLine(const QString& line, QString* id, std::vector<std::pair<QString, QString>>* params,
                                 QString* error);
};

}  // namespace trelhost
