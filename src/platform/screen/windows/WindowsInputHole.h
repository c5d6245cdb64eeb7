// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <QObject>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <thread>

// Lets the mouse and the wheel through a part of the program's top-level window to whatever
// lies beneath, on Windows. Windows passes input through a whole top-level window only (a
// layered window with WS_EX_TRANSPARENT), and a child window cannot pass it on to another
// program's window. So the window is made layered and, while the pointer is over the hole,
// transparent for input; as soon as the pointer leaves the hole it takes input again. A
// window transparent for input gets no mouse events, so a low-level mouse hook (events, not
// polling) tells where the pointer is. While a button is held nothing changes: a drag begun
// on the map stays with the map, one begun on the toolbar with the toolbar. Written by hand
// because neither Qt nor the system has input shapes for part of a window on Windows.
//
// The layered window's alpha is 254, not 255. Chromium and Edge stop painting a window they
// find wholly covered by another visible, opaque window, and they count a layered window as
// opaque unless its alpha is below 255 (or it is transparent for input, a tool window or a
// popup); the window is usually maximised over the browser, which then would no longer draw
// the map beneath it. One step of alpha is not seen (254/255 of the window over the map).
// Their check runs again on foreground and move events, not on a change of styles, so the
// window tells of a location change once the alpha is set.
//
// The hook runs on a thread of its own with its own message loop. Windows calls a low-level
// hook through the message loop of the thread that set it, and every mouse event of the whole
// system waits for it; on the GUI thread a grab, a scale bar read or a scan would hold them
// all. Past LowLevelHooksTimeout Windows removes a hook without a word, so the hook thread
// beats and the GUI thread watches it (HookWatchdog): a hook found lost makes the window
// take input at once, and is set anew. The window is never left transparent for input
// without a working hook. The hook thread only decides and posts: the window's style is
// changed on the GUI thread (a style change sends messages to the window's thread and would
// wait for it), and input that went through is reported there.
//
// Whether a button is held is asked of the system (GetAsyncKeyState) at every event, not
// counted from presses and releases: a release the hook never sees (a UAC prompt, the lock
// screen) would otherwise keep the window in its state for good.
//
// The styles stay while it lives, whatever the hole (an empty hole lets nothing through);
// one hole at a time per process (the hook is process wide). The window's styles and layered
// attributes are given back as they were when it goes, and the window repainted, as Windows
// asks when WS_EX_LAYERED is taken away.
class WindowsInputHole : public QObject {
    Q_OBJECT
public:
    // `hole` in the window's client coordinates (physical pixels, as Qt's window
    // coordinates are in this program).
    WindowsInputHole(QWidget& window, const QRegion& hole);
    ~WindowsInputHole() override;
    WindowsInputHole(const WindowsInputHole&) = delete;
    WindowsInputHole& operator=(const WindowsInputHole&) = delete;

    // A new hole; where the pointer is now decides again whether input goes through.
    void setHole(const QRegion& hole);
    QRegion hole() const;
    // Called on the GUI thread for input that went through the hole to the window beneath:
    // the wheel, a button let go, the pointer moved with a button held.
    void setInputThrough(std::function<void()> inputThrough) {
        m_inputThrough = std::move(inputThrough);
    }

    // The pointer at a screen point, with or without a button held (what the hook reports,
    // on its thread; tests call it on theirs): decides whether the window lets input through
    // and has the GUI thread set the window's style for it.
    void pointerAt(const QPoint& screen, bool buttonHeld);
    // What the last pointerAt decided.
    bool passing() const { return m_passing.load(); }
    // Whether the window's style now lets input through (set on the GUI thread).
    bool stylePassing() const { return m_stylePassing; }
    // Whether the system took the mouse hook and it is not found lost; without it the window
    // never lets input through.
    bool hooked() const { return m_hooked; }
    // The hook's thread, for tests: it must not be the GUI thread.
    unsigned long hookThreadId() const;
    // How often the hook was found lost and set anew.
    int reinstalls() const { return m_reinstalls; }
    // The layered window's alpha while it lives.
    static constexpr unsigned char LiveAlpha = 254;
    // For tests: the hook goes as Windows removes one, without a word, and its thread stops
    // beating as a held thread does.
    void loseHookSilently();

    // Whether a mouse button is held once the hook's event `message` (WM_LBUTTONDOWN ...) has
    // taken effect, given the buttons the system says are held before it: `heldBefore` bits
    // 0 to 4 for the logical left, right, middle, first and second extra button; `xButton` is
    // XBUTTON1 or XBUTTON2 for the extra buttons' messages.
    static bool buttonsHeldAfter(unsigned message, unsigned xButton, unsigned heldBefore);
    // The logical buttons held now, as buttonsHeldAfter takes them (physical buttons as
    // GetAsyncKeyState reports them, swapped where the user swapped them).
    static unsigned buttonsHeldNow();

    // Called by the hook, on its thread.
    void hookEvent(unsigned message, const QPoint& screen, unsigned xButton);

    struct HookThread;

private:
    void applyStyle();
    void reportInputThrough();
    void installHook();
    void endHook(bool wait);
    void watchHook();
    void decideAtPointer();

    void* m_hwnd; // HWND
    mutable std::mutex m_holeLock;
    QRegion m_hole;
    std::function<void()> m_inputThrough;
    long long m_originalExStyle = 0;
    bool m_wasLayered = false;
    unsigned long m_originalColorKey = 0;
    unsigned char m_originalAlpha = 255;
    unsigned long m_originalLayeredFlags = 0;
    std::atomic<bool> m_passing{false};
    bool m_stylePassing = false;
    bool m_hooked = false;
    bool m_ownsHook = false; // this hole serves the process-wide hook
    std::shared_ptr<HookThread> m_hookThread;
    QTimer m_watchdog;
    int m_reinstalls = 0;
};
