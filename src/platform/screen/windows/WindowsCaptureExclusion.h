// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <vector>

// Keeps every top-level window of the program out of the screen copies while it follows live
// (SetWindowDisplayAffinity with WDA_EXCLUDEFROMCAPTURE), not only its main window: since
// Windows 8 a plain screen copy (SRCCOPY) holds layered windows too, so a tooltip, a message
// box, the file dialog or the hand measure's question would come into the live picture and
// be scanned as map. Each is a top-level window of its own, made when it is first shown.
//
// One seam, `exclude`, that every window goes through: the windows already shown when
// following starts (the thread's windows listed), every top-level widget as it is shown
// (QEvent::Show comes before the system shows it, so no frame holds it), and every window
// of the process the system shows (EVENT_OBJECT_SHOW: the native file dialog and anything
// else Qt does not make). Given back (WDA_NONE) when following ends. One at a time per
// process.
class WindowsCaptureExclusion : public QObject {
    Q_OBJECT
public:
    WindowsCaptureExclusion();
    ~WindowsCaptureExclusion() override;
    WindowsCaptureExclusion(const WindowsCaptureExclusion&) = delete;
    WindowsCaptureExclusion& operator=(const WindowsCaptureExclusion&) = delete;

    // Keeps the top-level window `window` (HWND) out of the screen copies; child windows and
    // windows of other processes are left alone.
    void exclude(void* window);
    // Whether the system keeps `window` out of its copies now.
    static bool excluded(void* window);
    // Every window that came through `exclude`, in order (for tests).
    const std::vector<void*>& windows() const { return m_windows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<void*> m_windows;
    void* m_showHook = nullptr; // HWINEVENTHOOK
};
