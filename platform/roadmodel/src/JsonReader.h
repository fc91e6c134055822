#pragma once
// Reading a JSON text value by value, in file order: where each value is (its path, its line and
// column), and the checks every value of the road file needs.
#include <QString>
#include <array>
#include <cstring>
#include <initializer_list>
#include <simdjson.h>
#include <string_view>
#include <unordered_map>

#include "RoadFileReader.h"
#include "vorm/Guid.h"

namespace trel::file {

using JsonValue = simdjson::ondemand::value;

/// Coordinates beyond this are no survey data; they also keep the drawing arithmetic finite.
inline constexpr double kMaxCoordinate = 1e8;
/// Shown for a point that is not [x, y] or [x, y, z].
inline constexpr const char* kExpectedPoint = "expected a point [x, y] or [x, y, z]";

/// Control characters written as \uXXXX: a NUL would end a message wherever it is printed.
QString Printable(const QString& text);

/// Where a value sits: a chain of members and indices on the stack, made into text only when a
/// message or the read data needs it.
struct JsonPath {
    const JsonPath* parent = nullptr;
    const char* key = nullptr;  // a member's name; null for an item (or the root)
    qsizetype index = -1;

    static JsonPath Member(const JsonPath& parent, const char* key) { return {&parent, key, -1}; }
    static JsonPath Item(const JsonPath& parent, qsizetype index) { return {&parent, nullptr, index}; }
    /// "roads[3].segments[0]"; empty for the root.
    QString Text() const;
};

/// The keys of its list an object has had, in the order they came.
class JsonSeen {
public:
    bool Has(int key) const { return (m_bits >> key) & 1u; }
    void Add(int key) {
        m_bits |= 1u << key;
        m_order[static_cast<size_t>(m_count++)] = static_cast<signed char>(key);
    }
    /// The first key that came and is not in `allowed`, or -1.
    int FirstOutside(std::initializer_list<int> allowed) const;

private:
    unsigned m_bits = 0;
    std::array<signed char, 32> m_order{};
    int m_count = 0;
};

/// Pulls the values of one parsed text and keeps its first problem as "source: path: what" or,
/// for what is wrong in the text itself, "source:line:column: what".
class JsonReader {
public:
    JsonReader(QString source, const char* text, size_t size) : m_source(std::move(source)), m_text(text), m_size(size) {}
    void SetDocument(simdjson::ondemand::document* doc) { m_doc = doc; }
    const QString& Error() const { return m_error; }

    bool Fail(const JsonPath& path, const QString& what);
    /// The text is no JSON at the parser's position.
    bool Syntax(simdjson::error_code code);
    bool Cancelled();
    /// Nothing but white space follows the root.
    bool AtEnd(simdjson::ondemand::document& doc);

    /// Calls member(index in keys, value, path) for each member of an object; a key not in `keys`
    /// or one given twice is refused.
    template <size_t N, typename F>
    bool Members(JsonValue& v, const JsonPath& path, const std::array<std::string_view, N>& keys, JsonSeen& seen,
                 F&& member) {
        static_assert(N <= 32, "JsonSeen holds 32 keys");
        simdjson::ondemand::object o;
        if (!Object(v, path, o)) return false;
        for (auto m : o) {
            simdjson::ondemand::field f;
            if (auto e = std::move(m).get(f)) return Syntax(e);
            const char* raw = f.key().raw();
            // A key written without escapes is its bytes up to the closing quote: most are, and
            // need no unescaping; the others are compared unescaped.
            int k = 0;
            while (k < static_cast<int>(N) && !RawIs(raw, keys[static_cast<size_t>(k)])) ++k;
            if (k == static_cast<int>(N)) {
                std::string_view key;
                if (auto e = f.unescaped_key().get(key)) return Syntax(e);
                k = 0;
                while (k < static_cast<int>(N) && keys[static_cast<size_t>(k)] != key) ++k;
                if (k == static_cast<int>(N)) return UnknownKey(path, key);
            }
            const char* at = raw - 1;  // its opening quote
            const JsonPath child = JsonPath::Member(path, keys[static_cast<size_t>(k)].data());
            if (seen.Has(k)) return Duplicate(at, child);
            seen.Add(k);
            if (!member(k, f.value(), child)) return false;
        }
        return true;
    }
    /// Calls item(value, path, index) for each item of an array.
    template <typename F>
    bool Items(JsonValue& v, const JsonPath& path, F&& item) {
        simdjson::ondemand::array a;
        if (!Array(v, path, a)) return false;
        qsizetype i = 0;
        for (auto m : a) {
            JsonValue x;
            if (auto e = std::move(m).get(x)) return Syntax(e);
            const JsonPath child = JsonPath::Item(path, i);
            if (!item(x, child, i)) return false;
            ++i;
        }
        return true;
    }

    /// A text that is not only white space; `out` lives as long as the parsed document.
    bool Text(JsonValue& v, const JsonPath& path, std::string_view& out);
    bool Number(JsonValue& v, const JsonPath& path, double& out, double lo, double hi);
    bool Point(JsonValue& v, const JsonPath& path, vorm::Vector3d& out);
    bool PointList(JsonValue& v, const JsonPath& path, Points& out, int minimum);
    /// Whether the value is this text or this number; false also after a syntax error, which is kept.
    bool ExactText(JsonValue& v, std::string_view expected);
    bool ExactNumber(JsonValue& v, double expected);
    /// A GUID's text, braced or bare; one a text gave before (anywhere in it) is refused, naming both places.
    bool Guid(JsonValue& v, const JsonPath& path, GUID& out);

private:
    /// Whether the raw JSON text at `raw` (after its opening quote) is `key` and its closing quote;
    /// the parser's padding keeps the read within bounds.
    static bool RawIs(const char* raw, std::string_view key) {
        return std::memcmp(raw, key.data(), key.size()) == 0 && raw[key.size()] == '"';
    }
    bool Object(JsonValue& v, const JsonPath& path, simdjson::ondemand::object& out);
    bool Array(JsonValue& v, const JsonPath& path, simdjson::ondemand::array& out);
    /// The value's type, or a syntax error for what starts no value.
    bool TypeOf(JsonValue& v, simdjson::ondemand::json_type& type);
    bool UnknownKey(const JsonPath& path, std::string_view key);
    bool Duplicate(const char* at, const JsonPath& path);
    bool FailAt(size_t offset, const QString& what);
    /// "line:column" of a byte of the text.
    QString LineColumn(size_t offset) const;

    QString m_source;
    const char* m_text;
    size_t m_size;
    simdjson::ondemand::document* m_doc = nullptr;
    QString m_error;
    struct GivenAt {
        QString path;
        size_t offset;
    };
    std::unordered_map<GUID, GivenAt> m_guids;
};

}  // namespace trel::file
