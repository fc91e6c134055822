#pragma once
/// The profiles of an axis: today the design profile read with the axis.
#include <map>
#include <memory>
#include <vector>

#include "vorm/Guid.h"

namespace trel {

class AxisDbObject;

/// Kinds for CProfiles::Count.
enum ProfileObjType {
    POT_ALL = 1,     ///< every profile
    POT_DESIGN = 2,  ///< design profiles
    POT_GROUND = 3,  ///< ground profiles
};

/// One vertical profile of an axis.
class CProfile {
public:
    CProfile(std::shared_ptr<const AxisDbObject> axis, bool design) : m_axis(std::move(axis)), m_design(design) {}
    bool IsDesignProfile() const { return m_design; }
    /// The elevation at an axis stake; `clampToProfile` holds a stake beyond the profile at its nearer end instead of failing.
    bool DesignElevation(double stake, double& elevation, bool clampToProfile) const;

private:
    std::shared_ptr<const AxisDbObject> m_axis;
    bool m_design;
};

/// The profiles of one axis, design profiles first.
class CProfiles {
public:
    /// The profiles of the axis with that GUID; null when the model has no such axis.
    static CProfiles* GetInstance(const GUID& axisId);

    int Count(int type) const;
    /// The i-th profile over all kinds; null when out of range.
    CProfile* Item(int index) const;
    void Add(std::unique_ptr<CProfile> profile) { m_profiles.push_back(std::move(profile)); }

private:
    std::vector<std::unique_ptr<CProfile>> m_profiles;
};

/// The profiles of every loaded axis.
class ProfileRegistry {
public:
    static ProfileRegistry& Get();
    CProfiles* Find(const GUID& axisId) const;
    CProfiles& Ensure(const GUID& axisId);
    void Clear() { m_byAxis.clear(); }
    void Swap(ProfileRegistry& other) { m_byAxis.swap(other.m_byAxis); }

private:
    std::map<GUID, std::unique_ptr<CProfiles>> m_byAxis;
};

}  // namespace trel
