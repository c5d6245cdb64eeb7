// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>

// How the map moved beneath the view between two pictures: a pan shifts it, a zoom scales it
// about some point, so a spot at view pixel p of the first picture lies at scale * p + shift
// in the second. Web maps here never turn (north stays up), so there is no rotation.
struct MapMotion {
    double scale = 1;
    QPointF shift;
    // How many icons of the first picture the motion brought onto one of the second.
    int agreeing = 0;

    QPointF carried(const QPointF& before) const { return before * scale + shift; }
};

// The fewest icons that must agree on a motion. One icon pairs with any icon of the other
// picture and so gives a shift whatever happened; two fix a shift and a zoom but nothing
// checks that they were paired right; a third is the first that can disagree, so a wrong
// motion cannot pass unseen.
constexpr int MinAgreeingIcons = 3;
// How far, in pixels, an icon carried from the first picture may lie from one of the second
// and still agree: found centres lie on whole pixels, and the map draws its markers on whole
// pixels of its own.
constexpr double MotionTolerance = 2.5;
// The largest zoom either way between two pictures (three map levels).
constexpr double MaxMotionScale = 8;

// The map's motion from the centres of the icons found in one picture (`before`, found within
// `beforeArea`) to those found in the next (`after`, within `afterArea`), all in view pixels.
// The sets differ: icons leave and enter the view, a zoom shows more or fewer of them, and a
// scan may miss one or find a stray. A line from an icon to one of its nearest in one picture,
// laid on a line between two nearby icons of the other that points the same way, gives a
// motion (lines start from up to 48 icons of each picture, spread over it; after a zoom in all
// of the second picture lies in the first, after a zoom out the other way round). The motions
// most icons agree on are each fitted to the icons they agree on by least squares, again while
// more agree; the one most agree on (each icon paired once, within MotionTolerance) is told,
// with how many agree. Its scale lies within 1 / MaxMotionScale to MaxMotionScale.
//
// Markers keep their size on the screen when the map zooms, so a found centre sits the same
// few pixels off the spot the marker stands for in both pictures: a zoom by s then carries a
// spot (s - 1) times that offset away from where it belongs.
//
// Nothing is told (the motion cannot be followed) where fewer than MinAgreeingIcons agree,
// where they are fewer than half of the icons the motion brings from one area into the other
// (most of what both pictures show would contradict it), or where a quite different motion
// is nearly as well agreed on (a regular pattern of icons that fits more than one way).
std::optional<MapMotion> estimateMapMotion(const QList<QPoint>& before, const QRect& beforeArea,
                                           const QList<QPoint>& after, const QRect& afterArea);
