// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRect>

// The scale factor the desktop asks programs to draw at, read as desktops set it: a
// QT_SCALE_FACTOR or GDK_SCALE in the environment, else the screen's logical DPI / 96
// (Xft.dpi on X11, the monitor's DPI on Windows). The window of this program is never
// scaled (one screen pixel per window pixel); the factor only tells how the browser
// beneath draws the map.

// The first hint that is a positive number: qtScaleFactor, then gdkScale (a whole number),
// then logicalDpi / 96. 1 when there is none.
double desktopScaleFrom(const QByteArray& qtScaleFactor, const QByteArray& gdkScale,
                        double logicalDpi);

// The desktop's scale factor for the screen under `area` (screen coordinates).
double desktopScaleAt(const QRect& area);

// Keeps QT_SCALE_FACTOR for desktopScaleAt and takes it out of the environment, so Qt does
// not scale this program's window by it. Call before the application object is made.
void keepDesktopScaleHint();
