/*
 * Fills a two-column tree with one row per element category in the document and passes ticks on to
 * the shared category styles. Rebuild makes the rows; the constructor, a language change and the
 * document's change listener lead to it, the last through a zero timer. Each row carries its index
 * into m_listed, which takes the itemChanged handler and SetCategoryShown from a row back to its
 * category.
 */
#include "CategoryPanel.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <map>
#include <vector>

#include "vorm/CategoryNames.h"
#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Ui.h"

namespace trelhost {
namespace {

// A style with a visible fill gets a framed box, one with a fully transparent fill a line at mid
// height. The box spans 1 to 14 by 1 to 10, which leaves the 1.5 wide pen room inside the 16 by 12
// pixmap.
QIcon Swatch(const vorm::CategoryStyle& style) {
    QPixmap pm(16, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(style.pen, 1.5));
    p.setBrush(style.fill.alpha() > 0 ? QBrush(style.fill) : QBrush(Qt::NoBrush));
    if (style.fill.alpha() > 0) p.drawRect(1, 1, 13, 9);
    else p.drawLine(1, 6, 14, 6);
    return QIcon(pm);
}

}  // namespace

CategoryPanel::CategoryPanel(vorm::IDocument* document, QWidget* parent) : QTreeWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("CategoryPanel"));
    setColumnCount(2);
    setHeaderLabels({tr("Category"), tr("Elements")});
    setRootIsDecorated(false);
    header()->setStretchLastSection(false);
    // The count and its header always whole; names take the rest, cut with an ellipsis in a
    // narrow dock (their tool tips say them whole).
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    setTextElideMode(Qt::ElideRight);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // itemChanged reports any data change, icons and tool tips included, so without m_filling
        // the rows Rebuild fills would act as ticks by the user.
        if (m_filling || column != 0) return;
        const int index = item->data(0, Qt::UserRole).toInt();
        if (index < 0 || index >= static_cast<int>(m_listed.size())) return;
        const bool shown = item->checkState(0) == Qt::Checked;
        vorm::CategoryStyles::SetVisible(m_listed[index], shown);
        if (vorm::IUiView* view = vorm::UiDocumentViewUtils::GetCurrentUiView()) view->RefreshDisplay(false);
        emit categoryToggled(QString::fromStdWString(m_listed[index].GetName()), shown);
    });
    if (m_document) {
        // Loading adds elements one by one; rebuild once when it is done.
        m_listener = m_document->AddChangeListener([this] {
            // Adding 500 elements in one go gives one Rebuild once the event loop runs again: the
            // first change schedules it, the other 499 return here.
            if (m_scheduled) return;
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] { Rebuild(); });
        });
    }
    Rebuild();
}

CategoryPanel::~CategoryPanel() {
    // The listener captures this, so it must be gone before the panel is; the document has to
    // outlive the panel.
    if (m_document) m_document->RemoveChangeListener(m_listener);
}

int CategoryPanel::PreferredWidth() const {
    int widest = fontMetrics().horizontalAdvance(QStringLiteral("Terrain contour 0000"));
    for (int i = 0; i < topLevelItemCount(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(topLevelItem(i)->text(0)));
    // Check box, swatch, the count column (as wide as its header) and the frame.
    const int count = std::max(fontMetrics().horizontalAdvance(QStringLiteral("00000")),
                               header()->fontMetrics().horizontalAdvance(headerItem()->text(1)) + 16);
    // A widest name of 150 and a count column of 66 give 150 + 16 + 20 + 66 + 48 = 300. Past 480
    // the names are elided instead.
    return std::min(widest + 16 + 20 + count + 48, 480);
}

bool CategoryPanel::SetCategoryShown(const QString& name, bool shown) {
    const QString wanted = name.trimmed();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const int index = topLevelItem(i)->data(0, Qt::UserRole).toInt();
        const vorm::UniIdentity& c = m_listed[static_cast<size_t>(index)];
        const bool match = topLevelItem(i)->text(0).compare(wanted, Qt::CaseInsensitive) == 0 ||
                           QString::fromStdWString(c.GetName()).compare(wanted, Qt::CaseInsensitive) == 0 ||
                           QString::fromStdWString(vorm::CategoryNames::SourceOf(c)) == wanted;
        if (match) {
            // The itemChanged handler does the hiding, the refresh and the signal. A row already
            // in the wanted state emits nothing, yet counts as found.
            topLevelItem(i)->setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    }
    return false;
}

void CategoryPanel::changeEvent(QEvent* event) {
    // Names come from the translator: a language installed later shows at once.
    if (event->type() == QEvent::LanguageChange) {
        setHeaderLabels({tr("Category"), tr("Elements")});
        Rebuild();
    }
    QTreeWidget::changeEvent(event);
}

void CategoryPanel::Rebuild() {
    // Lowered before the early return, so a later change can schedule again.
    m_scheduled = false;
    m_filling = true;
    clear();
    m_listed.clear();
    if (!m_document) {
        m_filling = false;
        return;
    }
    struct Entry {
        vorm::UniIdentity category;
        int count = 0;
    };
    std::map<vorm::UniIdentity, Entry> byCategory;
    for (const vorm::ElementId& id : m_document->GetElementIds()) {
        const vorm::IElement* e = m_document->GetElement(id);
        if (!e || !e->GetBasicInformation()) continue;
        const vorm::UniIdentity& c = e->GetBasicInformation()->GetCategoryUid();
        Entry& entry = byCategory[c];
        entry.category = c;
        ++entry.count;
    }
    std::vector<Entry> entries;
    for (const auto& kv : byCategory) entries.push_back(kv.second);
    // Top of the drawing first, as a layer list reads.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Categories of equal order keep the map's key order, so rows do not swap places between
        // rebuilds.
        return vorm::CategoryStyles::Find(a.category).order > vorm::CategoryStyles::Find(b.category).order;
    });
    for (const Entry& e : entries) {
        const QString name = e.category.GetName().empty() ? tr("(no category)") : QString::fromStdWString(vorm::CategoryNames::Of(e.category));
        auto* item = new QTreeWidgetItem(this, {name, QString::number(e.count)});
        const vorm::CategoryStyle style = vorm::CategoryStyles::Find(e.category);
        // The subscript inserts a null icon for a colour pair not met before; only then is a
        // swatch painted.
        QIcon& swatch = m_swatches[{style.pen.rgba(), style.fill.rgba()}];
        if (swatch.isNull()) swatch = Swatch(style);
        item->setIcon(0, swatch);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(0, tr("%1: %n element(s); untick to hide them", nullptr, e.count).arg(name));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, vorm::CategoryStyles::IsVisible(e.category) ? Qt::Checked : Qt::Unchecked);
        // The size before the push is the index this category is about to get, so the two lines
        // must stay in this order.
        item->setData(0, Qt::UserRole, static_cast<int>(m_listed.size()));
        m_listed.push_back(e.category);
    }
    m_filling = false;
}

}  // namespace trelhost
