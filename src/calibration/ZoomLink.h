// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

// The zoom link: the zoom template's hit places the zoom marker over the map's '+' sign, and
// the slider mark below it (a pixel of red, green and blue 127) gives the zoom level, 8 rows
// a level, level 1 nearest the sign. At a map pixel ratio N (see MapPixelRatio.h) the browser
// draws the slider N times as tall: the probe starts N times as far below the sign, runs N
// times as long, and a level is 8 N rows.

constexpr int ZoomProbeRows = 101; // at ratio 1
constexpr int MaxSupportedZoomLevel = 7;

// Where the marker goes (window-client coordinates) for a hit at scan position (x, y): its
// centre over the template's pixel (7, 7), the view lying at column viewLeft.
QPoint zoomMarkerPosition(int viewLeft, int x, int y, const QSize& markerSize);

// The capture column below the marker's centre and the rows probed for the slider mark. At
// ratio 1 the first row is the marker's bottom edge less 8 rows (10 rows below its centre)
// and 101 rows are probed; at ratio N the first row is 10 N rows below the centre and 101 N
// rows are probed.
struct ZoomProbe {
    int column;
    int firstRow;
    int rows;
};
ZoomProbe zoomProbe(const QRect& marker, int viewLeft, int pixelRatio = 1);

// The zoom level of a slider mark `offset` rows below the first probe row: offset div 8 N + 1.
constexpr int zoomLevelAt(int offset, int pixelRatio = 1) {
    return offset / (8 * pixelRatio) + 1;
}
