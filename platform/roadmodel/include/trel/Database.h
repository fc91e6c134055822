#pragma once
/// The road database: objects by GUID and by class, reached through the road system's services.
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>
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

namespace detail {
template <class T, class = void>
struct MayOwnNothing : std::false_type {};
template <class T>
struct MayOwnNothing<T, std::void_t<decltype(std::declval<const T&>().OwnsNothing())>> : std::true_type {};
}  // namespace detail

/// Database objects made together and freed together (the records of one road): they lie in a
/// few blocks instead of one allocation each, and stay where they were made until the pool goes.
class RBObjectPool {
public:
    /// `bytes` and `objects`: room for the objects it is about to make, so that they share one block
    /// (`objects` counts only those it will destroy, see Make).
    explicit RBObjectPool(size_t bytes = 0, size_t objects = 0);
    RBObjectPool(const RBObjectPool&) = delete;
    RBObjectPool& operator=(const RBObjectPool&) = delete;
    ~RBObjectPool();

    template <class T, class... Args>
    T* Make(Args&&... args) {
        static_assert(std::is_base_of_v<RBDbObject, T>, "a pool holds database objects");
        static_assert(alignof(T) <= 8, "a pool's blocks are aligned for 8 bytes");
        void* at = Allocate(sizeof(T), alignof(T));
        T* object = new (at) T(std::forward<Args>(args)...);
        ++m_made;
        // One that says it owns nothing (`bool OwnsNothing() const`) is not destroyed, only freed
        // with its block: the pool keeps no list entry for the many small records of a model.
        if constexpr (detail::MayOwnNothing<T>::value)
            if (object->OwnsNothing()) return object;
        m_objects.push_back(object);
        return object;
    }
    /// The objects it made.
    size_t Count() const { return m_made; }

private:
    void* Allocate(size_t size, size_t align);

    struct FreeBlock {
        void operator()(char* block) const;
    };
    std::vector<std::unique_ptr<char, FreeBlock>> m_blocks;  // from bulk storage
    size_t m_used = 0;  // in the last block
    size_t m_capacity = 0;
    std::vector<RBDbObject*> m_objects;  // those to destroy, last first
    size_t m_made = 0;
};

/// The database: objects by GUID, and the objects of each class in insertion order.
/// An object the database hands out lives as long as the shared pointer to it: one that came
/// from a pool keeps its whole pool (all the objects made with it) alive, also after the object
/// was removed or the database cleared or swapped.
class IqDatabase : public RBObject {
public:
    IqDatabase() = default;
    IqDatabase(const IqDatabase&) = delete;  // one database per model; Swap moves its contents
    IqDatabase& operator=(const IqDatabase&) = delete;
    /// The object with that GUID, or empty; `flag` is reserved and ignored.
    std::shared_ptr<RBDbObject> GetObject(const GUID& id, int flag = 0) const;
    /// The same without sharing ownership: valid while the database holds the object.
    RBDbObject* FindObject(const GUID& id) const;
    /// The objects of that class name in the order they were added.
    std::vector<std::shared_ptr<RBDbObject>> GetObjects(const QString& className) const;
    /// Adds an object; false for a null object, a null GUID or a GUID already present (and past
    /// 2^27 - 1 objects added in the database's life).
    bool AddObject(std::shared_ptr<RBDbObject> object);
    /// Adds an object made by `pool`, which the database then shares; false as above.
    bool AddObject(const std::shared_ptr<RBObjectPool>& pool, RBDbObject* object);
    bool RemoveObject(const GUID& id);
    size_t Count() const { return m_count; }
    /// Room for that many objects, so a model's loader does not regrow the tables as it adds them.
    void Reserve(size_t objects);
    /// Empties it: the model's objects go in a few frees (their pools), unless still held.
    void Clear();
    void Swap(IqDatabase& other);

private:
    struct ClassList {
        QString name;
        std::vector<uint32_t> members;  // slots, in insertion order
    };

    bool Add(RBDbObject* object, uint32_t owner);
    size_t FindEntry(const GUID& id, uint64_t hash) const;  // an index into m_table, or npos
    void Grow(size_t objects);
    uint32_t ClassListOf(const RBDbObject& object);
    uint32_t OwnerOf(uint32_t slot) const;
    std::shared_ptr<RBDbObject> Shared(uint32_t slot) const;

    // Owners in the order their objects came: owner k holds the slots from m_ownerStart[k] to
    // the next one's start (a pool's objects come in runs, so a pool is held once per run).
    std::vector<std::shared_ptr<void>> m_owners;  // single objects and pools
    std::vector<uint32_t> m_ownerStart;
    std::vector<RBDbObject*> m_slots;  // in insertion order; null once removed
    // The by-GUID table: open addressing with linear probing, at most half full, each entry the
    // slot + 1 (0: empty) in its low bits and a few bits of the GUID's hash above, so that a
    // probe seldom looks at an object.
    std::vector<uint32_t> m_table;
    std::vector<ClassList> m_classes;
    std::vector<std::pair<const std::type_info*, uint32_t>> m_listOfType;  // each class seen: its list
    size_t m_count = 0;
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
