#pragma once
// Road parts made as one block each: the element, its shape and nodes, and its external object
// in the block's tail, so a million of them cost a million allocations, not two or three million.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "vorm/BulkStorage.h"
#include "vorm/Document.h"

namespace vorm::detail {

/// Where a block's element finds its external object: none, one apart (its pointer in the tail),
/// or one made in the tail itself. Two bytes instead of an owner's eight.
class ExternalSlot {
public:
    IExternalObject* Get(const void* element) const {
        if (m_at == 0) return nullptr;
        char* at = const_cast<char*>(static_cast<const char*>(element)) + m_at;
        return m_apart ? *reinterpret_cast<IExternalObject**>(at) : reinterpret_cast<IExternalObject*>(at);
    }
    /// Ends the object: deleted when apart, destroyed in place otherwise.
    void Destroy(const void* element) {
        IExternalObject* e = Get(element);
        if (!e) return;
        if (m_apart)
            delete e;
        else
            e->~IExternalObject();
        m_at = 0;
    }
    void Set(const void* element, const void* at, bool apart) {
        m_at = static_cast<uint16_t>(static_cast<const char*>(at) - static_cast<const char*>(element));
        m_apart = apart;
    }

private:
    uint16_t m_at = 0;  // bytes from the element's start; 0 for none
    bool m_apart = false;
};

/// Makes a T (which takes its external object with `Adopt(at, apart)`: the object itself, or
/// where the pointer to one apart is kept; frees itself with `bulk::Free` and ends the external
/// object first) in bulk storage when a scope is open, with `external`
/// made in its tail, or with `apart` (which it then owns), or with none. An object aligned beyond
/// 8 bytes cannot be made in place: the element is not made.
template <class T, class... A>
OwnerPtr<IGenericElement> NewElement(const ExternalInPlace* external, OwnerPtr<IExternalObject> apart, A&&... args) {
    static_assert(alignof(T) <= alignof(void*), "the tail starts at sizeof(T)");
    const bool inPlace = external && external->make;
    if (inPlace && external->align > alignof(void*)) return nullptr;  // blocks align to 8
    const size_t align = inPlace ? std::max<size_t>(external->align, 1) : alignof(void*);
    const size_t at = (sizeof(T) + align - 1) / align * align;
    const size_t bytes = inPlace ? at + external->size : apart ? at + sizeof(void*) : sizeof(T);
    char* block = static_cast<char*>(bulk::Allocate(bytes));
    T* t = nullptr;
    try {
        t = ::new (block) T(std::forward<A>(args)...);
    } catch (...) {
        bulk::Free(block);
        throw;
    }
    IExternalObject* e = nullptr;
    if (inPlace) {
        try {
            e = external->make(block + at, external->arg);
        } catch (...) {
            delete t;
            throw;
        }
        if (e) t->Adopt(e, false);
    } else if (apart) {
        e = apart.release();
        *reinterpret_cast<IExternalObject**>(block + at) = e;
        t->Adopt(block + at, true);
    }
    if (e) e->SetOwnerElement(t);
    return OwnerPtr<IGenericElement>(t);
}

}  // namespace vorm::detail
