#include "trel/Database.h"

#include <algorithm>
#include <cstring>

#include "vorm/BulkStorage.h"

namespace trel {
namespace {

constexpr size_t kNone = static_cast<size_t>(-1);
constexpr size_t kFirstBlock = 1024;

// GUIDs the file gives may be anything: their bytes are mixed before the low bits pick a place.
uint64_t HashOf(const GUID& id) {
    uint64_t a, b;
    std::memcpy(&a, &id, 8);
    std::memcpy(&b, reinterpret_cast<const char*>(&id) + 8, 8);
    uint64_t h = a ^ (b * 0x9E3779B97F4A7C15ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 32);
}

constexpr int kSlotBits = 27;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

// The high bits of the hash pick the place (see Home); the low ones are the entry's tag.
uint32_t TagOf(uint64_t hash) { return static_cast<uint32_t>(hash) << kSlotBits; }

// The place of a hash in a table of any size, not only a power of two, so that a table sized
// for a model's objects is half full and no emptier.
size_t Home(uint64_t hash, size_t size) {
    return static_cast<size_t>((static_cast<unsigned __int128>(hash) * size) >> 64);
}

}  // namespace

RBObjectPool::RBObjectPool(size_t bytes, size_t objects) {
    m_objects.reserve(objects);
    if (bytes > 0) {
        m_blocks.emplace_back(static_cast<char*>(vorm::bulk::Allocate(bytes)));
        m_capacity = bytes;
    }
}

void RBObjectPool::FreeBlock::operator()(char* block) const { vorm::bulk::Free(block); }

RBObjectPool::~RBObjectPool() {
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) (*it)->~RBDbObject();
}

void* RBObjectPool::Allocate(size_t size, size_t align) {
    size_t at = (m_used + align - 1) / align * align;
    if (m_blocks.empty() || at + size > m_capacity) {
        // Blocks are aligned for any object the database holds (Make checks).
        const size_t bytes = std::max({size, kFirstBlock, 2 * m_capacity});
        m_blocks.emplace_back(static_cast<char*>(vorm::bulk::Allocate(bytes)));
        m_capacity = bytes;
        at = 0;
    }
    m_used = at + size;
    return m_blocks.back().get() + at;
}

uint32_t IqDatabase::OwnerOf(uint32_t slot) const {
    const auto after = std::upper_bound(m_ownerStart.begin(), m_ownerStart.end(), slot);
    return static_cast<uint32_t>(after - m_ownerStart.begin() - 1);
}

std::shared_ptr<RBDbObject> IqDatabase::Shared(uint32_t slot) const {
    return std::shared_ptr<RBDbObject>(m_owners[OwnerOf(slot)], m_slots[slot]);  // shares the object's pool
}

size_t IqDatabase::FindEntry(const GUID& id, uint64_t hash) const {
    if (m_table.empty()) return kNone;
    const size_t size = m_table.size();
    const uint32_t tag = TagOf(hash);
    for (size_t i = Home(hash, size);; i = i + 1 == size ? 0 : i + 1) {
        const uint32_t e = m_table[i];
        if (e == 0) return kNone;
        if ((e & ~kSlotMask) == tag && m_slots[(e & kSlotMask) - 1]->GetGUID() == id) return i;
    }
}

RBDbObject* IqDatabase::FindObject(const GUID& id) const {
    const size_t at = FindEntry(id, HashOf(id));
    return at == kNone ? nullptr : m_slots[(m_table[at] & kSlotMask) - 1];
}

std::shared_ptr<RBDbObject> IqDatabase::GetObject(const GUID& id, int) const {
    const size_t at = FindEntry(id, HashOf(id));
    return at == kNone ? nullptr : Shared((m_table[at] & kSlotMask) - 1);
}

std::vector<std::shared_ptr<RBDbObject>> IqDatabase::GetObjects(const QString& className) const {
    std::vector<std::shared_ptr<RBDbObject>> out;
    for (const ClassList& list : m_classes)
        if (list.name == className) {
            out.reserve(list.members.size());
            // The members come in slot order, and so do the owners: one search for the first.
            uint32_t owner = list.members.empty() ? 0 : OwnerOf(list.members.front());
            for (uint32_t s : list.members) {
                while (owner + 1 < m_ownerStart.size() && m_ownerStart[owner + 1] <= s) ++owner;
                out.push_back(std::shared_ptr<RBDbObject>(m_owners[owner], m_slots[s]));
            }
            break;
        }
    return out;
}

void IqDatabase::Grow(size_t objects) {
    const size_t size = std::max<size_t>(16, 2 * objects);
    if (size <= m_table.size()) return;
    std::vector<uint32_t> table(size);
    for (const uint32_t e : m_table) {
        if (e == 0) continue;
        size_t i = Home(HashOf(m_slots[(e & kSlotMask) - 1]->GetGUID()), size);
        while (table[i] != 0) i = i + 1 == size ? 0 : i + 1;
        table[i] = e;
    }
    m_table.swap(table);
}

uint32_t IqDatabase::ClassListOf(const RBDbObject& object) {
    // A model has a few classes, its objects interleaved: a class's name is made and looked up
    // once, when its first object comes, not per object.
    const std::type_info& type = typeid(object);
    for (const auto& [seen, list] : m_listOfType)
        if (*seen == type) return list;
    const QString name = object.ClassName();
    uint32_t list = 0;
    while (list < m_classes.size() && m_classes[list].name != name) ++list;
    if (list == m_classes.size()) m_classes.push_back({name, {}});
    m_listOfType.emplace_back(&type, list);
    return list;
}

bool IqDatabase::Add(RBDbObject* object, uint32_t owner) {
    if (!object || vorm::GuidUtils::IsNull(object->GetGUID()) || m_slots.size() >= kSlotMask) return false;
    if (2 * (m_count + 1) > m_table.size()) Grow(std::max<size_t>(m_count + 1, 2 * m_count));
    const GUID id = object->GetGUID();
    const uint64_t h = HashOf(id);
    const uint32_t tag = TagOf(h);
    const size_t size = m_table.size();
    size_t i = Home(h, size);
    for (; m_table[i] != 0; i = i + 1 == size ? 0 : i + 1)
        if ((m_table[i] & ~kSlotMask) == tag && m_slots[(m_table[i] & kSlotMask) - 1]->GetGUID() == id) return false;
    const uint32_t classList = ClassListOf(*object);
    const uint32_t slot = static_cast<uint32_t>(m_slots.size());
    m_slots.push_back(object);
    if (owner == m_owners.size()) m_ownerStart.push_back(slot);  // a new owner's first object
    m_table[i] = tag | (slot + 1);
    m_classes[classList].members.push_back(slot);
    ++m_count;
    return true;
}

bool IqDatabase::AddObject(std::shared_ptr<RBDbObject> object) {
    if (!Add(object.get(), static_cast<uint32_t>(m_owners.size()))) return false;
    m_owners.push_back(std::move(object));
    return true;
}

bool IqDatabase::AddObject(const std::shared_ptr<RBObjectPool>& pool, RBDbObject* object) {
    if (!pool) return false;
    // A pool's objects come one after another: it is held once for all of them.
    const bool held = !m_owners.empty() && m_owners.back().get() == pool.get();
    const uint32_t owner = static_cast<uint32_t>(held ? m_owners.size() - 1 : m_owners.size());
    if (!Add(object, owner)) return false;
    if (!held) m_owners.push_back(pool);
    return true;
}

bool IqDatabase::RemoveObject(const GUID& id) {
    size_t i = FindEntry(id, HashOf(id));
    if (i == kNone) return false;
    const uint32_t s = (m_table[i] & kSlotMask) - 1;
    RBDbObject* object = m_slots[s];
    auto& list = m_classes[ClassListOf(*object)].members;
    list.erase(std::find(list.begin(), list.end(), s));
    // An object added alone goes now (after the table no longer needs its GUID); one of a pool
    // goes with its pool.
    std::shared_ptr<void>& owner = m_owners[OwnerOf(s)];
    m_slots[s] = nullptr;
    --m_count;
    // Backward-shift deletion: the entries after it that probed past it move up, so no lookup
    // ever stops early at the hole.
    const size_t size = m_table.size();
    for (size_t j = i + 1 == size ? 0 : i + 1; m_table[j] != 0; j = j + 1 == size ? 0 : j + 1) {
        const size_t home = Home(HashOf(m_slots[(m_table[j] & kSlotMask) - 1]->GetGUID()), size);
        // Whether `home` lies cyclically in (i, j]: then the entry stays where it is.
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays) continue;
        m_table[i] = m_table[j];
        i = j;
    }
    m_table[i] = 0;
    if (owner.get() == static_cast<void*>(object)) owner.reset();
    return true;
}

void IqDatabase::Reserve(size_t objects) {
    Grow(objects);
    m_slots.reserve(objects);
}

void IqDatabase::Clear() {
    // The tables first: nothing can find an object while its pool is being freed.
    std::vector<uint32_t>().swap(m_table);
    std::vector<RBDbObject*>().swap(m_slots);
    std::vector<ClassList>().swap(m_classes);
    m_listOfType.clear();
    m_count = 0;
    std::vector<uint32_t>().swap(m_ownerStart);
    std::vector<std::shared_ptr<void>>().swap(m_owners);
}

void IqDatabase::Swap(IqDatabase& other) {
    m_owners.swap(other.m_owners);
    m_ownerStart.swap(other.m_ownerStart);
    m_slots.swap(other.m_slots);
    m_table.swap(other.m_table);
    m_classes.swap(other.m_classes);
    m_listOfType.swap(other.m_listOfType);
    std::swap(m_count, other.m_count);
}

IqSys* IqSys::getSys() {
    static IqSys* s_sys = [] {
        auto* sys = new IqSys;  // lives for the process; services may be asked for during exit
        sys->registerService(QString::fromLatin1(DatabaseServiceId()), GetDatabase());
        return sys;
    }();
    return s_sys;
}

IqDatabase* IqSys::GetDatabase() {
    static IqDatabase* s_db = new IqDatabase;
    return s_db;
}

RBObject* IqSys::queryService(const QString& iid) const {
    auto it = m_services.find(iid);
    return it == m_services.end() ? nullptr : it->second;
}

// Registering null removes the service.
void IqSys::registerService(const QString& iid, RBObject* service) {
    if (service)
        m_services[iid] = service;
    else
        m_services.erase(iid);
}

}  // namespace trel
