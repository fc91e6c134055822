#pragma once
/// Parameters: a named value with a definition (its text, value kind and display), as the
/// settings of an action or element keep them.
#include <string>

#include "vorm/OwnerPtr.h"
#include "vorm/Values.h"

namespace vorm {

class IDocument;

/// What a parameter's value is; the number is what the definition reports.
enum ParameterValueKind : int {
    PVK_Text = 0,
    PVK_Bool = 1,
    PVK_Double = 4,
    PVK_Index = 9,
    PVK_Integer = 19,
};

/// Where a parameter lives: only while its owner runs, or with the document.
enum class ParameterStorageType : int { Transient = 0, Document = 1 };

/// How a change of the parameter is processed; interactive parameters are set by picking in the view.
enum class ParameterProcessType : int { None = 0, Recompute = 1, Preview = 2, Interactive = 3 };

/// Built-in display identifiers (see ParameterDisplay.h); applications register their own.
namespace ParameterDisplayIds {
constexpr const wchar_t* Editbox = L"vorm.Editbox";
constexpr const wchar_t* EditboxWithButton = L"vorm.EditboxWithButton";
constexpr const wchar_t* Checkbox = L"vorm.Checkbox";
}  // namespace ParameterDisplayIds

/// What a new parameter is: name, definition and first value.
struct ParameterAttributes {
    /// Fixed id; -1 takes the next free one.
    int Id = -1;
    std::wstring Name;
    /// The definition's text (a description shown beside the name).
    std::wstring Text;
    int ValueKind = PVK_Text;
    std::wstring DisplayId = ParameterDisplayIds::Editbox;
    bool Editable = true;
    int State = 0;
    int IntValue = 0;
    double DoubleValue = 0.0;
    std::wstring StringValue;
};

class IParameterDefinition {
public:
    virtual ~IParameterDefinition() = default;
    virtual const std::wstring& GetText() const = 0;
    virtual int GetValueKind() const = 0;
    virtual const std::wstring& GetDisplayId() const = 0;
};

class IParameter {
public:
    /// A state value meaning the parameter is shown but cannot be changed now.
    static constexpr int StateReadOnly = 4;

    static OwnerPtr<IParameter> CreateParameter(IDocument* document, ParameterStorageType storage,
                                                const ParameterAttributes& attributes, const UniIdentity& uid,
                                                ParameterProcessType process);
    virtual ~IParameter() = default;

    virtual int GetId() const = 0;
    virtual const std::wstring& GetName() const = 0;
    virtual const UniIdentity& GetUid() const = 0;
    virtual const IParameterDefinition* GetDefinition() const = 0;
    virtual IDocument* GetDocument() const = 0;
    virtual ParameterStorageType GetStorageType() const = 0;
    virtual ParameterProcessType GetProcessType() const = 0;
    virtual const ParameterAttributes& GetAttributes() const = 0;

    /// The value read as each type; a number kept as text converts when it parses, else 0.
    virtual int GetValueAsInt() const = 0;
    virtual double GetValueAsDouble() const = 0;
    virtual std::wstring GetValueAsString() const = 0;
    virtual void SetValueAsInt(int value) = 0;
    virtual void SetValueAsDouble(double value) = 0;
    virtual void SetValueAsString(const std::wstring& value) = 0;

    virtual bool IsEditable() const = 0;
    virtual void SetEditable(bool editable) = 0;
    virtual int GetState() const = 0;
    virtual void SetState(int state) = 0;
};

}  // namespace vorm
