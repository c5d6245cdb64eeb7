// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/GrabView.h"
#include "scan/PixelColour.h"
#include "scan/TemplateCache.h"

#include <cstdint>
#include <vector>

// The probe choice: each searched template's probe pixel, the one pixel a window must have
// before it is compared in full. An exactly matched template's probe is the pixel of its core
// square whose colour is rarest in the grab (counted on a sample of it), so a template whose
// corner is the street's white costs no more than one whose corner is rare; a window can only
// match where the grab has the probe's colour under it. A tolerantly matched template's probe
// is one of its steady pixels (all in the core square), which a match must hold within
// AnchorReach: the rarest of them in the grab, counted with that reach.

constexpr std::uint32_t NoProbe = 0xFFFFFFFFu; // no masked pixel equals it

struct Probe {
    std::uint32_t colour = NoProbe; // NoProbe when the slot is not searched
    int x = 0;                      // the probe pixel in the template
    int y = 0;
    bool near = false; // a tolerant probe: the pixel within AnchorReach of the colour

    // Whether the window at (wx, wy) has the probe; the probe pixel must lie in the grab.
    bool matches(const GrabView& grab, int wx, int wy) const {
        const std::uint32_t pixel = grab.at(wx + x, wy + y);
        return near ? withinReach(pixel, colour, AnchorReach) : pixel == colour;
    }
};

// The probes of the cache's slots, by the slot's place in the cache.
using Probes = std::vector<Probe>;

// Every active slot's probe for `grab`; among equally rare pixels the first in comparison
// order. The other slots have none.
Probes chooseProbes(const TemplateCache& templates, const GrabView& grab, int margin);

// Whether some slot's probe matches the window at (x, y).
inline bool someProbeMatches(const Probes& probes, const GrabView& grab, int x, int y) {
    for (const Probe& probe : probes)
        if (probe.colour != NoProbe && probe.matches(grab, x, y))
            return true;
    return false;
}
