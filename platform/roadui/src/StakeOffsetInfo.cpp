/*
 * Builds the text that gives a point's stake and signed offset from an axis. The followed axis,
 * held as one static GUID, is tried first; if none is set or the point has no foot on it, the
 * spatial index looks for the nearest axis within the given distance. The stake text may then give
 * way to a key point's label. PrepareStakeOffsetInfo prepares that same index.
 */
#include <cmath>

#include "AxisSpatialIndex.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/StakeInput.h"
#include "trel/StakeSnap.h"
#include "vorm/Services.h"

namespace trel {
namespace {

GUID& FollowedAxis() {
    static GUID axis{};
    return axis;
}

// The stake and offset on the followed axis; false when it is gone (a reload) or the point has no foot on it.
bool OnFollowedAxis(AxisAdapterManager& manager, const vorm::Vector3d& point, AxisSpatialIndex::Hit& hit) {
    const AxisAdapter* a = manager.Item(FollowedAxis());
    double stake = 0.0;
    vorm::Vector3d foot;
    int side = 0;
    if (!a || !a->GetStakeAtPoint(point, stake, foot, nullptr, nullptr, &side, true)) return false;
    // Measured in plan, so height plays no part. A point 3 by 4 from its foot gives 5, or -5 when
    // the side is negative.
    const double d = std::hypot(point.X() - foot.X(), point.Y() - foot.Y());
    hit.adapter = a;
    hit.stake = stake;
    hit.offset = side < 0 ? -d : d;
    return true;
}

}  // namespace

void SetStakeOffsetAxis(const GUID& axisId) { FollowedAxis() = axisId; }
GUID StakeOffsetAxis() { return FollowedAxis(); }

QString StakeOffsetInfo(const vorm::Vector3d& point, double maxDistance, double snapTolerance) {
    AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
    if (!manager) return QString();
    AxisSpatialIndex::Hit hit;
    // maxDistance does not limit the followed axis. A failed try leaves hit unwritten for the
    // index search.
    const bool followed = !vorm::GuidUtils::IsNull(FollowedAxis()) && OnFollowedAxis(*manager, point, hit);
    // Otherwise through the axes' index: only axes near the point are projected onto.
    if (!followed && !AxisSpatialIndex::ForStatusLine().Nearest(*manager, point, maxDistance, hit)) return QString();
    const AxisAdapter* best = hit.adapter;
    const double bestStake = hit.stake, bestOffset = hit.offset;
    const QString offsetWord = vorm::TranslatorManager::Get()->Translate(QStringLiteral("TrelBaseInteraction"), QStringLiteral("偏距"));
    QString stake = QString::fromStdWString(best->GetRealStakeDimStr(bestStake, L"", nullptr, true));
    AxisKeyPoint key;
    const AxisDbObject* axis = best->GetAxisDbObject();
    // A negative tolerance skips the snap. Only the stake text changes; the offset stays that of
    // the point itself.
    if (snapTolerance >= 0.0 && axis && StakeSnap::Find(*axis, point, snapTolerance, key))
        stake = QString::fromStdWString(StakeSnap::Label(*axis, key));
    const QString name = QString::fromStdWString(best->GetName());
    return QStringLiteral("%1%2  %3 %4")
        .arg(name.isEmpty() ? QString() : name + QStringLiteral("  "), stake, offsetWord)
        .arg(bestOffset, 0, 'f', 3);
}

void PrepareStakeOffsetInfo() {
    if (AxisAdapterManager* manager = AxisAdapterManager::GetInstance()) AxisSpatialIndex::ForStatusLine().Prepare(*manager);
}

}  // namespace trel
