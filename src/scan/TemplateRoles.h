// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "templates/IconGeometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <QImage>
#include <vector>

// The template's mask: which of its pixels are the icon's and which the map's. A template is
// cut around an icon, so the square's edge often shows the map around it. Web maps draw their
// ground, water, parks and streets in light colours (a lightness 0.30 red + 0.59 green + 0.11
// blue of MapLightness or more), most of them pale (channels within PaleSpread of each other),
// and markers stand out from them. The middle block (pixels 4 to 10 on both axes) is always
// the icon's; the user pointed at its centre (pixels 5 to 9). Light ground spreads from the
// square's edge, from side to side:
//  - through pale light pixels within MaskDistance of a pale light edge pixel's colour;
//  - then through strong light ones (a yellow road) within MaskDistance of such an edge pixel
//    and further than that from every colour where the user pointed, unless they lie straight
//    up, down, left and right of that point: then they surround it, the fill of an icon
//    larger than the square, and stay the icon's.
// Then the map's ink: dark pale pixels (a lightness under MapLightness, pale) further than
// MaskDistance from every colour where the user pointed spread from the square's edge through
// such pixels within MaskDistance of an edge pixel's colour (the letters of a street's label or
// a grey building cut by the square), unless they surround the point as above: the icon's own
// outline. Ink is not compared (nor counted in the contrast): another marker of the kind has
// other ground there.
// Light ground may be the map or a light border of the icon: a matching window must be light
// there (WindowScore.h). Every other pixel is the icon's own (Icon) and is compared in colour.
// Those beside the light ground and on the square's edge (Fringe: a blend of icon and ground,
// or the rim a resampling changes most) may also blend with any light colour. A pick's last
// column and row, all white (the loupe cuts 15 x 15), are not part of the square (None).
// In a whole icon shrunk to 16 x 16 (IconCut::Whole) light ground is always the map's, since
// the square holds all of the icon, and its edge, the map just around the icon where a label
// or another icon may reach in, is None.

// What a template square holds: the middle of an icon (perhaps larger than the square), or a
// whole icon shrunk to the page's pixels.
enum class IconCut : std::uint8_t { Middle, Whole };

enum class PixelRole : std::uint8_t {
    None,   // not part of the square
    Icon,   // the icon's own, compared in colour
    Fringe, // the icon's own, beside the light ground
    Light,  // light ground
    Ink,    // the map's dark marks at the square's edge: not compared
};

// Index of template pixel (i, j) in a table of TemplateSide x TemplateSide, columns outer.
inline std::size_t roleIndex(int i, int j) {
    return std::size_t(i) * TemplateSide + std::size_t(j);
}

// The template's pixel (i, j) without its top byte, or white where the template has none.
std::uint32_t templatePixel(const QImage& icon, int i, int j);

// The role of each of `icon`'s 16 x 16 pixels (roleIndex(i, j)), as above; nothing when the
// template has no complete core square (pixels `margin` to 16 - `margin` on both axes).
std::optional<std::vector<PixelRole>> pixelRoles(const QImage& icon, int margin,
                                                 IconCut cut = IconCut::Middle);
