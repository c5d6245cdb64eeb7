// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <QImage>
#include <QRect>

// Map or satellite view: colour changes along 20 lines of 50 pixels left of the zoom marker,
// spread downwards from it. A map has large even areas, a satellite picture changes colour
// nearly every pixel. The probe's quirks are kept as they are, because the threshold was
// tuned on exactly this probe: the lines start at the marker's window-client column less
// 100, taken as a capture column; a black pixel never counts as the previous colour.

constexpr int MapProbeLines = 20;
constexpr int MapProbeLength = 50;

struct MapViewProbe {
    int x0;
    std::array<int, MapProbeLines> rows;
};

// The probe lines for a capture of captureHeight rows and the marker at `marker`.
MapViewProbe mapViewProbe(int captureHeight, const QRect& marker);

// Colour changes along (x0, y) to (x0 + count - 1, y) of the grab. After each pixel is read,
// paintDebug() is asked whether to paint it red on the view (pixels outside it are skipped).
int countColorChanges(const QImage& grab, QImage& view, int x0, int y, int count,
                      const std::function<bool()>& paintDebug);
