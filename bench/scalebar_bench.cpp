// Finding a scale bar's boxes on a 1920 x 1080 screen: a map with a Leaflet scale bar pasted
// into its bottom left corner (a real rendering), and the same map without one. Prints the
// times against the goals.
#include "calibration/ScaleBarFinder.h"
#include "CollectingReporter.h"
#include "support/MapFixture.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QGuiApplication>
#include <QPainter>

namespace {

QImage screenWithBar(bool withBar) {
    QImage screen = makeMap(1920, 1080, 60, 42).picture;
    if (withBar) {
        const QImage bar(QStringLiteral(BENCH_FIXTURES "/scalebar/leaflet-04-x2.png"));
        QPainter(&screen).drawImage(0, screen.height() - bar.height(), bar);
    }
    return screen;
}

void findOn(benchmark::State& state, bool withBar) {
    const QImage screen = screenWithBar(withBar);
    qsizetype found = 0;
    for (auto _ : state)
        found = findScaleBarBoxes(screen).size();
    state.counters["boxes"] = double(found);
}

void BM_FindScaleBar(benchmark::State& state) {
    findOn(state, true);
}

void BM_FindNoScaleBar(benchmark::State& state) {
    findOn(state, false);
}

BENCHMARK(BM_FindScaleBar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindNoScaleBar)->Unit(benchmark::kMillisecond)->UseRealTime();

class GoalReporter : public CollectingReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double with = time("BM_FindScaleBar/real_time");
        const double without = time("BM_FindNoScaleBar/real_time");
        if (with <= 0 || without <= 0)
            return;
        std::printf(
            "\nScale bar boxes on a 1920 x 1080 screen: found in %.1f ms (%.0f boxes), none "
            "found in %.1f ms (goal: at most 20 ms)\n",
            with, counter("BM_FindScaleBar/real_time", "boxes"), without);
    }
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
