#include "capture/ScreenGrab.h"

#include "platform/screen/ScreenSource.h"

#include <QPainter>

QImage grabScreen(const CapturePlan& plan, ScreenSource& screen) {
    if (plan.bitmapSize.isEmpty())
        return QImage();
    QImage bitmap(plan.bitmapSize, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    if (plan.source.isEmpty())
        return bitmap;
    const QImage copied = screen.grab(plan.source);
    QPainter painter(&bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), copied);
    return bitmap;
}
