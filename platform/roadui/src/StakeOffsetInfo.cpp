#include <cmath>

#include "AxisSpatialIndex.h"
#include "trel/AxisAdapter.h"
#include "trel/StakeInput.h"
#include "vorm/Services.h"

namespace trel {

QString StakeOffsetInfo(const vorm::Vector3d& point, double maxDistance) {
    AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
    if (!manager) return QString();
    // Through the axes' index: only axes near the point are projected onto.
    AxisSpatialIndex::Hit hit;
    if (!AxisSpatialIndex::ForStatusLine().Nearest(*manager, point, maxDistance, hit)) return QString();
    const AxisAdapter* best = hit.adapter;
    const double bestStake = hit.stake, bestOffset = hit.offset;
    const QString offsetWord = vorm::TranslatorManager::Get()->Translate(QStringLiteral("TrelBaseInteraction"), QStringLiteral("偏距"));
    const QString stake = QString::fromStdWString(best->GetRealStakeDimStr(bestStake, L"", nullptr, true));
    const QString name = QString::fromStdWString(best->GetName());
    return QStringLiteral("%1%2  %3 %4")
        .arg(name.isEmpty() ? QString() : name + QStringLiteral("  "), stake, offsetWord)
        .arg(bestOffset, 0, 'f', 3);
}

void PrepareStakeOffsetInfo() {
    if (AxisAdapterManager* manager = AxisAdapterManager::GetInstance()) AxisSpatialIndex::ForStatusLine().Prepare(*manager);
}

}  // namespace trel
