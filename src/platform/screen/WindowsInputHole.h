#pragma once

#include <functional>
#include <QPoint>
#include <QRect>
#include <QWidget>

// Lets the mouse and the wheel through a part of the program's top-level window to whatever
// lies beneath, on Windows. Windows passes input through a whole top-level window only (a
// layered window with WS_EX_TRANSPARENT), and a child window cannot pass it on to another
// program's window. So the window is made layered (fully opaque, it looks the same) and, while
// the pointer is over the hole, transparent for input; as soon as the pointer leaves the hole
// it takes input again. A window transparent for input gets no mouse events, so a low-level
// mouse hook (events, not polling) tells where the pointer is. While a button is held nothing
// changes: a drag begun on the map stays with the map, one begun on the toolbar with the
// toolbar. Written by hand because neither Qt nor the system has input shapes for part of a
// window on Windows.
//
// One hole at a time per process (the hook is process wide). The window's styles are given
// back as they were when the hole goes.
class WindowsInputHole {
public:
    // `hole` in the window's client coordinates (physical pixels, as Qt's window
    // coordinates are in this program).
    WindowsInputHole(QWidget& window, const QRect& hole);
    ~WindowsInputHole();
    WindowsInputHole(const WindowsInputHole&) = delete;
    WindowsInputHole& operator=(const WindowsInputHole&) = delete;

    void setHole(const QRect& hole) { m_hole = hole; }
    // Called from the hook for input that went through the hole to the window beneath: the
    // wheel, a button let go, the pointer moved with a button held.
    void setInputThrough(std::function<void()> inputThrough) {
        m_inputThrough = std::move(inputThrough);
    }
    void inputThrough() const {
        if (m_inputThrough)
            m_inputThrough();
    }
    QRect hole() const { return m_hole; }

    // The pointer at a screen point, with or without a button held: what the hook reports.
    // Makes the window transparent for input over the hole and solid elsewhere.
    void pointerAt(const QPoint& screen, bool buttonHeld);
    // Whether the window now lets input through.
    bool passing() const { return m_passing; }
    // Whether the system took the mouse hook; without it the window never lets input through.
    bool hooked() const { return m_hooked; }

private:
    void setPassing(bool passing);

    QWidget& m_window;
    QRect m_hole;
    std::function<void()> m_inputThrough;
    long long m_originalExStyle = 0;
    bool m_passing = false;
    bool m_hooked = false;
};
