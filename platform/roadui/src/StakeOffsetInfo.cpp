#include <cmath>

#include "trel/AxisAdapter.h"
#include "trel/StakeInput.h"

namespace trel {

QString StakeOffsetInfo(const vorm::Vector3d& point) {
    AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
    if (!manager) return QString();
    const AxisAdapter* best = nullptr;
    double bestDistance = 0.0, bestStake = 0.0, bestOffset = 0.0;
    for (int i = 0; i < manager->Count(); ++i) {
        const AxisAdapter* a = manager->Item(i);
        double stake = 0.0;
        vorm::Vector3d foot;
        int side = 0;
        // Only points abreast of an axis have a stake and an offset on it.
        if (!a || !a->GetStakeAtPoint(point, stake, foot, nullptr, nullptr, &side, true)) continue;
        const double d = std::hypot(point.X() - foot.X(), point.Y() - foot.Y());
        if (!best || d < bestDistance) {
            best = a;
            bestDistance = d;
            bestStake = stake;
            bestOffset = side < 0 ? -d : d;
        }
    }
    if (!best) return QString();
    return QStringLiteral("%1  偏距 %2")
        .arg(QString::fromStdWString(best->GetRealStakeDimStr(bestStake, L"", nullptr, true)))
        .arg(bestOffset, 0, 'f', 3);
}

}  // namespace trel
