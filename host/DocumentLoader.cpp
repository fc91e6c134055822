#include "DocumentLoader.h"

#include <QFile>
#include <QFileInfo>

#include "DemoDocument.h"
#include "vorm/Document.h"

#if __has_include("trel/RoadModelFile.h")
#include "trel/RoadModelFile.h"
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

}  // namespace

QString LoadWarning::Text() const {
    if (file.isEmpty()) return message;
    return line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message) : QStringLiteral("%1: %2").arg(file, message);
}

bool DocumentLoader::HasRoadModelReader() { return TRELHOST_ROAD_MODEL != 0; }

bool DocumentLoader::Open(const QString& path, vorm::IDocument* document, QString* error, QString* description,
                          std::vector<LoadWarning>* warnings) {
    if (warnings) warnings->clear();
#if TRELHOST_ROAD_MODEL
    std::vector<trel::RoadModelWarning> found;
#endif
    if (path.isEmpty()) {
#if TRELHOST_ROAD_MODEL
        const QString sample = trel::RoadModelFile::DefaultSamplePath();
        if (!trel::RoadModelFile::Load(sample, document, error, &found)) return false;
        CopyWarnings(found, warnings);
        *description = QStringLiteral(QT_TRANSLATE_NOOP("trelhost::DocumentLoader", "sample road model"));
#else
        DemoDocument::Build(document);
        *description = QStringLiteral(QT_TRANSLATE_NOOP("trelhost::DocumentLoader", "sample drawing"));
#endif
        return true;
    }
    const QFileInfo info(path);
    if (!info.exists()) { *error = QStringLiteral("road model not found: %1").arg(path); return false; }
    if (info.isDir()) { *error = QStringLiteral("road model is a folder, not a file: %1").arg(path); return false; }
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read road model %1: %2").arg(path, probe.errorString());
        return false;
    }
    probe.close();
#if TRELHOST_ROAD_MODEL
    QString why;
    if (!trel::RoadModelFile::Load(path, document, &why, &found)) {
        // The reader's message usually names the file already; make sure it does.
        *error = why.contains(info.fileName()) ? why : QStringLiteral("cannot open road model %1: %2").arg(path, why);
        return false;
    }
    *description = info.fileName();
    CopyWarnings(found, warnings);
    return true;
#else
    (void)document;
    *error = QStringLiteral("cannot open road model %1: this build has no road-model reader").arg(path);
    return false;
#endif
}

}  // namespace trelhost
