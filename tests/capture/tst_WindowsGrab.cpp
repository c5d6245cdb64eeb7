// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows grab end to end: a known picture on the screen (put there by the test's
// session, named by RINGWACHT_SCREEN_PICTURE), Ringwacht's window moved over it, and every
// grabbed pixel compared with the picture: the capture view holds the screen beneath, no
// pixel of the window itself.
#include "platform/screen/windows/WindowsScreenSource.h"
#include "support/FormControls.h"
#include "support/ScreenForm.h"

#include <QScreen>
#include <QtTest>

class tst_WindowsGrab : public QObject {
    Q_OBJECT
private slots:
    void grabMatchesThePictureBeneath_data();
    void grabMatchesThePictureBeneath();
};

void tst_WindowsGrab::grabMatchesThePictureBeneath_data() {
    QTest::addColumn<QPoint>("windowAt");
    QTest::newRow("near the top left") << QPoint(60, 40);
    QTest::newRow("moved right and down") << QPoint(300, 160);
}

void tst_WindowsGrab::grabMatchesThePictureBeneath() {
    QFETCH(QPoint, windowAt);
    const QImage picture = QImage(qEnvironmentVariable("RINGWACHT_SCREEN_PICTURE"))
                               .convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!picture.isNull(), "RINGWACHT_SCREEN_PICTURE names no picture");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(screen.size(), picture.size());

    ScreenForm window("[settings]\r\nautomaximize=0\r\n");
    QVERIFY(window.show(windowAt));
    TForm2& form = *window.form;
    QTRY_VERIFY_WITH_TIMEOUT(form.pos() == windowAt, 3000);
    QTest::qWait(1000); // the recapture after showing has passed
    form.TakeScreenshot();

    const QImage& grab = ui(form).image->grab();
    const QPoint view = window.screen->screenPosition(*ui(form).Image1);
    QCOMPARE(grab.size(), ui(form).Image1->size());
    // The same read kept the whole screen for the scale bar (asked for before the reader's
    // answer to this grab can come, as the reader would ask).
    const QImage around = form.recapture().screenAround();
    QCOMPARE(around.size(), screen.size());
    const QRect onScreen = QRect(view, grab.size() - QSize(1, 1)).intersected(screen);
    QCOMPARE(around.copy(onScreen).convertToFormat(QImage::Format_RGB32),
             grab.copy(onScreen.translated(-view)).convertToFormat(QImage::Format_RGB32));
    int wrong = 0;
    QPoint firstWrong;
    for (int y = 0; y < grab.height(); ++y) {
        for (int x = 0; x < grab.width(); ++x) {
            // The last column and row of a grab stay white; so does what lies off the screen.
            const QPoint at = view + QPoint(x, y);
            const bool margin = x == grab.width() - 1 || y == grab.height() - 1;
            const QRgb expected =
                margin || !screen.contains(at) ? qRgb(255, 255, 255) : picture.pixel(at);
            if (grab.pixel(x, y) != expected && wrong++ == 0)
                firstWrong = QPoint(x, y);
        }
    }
    qInfo("view at %d, %d; window hidden %lld ms; %d of %lld pixels wrong", view.x(), view.y(),
          form.recapture().lastHiddenMs(), wrong, qint64(grab.width()) * grab.height());
    QVERIFY2(
        wrong == 0,
        qPrintable(
            QStringLiteral("first wrong pixel at %1, %2").arg(firstWrong.x()).arg(firstWrong.y())));
}

QTEST_MAIN(tst_WindowsGrab)
#include "tst_WindowsGrab.moc"
