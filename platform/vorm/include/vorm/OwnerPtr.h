#pragma once
/// The platform's unique owner: a pointer with a deleter that travels with it,
/// so an owner of a derived object can become an owner of its base and still
/// delete the whole object.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace vorm {

template <class T>
class OwnerPtr {
public:
    using Deleter = void (*)(void*);

    OwnerPtr() noexcept = default;
    OwnerPtr(std::nullptr_t) noexcept {}
    explicit OwnerPtr(T* p) noexcept : m_p(p), m_orig(const_cast<void*>(static_cast<const void*>(p))), m_del(p ? &DeleteAs<T> : nullptr) {}
    OwnerPtr(OwnerPtr&& o) noexcept : m_p(o.m_p), m_orig(o.m_orig), m_del(o.m_del) { o.Forget(); }
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    OwnerPtr(OwnerPtr<U>&& o) noexcept : m_p(o.m_p), m_orig(o.m_orig), m_del(o.m_del) { o.Forget(); }
    OwnerPtr(const OwnerPtr&) = delete;
    OwnerPtr& operator=(const OwnerPtr&) = delete;
    OwnerPtr& operator=(OwnerPtr&& o) noexcept {
        if (this != &o) {
            reset();
            m_p = o.m_p; m_orig = o.m_orig; m_del = o.m_del;
            o.Forget();
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    OwnerPtr& operator=(OwnerPtr<U>&& o) noexcept {
        reset();
        m_p = o.m_p; m_orig = o.m_orig; m_del = o.m_del;
        o.Forget();
        return *this;
    }
    OwnerPtr& operator=(std::nullptr_t) noexcept { reset(); return *this; }
    ~OwnerPtr() { reset(); }

    T* get() const noexcept { return m_p; }
    T* Get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    T& operator*() const noexcept { return *m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    bool IsValid() const noexcept { return m_p != nullptr; }

    void reset() noexcept {
        if (m_del) m_del(m_orig);
        Forget();
    }
    /// Gives up ownership; the caller deletes the object through a T* from then on.
    T* release() noexcept { T* p = m_p; Forget(); return p; }
    T* ReleaseOwnership() noexcept { return release(); }

private:
    template <class U> friend class OwnerPtr;
    template <class D, class B> friend OwnerPtr<D> DynamicOwnerCast(OwnerPtr<B>&&);
    template <class U> static void DeleteAs(void* p) { delete static_cast<U*>(p); }
    void Forget() noexcept { m_p = nullptr; m_orig = nullptr; m_del = nullptr; }

    T* m_p = nullptr;
    void* m_orig = nullptr;
    Deleter m_del = nullptr;
};

template <class T, class... Args>
OwnerPtr<T> NewObject(Args&&... args) { return OwnerPtr<T>(new T(std::forward<Args>(args)...)); }

/// Moves ownership to an owner of a derived type when the object is one; otherwise leaves the source as it was.
template <class D, class B>
OwnerPtr<D> DynamicOwnerCast(OwnerPtr<B>&& src) {
    OwnerPtr<D> out;
    if (D* d = dynamic_cast<D*>(src.m_p)) {
        out.m_p = d; out.m_orig = src.m_orig; out.m_del = src.m_del;
        src.Forget();
    }
    return out;
}

template <class T> bool operator==(const OwnerPtr<T>& p, std::nullptr_t) { return !p; }
template <class T> bool operator!=(const OwnerPtr<T>& p, std::nullptr_t) { return static_cast<bool>(p); }

}  // namespace vorm
