// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SettingValues.h"

#include <QString>

// The map's pixel ratio: how many screen pixels the browser draws for one pixel of the map
// page. Icons stay exact at a whole ratio (each page pixel becomes N x N equal screen
// pixels), but the map's distances and the zoom slider grow N times. At a fractional desktop
// scale the browser blends every icon into its neighbours differently, so exact matching
// only works when the page is drawn 1:1 (browser zoom at 100 / scale percent).

constexpr int MaxPixelRatio = MaxPixelRatioSetting;

struct PixelRatioChoice {
    int ratio = 1;
    // The desktop scale is fractional and "auto" fell back to 1: the user should set the
    // browser's zoom so the map is drawn one screen pixel per page pixel.
    bool needsOneToOne = false;
};

// The ratio for the setting and the desktop's scale factor: "auto" takes the desktop scale
// when it is a whole number, else 1; a whole number set is taken as it is.
PixelRatioChoice choosePixelRatio(const PixelRatioSetting& setting, double desktopScale);

// The browser zoom in percent that draws the map 1:1 at a desktop scale: 100 / scale,
// rounded (80 at 1.25, 67 at 1.5).
int oneToOneBrowserZoom(double desktopScale);

// The advice shown once per start when the desktop scale is fractional.
QString oneToOneAdvice(double desktopScale);
