#include "platform/controls/Hints.h"
#include "support/FormControls.h"
#include "support/FormFixture.h"

#include <QGuiApplication>
#include <QtTest>

namespace {
const QColor Red(255, 0, 0);
const QColor Maroon(128, 0, 0);
} // namespace

// The map-state display over successive heartbeat ticks.
class tst_MapState : public QObject {
    Q_OBJECT
private slots:
    void unknownBlinksAndForcesPointerMode();
    void linkedShowsRedLabelAndHidesTrackBar();
    void grabTurnsStateUnknownWhenZoomSlotOn();
};

void tst_MapState::unknownBlinksAndForcesPointerMode() {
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
    QVERIFY(ui(form).sbMuis->down());
    QVERIFY(ui(form).Shape1->isHidden());
    QVERIFY(!ui(form).sb_oog->isEnabled());
    QVERIFY(hintOf(ui(form).SpeedButton6).startsWith("Google Maps autozoom is niet gekoppeld."));

    form.calibration().setMapUnknown(false);
    form.Timer4Timer();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr); // pushed once, restored once
    QCOMPARE(ui(form).Shape5->brush(), Red);
    QCOMPARE(hintOf(ui(form).SpeedButton6), QStringLiteral("Google Maps autozoom"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Ringwacht (map onbekend)")); // left alone
    QVERIFY(ui(form).Timer4->enabled());
}

void tst_MapState::linkedShowsRedLabelAndHidesTrackBar() {
    FormFixture f;
    TForm2& form = f.start();
    form.Timer4Timer();
    QCOMPARE(ui(form).lbSchaal->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    QVERIFY(!ui(form).TrackBar1->isHidden());
    ui(form).shapezoom->show();
    form.Timer4Timer();
    QCOMPARE(ui(form).lbSchaal->palette().color(QPalette::WindowText), Red);
    QVERIFY(ui(form).TrackBar1->isHidden());
}

void tst_MapState::grabTurnsStateUnknownWhenZoomSlotOn() {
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

QTEST_MAIN(tst_MapState)
#include "tst_MapState.moc"
