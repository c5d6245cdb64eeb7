// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

// Copies the source rectangle of `source` onto the destination rectangle of `dest`, stretched
// by repeating or dropping pixels (no blending, so every colour stays exact): destination
// pixel d takes source pixel floor(d * sourceSize / destSize) on each axis. Source pixels
// outside `source` count as white; destination pixels outside `dest` are skipped. `dest`
// must be Format_RGB32.
void stretchCopy(const QImage& source, const QRect& from, QImage& dest, const QRect& to);
