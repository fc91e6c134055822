/*
 * Shows one element as rows of a two-column table that is rebuilt from nothing each time. The
 * setters for document, element id, selection count and handler store their value and call
 * Refresh, which looks the element up by its id and appends rows through AddRow, so no element
 * pointer is kept between calls. An edited value goes the other way, from the table's itemChanged
 * signal through OnItemChanged to the handler. m_filling separates the two directions.
 */
#include "PropertyPanel.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "RoadDescription.h"
#include "vorm/CategoryNames.h"
#include "vorm/Document.h"

namespace trelhost {

PropertyPanel::PropertyPanel(vorm::IDocument* document, QWidget* parent)
    : QWidget(parent), m_document(document), m_table(new QTableWidget(0, 2, this)) {
    setObjectName(QStringLiteral("PropertyPanel"));
    m_table->setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setAlternatingRowColors(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_table);
    connect(m_table, &QTableWidget::itemChanged, this, &PropertyPanel::OnItemChanged);
    Refresh();
}

void PropertyPanel::changeEvent(QEvent* event) {
    // Row names and category names come from the translator.
    if (event->type() == QEvent::LanguageChange) {
        // Refresh rebuilds only the rows, so the header texts need their own translation here.
        m_table->setHorizontalHeaderLabels({tr("Property"), tr("Value")});
        Refresh();
    }
    QWidget::changeEvent(event);
}

void PropertyPanel::SetDocument(vorm::IDocument* document) {
    // The panel keeps this pointer without owning it, and later refreshes call through it. The id
    // stays as it was and is looked up in the new document.
    m_document = document;
    Refresh();
}

void PropertyPanel::SetElementId(const vorm::ElementId& id) {
    m_id = id;
    Refresh();
}

void PropertyPanel::SetSelectedCount(int count) {
    // Only an unchanged count skips the rebuild; setting the same element id again does refresh,
    // which picks up changed data.
    if (count == m_selectedCount) return;
    m_selectedCount = count;
    Refresh();
}

void PropertyPanel::SetPanelEnabled(bool enabled) { setEnabled(enabled); }

void PropertyPanel::SetPropertyPanelEventHandler(vorm::IPropertyPanelEventHandler* handler) {
    m_handler = handler;
    // Whether the name can be edited depends on having a handler, so the rows are built again.
    Refresh();
}

void PropertyPanel::AddRow(const QString& property, const QString& value, bool editable) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* key = new QTableWidgetItem(property);
    key->setFlags(Qt::ItemIsEnabled);
    auto* val = new QTableWidgetItem(value);
    // A narrow dock cuts long values; the tool tip says them whole.
    val->setToolTip(value);
    val->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::ItemIsEnabled);
    m_table->setItem(row, 0, key);
    m_table->setItem(row, 1, val);
}

void PropertyPanel::Refresh() {
    // Counts every rebuild, the constructor's included, so it is already 1 on a new panel.
    ++m_refreshes;
    // Setting items emits itemChanged; without this flag, filling in the name would reach the
    // handler as a user's edit.
    m_filling = true;
    m_table->setRowCount(0);
    // An id the document does not find is treated like no id: a count of 3 then shows "3
    // elements", a count of 0 or 1 "none".
    const vorm::IElement* e = m_document && m_id.IsValid() ? m_document->GetElement(m_id) : nullptr;
    if (!e) {
        AddRow(tr("Selection"), m_selectedCount > 1 ? tr("%1 elements").arg(m_selectedCount) : tr("none"));
    } else {
        const vorm::IElementBasicInformation* info = e->GetBasicInformation();
        AddRow(tr("Id"), QString::number(m_id.AsInt64()));
        AddRow(tr("Category"), info ? QString::fromStdWString(vorm::CategoryNames::OfElement(e)) : QString());
        // Edits go to whoever handles the panel's events; with no handler the name is read-only.
        AddRow(tr("Name"), info ? QString::fromStdWString(info->GetName()) : QString(), m_handler != nullptr);
        // A road's part says which road, band and stakes it is, not which class shows it.
        for (const auto& row : RoadDescription::Rows(*e)) AddRow(row.first, row.second);
        if (const vorm::IGraphicsElementShape* shape = e->GetElementShape()) {
            const vorm::Box2d b = shape->GetBounds();
            AddRow(tr("Nodes"), QString::number(shape->GetChildCount()));
            // An empty box has no corners to show, so both rows are left out. Otherwise three
            // decimals are kept: 12.5 reads 12.500.
            if (!b.IsEmpty()) {
                AddRow(tr("Min X, Y"), QStringLiteral("%1, %2").arg(b.minX, 0, 'f', 3).arg(b.minY, 0, 'f', 3));
                AddRow(tr("Max X, Y"), QStringLiteral("%1, %2").arg(b.maxX, 0, 'f', 3).arg(b.maxY, 0, 'f', 3));
            }
            AddRow(tr("Selectable"), shape->IsSelectable() ? tr("yes") : tr("no"));
        }
        AddRow(tr("Protected"), e->IsDeletionProtected() ? tr("yes") : tr("no"));
    }
    m_table->resizeColumnToContents(0);
    m_filling = false;
}

QString PropertyPanel::ValueOf(const QString& property) const {
    // Compares with the translated names on show, so the caller's text must be in the current
    // language; the first match wins.
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (m_table->item(r, 0)->text() == property) return m_table->item(r, 1)->text();
    return QString();
}

void PropertyPanel::OnItemChanged(QTableWidgetItem* item) {
    if (m_filling || !m_handler || item->column() != 1) return;
    // The name is the one editable row; handlers get its untranslated key.
    m_handler->OnPropertyPanelEvent(L"Name", item->text().toStdWString());
}

}  // namespace trelhost
