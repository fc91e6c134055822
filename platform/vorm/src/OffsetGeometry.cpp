// Lines and rings beside an axis: the axis samples are stored once per stretch and shared; the
// points of each line are made from them when drawn or picked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "OffsetGeometry.h"

namespace vorm {

OffsetSamples::OffsetSamples(const std::vector<Vector3d>& points, const std::vector<Vector3d>& normals) {
    if (points.empty()) return;
    m_ox = points.front().X();
    m_oy = points.front().Y();
    m_xy.reserve(2 * points.size());
    m_n.reserve(2 * points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        m_xy.push_back(static_cast<float>(points[i].X() - m_ox));
        m_xy.push_back(static_cast<float>(points[i].Y() - m_oy));
        const Vector3d n = i < normals.size() ? normals[i] : Vector3d();
        m_n.push_back(static_cast<float>(n.X()));
        m_n.push_back(static_cast<float>(n.Y()));
    }
}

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
