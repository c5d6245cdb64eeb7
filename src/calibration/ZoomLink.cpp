// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ZoomLink.h"

// Converts between template hit, marker place and probe rows by integer arithmetic.
QPoint zoomMarkerPosition(int viewLeft, int x, int y, const QSize& markerSize) {
    const int cx = x + 7;
    const int cy = y + 7;
    return QPoint(viewLeft + cx - markerSize.width() / 2, cy - markerSize.height() / 2);
}

ZoomProbe zoomProbe(const QRect& marker, int viewLeft, int pixelRatio) {
    const int centreRow = marker.y() + marker.height() / 2;
    // A marker 36 rows high gives 36 - 18 - 8 = 10, so ratio 2 starts 20 rows below centreRow.
    const int belowCentre = marker.height() - marker.height() / 2 - 8;
    return ZoomProbe{marker.x() + marker.width() / 2 - viewLeft,
                     centreRow + belowCentre * pixelRatio, ZoomProbeRows * pixelRatio};
}
