#pragma once
#include <QSize>
#include <QString>
#include <string>

#include "TrelBaseInteractionExport.h"
#include "trel/DockClosable.h"

class QPushButton;

namespace vorm { class IDock; }

namespace trel {

class IActionParametersInteraction;

/// A docked setting panel, and finding or docking one by its dock name.
class TREL_BASE_INTERACTION_EXPORT ISettingPanel : public IWidgetClosable {
public:
    ISettingPanel();
    ISettingPanel(const ISettingPanel& other);
    ISettingPanel& operator=(const ISettingPanel& other);
    ~ISettingPanel() override;

    void SetEnabled(bool enabled) override = 0;
    void UpdateStatus() override = 0;
    void CloseDock(QCloseEvent* event) override = 0;
    virtual QString GetToolButtonStyle() = 0;
    virtual QPushButton* GetToolButton() = 0;
    virtual void SetAction(IActionParametersInteraction* action) = 0;
    /// Fills the tree from the action's current parameter set; false when there is none.
    virtual bool Update(bool reset) = 0;
    /// Takes the dock out of the dock manager and destroys it; false without a dock.
    virtual bool ClosePanel() = 0;
    virtual bool HidePanel() = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual QSize sizeHint() = 0;

    /// The panel in the dock of this name; null when there is none.
    static ISettingPanel* GetSettingPalette(const std::wstring& dockName);
    /// Shows `action` in the panel of this dock, creating and docking the panel the first time.
    static ISettingPanel* DisplayPanel(IActionParametersInteraction* action, const std::wstring& dockName, bool toolButton,
                                       bool dockFlag);
    /// True when there is no such dock or it is hidden.
    static bool IsHiden(const std::wstring& dockName);

protected:
    virtual void OnDisplay(vorm::IDock* dock) = 0;
};

}  // namespace trel
