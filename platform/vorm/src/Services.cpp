/*
 * Shared helpers for translated text, debug warnings and strings. Translations go through Qt's
 * translators, with a generation number that lets callers tell when text they kept is stale.
 * Warnings go to Qt's log, then to a bounded list of records, then to an optional listener. The
 * string helpers format wide text, convert to and from UTF-8 and compare without regard to case.
 */
#include "vorm/Services.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdarg>
#include <cwchar>
#include <cwctype>

namespace vorm {

TranslatorManager* TranslatorManager::Get() {
    static TranslatorManager s_instance;
    return &s_instance;
}

namespace {

std::atomic<unsigned> g_translationGeneration{0};

// Qt tells the application object of every change of its translators.
class LanguageWatch : public QObject {
public:
    // As the parent, the application deletes the watch with itself, which also clears the QPointer
    // in Generation.
    explicit LanguageWatch(QCoreApplication* app) : QObject(app) { app->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object also sees events meant for other objects, so the
        // target is checked; returning false lets the event go on.
        if (event->type() == QEvent::LanguageChange && watched == parent()) ++g_translationGeneration;
        return false;
    }
};

}  // namespace

unsigned TranslatorManager::Generation() const {
    static QPointer<LanguageWatch> watch;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application, or off its thread, each call gives a new number, so text kept under
    // an earlier one counts as stale. Returning here also means that only the application's thread
    // touches the static pointer.
    if (!app || QThread::currentThread() != app->thread()) return ++g_translationGeneration;
    // A new application (tests make several) has translators of its own.
    if (!watch || watch->parent() != app) {
        watch = new LanguageWatch(app);
        ++g_translationGeneration;
    }
    return g_translationGeneration;
}

QString TranslatorManager::Translate(const QString& module, const QString& text) const {
    const QByteArray context = module.toUtf8();
    const QByteArray source = text.toUtf8();
    // Qt gives back the source text when no translator knows it.
    return QCoreApplication::translate(context.constData(), source.constData());
}

QString TranslatorManager::Translate(const char* module, const char* text) const {
    return QCoreApplication::translate(module, text);
}

std::wstring TranslatorManager::Translate(const std::wstring& module, const std::wstring& text) const {
    return Translate(QString::fromStdWString(module), QString::fromStdWString(text)).toStdWString();
}

DebugMessageMgr* DebugMessageMgr::GetDebugMessageMgr() {
    static DebugMessageMgr s_instance;
    return &s_instance;
}

void DebugMessageMgr::ShowDebugWarn(const char* file, int line, const char* function, const std::wstring& message,
                                    const std::wstring& author, const std::wstring& date) {
    DebugMessageRecord r{file ? file : "", line, function ? function : "", message, author, date};
    qWarning().noquote() << QStringLiteral("%1:%2 %3: %4")
                                .arg(QString::fromUtf8(r.file.c_str()))
                                .arg(line)
                                .arg(QString::fromUtf8(r.function.c_str()))
                                .arg(QString::fromStdWString(message));
    // A long session warns without end; the oldest records go, in halves so that each
    // warning costs the same on average.
    if (m_records.size() >= kMaxRecords) m_records.erase(m_records.begin(), m_records.begin() + kMaxRecords / 2);
    m_records.push_back(r);
    if (m_listener) m_listener(m_records.back());
}

// Counts only the records still kept, so the result can drop after old ones are erased.
int DebugMessageMgr::CountMessage(const std::wstring& message) const {
    int n = 0;
    for (const auto& r : m_records)
        if (r.message == message) ++n;
    return n;
}

std::wstring StringUtil::FormatWString(const wchar_t* format, ...) {
    if (!format) return std::wstring();
    // glibc reads %s as a narrow string in wide formats; callers pass wide ones.
    std::wstring fmt;
    // Rewrites "%s" to "%ls" and "%hs" to "%s"; "%-8s" becomes "%-8ls". "%%" is copied whole so
    // that its second sign does not start a conversion.
    for (const wchar_t* p = format; *p; ++p) {
        fmt += *p;
        if (*p != L'%') continue;
        ++p;
        if (!*p) break;
        if (*p == L'%') { fmt += *p; continue; }
        // Copy flags, width and precision up to the conversion letter.
        while (*p && std::wcschr(L"-+ #0123456789.*", *p)) fmt += *p++;
        if (!*p) break;
        if (*p == L'h' && p[1] == L's') { fmt += L's'; ++p; continue; }
        if (*p == L's') { fmt += L"ls"; continue; }
        fmt += *p;
    }
    std::vector<wchar_t> buf(256);
    for (;;) {
        va_list args;
        // vswprintf uses up the argument list, so each try starts it anew.
        va_start(args, format);
        const int n = std::vswprintf(buf.data(), buf.size(), fmt.c_str(), args);
        va_end(args);
        if (n >= 0 && static_cast<size_t>(n) < buf.size()) return std::wstring(buf.data(), n);
        // A short buffer gives a negative result without the needed length, so the size grows
        // fourfold from 256. A conversion error looks the same, hence the stop: after a failure at
        // 4194304 characters the result is empty.
        if (buf.size() > (1u << 20)) return std::wstring();
        buf.resize(buf.size() * 4);
    }
}

std::string StringUtil::ToUtf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }
std::wstring StringUtil::FromUtf8(const std::string& text) { return QString::fromStdString(text).toStdWString(); }

int StrICmp(const wchar_t* a, const wchar_t* b) {
    // A null sorts before any text, even an empty one, and two nulls are equal.
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    for (;; ++a, ++b) {
        const wint_t ca = std::towlower(*a), cb = std::towlower(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

int StrICmp(const char* a, const char* b) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    for (;; ++a, ++b) {
        // tolower takes only unsigned char values or EOF, so a byte above 127 must not reach it as
        // a negative char.
        const int ca = std::tolower(static_cast<unsigned char>(*a)), cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

}  // namespace vorm
