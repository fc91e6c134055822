#pragma once
/// The routes of the route list, and what it shows for each beyond its name: the roads built on
/// it and its stake range, so two routes of one name can be told apart. Details are made for the
/// routes the list shows, when it first shows them, so a list of many thousands opens at once.
#include <QListWidgetItem>
#include <QString>
#include <QStyledItemDelegate>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vorm/Guid.h"

namespace trel::detail {

/// The item data role of a route's details.
constexpr int kRouteDetailsRole = Qt::UserRole + 1;

struct RouteEntry {
    GUID axisId{};
    QString name;
};

/// Every adapter's route in the manager's order (null entries left out); empty without a manager.
std::vector<RouteEntry> ListRoutes();

/// The details of routes: "Road A, Road B · K0+000.000 – K0+860.000", the range alone for a
/// route without roads, "" for an axis the database no longer knows. The roads of every axis are
/// gathered in one pass on first use; scanning the roads per route would cost routes x roads.
class RouteDetails {
public:
    QString Of(const GUID& axisId);

private:
    bool m_gathered = false;
    std::unordered_map<GUID, QString> m_roadsOfAxis;
};

/// A route in the list: its name as text, its axis GUID as a QUuid under Qt::UserRole, and its
/// details (also its tool tip), made when first asked for.
class RouteItem : public QListWidgetItem {
public:
    RouteItem(const RouteEntry& route, std::shared_ptr<RouteDetails> details);
    QVariant data(int role) const override;

private:
    GUID m_axisId;
    std::shared_ptr<RouteDetails> m_details;
    mutable QString m_text;
    mutable bool m_made = false;
};

/// Paints a route's name as a list paints it, then its details after it, dimmed: the stake range
/// whole where it fits, the roads before it elided to the room left.
class RouteItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace trel::detail
