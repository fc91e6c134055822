// The route list on a model of N routes, one road each: opening the list (building it, filling
// it with every route's name, roads and stake range, showing it) and one key typed into its
// filter field (narrowing the list, its layout and its repaint).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "ActionComponents/SelectRoadDialog.h"
#include "Alignment.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/Database.h"
#include "trel/RoadModel.h"
#include "trel/RoadObjects.h"

namespace {

using trel::geo::Alignment;
using trel::geo::HorizontalAlignment;
using trel::geo::HorizontalElement;

int g_routes = -1;

// N straight routes "Route 00000", ... each carrying the road "Road 00000", ...
void MakeRoutes(int n) {
    if (g_routes == n) return;
    trel::RoadModel::Reset();
    trel::IqDatabase* database = trel::IqSys::GetDatabase();
    for (int i = 0; i < n; ++i) {
        auto alignment = std::make_shared<Alignment>();
        alignment->name = QStringLiteral("Route %1").arg(i, 5, 10, QLatin1Char('0'));
        alignment->horizontal = HorizontalAlignment(
            1000.0 * (i % 7), {HorizontalElement::line(trel::geo::Vec2{0.0, 50.0 * i}, 0.0, 300.0 + i % 500)});
        auto axis = std::make_shared<trel::AxisDbObject>(vorm::GuidUtils::Create(), alignment);
        database->AddObject(axis);
        trel::AxisAdapterManager::Storage().Add(axis);
        database->AddObject(std::make_shared<trel::CRBRoadObj>(vorm::GuidUtils::Create(), axis->GetGUID(),
                                                               QStringLiteral("Road %1").arg(i, 5, 10, QLatin1Char('0'))));
    }
    g_routes = n;
}

int Shown(const QListWidget* list) {
    int n = 0;
    for (int i = 0; i < list->count(); ++i) n += list->item(i)->isHidden() ? 0 : 1;
    return n;
}

void BM_RouteListFill(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MakeRoutes(n);
    for (auto _ : state) {
        auto dialog = std::make_unique<SelectRoadDialog>(nullptr);
        dialog->show();
        QCoreApplication::processEvents();
        // Painted for certain, whether or not the platform painted it meanwhile.
        benchmark::DoNotOptimize(dialog->grab());
        state.PauseTiming();
        const auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
        if (!list || list->count() != n) {
            state.SkipWithError("the list does not hold every route");
            break;
        }
        dialog.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// From an empty filter, one key: "7" keeps the routes with a 7 in their name (about a third).
void BM_RouteListFilter(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MakeRoutes(n);
    SelectRoadDialog dialog(nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    auto* filter = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_filter"));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("listWidget"));
    if (!filter || !list) {
        state.SkipWithError("no filter field or list");
        return;
    }
    int expected = 0;
    for (int i = 0; i < n; ++i) expected += QString::number(i).contains(QLatin1Char('7')) ? 1 : 0;
    for (auto _ : state) {
        QTest::keyClick(filter, Qt::Key_7);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog.grab());
        state.PauseTiming();
        if (Shown(list) != expected) {
            state.SkipWithError("the filter shows other routes than it should");
            break;
        }
        filter->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["shown"] = expected;
}

}  // namespace

BENCHMARK(BM_RouteListFill)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteListFilter)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
