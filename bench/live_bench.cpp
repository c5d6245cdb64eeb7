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
// measured in the same run.
#include "app/uRingwacht.h"
#include "capture/LiveFollow.h"
#include "capture/Recapture.h"
#include "platform/screen/X11ScreenSource.h"
#include "support/MapFixture.h"
#include "templates/SlotStore.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>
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
    LiveRun(QProcess& backdrop, const QSize& windowSize) : m_backdrop(backdrop) {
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
        view = form->findChild<QWidget*>(QStringLiteral("Image1"));
        view->installEventFilter(this);
        connect(&form->liveFollow(), &LiveFollow::updated, this, [this] {
            m_lastUpdateNs = monotonicNs();
        });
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
    QTemporaryDir m_dir;
    QProcess& m_backdrop;
    qint64 m_drawnNs = 0;
    qint64 m_paintedNs = 0;
    qint64 m_lastUpdateNs = 0;
};

// The median time of 20 reads, and the CPU this process spent per read.
struct ReadTime {
    double ms = 0, cpuMs = 0;
};
template <typename Read> ReadTime timeReads(Read read) {
    std::vector<double> times;
    const double cpuBefore = cpuMs();
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        const QImage pixels = read();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return {percentile(times, 0.5), (cpuMs() - cpuBefore) / 20};
}

void report(const char* what, const QSize& viewSize, const Measured& m, const ReadTime& shm,
            const ReadTime& beneath, double goalMs) {
    if (m.latencyMs.empty()) {
        std::printf("%s: no update measured\n", what);
        return;
    }
    const double median = percentile(m.latencyMs, 0.5);
    std::printf("%s, view %dx%d, %zu pans: latency median %.1f ms, 95th percentile %.1f ms "
                "(goal: at most %.0f ms, %.2fx the goal); Ringwacht's CPU per update median "
                "%.1f ms\n",
                what, viewSize.width(), viewSize.height(), m.latencyMs.size(), median,
                percentile(m.latencyMs, 0.95), goalMs, median / goalMs,
                percentile(m.cpuPerUpdateMs, 0.5));
    std::printf("  the grab beneath the window %.2f ms (Ringwacht's CPU %.2f ms; goal: at most "
                "5 ms at 1080p); one MIT-SHM read of the same area %.2f ms; grab / read %.2fx "
                "(goal: at most 1.3x)\n",
                beneath.ms, beneath.cpuMs, shm.ms, beneath.ms / shm.ms);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "backdrop") {
        Backdrop backdrop;
        return QApplication::exec();
    }
    QProcess backdrop;
    backdrop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    backdrop.start(QCoreApplication::applicationFilePath(), {QStringLiteral("backdrop")});
    if (!backdrop.waitForStarted()) {
        std::fprintf(stderr, "the backdrop did not start\n");
        return 1;
    }
    QTest::qWait(1500);
    const QSize screenSize = QGuiApplication::primaryScreen()->size();
    const int segmentsAtStart = sharedMemorySegments();

    for (const QSize windowSize : {QSize(852, 545), screenSize}) {
        LiveRun run(backdrop, windowSize);
        if (!run.exposed || !run.form->liveFollow().isOn()) {
            std::fprintf(stderr, "Ringwacht cannot follow live here\n");
            return 1;
        }
        Measured m;
        for (int i = 0; i < 50; ++i)
            run.pan(i % 2 ? -37 : 41, i % 3 ? 23 : -19, m);
        const QRect viewArea(run.view->mapToGlobal(QPoint()), run.view->size());
        const ReadTime shm = timeReads([&] { return run.screen.grab(viewArea); });
        const ReadTime beneath =
            timeReads([&] { return run.screen.grabBeneath(*run.form, viewArea); });
        report(windowSize == screenSize ? "Whole screen" : "Default window", run.view->size(), m,
               shm, beneath, windowSize == screenSize ? 100 : 50);

        if (windowSize != screenSize)
            continue;
        // Quiet: nothing changes beneath.
        const int updatesBefore = run.form->liveFollow().updates();
        const double cpuBefore = cpuMs();
        QElapsedTimer quiet;
        quiet.start();
        const int quietSeconds = qEnvironmentVariableIntValue("LIVE_BENCH_QUIET_S") > 0
                                     ? qEnvironmentVariableIntValue("LIVE_BENCH_QUIET_S")
                                     : 60;
        runEventLoop(quietSeconds * 1000);
        std::printf("Quiet for %d s: %d updates, CPU %.2f %% of one core (goal: 0 updates, "
                    "under 1 %%)\n",
                    quietSeconds, run.form->liveFollow().updates() - updatesBefore,
                    100.0 * (cpuMs() - cpuBefore) / double(quiet.elapsed()));

        // Many updates: memory and shared memory segments stay flat.
        const double megabytesBefore = residentMegabytes();
        Measured many;
        const int pans = qEnvironmentVariableIntValue("LIVE_BENCH_PANS") > 0
                             ? qEnvironmentVariableIntValue("LIVE_BENCH_PANS")
                             : 500;
        for (int i = 0; i < pans; ++i)
            run.pan(i % 2 ? -5 : 5, 0, many);
        std::printf("%d updates over %d pans: resident %.1f MB before, %.1f MB after; shared "
                    "memory segments now %d (at start %d)\n",
                    many.updates, pans, megabytesBefore, residentMegabytes(),
                    sharedMemorySegments(), segmentsAtStart);
    }
    backdrop.closeWriteChannel();
    backdrop.waitForFinished(3000);
    std::printf("Shared memory segments after Ringwacht went: %d (at start %d)\n",
                sharedMemorySegments(), segmentsAtStart);
    return 0;
}
