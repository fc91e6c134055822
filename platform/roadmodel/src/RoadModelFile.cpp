#include "trel/RoadModelFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "RoadFileReader.h"
#include "RoadModelBuilder.h"
#include "roadmodel/geometry/LandXmlReader.h"
#include "trel/RoadModel.h"

namespace trel {
namespace {

// A road file describes a network; one of 10^5 generated roads is under 300 MB.
constexpr qint64 kMaxRoadFileBytes = 512 * 1024 * 1024;

size_t g_maxDrawPoints = file::kDefaultMaxDrawPoints;

bool Fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

struct PreparedRoadModel::Data {
    file::ModelContent content;
    std::vector<RoadModelWarning> warnings;
};

PreparedRoadModel::PreparedRoadModel() : d(new Data) {}
PreparedRoadModel::~PreparedRoadModel() = default;
size_t PreparedRoadModel::ElementCount() const { return d->content.elements.size(); }
const std::vector<RoadModelWarning>& PreparedRoadModel::Warnings() const { return d->warnings; }

size_t RoadModelFile::GetMaxDrawPoints() { return g_maxDrawPoints; }
void RoadModelFile::SetMaxDrawPoints(size_t points) { g_maxDrawPoints = points; }

QString RoadModelFile::DefaultSamplePath() { return QStringLiteral(":/trel/sample/sample.road.json"); }

bool RoadModelFile::Load(const QString& path, vorm::IDocument* document, QString* error,
                         std::vector<RoadModelWarning>* warnings) {
    if (warnings) warnings->clear();
    if (!document) return Fail(error, QStringLiteral("%1: no document to load into").arg(path));
    std::unique_ptr<PreparedRoadModel> model = Read(path, error);
    if (!model) return false;
    if (warnings) *warnings = model->Warnings();
    Install(*model, document, false);
    if (error) error->clear();
    return true;
}

std::unique_ptr<PreparedRoadModel> RoadModelFile::Read(const QString& path, QString* error, const RoadModelReadOptions& options) {
    std::unique_ptr<PreparedRoadModel> model(new PreparedRoadModel);
    if (!ReadInto(path, *model->d, options, error)) return nullptr;
    return model;
}

void RoadModelFile::Install(PreparedRoadModel& model, vorm::IDocument* document, bool replace) {
    file::ModelContent& content = model.d->content;
    IqSys::getSys();  // the database service exists before anyone asks for it
    IqSys::GetDatabase()->Swap(content.database);
    AxisAdapterManager::Storage().Swap(content.adapters);
    ProfileRegistry::Get().Swap(content.profiles);
    std::vector<vorm::OwnerPtr<vorm::IElement>> elements;
    elements.swap(content.elements);
    if (document) {
        if (replace) content.elements = document->ReplaceAllElements(std::move(elements));
        else document->AddElements(std::move(elements));
    }
    RoadModel::RegisterCategoryStyles();
}

bool RoadModelFile::ReadInto(const QString& path, PreparedRoadModel::Data& out, const RoadModelReadOptions& options,
                             QString* error) {
    auto progress = [&](int percent) {
        if (options.progress) options.progress(percent);
    };
    auto cancelled = [&] { return options.cancel && options.cancel->load(); };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Fail(error, QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
    if (file.size() > kMaxRoadFileBytes)
        return Fail(error, QStringLiteral("%1: the file is larger than %2 bytes, the most a road file may have").arg(path).arg(kMaxRoadFileBytes));
    file::RoadFileData data;
    QString why;
    {
        // A plain file is read at its size; a device tells none, and what it gives counts.
        QByteArray bytes = file.isSequential() || file.size() <= 0 ? file.read(kMaxRoadFileBytes + 1) : file.readAll();
        file.close();
        if (bytes.size() > kMaxRoadFileBytes)
            return Fail(error, QStringLiteral("%1: the file is larger than %2 bytes, the most a road file may have").arg(path).arg(kMaxRoadFileBytes));
        progress(5);
        if (!file::ReadRoadFile(bytes, path, data, why)) return Fail(error, why);
    }  // the text is not kept while the model is built
    progress(15);
    if (cancelled()) return Fail(error, QStringLiteral("%1: opening was cancelled").arg(path));

    // The alignments file sits beside the road file (or below it); it is only read.
    if (QDir::isAbsolutePath(data.landxml))
        return Fail(error, QStringLiteral("%1: landxml: \"%2\" must be relative to the road file").arg(path, data.landxml));
    const QString cleaned = QDir::cleanPath(data.landxml);
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")))
        return Fail(error, QStringLiteral("%1: landxml: \"%2\" must lie beside or below the road file").arg(path, data.landxml));
    const QString landxmlPath = QDir(QFileInfo(path).absolutePath()).filePath(data.landxml);
    if (!QFileInfo(landxmlPath).isFile())
        return Fail(error, QStringLiteral("%1: landxml: \"%2\" is no file").arg(path, data.landxml));
    auto xml = std::make_unique<geo::LandXmlReader>();
    if (!xml->readFile(landxmlPath)) return Fail(error, xml->errorString());
    if (xml->alignments().empty()) return Fail(error, QStringLiteral("%1: no alignments").arg(landxmlPath));

    progress(25);
    if (cancelled()) return Fail(error, QStringLiteral("%1: opening was cancelled").arg(path));

    file::BuildOptions build;
    build.maxPoints = g_maxDrawPoints;
    build.cancel = options.cancel;
    if (options.progress)
        build.progress = [&](size_t done, size_t total) { progress(25 + static_cast<int>(70 * done / std::max<size_t>(total, 1))); };
    if (!file::BuildModel(data, xml->alignments(), path, data.landxml, build, out.content, why)) return Fail(error, why);
    for (const geo::LoadWarning& w : xml->warnings()) out.warnings.push_back({w.message, w.file, w.line});
    progress(100);
    if (error) error->clear();
    return true;
}

}  // namespace trel
