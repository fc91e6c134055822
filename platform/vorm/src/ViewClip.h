#pragma once
// Cutting what is drawn down to the part of it near a box, so the painter walks only what can show
// there, while every pixel inside the box comes out as when the whole is drawn.
#include <cstddef>
#include <utility>
#include <vector>

#include "vorm/Graphics.h"

namespace vorm {

/// Cuts rings and lines to a box by whole edges: edges that meet the box stay as they are, so
/// their pixels inside it do not move by a rounding.
class ViewClip {
public:
    /// A run of edges kept: the index of its first point and its number of edges (indices wrap
    /// around a ring).
    using Run = std::pair<size_t, size_t>;

    /// Whether the edge from `a` to `b` may meet `box` (its bounds do).
    static bool Meets(const Box2d& box, const Vector3d& a, const Vector3d& b) {
        return (a.X() < b.X() ? a.X() <= box.maxX && b.X() >= box.minX : b.X() <= box.maxX && a.X() >= box.minX) &&
               (a.Y() < b.Y() ? a.Y() <= box.maxY && b.Y() >= box.minY : b.Y() <= box.maxY && a.Y() >= box.minY);
    }

    /// The ring's stand-in inside `box`: edges that meet the box as they are; each run of edges
    /// wholly outside it replaced by a few points `pad` outside the box that go round it as the
    /// run did, so every point inside the box is wound about as many times and fills alike (by
    /// either fill rule). `runs` gets the kept edges, to stroke without the stand-in's. Returns
    /// false, with nothing made, when every edge meets the box. An empty `fill` fills nothing.
    static bool CutRing(const std::vector<Vector3d>& ring, const Box2d& box, double pad, std::vector<Vector3d>& fill,
                        std::vector<Run>& runs);
};

}  // namespace vorm
