// SPDX-License-Identifier: GPL-3.0-or-later
// The zoom link on a real X server: a zoom control ('+' sign and slider with its grey mark)
// drawn on the screen beneath the window, the pointer moved onto the '+' with real X input,
// and the title and scale label checked.
#include "app/uRingwacht.h"
#include "support/FormControls.h"
#include "support/MapFixture.h"
#include "support/RootPicture.h"
#include "support/ScreenForm.h"

#include <QPainter>
#include <QProcess>
#include <QtTest>

class tst_X11ZoomLink : public QObject {
    Q_OBJECT
private slots:
    void pointerOntoThePlusLinks();
};

void tst_X11ZoomLink::pointerOntoThePlusLinks() {
    const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
    MapFixture map = makeMap(screenRect.width(), screenRect.height(), 10, 4, 40);
    const QPoint plus(700, 150); // screen position of the sign's top left
    {
        QPainter p(&map.picture);
        p.fillRect(QRect(plus - QPoint(4, 4), QSize(24, 120)), qRgb(255, 255, 255));
        p.drawImage(plus, zoomPlusSign());
        // The slider mark 8 x 3 + 2 rows below the sign's top: level 4.
        p.fillRect(QRect(plus.x() + 2, plus.y() + 17 + 24, 12, 1), qRgb(127, 127, 127));
    }
    QVERIFY(setRootPicture(map.picture));

    ScreenForm window("[settings]\r\nautomaximize=0\r\nautozoom=1\r\n");
    Bitmap(zoomPlusSign()).saveToFile(window.dir.path() + "zoom.bmp");
    QVERIFY(window.show({200, 40}));
    TForm2& form = *window.form;
    QTRY_VERIFY_WITH_TIMEOUT(form.calibration().mapUnknown(), 5000); // the first grab, zoom slot on
    QTRY_COMPARE(form.windowTitle(), QStringLiteral("Ringwacht (map onbekend)"));

    // Real pointer motion onto the '+' (two steps, so the window sees a move over it).
    const QPoint target = plus + QPoint(8, 8);
    QProcess::execute(
        "xdotool", {"mousemove", QString::number(target.x() - 3), QString::number(target.y() - 2)});
    QProcess::execute("xdotool",
                      {"mousemove", QString::number(target.x()), QString::number(target.y())});

    QTRY_COMPARE_WITH_TIMEOUT(form.windowTitle(), QStringLiteral("Ringwacht (kaart)"), 5000);
    QVERIFY(!form.calibration().mapUnknown());
    QCOMPARE(ui(form).lbSchaal->text(), QStringLiteral("50m"));
    QTRY_VERIFY(ui(form).TrackBar1->isHidden());
    const QPoint view = window.screen->screenPosition(*ui(form).Image1);
    QCOMPARE(ui(form).shapezoom->pos(), plus - view + QPoint(33 - 11, -11));
}

QTEST_MAIN(tst_X11ZoomLink)
#include "tst_X11ZoomLink.moc"
