// The floating input form: its layout from the font, its value field and where its keys go.
#include <QApplication>
#include <QDoubleValidator>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include "Action/InteractiveForm.h"
#include "FrameTestSupport.h"
#include "vorm/ActionManager.h"

namespace trel_test {
namespace {

// Finds a child line edit by object name, at whatever depth the layouts put it. An unknown name
// gives null, and most callers use the result straight away, so renaming a widget in the form
// crashes these tests rather than failing a check.
QLineEdit* Field(InteractiveForm& form, const char* name) {
    return form.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Measures the tip in the form's own font. The expected widths below therefore follow the font of
// the machine instead of a pixel count that holds on one platform.
int TipWidth(InteractiveForm& form, const QString& tip) { return QFontMetrics(form.font()).horizontalAdvance(tip); }

using Form = FrameFixture;

// Checks the state right after construction, before a mode or a tip is set: one value field by
// default, and nothing on screen until someone calls show().
TEST_F(Form, BuildsItsNamedWidgetTreeHidden) {
    InteractiveForm form(View());
    EXPECT_EQ(form.objectName(), QStringLiteral("InteractiveForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form"));
    EXPECT_EQ(form.GetMode(), InteractiveForm::OneValue);
    EXPECT_TRUE(form.isHidden());
    EXPECT_TRUE(form.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Window) && form.windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_NE(form.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_3")), nullptr);
    auto* row = form.findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout"));
    // The row is dereferenced next, so a missing layout has to stop the test here.
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->count(), 3);
    EXPECT_EQ(row->itemAt(0)->widget(), Field(form, "lineEdit_tip"));
    EXPECT_EQ(row->itemAt(1)->widget(), Field(form, "lineEdit_value"));
    EXPECT_EQ(row->itemAt(2)->widget(), Field(form, "lineEdit_value2"));
    EXPECT_FALSE(Field(form, "lineEdit_tip")->isEnabled());
    // Equal minimum and maximum widths pin both value fields at 60 pixels. The height stays free,
    // since 16777215 is Qt's own "no maximum" for a widget size.
    for (const char* name : {"lineEdit_value", "lineEdit_value2"}) {
        EXPECT_EQ(Field(form, name)->minimumSize(), QSize(60, 0)) << name;
        EXPECT_EQ(Field(form, name)->maximumSize(), QSize(60, 16777215)) << name;
    }
    // The first value field has a number validator. The second has none, so it takes whatever text
    // is typed.
    EXPECT_NE(qobject_cast<const QDoubleValidator*>(Field(form, "lineEdit_value")->validator()), nullptr);
    EXPECT_EQ(Field(form, "lineEdit_value2")->validator(), nullptr);
}

// Answers one text of one context, so that a title looked up elsewhere stays untranslated.
class OneTextTranslator : public QTranslator {
public:
    // A QTranslator that has loaded no file counts as empty, so this one has to say that it has
    // text to offer.
    bool isEmpty() const override { return false; }
    // A null QString means "not found": Qt goes on to the next translator and in the end shows the
    // source text. A title looked up in another context would therefore stay "Form" and fail the
    // test below.
    QString translate(const char* context, const char* source, const char*, int) const override {
        return qstrcmp(context, "TrelBaseInteraction") == 0 && qstrcmp(source, "Form") == 0 ? QStringLiteral("输入")
                                                                                              : QString();
    }
};

// The translator is installed just while the form is built, and the title is read after it has
// gone. The text must therefore be fetched during construction and kept.
TEST_F(Form, TitleIsTranslatedInTheLibrarysContext) {
    OneTextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    InteractiveForm form(View());
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("输入"));
}

// The width is the tip's width plus 15 and 18, plus 66 for each value field shown; the height
// stays 60. A tip 100 pixels wide gives 133, 199 and 265 pixels for the three modes.
TEST_F(Form, SizeComesFromTheTipWidthAndTheMode) {
    const struct {
        InteractiveForm::EInputMode mode;
        int extra;
        bool value, value2;
    } cases[] = {
        {InteractiveForm::TipOnly, 0, false, false},
        {InteractiveForm::OneValue, 66, true, false},
        {InteractiveForm::TwoValues, 132, true, true},
    };
    // Two tips of different length show that the width follows the text and is no constant that
    // happens to fit one of them.
    for (const QString& tip : {QStringLiteral("选择路线:"), QStringLiteral("选择道路或路线<回车从列表中选择>:")}) {
        for (const auto& c : cases) {
            InteractiveForm form(View());
            // The mode goes in before the tip because SetTipMsg is what lays the form out; the
            // other order would measure the previous mode.
            form.SetMode(c.mode);
            form.SetTipMsg(tip);
            EXPECT_EQ(form.size(), QSize(TipWidth(form, tip) + 15 + 18 + c.extra, 60)) << c.mode;
            EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed size";
            EXPECT_EQ(Field(form, "lineEdit_tip")->text(), tip);
            // The form is never shown here, so isVisible() would be false for every child.
            // isHidden() still tells which fields were hidden on purpose.
            EXPECT_EQ(!Field(form, "lineEdit_value")->isHidden(), c.value) << c.mode;
            EXPECT_EQ(!Field(form, "lineEdit_value2")->isHidden(), c.value2) << c.mode;
        }
    }
}

// SetMode alone just records the mode; the size and the visible fields change at the next
// SetTipMsg. Callers therefore have to set the tip again after a mode change, even when its text
// stays the same.
TEST_F(Form, ModeChangeWaitsForTheNextTip) {
    const QString tip = QStringLiteral("选择路线:");
    InteractiveForm form(View());
    form.SetMode(InteractiveForm::TipOnly);
    form.SetTipMsg(tip);
    const QSize tipOnly = form.size();
    // Written while the field is hidden, and still there when the field appears further down.
    form.SetValue(5);

    form.SetMode(InteractiveForm::OneValue);
    EXPECT_EQ(form.size(), tipOnly);
    EXPECT_TRUE(Field(form, "lineEdit_value")->isHidden());

    form.SetTipMsg(tip);
    // The same tip in the same font, so the difference is exactly the one value field that came
    // back.
    EXPECT_EQ(form.size(), tipOnly + QSize(66, 0));
    EXPECT_FALSE(Field(form, "lineEdit_value")->isHidden());
    // The selection is read after Pump(). With the whole of "5.00" selected, the next typed
    // character replaces the value instead of adding to it.
    Pump();
    EXPECT_EQ(Field(form, "lineEdit_value")->selectedText(), QStringLiteral("5.00"));
}

TEST_F(Form, ValueFieldReadsWhatIsTyped) {
    // A lone "-" is accepted and reads as 0 because it may still become a number, while an empty
    // field is no answer. "1e309" lies above the largest double, about 1.8e308, and "1e308" just
    // below it.
    const struct {
        const char* typed;
        bool ok;
        double value;
    } cases[] = {{"", false, 0.0},       {"12.5", true, 12.5},   {"-", true, 0.0}, {"-3", true, -3.0},
                 // Beyond the range of a double: refused, never infinity.
                 {"1e309", false, 0.0},  {"-1e309", false, 0.0}, {"1e308", true, 1e308}};
    for (const auto& c : cases) {
        InteractiveForm form(View());
        QTest::keyClicks(Field(form, "lineEdit_value"), QString::fromLatin1(c.typed));
        // Makes sure the text really got into the field; otherwise GetValue would be judged on
        // something else.
        ASSERT_EQ(Field(form, "lineEdit_value")->text(), QString::fromLatin1(c.typed)) << "the validator lets it be typed";
        // 99 is none of the expected values, so the check below shows that GetValue writes its
        // argument even when it returns false.
        double value = 99;
        EXPECT_EQ(form.GetValue(value), c.ok) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
    }
}

// GetValue tells text that can still grow into a number from text that cannot: "2e" is accepted as
// 0, "5.00-1" is refused.
TEST_F(Form, TextThatIsNoNumberNorItsStartIsNoAnswer) {
    const struct {
        const char* name;
        int precision;
        bool setFive;
        const char* typed;
        const char* held;
        bool ok;
    } cases[] = {
        // The field stops checking typing while it holds text its validator refuses ("5.00"
        // with no decimals allowed), so a stray sign gets in.
        {"after more decimals than allowed", 0, true, "-1", "5.00-1", false},
        // The validator itself lets a point in after the exponent's letter.
        {"a point in the exponent", 2, false, "-32e.6", "-32e.6", false},
        // On the way to a number: read as 0, as before.
        {"a sign", 2, false, "-", "-", true},
        {"an exponent's letter", 2, false, "2e", "2e", true},
    };
    for (const auto& c : cases) {
        InteractiveForm form(View());
        form.SetPrecision(c.precision);
        // SetValue writes two decimals regardless of the precision, which is how "5.00" comes to
        // stand in a field that allows no decimals.
        if (c.setFive) form.SetValue(5);
        QLineEdit* field = Field(form, "lineEdit_value");
        // Puts the cursor behind the text already there and drops any selection, so the typed
        // characters are appended: "5.00" and "-1" become "5.00-1".
        field->end(false);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        ASSERT_EQ(field->text(), QString::fromLatin1(c.held)) << c.name;
        double value = 99;
        EXPECT_EQ(form.GetValue(value), c.ok) << c.name;
        // The value is 0 for accepted and refused text alike, so a caller has to look at the
        // returned bool to know whether there is an answer.
        EXPECT_EQ(value, 0.0) << c.name;
    }
}

// The precision limits typing, not what SetValue writes: with 3.9 set, 1.23456 still becomes
// "1.23".
TEST_F(Form, SetValueWritesTwoDecimalsWhateverThePrecision) {
    InteractiveForm form(View());
    QLineEdit* field = Field(form, "lineEdit_value");
    form.SetValue(5);
    EXPECT_EQ(field->text(), QStringLiteral("5.00"));
    form.SetValue(-0.5);
    EXPECT_EQ(field->text(), QStringLiteral("-0.50"));
    form.SetPrecision(3.9);
    form.SetValue(1.23456);
    EXPECT_EQ(field->text(), QStringLiteral("1.23"));
}

// A character the validator refuses is dropped and the rest of the typing goes on, so "-5" with a
// minimum of 0 leaves "5". "150" stays with a maximum of 100, because too large a number is not
// blocked while typing.
TEST_F(Form, RangeAndPrecisionRestrictTypingOnly) {
    const struct {
        const char* name;
        // The last two cases call both setters in opposite orders, to show that neither one resets
        // what the other has set.
        std::function<void(InteractiveForm&)> set;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"no minus above a zero minimum", [](InteractiveForm& f) { f.SetRange(0, 100); }, "-5", "5"},
        {"over the maximum still typed", [](InteractiveForm& f) { f.SetRange(0, 100); }, "150", "150"},
        {"two decimals by default", [](InteractiveForm& f) { f.SetRange(-10, 10); }, "1.2345", "1.23"},
        {"precision truncated to three", [](InteractiveForm& f) { f.SetPrecision(3.9); }, "1.2345", "1.234"},
        {"range keeps the precision", [](InteractiveForm& f) { f.SetPrecision(1); f.SetRange(-10, 10); }, "-1.25", "-1.2"},
        {"precision keeps the range", [](InteractiveForm& f) { f.SetRange(0, 100); f.SetPrecision(3); }, "-1.2345", "1.234"},
    };
    for (const auto& c : cases) {
        InteractiveForm form(View());
        c.set(form);
        QTest::keyClicks(Field(form, "lineEdit_value"), QString::fromLatin1(c.typed));
        EXPECT_EQ(Field(form, "lineEdit_value")->text(), QString::fromLatin1(c.kept)) << c.name;
    }
    InteractiveForm form(View());
    form.SetRange(0, 100);
    QTest::keyClicks(Field(form, "lineEdit_value"), QStringLiteral("150"));
    // GetValue hands out 150 although the range ends at 100. Code that relies on the range must
    // compare the value itself.
    double value = 0;
    EXPECT_TRUE(form.GetValue(value));
    EXPECT_EQ(value, 150.0) << "the range is the caller's to check";
}

// Runs a recording action as the root action, so a key that the form passes on to the view shows
// up in the log.
class FormKeys : public FrameFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since it prepares what StartRoot needs.
        FrameFixture::SetUp();
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new RecordingAction(&log)));
    }
    // The action keeps a raw pointer to this log and writes to it even in its destructor, so the
    // log has to outlive the action.
    RecordingAction::Log log;
};

// Return and the keypad's Enter arrive as the same key code. A key typed in the value field
// reaches the action exactly once, and the view then becomes the active window.
TEST_F(FormKeys, EnterReturnAndEscapeReachTheViewAndActivateIt) {
    const struct {
        Qt::Key key;
        int vk;
    } cases[] = {{Qt::Key_Escape, vorm::VK_Escape}, {Qt::Key_Return, vorm::VK_Enter}, {Qt::Key_Enter, vorm::VK_Enter}};
    InteractiveForm form(View());
    form.SetTipMsg(QStringLiteral("输入:"));
    form.show();
    for (const auto& c : cases) {
        // Without this, the keys of earlier rounds would still be in the log and the exact
        // comparison would fail.
        log.keys.clear();
        // The previous round left the view active. The form has to be active again, or the last
        // check of this round could pass without anything having moved.
        form.activateWindow();
        // Activation may take effect later, in the event loop, so the test waits for it instead of
        // checking at once.
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        QTest::keyClick(Field(form, "lineEdit_value"), c.key);
        EXPECT_EQ(log.keys, std::vector<int>{c.vk}) << c.key;
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(View()));
    }
}

// The keys go to the form itself, not to its field: neither F1 nor a digit is passed on to the
// running action, and the digit does not end up in the value field either.
TEST_F(FormKeys, OtherKeysOnTheFormGoNowhere) {
    InteractiveForm form(View());
    form.SetTipMsg(QStringLiteral("输入:"));
    form.show();
    QTest::keyClick(&form, Qt::Key_F1);
    QTest::keyClick(&form, Qt::Key_5);
    EXPECT_TRUE(log.keys.empty());
    EXPECT_TRUE(Field(form, "lineEdit_value")->text().isEmpty());
}

// With no parent there is no view to hand the keys to. They must then do nothing: the running
// action hears nothing, and the "7" already typed stays.
TEST_F(FormKeys, ParentlessFormSwallowsEnterAndEscape) {
    InteractiveForm form;
    form.SetTipMsg(QStringLiteral("输入:"));
    form.show();
    QTest::keyClicks(Field(form, "lineEdit_value"), QStringLiteral("7"));
    for (Qt::Key key : {Qt::Key_Enter, Qt::Key_Return, Qt::Key_Escape}) QTest::keyClick(Field(form, "lineEdit_value"), key);
    EXPECT_TRUE(log.keys.empty());
    EXPECT_EQ(Field(form, "lineEdit_value")->text(), QStringLiteral("7"));
}

}  // namespace
}  // namespace trel_test
