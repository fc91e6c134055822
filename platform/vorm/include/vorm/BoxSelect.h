#pragma once
/// What a box dragged in a view takes: a window takes the elements wholly inside it, a
/// crossing those it touches.
#include <vector>

#include "vorm/Graphics.h"
#include "vorm/OwnerPtr.h"
#include "vorm/Values.h"

namespace vorm {

class IDocument;
class IPickFilter;

enum class BoxSelectMode { Window, Crossing };

/// The mode of a drag from `from` to `to` on the screen: left to right a window, right to left a
/// crossing (the x of the screen grows with the world's in every view of this platform).
inline BoxSelectMode BoxSelectModeOfDrag(const Vector3d& from, const Vector3d& to) {
    return to.X() >= from.X() ? BoxSelectMode::Window : BoxSelectMode::Crossing;
}

/// Whole-element references of the selectable, visible elements the box between the corners `a`
/// and `b` takes, in the document's order of ids, those the filter refuses (AllowElement, then
/// AllowGraphicsNode for the whole element) and the excluded ones left out. `tolerance` is the
/// chord error curves are followed with (about a pixel). Costs the document's index query plus
/// the elements near the box.
std::vector<OwnerPtr<IGraphicsNodeReference>> BoxSelectElements(const IDocument* document, const Vector3d& a,
                                                                 const Vector3d& b, BoxSelectMode mode,
                                                                 const IPickFilter* filter, double tolerance,
                                                                 const std::vector<ElementId>* excluded = nullptr);

}  // namespace vorm
