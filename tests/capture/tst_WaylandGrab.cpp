// SPDX-License-Identifier: GPL-3.0-or-later
// The grab on a real Wayland desktop: headless sway with the desktop's screenshot portal
// (support/with-sway.sh). A map is sway's background; the window lies over it, and every
// grabbed pixel is compared with the map where sway says the window is. Then an icon is
// taught off the grab, the whole view scanned and the grid exported, as a user would.
#include "app/uRingwacht.h"
#include "platform/screen/portal/PortalScreenSource.h"
#include "scan/GridRectangle.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/MapFixture.h"
#include "support/SwaySession.h"
#include "support/TestAppDir.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <QtTest>

namespace {

constexpr QRgb Red = 0xffff0000;
constexpr int Radius = 54; // 161 m at the 200 m scale

QRgb mapPixel(const QImage& map, int x, int y) {
    return map.rect().contains(x, y) ? map.pixel(x, y) : qRgb(255, 255, 255);
}

} // namespace

class tst_WaylandGrab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void grabScanExport_data();
    void grabScanExport();

private:
    MapFixture m_map;
};

void tst_WaylandGrab::initTestCase() {
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    const QSize output = QGuiApplication::primaryScreen()->geometry().size();
    m_map = makeMap(output.width(), output.height(), 70, 5, 110);
    // At output scale s each map pixel is an s x s block on the screen, as a browser at
    // that scale draws its map.
    const auto scale = static_cast<int>(QGuiApplication::primaryScreen()->devicePixelRatio());
    const QString background = QDir::temp().filePath(QStringLiteral("ringwacht-sway-map.png"));
    QVERIFY(m_map.picture.scaled(output * scale).save(background));
    QVERIFY(!swaymsg({"output", "*", "bg", background, "center"}).isNull());
    QTest::qWait(1000);
}

void tst_WaylandGrab::grabScanExport_data() {
    QTest::addColumn<PortalScreenSource::Mode>("mode");
    QTest::newRow("transparent") << PortalScreenSource::Mode::Transparent;
    QTest::newRow("hide") << PortalScreenSource::Mode::Hide;
}

void tst_WaylandGrab::grabScanExport() {
    QFETCH(PortalScreenSource::Mode, mode);
    ErrorRecorder errors;
    TestAppDir dir;
    dir.writeIni("[settings]\r\nautomaximize=0\r\nicon1=1\r\neditor=true\r\n");
    PortalScreenSource screen(mode);
    TForm2 form(screen, dir.exeName());
    form.resize(900, 620);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY_WITH_TIMEOUT(!form.recapture().notCaptured(), 10000);
    QTest::qWait(500);
    QCOMPARE(errors.texts(), QStringList());

    // Five grabs by the camera button, each compared with the map beneath.
    const CaptureView& view = *ui(form).Image1;
    QList<qint64> marked, total;
    QPoint viewAt;
    for (int i = 0; i < 5; ++i) {
        // Shown again after a hiding grab, sway places the window anew, at times in two
        // steps: wait until its place holds for a moment.
        QTRY_VERIFY_WITH_TIMEOUT(windowContentsOrigin().has_value(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(settledOrigin().has_value(), 5000);
        const QPoint before = *windowContentsOrigin();
        QElapsedTimer took;
        took.start();
        ui(form).SpeedButton1->click();
        total << took.elapsed();
        QCOMPARE(errors.texts(), QStringList());
        marked << (mode == PortalScreenSource::Mode::Hide ? form.recapture().lastHiddenMs()
                                                          : screen.lastMarkedMs());
        viewAt = before + view.mapTo(&form, QPoint(0, 0));
        if (mode == PortalScreenSource::Mode::Transparent)
            QCOMPARE(windowContentsOrigin(), std::optional(before)); // the window never moves
        const QImage& grab = form.captureImage().grab();
        QCOMPARE(grab.size(), view.size());
        QCOMPARE(screen.screenPosition(view), viewAt);
        // The same read kept the whole screen for the scale bar (asked for before the
        // reader's answer to this grab can come, as the reader would ask).
        const QImage around = form.recapture().screenAround();
        QCOMPARE(around.size(), screen.primaryScreenGeometry().size());
        QCOMPARE(around.copy(QRect(viewAt, grab.size() - QSize(1, 1))),
                 grab.copy(0, 0, grab.width() - 1, grab.height() - 1));
        int wrong = 0;
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x) {
                const bool margin = x == grab.width() - 1 || y == grab.height() - 1;
                const QRgb expected = margin
                                          ? qRgb(255, 255, 255)
                                          : mapPixel(m_map.picture, viewAt.x() + x, viewAt.y() + y);
                wrong += grab.pixel(x, y) != expected;
            }
        if (wrong)
            grab.save(QDir::temp().filePath(QStringLiteral("ringwacht-wayland-grab.png")));
        QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 pixels differ, view at %2, %3")
                                            .arg(wrong)
                                            .arg(viewAt.x())
                                            .arg(viewAt.y())));
    }
    std::sort(marked.begin(), marked.end());
    std::sort(total.begin(), total.end());
    qInfo("%s: view marked (or window hidden) per grab: median %lld ms (%lld-%lld); whole grab "
          "median %lld ms (%lld-%lld); last portal shot %lld ms",
          QTest::currentDataTag(), marked.at(2), marked.first(), marked.last(), total.at(2),
          total.first(), total.last(), screen.lastShotMs());

    // Teach a kind-0 icon off the grab, scan the whole view: every kind-0 icon whose circle
    // lies in the view gets its ring, no other icon does.
    const QRect viewRect(viewAt, view.size() - QSize(1, 1));
    QList<QPoint> centres, others;
    for (const PlacedIcon& icon : m_map.icons) {
        const QPoint centre = icon.topLeft + QPoint(7, 7);
        if (viewRect.adjusted(Radius, Radius, -Radius, -Radius).contains(centre))
            (icon.kind == 0 ? centres : others).append(centre - viewAt);
    }
    QVERIFY2(!centres.isEmpty(), "the map places no icon of kind 0 in the view");
    ui(form).SpeedButton2->click();
    ui(form).Button1->click(); // "Maak icoon"
    form.Image1MouseMove(centres.first().x(), centres.first().y());
    form.Image1Click();
    ui(form).sbFull->click();
    ui(form).sb_oog->click();
    const QImage& shown = form.captureImage().view();
    for (const QPoint& c : centres) {
        QCOMPARE(shown.pixel(c.x() - Radius, c.y()), Red);
        QCOMPARE(shown.pixel(c.x(), c.y() + Radius - 1), Red);
    }
    for (const QPoint& c : others)
        QVERIFY(shown.pixel(c.x() - Radius, c.y()) != Red);

    // Save & edit: the grid's area of the view, as a file the editor gets.
    ui(form).sbGrid->click();
    ui(form).SpeedButton3->click();
    const QImage exported(dir.path() + QStringLiteral("RingwachtTemp.bmp"));
    QVERIFY(!exported.isNull());
    const QRect area = form.gridRectangle().captureArea();
    QCOMPARE(exported.size(), area.size());
    QCOMPARE(exported.convertToFormat(QImage::Format_RGB32),
             shown.copy(area).convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(tst_WaylandGrab)
#include "tst_WaylandGrab.moc"
