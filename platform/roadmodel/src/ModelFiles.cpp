#include "ModelFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <future>
#include <memory>

#include "roadmodel/geometry/LandXmlReader.h"
#include "roadmodel/geometry/RegularFile.h"

namespace trel::file {
namespace {

/// The road file's bytes with the padding its parser reads past the end.
struct Text {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
};

QString TooLarge(const QString& path) {
    return QStringLiteral("%1: the file is larger than %2 bytes, the most a road file may have").arg(path).arg(kMaxRoadFileBytes);
}

bool ReadText(const QString& path, Text& text, QString& error) {
    QFile file;
    if (!geo::OpenRegularFile(file, path, error)) return false;
    const qint64 size = file.size();
    if (size > kMaxRoadFileBytes) {
        error = TooLarge(path);
        return false;
    }
    text.bytes.reset(new char[static_cast<size_t>(size) + kRoadFilePadding]);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(text.bytes.get() + got, size - got);
        if (n < 0) {
            error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
            return false;
        }
        if (n == 0) break;  // it shrank while read: what is there is the file
        got += n;
    }
    std::fill_n(text.bytes.get() + got, kRoadFilePadding, '\0');
    text.size = static_cast<size_t>(got);
    return true;
}

/// Where the road file's "landxml" text points, or why it may not be read.
bool LandXmlPath(const QString& path, const QString& landxml, QString& found, QString& error) {
    // The alignments file sits beside the road file (or below it); it is only read.
    if (QDir::isAbsolutePath(landxml)) {
        error = QStringLiteral("%1: landxml: \"%2\" must be relative to the road file").arg(path, landxml);
        return false;
    }
    const QString cleaned = QDir::cleanPath(landxml);
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../"))) {
        error = QStringLiteral("%1: landxml: \"%2\" must lie beside or below the road file").arg(path, landxml);
        return false;
    }
    found = QDir(QFileInfo(path).absolutePath()).filePath(landxml);
    if (!QFileInfo(found).isFile()) {
        error = QStringLiteral("%1: landxml: \"%2\" is no file").arg(path, landxml);
        return false;
    }
    return true;
}

/// One LandXML read, started once its name is known.
struct LandXmlJob {
    QString path;
    QString error;  // why it was not started
    std::unique_ptr<geo::LandXmlReader> reader;
    std::future<bool> done;
};

}  // namespace

bool ReadModelFiles(const QString& path, ModelFiles& out, QString& error, const std::atomic<bool>* cancel) {
    out = ModelFiles();
    Text text;
    if (!ReadText(path, text, error)) return false;

    std::atomic<bool> stop{false};
    LandXmlJob xml;
    RoadFileOptions options;
    options.cancel = cancel;
    options.onLandXml = [&](const QString& landxml) {
        if (!LandXmlPath(path, landxml, xml.path, xml.error)) return;
        xml.reader = std::make_unique<geo::LandXmlReader>();
        xml.reader->setCancelFlag(&stop);
        geo::LandXmlReader* reader = xml.reader.get();
        const QString landxmlPath = xml.path;
        xml.done = std::async(std::launch::async, [reader, landxmlPath] { return reader->readFile(landxmlPath); });
    };
    // The LandXML read ends, or is stopped, before anything it uses goes away.
    struct Join {
        LandXmlJob& job;
        ~Join() {
            if (job.done.valid()) job.done.wait();
        }
    } join{xml};

    QString why;
    RoadFileData road;  // handed over only when both files read
    if (!ReadRoadFile(text.bytes.get(), text.size, path, road, why, options)) {
        stop = true;
        error = why;
        return false;
    }
    text = Text();  // not needed while the LandXML is read to its end
    if (!xml.error.isEmpty()) {
        error = xml.error;
        return false;
    }
    if (cancel) {
        // The LandXML reader looks at one flag: pass a cancel on while waiting.
        while (xml.done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            if (cancel->load()) stop = true;
    }
    const bool read = xml.done.get();
    if (cancel && cancel->load()) {  // also when the LandXML was read to its end first
        error = QStringLiteral("%1: cancelled").arg(path);
        return false;
    }
    if (!read) {
        error = xml.reader->errorString();
        return false;
    }
    if (xml.reader->alignments().empty()) {
        error = QStringLiteral("%1: no alignments").arg(xml.path);
        return false;
    }
    out.road = std::move(road);
    out.landxmlPath = xml.path;
    out.alignments = xml.reader->takeAlignments();
    out.warnings = xml.reader->warnings();
    return true;
}

}  // namespace trel::file
