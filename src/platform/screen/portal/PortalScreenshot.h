// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// One picture of the whole screen from the desktop's screenshot portal
// (org.freedesktop.portal.Screenshot on the session bus), asked without a dialog
// (interactive=false). The portal answers through a request object's Response signal and
// names a file that holds the picture; the file is read and deleted. The picture is in the
// screen's physical pixels: at output scale 2 a window's pixel is 2 x 2 pixels in it.
class PortalScreenshot {
public:
    explicit PortalScreenshot(int timeoutMs = DefaultTimeoutMs) : m_timeoutMs(timeoutMs) {}

    // The screen, Format_RGB32. Raises EScreenGrabError with the reason and what to do when
    // there is no portal, the desktop refuses (response 1), or the portal fails (response 2,
    // no answer within the time-out, a file that cannot be read).
    QImage take();

    // How long the last take() waited for the portal.
    qint64 lastWaitMs() const { return m_lastWaitMs; }

    static constexpr int DefaultTimeoutMs = 10000;
    static constexpr const char* Service = "org.freedesktop.portal.Desktop";
    static constexpr const char* Path = "/org/freedesktop/portal/desktop";
    static constexpr const char* Interface = "org.freedesktop.portal.Screenshot";

private:
    int m_timeoutMs;
    qint64 m_lastWaitMs = 0;
};
