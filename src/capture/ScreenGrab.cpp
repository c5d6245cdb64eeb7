// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/ScreenGrab.h"

#include <QPainter>
#include <QRegion>

// Sizes the read by the bitmap, not the source, so that finishGrab can whiten the excess in place.
QRect grabArea(const CapturePlan& plan) {
    if (plan.bitmapSize.isEmpty() || plan.source.isEmpty())
        return {};
    return {plan.source.topLeft(), plan.bitmapSize};
}

QImage finishGrab(const CapturePlan& plan, QImage screen) {
    if (plan.bitmapSize.isEmpty())
        return QImage();
    // A null image has size 0 x 0, so it ends up here too.
    if (plan.source.isEmpty() || screen.size() != plan.bitmapSize) {
        QImage white(plan.bitmapSize, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }
    // For a 100 x 80 view the source is 99 x 79: column 99 and row 79 turn white.
    const QRegion beyond =
        QRegion(screen.rect()) - QRegion(QRect(QPoint(0, 0), plan.source.size()));
    if (!beyond.isEmpty()) {
        QPainter painter(&screen);
        for (const QRect& part : beyond)
            painter.fillRect(part, Qt::white);
    }
    return screen;
}
