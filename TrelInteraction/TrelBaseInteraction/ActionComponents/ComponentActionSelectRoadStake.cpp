/*
 * Runs a chain of child actions that fixes a road, then a start stake, then an end stake. The step
 * starters record the current step in m_eStatus before launching a child, and
 * OnChildActionFinished uses that status to read the child's result and choose what follows. Both
 * stake inputs share one record, m_stakeInput, and report cursor moves to OnPointUpdate, which
 * refreshes the prompt, the temporary line and the side of the axis. Virtual callbacks between the
 * steps let a derived action stop the chain. EndHandling then clears the temporary graphics, an
 * outdated start mark and, once no child is left, the focus.
 */
#include "ActionComponents/ComponentActionSelectRoadStake.h"

#include <QMessageBox>
#include <QObject>
#include <cmath>
#include <utility>

#include "ActionComponents/CCivSlopeFilter.h"
#include "ActionComponents/RoadDatabaseAccess.h"
#include "ActionComponents/RoadPickSteps.h"
#include "ActionComponents/StakeActionSupport.h"
#include "ActionComponents/ToolUtils.h"
#include "trel/AxisAdapter.h"
#include "trel/ModelLine.h"
#include "trel/Profiles.h"
#include "trel/RoadObjects.h"
#include "vorm/Document.h"
#include "vorm/Pick.h"
#include "vorm/Ui.h"

namespace trel {
namespace {

// Null when the view or its UI document is missing, so callers test the result before opening a
// transaction.
vorm::IDocument* DocumentOf(vorm::IUiView* view) {
    vorm::IUiDocument* uiDocument = view ? view->GetUiDocument() : nullptr;
    return uiDocument ? uiDocument->GetDbDocument() : nullptr;
}

// The shortest stretch accepted. Decimal stakes are not exact in binary (1100.1 - 1100 is a hair
// below 0.1), so a stretch that short within the tolerance is accepted too.
constexpr double kMinimumRange = 0.1;
constexpr double kRangeTolerance = 1e-9;

// Consecutive edge vertices closer than this in plan are one vertex: they give no direction.
constexpr double kSameVertex = 1e-9;

// The start-point mark is a picture of the choice being made, not an edit: its creation and its
// removal stay out of the undo history, so Undo never brings a stray mark back.
constexpr bool kMarkUndoable = false;

}  // namespace

ComponentActionSelectRoadStake::ComponentActionSelectRoadStake(std::shared_ptr<kest::ICommandTracking> tracking,
                                                               std::wstring roadPrompt, trel::CRBRoadObj* road,
                                                               std::wstring startPrompt, std::wstring endPrompt)
    : TrelActionBase(std::move(tracking)) {
    if (road) {
        // The road and its adapter are held as plain pointers, and nothing in this class deletes
        // them.
        m_pRoad = road;
        AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
        m_pAxisAdapter = manager ? manager->Item(road->AxisId()) : nullptr;
        if (!m_pAxisAdapter) return;
    }
    // Only the road prompt has a default text; the start and end prompts are kept as given, even
    // when empty.
    m_wstrRoadPrompt = roadPrompt.empty() ? detail::TrStakeText(L"请选择道路") : std::move(roadPrompt);
    m_wstrStartPrompt = std::move(startPrompt);
    m_wstrEndPrompt = std::move(endPrompt);
}

ComponentActionSelectRoadStake::~ComponentActionSelectRoadStake() = default;

void ComponentActionSelectRoadStake::InitAction(vorm::IUiView* view) { SelectRoadEdge(view); }

void ComponentActionSelectRoadStake::SelectRoadEdge(vorm::IUiView* view) {
    SetPromptMessage(m_wstrRoadPrompt);
    m_pickedNodes.clear();
    // TakePickedRoad also fills m_pRoad, so a later call with a road already resolved skips the
    // pick and goes straight to the start stake.
    if (!m_pRoad) {
        m_eStatus = PickRoadEdge;
        // OnChildActionFinished tests this flag before anything else, so a true left from an
        // earlier pick would cancel the new one.
        m_bPickCancelled = false;
        // The pick receives the addresses of this action's own members and answers through them,
        // so the action has to outlive its child.
        vorm::PickNodeReferenceExchangeData data(true, &m_pickedNodes, &m_bPickCancelled, &m_pickPoint, false, nullptr);
        vorm::OwnerPtr<vorm::IPickFilter> filter(new CCivSlopeFilter(vorm::UiDocumentViewUtils::GetCurrentDocument()));
        vorm::PickNodeReferenceOption option;
        option.SetMultiSelect(false);
        option.SetCursorType(vorm::CT_Arrow);
        StartChildAction(vorm::IPickNodeReferenceAction::Create(data, std::move(filter), option, false));
        return;
    }
    // The profile is looked up before the input starts because OnPointUpdate takes the height of
    // the temporary line from it.
    GetCProfileData();
    m_eStatus = InputStart;
    InputStartStake(view);
}

void ComponentActionSelectRoadStake::InputStartStake(vorm::IUiView* view) {
    m_eStatus = InputStart;
    // Without an adapter there is no axis to focus on; OnPointUpdate then answers -1 and
    // InputStake fails.
    if (m_pAxisAdapter)
        m_focus.Begin(DocumentOf(view), m_pRoad ? m_pRoad->GetGUID() : GUID{}, m_pAxisAdapter->GetAxisGUID());
    SetPromptMessage(detail::TrStakeText(L"指定起始桩号"));
    // Type 0 means a typed value throughout this class. The record is reused, so resetting to -1
    // keeps an earlier typed stake from being read as the answer to this input.
    m_stakeInput.m_nInputType = -1;
    m_stakeInput.m_wstrPrompt = m_wstrStartPrompt;
    if (m_pAxisAdapter) {
        // On the axis's own scale, which starts at its start stake.
        m_stakeInput.m_dMin = m_pAxisAdapter->StartStake();
        // An axis that starts at stake 1000 and is 500 long accepts 1000 to 1500. InputEndStake
        // does not set these limits again, so it relies on this step having run first.
        m_stakeInput.m_dMax = m_pAxisAdapter->StartStake() + m_pAxisAdapter->AxisLength();
        m_stakeInput.m_pAxisAdapter = m_pAxisAdapter;
    }
    // The callback captures this action, and the input is given the address of m_stakeInput; both
    // must stay valid while the child runs.
    StartChildAction(IStakeInputAction::Create(&m_stakeInput, [this](vorm::IUiView* v, const vorm::Vector3d& a,
                                                                      const vorm::Vector3d& b) {
        return OnPointUpdate(v, a, b);
    }));
}

void ComponentActionSelectRoadStake::InputEndStake(vorm::IUiView*) {
    // Set before the child starts: OnPointUpdate chooses its prompt by this status, and
    // OnChildActionFinished decides by it which stake to store.
    m_eStatus = InputEnd;
    m_stakeInput.m_nInputType = -1;
    m_stakeInput.m_wstrPrompt = m_wstrEndPrompt;
    m_stakeInput.m_pAxisAdapter = m_pAxisAdapter;
    StartChildAction(IStakeInputAction::Create(&m_stakeInput, [this](vorm::IUiView* v, const vorm::Vector3d& a,
                                                                      const vorm::Vector3d& b) {
        return OnPointUpdate(v, a, b);
    }));
}

double ComponentActionSelectRoadStake::OnPointUpdate(vorm::IUiView* view, const vorm::Vector3d& first,
                                                     const vorm::Vector3d& second) {
    // The old line goes first, so a position that yields no stake leaves no outdated line behind.
    // Then the sources are tried in a fixed order: typed value, snapped key point, and last the
    // projection of the cursor onto the axis. InputStake keeps the same order, so the stake
    // accepted is found the same way as the one shown.
    CleanupTempGraphicsShape();
    if (!m_pAxisAdapter) return -1.0;
    double stake = 0.0;
    vorm::Vector3d point;
    if (m_stakeInput.m_nInputType == 0) {
        // The typed value is a stake on the axis's own scale; the record keeps it as typed.
        stake = m_stakeInput.m_dValue;
        vorm::Vector3d dir;
        // Here the stake is known and the axis point is looked up from it, the reverse of the
        // cursor case below; the direction returned is not used.
        if (!m_pAxisAdapter->GetPointAtStake(stake, point, dir, false)) return -1.0;
    } else if (m_stakeInput.m_bSnapped) {
        // The key point the cursor snapped to: the second position is on the axis there.
        stake = m_stakeInput.m_dSnappedStake;
        point = second;
    } else if (!m_pAxisAdapter->GetStakeAtPoint(first, stake, point, nullptr, nullptr, nullptr, false)) {
        return -1.0;
    }
    // The typed case is excluded again because m_bSnapped can be set while a typed value takes
    // precedence; the snap name would then label the wrong stake.
    const std::wstring text = m_stakeInput.m_nInputType != 0 && m_stakeInput.m_bSnapped
                                  ? m_stakeInput.m_wstrSnapName
                                  : m_pAxisAdapter->GetRealStakeDimStr(stake, L"", nullptr, true);
    // The end prompt also shows the length of the stretch. It is absolute because the end may lie
    // before the start: start 1000 and cursor at 950 give 50.
    if (m_eStatus == InputStart)
        SetPromptMessage(m_prompt.Caption(L"起始桩号:", text));
    else
        SetPromptMessage(m_prompt.EndStake(text, std::fabs(m_dStartStake - stake)));
    // A stake typed before the view saw the cursor: no line to draw and no side to judge yet.
    if (m_stakeInput.m_nInputType == 0 && !m_stakeInput.m_bPositionKnown) {
        if (view) view->RefreshDisplay(false);
        return stake;
    }
    vorm::Vector3d lift;
    if (m_pDesignProfile) {
        double elevation = 0.0;
        m_pDesignProfile->DesignElevation(stake, elevation, true);
        // With a design profile the line is raised to one unit above the design elevation, for
        // example 13.5 for an elevation of 12.5. Without a profile the lift keeps its default
        // value.
        lift = vorm::Vector3d(0.0, 0.0, elevation + 1.0);
    }
    DrawTempGraphicsElementShape(detail::TempLine(point, first, lift));
    if (view) view->RefreshDisplay(false);
    // The vector runs from the axis point to the cursor, which is the direction the side test
    // expects.
    JudgeSlopeOnWhichSide(point, first - point);
    return stake;
}

void ComponentActionSelectRoadStake::JudgeSlopeOnWhichSide(const vorm::Vector3d& point, const vorm::Vector3d& v) {
    if (!m_pAxisAdapter) return;
    const vorm::Vector3d d = m_pAxisAdapter->GetDirAtPoint(point).Normalized();
    // The sign of the plan cross product gives the side. With the axis running along +X, a vector
    // of (0, 5) gives 5 and means left, while (0, -5) gives -5 and means right. Elevations play no
    // part.
    m_bLeftSide = d.Vec2().Cross(v.Vec2()) > 0.0;
}

void ComponentActionSelectRoadStake::GetCProfileData() {
    if (!m_pAxisAdapter) return;
    CProfiles* profiles = CProfiles::GetInstance(m_pAxisAdapter->GetAxisGUID());
    if (!profiles || profiles->Count(POT_ALL) == 0) {
        // An axis without profiles must not keep the pointer found for an earlier axis, since
        // OnPointUpdate would lift its line by it.
        m_pDesignProfile = nullptr;
        return;
    }
    for (int i = 0; i < profiles->Count(POT_DESIGN); ++i) {
        CProfile* profile = profiles->Item(i);
        if (profile && profile->IsDesignProfile()) {
            m_pDesignProfile = profile;
            return;
        }
    }
}

void ComponentActionSelectRoadStake::ClearStartPointLabel(vorm::IUiView* view) {
    // Makes repeated calls harmless: the id is reset after the deletion, so a second call returns
    // here.
    if (!m_labelId.IsValid()) return;
    vorm::IDocument* document = DocumentOf(view);
    if (!document) return;
    vorm::OwnerPtr<vorm::IUserTransaction> transaction =
        vorm::IUserTransaction::Create(document, detail::TrStakeText(L"创建实体标注"), kMarkUndoable);
    document->DeleteElement(m_labelId, 0);
    if (transaction) transaction->Commit();
    m_labelId = vorm::ElementId::InvalidID;
}

bool ComponentActionSelectRoadStake::TakePickedRoad(vorm::IDocument* document) {
    // Only the first node is read, which is enough because the pick is started with multi-select
    // off.
    if (m_pickedNodes.empty() || !m_pickedNodes.front()) return false;
    const vorm::ElementId id = m_pickedNodes.front()->GetElementId();
    // A road element names its own road (several roads may share an axis); an axis gives the
    // road that covers the clicked stake.
    GUID guid{};
    // The road test comes first because a road element identifies its road exactly, while the axis
    // branch has to derive it from the clicked point.
    if (ToolUtils::GetRoadObjGUID(document, id, guid)) {
        m_pRoad = detail::FindDbObject<CRBRoadObj>(guid);
        AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
        m_pAxisAdapter = m_pRoad && manager ? manager->Item(m_pRoad->AxisId()) : nullptr;
    } else if (ToolUtils::GetAxisObjGUID(document, id, guid)) {
        AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
        m_pAxisAdapter = manager ? manager->Item(guid) : nullptr;
        m_pRoad = m_pAxisAdapter ? detail::FindDbObject<CRBRoadObj>(detail::RoadOnAxisAt(guid, m_pickPoint)) : nullptr;
    } else {
        return false;
    }
    // Both are required: the callbacks receive the road, and every stake calculation goes through
    // the adapter.
    return m_pAxisAdapter && m_pRoad;
}

bool ComponentActionSelectRoadStake::InputStake(double& stake) const {
    if (!m_pAxisAdapter) return false;
    if (m_stakeInput.m_nInputType == 0) {
        stake = m_stakeInput.m_dValue;
        return true;
    }
    if (m_stakeInput.m_bSnapped) {
        stake = m_stakeInput.m_dSnappedStake;
        return true;
    }
    vorm::Vector3d foot;
    // Projects the accepted position onto the axis and fails when it has no stake there; the foot
    // point is required by the call but not used.
    return m_pAxisAdapter->GetStakeAtPoint(m_stakeInput.m_ptPosition, stake, foot, nullptr, nullptr, nullptr, false);
}

void ComponentActionSelectRoadStake::OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput&) {
    vorm::IDocument* document = DocumentOf(view);
    // A mark made while this step is handled stays until the next step is handled.
    const vorm::ElementId labelBefore = m_labelId;
    // A cancelled pick, a cancelled stake input and a missing document all end the same way. The
    // derived action is told through OnSelectCancel before the finish status is set.
    if (m_bPickCancelled || m_stakeInput.m_bCancelled || !document) {
        m_bSuccess = false;
        OnSelectCancel();
        MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
        EndHandling(view, labelBefore);
        return;
    }
    switch (m_eStatus) {
    case PickRoadEdge:
        if (!TakePickedRoad(document)) {
            m_bSuccess = false;
            break;
        }
        // The callback receives m_bMark by reference. This class never sets it back to true, so a
        // callback that clears it silences the later steps too.
        if (!OnSelectRoad(view, m_pRoad, m_bMark)) {
            // A callback that stops the chain here has not failed: the action ends as successful,
            // just without asking for stakes.
            m_bSuccess = true;
            break;
        }
        GetCProfileData();
        InputStartStake(view);
        return;
    case InputStart:
        if (!InputStake(m_dStartStake)) {
            CleanupTempGraphicsShape();
            MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
            return;
        }
        m_bSuccess = true;
        // The side passed on is the one from the last OnPointUpdate that could judge it; until
        // then it is left, the initial value.
        if (OnSelectStartStake(view, m_pRoad, m_dStartStake, m_bLeftSide, m_bMark)) {
            // The end input is started before EndHandling runs, so the child check there finds it
            // and keeps the road in focus.
            InputEndStake(view);
            GetCProfileData();
        }
        break;
    case InputEnd:
        if (!InputStake(m_dEndStake)) {
            CleanupTempGraphicsShape();
            MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
            return;
        }
        // The stakes may be given in either order: 1200 followed by 1100 becomes 1100 to 1200. The
        // swap also keeps the difference below from being negative.
        if (m_dStartStake > m_dEndStake) std::swap(m_dStartStake, m_dEndStake);
        if (m_dEndStake - m_dStartStake < kMinimumRange - kRangeTolerance) {
            QMessageBox::warning(nullptr, QString::fromStdWString(detail::TrStakeText(L"提示")),
                                 QString::fromStdWString(detail::TrStakeText(L"桩号范围过小!")), QMessageBox::Ok,
                                 QMessageBox::NoButton);
            // A stretch that is too short, such as 1100 to 1100.05, ends the action as cancelled
            // after the warning; the end stake is not asked for again.
            m_bSuccess = false;
            break;
        }
        m_bSuccess = true;
        // The last step, so the callback's answer only decides whether the profile is looked up
        // again; the action finishes either way.
        if (OnSelectStakes(view, m_pRoad, m_dStartStake, m_dEndStake, m_bLeftSide, m_bMark)) GetCProfileData();
        break;
    default:
        GetCProfileData();
        break;
    }
    EndHandling(view, labelBefore);
}

void ComponentActionSelectRoadStake::ActionCancelled() {
    // The mark belongs to a choice that is not going to be made.
    ClearStartPointLabel(GetView());
    m_focus.End();
    TrelActionBase::ActionCancelled();
}

void ComponentActionSelectRoadStake::EndHandling(vorm::IUiView* view, const vorm::ElementId& labelBefore) {
    // After a failure no child may keep running, and the focus test at the end depends on it being
    // gone.
    if (!m_bSuccess) CancelChildAction();
    // An unchanged id means the mark is from an earlier step and has served its purpose. A mark
    // made in OnSelectStartStake has a new id here, so it stays visible while the end stake is
    // chosen and goes when that step is handled.
    if (m_labelId.IsValid() && m_labelId == labelBefore) ClearStartPointLabel(view);
    CleanupTempGraphicsShape();
    UpdateView();
    if (m_bMark)
        MarkFinishStatus(m_bSuccess ? vorm::ActionFinishStatus::Successful : vorm::ActionFinishStatus::Cancelled);
    // While a child is still running the next stake is being chosen, so the highlight and the
    // status line have to stay.
    if (!GetChildAction()) m_focus.End();
}

bool ComponentActionSelectRoadStake::OnSelectRoad(vorm::IUiView*, trel::CRBRoadObj*, bool&) { return true; }

bool ComponentActionSelectRoadStake::OnSelectStartStake(vorm::IUiView*, trel::CRBRoadObj*, double, bool, bool&) {
    return true;
}

bool ComponentActionSelectRoadStake::OnSelectStakes(vorm::IUiView*, trel::CRBRoadObj*, double, double, bool, bool&) {
    return true;
}

void ComponentActionSelectRoadStake::OnSelectCancel() {}

vorm::Vector3d ComponentActionSelectRoadStake::GetPointOnEdge(const vorm::Vector3d& position, bool,
                                                              vorm::Vector3d& direction) {
    if (!m_pRoad) return position;
    std::vector<CRd3dVertexAndBulge> edge;
    // The side comes from m_bLeftSide, not from the unnamed argument. Only the vertex points are
    // read below, so the edge counts as straight between them.
    m_pRoad->GetRoadEdge(edge, m_bLeftSide, true, true);
    // Coinciding vertices give no direction: keep the first of each run.
    std::vector<vorm::Vector3d> points;
    for (const CRd3dVertexAndBulge& v : edge) {
        const vorm::Vector3d p = v.Point();
        if (points.empty() || (p - points.back()).Vec2().Length() > kSameVertex) points.push_back(p);
    }
    // A single distinct vertex has no segment. The position is returned as it came and direction
    // is left alone, which CreatStartPointLabel takes as the sign to draw nothing.
    if (points.size() < 2) return position;
    // In plan: the position's elevation (often 0, the cursor's) says nothing about where along a
    // graded edge it lies; the point found takes the edge's own elevation there.
    size_t nearest = 0;
    double best = (points[0] - position).Vec2().Length();
    for (size_t i = 1; i < points.size(); ++i) {
        const double d = (points[i] - position).Vec2().Length();
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    const size_t n = points.size();
    // The segment starts at the nearest vertex; the last vertex has none after it, so the one
    // before it is used. Both indexes are valid because there are at least two points.
    const vorm::Vector3d a = nearest == n - 1 ? points[n - 2] : points[nearest];
    const vorm::Vector3d b = nearest == n - 1 ? points[n - 1] : points[nearest + 1];
    direction = vorm::Vector3d(b.X() - a.X(), b.Y() - a.Y(), 0.0);
    direction.Normalize();
    const vorm::Vector2d ab = (b - a).Vec2();
    // The divisor cannot be zero, since vertices coinciding in plan were dropped above. For a
    // segment from (10, 0) to (20, 0) and a position of (12, 3), t is 20 / 100 = 0.2 and the point
    // is (12, 0). Applied to the 3D difference, the same t interpolates the elevation.
    const double t = (position - a).Vec2().Dot(ab) / ab.Dot(ab);
    return a + (b - a) * t;
}

vorm::Vector3d ComponentActionSelectRoadStake::CreatStartPointLabel(vorm::IUiView* view, vorm::Vector3d,
                                                                    vorm::Vector3d position) {
    vorm::IDocument* document = DocumentOf(view);
    vorm::Vector3d direction;
    const vorm::Vector3d edgePoint = GetPointOnEdge(position, m_bLeftSide, direction);
    // The edge point is returned even when no mark can be made, so the caller gets a position in
    // either case.
    if (!document || direction == vorm::Vector3d()) return edgePoint;
    // Turns the edge direction a quarter to the left in plan: (1, 0, 0) gives (0, 1, 0). The right
    // side takes the opposite vector.
    vorm::Vector3d normal = vorm::Vector3d::UnitZ.Cross(direction);
    if (!m_bLeftSide) normal = -normal;
    vorm::OwnerPtr<vorm::IUserTransaction> transaction =
        vorm::IUserTransaction::Create(document, detail::TrStakeText(L"创建实体标注"), kMarkUndoable);
    IModelLine* line = ModelLine::Create(document, edgePoint, edgePoint + normal * 200.0, 0);
    // This id is the only link to the mark; ClearStartPointLabel needs it to delete the line
    // later.
    if (line && line->GetOwnerElement()) m_labelId = line->GetOwnerElement()->GetElementId();
    if (transaction) transaction->Commit();
    return edgePoint;
}

vorm::OwnerPtr<vorm::ITemporaryDimensionContext> ComponentActionSelectRoadStake::DrawTempGraphAtStartPt(
    vorm::IUiView* view) {
    vorm::Vector3d d = m_pAxisAdapter ? m_pAxisAdapter->GetDirAtPoint(m_ptStart).Normalized() : vorm::Vector3d();
    // Reversing the axis direction flips the normal computed next: an axis along +X gives +Y on
    // the left and -Y on the right.
    if (!m_bLeftSide) d = -d;
    const vorm::Vector3d normal = vorm::Vector3d::UnitZ.Cross(d).Normalized();
    vorm::Coordinate3d coordinate;
    // The dimension lies in the view's work plane; without a model view the default coordinate
    // system is used.
    if (view && view->GetModelView()) coordinate = view->GetModelView()->GetWorkPlane();
    return vorm::ITemporaryDimensionContext::CreateLinearContext(m_ptStart, m_ptStart + normal * m_dStartStake, true,
                                                                 false, coordinate);
}

}  // namespace trel
