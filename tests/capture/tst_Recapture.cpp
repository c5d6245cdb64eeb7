#include "app/uRingwacht.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/MemoryScreenSource.h"
#include "support/TestAppDir.h"

#include <memory>
#include <QDateTime>
#include <QtTest>

namespace {

// Every screen pixel a colour of its own, so a grab shows exactly where it was taken.
QImage patternScreen(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4 | (y >> 8)) & 0xff);
    }
    return image;
}

constexpr QRgb White = 0xffffffff;

} // namespace

class tst_Recapture : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void grabShowsTheScreenUnderTheView_data();
    void grabShowsTheScreenUnderTheView();
    void buttonGrabs();
    void maximizedGrabsTheWholeScreen();
    void burstOfResizesGivesOneGrab();
    void heartbeatSeesMoves();
    void moveAndMoveBackGiveNoGrab();
    void maximizedNeverRecaptures();
    void failedGrabShowsWindowAgain();

private:
    void makeForm(const QByteArray& ini, const QSize& screenSize = QSize(1280, 800));
    void showAndSettle();

    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<MemoryScreenSource> m_screen;
    std::unique_ptr<TForm2> m_form;
};

void tst_Recapture::init() {
    m_dir = std::make_unique<TestAppDir>();
}

void tst_Recapture::cleanup() {
    m_form.reset();
    m_screen.reset();
    m_dir.reset();
}

void tst_Recapture::makeForm(const QByteArray& ini, const QSize& screenSize) {
    m_dir->writeIni(ini);
    m_screen = std::make_unique<MemoryScreenSource>(
        patternScreen(screenSize.width(), screenSize.height()));
    m_form = std::make_unique<TForm2>(*m_screen, m_dir->exeName());
}

// Shows the window and waits for the grab its first resize schedules (automaximize off).
void tst_Recapture::showAndSettle() {
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTRY_COMPARE_WITH_TIMEOUT(m_screen->grabbedAreas.size(), 1, 3000);
    m_screen->grabbedAreas.clear();
    m_screen->grabTimes.clear();
}

void tst_Recapture::grabShowsTheScreenUnderTheView_data() {
    QTest::addColumn<bool>("readsBeneath");
    QTest::newRow("window hidden for the grab") << false;
    QTest::newRow("read beneath the window") << true;
}

void tst_Recapture::grabShowsTheScreenUnderTheView() {
    QFETCH(bool, readsBeneath);
    makeForm("[settings]\r\nautomaximize=0\r\nautozoom=1\r\n");
    m_screen->readsBeneath = readsBeneath;
    m_form->move(100, 50);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(m_form->recapture().notCaptured());
    QVERIFY(!m_form->calibration().mapUnknown());

    m_form->TakeScreenshot();

    QVERIFY(!m_form->recapture().notCaptured());
    QVERIFY(m_form->calibration().mapUnknown()); // AutoZoom on and no zoom link
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_screen->windowVisibleAtGrab.last(), readsBeneath);
    if (readsBeneath)
        QCOMPARE(m_form->recapture().lastHiddenMs(), 0);
    const QPoint view = ui(m_form).Image1->mapToGlobal(QPoint(0, 0));
    // The bitmap's area is read; its last column and row are whitened.
    QCOMPARE(m_screen->grabbedAreas.last(), QRect(view, QSize(819, 545)));

    const QImage& grab = ui(m_form).image->view();
    QCOMPARE(grab.size(), QSize(819, 545));
    for (int y = 0; y < 544; ++y) {
        for (int x = 0; x < 818; ++x) {
            if (grab.pixel(x, y) != m_screen->desktop.pixel(view.x() + x, view.y() + y))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 differs").arg(x).arg(y)));
        }
    }
    for (int y = 0; y < 545; ++y)
        QCOMPARE(grab.pixel(818, y), White);
    for (int x = 0; x < 819; ++x)
        QCOMPARE(grab.pixel(x, 544), White);
}

void tst_Recapture::buttonGrabs() {
    makeForm("[settings]\r\nautomaximize=1\r\n");
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    ui(m_form).SpeedButton1->click();
    QCOMPARE(m_screen->grabbedAreas.size(), 1);
    QVERIFY(!m_form->recapture().notCaptured());
    QVERIFY(!m_form->calibration().mapUnknown()); // AutoZoom off
}

void tst_Recapture::maximizedGrabsTheWholeScreen() {
    makeForm("[settings]\r\nautomaximize=1\r\n", QSize(1920, 1080));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    m_form->TakeScreenshot();
    QTRY_VERIFY(m_form->isMaximized());
    m_form->TakeScreenshot(); // now from the maximised window's own place

    for (const QRect& area : m_screen->grabbedAreas) {
        const QPoint origin = area.topLeft();
        QCOMPARE(origin, ui(m_form).Image1->mapToGlobal(QPoint(0, 0)));
        const QImage& grab = ui(m_form).image->view();
        QCOMPARE(grab.size(), QSize(1920, 1080));
        QCOMPARE(grab.pixel(0, 0), m_screen->desktop.pixel(origin));
        QCOMPARE(grab.pixel(1919 - origin.x(), 0), m_screen->desktop.pixel(1919, origin.y()));
        QCOMPARE(grab.pixel(1920 - origin.x(), 0), White);
        QCOMPARE(grab.pixel(1919, 1079), White);
    }
}

void tst_Recapture::burstOfResizesGivesOneGrab() {
    makeForm("[settings]\r\nautomaximize=0\r\n");
    showAndSettle();

    qint64 lastResize = 0;
    for (int i = 1; i <= 5; ++i) {
        m_form->resize(852 + i * 10, 545);
        lastResize = QDateTime::currentMSecsSinceEpoch();
        QTest::qWait(100);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_screen->grabbedAreas.size(), 1, 3000);
    QTest::qWait(700);
    QCOMPARE(m_screen->grabbedAreas.size(), 1);
    QVERIFY(m_screen->grabTimes.first() - lastResize >= 495);
    QCOMPARE(ui(m_form).image->view().width(), 852 + 50 - 33);
}

void tst_Recapture::heartbeatSeesMoves() {
    makeForm("[settings]\r\nautomaximize=0\r\n");
    showAndSettle();

    m_form->move(200, 120); // a move alone fires no resize: the heartbeat notices it
    QTRY_COMPARE_WITH_TIMEOUT(m_screen->grabbedAreas.size(), 1, 3000);
    QCOMPARE(m_form->recapture().lastPosition().x(), m_form->x());
    QCOMPARE(m_form->recapture().lastPosition().y(), m_form->y());
    QCOMPARE(m_screen->grabbedAreas.first().topLeft(), ui(m_form).Image1->mapToGlobal(QPoint()));
}

void tst_Recapture::moveAndMoveBackGiveNoGrab() {
    makeForm("[settings]\r\nautomaximize=0\r\n");
    showAndSettle();

    const QPoint start = m_form->pos();
    m_form->move(start + QPoint(40, 40));
    m_form->move(start); // both between two beats
    QTest::qWait(1200);
    QCOMPARE(m_screen->grabbedAreas.size(), 0);
}

void tst_Recapture::maximizedNeverRecaptures() {
    makeForm("[settings]\r\nautomaximize=1\r\n");
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->resize(900, 600);
    m_form->move(60, 60);
    QTest::mouseClick(m_form.get(), Qt::LeftButton, {}, QPoint(20, 530));
    QTest::qWait(1200);
    QCOMPARE(m_screen->grabbedAreas.size(), 0);
    QVERIFY(!ui(m_form).Timer3->isActive());
}

void tst_Recapture::failedGrabShowsWindowAgain() {
    ErrorRecorder errors;
    makeForm("[settings]\r\nautomaximize=1\r\nautozoom=1\r\n");
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_screen->failGrab = true;

    ui(m_form).SpeedButton1->click();

    QCOMPARE(errors.texts(), QStringList("The screen cannot be read."));
    QVERIFY(m_form->isVisible());
    QVERIFY(ui(m_form).image->view().isNull());
    // The steps after the failing one did not run: no grab taken, no map state set.
    QVERIFY(!m_form->calibration().mapUnknown());
}

QTEST_MAIN(tst_Recapture)
#include "tst_Recapture.moc"
