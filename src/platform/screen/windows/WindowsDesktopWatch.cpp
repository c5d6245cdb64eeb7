#include "platform/screen/windows/WindowsDesktopWatch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <d3d11.h>
#include <dxgi1_2.h>
#include <windows.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

// How long a monitor's thread waits for a frame before it looks whether it should stop, and
// how often it tries to duplicate again after losing access (a mode change, the secure
// desktop).
constexpr UINT FrameWaitMs = 200;
constexpr DWORD RetryMs = 250;

QRect toQRect(const RECT& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// What a frame changed on its monitor, in the monitor's pixels.
QRegion changedIn(IDXGIOutputDuplication& duplication, const DXGI_OUTDUPL_FRAME_INFO& info,
                  const QRect& whole, std::vector<BYTE>& buffer) {
    if (info.TotalMetadataBufferSize == 0)
        return QRegion(whole);
    buffer.resize(info.TotalMetadataBufferSize);
    QRegion changed;
    UINT moveBytes = 0;
    if (FAILED(duplication.GetFrameMoveRects(
            UINT(buffer.size()), reinterpret_cast<DXGI_OUTDUPL_MOVE_RECT*>(buffer.data()),
            &moveBytes)))
        return QRegion(whole);
    const auto* moves = reinterpret_cast<const DXGI_OUTDUPL_MOVE_RECT*>(buffer.data());
    for (UINT i = 0; i < moveBytes / sizeof(DXGI_OUTDUPL_MOVE_RECT); ++i) {
        const QRect to = toQRect(moves[i].DestinationRect);
        changed += to;
        changed += QRect(QPoint(moves[i].SourcePoint.x, moves[i].SourcePoint.y), to.size());
    }
    UINT dirtyBytes = 0;
    if (FAILED(duplication.GetFrameDirtyRects(UINT(buffer.size() - moveBytes),
                                              reinterpret_cast<RECT*>(buffer.data() + moveBytes),
                                              &dirtyBytes)))
        return QRegion(whole);
    const auto* dirty = reinterpret_cast<const RECT*>(buffer.data() + moveBytes);
    for (UINT i = 0; i < dirtyBytes / sizeof(RECT); ++i)
        changed += toQRect(dirty[i]);
    return changed;
}

} // namespace

WindowsDesktopWatch::WindowsDesktopWatch(QWidget& window, std::function<void(const QRect&)> changed)
    : m_window(window), m_changed(std::move(changed)), m_frame(window.frameGeometry()) {
    window.installEventFilter(this);
    m_afterInput.setInterval(AfterInputMs);
    connect(&m_afterInput, &QTimer::timeout, this, [this] {
        if (--m_afterInputLeft <= 0)
            m_afterInput.stop();
        report(m_window.frameGeometry());
    });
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
    start();
}

WindowsDesktopWatch::~WindowsDesktopWatch() {
    stop();
}

void WindowsDesktopWatch::start() {
    m_stop = false;
    ComPtr<IDXGIFactory1> factory;
    if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory1),
                                  reinterpret_cast<void**>(factory.GetAddressOf()))))
        return;
    ComPtr<IDXGIAdapter1> adapter;
    for (UINT a = 0; factory->EnumAdapters1(a, adapter.ReleaseAndGetAddressOf()) == S_OK; ++a) {
        ComPtr<IDXGIOutput> output;
        for (UINT o = 0; adapter->EnumOutputs(o, output.ReleaseAndGetAddressOf()) == S_OK; ++o)
            watchOutput(factory.Get(), adapter.Get(), output.Get());
    }
}

void WindowsDesktopWatch::stop() {
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    const std::lock_guard<std::mutex> locked(m_duplicatedLock);
    m_duplicated = QRegion();
}

void WindowsDesktopWatch::restart() {
    m_restartPending = false;
    ++m_restarts;
    stop();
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

bool WindowsDesktopWatch::duplicating() const {
    const std::lock_guard<std::mutex> locked(m_duplicatedLock);
    return !m_duplicated.isEmpty();
}

bool WindowsDesktopWatch::duplicates(const QRect& area) const {
    const std::lock_guard<std::mutex> locked(m_duplicatedLock);
    return (QRegion(area) - m_duplicated).isEmpty();
}

void WindowsDesktopWatch::setDuplicated(const QRect& monitor, bool duplicated) {
    const std::lock_guard<std::mutex> locked(m_duplicatedLock);
    if (duplicated)
        m_duplicated += monitor;
    else
        m_duplicated -= monitor;
}

// Duplicates one monitor and starts its thread; nothing where the system refuses.
void WindowsDesktopWatch::watchOutput(void* factoryPointer, void* adapterPointer,
                                      void* outputPointer) {
    ComPtr<IDXGIFactory1> factory(static_cast<IDXGIFactory1*>(factoryPointer));
    auto* adapter = static_cast<IDXGIAdapter1*>(adapterPointer);
    auto* output = static_cast<IDXGIOutput*>(outputPointer);
    DXGI_OUTPUT_DESC description{};
    if (FAILED(output->GetDesc(&description)) || !description.AttachedToDesktop)
        return;
    ComPtr<IDXGIOutput1> output1;
    if (FAILED(output->QueryInterface(__uuidof(IDXGIOutput1),
                                      reinterpret_cast<void**>(output1.GetAddressOf()))))
        return;
    ComPtr<ID3D11Device> device;
    if (FAILED(D3D11CreateDevice(adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, nullptr, 0,
                                 D3D11_SDK_VERSION, device.GetAddressOf(), nullptr, nullptr)))
        return;
    ComPtr<IDXGIOutputDuplication> duplication;
    if (FAILED(output1->DuplicateOutput(device.Get(), duplication.GetAddressOf())))
        return;

    const QRect monitor = toQRect(description.DesktopCoordinates);
    setDuplicated(monitor, true);
    // A turned monitor's rectangles are in its unturned picture: such a monitor reports itself
    // whole on every frame.
    const bool turned = description.Rotation != DXGI_MODE_ROTATION_IDENTITY &&
                        description.Rotation != DXGI_MODE_ROTATION_UNSPECIFIED;
    const auto hwnd = reinterpret_cast<HWND>(m_window.winId());
    m_threads.emplace_back([this, factory, output1, device, duplication, monitor, turned,
                            hwnd]() mutable {
        const QRect whole(QPoint(0, 0), monitor.size());
        std::vector<BYTE> buffer;
        while (!m_stop) {
            if (!duplication) {
                Sleep(RetryMs);
                // A display change: the monitors are enumerated anew, on the GUI thread.
                if (!factory->IsCurrent()) {
                    QMetaObject::invokeMethod(
                        this, [this] { restartSoon(); }, Qt::QueuedConnection);
                    return;
                }
                const HRESULT again =
                    output1->DuplicateOutput(device.Get(), duplication.GetAddressOf());
                if (SUCCEEDED(again)) {
                    setDuplicated(monitor, true);
                    QMetaObject::invokeMethod(
                        this, [this, monitor] { report(monitor); }, Qt::QueuedConnection);
                } else if (again != E_ACCESSDENIED && again != DXGI_ERROR_SESSION_DISCONNECTED) {
                    // Not a passing refusal (the secure desktop): the device or the monitor
                    // is gone, or cannot be duplicated any longer.
                    QMetaObject::invokeMethod(
                        this, [this] { restartSoon(); }, Qt::QueuedConnection);
                    return;
                }
                continue;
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
                setDuplicated(monitor, false);
                continue;
            }
            // Only the pointer moved: nothing beneath changed.
            QRegion changed;
            if (info.LastPresentTime.QuadPart != 0)
                changed =
                    turned ? QRegion(whole) : changedIn(*duplication.Get(), info, whole, buffer);
            duplication->ReleaseFrame();
            RECT frameRect{};
            if (changed.isEmpty() || !GetWindowRect(hwnd, &frameRect))
                continue;
            const QRect over =
                (changed.translated(monitor.topLeft()) & toQRect(frameRect)).boundingRect();
            if (!over.isEmpty())
                QMetaObject::invokeMethod(
                    this, [this, over] { report(over); }, Qt::QueuedConnection);
        }
    });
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
