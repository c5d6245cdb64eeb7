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
// each other. `seed` varies the layout.
MapFixture makeMap(int width, int height, int iconCount, unsigned seed = 1, int gap = 4);

// A noise picture of a few colours (so probe pixels match often), for the engine's tests.
QImage makeNoise(int width, int height, int colours, unsigned seed);
