// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

class Bitmap;

// The icon panel's 128 x 128 preview of a template: the whole template stretched over the
// square (a 16 x 16 template as 8 x 8 blocks), or plain white for an empty one.
QImage iconPreview(const Bitmap& icon);

constexpr int IconPreviewSize = 128;

// The same at `side` x `side` pixels: the kinds panel's smaller preview of every kind.
QImage iconPreview(const Bitmap& icon, int side);
