// SPDX-License-Identifier: GPL-3.0-or-later
// A full-view "Start scan" in the real window, until the last circle is on the screen: a
// 1920 x 1080 capture with about 60 icons of three kinds, circles drawn and repainted, the
// event loop handled once per display frame (the program) or after every column (as it did
// before), and the engine alone on the same capture for the breakdown. Run on an X server
// (scripts/bench.sh starts one); prints the ratios measured in the run.
#include "CollectingReporter.h"
#include "scan/ScanRun.h"
#include "support/FormControls.h"
#include "support/MapFixture.h"
#include "support/MemoryScreenSource.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <string>

namespace {

class ScanWindow {
public:
    ScanWindow(int width, int height) : map(makeMap(width, height, 60, 42)) {
        QFile ini(dir.filePath("Setup.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[settings]\r\nautomaximize=0\r\n");
        ini.close();
        form = std::make_unique<TForm2>(screen, dir.filePath("ringwacht"));
        form->resize(width + 33, height);
        form->show();
        QCoreApplication::processEvents();
        for (int kind = 0; kind < 3; ++kind)
            form->slotStore().setTemplate(IconSlots[size_t(kind)], Bitmap(cacheIcon(kind)));
        searchSlots(*form, {true, true, true});
        form->recapture().setNotCaptured(false);
        FormControls(*form).sbFull->click();
    }

    // A fresh grab, shown (as after a recapture), so each scan starts from a clean view.
    void freshGrab() {
        form->captureImage().setGrab(map.picture);
        QCoreApplication::processEvents();
    }

    // One "Start scan", until the window has painted its last circle.
    void scan() {
        FormControls(*form).sb_oog->click();
        QCoreApplication::processEvents(); // the last repaint
    }

    QTemporaryDir dir;
    MemoryScreenSource screen;
    MapFixture map;
    std::unique_ptr<TForm2> form;
};

void scanWithPumpInterval(benchmark::State& state, int interval) {
    ScanWindow window(int(state.range(0)), int(state.range(1)));
    window.form->scanRun().setPumpInterval(interval);
    for (auto _ : state) {
        state.PauseTiming();
        window.freshGrab();
        state.ResumeTiming();
        window.scan();
    }
    state.counters["columns"] = window.map.picture.width();
    state.counters["pumps"] = window.form->scanRun().lastPumps();
}

void BM_StartScanPerFrame(benchmark::State& state) {
    scanWithPumpInterval(state, -1);
}

void BM_StartScanEveryColumn(benchmark::State& state) {
    scanWithPumpInterval(state, 0);
}

// The same scan with no events handled between columns: the engine and the circles.
void BM_StartScanNoPumps(benchmark::State& state) {
    scanWithPumpInterval(state, 1 << 30);
}

BENCHMARK(BM_StartScanPerFrame)->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartScanEveryColumn)
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StartScanNoPumps)->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public CollectingReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double frame = time("BM_StartScanPerFrame/1920/1080/real_time");
        const double column = time("BM_StartScanEveryColumn/1920/1080/real_time");
        const double none = time("BM_StartScanNoPumps/1920/1080/real_time");
        if (frame <= 0)
            return;
        std::printf("\n\"Start scan\" at 1920 x 1080 until the last circle is shown: %.1f ms "
                    "(goal: at most 50 ms)\n",
                    frame);
        std::printf("  pumping after every column instead: %.1f ms, %.1fx slower\n", column,
                    column / frame);
        std::printf("  breakdown: scan and circles without pumps %.1f ms, the pumps and "
                    "repaints %.1f ms\n",
                    none, frame - none);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
