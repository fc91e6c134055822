/*
 * Gives access to the profiles of each axis and reads design elevations from the axis geometry.
 * ProfileRegistry maps an axis GUID to its CProfiles: Find only looks, while Ensure creates the
 * entry.
 */
#include "trel/Profiles.h"

#include <algorithm>
#include <cmath>

#include "roadmodel/geometry/Alignment.h"
#include "trel/AxisDbObject.h"

namespace trel {

// With clampToProfile, stakes beyond the ends take the end elevation: on a profile from 100 to
// 500, stake 520 is read at 500. Without it the profile itself decides whether the stake has an
// elevation.
bool CProfile::DesignElevation(double stake, double& elevation, bool clampToProfile) const {
    if (!m_axis || !m_axis->HasDesignProfile() || !std::isfinite(stake)) return false;
    const geo::VerticalProfile& profile = m_axis->Geometry().profile;
    if (clampToProfile) stake = std::clamp(stake, profile.startStake(), profile.endStake());
    return profile.elevationAt(stake, elevation);
}

CProfiles* CProfiles::GetInstance(const GUID& axisId) { return ProfileRegistry::Get().Find(axisId); }

// Each profile is either design or ground, so the two counts add up to POT_ALL.
int CProfiles::Count(int type) const {
    int n = 0;
    for (const auto& p : m_profiles) {
        if (type == POT_ALL || (type == POT_DESIGN && p->IsDesignProfile()) ||
            (type == POT_GROUND && !p->IsDesignProfile()))
            ++n;
    }
    return n;
}

CProfile* CProfiles::Item(int index) const {
    return index >= 0 && index < static_cast<int>(m_profiles.size()) ? m_profiles[index].get() : nullptr;
}

ProfileRegistry& ProfileRegistry::Get() {
    static ProfileRegistry* s_registry = new ProfileRegistry;  // lives for the process
    return *s_registry;
}

CProfiles* ProfileRegistry::Find(const GUID& axisId) const {
    auto it = m_byAxis.find(axisId);
    return it == m_byAxis.end() ? nullptr : it->second.get();
}

// The set is held by pointer, so the returned reference stays valid while further axes are added.
CProfiles& ProfileRegistry::Ensure(const GUID& axisId) {
    auto& slot = m_byAxis[axisId];
    if (!slot) slot = std::make_unique<CProfiles>();
    return *slot;
}

}  // namespace trel
