/*
 * Keeps a mutex-guarded table of interned names, so equal names yield the same entry, and compares
 * two names by address first and by text second.
 */
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "vorm/Object.h"

namespace vorm {

const UniqueString* UniqueString::Find(const char* name, bool create) {
    if (!name) return nullptr;
    static std::mutex s_mutex;
    static std::unordered_map<std::string, std::unique_ptr<UniqueString>> s_table;
    std::lock_guard<std::mutex> lock(s_mutex);
    auto it = s_table.find(name);
    if (it != s_table.end()) return it->second.get();
    if (!create) return nullptr;
    auto entry = std::make_unique<UniqueString>(name);
    const UniqueString* p = entry.get();
    // Entries are never erased and sit behind unique_ptr, so p stays valid when the table
    // rehashes.
    s_table.emplace(name, std::move(entry));
    return p;
}

const char* InternKind(const char* name) { return UniqueString::Find(name, true)->c_str(); }

bool SameKind(const char* a, const char* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return std::strcmp(a, b) == 0;
}

}  // namespace vorm
