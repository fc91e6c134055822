#pragma once
/// Translation, debug messages and string helpers.
#include <functional>
#include <string>
#include <vector>

class QString;

namespace vorm {

/// Translates texts with Qt's translator, the module name being the context.
class TranslatorManager {
public:
    static TranslatorManager* Get();
    std::wstring Translate(const std::wstring& module, const std::wstring& text) const;
    QString Translate(const QString& module, const QString& text) const;
    /// The same for texts known as UTF-8 at compile time, without converting them on every call.
    QString Translate(const char* module, const char* text) const;
    /// A number that changes whenever the application's translations may have changed (a
    /// translator installed, removed or reloaded), so a text translated once can be kept until
    /// then. For the application's thread; elsewhere, or without an application, every call
    /// gives a new number.
    unsigned Generation() const;
};

/// One check-and-warn report.
struct DebugMessageRecord {
    std::string file;
    int line = 0;
    std::string function;
    std::wstring message;
    std::wstring author;
    std::wstring date;
};

/// Records the warnings (tests read them; the oldest go past kMaxRecords) and writes each to the log.
class DebugMessageMgr {
public:
    static constexpr size_t kMaxRecords = 10000;
    static DebugMessageMgr* GetDebugMessageMgr();
    void ShowDebugWarn(const char* file, int line, const char* function, const std::wstring& message,
                       const std::wstring& author, const std::wstring& date);
    const std::vector<DebugMessageRecord>& GetRecords() const { return m_records; }
    void ClearRecords() { m_records.clear(); }
    /// Number of records with this exact message.
    int CountMessage(const std::wstring& message) const;
    void SetListener(std::function<void(const DebugMessageRecord&)> listener) { m_listener = std::move(listener); }
private:
    std::vector<DebugMessageRecord> m_records;
    std::function<void(const DebugMessageRecord&)> m_listener;
};

struct StringUtil {
    /// printf-style formatting into a wide string; %s takes a wide string, as on the
    /// platform's home system (%hs takes a narrow one).
    static std::wstring FormatWString(const wchar_t* format, ...);
    static std::string ToUtf8(const std::wstring& text);
    static std::wstring FromUtf8(const std::string& text);
};

/// Case-insensitive comparison (ASCII letters), <0, 0, >0.
int StrICmp(const wchar_t* a, const wchar_t* b);
int StrICmp(const char* a, const char* b);

}  // namespace vorm
