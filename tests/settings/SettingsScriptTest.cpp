// Demo.OffsetLine in the host as a designer runs it: the panel's rows in the replay, edits
// through the panel's own editors, and panel lines that cannot be done.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "HostReplay.h"

namespace {

using namespace host_replay;

// The result's values as one line of JSON, to compare whole.
QString ValuesJson(const QJsonObject& result) {
    // QJsonObject keeps its keys sorted, so equal values give equal text whatever order the host
    // wrote them in. A result without values gives {}.
    return QString::fromUtf8(QJsonDocument(result.value(QStringLiteral("values")).toObject()).toJson(QJsonDocument::Compact));
}

/// One field of each of a panel line's rows, as text, one space between rows.
std::string Rows(const QJsonObject& panel, const char* field) {
    QStringList out;
    for (const QJsonValue& row : panel.value(QStringLiteral("rows")).toArray())
        out << row.toObject().value(QLatin1String(field)).toVariant().toString();
    return out.join(QLatin1Char(' ')).toStdString();
}

TEST(SettingsScript, BundledReplayShowsThePanelAndEndsWithItsSettings) {
    const HostRun r = ReplayScript(QStringLiteral(TREL_SOURCE_DIR "/data/settings.script"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.OfType("error").empty());
    const auto panels = r.OfType("panel");
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(Rows(panels[0], "name"), "偏移距离 方向 绘制桩号刻度 线宽");
    EXPECT_EQ(Rows(panels[0], "value"), "3.5 左侧 false 2");
    EXPECT_EQ(Rows(panels[0], "locked"), "false false false false");
    EXPECT_EQ(Rows(panels[0], "disabled"), "false false false false");
    const auto results = r.OfType("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].value(QStringLiteral("status")).toString(), QStringLiteral("finished"));
    EXPECT_EQ(ValuesJson(results[0]),
              QString::fromUtf8(R"({"axis":"Main Avenue","cancelled":"false","created":"45","locked":"线宽","offset":"6.5","side":"right","ticks":"true","width":"3"})"));
}

// The panel from the keyboard alone: Ctrl+Tab from the view, Tab from row to row, Escape and
// Enter reaching the command, and each run starting with the last one's settings.
TEST(SettingsScript, BundledKeyboardReplayReachesThePanelAndCarriesTheSettingsOn) {
    const HostRun r = ReplayScript(QStringLiteral(TREL_SOURCE_DIR "/data/panel.script"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.OfType("error").empty());
    const auto results = r.OfType("result");
    ASSERT_EQ(results.size(), 3u);
    const QString carried = QStringLiteral(R"("locked":"","offset":"5.5","side":"right","ticks":"true","width":"2"})");
    EXPECT_EQ(ValuesJson(results[0]), QStringLiteral(R"({"axis":"Main Avenue","cancelled":"false","created":"45",)") + carried);
    // Escape in the last editor, nothing typed there, reached the command.
    EXPECT_EQ(ValuesJson(results[1]), QStringLiteral(R"({"axis":"Main Avenue","cancelled":"true","created":"0",)") + carried);
    // The 9 typed and dropped with Escape changed nothing; Enter accepted.
    EXPECT_EQ(ValuesJson(results[2]), QStringLiteral(R"({"axis":"Main Avenue","cancelled":"false","created":"45",)") + carried);
    // Two accepted lines of 45 elements each, the last taken back by Undo.
    const auto start = r.OfType("start"), done = r.OfType("done");
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].value(QStringLiteral("elements")).toInt() - start[0].value(QStringLiteral("elements")).toInt(), 45);
    const auto panels = r.OfType("panel");
    ASSERT_EQ(panels.size(), 3u);
    for (size_t run = 1; run < 3; ++run) EXPECT_EQ(Rows(panels[run], "value"), "5.5 右侧 true 2") << run;
}

TEST(SettingsScript, PanelLinesThatCannotBeDoneFailAndChangeNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("bad.script")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(u8R"(panel set 偏移距离 5
view -121 -84 3
command Demo.OffsetLine
click -121.475 -84.369
panel set 没有这行 1
panel set 偏移距离 abc
panel set 偏移距离 -5
panel set 方向 上面
panel set 绘制桩号刻度 maybe
panel lock 偏移距离 on
panel button 线宽 0
panel set 线宽 4
key Space
command Demo.OffsetLine
click -121.475 -84.369
panel close
panel set 线宽 5
)");
    f.close();
    const HostRun r = ReplayScript(f.fileName());
    EXPECT_EQ(r.exitCode, 1);
    std::vector<int> failed;
    for (const auto& e : r.OfType("error")) failed.push_back(e.value(QStringLiteral("line")).toInt());
    EXPECT_EQ(failed, (std::vector<int>{1, 5, 6, 7, 8, 9, 10, 11, 17}));
    const auto results = r.OfType("result");
    ASSERT_EQ(results.size(), 2u);
    // The first run went on after every failed line and kept its settings but the good one.
    EXPECT_EQ(results[0].value(QStringLiteral("status")).toString(), QStringLiteral("finished"));
    EXPECT_EQ(ValuesJson(results[0]),
              QString::fromUtf8(R"({"axis":"Main Avenue","cancelled":"false","created":"1","locked":"","offset":"3.5","side":"left","ticks":"false","width":"4"})"));
    // Closing the dock cancels.
    EXPECT_EQ(results[1].value(QStringLiteral("line")).toInt(), 16);
    EXPECT_EQ(results[1].value(QStringLiteral("status")).toString(), QStringLiteral("cancelled"));
    EXPECT_EQ(results[1].value(QStringLiteral("values")).toObject().value(QStringLiteral("cancelled")).toString(), QStringLiteral("true"));
}

}  // namespace
