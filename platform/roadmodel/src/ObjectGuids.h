#pragma once
// Ids made from what an object is and where it sits in the road file and its LandXML (name-based,
// version 5), so that every load of one file gives each object the same id, on any thread.
#include <QString>
#include <cstddef>

#include "RoadFileReader.h"
#include "vorm/Guid.h"

namespace trel::file {

/// `repeat`: how many alignments of this name came before it in the LandXML.
GUID AlignmentGuid(const QString& name, int repeat);
GUID RoadGuid(const QString& alignment, const QString& road);
/// Segments and bands take their place under the place id of what holds them (not one the file gives).
GUID SegmentGuid(const GUID& road, size_t index);
GUID BandGuid(const GUID& segment, bool left, size_t index);

/// Where the file has an object of `road` (segment -1: the road itself; band -1: the segment),
/// its "guid" key when the file gives its GUID there.
QString PlaceInFile(const RoadSpec& road, int segment, int band, bool left);

}  // namespace trel::file
