// The scan's vectorised probe pass against a plain loop, for every length around the vector
// widths and every alignment; run once with the CPU's best version and once with
// RINGWACHT_PROBE_PASS=sse2 (the baseline).
#include "scan/ProbePass.h"

#include <QtTest>
#include <random>
#include <vector>

class tst_ProbePass : public QObject {
    Q_OBJECT
private slots:
    void findsEveryPixelOfTheColour_data();
    void findsEveryPixelOfTheColour();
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

QTEST_GUILESS_MAIN(tst_ProbePass)
#include "tst_ProbePass.moc"
