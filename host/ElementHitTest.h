#pragma once
/// Finds the element nearest to a point, for selecting with no command running.
#include "vorm/Values.h"

namespace vorm { class IDocument; }

namespace trelhost {

class ElementHitTest {
public:
    /// The selectable element nearest to `p` within `tolerance` world units (inside a filled
    /// area counts as distance zero); among equally near ones, the one drawn on top.
    /// InvalidID when nothing is that close.
    static vorm::ElementId Nearest(const vorm::IDocument& document, const vorm::Vector3d& p, double tolerance);
};

}  // namespace trelhost
