#include "RoadParts.h"

#include <cmath>
#include <deque>
#include <mutex>

#include "trel/Categories.h"
#include "vorm/BulkStorage.h"

namespace trel::file::parts {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kChordError = 0.02;     // metres a drawn chord may stray from the curve (a pixel at 50 px/m)
constexpr double kTickSpacing = 20.0;    // stake ticks
constexpr double kLabelSpacing = 100.0;  // stake labels
constexpr double kMaxTicksPerAxis = 5000;  // longer axes get ticks (and labels) ten times farther apart
constexpr double kStakeTolerance = 1e-6;

/// Bulk storage for what a shared pointer makes (the object and its count together), so that
/// what a model keeps lies in its blocks and not among the build's freed scraps on the heap.
template <class T>
struct BulkAllocator {
    using value_type = T;
    BulkAllocator() = default;
    template <class U>
    BulkAllocator(const BulkAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(vorm::bulk::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { vorm::bulk::Free(p); }
    template <class U>
    bool operator==(const BulkAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const BulkAllocator<U>&) const noexcept { return false; }
};

}  // namespace

using vorm::OwnerPtr;
using vorm::Vector3d;

OwnerPtr<vorm::IElement> Generic(const vorm::UniIdentity& category, OwnerPtr<vorm::IExternalObject> external,
                                 OwnerPtr<vorm::IGraphicsElementShape> shape, const QString& name) {
    auto element = vorm::IGenericElement::Create(category, std::move(external));
    element->SetElementShape(std::move(shape));
    element->GetBasicInformation()->SetName(name.toStdWString());
    return OwnerPtr<vorm::IElement>(std::move(element));
}

// Road parts, joints and grips are made with their shapes (one allocation each), then named.
OwnerPtr<vorm::IElement> Named(OwnerPtr<vorm::IGenericElement> element, const QString& name) {
    element->GetBasicInformation()->SetName(name.toStdWString());
    return OwnerPtr<vorm::IElement>(std::move(element));
}

/// A road part's name: the segment's name, shared, then what the part is.
OwnerPtr<vorm::IElement> Named(OwnerPtr<vorm::IGenericElement> element, const vorm::SharedName& prefix, const wchar_t* suffix) {
    element->GetBasicInformation()->SetNameParts(prefix, suffix);
    return OwnerPtr<vorm::IElement>(std::move(element));
}

/// A joint's or grip's mark: an octagon of radius r about c, its entity a feature of `owner`.
OwnerPtr<vorm::IGenericElement> Octagon(const vorm::UniIdentity& category, const GUID& owner, const QString& what, const Vector3d& c,
                                        double r) {
    const auto entity = std::make_tuple(owner, what);
    return vorm::IGenericElement::CreateWithOctagon(category, vorm::ExternalInPlaceOf<TrelFeatureEntity>(entity), c, r);
}

/// The axis points and right-hand normals along a stake range, sampled once for every line
/// drawn beside the axis there (fine enough for the farthest of them), shared by those lines.
std::shared_ptr<const vorm::OffsetSamples> SampleAxis(const AxisDbObject& axis, double from, double to, double farthest) {
    const std::vector<double> stakes = axis.SampleStakesForDrawing(from, to, farthest, kChordError);
    std::vector<Vector3d> points, normals;
    points.reserve(stakes.size());
    normals.reserve(stakes.size());
    for (double s : stakes) {
        Vector3d p, d;
        if (!axis.GetPointAtStake(s, p, d, false)) continue;
        points.push_back(p);
        // The right-hand normal of the direction (dx, dy) is (dy, -dx).
        normals.emplace_back(d.Y(), -d.X(), 0.0);
    }
    return std::allocate_shared<const vorm::OffsetSamples>(BulkAllocator<vorm::OffsetSamples>(), points, normals);
}

// Every drawn point is counted, so a model too large to draw is refused instead of exhausting memory.
OwnerPtr<vorm::IGraphicsElementShape> AxisShape(const AxisDbObject& axis, size_t& points) {
    const double start = axis.StartStake(), end = axis.StartStake() + axis.AxisLength();
    const std::vector<double> stakes = axis.SampleStakesForDrawing(start, end, 0.0, kChordError);
    std::vector<Vector3d> line;
    line.reserve(stakes.size());
    for (double s : stakes) {
        Vector3d p, d;
        if (axis.GetPointAtStake(s, p, d, false)) line.push_back(p);
    }
    points += line.size();
    OwnerPtr<vorm::ICurve3d> axisLine;
    if (line.size() >= 2) axisLine = vorm::IPolyline3d::CreatePlan(std::move(line));
    std::vector<vorm::AxisTick> ticks;
    // Ticks at whole stations as the designer reads them (after station equations), longer and
    // labelled every label spacing; stations a forward jump skips have no tick.
    std::wstring unused;
    const double realStart = axis.AdjustStake(start, unused), realEnd = axis.AdjustStake(end, unused);
    double tickSpacing = kTickSpacing, labelSpacing = kLabelSpacing;
    while ((realEnd - realStart) / tickSpacing > kMaxTicksPerAxis) {
        tickSpacing *= 10.0;
        labelSpacing *= 10.0;
    }
    for (double t = std::ceil(realStart / tickSpacing) * tickSpacing; t <= realEnd + kStakeTolerance; t += tickSpacing) {
        double stake = 0.0;
        if (!axis.StakeFromStation(std::min(t, realEnd), stake)) continue;
        Vector3d p, d;
        if (!axis.GetPointAtStake(std::clamp(stake, start, end), p, d, false)) continue;
        const Vector3d right(d.Y(), -d.X(), 0);
        const bool labelled = std::fabs(std::remainder(t, labelSpacing)) < kStakeTolerance;
        points += labelled ? 3 : 2;
        const double half = labelled ? 3.0 : 1.5;
        ticks.push_back({p - right * half, p + right * half, labelled, p - right * 5.0,
                         labelled ? axis.GetStakeDimStr(t, L"", nullptr, false) : std::wstring(), std::atan2(d.Y(), d.X())});
    }
    return vorm::IGraphicsElementShape::CreateAxis(std::move(axisLine), std::move(ticks));
}

OwnerPtr<vorm::ICurve3d> MakeCurve(const CurveSpec& c) {
    switch (c.type) {
    case CurveSpec::Type::Line: return vorm::ILine3d::Create(c.points[0], c.points[1]);
    case CurveSpec::Type::Arc: return vorm::IArc3d::Create(c.center, c.radius, c.startAngle, c.sweep);
    case CurveSpec::Type::Polyline: return vorm::IPolyline3d::Create(c.points);
    }
    return nullptr;
}

// Separators and cycle paths have no category of their own: they show as green bands and as the
// non-motorised lane, so that every part of a cross-section is one a road pick offers.
BandKindInfo InfoOf(BandKind kind) {
    switch (kind) {
    case BandKind::Separator: return {&GREENBAND_MODEL_CATEGORY, "separator"};
    case BandKind::FastLane: return {&FAST_MODEL_CATEGORY, "fast lane"};
    case BandKind::SlowLane: return {&SLOW_MODEL_CATEGORY, "slow lane"};
    case BandKind::GreenBand: return {&GREENBAND_MODEL_CATEGORY, "green band"};
    case BandKind::CyclePath: return {&SLOW_MODEL_CATEGORY, "cycle path"};
    case BandKind::SideWalk: return {&SIDEWALK_MODEL_CATEGORY, "side walk"};
    case BandKind::SoilShoulder: return {&SOILSHOULDER_MODEL_CATEGORY, "soil shoulder"};
    case BandKind::VerCurb: return {&VER_CURB_CATEGORY, "vertical curb"};
    case BandKind::FlushCurb: return {&FLUSH_CURB_CATEGORY, "flush curb"};
    }
    return {&FAST_MODEL_CATEGORY, "band"};
}

// A band's entity, made in its element's block; `id` outlives the element's creation.
vorm::ExternalInPlace BandEntity(BandKind kind, const std::tuple<GUID>& id) {
    switch (kind) {
    case BandKind::Separator: return vorm::ExternalInPlaceOf<TrelEntitySeparator>(id);
    case BandKind::CyclePath: return vorm::ExternalInPlaceOf<TrelEntityCyclePath>(id);
    case BandKind::SideWalk: return vorm::ExternalInPlaceOf<TrelEntitySideWalk>(id);
    case BandKind::SoilShoulder: return vorm::ExternalInPlaceOf<TrelEntitySoilShoulder>(id);
    case BandKind::VerCurb: return vorm::ExternalInPlaceOf<TrelEntityVerCurb>(id);
    case BandKind::FlushCurb: return vorm::ExternalInPlaceOf<TrelEntityFlushCurb>(id);
    default: return vorm::ExternalInPlaceOf<TrelEntityXarriageWay>(id);  // carriageways and green bands
    }
}


// " left fast lane" and the like, made once: band names point at them.
const wchar_t* BandSuffix(BandKind kind, bool left) {
    static const std::vector<std::wstring> suffixes = [] {
        std::vector<std::wstring> all;
        for (int k = 0; k <= static_cast<int>(BandKind::FlushCurb); ++k)
            for (const char* side : {"right", "left"})
                all.push_back(QStringLiteral(" %1 %2").arg(QLatin1String(side), QLatin1String(InfoOf(static_cast<BandKind>(k)).label)).toStdWString());
        return all;
    }();
    return suffixes[2 * static_cast<size_t>(kind) + (left ? 1 : 0)].c_str();
}

// " joint 7" and the like, made once for the process: joint names point at them.
const wchar_t* JointSuffix(int index) {
    static std::mutex mutex;
    static std::deque<std::wstring> made;  // never shrinks
    std::lock_guard<std::mutex> lock(mutex);
    while (made.size() <= static_cast<size_t>(index)) made.push_back(QStringLiteral(" joint %1").arg(made.size()).toStdWString());
    return made[static_cast<size_t>(index)].c_str();
}

bool IsCurb(BandKind k) { return k == BandKind::VerCurb || k == BandKind::FlushCurb; }
}  // namespace trel::file::parts
