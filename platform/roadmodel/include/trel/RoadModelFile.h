#pragma once
/// Loads a road model (a JSON road file naming its LandXML alignments) into a document.
#include <QString>
#include <cstddef>

namespace vorm { class IDocument; }

namespace trel {

/// Reads a road file. On success the database, axis adapters and profiles hold the new model and
/// the document has gained its elements; on failure `error` says what is wrong, where, and
/// nothing has changed.
class RoadModelFile {
public:
    static bool Load(const QString& path, vorm::IDocument* document, QString* error);
    static QString DefaultSamplePath();
    /// How many points the drawn shapes of a model may hold in all; a model that needs more is
    /// refused. The default keeps a model's drawing well under a gigabyte.
    static size_t GetMaxDrawPoints();
    static void SetMaxDrawPoints(size_t points);
};

}  // namespace trel
