#pragma once
/// Objects with kind queries on interned type names.
#include <string>

namespace vorm {

/// An interned 8-bit name: equal names give the same pointer for the life of the process.
class UniqueString {
public:
    /// Looks the name up; with create, interns it when absent (otherwise null for unknown names).
    static const UniqueString* Find(const char* name, bool create);
    static const UniqueString* Find(const std::string& name, bool create) { return Find(name.c_str(), create); }
    const std::string& GetContent() const { return m_text; }
    const char* c_str() const { return m_text.c_str(); }

    explicit UniqueString(std::string text) : m_text(std::move(text)) {}
private:
    std::string m_text;
};

/// Base of objects that may be observed through weak references.
class WeakReferenceable {
public:
    virtual ~WeakReferenceable() = default;
};

/// Interface root: an object knows its kind and answers for the interfaces it implements.
class IObject : public WeakReferenceable {
public:
    virtual const char* ObjectKind() const = 0;
    virtual void* QueryObject(const char* kind) const = 0;
};

/// Interns a type name once and returns its stable text.
const char* InternKind(const char* name);
/// True when two kind names are the same (pointer first, text second).
bool SameKind(const char* a, const char* b);

/// Answers a kind query for each interface listed, with the pointer to that interface.
template <class... Ifaces, class Self>
void* QueryKinds(const Self* self, const char* kind) {
    void* found = nullptr;
    ((found == nullptr && SameKind(kind, Ifaces::ClassType())
          ? void(found = const_cast<void*>(static_cast<const void*>(static_cast<const Ifaces*>(self))))
          : void()),
     ...);
    return found;
}

}  // namespace vorm

/// Declares the static ClassType() of an interface or class.
#define VORM_DECLARE_CLASS_TYPE(NAME)                              \
    static const char* ClassType() {                               \
        static const char* s_kind = ::vorm::InternKind(NAME);      \
        return s_kind;                                             \
    }
