// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <QRect>
#include <QRegion>
#include <vector>

// Which windows beneath a top-level window make up what the screen shows in an area, once
// that window and everything above it are gone. Plain values in, plain values out: the X11
// source asks the server, this decides.

// One child of the root, as the server describes it.
struct WindowBeneath {
    uint32_t window = 0;
    bool viewable = false; // mapped, viewable and of the input-output class
    QRect inside;          // the area inside its border, root coordinates
    int border = 0;
    std::optional<QRegion> boundingShape; // root coordinates; none for an unshaped window
    uint32_t format = 0;                  // the RENDER format of its visual; 0 for none known
    bool alpha = false;                   // the format has an alpha channel
};

// A window that shows in the area: its contents are composed where it shows.
struct BeneathLayer {
    uint32_t window;
    QRect inside;
    int border;    // around inside; never shown in the area
    QRegion shown; // inside, cut to its shape; root coordinates
    uint32_t format;
    bool alpha;
};

struct LayerChoice {
    std::vector<BeneathLayer> layers; // from the top down
    QRegion uncovered;                // what no opaque layer covers: the background shows
    bool unknown = false;             // a part cannot be accounted for (a border, no format)
};

// Walks the windows beneath from the top of the stack down (nextDown gives the next one, and
// nothing at the bottom) until opaque ones cover `area` (root coordinates, within the root),
// a part turns out unknown, or the stack ends. A window counts only where it shows: its outer
// rectangle, cut to its bounding shape. A window whose border shows in the area, or whose
// visual has no format, makes the choice unknown. Windows with alpha are layers that cover
// nothing.
LayerChoice chooseLayers(const QRect& area,
                         const std::function<std::optional<WindowBeneath>()>& nextDown);
