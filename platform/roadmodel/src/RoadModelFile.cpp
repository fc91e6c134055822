/*
 * Loads a road model in two stages: reading and building fill a PreparedRoadModel of their own,
 * and Install then exchanges its contents with the live database, axis adapters, profiles and
 * document. Load runs both in turn, while a caller that wants the slow part on another thread can
 * call Read there and Install afterwards. Nothing live changes before Install, so a failed or
 * cancelled read leaves the current model in place.
 */
#include "trel/RoadModelFile.h"

#include <algorithm>
#include <memory>

#include "ModelFiles.h"
#include "RoadModelBuilder.h"
#include "trel/RoadModel.h"

namespace trel {
namespace {

// Process-wide cap; ReadInto copies it when a read starts, so a change counts for later reads
// only.
size_t g_maxDrawPoints = file::kDefaultMaxDrawPoints;

bool Fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

// Holds the new model until Install, whose swaps leave the previous database, adapters and
// profiles here.
struct PreparedRoadModel::Data {
    file::ModelContent content;
    std::vector<RoadModelWarning> warnings;
};

PreparedRoadModel::PreparedRoadModel() : d(new Data) {}
PreparedRoadModel::~PreparedRoadModel() = default;
size_t PreparedRoadModel::ElementCount() const { return d->content.document->GetElementCount(); }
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
    // Passing false keeps the elements the document already holds.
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
    if (document) {
        vorm::IDocument& prepared = *content.document;
        // Taken before the swap, after which `prepared` holds the document's old elements.
        const size_t count = prepared.GetElementCount();
        std::shared_ptr<vorm::Overview> overview = std::move(content.overview);
        // A model in place of another, or into a document with nothing to keep: the two swap in one
        // step, ids as they were made, and the old elements leave with the prepared document.
        const bool whole = replace || (document->GetElementCount() == 0 && document->GetUndoCount() == 0 &&
                                       document->GetRedoCount() == 0);
        if (whole && document->SwapContent(prepared)) {
            if (overview) overview->BindInOrder(vorm::ElementId(1), count);
        } else {
            // The coarse picture names elements by their ids in the document.
            std::vector<vorm::ElementId> ids;
            if (replace) {
                // The inner call empties `prepared`, the middle one puts those elements into the
                // document and hands back the old ones, and the outer one keeps the old ones in
                // `prepared`.
                prepared.AddElements(document->ReplaceAllElements(prepared.ReplaceAllElements({})));
                ids = document->GetElementIds();
            } else {
                ids = document->AddElements(prepared.ReplaceAllElements({}));
            }
            // Entry i of the overview gets ids[i], so the ids must follow the order in which the
            // elements were made.
            if (overview) overview->Bind(ids);
        }
        if (overview) {
            overview->Pack();
            document->SetOverview(std::move(overview));
        }
    }
    RoadModel::RegisterCategoryStyles();
}

// On failure `out` may be partly filled; Read then drops it whole and returns null.
bool RoadModelFile::ReadInto(const QString& path, PreparedRoadModel::Data& out, const RoadModelReadOptions& options,
                             QString* error) {
    auto progress = [&](int percent) {
        if (options.progress) options.progress(percent);
    };
    QString why;
    file::BuildOptions build;
    build.maxPoints = g_maxDrawPoints;
    build.cancel = options.cancel;
    // Reading ends at 25 percent and building at 95: 50 roads of 200 give 25 + 3500 / 200, cut to
    // 42. The max avoids dividing by a total of 0.
    if (options.progress)
        build.progress = [&](size_t done, size_t total) { progress(25 + static_cast<int>(70 * done / std::max<size_t>(total, 1))); };
    {
        file::ModelFiles files;
        if (!file::ReadModelFiles(path, files, why, options.cancel)) return Fail(error, why);
        progress(25);
        // Copied before files.road is handed over, since BuildModel spends the road data while it
        // may still need this label for errors.
        const QString landxml = files.road.landxml;
        if (!file::BuildModel(std::move(files.road), std::move(files.alignments), path, landxml, build, out.content, why))
            return Fail(error, why);
        for (const geo::LoadWarning& w : files.warnings) out.warnings.push_back({w.message, w.file, w.line});
    }  // what is left of the readers' data goes before the index is packed
    // Packed here, away from the window's thread: putting the model in place costs no packing.
    std::vector<vorm::ElementId> none;
    out.content.document->QueryElements(vorm::Box2d(), none);
    progress(100);
    if (error) error->clear();
    return true;
}

}  // namespace trel
