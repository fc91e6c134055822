#pragma once
/// What the route list shows for each route beyond its name: the roads built on it and its
/// stake range, so two routes of one name can be told apart, and the delegate that shows it.
#include <QString>
#include <QStyledItemDelegate>
#include <vector>

#include "vorm/Guid.h"

namespace trel::detail {

/// The item data role of a route's details.
constexpr int kRouteDetailsRole = Qt::UserRole + 1;

struct RouteEntry {
    GUID axisId{};
    QString name;
    /// "Road A, Road B · K0+000.000 – K0+860.000"; the range alone for a route without roads.
    QString details;
};

/// Every adapter's route in the manager's order (null entries left out), with its details. One
/// pass over the roads of the database, however many routes there are; empty without a manager.
std::vector<RouteEntry> ListRoutes();

/// Paints a route's name as a list paints it, then its details after it, dimmed and elided to
/// the row's width.
class RouteItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace trel::detail
