// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/windows/WindowsDesktopWatch.h"

#include "platform/screen/windows/DuplicationFrame.h"
#include "platform/screen/windows/DuplicationRetry.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <thread>
#include <vector>

#include <d3d11.h>
#include <dxgi1_2.h>
#include <windows.h>
#include <wrl/client.h>
#include <wtsapi32.h>

using Microsoft::WRL::ComPtr;

// The policy's codes are the system's.
static_assert(DuplicationResult::AccessDenied == E_ACCESSDENIED);
static_assert(DuplicationResult::InvalidArgument == E_INVALIDARG);
static_assert(DuplicationResult::OutOfMemory == E_OUTOFMEMORY);
static_assert(DuplicationResult::NotImplemented == E_NOTIMPL);
static_assert(DuplicationResult::InvalidCall == DXGI_ERROR_INVALID_CALL);
static_assert(DuplicationResult::Unsupported == DXGI_ERROR_UNSUPPORTED);
static_assert(DuplicationResult::DeviceRemoved == DXGI_ERROR_DEVICE_REMOVED);
static_assert(DuplicationResult::DeviceReset == DXGI_ERROR_DEVICE_RESET);
static_assert(DuplicationResult::NotCurrentlyAvailable == DXGI_ERROR_NOT_CURRENTLY_AVAILABLE);
static_assert(DuplicationResult::ModeChangeInProgress == DXGI_ERROR_MODE_CHANGE_IN_PROGRESS);
static_assert(DuplicationResult::AccessLost == DXGI_ERROR_ACCESS_LOST);
static_assert(DuplicationResult::WaitTimeout == DXGI_ERROR_WAIT_TIMEOUT);
static_assert(DuplicationResult::SessionDisconnected == DXGI_ERROR_SESSION_DISCONNECTED);

namespace {

// How long a monitor's thread waits for a frame before it looks whether it should stop.
constexpr UINT FrameWaitMs = 200;

using Step = DuplicationRetry::Step;

QRect toQRect(const RECT& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

MonitorRotation rotationOf(DXGI_MODE_ROTATION rotation) {
    switch (rotation) {
    case DXGI_MODE_ROTATION_ROTATE90:
        return MonitorRotation::Rotate90;
    case DXGI_MODE_ROTATION_ROTATE180:
        return MonitorRotation::Rotate180;
    case DXGI_MODE_ROTATION_ROTATE270:
        return MonitorRotation::Rotate270;
    default:
        return MonitorRotation::Identity;
    }
}

// The rectangles of the frame just acquired, as the duplication hands them over.
class DuplicationRectangles : public FrameMetadata {
public:
    DuplicationRectangles(IDXGIOutputDuplication& duplication, const DXGI_OUTDUPL_FRAME_INFO& info,
                          std::vector<BYTE>& buffer)
        : m_duplication(duplication), m_info(info), m_buffer(buffer) {}

    bool hasRectangles() const override { return m_info.TotalMetadataBufferSize != 0; }
    bool moves(std::vector<DuplicationMove>& into) override {
        m_buffer.resize(m_info.TotalMetadataBufferSize);
        UINT bytes = 0;
        if (FAILED(m_duplication.GetFrameMoveRects(
                UINT(m_buffer.size()), reinterpret_cast<DXGI_OUTDUPL_MOVE_RECT*>(m_buffer.data()),
                &bytes)))
            return false;
        const auto* moves = reinterpret_cast<const DXGI_OUTDUPL_MOVE_RECT*>(m_buffer.data());
        for (UINT i = 0; i < bytes / sizeof(DXGI_OUTDUPL_MOVE_RECT); ++i)
            into.push_back({QPoint(moves[i].SourcePoint.x, moves[i].SourcePoint.y),
                            toQRect(moves[i].DestinationRect)});
        return true;
    }
    bool dirty(std::vector<QRect>& into) override {
        m_buffer.resize(m_info.TotalMetadataBufferSize);
        UINT bytes = 0;
        if (FAILED(m_duplication.GetFrameDirtyRects(
                UINT(m_buffer.size()), reinterpret_cast<RECT*>(m_buffer.data()), &bytes)))
            return false;
        const auto* dirty = reinterpret_cast<const RECT*>(m_buffer.data());
        for (UINT i = 0; i < bytes / sizeof(RECT); ++i)
            into.push_back(toQRect(dirty[i]));
        return true;
    }

private:
    IDXGIOutputDuplication& m_duplication;
    const DXGI_OUTDUPL_FRAME_INFO& m_info;
    std::vector<BYTE>& m_buffer;
};

// The watch as its monitors' threads reach it: null once it is gone. Shared by all its
// generations, so that a thread that outlives the watch posts nothing.
struct OwnerLink {
    std::mutex lock;
    WindowsDesktopWatch* owner = nullptr;

    void post(const std::function<void(WindowsDesktopWatch&)>& call) {
        const std::lock_guard<std::mutex> locked(lock);
        if (!owner)
            return;
        WindowsDesktopWatch* to = owner;
        QMetaObject::invokeMethod(
            to, [to, call] { call(*to); }, Qt::QueuedConnection);
    }
};

} // namespace

// One enumeration of the monitors and the threads that watch them.
struct WindowsDesktopWatch::Generation {
    // Shared with the monitors' threads.
    std::shared_ptr<OwnerLink> link;
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable stopped;
    QRegion duplicated; // the monitors whose frames are watched now (under `lock`)

    // The GUI thread's alone.
    ComPtr<IDXGIFactory1> factory;
    struct Waiting {
        ComPtr<IDXGIAdapter1> adapter;
        ComPtr<IDXGIOutput> output;
    };
    std::vector<Waiting> waiting; // refused at the start: for the retry

    void setDuplicated(const QRect& monitor, bool on) {
        const std::lock_guard<std::mutex> locked(lock);
        if (on)
            duplicated += monitor;
        else
            duplicated -= monitor;
    }
    // Waits `ms` unless stopped before; false when stopped.
    bool pause(int ms) {
        std::unique_lock<std::mutex> locked(lock);
        return !stopped.wait_for(locked, std::chrono::milliseconds(ms),
                                 [this] { return stop.load(); });
    }
};

WindowsDesktopWatch::WindowsDesktopWatch(QWidget& window, std::function<void(const QRect&)> changed)
    : m_window(window), m_hwnd(reinterpret_cast<void*>(window.winId())),
      m_changed(std::move(changed)), m_frame(window.frameGeometry()) {
    window.installEventFilter(this);
    m_afterInput.setInterval(AfterInputMs);
    connect(&m_afterInput, &QTimer::timeout, this, [this] {
        if (--m_afterInputLeft <= 0)
            m_afterInput.stop();
        report(m_window.frameGeometry());
    });
    m_retry.setInterval(DuplicationRetry::RetryTimerMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { retryWaiting(); });
    const auto watchScreen = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { restartSoon(); });
        connect(screen, &QScreen::orientationChanged, this, [this] { restartSoon(); });
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen* screen) {
        watchScreen(screen);
        restartSoon();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { restartSoon(); });
    // The lock screen left: every monitor refused behind it is tried again.
    m_sessionNotified =
        WTSRegisterSessionNotification(static_cast<HWND>(m_hwnd), NOTIFY_FOR_THIS_SESSION) != 0;
    qApp->installNativeEventFilter(this);

    m_generation = std::make_shared<Generation>();
    m_generation->link = std::make_shared<OwnerLink>();
    m_generation->link->owner = this;
    start();
}

WindowsDesktopWatch::~WindowsDesktopWatch() {
    qApp->removeNativeEventFilter(this);
    if (m_sessionNotified)
        WTSUnRegisterSessionNotification(static_cast<HWND>(m_hwnd));
    {
        const std::lock_guard<std::mutex> locked(m_generation->link->lock);
        m_generation->link->owner = nullptr;
    }
    stop();
}

int WindowsDesktopWatch::monitorsWaiting() const {
    // Without a factory no monitor was even found: each screen waits.
    return m_generation->factory ? int(m_generation->waiting.size())
                                 : int(QGuiApplication::screens().size());
}

void WindowsDesktopWatch::updateRetryTimer() {
    if (!DuplicationRetry::retryTimerRuns(monitorsWaiting()))
        m_retry.stop();
    else if (!m_retry.isActive())
        m_retry.start();
}

void WindowsDesktopWatch::start() {
    Generation& generation = *m_generation;
    if (SUCCEEDED(
            CreateDXGIFactory1(__uuidof(IDXGIFactory1),
                               reinterpret_cast<void**>(generation.factory.GetAddressOf())))) {
        ComPtr<IDXGIAdapter1> adapter;
        for (UINT a = 0;
             generation.factory->EnumAdapters1(a, adapter.ReleaseAndGetAddressOf()) == S_OK; ++a) {
            ComPtr<IDXGIOutput> output;
            for (UINT o = 0; adapter->EnumOutputs(o, output.ReleaseAndGetAddressOf()) == S_OK; ++o)
                watchOutput(adapter.Get(), output.Get(), false);
        }
    }
    updateRetryTimer();
}

void WindowsDesktopWatch::stop() {
    const std::shared_ptr<Generation> ending = m_generation;
    {
        const std::lock_guard<std::mutex> locked(ending->lock);
        ending->stop = true;
        ending->duplicated = QRegion();
    }
    ending->stopped.notify_all();
    m_generation = std::make_shared<Generation>();
    m_generation->link = ending->link;
    m_retry.stop();
}

void WindowsDesktopWatch::restart() {
    m_restartPending = false;
    ++m_restarts;
    stop();
    // The monitors are duplicated anew once the old threads have let go of them.
    if (m_threadsRunning > 0)
        m_startPending = true;
    else
        start();
    // What the view shows may have moved or changed with the displays.
    report(m_window.frameGeometry());
}

// Several signals come for one change: the watch is made anew once, after them.
void WindowsDesktopWatch::restartSoon() {
    if (m_restartPending)
        return;
    m_restartPending = true;
    QMetaObject::invokeMethod(
        this, [this] { restart(); }, Qt::QueuedConnection);
}

void WindowsDesktopWatch::retryWaiting() {
    ++m_retries;
    if (m_startPending)
        return;
    Generation& generation = *m_generation;
    // The displays changed since the enumeration (or there was none): every monitor anew.
    if (!generation.factory || !generation.factory->IsCurrent()) {
        restart();
        return;
    }
    std::vector<Generation::Waiting> waiting;
    waiting.swap(generation.waiting);
    for (const Generation::Waiting& monitor : waiting)
        watchOutput(monitor.adapter.Get(), monitor.output.Get(), true);
    updateRetryTimer();
}

void WindowsDesktopWatch::monitorEnded(const std::shared_ptr<Generation>& generation,
                                       bool restartAll) {
    --m_threadsRunning;
    if (generation == m_generation && restartAll)
        restartSoon();
    if (m_startPending && m_threadsRunning == 0) {
        m_startPending = false;
        start();
    }
}

bool WindowsDesktopWatch::duplicating() const {
    const std::lock_guard<std::mutex> locked(m_generation->lock);
    return !m_generation->duplicated.isEmpty();
}

bool WindowsDesktopWatch::duplicates(const QRect& area) const {
    QRegion monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors += screen->geometry();
    const std::lock_guard<std::mutex> locked(m_generation->lock);
    return duplicatesArea(m_generation->duplicated, monitors, area);
}

// Duplicates one monitor and starts its thread; where the system refuses, the monitor waits
// for the retry. A monitor duplicated on a retry is reported whole: beneath the window may have
// changed while it was not watched (a start is followed by the window's own report).
void WindowsDesktopWatch::watchOutput(void* adapterPointer, void* outputPointer, bool retried) {
    auto* adapter = static_cast<IDXGIAdapter1*>(adapterPointer);
    auto* output = static_cast<IDXGIOutput*>(outputPointer);
    DXGI_OUTPUT_DESC description{};
    if (FAILED(output->GetDesc(&description)) || !description.AttachedToDesktop)
        return;
    const std::shared_ptr<Generation> generation = m_generation;
    const auto wait = [&] {
        generation->waiting.push_back(
            {ComPtr<IDXGIAdapter1>(adapter), ComPtr<IDXGIOutput>(output)});
    };
    ComPtr<IDXGIOutput1> output1;
    if (FAILED(output->QueryInterface(__uuidof(IDXGIOutput1),
                                      reinterpret_cast<void**>(output1.GetAddressOf())))) {
        wait();
        return;
    }
    ComPtr<ID3D11Device> device;
    if (FAILED(D3D11CreateDevice(adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, nullptr, 0,
                                 D3D11_SDK_VERSION, device.GetAddressOf(), nullptr, nullptr))) {
        wait();
        return;
    }
    ComPtr<IDXGIOutputDuplication> duplication;
    if (DuplicationRetry::atStart(
            output1->DuplicateOutput(device.Get(), duplication.GetAddressOf())) != Step::Watch) {
        wait();
        return;
    }

    const QRect monitor = toQRect(description.DesktopCoordinates);
    const MonitorRotation rotation = rotationOf(description.Rotation);
    generation->setDuplicated(monitor, true);
    if (retried)
        report(monitor);
    const auto hwnd = static_cast<HWND>(m_hwnd);
    const ComPtr<IDXGIFactory1> factory = generation->factory;
    ++m_threadsRunning;
    std::thread([generation, factory, output1, device, duplication, monitor, rotation,
                 hwnd]() mutable {
        std::vector<BYTE> buffer;
        bool holding = false; // the last frame, released just before the next is acquired
        bool restartAll = false;
        while (!generation->stop && !restartAll) {
            if (!duplication) {
                if (!generation->pause(DuplicationRetry::AgainSoonMs))
                    break;
                // A display change: the monitors are enumerated anew, on the GUI thread.
                if (!factory->IsCurrent()) {
                    restartAll = true;
                    break;
                }
                const HRESULT again =
                    output1->DuplicateOutput(device.Get(), duplication.GetAddressOf());
                const Step step = DuplicationRetry::whileRunning(again);
                if (step == Step::Watch) {
                    generation->setDuplicated(monitor, true);
                    generation->link->post(
                        [monitor](WindowsDesktopWatch& watch) { watch.report(monitor); });
                } else {
                    duplication.Reset();
                    restartAll = step == Step::RestartAll;
                }
                continue;
            }
            if (holding) {
                duplication->ReleaseFrame();
                holding = false;
            }
            DXGI_OUTDUPL_FRAME_INFO info{};
            ComPtr<IDXGIResource> frame;
            const HRESULT got = duplication->AcquireNextFrame(FrameWaitMs, &info, &frame);
            if (got == DXGI_ERROR_WAIT_TIMEOUT)
                continue;
            if (FAILED(got)) {
                // Access lost (a mode change, the secure desktop) or the device removed: the
                // monitor falls back on the input's reports until it is duplicated again.
                duplication.Reset();
                generation->setDuplicated(monitor, false);
                restartAll = DuplicationRetry::whileRunning(got) == Step::RestartAll;
                continue;
            }
            holding = true;
            // Only the pointer moved: nothing beneath changed.
            if (info.LastPresentTime.QuadPart == 0)
                continue;
            DuplicationRectangles rectangles(*duplication.Get(), info, buffer);
            const QRegion changed = changedIn(rectangles, monitor.size(), rotation);
            RECT frameRect{};
            if (changed.isEmpty() || !GetWindowRect(hwnd, &frameRect))
                continue;
            const QRect over =
                (changed.translated(monitor.topLeft()) & toQRect(frameRect)).boundingRect();
            if (!over.isEmpty())
                generation->link->post([over](WindowsDesktopWatch& watch) { watch.report(over); });
        }
        if (holding)
            duplication->ReleaseFrame();
        duplication.Reset();
        generation->setDuplicated(monitor, false);
        generation->link->post([generation, restartAll](WindowsDesktopWatch& watch) {
            watch.monitorEnded(generation, restartAll);
        });
    }).detach();
}

void WindowsDesktopWatch::inputThrough() {
    if (duplicates(m_window.frameGeometry()))
        return;
    report(m_window.frameGeometry());
    m_afterInputLeft = AfterInputReports;
    m_afterInput.start();
}

void WindowsDesktopWatch::report(const QRect& area) {
    if (m_changed)
        m_changed(area);
}

bool WindowsDesktopWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                            qintptr* result) {
    (void)result;
    if (eventType != "windows_generic_MSG")
        return false;
    const auto* msg = static_cast<const MSG*>(message);
    if (msg->hwnd != static_cast<HWND>(m_hwnd))
        return false;
    // DuplicationRetry::after: every monitor anew.
    if (msg->message == WM_DISPLAYCHANGE ||
        (msg->message == WM_WTSSESSION_CHANGE && msg->wParam == WTS_SESSION_UNLOCK))
        restartSoon();
    return false;
}

bool WindowsDesktopWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QRect now = m_window.frameGeometry();
        if (now != m_frame) {
            report(m_frame);
            report(now);
            m_frame = now;
        }
    }
    return QObject::eventFilter(watched, event);
}
