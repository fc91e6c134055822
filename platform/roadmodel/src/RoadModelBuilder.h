#pragma once
// Turns a read road file and its alignments into database objects and document elements, away from
// the live model, so a failure leaves the live model as it was.
#include <QString>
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
    std::vector<vorm::OwnerPtr<vorm::IElement>> elements;
    std::shared_ptr<vorm::Overview> overview = std::make_shared<vorm::Overview>();  // roads and axes, by index into elements
};

/// Drawn points a model may hold in all unless the caller says otherwise (about 1.2 GB).
constexpr size_t kDefaultMaxDrawPoints = 50000000;

/// `landxmlName` labels errors about alignments; `source` labels the road file's errors. A model
/// whose drawing needs more than `maxPoints` points is refused.
bool BuildModel(const RoadFileData& data, const std::vector<geo::Alignment>& alignments, const QString& source,
                const QString& landxmlName, size_t maxPoints, ModelContent& out, QString& error);

}  // namespace trel::file
