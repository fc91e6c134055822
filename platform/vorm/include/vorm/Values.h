/*
 * Small value types, copied freely, for element ids, category identities and vectors. Ids and
 * identities carry equality and ordering, so both can key ordered containers, and the hash at the
 * end lets ids key unordered ones as well. A default-constructed id or identity counts as not
 * valid, while a default vector is the origin. Vector arithmetic returns new values; only the
 * setters, Normalize and += change a Vector3d in place.
 */
#pragma once
/// Value types: element ids, category identities, vectors.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vorm/Guid.h"

namespace vorm {

/// Identifies an element in a document; InvalidID (-1) means none.
class ElementId {
public:
    static const ElementId InvalidID;
    ElementId() = default;
    explicit ElementId(int64_t v) : m_id(v) {}
    int64_t AsInt64() const { return m_id; }
    // Any negative value is invalid, not only -1, and 0 counts as valid.
    bool IsValid() const { return m_id >= 0; }
    bool operator==(const ElementId& o) const { return m_id == o.m_id; }
    bool operator!=(const ElementId& o) const { return m_id != o.m_id; }
    bool operator<(const ElementId& o) const { return m_id < o.m_id; }
private:
    int64_t m_id = -1;
};

/// A category: a GUID and a wide name; two identities are equal when their GUIDs are.
class UniIdentity {
public:
    UniIdentity() : m_guid(GuidUtils::Null()) {}
    // An empty name is stored as a null pointer, which saves an allocation. The emptiness test is
    // evaluated before the move, so the name is still intact when it is read.
    UniIdentity(const GUID& guid, std::wstring name)
        : m_guid(guid), m_name(name.empty() ? nullptr : std::make_shared<const std::wstring>(std::move(name))) {}
    const GUID& GetGuid() const { return m_guid; }
    // The reference points into the shared string, so it stays good only while some copy of this
    // identity lives.
    const std::wstring& GetName() const { return m_name ? *m_name : EmptyName(); }
    bool IsValid() const { return !GuidUtils::IsNull(m_guid); }
    // Names play no part: the same GUID under two names is one category, and a map keyed by
    // identity keeps the name it saw first.
    bool operator==(const UniIdentity& o) const { return m_guid == o.m_guid; }
    bool operator!=(const UniIdentity& o) const { return !(m_guid == o.m_guid); }
    bool operator<(const UniIdentity& o) const { return m_guid < o.m_guid; }
private:
    static const std::wstring& EmptyName() {
        static const std::wstring empty;
        return empty;
    }
    GUID m_guid;
    // Shared by every copy: each of a large model's elements holds its category.
    std::shared_ptr<const std::wstring> m_name;
};

class Vector2d {
public:
    Vector2d() = default;
    Vector2d(double x, double y) : m_x(x), m_y(y) {}
    double X() const { return m_x; }
    double Y() const { return m_y; }
    double Length() const { return std::hypot(m_x, m_y); }
    Vector2d operator+(const Vector2d& o) const { return {m_x + o.m_x, m_y + o.m_y}; }
    Vector2d operator-(const Vector2d& o) const { return {m_x - o.m_x, m_y - o.m_y}; }
    Vector2d operator*(double s) const { return {m_x * s, m_y * s}; }
    double Dot(const Vector2d& o) const { return m_x * o.m_x + m_y * o.m_y; }
    // The z component of the 3D product, positive when o lies counter-clockwise of this vector:
    // (1,0) with (0,1) gives 1.
    double Cross(const Vector2d& o) const { return m_x * o.m_y - m_y * o.m_x; }
private:
    double m_x = 0, m_y = 0;
};
using Vec2d = Vector2d;

class Vector3d {
public:
    static const Vector3d Zero;
    static const Vector3d UnitZ;
    Vector3d() = default;
    Vector3d(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}
    double X() const { return m_x; }
    double Y() const { return m_y; }
    double Z() const { return m_z; }
    void SetX(double v) { m_x = v; }
    void SetY(double v) { m_y = v; }
    void SetZ(double v) { m_z = v; }
    void Set(double x, double y, double z) { m_x = x; m_y = y; m_z = z; }
    Vec2d Vec2() const { return {m_x, m_y}; }
    double Length() const { return std::sqrt(m_x * m_x + m_y * m_y + m_z * m_z); }
    double Distance(const Vector3d& o) const { return (*this - o).Length(); }
    /// Normalises in place; a zero vector stays zero. Returns the old length.
    double Normalize() {
        double l = Length();
        // The test avoids dividing by zero, and a NaN length fails it too, leaving the vector as
        // it was. For (3,4,0) the length is 5 and the result (0.6,0.8,0).
        if (l > 0) { m_x /= l; m_y /= l; m_z /= l; }
        return l;
    }
    // A zero vector comes back as zero, so callers cannot count on unit length.
    Vector3d Normalized() const { Vector3d v = *this; v.Normalize(); return v; }
    double Dot(const Vector3d& o) const { return m_x * o.m_x + m_y * o.m_y + m_z * o.m_z; }
    Vector3d Cross(const Vector3d& o) const {
        return {m_y * o.m_z - m_z * o.m_y, m_z * o.m_x - m_x * o.m_z, m_x * o.m_y - m_y * o.m_x};
    }
    Vector3d operator+(const Vector3d& o) const { return {m_x + o.m_x, m_y + o.m_y, m_z + o.m_z}; }
    Vector3d operator-(const Vector3d& o) const { return {m_x - o.m_x, m_y - o.m_y, m_z - o.m_z}; }
    Vector3d operator-() const { return {-m_x, -m_y, -m_z}; }
    Vector3d operator*(double s) const { return {m_x * s, m_y * s, m_z * s}; }
    Vector3d& operator+=(const Vector3d& o) { m_x += o.m_x; m_y += o.m_y; m_z += o.m_z; return *this; }
    // Exact comparison without tolerance: points computed along different routes may differ in the
    // last bits and compare unequal.
    bool operator==(const Vector3d& o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z; }
    bool operator!=(const Vector3d& o) const { return !(*this == o); }
private:
    double m_x = 0, m_y = 0, m_z = 0;
};

/// Categories the platform defines itself.
struct BuiltInCategoryUniIdentities {
    static const UniIdentity BICU_MODEL_LINE;
    static const UniIdentity BICU_TEXT;
};

}  // namespace vorm

// Hashes the same integer that operator== compares, so equal ids land in the same bucket.
template <>
struct std::hash<vorm::ElementId> {
    size_t operator()(const vorm::ElementId& id) const noexcept { return std::hash<int64_t>()(id.AsInt64()); }
};
