/*
 * Tells a callback where the screen may have changed beneath a window. Each duplicated monitor has
 * a thread that waits for frames, cuts their changes to the window's frame and queues a report to
 * the object's own thread, so the callback does not run on the monitor threads. Moves and resizes
 * of the window come in through an event filter. Where no monitor could be duplicated,
 * inputThrough reports at once and then on a timer. The window is held by reference and has to
 * outlive this object.
 */
#include "platform/screen/WindowsDesktopWatch.h"

#include <QEvent>
#include <QRegion>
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

// A RECT's right and bottom lie just outside it, while QRect's corners are inclusive: left 0 and
// right 1920 give a last column of 1919 and a width of 1920.
QRect toQRect(const RECT& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// What a frame changed on its monitor, in the monitor's pixels.
QRegion changedIn(IDXGIOutputDuplication& duplication, const DXGI_OUTDUPL_FRAME_INFO& info,
                  const QRect& whole, std::vector<BYTE>& buffer) {
    // Without metadata the frame does not say what changed, so the whole monitor counts, as it
    // does when either query below fails.
    if (info.TotalMetadataBufferSize == 0)
        return QRegion(whole);
    // The size covers move and dirty rectangles together: the moves go to the front of the buffer
    // and the dirty ones right behind them, at moveBytes.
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
        // The place the pixels came from is counted as well as the place they went to.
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

// Tries every output of every adapter. If the factory cannot be created or no output can be
// duplicated, the object still works through the event filter and the timer.
WindowsDesktopWatch::WindowsDesktopWatch(QWidget& window, std::function<void(const QRect&)> changed)
    : m_window(window), m_changed(std::move(changed)), m_frame(window.frameGeometry()) {
    window.installEventFilter(this);
    m_afterInput.setInterval(AfterInputMs);
    connect(&m_afterInput, &QTimer::timeout, this, [this] {
        // With 3 left, three timeouts report, and the third stops the timer before its report.
        if (--m_afterInputLeft <= 0)
            m_afterInput.stop();
        report(m_window.frameGeometry());
    });
    ComPtr<IDXGIFactory1> factory;
    if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory1),
                                  reinterpret_cast<void**>(factory.GetAddressOf()))))
        return;
    ComPtr<IDXGIAdapter1> adapter;
    for (UINT a = 0; factory->EnumAdapters1(a, adapter.ReleaseAndGetAddressOf()) == S_OK; ++a) {
        ComPtr<IDXGIOutput> output;
        for (UINT o = 0; adapter->EnumOutputs(o, output.ReleaseAndGetAddressOf()) == S_OK; ++o)
            watchOutput(adapter.Get(), output.Get());
    }
}

// The threads use this object's members, so they are joined before those go. Each looks at m_stop
// again after its frame wait or retry sleep, so this can block for about a quarter of a second.
WindowsDesktopWatch::~WindowsDesktopWatch() {
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
}

// Duplicates one monitor and starts its thread; nothing where the system refuses.
void WindowsDesktopWatch::watchOutput(void* adapterPointer, void* outputPointer) {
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
    // Direct3D demands the UNKNOWN driver type when an adapter is passed, and duplication needs a
    // device made on the adapter the output belongs to.
    if (FAILED(D3D11CreateDevice(adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, nullptr, 0,
                                 D3D11_SDK_VERSION, device.GetAddressOf(), nullptr, nullptr)))
        return;
    ComPtr<IDXGIOutputDuplication> duplication;
    if (FAILED(output1->DuplicateOutput(device.Get(), duplication.GetAddressOf())))
        return;
    // From here on inputThrough leaves the reporting to the threads.
    m_duplicating = true;

    const QRect monitor = toQRect(description.DesktopCoordinates);
    // A turned monitor's rectangles are in its unturned picture: such a monitor reports itself
    // whole on every frame.
    const bool turned = description.Rotation != DXGI_MODE_ROTATION_IDENTITY &&
                        description.Rotation != DXGI_MODE_ROTATION_UNSPECIFIED;
    // The handle is fetched here because a widget must not be used outside the GUI thread; the
    // thread then works with the handle alone.
    const auto hwnd = reinterpret_cast<HWND>(m_window.winId());
    // The captured ComPtr copies keep the COM objects alive after this method returns, and mutable
    // lets the thread reset and refill its duplication.
    m_threads.emplace_back([this, output1, device, duplication, monitor, turned, hwnd]() mutable {
        const QRect whole(QPoint(0, 0), monitor.size());
        std::vector<BYTE> buffer;
        while (!m_stop) {
            if (!duplication) {
                Sleep(RetryMs);
                // Changes made while access was lost went unseen, so the monitor is reported whole
                // once duplication works again.
                if (SUCCEEDED(output1->DuplicateOutput(device.Get(), duplication.GetAddressOf())))
                    QMetaObject::invokeMethod(
                        this, [this, monitor] { report(monitor); }, Qt::QueuedConnection);
                continue;
            }
            DXGI_OUTDUPL_FRAME_INFO info{};
            ComPtr<IDXGIResource> frame;
            const HRESULT got = duplication->AcquireNextFrame(FrameWaitMs, &info, &frame);
            if (got == DXGI_ERROR_WAIT_TIMEOUT)
                continue;
            if (FAILED(got)) {
                duplication.Reset(); // access lost: duplicate again
                continue;
            }
            // Only the pointer moved: nothing beneath changed.
            QRegion changed;
            if (info.LastPresentTime.QuadPart != 0)
                changed =
                    turned ? QRegion(whole) : changedIn(*duplication.Get(), info, whole, buffer);
            // The rectangles can only be queried while the frame is held, and the frame has to be
            // released before the next one is acquired, so this stands between the two.
            duplication->ReleaseFrame();
            RECT frameRect{};
            if (changed.isEmpty() || !GetWindowRect(hwnd, &frameRect))
                continue;
            // Changes are in monitor pixels: on a monitor starting at x 1920, x 100 becomes 2020
            // on the desktop. Several changed pieces become one bounding rectangle, which can
            // include unchanged pixels.
            const QRect over =
                (changed.translated(monitor.topLeft()) & toQRect(frameRect)).boundingRect();
            if (!over.isEmpty())
                QMetaObject::invokeMethod(
                    this, [this, over] { report(over); }, Qt::QueuedConnection);
        }
    });
}

// Without duplication nothing signals a change, so input passed to what lies beneath is taken as a
// sign of one. Another call during the timed reports starts the count and the interval anew.
void WindowsDesktopWatch::inputThrough() {
    if (m_duplicating)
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
        // Both the area the window left and the one it now covers are reported; an event that
        // leaves the frame as it was reports nothing.
        if (now != m_frame) {
            report(m_frame);
            report(now);
            m_frame = now;
        }
    }
    // The base class returns false, so the window still gets the event.
    return QObject::eventFilter(watched, event);
}
