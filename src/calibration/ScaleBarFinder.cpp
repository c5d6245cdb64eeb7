#include "calibration/ScaleBarFinder.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The pixels as "ink", in one of two ways. A grey scale bar on a light ground: any neutral
// grey or black dark enough for a scale bar's line. A bar on any other ground (dark, busy):
// the one colour of a line found on the screen, to a few levels, so that a box's border
// stands out from a ground as dark as itself and from the translucent light inside it.
class InkMask {
public:
    // Dark grey ink over `rgb` (RGB32).
    explicit InkMask(const QImage& rgb)
        : m_bits(rgb.constBits()), m_stride(rgb.bytesPerLine()), m_width(rgb.width()),
          m_height(rgb.height()), m_dark(size_t(m_width) * size_t(m_height)) {
        for (int y = 0; y < m_height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < m_width; ++x)
                m_dark[size_t(y) * size_t(m_width) + size_t(x)] = darkGrey(line[x]) ? 1 : 0;
        }
    }
    // Ink of the colour `colour` over `rgb` (RGB32).
    InkMask(const QImage& rgb, QRgb colour)
        : m_bits(rgb.constBits()), m_stride(rgb.bytesPerLine()), m_width(rgb.width()),
          m_height(rgb.height()), m_colour(colour), m_byColour(true) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool byColour() const { return m_byColour; }
    QRgb colour() const { return m_colour; }
    QRgb pixel(int x, int y) const {
        return reinterpret_cast<const QRgb*>(m_bits + y * m_stride)[x];
    }
    bool at(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        return m_byColour ? sameColour(pixel(x, y), m_colour)
                          : m_dark[size_t(y) * size_t(m_width) + size_t(x)] != 0;
    }
    // The share of [x0, x1] that is ink on row y.
    double rowShare(int x0, int x1, int y) const {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += at(x, y) ? 1 : 0;
        return double(n) / double(x1 - x0 + 1);
    }

    static bool darkGrey(QRgb p) {
        const int r = qRed(p), g = qGreen(p), b = qBlue(p);
        const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
        return hi <= 160 && hi - lo <= 24;
    }
    static bool neutral(QRgb p) {
        const int r = qRed(p), g = qGreen(p), b = qBlue(p);
        return std::max({r, g, b}) - std::min({r, g, b}) <= 24;
    }
    // Two pixels of one line's colour: a line is drawn in one colour, to a level or two.
    static bool sameColour(QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) <= ColourTolerance &&
               std::abs(qGreen(p) - qGreen(q)) <= ColourTolerance &&
               std::abs(qBlue(p) - qBlue(q)) <= ColourTolerance;
    }
    static constexpr int ColourTolerance = 3;

private:
    const uchar* m_bits; // of the RGB32 picture, which outlives this mask
    qsizetype m_stride;
    int m_width;
    int m_height;
    std::vector<unsigned char> m_dark; // dark grey ink, worked out once
    QRgb m_colour = 0;
    bool m_byColour = false;
};

// The letters of a label: with dark grey ink, that ink. With ink of one colour, the
// neutral pixels on the far side of `ground` (the colour the letters stand on) from it: on a
// ground darker than the line (a light line with a dark halo) those about as light as the
// line, else those darker than the ground by a quarter of the scale.
class LetterMask {
public:
    LetterMask(const InkMask& ink, QRgb ground)
        : m_ink(ink), m_groundGrey(qGray(ground)), m_lineGrey(qGray(ink.colour())),
          m_light(ink.byColour() && m_lineGrey > m_groundGrey) {}
    bool at(int x, int y) const {
        if (!m_ink.byColour())
            return m_ink.at(x, y);
        if (x < 0 || y < 0 || x >= m_ink.width() || y >= m_ink.height())
            return false;
        const QRgb p = m_ink.pixel(x, y);
        if (!InkMask::neutral(p))
            return false;
        return m_light ? qGray(p) >= m_lineGrey - 80 : qGray(p) < m_groundGrey - 64;
    }

private:
    const InkMask& m_ink;
    int m_groundGrey;
    int m_lineGrey;
    bool m_light;
};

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
    const int letterGap = std::max(4, (bandBottom - bandTop + 1) / 3);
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

// Whether two fills of a bar's steps differ: by a quarter of the scale in grey.
bool otherFill(QRgb a, QRgb b) {
    return std::abs(qGray(a) - qGray(b)) > 64;
}

// The bar of steps hanging from a line at row `top`, `thickness` rows thick, spanning
// [x0, x1]: under the line, blocks of two alternating fills (two or more, of one width to a
// pixel or two) parted by upright lines of the line's colour, a line of that colour closing
// them below, and the label of the whole bar centred under its right end, below the blocks,
// and that of half of it under its middle (OpenLayers' scale bar). Nothing when any of these
// is missing.
std::optional<ScaleBarBox> stepsBelow(const QImage& rgb, int x0, int x1, int top, int thickness) {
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
        if (const auto steps = stepsBelow(rgb, x0, x1, y, thickness)) {
            found.push_back({y, *steps});
            return;
        }
    for (const bool above : {true, false}) {
        if (const auto box = boxOnSide(ink, x0, x1, y, thickness, above))
            found.push_back({y, *box});
        else if (const auto line = lineOnSide(ink, x0, x1, y, thickness, above))
            found.push_back({y, *line});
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
