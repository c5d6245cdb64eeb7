// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/QtScreenSource.h"

#include "platform/Exceptions.h"
#include "platform/screen/ScreenCanvas.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace {

const QString WaylandMessage = QStringLiteral(
    "The screen cannot be read: Ringwacht needs an X11 session. Under Wayland a program may "
    "not read the screen beneath its window; log in with an X11 session (e.g. \"GNOME on "
    "Xorg\") and start Ringwacht again");

} // namespace

QPoint QtScreenSource::screenPosition(const QWidget& widget) const {
    return widget.mapToGlobal(QPoint(0, 0));
}

QRect QtScreenSource::primaryScreenGeometry() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect QtScreenSource::primaryAvailableGeometry() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void QtScreenSource::hideWindow(QWidget& window) {
    window.hide();
    QThread::msleep(SettleMs);
}

QImage QtScreenSource::grab(const QRect& area) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        throw EScreenGrabError(WaylandMessage);

    const auto readPart = [](QScreen& screen, const QRect& part, QImage& canvas, const QPoint& at) {
        const QRect geometry = screen.geometry();
        const QPixmap pixmap = screen.grabWindow(
            0, part.x() - geometry.x(), part.y() - geometry.y(), part.width(), part.height());
        if (pixmap.isNull())
            throw EScreenGrabError(WaylandMessage);
        QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        // Where the platform scales (a device pixel ratio above 1, which main() switches
        // off where it can), the grab comes in device pixels: take one pixel per screen
        // pixel the window is laid out in, so a capture pixel stays a view pixel.
        if (image.size() != part.size())
            image = image.scaled(part.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        image.setDevicePixelRatio(1.0);
        placePart(canvas, at, image);
        return true;
    };
    return grabScreensOntoWhite(area, readPart);
}
