// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "templates/IconGeometry.h"
#include "templates/SlotTable.h"

#include <QImage>
#include <QRect>
#include <vector>

class Bitmap;

// The scan loop: searches a rectangle of scan positions of the grab for the slots'
// templates. A scan position (x, y) is the top left of a 16 x 16 window: template pixel
// (i, j) lies over grab pixel (x + i, y + j). Only the core square, template pixels
// `margin` to 16 - `margin` on both axes, is compared, the probe pixel (margin, margin) first;
// colours must be equal (red, green and blue). A template pixel that does not exist (an empty
// template, or one too small for the core square) matches nothing, and neither does a
// grab pixel outside the grab.
//
// Columns are the outer loop, rows the inner one. After each column the host pumps the
// event loop and may stop the scan. The scan reads the grab as taken, never what the hits
// draw, so an icon covered by another icon's circle is still found. The grab, the templates
// and the search flags are read afresh after every pump and after every hit (a hit's action
// may run a nested event loop in which the screen is grabbed anew), and a change applies to
// every position tested after it.
//
// With a tolerance, a template's icon is found by the tolerant match (WindowScore.h), where
// a window whose core square is equal to the template's, as the exact match finds it, may
// differ twice as much (EqualCoreLimit). At a pixelRatio of 2 or more a slot with a whole icon
// of that ratio (16 pixelRatio pixels square) matches only where the whole icon passes too,
// the whole icon's difference added to the template's, and its template is matched tolerantly
// even when flat; a slot without one is matched by its template alone. One icon gives one hit,
// whatever the kinds: of the tolerant matches of one kind closer than iconSpan in both
// directions, or of different kinds closer than half of it, only the one with the smallest
// difference as a share of its template's contrast (the first in scan order among equal
// ones) is a hit; a match that a better one has put out puts out no other. A match is held back
// until the scan has gone iconSpan - 1 columns past it, or until the scan ends or is stopped; then
// the hits held back that are final are reported in scan order (columns, rows, slots), before the
// next column starts. Once the whole region was scanned (not stopped), the markers the tolerant
// hits partly cover are judged by the part that shows (CoveredMarkers.h), their hits reported
// last, in scan order among themselves; not in zoom mode or with stopAtFirst. With stopAtFirst
// a match skips the other slots at its position, in zoom mode too. A flat template (one colour)
// without a whole icon is matched exactly, its hits reported at once as without a tolerance.

// The untested border of the templates in the program's scans.
constexpr int ScanMargin = 4;

struct ScanRegion {
    int x0, x1, y0, y1; // scan positions, inclusive
};

// What a scan needs of the window it runs in.
class ScanHost {
public:
    virtual ~ScanHost() = default;
    virtual const QImage& capture() = 0; // the grab, Format_RGB32
    virtual const Bitmap& slotTemplate(Slot slot) = 0;
    // The whole icon taught with the slot's template (see WindowScore.h); a null image when
    // there is none.
    virtual const QImage& slotWholeIcon(Slot /*slot*/) {
        static const QImage none;
        return none;
    }
    virtual bool slotSearched(Slot slot) = 0; // the search flag of an icon kind
    // The icon kinds held, in scan order (by number): the three icon slots unless the host
    // holds more. Asked after every pump and every hit, like the flags.
    virtual void iconKinds(std::vector<Slot>& kinds) {
        kinds.assign(IconSlots.begin(), IconSlots.end());
    }
    virtual void columnStarted(int x) = 0;
    virtual void hit(Slot slot, int x, int y) = 0; // a hit's action; may throw
    virtual bool columnDone() = 0;                 // pump events; false ends the scan
};

struct ScanOptions {
    int margin = 4;           // at most 8, so the core square holds at least its probe pixel
    bool stopAtFirst = false; // icon slots: one hit per position; zoom: one per column
    bool zoomMode = false;    // search the zoom slot only
    int tolerance = 0;        // percent, 1 to MaxTolerance; 0 compares exactly
    int iconSpan = 16;        // tolerant matches closer than this in both directions are one icon
    int pixelRatio = 1;       // the map's: whole icons of this ratio are matched
};

void scanRegion(const ScanRegion& region, const ScanOptions& options, ScanHost& host);
