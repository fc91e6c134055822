// The setting panel's editors and the keyboard: focus in and out, Tab, the wheel, Escape.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "SettingPanelFixture.h"
#include "trel/ItemValidateOption.h"

namespace trel_test {
namespace {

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

}  // namespace
}  // namespace trel_test
