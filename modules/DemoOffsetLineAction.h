#pragma once
#include <memory>
#include <string>
#include <vector>

#include "SettingPanel/ActionWithSetting.h"
#include "vorm/Graphics.h"
#include "vorm/OwnerPtr.h"
#include "vorm/Parameter.h"

namespace trel { class AxisAdapter; }

namespace trel_demo {

/// Picks a road axis and draws a line beside it, from its start to its end, at the offset, side,
/// tick and width settings of a docked setting panel; every edit redraws the line. Enter or
/// Space accepts and adds the line (and its ticks) to the document, undoably; Escape or closing
/// the dock cancels. Each run starts with the settings and locks the last one ended with.
class DemoOffsetLineAction : public trel::ActionWithSetting {
public:
    /// The dock the panel lives in.
    static const wchar_t* const kDockName;
    /// Forgets the settings runs pass on, as a new session of the host starts without them.
    static void ForgetSettings();

    DemoOffsetLineAction();
    ~DemoOffsetLineAction() override;

    void InitAction(vorm::IUiView* view) override;
    void ActionCancelled() override;
    void GetActionOutput(vorm::ActionOutput& output) const override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;
    bool OnKeyDown(vorm::IUiView* view, int key) override;
    void OnToolButtonClicked(int button) override;

protected:
    void OnEditboxValueChanged(trel::ActionParameter* parameter, const QVariant& value,
                               const vorm::IParameterDisplayEditbox* display) override;
    void OnEnumValueChanged(trel::ActionParameter* parameter, const QVariant& value,
                            const vorm::IParameterDisplayDropdownList* display) override;
    void OnCheckboxValueChanged(trel::ActionParameter* parameter, const QVariant& value,
                                const vorm::IParameterDisplayCheckbox* display) override;

private:
    vorm::IParameter* AddSetting(const vorm::ParameterAttributes& attributes, bool canLock);
    void StartPick();
    void Redraw();
    /// The line beside the axis at the settings, and its ticks (pairs of points); false without one.
    bool Geometry(std::vector<vorm::Vector3d>& line, std::vector<vorm::Vector3d>& ticks) const;
    /// Adds the line and its ticks to the document in one undoable step.
    void CreateLine();
    void RememberSettings();
    void Finish(vorm::ActionFinishStatus status);
    void GiveKeyboardToView() const;
    /// Takes the action's prompt off the status line when it ends.
    void ClearPrompt();

    // The platform parameters belong to the action; the panel's rows only refer to them.
    std::vector<vorm::OwnerPtr<vorm::IParameter>> m_settings;
    vorm::IParameter* m_pOffset = nullptr;
    vorm::IParameter* m_pSide = nullptr;
    vorm::IParameter* m_pTicks = nullptr;
    vorm::IParameter* m_pWidth = nullptr;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> m_picked;
    bool m_bPickCancelled = false;
    vorm::Vector3d m_pickPoint;
    trel::AxisAdapter* m_pAxis = nullptr;
    std::wstring m_axisName;
    std::wstring m_prompt;
    bool m_bPicking = false;
    bool m_bEnded = false;
    // Elements the accept added: the line and its ticks.
    int m_created = 0;
};

}  // namespace trel_demo
