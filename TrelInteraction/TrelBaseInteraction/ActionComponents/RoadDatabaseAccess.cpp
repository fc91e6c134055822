/*
 * Looks up the road system's database service by name on each call, giving null without a system.
 */
#include "ActionComponents/RoadDatabaseAccess.h"

#include <QString>

namespace trel::detail {

IqDatabase* RoadDatabase() {
    IqSys* sys = IqSys::getSys();
    if (!sys) return nullptr;
    return dynamic_cast<IqDatabase*>(sys->queryService(QStringLiteral("com.lumo.trel.IqDatabase")));
}

}  // namespace trel::detail
