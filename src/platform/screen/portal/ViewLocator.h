// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>

class QPainter;

// Finding the capture view in a picture of the whole screen, on desktops that do not tell a
// window where it lies (Wayland). While the screen is shot, the view shows two coded strips
// on pixels the grab never copies:
//  - along its last row, from its left edge: LocatorCells pixels of the bottom code;
//  - along its last column, from its top edge: LocatorCells pixels of the right code.
// Each code is a fixed run of LocatorCells different saturated colours; no map holds such a
// run. On a screen with a whole output scale s every code pixel is an s x s block in the shot.

inline constexpr int LocatorCells = 32;
using LocatorCode = std::array<QRgb, LocatorCells>;

const LocatorCode& bottomLocatorCode();
const LocatorCode& rightLocatorCode();

// Paints both strips onto a view of `viewSize` (in the painter's own coordinates). Needs a
// view of at least LocatorCells x LocatorCells.
void paintLocatorStrips(QPainter& painter, const QSize& viewSize);

// Where the view lies in the shot.
struct LocatedView {
    QRect area; // in shot pixels: viewSize x scale, may reach beyond the shot's edges
    int scale = 1;
};

// The view of `viewSize` in `shot` (any 32-bit format; alpha is ignored), found from its
// strips at a whole scale 1 to MaxLocatorScale. One visible strip is enough; when both are
// visible they must agree. Nothing when neither strip is found whole, or when the two
// disagree (then the shot holds something else than one view with its strips).
inline constexpr int MaxLocatorScale = 4;
std::optional<LocatedView> findViewInShot(const QImage& shot, const QSize& viewSize);

// Whether any strip of a view is visible in the shot: the window is still on the screen.
bool showsLocatorStrips(const QImage& shot);

// The window pixels `area` (in window pixels) of a shot at a whole `scale`: for each, the top
// left of its s x s screen pixels, unblended; white where it lies beyond the shot.
// Format_RGB32.
QImage sampleWindowPixels(const QImage& shot, const QRect& area, int scale);
