// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "templates/SlotTable.h"

#include <cstdint>
#include <vector>

// One icon, one circle: tolerant matches of one kind closer than the icon's span in both
// directions are one icon, and so are matches of different kinds closer than half of it (two
// kinds that differ only in colour or in glyph pass on one marker at nearly one place, where
// two markers that overlap lie further apart). Of one icon's matches only the best is a hit:
// the smallest share of its template's contrast (its difference divided by the contrast it is
// measured against), the first in scan order among equal ones. A match that a better one has
// put out puts out no other. Matches are held back until no better one of their icon can come.

// A tolerant match held back.
struct HeldMatch {
    Slot slot;
    int x;
    int y;
    double share; // the difference over the template's contrast
};

class HeldMatches {
public:
    explicit HeldMatches(int iconSpan) : m_iconSpan(iconSpan) {}

    // Holds a match back, unless a better one of its icon is held already; a match better
    // than every held one of its icon takes their place.
    void hold(Slot slot, int x, int y, double share);

    bool empty() const { return m_held.empty(); }

    // Takes the held matches of columns up to `lastFinal`, in scan order (columns, rows,
    // slots).
    std::vector<HeldMatch> takeFinal(int lastFinal);

private:
    const int m_iconSpan;
    std::vector<HeldMatch> m_held;
};
