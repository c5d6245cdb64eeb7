// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdlib>
#include <QImage>
#include <vector>

// How the scale bar finder tells a bar's pixels from the rest (ScaleBarFinder, ScaleBarSteps).
//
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
    // Light letters (in a dark halo), else dark ones.
    bool light() const { return m_light; }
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
