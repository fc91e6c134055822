#pragma once
#include <QStringList>
#include <map>
#include <string>

#include "Action/TrelActionBase.h"
#include "ActionComponents/SPickRoadExchangeData.h"

namespace trel_demo {

/// Demo.SelectRoad: the road selection's Qt form as a child; reports its own record and the
/// signals it sent.
class DemoSelectRoadAction : public trel::TrelActionBase {
public:
    void InitAction(vorm::IUiView* view) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;
    void GetActionOutput(vorm::ActionOutput& output) const override;

private:
    trel::SPickRoadExchangeData m_record;  // the form's record as it was when the form went
    QStringList m_signals;
    std::map<std::wstring, std::wstring> m_values;
};

}  // namespace trel_demo
