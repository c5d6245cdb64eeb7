#pragma once

#include <QPoint>
#include <QRect>

// The zoom link: the zoom template's hit places the zoom marker over the map's '+' sign, and
// the slider mark below it (a pixel of red, green and blue 127) gives the zoom level, 8 rows
// a level, level 1 nearest the sign.

constexpr int ZoomProbeRows = 101;
constexpr int MaxSupportedZoomLevel = 7;

// Where the marker goes (window-client coordinates) for a hit at scan position (x, y): its
// centre over the template's pixel (7, 7), the view lying at column viewLeft.
QPoint zoomMarkerPosition(int viewLeft, int x, int y, const QSize& markerSize);

// The capture column below the marker's centre and the first of the 101 rows probed for the
// slider mark: the marker's bottom edge less 8 rows.
struct ZoomProbe {
    int column;
    int firstRow;
};
ZoomProbe zoomProbe(const QRect& marker, int viewLeft);

// The zoom level of a slider mark `offset` rows below the first probe row.
constexpr int zoomLevelAt(int offset) {
    return offset / 8 + 1;
}
