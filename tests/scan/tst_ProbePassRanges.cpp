// SPDX-License-Identifier: GPL-3.0-or-later
// The tolerant match's vectorised tests of a window's pixels against ranges of their own (the
// steady pixels within reach, how far pixels lie outside their ranges) against the plain
// colour tests they stand for.
#include "scan/PixelColour.h"
#include "scan/ProbePassRanges.h"

#include <algorithm>
#include <numeric>
#include <QtTest>
#include <random>
#include <vector>

class tst_ProbePassRanges : public QObject {
    Q_OBJECT
private slots:
    void steadyPixelsWithinReach_data();
    void steadyPixelsWithinReach();
    void outsideRangesAsOneByOne();
};

void tst_ProbePassRanges::steadyPixelsWithinReach_data() {
    QTest::addColumn<int>("reach");
    QTest::addColumn<int>("count");  // pixels tested, a multiple of four
    QTest::addColumn<int>("spread"); // how far the window's pixels lie from the colours at most
    QTest::newRow("the tolerant match's, within") << 40 << 24 << 40;
    QTest::newRow("the tolerant match's, some just beyond") << 40 << 8 << 42;
    QTest::newRow("the tolerant match's, mostly beyond") << 40 << 8 << 255;
    QTest::newRow("none") << 0 << 4 << 0;
    QTest::newRow("all") << 255 << 12 << 255;
}

// For windows of random pixels near random colours, also at the edges of the channels' range
// and with the window's origin outside the pixels: the vectorised test says what withinReach
// says of every pixel, also when just one pixel of the last four lies beyond.
void tst_ProbePassRanges::steadyPixelsWithinReach() {
    QFETCH(int, reach);
    QFETCH(int, count);
    QFETCH(int, spread);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255), off(-spread, spread);
    std::vector<int> places(256); // the window's 16 x 16 pixels, each tested once
    std::iota(places.begin(), places.end(), 0);
    constexpr std::ptrdiff_t Stride = 40;
    std::vector<std::uint32_t> pixels(size_t(Stride) * 20);
    int held = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<std::int32_t> column, row;
        std::vector<std::uint32_t> colour, low, span;
        std::shuffle(places.begin(), places.end(), random);
        for (int k = 0; k < count; ++k) {
            column.push_back(places[size_t(k)] % 16);
            row.push_back(places[size_t(k)] / 16);
            std::uint32_t c = 0;
            for (const int shift : {0, 8, 16}) // every third channel at an end of its range
                c |= std::uint32_t(k % 3 == 0 ? (trial & 1) * 255 : byte(random)) << shift;
            colour.push_back(c);
            low.push_back(reachBound(c, reach, false));
            span.push_back(reachBound(c, reach, true));
        }
        // The window's origin is pixel 2 of row 1, or beyond the pixels' start.
        const std::ptrdiff_t origin = trial % 4 == 0 ? -2 * Stride + 3 : Stride + 2;
        const std::ptrdiff_t first = trial % 4 == 0 ? 3 * Stride : 0; // where row 0 is read
        for (int k = 0; k < count; ++k) {
            std::uint32_t w = std::uint32_t(byte(random)) << 24; // the top byte is ignored
            for (const int shift : {0, 8, 16}) {
                const int c = int((colour[size_t(k)] >> shift) & 0xff);
                w |= std::uint32_t(std::clamp(c + off(random), 0, 255)) << shift;
            }
            // Now and then the blue of one pixel of the last four just beyond its reach.
            if (k == count - 1 && trial % 5 == 0 && reach < 255) {
                const int blue = int(colour[size_t(k)] & 0xff);
                w = (w & ~0xffu) |
                    std::uint32_t(blue + reach + 1 <= 255 ? blue + reach + 1 : blue - reach - 1);
            }
            pixels[size_t(first + origin + row[size_t(k)] * Stride + column[size_t(k)])] = w;
        }
        bool expected = true;
        for (int k = 0; k < count; ++k) {
            const std::uint32_t w =
                pixels[size_t(first + origin + row[size_t(k)] * Stride + column[size_t(k)])];
            expected = expected && withinReach(w, colour[size_t(k)], reach);
        }
        const PixelRanges ranges{column.data(), row.data(), low.data(), span.data(), count};
        QCOMPARE(pixelsInRanges(pixels.data() + first, origin, Stride, ranges), expected);
        held += expected;
    }
    if (spread <= reach)
        QCOMPARE(held, reach < 255 ? 1600 : 2000); // all but those with one pixel beyond
    if (spread == 255 && reach < 255)
        QVERIFY(held < 1900);
}

// Four pixels at a time give what outsideRange gives one by one: inside, below and above in
// each channel, up to the ends of the channels' range.
void tst_ProbePassRanges::outsideRangesAsOneByOne() {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto colour = [&] {
        std::uint32_t c = 0;
        for (const int shift : {0, 8, 16}) {
            const int pick = byte(random);
            c |= std::uint32_t(pick < 20 ? 0 : pick > 235 ? 255 : byte(random)) << shift;
        }
        return c;
    };
    for (int trial = 0; trial < 20000; ++trial) {
        std::uint32_t w[4], low[4], high[4];
        for (int q = 0; q < 4; ++q) {
            w[q] = colour();
            const std::uint32_t a = colour(), b = colour();
            low[q] = high[q] = 0;
            for (const int shift : {0, 8, 16}) {
                const std::uint32_t x = (a >> shift) & 0xff, y = (b >> shift) & 0xff;
                low[q] |= std::min(x, y) << shift;
                high[q] |= std::max(x, y) << shift;
            }
        }
        int out[4];
        outsideRanges4(w, low, high, out);
        for (int q = 0; q < 4; ++q)
            QCOMPARE(out[q], outsideRange(w[q], low[q], high[q]));
    }
}

QTEST_MAIN(tst_ProbePassRanges)
#include "tst_ProbePassRanges.moc"
