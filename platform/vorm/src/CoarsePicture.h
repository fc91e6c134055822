#pragma once
// The coarse picture of a model seen from afar: each road one filled outline, each axis one
// cosmetic polyline, points thinned to half a pixel for the zoom octave; no labels, no ticks.
#include "ModelDrawer.h"

namespace vorm {

class CoarsePicture {
public:
    /// Draws `area` (view pixels) from `params.overview`; the device origin is the area's corner.
    /// With `part`, only the items that reach it (the caller clips to it).
    static void Draw(QPainter& painter, const DrawParams& params, const QRect& area, const QRect& part = QRect());
};

}  // namespace vorm
