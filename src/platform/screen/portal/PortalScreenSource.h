// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen/portal/PortalScreenshot.h"
#include "platform/screen/QtScreenSource.h"

#include <QImage>
#include <QPointer>
#include <QRect>

class LocatorOverlay;

// The screen beneath the window on a Wayland desktop, through the desktop's screenshot
// portal. Wayland gives a program neither the pixels of other windows nor the place of its
// own, so every grab finds the capture view in a picture of the whole screen by the locator
// strips it shows while the screen is shot (ViewLocator.h). Two ways:
//  - Transparent (the default): for one shot the view is transparent inside its strips, so
//    that one shot shows both where the view lies and what lies beneath it. The window
//    stays where it is; nothing else of it changes.
//  - Hide: one shot with the strips, then the window is hidden and a second shot, without
//    the strips, gives the pixels. Slower, and a compositor may put the window back
//    elsewhere when it is shown again (sway centres it).
// Positions and grabs are in the window's own pixels. At a whole output scale s the
// compositor shows each window pixel as s x s screen pixels, and the shot is in screen
// pixels: a grab takes the top left screen pixel of each window pixel, unblended, so the grab
// lines up with the view pixel for pixel. A browser beneath at the same scale draws its map
// at whole CSS pixels, so every icon is sampled alike.
class PortalScreenSource : public QtScreenSource {
public:
    enum class Mode { Transparent, Hide };
    explicit PortalScreenSource(Mode mode, int timeoutMs = PortalScreenshot::DefaultTimeoutMs);
    ~PortalScreenSource() override;

    // The mode the environment asks for: RINGWACHT_PORTAL_GRAB=hide, else Transparent.
    static Mode modeFromEnvironment();

    void prepareWindow(QWidget& window) override;
    QRect locateView(QWidget& view) override;
    QPoint screenPosition(const QWidget& widget) const override;
    void hideWindow(QWidget& window) override;
    QImage grab(const QRect& area) override;

    // How long the portal took for the last shot.
    qint64 lastShotMs() const { return m_portal.lastWaitMs(); }
    // How long the view showed its strips (and, in Transparent mode, was transparent) for
    // the last grab.
    qint64 lastMarkedMs() const { return m_lastMarkedMs; }

    // Shots of a window that is not shown as asked yet are taken again, this many times.
    static constexpr int MaxShots = 5;
    static constexpr int RetryWaitMs = 30;

private:
    QImage shootUntil(bool withStrips);

    Mode m_mode;
    PortalScreenshot m_portal;
    QPointer<QWidget> m_view;
    QPointer<LocatorOverlay> m_overlay;
    QRect m_viewArea; // in window pixels
    int m_scale = 1;
    QImage m_pendingShot;
    qint64 m_lastMarkedMs = 0;
};
