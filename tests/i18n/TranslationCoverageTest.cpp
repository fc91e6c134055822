// Every Chinese literal passed to the translator (directly, through a one-line wrapper, or
// marked with QT_TRANSLATE_NOOP for later) has an English entry under "TrelBaseInteraction",
// and every English text of the host's own has a Chinese entry; each keeps its placeholders.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <map>
#include <vector>

namespace {

// Both constants shape what the tests see: the scans and the .ts paths are built from the source
// root, and literals are reported relative to it. The context is the default one that Entries
// keeps messages for.
const QString kSource = QStringLiteral(TREL_SOURCE_DIR);
const QString kContext = QStringLiteral("TrelBaseInteraction");

// One character from the CJK ideographs, the CJK punctuation or the full-width forms is enough. So
// an otherwise English translation that keeps a full-width colon (U+FF1A) still counts as Chinese
// and fails the English check.
bool HasChinese(const QString& s) {
    for (const QChar c : s)
        if ((c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0x3000 && c.unicode() <= 0x303F) ||
            (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF))
            return true;
    return false;
}

// A run of joined literals is one Literal, and its line is that of the first piece, so a failure
// message points to where the text begins.
struct Literal {
    QString text;
    QString file;
    int line = 0;
};

// A file that cannot be opened reads as empty, so a scan finds nothing in it and reports no error.
// The minimum counts at the end of the coverage tests guard against a scan that goes blind this
// way.
QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A directory with no matching files adds nothing and raises no error; the tests assert only that
// the whole list is not empty.
std::vector<QString> SourceFiles(std::initializer_list<const char*> dirs = {"TrelInteraction", "platform", "host", "modules"}) {
    std::vector<QString> files;
    for (const char* dir : dirs) {
        QDirIterator it(QDir(kSource).filePath(QLatin1String(dir)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files.push_back(it.next());
    }
    return files;
}

/// Functions that hand their one parameter to the translator, as `TrText(const wchar_t* text)`.
QSet<QString> Wrappers(const std::vector<QString>& files) {
    // Group 1 is the function's name and group 2 its parameter. The back reference demands that
    // the same parameter appear after "translate(" and before the next semicolon, so a function
    // that translates something else does not match. The body up to that call may hold no braces,
    // which keeps the match from running on into another function.
    static const QRegularExpression wrapper(
        QStringLiteral(R"((\w+)\s*\(\s*(?:const\s+)?[\w:<>]+\s*[*&]?\s*(\w+)\s*\)\s*(?:const\s*)?\{[^{}]*?[Tt]ranslate\s*\([^;]*\b\2\b)"));
    QSet<QString> names;
    for (const QString& file : files) {
        auto it = wrapper.globalMatch(ReadText(file));
        while (it.hasNext()) names.insert(it.next().captured(1));
    }
    // Only bare names are kept, without class or namespace, because the scanner compares them with
    // the single word before a parenthesis.
    return names;
}

/// The string literals of a C++ source that sit inside the arguments of a translator call.
/// Comments are skipped; adjacent literals are joined; the common escapes are decoded.
std::vector<Literal> TranslatedLiterals(const QString& file, const QSet<QString>& translators,
                                       bool (*wanted)(const QString&) = HasChinese) {
    const QString s = ReadText(file);
    std::vector<Literal> out;
    // Each "(" pushes an entry and each ")" pops one, whether or not it belongs to a translator,
    // so that the two stay paired.
    std::vector<bool> calls;  // per open parenthesis: is it a translator's?
    QString lastWord;
    int line = 1;
    Literal pending;
    bool havePending = false;
    // A literal is held back until the next token shows that no further piece follows. The filter
    // runs here, on the joined text, not on the single pieces.
    auto flush = [&] {
        if (havePending && wanted(pending.text)) out.push_back(pending);
        havePending = false;
    };
    // Any enclosing call counts, not just the innermost. In Translate(QStringLiteral("x")) the
    // stack is {true, false} at the literal, and it is still taken.
    auto inTranslator = [&] {
        for (bool c : calls)
            if (c) return true;
        return false;
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\n')) { ++line; continue; }
        if (c.isSpace()) continue;
        if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('/')) {
            while (i < s.size() && s[i] != QLatin1Char('\n')) ++i;
            // Steps back so that the loop's own increment lands on the newline, which is then
            // counted. Without it every line comment would shift the reported lines by one.
            --i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
            for (i += 2; i + 1 < s.size() && !(s[i] == QLatin1Char('*') && s[i + 1] == QLatin1Char('/')); ++i)
                if (s[i] == QLatin1Char('\n')) ++line;
            // The inner loop stops on the closing star; this moves to the slash, and the outer
            // increment goes past it.
            ++i;
            continue;
        }
        // Must be skipped whole: a quote or a parenthesis inside it would otherwise open a string
        // or upset the stack of calls.
        if (c == QLatin1Char('\'')) {  // a character literal
            for (++i; i < s.size() && s[i] != QLatin1Char('\''); ++i)
                if (s[i] == QLatin1Char('\\')) ++i;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // A prefix (L, u8, R) was read as a word just before.
            const bool raw = lastWord.endsWith(QLatin1Char('R'));
            QString text;
            const int startLine = line;
            // The delimiter stands between the quote and the first parenthesis, and the literal
            // ends only at the same delimiter. For R"x(ab)x" the delimiter is x, the end mark is
            // )x" and the text is ab. Backslashes are left as they are, and i ends on the closing
            // quote.
            if (raw) {
                const int open = s.indexOf(QLatin1Char('('), i);
                const QString end = QStringLiteral(")") + s.mid(i + 1, open - i - 1) + QStringLiteral("\"");
                const int close = s.indexOf(end, open);
                text = s.mid(open + 1, close - open - 1);
                line += text.count(QLatin1Char('\n'));
                i = close + end.size() - 1;
            } else {
                for (++i; i < s.size() && s[i] != QLatin1Char('"'); ++i) {
                    if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
                        const QChar e = s[++i];
                        text += e == QLatin1Char('n') ? QChar('\n') : e == QLatin1Char('t') ? QChar('\t') : e;
                    } else {
                        text += s[i];
                    }
                }
            }
            // A pending literal means that only space or comments came since the last piece, so
            // this one continues it and the first piece's line is kept.
            if (havePending) {
                pending.text += text;
            } else if (inTranslator()) {
                pending = {text, QDir(kSource).relativeFilePath(file), startLine};
                havePending = true;
            }
            lastWord.clear();
            continue;
        }
        // Anything that gets this far is neither space, comment nor literal, so it ends a run of
        // adjacent literals. It must come before the stack changes below.
        flush();
        if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            int j = i;
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_'))) ++j;
            lastWord = s.mid(i, j - i);
            i = j - 1;
            continue;
        }
        // lastWord is the word directly before the parenthesis, with at most space or comments
        // between, since any other symbol clears it. A plain grouping parenthesis therefore pushes
        // false.
        if (c == QLatin1Char('(')) calls.push_back(translators.contains(lastWord));
        else if (c == QLatin1Char(')') && !calls.empty()) calls.pop_back();
        lastWord.clear();
    }
    // A literal at the very end of the file has no token after it to flush it.
    flush();
    return out;
}

/// Source text -> translation of the context's messages in a .ts file (every context's when
/// `context` is empty; a plural's translation is its first form).
std::map<QString, QString> Entries(const QString& path, const QString& wantedContext = kContext) {
    // Relies on the order in a .ts file: a context's name comes before its messages, and a
    // message's source before its translation. When a translation is reached, both variables
    // already belong to it.
    std::map<QString, QString> entries;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return entries;
    QXmlStreamReader xml(&f);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name")) context = xml.readElementText();
        else if (xml.name() == QLatin1String("source")) source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && (wantedContext.isEmpty() || context == wantedContext)) {
            // Child elements have to be allowed, because a plural keeps its text in nested
            // elements and the default mode would raise an XML error there.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // lrelease drops a repeated entry with a warning, and the two may disagree.
            if (!wantedContext.isEmpty())
                EXPECT_EQ(entries.count(source), 0u) << path.toStdString() << ": \"" << source.toStdString() << "\" is listed twice";
            else if (entries.count(source) && entries[source] != text)
                continue;  // the same English text may read differently in two classes; the first is checked
            entries[source] = text;
        }
    }
    // A parse error also ends the loop, so without this check a broken file would pass as a
    // shorter list of entries.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

/// The placeholders of a text (%1, %2, %n), sorted: a translation must fill the same ones.
QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    QStringList found;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) found << it.next().captured(0);
    // Order and repetition do not matter: "%2 of %1" equals "%1, %2", and "%1 %1" equals "%1". A
    // translation may reorder its placeholders but not drop or add one.
    found.sort();
    found.removeDuplicates();
    return found;
}

// Adds the fixed translator and marker names to the wrappers found in the given files. A wrapper
// defined outside those files is not known to the scan.
QSet<QString> Translators(const std::vector<QString>& files) {
    QSet<QString> translators = Wrappers(files);
    for (const char* name : {"Translate", "translate", "tr", "QT_TRANSLATE_NOOP", "QT_TRANSLATE_NOOP3", "QT_TR_NOOP"})
        translators.insert(QLatin1String(name));
    return translators;
}

TEST(TranslationCoverage, EveryChineseTextGivenToTheTranslatorHasAnEnglishEntry) {
    const std::vector<QString> files = SourceFiles();
    ASSERT_FALSE(files.empty());
    const QSet<QString> translators = Translators(files);
    const auto entries = Entries(QDir(kSource).filePath(QStringLiteral("data/i18n/TrelBaseInteraction_en.ts")));
    ASSERT_FALSE(entries.empty());

    int checked = 0;
    for (const QString& file : files)
        for (const Literal& l : TranslatedLiterals(file, translators)) {
            ++checked;
            auto it = entries.find(l.text);
            if (it == entries.end()) {
                // Failures are added without stopping, so one run lists every text that needs
                // work.
                ADD_FAILURE() << l.file.toStdString() << ":" << l.line << ": no English entry for \"" << l.text.toStdString()
                              << "\" in data/i18n/TrelBaseInteraction_en.ts";
            } else if (it->second.trimmed().isEmpty() || HasChinese(it->second)) {
                ADD_FAILURE() << l.file.toStdString() << ":" << l.line << ": the entry for \"" << l.text.toStdString()
                              << "\" is not English: \"" << it->second.toStdString() << "\"";
            } else if (Placeholders(it->second) != Placeholders(l.text)) {
                ADD_FAILURE() << l.file.toStdString() << ":" << l.line << ": the entry for \"" << l.text.toStdString()
                              << "\" fills other placeholders: \"" << it->second.toStdString() << "\"";
            }
        }
    // The scan must find the texts it guards (the form title, the demo prompts, ...).
    EXPECT_GT(checked, 10);
}

/// An English text of the host's own: letters, no Chinese, and not a translation context.
bool IsHostText(const QString& s) {
    // A context name is an argument of the translator call too and would be taken for a text. The
    // pattern is anchored, so only a literal that is nothing but such a name is left out.
    static const QRegularExpression context(QStringLiteral("^(trelhost::\\w+|QObject|TrelBaseInteraction)$"));
    return !HasChinese(s) && s.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))) && !context.match(s).hasMatch();
}

TEST(TranslationCoverage, EveryTextOfTheHostsOwnHasAChineseEntry) {
    const std::vector<QString> files = SourceFiles({"host"});
    ASSERT_FALSE(files.empty());
    const QSet<QString> translators = Translators(files);
    // Messages of every context are merged and looked up by source text alone, so an entry in one
    // context satisfies the same text used in another.
    const auto entries = Entries(QDir(kSource).filePath(QStringLiteral("data/i18n/TrelHost_zh.ts")), QString());
    ASSERT_FALSE(entries.empty());
    int checked = 0;
    for (const QString& file : files)
        for (const Literal& l : TranslatedLiterals(file, translators, IsHostText)) {
            ++checked;
            auto it = entries.find(l.text);
            if (it == entries.end()) {
                ADD_FAILURE() << l.file.toStdString() << ":" << l.line << ": no Chinese entry for \"" << l.text.toStdString()
                              << "\" in data/i18n/TrelHost_zh.ts";
            } else if (!HasChinese(it->second)) {
                ADD_FAILURE() << l.file.toStdString() << ":" << l.line << ": the entry for \"" << l.text.toStdString()
                              << "\" is not Chinese: \"" << it->second.toStdString() << "\"";
            } else if (Placeholders(it->second) != Placeholders(l.text)) {
                ADD_FAILURE() << l.file.toStdString() << ":" << l.line << ": the entry for \"" << l.text.toStdString()
                              << "\" fills other placeholders: \"" << it->second.toStdString() << "\"";
            }
        }
    // Menus, docks, Properties, the history's words: the scan must see them.
    EXPECT_GT(checked, 60);
}

TEST(TranslationCoverage, TheScanSeesWrappersMarksAndJoinedLiteralsButNotComments) {
    const QString path = QDir::temp().filePath(QStringLiteral("trel_i18n_probe.cpp"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line of the probe tests one rule: a wrapper to detect, a line comment and a block
    // comment to skip, a call that is no translator, two adjacent literals to join, and a marker.
    // The context names are scanned as well but hold no Chinese, so the default filter drops them.
    f.write(u8R"(
std::wstring TrText(const wchar_t* text) { return vorm::TranslatorManager::Get()->Translate(std::wstring(L"TrelBaseInteraction"), std::wstring(text)); }
// Translate(L"m", L"注释里的")
void F() {
    Warn(L"不翻译");
    auto a = TrText(L"包装");
    auto b = tr->Translate(QStringLiteral("TrelBaseInteraction"), QStringLiteral("前半" "后半"));
    const wchar_t* c = QT_TRANSLATE_NOOP("TrelBaseInteraction", L"标记");
    /* Translate(L"m", L"块注释") */
}
)");
    // The functions below open the path themselves, so the text must have been written out first.
    f.close();
    const QSet<QString> translators = Wrappers({path}) + QSet<QString>{QStringLiteral("Translate"), QStringLiteral("QT_TRANSLATE_NOOP")};
    EXPECT_TRUE(translators.contains(QStringLiteral("TrText")));
    QStringList found;
    for (const Literal& l : TranslatedLiterals(path, translators)) found << l.text;
    EXPECT_EQ(found, (QStringList{QStringLiteral("包装"), QStringLiteral("前半后半"), QStringLiteral("标记")}));
    QFile::remove(path);
}

}  // namespace
