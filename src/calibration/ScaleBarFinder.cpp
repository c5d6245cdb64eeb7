#include "calibration/ScaleBarFinder.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The pixels as "ink": a neutral grey or black dark enough for a scale bar's line.
class InkMask {
public:
    explicit InkMask(const QImage& image)
        : m_width(image.width()), m_height(image.height()),
          m_ink(size_t(m_width) * size_t(m_height)) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < m_height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < m_width; ++x) {
                const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
                const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
                m_ink[size_t(y) * size_t(m_width) + size_t(x)] = hi <= 160 && hi - lo <= 24;
            }
        }
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < m_width && y < m_height &&
               m_ink[size_t(y) * size_t(m_width) + size_t(x)];
    }
    // The share of [x0, x1] that is ink on row y.
    double rowShare(int x0, int x1, int y) const {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += at(x, y) ? 1 : 0;
        return double(n) / double(x1 - x0 + 1);
    }

private:
    int m_width;
    int m_height;
    std::vector<bool> m_ink;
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

// The smallest rectangle that holds all ink in `area`; a null one when there is none.
QRect inkExtent(const InkMask& ink, const QRect& area) {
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
bool standsForInside(const QRect& letters, int inside0, int inside1, int borderWidth) {
    if (letters.isNull() || 5 * borderWidth >= letters.height())
        return false;
    const int leftMargin = letters.left() - inside0, rightMargin = inside1 - letters.right();
    return std::abs(leftMargin - rightMargin) <= 2 * borderWidth + 1;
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
        // A box without ink inside holds no label: it may be a line's long ticks.
        const int inside0 = std::min(from, from + step * (height - 1)),
                  inside1 = std::max(from, from + step * (height - 1));
        bool lettered = false;
        for (int y = inside0; y <= inside1 && !lettered; ++y)
            lettered = ink.rowShare(x0 + borderWidth + 1, left - 2, y) > 0;
        if (!lettered)
            return std::nullopt;
        ScaleBarBox found;
        found.length = xr - x0 + 1;
        const QRect letters =
            inkExtent(ink, QRect(QPoint(x0 + borderWidth, inside0), QPoint(left - 1, inside1)));
        if (standsForInside(letters, x0 + borderWidth, left - 1, borderWidth)) {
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
QRect labelBeside(const InkMask& ink, int edge, int step, int bandTop, int bandBottom) {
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
    const int letterGap = std::max(4, (bandBottom - bandTop + 1) / 3);
    int first = 0, last = 0, top = 0, bottom = 0, gap = 0;
    bool found = false;
    for (int x = edge + 2 * step, n = 0; x >= 0 && x < ink.width() && n < 400; x += step, ++n) {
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
        .intersected(QRect(0, 0, ink.width(), ink.height()));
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
    found.above = above;
    found.box = QRect(QPoint(x0, std::min(farRow, lineRow)), QPoint(x1, std::max(farRow, lineRow)));
    // A label is about as high as three ticks, and lies level with the line or above it.
    const int reach = std::max(3 * left, 12);
    const int bandTop = found.box.bottom() - reach, bandBottom = found.box.bottom() + reach / 3;
    found.label = labelBeside(ink, x0, -1, bandTop, bandBottom);
    if (found.label.isNull())
        found.label = labelBeside(ink, x1, 1, bandTop, bandBottom);
    if (found.label.isNull())
        return std::nullopt;
    return found;
}

} // namespace

QList<ScaleBarBox> findScaleBarBoxes(const QImage& image) {
    QList<ScaleBarBox> found;
    if (image.isNull())
        return found;
    const InkMask ink(image);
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
            const int x1 = x - 1;
            const int length = x1 - x0 + 1;
            if (length < ScaleBarLimits::MinLength ||
                length > ScaleBarLimits::MaxLength + ScaleBarLimits::MaxLineWidth)
                continue;
            // The line's first row: its middle has no ink just above (the ends may: borders).
            const int m0 = x0 + length / 4, m1 = x1 - length / 4;
            if (ink.rowShare(m0, m1, y - 1) > 0.2)
                continue;
            int thickness = 1;
            while (thickness <= ScaleBarLimits::MaxLineWidth &&
                   ink.rowShare(x0, x1, y + thickness) >= 0.9)
                ++thickness;
            if (thickness > ScaleBarLimits::MaxLineWidth)
                continue;
            for (const bool above : {true, false}) {
                if (const auto box = boxOnSide(ink, x0, x1, y, thickness, above))
                    found.append(*box);
                else if (const auto line = lineOnSide(ink, x0, x1, y, thickness, above))
                    found.append(*line);
            }
        }
    }
    return found;
}
