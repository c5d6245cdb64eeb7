// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/ScreenSourceFactory.h"
#include "platform/screen/x11/X11ScreenSource.h"

#include <QGuiApplication>

// Picks the X11 source when Qt runs on its xcb plugin, and Qt's own grab on other platforms.
std::unique_ptr<ScreenSource> createScreenSource() {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11ScreenSource>();
    return std::make_unique<QtScreenSource>();
}
