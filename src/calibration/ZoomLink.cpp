#include "calibration/ZoomLink.h"

QPoint zoomMarkerPosition(int viewLeft, int x, int y, const QSize& markerSize) {
    const int cx = x + 7;
    const int cy = y + 7;
    return QPoint(viewLeft + cx - markerSize.width() / 2, cy - markerSize.height() / 2);
}

ZoomProbe zoomProbe(const QRect& marker, int viewLeft) {
    return ZoomProbe{marker.x() + marker.width() / 2 - viewLeft, marker.y() + marker.height() - 8};
}
