#pragma once
/// Opens the host's document: a road model file, or the built-in sample.
#include <QString>

namespace vorm { class IDocument; }

namespace trelhost {

class DocumentLoader {
public:
    /// Fills the empty `document` from the road model at `path`, or with the sample when
    /// `path` is empty. False with a message naming the path when the file cannot be used;
    /// the document is then left empty. `description` says what was opened.
    static bool Open(const QString& path, vorm::IDocument* document, QString* error, QString* description);
    /// Whether this build reads road model files.
    static bool HasRoadModelReader();
};

}  // namespace trelhost
