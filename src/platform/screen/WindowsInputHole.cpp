/*
 * Each mouse event reaches the hook, which updates the count of held buttons, has the current hole
 * decide whether the window lets input through, and then reports input that may have moved what
 * lies beneath. The hook and the hole share file-level state, set by the constructor and cleared
 * by the destructor of the hole it points to.
 */
#include "platform/screen/WindowsInputHole.h"

#include <windows.h>

namespace {

// The hole the hook serves; the hook runs on the thread that set it (the GUI thread), from
// its message loop.
WindowsInputHole* g_hole = nullptr;
HHOOK g_hook = nullptr;
int g_buttonsHeld = 0;

LRESULT CALLBACK onMouse(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && g_hole) {
        const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            ++g_buttonsHeld;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_XBUTTONUP:
            // A button pressed before the hook was set is released at count 0; the floor keeps the
            // next press at 1.
            g_buttonsHeld = g_buttonsHeld > 0 ? g_buttonsHeld - 1 : 0;
            break;
        default:
            break;
        }
        // Taken after the count changes: with two buttons down, the first release leaves 1 and the
        // state frozen, the second gives 0 and pointerAt decides anew.
        const bool held = g_buttonsHeld > 0;
        g_hole->pointerAt(QPoint(mouse->pt.x, mouse->pt.y), held);
        const bool mapMoves = message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL ||
                              message == WM_LBUTTONUP || message == WM_RBUTTONUP ||
                              message == WM_MBUTTONUP || (message == WM_MOUSEMOVE && held);
        if (mapMoves && g_hole->passing())
            g_hole->inputThrough();
    }
    return CallNextHookEx(nullptr, code, message, data);
}

HWND handleOf(QWidget& window) {
    return reinterpret_cast<HWND>(window.winId());
}

} // namespace

WindowsInputHole::WindowsInputHole(QWidget& window, const QRect& hole)
    : m_window(window), m_hole(hole) {
    const HWND hwnd = handleOf(window);
    m_originalExStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (!(m_originalExStyle & WS_EX_LAYERED)) {
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, LONG_PTR(m_originalExStyle | WS_EX_LAYERED));
        // A window just made layered is not drawn until its attributes are set; alpha 255 keeps it
        // opaque.
        SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
    }
    if (!g_hook) {
        g_hook = SetWindowsHookExW(WH_MOUSE_LL, onMouse, GetModuleHandleW(nullptr), 0);
        g_buttonsHeld = 0;
    }
    m_hooked = g_hook != nullptr;
    g_hole = this;
    POINT pointer{};
    // The hook speaks only at the next mouse event, so the starting state comes from the pointer's
    // present place.
    if (GetCursorPos(&pointer))
        pointerAt(QPoint(pointer.x, pointer.y), false);
}

WindowsInputHole::~WindowsInputHole() {
    if (g_hole == this) {
        g_hole = nullptr;
        if (g_hook)
            UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
    SetWindowLongPtrW(handleOf(m_window), GWL_EXSTYLE, LONG_PTR(m_originalExStyle));
}

void WindowsInputHole::pointerAt(const QPoint& screen, bool buttonHeld) {
    if (buttonHeld)
        return;
    // The origin is asked for each time, so window moves need no tracking: with origin (100, 50),
    // screen point (130, 70) is tested as (30, 20).
    POINT origin{0, 0};
    ClientToScreen(handleOf(m_window), &origin);
    setPassing(m_hole.contains(screen - QPoint(origin.x, origin.y)));
}

void WindowsInputHole::setPassing(bool passing) {
    if (passing == m_passing)
        return;
    m_passing = passing;
    const HWND hwnd = handleOf(m_window);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                      passing ? style | WS_EX_TRANSPARENT : style & ~LONG_PTR(WS_EX_TRANSPARENT));
}
