#include "FrameTestSupport.h"

#include "TrelBaseInteraction.h"
#include "vorm/ActionManager.h"
#include "vorm/Command.h"

namespace trel_test {

// Keeps process-wide state from leaking between tests. SetUp empties the command manager and the
// pending list once the platform is up; TearDown empties them again, along with the lists in
// touchedModules, and unsets the property panel before the platform goes. RecordingAction writes
// into a Log it does not own, up to its destructor, so the Log must outlive the action.
void FrameFixture::SetUp() {
    PlatformFixture::SetUp();
    vorm::ICommandManager::Get()->Clear();
    GetVormCommandsToRegisterFW(L"TrelBaseInteraction").clear();
}

void FrameFixture::TearDown() {
    vorm::ICommandManager::Get()->Clear();
    GetVormCommandsToRegisterFW(L"TrelBaseInteraction").clear();
    for (const std::wstring& module : touchedModules) GetVormCommandsToRegisterFW(module).clear();
    vorm::IPropertyWidget::SetPropertyWidget(nullptr);
    PlatformFixture::TearDown();
}

void RecordingAction::InitAction(vorm::IUiView* view) {
    trel::TrelActionBase::InitAction(view);
    m_log->initialised = true;
}

bool RecordingAction::OnKeyDown(vorm::IUiView*, int key) {
    m_log->keys.push_back(key);
    if (m_finishOnEnter && key == vorm::VK_Enter) MarkFinishStatus(vorm::ActionFinishStatus::Successful);
    return true;
}

void RecordingAction::OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& output) {
    m_log->childEnds.push_back(output.FinishStatus);
}

}  // namespace trel_test
