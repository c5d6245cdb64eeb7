// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/windows/WindowsCaptureExclusion.h"

#include <algorithm>
#include <atomic>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <windows.h>

namespace {

std::atomic<WindowsCaptureExclusion*> g_exclusion{nullptr};

// Called from the GUI thread's message loop (out of context), for every window of the
// process the system shows.
void CALLBACK onShown(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                      DWORD) {
    WindowsCaptureExclusion* exclusion = g_exclusion.load();
    if (exclusion && event == EVENT_OBJECT_SHOW && object == OBJID_WINDOW &&
        child == CHILDID_SELF && hwnd)
        exclusion->exclude(hwnd);
}

BOOL CALLBACK onListed(HWND hwnd, LPARAM exclusion) {
    if (IsWindowVisible(hwnd))
        reinterpret_cast<WindowsCaptureExclusion*>(exclusion)->exclude(hwnd);
    return TRUE;
}

} // namespace

WindowsCaptureExclusion::WindowsCaptureExclusion() {
    WindowsCaptureExclusion* none = nullptr;
    g_exclusion.compare_exchange_strong(none, this);
    qApp->installEventFilter(this);
    m_showHook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr, onShown,
                                 GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    EnumThreadWindows(GetCurrentThreadId(), onListed, reinterpret_cast<LPARAM>(this));
}

WindowsCaptureExclusion::~WindowsCaptureExclusion() {
    if (m_showHook)
        UnhookWinEvent(static_cast<HWINEVENTHOOK>(m_showHook));
    qApp->removeEventFilter(this);
    WindowsCaptureExclusion* self = this;
    g_exclusion.compare_exchange_strong(self, nullptr);
    for (void* window : m_windows) {
        const auto hwnd = static_cast<HWND>(window);
        if (IsWindow(hwnd))
            SetWindowDisplayAffinity(hwnd, WDA_NONE);
    }
}

void WindowsCaptureExclusion::exclude(void* window) {
    const auto hwnd = static_cast<HWND>(window);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId() || GetAncestor(hwnd, GA_ROOT) != hwnd)
        return;
    if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
        m_windows.push_back(window);
    if (!excluded(window))
        SetWindowDisplayAffinity(hwnd, WDA_EXCLUDEFROMCAPTURE);
}

bool WindowsCaptureExclusion::excluded(void* window) {
    DWORD affinity = WDA_NONE;
    return GetWindowDisplayAffinity(static_cast<HWND>(window), &affinity) &&
           affinity == WDA_EXCLUDEFROMCAPTURE;
}

bool WindowsCaptureExclusion::eventFilter(QObject* watched, QEvent* event) {
    // Sent before the system shows the window: the window exists by then, hidden.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow())
            exclude(reinterpret_cast<void*>(widget->winId()));
    }
    return QObject::eventFilter(watched, event);
}
