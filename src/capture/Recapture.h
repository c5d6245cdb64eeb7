#pragma once

#include "capture/CapturePlan.h"

#include <QImage>
#include <QRect>

class CaptureView;
class MapCalibration;
class ScreenSource;
class SlotStore;
class Timer;
class QWidget;

// The screen grab and when it is taken. A grab hides the window, copies the screen beneath
// the capture view into it and shows the window again. It is taken on "Neem screenshot" and,
// unless the window keeps itself maximised (automaximize), 500 ms after the window was last
// moved or resized: the recapture. The 200 ms heartbeat notices moves and shows the map state.
class Recapture {
public:
    struct Controls {
        QWidget* window;
        CaptureView* view;     // the capture view
        Timer* recaptureDelay; // 500 ms after the last move or resize
        Timer* heartbeat;      // 200 ms
    };
    Recapture(const Controls& controls, ScreenSource& screen, MapCalibration& calibration,
              SlotStore& slotStore);

    bool autoMaximize() const { return m_autoMaximize; }
    void setAutoMaximize(bool on) { m_autoMaximize = on; }

    // No grab has been taken yet.
    bool notCaptured() const { return m_notCaptured; }
    void setNotCaptured(bool notCaptured) { m_notCaptured = notCaptured; }

    // The window's position as the last heartbeat saw it.
    QPoint lastPosition() const { return {m_lastLeft, m_lastTop}; }
    void rememberPosition();

    // The capture view's area on the screen.
    QRect captureRect() const;

    // One whole grab. The window stays on the screen where the screen source can read beneath
    // it; otherwise it is hidden for the copy, and never left hidden, also when the grab fails.
    void takeScreenshot();

    // The window moved, was resized or the mouse was released on it: the recapture waits
    // 500 ms anew (nothing with automaximize).
    void windowChanged();
    void recaptureDue();
    void heartbeat();
    void startHeartbeat();

    // How long the window was off the screen during the last grab; 0 when it stayed.
    qint64 lastHiddenMs() const { return m_lastHiddenMs; }

    static constexpr int MaxMaximizeWaitMs = 1000;

private:
    QPoint maximizedViewOrigin();
    QImage grabHidden(const QRect& area);

    Controls m_c;
    ScreenSource& m_screen;
    MapCalibration& m_calibration;
    SlotStore& m_slots;
    bool m_autoMaximize = false;
    bool m_notCaptured = false;
    bool m_grabbing = false;
    int m_lastLeft = 0;
    int m_lastTop = 0;
    qint64 m_lastHiddenMs = 0;
};
