/*
 * Decides how a parameter's value is shown, as an edit box, an edit box with a button, a checkbox
 * or a drop-down list, and turns values into display text. A single manager maps display ids to
 * display objects; a parameter definition names its display by id, and the manager looks that id
 * up. Drop-downs carry a function that yields their strings for a document. The display-string
 * helper joins these parts: for integer-like values it asks the manager for the drop-down and uses
 * the value as an index into its strings.
 */
#include "vorm/ParameterDisplay.h"

#include <QString>
#include <memory>

#include "vorm/Parameter.h"

namespace vorm {
namespace {

class Editbox final : public IParameterDisplayEditbox {};
class EditboxWithButton final : public IParameterDisplayEditboxWithButton {};
class Checkbox final : public IParameterDisplayCheckbox {};

class DropdownList final : public IParameterDisplayDropdownList {
public:
    explicit DropdownList(EntriesFunction f) : m_entries(std::move(f)) {}
    std::vector<std::wstring> GetDisplayStrings(const IDocument* document, const std::vector<std::wstring>&) const override {
        // An empty std::function throws when called, so a list made without one reports no entries
        // instead.
        return m_entries ? m_entries(document) : std::vector<std::wstring>();
    }
private:
    EntriesFunction m_entries;
};

class DisplayManager final : public IParameterDisplayManager {
public:
    // Only displays that need no data are registered up front; a drop-down needs its entries, so
    // it has to come in through RegisterParameterDisplay under its own id.
    DisplayManager() {
        m_displays[ParameterDisplayIds::Editbox] = IParameterDisplayEditbox::Create();
        m_displays[ParameterDisplayIds::EditboxWithButton] = IParameterDisplayEditboxWithButton::Create();
        m_displays[ParameterDisplayIds::Checkbox] = IParameterDisplayCheckbox::Create();
    }
    const IParameterDisplay* GetParameterDisplay(const IParameterDefinition* definition) const override {
        return definition ? GetParameterDisplay(definition->GetDisplayId()) : nullptr;
    }
    const IParameterDisplay* GetParameterDisplay(const std::wstring& id) const override {
        auto it = m_displays.find(id);
        return it == m_displays.end() ? nullptr : it->second.get();
    }
    bool RegisterParameterDisplay(const std::wstring& id, OwnerPtr<IParameterDisplay> display) override {
        if (id.empty() || !display) return false;
        // An id already in the map gets the new display and the old one is destroyed, so a pointer
        // fetched earlier for that id must not be kept across a registration.
        m_displays[id] = std::move(display);
        return true;
    }
private:
    std::map<std::wstring, OwnerPtr<IParameterDisplay>> m_displays;
};

}  // namespace

OwnerPtr<IParameterDisplayEditbox> IParameterDisplayEditbox::Create() { return OwnerPtr<IParameterDisplayEditbox>(new Editbox); }
OwnerPtr<IParameterDisplayEditboxWithButton> IParameterDisplayEditboxWithButton::Create() {
    return OwnerPtr<IParameterDisplayEditboxWithButton>(new EditboxWithButton);
}
OwnerPtr<IParameterDisplayCheckbox> IParameterDisplayCheckbox::Create() { return OwnerPtr<IParameterDisplayCheckbox>(new Checkbox); }
OwnerPtr<IParameterDisplayDropdownList> IParameterDisplayDropdownList::Create(std::vector<std::wstring> entries) {
    // The lambda holds its own copy of the strings, since the parameter is gone by the time they
    // are asked for; the document is ignored.
    return Create([entries](const IDocument*) { return entries; });
}
OwnerPtr<IParameterDisplayDropdownList> IParameterDisplayDropdownList::Create(EntriesFunction entries) {
    return OwnerPtr<IParameterDisplayDropdownList>(new DropdownList(std::move(entries)));
}

// Displays are registered once for the session; every document sees the same ones, while a
// drop-down computes its entries for the document it is asked about.
IParameterDisplayManager* IParameterDisplayManager::Get(const IDocument*) {
    static DisplayManager s_manager;
    return &s_manager;
}

std::wstring ParameterDisplayUtils::GetValueAsDisplayString(const IParameter* p) {
    if (!p) return std::wstring();
    const IParameterDefinition* d = p->GetDefinition();
    // A parameter without a definition is treated as text and ends at GetValueAsString.
    const int kind = d ? d->GetValueKind() : PVK_Text;
    const bool integer = kind == PVK_Integer || kind == PVK_Index || kind == PVK_Bool;
    if (integer) {
        auto* list = dynamic_cast<const IParameterDisplayDropdownList*>(IParameterDisplayManager::Get(p->GetDocument())->GetParameterDisplay(d));
        if (list) {
            const std::vector<std::wstring> entries = list->GetDisplayStrings(p->GetDocument(), {});
            const int i = p->GetValueAsInt();
            // With three entries, value 1 gives the second string; -1 or 3 is out of range and
            // falls through to the plain number.
            if (i >= 0 && i < static_cast<int>(entries.size())) return entries[static_cast<size_t>(i)];
        }
        return std::to_wstring(p->GetValueAsInt());
    }
    // Fifteen significant digits hide binary rounding noise: 0.1 reads "0.1", where 17 digits
    // would give 0.10000000000000001.
    if (kind == PVK_Double) return QString::number(p->GetValueAsDouble(), 'g', 15).toStdWString();
    return p->GetValueAsString();
}

}  // namespace vorm
