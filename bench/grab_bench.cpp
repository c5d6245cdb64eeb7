// The grab on a real X server (scripts/bench.sh runs it bare and under openbox): Ringwacht
// full screen, 20 grabs by the camera button. Prints how long the window is off the screen
// per grab (median, with the wait for the frame to go and for the screen to settle), one
// MIT-SHM grab of the screen for comparison, and the memory: the resident size before the
// first grab, after it, and after a circle has been drawn on the view.
#include "app/uRingwacht.h"
#include "capture/Recapture.h"
#include "platform/screen/X11ScreenSource.h"
#include "scan/SafetyCircles.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>
#include <vector>

namespace {

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Window {
    Window() {
        QFile ini(dir.filePath("Setup.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[settings]\r\nautomaximize=0\r\n");
        ini.close();
        form = std::make_unique<TForm2>(screen, dir.filePath("ringwacht"));
        form->setGeometry(QGuiApplication::primaryScreen()->geometry());
        form->showFullScreen();
        exposed = QTest::qWaitForWindowExposed(form.get());
    }
    QTemporaryDir dir;
    X11ScreenSource screen;
    std::unique_ptr<TForm2> form;
    bool exposed = false;
};

Window* theWindow = nullptr;
double startMegabytes = 0;
double afterGrabMegabytes = 0;

void BM_HiddenPerGrab(benchmark::State& state) {
    Window& w = *theWindow;
    std::vector<double> hidden, unmap, settle;
    for (auto _ : state) {
        w.form->TakeScreenshot();
        hidden.push_back(double(w.form->recapture().lastHiddenMs()));
        unmap.push_back(double(w.screen.lastUnmapWaitMs()));
        settle.push_back(double(w.screen.lastSettleMs()));
        state.SetIterationTime(hidden.back() / 1000.0);
        QTest::qWait(100); // the window manager shows the window again
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["hidden_median_ms"] = median(hidden);
    state.counters["hidden_min_ms"] = *std::min_element(hidden.begin(), hidden.end());
    state.counters["hidden_max_ms"] = *std::max_element(hidden.begin(), hidden.end());
    state.counters["frame_gone_ms"] = median(unmap);
    state.counters["settled_ms"] = median(settle);
    state.counters["compositor"] = w.screen.lastSawCompositor() ? 1 : 0;
}

void BM_ShmGrabOfTheScreen(benchmark::State& state) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (auto _ : state) {
        const QImage grab = theWindow->screen.grab(screen);
        benchmark::DoNotOptimize(grab.constBits());
    }
}

BENCHMARK(BM_HiddenPerGrab)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShmGrabOfTheScreen)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.benchmark_name().rfind("BM_HiddenPerGrab", 0) == 0) {
                m_hidden = run.counters.at("hidden_median_ms");
                m_gone = run.counters.at("frame_gone_ms");
                m_settled = run.counters.at("settled_ms");
            }
            if (run.benchmark_name().rfind("BM_ShmGrabOfTheScreen", 0) == 0)
                m_grab = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nWindow hidden per grab, median of 20: %.0f ms (goal: at most 20 ms, "
                    "%.2fx the goal)\n",
                    m_hidden, m_hidden / 20.0);
        std::printf("  of it: frame gone %.0f ms, screen settled %.0f ms later; one MIT-SHM "
                    "grab of the screen %.2f ms\n",
                    m_gone, m_settled, m_grab);
    }

private:
    double m_hidden = 0;
    double m_gone = 0;
    double m_settled = 0;
    double m_grab = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Window window;
    if (!window.exposed) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    theWindow = &window;
    const QSize view = window.form->findChild<QWidget*>(QStringLiteral("Image1"))->size();
    startMegabytes = residentMegabytes();
    window.form->TakeScreenshot();
    afterGrabMegabytes = residentMegabytes();
    window.form->safetyCircles().markCache(100, 100); // the view gets its own pixels
    const double afterCircle = residentMegabytes();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double frame = double(view.width()) * view.height() * 4 / (1024.0 * 1024.0);
    std::printf("\nMemory (resident), view %dx%d, one frame %.1f MB: before the first grab "
                "%.1f MB; after it %.1f MB (+%.1f frames); after a circle on the view %.1f MB "
                "(+%.1f frames; goal: at most +2)\n",
                view.width(), view.height(), frame, startMegabytes, afterGrabMegabytes,
                (afterGrabMegabytes - startMegabytes) / frame, afterCircle,
                (afterCircle - startMegabytes) / frame);
    return 0;
}
