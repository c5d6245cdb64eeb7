// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/PreparedTemplate.h"

#include <optional>
#include <QDir>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <vector>

// The accuracy corpus as ringwacht-accuracy reads it (scripts/accuracy/make-corpus.sh): each
// rendering with its markers, and a marker taught as the pick loupe cuts a template.

struct Marker {
    int kind;
    QPointF centre; // device pixels
};

struct Rendering {
    QString name;
    double scale = 1;
    QImage shot;
    QStringList kindNames, families;
    std::vector<Marker> markers;
};

// <name>.txt beside <name>.png: "kinds name:family ..." then "kind x y" per marker (CSS
// pixels); the scale from the name's "-x<scale>".
bool readRendering(const QDir& folder, const QString& png, Rendering& out);

// The map's pixel ratio a rendering is taught at: its display scale where that is whole, else 1.
int taughtRatio(const Rendering& r);

// Whether marker `m`'s whole icon lies in the rendering.
bool wholeInView(const Rendering& r, const Marker& m);

// One teaching: the template the pick loupe cuts where the pointer is and, at a map pixel
// ratio of 2 or more, the whole icon with it.
struct Teaching {
    QPoint pointer;
    QImage pick;
    QImage whole;   // null without a whole icon
    QPointF offset; // where the circle goes from the taught marker's centre
};

// Marker `m` taught for the `taught`-th time (0, 1, ...): the pointer on its centre, moved by
// up to a pixel to the left and up in turn; nothing when the pick would leave the rendering.
std::optional<Teaching> teach(const Rendering& r, const Marker& m, int taught, int ratio,
                              bool middleOnly);

// Why the window at (x, y) does not match `icon`: the steady pixels, the colour shift, or
// the difference (in percent).
QString verdict(const PreparedTemplate& icon, const QImage& shot, int x, int y);
