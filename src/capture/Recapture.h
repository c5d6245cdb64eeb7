// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/CapturePlan.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QTimer>

class CaptureImage;
class ScreenSource;
class QWidget;

// The screen grab and when it is taken. A grab copies the screen beneath the capture view
// into the capture image: read beneath the window where the screen source can (the window
// stays on the screen), otherwise with the window hidden for the copy. It is taken on "Neem
// screenshot" and, unless the window keeps itself maximised (automaximize), RecaptureDelayMs
// after the window was last moved or resized: the recapture. The heartbeat (HeartbeatMs)
// notices moves.
//
// What follows a grab or a beat in other subsystems is told by signals. They are meant for
// direct connections, which run in line: an error a connected slot raises ends the step (the
// slots connected after it, the heartbeat's rearming), as an error of the grab itself does.
class Recapture : public QObject {
    Q_OBJECT
public:
    // window is the top-level window, view the capture view in it: the screen source finds
    // them on the screen.
    Recapture(QWidget& window, QWidget& view, ScreenSource& screen, CaptureImage& image);

    bool autoMaximize() const { return m_autoMaximize; }
    void setAutoMaximize(bool on) { m_autoMaximize = on; }

    // No grab has been taken yet.
    bool notCaptured() const { return m_notCaptured; }
    void setNotCaptured(bool notCaptured) { m_notCaptured = notCaptured; }

    // The window's position as the last heartbeat saw it.
    QPoint lastPosition() const { return m_lastPosition; }
    void rememberPosition();

    // The capture view's area on the screen.
    QRect captureRect() const;

    // One whole grab. The window stays on the screen where the screen source can read beneath
    // it; otherwise it is hidden for the copy, and never left hidden, also when the grab fails.
    void takeScreenshot();

    // A grab read beneath the window only, for following the map live; the window is never
    // hidden. Failed where the screen source cannot read beneath and while another grab
    // runs. Same where it reads the same area as the last grab and every pixel is as it was:
    // then the picture is left alone (no repaint) and grabTaken is not told, so that a change
    // reported for the window's own repaint brings no work.
    enum class BeneathGrab { Taken, Same, Failed };
    BeneathGrab takeGrabBeneath();
    // Whether a grab is under way (one that waits for the desktop runs the event loop).
    bool grabbing() const { return m_grabbing; }

    // The window moved, was resized or the mouse was released on it: the recapture waits
    // its whole delay anew (nothing with automaximize).
    void windowChanged();
    void recaptureDue();
    void heartbeat();
    void startHeartbeat();

    // The recapture's delay and the heartbeat, single-shot (see TimerIntervals.h).
    QTimer& recaptureDelay() { return m_recaptureDelay; }
    QTimer& heartbeatTimer() { return m_heartbeat; }

    // Whether a grab taken with the window hidden keeps what it saw of the whole primary
    // screen, for screenAround.
    void setKeepScreen(bool keep) { m_keepScreen = keep; }

    // The primary screen without the program's window, once per grab: read beneath the
    // window where the screen source can (ScreenSource::grabAround: bare parts may be white),
    // else what the last grab kept of it (setKeepScreen) and then lets go of; a null image
    // where neither can be had.
    QImage screenAround();

    // How long the window was off the screen during the last grab; 0 when it stayed.
    qint64 lastHiddenMs() const { return m_lastHiddenMs; }

    static constexpr int MaxMaximizeWaitMs = 1000;

signals:
    // The recapture fell due; its grab follows once this is told.
    void aboutToRecapture();
    // After every grab: the picture holds it (and the maximised window is maximised again).
    void grabTaken();
    // At the end of every beat, before the next is armed.
    void beat();

private:
    QPoint maximizedViewOrigin();
    CapturePlan currentPlan();
    void finish(const CapturePlan& plan, QImage screen);
    // The finished grab of a screen area becomes the picture; grabTaken is told.
    void keepGrab(const QRect& area, const QImage& grab);
    QImage grabHidden(const QRect& area);

    QWidget& m_window;
    QWidget& m_view;
    ScreenSource& m_screen;
    CaptureImage& m_image;
    QTimer m_recaptureDelay;
    QTimer m_heartbeat;
    bool m_autoMaximize = false;
    bool m_notCaptured = false;
    bool m_grabbing = false;
    QPoint m_lastPosition;
    qint64 m_lastHiddenMs = 0;
    bool m_keepScreen = false;
    bool m_lastGrabHidden = false;
    QRect m_lastGrabArea; // the screen area the picture was grabbed from
    QImage m_keptScreen;
};
