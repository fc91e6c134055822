/*
 * Lists the model's axes as routes and gives each one a details text shown dimmed beside its name.
 * ListRoutes takes the axes from the adapter manager, and each RouteEntry can then be wrapped in a
 * RouteItem holding a shared RouteDetails. The delegate's paint asks an item for
 * kRouteDetailsRole, and that request is what makes the text. The first request also gathers the
 * roads of all axes into the shared map, and later ones only look their axis up.
 */
#include "ActionComponents/RouteListEntries.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QUuid>
#include <QVariant>

#include "ActionComponents/RoadDatabaseAccess.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/RoadObjects.h"

namespace trel::detail {

std::vector<RouteEntry> ListRoutes() {
    std::vector<RouteEntry> routes;
    AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
    if (!manager) return routes;
    routes.reserve(static_cast<size_t>(manager->Count()));
    for (int i = 0; i < manager->Count(); ++i)
        if (const AxisAdapter* adapter = manager->Item(i))
            routes.push_back({adapter->GetAxisGUID(), QString::fromStdWString(adapter->GetName())});
    return routes;
}

QString RouteDetails::Of(const GUID& axisId) {
    if (!m_gathered) {
        // Set before the database is asked for, so the gathering is tried once per object even
        // when there is no database; a road added later shows only through a new RouteDetails.
        m_gathered = true;
        if (IqDatabase* database = RoadDatabase()) {
            for (const auto& object : database->GetObjects(QString::fromLatin1(CRBRoadObj::staticMetaObject.className()))) {
                const auto* road = dynamic_cast<const CRBRoadObj*>(object.get());
                if (!road) continue;
                QString& names = m_roadsOfAxis[road->AxisId()];
                // operator[] makes an empty string for an axis's first road, so the comma goes in
                // from the second road on: "A", then "A, B".
                if (!names.isEmpty()) names += QStringLiteral(", ");
                names += road->Name();
            }
        }
    }
    const auto* axis = FindDbObject<AxisDbObject>(axisId);
    if (!axis) return QString();
    const double start = axis->StartStake();
    QString details = QString::fromStdWString(axis->GetStakeDimStr(start, L"", nullptr, true)) + QStringLiteral(" – ") +
                      QString::fromStdWString(axis->GetStakeDimStr(start + axis->AxisLength(), L"", nullptr, true));
    // find, not operator[], so an axis without roads adds no entry to the map.
    const auto roads = m_roadsOfAxis.find(axisId);
    if (roads != m_roadsOfAxis.end()) details = roads->second + QStringLiteral(" · ") + details;
    return details;
}

RouteItem::RouteItem(const RouteEntry& route, std::shared_ptr<RouteDetails> details)
    : QListWidgetItem(route.name), m_axisId(route.axisId), m_details(std::move(details)) {}

QVariant RouteItem::data(int role) const {
    switch (role) {
    case Qt::UserRole: return QVariant::fromValue(vorm::GuidUtils::ToQUuid(m_axisId));
    case kRouteDetailsRole:
    case Qt::ToolTipRole:
        // An empty text counts as made too, so an axis that was not found is not looked up again
        // for this item.
        if (!m_made) {
            m_text = m_details ? m_details->Of(m_axisId) : QString();
            m_made = true;
        }
        return m_text;
    default: return QListWidgetItem::data(role);
    }
}

void RouteItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QString details = index.data(kRouteDetailsRole).toString();
    if (details.isEmpty()) return;
    QStyleOptionViewItem opt(option);
    // Fills in the row's text and font from the index; the name's width is measured from them
    // below.
    initStyleOption(&opt, index);
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const int gap = opt.fontMetrics.averageCharWidth() * 3;
    // With a name 60 pixels wide starting at 4 and characters averaging 7, the room starts at 4 +
    // 60 + 21 = 85. A name that fills the row leaves a width of zero or less, and the check below
    // then draws nothing.
    QRect room(text.left() + opt.fontMetrics.horizontalAdvance(opt.text) + gap, text.top(), 0, text.height());
    room.setRight(text.right());
    if (room.width() < opt.fontMetrics.averageCharWidth() * 4) return;
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(opt.font);
    QColor color = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    color.setAlphaF(0.6);
    painter->setPen(color);
    // The stake range tells routes apart best: it keeps its room, the roads take what is left.
    const QString separator = QStringLiteral(" · ");
    // The last separator is the one before the range, even if a road name holds one too. "Road A ·
    // K0+000.000 – K0+860.000" splits at 6, and the range starts at 6 + 3 = 9. Without roads the
    // split is -1 and the whole text is the range.
    const int split = details.lastIndexOf(separator);
    const QString range = split >= 0 ? details.mid(split + separator.size()) : details;
    const int rangeWidth = opt.fontMetrics.horizontalAdvance(range);
    painter->drawText(room, Qt::AlignRight | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(range, Qt::ElideLeft, room.width()));
    const QRect roadsRoom = room.adjusted(0, 0, -rangeWidth, 0);
    // The separator's width is set aside before the roads are elided, so it stays whole next to
    // the range. When the range has used up the room this goes negative and the roads are left
    // out.
    const int roadsWidth = roadsRoom.width() - opt.fontMetrics.horizontalAdvance(separator);
    if (split >= 0 && roadsWidth >= opt.fontMetrics.averageCharWidth() * 4)
        painter->drawText(roadsRoom, Qt::AlignRight | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(details.left(split), Qt::ElideRight, roadsWidth) + separator);
    painter->restore();
}

}  // namespace trel::detail
