#pragma once
// What the benchmarks on a document share: a drawing of random short segments with a filter on
// their category, the packed index, a stand-in main window, a generated network, the peak memory
// and the run.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <random>
#include <sys/resource.h>
#include <vector>

#include "vorm/BulkStorage.h"
#include "vorm/Document.h"
#include "vorm/Pick.h"
#include "vorm/Ui.h"

namespace bench {

inline const vorm::UniIdentity kRoad(vorm::GuidUtils::FromStringOrNull(L"{31111111-2222-3333-4444-555555555555}"),
                                     L"road");
inline const vorm::UniIdentity kOther(vorm::GuidUtils::FromStringOrNull(L"{41111111-2222-3333-4444-555555555555}"),
                                      L"other");

/// What the library's category filters do: look the element up and compare its category.
class CategoryFilter final : public vorm::IPickFilter {
public:
    explicit CategoryFilter(const vorm::IDocument* doc) : m_doc(doc) {}
    bool AllowElement(const vorm::ElementId& id) const override {
        const vorm::IElement* e = m_doc->GetElement(id);
        return e && e->GetBasicInformation()->GetCategoryUid() == kRoad;
    }
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const override { return AllowElement(node.GetElementId()); }
    bool SetPickTargetOption(vorm::IPickTarget* t) override {
        t->DisableAll();
        t->EnableGraphicsElementShape();
        return true;
    }

private:
    const vorm::IDocument* m_doc;
};

/// The first query packs the index: part of opening, not of a mouse move.
inline void PackIndex(const vorm::IDocument& doc) {
    std::vector<vorm::ElementId> ids;
    vorm::Box2d box;
    box.Add(0, 0);
    doc.QueryElements(box, ids);
}

struct Segments {
    vorm::OwnerPtr<vorm::IDocument> doc;
    std::vector<const vorm::IElement*> elements;  // for the scan
    std::vector<vorm::Vector3d> cursor;           // where the mouse moves
    double side = 0;
};

/// One segment per `cell` x `cell` cell of a square, at a random place and angle, 2 to 2 + `spread`
/// long, every fifth one of the other category; then 1024 cursor spots over the square from the
/// same generator, and the index packed.
inline void MakeSegments(Segments& m, int64_t n, double cell, double spread, unsigned seed) {
    m.doc = vorm::IDocument::Create(L"bench");
    const int64_t perRow = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    m.side = perRow * cell;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int64_t i = 0; i < n; ++i) {
        const double x = (i % perRow + u(rng)) * cell, y = (i / perRow + u(rng)) * cell;
        const double a = u(rng) * 6.283185307179586, len = 2 + spread * u(rng);
        auto shape = vorm::IGraphicsElementShape::Create(0);
        shape->AddChild(vorm::IGraphicsCurve3d::Create(
            *vorm::ILine3d::Create({x, y, 0}, {x + len * std::cos(a), y + len * std::sin(a), 0})));
        m.doc->AddElement(vorm::IPlainElement::Create(i % 5 == 4 ? kOther : kRoad, std::move(shape)));
    }
    for (const vorm::ElementId& id : m.doc->GetElementIds()) m.elements.push_back(m.doc->GetElement(id));
    for (int i = 0; i < 1024; ++i) m.cursor.emplace_back(u(rng) * m.side, u(rng) * m.side, 0);
    PackIndex(*m.doc);
}

class NoWindow : public vorm::IMainWindow {
public:
    void UpdateControlsStatus() override {}
};

/// The generator's files for a network of `roads` roads at `path` (the .road.json beside its .xml).
inline bool GenerateNetwork(const QString& roadgen, int64_t roads, const QString& path) {
    QProcess gen;
    gen.start(roadgen, {QStringLiteral("--roads"), QString::number(roads), QStringLiteral("--seed"), QStringLiteral("1"), path});
    return gen.waitForFinished(120000) && gen.exitCode() == 0;
}

#ifdef TREL_ROADGEN
/// The generator's files for the benchmark's N roads (the .road.json's path), written once per
/// run; empty, with the benchmark skipped, if the generator failed.
inline QString NetworkOf(benchmark::State& state) {
    static QTemporaryDir dir;
    static std::map<int64_t, QString> made;
    const int64_t roads = state.range(0);
    auto it = made.find(roads);
    if (it != made.end()) return it->second;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("city%1.road.json").arg(roads));
    if (!GenerateNetwork(QStringLiteral(TREL_ROADGEN), roads, path)) {
        state.SkipWithError("roadgen failed");
        return QString();
    }
    made[roads] = path;
    return path;
}
#endif

/// The LandXML the generator writes beside a .road.json.
inline QString LandXmlBeside(const QString& roadFile) {
    return roadFile.left(roadFile.size() - 10) + QStringLiteral(".xml");
}

inline double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

/// The benchmarks registered so far, on the command line's filter and options.
inline int RunBenchmarks(int argc, char** argv) {
    vorm::bulk::MapLargeBlocksApart();  // as the host runs
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
