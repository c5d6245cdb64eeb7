// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/portal/PortalScreenSource.h"

#include "platform/Exceptions.h"
#include "platform/screen/portal/LocatorOverlay.h"
#include "platform/screen/portal/ViewLocator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <QWidget>

namespace {

const QString NotFoundMessage = QStringLiteral(
    "The screen cannot be read: Ringwacht cannot find its capture view in the desktop's "
    "screenshot. Keep the window on the screen, not covered by other windows, and take the "
    "screenshot again");

void waitForScreen(int ms) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(static_cast<unsigned long>(ms));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

PortalScreenSource::PortalScreenSource(Mode mode, int timeoutMs)
    : m_mode(mode), m_portal(timeoutMs) {}

PortalScreenSource::~PortalScreenSource() {
    delete m_overlay.data();
}

PortalScreenSource::Mode PortalScreenSource::modeFromEnvironment() {
    return qEnvironmentVariable("RINGWACHT_PORTAL_GRAB") == QLatin1String("hide")
               ? Mode::Hide
               : Mode::Transparent;
}

void PortalScreenSource::prepareWindow(QWidget& window) {
    if (m_mode != Mode::Transparent)
        return;
    // A surface with an alpha channel, so the view can be made transparent for a shot; the
    // window still paints its whole background, so it looks as any other window.
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setAutoFillBackground(true);
}

QRect PortalScreenSource::locateView(QWidget& view) {
    if (m_view != &view) {
        delete m_overlay.data();
        m_view = &view;
        m_overlay = new LocatorOverlay(view);
    }
    m_pendingShot = QImage();
    QElapsedTimer marked;
    marked.start();
    m_overlay->showOver(m_mode == Mode::Transparent);
    QImage shot;
    try {
        shot = shootUntil(true);
    } catch (...) {
        m_overlay->hide();
        throw;
    }
    m_overlay->hide();
    m_lastMarkedMs = marked.elapsed();
    const auto located = findViewInShot(shot, view.size());
    if (!located)
        throw EScreenGrabError(NotFoundMessage);
    // The compositor places a window at whole window pixels, so at scale s the view's
    // corner lies on a multiple of s.
    m_scale = located->scale;
    m_viewArea = QRect(located->area.topLeft() / m_scale, view.size());
    if (m_mode == Mode::Transparent)
        m_pendingShot = shot;
    return m_viewArea;
}

QPoint PortalScreenSource::screenPosition(const QWidget& widget) const {
    if (!m_view || m_viewArea.isNull())
        return QtScreenSource::screenPosition(widget);
    const QWidget* window = m_view->window();
    const QPoint offset = widget.mapTo(window, QPoint(0, 0)) - m_view->mapTo(window, QPoint(0, 0));
    return m_viewArea.topLeft() + offset;
}

void PortalScreenSource::hideWindow(QWidget& window) {
    if (!m_pendingShot.isNull())
        return; // the view was transparent in the shot: the window need not go
    window.hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Shots until the strips are (or, after hiding, are no longer) on the screen: a compositor
// shows a window's new content, or its going, on its next frame.
QImage PortalScreenSource::shootUntil(bool withStrips) {
    QImage shot;
    for (int i = 0; i < MaxShots; ++i) {
        if (i > 0)
            waitForScreen(RetryWaitMs << (i - 1));
        shot = m_portal.take();
        if (showsLocatorStrips(shot) == withStrips)
            return shot;
    }
    if (withStrips)
        throw EScreenGrabError(NotFoundMessage);
    return shot;
}

QImage PortalScreenSource::grab(const QRect& area) {
    QImage shot;
    std::swap(shot, m_pendingShot);
    const bool transparent = !shot.isNull();
    if (!transparent)
        shot = shootUntil(false);

    QImage result = sampleWindowPixels(shot, area, m_scale);
    if (transparent) {
        // The strips are the view's, not the screen's: they stay white as beyond a screen.
        QPainter painter(&result);
        const QPoint corner = m_viewArea.topLeft() - area.topLeft();
        const QSize size = m_viewArea.size();
        painter.fillRect(QRect(corner.x(), corner.y() + size.height() - 1, LocatorCells, 1),
                         Qt::white);
        painter.fillRect(QRect(corner.x() + size.width() - 1, corner.y(), 1, LocatorCells),
                         Qt::white);
    }
    return result;
}
