#include "CategoryPanel.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <map>
#include <vector>

#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {
namespace {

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
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    if (m_document) {
        // Loading adds elements one by one; rebuild once when it is done.
        m_listener = m_document->AddChangeListener([this] {
            if (m_scheduled) return;
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] { Rebuild(); });
        });
    }
    Rebuild();
}

CategoryPanel::~CategoryPanel() {
    if (m_document) m_document->RemoveChangeListener(m_listener);
}

void CategoryPanel::Rebuild() {
    m_scheduled = false;
    clear();
    if (!m_document) return;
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
        return vorm::CategoryStyles::Find(a.category).order > vorm::CategoryStyles::Find(b.category).order;
    });
    for (const Entry& e : entries) {
        const QString name = e.category.GetName().empty() ? tr("(no category)") : QString::fromStdWString(e.category.GetName());
        auto* item = new QTreeWidgetItem(this, {name, QString::number(e.count)});
        item->setIcon(0, Swatch(vorm::CategoryStyles::Find(e.category)));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

}  // namespace trelhost
