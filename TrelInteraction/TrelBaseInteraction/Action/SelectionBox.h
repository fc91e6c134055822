#pragma once
/// The box a designer drags in a multiple pick: where it began, how it is drawn (solid for a
/// window, dashed for a crossing) and what it takes.
#include <vector>

#include "vorm/BoxSelect.h"
#include "vorm/Graphics.h"
#include "vorm/OwnerPtr.h"

namespace vorm {
class IDocument;
class IPickFilter;
class IUiView;
}  // namespace vorm

namespace trel {
namespace detail {

class SelectionBox {
public:
    /// Starts a box at `corner`.
    void Begin(const vorm::Vector3d& corner);
    void End() { m_active = false; }
    bool IsActive() const { return m_active; }
    const vorm::Vector3d& Corner() const { return m_corner; }
    /// Whether the drag to `to` is long enough to be a box, not a click, at the view's scale.
    bool IsDrag(const vorm::IUiView* view, const vorm::Vector3d& to, int pixelTolerance) const;
    /// The box's outline from its corner to `to`, on the temporary layer.
    vorm::OwnerPtr<vorm::IGraphicsElementShape> Outline(const vorm::IUiView* view, const vorm::Vector3d& to) const;
    /// What the box from its corner to `to` takes, through the filter.
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> Take(const vorm::IDocument* document,
                                                                    const vorm::IUiView* view, const vorm::Vector3d& to,
                                                                    const vorm::IPickFilter* filter) const;

private:
    bool m_active = false;
    vorm::Vector3d m_corner;
};

}  // namespace detail
}  // namespace trel
