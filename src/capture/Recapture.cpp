#include "capture/Recapture.h"

#include "calibration/MapCalibration.h"
#include "capture/CaptureView.h"
#include "capture/ScreenGrab.h"
#include "platform/controls/Timer.h"
#include "platform/screen/ScreenSource.h"
#include "templates/SlotStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QWidget>

Recapture::Recapture(const Controls& controls, ScreenSource& screen, MapCalibration& calibration,
                     SlotStore& slotStore)
    : m_c(controls), m_screen(screen), m_calibration(calibration), m_slots(slotStore) {}

void Recapture::rememberPosition() {
    m_lastLeft = m_c.window->x();
    m_lastTop = m_c.window->y();
}

QRect Recapture::captureRect() const {
    return QRect(m_screen.screenPosition(*m_c.view), m_c.view->size());
}

// Where the capture view of the maximised window lies on the screen. A shown window that is
// not maximised yet is maximised first and given up to a second to take its place: a
// maximised window's frame differs from a normal one's (on Windows its borders lie beyond the
// screen's edges), so the place is read, not predicted. Where the window cannot be maximised
// in time, the prediction serves: the top left of the screen's work area plus the window's
// own frame and the view's place in the client area.
QPoint Recapture::maximizedViewOrigin() {
    QWidget& window = *m_c.window;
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
        return m_screen.locateView(*m_c.view).topLeft();
    const QPoint clientOrigin = m_screen.screenPosition(window);
    const QPoint frameOffset = clientOrigin - window.frameGeometry().topLeft();
    return m_screen.primaryAvailableGeometry().topLeft() + frameOffset + m_c.view->pos();
}

void Recapture::takeScreenshot() {
    // A grab may wait for the desktop with the event loop running (a screenshot portal
    // answers by a signal); a recapture that falls due meanwhile waits for the next round.
    if (m_grabbing) {
        m_c.recaptureDelay->setEnabled(false);
        m_c.recaptureDelay->setEnabled(true);
        return;
    }
    const QScopedValueRollback<bool> grabbing(m_grabbing, true);
    QWidget& window = *m_c.window;
    m_notCaptured = false;
    // The place is taken while the window is still mapped; a hidden window has none.
    const CapturePlan plan = m_autoMaximize ? planMaximizedCapture(m_screen.primaryScreenGeometry(),
                                                                   maximizedViewOrigin())
                                            : planViewCapture(m_screen.locateView(*m_c.view));
    const QRect area = grabArea(plan);
    // Where the window system keeps what lies beneath, the window stays on the screen.
    QImage screen = area.isEmpty() ? QImage() : m_screen.grabBeneath(window, area);
    m_lastHiddenMs = 0;
    if (screen.isNull())
        screen = grabHidden(area);
    m_c.view->setGrab(finishGrab(plan, std::move(screen)));
    if (m_autoMaximize)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    m_calibration.grabTaken(m_slots.autoZoom());
}

QImage Recapture::grabHidden(const QRect& area) {
    QWidget& window = *m_c.window;
    QElapsedTimer hidden;
    hidden.start();
    m_screen.hideWindow(window);
    QImage screen;
    try {
        if (!area.isEmpty())
            screen = m_screen.grab(area);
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
    m_c.recaptureDelay->setEnabled(false);
    m_c.recaptureDelay->setEnabled(true);
}

void Recapture::recaptureDue() {
    m_c.recaptureDelay->setEnabled(false);
    m_calibration.dropLink();
    takeScreenshot();
}

void Recapture::heartbeat() {
    m_c.heartbeat->setEnabled(false);
    if (m_c.window->x() != m_lastLeft || m_c.window->y() != m_lastTop)
        windowChanged();
    rememberPosition();
    m_calibration.showMapState();
    m_c.heartbeat->setEnabled(true);
}

void Recapture::startHeartbeat() {
    m_c.heartbeat->setEnabled(true);
}
