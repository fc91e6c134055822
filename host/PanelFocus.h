#pragma once
/// Ctrl+Tab in the view gives the keyboard to the shown setting panel's first editor
/// (Ctrl+Shift+Tab to its last), so a designer reaches the settings without the mouse; from
/// there Escape and Enter still reach the running command.
#include <QObject>

class QWidget;

namespace trelhost {

class PanelFocus : public QObject {
    Q_OBJECT
public:
    PanelFocus(QWidget* view, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_view;
};

}  // namespace trelhost
