/*
 * Implements a parameter that stores one value as an int, a double or text and converts it on each
 * read. The factory at the end builds it from a set of attributes, whose kind picks the first
 * stored form. Later setters may change that form, and two flags record which value member is
 * current. Conversions do not fail: unusable input reads as zero and large numbers are clamped to
 * the int range.
 */
#include "vorm/Parameter.h"

#include <QString>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

#include "vorm/ParameterDisplay.h"

namespace vorm {
namespace {

// Atomic, so parameters created at the same time on different threads draw different numbers.
std::atomic<int> s_nextId{1};

class ParameterDefinition final : public IParameterDefinition {
public:
    explicit ParameterDefinition(const ParameterAttributes& a) : m_text(a.Text), m_kind(a.ValueKind), m_display(a.DisplayId) {}
    const std::wstring& GetText() const override { return m_text; }
    int GetValueKind() const override { return m_kind; }
    const std::wstring& GetDisplayId() const override { return m_display; }
private:
    std::wstring m_text;
    int m_kind;
    std::wstring m_display;
};

bool IsIntegerKind(int kind) { return kind == PVK_Integer || kind == PVK_Index || kind == PVK_Bool; }

// Drops the fraction, so 2.9 gives 2 and -2.9 gives -2, while 1e12 gives the largest int. The
// range checks come first because casting an out-of-range double is undefined.
int ClampToInt(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// One value, kept in the form its kind asks for; reads convert.
class Parameter final : public IParameter {
public:
    Parameter(IDocument* doc, ParameterStorageType storage, const ParameterAttributes& a, const UniIdentity& uid,
              ParameterProcessType process)
        : m_doc(doc), m_storage(storage), m_attributes(a), m_uid(uid), m_process(process), m_definition(a),
          m_editable(a.Editable), m_state(a.State) {
        // Zero and above are kept as given; a negative Id, such as -1, takes the next counter
        // value.
        m_attributes.Id = a.Id >= 0 ? a.Id : s_nextId.fetch_add(1);
        if (IsIntegerKind(a.ValueKind)) SetValueAsInt(a.IntValue);
        else if (a.ValueKind == PVK_Double) SetValueAsDouble(a.DoubleValue);
        else SetValueAsString(a.StringValue);
    }
    int GetId() const override { return m_attributes.Id; }
    const std::wstring& GetName() const override { return m_attributes.Name; }
    const UniIdentity& GetUid() const override { return m_uid; }
    const IParameterDefinition* GetDefinition() const override { return &m_definition; }
    IDocument* GetDocument() const override { return m_doc; }
    ParameterStorageType GetStorageType() const override { return m_storage; }
    ParameterProcessType GetProcessType() const override { return m_process; }
    // Holds the attributes from creation with the resolved Id; the setters below do not write back
    // to it.
    const ParameterAttributes& GetAttributes() const override { return m_attributes; }

    int GetValueAsInt() const override {
        // Text is tested first because SetValueAsString leaves m_isDouble as it was: after storing
        // 1.5 and then "7", both flags are true.
        if (m_isText) return ClampToInt(ParsedText());
        return m_isDouble ? ClampToInt(m_double) : m_int;
    }
    double GetValueAsDouble() const override {
        if (m_isText) return ParsedText();
        return m_isDouble ? m_double : static_cast<double>(m_int);
    }
    std::wstring GetValueAsString() const override {
        if (m_isText) return m_text;
        // Fifteen significant digits keep 0.1 as "0.1" without binary rounding noise.
        if (m_isDouble) return QString::number(m_double, 'g', 15).toStdWString();
        return std::to_wstring(m_int);
    }
    void SetValueAsInt(int v) override { m_isText = false; m_isDouble = false; m_int = v; }
    void SetValueAsDouble(double v) override {
        m_isText = false;
        // Integer kinds never hold a double: 3.7 is stored as 3 and reads back as 3.0.
        if (IsIntegerKind(m_definition.GetValueKind())) { m_isDouble = false; m_int = ClampToInt(v); return; }
        m_isDouble = true;
        m_double = v;
    }
    // The text is kept unchanged for every kind, so "12.7" reads as 12 through GetValueAsInt but
    // still as "12.7" here.
    void SetValueAsString(const std::wstring& v) override { m_isText = true; m_text = v; }

    bool IsEditable() const override { return m_editable; }
    void SetEditable(bool e) override { m_editable = e; }
    int GetState() const override { return m_state; }
    void SetState(int s) override { m_state = s; }

private:
    // Parses with a decimal point whatever the locale: " 2.5 " gives 2.5, while "2,5", empty text
    // and "inf" give 0.
    double ParsedText() const {
        bool ok = false;
        const double v = QString::fromStdWString(m_text).trimmed().toDouble(&ok);
        return ok && std::isfinite(v) ? v : 0.0;
    }

    IDocument* m_doc;
    ParameterStorageType m_storage;
    ParameterAttributes m_attributes;
    UniIdentity m_uid;
    ParameterProcessType m_process;
    // Built before the constructor body runs, which matters because SetValueAsDouble asks it for
    // the kind.
    ParameterDefinition m_definition;
    bool m_editable;
    int m_state;
    bool m_isText = true;
    bool m_isDouble = false;
    int m_int = 0;
    double m_double = 0.0;
    std::wstring m_text;
};

}  // namespace

OwnerPtr<IParameter> IParameter::CreateParameter(IDocument* document, ParameterStorageType storage,
                                                 const ParameterAttributes& attributes, const UniIdentity& uid,
                                                 ParameterProcessType process) {
    return OwnerPtr<IParameter>(new Parameter(document, storage, attributes, uid, process));
}

}  // namespace vorm
