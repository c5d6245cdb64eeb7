// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleBarSteps.h"

#include "calibration/ScaleBarInk.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Whether two fills of a bar's steps differ: by a quarter of the scale in grey.
bool otherFill(QRgb a, QRgb b) {
    return std::abs(qGray(a) - qGray(b)) > 64;
}

} // namespace

std::optional<ScaleBarBox> findStepsBelow(const QImage& rgb, int x0, int x1, int top,
                                          int thickness) {
    const int length = x1 - x0 + 1;
    if (length > ScaleBarLimits::MaxLength || top + thickness >= rgb.height())
        return std::nullopt;
    const auto pixel = [&](int x, int y) {
        return reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[x];
    };
    const QRgb line = pixel(x0 + length / 2, top);
    const auto lineAt = [&](int x, int y) {
        return y >= 0 && y < rgb.height() && x >= 0 && x < rgb.width() &&
               InkMask::sameColour(pixel(x, y), line);
    };
    const auto lineShare = [&](int y) {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += lineAt(x, y) ? 1 : 0;
        return double(n) / length;
    };
    // The closing line below the blocks.
    int bottom = top + thickness + ScaleBarLimits::MinTick;
    while (bottom < top + ScaleBarLimits::MaxHeight && bottom < rgb.height() &&
           lineShare(bottom) < 0.9)
        ++bottom;
    if (bottom >= top + ScaleBarLimits::MaxHeight || bottom >= rgb.height())
        return std::nullopt;
    // The blocks on the row half-way down: fills between uprights of the line's colour.
    const int mid = (top + thickness + bottom - 1) / 2;
    if (!lineAt(x0, mid) || !lineAt(x1, mid))
        return std::nullopt;
    std::vector<std::pair<int, int>> blocks; // first and last column of each fill
    for (int x = x0; x <= x1;) {
        if (lineAt(x, mid)) {
            ++x;
            continue;
        }
        const int first = x;
        while (x <= x1 && !lineAt(x, mid))
            ++x;
        blocks.emplace_back(first, x - 1);
    }
    if (blocks.size() < 2 || blocks.size() > 10)
        return std::nullopt;
    const int width = blocks[0].second - blocks[0].first + 1;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto [first, last] = blocks[i];
        if (std::abs(last - first + 1 - width) > 2 || width < 4)
            return std::nullopt;
        // One fill across each block, the next block's the other one.
        const QRgb fill = pixel(first, mid);
        for (int x = first; x <= last; ++x)
            if (!InkMask::sameColour(pixel(x, mid), fill))
                return std::nullopt;
        if (i > 0 && !otherFill(fill, pixel(blocks[i - 1].first, mid)))
            return std::nullopt;
    }
    // The label under the right end: the letters (of the line's colour, to a shade) under its
    // tick, nearest that end both ways.
    // The rows below the right end's tick, as high as the blocks and some.
    int bandTop = bottom + 1;
    while (bandTop < rgb.height() && lineAt(x1, bandTop))
        ++bandTop;
    const int bandBottom = std::min(rgb.height() - 1, bandTop + (bottom - top) * 3 / 2);
    if (bandTop >= bandBottom)
        return std::nullopt;
    // Letters (with their halo) stand out from the ground they are drawn on, light or dark.
    std::vector<int> band;
    for (int y = bandTop; y <= bandBottom; ++y)
        for (int x = std::max(0, x1 - length / 2); x <= std::min(rgb.width() - 1, x1 + length / 2);
             ++x)
            band.push_back(qGray(pixel(x, y)));
    std::nth_element(band.begin(), band.begin() + std::ptrdiff_t(band.size() / 2), band.end());
    const int ground = band[band.size() / 2];
    const auto letterAt = [&](int x, int y) {
        const QRgb p = pixel(x, y);
        return InkMask::neutral(p) && std::abs(qGray(p) - ground) > 64;
    };
    const auto letterIn = [&](int x) {
        if (x < 0 || x >= rgb.width())
            return false;
        for (int y = bandTop; y <= bandBottom; ++y)
            if (letterAt(x, y))
                return true;
        return false;
    };
    const int gap = std::max(4, bottom - top); // wider than a blank between words
    // The letters centred under column `centre`; a null rectangle where there are none.
    const auto labelUnder = [&](int centre) {
        int left = centre, right = centre;
        for (int x = centre - 1, free = 0; x > centre - length && free <= gap; --x)
            if (letterIn(x)) {
                left = x;
                free = 0;
            } else {
                ++free;
            }
        for (int x = centre + 1, free = 0; x < centre + length && free <= gap; ++x)
            if (letterIn(x)) {
                right = x;
                free = 0;
            } else {
                ++free;
            }
        if (right - left < gap || std::abs((left + right) / 2 - centre) > gap / 2 + 1)
            return QRect();
        int labelTop = bandBottom, labelBottom = bandTop;
        for (int y = bandTop; y <= bandBottom; ++y)
            for (int x = left; x <= right; ++x)
                if (letterAt(x, y)) {
                    labelTop = std::min(labelTop, y);
                    labelBottom = std::max(labelBottom, y);
                }
        const int margin = 2;
        return QRect(QPoint(left - margin, labelTop - margin),
                     QPoint(right + margin, labelBottom + margin))
            .intersected(rgb.rect());
    };
    // The label of the whole bar, and the one half-way along it, between the middle blocks.
    const QRect label = labelUnder(x1);
    if (label.isNull() || blocks.size() % 2 != 0)
        return std::nullopt;
    const size_t half = blocks.size() / 2;
    const QRect halfLabel = labelUnder((blocks[half - 1].second + blocks[half].first) / 2);
    if (halfLabel.isNull() || halfLabel.intersects(label))
        return std::nullopt;
    ScaleBarBox found;
    found.form = ScaleBarBox::Form::Steps;
    found.length = length;
    found.above = false;
    found.box = QRect(QPoint(x0, top), QPoint(x1, bottom));
    found.label = label;
    found.halfLabel = halfLabel;
    found.byColour = true;
    found.colour = line;
    return found;
}
