// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/portal/ViewLocator.h"

#include <QPainter>

#include <cstdint>

namespace {

// A fixed run of opaque colours, all different and none grey, from a small xorshift
// generator. Every channel keeps at least 0x30 between its values of neighbouring cells, so
// no smooth gradient on a map runs along it.
LocatorCode makeCode(std::uint32_t seed) {
    LocatorCode code{};
    // The seed must not be 0: xorshift would stay at 0, each draw would be black and too grey, and
    // the loop would not end.
    std::uint32_t state = seed;
    int filled = 0;
    while (filled < LocatorCells) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits become the colour; alpha is forced to opaque so that it compares equal
        // to what pixelAt() returns.
        const QRgb colour = 0xff000000U | (state & 0xffffffU);
        const int r = qRed(colour);
        const int g = qGreen(colour);
        const int b = qBlue(colour);
        // The spread between the strongest and weakest channel: 90 40 20 (hex) spreads 70 and
        // passes, 80 70 60 spreads 20 and is drawn again.
        if (qMax(r, qMax(g, b)) - qMin(r, qMin(g, b)) < 0x60)
            continue; // too grey
        if (filled > 0) {
            const QRgb previous = code[filled - 1];
            if (qAbs(r - qRed(previous)) < 0x30 || qAbs(g - qGreen(previous)) < 0x30 ||
                qAbs(b - qBlue(previous)) < 0x30)
                continue;
        }
        // Rejected draws advance the generator but not the cell, so changing a threshold above can
        // change all the colours that follow.
        code[filled++] = colour;
    }
    return code;
}

// Needs a 32-bit image and a position inside it. Alpha is overwritten because a shot may carry
// anything there.
QRgb pixelAt(const QImage& shot, int x, int y) {
    return reinterpret_cast<const QRgb*>(shot.constScanLine(y))[x] | 0xff000000U;
}

// Whether an s x s block of `colour` starts at (x, y).
bool blockAt(const QImage& shot, int x, int y, int s, QRgb colour) {
    // Only the far edges are checked, as the search starts at 0 and moves right and down.
    if (x + s > shot.width() || y + s > shot.height())
        return false;
    // Each pixel must match exactly, so a strip that was blended or smoothed is not found.
    for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx)
            if (pixelAt(shot, x + dx, y + dy) != colour)
                return false;
    return true;
}

// The code run whole at (x, y) and scale s, along x (horizontal) or y.
bool codeAt(const QImage& shot, int x, int y, int s, const LocatorCode& code, bool horizontal) {
    for (int i = 0; i < LocatorCells; ++i) {
        // Cells lie s pixels apart: at scale 2, cell 3 starts 6 pixels after the origin.
        const int cx = horizontal ? x + i * s : x;
        const int cy = horizontal ? y : y + i * s;
        if (!blockAt(shot, cx, cy, s, code[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}

struct StripHit {
    QPoint origin; // top left pixel of the first block
    int scale = 0;
};

// The top-most, then left-most place where the code starts a whole run of blocks. A start
// inside a block fails by itself: its run would straddle two blocks of different colours.
std::optional<StripHit> findStrip(const QImage& shot, const LocatorCode& code, bool horizontal) {
    const QRgb first = code[0];
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            // A cheap test on one pixel, so the full comparison runs only where the first colour
            // of the code appears.
            if ((line[x] | 0xff000000U) != first)
                continue;
            // Only the true scale fits. In a shot at scale 2, s = 1 fails at the second cell,
            // which still shows the first colour, and s = 3 fails in the first block, which
            // reaches into the second colour.
            for (int s = 1; s <= MaxLocatorScale; ++s)
                if (codeAt(shot, x, y, s, code, horizontal))
                    return StripHit{QPoint(x, y), s};
        }
    }
    return std::nullopt;
}

} // namespace

// Built once, at first use. The painter and the search read the same array, so they cannot drift
// apart; the other strip has its own seed, which tells the two apart.
const LocatorCode& bottomLocatorCode() {
    static const LocatorCode code = makeCode(0x52696e67U);
    return code;
}

const LocatorCode& rightLocatorCode() {
    static const LocatorCode code = makeCode(0x77616368U);
    return code;
}

void paintLocatorStrips(QPainter& painter, const QSize& viewSize) {
    // In a view of 400 x 300 the bottom strip covers x 0 to 31 in row 299 and the right strip y 0
    // to 31 in column 399. They lie at opposite corners, so a window covering one may leave the
    // other visible.
    const int bottom = viewSize.height() - 1;
    const int right = viewSize.width() - 1;
    for (int i = 0; i < LocatorCells; ++i) {
        const auto cell = static_cast<std::size_t>(i);
        painter.fillRect(QRect(i, bottom, 1, 1), QColor::fromRgb(bottomLocatorCode()[cell]));
        painter.fillRect(QRect(right, i, 1, 1), QColor::fromRgb(rightLocatorCode()[cell]));
    }
}

std::optional<LocatedView> findViewInShot(const QImage& shot, const QSize& viewSize) {
    // pixelAt() would misread any other depth, and a smaller view cannot hold a whole strip.
    if (shot.depth() != 32 || viewSize.width() < LocatorCells || viewSize.height() < LocatorCells)
        return std::nullopt;
    const auto bottom = findStrip(shot, bottomLocatorCode(), true);
    const auto right = findStrip(shot, rightLocatorCode(), false);
    std::optional<LocatedView> fromBottom;
    std::optional<LocatedView> fromRight;
    if (bottom) {
        const int s = bottom->scale;
        const QSize size = viewSize * s;
        // The hit is the top left of the first block; s - 1 further down is the view's last row.
        // For a 400 x 300 view at scale 2 with its hit at (100, 698), the last row is 699 and the
        // top 699 - 600 + 1 = 100.
        const QPoint bottomLeft = bottom->origin + QPoint(0, s - 1);
        fromBottom =
            LocatedView{QRect(QPoint(bottomLeft.x(), bottomLeft.y() - size.height() + 1), size), s};
    }
    if (right) {
        const int s = right->scale;
        const QSize size = viewSize * s;
        // The same from the other corner: a hit at (898, 100) gives right edge 899 and left edge
        // 899 - 800 + 1 = 100, the same area.
        const QPoint topRight = right->origin + QPoint(s - 1, 0);
        fromRight =
            LocatedView{QRect(QPoint(topRight.x() - size.width() + 1, topRight.y()), size), s};
    }
    if (fromBottom && fromRight &&
        (fromBottom->area != fromRight->area || fromBottom->scale != fromRight->scale))
        return std::nullopt;
    // Both are equal here if both were found; if neither was, the empty fromRight is returned.
    return fromBottom ? fromBottom : fromRight;
}

// Needs no view size and does not compare the strips: one of them anywhere is enough, which suits
// waiting for them to appear or to go.
bool showsLocatorStrips(const QImage& shot) {
    if (shot.depth() != 32)
        return false;
    return findStrip(shot, bottomLocatorCode(), true) || findStrip(shot, rightLocatorCode(), false);
}

QImage sampleWindowPixels(const QImage& shot, const QRect& area, int scale) {
    QImage result(area.size(), QImage::Format_RGB32);
    result.fill(Qt::white);
    if (scale == 1) {
        // Clipping keeps the rest white: with area starting at x = -3, the copy starts at column 3
        // of the result.
        const QRect inShot = area.intersected(shot.rect());
        if (!inShot.isEmpty()) {
            QPainter painter(&result);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(inShot.topLeft() - area.topLeft(), shot, inShot);
        }
        return result;
    }
    for (int y = 0; y < area.height(); ++y) {
        // Window pixel to shot pixel: area.y() 50, row 2 and scale 2 give shot row 104. Rows
        // outside the shot are skipped and stay white.
        const int shotY = (area.y() + y) * scale;
        if (shotY < 0 || shotY >= shot.height())
            continue;
        const auto* from = reinterpret_cast<const QRgb*>(shot.constScanLine(shotY));
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const int shotX = (area.x() + x) * scale;
            if (shotX >= 0 && shotX < shot.width())
                to[x] = from[shotX] | 0xff000000U;
        }
    }
    return result;
}
