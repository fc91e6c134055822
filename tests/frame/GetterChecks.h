#pragma once
/// Where a check-and-warn report comes from, and the current-object getters that command and
/// action bases share, checked the same way.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vorm/Services.h"

namespace trel_test {

/// A report names the source file and line of the failed check, then the function.
inline void ExpectReportedFrom(const vorm::DebugMessageRecord& record, const std::string& sourceFile,
                               const std::string& function) {
    const std::string& file = record.file;
    EXPECT_TRUE(file.size() >= sourceFile.size() && file.compare(file.size() - sourceFile.size(), std::string::npos,
                                                                 sourceFile) == 0)
        << file << " is not " << sourceFile;
    EXPECT_GT(record.line, 0);
    EXPECT_EQ(record.function, function);
    EXPECT_FALSE(record.author.empty());
    EXPECT_FALSE(record.date.empty());
}

/// With no main window: every getter yields null and each call reports the missing window
/// exactly once, from the getter that tests for it.
template <class T>
void ExpectGettersWarnOncePerCall(const T& object, const std::string& className, const std::string& sourceFile) {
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
        SCOPED_TRACE(c.getter);
        ExpectReportedFrom(messages->GetRecords()[0], sourceFile, className + "::" + c.reportedBy);
    }
}

}  // namespace trel_test
