/*
 * Builds the widget that edits a property's value and carries the value both ways. The view calls
 * createEditor, which reads type, range, pattern and entries from the item's roles, and then
 * setEditorData to fill the editor. A change in the editor makes the delegate emit commitData, on
 * which the view calls setModelData and the model signals the change. Editors are filled with
 * their signals blocked, so that filling one is not taken for an edit.
 */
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

}  // namespace

PropertyDelegate::PropertyDelegate(QPropertyWidget* widget) : QStyledItemDelegate(widget), m_widget(widget) {
    // Notes the outgoing widget when focus enters the property widget from outside. Moves between
    // its own rows keep the earlier note, so Escape leaves the tree instead of going to the
    // previous row.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && now && m_widget->isAncestorOf(now) && old != m_widget && !m_widget->isAncestorOf(old)) m_returnFocus = old;
    });
}

bool PropertyDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const QPersistentModelIndex index = editor->property(kIndexProperty).value<QPersistentModelIndex>();
        // The index turns invalid once the row is removed; Escape then goes on to the base.
        if (index.isValid()) {
            // Back to the row's value first, so that leaving the editor commits nothing.
            setEditorData(editor, index);
            // The pointer is null when nothing was noted or when that widget has been destroyed.
            if (m_returnFocus) m_returnFocus->setFocus(Qt::OtherFocusReason);
            else editor->clearFocus();
            return true;
        }
    }
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Editors report Enter through their own signals. The base would queue a commit and close
        // with the bare editor pointer, which outlives an editor removed by a rebuild meanwhile.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QWidget* PropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const int type = index.data(TypeRole).toInt();
    const QVariantList range = index.data(RangeRole).toList();
    // RangeRole holds minimum, maximum and decimals; a row without a range gives an empty list.
    const bool hasRange = range.size() == 3;
    QWidget* editor = nullptr;
    // Emitting commitData needs a non-const delegate, while createEditor is const in its base.
    auto* self = const_cast<PropertyDelegate*>(this);
    if (type == QMetaType::Int) {
        auto* spin = new QSpinBox(parent);
        PlainNumbers(spin);
        spin->setKeyboardTracking(false);
        // Rounds inward so that the whole numbers stay inside the range: 0.5 to 3.7 becomes 1 to
        // 3. The range is set before the signals are connected, because clamping the initial 0
        // would otherwise be committed as an edit.
        if (hasRange) spin->setRange(static_cast<int>(std::ceil(range[0].toDouble())), static_cast<int>(std::floor(range[1].toDouble())));
        else spin->setRange(INT_MIN, INT_MAX);
        connect(spin, &QAbstractSpinBox::editingFinished, self, [self, spin] { emit self->commitData(spin); });
        // Without keyboard tracking this fires for steps only (arrows, wheel, Up and Down), which
        // the designer expects to see at once; typed text still waits for Enter or leaving.
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), self, [self, spin] { emit self->commitData(spin); });
        editor = spin;
    } else if (type == QMetaType::Double) {
        auto* spin = new QDoubleSpinBox(parent);
        PlainNumbers(spin);
        spin->setKeyboardTracking(false);
        // The spin box rounds its bounds and value to this many decimals, so they are set before
        // the range.
        spin->setDecimals(hasRange ? range[2].toInt() : 3);
        if (hasRange) spin->setRange(range[0].toDouble(), range[1].toDouble());
        else spin->setRange(-kDoubleLimit, kDoubleLimit);
        connect(spin, &QAbstractSpinBox::editingFinished, self, [self, spin] { emit self->commitData(spin); });
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), self, [self, spin] { emit self->commitData(spin); });
        editor = spin;
    } else if (type == QPropertyWidget::GetEnumType()) {
        auto* combo = new QComboBox(parent);
        // Added before the signal is connected, because the first entry put into an empty combo
        // box becomes the current one.
        combo->addItems(index.data(EntriesRole).toStringList());
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), self, [self, combo] { emit self->commitData(combo); });
        editor = combo;
    } else if (type == QMetaType::Bool) {
        auto* check = new QCheckBox(parent);
        // The editor lies over a cell that still paints its value; the fill keeps that text from
        // showing through.
        check->setAutoFillBackground(true);
        connect(check, &QCheckBox::toggled, self, [self, check] { emit self->commitData(check); });
        editor = check;
    } else {
        // Starts without a parent because its place depends on the type: directly in the view for
        // plain text, otherwise in a box beside the editor button.
        auto* line = new QLineEdit;
        const QString pattern = index.data(PatternRole).toString();
        if (!pattern.isEmpty()) {
            // A pattern takes precedence over a range in a text field.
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
            // The click carries the row's number, which EditorButtonClicked checks against the
            // rows present at that time.
            const int row = index.data(RowRole).toInt();
            QPropertyWidget* widget = m_widget;
            connect(more, &QToolButton::clicked, widget, [widget, row] { widget->EditorButtonClicked(row); });
            editor = box;
        }
        // The view knows the editor it was given, so a boxed line has to report its box.
        connect(line, &QLineEdit::editingFinished, self, [self, editor] { emit self->commitData(editor); });
    }
    editor->setEnabled(!index.data(DisabledRole).toBool());
    // A persistent index follows its row when others are inserted before it.
    editor->setProperty(kIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

void PropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant v = index.data(Qt::EditRole);
    const QSignalBlocker block(editor);
    // Spin boxes are tested before LineOf, which would find the line edit inside them.
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) spin->setValue(v.toInt());
    else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor)) dspin->setValue(v.toDouble());
    else if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setCurrentIndex(v.toInt() < combo->count() ? v.toInt() : -1);
    else if (auto* check = qobject_cast<QCheckBox*>(editor)) check->setChecked(v.toBool());
    else if (QLineEdit* line = LineOf(editor)) {
        // Blocking the box does not block the line inside it.
        const QSignalBlocker blockLine(line);
        line->setText(v.toString());
    }
}

void PropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    QVariant v;
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) v = spin->value();
    else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor)) v = dspin->value();
    else if (auto* combo = qobject_cast<QComboBox*>(editor)) v = combo->currentIndex();
    else if (auto* check = qobject_cast<QCheckBox*>(editor)) v = check->isChecked();
    else if (QLineEdit* line = LineOf(editor)) {
        // Text the validator does not accept stays out of the model, which keeps its last value.
        if (!line->hasAcceptableInput()) return;
        v = line->text();
    }
    if (v.isValid()) model->setData(index, v, Qt::EditRole);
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
