/*
 * Keeps one list of axis adapters for the process and hands it out through GetInstance, or null
 * while availability is switched off. Lookups by index or GUID return pointers the manager still
 * owns, and null when nothing matches.
 */
#include "trel/AxisAdapter.h"

namespace trel {
namespace {
bool& Available() { static bool s_on = true; return s_on; }
}  // namespace

AxisAdapterManager& AxisAdapterManager::Storage() {
    static AxisAdapterManager* s_manager = new AxisAdapterManager;  // lives for the process
    return *s_manager;
}

AxisAdapterManager* AxisAdapterManager::GetInstance() { return Available() ? &Storage() : nullptr; }

// Switching off only hides the manager: the adapters stay in Storage and are there again once it
// is switched on.
void AxisAdapterManager::SetInstanceAvailable(bool available) { Available() = available; }

AxisAdapter* AxisAdapterManager::Item(int index) const {
    return index >= 0 && index < Count() ? m_adapters[index].get() : nullptr;
}

AxisAdapter* AxisAdapterManager::Item(const GUID& axisId) const {
    if (vorm::GuidUtils::IsNull(axisId)) return nullptr;
    for (const auto& a : m_adapters)
        if (a && a->GetAxisGUID() == axisId) return a.get();
    return nullptr;
}

void AxisAdapterManager::Add(std::shared_ptr<AxisDbObject> axis) {
    if (axis) m_adapters.push_back(std::make_unique<AxisAdapter>(std::move(axis)));
    ++m_revision;
}

}  // namespace trel
