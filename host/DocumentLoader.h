#pragma once
/// Opens the host's document: a road model file, or the built-in sample.
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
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

/// A model read apart from the open document (on any thread), to be put in place on the
/// document's thread. After Install it holds what it replaced, freed with it (on any thread).
class LoadedModel {
public:
    virtual ~LoadedModel() = default;
    /// Replaces the document's elements (and the road database) with the read model.
    virtual void Install(vorm::IDocument* document) = 0;
    QString description;
    std::vector<LoadWarning> warnings;
};

class DocumentLoader {
public:
    /// Reads the model at `path` (empty: the sample) without touching the open one. Null, with
    /// `error` naming the path, when the file cannot be used or `cancel` was set; `progress`
    /// (may be empty) hears the percent done, from the reading threads.
    static std::unique_ptr<LoadedModel> Read(const QString& path, QString* error, const std::atomic<bool>* cancel = nullptr,
                                             std::function<void(int)> progress = {});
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
