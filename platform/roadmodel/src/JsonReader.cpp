/*
 * Takes checked values out of a simdjson on-demand document and turns whatever is wrong into one
 * error text. The value readers first ask for the type, then take the value, and return false on
 * failure so that callers can stop at once. Wrong content is reported by its JSON path, mostly
 * through Fail; broken syntax, repeated keys and repeated GUIDs get a line and column through
 * FailAt. The first message stays and later ones are dropped. On-demand parsing moves forward
 * through the text, so a value must be read when it is reached, and m_text must stay in place
 * because offsets are counted from it.
 */
#include "JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace trel::file {
namespace {

using simdjson::ondemand::json_type;

// Codes with one meaning for the user share a text; the rest fall back to the library's own
// message.
const char* SyntaxText(simdjson::error_code code) {
    switch (code) {
    case simdjson::TAPE_ERROR: return "malformed JSON: a comma, colon, bracket or brace is missing or out of place";
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT: return "the text ends inside an array or object";
    case simdjson::STRING_ERROR: return "a text with a malformed escape";
    case simdjson::UNCLOSED_STRING: return "a text without its closing quote";
    case simdjson::UNESCAPED_CHARS: return "a control character inside a text";
    case simdjson::UTF8_ERROR: return "the file is not UTF-8";
    case simdjson::NUMBER_ERROR:
    case simdjson::NUMBER_OUT_OF_RANGE: return "a malformed number, or one out of range";
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR: return "a malformed true, false or null";
    case simdjson::EMPTY: return "no JSON value";
    case simdjson::DEPTH_ERROR: return "arrays and objects nested too deeply";
    case simdjson::TRAILING_CONTENT: return "more after the end of the JSON value";
    case simdjson::MEMALLOC:
    case simdjson::CAPACITY: return "not enough memory to read the file";
    default: return simdjson::error_message(code);
    }
}

// The offset of the first byte that is not part of valid UTF-8, or size.
size_t FirstBadUtf8(const unsigned char* s, size_t size) {
    size_t i = 0;
    while (i < size) {
        const unsigned char c = s[i];
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
        else return i;
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and then
        // 0x20AC. A sequence cut short is reported at its first byte.
        for (size_t k = 1; k <= n; ++k) {
            if (i + k >= size || (s[i + k] & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // A value that would fit in fewer bytes is not valid UTF-8: C0 80 decodes to 0, below the
        // 0x80 that two bytes need. Surrogates and values past 0x10FFFF are refused as well.
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += n + 1;
    }
    return size;
}

bool IsBlank(std::string_view text) {
    // Most texts start with a letter: only the rest need Qt's idea of white space.
    if (!text.empty() && static_cast<unsigned char>(text.front()) < 0x80 && !QChar::isSpace(text.front()))
        return false;
    // An empty text reaches this line too and counts as blank.
    return QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed().isEmpty();
}

}  // namespace

QString Printable(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString JsonPath::Text() const {
    // Written from the root down into one string: paths are made for every segment of a file.
    const JsonPath* chain[64];
    int depth = 0;
    // Walks from the leaf towards the root, which has no parent and is not written. A path deeper
    // than 64 steps keeps the 64 nearest the leaf.
    for (const JsonPath* p = this; p->parent && depth < 64; p = p->parent) chain[depth++] = p;
    QString text;
    text.reserve(depth * 12);
    char digits[24];
    for (int i = depth - 1; i >= 0; --i) {
        const JsonPath* p = chain[i];
        // Only a key after something else takes a dot: key a, index 2 and key b give a[2].b.
        if (p->key) {
            if (!text.isEmpty()) text += QLatin1Char('.');
            text += QLatin1String(p->key);
        } else {
            const int n = std::snprintf(digits, sizeof digits, "[%lld]", static_cast<long long>(p->index));
            text += QLatin1String(digits, n);
        }
    }
    return text;
}

// Since -1 means that nothing is outside, key numbers must not be negative.
int JsonSeen::FirstOutside(std::initializer_list<int> allowed) const {
    for (int i = 0; i < m_count; ++i) {
        const int key = m_order[static_cast<size_t>(i)];
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) return key;
    }
    return -1;
}

bool JsonReader::Fail(const JsonPath& path, const QString& what) {
    if (m_error.isEmpty()) {
        const QString where = path.Text();
        // One arg call with three texts fills all places in a single pass, so a %1 inside a text
        // from the file is not taken for a placeholder.
        m_error = QStringLiteral("%1: %2: %3").arg(m_source, where.isEmpty() ? QStringLiteral("(root)") : where, what);
    }
    return false;
}

// Both numbers count from 1, and the column counts bytes, not characters. In "ab\ncd", offset 4
// has one newline before it and its line starts at 3, which gives 2:2.
QString JsonReader::LineColumn(size_t offset) const {
    offset = std::min(offset, m_size);
    const char* end = m_text + offset;
    const qsizetype line = 1 + std::count(m_text, end, '\n');
    const char* lineStart = m_text;
    for (const char* p = end; p > m_text; --p)
        if (p[-1] == '\n') { lineStart = p; break; }
    const qsizetype column = 1 + (end - lineStart);
    return QStringLiteral("%1:%2").arg(line).arg(column);
}

bool JsonReader::FailAt(size_t offset, const QString& what) {
    if (!m_error.isEmpty()) return false;
    m_error = QStringLiteral("%1:%2: %3").arg(m_source, LineColumn(offset), what);
    return false;
}

bool JsonReader::Guid(JsonValue& v, const JsonPath& path, GUID& out) {
    // The token must be taken before Text reads the value. Text gives an unescaped copy in
    // simdjson's buffer, from which no offset into m_text can be had.
    const std::string_view token = v.raw_json_token();
    const size_t offset = static_cast<size_t>(token.data() - m_text);
    std::string_view raw;
    if (!Text(v, path, raw)) return false;
    const QString text = QString::fromUtf8(raw.data(), static_cast<int>(raw.size()));
    if (!vorm::GuidUtils::FromString(text.toStdWString(), out))
        return Fail(path, QStringLiteral("\"%1\" is no GUID (expected one like {0F8FAD5B-D9CB-469F-A165-70867728950E})")
                              .arg(Printable(text)));
    // The database keeps no object under the null GUID.
    if (vorm::GuidUtils::IsNull(out)) return Fail(path, QStringLiteral("the null GUID names no object"));
    // One map serves every call, so two objects of different kinds cannot share a GUID either. The
    // path text is made only once the entry proves new.
    const auto [it, added] = m_guids.try_emplace(out, GivenAt{QString(), offset});
    if (added) {
        it->second.path = path.Text();
        return true;
    }
    return FailAt(offset, QStringLiteral("%1: the GUID %2 is given twice: first at %3 (%4)")
                              .arg(path.Text(), QString::fromStdWString(vorm::GuidUtils::ToString(out)), it->second.path,
                                   LineColumn(it->second.offset)));
}

bool JsonReader::Syntax(simdjson::error_code code) {
    // Without a better position the error is placed at the end of the text.
    size_t offset = m_size;
    if (code == simdjson::UTF8_ERROR) {
        // simdjson gives no position for bad UTF-8, so the text is scanned again to find it.
        offset = FirstBadUtf8(reinterpret_cast<const unsigned char*>(m_text), m_size);
    } else if (m_doc) {
        const char* at = nullptr;
        if (!m_doc->current_location().get(at) && at >= m_text) offset = static_cast<size_t>(at - m_text);
    }
    return FailAt(offset, QString::fromUtf8(SyntaxText(code)));
}

// Cancelling stops the readers the way an error does, but does not replace an error already found.
bool JsonReader::Cancelled() {
    if (m_error.isEmpty()) m_error = QStringLiteral("%1: cancelled").arg(m_source);
    return false;
}

// Call this after the root value has been read in full: on-demand parsing does not look at what
// follows by itself.
bool JsonReader::AtEnd(simdjson::ondemand::document& doc) {
    const char* at = nullptr;
    // At the end there is no current location.
    if (doc.current_location().get(at) == simdjson::OUT_OF_BOUNDS) return true;
    return Syntax(simdjson::TRAILING_CONTENT);
}

// The key comes from the file and may hold anything, so it is made printable; at the root it
// stands without a leading dot.
bool JsonReader::UnknownKey(const JsonPath& path, std::string_view key) {
    const QString name = Printable(QString::fromUtf8(key.data(), static_cast<int>(key.size())));
    if (m_error.isEmpty()) {
        const QString where = path.Text();
        m_error = QStringLiteral("%1: %2: unknown key").arg(m_source, where.isEmpty() ? name : where + '.' + name);
    }
    return false;
}

// The pointer must lie within m_text, as the position is worked out from it.
bool JsonReader::Duplicate(const char* at, const JsonPath& path) {
    // Read on, the second would silently replace the first.
    return FailAt(static_cast<size_t>(at - m_text),
                  QStringLiteral("%1: the key is given twice in one object").arg(path.Text()));
}

// Asking for the type only looks at how the value starts and leaves it unread, so a getter can
// follow. That getter may still fail: a malformed number also starts like a number.
bool JsonReader::TypeOf(JsonValue& v, json_type& type) {
    if (auto e = v.type().get(type)) return Syntax(e);
    return true;
}

bool JsonReader::Object(JsonValue& v, const JsonPath& path, simdjson::ondemand::object& out) {
    json_type type;
    if (!TypeOf(v, type)) return false;
    if (type != json_type::object) return Fail(path, QStringLiteral("expected an object"));
    if (auto e = v.get_object().get(out)) return Syntax(e);
    return true;
}

bool JsonReader::Array(JsonValue& v, const JsonPath& path, simdjson::ondemand::array& out) {
    json_type type;
    if (!TypeOf(v, type)) return false;
    if (type != json_type::array) return Fail(path, QStringLiteral("expected an array"));
    if (auto e = v.get_array().get(out)) return Syntax(e);
    return true;
}

// The result is a view into simdjson's string buffer; copy it if it must outlive the parser's
// current document.
bool JsonReader::Text(JsonValue& v, const JsonPath& path, std::string_view& out) {
    json_type type;
    if (!TypeOf(v, type)) return false;
    if (type != json_type::string) return Fail(path, QStringLiteral("expected a non-empty text"));
    if (auto e = v.get_string().get(out)) return Syntax(e);
    if (IsBlank(out)) return Fail(path, QStringLiteral("expected a non-empty text"));
    return true;
}

bool JsonReader::Number(JsonValue& v, const JsonPath& path, double& out, double lo, double hi) {
    json_type type;
    if (!TypeOf(v, type)) return false;
    if (type != json_type::number) return Fail(path, QStringLiteral("expected a number"));
    double d = 0;
    if (auto e = v.get_double().get(d)) return Syntax(e);
    // Both bounds are allowed values, and out is written only after this check.
    if (!std::isfinite(d) || d < lo || d > hi)
        return Fail(path, QStringLiteral("%1 is outside %2 to %3").arg(d).arg(lo).arg(hi));
    out = d;
    return true;
}

bool JsonReader::Point(JsonValue& v, const JsonPath& path, vorm::Vector3d& out) {
    json_type type;
    if (!TypeOf(v, type)) return false;
    if (type != json_type::array) return Fail(path, QString::fromLatin1(kExpectedPoint));
    double c[3] = {0, 0, 0};
    int n = 0;
    const bool read = Items(v, path, [&](JsonValue& x, const JsonPath& p, qsizetype) {
        // Stops a fourth item before c[n++] could write past the array. The error names the whole
        // point, not the item.
        if (n == 3) return Fail(path, QString::fromLatin1(kExpectedPoint));
        return Number(x, p, c[n++], -kMaxCoordinate, kMaxCoordinate);
    });
    if (!read) return false;
    // The third coordinate may be left out: [10, 20] reads as (10, 20, 0).
    if (n < 2) return Fail(path, QString::fromLatin1(kExpectedPoint));
    out = vorm::Vector3d(c[0], c[1], c[2]);
    return true;
}

// On failure the list may hold the points read so far, so use it only after a true result.
bool JsonReader::PointList(JsonValue& v, const JsonPath& path, Points& out, int minimum) {
    out.clear();
    const bool read = Items(v, path, [&](JsonValue& x, const JsonPath& p, qsizetype) {
        vorm::Vector3d point;
        if (!Point(x, p, point)) return false;
        out.push_back(point);
        return true;
    });
    if (!read) return false;
    if (out.size() < static_cast<size_t>(minimum))
        return Fail(path, QStringLiteral("needs at least %1 points").arg(minimum));
    return true;
}

// Unlike Text, a wrong type or a different text gives false without setting an error; only broken
// syntax does. Callers can thus word the mismatch themselves.
bool JsonReader::ExactText(JsonValue& v, std::string_view expected) {
    json_type type;
    if (!TypeOf(v, type) || type != json_type::string) return false;
    std::string_view text;
    if (auto e = v.get_string().get(text)) return Syntax(e);
    return text == expected;
}

bool JsonReader::ExactNumber(JsonValue& v, double expected) {
    json_type type;
    if (!TypeOf(v, type) || type != json_type::number) return false;
    double d = 0;
    if (auto e = v.get_double().get(d)) return Syntax(e);
    // Compared without tolerance: 1 and 1.0 both match 1, 1.0001 does not.
    return d == expected;
}

}  // namespace trel::file
