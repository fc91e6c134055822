#include "StakeInputAction.h"

#include "kest/FloatingInputField.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/StakeSnap.h"
#include "trel/TypedStake.h"
#include "vorm/ActionManager.h"
#include "vorm/Graphics.h"
#include "vorm/Pick.h"
#include "vorm/Services.h"
#include "vorm/Ui.h"

namespace trel {

StakeInputAction::StakeInputAction(StakeInputExchangeData* data, StakePointCallback callback)
    : kest::ValueInputAction(data, std::move(callback)), m_stakeData(data) {}

const AxisDbObject* StakeInputAction::Axis() const {
    return m_stakeData && m_stakeData->m_pAxisAdapter ? m_stakeData->m_pAxisAdapter->GetAxisDbObject() : nullptr;
}

namespace {

// A stake typed at the axis's end, decimals rounded in the typing, is still on the axis.
constexpr double kRangeTolerance = 1e-6;

}  // namespace

bool StakeInputAction::OnAxis(double stake) const {
    const AxisDbObject* axis = Axis();
    if (!axis) return true;
    const double start = axis->StartStake();
    return stake >= start - kRangeTolerance && stake <= start + axis->AxisLength() + kRangeTolerance;
}

bool StakeInputAction::ReadTypedValue(const std::wstring& text, double& value) const {
    // A plain number is a stake on the axis's own scale; "K1+200" a displayed station. Either
    // must lie on the axis: a stake beyond it is no value to hand on.
    double stake = 0.0;
    if (TypedStake::Read(text, Axis(), stake) != TypedStake::Result::Stake || !OnAxis(stake)) return false;
    value = stake;
    return true;
}

wchar_t StakeInputAction::ExtraTypedChar(int key, const std::wstring& text) const {
    if (key == vorm::VK_A + (L'K' - L'A')) return L'K';
    if (key == vorm::VK_OemPlus || key == vorm::VK_Add) return text.find(L'+') == std::wstring::npos ? L'+' : 0;
    // A blank only inside a stake being typed: on an empty field Space is the keyboard's click.
    if (key == vorm::VK_Space) return text.empty() ? 0 : L' ';
    return 0;
}

std::wstring StakeInputAction::WhyNoValue(const std::wstring& text, bool confirming) const {
    double stake = 0.0;
    const TypedStake::Result result = TypedStake::Read(text, Axis(), stake);
    // "K1+" on its way to a stake says nothing until Enter.
    if (!confirming && result == TypedStake::Result::NotAStake && TypedStake::IsBeginning(text)) return std::wstring();
    if (result != TypedStake::Result::Stake || OnAxis(stake)) return TypedStake::Why(result, text);
    // "1" on its way to "1200" on an axis that starts at 1000 waits for more digits.
    if (!confirming && stake >= 0.0 && stake < Axis()->StartStake()) return std::wstring();
    const AxisDbObject* axis = Axis();
    return TypedStake::WhyOffAxis(text, axis->GetRealStakeDimStr(axis->StartStake(), L"", nullptr, true),
                                  axis->GetRealStakeDimStr(axis->StartStake() + axis->AxisLength(), L"", nullptr, true));
}

namespace {

// The snap marker: a square this many pixels across around the point, drawn over the model.
constexpr double kMarkerPixels = 12.0;
constexpr double kMarkerLineWidth = 2.0;
constexpr int kMarkerLayer = 7;

vorm::OwnerPtr<vorm::IGraphicsElementShape> SnapMarker(const vorm::Vector3d& at, double halfSide) {
    vorm::OwnerPtr<vorm::IGraphicsElementShape> shape = vorm::IGraphicsElementShape::Create(kMarkerLayer);
    const vorm::Vector3d corners[] = {at + vorm::Vector3d(-halfSide, -halfSide, 0), at + vorm::Vector3d(halfSide, -halfSide, 0),
                                      at + vorm::Vector3d(halfSide, halfSide, 0), at + vorm::Vector3d(-halfSide, halfSide, 0)};
    for (int i = 0; i < 4; ++i)
        shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create(corners[i], corners[(i + 1) % 4])));
    shape->SetLineWidth(kMarkerLineWidth);
    shape->SetIsSnappable(false);
    shape->SetIsSelectable(false);
    return shape;
}

}  // namespace

void StakeInputAction::InitAction(vorm::IUiView* view) {
    // A record used for a stake before holds no snap for this one.
    Unsnap();
    // The screen's pick tolerance, read once: asking the screen costs more than the snap.
    m_tolerancePixels = vorm::PickNodeReferenceOption::DefaultPixelTolerance();
    kest::ValueInputAction::InitAction(view);
}

void StakeInputAction::Unsnap() {
    if (m_stakeData) {
        m_stakeData->m_bSnapped = false;
        m_stakeData->m_wstrSnapName.clear();
    }
    m_shown = Shown();
    if (!GetTempGraphics().empty()) CleanupTempGraphicsShape();
}

vorm::Vector3d StakeInputAction::SecondPosition(vorm::IUiView* view, const vorm::Vector3d& cursor, bool typed) {
    const AxisDbObject* axis = Axis();
    AxisKeyPoint point;
    if (typed || !axis || !view || !StakeSnap::Active() ||
        !StakeSnap::Find(*axis, cursor, StakeSnap::Tolerance(view, m_tolerancePixels), point)) {
        Unsnap();
        return cursor;
    }
    m_stakeData->m_bSnapped = true;
    m_stakeData->m_dSnappedStake = point.stake;
    // The label and the marker of the point snapped to on the last move stay as they are while
    // the point does, the label in the same language, the marker at the same zoom.
    const Shown now{axis, point.stake, point.kind, point.point, view->GetWorldPerPixel(),
                    vorm::TranslatorManager::Get()->Generation()};
    const bool samePoint = now.axis == m_shown.axis && now.stake == m_shown.stake && now.kind == m_shown.kind &&
                           now.point == m_shown.point;
    if (!samePoint || now.generation != m_shown.generation || m_stakeData->m_wstrSnapName.empty())
        m_stakeData->m_wstrSnapName = StakeSnap::Label(*axis, point);
    if (!samePoint || now.worldPerPixel != m_shown.worldPerPixel || GetTempGraphics().empty()) {
        CleanupTempGraphicsShape();
        DrawTempGraphicsElementShape(SnapMarker(point.point, 0.5 * kMarkerPixels * now.worldPerPixel));
    }
    m_shown = now;
    return point.point;
}

vorm::OwnerPtr<vorm::IAction> IStakeInputAction::Create(StakeInputExchangeData* data, StakePointCallback callback) {
    return vorm::OwnerPtr<vorm::IAction>(new StakeInputAction(data, std::move(callback)));
}

}  // namespace trel
