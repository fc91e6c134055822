/*
 * Keeps display names for categories and for kinds of external object, each as a module and a
 * source text that is translated on request. One registry, shared by the whole process and guarded
 * by one mutex, is filled by the setters and read by the lookups. For an element, a matching
 * kind's name goes before its category's, and an unregistered category falls back to its own name.
 */
#include "vorm/CategoryNames.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "vorm/Document.h"
#include "vorm/Services.h"

namespace vorm {
namespace {

struct Text {
    std::wstring module, text;
    std::wstring Shown() const { return TranslatorManager::Get()->Translate(module, text); }
};

struct Registry {
    std::mutex mutex;
    std::map<UniIdentity, Text> categories;
    std::vector<std::pair<const char*, Text>> kinds;
};

Registry& Names() {
    static Registry r;
    return r;
}

}  // namespace

void CategoryNames::Set(const UniIdentity& category, const std::wstring& module, const std::wstring& text) {
    std::lock_guard<std::mutex> lock(Names().mutex);
    Names().categories[category] = {module, text};
}

void CategoryNames::SetForKind(const char* kind, const std::wstring& module, const std::wstring& text) {
    std::lock_guard<std::mutex> lock(Names().mutex);
    // Kinds are matched by pointer, not by characters, and the pointer itself is stored, so it
    // must stay valid as long as the registry.
    for (auto& k : Names().kinds)
        if (k.first == kind) {
            k.second = {module, text};
            return;
        }
    Names().kinds.emplace_back(kind, Text{module, text});
}

std::wstring CategoryNames::Of(const UniIdentity& category) {
    // Copied under the lock and translated after it is released, so the translator never runs
    // while the mutex is held.
    Text text;
    {
        std::lock_guard<std::mutex> lock(Names().mutex);
        auto it = Names().categories.find(category);
        if (it == Names().categories.end()) return category.GetName();
        text = it->second;
    }
    return text.Shown();
}

std::wstring CategoryNames::SourceOf(const UniIdentity& category) {
    std::lock_guard<std::mutex> lock(Names().mutex);
    auto it = Names().categories.find(category);
    return it == Names().categories.end() ? category.GetName() : it->second.text;
}

std::wstring CategoryNames::OfElement(const IElement* element) {
    if (!element) return std::wstring();
    if (const auto* generic = dynamic_cast<const IGenericElement*>(element))
        if (const IExternalObject* external = generic->GetExternalObject()) {
            Text text;
            {
                // The mutex is held during QueryObject, which therefore must not call back into
                // these functions. The loop does not stop at a match: if two kinds fit, the one
                // registered later wins.
                std::lock_guard<std::mutex> lock(Names().mutex);
                for (const auto& k : Names().kinds)
                    if (external->QueryObject(k.first)) text = k.second;
            }
            if (!text.text.empty()) return text.Shown();
        }
    return Of(element->GetBasicInformation()->GetCategoryUid());
}

}  // namespace vorm
