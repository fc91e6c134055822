#pragma once
// Turns a read road file and its alignments into database objects and document elements, away from
// the live model, so a failure leaves the live model as it was.
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "RoadFileReader.h"
#include "roadmodel/geometry/Alignment.h"
#include "trel/AxisAdapter.h"
#include "trel/Database.h"
#include "trel/Profiles.h"
#include "vorm/Document.h"
#include "vorm/Overview.h"

namespace trel::file {

struct ModelContent {
    IqDatabase database;
    AxisAdapterManager adapters;
    ProfileRegistry profiles;
    /// The elements in a document of their own, in the order they were made (ids from 1), so that
    /// the model is put in place of another by swapping, its index packed before it is.
    vorm::OwnerPtr<vorm::IDocument> document = vorm::IDocument::Create(L"prepared");
    std::shared_ptr<vorm::Overview> overview = std::make_shared<vorm::Overview>();  // roads and axes, by index into the elements
};

/// Drawn points a model may hold in all unless the caller says otherwise. The points are made
/// from shared axis samples when drawn; what is stored is about a twentieth of them, 16 bytes
/// each, so the cap admits 10^5 generated roads (about 1.9 x 10^8 points).
constexpr size_t kDefaultMaxDrawPoints = 250000000;

struct BuildOptions {
    size_t maxPoints = kDefaultMaxDrawPoints;
    /// Set from any thread to stop the build; it then fails saying it was cancelled.
    const std::atomic<bool>* cancel = nullptr;
    /// Roads built so far of all, now and then, from any thread (one call at a time).
    std::function<void(size_t done, size_t total)> progress;
};

/// `landxmlName` labels errors about alignments; `source` labels the road file's errors. A model
/// whose drawing needs more than `maxPoints` points is refused.
bool BuildModel(const RoadFileData& data, const std::vector<geo::Alignment>& alignments, const QString& source,
                const QString& landxmlName, size_t maxPoints, ModelContent& out, QString& error);
/// The same, with a cancel flag and progress; the roads are built on the free threads of Qt's pool.
bool BuildModel(const RoadFileData& data, const std::vector<geo::Alignment>& alignments, const QString& source,
                const QString& landxmlName, const BuildOptions& options, ModelContent& out, QString& error);
/// The same, taking the readers' data: what the model needs of it moves in, and the rest goes as
/// the build uses it, so the two are not held side by side. Both are left spent.
bool BuildModel(RoadFileData&& data, std::vector<geo::Alignment>&& alignments, const QString& source,
                const QString& landxmlName, const BuildOptions& options, ModelContent& out, QString& error);

}  // namespace trel::file
