#include "Action/InteractiveForm.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "vorm/Services.h"

namespace {

// The field is read as a plain number (GetValue): a validator of another locale, or one that
// takes group separators, would let "4," or "1,5" through to be read as 0.
QDoubleValidator* PlainNumberValidator(QDoubleValidator* validator) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    validator->setLocale(c);
    return validator;
}

// The start of a plain number: a sign, digits with one point, then an exponent once the
// mantissa has a digit.
bool IsNumberBeingTyped(const QString& text) {
    static const QRegularExpression start(
        QStringLiteral("^[+-]?(?:[0-9]*\\.?[0-9]*|(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)[eE][+-]?[0-9]*)$"));
    return start.match(text).hasMatch();
}

}  // namespace

struct InteractiveForm::Widgets {
    QVBoxLayout* verticalLayout_3 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLineEdit* lineEdit_tip = nullptr;
    QLineEdit* lineEdit_value = nullptr;
    QLineEdit* lineEdit_value2 = nullptr;

    void SetupUi(QWidget* form) {
        if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("InteractiveForm"));
        form->resize(252, 48);
        verticalLayout_3 = new QVBoxLayout(form);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        // Created without a parent; addLayout below hands it to the vertical layout and so into
        // the form's ownership.
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        lineEdit_tip = new QLineEdit(form);
        lineEdit_tip->setObjectName(QStringLiteral("lineEdit_tip"));
        horizontalLayout->addWidget(lineEdit_tip);
        lineEdit_value = NewValueField(form, QStringLiteral("lineEdit_value"));
        horizontalLayout->addWidget(lineEdit_value);
        lineEdit_value2 = NewValueField(form, QStringLiteral("lineEdit_value2"));
        horizontalLayout->addWidget(lineEdit_value2);
        verticalLayout_3->addLayout(horizontalLayout);
        form->setWindowTitle(vorm::TranslatorManager::Get()->Translate(QStringLiteral("TrelBaseInteraction"),
                                                                       QStringLiteral("Form")));
        // Runs last because it finds the children by object name, so they must already exist and
        // be named.
        QMetaObject::connectSlotsByName(form);
    }

    // Equal minimum and maximum widths pin the field at 60, the figure UpdataFrom uses when it
    // works out the window width.
    static QLineEdit* NewValueField(QWidget* form, const QString& name) {
        auto* field = new QLineEdit(form);
        field->setObjectName(name);
        field->setMinimumSize(QSize(60, 0));
        field->setMaximumSize(QSize(60, 16777215));
        return field;
    }
};

// Qt::Window makes the form a window of its own even with a parent, while parentWidget() still
// returns that parent for eventFilter to use.
InteractiveForm::InteractiveForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_pUi(std::make_unique<Widgets>()) {
    m_pUi->SetupUi(this);
    InitForm();
}

// The child widgets and layouts go with the QWidget part; only the pointer table is ours.
InteractiveForm::~InteractiveForm() = default;

void InteractiveForm::InitForm() {
    setAttribute(Qt::WA_TranslucentBackground);
    installEventFilter(this);
    m_pUi->lineEdit_value->setValidator(PlainNumberValidator(new QDoubleValidator(this)));
    m_pUi->lineEdit_tip->setEnabled(false);
    hide();
}

void InteractiveForm::SetMode(EInputMode mode) { m_eMode = mode; }

InteractiveForm::EInputMode InteractiveForm::GetMode() { return m_eMode; }

void InteractiveForm::SetTipMsg(const QString& tip) {
    m_strTip = tip;
    m_pUi->lineEdit_tip->setText(tip);
    UpdataFrom();
}

// Fits the window to the tip text and the fields in use. For a tip 85 wide, w is 100, which gives
// 118 for the tip alone, 184 with one field and 250 with two; the height is always 60.
void InteractiveForm::UpdataFrom() {
    const double height = 60, margin = 9, spacing = 6, field = 60;
    const double w = QFontMetrics(font()).horizontalAdvance(m_pUi->lineEdit_tip->text()) + 15;
    switch (m_eMode) {
    case TipOnly:
        m_pUi->lineEdit_value->hide();
        m_pUi->lineEdit_value2->hide();
        setFixedSize(static_cast<int>(w + 2 * margin), static_cast<int>(height));
        break;
    case OneValue:
        m_pUi->lineEdit_value->show();
        m_pUi->lineEdit_value2->hide();
        setFixedSize(static_cast<int>(w + 2 * margin + spacing + field), static_cast<int>(height));
        break;
    case TwoValues:
        m_pUi->lineEdit_value->show();
        m_pUi->lineEdit_value2->show();
        setFixedSize(static_cast<int>(w + 2 * margin + 2 * spacing + 2 * field), static_cast<int>(height));
        break;
    // An unknown mode changes neither size, fields nor focus.
    default:
        return;
    }
    if (m_eMode != TipOnly) {
        m_pUi->lineEdit_value->setFocus();
        // Taking the focus clears a selection made now; select once the focus has moved.
        QTimer::singleShot(0, m_pUi->lineEdit_value, &QLineEdit::selectAll);
    }
}

// Always writes two decimals, whatever SetPrecision was given: 3.14159 appears as 3.14.
void InteractiveForm::SetValue(double value) { m_pUi->lineEdit_value->setText(QString::number(value, 'f', 2)); }

bool InteractiveForm::GetValue(double& value) {
    const QString text = m_pUi->lineEdit_value->text();
    if (text.isEmpty()) {
        value = 0;
        return false;
    }
    bool converts = false;
    value = text.toDouble(&converts);
    // Text beyond the range of a double converts to infinity: no answer, like an empty field.
    if (!std::isfinite(value)) {
        value = 0;
        return false;
    }
    // Text on the way to a number ("-", ".", "2e") reads as 0. Other text is no answer: the
    // validator lets some through ("-32e.6"), and none once SetValue wrote more decimals than
    // the precision allows, when the field stops checking what is typed after it ("5.00-1").
    if (!converts) {
        value = 0;
        return IsNumberBeingTyped(text);
    }
    return true;
}

void InteractiveForm::SetValue2Enable(bool enable) { m_pUi->lineEdit_value2->setEnabled(enable); }

void InteractiveForm::SetRange(double minimum, double maximum) {
    m_dMin = minimum;
    m_dMax = maximum;
    InstallValidator();
}

void InteractiveForm::SetPrecision(double precision) {
    m_dPrecision = precision;
    InstallValidator();
}

void InteractiveForm::InstallValidator() {
    const QValidator* old = m_pUi->lineEdit_value->validator();
    // Truncating a precision beyond the range of int would be undefined.
    const double precision = std::isnan(m_dPrecision) ? 0.0 : std::clamp(m_dPrecision, double(INT_MIN), double(INT_MAX));
    m_pUi->lineEdit_value->setValidator(
        PlainNumberValidator(new QDoubleValidator(m_dMin, m_dMax, static_cast<int>(precision), this)));
    // The form owns its validators; a replaced one is of no further use.
    if (old && old->parent() == this) delete old;
}

// Lets everything but key presses through. The three forwarded keys are sent synchronously, after
// the parent window has been activated; without a parent they are simply swallowed.
bool InteractiveForm::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Enter || key == Qt::Key_Return || key == Qt::Key_Escape) {
        if (QWidget* view = parentWidget()) {
            view->activateWindow();
            QCoreApplication::sendEvent(view, event);
        }
    }
    // Other keys stop here: the form is not a way into the view.
    return true;
}
