// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>

// A map-like picture: streets, blocks, parks and water in a few flat colours, with cache
// icons of three kinds (our own 16 x 16 drawings) placed on it. Drawn without antialiasing,
// so every icon's pixels are exactly its template's.
struct PlacedIcon {
    int kind;       // 0, 1, 2
    QPoint topLeft; // where the icon's template window lies
};

struct MapFixture {
    QImage picture; // Format_RGB32
    QList<PlacedIcon> icons;
};

// The template of icon kind 0, 1 or 2.
QImage cacheIcon(int kind);

// A map of the given size with about `iconCount` icons, at least `gap` pixels apart from
// each other and outside `keepClear`. `seed` varies the layout.
MapFixture makeMap(int width, int height, int iconCount, unsigned seed = 1, int gap = 4,
                   const QRect& keepClear = QRect());

// Our own drawing of a map's zoom control button: a white square with a dark '+'.
QImage zoomPlusSign();

// A sample map for the demo and the journey test: a map of the screen's size with icons,
// street labels, and a zoom control at `plus` (the '+' sign's top left) whose slider mark
// (red, green and blue 127) lies at zoom level `level`. With `satellite` the ground is a dense
// texture instead of flat colours, so the map-or-satellite test tells it apart.
struct SampleMap {
    MapFixture map;
    QPoint plus;
    int level;
};
SampleMap makeSampleMap(int width, int height, int iconCount, int level, bool satellite,
                        unsigned seed = 1);

// A noise picture of a few colours (so probe pixels match often), for the engine's tests.
QImage makeNoise(int width, int height, int colours, unsigned seed);
