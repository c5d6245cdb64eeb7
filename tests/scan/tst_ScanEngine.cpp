#include "scan/SafetyCircle.h"
#include "scan/ScanEngine.h"
#include "support/MapFixture.h"
#include "support/RecordingScanHost.h"
#include "support/ScanOracle.h"

#include <functional>
#include <QPainter>
#include <QtTest>

namespace {

struct Scenario {
    std::function<void(RecordingScanHost&)> setUp;
    ScanRegion region;
    ScanOptions options;
};

QImage crop(const QImage& image, int x, int y, int size = 16) {
    return image.copy(x, y, size, size);
}

ScanRegion wholeOf(const QImage& image) {
    return {0, image.width() - 1, 0, image.height() - 1};
}

QRect placeIcon(QImage& image, const QImage& icon, QPoint at) {
    QPainter(&image).drawImage(at, icon);
    return QRect(at, icon.size());
}

// A hit that draws a filled safety circle of radius r, as the window does.
auto drawCircle(int radius) {
    return [radius](RecordingScanHost& h, const RecordingScanHost::Hit& hit) {
        return drawSafetyCircle(h.image, QPoint(hit.x + 7, hit.y + 7), radius, fillShade(90));
    };
}

// The picture as the capture and icon kinds in slots 1 to 3, all searched.
void teach(RecordingScanHost& h, const QImage& picture, std::array<int, 3> kinds) {
    h.image = picture;
    for (size_t i = 0; i < 3; ++i)
        h.templates[i] = Bitmap(cacheIcon(kinds[i]));
    h.searched = {false, true, true, true};
}

QList<RecordingScanHost::Hit> hitsAt(const MapFixture& map) {
    QList<RecordingScanHost::Hit> hits;
    for (const PlacedIcon& icon : map.icons)
        hits.append({icon.kind + 1, icon.topLeft.x(), icon.topLeft.y()});
    return hits;
}

} // namespace

Q_DECLARE_METATYPE(Scenario)

class tst_ScanEngine : public QObject {
    Q_OBJECT
private slots:
    void sameAsOracle_data();
    void sameAsOracle();
    void findsEveryIconOfAMap();
};

void tst_ScanEngine::sameAsOracle_data() {
    QTest::addColumn<Scenario>("scenario");
    const ScanOptions region{4, false, false};
    const ScanOptions pointer{4, true, false};
    const ScanOptions zoom{4, true, true};
    const QImage noise = makeNoise(200, 120, 3, 7);
    const MapFixture map = makeMap(400, 300, 25, 3);

    QTest::newRow("noise of three colours, templates cut from it")
        << Scenario{[noise](RecordingScanHost& h) {
                        h.image = noise;
                        h.templates = {Bitmap(crop(noise, 10, 10)), Bitmap(crop(noise, 150, 90)),
                                       Bitmap(crop(noise, 60, 30)), Bitmap()};
                        h.searched = {false, true, true, true};
                    },
                    wholeOf(noise), region};
    QTest::newRow("map, all slots") << Scenario{[map](RecordingScanHost& h) {
                                                    teach(h, map.picture, {0, 1, 2});
                                                },
                                                wholeOf(map.picture), region};
    QTest::newRow("circles drawn by hits hide later icons")
        << Scenario{[map](RecordingScanHost& h) {
                        teach(h, map.picture, {0, 1, 2});
                        h.onHit = drawCircle(40);
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("overlapping icons") << Scenario{
        [map](RecordingScanHost& h) {
            h.image = map.picture;
            placeIcon(h.image, cacheIcon(0), {100, 100});
            placeIcon(h.image, cacheIcon(0), {104, 103});
            placeIcon(h.image, cacheIcon(1), {100, 118});
            h.templates = {Bitmap(cacheIcon(0)), Bitmap(cacheIcon(1)), Bitmap(), Bitmap()};
            h.searched = {false, true, true, false};
        },
        ScanRegion{80, 130, 80, 140}, region};
    QTest::newRow("one template in three slots, region scan")
        << Scenario{[map](RecordingScanHost& h) {
                        teach(h, map.picture, {2, 2, 2});
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("one template in three slots, first circle changes the core")
        << Scenario{[map](RecordingScanHost& h) {
                        teach(h, map.picture, {2, 2, 2});
                        h.onHit = drawCircle(30);
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("one template in three slots, pointer scan")
        << Scenario{[map](RecordingScanHost& h) {
                        teach(h, map.picture, {1, 1, 1});
                    },
                    wholeOf(map.picture), pointer};
    QTest::newRow("zoom mode, two signs in one column, one hit per column") << Scenario{
        [map](RecordingScanHost& h) {
            h.image = map.picture;
            placeIcon(h.image, cacheIcon(1), {200, 40});
            placeIcon(h.image, cacheIcon(1), {200, 120});
            h.templates = {Bitmap(cacheIcon(0)), Bitmap(), Bitmap(), Bitmap(cacheIcon(1))};
            h.searched = {false, true, false, false};
        },
        wholeOf(map.picture), zoom};
    QTest::newRow("zoom mode, stop at first: a hit draws a sign into a later column")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        placeIcon(h.image, cacheIcon(1), {200, 40});
                        h.templates = {Bitmap(), Bitmap(), Bitmap(), Bitmap(cacheIcon(1))};
                        h.onHit = [](RecordingScanHost& host, const RecordingScanHost::Hit& hit) {
                            if (hit.x != 200)
                                return QRect();
                            return placeIcon(host.image, cacheIcon(1), {hit.x + 3, hit.y + 30});
                        };
                    },
                    wholeOf(map.picture), zoom};
    QTest::newRow("zoom mode without stop at first")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        placeIcon(h.image, cacheIcon(1), {200, 40});
                        placeIcon(h.image, cacheIcon(1), {200, 120});
                        h.templates = {Bitmap(), Bitmap(), Bitmap(), Bitmap(cacheIcon(1))};
                    },
                    wholeOf(map.picture), ScanOptions{4, false, true}};
    QTest::newRow("empty and too small templates match nothing")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        h.templates = {Bitmap(), Bitmap(cacheIcon(1).copy(0, 0, 12, 16)),
                                       Bitmap(cacheIcon(2).copy(0, 0, 16, 12)), Bitmap()};
                        h.searched = {false, true, true, true};
                    },
                    ScanRegion{-20, 420, -20, 320}, region};
    QTest::newRow("large template: only its core square counts")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        QImage big(32, 32, QImage::Format_RGB32);
                        big.fill(Qt::black);
                        QPainter(&big).drawImage(0, 0, cacheIcon(0));
                        h.templates = {Bitmap(big), Bitmap(), Bitmap(), Bitmap()};
                        h.searched = {false, true, false, false};
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("region reaching outside the capture")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        placeIcon(h.image, cacheIcon(0), {0, 0});
                        placeIcon(h.image, cacheIcon(0), {384, 284});
                        h.templates = {Bitmap(cacheIcon(0)), Bitmap(), Bitmap(), Bitmap()};
                        h.searched = {false, true, false, false};
                    },
                    ScanRegion{-30, 430, -25, 330}, region};
    QTest::newRow("slot switched off mid-scan")
        << Scenario{[map](RecordingScanHost& h) {
                        teach(h, map.picture, {0, 1, 2});
                        h.onColumnDone = [](RecordingScanHost& host, int column) {
                            if (column == 200)
                                host.searched[2] = false;
                            return true;
                        };
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("recapture mid-scan to a smaller picture")
        << Scenario{[map](RecordingScanHost& h) {
                        teach(h, map.picture, {0, 1, 2});
                        h.onColumnDone = [](RecordingScanHost& host, int column) {
                            if (column == 150)
                                host.image = makeMap(250, 200, 12, 9).picture;
                            return true;
                        };
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("icon painted into the capture between columns")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        h.templates = {Bitmap(cacheIcon(0)), Bitmap(), Bitmap(), Bitmap()};
                        h.searched = {false, true, false, false};
                        h.onColumnDone = [](RecordingScanHost& host, int column) {
                            if (column == 100)
                                placeIcon(host.image, cacheIcon(0), {110, 50});
                            return true;
                        };
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("template replaced mid-scan")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        h.templates = {Bitmap(cacheIcon(0)), Bitmap(), Bitmap(), Bitmap()};
                        h.searched = {false, true, false, false};
                        h.onColumnDone = [](RecordingScanHost& host, int column) {
                            if (column == 180)
                                host.templates[0] = Bitmap(cacheIcon(2));
                            return true;
                        };
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("stopped after column 120") << Scenario{
        [map](RecordingScanHost& h) {
            h.image = map.picture;
            h.templates = {Bitmap(cacheIcon(0)), Bitmap(cacheIcon(1)), Bitmap(cacheIcon(2)),
                           Bitmap()};
            h.searched = {false, true, true, true};
            h.onColumnDone = [](RecordingScanHost&, int column) { return column < 120; };
        },
        wholeOf(map.picture), region};
    QTest::newRow("a hit draws an icon further down its column")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        placeIcon(h.image, cacheIcon(0), {50, 10});
                        h.templates = {Bitmap(cacheIcon(0)), Bitmap(), Bitmap(), Bitmap()};
                        h.searched = {false, true, false, false};
                        h.onHit = [](RecordingScanHost& host, const RecordingScanHost::Hit& hit) {
                            if (hit.y + 40 < host.image.height() - 16)
                                return placeIcon(host.image, cacheIcon(0), {hit.x, hit.y + 40});
                            return QRect();
                        };
                    },
                    ScanRegion{40, 60, 0, 299}, region};
    QTest::newRow("no columns") << Scenario{[map](RecordingScanHost& h) { h.image = map.picture; },
                                            ScanRegion{10, 9, 0, 100}, region};
    QTest::newRow("no rows, columns still pumped") << Scenario{
        [map](RecordingScanHost& h) { h.image = map.picture; }, ScanRegion{10, 20, 50, 49}, region};
    QTest::newRow("no capture yet")
        << Scenario{[](RecordingScanHost& h) {
                        h.templates = {Bitmap(cacheIcon(0)), Bitmap(), Bitmap(), Bitmap()};
                        h.searched = {false, true, false, false};
                    },
                    ScanRegion{0, 818, 0, 544}, region};
}

// The engine's hits, columns and the picture it leaves equal the plain loop's, also where
// hits draw into the capture and where templates, flags or the capture change between
// columns.
void tst_ScanEngine::sameAsOracle() {
    QFETCH(Scenario, scenario);
    RecordingScanHost engine, oracle;
    scenario.setUp(engine);
    scenario.setUp(oracle);

    scanArea(scenario.region, scenario.options, engine);
    scanAreaOracle(scenario.region, scenario.options, oracle);

    QCOMPARE(engine.hits.size(), oracle.hits.size());
    for (qsizetype i = 0; i < engine.hits.size(); ++i)
        QVERIFY2(engine.hits[i] == oracle.hits[i], qPrintable(QString("hit %1").arg(i)));
    QCOMPARE(engine.columns, oracle.columns);
    QCOMPARE(engine.image, oracle.image);
}

void tst_ScanEngine::findsEveryIconOfAMap() {
    const MapFixture map = makeMap(819, 545, 40, 11);
    RecordingScanHost host;
    host.image = map.picture;
    host.templates = {Bitmap(cacheIcon(0)), Bitmap(cacheIcon(1)), Bitmap(cacheIcon(2)), Bitmap()};
    host.searched = {false, true, true, true};
    scanArea(wholeOf(map.picture), ScanOptions{4, false, false}, host);

    QList<RecordingScanHost::Hit> expected = hitsAt(map);
    std::sort(expected.begin(), expected.end(),
              [](const auto& a, const auto& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
    QCOMPARE(host.hits.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY(host.hits[i] == expected[i]);
    QVERIFY(expected.size() >= 30);
}

QTEST_GUILESS_MAIN(tst_ScanEngine)
#include "tst_ScanEngine.moc"
