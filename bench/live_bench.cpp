// SPDX-License-Identifier: GPL-3.0-or-later
// live_bench [backdrop]
// The live update path on a real X server (scripts/bench.sh runs it under openbox, without
// and with a compositor): a second process of this program, `live_bench backdrop`, shows a
// map with cache icons as large as the screen, beneath every other window, and moves it on
// each "pan <dx> <dy>" line on its input, answering with the monotonic clock's time at which
// the X server has drawn the move. Ringwacht lies over it with "Volg de kaart" on: its view the
// window's default (819 x 545) and then the whole screen. For 50 pans each it measures the
// latency from the map's change on the screen to the new picture with all its circles
// painted (median and 95th percentile) and Ringwacht's own CPU time per update; then a quiet
// minute (updates and CPU while nothing changes beneath), and memory and shared memory
// segments over many updates. Ratios are printed against one MIT-SHM read of the same area,
// measured in the same run. LIVE_BENCH_QUIET_S and LIVE_BENCH_PANS shorten the quiet spell
// and the many updates.
#include "app/uRingwacht.h"
#include "capture/LiveFollow.h"
#include "capture/Recapture.h"
#include "CollectingReporter.h"
#include "platform/screen/x11/X11ScreenSource.h"
#include "support/MapFixture.h"
#include "templates/SlotStore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/resource.h>
#include <tuple>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int sharedMemorySegments() {
    QFile table(QStringLiteral("/proc/sysvipc/shm"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    return int(table.readAll().count('\n')) - 1;
}

// Runs the event loop for `ms`, sleeping while nothing happens.
void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// --- The backdrop process ---------------------------------------------------------------

class Backdrop : public QWidget {
public:
    Backdrop() : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint) {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        m_map = makeMap(screen.width() * 2, screen.height() * 2,
                        screen.width() * screen.height() / 2500, 7)
                    .picture;
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
        show();
        lower();
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(input, &QSocketNotifier::activated, this, [this] { command(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(QPoint(), m_map, QRect(m_offset, size()));
    }

private:
    void command() {
        char line[64] = {};
        const ssize_t got = read(STDIN_FILENO, line, sizeof line - 1);
        if (got <= 0) {
            QCoreApplication::quit();
            return;
        }
        int dx = 0, dy = 0;
        if (std::sscanf(line, "pan %d %d", &dx, &dy) != 2)
            return;
        const QSize room = m_map.size() - size();
        m_offset = QPoint(std::clamp(m_offset.x() + dx, 0, room.width()),
                          std::clamp(m_offset.y() + dy, 0, room.height()));
        repaint();
        // Drawn once the server has answered a request sent after the picture.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        std::printf("%lld\n", static_cast<long long>(monotonicNs()));
        std::fflush(stdout);
    }

    QImage m_map;
    QPoint m_offset{200, 200};
};

// --- Ringwacht --------------------------------------------------------------------------

struct Measured {
    std::vector<double> latencyMs, cpuPerUpdateMs;
    int updates = 0;
};

class LiveRun : public QObject {
public:
    // `kinds` icon kinds taught: the map's first icon, and copies of the three in other
    // colours that the map does not show (each costs the scan its probe and its windows).
    LiveRun(QProcess& backdrop, const QSize& windowSize, int kinds = 1)
        : m_backdrop(backdrop), m_kinds(kinds) {
        QFile ini(m_dir.filePath(QStringLiteral("Setup.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[settings]\r\nautomaximize=0\r\nicon1=1\r\nicon2=0\r\nicon3=0\r\n"
                  "scalebar=0\r\n");
        ini.close();
        form = std::make_unique<TForm2>(screen, m_dir.filePath(QStringLiteral("ringwacht")));
        form->setGeometry(QRect(QPoint(0, 0), windowSize));
        form->show();
        exposed = QTest::qWaitForWindowExposed(form.get());
        QTest::qWait(700);
        form->slotStore().setTemplate(Slot::Icon1, Bitmap(cacheIcon(0)));
        for (int k = 1; k < kinds; ++k) {
            QImage other = cacheIcon(k % 3);
            for (int y = 0; y < other.height(); ++y)
                for (int x = 0; x < other.width(); ++x) {
                    const QColor c = other.pixelColor(x, y);
                    if (c.saturation() > 60) // the body: another hue for every kind
                        other.setPixelColor(
                            x, y,
                            QColor::fromHsv((c.hue() + 29 * k) % 360, c.saturation(), c.value()));
                }
            form->slotStore().setTemplate(form->slotStore().newKind(), Bitmap(other));
        }
        view = form->findChild<QWidget*>(QStringLiteral("Image1"));
        view->installEventFilter(this);
        connect(&form->liveFollow(), &LiveFollow::updated, this,
                [this] { m_lastUpdateNs = monotonicNs(); });
        connect(&backdrop, &QProcess::readyReadStandardOutput, this, [this] {
            while (m_backdrop.canReadLine())
                m_drawnNs = m_backdrop.readLine().trimmed().toLongLong();
        });
        form->liveFollow().setOn(true);
        runEventLoop(500);
    }

    // One pan: the backdrop moves, then Ringwacht follows until nothing has happened for
    // 150 ms. The latency runs from the backdrop's move drawn on the server to the last
    // picture painted after it.
    void pan(int dx, int dy, Measured& into) {
        const int updatesBefore = form->liveFollow().updates();
        const double cpuBefore = cpuMs();
        m_drawnNs = 0;
        m_paintedNs = 0;
        m_backdrop.write(QByteArray("pan ") + QByteArray::number(dx) + ' ' +
                         QByteArray::number(dy) + '\n');
        QElapsedTimer waited;
        waited.start();
        int quietRounds = 0;
        while (waited.elapsed() < 3000 && quietRounds < 3) {
            const int updates = form->liveFollow().updates();
            runEventLoop(50);
            const bool moved = updates != form->liveFollow().updates() ||
                               form->liveFollow().updateTimer().isActive() || m_drawnNs == 0;
            quietRounds = moved ? 0 : quietRounds + 1;
        }
        const int updates = form->liveFollow().updates() - updatesBefore;
        const double cpu = cpuMs() - cpuBefore;
        if (m_drawnNs == 0 || m_paintedNs <= m_drawnNs || updates == 0)
            return;
        into.latencyMs.push_back(double(m_paintedNs - m_drawnNs) / 1e6);
        into.cpuPerUpdateMs.push_back(cpu / updates);
        into.updates += updates;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view && event->type() == QEvent::Paint) {
            view->removeEventFilter(this);
            QCoreApplication::sendEvent(view, event);
            view->installEventFilter(this);
            // Painted a picture an update brought.
            if (m_lastUpdateNs > m_paintedNs) {
                auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
                xcb_connection_t* c = x11->connection();
                std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
                m_paintedNs = monotonicNs();
            }
            return true;
        }
        return false;
    }

    X11ScreenSource screen;
    std::unique_ptr<TForm2> form;
    QWidget* view = nullptr;
    bool exposed = false;

private:
public:
    int kinds() const { return m_kinds; }

private:
    QTemporaryDir m_dir;
    QProcess& m_backdrop;
    int m_kinds;
    qint64 m_drawnNs = 0;
    qint64 m_paintedNs = 0;
    qint64 m_lastUpdateNs = 0;
};

// The run under way: Ringwacht over the backdrop at one window size.
QProcess* theBackdrop = nullptr;
std::unique_ptr<LiveRun> theRun;
int segmentsAtStart = 0;

LiveRun& runAt(const QSize& windowSize, int kinds = 1) {
    if (!theRun || theRun->form->size() != windowSize || theRun->kinds() != kinds) {
        theRun.reset();
        theRun = std::make_unique<LiveRun>(*theBackdrop, windowSize, kinds);
    }
    return *theRun;
}

QSize screenSize() {
    return QGuiApplication::primaryScreen()->size();
}

QRect viewArea(const LiveRun& run) {
    return {run.view->mapToGlobal(QPoint()), run.view->size()};
}

// 50 pans; each iteration's time is the latency from the map's move drawn on the screen to
// the last picture painted after it.
void livePans(benchmark::State& state, const QSize& windowSize, int kinds = 1) {
    LiveRun& run = runAt(windowSize, kinds);
    if (!run.exposed || !run.form->liveFollow().isOn()) {
        state.SkipWithError("Ringwacht cannot follow live here");
        return;
    }
    Measured m;
    int i = 0;
    for (auto _ : state) {
        const size_t before = m.latencyMs.size();
        run.pan(i % 2 ? -37 : 41, i % 3 ? 23 : -19, m);
        ++i;
        state.SetIterationTime(m.latencyMs.size() > before ? m.latencyMs.back() / 1000.0 : 0.0);
    }
    if (m.latencyMs.size() < 45) {
        state.SkipWithError("pans without an update");
        return;
    }
    state.counters["median_ms"] = percentile(m.latencyMs, 0.5);
    state.counters["p95_ms"] = percentile(m.latencyMs, 0.95);
    state.counters["cpu_per_update_ms"] = percentile(m.cpuPerUpdateMs, 0.5);
    state.counters["view_width"] = run.view->width();
    state.counters["view_height"] = run.view->height();
}

// 20 reads of the view's area; each iteration's time is one read, the CPU counter ours.
template <typename Read> void reads(benchmark::State& state, const QSize& windowSize, Read read) {
    LiveRun& run = runAt(windowSize);
    const QRect area = viewArea(run);
    const double cpuBefore = cpuMs();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const QImage pixels = read(run, area);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (pixels.isNull())
            state.SkipWithError("nothing read");
    }
    state.counters["cpu_ms"] = (cpuMs() - cpuBefore) / double(state.iterations());
}

void BM_LiveDefaultWindow(benchmark::State& state) {
    livePans(state, QSize(852, 545));
}
void BM_GrabBeneathDefaultWindow(benchmark::State& state) {
    reads(state, QSize(852, 545),
          [](LiveRun& run, const QRect& area) { return run.screen.grabBeneath(*run.form, area); });
}
void BM_ShmReadDefaultWindow(benchmark::State& state) {
    reads(state, QSize(852, 545),
          [](LiveRun& run, const QRect& area) { return run.screen.grab(area); });
}
void BM_LiveWholeScreen(benchmark::State& state) {
    livePans(state, screenSize());
}
// The same with twelve kinds taught.
void BM_LiveWholeScreen12Kinds(benchmark::State& state) {
    livePans(state, screenSize(), 12);
}
void BM_GrabBeneathWholeScreen(benchmark::State& state) {
    reads(state, screenSize(),
          [](LiveRun& run, const QRect& area) { return run.screen.grabBeneath(*run.form, area); });
}
void BM_ShmReadWholeScreen(benchmark::State& state) {
    reads(state, screenSize(),
          [](LiveRun& run, const QRect& area) { return run.screen.grab(area); });
}

// Nothing changes beneath for a minute (LIVE_BENCH_QUIET_S seconds): updates and CPU.
void BM_LiveQuiet(benchmark::State& state) {
    LiveRun& run = runAt(screenSize());
    const int seconds = qEnvironmentVariableIntValue("LIVE_BENCH_QUIET_S") > 0
                            ? qEnvironmentVariableIntValue("LIVE_BENCH_QUIET_S")
                            : 60;
    for (auto _ : state) {
        const int updatesBefore = run.form->liveFollow().updates();
        const double cpuBefore = cpuMs();
        runEventLoop(seconds * 1000);
        state.counters["updates"] = run.form->liveFollow().updates() - updatesBefore;
        state.counters["cpu_percent"] = 100.0 * (cpuMs() - cpuBefore) / (seconds * 1000.0);
        state.counters["seconds"] = seconds;
    }
}

// Many small pans (LIVE_BENCH_PANS, 500 unless told): memory and shared memory segments.
void BM_LiveManyUpdates(benchmark::State& state) {
    LiveRun& run = runAt(screenSize());
    const int pans = qEnvironmentVariableIntValue("LIVE_BENCH_PANS") > 0
                         ? qEnvironmentVariableIntValue("LIVE_BENCH_PANS")
                         : 500;
    for (auto _ : state) {
        const double before = residentMegabytes();
        Measured many;
        for (int i = 0; i < pans; ++i)
            run.pan(i % 2 ? -5 : 5, 0, many);
        state.counters["updates"] = many.updates;
        state.counters["resident_before_mb"] = before;
        state.counters["resident_after_mb"] = residentMegabytes();
        state.counters["segments"] = sharedMemorySegments() - segmentsAtStart;
    }
}

BENCHMARK(BM_LiveDefaultWindow)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabBeneathDefaultWindow)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShmReadDefaultWindow)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveWholeScreen)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveWholeScreen12Kinds)
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabBeneathWholeScreen)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShmReadWholeScreen)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveQuiet)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveManyUpdates)->Iterations(1)->Unit(benchmark::kMillisecond);

class RatioReporter : public CollectingReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [what, suffix, goalMs] :
             {std::tuple{"Default window", "DefaultWindow", 50.0},
              std::tuple{"Whole screen", "WholeScreen", 100.0}}) {
            const std::string live = std::string("BM_Live") + suffix + "/iterations:50/manual_time";
            const std::string grab =
                std::string("BM_GrabBeneath") + suffix + "/iterations:20/manual_time";
            const std::string read =
                std::string("BM_ShmRead") + suffix + "/iterations:20/manual_time";
            const double median = counter(live, "median_ms");
            std::printf("\n%s, view %.0fx%.0f, 50 pans: latency median %.1f ms, 95th percentile "
                        "%.1f ms (goal: at most %.0f ms, %.2fx the goal); Ringwacht's CPU per "
                        "update %.1f ms\n",
                        what, counter(live, "view_width"), counter(live, "view_height"), median,
                        counter(live, "p95_ms"), goalMs, median / goalMs,
                        counter(live, "cpu_per_update_ms"));
            std::printf("  the grab beneath the window %.2f ms, Ringwacht's CPU %.2f ms (goal at "
                        "1080p: at most 5 ms); one MIT-SHM read of the same area %.2f ms; grab / "
                        "read %.2fx (goal: at most 1.3x)\n",
                        time(grab), counter(grab, "cpu_ms"), time(read), time(grab) / time(read));
        }
        const std::string one = "BM_LiveWholeScreen/iterations:50/manual_time";
        const std::string twelve = "BM_LiveWholeScreen12Kinds/iterations:50/manual_time";
        std::printf("\nWhole screen with 12 kinds taught: latency median %.1f ms (%.2fx the one "
                    "kind's; goal within one 60 Hz frame, 16.7 ms), Ringwacht's CPU per update "
                    "%.1f ms (%.2fx)\n",
                    counter(twelve, "median_ms"),
                    counter(twelve, "median_ms") / counter(one, "median_ms"),
                    counter(twelve, "cpu_per_update_ms"),
                    counter(twelve, "cpu_per_update_ms") / counter(one, "cpu_per_update_ms"));
        const std::string quiet = "BM_LiveQuiet/iterations:1";
        std::printf("\nQuiet for %.0f s: %.0f updates, CPU %.2f %% of one core (goal: 0 updates, "
                    "under 1 %%)\n",
                    counter(quiet, "seconds"), counter(quiet, "updates"),
                    counter(quiet, "cpu_percent"));
        const std::string many = "BM_LiveManyUpdates/iterations:1";
        std::printf("%.0f updates: resident %.1f MB before, %.1f MB after; shared memory "
                    "segments held %.0f\n",
                    counter(many, "updates"), counter(many, "resident_before_mb"),
                    counter(many, "resident_after_mb"), counter(many, "segments"));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "backdrop") {
        Backdrop backdrop;
        return QApplication::exec();
    }
    benchmark::Initialize(&argc, argv);
    QProcess backdrop;
    backdrop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    backdrop.start(QCoreApplication::applicationFilePath(), {QStringLiteral("backdrop")});
    if (!backdrop.waitForStarted()) {
        std::fprintf(stderr, "the backdrop did not start\n");
        return 1;
    }
    theBackdrop = &backdrop;
    QTest::qWait(1500);
    segmentsAtStart = sharedMemorySegments();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theRun.reset();
    backdrop.closeWriteChannel();
    backdrop.waitForFinished(3000);
    std::printf("Shared memory segments after Ringwacht went: %d (at start %d)\n",
                sharedMemorySegments(), segmentsAtStart);
    return 0;
}
