#include "trel/Database.h"

#include <algorithm>
#include <cstring>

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

uint32_t TagOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

}  // namespace

RBObjectPool::RBObjectPool(size_t bytes, size_t objects) {
    m_objects.reserve(objects);
    if (bytes > 0) {
        m_blocks.emplace_back(new char[bytes]);
        m_capacity = bytes;
    }
}

RBObjectPool::~RBObjectPool() {
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) (*it)->~RBDbObject();
}

void* RBObjectPool::Allocate(size_t size, size_t align) {
    size_t at = (m_used + align - 1) / align * align;
    if (m_blocks.empty() || at + size > m_capacity) {
        // Blocks from new[] are aligned for any object the database holds.
        const size_t bytes = std::max({size, kFirstBlock, 2 * m_capacity});
        m_blocks.emplace_back(new char[bytes]);
        m_capacity = bytes;
        at = 0;
    }
    m_used = at + size;
    return m_blocks.back().get() + at;
}

std::shared_ptr<RBDbObject> IqDatabase::Shared(const Slot& slot) const {
    return std::shared_ptr<RBDbObject>(m_owners[slot.owner], slot.object);  // shares the object's pool
}

size_t IqDatabase::FindEntry(const GUID& id, uint32_t tag, size_t hash) const {
    if (m_table.empty()) return kNone;
    const size_t mask = m_table.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Entry& e = m_table[i];
        if (e.slot == 0) return kNone;
        if (e.tag == tag && m_slots[e.slot - 1].object->GetGUID() == id) return i;
    }
}

RBDbObject* IqDatabase::FindObject(const GUID& id) const {
    const uint64_t h = HashOf(id);
    const size_t at = FindEntry(id, TagOf(h), static_cast<size_t>(h));
    return at == kNone ? nullptr : m_slots[m_table[at].slot - 1].object;
}

std::shared_ptr<RBDbObject> IqDatabase::GetObject(const GUID& id, int) const {
    const uint64_t h = HashOf(id);
    const size_t at = FindEntry(id, TagOf(h), static_cast<size_t>(h));
    return at == kNone ? nullptr : Shared(m_slots[m_table[at].slot - 1]);
}

std::vector<std::shared_ptr<RBDbObject>> IqDatabase::GetObjects(const QString& className) const {
    std::vector<std::shared_ptr<RBDbObject>> out;
    for (const ClassList& list : m_classes)
        if (list.name == className) {
            out.reserve(list.members.size());
            for (uint32_t s : list.members) out.push_back(Shared(m_slots[s]));
            break;
        }
    return out;
}

void IqDatabase::Grow(size_t objects) {
    size_t size = 16;
    while (size < 2 * objects) size *= 2;
    if (size <= m_table.size()) return;
    std::vector<Entry> table(size);
    const size_t mask = size - 1;
    for (const Entry& e : m_table) {
        if (e.slot == 0) continue;
        size_t i = static_cast<size_t>(HashOf(m_slots[e.slot - 1].object->GetGUID())) & mask;
        while (table[i].slot != 0) i = (i + 1) & mask;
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
    if (!object || vorm::GuidUtils::IsNull(object->GetGUID())) return false;
    if (2 * (m_count + 1) > m_table.size()) Grow(std::max<size_t>(m_count + 1, 2 * m_count));
    const GUID id = object->GetGUID();
    const uint64_t h = HashOf(id);
    const uint32_t tag = TagOf(h);
    const size_t mask = m_table.size() - 1;
    size_t i = static_cast<size_t>(h) & mask;
    for (; m_table[i].slot != 0; i = (i + 1) & mask)
        if (m_table[i].tag == tag && m_slots[m_table[i].slot - 1].object->GetGUID() == id) return false;
    const uint32_t classList = ClassListOf(*object);
    m_slots.push_back({object, owner, classList});
    m_table[i] = {static_cast<uint32_t>(m_slots.size()), tag};
    m_classes[classList].members.push_back(static_cast<uint32_t>(m_slots.size() - 1));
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
    const uint64_t h = HashOf(id);
    size_t i = FindEntry(id, TagOf(h), static_cast<size_t>(h));
    if (i == kNone) return false;
    const uint32_t s = m_table[i].slot - 1;
    Slot& slot = m_slots[s];
    auto& list = m_classes[slot.classList].members;
    list.erase(std::find(list.begin(), list.end(), s));
    // An object added alone goes now; one of a pool goes with its pool.
    std::shared_ptr<void>& owner = m_owners[slot.owner];
    if (owner.get() == static_cast<void*>(slot.object)) owner.reset();
    slot.object = nullptr;
    --m_count;
    // Backward-shift deletion: the entries after it that probed past it move up, so no lookup
    // ever stops early at the hole.
    const size_t mask = m_table.size() - 1;
    for (size_t j = (i + 1) & mask; m_table[j].slot != 0; j = (j + 1) & mask) {
        const size_t home = static_cast<size_t>(HashOf(m_slots[m_table[j].slot - 1].object->GetGUID())) & mask;
        // Whether `home` lies cyclically in (i, j]: then the entry stays where it is.
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays) continue;
        m_table[i] = m_table[j];
        i = j;
    }
    m_table[i] = Entry();
    return true;
}

void IqDatabase::Reserve(size_t objects) {
    Grow(objects);
    m_slots.reserve(objects);
}

void IqDatabase::Clear() {
    // The tables first: nothing can find an object while its pool is being freed.
    std::vector<Entry>().swap(m_table);
    std::vector<Slot>().swap(m_slots);
    std::vector<ClassList>().swap(m_classes);
    m_listOfType.clear();
    m_count = 0;
    std::vector<std::shared_ptr<void>>().swap(m_owners);
}

void IqDatabase::Swap(IqDatabase& other) {
    m_owners.swap(other.m_owners);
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

void IqSys::registerService(const QString& iid, RBObject* service) {
    if (service)
        m_services[iid] = service;
    else
        m_services.erase(iid);
}

}  // namespace trel
