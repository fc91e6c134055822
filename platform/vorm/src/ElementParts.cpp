#include "ElementParts.h"

#include "vorm/BulkStorage.h"

#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <mutex>

namespace vorm::detail {

const UniIdentity* InternCategory(const UniIdentity& category) {
    // Copies of one category share its name's text, so a thread's last few answers are found by
    // the GUID and that text's address, with no lock; any other goes through the pool.
    struct Recent {
        const UniIdentity* pooled = nullptr;
    };
    constexpr int kRecent = 8;
    thread_local Recent recent[kRecent];
    thread_local int next = 0;
    for (const Recent& r : recent)
        if (r.pooled && r.pooled->GetGuid() == category.GetGuid() && &r.pooled->GetName() == &category.GetName())
            return r.pooled;

    static std::mutex mutex;
    struct GuidLess {
        bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
    };
    static std::multimap<GUID, UniIdentity, GuidLess> pool;  // never shrinks: elements point into it
    const UniIdentity* found = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto range = pool.equal_range(category.GetGuid());
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.GetName() == category.GetName()) {
                found = &it->second;
                break;
            }
        if (!found) found = &pool.emplace(category.GetGuid(), category)->second;
    }
    // Only a pooled copy that shares the asker's text can be found again without a lock.
    if (&found->GetName() == &category.GetName()) {
        recent[next] = {found};
        next = (next + 1) % kRecent;
    }
    return found;
}

const CategoryLabel* InternLabel(const UniIdentity* category, const wchar_t* suffix) {
    // A thread builds a road's parts a few kinds at a time: its last answers are found with no lock.
    constexpr int kRecent = 16;
    thread_local const CategoryLabel* recent[kRecent] = {};
    thread_local int next = 0;
    for (const CategoryLabel* r : recent)
        if (r && r->category == category && r->suffix == suffix) return r;
    static std::mutex mutex;
    static std::map<std::pair<const void*, const void*>, std::unique_ptr<CategoryLabel>> pool;  // never shrinks
    const CategoryLabel* found = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto& slot = pool[{category, suffix}];
        if (!slot) slot = std::make_unique<CategoryLabel>(CategoryLabel{category, suffix});
        found = slot.get();
    }
    recent[next] = found;
    next = (next + 1) % kRecent;
    return found;
}

const std::wstring& BasicInformation::GetName() const {
    static const std::wstring empty;
    if (!m_prefix && !m_suffix) return empty;
    return JoinOnce(m_joined, m_prefix, m_suffix ? m_suffix : L"");
}

const std::wstring& JoinOnce(std::atomic<const std::wstring*>& joined, const SharedName& prefix, const wchar_t* suffix) {
    if (const std::wstring* made = joined.load(std::memory_order_acquire)) return *made;
    // Made once; a thread that loses the race to store it takes the winner's.
    auto* made = new std::wstring(std::wstring(prefix ? prefix.Text() : L"") + suffix);
    const std::wstring* expected = nullptr;
    if (joined.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) return *made;
    delete made;
    return *expected;
}

}  // namespace vorm::detail

namespace vorm {

// The count, then the text and its null in the same block.
struct SharedName::Rep {
    std::atomic<int> refs{1};
    wchar_t* Text() { return reinterpret_cast<wchar_t*>(this + 1); }
};

SharedName::SharedName(const std::wstring& text) {
    void* block = bulk::Allocate(sizeof(Rep) + (text.size() + 1) * sizeof(wchar_t));
    m_rep = ::new (block) Rep;
    std::memcpy(m_rep->Text(), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}
SharedName::SharedName(const SharedName& o) noexcept : m_rep(o.m_rep) {
    if (m_rep) m_rep->refs.fetch_add(1, std::memory_order_relaxed);
}
SharedName::~SharedName() {
    if (m_rep && m_rep->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        m_rep->~Rep();
        bulk::Free(m_rep);
    }
}
const wchar_t* SharedName::Text() const noexcept { return m_rep ? m_rep->Text() : nullptr; }

}  // namespace vorm
