// The replay script language: one step per line, replayed in order.
//
//   # a comment (also blank lines)
//   command ID [key=value ...]     run a command; values may be "quoted"
//   move X Y [ctrl] [shift]        move the cursor to world point (X, Y)
//   click X Y [ctrl] [shift]       move there, press and release the left button
//   rclick X Y [ctrl] [shift]      press and release the right button there
//   key NAME [ctrl] [shift]        press and release a key: Escape, Enter, Space, Backspace,
//                                  Tab, Delete, Left, Right, Up, Down, F1..F12, 0..9, A..Z,
//                                  Minus, Period
//   type TEXT                      type the rest of the line (a "quoted" text keeps its spaces;
//                                  other quotes are typed as they stand)
//   input TEXT                     enter TEXT on the command line (input for the running command)
//   dialog accept|reject           answer the next modal dialog when it opens
//   dialog button TEXT             click the button with this text or object name in it
//   dialog do STEP; STEP; ...      answer the next modal dialog step by step with real events:
//                                  select TEXT, double TEXT (click or double-click the list
//                                  item), key NAME, button TEXT, accept, reject, close; TEXT
//                                  runs to the next ';' (quotes optional, and keep a ';')
//   view CX CY SCALE               centre the view on (CX, CY), SCALE pixels per world unit
//   zoom extents                   show the whole document
//   zoom window X1 Y1 X2 Y2        show the box between two world corners, whole and centred
//   zoom previous                  go back to the view before the last change (ten at most)
//   wait MS                        let the event loop run for MS milliseconds (at most 60000)
//   screenshot FILE                save the window as a PNG
//   open FILE                      open a road model in place of the open one (File > Open)
//   reload                         read the open road model again (File > Reload)
//   undo, redo                     Edit > Undo, Edit > Redo (a running command ends first, cancelled)
//   category NAME on|off           show or hide a category with its check box in the Categories dock
//   panel set NAME VALUE           edit the setting panel's row NAME with its own editor: a
//                                  number, an entry's text, on/off for a check box
//   panel lock NAME on|off         lock or unlock the row
//   panel button NAME INDEX        click the row's button INDEX (from 0)
//   panel close                    close the panel's dock with its close button
//
// Words are case-insensitive; numbers are plain decimals. Keys and text go to the widget
// that has the focus, else to the view. A dialog opens inside the step that causes it, so
// its answer must come on an earlier line. Nothing in a script reaches a shell.
#include "Script.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QStringView>
#include <cmath>
#include <initializer_list>

namespace trelhost {
namespace {

constexpr qint64 kMaxScriptBytes = 16 * 1024 * 1024;
constexpr int kMaxWaitMs = 60000;
// A script with more bad lines than this is refused without reading further: the first
// errors say what is wrong, thousands more only cost time and memory.
constexpr size_t kMaxErrors = 100;

struct Token {
    QString text;
    bool quoted = false;
};

// Splits on blanks; "..." keeps blanks, with \" and \\ inside. False on an open quote.
bool Tokenize(const QString& line, std::vector<Token>* out) {
    Token cur;
    bool inToken = false, inQuote = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuote) {
            if (c == QLatin1Char('\\') && i + 1 < line.size() && (line[i + 1] == QLatin1Char('"') || line[i + 1] == QLatin1Char('\\'))) {
                cur.text += line[++i];
            } else if (c == QLatin1Char('"')) {
                inQuote = false;
            } else {
                cur.text += c;
            }
        } else if (c.isSpace()) {
            if (inToken) out->push_back(cur);
            cur = Token();
            inToken = false;
        } else if (c == QLatin1Char('"')) {
            inQuote = true;
            inToken = true;
            cur.quoted = true;
        } else {
            cur.text += c;
            inToken = true;
        }
    }
    if (inQuote) return false;
    if (inToken) out->push_back(cur);
    return true;
}

// The text up to the first blank (the whole text when there is none).
QString FirstWord(const QString& text) {
    for (int i = 0; i < text.size(); ++i)
        if (text[i].isSpace()) return text.left(i);
    return text;
}

bool ToNumber(const QString& s, double* v) {
    bool ok = false;
    *v = s.toDouble(&ok);
    return ok && std::isfinite(*v);
}

// The rest of a line after its first word; one quoted token is unquoted.
bool RestOfLine(const QString& line, const QString& word, QString* rest) {
    QString r = line.trimmed().mid(word.size()).trimmed();
    if (r.startsWith(QLatin1Char('"'))) {
        std::vector<Token> tokens;
        if (!Tokenize(r, &tokens) || tokens.size() != 1) return false;
        r = tokens.front().text;
    }
    *rest = r;
    return true;
}

// Splits on ';' outside "..." quotes.
QStringList SplitSteps(const QString& text) {
    QStringList parts;
    QString cur;
    bool inQuote = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuote && c == QLatin1Char('\\') && i + 1 < text.size()) {
            cur += c;
            cur += text[++i];
            continue;
        }
        if (c == QLatin1Char('"')) inQuote = !inQuote;
        if (c == QLatin1Char(';') && !inQuote) {
            parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts << cur;
    return parts;
}

// The steps of "dialog do ..."; false with a message naming the first bad step.
bool ParseDialogSteps(const QString& text, std::vector<DialogStep>* out, QString* error) {
    const QString expected = QStringLiteral("expected 'dialog do STEP; STEP; ...' with select TEXT, double TEXT, key NAME, "
                                            "button TEXT, command ID, accept, reject or close");
    for (const QString& raw : SplitSteps(text)) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty()) continue;  // a trailing ';'
        const QString word = FirstWord(piece);
        const QString w = word.toLower();
        DialogStep step;
        QString rest;
        if (!RestOfLine(piece, word, &rest)) {
            *error = QStringLiteral("unclosed or stray quote in dialog step '%1'").arg(piece);
            return false;
        }
        if (w == QLatin1String("select") || w == QLatin1String("double") || w == QLatin1String("button") ||
            w == QLatin1String("command")) {
            step.kind = w == QLatin1String("select")   ? DialogStep::Kind::Select
                        : w == QLatin1String("double") ? DialogStep::Kind::Double
                        : w == QLatin1String("button") ? DialogStep::Kind::Button
                                                       : DialogStep::Kind::Command;
            if (rest.isEmpty()) {
                *error = QStringLiteral("dialog step '%1' needs a text").arg(word);
                return false;
            }
            step.text = rest;
            QString id, splitError;
            std::vector<std::pair<QString, QString>> options;
            if (step.kind == DialogStep::Kind::Command && !Script::SplitCommandLine(rest, &id, &options, &splitError)) {
                *error = QStringLiteral("dialog step 'command %1': %2").arg(rest, splitError);
                return false;
            }
        } else if (w == QLatin1String("key")) {
            step.kind = DialogStep::Kind::Key;
            step.text = rest;
            if (rest.isEmpty() || !Script::KeyFromName(rest, &step.qtKey, &step.keyText)) {
                *error = QStringLiteral("unknown key '%1' in dialog step").arg(rest);
                return false;
            }
        } else if (w == QLatin1String("accept") || w == QLatin1String("reject") || w == QLatin1String("close")) {
            step.kind = w == QLatin1String("accept")   ? DialogStep::Kind::Accept
                        : w == QLatin1String("reject") ? DialogStep::Kind::Reject
                                                       : DialogStep::Kind::Close;
            if (!rest.isEmpty()) {
                *error = QStringLiteral("dialog step '%1' takes nothing after it").arg(word);
                return false;
            }
        } else {
            *error = QStringLiteral("unknown dialog step '%1'; ").arg(word) + expected;
            return false;
        }
        out->push_back(step);
    }
    if (out->empty()) {
        *error = expected;
        return false;
    }
    return true;
}

// Reads trailing "ctrl" and "shift" words from index `from`.
bool Modifiers(const std::vector<Token>& t, size_t from, ScriptStep* step) {
    for (size_t i = from; i < t.size(); ++i) {
        const QString w = t[i].text.toLower();
        if (w == QLatin1String("ctrl")) step->ctrl = true;
        else if (w == QLatin1String("shift")) step->shift = true;
        else return false;
    }
    return true;
}

// Reads the numbers after a line's first word, one per name; false with a message naming
// the first that is not a finite number.
bool Numbers(const std::vector<Token>& t, std::initializer_list<std::pair<const char*, double*>> fields, QString* error) {
    size_t k = 1;
    for (const auto& f : fields) {
        if (k >= t.size()) { *error = QStringLiteral("%1 is missing").arg(QLatin1String(f.first)); return false; }
        if (!ToNumber(t[k].text, f.second)) {
            *error = QStringLiteral("%1 is not a finite number: '%2'").arg(QLatin1String(f.first), t[k].text);
            return false;
        }
        ++k;
    }
    return true;
}

bool ParsePoint(const std::vector<Token>& t, ScriptStep* step, QString* why) {
    return Numbers(t, {{"X", &step->x}, {"Y", &step->y}}, why) && Modifiers(t, 3, step);
}

const QHash<QString, int>& NamedKeys() {
    static const QHash<QString, int> keys = {
        {QStringLiteral("escape"), Qt::Key_Escape}, {QStringLiteral("esc"), Qt::Key_Escape},
        {QStringLiteral("enter"), Qt::Key_Return},  {QStringLiteral("return"), Qt::Key_Return},
        {QStringLiteral("space"), Qt::Key_Space},   {QStringLiteral("backspace"), Qt::Key_Backspace},
        {QStringLiteral("tab"), Qt::Key_Tab},       {QStringLiteral("delete"), Qt::Key_Delete},
        {QStringLiteral("left"), Qt::Key_Left},     {QStringLiteral("right"), Qt::Key_Right},
        {QStringLiteral("up"), Qt::Key_Up},         {QStringLiteral("down"), Qt::Key_Down},
        {QStringLiteral("minus"), Qt::Key_Minus},   {QStringLiteral("period"), Qt::Key_Period},
    };
    return keys;
}

const char* const kWords =
    "command, move, click, rclick, drag, key, type, input, dialog, view, zoom, wait, screenshot, open, reload, undo, redo, category or panel";

}  // namespace

bool Script::KeyFromName(const QString& name, int* qtKey, QString* text) {
    const QString n = name.toLower();
    text->clear();
    auto it = NamedKeys().find(n);
    if (it != NamedKeys().end()) {
        *qtKey = it.value();
        if (*qtKey == Qt::Key_Space) *text = QStringLiteral(" ");
        else if (*qtKey == Qt::Key_Return) *text = QStringLiteral("\r");
        else if (*qtKey == Qt::Key_Escape) *text = QString(QChar(27));
        else if (*qtKey == Qt::Key_Backspace) *text = QString(QChar(8));
        else if (*qtKey == Qt::Key_Tab) *text = QStringLiteral("\t");
        else if (*qtKey == Qt::Key_Minus) *text = QStringLiteral("-");
        else if (*qtKey == Qt::Key_Period) *text = QStringLiteral(".");
        return true;
    }
    if (n.size() >= 2 && n[0] == QLatin1Char('f')) {
        bool ok = false;
        const int f = n.mid(1).toInt(&ok);
        if (ok && f >= 1 && f <= 12) { *qtKey = Qt::Key_F1 + f - 1; return true; }
        return false;
    }
    if (name.size() == 1 && (name[0].isDigit() || (name[0].toLatin1() >= 'a' && name[0].toLatin1() <= 'z') ||
                             (name[0].toLatin1() >= 'A' && name[0].toLatin1() <= 'Z'))) {
        *qtKey = KeyForChar(name[0]);
        *text = name;
        return true;
    }
    return false;
}

int Script::KeyForChar(QChar c) {
    const char l = c.toLatin1();
    if (l >= '0' && l <= '9') return Qt::Key_0 + (l - '0');
    if (l >= 'a' && l <= 'z') return Qt::Key_A + (l - 'a');
    if (l >= 'A' && l <= 'Z') return Qt::Key_A + (l - 'A');
    switch (l) {
    case ' ': return Qt::Key_Space;
    case '.': return Qt::Key_Period;
    case '-': return Qt::Key_Minus;
    case '+': return Qt::Key_Plus;
    case ',': return Qt::Key_Comma;
    default: return Qt::Key_unknown;
    }
}

bool Script::ReadFile(const QString& path, QString* text, QString* error) {
    const QFileInfo info(path);
    if (!info.exists()) { *error = QStringLiteral("script not found: %1").arg(path); return false; }
    if (info.isDir()) { *error = QStringLiteral("script is a folder, not a file: %1").arg(path); return false; }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read script %1: %2").arg(path, f.errorString());
        return false;
    }
    // A device or pipe reports no size: read one byte past the cap to tell.
    const QByteArray bytes = f.read(kMaxScriptBytes + 1);
    if (f.size() > kMaxScriptBytes || bytes.size() > kMaxScriptBytes) {
        *error = QStringLiteral("script too large (over 16 MB): %1").arg(path);
        return false;
    }
    if (bytes.contains('\0')) { *error = QStringLiteral("script is not a text file: %1").arg(path); return false; }
    *text = QString::fromUtf8(bytes);
    return true;
}

bool Script::Parse(const QString& text, std::vector<ScriptStep>* steps, std::vector<ScriptError>* errors) {
    const size_t errorsBefore = errors->size();
    // Line by line from the text itself: a list of every line would cost more than the text.
    int lineNo = 0;
    for (int from = 0; from <= text.size();) {
        ++lineNo;
        int end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0) end = text.size();
        const QString trimmed = QStringView(text).mid(from, end - from).trimmed().toString();
        from = end + 1;
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        if (errors->size() - errorsBefore >= kMaxErrors) {
            errors->push_back({lineNo, QStringLiteral("more than %1 bad lines; the rest of the script is not read").arg(kMaxErrors)});
            break;
        }
        auto fail = [&](const QString& message) { errors->push_back({lineNo, message}); };

        // Typed text is the rest of the line as it stands, stray quotes included; only one
        // whole quoted text is unquoted.
        const QString first = FirstWord(trimmed);
        if (first.compare(QLatin1String("type"), Qt::CaseInsensitive) == 0) {
            ScriptStep s;
            s.line = lineNo;
            s.kind = ScriptStep::Kind::Type;
            s.text = trimmed.mid(first.size()).trimmed();
            std::vector<Token> quoted;
            if (s.text.startsWith(QLatin1Char('"')) && Tokenize(s.text, &quoted) && quoted.size() == 1)
                s.text = quoted.front().text;
            if (s.text.isEmpty()) { fail(QStringLiteral("expected 'type TEXT'")); continue; }
            steps->push_back(s);
            continue;
        }

        std::vector<Token> t;
        if (!Tokenize(trimmed, &t)) { fail(QStringLiteral("unclosed quote")); continue; }
        const QString word = t[0].text.toLower();
        ScriptStep s;
        s.line = lineNo;
        if (word == QLatin1String("command")) {
            s.kind = ScriptStep::Kind::Command;
            if (t.size() < 2) { fail(QStringLiteral("expected 'command ID [key=value ...]'")); continue; }
            s.text = t[1].text;
            bool ok = true;
            for (size_t k = 2; k < t.size() && ok; ++k) {
                const int eq = t[k].text.indexOf(QLatin1Char('='));
                if (eq <= 0) {
                    fail(QStringLiteral("expected key=value, got '%1'").arg(t[k].text));
                    ok = false;
                } else {
                    s.params.emplace_back(t[k].text.left(eq), t[k].text.mid(eq + 1));
                }
            }
            if (!ok) continue;
        } else if (word == QLatin1String("move") || word == QLatin1String("click") || word == QLatin1String("rclick")) {
            s.kind = word == QLatin1String("move")    ? ScriptStep::Kind::Move
                     : word == QLatin1String("click") ? ScriptStep::Kind::Click
                                                      : ScriptStep::Kind::RightClick;
            QString why;
            if (!ParsePoint(t, &s, &why)) {
                fail((why.isEmpty() ? QString() : why + QStringLiteral("; ")) + QStringLiteral("expected '%1 X Y [ctrl] [shift]'").arg(word));
                continue;
            }
        } else if (word == QLatin1String("drag")) {
            s.kind = ScriptStep::Kind::Drag;
            QString why;
            if (!Numbers(t, {{"X1", &s.x}, {"Y1", &s.y}, {"X2", &s.x2}, {"Y2", &s.y2}}, &why) || !Modifiers(t, 5, &s)) {
                fail((why.isEmpty() ? QString() : why + QStringLiteral("; ")) + QStringLiteral("expected 'drag X1 Y1 X2 Y2 [ctrl] [shift]'"));
                continue;
            }
        } else if (word == QLatin1String("key")) {
            s.kind = ScriptStep::Kind::Key;
            if (t.size() < 2 || !Modifiers(t, 2, &s)) { fail(QStringLiteral("expected 'key NAME [ctrl] [shift]'")); continue; }
            if (!KeyFromName(t[1].text, &s.qtKey, &s.keyText)) {
                fail(QStringLiteral("unknown key '%1'; expected Escape, Enter, Space, Backspace, Tab, Delete, an arrow, "
                                    "F1..F12, a digit or a letter").arg(t[1].text));
                continue;
            }
        } else if (word == QLatin1String("input")) {
            s.kind = ScriptStep::Kind::Input;
            if (!RestOfLine(trimmed, t[0].text, &s.text) || s.text.isEmpty()) { fail(QStringLiteral("expected 'input TEXT'")); continue; }
        } else if (word == QLatin1String("dialog")) {
            s.kind = ScriptStep::Kind::Dialog;
            const QString how = t.size() >= 2 ? t[1].text.toLower() : QString();
            if (how == QLatin1String("accept") && t.size() == 2) {
                s.answer = ScriptStep::Answer::Accept;
            } else if (how == QLatin1String("reject") && t.size() == 2) {
                s.answer = ScriptStep::Answer::Reject;
            } else if (how == QLatin1String("button") && t.size() >= 3) {
                s.answer = ScriptStep::Answer::Button;
                const QString afterDialog = trimmed.mid(t[0].text.size()).trimmed();
                if (!RestOfLine(afterDialog, t[1].text, &s.text) || s.text.isEmpty()) {
                    fail(QStringLiteral("expected 'dialog button TEXT'"));
                    continue;
                }
            } else if (how == QLatin1String("do")) {
                s.answer = ScriptStep::Answer::Do;
                const QString afterDialog = trimmed.mid(t[0].text.size()).trimmed();
                QString error;
                if (!ParseDialogSteps(afterDialog.mid(t[1].text.size()), &s.dialogSteps, &error)) {
                    fail(error);
                    continue;
                }
            } else {
                fail(QStringLiteral("expected 'dialog accept', 'dialog reject', 'dialog button TEXT' or "
                                    "'dialog do STEP; STEP; ...'"));
                continue;
            }
        } else if (word == QLatin1String("view")) {
            s.kind = ScriptStep::Kind::View;
            QString why;
            if (t.size() > 4) why = QStringLiteral("too many values");
            else if (Numbers(t, {{"CX", &s.x}, {"CY", &s.y}, {"SCALE", &s.scale}}, &why) && s.scale <= 0)
                why = QStringLiteral("SCALE is not above 0: '%1'").arg(t[3].text);
            if (!why.isEmpty()) {
                fail(why + QStringLiteral("; expected 'view CX CY SCALE' with SCALE above 0"));
                continue;
            }
        } else if (word == QLatin1String("zoom")) {
            const QString how = t.size() > 1 ? t[1].text.toLower() : QString();
            s.kind = how == QLatin1String("window")     ? ScriptStep::Kind::ZoomWindow
                     : how == QLatin1String("previous") ? ScriptStep::Kind::ZoomPrevious
                                                        : ScriptStep::Kind::ZoomExtents;
            const bool box = s.kind == ScriptStep::Kind::ZoomWindow && t.size() == 6 && ToNumber(t[2].text, &s.x) &&
                             ToNumber(t[3].text, &s.y) && ToNumber(t[4].text, &s.x2) && ToNumber(t[5].text, &s.y2);
            const bool plain = s.kind != ScriptStep::Kind::ZoomWindow && t.size() == 2 &&
                               (how == QLatin1String("extents") || how == QLatin1String("previous"));
            if (!box && !plain) {
                fail(QStringLiteral("expected 'zoom extents', 'zoom previous' or 'zoom window X1 Y1 X2 Y2'"));
                continue;
            }
            if (box && s.x == s.x2 && s.y == s.y2) { fail(QStringLiteral("zoom window: the two corners are one point")); continue; }
        } else if (word == QLatin1String("wait")) {
            s.kind = ScriptStep::Kind::Wait;
            bool ok = false;
            s.ms = t.size() == 2 ? t[1].text.toInt(&ok) : 0;
            if (!ok || s.ms < 0 || s.ms > kMaxWaitMs) { fail(QStringLiteral("expected 'wait MS' with MS from 0 to %1").arg(kMaxWaitMs)); continue; }
        } else if (word == QLatin1String("screenshot")) {
            s.kind = ScriptStep::Kind::Screenshot;
            if (!RestOfLine(trimmed, t[0].text, &s.text) || s.text.isEmpty()) { fail(QStringLiteral("expected 'screenshot FILE'")); continue; }
        } else if (word == QLatin1String("open")) {
            s.kind = ScriptStep::Kind::Open;
            if (!RestOfLine(trimmed, t[0].text, &s.text) || s.text.isEmpty()) { fail(QStringLiteral("expected 'open FILE'")); continue; }
        } else if (word == QLatin1String("category")) {
            // The name may have blanks ("Slow lane"), quoted or not; the last word says on or off.
            s.kind = ScriptStep::Kind::Category;
            const QString state = t.size() >= 3 ? t.back().text.toLower() : QString();
            if (state != QLatin1String("on") && state != QLatin1String("off")) { fail(QStringLiteral("expected 'category NAME on|off'")); continue; }
            QStringList name;
            for (size_t k = 1; k + 1 < t.size(); ++k) name << t[k].text;
            s.text = name.join(QLatin1Char(' '));
            s.params.emplace_back(s.text, state);
        } else if (word == QLatin1String("panel")) {
            s.kind = ScriptStep::Kind::Panel;
            s.text = t.size() >= 2 ? t[1].text.toLower() : QString();
            const bool onOff = t.size() == 4 && QStringList{QStringLiteral("on"), QStringLiteral("off")}.contains(t[3].text.toLower());
            bool isIndex = false;
            if (t.size() == 4) t[3].text.toInt(&isIndex);
            if (s.text == QLatin1String("close") && t.size() == 2) {
            } else if ((s.text == QLatin1String("set") && t.size() == 4) || (s.text == QLatin1String("lock") && onOff) ||
                       (s.text == QLatin1String("button") && isIndex && t[3].text.toInt() >= 0)) {
                s.params.emplace_back(t[2].text, t[3].text);
            } else {
                fail(QStringLiteral("expected 'panel set NAME VALUE', 'panel lock NAME on|off', 'panel button NAME INDEX' or "
                                    "'panel close'"));
                continue;
            }
        } else if (word == QLatin1String("reload")) {
            s.kind = ScriptStep::Kind::Reload;
            if (t.size() != 1) { fail(QStringLiteral("expected 'reload'")); continue; }
        } else if (word == QLatin1String("undo") || word == QLatin1String("redo")) {
            s.kind = word == QLatin1String("undo") ? ScriptStep::Kind::Undo : ScriptStep::Kind::Redo;
            if (t.size() != 1) { fail(QStringLiteral("expected '%1'").arg(word)); continue; }
        } else {
            fail(QStringLiteral("unknown step '%1'; expected %2").arg(t[0].text, QLatin1String(kWords)));
            continue;
        }
        steps->push_back(s);
    }
    return errors->size() == errorsBefore;
}

bool Script::SplitCommandLine(const QString& line, QString* id, std::vector<std::pair<QString, QString>>* params,
                              QString* error) {
    std::vector<Token> t;
    if (!Tokenize(line.trimmed(), &t)) { *error = QStringLiteral("unclosed quote"); return false; }
    if (t.empty()) { *error = QStringLiteral("no command"); return false; }
    *id = t[0].text;
    params->clear();
    for (size_t k = 1; k < t.size(); ++k) {
        const int eq = t[k].text.indexOf(QLatin1Char('='));
        if (eq <= 0) { *error = QStringLiteral("expected key=value, got '%1'").arg(t[k].text); return false; }
        params->emplace_back(t[k].text.left(eq), t[k].text.mid(eq + 1));
    }
    return true;
}

}  // namespace trelhost
