// Every bundled script, replayed while recording and then replayed from its recording: a start of
// the host gives the model the same GUIDs as the last, so the results agree to the GUID.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cctype>
#include <set>

#include "HostReplay.h"

namespace {

using namespace host_replay;

std::vector<std::string> BundledScripts() {
    std::vector<std::string> names;
    for (const QString& name : QDir(QStringLiteral(TREL_SOURCE_DIR "/data")).entryList({QStringLiteral("*.script")}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

// The result lines as text, without their script line (a recording numbers its lines its own way).
QStringList Results(const HostRun& run) {
    QStringList out;
    for (QJsonObject o : run.OfType("result")) {
        o.remove(QStringLiteral("line"));
        out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    return out;
}

int GuidCount(const QStringList& results) {
    static const QRegularExpression guid(QStringLiteral("\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}"));
    int n = 0;
    for (const QString& r : results)
        for (auto it = guid.globalMatch(r); it.hasNext(); it.next()) ++n;
    return n;
}

class ReplayIdentity : public testing::TestWithParam<std::string> {};

TEST_P(ReplayIdentity, TheRecordingGivesTheSameResultsGuidsIncluded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = QStringLiteral(TREL_SOURCE_DIR "/data/") + QString::fromStdString(GetParam());
    const QString recording = dir.filePath(QStringLiteral("recorded.script"));
    const HostRun first = ReplayScript(script, {QStringLiteral("--record"), recording});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const HostRun again = ReplayScript(recording);
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    const QStringList expected = Results(first);
    ASSERT_FALSE(expected.isEmpty()) << first.out.toStdString();
    EXPECT_EQ(Results(again).join('\n').toStdString(), expected.join('\n').toStdString());
    // The scripts that choose roads report their GUIDs: there the check above holds GUIDs.
    static const std::set<std::string> withGuids{"beyond.script", "roadpicks.script", "roads.script"};
    if (withGuids.count(GetParam())) {
        EXPECT_GT(GuidCount(expected), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Bundled, ReplayIdentity, testing::ValuesIn(BundledScripts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.find('.'));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
