#pragma once
/// The names a designer reads for element categories ("Slow lane", not its key), and for the
/// element kinds shown under another kind's category (a separator under the green bands).
#include <string>

#include "vorm/Values.h"

namespace vorm {

class IElement;

class CategoryNames {
public:
    /// `text` is shown through the translator under `module`.
    static void Set(const UniIdentity& category, const std::wstring& module, const std::wstring& text);
    /// A name for elements whose external object is of `kind`, over their category's.
    static void SetForKind(const char* kind, const std::wstring& module, const std::wstring& text);
    /// The category's display name in the current language; its own name when it has none.
    static std::wstring Of(const UniIdentity& category);
    /// The name as its module wrote it, before translation; the category's own name when it has none.
    static std::wstring SourceOf(const UniIdentity& category);
    /// The display name of the element's kind where one is set, else of its category.
    static std::wstring OfElement(const IElement* element);
};

}  // namespace vorm
