/*
 * Keeps the fixed corner of a dragged box and, given the moving corner, tells a drag from a click,
 * builds the outline and collects the elements. Begin has to set the corner before the other calls
 * mean anything, while ending a box clears only the active flag. Outline and Take both get their
 * mode from BoxSelectModeOfDrag with the same two corners, so the line style agrees with the
 * selection made.
 */
#include "Action/SelectionBox.h"

#include <algorithm>
#include <cmath>

#include "vorm/Ui.h"

namespace trel {
namespace detail {
namespace {

constexpr int kBoxLayer = 7;
constexpr double kLineWidth = 1.0;
// A crossing's dashes and gaps, in pixels.
constexpr double kDashPixels = 6.0;
constexpr double kGapPixels = 4.0;

// Without a view one pixel counts as one world unit, which also keeps the division in IsDrag
// defined.
double WorldPerPixel(const vorm::IUiView* view) { return view ? view->GetWorldPerPixel() : 1.0; }

void AddLine(vorm::IGraphicsElementShape& shape, const vorm::Vector3d& a, const vorm::Vector3d& b) {
    shape.AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create(a, b)));
}

}  // namespace

void SelectionBox::Begin(const vorm::Vector3d& corner) {
    m_active = true;
    m_corner = corner;
}

bool SelectionBox::IsDrag(const vorm::IUiView* view, const vorm::Vector3d& to, int pixelTolerance) const {
    // The longer side decides: 30 by 4 world units at 2 units per pixel measures 15 pixels, a drag
    // for a tolerance of 10 but not for 15.
    const double pixels = std::max(std::fabs(to.X() - m_corner.X()), std::fabs(to.Y() - m_corner.Y())) / WorldPerPixel(view);
    return pixels > pixelTolerance;
}

vorm::OwnerPtr<vorm::IGraphicsElementShape> SelectionBox::Outline(const vorm::IUiView* view, const vorm::Vector3d& to) const {
    vorm::OwnerPtr<vorm::IGraphicsElementShape> shape = vorm::IGraphicsElementShape::Create(kBoxLayer);
    const vorm::Vector3d corners[] = {m_corner, vorm::Vector3d(to.X(), m_corner.Y(), 0.0), to,
                                      vorm::Vector3d(m_corner.X(), to.Y(), 0.0)};
    const bool dashed = vorm::BoxSelectModeOfDrag(m_corner, to) == vorm::BoxSelectMode::Crossing;
    // Pixel sizes are turned into world lengths at the view's present scale, because the lines are
    // built in world coordinates.
    const double dash = kDashPixels * WorldPerPixel(view), period = (kDashPixels + kGapPixels) * WorldPerPixel(view);
    for (int i = 0; i < 4; ++i) {
        const vorm::Vector3d& a = corners[i];
        const vorm::Vector3d& b = corners[(i + 1) % 4];
        if (!dashed) {
            AddLine(*shape, a, b);
            continue;
        }
        const double length = (b - a).Length();
        // A flat box has sides of no length; they are skipped before the division by length below.
        if (length <= 0.0) continue;
        const vorm::Vector3d step = (b - a) * (1.0 / length);
        // At one unit per pixel a side of 25 gets dashes 0 to 6, 10 to 16 and 20 to 25, the last
        // cut off at the corner.
        for (double s = 0.0; s < length; s += period) AddLine(*shape, a + step * s, a + step * std::min(s + dash, length));
    }
    shape->SetLineWidth(kLineWidth);
    shape->SetIsSnappable(false);
    shape->SetIsSelectable(false);
    return shape;
}

std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> SelectionBox::Take(const vorm::IDocument* document,
                                                                              const vorm::IUiView* view,
                                                                              const vorm::Vector3d& to,
                                                                              const vorm::IPickFilter* filter) const {
    // Curves are followed to about half a pixel, as they are drawn.
    return vorm::BoxSelectElements(document, m_corner, to, vorm::BoxSelectModeOfDrag(m_corner, to), filter,
                                   0.5 * WorldPerPixel(view));
}

}  // namespace detail
}  // namespace trel
