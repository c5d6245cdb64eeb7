// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>

// How the free ground's marks look, alike over the view and in the review picture.

// An own point's colour: blue, not red, since it is the user's own and not found on the map.
constexpr QRgb OwnPointColour = qRgb(0, 90, 210);
// The most-room mark's colour.
constexpr QRgb MostRoomColour = qRgb(0, 140, 60);
// The most-room ring's radius in pixels.
constexpr int MostRoomRing = 9;

// An own point at `centre`: a solid ring of `radius` (the rule's, so not dashed) and a dot.
void paintOwnPoint(QPainter& painter, const QPointF& centre, double radius);
// The most-room mark at `centre`: a ring with a cross, on a white edge.
void paintMostRoomRing(QPainter& painter, const QPointF& centre);
