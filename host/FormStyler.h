#pragma once
/// Keeps the actions' floating input forms readable and in the right place: an opaque light
/// face with dark text (the form asks for a translucent window, which without a compositor
/// shows black), next to the cursor in the view, or at the view's centre when the cursor is
/// elsewhere (a command started from the menu, tool bar or command line). The form never
/// takes the mouse: what reaches it goes on to the view, and the form steps off the cursor.
#include <QObject>

class QWidget;

namespace trelhost {

class FormStyler : public QObject {
    Q_OBJECT
public:
    /// Watches every widget of the application for forms that show or move.
    explicit FormStyler(QWidget* view);
    ~FormStyler() override;

    static bool IsForm(const QObject* object);
    /// Styles `form` and puts it where it belongs beside the view, for the cursor at `cursor`
    /// (global); `showing` puts it beside the cursor, else it stays where it is unless it covers it.
    void Place(QWidget* form, bool showing, const QPoint& cursor) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// A mouse event that reached a form, sent to the view at the same place on the screen.
    bool PassToView(QWidget* form, QEvent* event);

    QWidget* m_view;
    bool m_moving = false;
};

}  // namespace trelhost
