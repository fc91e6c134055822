#pragma once
/// Storage for the many small objects a model's read makes: they are put side by side in 64 KiB
/// blocks instead of one heap allocation each, so that a closed model gives its memory back to the
/// system block by block (a million separate allocations leave the heap riddled with holes that
/// the next model's objects fill, and the process keeps twice the memory it uses), and so that
/// freeing them is a count going down rather than a million calls into the allocator.
///
/// Only what is made while a `BulkScope` is open on the making thread goes into blocks: objects a
/// command makes one at a time, which may live for the whole session, keep their own allocation,
/// so that one of them never holds a block of others' freed room. Either kind is freed the same
/// way, from any thread. A block goes back to the system when its last object is freed.
#include <cstddef>

namespace vorm {

/// While one is open on a thread, objects of `BulkAllocated` kinds made on it go into blocks.
/// Scopes nest.
class BulkScope {
public:
    BulkScope();
    ~BulkScope();
    BulkScope(const BulkScope&) = delete;
    BulkScope& operator=(const BulkScope&) = delete;
};

namespace bulk {
/// The size of a block.
inline constexpr std::size_t kBlockBytes = std::size_t(1) << 16;
/// `bytes` of storage (aligned for any object of alignment 8 or less), from the thread's block
/// when a scope is open on it, else from the heap. Throws std::bad_alloc as operator new does.
void* Allocate(std::size_t bytes);
/// Frees what `Allocate` gave, whichever kind it is; null is ignored.
void Free(void* p) noexcept;
/// Whether `p` lies in a block.
bool InBlock(const void* p) noexcept;
/// The blocks holding live objects or owned by a thread now (for tests and probes).
std::size_t BlocksInUse() noexcept;
/// Whether blocks are used at all: not under the address sanitizer or valgrind (which must see every object's own
/// allocation to find its misuse), nor where the address room for them could not be had.
bool Enabled() noexcept;
/// Large heap blocks (a megabyte and more: a read file, a table while it grows) mapped apart,
/// so that they go back to the system when freed instead of leaving room that only the heap can
/// use; left to itself the heap takes them in once such blocks have been freed, and a reload then
/// holds a model's worth more. Process-wide: the host sets it at start, the benchmarks as the host.
void MapLargeBlocksApart() noexcept;
}  // namespace bulk

/// A base that makes a class's objects use bulk storage (see above). Its alignment must be 8 or less.
struct BulkAllocated {
    static void* operator new(std::size_t bytes) { return bulk::Allocate(bytes); }
    static void operator delete(void* p) noexcept { bulk::Free(p); }
};

}  // namespace vorm
