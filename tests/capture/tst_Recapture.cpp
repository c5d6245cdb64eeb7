// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CaptureImage.h"
#include "capture/Recapture.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "support/ErrorRecorder.h"
#include "support/MemoryScreenSource.h"

#include <memory>
#include <QDateTime>
#include <QResizeEvent>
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

// A window laid out as Ringwacht's, 852 x 545 with the capture view right of a 33-pixel
// toolbar, whose resizes and mouse releases tell the recapture as Ringwacht's window does; its
// timers run the recapture's handlers under the error report.
struct GrabWindow : QObject {
    explicit GrabWindow(const QSize& screenSize)
        : screen(patternScreen(screenSize.width(), screenSize.height())) {
        window.resize(852, 545);
        view->setGeometry(33, 0, 819, 545);
        window.installEventFilter(this);
        connect(&recapture, &Recapture::aboutToRecapture, [this] { ++recapturesDue; });
        connect(&recapture, &Recapture::grabTaken, [this] { ++grabsTaken; });
        connect(&recapture.recaptureDelay(), &QTimer::timeout,
                guarded([this] { recapture.recaptureDue(); }));
        connect(&recapture.heartbeatTimer(), &QTimer::timeout,
                guarded([this] { recapture.heartbeat(); }));
        recapture.rememberPosition();
        recapture.setNotCaptured(true);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window && event->type() == QEvent::Resize) {
            view->setGeometry(33, 0, qMax(0, window.width() - 33), window.height());
            runGuarded([this] { recapture.windowChanged(); });
        } else if (watched == &window && event->type() == QEvent::MouseButtonRelease) {
            runGuarded([this] { recapture.windowChanged(); });
        }
        return false;
    }

    MemoryScreenSource screen;
    QWidget window;
    QWidget* view = new QWidget(&window); // the capture view; the window owns it
    CaptureImage image;
    Recapture recapture{window, *view, screen, image};
    int recapturesDue = 0;
    int grabsTaken = 0;
};

} // namespace

// The grab and the recapture on their owner, in a plain window over a screen held in memory.
class tst_Recapture : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void grabShowsTheScreenUnderTheView_data();
    void grabShowsTheScreenUnderTheView();
    void screenAroundTheView_data();
    void screenAroundTheView();
    void maximizedGrabsTheWholeScreen();
    void maximizedHiddenGrabKeepsTheScreen();
    void burstOfResizesGivesOneGrab();
    void heartbeatSeesMoves();
    void moveAndMoveBackGiveNoGrab();
    void maximizedNeverRecaptures();
    void recaptureIsToldBeforeItsGrab();
    void failedGrabShowsWindowAgain();

private:
    GrabWindow& makeWindow(bool autoMaximize, const QSize& screenSize = QSize(1280, 800));
    void showAndSettle();

    std::unique_ptr<GrabWindow> w;
};

void tst_Recapture::cleanup() {
    w.reset();
}

GrabWindow& tst_Recapture::makeWindow(bool autoMaximize, const QSize& screenSize) {
    w = std::make_unique<GrabWindow>(screenSize);
    w->recapture.setAutoMaximize(autoMaximize);
    w->recapture.startHeartbeat();
    return *w;
}

// Shows the window and waits for the grab its first resize schedules (automaximize off).
void tst_Recapture::showAndSettle() {
    w->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w->window));
    QTRY_COMPARE_WITH_TIMEOUT(w->screen.grabbedAreas.size(), 1, 3000);
    w->screen.grabbedAreas.clear();
    w->screen.grabTimes.clear();
}

void tst_Recapture::grabShowsTheScreenUnderTheView_data() {
    QTest::addColumn<bool>("readsBeneath");
    QTest::newRow("window hidden for the grab") << false;
    QTest::newRow("read beneath the window") << true;
}

void tst_Recapture::grabShowsTheScreenUnderTheView() {
    QFETCH(bool, readsBeneath);
    makeWindow(false);
    w->screen.readsBeneath = readsBeneath;
    w->window.move(100, 50);
    w->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w->window));
    QVERIFY(w->recapture.notCaptured());

    w->recapture.takeScreenshot();

    QVERIFY(!w->recapture.notCaptured());
    QCOMPARE(w->grabsTaken, 1); // what follows a grab ran once
    QVERIFY(w->window.isVisible());
    QCOMPARE(w->screen.windowVisibleAtGrab.last(), readsBeneath);
    if (readsBeneath)
        QCOMPARE(w->recapture.lastHiddenMs(), 0);
    const QPoint view = w->view->mapToGlobal(QPoint(0, 0));
    QCOMPARE(w->recapture.captureRect(), QRect(view, QSize(819, 545)));
    // The bitmap's area is read; its last column and row are whitened.
    QCOMPARE(w->screen.grabbedAreas.last(), QRect(view, QSize(819, 545)));

    const QImage& grab = w->image.view();
    QCOMPARE(w->image.grab(), grab);
    QCOMPARE(grab.size(), QSize(819, 545));
    for (int y = 0; y < 544; ++y) {
        for (int x = 0; x < 818; ++x) {
            if (grab.pixel(x, y) != w->screen.desktop.pixel(view.x() + x, view.y() + y))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 differs").arg(x).arg(y)));
        }
    }
    for (int y = 0; y < 545; ++y)
        QCOMPARE(grab.pixel(818, y), White);
    for (int x = 0; x < 819; ++x)
        QCOMPARE(grab.pixel(x, 544), White);
}

void tst_Recapture::screenAroundTheView_data() {
    QTest::addColumn<bool>("readsBeneath");
    QTest::addColumn<bool>("keepScreen");
    QTest::addColumn<bool>("around"); // the whole screen is there to be had
    QTest::newRow("read beneath the window") << true << false << true;
    QTest::newRow("hidden, screen kept") << false << true << true;
    QTest::newRow("hidden, screen not kept") << false << false << false;
}

// The whole screen around the view, for the scale bar: read beneath the window when it can be,
// else kept from a grab taken with the window hidden, once; the grab itself is the same.
void tst_Recapture::screenAroundTheView() {
    QFETCH(bool, readsBeneath);
    QFETCH(bool, keepScreen);
    QFETCH(bool, around);
    makeWindow(false);
    w->screen.readsBeneath = readsBeneath;
    w->recapture.setKeepScreen(keepScreen);
    w->window.move(100, 50);
    w->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w->window));
    w->recapture.takeScreenshot();

    const QPoint view = w->view->mapToGlobal(QPoint(0, 0));
    const QRect whole = w->screen.primaryScreenGeometry();
    QCOMPARE(w->screen.grabbedAreas.last(),
             keepScreen && !readsBeneath ? whole : QRect(view, QSize(819, 545)));
    for (const QPoint at : {QPoint(0, 0), QPoint(400, 300), QPoint(817, 543)})
        QCOMPARE(w->image.grab().pixel(at), w->screen.desktop.pixel(view + at));

    const QImage screen = w->recapture.screenAround();
    QCOMPARE(!screen.isNull(), around);
    if (around) {
        QCOMPARE(screen.size(), whole.size());
        QCOMPARE(screen.pixel(5, 7), w->screen.desktop.pixel(5, 7));
        QCOMPARE(w->window.isVisible(), true);
    }
    if (!readsBeneath)
        QVERIFY(w->recapture.screenAround().isNull()); // kept for one read only
}

void tst_Recapture::maximizedGrabsTheWholeScreen() {
    makeWindow(true, QSize(1920, 1080));
    w->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w->window));

    w->recapture.takeScreenshot();
    QTRY_VERIFY(w->window.isMaximized());
    w->recapture.takeScreenshot(); // now from the maximised window's own place

    for (const QRect& area : w->screen.grabbedAreas) {
        const QPoint origin = area.topLeft();
        QCOMPARE(origin, w->view->mapToGlobal(QPoint(0, 0)));
        const QImage& grab = w->image.view();
        QCOMPARE(grab.size(), QSize(1920, 1080));
        QCOMPARE(grab.pixel(0, 0), w->screen.desktop.pixel(origin));
        QCOMPARE(grab.pixel(1919 - origin.x(), 0), w->screen.desktop.pixel(1919, origin.y()));
        QCOMPARE(grab.pixel(1920 - origin.x(), 0), White);
        QCOMPARE(grab.pixel(1919, 1079), White);
    }
}

// Maximised, the grab's area reaches past the screen's right and bottom edges; a grab with the
// window hidden still keeps the whole screen for the scale bar, in the same one read.
void tst_Recapture::maximizedHiddenGrabKeepsTheScreen() {
    makeWindow(true, QSize(1920, 1080));
    w->recapture.setKeepScreen(true);
    w->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w->window));
    w->recapture.takeScreenshot();
    QTRY_VERIFY(w->window.isMaximized());
    w->screen.grabbedAreas.clear();
    w->recapture.takeScreenshot();

    const QPoint origin = w->view->mapToGlobal(QPoint(0, 0));
    const QRect whole(0, 0, 1920, 1080);
    QCOMPARE(w->screen.grabbedAreas, QList<QRect>{whole.united(QRect(origin, whole.size()))});
    const QImage& grab = w->image.view();
    QCOMPARE(grab.pixel(0, 0), w->screen.desktop.pixel(origin));
    QCOMPARE(grab.pixel(1919 - origin.x(), 1079 - origin.y()), w->screen.desktop.pixel(1919, 1079));
    QCOMPARE(grab.pixel(1919, 1079), White);
    const QImage screen = w->recapture.screenAround();
    QCOMPARE(screen.size(), whole.size());
    for (const QPoint at : {QPoint(0, 0), QPoint(5, 7), QPoint(1919, 1079)})
        QCOMPARE(screen.pixel(at), w->screen.desktop.pixel(at));
}

void tst_Recapture::burstOfResizesGivesOneGrab() {
    makeWindow(false);
    showAndSettle();

    qint64 lastResize = 0;
    for (int i = 1; i <= 5; ++i) {
        w->window.resize(852 + i * 10, 545);
        lastResize = QDateTime::currentMSecsSinceEpoch();
        QTest::qWait(100);
    }
    QTRY_COMPARE_WITH_TIMEOUT(w->screen.grabbedAreas.size(), 1, 3000);
    QTest::qWait(700);
    QCOMPARE(w->screen.grabbedAreas.size(), 1);
    QVERIFY(w->screen.grabTimes.first() - lastResize >= 495);
    QCOMPARE(w->image.view().width(), 852 + 50 - 33);
    QCOMPARE(w->recapturesDue, 2); // the first grab after showing, and this one
}

void tst_Recapture::heartbeatSeesMoves() {
    makeWindow(false);
    showAndSettle();

    w->window.move(200, 120); // a move alone fires no resize: the heartbeat notices it
    QTRY_COMPARE_WITH_TIMEOUT(w->screen.grabbedAreas.size(), 1, 3000);
    QCOMPARE(w->recapture.lastPosition(), w->window.pos());
    QCOMPARE(w->screen.grabbedAreas.first().topLeft(), w->view->mapToGlobal(QPoint()));
}

void tst_Recapture::moveAndMoveBackGiveNoGrab() {
    makeWindow(false);
    showAndSettle();

    const QPoint start = w->window.pos();
    w->window.move(start + QPoint(40, 40));
    w->window.move(start); // both between two beats
    QTest::qWait(1200);
    QCOMPARE(w->screen.grabbedAreas.size(), 0);
}

void tst_Recapture::maximizedNeverRecaptures() {
    makeWindow(true);
    w->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w->window));
    w->window.resize(900, 600);
    w->window.move(60, 60);
    QTest::mouseClick(&w->window, Qt::LeftButton, {}, QPoint(20, 530));
    QTest::qWait(1200);
    QCOMPARE(w->screen.grabbedAreas.size(), 0);
    QVERIFY(!w->recapture.recaptureDelay().isActive());
}

// A recapture that falls due tells so before its grab (the zoom link is dropped before the
// grab), and the heartbeat tells every beat and rearms itself.
void tst_Recapture::recaptureIsToldBeforeItsGrab() {
    makeWindow(false);
    showAndSettle();
    w->grabsTaken = 0;
    int grabsWhenDue = -1;
    int beats = 0;
    connect(&w->recapture, &Recapture::aboutToRecapture, this,
            [this, &grabsWhenDue] { grabsWhenDue = w->grabsTaken; });
    connect(&w->recapture, &Recapture::beat, this, [&beats] { ++beats; });
    w->recapture.recaptureDelay().start();
    w->recapture.recaptureDue();
    QCOMPARE(grabsWhenDue, 0);
    QCOMPARE(w->grabsTaken, 1);
    QVERIFY(!w->recapture.recaptureDelay().isActive());
    QTRY_VERIFY(beats >= 2);
    QVERIFY(w->recapture.heartbeatTimer().isActive());
}

void tst_Recapture::failedGrabShowsWindowAgain() {
    ErrorRecorder errors;
    makeWindow(true);
    w->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w->window));
    w->screen.failGrab = true;

    runGuarded([this] { w->recapture.takeScreenshot(); });

    QCOMPARE(errors.texts(), QStringList("The screen cannot be read."));
    QVERIFY(w->window.isVisible());
    QVERIFY(w->image.view().isNull());
    // The steps after the failing one did not run: no grab taken, nothing followed.
    QCOMPARE(w->grabsTaken, 0);
}

QTEST_MAIN(tst_Recapture)
#include "tst_Recapture.moc"
