// SPDX-License-Identifier: GPL-3.0-or-later
// The grab on a real X server (scripts/bench.sh runs it bare, under openbox and with a
// compositor): Ringwacht full screen over a full-screen window of another kind, 20 grabs by
// the camera button, read beneath the window and then with it hidden
// (RINGWACHT_X11_GRAB=hide). Prints how long the window is off the screen per grab (median,
// with the wait for the frame to go and for the screen to settle), how long a whole grab
// takes, one MIT-SHM grab of the screen for comparison, and the memory: the resident size
// before the first grab, after it, after a circle has been drawn on the view and once idle
// (GRAB_BENCH_SCALEBAR=0: without the scale bar).
#include "app/uRingwacht.h"
#include "capture/Recapture.h"
#include "CollectingReporter.h"
#include "platform/screen/x11/X11ScreenSource.h"
#include "scan/CacheMarker.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// What Ringwacht is laid over: a window of the screen's size beneath every other, unmanaged,
// showing a map-like picture.
class Backdrop : public QWidget {
public:
    Backdrop() : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
        show();
        lower();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xe8, 0xe4, 0xd8));
        painter.setPen(QPen(Qt::white, 6));
        for (int x = 0; x < width(); x += 97)
            painter.drawLine(x, 0, x + 200, height());
        for (int y = 0; y < height(); y += 83)
            painter.drawLine(0, y, width(), y + 40);
    }
};

// Ringwacht full screen; with `hiding` its grabs hide the window.
struct Window {
    explicit Window(bool hiding) {
        if (hiding)
            qputenv("RINGWACHT_X11_GRAB", "hide");
        else
            qunsetenv("RINGWACHT_X11_GRAB");
        screen = std::make_unique<X11ScreenSource>();
        QFile ini(dir.filePath("Setup.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[settings]\r\nautomaximize=0\r\n");
        // GRAB_BENCH_SCALEBAR=0: the memory without the scale bar's reader.
        if (qEnvironmentVariable("GRAB_BENCH_SCALEBAR") == QLatin1String("0"))
            ini.write("scalebar=0\r\n");
        ini.close();
        form = std::make_unique<TForm2>(*screen, dir.filePath("ringwacht"));
        form->setGeometry(QGuiApplication::primaryScreen()->geometry());
        form->showFullScreen();
        exposed = QTest::qWaitForWindowExposed(form.get());
        QTest::qWait(500);
    }
    QTemporaryDir dir;
    std::unique_ptr<X11ScreenSource> screen;
    std::unique_ptr<TForm2> form;
    bool exposed = false;
};

std::unique_ptr<Window> theWindow;

// 20 grabs by the camera button; the iteration time is the whole grab.
void grabTwentyTimes(benchmark::State& state) {
    Window& w = *theWindow;
    std::vector<double> hidden, unmap, settle, whole;
    for (auto _ : state) {
        QElapsedTimer grab;
        grab.start();
        w.form->TakeScreenshot();
        whole.push_back(double(grab.nsecsElapsed()) / 1e6);
        hidden.push_back(double(w.form->recapture().lastHiddenMs()));
        unmap.push_back(double(w.screen->lastUnmapWaitMs()));
        settle.push_back(double(w.screen->lastSettleMs()));
        state.SetIterationTime(whole.back() / 1000.0);
        QTest::qWait(100); // the window manager shows the window again
    }
    state.counters["hidden_median_ms"] = median(hidden);
    state.counters["hidden_max_ms"] = *std::max_element(hidden.begin(), hidden.end());
    state.counters["grab_median_ms"] = median(whole);
    state.counters["windows_composed"] = w.screen->lastWindowsComposed();
    state.counters["frame_gone_ms"] = median(unmap);
    state.counters["settled_ms"] = median(settle);
    state.counters["compositor"] = w.screen->lastSawCompositor() ? 1 : 0;
}

void BM_GrabBeneath(benchmark::State& state) {
    if (!theWindow->screen->keepsContentsBeneath())
        state.SkipWithError("this server cannot keep the windows' contents");
    else
        grabTwentyTimes(state);
}

void BM_GrabHiding(benchmark::State& state) {
    theWindow = std::make_unique<Window>(true);
    grabTwentyTimes(state);
}

void BM_ShmGrabOfTheScreen(benchmark::State& state) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (auto _ : state) {
        const QImage grab = theWindow->screen->grab(screen);
        benchmark::DoNotOptimize(grab.constBits());
    }
}

BENCHMARK(BM_GrabBeneath)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabHiding)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShmGrabOfTheScreen)->Unit(benchmark::kMillisecond);

class RatioReporter : public CollectingReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::string beneath = "BM_GrabBeneath/iterations:20/manual_time";
        const std::string hiding = "BM_GrabHiding/iterations:20/manual_time";
        const double hidden = counter(hiding, "hidden_median_ms");
        std::printf("\nRead beneath the window (%.0f windows composed): hidden %.0f ms per grab, "
                    "a whole grab %.1f ms (median of 20)\n",
                    counter(beneath, "windows_composed"), counter(beneath, "hidden_max_ms"),
                    counter(beneath, "grab_median_ms"));
        std::printf("Hiding the window: hidden %.0f ms per grab, median of 20 (goal: at most "
                    "20 ms, %.2fx the goal); a whole grab %.1f ms\n",
                    hidden, hidden / 20.0, counter(hiding, "grab_median_ms"));
        std::printf("  of it: frame gone %.0f ms, screen settled %.0f ms later; one MIT-SHM "
                    "grab of the screen %.2f ms\n",
                    counter(hiding, "frame_gone_ms"), counter(hiding, "settled_ms"),
                    time("BM_ShmGrabOfTheScreen"));
        std::printf("  a whole grab hiding / reading beneath: %.1fx\n",
                    counter(hiding, "grab_median_ms") / counter(beneath, "grab_median_ms"));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Backdrop backdrop;
    theWindow = std::make_unique<Window>(false);
    if (!theWindow->exposed) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    const QSize view = theWindow->form->findChild<QWidget*>(QStringLiteral("Image1"))->size();
    const double startMegabytes = residentMegabytes();
    theWindow->form->TakeScreenshot();
    const double afterGrabMegabytes = residentMegabytes();
    theWindow->form->cacheMarker().markCache(100, 100); // the view gets its own pixels
    const double afterCircle = residentMegabytes();
    QTest::qWait(1500); // shown, the scale bar read, then idle
    const double idle = residentMegabytes();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theWindow.reset();

    const double frame = double(view.width()) * view.height() * 4 / (1024.0 * 1024.0);
    std::printf("\nMemory (resident), view %dx%d, one frame %.1f MB: before the first grab "
                "%.1f MB; after it %.1f MB (+%.1f frames); after a circle on the view %.1f MB "
                "(+%.1f frames; goal: at most +2); idle after it, shown and the scale bar read "
                "(%s) %.1f MB (+%.1f frames)\n",
                view.width(), view.height(), frame, startMegabytes, afterGrabMegabytes,
                (afterGrabMegabytes - startMegabytes) / frame, afterCircle,
                (afterCircle - startMegabytes) / frame,
                qEnvironmentVariable("GRAB_BENCH_SCALEBAR") == QLatin1String("0") ? "off" : "on",
                idle, (idle - startMegabytes) / frame);
    return 0;
}
