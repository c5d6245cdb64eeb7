// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/SafetyRadius.h"
#include "scan/MatchTuning.h"
#include "scan/PreparedTemplate.h"
#include "scan/SafetyCircle.h"
#include "scan/ScanEngine.h"
#include "settings/SettingValues.h"
#include "support/MapFixture.h"
#include "support/RecordingScanHost.h"
#include "support/ScanOracle.h"
#include "templates/PickLoupe.h"

#include <cmath>
#include <functional>
#include <QPainter>
#include <QtTest>

namespace {

// One row of the comparison with the plain loop. setUp runs once for each fresh host, so it must
// produce the same state every time, and its lambdas capture pictures by value because the data
// function has returned before a row runs.
struct Scenario {
    std::function<void(RecordingScanHost&)> setUp;
    ScanRegion region;
    ScanOptions options;
};

// Beyond the picture's edge QImage::copy gives blank pixels, so a caller wanting a true template
// has to keep x + size and y + size inside the picture.
QImage crop(const QImage& image, int x, int y, int size = 16) {
    return image.copy(x, y, size, size);
}

// The region runs left, right, top, bottom with both ends included, hence the - 1. It takes in the
// last 15 columns and rows as well, where a 16 px window no longer fits, so a scan over it also
// meets windows that reach outside.
ScanRegion wholeOf(const QImage& image) {
    return {0, image.width() - 1, 0, image.height() - 1};
}

// The painter is a temporary that is gone at the end of the statement, so the picture can be read,
// copied or replaced straight after. Parts of the icon outside the picture are clipped, but the
// returned rectangle is the whole one.
QRect placeIcon(QImage& image, const QImage& icon, QPoint at) {
    QPainter(&image).drawImage(at, icon);
    return QRect(at, icon.size());
}

// A hit that draws a filled safety circle of radius r on the view, as the window does.
auto drawCircle(int radius) {
    // The view starts as a shared copy of the grab at the first hit and detaches when the circle
    // is drawn, so the grab itself keeps its pixels. Later hits draw on the same view and their
    // circles add up.
    return [radius](RecordingScanHost& h, const RecordingScanHost::Hit& hit) {
        if (h.view.isNull())
            h.view = h.image;
        // A hit gives the window's top left corner, and 7 px on from it is the middle of a 16 px
        // icon: a hit at 40,20 gets its circle around 47,27.
        drawSafetyCircle(h.view, QPoint(hit.x + 7, hit.y + 7), radius, fillShade(90));
    };
}

// The picture as the capture and icon kinds in slots 1 to 3, all searched.
void teach(RecordingScanHost& h, const QImage& picture, std::array<int, 3> kinds) {
    // Kinds may repeat, as in {2, 2, 2}, which puts one template into three slots. The fourth slot
    // is left as the host has it.
    h.image = picture;
    for (size_t i = 0; i < 3; ++i)
        h.templates[i] = Bitmap(cacheIcon(kinds[i]));
    h.searched = {true, true, true};
}

// An icon whose probe corner, the core's first pixel, has the picture's commonest colour, so
// the scan must probe with another of its pixels.
QImage iconWithCommonCorner(const QImage& picture) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    // No pixel of an RGB32 picture reads as 0, since its alpha is always 255, so value() gives 0
    // for this start and the first colour visited replaces it. With the strict comparison, the
    // first visited of equally common colours stays.
    QRgb commonest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(commonest))
            commonest = it.key();
    QImage icon = cacheIcon(0);
    // The core begins 4 px in from the template's top left corner, the margin the scan options
    // here give as their first value.
    icon.setPixel(4, 4, commonest);
    return icon;
}

// A map drawn at pixel ratio 2 (scaled up smoothly, as a browser does): slot 1 taught with
// the whole icon of kind 0, slot 2 with kind 1 and a whole icon of another ratio (not used),
// slot 3 with kind 2 and none.
// Near the middle lies kind 0 in another frame: its middle is the taught icon's, its rim not.
void teachAt2(RecordingScanHost& h, const MapFixture& map) {
    // Painting goes to a local copy, which detaches, so the fixture the lambda holds is the same
    // when the second host is set up.
    QImage picture = map.picture;
    QImage framed = cacheIcon(0);
    QPainter frame(&framed);
    // A 3 px pen along the line from 1.5 to 14.5 covers pixels 0 to 2 and 13 to 15 on each side.
    // The core's pixels 4 to 12 therefore stay those of the taught icon.
    frame.setPen(QPen(Qt::black, 3));
    frame.drawRect(QRectF(1.5, 1.5, 13, 13));
    // The painter has to be finished before the framed icon is drawn into the picture.
    frame.end();
    // The 16 px square at 92,67 lies 4 px inside the rectangle at 88,63 of 24 px that the callers
    // give makeMap.
    placeIcon(picture, framed, {92, 67});
    h.image = picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int kind = 0; kind < 3; ++kind) {
        const auto first = std::find_if(map.icons.begin(), map.icons.end(),
                                        [&](const PlacedIcon& icon) { return icon.kind == kind; });
        // QVERIFY leaves the function with a bare return when it fails, so this helper must return
        // void. It also keeps the end iterator from being dereferenced below when a map has no
        // icon of some kind.
        QVERIFY(first != map.icons.end());
        // Doubled, an icon is 32 px wide, so its middle is 16 px from its doubled corner: one at
        // 30,20 in the map starts at 60,40 in the grab and is picked at 76,56.
        const QPoint pointer = first->topLeft * 2 + QPoint(16, 16);
        // A new QImage's pixels are uninitialised. Filling it first gives every pixel a defined
        // value, also where the copied square leaves some untouched, so both hosts get equal
        // templates.
        QImage pick(PickSize, PickSize, QImage::Format_RGB32);
        pick.fill(Qt::white);
        copyPickSquare(pick, h.image, pointer);
        h.templates[size_t(kind)] = Bitmap(pick);
        // Three cases in one scan: a whole icon cut at the grab's ratio 2, one cut at ratio 3, and
        // a null image for none.
        h.wholeIcons[size_t(kind)] =
            kind == 2 ? QImage() : cutWholeIcon(h.image, pointer, kind == 0 ? 2 : 3);
    }
    h.searched = {true, true, true};
}

// Plain boxes (a flat fill inside a border) on a map drawn at pixel ratio 2, one cut by the
// edge: slot 1 taught from the first with its whole icon, its middle flat.
void teachPlainAt2(RecordingScanHost& h, const MapFixture& map) {
    QImage picture = map.picture;
    // The third box starts at -4, so 12 of its 16 columns are in the map. Doubled, its left edge
    // lies at -8, which is the first column of the region this scenario scans.
    const QList<QPoint> places{{92, 67}, {30, 20}, {-4, 100}, {150, 130}};
    for (const QPoint at : places) {
        QPainter p(&picture);
        // The border is 2 px wide around a 12 px fill, so after doubling a flat area of about 24
        // px surrounds the pointer, more than the core needs.
        p.fillRect(QRect(at, QSize(16, 16)), QColor(28, 58, 106));
        p.fillRect(QRect(at + QPoint(2, 2), QSize(12, 12)), QColor(60, 120, 216));
    }
    h.image = picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QPoint pointer = places.first() * 2 + QPoint(16, 16);
    QImage pick(PickSize, PickSize, QImage::Format_RGB32);
    pick.fill(Qt::white);
    copyPickSquare(pick, h.image, pointer);
    // Guards the scenario's premise: were the pick's middle not flat, the row would still run but
    // no longer test the plain box case.
    QVERIFY(flatTemplate(pick, 4));
    h.templates[0] = Bitmap(pick);
    h.wholeIcons[0] = cutWholeIcon(h.image, pointer, 2);
    h.searched = {true, false, false};
}

// Shared by the data slots of two tests. Each of them fetches the column as an int under this very
// name, so the name and type here must agree with both.
void exactAndTolerant() {
    QTest::addColumn<int>("tolerance");
    QTest::newRow("exact") << 0;
    QTest::newRow("default tolerance") << DefaultTolerance;
}

// The hits come in the order the fixture placed its icons, not in scan order, so a caller has to
// sort them before comparing one by one.
QList<RecordingScanHost::Hit> hitsAt(const MapFixture& map) {
    QList<RecordingScanHost::Hit> hits;
    for (const PlacedIcon& icon : map.icons)
        hits.append({IconSlots[size_t(icon.kind)], icon.topLeft.x(), icon.topLeft.y()});
    return hits;
}

} // namespace

// Has to stand at global scope, after the type and ahead of the first addColumn or QFETCH that
// uses it. The type must stay default constructible and copyable to travel in a QVariant.
Q_DECLARE_METATYPE(Scenario)

class tst_ScanEngine : public QObject {
    Q_OBJECT
private slots:
    void sameAsOracle_data();
    void sameAsOracle();
    void findsEveryIconOfAMap_data() { exactAndTolerant(); }
    void findsEveryIconOfAMap();
    void oneTemplateInThreeSlots_data() { exactAndTolerant(); }
    void oneTemplateInThreeSlots();
    void iconsAtTheEdges_data();
    void iconsAtTheEdges();
    void bestKindRingsAMarker_data();
    void bestKindRingsAMarker();
    void tolerantLimits_data();
    void tolerantLimits();
    void neighboursEachGetTheirCircle_data();
    void neighboursEachGetTheirCircle();
};

void tst_ScanEngine::sameAsOracle_data() {
    QTest::addColumn<Scenario>("scenario");
    // The second value is the stop at the first hit and the third is zoom mode. The tolerance is
    // left at its default here, because the test itself runs every scenario a second time with
    // DefaultTolerance.
    const ScanOptions region{4, false, false};
    const ScanOptions pointer{4, true, false};
    const ScanOptions zoom{4, true, true};
    const QImage noise = makeNoise(200, 120, 3, 7);
    const MapFixture map = makeMap(400, 300, 25, 3);

    QTest::newRow("noise of three colours, templates cut from it")
        << Scenario{[noise](RecordingScanHost& h) {
                        // With only three colours in the picture, any single probe colour turns up
                        // all over it, so many places pass a probe and have to be turned down by
                        // the full comparison.
                        h.image = noise;
                        h.templates = {Bitmap(crop(noise, 10, 10)), Bitmap(crop(noise, 150, 90)),
                                       Bitmap(crop(noise, 60, 30)), Bitmap()};
                        h.searched = {true, true, true};
                    },
                    wholeOf(noise), region};
    QTest::newRow("map, all slots") << Scenario{[map](RecordingScanHost& h) {
                                                    teach(h, map.picture, {0, 1, 2});
                                                },
                                                wholeOf(map.picture), region};
    QTest::newRow("circles drawn on the view hide no icon")
        << Scenario{[map](RecordingScanHost& h) {
                        teach(h, map.picture, {0, 1, 2});
                        h.onHit = drawCircle(40);
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("overlapping icons") << Scenario{
        [map](RecordingScanHost& h) {
            h.image = map.picture;
            // The second icon covers the first from 104,103 on, and with it the first one's whole
            // core at 104 to 112. The third covers only the second's last row, 118, outside its
            // core. Which of them count as hits is left to the plain loop; the test fixes no
            // number.
            placeIcon(h.image, cacheIcon(0), {100, 100});
            placeIcon(h.image, cacheIcon(0), {104, 103});
            placeIcon(h.image, cacheIcon(1), {100, 118});
            h.templates = {Bitmap(cacheIcon(0)), Bitmap(cacheIcon(1)), Bitmap(), Bitmap()};
            h.searched = {true, true, false};
        },
        ScanRegion{80, 130, 80, 140}, region};
    QTest::newRow("probe corner in the picture's commonest colour")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        const QImage icon = iconWithCommonCorner(map.picture);
                        // Two of the places are in neighbouring columns, 200 and 201, so one
                        // column's hit must not cost the next column its own.
                        for (const QPoint at : {QPoint(30, 40), QPoint(200, 100), QPoint(201, 160)})
                            placeIcon(h.image, icon, at);
                        h.templates = {Bitmap(icon), Bitmap(cacheIcon(1)), Bitmap(), Bitmap()};
                        h.searched = {true, true, false};
                    },
                    wholeOf(map.picture), region};
    // After the recapture the template's rarest pixel is another one: the probes are chosen
    // anew for the columns ahead.
    QTest::newRow("recapture mid-scan changes which colour is rare") << Scenario{
        [map](RecordingScanHost& h) {
            h.image = map.picture;
            h.templates = {Bitmap(cacheIcon(2)), Bitmap(), Bitmap(), Bitmap()};
            h.searched = {true, false, false};
            h.onColumnDone = [](RecordingScanHost& host, int column) {
                if (column != 90)
                    return true;
                const QImage icon = cacheIcon(2);
                QImage other(host.image.size(), QImage::Format_RGB32);
                // The colour of the icon's middle becomes the background and other icon colours
                // are sprinkled over it, which turns the frequencies around. Probes kept from the
                // first picture could then pass nearly everywhere.
                other.fill(icon.pixel(8, 8));
                for (int y = 0; y < other.height(); y += 5)
                    for (int x = 0; x < other.width(); x += 3)
                        other.setPixel(x, y, icon.pixel(x % 16, y % 16));
                // All three lie right of column 90, so they are met only after the exchange, and
                // the picture keeps its size so that the region still fits.
                for (const QPoint at : {QPoint(120, 30), QPoint(250, 200), QPoint(330, 31)})
                    placeIcon(other, icon, at);
                host.image = other;
                return true;
            };
        },
        wholeOf(map.picture), region};
    QTest::newRow("one template in three slots, region scan")
        << Scenario{[map](RecordingScanHost& h) {
                        teach(h, map.picture, {2, 2, 2});
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("one template in three slots, circles on the view")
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
    // The fourth value is the tolerance, 0 as in the other rows' first run, and the last is the
    // pixel ratio, the same 2 with which slot 1's whole icon is cut.
    const ScanOptions at2{4, false, false, 0, 32, 2};
    const MapFixture small = makeMap(200, 150, 16, 5, 4, QRect(88, 63, 24, 24));
    QTest::newRow("pixel ratio 2, whole icons") << Scenario{
        [small](RecordingScanHost& h) { teachAt2(h, small); }, ScanRegion{-8, 400, -8, 300}, at2};
    const MapFixture plain = makeMap(200, 150, 12, 6, 4, QRect(88, 63, 24, 24));
    QTest::newRow("pixel ratio 2, plain boxes")
        << Scenario{[plain](RecordingScanHost& h) { teachPlainAt2(h, plain); },
                    ScanRegion{-8, 400, -8, 300}, at2};
    QTest::newRow("pixel ratio 2, the whole icon dropped mid-scan")
        << Scenario{[small](RecordingScanHost& h) {
                        teachAt2(h, small);
                        h.onColumnDone = [](RecordingScanHost& host, int column) {
                            // The look-alike in the other frame starts at column 184 of the
                            // doubled grab, so it is reached only after slot 1 has lost the whole
                            // icon that tells the rims apart.
                            if (column == 150)
                                host.wholeIcons[0] = QImage();
                            return true;
                        };
                    },
                    ScanRegion{0, 399, 0, 299}, at2};
    QTest::newRow("zoom mode, two signs in one column, one hit per column") << Scenario{
        [map](RecordingScanHost& h) {
            h.image = map.picture;
            placeIcon(h.image, cacheIcon(1), {200, 40});
            placeIcon(h.image, cacheIcon(1), {200, 120});
            // The sign is in the fourth slot, which the three flags below do not name; zoom mode
            // looks for it there.
            h.templates = {Bitmap(cacheIcon(0)), Bitmap(), Bitmap(), Bitmap(cacheIcon(1))};
            h.searched = {true, false, false};
        },
        wholeOf(map.picture), zoom};
    QTest::newRow("zoom mode, stop at first: a recapture in a hit puts a sign in a later column")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        placeIcon(h.image, cacheIcon(1), {200, 40});
                        h.templates = {Bitmap(), Bitmap(), Bitmap(), Bitmap(cacheIcon(1))};
                        h.onHit = [](RecordingScanHost& host, const RecordingScanHost::Hit& hit) {
                            // Only a hit in column 200 paints: the one at 200,40 puts a sign at
                            // 203,70. Without the test a hit on that new sign would paint another
                            // 3 px further on, and so on across the picture.
                            if (hit.x == 200)
                                placeIcon(host.image, cacheIcon(1), {hit.x + 3, hit.y + 30});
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
    // Taught the T, the question marks in the same frame differ from it in a few pixels by
    // the icon's whole contrast: the loop must weigh those as the engine does.
    const QImage glyphs = QImage(QStringLiteral(":/markers/letter-and-questions-x1.25.png"))
                              .convertToFormat(QImage::Format_RGB32);
    QTest::newRow("another glyph in the same frame")
        << Scenario{[glyphs](RecordingScanHost& h) {
                        QImage pick(PickSize, PickSize, QImage::Format_RGB32);
                        pick.fill(Qt::white);
                        copyPickSquare(pick, glyphs, QPoint(20, 20));
                        h.image = glyphs;
                        h.templates = {Bitmap(pick), Bitmap(), Bitmap(), Bitmap()};
                        h.searched = {true, false, false};
                    },
                    wholeOf(glyphs), region};
    QTest::newRow("empty and too small templates match nothing")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        // The core's last pixel is at 12, so a side needs at least 13 px. These
                        // two have 12, one short, the first in width and the second in height.
                        h.templates = {Bitmap(), Bitmap(cacheIcon(1).copy(0, 0, 12, 16)),
                                       Bitmap(cacheIcon(2).copy(0, 0, 16, 12)), Bitmap()};
                        h.searched = {true, true, true};
                    },
                    ScanRegion{-20, 420, -20, 320}, region};
    QTest::newRow("large template: only its core square counts")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        QImage big(32, 32, QImage::Format_RGB32);
                        big.fill(Qt::black);
                        // The icon goes into the top left corner, where a 16 px template has its
                        // pixels, so the core at 4 to 12 is the icon's and the black lies outside
                        // it.
                        QPainter(&big).drawImage(0, 0, cacheIcon(0));
                        h.templates = {Bitmap(big), Bitmap(), Bitmap(), Bitmap()};
                        h.searched = {true, false, false};
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("region reaching outside the capture")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        placeIcon(h.image, cacheIcon(0), {0, 0});
                        // The last place where a whole icon fits a 400 x 300 picture: 400 - 16 =
                        // 384 and 300 - 16 = 284. With the one at 0,0 it checks that cutting the
                        // region to the capture loses no valid window.
                        placeIcon(h.image, cacheIcon(0), {384, 284});
                        h.templates = {Bitmap(cacheIcon(0)), Bitmap(), Bitmap(), Bitmap()};
                        h.searched = {true, false, false};
                    },
                    ScanRegion{-30, 430, -25, 330}, region};
    QTest::newRow("slot switched off mid-scan")
        << Scenario{[map](RecordingScanHost& h) {
                        teach(h, map.picture, {0, 1, 2});
                        h.onColumnDone = [](RecordingScanHost& host, int column) {
                            // The callback runs between columns, so slot 2 may still hit in column
                            // 200 but not from 201 on. A scan that read the flags once at its
                            // start would differ here.
                            if (column == 200)
                                host.searched[1] = false;
                            return true;
                        };
                    },
                    wholeOf(map.picture), region};
    QTest::newRow("recapture mid-scan to a smaller picture")
        << Scenario{[map](RecordingScanHost& h) {
                        teach(h, map.picture, {0, 1, 2});
                        h.onColumnDone = [](RecordingScanHost& host, int column) {
                            // The region still runs to column 399 and row 299 while the new
                            // picture ends at 249 and 199. Bounds and line addresses taken from
                            // the old picture would reach past the new one's pixels.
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
                        h.searched = {true, false, false};
                        h.onColumnDone = [](RecordingScanHost& host, int column) {
                            // The icon appears 10 columns ahead of the scan. Candidates gathered
                            // from the earlier pixels for the columns to come would miss it.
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
                        h.searched = {true, false, false};
                        h.onColumnDone = [](RecordingScanHost& host, int column) {
                            // Anything prepared from the old template, its probes included, has to
                            // be made anew for column 181 onwards.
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
            h.searched = {true, true, true};
            // Returning false ends the scan after the column just reported, so 120 is still among
            // the recorded columns and nothing beyond it is.
            h.onColumnDone = [](RecordingScanHost&, int column) { return column < 120; };
        },
        wholeOf(map.picture), region};
    QTest::newRow("a recapture in a hit puts an icon further down its column")
        << Scenario{[map](RecordingScanHost& h) {
                        h.image = map.picture;
                        placeIcon(h.image, cacheIcon(0), {50, 10});
                        h.templates = {Bitmap(cacheIcon(0)), Bitmap(), Bitmap(), Bitmap()};
                        h.searched = {true, false, false};
                        h.onHit = [](RecordingScanHost& host, const RecordingScanHost::Hit& hit) {
                            // Each hit puts the next icon 40 px below it in the same column: from
                            // 10 to 50, 90 and so on to 250, where 290 is no longer under 284 and
                            // the chain ends. The rows below a hit therefore have to be read after
                            // the hit is reported, not before.
                            if (hit.y + 40 < host.image.height() - 16)
                                placeIcon(host.image, cacheIcon(0), {hit.x, hit.y + 40});
                        };
                    },
                    ScanRegion{40, 60, 0, 299}, region};
    // The right end lies before the left one, so the region is empty and no column may be
    // reported.
    QTest::newRow("no columns") << Scenario{[map](RecordingScanHost& h) { h.image = map.picture; },
                                            ScanRegion{10, 9, 0, 100}, region};
    // The bottom lies above the top, so no window is compared, yet columns 10 to 20 must still be
    // reported one by one, as callers rely on that call to keep running or to stop.
    QTest::newRow("no rows, columns still pumped") << Scenario{
        [map](RecordingScanHost& h) { h.image = map.picture; }, ScanRegion{10, 20, 50, 49}, region};
    QTest::newRow("no capture yet")
        << Scenario{[](RecordingScanHost& h) {
                        // The host's image stays null, so there are neither lines to read nor
                        // colours to count, although a template is set and searched.
                        h.templates = {Bitmap(cacheIcon(0)), Bitmap(), Bitmap(), Bitmap()};
                        h.searched = {true, false, false};
                    },
                    ScanRegion{0, 818, 0, 544}, region};
}

// The engine's hits, columns and the pictures it leaves equal the plain loop's, also where
// hits draw on the view or replace the grab, and where templates, flags or the grab change
// between columns.
// Each scenario runs exactly and with the default tolerance.
void tst_ScanEngine::sameAsOracle() {
    QFETCH(Scenario, scenario);
    for (const int tolerance : {scenario.options.tolerance, DefaultTolerance}) {
        ScanOptions options = scenario.options;
        options.tolerance = tolerance;
        // Fresh hosts for each tolerance, since the callbacks may have changed the grab, templates
        // and flags of the last ones and the hits would add up.
        RecordingScanHost engine, oracle;
        scenario.setUp(engine);
        scenario.setUp(oracle);

        scanRegion(scenario.region, options, engine);
        scanRegionOracle(scenario.region, options, oracle);

        const QString at = QStringLiteral("tolerance %1").arg(tolerance);
        // The counts are compared first: a failure returns here, so the loop below never indexes
        // past the shorter list.
        QVERIFY2(engine.hits.size() == oracle.hits.size(), qPrintable(at));
        for (qsizetype i = 0; i < engine.hits.size(); ++i)
            QVERIFY2(engine.hits[i] == oracle.hits[i], qPrintable(at + QString(", hit %1").arg(i)));
        QVERIFY2(engine.columns == oracle.columns, qPrintable(at));
        QVERIFY2(engine.image == oracle.image, qPrintable(at));
        QVERIFY2(engine.view == oracle.view, qPrintable(at));
    }
}

// Checked against the places where the fixture put the icons, not against the plain loop, so an
// error that the engine and the loop share would show here.
void tst_ScanEngine::findsEveryIconOfAMap() {
    QFETCH(int, tolerance);
    const MapFixture map = makeMap(819, 545, 40, 11);
    RecordingScanHost host;
    host.image = map.picture;
    host.templates = {Bitmap(cacheIcon(0)), Bitmap(cacheIcon(1)), Bitmap(cacheIcon(2)), Bitmap()};
    host.searched = {true, true, true};
    scanRegion(wholeOf(map.picture), ScanOptions{4, false, false, tolerance}, host);

    QList<RecordingScanHost::Hit> expected = hitsAt(map);
    // The scan goes column by column and down each column, so x is the first key and y the second.
    std::sort(expected.begin(), expected.end(),
              [](const auto& a, const auto& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
    QCOMPARE(host.hits.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY(host.hits[i] == expected[i]);
    // Keeps the test from passing on a nearly empty map, should the fixture place far fewer icons
    // than it is asked for.
    QVERIFY(expected.size() >= 30);
}

void tst_ScanEngine::tolerantLimits_data() {
    QTest::addColumn<int>("over");    // how far one icon pixel's excess lies from the limit's root
    QTest::addColumn<int>("shifted"); // how far one steady pixel's red is moved
    QTest::addColumn<bool>("found");
    // A value of -1 in the first column leaves the icon's pixels as they are, so the last two rows
    // test the steady pixel's reach alone.
    QTest::newRow("the template itself") << -1 << 0 << true;
    QTest::newRow("a difference at the limit") << 0 << 0 << true;
    QTest::newRow("one over the limit") << 1 << 0 << false;
    QTest::newRow("a steady pixel at the reach") << -1 << AnchorReach << true;
    QTest::newRow("a steady pixel one beyond it") << -1 << AnchorReach + 1 << false;
}

// A copy of the icon changed just up to the limits, or just beyond one: found exactly when
// within both, by the engine and the plain loop alike. The difference is put into one icon
// pixel of the core square that is not steady (a core equal to the template's is always
// found), moved outside its range in its channels as far as it goes.
void tst_ScanEngine::tolerantLimits() {
    QFETCH(int, over);
    QFETCH(int, shifted);
    QFETCH(bool, found);
    const QImage icon = cacheIcon(0);
    constexpr int Tolerance = 5; // a limit whose root one pixel can reach
    const std::optional<PreparedTemplate> prepared = prepareTemplate(icon, 4, Tolerance);
    QVERIFY(prepared);
    QImage changed = icon.convertToFormat(QImage::Format_RGB32);
    if (over >= 0) {
        auto excess = qint64(std::floor(std::sqrt(double(prepared->limit))));
        // The root is taken in floating point and may come out one too high, so it is stepped down
        // until its square fits. With a limit of 50 the excess is 7, as 49 fits and 64 does not;
        // one over gives 8 and has to fail.
        while (excess * excess > prepared->limit)
            --excess;
        excess += over;
        bool placed = false;
        for (size_t k = 0; k < prepared->pixels.size() && !placed; ++k) {
            const PreparedPixel& p = prepared->pixels[k];
            // A steady pixel has a test of its own, the reach. Moving one far out would fail that
            // instead and say nothing about the limit.
            const bool steady = std::find(prepared->steady.begin(), prepared->steady.end(),
                                          int(k)) != prepared->steady.end();
            const bool inCore = p.i >= 4 && p.i <= 12 && p.j >= 4 && p.j <= 12;
            if (p.role != PixelRole::Icon || steady || !inCore)
                continue;
            qint64 room = 0;
            for (const int shift : {0, 8, 16}) {
                const int low = int((p.low >> shift) & 0xff), high = int((p.high >> shift) & 0xff);
                // The furthest a channel can leave its range, up or down: with a range of 40 to 90
                // it is 255 - 90 = 165 upwards against 40 downwards. The three channels' distances
                // add up to the pixel's excess.
                room += std::max(low, 255 - high);
            }
            // One pixel has to take the whole excess, because it is squared: 3 and 4 on two pixels
            // give 9 + 16 = 25, while 7 on one gives 49.
            if (room < excess)
                continue;
            qint64 left = excess;
            QRgb moved = 0;
            for (const int shift : {0, 8, 16}) {
                const int low = int((p.low >> shift) & 0xff), high = int((p.high >> shift) & 0xff);
                const bool up = 255 - high >= low;
                // Each channel takes as much as it can and leaves the rest to the next. For an
                // excess of 200 and room for 165 in blue, green gets the remaining 35. As the room
                // was enough, nothing is left after red.
                const int by = int(std::min<qint64>(left, up ? 255 - high : low));
                left -= by;
                const int value = int((p.colour >> shift) & 0xff);
                // The step never exceeds the channel's room, so the value stays within 0 to 255
                // and cannot spill into the next channel. A channel that needs no step keeps the
                // template's colour.
                moved |= QRgb(by == 0 ? value : up ? high + by : low - by) << shift;
            }
            changed.setPixel(p.i, p.j, moved | 0xff000000u);
            placed = true;
        }
        // If no pixel had room, the icon would be unchanged and the row at the limit would pass
        // without testing it.
        QVERIFY(placed);
    }
    if (shifted > 0) {
        const PreparedPixel& p = prepared->pixels[size_t(prepared->steady.front())];
        QColor c = changed.pixelColor(p.i, p.j);
        // Moves towards the far end of the range, so the value stays valid for any shift up to
        // 128: red 200 moved by 41 becomes 159, red 100 becomes 141.
        c.setRed(c.red() < 128 ? c.red() + shifted : c.red() - shifted);
        changed.setPixelColor(p.i, p.j, c);
    }
    // A flat ground around the single icon, so the expected list holds one hit at 40,20 or none at
    // all.
    QImage grab(120, 60, QImage::Format_RGB32);
    grab.fill(QColor(0xe8, 0xe4, 0xd8));
    placeIcon(grab, changed, {40, 20});
    RecordingScanHost engine, oracle;
    for (RecordingScanHost* h : {&engine, &oracle}) {
        h->image = grab;
        h->templates = {Bitmap(icon), Bitmap(), Bitmap(), Bitmap()};
        h->searched = {true, false, false};
    }
    const ScanOptions options{4, false, false, Tolerance};
    scanRegion(wholeOf(grab), options, engine);
    scanRegionOracle(wholeOf(grab), options, oracle);
    const QList<RecordingScanHost::Hit> expected =
        found ? QList<RecordingScanHost::Hit>{{Slot::Icon1, 40, 20}}
              : QList<RecordingScanHost::Hit>{};
    // Both are held against the expected list and not just against each other, since the two could
    // agree on a wrong limit.
    QCOMPARE(engine.hits, expected);
    QCOMPARE(oracle.hits, expected);
}

void tst_ScanEngine::neighboursEachGetTheirCircle_data() {
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<int>("tolerance");
    for (const int tolerance : {0, DefaultTolerance})
        for (int d : {56, 60, 70}) {
            QTest::addRow("%d px side by side, tolerance %d", d, tolerance)
                << QPoint(d, 0) << tolerance;
            QTest::addRow("%d px one above the other, tolerance %d", d, tolerance)
                << QPoint(0, d) << tolerance;
            // The diagonal neighbour about d pixels away.
            const int side = int(std::lround(d / 1.41421356));
            // The side is rounded to whole pixels, so the distance is only near d: 56 gives 40
            // each way, which is 56.6 px, and 70 gives 49, which is 69.3 px.
            QTest::addRow("%d px diagonally, tolerance %d", d, tolerance)
                << QPoint(side, side) << tolerance;
        }
}

// Caches 161 m apart at 200 m scale (54 px) and a little further: the first circle covers
// the second icon on the view, but each icon gets its own hit, and a second scan over the
// same view draws the same circles again without changing a pixel.
void tst_ScanEngine::neighboursEachGetTheirCircle() {
    QFETCH(QPoint, step);
    QFETCH(int, tolerance);
    QImage grab(300, 300, QImage::Format_RGB32);
    grab.fill(QColor(0xe8, 0xe4, 0xd8));
    const QPoint first(80, 80);
    placeIcon(grab, cacheIcon(0), first);
    placeIcon(grab, cacheIcon(0), first + step);
    RecordingScanHost host;
    host.image = grab;
    // The view is set beforehand, so the second scan finds the first one's circles on it, as a
    // repeated scan in the window would.
    host.view = grab;
    host.templates = {Bitmap(cacheIcon(0)), Bitmap(), Bitmap(), Bitmap()};
    host.searched = {true, false, false};
    host.onHit = drawCircle(safetyRadius(3.0));

    const ScanOptions options{4, false, false, tolerance};
    scanRegion(wholeOf(grab), options, host);
    QCOMPARE(host.hits.size(), 2);
    const QImage once = host.view;
    scanRegion(wholeOf(grab), options, host);
    // The host goes on adding to the same list, so two hits from each scan make four.
    QCOMPARE(host.hits.size(), 4);
    // Holds because ANDing the disc with the same fill twice gives the same pixels and the ring is
    // drawn in opaque red.
    QCOMPARE(host.view, once);
    QCOMPARE(host.image, grab);
}

// Compared exactly, each slot holding the template draws its own circle at every icon, though
// the first circle covers the icon on the view. Tolerantly, one icon gets one circle whatever
// the kinds that match it: the first slot's, of equal matches.
void tst_ScanEngine::oneTemplateInThreeSlots() {
    QFETCH(int, tolerance);
    const MapFixture map = makeMap(400, 300, 25, 3);
    RecordingScanHost host;
    teach(host, map.picture, {2, 2, 2});
    host.onHit = drawCircle(safetyRadius(3.0));
    scanRegion(wholeOf(map.picture), ScanOptions{4, false, false, tolerance}, host);

    QList<RecordingScanHost::Hit> expected;
    for (const PlacedIcon& icon : map.icons)
        if (icon.kind == 2)
            for (const Slot slot : IconSlots)
                if (tolerance == 0 || slot == Slot::Icon1)
                    expected.append({slot, icon.topLeft.x(), icon.topLeft.y()});
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        // Hits at one place come in slot order, so the slot is the third key; without it the order
        // of three equal places would be open.
        return std::tie(a.x, a.y, a.slot) < std::tie(b.x, b.y, b.slot);
    });
    // At least four icons of the kind must be on the map: four times three slots make 12 exact
    // hits, and tolerantly there are four.
    QVERIFY(expected.size() >= (tolerance == 0 ? 12 : 4));
    QCOMPARE(host.hits.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY(host.hits[i] == expected[i]);
}

void tst_ScanEngine::iconsAtTheEdges_data() {
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("width"); // of the grab
    for (const int tolerance : {0, 20})
        for (const int width : {200, 201, 223, 247, 1767}) {
            const QByteArray name = "tolerance " + QByteArray::number(tolerance) + ", " +
                                    QByteArray::number(width) + " wide";
            QTest::newRow(name.constData()) << tolerance << width;
        }
}

// An icon whose window ends at the grab's last column or row is found, whatever the grab's
// width, as one in the middle is.
void tst_ScanEngine::iconsAtTheEdges() {
    QFETCH(int, tolerance);
    QFETCH(int, width);
    const QImage icon = cacheIcon(1);
    QImage map(width, 120, QImage::Format_RGB32);
    map.fill(qRgb(236, 232, 224));
    // The last window that fits starts 16 px before the edge: in a grab 200 wide at column 184,
    // and in its 120 rows at row 104. The fourth place, in the middle, is the one to compare with.
    const QList<QPoint> places{{width - 16, 30}, {40, 120 - 16}, {width - 16, 120 - 16}, {90, 40}};
    for (const QPoint& at : places)
        placeIcon(map, icon, at);
    RecordingScanHost host;
    host.image = map;
    host.templates[0] = Bitmap(icon);
    host.searched = {true, false, false};
    scanRegion(wholeOf(map), ScanOptions{4, false, false, tolerance}, host);
    QList<QPoint> found;
    for (const auto& hit : host.hits)
        found.append(QPoint(hit.x, hit.y));
    for (const QPoint& at : places)
        QVERIFY2(found.contains(at),
                 qPrintable(QStringLiteral("missed %1,%2").arg(at.x()).arg(at.y())));
    // The loop above only shows that none is missing. The count also rules out an icon reported
    // twice and hits elsewhere.
    QCOMPARE(found.size(), places.size());
}

void tst_ScanEngine::bestKindRingsAMarker_data() {
    QTest::addColumn<bool>("originalFirst");
    QTest::newRow("the marker's kind in slot 1") << true;
    QTest::newRow("the marker's kind in kind 4") << false;
}

// Two kinds that differ in a few pixels both pass on one marker: the one it is more like gets
// the one circle, wherever it is kept.
void tst_ScanEngine::bestKindRingsAMarker() {
    QFETCH(bool, originalFirst);
    const QImage original = cacheIcon(0);
    QImage altered = original;
    // The three pixels lie inside the core, so the altered kind differs from the marker in the
    // part that is always compared, not just at the rim.
    for (const QPoint p : {QPoint(6, 6), QPoint(9, 7), QPoint(7, 10)})
        altered.setPixel(p, qRgb(255, 255, 255));
    QImage map(200, 100, QImage::Format_RGB32);
    map.fill(qRgb(236, 232, 224));
    placeIcon(map, original, {60, 40});
    RecordingScanHost host;
    host.image = map;
    host.templates[0] = Bitmap(originalFirst ? original : altered);
    host.searched = {true, false, false};
    // The first of the further kinds is kind 4, after the three fixed slots. It has no whole icon,
    // and its last value switches it on, as the flags above do for the slots.
    host.further.push_back({Bitmap(originalFirst ? altered : original), QImage(), true});
    ScanOptions options{4, false, false, 20};

    // Each alone passes on the marker.
    for (const bool alone : {true, false}) {
        // Works on a copy, so the host for the joint scan below keeps both kinds and starts
        // without hits.
        RecordingScanHost one = host;
        if (alone)
            one.further.clear();
        else
            one.searched = {false, false, false};
        scanRegion(wholeOf(map), options, one);
        // Shows that either kind passes on its own. Otherwise the single hit of the joint scan
        // could just mean that the other kind does not match at all.
        QCOMPARE(one.hits.size(), 1);
    }
    scanRegion(wholeOf(map), options, host);
    QCOMPARE(host.hits.size(), 1);
    // With the kinds swapped between the rows, a scan that took the first match in slot order
    // would fail the second row, and one that took the last would fail the first.
    QCOMPARE(host.hits[0].slot, originalFirst ? Slot::Icon1 : Slot::kind(4));
    QCOMPARE(QPoint(host.hits[0].x, host.hits[0].y), QPoint(60, 40));
}

// Drawing shapes and images on a QImage needs no QGuiApplication, so the test runs without a
// display. Drawing text would need one, for the fonts.
QTEST_GUILESS_MAIN(tst_ScanEngine)
#include "tst_ScanEngine.moc"
