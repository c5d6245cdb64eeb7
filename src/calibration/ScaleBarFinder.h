// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRect>

// Where a map's scale bar lies on the screen and how long it is. No library finds these: a
// scale bar is a handful of grey lines, so the search is written out here, over the pixels.
//
// Three forms are found:
// - the box (Leaflet, MapLibre GL): a base line with an upright border at each end, at least
//   MinHeight high, the label inside (a box with no ink inside is none). A metric and an imperial
//   box may share one base line, one box above it and one below (Leaflet), or stand one over the
//   other (MapLibre): each is found.
// - the content box (OpenLayers' scale line): a box with borders one CSS pixel thin and its
//   label centred. Its width is set on its inside, so the length is that of the inside.
// - the line (Google Maps' style): a line with a tick at each end, at least MinTick high, and
//   nothing between them; the label beside it, left or right, within MaxLabelGap.
// - the steps (OpenLayers' scale bar): a line over blocks of two alternating fills parted by
//   upright lines and closed by a line below; the label of the whole bar under its right end,
//   that of half of it under its middle.
// Else the length, outer edge to outer edge, is what the label stands for; for a bar found by
// its colour, plus the share of a pixel that the bar covers beside each end (its edges drawn
// between whole pixels), rounded: up to two pixels longer than its box.
struct ScaleBarBox {
    enum class Form { Box, ContentBox, Line, Steps };
    int length = 0;    // pixels the label stands for
    QRect box;         // the box with its borders; the line with its ticks
    QRect label;       // where its text lies: inside a box, beside a line, under steps
    QRect halfLabel;   // of steps: the label of half their length, under their middle
    bool above = true; // the box or the ticks stand above the base line (else hang below it)
    Form form = Form::Box;
    // Found by its line's own colour (on a dark or busy ground), `colour`; else a dark grey
    // bar on a light ground.
    bool byColour = false;
    QRgb colour = 0;

    bool operator==(const ScaleBarBox& other) const {
        return length == other.length && box == other.box && label == other.label &&
               halfLabel == other.halfLabel && above == other.above && form == other.form &&
               byColour == other.byColour && colour == other.colour;
    }
};

// Limits of what counts as a scale bar's box, in device pixels.
struct ScaleBarLimits {
    static constexpr int MinLength = 30;
    static constexpr int MaxLength = 400;
    static constexpr int MaxLineWidth = 6; // 2 CSS pixels at up to 3 device pixels each
    static constexpr int MinHeight = 8;    // of the upright borders
    static constexpr int MaxHeight = 60;
    static constexpr int MinTick = 3;      // of the ticks at a line's ends (then under MinHeight)
    static constexpr int MaxLabelGap = 16; // between a line and its label beside it
};

// Every box or line of a scale bar in `image` (any format; read as RGB), drawn in a neutral
// grey no lighter than 160 of 255 on a lighter ground, in the order of their base lines from
// the top and, on one base line, the box above first. One of an unlikely size is left out, and
// a line without ink beside it for a label.
QList<ScaleBarBox> findScaleBarBoxes(const QImage& image);
