// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a scale bar's boxes on a 1920 x 1080 screen: a map with a Leaflet scale bar pasted
// into its bottom left corner (a real rendering), and the same map without one; and the whole
// reading of that bar (finding it and reading both labels with this build's text engine, its
// language data loaded once before). Prints the times against the goals.
#include "calibration/ScaleBarFinder.h"
#include "calibration/ScaleBarReading.h"
#include "calibration/TextReader.h"
#include "CollectingReporter.h"
#include "support/MapFixture.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <sys/resource.h>

namespace {

QImage screenWithBar(bool withBar) {
    QImage screen = makeMap(1920, 1080, 60, 42).picture;
    if (withBar) {
        const QImage bar(QStringLiteral(BENCH_FIXTURES "/scalebar/leaflet-04-x2.png"));
        QPainter(&screen).drawImage(0, screen.height() - bar.height(), bar);
    }
    return screen;
}

// The CPU time of the whole process, all its threads, in ms.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The threads the process runs now.
int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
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

void BM_ReadScaleBar(benchmark::State& state) {
    const QImage screen = screenWithBar(true);
    const std::unique_ptr<TextReader> reader = createTextReader({});
    if (!reader || !reader->failure().isEmpty()) {
        state.SkipWithError("no text engine");
        return;
    }
    double pixels = 0;
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        const std::optional<ScaleReading> reading = readScaleBar(screen, *reader);
        pixels = reading ? reading->pixels : 0;
    }
    state.counters["pixels"] = pixels;
    // Every thread's CPU per read: above the read's time where the text engine's threads run.
    state.counters["process_cpu_ms"] = (processCpuMs() - cpuBefore) / double(state.iterations());
    state.counters["threads"] = threadCount();
}

BENCHMARK(BM_FindScaleBar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadScaleBar)->Unit(benchmark::kMillisecond)->UseRealTime();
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
            "found in %.1f ms (goal: at most 20 ms found, 5 ms none)\n",
            with, counter("BM_FindScaleBar/real_time", "boxes"), without);
        const double read = time("BM_ReadScaleBar/real_time");
        if (read > 0)
            std::printf("Scale bar found and both labels read in %.1f ms, %.1fx the finding "
                        "alone (goal: at most 20 ms); the process's CPU per read %.1f ms, %.2fx "
                        "the read's time, %.0f threads after the reads\n",
                        read, read / with, counter("BM_ReadScaleBar/real_time", "process_cpu_ms"),
                        counter("BM_ReadScaleBar/real_time", "process_cpu_ms") / read,
                        counter("BM_ReadScaleBar/real_time", "threads"));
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
