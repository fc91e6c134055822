#pragma once
// What a road model gives the coarse picture of a city: each road as one outline between its two
// edges, each axis as its line, without ticks or labels.
#include "vorm/Document.h"
#include "vorm/Overview.h"

namespace trel::file {

/// Adds `element` (the `index`-th of the model) to `overview` when it is a road or an axis.
void AddToOverview(vorm::Overview& overview, size_t index, const vorm::IElement& element);

}  // namespace trel::file
