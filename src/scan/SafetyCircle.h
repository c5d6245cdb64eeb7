// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

// A safety circle drawn into the capture around a found cache icon: the bounding box runs
// from centre - r to centre + r (right and bottom exclusive). When filled, the disc is
// ANDed with the fill colour (the map keeps its red and its green and blue are masked with
// the fill's) and its 2-pixel outline with pure red (only the map's red stays); then an
// opaque pure red ring 2 pixels wide is drawn over the outline. Everything is clipped to
// the capture.
//
// Circles drawn over each other give the same picture in any order: a pixel on any ring is
// pure red, one inside filled discs only is the map ANDed with every one of their fills.

// The fill's green and blue for a lightness in percent: light * 255 / 100, half to even.
// Lightness outside 0 to 100 is held to that range (0 keeps only the map's red, 100 leaves
// the map as it is).
int fillShade(int lightPercent);

// Draws one circle; `fillShadeValue` is the fill's green and blue, or nothing for no fill.
// Returns the part of the capture it drew on.
QRect drawSafetyCircle(QImage& capture, const QPoint& centre, int radius,
                       std::optional<int> fillShadeValue);

// The part of a picture a circle may draw on, before it is cut to the picture.
QRect safetyCircleArea(const QPoint& centre, int radius);

// One circle of many: where it lies and its fill.
struct PlacedCircle {
    QPoint centre;
    std::optional<int> fillShade;
};

// Draws `circles` of `radius` on `part`, a piece of the capture whose top left pixel is
// capture pixel `origin`: the piece becomes what drawing them on the whole capture makes of
// it. One pass over the pixels they cover, for up to CircleSpans::MaxRadius.
void drawSafetyCircles(QImage& part, const QPoint& origin, const std::vector<PlacedCircle>& circles,
                       int radius);

// A circle of another radius than the rule's (a kind given its own distance, such as the
// area an unsolved puzzle's final may lie in): a dashed pure red ring 2 pixels wide (the
// pixels whose centre lies from radius - 2 to radius from the circle's centre), a whole number
// of dashes around it of about DashLength and gaps of about GapLength times 2 pixels, with no
// fill, so it is never taken for the rule's circle. Pixels the ring does not cover stay as
// they are.
struct DashedCircle {
    QPoint centre;
    int radius; // pixels
};
constexpr int DashLength = 5;
constexpr int GapLength = 3;

// The part of a picture a dashed circle may draw on, before it is cut to the picture.
QRect dashedCircleArea(const QPoint& centre, int radius);

// Draws `circles` on `part`, a piece of the capture whose top left pixel is capture pixel
// `origin` (32 bits a pixel), as drawing them on the whole capture makes of it. Drawn over
// the rule's circles.
void drawDashedCircles(QImage& part, const QPoint& origin,
                       const std::vector<DashedCircle>& circles);
