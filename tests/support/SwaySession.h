// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QByteArray>
#include <QPoint>
#include <QStringList>

// What the Wayland tests ask of the sway session they run in (support/with-sway.sh), through
// swaymsg: where this process's window is, and the seat's pointer moved and pressed as a
// user's mouse would (the seat has a pointer once support/wayland-pointer.py runs).

// swaymsg's answer to `arguments`; nothing when it failed.
QByteArray swaymsg(const QStringList& arguments);

// Where sway shows the top left pixel of this process's window's contents, in output pixels;
// nothing while the window is not shown.
std::optional<QPoint> windowContentsOrigin();

// The window's contents origin when two reads 200 ms apart agree; nothing otherwise.
std::optional<QPoint> settledOrigin();

// The seat's pointer to `at` (output pixels), as a mouse moved there; true when sway took it.
bool movePointer(const QPoint& at);

// A click of `button` (1 the left, 3 the right) where the pointer is.
bool clickPointer(int button);
