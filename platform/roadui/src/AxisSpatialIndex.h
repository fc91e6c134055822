#pragma once
// The axes of the loaded model by their plan bounds, so the stake and offset under the cursor come
// from the few axes near it instead of a projection onto every axis on every move.
#include <memory>

#include "trel/AxisAdapter.h"

namespace trel {

class AxisSpatialIndex {
public:
    AxisSpatialIndex();
    ~AxisSpatialIndex();

    /// The axis nearest `point` among those the point lies abreast of (between its ends), the
    /// first in load order on a tie, with the stake there and the signed offset (negative left).
    struct Hit {
        const AxisAdapter* adapter = nullptr;
        double stake = 0.0;
        double offset = 0.0;
    };
    /// False when no axis has the point abreast within `maxDistance` (negative: at any distance).
    /// Rebuilds itself when the manager's list changed.
    bool Nearest(const AxisAdapterManager& manager, const vorm::Vector3d& point, double maxDistance, Hit& hit);

    /// Builds the index now for the manager's list, unless it is built already.
    void Prepare(const AxisAdapterManager& manager);

    /// The index the status line uses.
    static AxisSpatialIndex& ForStatusLine();

private:
    void Rebuild(const AxisAdapterManager& manager);
    struct Tree;
    std::unique_ptr<Tree> m_tree;
    const AxisAdapterManager* m_manager = nullptr;
    int m_revision = -1;
};

}  // namespace trel
