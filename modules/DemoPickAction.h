/*
 * Declares an action that leaves the choice of pick class to a factory given at construction, so
 * one action serves single and multiple picks of different categories.
 */
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Action/ActionPickNodeReferenceByCategory.h"
#include "Action/TrelActionBase.h"

namespace demo {

/// Runs one category pick (single or multiple) and reports what was picked in its output.
class DemoPickAction : public trel::TrelActionBase {
public:
    using PickFactory = std::function<vorm::OwnerPtr<ActionPickNodeReferenceByCategory>(
        vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData>, const vorm::PickNodeReferenceOption&)>;

    DemoPickAction(bool multiple, std::wstring prompt, PickFactory factory);
    void InitAction(vorm::IUiView* view) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;
    void GetActionOutput(vorm::ActionOutput& output) const override;

private:
    bool m_bMultiple;
    std::wstring m_prompt;
    PickFactory m_factory;
    // The pick's record holds the addresses of this vector, m_bCancelled and m_point, so the
    // action must outlive the pick.
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> m_picked;
    bool m_bCancelled = false;
    vorm::Vector3d m_point;
    // Stays empty until the child has finished.
    std::map<std::wstring, std::wstring> m_values;
};

}  // namespace demo
