// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/SafetyCircle.h"

#include "calibration/SafetyRadius.h"

#include <algorithm>
#include <QPainter>

int fillShade(int lightPercent) {
    const int light = std::clamp(lightPercent, 0, 100);
    return roundHalfEven((light * 255) / 100.0);
}

QRect drawSafetyCircle(QImage& capture, const QPoint& centre, int radius,
                       std::optional<int> fillShadeValue) {
    if (capture.isNull() || radius <= 0)
        return QRect();
    const QRectF box(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius);
    // A 2-pixel pen centred on this path lies inside the box.
    const QRectF ring = box.adjusted(1, 1, -1, -1);
    QPainter p(&capture);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (fillShadeValue) {
        const int g = *fillShadeValue;
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, g, g));
        p.drawEllipse(box);
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
    }
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    return box.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(capture.rect());
}
