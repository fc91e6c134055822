#pragma once
/// Opens the host's document: a road model file, or the built-in sample.
#include <QString>
#include <vector>

namespace vorm { class IDocument; }

namespace trelhost {

/// What a load mended or left out: the message, and the file and line it is about (0: none).
struct LoadWarning {
    QString message;
    QString file;
    qint64 line = 0;
    QString Text() const;
};

class DocumentLoader {
public:
    /// Fills the empty `document` from the road model at `path`, or with the sample when
    /// `path` is empty. False with a message naming the path when the file cannot be used;
    /// the document is then left empty. `description` says what was opened; `warnings` (may
    /// be null) what the load mended or left out.
    static bool Open(const QString& path, vorm::IDocument* document, QString* error, QString* description,
                     std::vector<LoadWarning>* warnings = nullptr);
    /// Whether this build reads road model files.
    static bool HasRoadModelReader();
};

}  // namespace trelhost
