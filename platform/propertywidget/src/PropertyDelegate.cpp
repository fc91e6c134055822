#include "PropertyDelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeView>
#include <climits>
#include <cmath>

#include "trel/QPropertyWidget.h"

namespace trel {
namespace {

// Bounds of a floating row without a range; the spin box's own default would stop at 99.99.
constexpr double kDoubleLimit = 1e12;
// Where an editor keeps the model index of its row.
const char* const kIndexProperty = "trelPropertyIndex";

// Numbers read and shown the same way everywhere, so typed and replayed input mean one thing.
void PlainNumbers(QWidget* w) { w->setLocale(QLocale::c()); }

// The editor is the line itself or a box around it; null when it holds no line.
QLineEdit* LineOf(QWidget* editor) {
    if (auto* l = qobject_cast<QLineEdit*>(editor)) return l;
    return editor->findChild<QLineEdit*>();
}

// Whether the designer changed what an editor holds since the row's value was put into it or
// last committed: typed into it, or stepped a spin box. Only such a change is an edit.
const char* const kEditedProperty = "trelEdited";
bool IsEdited(const QWidget* editor) { return editor->property(kEditedProperty).toBool(); }
void SetEdited(QWidget* editor, bool edited) { editor->setProperty(kEditedProperty, edited); }

QString ExactText(int v) { return QString::number(v); }
QString ExactText(double v) { return QLocale::c().toString(v, 'g', 15); }

// A spin box that shows the row's own value while the designer has not changed it, even where
// the box itself cannot hold it (more decimals than it takes, outside its range).
template <class Spin, class T>
class RowSpinBox final : public Spin {
public:
    explicit RowSpinBox(QWidget* parent) : Spin(parent) {
        PlainNumbers(this);
        this->setKeyboardTracking(false);
        QObject::connect(this->lineEdit(), &QLineEdit::textEdited, this, [this] { SetEdited(this, true); });
    }
    void SetRowValue(T value) {
        m_row = value;
        SetEdited(this, false);
        this->setValue(value);
        // setValue leaves the text alone when the bounded value did not change.
        this->lineEdit()->setText(this->textFromValue(this->value()));
    }

protected:
    void stepBy(int steps) override {
        SetEdited(this, true);
        Spin::stepBy(steps);
    }
    QString textFromValue(T value) const override {
        if (!IsEdited(this) && value == this->value() && value != m_row) return ExactText(m_row);
        return Spin::textFromValue(value);
    }

private:
    T m_row{};
};

using RowIntSpinBox = RowSpinBox<QSpinBox, int>;
using RowDoubleSpinBox = RowSpinBox<QDoubleSpinBox, double>;

// The editor a widget belongs to: itself, or the editor box around a row's text field.
QWidget* EditorOf(QObject* object) {
    for (auto* w = qobject_cast<QWidget*>(object); w; w = w->parentWidget()) {
        if (w->property(kIndexProperty).isValid()) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace

PropertyDelegate::PropertyDelegate(QPropertyWidget* widget) : QStyledItemDelegate(widget), m_widget(widget) {
    // Notes the outgoing widget when focus enters the property widget from outside. Moves between
    // its own rows keep the earlier note, so Escape leaves the tree instead of going to the
    // previous row.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && now && m_widget->isAncestorOf(now) && old != m_widget && !m_widget->isAncestorOf(old)) m_returnFocus = old;
    });
}

void PropertyDelegate::GiveKeyboardBack(QWidget* editor, QKeyEvent* forward) {
    QPointer<QWidget> target = m_returnFocus;
    if (!target) {
        editor->clearFocus();
        return;
    }
    target->setFocus(Qt::OtherFocusReason);
    // Once only: a key that came from another panel's editor is not sent back there.
    static bool s_forwarding = false;
    if (forward && !s_forwarding) {
        // The key goes on where the keyboard came from, as if it had been pressed there.
        QKeyEvent again(forward->type(), forward->key(), forward->modifiers(), forward->text(), forward->isAutoRepeat(),
                        static_cast<ushort>(forward->count()));
        s_forwarding = true;
        QApplication::sendEvent(target, &again);
        s_forwarding = false;
    }
}

bool PropertyDelegate::eventFilter(QObject* object, QEvent* event) {
    QWidget* editor = EditorOf(object);
    if (!editor) return false;
    const QPersistentModelIndex index = editor->property(kIndexProperty).value<QPersistentModelIndex>();
    if (event->type() == QEvent::Wheel && !editor->hasFocus() && !editor->isAncestorOf(QApplication::focusWidget())) {
        // The wheel edits only the editor that has the keyboard; over any other it scrolls the tree.
        QApplication::sendEvent(m_widget->GetTreeView()->viewport(), event);
        return true;
    }
    if (event->type() == QEvent::KeyPress && index.isValid()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool edited = IsEdited(editor);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        switch (key->key()) {
        case Qt::Key_Escape:
            if (edited) {
                // Back to the row's value first, so that leaving the editor commits nothing.
                setEditorData(editor, index);
                GiveKeyboardBack(editor, nullptr);
            } else {
                // Nothing typed to drop: Escape is for the work in progress, as in the view.
                GiveKeyboardBack(editor, key);
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Typed text is the editor's to take (its own signals commit it); otherwise Enter
            // reaches where the keyboard came from. The base would queue a commit and close
            // with the bare editor pointer, which outlives an editor removed by a rebuild meanwhile.
            if (edited) return false;
            GiveKeyboardBack(editor, key);
            return true;
        case Qt::Key_Space:
            // A number box takes no blanks: Space, like Enter, is for the work in progress.
            if (edited || !qobject_cast<QAbstractSpinBox*>(editor)) break;
            GiveKeyboardBack(editor, key);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            if (ctrl) return false;  // moves on past the panel, as elsewhere
            const int row = index.data(RowRole).toInt();
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            // The commit may rebuild the rows, or close the widget: the next editor is looked up afresh.
            const QPointer<QPropertyWidget> widget = m_widget;
            if (edited) {
                if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) spin->interpretText();
                emit commitData(editor);
            }
            if (widget) widget->FocusNextEditor(row, forward);
            return true;
        }
        default:
            break;
        }
    }
    // The base knows only the editors themselves, not the fields inside an editor box.
    if (object != editor) return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

QWidget* PropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const int type = index.data(TypeRole).toInt();
    const QVariantList range = index.data(RangeRole).toList();
    const bool hasRange = range.size() == 3;
    QWidget* editor = nullptr;
    auto* self = const_cast<PropertyDelegate*>(this);
    if (type == QMetaType::Int) {
        auto* spin = new RowIntSpinBox(parent);
        if (hasRange) spin->setRange(static_cast<int>(std::ceil(range[0].toDouble())), static_cast<int>(std::floor(range[1].toDouble())));
        else spin->setRange(INT_MIN, INT_MAX);
        connect(spin, &QAbstractSpinBox::editingFinished, self, [self, spin] { emit self->commitData(spin); });
        // Without keyboard tracking this fires for steps only (arrows, wheel, Up and Down), which
        // the designer expects to see at once; typed text still waits for Enter or leaving.
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), self, [self, spin] { emit self->commitData(spin); });
        editor = spin;
    } else if (type == QMetaType::Double) {
        auto* spin = new RowDoubleSpinBox(parent);
        spin->setDecimals(hasRange ? range[2].toInt() : 3);
        if (hasRange) spin->setRange(range[0].toDouble(), range[1].toDouble());
        else spin->setRange(-kDoubleLimit, kDoubleLimit);
        connect(spin, &QAbstractSpinBox::editingFinished, self, [self, spin] { emit self->commitData(spin); });
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), self, [self, spin] { emit self->commitData(spin); });
        editor = spin;
    } else if (type == QPropertyWidget::GetEnumType()) {
        auto* combo = new QComboBox(parent);
        combo->addItems(index.data(EntriesRole).toStringList());
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), self, [self, combo] { emit self->commitData(combo); });
        editor = combo;
    } else if (type == QMetaType::Bool) {
        auto* check = new QCheckBox(parent);
        check->setAutoFillBackground(true);
        connect(check, &QCheckBox::toggled, self, [self, check] { emit self->commitData(check); });
        editor = check;
    } else {
        auto* line = new QLineEdit;
        const QString pattern = index.data(PatternRole).toString();
        if (!pattern.isEmpty()) {
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
        } else if (hasRange) {
            auto* numbers = new QDoubleValidator(range[0].toDouble(), range[1].toDouble(), range[2].toInt(), line);
            numbers->setNotation(QDoubleValidator::StandardNotation);
            numbers->setLocale(QLocale::c());
            line->setValidator(numbers);
        }
        if (type == QMetaType::QString) {
            line->setParent(parent);
            editor = line;
        } else {
            // A text with a button that opens the row's own editor.
            auto* box = new QWidget(parent);
            box->setAutoFillBackground(true);
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(1);
            layout->addWidget(line, 1);
            auto* more = new QToolButton(box);
            more->setObjectName(QStringLiteral("editorButton"));
            more->setText(QStringLiteral("..."));
            layout->addWidget(more);
            const int row = index.data(RowRole).toInt();
            QPropertyWidget* widget = m_widget;
            connect(more, &QToolButton::clicked, widget, [widget, row] { widget->EditorButtonClicked(row); });
            editor = box;
        }
        connect(line, &QLineEdit::editingFinished, self, [self, editor] { emit self->commitData(editor); });
        connect(line, &QLineEdit::textEdited, editor, [editor] { SetEdited(editor, true); });
        if (line != editor) {
            // Keys and the wheel reach the field inside the box, not the box.
            editor->setFocusProxy(line);
            line->installEventFilter(self);
        }
    }
    // The wheel does not take the keyboard: only a click or Tab gives an editor the keyboard.
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->setEnabled(!index.data(DisabledRole).toBool());
    editor->setProperty(kIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

void PropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant v = index.data(Qt::EditRole);
    const QSignalBlocker block(editor);
    SetEdited(editor, false);
    if (auto* spin = dynamic_cast<RowIntSpinBox*>(editor)) spin->SetRowValue(v.toInt());
    else if (auto* dspin = dynamic_cast<RowDoubleSpinBox*>(editor)) dspin->SetRowValue(v.toDouble());
    else if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setCurrentIndex(v.toInt() < combo->count() ? v.toInt() : -1);
    else if (auto* check = qobject_cast<QCheckBox*>(editor)) check->setChecked(v.toBool());
    else if (QLineEdit* line = LineOf(editor)) {
        const QSignalBlocker blockLine(line);
        line->setText(v.toString());
    }
}

void PropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // Leaving an editor the designer did not change is no edit: the row keeps its own value,
    // which the editor may not be able to hold.
    const bool typed = qobject_cast<QAbstractSpinBox*>(editor) || LineOf(editor);
    if (typed && !IsEdited(editor)) return;
    // Without keyboard tracking a spin box reads what was typed only when it is left, which may
    // come after this commit (leaving the editor commits first): read it now.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
        const QSignalBlocker block(spin);
        spin->interpretText();
    }
    QVariant v;
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) v = spin->value();
    else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor)) v = dspin->value();
    else if (auto* combo = qobject_cast<QComboBox*>(editor)) v = combo->currentIndex();
    else if (auto* check = qobject_cast<QCheckBox*>(editor)) v = check->isChecked();
    else if (QLineEdit* line = LineOf(editor)) {
        if (!line->hasAcceptableInput()) return;
        v = line->text();
    }
    if (!v.isValid()) return;
    // What is committed is the row's value from here on; the model's report may rebuild the rows
    // and remove this editor (it goes later), so the mark is cleared first.
    SetEdited(editor, false);
    if (auto* spin = dynamic_cast<RowIntSpinBox*>(editor)) {
        const QSignalBlocker block(spin);
        spin->SetRowValue(v.toInt());
    } else if (auto* dspin = dynamic_cast<RowDoubleSpinBox*>(editor)) {
        const QSignalBlocker block(dspin);
        dspin->SetRowValue(v.toDouble());
    }
    model->setData(index, v, Qt::EditRole);
}

void PropertyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

QSize PropertyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // One fixed height suits the tree's uniform rows; FitColumns takes the same number as the
    // width of the lock column.
    s.setHeight(kRowHeight);
    return s;
}

}  // namespace trel
