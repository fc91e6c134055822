#pragma once
/// A plain sample document for builds without the road-model reader: two roads drawn
/// from plain elements (bands as filled outlines, centre lines, stake marks, contours).
#include <vector>

#include "vorm/Values.h"

namespace vorm { class IDocument; }

namespace trelhost {

class DemoDocument {
public:
    /// Adds the sample's elements to `document` and sets their category styles.
    static void Build(vorm::IDocument* document);
    /// The categories the sample uses, bottom to top.
    static std::vector<vorm::UniIdentity> Categories();
};

}  // namespace trelhost
