// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the window with a settings file that holds a few hundred keys besides the
// program's own (a file shared with other tools, or grown over the years), against the same
// file with the program's keys alone and against an empty file (every key then written).
// Prints the differences measured in the run.
#include "app/uRingwacht.h"
#include "CollectingReporter.h"
#include "support/MemoryScreenSource.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The program's own keys as a first start writes them, then `extra` keys of other sections.
QByteArray settingsFile(int extra, bool own) {
    QByteArray text;
    if (own)
        text = "[settings]\r\nicon1=1\r\nicon2=0\r\nicon3=0\r\nautozoom=0\r\nautomaximize=0\r\n"
               "gridresize=50\r\nmousescan=10\r\n";
    for (int i = 0; i < extra; ++i) {
        if (i % 50 == 0)
            text += "\r\n[tool" + QByteArray::number(i / 50) + "]\r\n";
        text += "key" + QByteArray::number(i) + "=a value of some length, " +
                QByteArray::number(i * 7919) + "\r\n";
    }
    return text;
}

void startUp(benchmark::State& state, const QByteArray& ini) {
    QTemporaryDir dir;
    MemoryScreenSource screen;
    for (auto _ : state) {
        state.PauseTiming();
        {
            QFile file(dir.filePath("Setup.ini"));
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(ini);
        }
        state.ResumeTiming();
        auto form = std::make_unique<TForm2>(screen, dir.filePath("ringwacht"));
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(ini.size());
}

void BM_StartUpEmptyFile(benchmark::State& state) {
    startUp(state, QByteArray());
}

void BM_StartUpOwnKeys(benchmark::State& state) {
    startUp(state, settingsFile(int(state.range(0)), true));
}

BENCHMARK(BM_StartUpEmptyFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUpOwnKeys)
    ->Arg(0)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

class DifferenceReporter : public CollectingReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double empty = time("BM_StartUpEmptyFile/real_time");
        const double own = time("BM_StartUpOwnKeys/0/real_time");
        if (own <= 0)
            return;
        std::printf("\nStart-up with the program's keys alone: %.2f ms; with an empty file "
                    "(every key written): %.2f ms\n",
                    own, empty);
        for (const int extra : {300, 1000}) {
            const double many = time("BM_StartUpOwnKeys/" + std::to_string(extra) + "/real_time");
            std::printf("  with %d more keys: %.2f ms, %+.2f ms (goal: at most +20 ms), %+.2f ms "
                        "against the empty file\n",
                        extra, many, many - own, many - empty);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    // The window is made, never shown: no screen needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    DifferenceReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
