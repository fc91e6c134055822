#pragma once
/// A road axis in the database: horizontal geometry, station equations, design profile.
#include <QMetaObject>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "trel/Database.h"
#include "vorm/Values.h"

namespace trel {

namespace geo {
struct Alignment;
class AxisKeyPoints;
}  // namespace geo

/// What a key point of an axis is: an end, a joint of the horizontal elements (named by the
/// shapes it joins), the middle of a curve, a station equation, a vertical curve's point, or a
/// whole displayed station.
enum class AxisKeyPointKind {
    Start,
    End,
    LineToSpiral,
    SpiralToArc,
    CurveMiddle,
    ArcToSpiral,
    SpiralToLine,
    LineToArc,
    ArcToLine,
    OtherJoint,
    Equation,
    VerticalStart,
    VerticalPvi,
    VerticalEnd,
    WholeStation,
};

/// A key point: its stake on the axis's own scale, its kind and its plan point.
struct AxisKeyPoint {
    double stake = 0.0;
    AxisKeyPointKind kind = AxisKeyPointKind::Start;
    vorm::Vector3d point;
};

/// An axis. Every stake taken or given by these operations is on the axis's own continuous scale:
/// StartStake() at the start point, StartStake() + AxisLength() at the end, no jumps. The station
/// equations map such a stake to the displayed station (AdjustStake) and back (StakeFromStation).
class AxisDbObject : public RBDbObject {
    Q_GADGET
public:
    AxisDbObject(const GUID& id, std::shared_ptr<const geo::Alignment> alignment);
    ~AxisDbObject() override;
    QString ClassName() const override { return QString::fromLatin1(staticMetaObject.className()); }

    QString Name() const;
    double StartStake() const;
    double AxisLength() const;
    int ElementCount() const;
    bool HasDesignProfile() const;
    const geo::Alignment& Geometry() const { return *m_alignment; }

    /// Projects `pt` onto the nearest point of the axis: the stake and the foot point there,
    /// optionally the unit tangent, the element index and the side (-1 left, 1 right, 0 on the
    /// axis). A point beyond an end projects onto that end (the stake is clamped to the axis),
    /// unless `withinOnly` asks for failure there. False for a non-finite point or an empty axis.
    bool GetStakeAtPoint(const vorm::Vector3d& pt, double& stake, vorm::Vector3d& foot, vorm::Vector3d* dir,
                         int* element, int* side, bool withinOnly) const;
    /// The axis point and unit tangent at a stake; with `withElevation` the point takes the
    /// design elevation where there is one. False outside StartStake()..StartStake() + AxisLength().
    bool GetPointAtStake(double stake, vorm::Vector3d& point, vorm::Vector3d& dir, bool withElevation) const;
    /// The unit tangent at the foot of `pt` (zero for an empty axis).
    vorm::Vector3d GetDirAtPoint(const vorm::Vector3d& pt) const;
    /// True when `pt` lies strictly left of the axis direction at its foot.
    bool IsLeftOfAxis(const vorm::Vector3d& pt) const;
    /// The displayed station of a stake, through the station equations; `text` receives it as
    /// stake text.
    double AdjustStake(double stake, std::wstring& text) const;
    /// `stake` as given (no equations applied), "K1+234.567", between `prefix` and `suffix`
    /// (null: none); three decimals with `precise`, whole metres otherwise.
    std::wstring GetStakeDimStr(double stake, const std::wstring& prefix, const std::wstring* suffix,
                                bool precise) const;
    /// The displayed station of a stake as text: GetStakeDimStr(AdjustStake(stake), ...).
    std::wstring GetRealStakeDimStr(double stake, const std::wstring& prefix, const std::wstring* suffix,
                                    bool precise) const;
    /// Stakes from `from` to `to` (both included, clamped to the axis) no farther apart than
    /// `maxStep`, with every element joint between them, for drawing.
    /// At most kMaxSamplesPerElement per element: a longer element gets wider steps.
    std::vector<double> SampleStakes(double from, double to, double maxStep) const;
    /// Stakes for drawing the line at `offset` from the axis between `from` and `to`: every
    /// element joint, and inside each element as few as keep the chord within `chordError`
    /// (none inside a straight), at most kMaxSamplesPerElement per element.
    std::vector<double> SampleStakesForDrawing(double from, double to, double offset, double chordError) const;
    static constexpr int kMaxSamplesPerElement = 4096;
    /// The point at a stake, moved sideways by `offset` (positive to the right); the origin when the
    /// stake is off the axis.
    vorm::Vector3d PointAtOffset(double stake, double offset, bool withElevation) const;
    /// The stake of a displayed station (the first region that shows it); false when none does.
    bool StakeFromStation(double station, double& stake) const;
    /// Every stake that shows this displayed station, in axis order: none in the gap of a forward
    /// jump, two where a backward jump repeats stations.
    std::vector<double> StakesFromStation(double station) const;

    /// Every key point but the whole stations, by stake.
    std::vector<AxisKeyPoint> KeyPoints() const;
    /// The key point nearest `pt` in plan no farther than `tolerance`, whole displayed stations
    /// every `interval` included (none for `interval` <= 0); of equally near ones a fixed point
    /// before a whole station. False when none is that near.
    bool NearestKeyPoint(const vorm::Vector3d& pt, double tolerance, double interval, AxisKeyPoint& out) const;

    /// Projects by a scan of every element instead of through the element index: the same answers,
    /// in linear time. For measuring the index against the plain way; off unless set.
    void SetProjectionByScan(bool on) { m_projectByScan = on; }
    /// Plan bounds of the drawn axis, set once by the loader before the axis is shared (empty
    /// when not set): indexes over the axes take them instead of sampling every axis again.
    void SetPlanBounds(double minX, double minY, double maxX, double maxY) {
        m_bounds[0] = minX;
        m_bounds[1] = minY;
        m_bounds[2] = maxX;
        m_bounds[3] = maxY;
    }
    bool GetPlanBounds(double& minX, double& minY, double& maxX, double& maxY) const {
        if (!(m_bounds[0] <= m_bounds[2])) return false;
        minX = m_bounds[0];
        minY = m_bounds[1];
        maxX = m_bounds[2];
        maxY = m_bounds[3];
        return true;
    }

private:
    std::shared_ptr<const geo::Alignment> m_alignment;
    const geo::AxisKeyPoints& KeyPointIndex() const;
    bool m_projectByScan = false;
    double m_bounds[4] = {1, 1, 0, 0};
    // Made on the first snap: most axes of a large model are never snapped to.
    mutable std::once_flag m_keyPointsMade;
    mutable std::unique_ptr<geo::AxisKeyPoints> m_keyPoints;
};

}  // namespace trel
