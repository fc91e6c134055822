/*
 * Has the user click a road or an axis and returns the road, the axis and the stake of the clicked
 * point in the caller's record. There is a single step: InitAction starts the pick, and its end
 * arrives in OnChildActionFinished. From there OnRoadPicked turns the picked element and
 * m_pickPoint into ids and a stake, and the action is marked finished. A clicked road leads to its
 * axis, while a clicked axis needs the stake first to find the road.
 */
#include "ActionComponents/ActionPickRoadReturnStake.h"

#include "ActionComponents/RoadPickSteps.h"
#include "ActionComponents/ToolUtils.h"
#include "TrelDebugWarn.h"
#include "trel/AxisAdapter.h"
#include "trel/RoadObjects.h"

namespace trel {
namespace {

// Without a manager or an adapter for the axis the caller's stake stays as it was; false then.
bool StakeAtPoint(const GUID& axisId, const vorm::Vector3d& point, double& stake) {
    AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
    AxisAdapter* adapter = manager ? manager->Item(axisId) : nullptr;
    if (!adapter) return false;
    // GetStakeAtPoint also needs somewhere to put this point; only the stake is passed back to the
    // caller.
    vorm::Vector3d foot;
    adapter->GetStakeAtPoint(point, stake, foot, nullptr, nullptr, nullptr, false);
    return true;
}

}  // namespace

ActionPickRoadReturnStake::ActionPickRoadReturnStake(SPickRoadStakeExchangeData* pData)
    : TrelActionBase(), m_pExchangeData(pData) {}

ActionPickRoadReturnStake::~ActionPickRoadReturnStake() { m_pickedNodes.clear(); }

void ActionPickRoadReturnStake::InitAction(vorm::IUiView* view) { EnterPickingRoad(view); }

bool ActionPickRoadReturnStake::PreviewKeyEvent() { return true; }

void ActionPickRoadReturnStake::EnterPickingRoad(vorm::IUiView*) {
    // Checked before the pick is set up, since the form and the address of the record's m_bCancel
    // are both handed to it.
    if (!m_pExchangeData || !m_pInteractiveForm) {
        CancleAction();
        return;
    }
    m_iStep = 1;
    // The pick holds pointers into this action and the caller's record, so both have to stay in
    // place until it ends.
    detail::StartRoadPick(*this, m_pInteractiveForm,
                          {L"选择道路或路线:", detail::RoadPickTargets::AxisOrRoad, vorm::CursorType(2), &m_pickedNodes,
                           &m_pExchangeData->m_bCancel, &m_pickPoint,
                           [this](vorm::IUiView* v, const vorm::Vector3d& p) { OnMousePosUpData(v, p); }});
}

void ActionPickRoadReturnStake::OnMousePosUpData(vorm::IUiView*, const vorm::Vector3d&) {
    detail::FollowCursor(m_pInteractiveForm);
}

void ActionPickRoadReturnStake::OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput&) {
    // Only an uncancelled pick returns from inside this block. A missing record, another step and
    // a cancelled pick all fall through to the shared cancel path below.
    if (m_pExchangeData && m_iStep == 1) {
        if (m_pInteractiveForm) m_pInteractiveForm->close();
        if (!m_pExchangeData->m_bCancel) {
            OnRoadPicked(view);
            FinishAction();
            return;
        }
    }
    OnSelectCancel();
    CancleAction();
}

void ActionPickRoadReturnStake::OnRoadPicked(vorm::IUiView* view) {
    // An empty pick leaves the ids and the stake in the record as they were.
    if (m_pickedNodes.empty() || !m_pickedNodes.front()) return;
    const vorm::ElementId id = m_pickedNodes.front()->GetElementId();
    vorm::IDocument* document = detail::DocumentOfView(view);
    if (!document) {
        TREL_DEBUG_WARN("trel::ActionPickRoadReturnStake::OnRoadPicked", L"pDocument 为空");
        return;
    }
    GUID guid{};
    // The element is tried as a road first and as an axis second; if it is neither, the record is
    // not changed.
    if (ToolUtils::GetRoadObjGUID(document, id, guid)) {
        if (!m_pExchangeData) return;
        m_pExchangeData->m_RoadId = guid;
        m_pExchangeData->m_AxisId = ToolUtils::GetAxisIdByRoadId(guid);
        // The stake is measured along the road's own axis. If that axis has no adapter, m_dStake
        // keeps its earlier value.
        StakeAtPoint(ToolUtils::GetAxisIdByRoadId(guid), m_pickPoint, m_pExchangeData->m_dStake);
    } else if (ToolUtils::GetAxisObjGUID(document, id, guid)) {
        if (!m_pExchangeData) return;
        m_pExchangeData->m_AxisId = guid;
        // Several roads may share the axis: the one that covers the clicked stake, not the first.
        if (StakeAtPoint(guid, m_pickPoint, m_pExchangeData->m_dStake)) {
            // With roads over stakes 0 to 500 and 500 to 1200 on one axis, a click at 800 gives
            // the second road. Where no road is found the id becomes an empty GUID, so a road id
            // from before does not remain beside the new axis.
            CRBRoadObj* road = ToolUtils::GetRoadObjectByAxisStake(guid, m_pExchangeData->m_dStake);
            m_pExchangeData->m_RoadId = road ? road->GetGUID() : GUID{};
        } else {
            // With no stake to go by, the road is looked up from the axis alone.
            m_pExchangeData->m_RoadId = ToolUtils::GetRoadIdByAxisId(guid);
        }
    }
}

// Sets the axis and the road derived from it; there is no clicked point here, so m_dStake is left
// alone.
void ActionPickRoadReturnStake::OnRoadSelect(GUID axisId, vorm::IUiView*) {
    if (!m_pExchangeData) return;
    m_pExchangeData->m_AxisId = axisId;
    m_pExchangeData->m_RoadId = ToolUtils::GetRoadIdByAxisId(axisId);
}

void ActionPickRoadReturnStake::OnSelectCancel() {}

void ActionPickRoadReturnStake::CancleAction() {
    // The record is optional here, as this also runs when the action was given none; the finish
    // mark is set either way.
    if (m_pExchangeData) m_pExchangeData->m_bCancel = true;
    MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
}

void ActionPickRoadReturnStake::FinishAction() {
    // The flag is settled before the mark, so whoever handles the end reads a finished record.
    if (m_pExchangeData) m_pExchangeData->m_bCancel = false;
    MarkFinishStatus(vorm::ActionFinishStatus::Successful);
}

}  // namespace trel
