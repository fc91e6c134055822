#pragma once
/// Which setting panels exist now. Internal to the library: an action asks before it closes the
/// panel it was given, since the panel belongs to its dock and may have gone first.
#include <vector>

namespace trel {

class ISettingPanel;

namespace live_panels {
void Add(ISettingPanel* panel);
void Remove(ISettingPanel* panel);
bool Contains(const ISettingPanel* panel);
std::vector<ISettingPanel*> All();
}  // namespace live_panels

}  // namespace trel
