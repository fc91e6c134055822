/*
 * Looks up an entity's database object by its stored id on each call, null when absent.
 */
#include "trel/Entities.h"

namespace trel {

RBDbObject* TrelEntityBase::GetDbObject() const {
    IqDatabase* db = IqSys::GetDatabase();
    return db ? db->GetObject(m_dbId, 0).get() : nullptr;
}

}  // namespace trel
