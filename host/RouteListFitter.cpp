#include "RouteListFitter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace trelhost {

RouteListFitter::RouteListFitter(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

RouteListFitter::~RouteListFitter() { qApp->removeEventFilter(this); }

bool RouteListFitter::IsRouteList(const QObject* object) {
    return object && object->isWidgetType() && object->inherits("SelectRoadDialog");
}

void RouteListFitter::Fit(QDialog* dialog) {
    auto* list = dialog->findChild<QListWidget*>();
    if (!list || list->count() == 0) return;
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const int maxHeight = screen ? screen->availableGeometry().height() / 2 : 400;
    const int frame = 2 * list->frameWidth();
    int rows = 0;
    for (int i = 0; i < list->count(); ++i) rows += std::max(list->sizeHintForRow(i), list->fontMetrics().height());
    const int height = std::min(rows + frame + 4, maxHeight);
    // A list taller than the room scrolls, and its bar takes width from the names.
    const int bar = rows + frame + 4 > maxHeight ? list->verticalScrollBar()->sizeHint().width() : 0;
    const int width = list->sizeHintForColumn(0) + frame + bar + 12;
    list->setMinimumSize(std::max(width, list->minimumWidth()), std::max(height, list->minimumHeight()));
    dialog->adjustSize();
}

bool RouteListFitter::eventFilter(QObject* watched, QEvent* event) {
    // Before the dialog places itself over its parent, so it is centred at its new size.
    if (event->type() == QEvent::Show && IsRouteList(watched)) Fit(static_cast<QDialog*>(watched));
    return QObject::eventFilter(watched, event);
}

}  // namespace trelhost
