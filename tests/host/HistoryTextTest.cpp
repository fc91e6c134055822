// The history pane's line for an ended command: what a designer reads, not the raw values.
#include <gtest/gtest.h>

#include "CommandCenter.h"
#include "HistoryText.h"
#include "MainWindowFixture.h"
#include "vorm/CategoryNames.h"

namespace {

#if defined(TREL_HOST_FIXTURE_LIBRARY) && defined(TREL_WITH_DEMO)
// Feeds hand-made outputs to the history text, so no command has to run. The sample window
// supplies the document and the registered demo commands that the text looks names up in.
class HistoryLine : public ::testing::Test, protected host_test::SampleWindow {
protected:
    void SetUp() override {
        // The window is built before the demo commands are looked for. GoogleTest calls TearDown
        // even after a skip, so Destroy() still cleans up.
        Build();
        if (!HasDemo()) GTEST_SKIP() << "the demo commands went with an earlier test of this process";
    }
    void TearDown() override { Destroy(); }
    // Puts the values into an output as an ended action would return them. With finished set to
    // false the status is Cancelled, which is all the cancelled case needs.
    QString Line(const char* id, std::map<std::wstring, std::wstring> values, bool finished = true) const {
        vorm::ActionOutput output;
        output.FinishStatus = finished ? vorm::ActionFinishStatus::Successful : vorm::ActionFinishStatus::Cancelled;
        output.Values = std::move(values);
        const QString command = QString::fromLatin1(id);
        return trelhost::HistoryText::Result(command, vorm::ICommandManager::Get()->FindCommand(command.toStdWString()), output,
                                             m_document.get());
    }
    // Dereferences the command it finds, so the id must be a registered one; the skip in SetUp
    // guards the demo ids.
    QString Name(const char* id) const {
        return trelhost::CommandCenter::DisplayName(*vorm::ICommandManager::Get()->FindCommand(QString::fromLatin1(id).toStdWString()));
    }
    /// An element of the category, with its designer name and own name as the history gives them.
    std::pair<vorm::ElementId, QString> ElementOf(const wchar_t* key) const {
        // Takes the first element whose category has this internal name and which has a name of
        // its own. The category's internal name serves for the search, its designer name for the
        // returned text.
        for (const vorm::ElementId& id : m_document->GetElementIds()) {
            const vorm::IElement* e = m_document->GetElement(id);
            if (e->GetBasicInformation()->GetCategoryUid().GetName() != key || e->GetBasicInformation()->GetName().empty()) continue;
            return {id, QString::fromStdWString(vorm::CategoryNames::OfElement(e) + L" " + e->GetBasicInformation()->GetName())};
        }
        // A default id; the test checks it with IsValid() before using it.
        return {};
    }
};

// Each case lists the raw values of a command and the line expected from them. Ids, signal names,
// empty values and the "cancelled" flag must not show.
TEST_F(HistoryLine, NamesTheCommandRoadAxisAndStakesAndLeavesOutIdsSignalsAndEmptyValues) {
    // Its opening brace is what the check for '{' at the end of the loop would catch if an id
    // slipped through.
    const std::wstring guid = L"{6A1D2C40-3B71-4E0A-9F01-000000000003}";
    struct Case {
        const char* id;
        std::map<std::wstring, std::wstring> values;
        bool finished;
        QString expected;  // after the command's display name and ": "
    };
    // The axis is named just when it differs from the road: "Main Avenue" stands alone in the
    // first case, while "Main Avenue West" is followed by its axis. Stakes 100 and 150 lie before
    // the jump at 500, so they are shown unshifted, as K0+100.000 and K0+150.000. Lengths and
    // offsets get three decimals and a unit, so "-3.5" becomes "-3.500 m".
    const std::vector<Case> cases = {
        // Main Avenue's stations jump from 500 to 520: its own stake 544.064 is K0+564.064.
        {"Demo.SelectStake",
         {{L"cancelled", L"false"}, {L"road", L"Main Avenue"}, {L"axis", L"Main Avenue"}, {L"stake", L"544.064000"},
          {L"side", L"right"}, {L"signals", L"selectStartStake"}},
         true, QStringLiteral("Main Avenue, K0+564.064, right")},
        {"Demo.SelectStakes",
         {{L"cancelled", L"false"}, {L"road", L"Main Avenue West"}, {L"axis", L"Main Avenue"}, {L"start", L"100.000000"},
          {L"end", L"150.000000"}, {L"length", L"50.000000"}, {L"side", L"left"}, {L"signals", L"selectStartEndStake"}},
         true, QStringLiteral("Main Avenue West, axis Main Avenue, K0+100.000 to K0+150.000, length 50.000 m, left")},
        {"Demo.SelectRoad",
         {{L"cancelled", L"false"}, {L"road", L"Ring Road"}, {L"axis", L"Ring Road"}, {L"roadId", guid}, {L"axisId", guid},
          {L"signals", L"selectRoad"}},
         true, QStringLiteral("Ring Road")},
        {"Demo.SelectOffset", {{L"road", L""}, {L"axis", L"Ring Road"}, {L"offset", L"-3.5"}, {L"stake", L""}}, true,
         QStringLiteral("axis Ring Road, offset -3.500 m")},
        {"Demo.SelectStake", {}, false, QStringLiteral("cancelled")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString line = Line(c.id, c.values, c.finished);
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(line.toStdString(), (Name(c.id) + QStringLiteral(": ") + c.expected).toStdString());
        // Guards the rule as such, whatever the expected texts say: no id in braces, no key=value
        // pair, no signal name.
        EXPECT_FALSE(line.contains(QLatin1Char('{')) || line.contains(QLatin1Char('=')) || line.contains(QStringLiteral("signal")))
            << line.toStdString();
    }
}

// Picked elements arrive as "id:category" pairs joined by commas. The line looks the ids up and
// shows designer names joined by semicolons; the count and the picked point stay out.
TEST_F(HistoryLine, PickedElementsByCategoryAndElementNameAndNoPointBesideThem) {
    const auto band = ElementOf(L"Band_SlowLane");
    const auto curb = ElementOf(L"Curb_Vertical");
    ASSERT_TRUE(band.first.IsValid() && curb.first.IsValid());
    // If the designer name still contained the internal "Band_", the comparison below could not
    // tell a translated name from a raw one.
    ASSERT_FALSE(band.second.contains(QStringLiteral("Band_")));
    const QString picked = QStringLiteral("%1:Band_SlowLane, %2:Curb_Vertical").arg(band.first.AsInt64()).arg(curb.first.AsInt64());
    const QString line = Line("Demo.PickRoad", {{L"count", L"2"}, {L"picked", picked.toStdWString()}, {L"cancelled", L"false"},
                                                {L"point", L"12.000,5.000"}});
    EXPECT_EQ(line, Name("Demo.PickRoad") + QStringLiteral(": ") + band.second + QStringLiteral("; ") + curb.second);
    // Many picked: the first few and how many more.
    QStringList many;
    // The same band eight times: repeats are not merged, so five entries are shown and "3 more"
    // stands for the rest.
    for (int i = 0; i < 8; ++i) many << QStringLiteral("%1:Band_SlowLane").arg(band.first.AsInt64());
    EXPECT_TRUE(Line("Demo.PickRoad", {{L"picked", many.join(QStringLiteral(", ")).toStdWString()}}).endsWith(QStringLiteral("; 3 more")));
}
#endif

}  // namespace
