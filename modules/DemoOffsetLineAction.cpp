/*
 * Draws a line beside a picked road axis and adds it to the document when accepted. InitAction
 * fills the setting panel from the remembered settings and starts a child pick, whose result
 * OnChildActionFinished turns into an axis and a first preview. A panel edit writes its parameter
 * and calls Redraw. Redraw and CreateLine both take their points from Geometry, so the added line
 * follows the previewed one. Once m_bEnded is set, late edits, keys and pick results change
 * nothing.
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
#include "trel/ModelLine.h"
#include "trel/RoadUi.h"
#include "trel/ItemValidateOption.h"
#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/ParameterDisplay.h"
#include "vorm/Services.h"
#include "vorm/Ui.h"

namespace trel_demo {
namespace {

// Ties the side parameter to its dropdown list: InitAction registers the list under this id and
// the parameter names it as its DisplayId.
const wchar_t* const kSideDisplay = L"Demo.OffsetLine.Side";
constexpr double kTickSpacing = 20.0;
constexpr double kTickLength = 1.5;
// Fine enough that arcs and clothoids look smooth at working zoom, bounded for long axes.
constexpr double kSampleStep = 1.0;
// With a step of 1, an axis up to 19999 long keeps that step; beyond it the points spread out
// instead. An axis of 40000 gets one about every 2 units.
constexpr int kMaxSamples = 20000;
// Ticks for 200 km of axis; a longer one gets its first 200 km ticked.
constexpr int kMaxTicks = 10000;

std::wstring Tr(const wchar_t* text) { return vorm::TranslatorManager::Get()->Translate(L"TrelBaseInteraction", text); }

QString Number(double v) { return QString::number(v, 'g', 12); }

// What the last run ended with, for the next one while the host runs.
struct Settings {
    double offset = 3.5;
    int side = 0;
    bool ticks = false;
    int width = 2;
    bool widthLocked = false;
};

// The static is built on the first call and lives until the program ends, so it outlasts each
// single action.
Settings& Remembered() {
    static Settings s_settings;
    return s_settings;
}

// The axis a picked element shows: an axis entity's GUID names its adapter.
trel::AxisAdapter* AxisOfElement(vorm::IDocument* document, const vorm::ElementId& id) {
    // Each step of this lookup can come back null, and each such case ends in a null adapter,
    // which makes the caller ask for another pick.
    if (!document) return nullptr;
    const auto* element = dynamic_cast<const vorm::IGenericElement*>(document->GetElement(id));
    const auto* entity = element ? dynamic_cast<const trel::AxisEntity*>(element->GetExternalObject()) : nullptr;
    trel::AxisAdapterManager* axes = trel::AxisAdapterManager::GetInstance();
    return entity && axes ? axes->Item(entity->DbObjectGUID()) : nullptr;
}

}  // namespace

const wchar_t* const DemoOffsetLineAction::kDockName = L"Demo.OffsetLine";

void DemoOffsetLineAction::ForgetSettings() { Remembered() = Settings(); }

DemoOffsetLineAction::DemoOffsetLineAction() = default;
DemoOffsetLineAction::~DemoOffsetLineAction() = default;

// Creates a transient parameter, keeps it in m_settings and puts a row for it in the panel's
// group. The returned pointer is only borrowed: it is good as long as m_settings holds the owner.
vorm::IParameter* DemoOffsetLineAction::AddSetting(const vorm::ParameterAttributes& attributes, bool canLock) {
    m_settings.push_back(vorm::IParameter::CreateParameter(GetCurrentDocument(), vorm::ParameterStorageType::Transient, attributes,
                                                          vorm::UniIdentity(), vorm::ParameterProcessType::Preview));
    vorm::IParameter* p = m_settings.back().get();
    auto* row = new trel::ActionParameter(p);
    row->SetCanLock(canLock);
    // Only the number rows get a validate option, which here means the offset (Double) and the
    // line width (Integer).
    if (attributes.ValueKind == vorm::PVK_Double) row->SetValidateOption(new trel::ItemValidateOption(0.0, 1000.0, 3));
    if (attributes.ValueKind == vorm::PVK_Integer) row->SetValidateOption(new trel::ItemValidateOption(1.0, 20.0, 0));
    AddParameter(row, Tr(L"偏移线"), 0);
    return p;
}

void DemoOffsetLineAction::InitAction(vorm::IUiView* view) {
    trel::ActionWithSetting::InitAction(view);
    // The dropdown list is registered before the side parameter that refers to it is created.
    vorm::IParameterDisplayManager::Get(GetCurrentDocument())
        ->RegisterParameterDisplay(kSideDisplay, vorm::IParameterDisplayDropdownList::Create({Tr(L"左侧"), Tr(L"右侧")}));

    const Settings& last = Remembered();
    vorm::ParameterAttributes a;
    a.Name = Tr(L"偏移距离");
    a.ValueKind = vorm::PVK_Double;
    a.DoubleValue = last.offset;
    m_pOffset = AddSetting(a, false);
    // A fresh set of attributes for each row keeps the previous row's value and display id from
    // carrying over.
    a = vorm::ParameterAttributes();
    a.Name = Tr(L"方向");
    a.ValueKind = vorm::PVK_Index;
    a.DisplayId = kSideDisplay;
    a.IntValue = last.side;
    m_pSide = AddSetting(a, false);
    a = vorm::ParameterAttributes();
    a.Name = Tr(L"绘制桩号刻度");
    a.ValueKind = vorm::PVK_Bool;
    a.DisplayId = vorm::ParameterDisplayIds::Checkbox;
    a.IntValue = last.ticks ? 1 : 0;
    m_pTicks = AddSetting(a, false);
    a = vorm::ParameterAttributes();
    a.Name = Tr(L"线宽");
    a.ValueKind = vorm::PVK_Integer;
    a.IntValue = last.width;
    m_pWidth = AddSetting(a, true);
    SetCurParametersKey(0);
    // The lock belongs to the panel row, not to the parameter, so the row is looked up by the
    // parameter's id, and only after AddSetting has added it.
    if (trel::ActionParameter* width = GetParameterById(m_pWidth->GetId(), nullptr, 0)) width->SetLock(last.widthLocked);

    m_pSettingPanel = trel::ISettingPanel::DisplayPanel(this, kDockName, false, true);
    if (m_pSettingPanel) m_pSettingPanel->Update(true);
    // The pick starts last, so the four setting pointers are already filled when its result leads
    // to Redraw.
    StartPick();
}

// May run more than once in an action, so it first clears what an earlier pick left. The record
// holds the addresses of m_picked, m_bPickCancelled and m_pickPoint, so these members must stay in
// place while the child runs.
void DemoOffsetLineAction::StartPick() {
    m_picked.clear();
    m_bPickCancelled = false;
    vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> record(
        new PickNodeReferenceByCategoryExchangeData(true, &m_picked, &m_bPickCancelled, &m_pickPoint));
    vorm::PickNodeReferenceOption option;
    option.SetMouseTooltipMessage(Tr(L"选择路线:"));
    // Set before the child starts; set afterwards, it could stay true for a pick that had already
    // ended.
    m_bPicking = true;
    StartChildAction(vorm::OwnerPtr<vorm::IAction>(new ActionPickAxisElement(nullptr, std::move(record), option, false)));
}

void DemoOffsetLineAction::OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& output) {
    // Cleared first, so that Finish below does not try to cancel a child that is already done.
    m_bPicking = false;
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
    // Until an axis is known, Enter and Space are left unhandled, so there is no accepting without
    // one.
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
    // Replaced or cancelled from outside: what was set still counts for the next run.
    if (!m_bEnded) RememberSettings();
    // This path does not go through Finish: it creates no line, and setting the flag here turns a
    // later Finish into a no-op.
    m_bEnded = true;
    ClearPrompt();
    CleanupTempGraphicsShape();
}

void DemoOffsetLineAction::ClearPrompt() {
    // Only our own text: a command that replaced this one may have put its prompt there already.
    if (!m_prompt.empty() && trel::LastStatusInfo() == QString::fromStdWString(m_prompt)) ActionWithSetting::SetPromptMessage(L"");
    m_prompt.clear();
}

// Text that is not a finite number is dropped and the parameter keeps its last value. The width is
// rounded to a whole number, so 2.6 becomes 3.
void DemoOffsetLineAction::OnEditboxValueChanged(trel::ActionParameter* parameter, const QVariant& value,
                                                 const vorm::IParameterDisplayEditbox*) {
    vorm::IParameter* p = parameter ? parameter->getParameter() : nullptr;
    if (!p || m_bEnded) return;
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return;
    if (p == m_pOffset) p->SetValueAsDouble(v);
    else if (p == m_pWidth) p->SetValueAsInt(static_cast<int>(std::lround(v)));
    else return;
    Redraw();
    GiveKeyboardToView();
}

void DemoOffsetLineAction::OnEnumValueChanged(trel::ActionParameter* parameter, const QVariant& value,
                                              const vorm::IParameterDisplayDropdownList*) {
    vorm::IParameter* p = parameter ? parameter->getParameter() : nullptr;
    if (!p || p != m_pSide || m_bEnded) return;
    const int index = value.toInt();
    // The list has two entries, 0 for left and 1 for right; another index, such as -1 for no
    // selection, is ignored.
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

// After an edit the panel's control may still hold the keyboard. Moving the focus to the view lets
// the next Enter, Space or Escape go there.
void DemoOffsetLineAction::GiveKeyboardToView() const {
    if (auto* widget = dynamic_cast<QWidget*>(GetView())) widget->setFocus(Qt::OtherFocusReason);
}

// Works out the points from the current parameters without touching the document or the picture.
// On false both lists are empty. The points are in plan, with Z set to 0.
bool DemoOffsetLineAction::Geometry(std::vector<vorm::Vector3d>& line, std::vector<vorm::Vector3d>& ticks) const {
    line.clear();
    ticks.clear();
    if (!m_pAxis) return false;
    const double offset = m_pOffset->GetValueAsDouble();
    const bool left = m_pSide->GetValueAsInt() == 0;
    const double start = m_pAxis->StartStake();
    const double length = m_pAxis->AxisLength();
    // Written as a negated comparison so that a NaN length is turned away along with zero and
    // negative ones.
    if (!(length > 0.0) || !std::isfinite(start)) return false;
    // There is one more point than there are gaps: a length of 100.5 gives 102 points and 101 gaps
    // of about 0.995. A length of 0.3 still gets its two ends.
    const int samples = std::min(kMaxSamples, std::max(2, static_cast<int>(std::ceil(length / kSampleStep)) + 1));
    // The point beside the axis at a stake (pn[0]) and the unit normal towards that side (pn[1]).
    auto beside = [&](double stake, vorm::Vector3d* pn) {
        vorm::Vector3d point, dir;
        if (!m_pAxis->GetPointAtStake(stake, point, dir, false)) return false;
        const double n = std::hypot(dir.X(), dir.Y());
        // A direction with no length in plan has no side to offset to, and dividing by it would
        // spoil the point, so the stake is skipped.
        if (!(n > 0.0)) return false;
        // Turns the plan direction by a quarter circle. For direction (3, 4) n is 5 and left is
        // (-0.8, 0.6), so an offset of 3.5 moves the point by (-2.8, 2.1); right is the opposite.
        const double sx = left ? -dir.Y() / n : dir.Y() / n;
        const double sy = left ? dir.X() / n : -dir.X() / n;
        pn[0] = vorm::Vector3d(point.X() + sx * offset, point.Y() + sy * offset, 0.0);
        pn[1] = vorm::Vector3d(sx, sy, 0.0);
        return true;
    };
    line.reserve(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        // Dividing by samples - 1 puts the first point at the start stake and the last at the end
        // of the axis; samples is at least 2, so the divisor is never zero.
        const double stake = start + length * i / (samples - 1);
        vorm::Vector3d pn[2];
        if (beside(stake, pn)) line.push_back(pn[0]);
    }
    // Skipped stakes can leave too few points for a line.
    if (line.size() < 2) {
        line.clear();
        return false;
    }
    if (m_pTicks->GetValueAsInt() != 0) {
        int count = 0;
        // The small tolerance keeps the last tick when rounding leaves the length just short of a
        // multiple of 20. A length of 100 gives stakes at 0, 20 and so on to 100, six in all.
        // Stakes that are skipped count towards the limit too.
        for (double along = 0.0; along <= length + 1e-9 && count < kMaxTicks; along += kTickSpacing, ++count) {
            vorm::Vector3d pn[2];
            if (!beside(start + along, pn)) continue;
            ticks.push_back(pn[0]);
            // The tick starts on the offset line and points away from the axis: at an offset of
            // 3.5 it runs from 3.5 to 5 units out.
            ticks.emplace_back(pn[0].X() + pn[1].X() * kTickLength, pn[0].Y() + pn[1].Y() * kTickLength, 0.0);
        }
    }
    return true;
}

void DemoOffsetLineAction::Redraw() {
    // The old picture goes first, so settings that give no line leave nothing outdated on screen.
    CleanupTempGraphicsShape();
    if (!m_pAxis || m_bEnded) return;
    std::vector<vorm::Vector3d> points, ticks;
    if (!Geometry(points, ticks)) return;
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->SetLineWidth(m_pWidth->GetValueAsInt());
    shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::IPolyline3d::Create(points)));
    // Each tick takes two neighbouring entries of the list, hence the step of 2.
    for (size_t i = 0; i + 1 < ticks.size(); i += 2)
        shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create(ticks[i], ticks[i + 1])));
    DrawTempGraphicsElementShape(std::move(shape));
    UpdateView();
}

void DemoOffsetLineAction::CreateLine() {
    vorm::IDocument* document = GetCurrentDocument();
    std::vector<vorm::Vector3d> points, ticks;
    // The geometry is checked before the transaction opens, so a run without a line starts no Undo
    // step.
    if (!document || !Geometry(points, ticks)) return;
    // The line and its ticks come and go together: one step for Undo.
    vorm::OwnerPtr<vorm::IUserTransaction> transaction = vorm::IUserTransaction::Create(document, Tr(L"偏移线"), true);
    if (!transaction) return;
    int created = 0;
    if (trel::ModelLine::CreateMultiSegments(document, std::move(points), 0)) ++created;
    for (size_t i = 0; i + 1 < ticks.size(); i += 2)
        if (trel::ModelLine::Create(document, ticks[i], ticks[i + 1], 0)) ++created;
    // m_created is set only after a successful commit, so "created" stays 0 in the output when
    // nothing was added.
    if (created > 0 && transaction->Commit()) m_created = created;
}

void DemoOffsetLineAction::RememberSettings() {
    // The pointers are null until InitAction has made the rows; an action ended before that leaves
    // the remembered settings alone.
    if (!m_pOffset || !m_pSide || !m_pTicks || !m_pWidth) return;
    Settings& s = Remembered();
    s.offset = m_pOffset->GetValueAsDouble();
    s.side = m_pSide->GetValueAsInt();
    s.ticks = m_pTicks->GetValueAsInt() != 0;
    s.width = m_pWidth->GetValueAsInt();
    const trel::ActionParameter* width = GetParameterById(m_pWidth->GetId(), nullptr, 0);
    s.widthLocked = width && width->IsLock();
}

// The one way out for accept, Escape, the close button and a failed pick; a second call does
// nothing. The flag is set first, so that callbacks arriving during the steps below return early.
// The line is created before the status is marked, so its count is ready for the output.
void DemoOffsetLineAction::Finish(vorm::ActionFinishStatus status) {
    if (m_bEnded) return;
    m_bEnded = true;
    SetFinishStatus(status);
    ClearPrompt();
    RememberSettings();
    // The accepted line is the document's now, in place of its picture.
    if (status == vorm::ActionFinishStatus::Successful) CreateLine();
    CleanupTempGraphicsShape();
    UpdateView();
    // An open pick is cancelled only after m_bEnded is set; otherwise its result could be handled
    // as a fresh cancel.
    if (m_bPicking) CancelChildAction();
    MarkFinishStatus(status);
}

// The settings are reported for a cancelled run too, so a caller has to look at "cancelled" before
// using them. The axis name is empty if no axis was chosen.
void DemoOffsetLineAction::GetActionOutput(vorm::ActionOutput& output) const {
    trel::ActionWithSetting::GetActionOutput(output);
    const bool cancelled = output.FinishStatus != vorm::ActionFinishStatus::Successful;
    output.Values[L"cancelled"] = cancelled ? L"true" : L"false";
    output.Values[L"axis"] = m_axisName;
    if (m_pOffset) output.Values[L"offset"] = Number(m_pOffset->GetValueAsDouble()).toStdWString();
    if (m_pSide) output.Values[L"side"] = m_pSide->GetValueAsInt() == 0 ? L"left" : L"right";
    if (m_pTicks) output.Values[L"ticks"] = m_pTicks->GetValueAsInt() != 0 ? L"true" : L"false";
    if (m_pWidth) output.Values[L"width"] = std::to_wstring(m_pWidth->GetValueAsInt());
    QStringList locked;
    // Collects the names of the locked rows from the panel's groups, joined by commas; with none
    // locked the value is an empty string.
    if (const trel::ActionParameters* set = GetActionParametersByKey(0))
        for (int g = 0; g < set->GetCount(); ++g)
            for (const auto& p : set->GetParameterGroup(g)->GetParameters())
                if (p && p->IsLock()) locked << QString::fromStdWString(p->GetName());
    output.Values[L"locked"] = locked.join(QLatin1Char(',')).toStdWString();
    output.Values[L"created"] = std::to_wstring(m_created);
}

}  // namespace trel_demo
