// The setting panel through its widgets: rows built from a parameter set, edits, locks and
// buttons reaching the action, the dock it lives in.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QPointer>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QApplication>
#include <type_traits>

#include "SettingPanel/ActionParameters.h"
#include "SettingPanel/SettingPanel.h"
#include "SettingsFixture.h"
#include "trel/DockClosable.h"
#include "trel/ItemButtonOption.h"
#include "trel/ItemValidateOption.h"
#include "trel/PanelButtonOption.h"
#include "trel/ToolButtonOption.h"
#include "vorm/Panels.h"

namespace trel_test {
namespace {

const wchar_t* const kDock = L"test.settings";

// Other modules compile against the panel interface: its size query is not const.
static_assert(std::is_same<decltype(&trel::ISettingPanel::sizeHint), QSize (trel::ISettingPanel::*)()>::value,
              "ISettingPanel::sizeHint() is not const");

class SettingPanelTest : public SettingsFixture {
protected:
    trel::SettingPanel* Show(trel::IActionParametersInteraction* action) {
        trel::ISettingPanel* panel = trel::ISettingPanel::DisplayPanel(action, kDock, false, true);
        auto* concrete = dynamic_cast<trel::SettingPanel*>(panel);
        if (concrete) {
            EXPECT_TRUE(concrete->Update(true));
        }
        Pump();  // the tree lays its rows out, as it has by the time the designer clicks
        return concrete;
    }
    template <class W>
    W* Editor(trel::SettingPanel* panel, const QString& name) {
        const int row = panel->FindRow(name);
        EXPECT_GE(row, 0) << name.toStdString();
        return qobject_cast<W*>(panel->GetRowEditor(row));
    }
    static void TypeInto(QWidget* w, const QString& text) {
        QLineEdit* line = qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w) : w->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    std::map<QString, trel::PropertyRowInfo> RowsByName(trel::SettingPanel* panel) {
        std::map<QString, trel::PropertyRowInfo> m;
        for (const auto& r : panel->GetRows()) m[r.name] = r;
        return m;
    }
};

/// A panel given a dock by hand, as DisplayPanel gives it one.
class DisplayablePanel : public trel::SettingPanel {
public:
    explicit DisplayablePanel(trel::IActionParametersInteraction* action) : trel::SettingPanel(action, nullptr, false) {}
    using trel::SettingPanel::OnDisplay;
};

// Adds `p` under `group` with a row name of its own.
void Add(RecordingInteraction& ia, vorm::IParameter* p, const wchar_t* name, const wchar_t* group = L"", bool canLock = false) {
    auto* row = new trel::ActionParameter(p);
    row->SetName(name);
    row->SetCanLock(canLock);
    ia.AddParameter(row, group, 0);
}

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

    auto* distance = Editor<QDoubleSpinBox>(panel, QStringLiteral("距离"));
    ASSERT_NE(distance, nullptr);
    EXPECT_DOUBLE_EQ(distance->value(), 3.5);
    TypeInto(distance, QStringLiteral("7.25"));
    auto* count = Editor<QSpinBox>(panel, QStringLiteral("数量"));
    ASSERT_NE(count, nullptr);
    TypeInto(count, QStringLiteral("9"));
    TypeInto(Editor<QLineEdit>(panel, QStringLiteral("名称")), QStringLiteral("yi"));
    auto* choice = Editor<QComboBox>(panel, QStringLiteral("选项"));
    ASSERT_NE(choice, nullptr);
    QTest::keyClick(choice, Qt::Key_Down);
    auto* check = Editor<QCheckBox>(panel, QStringLiteral("勾选"));
    ASSERT_NE(check, nullptr);
    QTest::keyClick(check, Qt::Key_Space);
    TypeInto(panel->GetRowEditor(panel->FindRow(QStringLiteral("带按钮"))), QStringLiteral("z"));
    TypeInto(panel->GetRowEditor(panel->FindRow(QStringLiteral("其他"))), QStringLiteral("w"));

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
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    auto* distance = Editor<QDoubleSpinBox>(panel, QStringLiteral("距离"));
    auto* count = Editor<QSpinBox>(panel, QStringLiteral("数量"));
    ASSERT_TRUE(distance && count);

    QTest::keyClick(distance, Qt::Key_Up);
    QStyleOptionSpinBox option;
    option.initFrom(count);
    option.subControls = QStyle::SC_SpinBoxUp;
    const QRect up = count->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, count);
    QTest::mouseClick(count, Qt::LeftButton, Qt::NoModifier, up.center());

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
    RecordingInteraction ia;
    Add(ia, DoubleParam(1, 3.5), L"距离");
    Add(ia, TextParam(3, L"甲"), L"名称");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* outside = new QLineEdit;
    layout->addWidget(outside);
    auto* panel = new trel::SettingPanel(&ia, nullptr, false);
    layout->addWidget(panel);
    ASSERT_TRUE(panel->Update(true));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Pump();

    for (const char* name : {"距离", "名称"}) {
        outside->setFocus();
        QWidget* editor = panel->GetRowEditor(panel->FindRow(QString::fromUtf8(name)));
        ASSERT_NE(editor, nullptr) << name;
        editor->setFocus();
        ASSERT_TRUE(editor->hasFocus()) << name;
        auto* line = qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor) : editor->findChild<QLineEdit*>();
        line->selectAll();
        QTest::keyClicks(editor, QStringLiteral("9"));
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_TRUE(outside->hasFocus()) << name;
        Pump();
    }
    EXPECT_TRUE(ia.calls.empty());
    const auto rows = RowsByName(panel);
    EXPECT_EQ(rows.at(QStringLiteral("距离")).displayText, QStringLiteral("3.5"));
    EXPECT_EQ(rows.at(QStringLiteral("名称")).displayText, QStringLiteral("甲"));
    EXPECT_EQ(Editor<QDoubleSpinBox>(panel, QStringLiteral("距离"))->value(), 3.5);
}

/// Where the keyboard comes from before a panel's editor takes it (the view, in the host):
/// remembers the keys that reach it.
class KeySink : public QWidget {
public:
    KeySink() { setFocusPolicy(Qt::StrongFocus); }
    std::vector<int> keys;
protected:
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

/// A panel in a real, active window beside a key sink, so that focus moves as for the designer.
class FocusedPanelTest : public SettingPanelTest {
protected:
    trel::SettingPanel* Open(trel::IActionParametersInteraction* action) {
        auto* layout = new QVBoxLayout(&m_window);
        m_sink = new KeySink;
        layout->addWidget(m_sink);
        auto* panel = new trel::SettingPanel(action, nullptr, false);
        layout->addWidget(panel);
        EXPECT_TRUE(panel->Update(true));
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        Pump();
        m_sink->setFocus();
        return panel;
    }
    static QString TextOf(QWidget* editor) {
        auto* line = qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor) : editor->findChild<QLineEdit*>();
        return line ? line->text() : QString();
    }
    void TearDown() override {
        // The panel and its editors go while the parameters they show are still there.
        qDeleteAll(m_window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        m_window.hide();
        SettingsFixture::TearDown();
    }
    // The panel reports to the interaction until the window goes: the interaction goes after it.
    RecordingInteraction ia;
    QWidget m_window;
    KeySink* m_sink = nullptr;
};

// Giving an editor the keyboard and taking it away again without typing is no edit, whatever
// the editor can hold: the row keeps (and the editor shows) its own value.
TEST_F(FocusedPanelTest, FocusInAndOutWithoutTypingLeavesTheRowValue) {
    struct Case {
        const char* name;
        bool integer;
        double value;
        double min, max;
        int decimals;
        const char* shown;
    };
    const Case cases[] = {
        {"more decimals", false, 1.23456, -1000, 1000, 3, "1.23456"},
        {"below the last decimal", false, 0.0004, -1000, 1000, 3, "0.0004"},
        {"above the range", false, 1500, 0, 1000, 3, "1500"},
        {"whole above the range", true, 1500, 0, 1000, 0, "1500"},
    };
    int id = 1;
    for (const Case& c : cases) {
        auto* row = new trel::ActionParameter(c.integer ? IntParam(id, static_cast<int>(c.value)) : DoubleParam(id, c.value));
        row->SetName(QString::fromUtf8(c.name).toStdWString());
        row->SetValidateOption(new trel::ItemValidateOption(c.min, c.max, c.decimals));
        ia.AddParameter(row, L"", 0);
        ++id;
    }
    trel::SettingPanel* panel = Open(&ia);
    for (const Case& c : cases) {
        QWidget* editor = panel->GetRowEditor(panel->FindRow(QString::fromUtf8(c.name)));
        ASSERT_NE(editor, nullptr) << c.name;
        EXPECT_EQ(TextOf(editor), QString::fromUtf8(c.shown)) << c.name;
        QTest::mouseClick(editor->findChild<QLineEdit*>(), Qt::LeftButton);
        ASSERT_TRUE(editor->hasFocus()) << c.name;
        m_sink->setFocus();
        ASSERT_FALSE(editor->hasFocus()) << c.name;
        EXPECT_EQ(TextOf(editor), QString::fromUtf8(c.shown)) << c.name;
    }
    EXPECT_TRUE(ia.calls.empty());
    for (const auto& r : panel->GetRows()) EXPECT_EQ(r.displayText, QString::fromUtf8(cases[r.propertyId - 1].shown)) << r.propertyId;

    // What the designer does type still counts, in the editor's own terms.
    QWidget* first = panel->GetRowEditor(0);
    first->setFocus();
    first->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(first, QStringLiteral("2.5"));
    m_sink->setFocus();
    ASSERT_EQ(ia.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(ia.calls[0].value.toDouble(), 2.5);
}

// Tab and Shift+Tab go from row editor to row editor, round past the ends and over read-only
// rows, committing what was typed on the way.
TEST_F(FocusedPanelTest, TabMovesBetweenRowEditorsCommitting) {
    Add(ia, DoubleParam(1, 3.5), L"距离");
    Add(ia, IntParam(2, 4), L"数量");
    vorm::IParameter* fixed = IntParam(3, 0);
    fixed->SetEditable(false);
    Add(ia, fixed, L"只读");
    Add(ia, IntParam(4, 1, kListDisplay), L"选项");
    Add(ia, TextParam(5, L"x"), L"名称");
    Add(ia, TextParam(6, L"b", vorm::ParameterDisplayIds::EditboxWithButton), L"带按钮");
    trel::SettingPanel* panel = Open(&ia);
    auto editor = [&](int row) { return panel->GetRowEditor(row); };
    auto focused = [&](int row) { return editor(row)->hasFocus(); };

    editor(0)->setFocus();
    ASSERT_TRUE(focused(0));
    static_cast<QAbstractSpinBox*>(editor(0))->selectAll();
    QTest::keyClicks(editor(0), QStringLiteral("7"));
    QTest::keyClick(editor(0), Qt::Key_Tab);
    EXPECT_TRUE(focused(1));
    ASSERT_EQ(ia.calls.size(), 1u);
    EXPECT_EQ(ia.calls[0].id, 1);
    EXPECT_DOUBLE_EQ(ia.calls[0].value.toDouble(), 7.0);
    QTest::keyClick(editor(1), Qt::Key_Tab);
    EXPECT_TRUE(focused(3));  // past the read-only row
    QTest::keyClick(editor(3), Qt::Key_Tab);
    EXPECT_TRUE(focused(4));
    QTest::keyClicks(editor(4), QStringLiteral("y"));
    QTest::keyClick(editor(4), Qt::Key_Tab);
    ASSERT_EQ(ia.calls.size(), 2u);
    EXPECT_EQ(ia.calls[1].id, 5);
    EXPECT_EQ(ia.calls[1].value, QVariant(QStringLiteral("y")));  // Tab selected the text it came to
    // The field inside a box with a button takes the keys, and Tab there goes on too.
    QLineEdit* field = editor(5)->findChild<QLineEdit*>();
    EXPECT_TRUE(focused(5));
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(focused(0));
    QTest::keyClick(editor(0), Qt::Key_Backtab);
    EXPECT_TRUE(focused(5));
    QTest::keyClick(field, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(focused(4));
    EXPECT_EQ(ia.calls.size(), 2u);
    // Where the host sends Ctrl+Tab from the view: the first editor, or the last.
    ASSERT_TRUE(panel->FocusFirstEditor(true));
    EXPECT_TRUE(focused(5));
    ASSERT_TRUE(panel->FocusFirstEditor());
    EXPECT_TRUE(focused(0));
}

// The wheel edits the editor that has the keyboard and no other: over one without it, the
// wheel neither takes the keyboard nor changes the value.
TEST_F(FocusedPanelTest, TheWheelEditsOnlyTheEditorWithTheKeyboard) {
    Add(ia, IntParam(1, 4), L"数量");
    Add(ia, IntParam(2, 1, kListDisplay), L"选项");
    trel::SettingPanel* panel = Open(&ia);
    auto wheel = [](QWidget* w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(at, QPointF(w->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    auto* count = qobject_cast<QSpinBox*>(panel->GetRowEditor(0));
    auto* choice = qobject_cast<QComboBox*>(panel->GetRowEditor(1));
    ASSERT_TRUE(count && choice);
    wheel(count);
    wheel(choice);
    EXPECT_EQ(count->value(), 4);
    EXPECT_EQ(choice->currentIndex(), 1);
    EXPECT_FALSE(count->hasFocus());
    EXPECT_TRUE(m_sink->hasFocus());
    EXPECT_TRUE(ia.calls.empty());

    count->setFocus();
    wheel(count);
    EXPECT_EQ(count->value(), 5);
    ASSERT_EQ(ia.calls.size(), 1u);
    EXPECT_EQ(ia.calls[0].value, QVariant(5));
    choice->setFocus();
    wheel(choice);
    EXPECT_EQ(choice->currentIndex(), 0);
    EXPECT_EQ(ia.calls.size(), 2u);
}

// With nothing typed, Escape and Enter in an editor (and Space in a number box) are for the
// work in progress: they go back, with the keyboard, to where it came from. Typed text is the
// editor's: Escape drops it, Enter commits it.
TEST_F(FocusedPanelTest, KeysWithNothingTypedGoBackWhereTheKeyboardCameFrom) {
    Add(ia, DoubleParam(1, 3.5), L"距离");
    Add(ia, IntParam(2, 0, vorm::ParameterDisplayIds::Checkbox), L"勾选");
    Add(ia, TextParam(3, L"甲"), L"名称");
    trel::SettingPanel* panel = Open(&ia);
    QWidget* distance = panel->GetRowEditor(0);
    QWidget* check = panel->GetRowEditor(1);
    QWidget* name = panel->GetRowEditor(2);
    struct Case {
        QWidget* editor;
        const char* typed;
        int key;
        std::vector<int> reaching;
        size_t reports;
    };
    const Case cases[] = {
        {distance, "", Qt::Key_Escape, {Qt::Key_Escape}, 0},
        {distance, "", Qt::Key_Return, {Qt::Key_Return}, 0},
        {distance, "", Qt::Key_Space, {Qt::Key_Space}, 0},
        {check, "", Qt::Key_Return, {Qt::Key_Return}, 0},
        {name, "", Qt::Key_Escape, {Qt::Key_Escape}, 0},
        {distance, "9", Qt::Key_Escape, {}, 0},  // the typing dropped, the keyboard back
        {name, "q", Qt::Key_Escape, {}, 0},
    };
    for (const Case& c : cases) {
        m_sink->keys.clear();
        m_sink->setFocus();
        c.editor->setFocus();
        if (*c.typed) QTest::keyClicks(c.editor, QString::fromUtf8(c.typed));
        QTest::keyClick(c.editor, static_cast<Qt::Key>(c.key));
        EXPECT_TRUE(m_sink->hasFocus()) << c.key << c.typed;
        EXPECT_EQ(m_sink->keys, c.reaching) << c.key << c.typed;
        EXPECT_EQ(ia.calls.size(), c.reports) << c.key << c.typed;
    }
    EXPECT_EQ(TextOf(name), QStringLiteral("甲"));

    // Space in a check box is its own edit; typed text with Enter is committed, and the next
    // Enter, with nothing new typed, goes on.
    m_sink->keys.clear();
    m_sink->setFocus();
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    ASSERT_EQ(ia.calls.size(), 1u);
    EXPECT_EQ(ia.calls[0].hook, "checkbox");
    distance->setFocus();
    static_cast<QAbstractSpinBox*>(distance)->selectAll();
    QTest::keyClicks(distance, QStringLiteral("4.25"));
    QTest::keyClick(distance, Qt::Key_Return);
    ASSERT_EQ(ia.calls.size(), 2u);
    EXPECT_DOUBLE_EQ(ia.calls[1].value.toDouble(), 4.25);
    EXPECT_TRUE(m_sink->keys.empty());
    QTest::keyClick(distance, Qt::Key_Return);
    EXPECT_EQ(m_sink->keys, std::vector<int>{Qt::Key_Return});
    EXPECT_EQ(ia.calls.size(), 2u);
}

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
    TypeInto(count, QStringLiteral("abc"));
    EXPECT_TRUE(ia.calls.empty());
    EXPECT_EQ(count->value(), 5);
}

TEST_F(SettingPanelTest, LockToggleReachesEveryParameterWithThatIdAndTheAction) {
    RecordingInteraction ia;
    vorm::IParameter* p = IntParam(8, 1);
    Add(ia, p, L"线宽", L"甲组", true);
    Add(ia, IntParam(9, 0), L"其他", L"甲组");
    Add(ia, p, L"线宽", L"乙组", true);  // the same platform parameter in another group
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    QAbstractButton* lock = panel->GetRowLockButton(panel->FindRow(QStringLiteral("线宽")));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(panel->GetRowLockButton(panel->FindRow(QStringLiteral("其他"))), nullptr);
    QTest::mouseClick(lock, Qt::LeftButton);

    trel::ActionParameters* set = ia.GetActionParameters();
    EXPECT_TRUE(set->GetParameterById(8, L"甲组")->IsLock());
    EXPECT_TRUE(set->GetParameterById(8, L"乙组")->IsLock());
    EXPECT_FALSE(set->GetParameterById(9, nullptr)->IsLock());
    ASSERT_EQ(ia.lockCalls, 1);
    EXPECT_EQ(ia.calls.back().id, 8);
    EXPECT_EQ(ia.calls.back().value.toInt(), 1);

    // A row whose id the current set no longer holds still reaches the action.
    ia.SetCurParametersKey(1);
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
    ASSERT_NE(panel->GetRowItemButton(0, 1), nullptr);
    EXPECT_EQ(panel->GetRowItemButton(0, 2), nullptr);
    EXPECT_FALSE(panel->GetRowItemButton(0, 0)->icon().isNull());
    EXPECT_FALSE(panel->GetRowItemButton(0, 1)->icon().isNull());
    // The row copied the option: replacing it does not touch the buttons on screen.
    row->SetButtonOption(nullptr);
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
    for (const auto& r : panel->GetRows()) EXPECT_EQ(r.groupId, -1);
    EXPECT_DOUBLE_EQ(panel->GetTreeWidgetHeight(), 21.6 * 3 + 5.0);

    // Two groups of one name share one group row; each group still adds its own height.
    RecordingInteraction shared;
    for (int i = 0; i < 2; ++i) {
        auto group = std::make_unique<trel::ActionParameterGroup>();
        group->SetGroupName(L"同名");
        group->AddParameter(IntParam(20 + i, 0));
        shared.AddParameterGroup(group, 0);
    }
    trel::SettingPanel* again = Show(&shared);
    ASSERT_EQ(again, panel);
    EXPECT_EQ(panel->GetGroupCount(), 1);
    ASSERT_EQ(panel->GetRowCount(), 2);
    EXPECT_EQ(panel->GetRows()[0].groupId, panel->GetRows()[1].groupId);
    EXPECT_EQ(panel->GetRows()[0].groupId, panel->FindPropertyIdGroupByName(QStringLiteral("同名")));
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
    EXPECT_EQ(rows.at(QStringLiteral("勾选")).value, QVariant(1));
    EXPECT_EQ(rows.at(QStringLiteral("勾选")).type, int(QMetaType::Bool));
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
    EXPECT_EQ(rows.at(QStringLiteral("重复")).value, QVariant(2));
    EXPECT_EQ(rows.at(QStringLiteral("没有")).value, QVariant(0));
    EXPECT_EQ(rows.at(QStringLiteral("最后")).value, QVariant(3));
    EXPECT_EQ(rows.at(QStringLiteral("整数")).value, QVariant(1));
    EXPECT_EQ(rows.at(QStringLiteral("整数")).displayText, QStringLiteral("乙"));
    EXPECT_EQ(rows.at(QStringLiteral("空表")).value, QVariant(QStringLiteral("甲")));
    auto* combo = Editor<QComboBox>(panel, QStringLiteral("重复"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentIndex(), 2);
}

TEST_F(SettingPanelTest, OneDockPerNameAndTheSecondDisplayOnlyRetargets) {
    vorm::IDockManager* docks = vorm::IUiManager::Get()->GetDockManager();
    const size_t before = docks->GetDocks().size();
    EXPECT_TRUE(trel::ISettingPanel::IsHiden(kDock));
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), nullptr);
    RecordingInteraction first, second;
    trel::ISettingPanel* a = trel::ISettingPanel::DisplayPanel(&first, kDock, false, true);
    trel::ISettingPanel* b = trel::ISettingPanel::DisplayPanel(&second, kDock, false, true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(docks->GetDocks().size(), before + 1);
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), a);
    EXPECT_FALSE(trel::ISettingPanel::IsHiden(kDock));
    auto* panel = dynamic_cast<trel::SettingPanel*>(a);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetAction(), &second);
    EXPECT_EQ(panel->objectName(), QStringLiteral("settingPropWidget"));
    EXPECT_EQ(docks->GetDock(kDock)->GetDockWidget()->objectName(), QStringLiteral("settingDock"));
    EXPECT_EQ(panel->sizeHint(), QSize(230, 900));
    // Through the panel interface (not const there) and as the widget that Qt lays out.
    EXPECT_EQ(static_cast<trel::ISettingPanel*>(panel)->sizeHint(), QSize(230, 900));
    EXPECT_EQ(static_cast<const QWidget*>(panel)->sizeHint(), QSize(230, 900));
    EXPECT_EQ(panel->qt_metacast("trel::SettingPanel"), static_cast<void*>(panel));
    EXPECT_EQ(panel->qt_metacast("ISettingPanel"), static_cast<void*>(static_cast<trel::ISettingPanel*>(panel)));
    EXPECT_TRUE(a->HidePanel());
    EXPECT_TRUE(trel::ISettingPanel::IsHiden(kDock));
    EXPECT_TRUE(WarningCount(L"pSettingPalette为空") == 0);
}

TEST_F(SettingPanelTest, WithoutADockManagerNothingIsShownAndEachCallSaysSo) {
    RecordingInteraction ia;
    vorm::IUiManager::SetDockManagerAvailable(false);
    EXPECT_EQ(trel::ISettingPanel::DisplayPanel(&ia, kDock, false, true), nullptr);
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), nullptr);
    EXPECT_TRUE(trel::ISettingPanel::IsHiden(kDock));
    vorm::IUiManager::SetDockManagerAvailable(true);
    EXPECT_EQ(WarningCount(L"pDockManger为空"), 2);
    ASSERT_EQ(Warnings().size(), 2u);
    EXPECT_EQ(Warnings()[0].function, "trel::ISettingPanel::DisplayPanel");
    EXPECT_EQ(Warnings()[1].function, "trel::ISettingPanel::GetSettingPalette");
    EXPECT_EQ(vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock), nullptr);
}

/// Asks for a styled, captioned tool button and two panel buttons.
class ButtonsInteraction : public RecordingInteraction {
public:
    QString GetToolButtonStyle() override { return QStringLiteral("color: red;"); }
    trel::ToolButtonOption* GetToolButtonOption() override { return &tool; }
    trel::PanelButtonOption* GetPanelButtonOption() override { return &panel; }
    trel::ToolButtonOption tool{QStringLiteral("拾取")};
    trel::PanelButtonOption panel;
};

TEST_F(SettingPanelTest, ToolAndPanelButtonsComeFromTheActionAndReportTheirNumbers) {
    ButtonsInteraction ia;
    ia.panel.AddButton(QStringLiteral("确定"), 5);
    ia.panel.AddButton(QStringLiteral("取消"), 6);
    auto* panel = dynamic_cast<trel::SettingPanel*>(trel::ISettingPanel::DisplayPanel(&ia, kDock, true, true));
    ASSERT_NE(panel, nullptr);
    Pump();
    QPushButton* tool = panel->GetToolButton();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->text(), QStringLiteral("拾取"));
    EXPECT_EQ(tool->styleSheet(), QStringLiteral("color: red;"));
    const std::vector<QPushButton*> buttons = panel->GetPanelButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("取消"));
    QTest::mouseClick(tool, Qt::LeftButton);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(ia.toolButtons, (std::vector<int>{0, 6}));

    // Without the flag there is no tool button to style.
    RecordingInteraction plain;
    trel::SettingPanel bare(&plain, nullptr, false);
    EXPECT_EQ(bare.GetToolButton(), nullptr);
    EXPECT_TRUE(bare.GetPanelButtons().empty());
}

TEST_F(SettingPanelTest, ADockWithoutASettingPanelIsReported) {
    vorm::IDockManager* docks = vorm::IUiManager::Get()->GetDockManager();
    vorm::IDock* dock = docks->CreateDock(kDock, L"other");
    ASSERT_NE(dock, nullptr);
    dock->SetWidget(new QWidget);
    RecordingInteraction ia;
    EXPECT_EQ(trel::ISettingPanel::DisplayPanel(&ia, kDock, false, true), nullptr);
    EXPECT_EQ(WarningCount(L"pSettingPalette为空"), 1);
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), nullptr);
}

TEST_F(SettingPanelTest, ClosePanelOnceRemovesTheDock) {
    trel::SettingPanel loose;
    EXPECT_FALSE(loose.ClosePanel());

    RecordingInteraction ia;
    trel::ISettingPanel* panel = trel::ISettingPanel::DisplayPanel(&ia, kDock, false, true);
    ASSERT_NE(panel, nullptr);
    QPointer<QDockWidget> dockWidget = vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock)->GetDockWidget();
    QPointer<QWidget> widget = dynamic_cast<QWidget*>(panel);
    EXPECT_TRUE(panel->ClosePanel());
    EXPECT_FALSE(panel->ClosePanel());
    EXPECT_EQ(vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock), nullptr);
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), nullptr);
    EXPECT_TRUE(dockWidget.isNull());
    Pump();
    EXPECT_TRUE(widget.isNull());
}

// Without a dock manager to give the dock up, closing leaves the dock to the manager that
// still lists it (hidden, the panel in it), instead of destroying it under the manager.
TEST_F(SettingPanelTest, ClosePanelWithoutADockManagerLeavesTheListedDockAlone) {
    RecordingInteraction ia;
    Add(ia, IntParam(1, 0), L"一");
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    QPointer<QDockWidget> dockWidget = vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock)->GetDockWidget();
    vorm::IUiManager::SetDockManagerAvailable(false);
    EXPECT_TRUE(panel->ClosePanel());
    EXPECT_FALSE(panel->ClosePanel());
    vorm::IUiManager::SetDockManagerAvailable(true);
    Pump();
    ASSERT_FALSE(dockWidget.isNull());
    EXPECT_TRUE(trel::ISettingPanel::IsHiden(kDock));
    EXPECT_EQ(panel->GetAction(), nullptr);
    // The manager's dock still holds the panel, and the next display under its name takes it.
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), panel);
    RecordingInteraction next;
    EXPECT_EQ(trel::ISettingPanel::DisplayPanel(&next, kDock, false, true), panel);
    EXPECT_FALSE(trel::ISettingPanel::IsHiden(kDock));
    EXPECT_TRUE(panel->ClosePanel());
    EXPECT_EQ(vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock), nullptr);
    EXPECT_TRUE(dockWidget.isNull());

    // A dock the manager never listed is the panel's own, manager or not.
    auto* loose = new DisplayablePanel(&ia);
    vorm::OwnerPtr<trel::DockClosable> own = trel::DockClosable::CreateDock(L"test.own", L"own", nullptr);
    QPointer<QDockWidget> ownWidget = own->GetDockWidget();
    own->SetWidget(loose);
    loose->OnDisplay(own.release());
    vorm::IUiManager::SetDockManagerAvailable(false);
    EXPECT_TRUE(loose->ClosePanel());
    vorm::IUiManager::SetDockManagerAvailable(true);
    EXPECT_TRUE(ownWidget.isNull());
}

TEST_F(SettingPanelTest, ClosingTheDockTellsTheActionOnceAndDetachesIt) {
    RecordingInteraction ia;
    Add(ia, IntParam(1, 0), L"一");
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    QDockWidget* dockWidget = vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock)->GetDockWidget();
    auto* close = dockWidget->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(ia.toolButtons, std::vector<int>{1});
    EXPECT_EQ(panel->GetAction(), nullptr);
    EXPECT_TRUE(trel::ISettingPanel::IsHiden(kDock));
    // The dock stays, and edits no longer reach the detached action.
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), panel);
    TypeInto(panel->GetRowEditor(0), QStringLiteral("3"));
    EXPECT_TRUE(ia.calls.empty());
}

}  // namespace
}  // namespace trel_test
