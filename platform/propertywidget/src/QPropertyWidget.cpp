/*
 * Shows named, typed properties as rows of a tree, with a value editor and, where the options ask
 * for them, a lock toggle and buttons. AddProperty copies the options into a Row and into model
 * roles, from which the delegate builds an editor. An edit returns through the model's itemChanged
 * signal to OnItemChanged, which updates the Row and then calls a hook with the property id. A
 * row's position in m_rows ties the parts together: it is stored in the value cell and captured by
 * the button handlers, and holds until Reset. A group must exist before rows or subgroups are
 * added to it.
 */
#include "trel/QPropertyWidget.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMetaObject>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "PropertyDelegate.h"
#include "trel/ItemButtonOption.h"
#include "trel/ItemValidateOption.h"

namespace trel {
namespace {

// AddProperty lists its cells in this order. ColumnCount stays last, since it sizes the model and
// sets how many blank cells a group row gets.
enum Column { NameColumn = 0, ValueColumn, LockColumn, ButtonColumn, ColumnCount };

// One listener serves all widgets, and setting another replaces it. The function-local static is
// constructed on first use, so it does not depend on static initialisation order.
std::function<void(QPropertyWidget*)>& RowsChangedListener() {
    static std::function<void(QPropertyWidget*)> s_listener;
    return s_listener;
}

// A padlock, open or shut, so the toggle needs no image files.
QIcon LockIcon() {
    QIcon icon;
    // Both drawings go into one icon under the Off and On states, so a checkable button swaps them
    // by itself when toggled.
    for (bool shut : {false, true}) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(60, 60, 60), 1.6));
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 from 0 is the upper half of
        // the ellipse. The open shackle sits 2 pixels higher and lacks its left leg.
        p.drawArc(QRectF(4.5, shut ? 1.5 : -0.5, 7, 9), 0, 180 * 16);
        if (shut) p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
        p.drawLine(QPointF(11.5, shut ? 6 : 4), QPointF(11.5, 8));
        p.fillRect(QRectF(3, 8, 10, 7), shut ? QColor(200, 140, 30) : QColor(150, 150, 150));
        icon.addPixmap(pm, QIcon::Normal, shut ? QIcon::On : QIcon::Off);
    }
    return icon;
}

}  // namespace

// A row keeps copies of what its options said: the options belong to the caller, who may
// replace or destroy them while the row is still on screen.
struct QPropertyWidget::Row {
    PropertyRowInfo info;
    QStringList entries;
    // Persistent, so it keeps following the cell when other rows are inserted, and becomes invalid
    // once the cell is removed.
    QPersistentModelIndex valueIndex;
    // Null when the property cannot be locked. The view owns the button, the row only points at
    // it.
    QToolButton* lock = nullptr;
    // In option order, hidden buttons included. They share one parent box, whose size hint
    // FitColumns reads.
    std::vector<QToolButton*> buttons;
};

// An empty type whose only use is its meta-type id, which marks a property as an enum without
// clashing with the id of a real value type.
struct EnumPropertyTag {};

}  // namespace trel

Q_DECLARE_METATYPE(trel::EnumPropertyTag)

namespace trel {

QPropertyWidget::QPropertyWidget(QWidget* parent)
    : QFrame(parent), m_layout(new QVBoxLayout(this)), m_tree(new QTreeView(this)), m_model(new QStandardItemModel(0, ColumnCount, this)),
      m_delegate(new PropertyDelegate(this)) {
    setFrameShape(QFrame::StyledPanel);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    m_tree->setObjectName(QStringLiteral("propertyTree"));
    m_tree->setModel(m_model);
    m_tree->setItemDelegate(m_delegate);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    // Editors are opened by AddProperty and stay open, so no click or key has to start editing.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setIndentation(12);
    m_tree->header()->setStretchLastSection(false);
    // Lets the lock and button columns shrink to nothing when no row uses them.
    m_tree->header()->setMinimumSectionSize(0);
    // FitColumns sets every width itself; a stretching or user-sized section would work against
    // its sums.
    m_tree->header()->setSectionResizeMode(QHeaderView::Fixed);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Below this a name and a spin box no longer fit side by side.
    m_tree->setMinimumWidth(200);
    // The viewport is watched rather than the tree because its width also changes when the
    // vertical scroll bar comes or goes.
    m_tree->viewport()->installEventFilter(this);
    m_layout->addWidget(m_tree);
    connect(m_model, &QStandardItemModel::itemChanged, this, &QPropertyWidget::OnItemChanged);
}

QPropertyWidget::~QPropertyWidget() {
    // Editors must not report into a half-destroyed widget.
    disconnect(m_model, nullptr, this, nullptr);
}

// The id is assigned at run time, so compare with this call; it cannot be a case label.
int QPropertyWidget::GetEnumType() { return qMetaTypeId<EnumPropertyTag>(); }

void QPropertyWidget::SetRowsChangedListener(std::function<void(QPropertyWidget*)> listener) {
    RowsChangedListener() = std::move(listener);
}

// Coalesces changes: adding fifty rows in one go queues one call and gives one signal. The queued
// call is tied to this widget, so Qt drops it if the widget is destroyed first.
void QPropertyWidget::ScheduleRowsChanged() {
    if (m_notifyPending) return;
    m_notifyPending = true;
    // Once per batch of changes, after the caller has finished building.
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before the signal, so rows changed by a slot or the listener schedule a new
        // notification instead of being lost.
        m_notifyPending = false;
        FitColumns();
        emit rowsChanged();
        if (RowsChangedListener()) RowsChangedListener()(this);
    }, Qt::QueuedConnection);
}

bool QPropertyWidget::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed; the base class still decides whether it goes on to the viewport.
    if (watched == m_tree->viewport() && event->type() == QEvent::Resize) FitColumns();
    return QFrame::eventFilter(watched, event);
}

// Names take what they need up to a little over half the width, the lock and the row buttons
// what theirs need, and the value editors the rest.
void QPropertyWidget::FitColumns() {
    const int width = m_tree->viewport()->width();
    int lock = 0, buttons = 0;
    for (const auto& r : m_rows) {
        if (r->lock) lock = PropertyDelegate::kRowHeight;
        if (QWidget* box = r->buttons.empty() ? nullptr : r->buttons.front()->parentWidget())
            buttons = std::max(buttons, box->sizeHint().width());
    }
    int wanted = 0;
    for (const auto& r : m_rows) {
        // Top-level rows sit one indentation in (the groups' decoration), grouped rows two.
        const int depth = r->info.groupId == -1 ? 1 : 2;
        // A grouped name 80 pixels wide, at an indentation of 12, asks for 80 + 24 + 12 = 116.
        wanted = std::max(wanted, m_tree->fontMetrics().horizontalAdvance(r->info.name) + m_tree->indentation() * depth + 12);
    }
    // With a viewport of 300 the cap is 300 * 11 / 20 = 165, so a wanted 116 is granted in full
    // and a wanted 200 is cut to 165.
    const int name = std::min(wanted, width * 11 / 20);
    QHeaderView* header = m_tree->header();
    header->resizeSection(NameColumn, name);
    header->resizeSection(LockColumn, lock);
    header->resizeSection(ButtonColumn, buttons);
    // The rest of the width: 300 - 116 - 22 - 0 leaves 162. In a very narrow viewport the
    // difference can be negative, hence the floor of 0.
    header->resizeSection(ValueColumn, std::max(0, width - name - lock - buttons));
}

// Row positions and group ids start over, so ones kept from before a reset may name something else
// afterwards. The group list points at items the model has just deleted, so it must be emptied
// here too.
void QPropertyWidget::Reset() {
    // Editors go with deleteLater, so a reset from inside an editor's own report is safe.
    m_model->removeRows(0, m_model->rowCount());
    m_rows.clear();
    m_groups.clear();
    m_nextGroupId = 1;
    ScheduleRowsChanged();
}

// A parent of -1 means the top level. An unknown parent adds nothing and returns 0, which is never
// a group's id because ids start at 1.
int QPropertyWidget::AddPropertyGroup(int parentGroupId, const QString& name, const QString& caption) {
    QStandardItem* parent = m_model->invisibleRootItem();
    if (parentGroupId != -1) {
        auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.id == parentGroupId; });
        if (it == m_groups.end()) return 0;
        parent = it->item;
    }
    // The caption is only what is shown; lookup by FindPropertyIdGroupByName goes by the name.
    auto* item = new QStandardItem(caption.isEmpty() ? name : caption);
    item->setEditable(false);
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    QList<QStandardItem*> cells{item};
    for (int c = 1; c < ColumnCount; ++c) {
        auto* blank = new QStandardItem;
        blank->setEditable(false);
        cells << blank;
    }
    parent->appendRow(cells);
    // Must follow appendRow: until then the item has no row in the model to span or expand.
    m_tree->setFirstColumnSpanned(item->row(), parent->index(), true);
    m_tree->expand(item->index());
    const int id = m_nextGroupId++;
    m_groups.push_back({id, name, item});
    ScheduleRowsChanged();
    return id;
}

// Of groups with the same name the first one added is found; 0 means there is none.
int QPropertyWidget::FindPropertyIdGroupByName(const QString& name) const {
    for (const Group& g : m_groups)
        if (g.name == name) return g.id;
    return 0;
}

// A groupId of -1 puts the row at the top level; an unknown one returns false before anything is
// changed. Neither propertyId nor name is checked for duplicates.
bool QPropertyWidget::AddProperty(int groupId, int propertyId, const QString& name, const QString& text, int type,
                                  const QVariant& value, const QtPropertyData& data) {
    QStandardItem* parent = m_model->invisibleRootItem();
    if (groupId != -1) {
        auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.id == groupId; });
        if (it == m_groups.end()) return false;
        parent = it->item;
    }
    auto row = std::make_unique<Row>();
    PropertyRowInfo& info = row->info;
    info.propertyId = propertyId;
    info.groupId = groupId;
    info.name = name;
    info.text = text;
    info.type = type;
    info.value = value;
    info.canLock = data.CanLock();
    // A locked flag without the right to lock is dropped, so a row never counts as locked without
    // a toggle to release it.
    info.locked = data.CanLock() && data.IsLocked();
    info.disabled = data.IsDisabled();
    if (type == GetEnumType()) row->entries = data.GetExtraValue().toStringList();
    // The position this row will have after the push_back below. Nothing may be added to m_rows in
    // between, or the value cell and the button handlers would refer to another row.
    const int rowIndex = static_cast<int>(m_rows.size());

    auto* nameItem = new QStandardItem(name);
    nameItem->setEditable(false);
    nameItem->setToolTip(text);
    auto* valueItem = new QStandardItem;
    valueItem->setEditable(false);
    valueItem->setData(type, TypeRole);
    valueItem->setData(rowIndex, RowRole);
    valueItem->setData(info.disabled, DisabledRole);
    valueItem->setData(row->entries, EntriesRole);
    if (const ItemValidateOption* v = data.GetValidateOption()) {
        // The order in the list is minimum, maximum, decimals; whoever reads RangeRole depends on
        // it.
        if (v->HasRange()) valueItem->setData(QVariantList{v->GetMinimum(), v->GetMaximum(), v->GetDecimals()}, RangeRole);
        if (!v->GetPattern().isEmpty()) valueItem->setData(v->GetPattern(), PatternRole);
    }
    valueItem->setData(value, Qt::EditRole);
    auto* lockItem = new QStandardItem;
    lockItem->setEditable(false);
    auto* buttonItem = new QStandardItem;
    buttonItem->setEditable(false);
    // An itemChanged raised while the row is being appended is not a user's edit, and
    // OnItemChanged ignores it while this is set.
    m_building = true;
    parent->appendRow({nameItem, valueItem, lockItem, buttonItem});
    m_building = false;
    // An item has a valid index only once it is in the model, so this cannot move above appendRow.
    row->valueIndex = valueItem->index();
    // The type, range and other roles have to be set by now, because the delegate creates the
    // editor from this index.
    m_tree->openPersistentEditor(valueItem->index());

    if (info.canLock) {
        auto* lock = new QToolButton;
        lock->setObjectName(QStringLiteral("lockButton"));
        lock->setCheckable(true);
        // Set before the signal is connected, so the initial state is not reported as a change.
        lock->setChecked(info.locked);
        lock->setIcon(LockIcon());
        lock->setAutoRaise(true);
        lock->setEnabled(!info.disabled);
        connect(lock, &QToolButton::toggled, this, [this, rowIndex](bool on) {
            // The button may outlive its row for a moment after a Reset, so the position is
            // checked again before use.
            if (rowIndex >= GetRowCount()) return;
            Row& r = *m_rows[static_cast<size_t>(rowIndex)];
            r.info.locked = on;
            // Copied first, because the hook may reset the widget and destroy the row that r
            // refers to.
            const int id = r.info.propertyId, group = r.info.groupId;
            OnPropertyLockStateChanged(id, on ? 1 : 0, group);
        });
        m_tree->setIndexWidget(lockItem->index(), lock);
        row->lock = lock;
    }
    if (const ItemButtonOption* option = data.GetButtonOption(); option && option->GetCount() > 0) {
        auto* box = new QWidget;
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        for (int i = 0; i < option->GetCount(); ++i) {
            auto* b = new QToolButton(box);
            b->setObjectName(QStringLiteral("itemButton%1").arg(i));
            if (const QIcon* icon = option->GetIcon(i)) b->setIcon(*icon);
            b->setText(option->GetCaption(i));
            b->setToolButtonStyle(option->GetCaption(i).isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
            b->setStyleSheet(option->GetStyleSheet(i));
            b->setVisible(option->IsVisible(i));
            b->setEnabled(option->IsEnable(i) && !info.disabled);
            b->setAutoRaise(true);
            layout->addWidget(b);
            connect(b, &QToolButton::clicked, this, [this, rowIndex, i] {
                if (rowIndex >= GetRowCount()) return;
                const int id = m_rows[static_cast<size_t>(rowIndex)]->info.propertyId;
                OnPropertyItemButtonClicked(id, i);
            });
            // Hidden buttons are kept too, so a position here equals the option's index, which is
            // also what the click handler passes on.
            row->buttons.push_back(b);
        }
        m_tree->setIndexWidget(buttonItem->index(), box);
        info.buttonCount = option->GetCount();
    }
    // Needs the type, value and entries filled in above.
    info.displayText = DisplayText(*row);
    m_rows.push_back(std::move(row));
    // The row's lock and buttons need their columns at once, not when the event loop next runs.
    FitColumns();
    ScheduleRowsChanged();
    return true;
}

// An enum value is an index into the entries: with entries A and B, 1 gives B, while 5 is out of
// range and shows as the number 5.
QString QPropertyWidget::DisplayText(const Row& row) {
    const PropertyRowInfo& info = row.info;
    if (info.type == QMetaType::Bool) return info.value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (info.type == GetEnumType()) {
        const int i = info.value.toInt();
        return i >= 0 && i < row.entries.size() ? row.entries[i] : info.value.toString();
    }
    // Twelve significant digits hide binary rounding noise: 0.1 + 0.2 reads as 0.3.
    if (info.type == QMetaType::Double) return QString::number(info.value.toDouble(), 'g', 12);
    return info.value.toString();
}

void QPropertyWidget::OnItemChanged(QStandardItem* item) {
    if (m_building || item->column() != ValueColumn) return;
    const int rowIndex = item->data(RowRole).toInt();
    if (rowIndex < 0 || rowIndex >= GetRowCount()) return;
    Row& row = *m_rows[static_cast<size_t>(rowIndex)];
    // The stored index must match the changed cell, which rules out a cell whose role names a row
    // it does not belong to. Disabled rows do not report.
    if (row.valueIndex != item->index() || row.info.disabled) return;
    const QVariant value = item->data(Qt::EditRole);
    // itemChanged also fires for other roles, and an editor may commit an unchanged value; neither
    // should reach the hook.
    if (value == row.info.value) return;
    row.info.value = value;
    row.info.displayText = DisplayText(row);
    // The hook may rebuild or close the widget: nothing of the row is used after it.
    const int id = row.info.propertyId;
    OnPropertyValueChanged(id, value);
}

void QPropertyWidget::EditorButtonClicked(int rowIndex) {
    if (rowIndex < 0 || rowIndex >= GetRowCount()) return;
    const int id = m_rows[static_cast<size_t>(rowIndex)]->info.propertyId;
    OnItemEditorButtonClicked(id);
}

// The exact value is kept in m_treeHeight, while the tree gets whole pixels: 120.6 becomes 121,
// and a negative height becomes 0.
void QPropertyWidget::SetTreeWidgetHeight(double height) {
    m_treeHeight = height;
    // The least the tree takes; a taller dock gives it the rest.
    m_tree->setMinimumHeight(qMax(0, qRound(height)));
}

// Returns copies, which stay usable after the widget is reset.
std::vector<PropertyRowInfo> QPropertyWidget::GetRows() const {
    std::vector<PropertyRowInfo> out;
    for (const auto& r : m_rows) out.push_back(r->info);
    return out;
}

// The first row with exactly this name, or -1.
int QPropertyWidget::FindRow(const QString& name) const {
    for (int i = 0; i < GetRowCount(); ++i)
        if (m_rows[static_cast<size_t>(i)]->info.name == name) return i;
    return -1;
}

QWidget* QPropertyWidget::GetRowEditor(int row) const {
    if (row < 0 || row >= GetRowCount()) return nullptr;
    // For a cell with an open persistent editor, indexWidget returns that editor.
    return m_tree->indexWidget(m_rows[static_cast<size_t>(row)]->valueIndex);
}

bool QPropertyWidget::FocusRowEditor(int row) {
    QWidget* editor = GetRowEditor(row);
    // False tells FocusNextEditor to try the next row.
    if (!editor || !editor->isEnabled() || editor->focusPolicy() == Qt::NoFocus) return false;
    m_tree->scrollTo(m_rows[static_cast<size_t>(row)]->valueIndex);
    // A floating dock is a window of its own: it becomes the active one, as a click would make it.
    if (editor->window() != QApplication::activeWindow()) editor->activateWindow();
    // The Tab reason makes line edits select their text, so typing replaces the value.
    editor->setFocus(Qt::TabFocusReason);
    return true;
}

bool QPropertyWidget::FocusNextEditor(int row, bool forward) {
    const int count = GetRowCount();
    for (int step = 1; step <= count; ++step) {
        // Adding count before the second remainder keeps the result positive: with 5 rows, going
        // back from row 0 gives -1, then 4. The last step comes round to the starting row itself,
        // and with no rows the loop never divides by zero.
        const int candidate = ((row + (forward ? step : -step)) % count + count) % count;
        if (FocusRowEditor(candidate)) return true;
    }
    return false;
}

bool QPropertyWidget::FocusFirstEditor(bool last) {
    // Starts one step before the target and lets the wrap reach it: with 4 rows, forward from 3
    // tries 0 first, and backward from 0 tries 3 first. Rows that cannot take the keyboard are
    // passed over.
    return FocusNextEditor(last ? 0 : GetRowCount() - 1, !last);
}

QAbstractButton* QPropertyWidget::GetRowLockButton(int row) const {
    return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)]->lock : nullptr;
}

// The index counts hidden buttons as well; null when either number is out of range.
QAbstractButton* QPropertyWidget::GetRowItemButton(int row, int index) const {
    if (row < 0 || row >= GetRowCount()) return nullptr;
    const auto& b = m_rows[static_cast<size_t>(row)]->buttons;
    return index >= 0 && index < static_cast<int>(b.size()) ? b[static_cast<size_t>(index)] : nullptr;
}

// These hooks are empty, and the row's stored value or lock state is already updated when one is
// called, so GetRows agrees with the arguments. The lock hook takes the id, then 1 or 0, then the
// group.
void QPropertyWidget::OnPropertyValueChanged(int, const QVariant&) {}
void QPropertyWidget::OnPropertyLockStateChanged(int, int, int) {}
void QPropertyWidget::OnPropertyItemButtonClicked(int, int) {}
void QPropertyWidget::OnToolButtonClicked(int) {}
void QPropertyWidget::OnItemBindButtonClicked(int) {}
void QPropertyWidget::OnItemEditorButtonClicked(int) {}

}  // namespace trel
