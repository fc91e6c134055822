// Lines and rings beside an axis: the axis samples are stored once per stretch and shared; the
// points of each line are made from them when drawn or picked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "OffsetGeometry.h"
#include "vorm/BulkStorage.h"

namespace vorm {

OffsetSamples::OffsetSamples(const std::vector<Vector3d>& points, const std::vector<Vector3d>& normals) {
    if (points.empty()) return;
    m_ox = points.front().X();
    m_oy = points.front().Y();
    // A point and its normal side by side, so a line beside the axis reads one run of memory.
    m_data = static_cast<float*>(bulk::Allocate(4 * points.size() * sizeof(float)));
    m_size = points.size();
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3d n = i < normals.size() ? normals[i] : Vector3d();
        float* at = m_data + 4 * i;
        at[0] = static_cast<float>(points[i].X() - m_ox);
        at[1] = static_cast<float>(points[i].Y() - m_oy);
        at[2] = static_cast<float>(n.X());
        at[3] = static_cast<float>(n.Y());
    }
}

OffsetSamples::~OffsetSamples() { bulk::Free(m_data); }

using detail::OffsetPath;
using detail::OffsetPolygon;
using detail::OffsetPolyline3d;

OwnerPtr<IPolyline3d> IPolyline3d::CreateOffset(std::vector<OffsetRun> runs, bool closed) {
    return OwnerPtr<IPolyline3d>(new OffsetPolyline3d(OffsetPath(std::move(runs), closed)));
}

OwnerPtr<IGraphicsPolygon> IGraphicsPolygon::CreateOffset(std::vector<OffsetRun> runs) {
    return OwnerPtr<IGraphicsPolygon>(new OffsetPolygon(OffsetPath(std::move(runs), false)));
}

}  // namespace vorm
