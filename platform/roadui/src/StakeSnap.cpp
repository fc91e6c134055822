/*
 * Keeps the settings for snapping to an axis's key points and turns a point found into its label.
 * One static state holds the switch and the interval, so a change shows in the next call that
 * reads them. Tolerance turns pixels into world units for Find, and the key point Find fills in
 * goes to Label, which takes its name part from KindName.
 */
#include "trel/StakeSnap.h"

#include <QCoreApplication>
#include <QString>
#include <cmath>

#include "vorm/ActionManager.h"
#include "vorm/Pick.h"
#include "vorm/Services.h"
#include "vorm/Ui.h"

namespace trel {
namespace {

struct SnapState {
    bool on = false;
    double interval = 20.0;
};

SnapState& State() {
    static SnapState state;
    return state;
}

}  // namespace

bool StakeSnap::IsOn() { return State().on; }
void StakeSnap::SetOn(bool on) { State().on = on; }

bool StakeSnap::Toggle() {
    State().on = !State().on;
    return State().on;
}

double StakeSnap::Interval() { return State().interval; }

bool StakeSnap::SetInterval(double metres) {
    // NaN, infinity, zero and negatives leave the old interval in place, so Find passes on a
    // finite, positive one.
    if (!std::isfinite(metres) || metres <= 0.0) return false;
    State().interval = metres;
    return true;
}

// Holding Shift snaps without changing the stored switch; it does not suspend snapping that is
// switched on.
bool StakeSnap::Active() { return State().on || vorm::KeyboardState::Get().shift; }

double StakeSnap::Tolerance(const vorm::IUiView* view) {
    return Tolerance(view, vorm::PickNodeReferenceOption::DefaultPixelTolerance());
}

double StakeSnap::Tolerance(const vorm::IUiView* view, int pixels) {
    // Without a view there is no scale. Find refuses a negative tolerance, while 0 would still
    // search.
    if (!view) return -1.0;
    return pixels * view->GetWorldPerPixel();
}

bool StakeSnap::Find(const AxisDbObject& axis, const vorm::Vector3d& cursor, double tolerance, AxisKeyPoint& out) {
    return tolerance >= 0.0 && axis.NearestKeyPoint(cursor, tolerance, State().interval, out);
}

std::wstring StakeSnap::KindName(AxisKeyPointKind kind) {
    // The Chinese designers' abbreviations are the source texts; a translation gives others.
    // In the order of the kinds; a whole stake has no name.
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("TrelBaseInteraction", "起点"),       QT_TRANSLATE_NOOP("TrelBaseInteraction", "终点"),
        QT_TRANSLATE_NOOP("TrelBaseInteraction", "ZH"),         QT_TRANSLATE_NOOP("TrelBaseInteraction", "HY"),
        QT_TRANSLATE_NOOP("TrelBaseInteraction", "QZ"),         QT_TRANSLATE_NOOP("TrelBaseInteraction", "YH"),
        QT_TRANSLATE_NOOP("TrelBaseInteraction", "HZ"),         QT_TRANSLATE_NOOP("TrelBaseInteraction", "ZY"),
        QT_TRANSLATE_NOOP("TrelBaseInteraction", "YZ"),         QT_TRANSLATE_NOOP("TrelBaseInteraction", "GQ"),
        QT_TRANSLATE_NOOP("TrelBaseInteraction", "断链"),       QT_TRANSLATE_NOOP("TrelBaseInteraction", "竖曲线起点"),
        QT_TRANSLATE_NOOP("TrelBaseInteraction", "变坡点"),     QT_TRANSLATE_NOOP("TrelBaseInteraction", "竖曲线终点"),
    };
    constexpr int kNamed = static_cast<int>(AxisKeyPointKind::WholeStation);
    // This checks the count, not the order. A new kind needs its name at the same position in the
    // array, or later kinds get the wrong names.
    static_assert(sizeof(names) / sizeof(names[0]) == kNamed, "one name for each kind but the whole stake");
    const int i = static_cast<int>(kind);
    if (i < 0 || i >= kNamed) return std::wstring();
    // Looked up again only when the translations change: a label is made on every snap.
    static std::wstring translated[kNamed];
    static unsigned generation = 0;
    static bool known = false;
    vorm::TranslatorManager* translator = vorm::TranslatorManager::Get();
    const unsigned now = translator->Generation();
    // The known flag forces the first fill even when the translator's generation is still 0.
    if (!known || generation != now) {
        for (int k = 0; k < kNamed; ++k)
            translated[k] = translator->Translate("TrelBaseInteraction", names[k]).toStdWString();
        generation = now;
        known = true;
    }
    return translated[i];
}

std::wstring StakeSnap::Label(const AxisDbObject& axis, const AxisKeyPoint& point) {
    const std::wstring name = KindName(point.kind);
    std::wstring station = axis.GetRealStakeDimStr(point.stake, L"", nullptr, true);
    // An equation shows both stations, the one it ends and the one it starts ("K0+500.000=K0+520.000").
    constexpr double kJustBefore = 1e-7;
    // Stepping back 1e-7 reads the station that ends at the equation. With the equation at stake
    // 500, 499.9999999 is looked up too. At the axis start nothing lies before it, so one station
    // is shown.
    if (point.kind == AxisKeyPointKind::Equation && point.stake - kJustBefore >= axis.StartStake())
        station = axis.GetRealStakeDimStr(point.stake - kJustBefore, L"", nullptr, true) + L"=" + station;
    return name.empty() ? station : name + L" " + station;
}

}  // namespace trel
