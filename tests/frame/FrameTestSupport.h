#pragma once
/// Helpers of the module-frame tests: a clean command registry and manager, a property
/// panel, and an action that records what reaches it.
#include <functional>
#include <string>
#include <vector>

#include "Action/TrelActionBase.h"
#include "PlatformFixture.h"
#include "vorm/Panels.h"

namespace trel_test {

/// The platform fixture with an empty command manager and an empty "TrelBaseInteraction" list.
class FrameFixture : public PlatformFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Module names a test registered under; their lists are emptied afterwards.
    std::vector<std::wstring> touchedModules;
};

/// A property panel that keeps what it is told.
class TestPropertyWidget : public vorm::IPropertyWidget {
public:
    void SetElementId(const vorm::ElementId& id) override { m_id = id; }
    vorm::ElementId GetElementId() const override { return m_id; }
    void Refresh() override { ++m_refreshes; }
    void SetPanelEnabled(bool enabled) override { m_enabled = enabled; }
    bool IsPanelEnabled() const override { return m_enabled; }
    void SetPropertyPanelEventHandler(vorm::IPropertyPanelEventHandler* h) override { m_handler = h; }
    vorm::IPropertyPanelEventHandler* GetPropertyPanelEventHandler() const override { return m_handler; }
    int GetRefreshCount() const override { return m_refreshes; }

private:
    vorm::ElementId m_id;
    bool m_enabled = false;
    vorm::IPropertyPanelEventHandler* m_handler = nullptr;
    int m_refreshes = 0;
};

/// Installs a panel for the length of a scope.
class ScopedPropertyWidget {
public:
    ScopedPropertyWidget() { vorm::IPropertyWidget::SetPropertyWidget(&panel); }
    ~ScopedPropertyWidget() { vorm::IPropertyWidget::SetPropertyWidget(nullptr); }
    TestPropertyWidget panel;
};

class NullPanelHandler : public vorm::IPropertyPanelEventHandler {
public:
    void OnPropertyPanelEvent(const std::wstring&, const std::wstring&) override {}
};

/// An action that records its start, keys and children's ends; Enter finishes it, when asked to.
class RecordingAction : public trel::TrelActionBase {
public:
    struct Log {
        bool initialised = false;
        bool destroyed = false;
        std::vector<int> keys;
        std::vector<vorm::ActionFinishStatus> childEnds;
    };
    explicit RecordingAction(Log* log, bool finishOnEnter = false) : m_log(log), m_finishOnEnter(finishOnEnter) {}
    ~RecordingAction() override { m_log->destroyed = true; }

    void InitAction(vorm::IUiView* view) override;
    bool OnKeyDown(vorm::IUiView* view, int key) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;

    InteractiveForm* Form() const { return m_pInteractiveForm.get(); }
    const std::shared_ptr<InteractiveForm>& SharedForm() const { return m_pInteractiveForm; }
    using trel::TrelActionBase::ClearPropertyPanel;
    using trel::TrelActionBase::UpdatePropertyPanel;

private:
    Log* m_log;
    bool m_finishOnEnter;
};

}  // namespace trel_test
