/*
 * Reads a road model, or a built-in sample when the path is empty, in two stages: Read builds a
 * LoadedModel apart from the open document, and Install later swaps its content in. The split lets
 * the slow read run on another thread and leaves the document untouched when it fails. Whether the
 * road-model reader is compiled in decides which kind of model is made; without it, a path to a
 * file ends in an error. Open does both stages in one call.
 */
#include "DocumentLoader.h"

#include <QFile>
#include <QFileInfo>

#include "DemoDocument.h"
#include "FreedMemory.h"
#include "vorm/Document.h"

#if __has_include("trel/RoadModelFile.h")
#include "trel/RoadModelFile.h"
#include "trel/StakeInput.h"
// Defined in both branches, because it is tested with #if and also used as a value in
// HasRoadModelReader.
#define TRELHOST_ROAD_MODEL 1
#else
#define TRELHOST_ROAD_MODEL 0
#endif

namespace trelhost {

namespace {

#if TRELHOST_ROAD_MODEL
void CopyWarnings(const std::vector<trel::RoadModelWarning>& from, std::vector<LoadWarning>* to) {
    if (to)
        for (const trel::RoadModelWarning& w : from) to->push_back({w.message, w.file, w.line});
}
#endif

/// The built-in drawing, made in a document of its own and moved over.
class DemoModel final : public LoadedModel {
public:
    DemoModel() : m_scratch(vorm::IDocument::Create(L"scratch")) { DemoDocument::Build(m_scratch.get()); }
    void Install(vorm::IDocument* document) override {
        // Replacing the scratch document's elements with nothing hands them out, and they go
        // straight into the open document. The elements that come back live until this model is
        // destroyed, so its owner decides when and on which thread they are freed.
        m_old = document->ReplaceAllElements(m_scratch->ReplaceAllElements({}));
    }

private:
    vorm::OwnerPtr<vorm::IDocument> m_scratch;
    std::vector<vorm::OwnerPtr<vorm::IElement>> m_old;
};

#if TRELHOST_ROAD_MODEL
class RoadModel final : public LoadedModel {
public:
    explicit RoadModel(std::unique_ptr<trel::PreparedRoadModel> model) : m_model(std::move(model)) {
        CopyWarnings(m_model->Warnings(), &warnings);
    }
    void Install(vorm::IDocument* document) override {
        trel::RoadModelFile::Install(*m_model, document, true);
        // The status line's axis index, from the bounds the read found, before the first move.
        trel::PrepareStakeOffsetInfo();
    }

private:
    std::unique_ptr<trel::PreparedRoadModel> m_model;
};
#endif

}  // namespace

std::unique_ptr<LoadedModel> DocumentLoader::Read(const QString& path, QString* error, const std::atomic<bool>* cancel,
                                                  std::function<void(int)> progress) {
#if TRELHOST_ROAD_MODEL
    trel::RoadModelReadOptions options;
    options.cancel = cancel;
    options.progress = std::move(progress);
    QString why;
    if (path.isEmpty()) {
        std::unique_ptr<trel::PreparedRoadModel> model = trel::RoadModelFile::Read(trel::RoadModelFile::DefaultSamplePath(), &why, options);
        if (!model) {
            *error = why;
            return nullptr;
        }
        auto loaded = std::make_unique<RoadModel>(std::move(model));
        // Only marked for translation here and stored in its source language;
        // FileController::ShownDescription translates it when it is shown.
        loaded->description = QStringLiteral(QT_TRANSLATE_NOOP("trelhost::DocumentLoader", "sample road model"));
        return loaded;
    }
#else
    (void)cancel;
    (void)progress;
    if (path.isEmpty()) {
        auto loaded = std::make_unique<DemoModel>();
        loaded->description = QStringLiteral(QT_TRANSLATE_NOOP("trelhost::DocumentLoader", "sample drawing"));
        return loaded;
    }
#endif
    // Checked before a reader is tried, so a missing file is reported as missing even in a build
    // that cannot read road models.
    if (!CheckFile(path, error)) return nullptr;
    const QFileInfo info(path);
#if TRELHOST_ROAD_MODEL
    std::unique_ptr<trel::PreparedRoadModel> model = trel::RoadModelFile::Read(path, &why, options);
    // For /data/a.json the reader's message "bad value in a.json" is kept, while "bad value"
    // becomes "cannot open road model /data/a.json: bad value".
    if (!model) {
        // The reader's message usually names the file already; make sure it does.
        *error = why.contains(info.fileName()) ? why : QStringLiteral("cannot open road model %1: %2").arg(path, why);
        return nullptr;
    }
    auto loaded = std::make_unique<RoadModel>(std::move(model));
    loaded->description = info.fileName();
    return loaded;
#else
    *error = QStringLiteral("cannot open road model %1: this build has no road-model reader").arg(path);
    return nullptr;
#endif
}

bool DocumentLoader::CheckFile(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (!info.exists()) { *error = QStringLiteral("road model not found: %1").arg(path); return false; }
    // A folder would also fail the regular-file test below, so it is tested first to get a message
    // of its own.
    if (info.isDir()) { *error = QStringLiteral("road model is a folder, not a file: %1").arg(path); return false; }
    // Opening a pipe or a device to probe it would wait for a writer, or read without end.
    if (!info.isFile()) { *error = QStringLiteral("road model is not a regular file: %1").arg(path); return false; }
    // Whether the file may be read is found out by opening it; the probe closes it again when it
    // goes out of scope.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read road model %1: %2").arg(path, probe.errorString());
        return false;
    }
    return true;
}

QString LoadWarning::Text() const {
    if (file.isEmpty()) return message;
    return line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message) : QStringLiteral("%1: %2").arg(file, message);
}

bool DocumentLoader::HasRoadModelReader() { return TRELHOST_ROAD_MODEL != 0; }

bool DocumentLoader::Open(const QString& path, vorm::IDocument* document, QString* error, QString* description,
                          std::vector<LoadWarning>* warnings) {
    // Cleared first, so that a failed load does not leave the warnings of an earlier one behind.
    if (warnings) warnings->clear();
    std::unique_ptr<LoadedModel> model = Read(path, error);
    if (!model) {
        ReturnFreedMemory();
        return false;
    }
    model->Install(document);
    *description = model->description;
    if (warnings) *warnings = model->warnings;
    // The model now holds what Install replaced. It has to go before ReturnFreedMemory, or that
    // memory would still be in use when the call runs.
    model.reset();
    ReturnFreedMemory();
    return true;
}

}  // namespace trelhost
