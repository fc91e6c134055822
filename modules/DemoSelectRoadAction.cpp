/*
 * Runs the road selection form as a child action and reports its record together with the names of
 * the signals it sent. The form copies its record into m_record while it is being destroyed, and
 * OnChildActionFinished relies on that copy when it builds the text values. GetActionOutput then
 * hands these out.
 */
#include "DemoSelectRoadAction.h"

#include <QString>

#include "ActionComponents/QActionPickRoadCombine.h"
#include "DemoRoadText.h"

namespace trel_demo {
namespace {

// The form's record is its own and goes with it: hand a copy over on the way out.
class ReportingPickRoadCombine : public trel::QActionPickRoadCombine {
public:
    explicit ReportingPickRoadCombine(trel::SPickRoadExchangeData& sink) : m_sink(sink) {}
    // The base class's m_data can still be read here, because base members are destroyed only
    // after this body has run.
    ~ReportingPickRoadCombine() override { m_sink = m_data; }

private:
    trel::SPickRoadExchangeData& m_sink;
};

}  // namespace

void DemoSelectRoadAction::InitAction(vorm::IUiView*) {
    auto* pick = new ReportingPickRoadCombine(m_record);
    // Connected before the child starts, so that signals sent during its start are recorded too.
    // The handler leaves both bool references untouched and only notes the name.
    QObject::connect(pick, &trel::QActionPickRoadCombine::signalOnSelectRoad,
                     [this](vorm::IUiView*, trel::AxisDbObject*, bool&, bool&) { m_signals << QStringLiteral("selectRoad"); });
    QObject::connect(pick, &trel::QActionPickRoadCombine::signalOnSelectCancel,
                     [this] { m_signals << QStringLiteral("selectCancel"); });
    StartChildAction(vorm::OwnerPtr<vorm::IAction>(pick));
}

void DemoSelectRoadAction::OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& output) {
    m_values[L"cancelled"] = m_record.m_bCancel ? L"true" : L"false";
    m_values[L"road"] = RoadNameText(m_record.m_RoadId);
    m_values[L"axis"] = AxisNameText(m_record.m_AxisId);
    m_values[L"roadId"] = GuidText(m_record.m_RoadId);
    m_values[L"axisId"] = GuidText(m_record.m_AxisId);
    m_values[L"signals"] = m_signals.join(QLatin1Char(',')).toStdWString();
    // Only Successful counts as success; every other status ends as Cancelled.
    MarkFinishStatus(output.FinishStatus == vorm::ActionFinishStatus::Successful ? vorm::ActionFinishStatus::Successful
                                                                                : vorm::ActionFinishStatus::Cancelled);
}

void DemoSelectRoadAction::GetActionOutput(vorm::ActionOutput& output) const {
    TrelActionBase::GetActionOutput(output);
    output.Values = m_values;
}

}  // namespace trel_demo
