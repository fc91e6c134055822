#include <cmath>

#include "trel/AxisAdapter.h"
#include "trel/StakeInput.h"
#include "vorm/Services.h"

namespace trel {

QString StakeOffsetInfo(const vorm::Vector3d& point, double maxDistance) {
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
    if (!best || (maxDistance >= 0.0 && bestDistance > maxDistance)) return QString();
    const QString offsetWord = vorm::TranslatorManager::Get()->Translate(QStringLiteral("TrelBaseInteraction"), QStringLiteral("偏距"));
    const QString stake = QString::fromStdWString(best->GetRealStakeDimStr(bestStake, L"", nullptr, true));
    const QString name = QString::fromStdWString(best->GetName());
    return QStringLiteral("%1%2  %3 %4")
        .arg(name.isEmpty() ? QString() : name + QStringLiteral("  "), stake, offsetWord)
        .arg(bestOffset, 0, 'f', 3);
}

}  // namespace trel
