// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tolerant match's tuning, named once. Each value trades finding an icon drawn a little
// differently (resampled, shifted by part of a pixel, smoothed) against passing another icon
// or the map for it. tools/accuracy measures the trade on browser renderings
// (tests/fixtures/accuracy); a change here shows there.

// The tolerance's range in percent: the root mean square of a window's excess over the
// template's contrast. 0 compares exactly; the setting's default and range are in the settings
// table (DefaultTolerance, MaxToleranceSetting).
constexpr int MaxTolerance = 100;

// How far a steady pixel of a window may lie from the template's, per channel. Larger finds
// icons shifted further; smaller lets fewer windows past the cheap first test.
constexpr int AnchorReach = 40;
// How much a pixel may differ from its eight neighbours to be steady. Larger gives more steady
// pixels to probe with, but ones a shift by part of a pixel changes more.
constexpr int SteadyVariation = 16;
// The contrast per pixel under which a template is flat. Larger refuses more plain icons
// (matched exactly instead); smaller lets a flat patch match every patch of its colour.
constexpr int MinContrast = 8;

// How near (summed over the channels) a pixel's colour must be to a seed's for the light
// ground or the map's ink to spread over it, and how far from where the user pointed a colour
// must be to be the map's. Larger takes more of the square for the map.
constexpr int MaskDistance = 40;
// The largest channel spread of a pale colour (the map's ground, its ink). Larger takes more
// coloured pixels for the map.
constexpr int PaleSpread = 60;
// The lightness (0.30 red + 0.59 green + 0.11 blue) from which a colour may be the map's
// ground. Lower takes darker pixels for the map.
constexpr int MapLightness = 170;

// How much a light ground pixel's colour counts at most. Larger tells the map's colours
// apart; smaller lets an icon match over any light ground.
constexpr int LightCap = 16;
// The lightness a window must have over the template's light ground; each step below counts
// three. Lower lets dark map under the ground pass.
constexpr int LightFloor = 130;
// The lowest channel value a Fringe pixel may blend towards. Lower lets the rim blend with
// darker ground.
constexpr int LightChannel = 100;
// How far the icon pixels' colour may move as a whole, per channel and pixel. Larger finds
// icons tinted by their ground; smaller tells apart kinds of one shape in nearby colours.
constexpr int ColourShift = 12;

// How far a pixel may lie outside its range (summed over the channels) before each further step
// counts StrokeWeight times more besides, when StrokePixels or more pixels lie that far out: a
// resampling or a shift by part of a pixel moves a pixel at most part of the way to its
// neighbours, another glyph's stroke (a question mark where the template has a T) moves several
// by the icon's whole contrast. A lower knee or a larger weight holds a resampled icon's edges
// to less; a higher knee or a smaller weight lets another glyph in the same frame pass for the
// template. A single pixel that far out (a speck of the map) counts as it is.
constexpr int StrokeKnee = 96;
constexpr int StrokeWeight = 2;
constexpr int StrokePixels = 2;

// A window whose core square equals the template's (as the exact match finds it) may differ
// twice as much: its limit is EqualCoreLimit times the template's. Larger passes more exact
// middles whose rim differs (an icon cut by the view's edge); smaller keeps a plain box's
// circle on its centre rather than on a window beside it.
constexpr int EqualCoreLimit = 4;

// The tolerance the whole icon is matched at: resampling at N times the page's pixels and
// shrinking back blurs a whole icon more than the middle.
constexpr int wholeTolerance(int tolerance) {
    return tolerance + tolerance / 2;
}
