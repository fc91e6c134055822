#include <QLabel>

#include "RoadFixture.h"
#include "trel/AxisAdapter.h"
#include "trel/RoadModelFile.h"
#include "trel/StakeInput.h"

using namespace trel;

namespace {

/// What the callback saw and how the input ended; outlives the root action.
struct Record {
    struct Call {
        vorm::Vector3d point;
        vorm::Vector3d second;
        int kind;
        double value;
    };
    std::vector<Call> calls;
    vorm::ActionFinishStatus childStatus = vorm::ActionFinishStatus::Unfinished;
};

/// Runs one stake input.
class StakeRoot : public vorm::ActionBase {
public:
    StakeRoot(StakeInputExchangeData* data, Record* record, bool number)
        : m_data(data), m_record(record), m_number(number) {}
    void InitAction(vorm::IUiView*) override {
        auto callback = [this](vorm::IUiView*, const vorm::Vector3d& p, const vorm::Vector3d& second) {
            m_record->calls.push_back({p, second, m_data->m_nInputType, m_data->m_dValue});
            return p.X();
        };
        StartChildAction(m_number ? kest::IDoubleInputAction::Create(m_data, callback)
                                  : IStakeInputAction::Create(m_data, callback));
    }
    void OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& out) override {
        m_record->childStatus = out.FinishStatus;
        MarkFinishStatus(vorm::ActionFinishStatus::Successful);
    }

private:
    StakeInputExchangeData* m_data;
    Record* m_record;
    bool m_number;
};

}  // namespace

class StakeInputTest : public RoadFixture {
protected:
    Record* Start(bool number = false) {
        data.m_wstrPrompt = L"桩号";
        record = Record();
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new StakeRoot(&data, &record, number)));
        return &record;
    }
    void Digits(const char* text) {
        for (const char* c = text; *c; ++c) Key(*c == '.' ? Qt::Key_Period : Qt::Key_0 + (*c - '0'));
    }
    StakeInputExchangeData data;
    Record record;
};

TEST_F(StakeInputTest, MovesReachTheCallbackAndAClickGivesAPosition) {
    Record* root = Start();
    EXPECT_EQ(Prompt(), L"桩号");
    Move(10, 20);
    Move(-30, 5);
    ASSERT_EQ(root->calls.size(), 2u);
    EXPECT_NEAR(root->calls[1].point.X(), -30, 1e-9);
    EXPECT_NEAR(root->calls[1].point.Y(), 5, 1e-9);
    EXPECT_EQ(root->calls[1].kind, -1);
    Click(40, -15);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(root->childStatus, vorm::ActionFinishStatus::Successful);
    EXPECT_EQ(data.m_nInputType, 1);
    EXPECT_NEAR(data.m_ptPosition.X(), 40, 1e-9);
    EXPECT_NEAR(data.m_ptPosition.Y(), -15, 1e-9);
    EXPECT_NEAR(data.m_dValue, 40, 1e-9);  // what the callback gave for the click
    EXPECT_FALSE(data.m_bCancelled);
}

TEST_F(StakeInputTest, TypedDigitsWithBackspaceAndEnterGiveAValue) {
    Record* root = Start();
    Move(5, 5);
    Key(Qt::Key_Return);  // nothing typed yet: keeps waiting
    EXPECT_TRUE(rootEnds.empty());
    Digits("123");
    Key(Qt::Key_Backspace);
    Digits(".5");
    // While typing the record already shows the typed value, so the caller can draw it.
    ASSERT_FALSE(root->calls.empty());
    EXPECT_EQ(root->calls.back().kind, 0);
    EXPECT_DOUBLE_EQ(root->calls.back().value, 12.5);
    Key(Qt::Key_Return);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(root->childStatus, vorm::ActionFinishStatus::Successful);
    EXPECT_EQ(data.m_nInputType, 0);
    EXPECT_DOUBLE_EQ(data.m_dValue, 12.5);
}

TEST_F(StakeInputTest, BackspaceToEmptyGoesBackToTheCursor) {
    Record* root = Start();
    Digits("7");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(data.m_nInputType, -1);
    Move(3, 4);
    EXPECT_EQ(root->calls.back().kind, -1);
    Click(3, 4);
    EXPECT_EQ(data.m_nInputType, 1);
}

TEST_F(StakeInputTest, EscapeAndRightClickCancel) {
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "escape" : "right click");
        rootEnds.clear();
        data = StakeInputExchangeData();
        Record* root = Start();
        Digits("42");
        if (escape) Key(Qt::Key_Escape); else RightClick(0, 0);
        ASSERT_EQ(rootEnds.size(), 1u);
        EXPECT_EQ(root->childStatus, vorm::ActionFinishStatus::Cancelled);
        EXPECT_TRUE(data.m_bCancelled);
    }
}

// Both inputs tell the caller of every cursor move (the cursor as both positions) and of every
// change of the typed text (kind 0 and the value so far), so a typed stake can be shown at once.
TEST_F(StakeInputTest, EveryMoveAndEveryTypedChangeReachTheCallback) {
    for (bool number : {false, true}) {
        SCOPED_TRACE(number ? "number input" : "stake input");
        rootEnds.clear();
        data = StakeInputExchangeData();
        Record* root = Start(number);
        Move(7, -3);
        ASSERT_EQ(root->calls.size(), 1u);
        EXPECT_NEAR(root->calls[0].second.X(), 7, 1e-9);
        EXPECT_NEAR(root->calls[0].second.Y(), -3, 1e-9);
        Digits("12.5");
        ASSERT_EQ(root->calls.size(), 5u);
        const double expected[] = {1, 12, 12, 12.5};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(root->calls[1 + i].kind, 0) << i;
            EXPECT_DOUBLE_EQ(root->calls[1 + i].value, expected[i]) << i;
            EXPECT_NEAR(root->calls[1 + i].point.X(), 7, 1e-9) << "typing keeps the cursor position";
        }
        // A lone sign is no number yet: the cursor counts again.
        for (int i = 0; i < 4; ++i) Key(Qt::Key_Backspace);
        Key(Qt::Key_Minus);
        EXPECT_EQ(root->calls.back().kind, -1);
        Key(Qt::Key_Escape);
    }
}

// A line from the command line while the input runs is a typed value, confirmed at once; text that
// is no number is refused and the input keeps running.
TEST_F(StakeInputTest, CommandLineTextIsATypedValue) {
    Record* root = Start();
    // Numbers that are not finite are refused like any other bad text.
    for (const wchar_t* bad : {L"abc", L"inf", L"-inf", L"nan", L"1e309", L"-1e309"}) {
        EXPECT_FALSE(Manager()->ViewInput(vorm::ActionViewInput{bad}));
        EXPECT_TRUE(rootEnds.empty());
    }
    EXPECT_TRUE(Manager()->ViewInput(vorm::ActionViewInput{L"1250.5"}));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(root->childStatus, vorm::ActionFinishStatus::Successful);
    EXPECT_EQ(data.m_nInputType, 0);
    EXPECT_DOUBLE_EQ(data.m_dValue, 1250.5);
    ASSERT_FALSE(root->calls.empty());
    EXPECT_EQ(root->calls.back().kind, 0);
}

// A stake typed as designers write it goes back through the axis's station equations, shows
// live while typed, and a text that is no stake (or falls in an equation's gap) says why on the
// prompt line while Enter waits.
TEST_F(StakeInputTest, TypedKilometreStakesGoThroughTheEquationsAndBadOnesSayWhy) {
    QString error;
    ASSERT_TRUE(RoadModelFile::Load(RoadModelFile::DefaultSamplePath(), Doc(), &error)) << error.toStdString();
    AxisAdapter* main = AxisAdapterManager::GetInstance()->Item(0);
    ASSERT_TRUE(main);
    ASSERT_EQ(main->GetName(), L"Main Avenue");  // its station 500 becomes 520
    data.m_pAxisAdapter = main;
    Record* root = Start();
    Move(5, 5);
    // On its way to a stake the text says nothing yet; Enter says why it is none.
    for (int k : {Qt::Key_K, Qt::Key_1, Qt::Key_Plus}) Key(k);
    EXPECT_EQ(Prompt(), L"桩号");
    Key(Qt::Key_Return);
    EXPECT_NE(Prompt().find(L"K1+"), std::wstring::npos) << QString::fromStdWString(Prompt()).toStdString();
    EXPECT_TRUE(rootEnds.empty());
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Backspace);
    EXPECT_EQ(Prompt(), L"桩号") << "an emptied field keeps no reason";
    for (int k : {Qt::Key_K, Qt::Key_0, Qt::Key_Space, Qt::Key_Plus, Qt::Key_Space, Qt::Key_5, Qt::Key_1, Qt::Key_0}) Key(k);
    EXPECT_EQ(data.m_nInputType, -1);  // "K0 + 510": in the gap 500 to 520
    EXPECT_NE(Prompt().find(L"K0 + 510"), std::wstring::npos) << QString::fromStdWString(Prompt()).toStdString();
    Key(Qt::Key_Return);
    EXPECT_TRUE(rootEnds.empty()) << "Enter took a stake that does not exist";
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Digits("30");  // "K0 + 530"
    ASSERT_FALSE(root->calls.empty());
    EXPECT_EQ(root->calls.back().kind, 0);
    EXPECT_NEAR(root->calls.back().value, 510, 1e-9);  // the line jumps there while typing
    EXPECT_EQ(Prompt(), L"桩号");
    Key(Qt::Key_Return);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(data.m_nInputType, 0);
    EXPECT_NEAR(data.m_dValue, 510, 1e-9);
}

// Numbers are read whole, exponent and all; a key the field cannot take is refused on the prompt
// line (the text stays as it was) instead of being dropped without a word.
TEST_F(StakeInputTest, NumbersAreReadWholeAndRefusedKeysSaySo) {
    auto keys = [this](const char* text) {
        for (const char* c = text; *c; ++c) {
            if (*c >= '0' && *c <= '9') Key(Qt::Key_0 + (*c - '0'));
            else if (*c >= 'a' && *c <= 'z') Key(Qt::Key_A + (*c - 'a'));
            else Key(*c == '.' ? Qt::Key_Period : *c == '-' ? Qt::Key_Minus : *c == '+' ? Qt::Key_Plus : Qt::Key_Comma);
        }
    };
    struct Case {
        const char* typed;
        double value;
    } cases[] = {{"1.5e2", 150.0}, {"2e-3", 0.002}, {"1e300", 1e300}, {"-4.5e+1", -45.0}};
    for (bool number : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(number ? "number input " : "stake input ") + c.typed);
            rootEnds.clear();
            data = StakeInputExchangeData();
            Record* root = Start(number);
            Move(1, 1);
            keys(c.typed);
            ASSERT_FALSE(root->calls.empty());
            EXPECT_EQ(root->calls.back().kind, 0);
            EXPECT_DOUBLE_EQ(root->calls.back().value, c.value);
            // Refused: a letter, a comma, a second point, a sign inside, a second exponent.
            const size_t calls = root->calls.size();
            for (const char* refused : {"q", ",", ".", "-", "e"}) {
                keys(refused);
                const std::wstring shown = refused[0] == 'q' ? L"Q" : refused[0] == 'e' ? L"E" : QString::fromLatin1(refused).toStdWString();
                EXPECT_EQ(Prompt(), L"不能输入 " + shown) << refused;
                EXPECT_TRUE(rootEnds.empty());
            }
            EXPECT_EQ(root->calls.size(), calls) << "the refused keys left the text as it was";
            Key(Qt::Key_Return);
            ASSERT_EQ(rootEnds.size(), 1u);
            EXPECT_EQ(data.m_nInputType, 0);
            EXPECT_DOUBLE_EQ(data.m_dValue, c.value);
        }
    }
}

// Space on an empty stake field is the keyboard's click, not a blank.
TEST_F(StakeInputTest, SpaceOnAnEmptyFieldClicksAtTheCursor) {
    Start();
    Move(12, -4);
    Key(Qt::Key_Space);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(data.m_nInputType, 1);
    EXPECT_NEAR(data.m_ptPosition.X(), 12, 1e-9);
}

// The field beside the cursor keeps its caption and the typed value apart.
TEST_F(StakeInputTest, FieldShowsTheCaptionThenWhatIsTyped) {
    auto shown = [this]() -> QString {
        for (QLabel* l : View()->findChildren<QLabel*>(QStringLiteral("FloatingInputField")))
            if (l->isVisible()) return l->text();
        return QStringLiteral("(none shown)");
    };
    Start();
    Move(5, 5);
    EXPECT_EQ(shown(), QStringLiteral("桩号"));
    Digits("250");
    EXPECT_EQ(shown(), QStringLiteral("桩号: 250"));
    Key(Qt::Key_Escape);
    data.m_wstrPrompt = L"偏距:";
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new StakeRoot(&data, &record, true)));
    Move(5, 5);
    Digits("3");
    EXPECT_EQ(shown(), QStringLiteral("偏距: 3"));
    // No caption: no empty box beside the cursor until something is typed.
    Key(Qt::Key_Escape);
    data.m_wstrPrompt.clear();
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new StakeRoot(&data, &record, false)));
    Move(5, 5);
    EXPECT_EQ(shown(), QStringLiteral("(none shown)"));
    Digits("12");
    EXPECT_EQ(shown(), QStringLiteral("12"));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(shown(), QStringLiteral("(none shown)"));
}

// Near the view's right and bottom edges the field goes left of and above the cursor, in sight.
TEST_F(StakeInputTest, FieldStaysInTheViewNearItsEdges) {
    Start();
    const QRect inside = View()->rect();
    for (const QPoint& at : {QPoint(inside.width() - 3, inside.height() / 2), QPoint(inside.width() / 2, inside.height() - 3),
                             QPoint(inside.width() - 3, inside.height() - 3), QPoint(2, 2)}) {
        const vorm::Vector3d world = View()->ScreenToWorld(at.x(), at.y());
        Move(world.X(), world.Y());
        Digits("1234");
        const auto fields = View()->findChildren<QLabel*>(QStringLiteral("FloatingInputField"));
        ASSERT_EQ(fields.size(), 1);
        const QRect field = fields.front()->geometry();
        EXPECT_TRUE(inside.contains(field)) << at.x() << "," << at.y() << ": field at " << field.x() << "," << field.y() << " "
                                            << field.width() << "x" << field.height();
        EXPECT_FALSE(field.contains(at)) << "the field covers the cursor at " << at.x() << "," << at.y();
        for (int i = 0; i < 4; ++i) Key(Qt::Key_Backspace);
    }
}
