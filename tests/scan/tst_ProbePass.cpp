// SPDX-License-Identifier: GPL-3.0-or-later
// The scan's vectorised probe passes (equal, near, and several probes at once) against a plain
// loop, for every length around the vector widths and every alignment; run once with the CPU's
// best version and once with RINGWACHT_PROBE_PASS=sse2 (the baseline).
#include "scan/ProbePass.h"

#include <QtTest>
#include <random>
#include <vector>

class tst_ProbePass : public QObject {
    Q_OBJECT
private slots:
    void findsEveryPixelOfTheColour_data();
    void findsEveryPixelOfTheColour();
    void findsEveryPixelNearTheColour_data();
    void findsEveryPixelNearTheColour();
    void findsEveryPositionSomeProbeTakes_data();
    void findsEveryPositionSomeProbeTakes();
};

void tst_ProbePass::findsEveryPixelOfTheColour_data() {
    QTest::addColumn<int>("colours"); // how many colours the pixels take: few means many hits
    QTest::newRow("rare") << 500;
    QTest::newRow("common") << 3;
    QTest::newRow("every pixel") << 1;
}

void tst_ProbePass::findsEveryPixelOfTheColour() {
    QFETCH(int, colours);
    qInfo("probe pass: %s", probePassInstructionSet());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, colours - 1);
    std::vector<std::uint32_t> pixels(200);
    for (std::uint32_t& p : pixels) // the top byte differs and must not count
        p = (std::uint32_t(random() & 0xff) << 24) | std::uint32_t(pick(random) * 0x10101);
    const std::uint32_t colour = 0;
    std::vector<int> positions(pixels.size());
    for (int offset = 0; offset < 8; ++offset) {
        for (int count = 0; count + offset <= 140; ++count) {
            const std::uint32_t* run = pixels.data() + offset;
            std::vector<int> expected;
            for (int i = 0; i < count; ++i)
                if ((run[i] & 0xffffff) == colour)
                    expected.push_back(i);
            const int found = findPixelsEqual(run, count, colour, positions.data());
            QCOMPARE(std::vector<int>(positions.begin(), positions.begin() + found), expected);
            QCOMPARE(countPixelsEqual(run, count, colour), std::int64_t(expected.size()));
        }
    }
}

void tst_ProbePass::findsEveryPixelNearTheColour_data() {
    QTest::addColumn<int>("reach");
    QTest::addColumn<std::uint32_t>("colour");
    QTest::newRow("none") << 0 << std::uint32_t(0x808080);
    QTest::newRow("one") << 1 << std::uint32_t(0x808080);
    QTest::newRow("the tolerant match's") << 40 << std::uint32_t(0x30c0e0);
    QTest::newRow("near black and white") << 40 << std::uint32_t(0xff0010);
    QTest::newRow("all") << 255 << std::uint32_t(0x10f080);
}

// Pixels just inside and just outside the reach in one channel or another; the channels
// must saturate, not wrap, near 0 and 255.
void tst_ProbePass::findsEveryPixelNearTheColour() {
    QFETCH(int, reach);
    QFETCH(std::uint32_t, colour);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> offset(-reach - 2, reach + 2);
    std::vector<std::uint32_t> pixels(200);
    for (std::uint32_t& p : pixels) {
        p = std::uint32_t(random() & 0xff) << 24;
        for (const int shift : {0, 8, 16}) {
            const int c = std::clamp(int((colour >> shift) & 0xff) + offset(random), 0, 255);
            p |= std::uint32_t(c) << shift;
        }
    }
    std::vector<int> positions(pixels.size());
    for (int start = 0; start < 8; ++start) {
        for (int count = 0; count + start <= 140; ++count) {
            const std::uint32_t* run = pixels.data() + start;
            std::vector<int> expected;
            for (int i = 0; i < count; ++i) {
                bool near = true;
                for (const int shift : {0, 8, 16})
                    near = near && std::abs(int((run[i] >> shift) & 0xff) -
                                            int((colour >> shift) & 0xff)) <= reach;
                if (near)
                    expected.push_back(i);
            }
            const int found = findPixelsNear(run, count, colour, reach, positions.data());
            QCOMPARE(std::vector<int>(positions.begin(), positions.begin() + found), expected);
        }
    }
}

void tst_ProbePass::findsEveryPositionSomeProbeTakes_data() {
    QTest::addColumn<int>("probes");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("three kinds") << 3;
    QTest::newRow("five: four at a time and one") << 5;
    QTest::newRow("twelve kinds") << 12;
    QTest::newRow("more than the registers hold") << 43;
}

// Probes of equal and near colours, each reading its own run (a probe pixel elsewhere in the
// template) of pixels near some probe's colour: a position counts once however many probes
// take it, and `offset` moves every run alike.
void tst_ProbePass::findsEveryPositionSomeProbeTakes() {
    QFETCH(int, probes);
    std::mt19937 random(probes + 3);
    const std::uint32_t colours[] = {0x30c0e0, 0x808080, 0xff0010, 0x10f080, 0x000000};
    // A third of the pixels have a probe colour, a third lie near one, a third around its reach.
    std::uniform_int_distribution<int> colourOf(0, 4), kind(0, 2);
    const int spreads[] = {0, 5, 44};
    std::vector<std::uint32_t> pixels(600);
    for (std::uint32_t& p : pixels) {
        const std::uint32_t colour = colours[colourOf(random)];
        const int spread = spreads[kind(random)];
        std::uniform_int_distribution<int> nudge(-spread, spread);
        p = std::uint32_t(random() & 0xff) << 24;
        for (const int shift : {0, 8, 16}) {
            const int c = std::clamp(int((colour >> shift) & 0xff) + nudge(random), 0, 255);
            p |= std::uint32_t(c) << shift;
        }
    }
    std::vector<ProbeRun> runs;
    runs.reserve(size_t(probes));
    for (int s = 0; s < probes; ++s)
        runs.push_back(
            probeRun(pixels.data() + (s * 37) % 200, colours[s % 5], s % 3 == 0 ? 0 : 40));
    std::vector<int> positions(pixels.size());
    for (const std::ptrdiff_t offset : {0, 1, 3, 7, 8, 250}) {
        for (int count = 0; count <= 150; ++count) {
            std::vector<int> expected;
            for (int i = 0; i < count; ++i) {
                bool taken = false;
                for (const ProbeRun& run : runs) {
                    bool near = true;
                    for (const int shift : {0, 8, 16})
                        near = near && std::abs(int((run.pixels[offset + i] >> shift) & 0xff) -
                                                int((run.colour >> shift) & 0xff)) <= run.reach;
                    taken = taken || near;
                }
                if (taken)
                    expected.push_back(i);
            }
            const int found =
                findProbedPixels(runs.data(), int(runs.size()), offset, count, positions.data());
            QCOMPARE(std::vector<int>(positions.begin(), positions.begin() + found), expected);
        }
    }
}

QTEST_GUILESS_MAIN(tst_ProbePass)
#include "tst_ProbePass.moc"
