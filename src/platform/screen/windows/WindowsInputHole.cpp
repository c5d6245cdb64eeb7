#include "platform/screen/windows/WindowsInputHole.h"

#include <future>
#include <QMetaObject>

#include <windows.h>

namespace {

// The hole the hook serves. Set before the hook's thread starts, cleared after it ended.
std::atomic<WindowsInputHole*> g_hole{nullptr};

LRESULT CALLBACK onMouse(int code, WPARAM message, LPARAM data) {
    WindowsInputHole* hole = g_hole.load();
    if (code == HC_ACTION && hole) {
        const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
        hole->hookEvent(unsigned(message), QPoint(mouse->pt.x, mouse->pt.y),
                        HIWORD(mouse->mouseData));
    }
    return CallNextHookEx(nullptr, code, message, data);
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
    if (!(m_originalExStyle & WS_EX_LAYERED)) {
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, LONG_PTR(m_originalExStyle | WS_EX_LAYERED));
        SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
    }
    WindowsInputHole* none = nullptr;
    if (g_hole.compare_exchange_strong(none, this)) {
        std::promise<bool> started;
        std::future<bool> hooked = started.get_future();
        m_hookThread = std::thread([this, &started] { runHookThread(&started); });
        m_hooked = hooked.get();
    }
    POINT pointer{};
    if (GetCursorPos(&pointer))
        pointerAt(QPoint(pointer.x, pointer.y), buttonsHeldNow() != 0);
}

WindowsInputHole::~WindowsInputHole() {
    if (m_hookThread.joinable()) {
        // The hook's thread never waits for this one, so it ends at once.
        PostThreadMessageW(DWORD(m_hookThreadId), WM_QUIT, 0, 0);
        m_hookThread.join();
        g_hole.store(nullptr);
    }
    SetWindowLongPtrW(handleOf(m_hwnd), GWL_EXSTYLE, LONG_PTR(m_originalExStyle));
}

void WindowsInputHole::runHookThread(std::promise<bool>* started) {
    m_hookThreadId = GetCurrentThreadId();
    // The thread's message queue exists before anyone posts to it.
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    const HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, onMouse, GetModuleHandleW(nullptr), 0);
    started->set_value(hook != nullptr);
    if (!hook)
        return;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    UnhookWindowsHookEx(hook);
}

void WindowsInputHole::setHole(const QRegion& hole) {
    const std::lock_guard<std::mutex> locked(m_holeLock);
    m_hole = hole;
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
    // Several decisions may have come since: the last one counts.
    const bool passing = m_passing.load();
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
