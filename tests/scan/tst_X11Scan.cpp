// SPDX-License-Identifier: GPL-3.0-or-later
// The scan on a real X server: a map with cache icons on the screen beneath the window, a
// template picked from the grab with the loupe, a full-view scan, and the circles looked for
// on the screen itself: around every icon of that kind, with the right centre and radius,
// and nowhere else. Neighbours closer than two radii each get their own ring.
#include "app/uRingwacht.h"
#include "platform/files/Bitmap.h"
#include "support/FormControls.h"
#include "support/MapFixture.h"
#include "support/RootPicture.h"
#include "support/ScreenForm.h"

#include <cmath>
#include <memory>
#include <QPainter>
#include <QScreen>
#include <QtTest>

namespace {
constexpr QRgb Red = 0xffff0000;
constexpr int Radius = 54; // 161 m at 200 m scale

// What the screen shows of the capture view.
QImage shownView(const QRect& viewRect) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, viewRect.x(), viewRect.y(), viewRect.width(), viewRect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The ring's outermost pixels left, right, above and below the centre are red.
bool ringedAt(const QImage& shown, const QPoint& c) {
    return shown.pixel(c.x() - Radius, c.y()) == Red &&
           shown.pixel(c.x() + Radius - 1, c.y()) == Red &&
           shown.pixel(c.x(), c.y() - Radius) == Red &&
           shown.pixel(c.x(), c.y() + Radius - 1) == Red;
}
} // namespace

class tst_X11Scan : public QObject {
    Q_OBJECT
private slots:
    void pickedTemplateFindsEveryIcon();
    void neighboursEachGetTheirRing_data();
    void neighboursEachGetTheirRing();
};

void tst_X11Scan::pickedTemplateFindsEveryIcon() {
    const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
    const MapFixture map = makeMap(screenRect.width(), screenRect.height(), 80, 8, 110);
    QVERIFY(setRootPicture(map.picture));

    ScreenForm window("[settings]\r\nautomaximize=0\r\nicon1=1\r\n");
    QVERIFY(window.show({100, 60}));
    TForm2& form = *window.form;
    ScreenSource* screen = window.screen.get();
    QTRY_VERIFY_WITH_TIMEOUT(!form.recapture().notCaptured(), 5000);
    QTest::qWait(300);
    const QPoint view = screen->screenPosition(*ui(form).Image1);
    const QRect viewRect(view, ui(form).Image1->size() - QSize(1, 1)); // the grabbed part

    // Kind-0 icons whose whole circle lies in the view; pick the template from the first.
    QList<QPoint> centres, others, allOfKind;
    for (const PlacedIcon& icon : map.icons) {
        const QPoint centre = icon.topLeft + QPoint(7, 7);
        if (icon.kind == 0)
            allOfKind.append(centre);
        const bool inView = viewRect.adjusted(Radius, Radius, -Radius, -Radius).contains(centre);
        if (inView)
            (icon.kind == 0 ? centres : others).append(centre);
    }
    QVERIFY2(centres.size() >= 2, "the map places too few icons in the view");
    const QPoint pick = centres.first() - view;
    ui(form).SpeedButton2->click();
    ui(form).Button1->click(); // "Maak icoon"
    form.Image1MouseMove(pick.x(), pick.y());
    form.Image1Click();

    ui(form).sbFull->click();
    ui(form).sb_oog->click();
    QTest::qWait(300);

    const QImage shown =
        QGuiApplication::primaryScreen()
            ->grabWindow(0, view.x(), view.y(), viewRect.width(), viewRect.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    for (const QPoint& centre : centres) {
        const QPoint c = centre - view;
        QCOMPARE(shown.pixel(c.x() - Radius, c.y()), Red);
        QCOMPARE(shown.pixel(c.x() + Radius - 1, c.y()), Red);
        QCOMPARE(shown.pixel(c.x(), c.y() - Radius), Red);
        QCOMPARE(shown.pixel(c.x(), c.y() + Radius - 1), Red);
        QVERIFY(shown.pixel(c.x() - Radius - 1, c.y()) != Red);
    }
    for (const QPoint& centre : others) {
        const QPoint c = centre - view;
        QVERIFY(shown.pixel(c.x() - Radius, c.y()) != Red);
    }
    // No red anywhere but on the circles of the picked kind (also those the view cuts).
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != Red)
                continue;
            bool onCircle = false;
            for (const QPoint& centre : allOfKind) {
                const QPoint d = QPoint(x, y) + view - centre;
                onCircle = onCircle || d.x() * d.x() + d.y() * d.y() <= (Radius + 1) * (Radius + 1);
            }
            if (!onCircle)
                QFAIL(qPrintable(
                    QStringLiteral("red pixel at %1, %2 away from every icon").arg(x).arg(y)));
        }
    }
}

void tst_X11Scan::neighboursEachGetTheirRing_data() {
    QTest::addColumn<bool>("pointerScans");
    QTest::newRow("full-view scan") << false;
    QTest::newRow("pointer scans") << true;
}

// Pairs of caches 56, 60 and 70 pixels apart (161 to 200 m at the 200 m scale), side by
// side and diagonally: each icon's ring is drawn, though its neighbour's circle covers it,
// and a second scan changes no pixel on the screen.
void tst_X11Scan::neighboursEachGetTheirRing() {
    QFETCH(bool, pointerScans);
    QCursor::setPos(1, 1); // the real pointer away from the window: only the test moves it
    ScreenForm window("[settings]\r\nautomaximize=0\r\nicon1=1\r\n");
    QVERIFY(window.show({100, 60}));
    TForm2& form = *window.form;
    ScreenSource* screen = window.screen.get();
    QTest::qWait(300);
    const QPoint view = screen->screenPosition(*ui(form).Image1);
    const QRect viewRect(view, ui(form).Image1->size() - QSize(1, 1));
    QVERIFY(viewRect.width() >= 760 && viewRect.height() >= 420);

    QList<QPoint> centres; // in the view
    for (int k = 0; k < 3; ++k) {
        const int d = std::array<int, 3>{56, 60, 70}[size_t(k)];
        const int diagonal = int(std::lround(d / 1.41421356));
        const QPoint sideBySide(70 + 250 * k, 100);
        const QPoint slanted(70 + 250 * k, 260);
        centres << sideBySide << sideBySide + QPoint(d, 0) << slanted
                << slanted + QPoint(diagonal, diagonal);
    }
    QImage picture(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
    picture.fill(QColor(0xe8, 0xe4, 0xd8));
    {
        QPainter p(&picture);
        for (const QPoint& c : centres)
            p.drawImage(view + c - QPoint(7, 7), cacheIcon(0));
    }
    QVERIFY(setRootPicture(picture));
    form.slotStore().setTemplate(Slot::Icon1, Bitmap(cacheIcon(0)));
    // Once the window has settled (no recapture pending, which would replace the view and
    // its circles), "Neem screenshot" of the new picture.
    QTRY_VERIFY_WITH_TIMEOUT(!form.recapture().notCaptured(), 5000);
    QTest::qWait(1000);
    QTRY_VERIFY_WITH_TIMEOUT(!ui(form).Timer3->isActive(), 5000);
    ui(form).SpeedButton1->click();
    QTest::qWait(200);
    QCOMPARE(ui(form).image->grab().pixel(centres[0] + QPoint(-7, -7)), cacheIcon(0).pixel(0, 0));

    const auto scan = [&] {
        if (!pointerScans) {
            ui(form).sbFull->click();
            ui(form).sb_oog->click();
            return;
        }
        ui(form).sbMuis->click();
        for (const QPoint& c : centres) {
            form.Image1MouseMove(c.x(), c.y());
            QTRY_VERIFY(!ui(form).Timer1->isActive());
        }
    };
    scan();
    QTest::qWait(300);
    const QImage once = shownView(viewRect);
    int ringed = 0;
    for (const QPoint& c : centres)
        ringed += ringedAt(once, c) ? 1 : 0;
    QCOMPARE(ringed, int(centres.size()));

    scan();
    QTest::qWait(300);
    QCOMPARE(shownView(viewRect), once);
}

QTEST_MAIN(tst_X11Scan)
#include "tst_X11Scan.moc"
