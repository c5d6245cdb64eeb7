// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleBarFinder.h"

#include "calibration/ScaleBarInk.h"
#include "calibration/ScaleBarSteps.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// How far an upright line of ink reaches from row `from` in direction `step` (-1 up, +1 down)
// in every column of [x0, x1].
int uprightHeight(const InkMask& ink, int x0, int x1, int from, int step) {
    int h = 0;
    for (int y = from; h < ScaleBarLimits::MaxHeight + 1; y += step, ++h) {
        for (int x = x0; x <= x1; ++x)
            if (!ink.at(x, y))
                return h;
    }
    return h;
}

// The smallest rectangle that holds all letters in `area`; a null one when there is none.
QRect inkExtent(const LetterMask& ink, const QRect& area) {
    QRect extent;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ink.at(x, y))
                extent |= QRect(x, y, 1, 1);
    return extent;
}

// Whether a box's label stands for its inside, between the borders, rather than for the box
// with its borders: a box whose width is set on its inside (OpenLayers' scale line) has
// borders of one CSS pixel, thinner than a fifth of its letters' height, where the other maps'
// boxes have two, and its label centred. `letters` is the label's ink, [inside0, inside1] the
// columns between the borders, which are `borderWidth` device pixels wide.
// The borders are thin against the box's height too (nine times, where the other maps' are
// under eight): letters spread by the map showing through a box must not make one.
bool standsForInside(const QRect& letters, int inside0, int inside1, int borderWidth, int height) {
    if (letters.isNull() || 5 * borderWidth >= letters.height() || height < 9 * borderWidth)
        return false;
    const int leftMargin = letters.left() - inside0, rightMargin = inside1 - letters.right();
    return std::abs(leftMargin - rightMargin) <= 2 * borderWidth + 1;
}

// The usual colour of a box's inside: the middle one by grey of column `x` over rows
// [y0, y1], the margin before its label.
QRgb insideColour(const InkMask& ink, int x, int y0, int y1) {
    std::vector<QRgb> column;
    for (int y = std::max(0, y0); y <= std::min(ink.height() - 1, y1); ++y)
        if (x >= 0 && x < ink.width())
            column.push_back(ink.pixel(x, y));
    if (column.empty())
        return qRgb(255, 255, 255);
    const auto middle = column.begin() + std::ptrdiff_t(column.size() / 2);
    std::nth_element(column.begin(), middle, column.end(),
                     [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return *middle;
}

// How much of pixel (x, y) a line of ink's colour covers, from 0 to 1, against the ground
// beside it at (groundX, y): the share of the way from the ground's colour to the line's.
double partOfLine(const InkMask& ink, int x, int groundX, int y) {
    if (x < 0 || groundX < 0 || x >= ink.width() || groundX >= ink.width())
        return 0;
    const QRgb p = ink.pixel(x, y), g = ink.pixel(groundX, y), c = ink.colour();
    const int dr = qRed(c) - qRed(g), dg = qGreen(c) - qGreen(g), db = qBlue(c) - qBlue(g);
    const int span = dr * dr + dg * dg + db * db;
    if (span < 400) // the line hardly stands out from the ground: half, where it differs
        return InkMask::sameColour(p, g) && qGray(p) != qGray(c) ? 0 : 0.5;
    const double share = double((qRed(p) - qRed(g)) * dr + (qGreen(p) - qGreen(g)) * dg +
                                (qBlue(p) - qBlue(g)) * db) /
                         span;
    return std::clamp(share, 0.0, 1.0);
}

// The box on one side of a base line at row `top` (its first row), `thickness` rows thick,
// spanning [x0, x1]; nothing when its two upright borders are not there.
std::optional<ScaleBarBox> boxOnSide(const InkMask& ink, int x0, int x1, int top, int thickness,
                                     bool above) {
    const int step = above ? -1 : 1;
    const int from = above ? top - 1 : top + thickness;
    // The left border: as wide as the line is thick, give or take a pixel.
    int borderWidth = 0;
    while (borderWidth <= ScaleBarLimits::MaxLineWidth && ink.at(x0 + borderWidth, from))
        ++borderWidth;
    if (borderWidth == 0 || borderWidth > ScaleBarLimits::MaxLineWidth ||
        std::abs(borderWidth - thickness) > 1)
        return std::nullopt;
    const int height = uprightHeight(ink, x0, x0 + borderWidth - 1, from, step);
    if (height < ScaleBarLimits::MinHeight || height > ScaleBarLimits::MaxHeight)
        return std::nullopt;
    // Nothing but the border at the left: the box does not continue a longer line.
    if (ink.at(x0 - 1, from + step * (height / 2)))
        return std::nullopt;
    // The right border: the rightmost upright as high as the left one whose right edge is
    // free; the label's letters never reach the base line at that height.
    for (int xr = x1; xr - x0 + 1 >= ScaleBarLimits::MinLength; --xr) {
        if (ink.at(xr + 1, from + step * (height / 2)))
            continue;
        const int left = xr - borderWidth + 1;
        const int h = uprightHeight(ink, left, xr, from, step);
        if (h < height - 1 || h > height + 1)
            continue;
        // The inside is mostly free of ink half-way up: a box, not a block.
        const int mid = from + step * (height / 2);
        if (ink.rowShare(x0 + borderWidth, left - 1, mid) > 0.6)
            return std::nullopt;
        // A box without letters inside holds no label: it may be a line's long ticks.
        const int inside0 = std::min(from, from + step * (height - 1)),
                  inside1 = std::max(from, from + step * (height - 1));
        const QRgb insideGround = insideColour(ink, x0 + borderWidth + 1, inside0, inside1);
        const LetterMask letterInk(ink, insideGround);
        bool lettered = false;
        for (int y = inside0; y <= inside1 && !lettered; ++y)
            for (int x = x0 + borderWidth + 1; x <= left - 2 && !lettered; ++x)
                lettered = letterInk.at(x, y);
        if (!lettered)
            return std::nullopt;
        // Found by a colour, the inside is mostly of other colours: the line is the box's edge,
        // not the light inside of a box whose letters stand on it.
        if (ink.byColour()) {
            double share = 0;
            for (int y = inside0; y <= inside1; ++y)
                share += ink.rowShare(x0 + borderWidth, left - 1, y);
            if (share > 0.5 * (inside1 - inside0 + 1))
                return std::nullopt;
        }
        // The ground beyond the base line is not of the line's ink: a line, not a band.
        const int outside = above ? top + thickness : top - 1;
        if (ink.rowShare(x0, xr, outside) > 0.5)
            return std::nullopt;
        ScaleBarBox found;
        found.length = xr - x0 + 1;
        if (ink.byColour()) {
            // The pixels beside the borders that they cover in part, as a fractional length.
            found.length = int(std::lround(found.length + partOfLine(ink, x0 - 1, x0 - 2, mid) +
                                           partOfLine(ink, xr + 1, xr + 2, mid)));
        }
        found.byColour = ink.byColour();
        found.colour = ink.colour();
        const QRect letters = inkExtent(
            letterInk, QRect(QPoint(x0 + borderWidth, inside0), QPoint(left - 1, inside1)));
        // OpenLayers' line stands in a translucent box of its own: the same ground lies just
        // outside its border as inside it (where other boxes have the map outside).
        const bool framed =
            x0 > 0 && std::abs(qGray(ink.pixel(x0 - 1, mid)) - qGray(insideGround)) <= 32;
        if (framed && standsForInside(letters, x0 + borderWidth, left - 1, borderWidth, height)) {
            found.form = ScaleBarBox::Form::ContentBox;
            found.length = left - x0 - borderWidth;
        }
        found.above = above;
        const int farRow = from + step * (height - 1);
        const int lineRow = above ? top + thickness - 1 : top;
        found.box =
            QRect(QPoint(x0, std::min(farRow, lineRow)), QPoint(xr, std::max(farRow, lineRow)));
        found.label = QRect(QPoint(x0 + borderWidth, std::min(from, farRow)),
                            QPoint(left - 1, std::max(from, farRow)));
        if (found.length < ScaleBarLimits::MinLength || found.length > ScaleBarLimits::MaxLength)
            return std::nullopt;
        return found;
    }
    return std::nullopt;
}

// Where the label of a line lies beside it: the ink nearest the line's end at `edge` (x0 or x1)
// on the side `step` (-1 left, +1 right), in the rows `band` around the line, its columns
// apart by no more than a letter's gap. A null rectangle when there is none.
QRect labelBeside(const LetterMask& ink, const QSize& size, int edge, int step, int bandTop,
                  int bandBottom) {
    // (Light letters in a dark halo stand further apart by the halo on both sides.)
    const int letterGap = std::max(4, (bandBottom - bandTop + 1) / 3) + (ink.light() ? 2 : 0);
    // The band ends at a row that is mostly ink beside the line: the ground above a strip
    // the bar stands in (a dark map around a light strip), not letters.
    const int near = std::clamp(edge + 2 * step, 0, size.width() - 1),
              far = std::clamp(edge + 100 * step, 0, size.width() - 1);
    const auto dark = [&](int y) {
        int n = 0;
        for (int x = std::min(near, far); x <= std::max(near, far); ++x)
            n += ink.at(x, y) ? 1 : 0;
        return 5 * n > 3 * (std::abs(far - near) + 1);
    };
    const int lineRow = std::clamp(bandBottom - (bandBottom - bandTop) / 4, 0, size.height() - 1);
    for (int y = lineRow; y >= bandTop; --y)
        if (dark(y)) {
            bandTop = y + 1;
            break;
        }
    for (int y = lineRow; y <= bandBottom; ++y)
        if (dark(y)) {
            bandBottom = y - 1;
            break;
        }
    const auto inkInColumn = [&](int x, int& top, int& bottom) {
        bool any = false;
        for (int y = bandTop; y <= bandBottom; ++y)
            if (ink.at(x, y)) {
                top = any ? std::min(top, y) : y;
                bottom = any ? std::max(bottom, y) : y;
                any = true;
            }
        return any;
    };
    int first = 0, last = 0, top = 0, bottom = 0, gap = 0;
    bool found = false;
    for (int x = edge + 2 * step, n = 0; x >= 0 && x < size.width() && n < 400; x += step, ++n) {
        int columnTop = 0, columnBottom = 0;
        if (inkInColumn(x, columnTop, columnBottom)) {
            if (!found) {
                first = x;
                top = columnTop;
                bottom = columnBottom;
                found = true;
            }
            last = x;
            top = std::min(top, columnTop);
            bottom = std::max(bottom, columnBottom);
            gap = 0;
        } else if (++gap > (found ? letterGap : ScaleBarLimits::MaxLabelGap)) {
            break; // past the label's last letter, or no label near the line
        }
    }
    if (!found || bottom - top + 1 < 5)
        return {};
    const int margin = 2;
    return QRect(QPoint(std::min(first, last) - margin, top - margin),
                 QPoint(std::max(first, last) + margin, bottom + margin))
        .intersected(QRect(QPoint(0, 0), size));
}

// The line on one side of a base line at row `top`, `thickness` rows thick, spanning
// [x0, x1]: a short tick at each end on that side, nothing between them, and its label
// beside it; nothing when any of these is missing.
std::optional<ScaleBarBox> lineOnSide(const InkMask& ink, int x0, int x1, int top, int thickness,
                                      bool above) {
    const int length = x1 - x0 + 1;
    if (length > ScaleBarLimits::MaxLength)
        return std::nullopt;
    const int step = above ? -1 : 1;
    const int from = above ? top - 1 : top + thickness;
    const int tickWidth = std::max(1, thickness);
    const int left = uprightHeight(ink, x0, x0 + tickWidth - 1, from, step);
    const int right = uprightHeight(ink, x1 - tickWidth + 1, x1, from, step);
    if (left < ScaleBarLimits::MinTick || left > ScaleBarLimits::MaxHeight ||
        std::abs(left - right) > 1)
        return std::nullopt;
    // Nothing between the ticks, and nothing beyond the ends of the line on its row.
    for (int h = 0; h < left; ++h)
        if (ink.rowShare(x0 + tickWidth + 1, x1 - tickWidth - 1, from + step * h) > 0)
            return std::nullopt;
    if (ink.at(x0 - 1, top) || ink.at(x1 + 1, top))
        return std::nullopt;
    const int farRow = from + step * (left - 1);
    const int lineRow = above ? top + thickness - 1 : top;
    ScaleBarBox found;
    found.form = ScaleBarBox::Form::Line;
    found.length = length;
    if (ink.byColour()) {
        const int row = top + thickness / 2;
        found.length = int(std::lround(length + partOfLine(ink, x0 - 1, x0 - 2, row) +
                                       partOfLine(ink, x1 + 1, x1 + 2, row)));
    }
    found.byColour = ink.byColour();
    found.colour = ink.colour();
    found.above = above;
    found.box = QRect(QPoint(x0, std::min(farRow, lineRow)), QPoint(x1, std::max(farRow, lineRow)));
    // A label is about as high as three ticks, and lies level with the line or above it.
    const int reach = std::max(3 * left, 12);
    const int bandTop = found.box.bottom() - reach, bandBottom = found.box.bottom() + reach / 3;
    const LetterMask letters(ink,
                             ink.pixel(x0 + length / 2, std::clamp(farRow, 0, ink.height() - 1)));
    const QSize size(ink.width(), ink.height());
    found.label = labelBeside(letters, size, x0, -1, bandTop, bandBottom);
    if (found.label.isNull())
        found.label = labelBeside(letters, size, x1, 1, bandTop, bandBottom);
    if (found.label.isNull())
        return std::nullopt;
    return found;
}

// Whether a line found by dark grey ink stands on a light ground, as that ink asks: the row
// beyond its ticks' far ends mostly light. The dark halo along a white line (Google's bar on
// satellite imagery) is dark grey too, and looks like a line with ticks, the imagery beyond
// them: the white line is found by its colour instead. (A box's uprights may end on any
// ground: a box by dark ink is kept.)
bool onLightGround(const QImage& rgb, const QRect& box, bool above) {
    const int row = above ? box.top() - 1 : box.bottom() + 1;
    if (row < 0 || row >= rgb.height())
        return true; // at the picture's edge: nothing tells
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
    std::vector<int> greys;
    for (int x = std::max(0, box.left()); x <= std::min(rgb.width() - 1, box.right()); ++x)
        greys.push_back(qGray(line[x]));
    if (greys.empty())
        return true;
    const auto middle = greys.begin() + std::ptrdiff_t(greys.size() / 2);
    std::nth_element(greys.begin(), middle, greys.end());
    return *middle >= 160;
}

// A box or line found, with the first row of its base line.
struct FoundBox {
    int baseRow = 0;
    ScaleBarBox box;
};

// The boxes and lines on the base line that runs over [x0, x1] of row y in `ink`, if it is one.
void boxesOnLine(const QImage& rgb, const InkMask& ink, int x0, int x1, int y,
                 std::vector<FoundBox>& found) {
    const int length = x1 - x0 + 1;
    if (length < ScaleBarLimits::MinLength ||
        length > ScaleBarLimits::MaxLength + ScaleBarLimits::MaxLineWidth)
        return;
    // The line's first row: its middle has no ink just above (the ends may: borders).
    const int m0 = x0 + length / 4, m1 = x1 - length / 4;
    if (ink.rowShare(m0, m1, y - 1) > 0.2)
        return;
    int thickness = 1;
    while (thickness <= ScaleBarLimits::MaxLineWidth && ink.rowShare(x0, x1, y + thickness) >= 0.9)
        ++thickness;
    if (thickness > ScaleBarLimits::MaxLineWidth)
        return;
    // Blocks of steps under a line of its own colour: a bar, not two boxes.
    if (ink.byColour() || InkMask::darkGrey(ink.pixel(x0 + length / 2, y)))
        if (const auto steps = findStepsBelow(rgb, x0, x1, y, thickness)) {
            found.push_back({y, *steps});
            return;
        }
    for (const bool above : {true, false}) {
        std::optional<ScaleBarBox> box = boxOnSide(ink, x0, x1, y, thickness, above);
        if (!box)
            box = lineOnSide(ink, x0, x1, y, thickness, above);
        if (box && (ink.byColour() || box->form != ScaleBarBox::Form::Line ||
                    onLightGround(rgb, box->box, above)))
            found.push_back({y, *box});
    }
}

} // namespace

QList<ScaleBarBox> findScaleBarBoxes(const QImage& image) {
    if (image.isNull())
        return {};
    std::vector<FoundBox> found;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // A grey bar on a light ground: runs of dark grey.
    const InkMask ink(rgb);
    for (int y = 0; y < ink.height(); ++y) {
        int x = 0;
        while (x < ink.width()) {
            if (!ink.at(x, y)) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < ink.width() && ink.at(x, y))
                ++x;
            boxesOnLine(rgb, ink, x0, x - 1, y, found);
        }
    }
    // A bar on any ground: runs of one neutral colour, each searched in its own colour. A box
    // found on a light ground already is not found again.
    std::vector<FoundBox> byColour;
    const int width = rgb.width(), height = rgb.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int x = 0;
        while (x < width) {
            const QRgb colour = line[x];
            const int x0 = x;
            while (x < width && (line[x] == colour || InkMask::sameColour(line[x], colour)))
                ++x;
            // A base line's first row: not of its colour above its middle.
            if (x - x0 < ScaleBarLimits::MinLength || !InkMask::neutral(colour) ||
                (y > 0 && InkMask::sameColour(
                              reinterpret_cast<const QRgb*>(rgb.constScanLine(y - 1))[(x0 + x) / 2],
                              colour)))
                continue;
            // Nor all of it below, at three points, for more rows than a line is thick: an area.
            const int y1 = y + ScaleBarLimits::MaxLineWidth + 1;
            bool area = y1 < height;
            for (int yy = y + 1; yy <= y1 && area; ++yy) {
                const auto* below = reinterpret_cast<const QRgb*>(rgb.constScanLine(yy));
                const int length = x - x0;
                // (Points that fall between a bar's steps, whatever their number up to ten.)
                for (const int at :
                     {x0 + 3 * length / 16, x0 + 7 * length / 16, x0 + 11 * length / 16})
                    area = area && InkMask::sameColour(below[at], colour);
            }
            if (!area)
                boxesOnLine(rgb, InkMask(rgb, colour), x0, x - 1, y, byColour);
        }
    }
    const size_t onLight = found.size();
    for (const FoundBox& box : byColour)
        if (std::none_of(
                found.begin(), found.begin() + std::ptrdiff_t(onLight),
                [&](const FoundBox& other) { return other.box.box.intersects(box.box.box); }))
            found.push_back(box);
    // In the order of their base lines, each line's boxes as they were found (above first).
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundBox& a, const FoundBox& b) { return a.baseRow < b.baseRow; });
    QList<ScaleBarBox> boxes;
    for (const FoundBox& box : found)
        boxes.append(box.box);
    return boxes;
}
