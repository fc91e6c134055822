// The warning records a long session leaves behind.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <string>

#include "vorm/Services.h"

namespace {

TEST(DebugMessages, RecordsStayBoundedAndKeepTheNewestInOrder) {
    vorm::DebugMessageMgr* mgr = vorm::DebugMessageMgr::GetDebugMessageMgr();
    mgr->ClearRecords();
    // The log would get every one of them; only the records are judged here.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const size_t n = vorm::DebugMessageMgr::kMaxRecords * 2 + 7;
    for (size_t i = 0; i < n; ++i)
        mgr->ShowDebugWarn(__FILE__, __LINE__, __func__, std::to_wstring(i), L"", L"");
    qInstallMessageHandler(previous);
    const auto& records = mgr->GetRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_LE(records.size(), vorm::DebugMessageMgr::kMaxRecords);
    EXPECT_GE(records.size(), vorm::DebugMessageMgr::kMaxRecords / 2) << "recent warnings stay readable";
    EXPECT_EQ(records.back().message, std::to_wstring(n - 1));
    for (size_t i = 1; i < records.size(); ++i)
        ASSERT_EQ(std::stoul(records[i].message), std::stoul(records[i - 1].message) + 1) << "in order, none lost between";
    mgr->ClearRecords();
}

}  // namespace
