#pragma once
/// Loads a road model (a JSON road file naming its LandXML alignments) into a document.
#include <QString>

namespace vorm { class IDocument; }

namespace trel {

/// Reads a road file. On success the database, axis adapters and profiles hold the new model and
/// the document has gained its elements; on failure `error` says what is wrong, where, and
/// nothing has changed.
class RoadModelFile {
public:
    static bool Load(const QString& path, vorm::IDocument* document, QString* error);
    static QString DefaultSamplePath();
};

}  // namespace trel
