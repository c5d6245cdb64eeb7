// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/ScreenCanvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

// Starts from a white canvas and has readPart fill in the overlap of the area with each screen;
// the first part that fails voids the whole picture.
QImage grabScreensOntoWhite(const QRect& area, const ScreenPartReader& readPart) {
    QImage canvas(area.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect part = area.intersected(screen->geometry());
        if (part.isEmpty())
            continue;
        // An area starting at x 100 and a screen starting at x 300 put the part at x 200 of the
        // canvas.
        if (!readPart(*screen, part, canvas, part.topLeft() - area.topLeft()))
            return QImage();
    }
    return canvas;
}

void placePart(QImage& canvas, const QPoint& at, const QImage& pixels) {
    QPainter painter(&canvas);
    // Source mode overwrites the canvas instead of blending with it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, pixels);
}
