#pragma once
/// How the road selections reach the road database: fetched anew on every use, never cached.
#include <memory>

#include "trel/Database.h"

namespace trel::detail {

/// The road system's database service; null when there is no road system or no such service.
IqDatabase* RoadDatabase();

/// The database object with that GUID as a T; null when there is no database, no such object,
/// or the object is of another class. Owned by the database.
template <class T>
T* FindDbObject(const GUID& id) {
    IqDatabase* database = RoadDatabase();
    if (!database) return nullptr;
    return dynamic_cast<T*>(database->GetObject(id, 0).get());
}

}  // namespace trel::detail
