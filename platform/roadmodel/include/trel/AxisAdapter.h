#pragma once
/// Axis adapters: the user-interface side's handle on each axis, one per axis in load order.
#include <memory>
#include <string>
#include <vector>

#include "trel/AxisDbObject.h"

namespace trel {

/// An axis as the interaction code sees it: its name and GUID and the stake operations of the axis,
/// with the same stakes as AxisDbObject.
class AxisAdapter {
public:
    explicit AxisAdapter(std::shared_ptr<AxisDbObject> axis) : m_axis(std::move(axis)) {}
    std::wstring GetName() const { return m_axis->Name().toStdWString(); }
    GUID GetAxisGUID() const { return m_axis->GetGUID(); }
    AxisDbObject* GetAxisDbObject() const { return m_axis.get(); }

    double StartStake() const { return m_axis->StartStake(); }
    double AxisLength() const { return m_axis->AxisLength(); }
    bool GetStakeAtPoint(const vorm::Vector3d& pt, double& stake, vorm::Vector3d& foot, vorm::Vector3d* dir,
                         int* element, int* side, bool withinOnly) const {
        return m_axis->GetStakeAtPoint(pt, stake, foot, dir, element, side, withinOnly);
    }
    bool GetPointAtStake(double stake, vorm::Vector3d& point, vorm::Vector3d& dir, bool withElevation) const {
        return m_axis->GetPointAtStake(stake, point, dir, withElevation);
    }
    vorm::Vector3d GetDirAtPoint(const vorm::Vector3d& pt) const { return m_axis->GetDirAtPoint(pt); }
    bool IsLeftOfAxis(const vorm::Vector3d& pt) const { return m_axis->IsLeftOfAxis(pt); }
    double AdjustStake(double stake, std::wstring& text) const { return m_axis->AdjustStake(stake, text); }
    std::wstring GetStakeDimStr(double stake, const std::wstring& prefix, const std::wstring* suffix,
                                bool precise) const {
        return m_axis->GetStakeDimStr(stake, prefix, suffix, precise);
    }
    std::wstring GetRealStakeDimStr(double stake, const std::wstring& prefix, const std::wstring* suffix,
                                    bool precise) const {
        return m_axis->GetRealStakeDimStr(stake, prefix, suffix, precise);
    }

private:
    std::shared_ptr<AxisDbObject> m_axis;
};

/// The adapters of the loaded model, in load order.
class AxisAdapterManager {
public:
    /// The process's manager; null only while a test has switched it off.
    static AxisAdapterManager* GetInstance();
    /// Tests switch the manager off to see callers cope without one.
    static void SetInstanceAvailable(bool available);
    /// The manager itself, also while switched off (loading fills it).
    static AxisAdapterManager& Storage();

    int Count() const { return static_cast<int>(m_adapters.size()); }
    /// Null when out of range.
    AxisAdapter* Item(int index) const;
    /// Null when no adapter has that axis GUID (the null GUID included).
    AxisAdapter* Item(const GUID& axisId) const;

    void Add(std::shared_ptr<AxisDbObject> axis);
    /// An entry without an adapter, as a manager shows an axis it has lost: Item(index) is null there.
    void AddEmpty() {
        m_adapters.emplace_back();
        ++m_revision;
    }
    void Clear() {
        m_adapters.clear();
        ++m_revision;
    }
    void Swap(AxisAdapterManager& other) {
        m_adapters.swap(other.m_adapters);
        ++m_revision;
        ++other.m_revision;
    }
    /// Counts every change of the list, so indexes built over it know when to rebuild.
    int GetRevision() const { return m_revision; }

private:
    std::vector<std::unique_ptr<AxisAdapter>> m_adapters;
    int m_revision = 0;
};

}  // namespace trel
