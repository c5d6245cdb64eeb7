// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calibration/ScaleLabel.h"

#include <optional>
#include <QImage>
#include <QList>
#include <QString>

class TextReader;
struct ScaleBarBox;

// A map's scale as its scale bar gives it: a round distance drawn `pixels` device pixels long.
struct ScaleReading {
    ScaleLabel label;
    int pixels = 0;
    // A bar of several boxes (metric and imperial) as one: the distances and lengths of all
    // of them summed, since each box is drawn to a whole pixel and the longer the length, the
    // smaller that pixel's share. 0 for one box.
    double allMeters = 0;
    int allPixels = 0;

    double metersPerPixel() const {
        return allPixels > 0 ? allMeters / allPixels : label.meters / pixels;
    }
    // As the program shows it: "200 m = 123 px".
    QString text() const;
};

// The scale of the first scale bar in `picture` (from the top) whose reading holds, its labels
// read with `reader`. A bar is one box, or boxes that start at one left edge, each close under
// the one before (a metric and an imperial box, on one base line or stacked). A reading holds
// when every box of the bar has a label that parses as a round map value with its
// unit, and all of them give the same metres per pixel within 2 %; the longest box is the
// reading, its scale taken over all the boxes (ScaleReading::allMeters). Boxes whose lengths are
// out of bounds were never found (ScaleBarLimits); the labels lie inside their boxes by how a box
// is found. Nothing when no bar's reading holds: a bar that fails any check is dropped whole.
std::optional<ScaleReading> readScaleBar(const QImage& picture, TextReader& reader);

// The picture of `box`'s label in `picture` as the text engine reads it best: as it is for a
// dark grey bar on a light ground; for a bar found by its own colour, dark letters on white:
// light letters (a white bar with a dark halo) made dark and their halo and the ground
// behind it white, dark letters on a grey box stretched to the full scale.
QImage labelPicture(const QImage& picture, const ScaleBarBox& box);

// The ways of preparing `box`'s label for the text engine, the likeliest first: labelPicture,
// then another: for a bar found by its colour the label as it is (small dark letters in a
// light halo are read better so than with their halo cleared, where the ground around them is
// light); for a dark grey bar its letters alone, black on white (what lies behind a translucent
// box, imagery or a marker, left out). A bar of steps is read in the first way whose two
// labels agree; a bar of several boxes in the second way only when the first fails, as its
// boxes must agree too; a bar of one box in the first way only.
QList<QImage> labelPictures(const QImage& picture, const ScaleBarBox& box);

// The widest gap between two scales that still counts as the same scale (2 %).
bool sameScale(double metersPerPixel, double otherMetersPerPixel);
