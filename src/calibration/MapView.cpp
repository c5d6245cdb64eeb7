// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/MapView.h"

#include "platform/Color.h"

#include <algorithm>

// Spreads the probe's rows downwards from the zoom marker, and counts colour changes along one row
// of a grab, each pixel against the one before it.
MapViewProbe mapViewProbe(int captureHeight, const QRect& marker) {
    MapViewProbe probe{};
    probe.x0 = marker.x() - 100;
    // Height 1000 and marker y 100 give step 20, so rows 120 to 500; a marker near or below
    // mid-height gets step 2.
    const int step = std::max(2, (captureHeight / 2 - marker.y()) / 20);
    for (int i = 1; i <= MapProbeLines; ++i)
        probe.rows[size_t(i - 1)] = marker.y() + i * step;
    return probe;
}

int countColorChanges(const QImage& grab, QImage& view, int x0, int y, int count,
                      const std::function<bool()>& paintDebug) {
    TColor previous = 0;
    int changes = 0;
    for (int k = 0; k < count; ++k) {
        const int x = x0 + k;
        const TColor current = pixelColor(grab, x, y);
        // Zero also means no previous pixel, so the first never counts.
        if (previous != 0 && previous != current)
            ++changes;
        previous = current;
        if (paintDebug() && view.valid(x, y))
            view.setPixel(x, y, qRgb(255, 0, 0));
    }
    return changes;
}
