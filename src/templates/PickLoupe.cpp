// SPDX-License-Identifier: GPL-3.0-or-later
#include "templates/PickLoupe.h"

#include "platform/StretchCopy.h"

#include <QPainter>

// Computes the squares around the pointer and copies capture pixels from them into the loupe, the
// pick bitmap and the whole icon. The loupe and the pick bitmap share one source square, so what
// is magnified is what gets copied.
QRect pickSourceSquare(const QPoint& pointer) {
    return QRect(pointer - QPoint(7, 7), QSize(PickSquare, PickSquare));
}

QRect wholeIconSquare(const QPoint& pointer, int ratio) {
    const int offset = wholeIconOffset(ratio);
    return QRect(pointer - QPoint(7 + offset, 7 + offset),
                 QSize(wholeIconSide(ratio), wholeIconSide(ratio)));
}

QImage cutWholeIcon(const QImage& capture, const QPoint& pointer, int ratio) {
    const QRect square = wholeIconSquare(pointer, ratio);
    QImage whole(square.size(), QImage::Format_RGB32);
    whole.fill(Qt::white);
    // Only the overlap is drawn, shifted by the part cut off: with a square starting at (-4, -4),
    // capture pixel (0, 0) lands at (4, 4) and the strips before it stay white.
    const QRect inside = square & capture.rect();
    if (!inside.isEmpty()) {
        QPainter p(&whole);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(inside.topLeft() - square.topLeft(), capture, inside);
    }
    return whole;
}

QPoint loupePosition(const QPoint& pointer) {
    return pointer + QPoint(100, 0);
}

void drawEmptyLoupe(QImage& loupe) {
    if (loupe.size() != QSize(LoupeSize, LoupeSize) || loupe.format() != QImage::Format_RGB32)
        loupe = QImage(LoupeSize, LoupeSize, QImage::Format_RGB32);
    loupe.fill(Qt::white);
    QPainter p(&loupe);
    p.setPen(Qt::black);
    // drawRect() outlines one pixel past the given size, hence the minus 1.
    p.drawRect(0, 0, LoupeSize - 1, LoupeSize - 1);
}

void drawLoupe(QImage& loupe, const QImage& capture, const QPoint& pointer) {
    drawEmptyLoupe(loupe);
    // Magnifies 15 pixels to 63, a factor of 4.2, inside the border.
    stretchCopy(capture, pickSourceSquare(pointer), loupe, QRect(2, 2, 63, 63));
}

void copyPickSquare(QImage& pick, const QImage& capture, const QPoint& pointer) {
    if (pick.size() != QSize(PickSize, PickSize) || pick.format() != QImage::Format_RGB32) {
        pick = QImage(PickSize, PickSize, QImage::Format_RGB32);
        pick.fill(Qt::white);
    }
    stretchCopy(capture, pickSourceSquare(pointer), pick, QRect(0, 0, PickSquare, PickSquare));
}
