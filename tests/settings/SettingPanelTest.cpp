// The setting panel through its widgets: rows built from a parameter set, edits, locks and
// buttons reaching the action.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <type_traits>

#include "SettingPanelFixture.h"
#include "trel/ItemButtonOption.h"

namespace trel_test {
namespace {

// Other modules compile against the panel interface: its size query is not const.
static_assert(std::is_same<decltype(&trel::ISettingPanel::sizeHint), QSize (trel::ISettingPanel::*)()>::value,
              "ISettingPanel::sizeHint() is not const");

// Each row is edited through its own widget with simulated keys, and the recorded calls are then
// compared in the order of the edits. The row order and the edit order must stay in step with the
// call indexes checked at the end, so a row or edit put in the middle shifts the later indexes.
TEST_F(SettingPanelTest, EachEditorKindReachesItsHookWithTheRowValue) {
    RecordingInteraction ia;
    Add(ia, DoubleParam(1, 3.5), L"距离");
    Add(ia, IntParam(2, 4), L"数量");
    Add(ia, TextParam(3, L"甲"), L"名称");
    Add(ia, IntParam(4, 1, kListDisplay), L"选项");
    Add(ia, IntParam(5, 0, vorm::ParameterDisplayIds::Checkbox), L"勾选");
    Add(ia, TextParam(6, L"x", vorm::ParameterDisplayIds::EditboxWithButton), L"带按钮");
    Add(ia, TextParam(7, L"y", kPlainDisplay), L"其他");
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetRowCount(), 7);

    // Editor casts with qobject_cast, so a null here means that the row got another kind of
    // widget, not just that the row is missing. A double parameter has to give a QDoubleSpinBox
    // and an int parameter a QSpinBox.
    auto* distance = Editor<QDoubleSpinBox>(panel, QStringLiteral("距离"));
    ASSERT_NE(distance, nullptr);
    EXPECT_DOUBLE_EQ(distance->value(), 3.5);
    // TypeInto selects the old text, types over it and presses Return, so the field goes from 3.5
    // to 7.25 rather than having the digits appended, and the edit is finished before the next row
    // is touched.
    TypeInto(distance, QStringLiteral("7.25"));
    auto* count = Editor<QSpinBox>(panel, QStringLiteral("数量"));
    ASSERT_NE(count, nullptr);
    TypeInto(count, QStringLiteral("9"));
    TypeInto(Editor<QLineEdit>(panel, QStringLiteral("名称")), QStringLiteral("yi"));
    auto* choice = Editor<QComboBox>(panel, QStringLiteral("选项"));
    ASSERT_NE(choice, nullptr);
    // The list starts at index 1, the parameter's value. One Down moves it to index 2, which is
    // the value expected from the enum hook below.
    QTest::keyClick(choice, Qt::Key_Down);
    auto* check = Editor<QCheckBox>(panel, QStringLiteral("勾选"));
    ASSERT_NE(check, nullptr);
    QTest::keyClick(check, Qt::Key_Space);
    TypeInto(panel->GetRowEditor(panel->FindRow(QStringLiteral("带按钮"))), QStringLiteral("z"));
    TypeInto(panel->GetRowEditor(panel->FindRow(QStringLiteral("其他"))), QStringLiteral("w"));

    // Seven rows were edited but five calls are expected: the typing in the box with a button and
    // in the plain display adds nothing to the record. This is an ASSERT because the lines below
    // index into the vector, and a shorter one would be read out of range.
    ASSERT_EQ(ia.calls.size(), 5u);
    EXPECT_EQ(ia.calls[0].hook, "editbox");
    EXPECT_EQ(ia.calls[0].id, 1);
    EXPECT_EQ(ia.calls[0].value.type(), QVariant::Double);
    EXPECT_DOUBLE_EQ(ia.calls[0].value.toDouble(), 7.25);
    EXPECT_EQ(ia.calls[1].hook, "editbox");
    EXPECT_EQ(ia.calls[1].value, QVariant(9));
    EXPECT_EQ(ia.calls[2].hook, "editbox");
    EXPECT_EQ(ia.calls[2].value, QVariant(QStringLiteral("yi")));
    EXPECT_EQ(ia.calls[3].hook, "enum");
    EXPECT_EQ(ia.calls[3].id, 4);
    EXPECT_EQ(ia.calls[3].value.toInt(), 2);
    EXPECT_EQ(ia.calls[4].hook, "checkbox");
    EXPECT_TRUE(ia.calls[4].value.toBool());

    // Finishing an edit again without a change reports nothing.
    QTest::keyClick(distance, Qt::Key_Return);
    EXPECT_EQ(ia.calls.size(), 5u);
}

// A spin box's arrows (and Up, Down) change the value the designer sees; the action must hear
// of it then, not only once the editor loses focus.
TEST_F(SettingPanelTest, SpinBoxStepsReportAtOnce) {
    RecordingInteraction ia;
    Add(ia, DoubleParam(1, 3.5), L"距离");
    Add(ia, IntParam(2, 4), L"数量");
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    // The click further down needs the spin box at its real size on a shown window, since the
    // arrow's position is worked out from the widget's geometry.
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    auto* distance = Editor<QDoubleSpinBox>(panel, QStringLiteral("距离"));
    auto* count = Editor<QSpinBox>(panel, QStringLiteral("数量"));
    ASSERT_TRUE(distance && count);

    // No Return follows and the focus is not moved on purpose, so a report can come only from the
    // step itself. One step adds 1, which takes 3.5 to 4.5.
    QTest::keyClick(distance, Qt::Key_Up);
    // The arrow is part of the spin box's drawing and not a child widget, so there is nothing to
    // click directly. The current style is asked for the rectangle of the up arrow, and the click
    // goes to its centre. This keeps the test independent of the style in use.
    QStyleOptionSpinBox option;
    option.initFrom(count);
    option.subControls = QStyle::SC_SpinBoxUp;
    const QRect up = count->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, count);
    QTest::mouseClick(count, Qt::LeftButton, Qt::NoModifier, up.center());

    // One call for each step, in order: the key took row 1 from 3.5 to 4.5, the mouse took row 2
    // from 4 to 5. A second report for the same step would break the count.
    ASSERT_EQ(ia.calls.size(), 2u);
    EXPECT_EQ(ia.calls[0].id, 1);
    EXPECT_DOUBLE_EQ(ia.calls[0].value.toDouble(), 4.5);
    EXPECT_EQ(ia.calls[1].id, 2);
    EXPECT_EQ(ia.calls[1].value, QVariant(5));
    // Leaving the editors afterwards reports nothing more.
    QTest::keyClick(distance, Qt::Key_Return);
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_EQ(ia.calls.size(), 2u);
}

// Escape in an editor abandons what was typed: nothing reaches the action, the row keeps its
// value and the keyboard goes back to the widget the designer came from (the view, in the host).
TEST_F(SettingPanelTest, EscapeInAnEditorDropsTheTypingAndGivesTheKeyboardBack) {
    // Declared before the window on purpose. Locals are destroyed in reverse order, so the window
    // and the panel inside it go first, while the interaction the panel was built on still exists.
    RecordingInteraction ia;
    Add(ia, DoubleParam(1, 3.5), L"距离");
    Add(ia, TextParam(3, L"甲"), L"名称");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* outside = new QLineEdit;
    layout->addWidget(outside);
    // The panel is built directly instead of through Show, because it has to share a window with
    // another widget that can hold the keyboard before and after the edit.
    auto* panel = new trel::SettingPanel(&ia, nullptr, false);
    layout->addWidget(panel);
    ASSERT_TRUE(panel->Update(true));
    window.show();
    // A widget's hasFocus() is true only in the active window, so without this and the wait below
    // the focus checks would fail whatever the panel does.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Pump();

    for (const char* name : {"距离", "名称"}) {
        // Every round starts from the outside field, so that this is the widget the keyboard came
        // from when Escape is pressed.
        outside->setFocus();
        QWidget* editor = panel->GetRowEditor(panel->FindRow(QString::fromUtf8(name)));
        ASSERT_NE(editor, nullptr) << name;
        editor->setFocus();
        ASSERT_TRUE(editor->hasFocus()) << name;
        // The text row's editor is itself a QLineEdit, while a spin box holds one as a child. Both
        // cases are needed for the loop to serve the two rows.
        auto* line = qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor) : editor->findChild<QLineEdit*>();
        line->selectAll();
        QTest::keyClicks(editor, QStringLiteral("9"));
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_TRUE(outside->hasFocus()) << name;
        Pump();
    }
    // Checked after both rounds, so a late report from the first editor, sent when the second took
    // the focus, would be caught as well.
    EXPECT_TRUE(ia.calls.empty());
    const auto rows = RowsByName(panel);
    EXPECT_EQ(rows.at(QStringLiteral("距离")).displayText, QStringLiteral("3.5"));
    EXPECT_EQ(rows.at(QStringLiteral("名称")).displayText, QStringLiteral("甲"));
    EXPECT_EQ(Editor<QDoubleSpinBox>(panel, QStringLiteral("距离"))->value(), 3.5);
}

// Covers two ways to make a row read-only, the editable flag and the parameter's state, and one
// way for input to be turned down by the editor itself.
TEST_F(SettingPanelTest, RefusedInputAndReadOnlyRowsReportNothing) {
    RecordingInteraction ia;
    vorm::IParameter* fixed = DoubleParam(1, 1.0);
    fixed->SetEditable(false);
    vorm::IParameter* stateLocked = IntParam(2, 1);
    stateLocked->SetState(vorm::IParameter::StateReadOnly);
    Add(ia, fixed, L"只读");
    Add(ia, stateLocked, L"状态");
    Add(ia, IntParam(3, 5), L"数量");
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    const auto rows = RowsByName(panel);
    EXPECT_TRUE(rows.at(QStringLiteral("只读")).disabled);
    EXPECT_TRUE(rows.at(QStringLiteral("状态")).disabled);
    EXPECT_FALSE(rows.at(QStringLiteral("数量")).disabled);
    EXPECT_FALSE(panel->GetRowEditor(panel->FindRow(QStringLiteral("只读")))->isEnabled());

    auto* count = Editor<QSpinBox>(panel, QStringLiteral("数量"));
    // An integer spin box does not accept letters, so the old 5 stays in the field although it was
    // selected. Return then finishes an edit that changed nothing, and no call is made.
    TypeInto(count, QStringLiteral("abc"));
    EXPECT_TRUE(ia.calls.empty());
    EXPECT_EQ(count->value(), 5);
}

TEST_F(SettingPanelTest, LockToggleReachesEveryParameterWithThatIdAndTheAction) {
    RecordingInteraction ia;
    vorm::IParameter* p = IntParam(8, 1);
    // Add makes a new row object on each call, so the one platform parameter ends up behind two
    // rows in different groups. The lock has to be carried from the clicked row to the other one
    // by id.
    Add(ia, p, L"线宽", L"甲组", true);
    Add(ia, IntParam(9, 0), L"其他", L"甲组");
    Add(ia, p, L"线宽", L"乙组", true);  // the same platform parameter in another group
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    QAbstractButton* lock = panel->GetRowLockButton(panel->FindRow(QStringLiteral("线宽")));
    ASSERT_NE(lock, nullptr);
    // This row was added with canLock left at false, so it has no lock button and the query
    // returns null.
    EXPECT_EQ(panel->GetRowLockButton(panel->FindRow(QStringLiteral("其他"))), nullptr);
    QTest::mouseClick(lock, Qt::LeftButton);

    trel::ActionParameters* set = ia.GetActionParameters();
    EXPECT_TRUE(set->GetParameterById(8, L"甲组")->IsLock());
    EXPECT_TRUE(set->GetParameterById(8, L"乙组")->IsLock());
    EXPECT_FALSE(set->GetParameterById(9, nullptr)->IsLock());
    // Two rows were locked, but the action is told once per click, not once per row. The recorded
    // value is the new state, 1 for locked.
    ASSERT_EQ(ia.lockCalls, 1);
    EXPECT_EQ(ia.calls.back().id, 8);
    EXPECT_EQ(ia.calls.back().value.toInt(), 1);

    // A row whose id the current set no longer holds still reaches the action.
    ia.SetCurParametersKey(1);
    // Set 1 holds id 10 only, and the panel is not updated, so the button still belongs to the old
    // row for id 8. The second click must report 0, a state that no parameter in the current set
    // could supply.
    ia.AddParameter(IntParam(10, 0), L"", 1);
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_EQ(ia.lockCalls, 2);
    EXPECT_EQ(ia.calls.back().value.toInt(), 0);
    // With no current set nothing is forwarded.
    ia.SetCurParametersKey(5);
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_EQ(ia.lockCalls, 2);
}

TEST_F(SettingPanelTest, ItemButtonsReportTheirIndex) {
    RecordingInteraction ia;
    // The row is built by hand because Add does not hand back the row it makes, and the button
    // option has to be set on it before the panel is shown.
    auto* row = new trel::ActionParameter(IntParam(3, 0));
    row->SetName(L"拾取");
    // One icon for both buttons, and the caller's own.
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::blue);
    const QIcon icon(pixmap);
    const QIcon* icons[] = {&icon, &icon};
    const QString captions[] = {QStringLiteral("一"), QStringLiteral("二")};
    row->SetButtonOption(new trel::ItemButtonOption(2, icons, captions));
    ia.AddParameter(row, L"", 0);
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    // With two buttons the valid indexes are 0 and 1, and index 2, one past the end, gives null.
    ASSERT_NE(panel->GetRowItemButton(0, 1), nullptr);
    EXPECT_EQ(panel->GetRowItemButton(0, 2), nullptr);
    EXPECT_FALSE(panel->GetRowItemButton(0, 0)->icon().isNull());
    EXPECT_FALSE(panel->GetRowItemButton(0, 1)->icon().isNull());
    // The row copied the option: replacing it does not touch the buttons on screen.
    row->SetButtonOption(nullptr);
    // The second button is clicked because its index, 1, differs from the row's parameter value of
    // 0, so the two cannot be mixed up in the recorded call.
    QTest::mouseClick(panel->GetRowItemButton(0, 1), Qt::LeftButton);
    ASSERT_EQ(ia.calls.size(), 1u);
    EXPECT_EQ(ia.calls[0].hook, "button");
    EXPECT_EQ(ia.calls[0].id, 3);
    EXPECT_EQ(ia.calls[0].value.toInt(), 1);
}

TEST_F(SettingPanelTest, RowsAndHeightForHiddenParametersAndSharedGroupNames) {
    RecordingInteraction ia;
    Add(ia, IntParam(1, 0), L"一");
    Add(ia, IntParam(2, 0), L"二");
    auto* hidden = new trel::ActionParameter(IntParam(3, 0));
    hidden->SetVisible(false);
    ia.AddParameter(hidden, L"", 0);
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetRowCount(), 2);
    EXPECT_EQ(panel->GetGroupCount(), 0);
    // A group id of -1 marks a row that stands under no group row, as here where the group name is
    // empty.
    for (const auto& r : panel->GetRows()) EXPECT_EQ(r.groupId, -1);
    // That is 69.8, one row height more than the two rows on screen take up.
    EXPECT_DOUBLE_EQ(panel->GetTreeWidgetHeight(), 21.6 * 3 + 5.0);

    // Two groups of one name share one group row; each group still adds its own height.
    RecordingInteraction shared;
    for (int i = 0; i < 2; ++i) {
        auto group = std::make_unique<trel::ActionParameterGroup>();
        group->SetGroupName(L"同名");
        group->AddParameter(IntParam(20 + i, 0));
        shared.AddParameterGroup(group, 0);
    }
    // Show uses the same dock name again, and the panel already there is reused for the new
    // interaction. The checks below can therefore go on using the first pointer, but they now see
    // the rows of the shared groups.
    trel::SettingPanel* again = Show(&shared);
    ASSERT_EQ(again, panel);
    EXPECT_EQ(panel->GetGroupCount(), 1);
    ASSERT_EQ(panel->GetRowCount(), 2);
    EXPECT_EQ(panel->GetRows()[0].groupId, panel->GetRows()[1].groupId);
    EXPECT_EQ(panel->GetRows()[0].groupId, panel->FindPropertyIdGroupByName(QStringLiteral("同名")));
    // That is 91.4: four row heights, for two parameters and two groups, although the tree shows a
    // single group row for both.
    EXPECT_DOUBLE_EQ(panel->GetTreeWidgetHeight(), 21.6 * 4 + 5.0);
    // Without a current set the tree stays as it is.
    shared.SetCurParametersKey(9);
    EXPECT_FALSE(panel->Update(true));
    EXPECT_EQ(panel->GetRowCount(), 2);
}

TEST_F(SettingPanelTest, MultiValueGroupsShowAStarOnlyForTextRows) {
    RecordingInteraction ia;
    auto group = std::make_unique<trel::ActionParameterGroup>();
    group->SetGroupName(L"多值");
    group->SetIsMultiValue(true);
    // Rows go straight into the group, since the multi-value flag is set on the group object and
    // Add takes only a group name. All of them are added before the group is given to the
    // interaction.
    auto add = [&](vorm::IParameter* p, const wchar_t* name) {
        auto* row = new trel::ActionParameter(p);
        row->SetName(name);
        group->AddParameter(row);
    };
    add(TextParam(1, L"文字"), L"文本");
    add(IntParam(2, 6), L"整数");
    add(DoubleParam(3, 1.5), L"小数");
    add(IntParam(4, 3, kListDisplay), L"列表");
    add(IntParam(5, 1, vorm::ParameterDisplayIds::Checkbox), L"勾选");
    add(TextParam(6, L"b", vorm::ParameterDisplayIds::EditboxWithButton), L"按钮");
    ia.AddParameterGroup(group, 0);
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    const auto rows = RowsByName(panel);
    EXPECT_EQ(rows.at(QStringLiteral("文本")).value, QVariant(QStringLiteral("*")));
    EXPECT_EQ(rows.at(QStringLiteral("文本")).type, int(QMetaType::QString));
    EXPECT_EQ(rows.at(QStringLiteral("整数")).value, QVariant(6));
    EXPECT_EQ(rows.at(QStringLiteral("整数")).type, int(QMetaType::Int));
    EXPECT_EQ(rows.at(QStringLiteral("小数")).value, QVariant(1.5));
    EXPECT_EQ(rows.at(QStringLiteral("小数")).type, int(QMetaType::Double));
    EXPECT_EQ(rows.at(QStringLiteral("列表")).value, QVariant(3));
    EXPECT_EQ(rows.at(QStringLiteral("列表")).type, trel::QPropertyWidget::GetEnumType());
    // The value and the type differ here: the row is of the bool type, but its value stays the
    // parameter's integer 1.
    EXPECT_EQ(rows.at(QStringLiteral("勾选")).value, QVariant(1));
    EXPECT_EQ(rows.at(QStringLiteral("勾选")).type, int(QMetaType::Bool));
    // The box with a button counts as text and gets the star, yet its type is 0 and not QString,
    // so code that looks for text rows by type alone would miss it.
    EXPECT_EQ(rows.at(QStringLiteral("按钮")).value, QVariant(QStringLiteral("*")));
    EXPECT_EQ(rows.at(QStringLiteral("按钮")).type, 0);
}

TEST_F(SettingPanelTest, DropDownIndexRules) {
    // Entries are 甲 乙 甲 丙: a text found twice takes the last index, an unknown text the first,
    // and a list without entries keeps the text.
    RecordingInteraction ia;
    Add(ia, TextParam(1, L"甲", kListDisplay), L"重复");
    Add(ia, TextParam(2, L"丁", kListDisplay), L"没有");
    Add(ia, TextParam(3, L"丙", kListDisplay), L"最后");
    Add(ia, IntParam(4, 1, kListDisplay), L"整数");
    Add(ia, TextParam(5, L"甲", kEmptyListDisplay), L"空表");
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    const auto rows = RowsByName(panel);
    // With the entries numbered from 0, 甲 stands at 0 and 2 and gives 2, 丁 is not in the list and
    // gives 0, and 丙 gives 3. The integer parameter is not looked up by text: its value 1 is the
    // index itself, which shows 乙.
    EXPECT_EQ(rows.at(QStringLiteral("重复")).value, QVariant(2));
    EXPECT_EQ(rows.at(QStringLiteral("没有")).value, QVariant(0));
    EXPECT_EQ(rows.at(QStringLiteral("最后")).value, QVariant(3));
    EXPECT_EQ(rows.at(QStringLiteral("整数")).value, QVariant(1));
    EXPECT_EQ(rows.at(QStringLiteral("整数")).displayText, QStringLiteral("乙"));
    EXPECT_EQ(rows.at(QStringLiteral("空表")).value, QVariant(QStringLiteral("甲")));
    auto* combo = Editor<QComboBox>(panel, QStringLiteral("重复"));
    ASSERT_NE(combo, nullptr);
    // The combo box keeps the repeated entry, so it has four items and not three. Dropping the
    // duplicate would shift 丙 and break the match between row value and combo index.
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentIndex(), 2);
}

}  // namespace
}  // namespace trel_test
