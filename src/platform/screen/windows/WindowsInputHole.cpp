// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/windows/WindowsInputHole.h"

#include "platform/screen/windows/HookWatchdog.h"

#include <future>
#include <QMetaObject>

#include <windows.h>

// The hook's thread and what it tells the watchdog. Shared with the thread, which may
// outlive the hole when it is found held and left to end on its own.
struct WindowsInputHole::HookThread {
    std::thread thread;
    std::atomic<unsigned long> id{0};
    std::atomic<long long> lastBeatMs{0};
    std::atomic<long long> lastEventMs{0};
    std::atomic<int> lastX{0};
    std::atomic<int> lastY{0};

    HookWatchdog::Signs signs() const {
        HookWatchdog::Signs signs;
        signs.lastBeatMs = lastBeatMs.load();
        signs.lastEventMs = lastEventMs.load();
        signs.lastEventAt = QPoint(lastX.load(), lastY.load());
        return signs;
    }
};

namespace {

// The hole the hook serves. Set before the hook's first thread starts, cleared after the
// last one ended.
std::atomic<WindowsInputHole*> g_hole{nullptr};
// The hook thread's own record, on that thread.
thread_local WindowsInputHole::HookThread* t_hookThread = nullptr;

// Posted to the hook's thread: drop the hook and stop beating (tests).
constexpr UINT LoseHookMessage = WM_APP + 1;

long long nowMs() {
    return static_cast<long long>(GetTickCount64());
}

LRESULT CALLBACK onMouse(int code, WPARAM message, LPARAM data) {
    WindowsInputHole* hole = g_hole.load();
    if (code == HC_ACTION) {
        const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
        if (t_hookThread) {
            t_hookThread->lastEventMs = nowMs();
            t_hookThread->lastX = mouse->pt.x;
            t_hookThread->lastY = mouse->pt.y;
        }
        if (hole)
            hole->hookEvent(unsigned(message), QPoint(mouse->pt.x, mouse->pt.y),
                            HIWORD(mouse->mouseData));
    }
    return CallNextHookEx(nullptr, code, message, data);
}

void runHookThread(WindowsInputHole::HookThread& self, std::promise<bool>& started) {
    t_hookThread = &self;
    self.id = GetCurrentThreadId();
    // The thread's message queue exists before anyone posts to it.
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, onMouse, GetModuleHandleW(nullptr), 0);
    // The beat: a timer of this thread's message loop, so that it stops when the loop is held.
    UINT_PTR beat = SetTimer(nullptr, 0, HookWatchdog::BeatMs, nullptr);
    self.lastBeatMs = nowMs();
    const bool hooked = hook != nullptr;
    started.set_value(hooked); // `started` is gone after this
    if (hooked) {
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.message == WM_TIMER && message.hwnd == nullptr && beat != 0) {
                self.lastBeatMs = nowMs();
            } else if (message.message == LoseHookMessage && message.hwnd == nullptr) {
                UnhookWindowsHookEx(hook);
                hook = nullptr;
                KillTimer(nullptr, beat);
                beat = 0;
            } else {
                DispatchMessageW(&message);
            }
        }
    }
    if (hook)
        UnhookWindowsHookEx(hook);
    if (beat)
        KillTimer(nullptr, beat);
}

HWND handleOf(void* hwnd) {
    return static_cast<HWND>(hwnd);
}

constexpr unsigned LeftBit = 1, RightBit = 2, MiddleBit = 4, X1Bit = 8, X2Bit = 16;

unsigned xBit(unsigned xButton) {
    return xButton == XBUTTON2 ? X2Bit : X1Bit;
}

} // namespace

WindowsInputHole::WindowsInputHole(QWidget& window, const QRegion& hole)
    : m_hwnd(reinterpret_cast<void*>(window.winId())), m_hole(hole) {
    const HWND hwnd = handleOf(m_hwnd);
    m_originalExStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    m_wasLayered = (m_originalExStyle & WS_EX_LAYERED) != 0;
    if (m_wasLayered) {
        COLORREF key = 0;
        BYTE alpha = 255;
        DWORD flags = 0;
        if (GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags)) {
            m_originalColorKey = key;
            m_originalAlpha = alpha;
            m_originalLayeredFlags = flags;
        }
    } else {
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, LONG_PTR(m_originalExStyle | WS_EX_LAYERED));
    }
    // Below 255, so that a browser beneath keeps drawing (see the class's comment); its
    // occlusion check runs again on a location change.
    SetLayeredWindowAttributes(hwnd, 0, LiveAlpha, LWA_ALPHA);
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_WINDOW, CHILDID_SELF);

    WindowsInputHole* none = nullptr;
    m_ownsHook = g_hole.compare_exchange_strong(none, this);
    if (m_ownsHook) {
        installHook();
        m_watchdog.setInterval(HookWatchdog::CheckMs);
        connect(&m_watchdog, &QTimer::timeout, this, [this] { watchHook(); });
        m_watchdog.start();
    }
    decideAtPointer();
}

WindowsInputHole::~WindowsInputHole() {
    m_watchdog.stop();
    if (m_ownsHook) {
        // A working hook's thread never waits for this one, so it ends at once; one found
        // held is left to end on its own.
        endHook(m_hooked);
        g_hole.store(nullptr);
    }
    const HWND hwnd = handleOf(m_hwnd);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, LONG_PTR(m_originalExStyle));
    if (m_wasLayered) {
        SetLayeredWindowAttributes(hwnd, COLORREF(m_originalColorKey), BYTE(m_originalAlpha),
                                   DWORD(m_originalLayeredFlags));
    } else {
        // Windows asks for a repaint once WS_EX_LAYERED is taken away: the window is drawn
        // again on the screen itself.
        RedrawWindow(hwnd, nullptr, nullptr,
                     RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void WindowsInputHole::installHook() {
    auto thread = std::make_shared<HookThread>();
    POINT pointer{};
    GetCursorPos(&pointer);
    thread->lastEventMs = nowMs();
    thread->lastX = pointer.x;
    thread->lastY = pointer.y;
    std::promise<bool> started;
    std::future<bool> hooked = started.get_future();
    HookThread& self = *thread;
    thread->thread = std::thread([thread, &self, &started] { runHookThread(self, started); });
    m_hooked = hooked.get();
    m_hookThread = std::move(thread);
}

void WindowsInputHole::endHook(bool wait) {
    if (!m_hookThread)
        return;
    PostThreadMessageW(DWORD(m_hookThread->id.load()), WM_QUIT, 0, 0);
    if (m_hookThread->thread.joinable()) {
        if (wait)
            m_hookThread->thread.join();
        else
            m_hookThread->thread.detach();
    }
    m_hookThread.reset();
}

void WindowsInputHole::watchHook() {
    POINT pointer{};
    GetCursorPos(&pointer);
    if (m_hooked && m_hookThread &&
        !HookWatchdog::lost(m_hookThread->signs(), nowMs(), QPoint(pointer.x, pointer.y)))
        return;
    // Input is taken at once; the hook's thread, perhaps held, ends on its own.
    const bool wasHooked = m_hooked;
    m_hooked = false;
    applyStyle();
    endHook(false);
    if (wasHooked)
        ++m_reinstalls;
    installHook();
    decideAtPointer();
}

void WindowsInputHole::loseHookSilently() {
    if (m_hookThread)
        PostThreadMessageW(DWORD(m_hookThread->id.load()), LoseHookMessage, 0, 0);
}

unsigned long WindowsInputHole::hookThreadId() const {
    return m_hookThread ? m_hookThread->id.load() : 0;
}

void WindowsInputHole::decideAtPointer() {
    POINT pointer{};
    if (GetCursorPos(&pointer))
        pointerAt(QPoint(pointer.x, pointer.y), buttonsHeldNow() != 0);
}

void WindowsInputHole::setHole(const QRegion& hole) {
    {
        const std::lock_guard<std::mutex> locked(m_holeLock);
        m_hole = hole;
    }
    // The pointer may lie in the old hole and not in the new one (or the other way round)
    // without moving again.
    decideAtPointer();
    applyStyle();
}

QRegion WindowsInputHole::hole() const {
    const std::lock_guard<std::mutex> locked(m_holeLock);
    return m_hole;
}

bool WindowsInputHole::buttonsHeldAfter(unsigned message, unsigned xButton, unsigned heldBefore) {
    unsigned held = heldBefore;
    switch (message) {
    case WM_LBUTTONDOWN:
        held |= LeftBit;
        break;
    case WM_RBUTTONDOWN:
        held |= RightBit;
        break;
    case WM_MBUTTONDOWN:
        held |= MiddleBit;
        break;
    case WM_XBUTTONDOWN:
        held |= xBit(xButton);
        break;
    case WM_LBUTTONUP:
        held &= ~LeftBit;
        break;
    case WM_RBUTTONUP:
        held &= ~RightBit;
        break;
    case WM_MBUTTONUP:
        held &= ~MiddleBit;
        break;
    case WM_XBUTTONUP:
        held &= ~xBit(xButton);
        break;
    default:
        break;
    }
    return held != 0;
}

unsigned WindowsInputHole::buttonsHeldNow() {
    const auto down = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    unsigned held = 0;
    if (down(swapped ? VK_RBUTTON : VK_LBUTTON))
        held |= LeftBit;
    if (down(swapped ? VK_LBUTTON : VK_RBUTTON))
        held |= RightBit;
    if (down(VK_MBUTTON))
        held |= MiddleBit;
    if (down(VK_XBUTTON1))
        held |= X1Bit;
    if (down(VK_XBUTTON2))
        held |= X2Bit;
    return held;
}

void WindowsInputHole::hookEvent(unsigned message, const QPoint& screen, unsigned xButton) {
    // The system's state does not hold this event yet: it is applied on top.
    const bool held = buttonsHeldAfter(message, xButton, buttonsHeldNow());
    pointerAt(screen, held);
    const bool mapMoves = message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL ||
                          message == WM_LBUTTONUP || message == WM_RBUTTONUP ||
                          message == WM_MBUTTONUP || (message == WM_MOUSEMOVE && held);
    if (mapMoves && passing())
        QMetaObject::invokeMethod(
            this, [this] { reportInputThrough(); }, Qt::QueuedConnection);
}

void WindowsInputHole::pointerAt(const QPoint& screen, bool buttonHeld) {
    if (buttonHeld)
        return;
    // Reads the window's place without sending it a message: safe from the hook's thread.
    POINT origin{0, 0};
    ClientToScreen(handleOf(m_hwnd), &origin);
    const bool passing = hole().contains(screen - QPoint(origin.x, origin.y));
    if (m_passing.exchange(passing) != passing)
        QMetaObject::invokeMethod(
            this, [this] { applyStyle(); }, Qt::QueuedConnection);
}

void WindowsInputHole::applyStyle() {
    // Several decisions may have come since: the last one counts. Never without the hook.
    const bool passing = m_passing.load() && m_hooked;
    if (passing == m_stylePassing)
        return;
    m_stylePassing = passing;
    const HWND hwnd = handleOf(m_hwnd);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                      passing ? style | WS_EX_TRANSPARENT : style & ~LONG_PTR(WS_EX_TRANSPARENT));
}

void WindowsInputHole::reportInputThrough() {
    if (m_inputThrough)
        m_inputThrough();
}
