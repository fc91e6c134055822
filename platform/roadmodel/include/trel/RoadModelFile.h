#pragma once
/// Loads a road model (a JSON road file naming its LandXML alignments) into a document.
#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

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

/// A road model read and built apart from the live one, on any thread, until Install puts it in
/// place; after that it holds the model it replaced, which goes when it is destroyed (on any
/// thread: nothing else refers to it then).
class PreparedRoadModel {
public:
    ~PreparedRoadModel();
    /// Elements it holds (the new model's before Install, the old one's after).
    size_t ElementCount() const;
    /// Warnings of the read: what it mended or left out.
    const std::vector<RoadModelWarning>& Warnings() const;

private:
    friend class RoadModelFile;
    PreparedRoadModel();
    struct Data;
    std::unique_ptr<Data> d;
};

struct RoadModelReadOptions {
    /// Set from any thread to stop the read; it then fails, saying so.
    const std::atomic<bool>* cancel = nullptr;
    /// Percent done, now and then, from the reading thread or the pool's.
    std::function<void(int percent)> progress;
};

class RoadModelFile {
public:
    /// Reads and builds the model at `path` without touching the live model or any document: the
    /// first step of opening, for a thread of its own. Null, with `error`, when the file cannot
    /// be used or the read was cancelled.
    static std::unique_ptr<PreparedRoadModel> Read(const QString& path, QString* error,
                                                   const RoadModelReadOptions& options = RoadModelReadOptions());
    /// Puts a read model in place (on the thread that owns `document`): the database, axis
    /// adapters and profiles swap to it, and its elements replace the document's when `replace`
    /// (ids from 1, no undo), else join them; joining a document with no elements and nothing to
    /// undo or redo is replacing it. Replacing swaps the document's content with the model's in one
    /// step (its index packed by Read), unless the document holds an open transaction. The old
    /// model moves into `model`.
    static void Install(PreparedRoadModel& model, vorm::IDocument* document, bool replace);

    /// `warnings` (may be null) receives what the load mended or left out; empty on failure.
    static bool Load(const QString& path, vorm::IDocument* document, QString* error,
                     std::vector<RoadModelWarning>* warnings = nullptr);
    static QString DefaultSamplePath();
    /// How many points the drawn shapes of a model may hold in all; a model that needs more is
    /// refused. The default keeps a model's drawing well under a gigabyte.
    static size_t GetMaxDrawPoints();
    static void SetMaxDrawPoints(size_t points);

private:
    static bool ReadInto(const QString& path, PreparedRoadModel::Data& out, const RoadModelReadOptions& options, QString* error);
};

}  // namespace trel
