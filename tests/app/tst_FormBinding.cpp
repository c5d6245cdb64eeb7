#include "support/FormControls.h"
#include "support/FormFixture.h"

#include <QGuiApplication>
#include <QtTest>

namespace {
const QColor Red(255, 0, 0);
const QColor Maroon(128, 0, 0);
constexpr QRgb Grey = 0xff7f7f7f;
} // namespace

// The window shows what its owners tell and hands on what follows between them: the map
// state on the toolbar over successive heartbeats, the zoom level on the track bar, the
// recapture's and the grab's effect on the zoom link.
class tst_FormBinding : public QObject {
    Q_OBJECT
private slots:
    void unknownBlinksAndForcesPointerMode();
    void linkedShowsRedLabelAndHidesTrackBar();
    void grabTurnsStateUnknownWhenZoomSlotOn();
    void screenshotReadsTheLevelAgain();
    void recaptureDropsZoomLink();
};

void tst_FormBinding::unknownBlinksAndForcesPointerMode() {
    FormFixture f;
    TForm2& form = f.start();
    ui(form).sbGrid->click();
    QVERIFY(!ui(form).Shape1->isHidden());
    form.calibration().setMapUnknown(true);

    QList<QColor> blink;
    for (int tick = 0; tick < 4; ++tick) {
        form.Timer4Timer();
        blink << ui(form).Shape5->brush();
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    }
    QCOMPARE(blink, QList<QColor>({Maroon, Red, Maroon, Red}));
    QCOMPARE(form.windowTitle(), QStringLiteral("Ringwacht (map onbekend)"));
    QVERIFY(ui(form).sbMuis->isChecked());
    QVERIFY(ui(form).Shape1->isHidden());
    QVERIFY(!ui(form).sb_oog->isEnabled());
    QVERIFY(ui(form).SpeedButton6->toolTip().startsWith("Google Maps autozoom is niet gekoppeld."));

    form.calibration().setMapUnknown(false);
    form.Timer4Timer();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr); // pushed once, restored once
    QCOMPARE(ui(form).Shape5->brush(), Red);
    QCOMPARE(ui(form).SpeedButton6->toolTip(), QStringLiteral("Google Maps autozoom"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Ringwacht (map onbekend)")); // left alone
    QVERIFY(ui(form).Timer4->isActive());
}

void tst_FormBinding::linkedShowsRedLabelAndHidesTrackBar() {
    FormFixture f;
    TForm2& form = f.start();
    form.Timer4Timer();
    QCOMPARE(ui(form).lbSchaal->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    QVERIFY(!ui(form).TrackBar1->isHidden());
    form.LinkZoom(300, 100);
    QVERIFY(!ui(form).shapezoom->isHidden());
    QCOMPARE(ui(form).shapezoom->pos(), QPoint(33 + 300 - 11, 100 - 11));
    form.Timer4Timer();
    QCOMPARE(ui(form).lbSchaal->palette().color(QPalette::WindowText), Red);
    QVERIFY(ui(form).TrackBar1->isHidden());
}

void tst_FormBinding::grabTurnsStateUnknownWhenZoomSlotOn() {
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautozoom=1\r\n");
    f.screen.desktop = QImage(1280, 800, QImage::Format_RGB32);
    f.screen.desktop.fill(Qt::white);
    TForm2& form = f.start();
    QVERIFY(!form.calibration().mapUnknown());
    ui(form).SpeedButton1->click();
    QVERIFY(form.calibration().mapUnknown());
    form.Timer4Timer();
    QCOMPARE(form.windowTitle(), QStringLiteral("Ringwacht (map onbekend)"));
    form.calibration().setMapUnknown(false);
    form.Timer4Timer();
}

// "Neem screenshot" keeps a link and reads the level again from the new grab; the track
// bar and the label show it.
void tst_FormBinding::screenshotReadsTheLevelAgain() {
    FormFixture f;
    TForm2& form = f.start();
    form.recapture().setNotCaptured(false);
    form.LinkZoom(300, 100); // linked, no mark yet
    QImage screen(1280, 800, QImage::Format_RGB32);
    screen.fill(Qt::white);
    const QPoint view = ui(form).Image1->mapToGlobal(QPoint());
    screen.setPixel(view + QPoint(307, 117 + 24), Grey); // level 4 on the new grab
    f.screen.desktop = screen;
    form.slotStore().setFlag(Slot::Zoom, true);

    ui(form).SpeedButton1->click();

    QCOMPARE(ui(form).TrackBar1->value(), 4);
    QCOMPARE(ui(form).lbSchaal->text(), QStringLiteral("50m"));
    QCOMPARE(form.cacheMarker().scaleMeters(), 50);
    QCOMPARE(form.windowTitle(), QStringLiteral("Ringwacht (kaart)"));
    QVERIFY(!form.calibration().mapUnknown()); // kept
    QVERIFY(!ui(form).shapezoom->isHidden());
}

void tst_FormBinding::recaptureDropsZoomLink() {
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautomaximize=0\r\nautozoom=1\r\n");
    f.screen.desktop = QImage(1280, 800, QImage::Format_RGB32);
    f.screen.desktop.fill(Qt::white);
    TForm2& form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE_WITH_TIMEOUT(f.screen.grabbedAreas.size(), 1, 3000); // the first recapture
    form.calibration().setMapUnknown(false);
    form.LinkZoom(300, 100); // the zoom link holds

    ui(form).Timer3->start();
    form.Timer3Timer();

    QVERIFY(ui(form).shapezoom->isHidden());
    QVERIFY(form.calibration().mapUnknown());
    QVERIFY(!ui(form).Timer3->isActive());
}

QTEST_MAIN(tst_FormBinding)
#include "tst_FormBinding.moc"
