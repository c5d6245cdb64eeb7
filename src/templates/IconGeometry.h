// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The geometry of an icon and of the template cut around it, shared by the pick (which cuts
// templates and whole icons) and the scan (which matches them).
//
// A template is a 16 x 16 square; a scan position (x, y) names the window of that size whose
// top left is grab pixel (x, y). A map drawn at a pixel ratio N draws its icons N times as
// large: an icon is IconSide N pixels across, and its whole icon is the 16 N x 16 N square
// whose middle is the template's square.

// The side of a template and of the window a scan position names.
constexpr int TemplateSide = 16;

// An icon's side at a map pixel ratio of 1.
constexpr int IconSide = 16;

// The side of the whole icon at map pixel ratio `ratio` (1 or more).
constexpr int wholeIconSide(int ratio) {
    return TemplateSide * ratio;
}

// How far the whole icon's square reaches beyond the template's square on each side, so that
// the template's square is its middle. At ratio 1 it is the template's square.
constexpr int wholeIconOffset(int ratio) {
    return TemplateSide / 2 * (ratio - 1);
}
