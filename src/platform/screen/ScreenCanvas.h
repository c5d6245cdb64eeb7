// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QImage>
#include <QPoint>
#include <QRect>

class QScreen;

// A screen area read screen by screen: the sources that read one screen at a time share it.

// Puts the pixels of `part` (screen coordinates, within `screen`) into `canvas` at `at`;
// false when the screen cannot be read.
using ScreenPartReader =
    std::function<bool(QScreen& screen, const QRect& part, QImage& canvas, const QPoint& at)>;

// The pixels of `area` in Format_RGB32: white, with every part that lies on a screen read by
// readPart. Parts outside every screen (between screens of different sizes) stay white, as
// Qt's own grab leaves them. A null image when a part could not be read.
QImage grabScreensOntoWhite(const QRect& area, const ScreenPartReader& readPart);

// Copies `pixels` into `canvas` at `at`, replacing what is there.
void placePart(QImage& canvas, const QPoint& at, const QImage& pixels);
