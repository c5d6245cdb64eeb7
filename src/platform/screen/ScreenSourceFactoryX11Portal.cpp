// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/portal/PortalScreenSource.h"
#include "platform/screen/ScreenSourceFactory.h"
#include "platform/screen/x11/X11ScreenSource.h"

#include <QGuiApplication>

// Chooses by Qt's platform plugin at run time: X11 source for xcb, portal for Wayland, Qt's grab
// for the rest. Call it once the application object exists, since Qt settles its platform then.
std::unique_ptr<ScreenSource> createScreenSource() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return std::make_unique<X11ScreenSource>();
    if (platform.startsWith(QLatin1String("wayland")))
        return std::make_unique<PortalScreenSource>(PortalScreenSource::modeFromEnvironment());
    return std::make_unique<QtScreenSource>();
}
