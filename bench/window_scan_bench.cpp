// A full-view "Start scan" in the real window: a 1920 x 1080 capture with about 60 icons of
// three kinds, the event pump after every column and a repaint after every circle included.
// Run on an X server (scripts/bench.sh starts one).
#include "support/FormControls.h"
#include "support/MapFixture.h"
#include "support/MemoryScreenSource.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

void BM_WindowFullViewScan(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    QTemporaryDir dir;
    QFile ini(dir.filePath("Setup.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[settings]\r\nautomaximize=0\r\n");
    ini.close();
    MemoryScreenSource screen;
    TForm2 form(screen, dir.filePath("ringwacht"));
    form.resize(width + 33, height);
    form.show();
    QCoreApplication::processEvents();
    const MapFixture map = makeMap(width, height, 60, 42);
    for (int kind = 0; kind < 3; ++kind)
        form.slotStore().setTemplate(kind + 1, Bitmap(cacheIcon(kind)));
    searchSlots(form, {true, true, true});
    form.recapture().setNotCaptured(false);
    const FormControls controls(form);
    controls.sbFull->click();
    for (auto _ : state) {
        controls.Image1->setPicture(map.picture);
        controls.sb_oog->click();
    }
    state.counters["columns"] = controls.Image1->width();
}

BENCHMARK(BM_WindowFullViewScan)->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
