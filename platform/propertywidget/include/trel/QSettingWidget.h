#pragma once
/// A property tree with an optional tool button above it and a row of panel buttons below.
#include "trel/QPropertyWidget.h"

class QHBoxLayout;
class QPushButton;

namespace trel {

class QSettingWidget : public QPropertyWidget {
    Q_OBJECT
public:
    explicit QSettingWidget(QWidget* parent = nullptr, bool toolButton = false);
    ~QSettingWidget() override;

    /// Null when the widget was made without one; its click reports tool button 0.
    QPushButton* GetToolButton() const { return m_toolButton; }
    /// (Re)builds the panel buttons from GetPanelButtonOption(); none when it gives none.
    void ShowPanelButtons();
    /// The panel buttons shown now, in order.
    std::vector<QPushButton*> GetPanelButtons() const;

private:
    QPushButton* m_toolButton = nullptr;
    QWidget* m_panelButtons = nullptr;
};

}  // namespace trel
