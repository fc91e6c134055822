#include "LevelOfDetail.h"

namespace vorm {

std::shared_ptr<const Overview> LevelOfDetail::Choose(const IDocument& doc, const Box2d& box, size_t limit) {
    std::shared_ptr<const Overview> overview = doc.GetOverview();
    // Counting also packs the index here, on the GUI thread, before tiles read it from others.
    const size_t inView = doc.CountElements(box, limit + 1);
    if (!overview || overview->GetItemCount() == 0 || inView <= limit) return nullptr;
    return overview;
}

}  // namespace vorm
