#pragma once

#include <QImage>
#include <QList>
#include <QRect>

// Where a map's scale bar lies on the screen and how long it is. No library finds these: a
// scale bar is a handful of grey lines, so the search is written out here, over the pixels.
//
// The box form (Leaflet, MapLibre GL): a box drawn as a base line with an upright border at
// each end, the label inside it. The box's length, outer edge to outer edge, is what the
// label stands for. A metric and an imperial box may share one base line, one box above it
// and one below (Leaflet): each is found.
struct ScaleBarBox {
    int length = 0;    // pixels, outer edge to outer edge
    QRect box;         // the box with its borders
    QRect label;       // inside the borders: where its text lies
    bool above = true; // the box stands above its base line (else hangs below it)

    bool operator==(const ScaleBarBox& other) const {
        return length == other.length && box == other.box && label == other.label &&
               above == other.above;
    }
};

// Limits of what counts as a scale bar's box, in device pixels.
struct ScaleBarLimits {
    static constexpr int MinLength = 30;
    static constexpr int MaxLength = 400;
    static constexpr int MaxLineWidth = 6; // 2 CSS pixels at up to 3 device pixels each
    static constexpr int MinHeight = 8;    // of the upright borders
    static constexpr int MaxHeight = 60;
};

// Every box of a scale bar in `image` (any format; read as RGB), its lines a neutral grey no
// lighter than 160 of 255 on a lighter inside, in the order of their base lines from the top
// and, on one base line, the box above first. A box of an unlikely size is left out.
QList<ScaleBarBox> findScaleBarBoxes(const QImage& image);
