#pragma once
/// The 16-byte identifier of database objects and categories, laid out as the system's GUID.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
typedef _GUID GUID;

inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline bool operator<(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }

class QUuid;
class QString;

namespace vorm {
/// Helpers for GUID values: null test, text form, conversion to Qt.
struct GuidUtils {
    static GUID Null();
    static bool IsNull(const GUID& g);
    /// Braced upper-case text, e.g. {CBCEA826-36F2-4254-9909-DDA96FFC6D03}.
    static std::wstring ToString(const GUID& g);
    /// Accepts braced or bare text; returns false (and a null GUID) on malformed text.
    static bool FromString(const std::wstring& text, GUID& out);
    static GUID FromStringOrNull(const std::wstring& text);
    static QUuid ToQUuid(const GUID& g);
    static GUID FromQUuid(const QUuid& u);
    static GUID Create();
};
}  // namespace vorm

template <>
struct std::hash<GUID> {
    size_t operator()(const GUID& g) const noexcept {
        uint64_t a, b;
        std::memcpy(&a, &g, 8);
        std::memcpy(&b, reinterpret_cast<const char*>(&g) + 8, 8);
        return std::hash<uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
    }
};
