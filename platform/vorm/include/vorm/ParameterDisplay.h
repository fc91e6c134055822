#pragma once
/// How parameters are shown and edited: the display kinds, the manager that finds a
/// parameter's display by its definition's display identifier, and display texts.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vorm/OwnerPtr.h"

namespace vorm {

class IDocument;
class IParameter;
class IParameterDefinition;

class IParameterDisplay {
public:
    virtual ~IParameterDisplay() = default;
};

/// A text field; numbers are typed.
class IParameterDisplayEditbox : public virtual IParameterDisplay {
public:
    static OwnerPtr<IParameterDisplayEditbox> Create();
};

/// A text field with a button that opens an editor of its own.
class IParameterDisplayEditboxWithButton : public virtual IParameterDisplay {
public:
    static OwnerPtr<IParameterDisplayEditboxWithButton> Create();
};

/// A choice among entry texts; the entries may depend on the document.
class IParameterDisplayDropdownList : public virtual IParameterDisplay {
public:
    using EntriesFunction = std::function<std::vector<std::wstring>(const IDocument*)>;
    static OwnerPtr<IParameterDisplayDropdownList> Create(std::vector<std::wstring> entries);
    static OwnerPtr<IParameterDisplayDropdownList> Create(EntriesFunction entries);
    /// The entry texts for `document`; `auxiliary` is extra context a display may use.
    virtual std::vector<std::wstring> GetDisplayStrings(const IDocument* document,
                                                        const std::vector<std::wstring>& auxiliary) const = 0;
};

class IParameterDisplayCheckbox : public virtual IParameterDisplay {
public:
    static OwnerPtr<IParameterDisplayCheckbox> Create();
};

/// The displays known for a document. The built-in ones (ParameterDisplayIds) are always there.
class IParameterDisplayManager {
public:
    static IParameterDisplayManager* Get(const IDocument* document);
    virtual ~IParameterDisplayManager() = default;
    /// Null when the definition is null or its display identifier is unknown.
    virtual const IParameterDisplay* GetParameterDisplay(const IParameterDefinition* definition) const = 0;
    virtual const IParameterDisplay* GetParameterDisplay(const std::wstring& displayId) const = 0;
    /// Registers (or replaces) a display; false for an empty identifier or a null display.
    virtual bool RegisterParameterDisplay(const std::wstring& displayId, OwnerPtr<IParameterDisplay> display) = 0;
};

struct ParameterDisplayUtils {
    /// The value as the user reads it: numbers in plain decimals, a drop-down's integer value as
    /// its entry text (when in range), text as it is. Empty for a null parameter.
    static std::wstring GetValueAsDisplayString(const IParameter* parameter);
};

}  // namespace vorm
