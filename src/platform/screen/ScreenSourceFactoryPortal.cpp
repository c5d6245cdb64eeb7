// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/portal/PortalScreenSource.h"
#include "platform/screen/ScreenSourceFactory.h"

#include <QGuiApplication>

// Picks the portal source when the name of Qt's platform plugin starts with "wayland", which also
// covers "wayland-egl", and Qt's grab otherwise.
std::unique_ptr<ScreenSource> createScreenSource() {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::make_unique<PortalScreenSource>(PortalScreenSource::modeFromEnvironment());
    return std::make_unique<QtScreenSource>();
}
