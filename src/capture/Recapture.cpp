// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/Recapture.h"

#include "capture/CaptureImage.h"
#include "capture/ScreenGrab.h"
#include "platform/screen/ScreenSource.h"
#include "platform/TimerIntervals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QWidget>

Recapture::Recapture(QWidget& window, QWidget& view, ScreenSource& screen, CaptureImage& image)
    : m_window(window), m_view(view), m_screen(screen), m_image(image) {
    for (QTimer* timer : {&m_recaptureDelay, &m_heartbeat}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    m_recaptureDelay.setInterval(RecaptureDelayMs);
    m_heartbeat.setInterval(HeartbeatMs);
}

void Recapture::rememberPosition() {
    m_lastPosition = m_window.pos();
}

QRect Recapture::captureRect() const {
    return QRect(m_screen.screenPosition(m_view), m_view.size());
}

// Where the capture view of the maximised window lies on the screen. A shown window that is
// not maximised yet is maximised first and given up to a second to take its place: a
// maximised window's frame differs from a normal one's (on Windows its borders lie beyond the
// screen's edges), so the place is read, not predicted. Where the window cannot be maximised
// in time, the prediction serves: the top left of the screen's work area plus the window's
// own frame and the view's place in the client area.
QPoint Recapture::maximizedViewOrigin() {
    QWidget& window = m_window;
    if (!window.isMaximized() && window.isVisible()) {
        const QRect before = window.geometry();
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < MaxMaximizeWaitMs &&
               !(window.isMaximized() && window.geometry() != before))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (window.isMaximized())
        return m_screen.locateView(m_view).topLeft();
    const QPoint clientOrigin = m_screen.screenPosition(window);
    const QPoint frameOffset = clientOrigin - window.frameGeometry().topLeft();
    return m_screen.primaryAvailableGeometry().topLeft() + frameOffset + m_view.pos();
}

void Recapture::takeScreenshot() {
    // A grab may wait for the desktop with the event loop running (a screenshot portal
    // answers by a signal); a recapture that falls due meanwhile waits for the next round.
    if (m_grabbing) {
        m_recaptureDelay.start();
        return;
    }
    const QScopedValueRollback<bool> grabbing(m_grabbing, true);
    m_notCaptured = false;
    const CapturePlan plan = currentPlan();
    const QRect area = grabArea(plan);
    // Where the window system keeps what lies beneath, the window stays on the screen.
    QImage screen = area.isEmpty() ? QImage() : m_screen.grabBeneath(m_window, area);
    m_lastHiddenMs = 0;
    m_keptScreen = QImage();
    m_lastGrabHidden = screen.isNull();
    if (screen.isNull())
        screen = grabHidden(area);
    finish(plan, std::move(screen));
}

Recapture::BeneathGrab Recapture::takeGrabBeneath() {
    if (m_grabbing)
        return BeneathGrab::Failed;
    const QScopedValueRollback<bool> grabbing(m_grabbing, true);
    const CapturePlan plan = currentPlan();
    const QRect area = grabArea(plan);
    QImage screen = area.isEmpty() ? QImage() : m_screen.grabBeneath(m_window, area);
    if (screen.isNull())
        return BeneathGrab::Failed;
    const QImage grab = finishGrab(plan, std::move(screen));
    if (!m_notCaptured && area == m_lastGrabArea && grab == m_image.grab())
        return BeneathGrab::Same;
    m_notCaptured = false;
    m_lastHiddenMs = 0;
    m_keptScreen = QImage();
    m_lastGrabHidden = false;
    keepGrab(area, grab);
    return BeneathGrab::Taken;
}

// The place is taken while the window is still mapped; a hidden window has none.
CapturePlan Recapture::currentPlan() {
    return m_autoMaximize
               ? planMaximizedCapture(m_screen.primaryScreenGeometry(), maximizedViewOrigin())
               : planViewCapture(m_screen.locateView(m_view));
}

void Recapture::finish(const CapturePlan& plan, QImage screen) {
    keepGrab(grabArea(plan), finishGrab(plan, std::move(screen)));
}

void Recapture::keepGrab(const QRect& area, const QImage& grab) {
    m_lastGrabArea = area;
    m_image.setGrab(grab);
    if (m_autoMaximize)
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    emit grabTaken();
}

QImage Recapture::grabHidden(const QRect& area) {
    QWidget& window = m_window;
    QElapsedTimer hidden;
    hidden.start();
    m_screen.hideWindow(window);
    QImage screen;
    try {
        // Keeping the screen costs one read of all of it instead of the view's area; of the
        // area's part beyond it too where the area reaches past the screen's edge (the
        // maximised window's plan).
        const QRect whole = m_screen.primaryScreenGeometry();
        if (m_keepScreen && !area.isEmpty() && !whole.isEmpty()) {
            const QRect read = whole.united(area);
            const QImage all = m_screen.grab(read);
            screen = all.copy(area.translated(-read.topLeft()));
            m_keptScreen = read == whole ? all : all.copy(whole.translated(-read.topLeft()));
        } else if (!area.isEmpty()) {
            screen = m_screen.grab(area);
        }
    } catch (...) {
        window.show();
        m_lastHiddenMs = hidden.elapsed();
        throw;
    }
    // The window comes back as soon as the screen is read; the bitmap is finished after.
    window.show();
    m_lastHiddenMs = hidden.elapsed();
    return screen;
}

void Recapture::windowChanged() {
    if (m_autoMaximize)
        return;
    m_recaptureDelay.start();
}

void Recapture::recaptureDue() {
    m_recaptureDelay.stop();
    emit aboutToRecapture();
    takeScreenshot();
}

// The next beat is armed at the end of this one, so an error in it stops the heartbeat.
void Recapture::heartbeat() {
    m_heartbeat.stop();
    if (m_window.pos() != m_lastPosition)
        windowChanged();
    rememberPosition();
    emit beat();
    m_heartbeat.start();
}

void Recapture::startHeartbeat() {
    if (!m_heartbeat.isActive())
        m_heartbeat.start();
}

QImage Recapture::screenAround() {
    if (m_lastGrabHidden)
        return std::exchange(m_keptScreen, QImage());
    const QRect whole = m_screen.primaryScreenGeometry();
    return whole.isEmpty() ? QImage() : m_screen.grabAround(m_window, whole);
}
