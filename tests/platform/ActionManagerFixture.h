#pragma once
/// The action-manager tests' fixture: probe actions started as roots, logging what reaches them.
#include <functional>
#include <string>

#include "PlatformFixture.h"
#include "ProbeAction.h"

namespace trel_test {


constexpr int kEsc = vorm::VK_Escape;
constexpr int kSpace = vorm::VK_Space;
constexpr int kEnter = vorm::VK_Enter;

class ActionManagerTest : public PlatformFixture {
protected:
    ProbeAction* StartProbeRoot(const std::string& name, std::function<void(ProbeAction&)> setUp = nullptr) {
        auto* root = new ProbeAction(name, &log);
        if (setUp) setUp(*root);
        StartRoot(vorm::OwnerPtr<vorm::IAction>(root));
        return root;
    }
    /// A child that marks `status` on `key` and consumes every key.
    static void EndsOnKey(ProbeAction& a, int key, vorm::ActionFinishStatus status) {
        a.onKey = [key, status](ProbeAction& self, int k) {
            if (k == key) self.Mark(status);
            return true;
        };
    }
    EventLog log;
};

}  // namespace trel_test
