#pragma once
/// The current-object getters that command and action bases share, checked the same way.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vorm/Services.h"

namespace trel_test {

/// With no main window: every getter yields null and each call reports the missing window
/// exactly once, under the getter that tests for it.
template <class T>
void ExpectGettersWarnOncePerCall(const T& object, const std::string& className) {
    auto* messages = vorm::DebugMessageMgr::GetDebugMessageMgr();
    const std::wstring missing = L"主窗口不能为空!";
    const struct {
        const char* getter;
        const char* reportedBy;
        std::function<const void*()> call;
    } cases[] = {
        {"GetCurrentUIDoc", "GetCurrentUIDoc", [&] { return static_cast<const void*>(object.GetCurrentUIDoc()); }},
        {"GetCurrentUIView", "GetCurrentUIView", [&] { return static_cast<const void*>(object.GetCurrentUIView()); }},
        {"GetCurrentModelView", "GetCurrentUIView", [&] { return static_cast<const void*>(object.GetCurrentModelView()); }},
        {"GetCurrentDocument", "GetCurrentUIDoc", [&] { return static_cast<const void*>(object.GetCurrentDocument()); }},
    };
    for (const auto& c : cases) {
        messages->ClearRecords();
        EXPECT_EQ(c.call(), nullptr) << c.getter;
        ASSERT_EQ(messages->CountMessage(missing), 1) << c.getter;
        ASSERT_EQ(messages->GetRecords().size(), 1u) << c.getter;
        EXPECT_EQ(messages->GetRecords()[0].function, className + "::" + c.reportedBy) << c.getter;
    }
}

}  // namespace trel_test
