#pragma once
/// The road database: objects by GUID and by class, reached through the road system's services.
#include <QString>
#include <map>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "vorm/Guid.h"

namespace trel {

/// Root of everything the road system hands out.
class RBObject {
public:
    virtual ~RBObject() = default;
};

/// An object of the road database; it has a GUID of its own and a class name for list queries.
class RBDbObject : public RBObject {
public:
    explicit RBDbObject(const GUID& id) : m_id(id) {}
    GUID GetGUID() const { return m_id; }
    /// The Qt class name of the concrete class (what IqDatabase::GetObjects takes).
    virtual QString ClassName() const = 0;

private:
    GUID m_id;
};

/// The database: objects by GUID, and the objects of each class in insertion order.
class IqDatabase : public RBObject {
public:
    IqDatabase() = default;
    IqDatabase(const IqDatabase&) = delete;  // one database per model; Swap moves its contents
    IqDatabase& operator=(const IqDatabase&) = delete;
    /// The object with that GUID, or empty; `flag` is reserved and ignored.
    std::shared_ptr<RBDbObject> GetObject(const GUID& id, int flag = 0) const;
    /// The objects of that class name in the order they were added.
    std::vector<std::shared_ptr<RBDbObject>> GetObjects(const QString& className) const;
    /// Adds an object; false for a null object, a null GUID or a GUID already present.
    bool AddObject(std::shared_ptr<RBDbObject> object);
    bool RemoveObject(const GUID& id);
    size_t Count() const { return m_byId.size(); }
    /// Room for that many objects, so a model's loader does not rehash as it adds them.
    void Reserve(size_t objects);
    void Clear();
    void Swap(IqDatabase& other);

private:
    std::unordered_map<GUID, std::shared_ptr<RBDbObject>> m_byId;
    std::map<QString, std::vector<std::shared_ptr<RBDbObject>>> m_byClass;
    // The list of each class added so far, by its type (a handful).
    std::vector<std::pair<const std::type_info*, std::vector<std::shared_ptr<RBDbObject>>*>> m_listsByType;
};

/// The road system: services by interface identifier.
class IqSys {
public:
    /// The process's road system (never null in this build).
    static IqSys* getSys();
    /// The identifier under which the database is registered.
    static const char* DatabaseServiceId() { return "com.lumo.trel.IqDatabase"; }

    RBObject* queryService(const QString& iid) const;
    /// Registers a service (not owned); null removes it.
    void registerService(const QString& iid, RBObject* service);

    /// The database of the loaded model; the same object for the life of the process.
    static IqDatabase* GetDatabase();

private:
    std::map<QString, RBObject*> m_services;
};

}  // namespace trel
