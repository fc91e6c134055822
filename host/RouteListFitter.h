#pragma once
/// Sizes the route list dialog to its routes when it opens: every name whole and, up to half
/// the screen's height, every route in view without scrolling.
#include <QObject>

class QDialog;

namespace trelhost {

class RouteListFitter : public QObject {
    Q_OBJECT
public:
    explicit RouteListFitter(QObject* parent = nullptr);
    ~RouteListFitter() override;

    static bool IsRouteList(const QObject* object);
    static void Fit(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace trelhost
