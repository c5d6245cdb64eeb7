// The scan on a real X server: a map with cache icons on the screen beneath the window, a
// template picked from the grab with the loupe, a full-view scan, and the circles looked for
// on the screen itself: around every icon of that kind, with the right centre and radius,
// and nowhere else.
#include "app/uRingwacht.h"
#include "platform/screen/ScreenSourceFactory.h"
#include "support/FormControls.h"
#include "support/MapFixture.h"
#include "support/RootPicture.h"
#include "support/TestAppDir.h"

#include <memory>
#include <QScreen>
#include <QtTest>

namespace {
constexpr QRgb Red = 0xffff0000;
constexpr int Radius = 54; // 161 m at 200 m scale
} // namespace

class tst_X11Scan : public QObject {
    Q_OBJECT
private slots:
    void pickedTemplateFindsEveryIcon();
};

void tst_X11Scan::pickedTemplateFindsEveryIcon() {
    const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
    const MapFixture map = makeMap(screenRect.width(), screenRect.height(), 80, 8, 110);
    QVERIFY(setRootPicture(map.picture));

    TestAppDir dir;
    dir.writeIni("[settings]\r\nautomaximize=0\r\nicon1=1\r\n");
    auto screen = createScreenSource();
    TForm2 form(*screen, dir.exeName());
    form.move(100, 60);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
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

QTEST_MAIN(tst_X11Scan)
#include "tst_X11Scan.moc"
