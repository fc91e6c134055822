/*
 * Looks an entity's database object up by id on every call.
 */
#include "trel/Entities.h"

namespace trel {

RBDbObject* TrelEntityBase::GetDbObject() const {
    IqDatabase* db = IqSys::GetDatabase();
    return db ? db->FindObject(m_dbId) : nullptr;
}

}  // namespace trel
