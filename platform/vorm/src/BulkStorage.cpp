#include "vorm/BulkStorage.h"

#include <sys/mman.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

// The address sanitizer must see each object's own allocation to find its misuse; the thread
// sanitizer sees the blocks' accesses as any others and checks their counts.
#if defined(__SANITIZE_ADDRESS__)
#define VORM_BULK_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORM_BULK_OFF 1
#endif
#endif

namespace vorm {
namespace {

using bulk::kBlockBytes;
constexpr std::size_t kAlign = 8;
// Bigger objects are rare and keep their own allocation: a block holds many small ones.
constexpr std::size_t kLargest = kBlockBytes / 8;
// Address room only, reserved once: pages are backed when first written. 64 GiB is room for far
// more than the largest model the readers accept.
constexpr std::size_t kRegionBytes = std::size_t(64) << 30;

struct Block {
    // One count per live object, plus one while a thread still makes objects in the block.
    std::atomic<std::int64_t> live;
};
constexpr std::size_t kHeader = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;

class Region {
public:
    Region() {
#ifndef VORM_BULK_OFF
        // Under valgrind, as under the sanitizers, every object keeps its own allocation to be watched.
        const char* preload = std::getenv("LD_PRELOAD");
        if (preload && std::strstr(preload, "vgpreload")) return;
        void* p = mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) m_base = static_cast<char*>(p);
        // Blocks start on a multiple of their size, so that an object finds its block by its address.
        if (m_base) m_next = RoundUp(reinterpret_cast<std::uintptr_t>(m_base));
#endif
    }
    bool Enabled() const { return m_base != nullptr; }
    bool Contains(const void* p) const {
        const char* c = static_cast<const char*>(p);
        return m_base && c >= m_base && c < m_base + kRegionBytes;
    }
    Block* TakeBlock() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_inUse;
            if (!m_free.empty()) {
                Block* b = m_free.back();
                m_free.pop_back();
                return new (b) Block{{1}};
            }
            if (m_next + kBlockBytes <= reinterpret_cast<std::uintptr_t>(m_base) + kRegionBytes) {
                Block* b = reinterpret_cast<Block*>(m_next);
                m_next += kBlockBytes;
                return new (b) Block{{1}};
            }
            --m_inUse;
        }
        return nullptr;
    }
    void GiveBack(Block* b) {
        // The pages go back to the system now; the address room stays for the next block.
        madvise(b, kBlockBytes, MADV_DONTNEED);
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_inUse;
        m_free.push_back(b);
    }
    std::size_t InUse() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_inUse;
    }

private:
    static std::uintptr_t RoundUp(std::uintptr_t a) { return (a + kBlockBytes - 1) & ~(kBlockBytes - 1); }

    char* m_base = nullptr;
    std::uintptr_t m_next = 0;
    std::mutex m_mutex;
    std::vector<Block*> m_free;
    std::size_t m_inUse = 0;
};

// Never destroyed: objects may be freed by static destructors after this file's would have run.
Region& TheRegion() {
    static Region* region = new Region;
    return *region;
}

Block* BlockOf(const void* p) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockBytes - 1));
}

void Release(Block* b) {
    if (b->live.fetch_sub(1, std::memory_order_acq_rel) == 1) TheRegion().GiveBack(b);
}

// The block this thread fills, and where in it the next object goes.
struct Filling {
    Block* block = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    int scopes = 0;
    ~Filling() { Drop(); }
    void Drop() {
        if (block) Release(block);
        block = nullptr;
        next = end = nullptr;
    }
};
thread_local Filling filling;

}  // namespace

BulkScope::BulkScope() { ++filling.scopes; }
BulkScope::~BulkScope() { --filling.scopes; }

namespace bulk {

void* Allocate(std::size_t bytes) {
    const std::size_t size = (bytes + kAlign - 1) / kAlign * kAlign;
    if (filling.scopes > 0 && size <= kLargest && TheRegion().Enabled()) {
        Filling& f = filling;
        if (!f.block || static_cast<std::size_t>(f.end - f.next) < size) {
            f.Drop();
            if (Block* b = TheRegion().TakeBlock()) {
                f.block = b;
                f.next = reinterpret_cast<char*>(b) + kHeader;
                f.end = reinterpret_cast<char*>(b) + kBlockBytes;
            }
        }
        if (f.block) {
            void* p = f.next;
            f.next += size;
            f.block->live.fetch_add(1, std::memory_order_relaxed);
            return p;
        }
    }
    return ::operator new(bytes);
}

void Free(void* p) noexcept {
    if (!p) return;
    if (TheRegion().Contains(p)) Release(BlockOf(p));
    else ::operator delete(p);
}

bool InBlock(const void* p) noexcept { return TheRegion().Contains(p); }
std::size_t BlocksInUse() noexcept { return TheRegion().InUse(); }
bool Enabled() noexcept { return TheRegion().Enabled(); }

void MapLargeBlocksApart() noexcept {
#ifdef __GLIBC__
    // A fixed threshold also stops the heap from raising it after each large free. Tiles (256 KiB)
    // stay below it: they come and go with every frame.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace bulk
}  // namespace vorm
