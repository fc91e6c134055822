#pragma once
/// Loads a road model (a JSON road file naming its LandXML alignments) into a document.
#include <QString>
#include <vector>
#include <cstddef>

namespace vorm { class IDocument; }

namespace trel {

/// Reads a road file. On success the database, axis adapters and profiles hold the new model and
/// the document has gained its elements; on failure `error` says what is wrong, where, and
/// nothing has changed.
/// Something a load mended or left out (a profile, touching vertical curves, a gap between
/// elements): what, in which file, at which line (0 when none applies).
struct RoadModelWarning {
    QString message;
    QString file;
    qint64 line = 0;
};

class RoadModelFile {
public:
    /// `warnings` (may be null) receives what the load mended or left out; empty on failure.
    static bool Load(const QString& path, vorm::IDocument* document, QString* error,
                     std::vector<RoadModelWarning>* warnings = nullptr);
    static QString DefaultSamplePath();
    /// How many points the drawn shapes of a model may hold in all; a model that needs more is
    /// refused. The default keeps a model's drawing well under a gigabyte.
    static size_t GetMaxDrawPoints();
    static void SetMaxDrawPoints(size_t points);
};

}  // namespace trel
