#pragma once
// The two files of a road model read into memory: the road file and, beside it, its LandXML.
#include <QString>
#include <atomic>
#include <vector>

#include "RoadFileReader.h"
#include "roadmodel/geometry/Alignment.h"
#include "roadmodel/geometry/LoadWarning.h"

namespace trel::file {

/// A road file is a description of bands along axes; one larger than this is not one. Ten times a
/// city of 10^4 roads (28 MB) fits, with room.
constexpr qint64 kMaxRoadFileBytes = 512LL * 1024 * 1024;

/// What the readers made of both files, before anything is built.
struct ModelFiles {
    RoadFileData road;
    QString landxmlPath;  // as found: beside or below the road file
    std::vector<geo::Alignment> alignments;
    std::vector<geo::LoadWarning> warnings;  // the LandXML reader's
};

/// Reads the road file at `path` and the LandXML it names, the LandXML on a thread of its own
/// while the road file is still parsed. Neither may be a FIFO, a device or a folder: such a path is
/// refused before anything is read. On failure `error` names the file (and the place in it) and the
/// problem: the road file's problems first, then the LandXML's. Setting `cancel` stops both reads;
/// the result is then false with "cancelled" in `error`.
bool ReadModelFiles(const QString& path, ModelFiles& out, QString& error, const std::atomic<bool>* cancel = nullptr);

}  // namespace trel::file
