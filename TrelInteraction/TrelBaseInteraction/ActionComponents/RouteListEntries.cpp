#include "ActionComponents/RouteListEntries.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <unordered_map>

#include "ActionComponents/RoadDatabaseAccess.h"
#include "trel/AxisAdapter.h"
#include "trel/RoadObjects.h"

namespace trel::detail {

std::vector<RouteEntry> ListRoutes() {
    std::vector<RouteEntry> routes;
    AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
    if (!manager) return routes;
    // The roads of every axis at once: scanning the roads per route would cost routes x roads.
    std::unordered_map<GUID, QString> roadsOfAxis;
    if (IqDatabase* database = RoadDatabase()) {
        for (const auto& object : database->GetObjects(QString::fromLatin1(CRBRoadObj::staticMetaObject.className()))) {
            const auto* road = dynamic_cast<const CRBRoadObj*>(object.get());
            if (!road) continue;
            QString& names = roadsOfAxis[road->AxisId()];
            if (!names.isEmpty()) names += QStringLiteral(", ");
            names += road->Name();
        }
    }
    routes.reserve(static_cast<size_t>(manager->Count()));
    for (int i = 0; i < manager->Count(); ++i) {
        const AxisAdapter* adapter = manager->Item(i);
        if (!adapter) continue;
        RouteEntry entry;
        entry.axisId = adapter->GetAxisGUID();
        entry.name = QString::fromStdWString(adapter->GetName());
        const double start = adapter->StartStake();
        entry.details = QString::fromStdWString(adapter->GetStakeDimStr(start, L"", nullptr, true)) +
                        QStringLiteral(" – ") +
                        QString::fromStdWString(adapter->GetStakeDimStr(start + adapter->AxisLength(), L"", nullptr, true));
        const auto roads = roadsOfAxis.find(entry.axisId);
        if (roads != roadsOfAxis.end()) entry.details = roads->second + QStringLiteral(" · ") + entry.details;
        routes.push_back(std::move(entry));
    }
    return routes;
}

void RouteItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QString details = index.data(kRouteDetailsRole).toString();
    if (details.isEmpty()) return;
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const int gap = opt.fontMetrics.averageCharWidth() * 3;
    QRect room(text.left() + opt.fontMetrics.horizontalAdvance(opt.text) + gap, text.top(), 0, text.height());
    room.setRight(text.right());
    if (room.width() < opt.fontMetrics.averageCharWidth() * 4) return;
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(opt.font);
    QColor color = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    color.setAlphaF(0.6);
    painter->setPen(color);
    painter->drawText(room, Qt::AlignRight | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(details, Qt::ElideMiddle, room.width()));
    painter->restore();
}

}  // namespace trel::detail
