/*
 * Previews a line offset from a picked axis while its settings are edited in a panel. InitAction
 * creates the settings and the panel, then starts a child action for the pick;
 * OnChildActionFinished resolves the axis, and from then on each accepted change goes through
 * Redraw, which rebuilds the preview from scratch. Finish and ActionCancelled set m_bEnded, after
 * which late events change nothing. GetActionOutput reports the axis name and the settings as they
 * stand.
 */
#include "DemoOffsetLineAction.h"

#include <QStringList>
#include <QWidget>
#include <cmath>

#include "Action/ActionPickAxisElement.h"
#include "SettingPanel/ActionParameters.h"
#include "SettingPanel/ISettingPanel.h"
#include "trel/AxisAdapter.h"
#include "trel/Entities.h"
#include "trel/RoadUi.h"
#include "trel/ItemValidateOption.h"
#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/ParameterDisplay.h"
#include "vorm/Services.h"
#include "vorm/Ui.h"

namespace trel_demo {
namespace {

// Links the drop-down registered in InitAction to the side setting; both must use the same id.
const wchar_t* const kSideDisplay = L"Demo.OffsetLine.Side";
constexpr double kTickSpacing = 20.0;
constexpr double kTickLength = 1.5;
// Fine enough that arcs and clothoids look smooth at working zoom, bounded for long axes.
constexpr double kSampleStep = 1.0;
// The cap takes effect on axes longer than 19999 units, where the samples spread out instead: a
// length of 40000 is sampled about every 2 units.
constexpr int kMaxSamples = 20000;
// Ticks for 200 km of axis; a longer one gets its first 200 km ticked.
constexpr int kMaxTicks = 10000;

std::wstring Tr(const wchar_t* text) { return vorm::TranslatorManager::Get()->Translate(L"TrelBaseInteraction", text); }

QString Number(double v) { return QString::number(v, 'g', 12); }

// The axis a picked element shows: an axis entity's GUID names its adapter.
trel::AxisAdapter* AxisOfElement(vorm::IDocument* document, const vorm::ElementId& id) {
    // Every stage may yield null (no document, no such element, not an axis, no adapter), and the
    // result is then null.
    if (!document) return nullptr;
    const auto* element = dynamic_cast<const vorm::IGenericElement*>(document->GetElement(id));
    const auto* entity = element ? dynamic_cast<const trel::AxisEntity*>(element->GetExternalObject()) : nullptr;
    trel::AxisAdapterManager* axes = trel::AxisAdapterManager::GetInstance();
    return entity && axes ? axes->Item(entity->DbObjectGUID()) : nullptr;
}

}  // namespace

const wchar_t* const DemoOffsetLineAction::kDockName = L"Demo.OffsetLine";

DemoOffsetLineAction::DemoOffsetLineAction() = default;
DemoOffsetLineAction::~DemoOffsetLineAction() = default;

// Creates a setting, keeps it in m_settings and adds a panel row for it. The returned pointer does
// not own the setting and is valid only while m_settings holds it; the handlers compare against it
// to tell which setting changed.
vorm::IParameter* DemoOffsetLineAction::AddSetting(const vorm::ParameterAttributes& attributes, bool canLock) {
    m_settings.push_back(vorm::IParameter::CreateParameter(GetCurrentDocument(), vorm::ParameterStorageType::Transient, attributes,
                                                          vorm::UniIdentity(), vorm::ParameterProcessType::Preview));
    vorm::IParameter* p = m_settings.back().get();
    auto* row = new trel::ActionParameter(p);
    row->SetCanLock(canLock);
    // The limits follow the value kind, not the setting, so another double setting would get the
    // offset's 0 to 1000 as well.
    if (attributes.ValueKind == vorm::PVK_Double) row->SetValidateOption(new trel::ItemValidateOption(0.0, 1000.0, 3));
    if (attributes.ValueKind == vorm::PVK_Integer) row->SetValidateOption(new trel::ItemValidateOption(1.0, 20.0, 0));
    AddParameter(row, Tr(L"偏移线"), 0);
    return p;
}

void DemoOffsetLineAction::InitAction(vorm::IUiView* view) {
    trel::ActionWithSetting::InitAction(view);
    // The order of the entries is a contract: index 0 is left and 1 is right, as Redraw and
    // GetActionOutput read them.
    vorm::IParameterDisplayManager::Get(GetCurrentDocument())
        ->RegisterParameterDisplay(kSideDisplay, vorm::IParameterDisplayDropdownList::Create({Tr(L"左侧"), Tr(L"右侧")}));

    vorm::ParameterAttributes a;
    a.Name = Tr(L"偏移距离");
    a.ValueKind = vorm::PVK_Double;
    a.DoubleValue = 3.5;
    m_pOffset = AddSetting(a, false);
    // Starts from fresh attributes, so the default value or display of the previous setting does
    // not carry over.
    a = vorm::ParameterAttributes();
    a.Name = Tr(L"方向");
    a.ValueKind = vorm::PVK_Index;
    a.DisplayId = kSideDisplay;
    m_pSide = AddSetting(a, false);
    a = vorm::ParameterAttributes();
    a.Name = Tr(L"绘制桩号刻度");
    a.ValueKind = vorm::PVK_Bool;
    a.DisplayId = vorm::ParameterDisplayIds::Checkbox;
    m_pTicks = AddSetting(a, false);
    a = vorm::ParameterAttributes();
    a.Name = Tr(L"线宽");
    a.ValueKind = vorm::PVK_Integer;
    a.IntValue = 2;
    m_pWidth = AddSetting(a, true);
    SetCurParametersKey(0);

    m_pSettingPanel = trel::ISettingPanel::DisplayPanel(this, kDockName, false, true);
    // The panel may be null; the pick starts regardless and the settings keep their initial
    // values.
    if (m_pSettingPanel) m_pSettingPanel->Update(true);
    StartPick();
}

void DemoOffsetLineAction::StartPick() {
    // StartPick also runs again after an unusable pick, so results of the earlier round must go
    // first.
    m_picked.clear();
    m_bPickCancelled = false;
    // The child writes its results through these pointers to members, so they have to stay in
    // place until it has finished.
    vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> record(
        new PickNodeReferenceByCategoryExchangeData(true, &m_picked, &m_bPickCancelled, &m_pickPoint));
    vorm::PickNodeReferenceOption option;
    option.SetMouseTooltipMessage(Tr(L"选择路线:"));
    // Set before the child starts: if it finished at once, its callback would clear the flag and
    // the flag would stay cleared.
    m_bPicking = true;
    StartChildAction(vorm::OwnerPtr<vorm::IAction>(new ActionPickAxisElement(nullptr, std::move(record), option, false)));
}

void DemoOffsetLineAction::OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& output) {
    // Cleared first, so that Finish does not try to cancel a child that has already ended.
    m_bPicking = false;
    // Finish cancels a running pick itself, and a callback from that must not end the action a
    // second time.
    if (m_bEnded) return;
    if (output.FinishStatus != vorm::ActionFinishStatus::Successful || m_bPickCancelled || m_picked.empty() || !m_picked.front()) {
        Finish(vorm::ActionFinishStatus::Cancelled);
        return;
    }
    m_pAxis = AxisOfElement(GetCurrentDocument(), m_picked.front()->GetElementId());
    if (!m_pAxis) {
        // Not an axis after all (the filter should not let one through): ask again.
        StartPick();
        return;
    }
    // Copied, so the output can name the axis without going back to the adapter.
    m_axisName = m_pAxis->GetName();
    m_prompt = Tr(L"编辑偏移线设置,回车或空格确认,Esc取消");
    ActionWithSetting::SetPromptMessage(m_prompt);
    // The command line still showed the pick's prompt; it says what the designer does now.
    TrelActionBase::SetPromptMessage(m_prompt);
    Redraw();
}

bool DemoOffsetLineAction::OnKeyDown(vorm::IUiView*, int key) {
    if (m_bEnded) return false;
    if (key == vorm::VK_Escape) {
        Finish(vorm::ActionFinishStatus::Cancelled);
        return true;
    }
    // Until an axis is picked, Enter and Space are reported as not handled, since there is nothing
    // to confirm.
    if ((key == vorm::VK_Enter || key == vorm::VK_Space) && m_pAxis) {
        Finish(vorm::ActionFinishStatus::Successful);
        return true;
    }
    return false;
}

void DemoOffsetLineAction::OnToolButtonClicked(int button) {
    // Button 1 is the dock's close button.
    if (button == 1) Finish(vorm::ActionFinishStatus::Cancelled);
}

void DemoOffsetLineAction::ActionCancelled() {
    // Makes any later Finish return at once, so a cancelled action is not marked again.
    m_bEnded = true;
    ClearPrompt();
    CleanupTempGraphicsShape();
}

void DemoOffsetLineAction::ClearPrompt() {
    // Only our own text: a command that replaced this one may have put its prompt there already.
    if (!m_prompt.empty() && trel::LastStatusInfo() == QString::fromStdWString(m_prompt)) ActionWithSetting::SetPromptMessage(L"");
    // Makes a second call do nothing.
    m_prompt.clear();
}

void DemoOffsetLineAction::OnEditboxValueChanged(trel::ActionParameter* parameter, const QVariant& value,
                                                 const vorm::IParameterDisplayEditbox*) {
    vorm::IParameter* p = parameter ? parameter->getParameter() : nullptr;
    if (!p || m_bEnded) return;
    bool ok = false;
    const double v = value.toDouble(&ok);
    // Rejects text that is no number and also infinities and NaN, which would otherwise reach the
    // rounding and the geometry.
    if (!ok || !std::isfinite(v)) return;
    // The offset is stored as typed, while the width is rounded to a whole number: 2.6 becomes 3.
    // Other settings are ignored without a redraw.
    if (p == m_pOffset) p->SetValueAsDouble(v);
    else if (p == m_pWidth) p->SetValueAsInt(static_cast<int>(std::lround(v)));
    else return;
    Redraw();
    // Editing leaves the focus in the panel; returning it lets Enter and Escape reach OnKeyDown
    // again.
    GiveKeyboardToView();
}

void DemoOffsetLineAction::OnEnumValueChanged(trel::ActionParameter* parameter, const QVariant& value,
                                              const vorm::IParameterDisplayDropdownList*) {
    vorm::IParameter* p = parameter ? parameter->getParameter() : nullptr;
    if (!p || p != m_pSide || m_bEnded) return;
    const int index = value.toInt();
    if (index < 0 || index > 1) return;
    p->SetValueAsInt(index);
    Redraw();
    GiveKeyboardToView();
}

void DemoOffsetLineAction::OnCheckboxValueChanged(trel::ActionParameter* parameter, const QVariant& value,
                                                  const vorm::IParameterDisplayCheckbox*) {
    vorm::IParameter* p = parameter ? parameter->getParameter() : nullptr;
    if (!p || p != m_pTicks || m_bEnded) return;
    p->SetValueAsInt(value.toBool() ? 1 : 0);
    Redraw();
    GiveKeyboardToView();
}

void DemoOffsetLineAction::GiveKeyboardToView() const {
    if (auto* widget = dynamic_cast<QWidget*>(GetView())) widget->setFocus(Qt::OtherFocusReason);
}

void DemoOffsetLineAction::Redraw() {
    // Comes before the checks, so each early return below leaves an empty preview rather than an
    // outdated one.
    CleanupTempGraphicsShape();
    // Settings may be changed before an axis is picked; they are stored and take effect in the
    // first drawing.
    if (!m_pAxis || m_bEnded) return;
    const double offset = m_pOffset->GetValueAsDouble();
    const bool left = m_pSide->GetValueAsInt() == 0;
    const double start = m_pAxis->StartStake();
    const double length = m_pAxis->AxisLength();
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0.0) || !std::isfinite(start)) return;
    // A length of 100.5 gives 102 samples and 101 gaps of just under 1 unit. At least two samples
    // are needed, because the loop divides by samples - 1.
    const int samples = std::min(kMaxSamples, std::max(2, static_cast<int>(std::ceil(length / kSampleStep)) + 1));
    // The point beside the axis at a stake (pn[0]) and the unit normal towards that side (pn[1]).
    auto beside = [&](double stake, vorm::Vector3d* pn) {
        vorm::Vector3d point, dir;
        if (!m_pAxis->GetPointAtStake(stake, point, dir, false)) return false;
        const double n = std::hypot(dir.X(), dir.Y());
        if (!(n > 0.0)) return false;
        // Turns the plan direction by a quarter turn and scales it to length 1. For direction (3,
        // 4), n is 5: left is (-0.8, 0.6) and right (0.8, -0.6), so an offset of 3.5 to the left
        // shifts the point by (-2.8, 2.1).
        const double sx = left ? -dir.Y() / n : dir.Y() / n;
        const double sy = left ? dir.X() / n : -dir.X() / n;
        pn[0] = vorm::Vector3d(point.X() + sx * offset, point.Y() + sy * offset, 0.0);
        pn[1] = vorm::Vector3d(sx, sy, 0.0);
        return true;
    };
    std::vector<vorm::Vector3d> points;
    points.reserve(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        // Computed from the index rather than by adding steps, so rounding does not build up and
        // the samples span the whole axis.
        const double stake = start + length * i / (samples - 1);
        vorm::Vector3d pn[2];
        // A stake without a usable point is left out, and the polyline runs straight across the
        // gap.
        if (beside(stake, pn)) points.push_back(pn[0]);
    }
    if (points.size() < 2) return;
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->SetLineWidth(m_pWidth->GetValueAsInt());
    shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::IPolyline3d::Create(points)));
    if (m_pTicks->GetValueAsInt() != 0) {
        int ticks = 0;
        // Ticks are counted from the start of the axis, not from round stakes: a start of 105 puts
        // them at 105, 125 and so on. The small tolerance keeps the tick at the very end, so a
        // length of 100 gives six. Skipped positions count towards the limit as well.
        for (double along = 0.0; along <= length + 1e-9 && ticks < kMaxTicks; along += kTickSpacing, ++ticks) {
            vorm::Vector3d pn[2];
            if (!beside(start + along, pn)) continue;
            // The tick starts on the offset line and continues along the same normal.
            const vorm::Vector3d tip(pn[0].X() + pn[1].X() * kTickLength, pn[0].Y() + pn[1].Y() * kTickLength, 0.0);
            shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create(pn[0], tip)));
        }
    }
    DrawTempGraphicsElementShape(std::move(shape));
    UpdateView();
}

void DemoOffsetLineAction::Finish(vorm::ActionFinishStatus status) {
    // The first call decides the status; later ones are ignored.
    if (m_bEnded) return;
    m_bEnded = true;
    SetFinishStatus(status);
    ClearPrompt();
    // After a confirmation the preview is not removed here.
    if (status == vorm::ActionFinishStatus::Cancelled) CleanupTempGraphicsShape();
    // m_bEnded is already set, so the child's callback returns without starting anything new.
    if (m_bPicking) CancelChildAction();
    MarkFinishStatus(status);
}

void DemoOffsetLineAction::GetActionOutput(vorm::ActionOutput& output) const {
    trel::ActionWithSetting::GetActionOutput(output);
    // Everything except success counts as cancelled, including an action that is still unfinished.
    const bool cancelled = output.FinishStatus != vorm::ActionFinishStatus::Successful;
    output.Values[L"cancelled"] = cancelled ? L"true" : L"false";
    output.Values[L"axis"] = m_axisName;
    // A setting that was never created gets no entry, unlike the axis name, which is then empty.
    if (m_pOffset) output.Values[L"offset"] = Number(m_pOffset->GetValueAsDouble()).toStdWString();
    if (m_pSide) output.Values[L"side"] = m_pSide->GetValueAsInt() == 0 ? L"left" : L"right";
    if (m_pTicks) output.Values[L"ticks"] = m_pTicks->GetValueAsInt() != 0 ? L"true" : L"false";
    if (m_pWidth) output.Values[L"width"] = std::to_wstring(m_pWidth->GetValueAsInt());
    QStringList locked;
    // Collects the displayed names of locked rows, separated by commas; InitAction makes only the
    // line width lockable.
    if (const trel::ActionParameters* set = GetActionParametersByKey(0))
        for (int g = 0; g < set->GetCount(); ++g)
            for (const auto& p : set->GetParameterGroup(g)->GetParameters())
                if (p && p->IsLock()) locked << QString::fromStdWString(p->GetName());
    output.Values[L"locked"] = locked.join(QLatin1Char(',')).toStdWString();
}

}  // namespace trel_demo
