#pragma once
// How much of a model a view draws: every element while few are in view, the model's coarse
// picture when more are than a frame can draw.
#include <memory>

#include "vorm/Document.h"
#include "vorm/Overview.h"

namespace vorm {

class LevelOfDetail {
public:
    /// Elements in view above which the coarse picture is drawn.
    static constexpr size_t kDetailLimit = 20000;
    /// The overview to draw for a view of `box`, or null to draw the elements. Counting stops at the
    /// limit, so a view of the whole city costs no more than one of `limit` elements.
    static std::shared_ptr<const Overview> Choose(const IDocument& doc, const Box2d& box, size_t limit);
};

}  // namespace vorm
