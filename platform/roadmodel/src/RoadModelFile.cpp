#include "trel/RoadModelFile.h"

#include "ModelFiles.h"
#include "RoadModelBuilder.h"
#include "trel/RoadModel.h"

namespace trel {
namespace {

size_t g_maxDrawPoints = file::kDefaultMaxDrawPoints;

bool Fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

size_t RoadModelFile::GetMaxDrawPoints() { return g_maxDrawPoints; }
void RoadModelFile::SetMaxDrawPoints(size_t points) { g_maxDrawPoints = points; }

QString RoadModelFile::DefaultSamplePath() { return QStringLiteral(":/trel/sample/sample.road.json"); }

bool RoadModelFile::Load(const QString& path, vorm::IDocument* document, QString* error,
                         std::vector<RoadModelWarning>* warnings) {
    if (warnings) warnings->clear();
    if (!document) return Fail(error, QStringLiteral("%1: no document to load into").arg(path));
    file::ModelFiles files;
    QString why;
    if (!file::ReadModelFiles(path, files, why)) return Fail(error, why);

    file::ModelContent content;
    if (!file::BuildModel(files.road, files.alignments, path, files.road.landxml, g_maxDrawPoints, content, why))
        return Fail(error, why);
    // The readers' data is copied into the model: free it before the document takes the elements.
    std::vector<geo::LoadWarning> xmlWarnings = std::move(files.warnings);
    files = file::ModelFiles();

    IqSys::getSys();  // the database service exists before anyone asks for it
    IqSys::GetDatabase()->Swap(content.database);
    AxisAdapterManager::Storage().Swap(content.adapters);
    ProfileRegistry::Get().Swap(content.profiles);
    std::vector<vorm::ElementId> ids;
    ids.reserve(content.elements.size());
    for (auto& element : content.elements) ids.push_back(document->AddElement(std::move(element)));
    content.overview->Bind(ids);
    content.overview->Pack();
    document->SetOverview(std::move(content.overview));
    RoadModel::RegisterCategoryStyles();
    if (warnings)
        for (const geo::LoadWarning& w : xmlWarnings) warnings->push_back({w.message, w.file, w.line});
    if (error) error->clear();
    return true;
}

}  // namespace trel
