#pragma once
#include "SettingPanel/ISettingPanel.h"
#include "TrelBaseInteractionExport.h"
#include "trel/QSettingWidget.h"

namespace trel {

/// The setting panel: a property tree filled from the action's current parameter set, whose
/// edits go back to the action. It belongs to its dock.
class TREL_BASE_INTERACTION_EXPORT SettingPanel : public QSettingWidget, public ISettingPanel {
    Q_OBJECT
public:
    explicit SettingPanel(QWidget* parent = nullptr);
    SettingPanel(IActionParametersInteraction* action, QWidget* parent, bool toolButton);
    ~SettingPanel() override;

    void SetEnabled(bool enabled) override;
    void UpdateStatus() override;
    /// The user closed the dock: the action hears so and is forgotten; the dock stays.
    void CloseDock(QCloseEvent* event) override;
    QString GetToolButtonStyle() override;
    QPushButton* GetToolButton() override;
    void SetAction(IActionParametersInteraction* action) override;
    bool Update(bool reset) override;
    bool ClosePanel() override;
    bool HidePanel() override;
    void MoveTo(int x, int y) override;
    /// The same size for Qt's layouts (const) and through the panel interface.
    QSize sizeHint() const override;
    QSize sizeHint() override;

    PanelButtonOption* GetPanelButtonOption() override;
    ToolButtonOption* GetToolButtonOption() override;
    /// The action shown now; null after the dock was closed.
    IActionParametersInteraction* GetAction() const { return m_pAction; }

protected:
    void OnDisplay(vorm::IDock* dock) override;
    void OnPropertyValueChanged(int propertyId, const QVariant& value) override;
    void OnPropertyLockStateChanged(int propertyId, int state, int third) override;
    void OnPropertyItemButtonClicked(int propertyId, int button) override;
    void OnToolButtonClicked(int button) override;
    void OnItemBindButtonClicked(int propertyId) override;
    void OnItemEditorButtonClicked(int propertyId) override;

private:
    IActionParametersInteraction* m_pAction = nullptr;
    vorm::IDock* m_pDock = nullptr;
    // The dock manager listed the dock when it was given.
    bool m_bDockListed = false;
};

}  // namespace trel
