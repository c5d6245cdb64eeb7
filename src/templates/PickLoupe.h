// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "templates/IconGeometry.h"

#include <QImage>
#include <QPoint>
#include <QRect>

// The pick loupe cuts a template from the capture: the 15 x 15 capture pixels centred on the
// pointer, magnified in a 68 x 68 loupe beside the pointer and copied one to one into the
// 16 x 16 pick bitmap. Capture pixels the square reaches outside the grab come out white.

constexpr int LoupeSize = 68;
constexpr int PickSize = 16;
constexpr int PickSquare = 15;
static_assert(PickSize == TemplateSide, "the pick bitmap is a template");

// The source square around pointer (capture coordinates): (X - 7, Y - 7) to (X + 7, Y + 7).
QRect pickSourceSquare(const QPoint& pointer);

// The whole icon at a map pixel ratio `ratio` (1 or more): the 16 `ratio` pixels square
// around the pointer whose middle is the source square, from (X - 7, Y - 7) less
// wholeIconOffset(ratio) (IconGeometry.h) on both axes. At ratio 1 it is the pick bitmap's
// square.
QRect wholeIconSquare(const QPoint& pointer, int ratio);

// The whole icon cut from the capture: the whole icon's square, capture pixels outside the
// grab white; Format_RGB32.
QImage cutWholeIcon(const QImage& capture, const QPoint& pointer, int ratio);

// Where the loupe goes in the window's client area for a pointer at capture position
// `pointer`: 100 pixels right of it in client terms (the capture view starts at client
// column 33, so 67 pixels right of the pointer on the screen), on the pointer's row.
QPoint loupePosition(const QPoint& pointer);

// The loupe's picture before it has shown a square: the border, white inside.
void drawEmptyLoupe(QImage& loupe);

// Draws the loupe's picture: a 1-pixel black border, white inside, and the source square
// magnified into the rectangle (2, 2) to (64, 64). Makes the picture 68 x 68 when it is not.
void drawLoupe(QImage& loupe, const QImage& capture, const QPoint& pointer);

// Copies the source square into pixels (0, 0) to (14, 14) of the pick bitmap; column and row
// 15 stay as they are (white, as the bitmap is made white when it first gets its size).
void copyPickSquare(QImage& pick, const QImage& capture, const QPoint& pointer);
