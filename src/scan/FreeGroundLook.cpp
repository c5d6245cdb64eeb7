// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/FreeGroundLook.h"

#include <utility>

// Draws an own point and the most-room mark with the painter it is given, leaving its pen and
// brush changed.
void paintOwnPoint(QPainter& painter, const QPointF& centre, double radius) {
    const QColor colour = QColor::fromRgb(OwnPointColour);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 2));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(colour);
    painter.drawEllipse(centre, 4, 4);
}

void paintMostRoomRing(QPainter& painter, const QPointF& centre) {
    painter.setBrush(Qt::NoBrush);
    // The arms end short of the ring: 9 - 3 gives 6 pixels each way.
    constexpr double Cross = MostRoomRing - 3;
    // White goes first: the 2-pixel colour over 4 pixels leaves a white edge on both sides.
    for (const auto& [colour, width] :
         {std::pair{QColor(Qt::white), 4}, std::pair{QColor::fromRgb(MostRoomColour), 2}}) {
        painter.setPen(QPen(colour, width));
        painter.drawEllipse(centre, MostRoomRing, MostRoomRing);
        painter.drawLine(centre - QPointF(Cross, 0), centre + QPointF(Cross, 0));
        painter.drawLine(centre - QPointF(0, Cross), centre + QPointF(0, Cross));
    }
}
