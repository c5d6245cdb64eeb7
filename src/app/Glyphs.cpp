// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Glyphs.h"

#include <cmath>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws the toolbar's pictures with QPainter, in the coordinates of a 16 x 16 image. Each drawing
// function takes a fresh canvas(), lays its shapes on it from back to front, so that a later shape
// covers an earlier one, and returns the image. They share two colours but no changing state, so
// they can be called in any order. disabled() works on a finished picture instead, and
// programIcon() takes ready-made files from the resources.
QImage canvas(int size = 16) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this fill they would show wherever a glyph
    // paints nothing.
    image.fill(Qt::transparent);
    return image;
}

// For slanted and round shapes. gridScan(), fullScan() and kinds() do without it: their shapes lie
// on whole pixels and stay sharp.
void begin(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
}

const QColor Ink(0x30, 0x30, 0x30);
const QColor Red(0xd0, 0x10, 0x10);

} // namespace

namespace Glyphs {

QImage screenshot() {
    QImage img = canvas();
    QPainter p(&img);
    begin(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(1, 4, 14, 10), 2, 2);
    p.drawRect(QRectF(5, 2.5, 6, 2));
    // The lens is two discs: the blue one of radius 2.3 over this one of 3.6 leaves a light rim
    // 1.3 pixels wide.
    p.setBrush(QColor(0xf0, 0xf0, 0xf0));
    p.drawEllipse(QPointF(8, 9), 3.6, 3.6);
    p.setBrush(QColor(0x2a, 0x6f, 0xc9));
    p.drawEllipse(QPointF(8, 9), 2.3, 2.3);
    p.setBrush(QColor(0xff, 0xd0, 0x40));
    p.drawRect(QRectF(12, 5.5, 2, 1.5));
    return img;
}

QImage startScan() {
    QImage img = canvas();
    QPainter p(&img);
    begin(p);
    QPainterPath eye;
    // The control points lie outside the image, but a quadratic curve goes only halfway to its
    // own: the upper lid peaks at y = 3.25, the lower one at 12.75.
    eye.moveTo(0.5, 8);
    eye.quadTo(8, -1.5, 15.5, 8);
    eye.quadTo(8, 17.5, 0.5, 8);
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x8a, 0x3a));
    p.drawEllipse(QPointF(8, 8), 3.4, 3.4);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(8, 8), 1.6, 1.6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(9, 7), 0.7, 0.7);
    return img;
}

QImage gridScan() {
    QImage img = canvas();
    QPainter p(&img);
    p.fillRect(QRect(1, 1, 14, 14), QColor(0xfa, 0xfa, 0xf0));
    p.setPen(QColor(0xa0, 0xa0, 0xa0));
    for (int v : {5, 10}) {
        p.drawLine(v, 2, v, 13);
        p.drawLine(2, v, 13, v);
    }
    // A pen of 2 reaches one pixel to each side of the outline from 2 to 14, so the frame's outer
    // edge meets the sheet's, at 1 and 15.
    p.setPen(QPen(Red, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(2, 2, 12, 12));
    return img;
}

QImage fullScan() {
    QImage img = canvas();
    QPainter p(&img);
    p.fillRect(QRect(1, 2, 14, 10), Ink);
    // One pixel smaller on every side than the dark block under it, which leaves a dark edge
    // around the screen.
    p.fillRect(QRect(2, 3, 12, 8), QColor(0x9c, 0xd0, 0xf0));
    p.fillRect(QRect(6, 12, 4, 1), Ink);
    p.fillRect(QRect(4, 13, 8, 2), Ink);
    p.setPen(Red);
    // Corner marks: the whole view is scanned.
    p.drawLine(3, 4, 5, 4);
    p.drawLine(3, 4, 3, 5);
    p.drawLine(10, 4, 12, 4);
    p.drawLine(12, 4, 12, 5);
    p.drawLine(3, 9, 3, 8);
    p.drawLine(3, 9, 5, 9);
    p.drawLine(12, 9, 12, 8);
    p.drawLine(12, 9, 10, 9);
    return img;
}

QImage pointerScan() {
    QImage img = canvas();
    QPainter p(&img);
    begin(p);
    QPainterPath arrow;
    arrow.moveTo(4, 1);
    arrow.lineTo(4, 13);
    arrow.lineTo(7, 10.5);
    arrow.lineTo(9.5, 15);
    arrow.lineTo(11.5, 14);
    arrow.lineTo(9, 9.5);
    arrow.lineTo(12.5, 9.5);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    return img;
}

QImage saveEdit() {
    QImage img = canvas();
    QPainter p(&img);
    p.fillRect(QRect(1, 1, 12, 13), QColor(0x2a, 0x5c, 0xaa));
    p.fillRect(QRect(3, 1, 7, 5), QColor(0xe8, 0xe8, 0xe8));
    p.fillRect(QRect(7, 2, 2, 3), QColor(0x2a, 0x5c, 0xaa));
    p.fillRect(QRect(3, 8, 8, 6), Qt::white);
    // Smoothing starts only here, for the slanted pencil; the disk's parts above are whole pixels.
    begin(p);
    // A pencil over the lower right corner: the saved picture is opened for editing.
    QPainterPath pencil;
    pencil.moveTo(15.5, 6.5);
    pencil.lineTo(9, 13);
    pencil.lineTo(8, 15.5);
    pencil.lineTo(10.5, 14.5);
    // This corner lies past the image's right edge at 16 and is cut off there.
    pencil.lineTo(17, 8);
    pencil.closeSubpath();
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(QColor(0xf0, 0xb0, 0x20));
    p.drawPath(pencil);
    return img;
}

QImage ruler() {
    QImage img = canvas();
    QPainter p(&img);
    begin(p);
    // A ruler lying aslant, its marks along the lower edge.
    p.translate(8, 8);
    // Turned about the image's centre, since the origin was moved there first; the ruler is then
    // drawn level, around (0, 0).
    p.rotate(-35);
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(QColor(0xf0, 0xc8, 0x40));
    p.drawRect(QRectF(-8.5, -3, 17, 6));
    p.setPen(QPen(Ink, 0.9));
    for (int i = 0; i < 7; ++i) {
        // Seven marks from -6.5 to 6.7, within the ruler's ends at 8.5 to either side. Even ones
        // are 3.2 long, odd ones 1.8.
        const double x = -6.5 + i * 2.2;
        p.drawLine(QPointF(x, 3), QPointF(x, i % 2 ? 1.2 : -0.2));
    }
    return img;
}

QImage stopScan() {
    QImage img = canvas();
    QPainter p(&img);
    begin(p);
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // The half step of 22.5 degrees gives the octagon a flat top and bottom; from 0 it would
        // stand on a corner.
        const double a = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
        octagon << QPointF(8 + 7.4 * std::cos(a), 8 + 7.4 * std::sin(a));
    }
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(Red);
    p.drawPolygon(octagon);
    // Smoothing off again, so the bar keeps hard edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(4, 7, 8, 2), Qt::white);
    return img;
}

QImage live() {
    QImage img = canvas();
    QPainter p(&img);
    begin(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Red, 1.3, Qt::SolidLine, Qt::RoundCap));
    for (const double r : {4.6, 7.0}) {
        // QPainter counts arcs in sixteenths of a degree, counterclockwise from three o'clock: -40
        // * 16 over 80 * 16 runs from -40 to 40 degrees. The outer radius of 7 plus half the pen,
        // 7.65, still fits the 8 pixels from the centre.
        const QRectF around(8 - r, 8 - r, 2 * r, 2 * r);
        p.drawArc(around, -40 * 16, 80 * 16); // to the right
        p.drawArc(around, 140 * 16, 80 * 16); // to the left
    }
    return img;
}

QImage kinds() {
    QImage img = canvas();
    QPainter p(&img);
    // Three rows, each an icon in its own colour with its line of text: every kind searched.
    const QColor colours[] = {Red, QColor(0x2a, 0x8a, 0x3a), QColor(0x2a, 0x6f, 0xc9)};
    for (int i = 0; i < 3; ++i) {
        const int top = 1 + i * 5;
        p.fillRect(QRect(1, top, 4, 4), colours[i]);
        p.fillRect(QRect(2, top + 1, 2, 2), QColor(0xff, 0xff, 0xff, 0xd0));
        p.fillRect(QRect(7, top + 1, 8, 2), Ink);
    }
    return img;
}

QImage disabled(const QImage& glyph) {
    // Not premultiplied, so that grey and alpha can be set apart from each other below. The glyph
    // passed in keeps its pixels.
    QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            // Squeezes the brightness into the upper half, for a pale picture with little
            // contrast: black becomes 128, white 128 + 85 = 213.
            const int grey = 128 + qGray(c) / 3;
            // Opaque 255 becomes 191; a fully transparent pixel stays transparent.
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 3 / 4);
        }
    }
    return out;
}

QIcon programIcon() {
    // Rendered from data/ringwacht.svg by the build.
    QIcon icon;
    // One file per size, so that QIcon can choose a fitting one instead of scaling a single
    // picture.
    for (int size : {16, 32, 48, 64, 256})
        icon.addFile(QStringLiteral(":/icons/ringwacht-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace Glyphs
