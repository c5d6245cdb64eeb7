// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/windows/WindowsScreenSource.h"

#include "platform/Exceptions.h"
#include "platform/screen/ScreenCanvas.h"
#include "platform/screen/windows/WindowsCaptureExclusion.h"
#include "platform/screen/windows/WindowsDesktopWatch.h"
#include "platform/screen/windows/WindowsInputHole.h"

#include <cstdlib>
#include <cstring>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <windows.h>

#include <dwmapi.h>

namespace {

// Whether the copy asks for the layered windows too (CAPTUREBLT): tooltips and menus as the
// user sees them. The live grab does not ask: with it the system hides the pointer for every
// copy, which flickers at the live rate. Since Windows 8 a plain copy holds layered windows
// all the same, so the program's own windows are kept out of it while following
// (WindowsCaptureExclusion), not by this flag.
enum class Layered { Taken, Left };

// Copies `part` of the screen (physical pixels) into `target` at `at`. False when the
// screen cannot be read.
bool copyScreen(const QRect& part, QImage& target, const QPoint& at, Layered layered) {
    HDC screen = GetDC(nullptr);
    if (!screen)
        return false;
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = part.width();
    info.bmiHeader.biHeight = -part.height(); // top-down rows, as QImage has them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = memory && bitmap && bits;
    if (ok) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        const DWORD operation = layered == Layered::Taken ? SRCCOPY | CAPTUREBLT : SRCCOPY;
        ok = BitBlt(memory, 0, 0, part.width(), part.height(), screen, part.x(), part.y(),
                    operation) != 0;
        GdiFlush();
        if (ok) {
            // A DIB's 32-bit pixels are blue, green, red, unused: QImage's RGB32 order.
            const QImage copied(static_cast<const uchar*>(bits), part.width(), part.height(),
                                part.width() * 4, QImage::Format_RGB32);
            for (int y = 0; y < part.height(); ++y)
                std::memcpy(target.scanLine(at.y() + y) + at.x() * 4, copied.constScanLine(y),
                            size_t(part.width()) * 4);
        }
        SelectObject(memory, previous);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

QImage grabOnce(const QRect& area, Layered layered = Layered::Taken) {
    QImage result = grabScreensOntoWhite(
        area, [layered](QScreen&, const QRect& part, QImage& canvas, const QPoint& at) {
            return copyScreen(part, canvas, at, layered);
        });
    if (result.isNull())
        throw EScreenGrabError(
            QStringLiteral("The screen cannot be read (error %1)").arg(GetLastError()));
    return result;
}

// Windows 10 version 2004 (build 19041) and later keep a window out of screen copies; before,
// the same affinity blacks the window out in them instead, so the build is asked first. The
// version comes from RtlGetVersion: GetVersionEx answers what the manifest allows.
bool systemExcludesFromCapture() {
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!rtlGetVersion || rtlGetVersion(&version) != 0)
        return false;
    if (version.dwMajorVersion < 10 ||
        (version.dwMajorVersion == 10 && version.dwMinorVersion == 0 &&
         version.dwBuildNumber < 19041))
        return false;
    // The system may still refuse (some remote sessions do): ask on a window of our own.
    const HWND probe = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1,
                                       nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!probe)
        return false;
    DWORD affinity = WDA_NONE;
    const bool excludes = SetWindowDisplayAffinity(probe, WDA_EXCLUDEFROMCAPTURE) &&
                          GetWindowDisplayAffinity(probe, &affinity) &&
                          affinity == WDA_EXCLUDEFROMCAPTURE;
    DestroyWindow(probe);
    return excludes;
}

// Where the window's own pixels are looked for after hiding: small squares at the middle and
// towards the corners of its client area, on the screen.
std::vector<QRect> ownPixelSquares(const QRect& client) {
    constexpr int Side = 8;
    std::vector<QRect> squares;
    if (client.width() < 4 * Side || client.height() < 4 * Side)
        return squares;
    const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
    const int left = client.left() + client.width() / 5;
    const int right = client.right() - client.width() / 5;
    const int top = client.top() + client.height() / 5;
    const int bottom = client.bottom() - client.height() / 5;
    for (const QPoint& at : {client.center(), QPoint(left, top), QPoint(right, top),
                             QPoint(left, bottom), QPoint(right, bottom)}) {
        const QRect square(at - QPoint(Side / 2, Side / 2), QSize(Side, Side));
        if (screens.contains(square))
            squares.push_back(square);
    }
    return squares;
}

} // namespace

WindowsScreenSource::WindowsScreenSource() = default;
WindowsScreenSource::~WindowsScreenSource() = default;

ScreenSource::LiveSupport WindowsScreenSource::liveSupport() const {
    static const bool excludes = systemExcludesFromCapture();
    return excludes && !m_check.failed() ? LiveSupport::Available : LiveSupport::CannotExclude;
}

bool WindowsScreenSource::showsOwnPixels(const QImage& screen, const QImage& own) {
    if (screen.size() != own.size() || screen.isNull())
        return false;
    const QImage a = screen.convertToFormat(QImage::Format_RGB32);
    const QImage b = own.convertToFormat(QImage::Format_RGB32);
    qint64 same = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            same += std::abs(qRed(p[x]) - qRed(q[x])) <= OwnPixelsTolerance &&
                    std::abs(qGreen(p[x]) - qGreen(q[x])) <= OwnPixelsTolerance &&
                    std::abs(qBlue(p[x]) - qBlue(q[x])) <= OwnPixelsTolerance;
    }
    return same * 100 >= qint64(a.width()) * a.height() * OwnPixelsPercent;
}

bool WindowsScreenSource::exclusionHolds(QWidget& window, const QRegion& hole) {
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    DWORD affinity = WDA_NONE;
    if (!GetWindowDisplayAffinity(hwnd, &affinity) || affinity != WDA_EXCLUDEFROMCAPTURE)
        return false;
    // The part of the window that is not the hole (the toolbar): the view shows what lies
    // beneath it, the rest only the window itself.
    const QRect beside = (QRegion(window.rect()) - QRegion(hole.boundingRect())).boundingRect();
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const QRect onScreen =
        beside.translated(origin.x, origin.y) & QGuiApplication::primaryScreen()->virtualGeometry();
    if (onScreen.width() < 8 || onScreen.height() < 8)
        return true; // nothing to tell by
    DwmFlush();      // the affinity holds from the next composed frame
    QImage screen;
    try {
        screen = grabOnce(onScreen, Layered::Left);
    } catch (const EScreenGrabError&) {
        return true;
    }
    const QImage own = window.grab(onScreen.translated(-origin.x, -origin.y)).toImage();
    return !showsOwnPixels(screen, own);
}

void WindowsScreenSource::beginLive(QWidget& window) {
    if (m_live)
        return;
    m_live = true;
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    // The styles first (layered, alpha below opaque), then the exclusion on the window as it
    // will stay: a layered window can lose it.
    m_hole = std::make_unique<WindowsInputHole>(window, QRegion());
    m_hole->setInputThrough([this] {
        if (m_watch)
            m_watch->inputThrough();
    });
    if (!m_check.failed()) {
        m_exclusion = std::make_unique<WindowsCaptureExclusion>();
        m_exclusion->exclude(hwnd);
    }
    // Where the system refuses, grabs beneath fail and following ends with a word.
    m_check.started(m_exclusion && WindowsCaptureExclusion::excluded(hwnd));
    // Another monitor or another DPI: the system may treat the window anew.
    m_liveConnections = std::make_unique<QObject>();
    const auto checkAgain = [this] { m_check.displayChanged(); };
    if (QWindow* handle = window.windowHandle())
        QObject::connect(handle, &QWindow::screenChanged, m_liveConnections.get(), checkAgain);
    for (QScreen* screen : QGuiApplication::screens()) {
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, m_liveConnections.get(),
                         checkAgain);
        QObject::connect(screen, &QScreen::geometryChanged, m_liveConnections.get(), checkAgain);
    }
    // Straight to the system: Qt would set the window's extended styles anew for a changed
    // flag, and drop the layered style the hole needs.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WindowsScreenSource::endLive(QWidget& window) {
    if (!m_live)
        return;
    m_live = false;
    m_liveConnections.reset();
    m_exclusion.reset();
    m_check.ended();
    m_hole.reset();
    SetWindowPos(reinterpret_cast<HWND>(window.winId()), HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WindowsScreenSource::setInputHole(QWidget& window, const QRegion& hole) {
    if (!window.windowHandle())
        return;
    if (hole.isEmpty() && !m_watch) {
        endLive(window);
        return;
    }
    beginLive(window);
    // Only the hole changes (a pick or a measurement empties it): the window's styles stay.
    m_check.holeChanged(m_hole->hole().isEmpty(), hole.isEmpty());
    m_hole->setHole(hole);
}

void WindowsScreenSource::watchBeneath(QWidget& window,
                                       const std::function<void(const QRect&)>& changed) {
    m_watch.reset();
    if (changed && window.windowHandle()) {
        beginLive(window);
        m_watch = std::make_unique<WindowsDesktopWatch>(window, changed);
    } else if (!m_hole || m_hole->hole().isEmpty()) {
        endLive(window);
    }
}

void WindowsScreenSource::checkExclusion(QWidget& window) {
    // Not on the screen yet: nothing to tell by, and no grab beneath.
    QWindow* handle = window.windowHandle();
    if (!m_check.runsNow(handle && handle->isExposed()))
        return;
    // Painted now and on the screen: a window not yet painted would look like one missing
    // from the grab.
    window.repaint();
    GdiFlush();
    ++m_exclusionChecks;
    const bool holds = exclusionHolds(window, m_hole ? m_hole->hole() : QRegion());
    m_check.looked(holds);
    if (!holds)
        SetWindowDisplayAffinity(reinterpret_cast<HWND>(window.winId()), WDA_NONE);
}

QImage WindowsScreenSource::grabBeneath(QWidget& window, const QRect& area) {
    if (m_check.due())
        checkExclusion(window);
    if (!m_check.grabAllowed())
        return {};
    try {
        return grabOnce(area, Layered::Left);
    } catch (const EScreenGrabError&) {
        return {};
    }
}

void WindowsScreenSource::hideWindow(QWidget& window) {
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    // No fade-out: the window is gone from the next composed frame.
    const BOOL noTransitions = TRUE;
    DwmSetWindowAttribute(hwnd, DWMWA_TRANSITIONS_FORCEDISABLED, &noTransitions,
                          sizeof noTransitions);
    // A few of the window's own pixels as the screen shows them now (none where the window is
    // kept out of the copies: then no grab holds it anyway).
    std::vector<QRect> squares;
    std::vector<QImage> own;
    if (!m_check.excluded()) {
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        const QRect client(QPoint(origin.x, origin.y), window.size());
        for (const QRect& square : ownPixelSquares(client)) {
            try {
                own.push_back(grabOnce(square, Layered::Left));
                squares.push_back(square);
            } catch (const EScreenGrabError&) {
                // that square tells nothing
            }
        }
    }
    window.hide();
    GdiFlush();

    BOOL composed = FALSE;
    if (SUCCEEDED(DwmIsCompositionEnabled(&composed)) && composed && SUCCEEDED(DwmFlush())) {
        m_waitForStable = false;
        waitUntilGone(squares, own);
        return;
    }
    // Without composition the uncovered windows repaint on their own threads: give them a
    // moment, and let the grab wait until the picture stops changing.
    QThread::msleep(UncomposedSettleMs);
    m_waitForStable = true;
    waitUntilGone(squares, own);
}

void WindowsScreenSource::waitUntilGone(const std::vector<QRect>& squares,
                                        const std::vector<QImage>& own) {
    if (squares.empty())
        return;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        for (size_t i = 0; i < squares.size(); ++i) {
            try {
                if (grabOnce(squares[i], Layered::Left) != own[i])
                    return;
            } catch (const EScreenGrabError&) {
                return;
            }
        }
        // The same pixels beneath as the window's own, or the window still composed.
        if (waited.elapsed() >= MaxGoneWaitMs)
            return;
        if (FAILED(DwmFlush()))
            QThread::msleep(StableCheckMs);
    }
}

QImage WindowsScreenSource::grab(const QRect& area) {
    QImage previous = grabOnce(area);
    if (!m_waitForStable)
        return previous;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < MaxStableWaitMs) {
        QThread::msleep(StableCheckMs);
        QImage next = grabOnce(area);
        if (next == previous)
            return next;
        previous = std::move(next);
    }
    return previous;
}
