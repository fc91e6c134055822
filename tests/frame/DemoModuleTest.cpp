// The demo module as the host uses it: loaded from its file, handed over by the add-in
// entry, run in the view.
#include <QLibrary>
#include <QLineEdit>
#include <QTest>

#include "Action/InteractiveForm.h"
#include "FrameTestSupport.h"
#include "TrelBaseInteraction.h"
#include "vorm/Command.h"

namespace trel_test {
namespace {

using DemoModule = FrameFixture;

// One test walks the whole life of the module: load, hand-over, a run ended by Enter, a run ended
// by Escape, then a table of typed inputs. The steps share the loaded library and the command
// manager, so their order matters.
TEST_F(DemoModule, RegistersAtLoadAndAsksForANumberBesideTheCursor) {
    // The library stays loaded for the rest of the process, so this test does it all once.
    QLibrary module(QStringLiteral(TREL_DEMO_MODULE));
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    // Counted before InitializeAddin, which empties this list; the count is then compared with
    // what the manager holds.
    const size_t registered = GetVormCommandsToRegisterFW(L"TrelBaseInteraction").size();
    ASSERT_GE(registered, 1u) << "the module registers at load";
    InitializeAddin();
    EXPECT_TRUE(GetVormCommandsToRegisterFW(L"TrelBaseInteraction").empty());
    ASSERT_EQ(vorm::ICommandManager::Get()->GetCommands().size(), registered);
    auto* manager = vorm::ICommandManager::Get();
    ASSERT_NE(manager->FindCommand(L"Demo.InputNumber"), nullptr);
    // Index 0 exists because at least one command was registered and the manager's size was just
    // asserted equal to that count.
    EXPECT_EQ(manager->GetCommands()[0].first, L"TrelBaseInteraction");

    // Every finished run appends one entry, so the size of this vector tells whether a key press
    // ended the action.
    std::vector<vorm::ActionOutput> ends;
    auto onEnd = [&](const std::wstring&, const vorm::ActionOutput& out) { ends.push_back(out); };

    ASSERT_TRUE(manager->RunCommand(L"Demo.InputNumber", {}, onEnd));
    auto* form = View()->findChild<InteractiveForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->GetMode(), InteractiveForm::OneValue);
    EXPECT_EQ(Prompt(), L"输入数值<回车确认>:");

    Move(100, 50);
    double sx, sy;
    View()->WorldToScreen(vorm::Vector3d(100, 50, 0), sx, sy);
    // The form sits 10 pixels right of and below the cursor, in global coordinates, hence the
    // world, view, then global conversion.
    EXPECT_EQ(form->pos(), View()->mapToGlobal(QPointF(sx, sy).toPoint()) + QPoint(10, 10));

    auto* field = form->findChild<QLineEdit*>(QStringLiteral("lineEdit_value"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(ends.empty()) << "an empty field is no answer";
    // The largest double is about 1.8e308, so 1e309 overflows.
    QTest::keyClicks(field, QStringLiteral("1e309"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(ends.empty()) << "nor is a number beyond the range of a double";
    // The refused text is still in the field; without clearing, 12.5 would be typed after it.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("12.5"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].FinishStatus, vorm::ActionFinishStatus::Successful);
    EXPECT_EQ(ends[0].Values[L"value"], L"12.5");

    ASSERT_TRUE(manager->RunCommand(L"Demo.InputNumber", {}, onEnd));
    // Looked up again for each run, since a form does not outlive its action.
    form = View()->findChild<InteractiveForm*>();
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("lineEdit_value")), QStringLiteral("3"));
    QTest::keyClick(form->findChild<QLineEdit*>(QStringLiteral("lineEdit_value")), Qt::Key_Escape);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1].FinishStatus, vorm::ActionFinishStatus::Cancelled);
    // Uses count because operator[] would insert an empty value.
    EXPECT_EQ(ends[1].Values.count(L"value"), 0u);
    EXPECT_EQ(View()->findChild<InteractiveForm*>(), nullptr) << "the form goes with its action";

    // Numbers are read whole, an exponent included; a key the number cannot take is refused on
    // the prompt line, the text staying as it was, and the next edit brings the prompt back.
    const struct {
        const char* typed;
        // Text left in the field after typing.
        const char* kept;
        const wchar_t* prompt;
        // Text reported after Enter, reformatted from the number: 1.5e2 gives 150.
        const wchar_t* value;
    } cases[] = {
        {"1.5e2", "1.5e2", L"输入数值<回车确认>:", L"150"},
        {"1e300", "1e300", L"输入数值<回车确认>:", L"1e+300"},
        {"1x", "1", L"不能输入 x", L"1"},
        {"2.5.", "2.5", L"不能输入 .", L"2.5"},
        {"3e1e", "3e1", L"不能输入 e", L"30"},
        {"4,", "4", L"不能输入 ,", L"4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(manager->RunCommand(L"Demo.InputNumber", {}, onEnd));
        form = View()->findChild<InteractiveForm*>();
        ASSERT_NE(form, nullptr);
        field = form->findChild<QLineEdit*>(QStringLiteral("lineEdit_value"));
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(Prompt(), c.prompt);
        // Only refused keys make the texts differ. For "2.5." the field holds 2.5; Backspace
        // leaves "2.", and typing the last kept character, 5, restores 2.5 for the Enter below.
        if (field->text() != QString::fromLatin1(c.typed)) {
            QTest::keyClick(field, Qt::Key_Backspace);
            EXPECT_EQ(Prompt(), L"输入数值<回车确认>:") << "the next edit brings the prompt back";
            QTest::keyClicks(field, QString::fromLatin1(c.kept).right(1));
        }
        // Earlier runs already left entries, so the check is relative.
        const size_t before = ends.size();
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_EQ(ends.size(), before + 1);
        EXPECT_EQ(ends.back().Values[L"value"], c.value);
    }
}

}  // namespace
}  // namespace trel_test
