#include "capture/ScreenGrab.h"

#include "platform/screen/ScreenSource.h"

#include <QPainter>
#include <QRegion>

QImage grabScreen(const CapturePlan& plan, ScreenSource& screen) {
    if (plan.bitmapSize.isEmpty())
        return QImage();
    if (plan.source.isEmpty()) {
        QImage white(plan.bitmapSize, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }
    // The source reads the bitmap's whole area, so its picture is the bitmap and no second
    // copy of the screen is made; what lies beyond the plan's source is whitened in place.
    QImage bitmap = screen.grab(QRect(plan.source.topLeft(), plan.bitmapSize));
    const QRegion beyond =
        QRegion(bitmap.rect()) - QRegion(QRect(QPoint(0, 0), plan.source.size()));
    if (!beyond.isEmpty()) {
        QPainter painter(&bitmap);
        for (const QRect& part : beyond)
            painter.fillRect(part, Qt::white);
    }
    return bitmap;
}
