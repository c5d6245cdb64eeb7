// SPDX-License-Identifier: GPL-3.0-or-later
// A full-view "Start scan" in the real window, until the last circle is on the screen (the X
// server has answered a request sent after the last repaint): a 1920 x 1080 capture with
// about 60 icons of three kinds (and a 3840 x 2160 one with four times as many), circles
// drawn and repainted, the event loop handled once per display frame (the program) or after
// every column (as it did before), and the engine alone on the same capture with the same
// templates and settings, for the breakdown. Run on an X server of at least 3840 x 2160
// (scripts/bench.sh starts one); prints the ratios measured in the run.
#include "CollectingReporter.h"
#include "scan/ScanEngine.h"
#include "scan/ScanRun.h"
#include "settings/SettingValues.h"
#include "support/FormControls.h"
#include "support/MapFixture.h"
#include "support/MemoryScreenSource.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#ifdef WINDOW_SCAN_BENCH_X11
#include <xcb/xcb.h>
#endif

namespace {

class ScanWindow {
public:
    ScanWindow(int width, int height)
        : map(makeMap(width, height, int(std::lround(60.0 * width * height / (1920.0 * 1080.0))),
                      42)) {
        QFile ini(dir.filePath("Setup.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[settings]\r\nautomaximize=0\r\n");
        ini.close();
        form = std::make_unique<TForm2>(screen, dir.filePath("ringwacht"));
        form->resize(width + 33, height);
        form->show();
        QCoreApplication::processEvents();
        // Grabbed before the icons are taught, so the newcomer's guide has gone as after a
        // real grab.
        form->recapture().setNotCaptured(false);
        for (int kind = 0; kind < 3; ++kind)
            form->slotStore().setTemplate(IconSlots[size_t(kind)], Bitmap(cacheIcon(kind)));
        searchSlots(*form, {true, true, true});
        FormControls(*form).sbFull->click();
    }

    // A fresh grab, shown (as after a recapture), so each scan starts from a clean view.
    void freshGrab() {
        form->captureImage().setGrab(map.picture);
        QCoreApplication::processEvents();
    }

    // One "Start scan", until the window has painted its last circle and the X server has
    // drawn it.
    void scan() {
        FormControls(*form).sb_oog->click();
        QCoreApplication::processEvents(); // the last repaint
#ifdef WINDOW_SCAN_BENCH_X11
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t* c = x11->connection();
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        }
#endif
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

// The scan engine alone on the window's capture, with its templates, search flags and
// tolerance, as "Start scan" runs it: no circles, no events.
class EngineHost : public ScanHost {
public:
    explicit EngineHost(TForm2& form) : m_form(form) {}
    const QImage& capture() override { return m_form.captureImage().grab(); }
    const Bitmap& slotTemplate(Slot slot) override { return m_form.slotStore().templateOf(slot); }
    const QImage& slotWholeIcon(Slot slot) override { return m_form.slotStore().wholeIconOf(slot); }
    bool slotSearched(Slot slot) override { return m_form.slotStore().searched(slot); }
    void columnStarted(int) override {}
    void hit(Slot, int, int) override { ++hits; }
    bool columnDone() override { return true; }
    int hits = 0;

private:
    TForm2& m_form;
};

void BM_EngineAlone(benchmark::State& state) {
    ScanWindow window(int(state.range(0)), int(state.range(1)));
    window.freshGrab();
    ScanOptions options;
    options.margin = ScanMargin;
    options.tolerance = parseTolerance(window.form->settings().text(SettingKey::Tolerance));
    const QSize view = window.form->captureImage().viewArea();
    const ScanRegion region{0, view.width() - 1, 0, view.height() - 1};
    int hits = 0;
    for (auto _ : state) {
        EngineHost host(*window.form);
        scanRegion(region, options, host);
        hits = host.hits;
    }
    state.counters["hits"] = hits;
    state.counters["tolerance"] = options.tolerance;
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

BENCHMARK(BM_StartScanPerFrame)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EngineAlone)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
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
        constexpr double FrameMs = 1000.0 / 60.0;
        for (const auto& [size, frames] : {std::pair{"1920/1080", 1}, std::pair{"3840/2160", 2}}) {
            const double scan = time(std::string("BM_StartScanPerFrame/") + size + "/real_time");
            const double engine = time(std::string("BM_EngineAlone/") + size + "/real_time");
            if (scan <= 0 || engine <= 0)
                continue;
            std::printf("\n\"Start scan\" at %s until the last circle is on the screen: %.2f ms, "
                        "%.2f frames of 60 Hz (goal: at most %d); the engine alone on the same "
                        "picture %.2f ms (tolerance %.0f), scan / engine %.2fx (goal: at most "
                        "3x)\n",
                        size, scan, scan / FrameMs, frames, engine,
                        counter(std::string("BM_EngineAlone/") + size + "/real_time", "tolerance"),
                        scan / engine);
        }
        if (frame <= 0 || column <= 0 || none <= 0)
            return;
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
