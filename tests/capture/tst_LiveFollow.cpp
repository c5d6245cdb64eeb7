// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CaptureImage.h"
#include "capture/LiveFollow.h"
#include "capture/Recapture.h"
#include "platform/ErrorReport.h"
#include "platform/TimerIntervals.h"
#include "settings/SettingsFile.h"
#include "support/MemoryScreenSource.h"
#include "support/TestAppDir.h"

#include <memory>
#include <QtTest>

namespace {

using Support = ScreenSource::LiveSupport;

// A window laid out as Ringwacht's (the capture view right of a 33-pixel toolbar) over a screen
// held in memory that reads beneath it, with the live follower's timer under the error report
// and a scan counted for each update, as the grab sequence would run it.
struct LiveWindow {
    explicit LiveWindow(const QByteArray& ini = QByteArray()) {
        if (!ini.isNull())
            dir.writeIni(ini);
        settings.setFolder(ProgramFolder::ofProgramFile(dir.exeName()));
        screen.desktop = QImage(1600, 1000, QImage::Format_RGB32);
        screen.desktop.fill(Qt::darkGreen);
        screen.readsBeneath = true;
        screen.live = Support::Available;
        window.setGeometry(100, 100, 852, 545);
        view->setGeometry(33, 0, 819, 545);
        window.show();
        QObject::connect(&live, &LiveFollow::liveGrabTaken, [this] { ++scans; });
        QObject::connect(&live, &LiveFollow::mapSettled,
                         [this] { settledAt << sinceStart.elapsed(); });
        sinceStart.start();
        QObject::connect(&recapture, &Recapture::grabTaken, [this] {
            if (live.scanGrabNow())
                ++scans;
        });
        QObject::connect(&live.updateTimer(), &QTimer::timeout,
                         guarded([this] { live.updateDue(); }));
        QObject::connect(&live.settleTimer(), &QTimer::timeout,
                         guarded([this] { live.settledDue(); }));
    }

    // Lets the event loop run until nothing is due, for at most `ms`.
    void settle(int ms = 100) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!live.updateTimer().isActive() && waited.elapsed() > 20)
                break;
        }
    }
    QRect viewOnScreen() const { return QRect(view->mapToGlobal(QPoint()), view->size()); }
    QString iniValue(const char* key) {
        return settings.read(settingsSection(), QLatin1String(key), QStringLiteral("?"));
    }

    TestAppDir dir;
    SettingsFile settings;
    MemoryScreenSource screen;
    QWidget window;
    QWidget* view = new QWidget(&window);
    CaptureImage image;
    Recapture recapture{window, *view, screen, image};
    LiveFollow live{window, *view, screen, recapture, settings};
    int scans = 0;
    QElapsedTimer sinceStart;
    QList<qint64> settledAt; // ms since start of each time the map settled
};

} // namespace

// The live follower on its own, over a screen source held in memory.
class tst_LiveFollow : public QObject {
    Q_OBJECT
private slots:
    void onOpensTheViewAndFollows();
    void offGivesTheViewBack();
    void unsupportedStaysOff_data();
    void unsupportedStaysOff();
    void restoresTheSetting_data();
    void restoresTheSetting();
    void changesComeAsOneUpdate();
    void changesElsewhereWakeNothing();
    void mapSettlesAfterTheLastChange_data();
    void mapSettlesAfterTheLastChange();
    void busyScanDefersTheUpdate();
    void failedGrabKeepsThePicture();
    void sameGrabBringsNoWork();
    void sourceThatCannotAfterAllEndsIt();
    void overlaysTakeTheirInput_data();
    void overlaysTakeTheirInput();
    void pickTakesTheViewBack();
    void resizedViewMovesTheHole();
    void otherGrabsAreScannedToo();
};

void tst_LiveFollow::onOpensTheViewAndFollows() {
    LiveWindow w;
    QSignalSpy changed(&w.live, &LiveFollow::onChanged);
    w.live.setOn(true);
    QVERIFY(w.live.isOn());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(w.iniValue("live"), QStringLiteral("1"));
    QCOMPARE(w.screen.inputHoles.last(), QRegion(33, 0, 819, 545));
    QVERIFY(w.screen.watcher);
    // The picture comes up to date at once: one grab beneath, the window never hidden.
    w.settle();
    QCOMPARE(w.screen.grabbedAreas, QList<QRect>{w.viewOnScreen()});
    QCOMPARE(w.screen.windowVisibleAtGrab, QList<bool>{true});
    QCOMPARE(w.scans, 1);
    QCOMPARE(w.image.grab().size(), QSize(819, 545));

    // A change beneath the view: a new picture, scanned.
    w.screen.desktop.fill(Qt::blue);
    w.screen.watcher(QRect(w.viewOnScreen().center(), QSize(10, 10)));
    w.settle();
    QCOMPARE(w.scans, 2);
    QCOMPARE(w.image.grab().pixel(400, 300), QColor(Qt::blue).rgb());
}

void tst_LiveFollow::offGivesTheViewBack() {
    LiveWindow w;
    w.live.setOn(true);
    w.settle();
    w.live.setOn(false);
    QVERIFY(!w.live.isOn());
    QCOMPARE(w.iniValue("live"), QStringLiteral("0"));
    QCOMPARE(w.screen.inputHoles.last(), QRegion());
    QVERIFY(!w.screen.watcher);
    // An update that was due when it went off does nothing.
    w.live.updateDue();
    QCOMPARE(w.scans, 1);
}

void tst_LiveFollow::unsupportedStaysOff_data() {
    QTest::addColumn<Support>("support");
    QTest::newRow("Wayland") << Support::NotOnThisDesktop;
    QTest::newRow("Windows without capture exclusion") << Support::CannotExclude;
    QTest::newRow("X without Composite") << Support::NoBeneathRead;
}

void tst_LiveFollow::unsupportedStaysOff() {
    QFETCH(Support, support);
    LiveWindow w;
    w.screen.live = support;
    QSignalSpy changed(&w.live, &LiveFollow::onChanged);
    w.live.setOn(true);
    w.settle();
    QVERIFY(!w.live.isOn());
    QCOMPARE(changed.count(), 0);
    QVERIFY(!w.screen.watcher);
    QVERIFY(w.screen.inputHoles.isEmpty());
    QVERIFY(w.screen.grabbedAreas.isEmpty());
    QCOMPARE(w.iniValue("live"), QStringLiteral("0"));
}

void tst_LiveFollow::restoresTheSetting_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<Support>("support");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("written");
    QTest::newRow("missing: off, nothing written")
        << QByteArray("") << Support::Available << false << QStringLiteral("?");
    QTest::newRow("1: on") << QByteArray("[settings]\r\nlive=1\r\n") << Support::Available << true
                           << QStringLiteral("1");
    QTest::newRow("1 where it cannot: off, the wish kept")
        << QByteArray("[settings]\r\nlive=1\r\n") << Support::NotOnThisDesktop << false
        << QStringLiteral("1");
    QTest::newRow("anything else: off") << QByteArray("[settings]\r\nlive=yes\r\n")
                                        << Support::Available << false << QStringLiteral("yes");
}

void tst_LiveFollow::restoresTheSetting() {
    QFETCH(QByteArray, ini);
    QFETCH(Support, support);
    QFETCH(bool, on);
    QFETCH(QString, written);
    LiveWindow w(ini);
    w.screen.live = support;
    w.live.restore();
    QCOMPARE(w.live.isOn(), on);
    QCOMPARE(w.iniValue("live"), written);
}

// However many changes come while the picture is being brought up to date, they bring one
// update after it: pictures are dropped, never queued.
void tst_LiveFollow::changesComeAsOneUpdate() {
    LiveWindow w;
    w.live.setOn(true);
    w.settle();
    const QRect view = w.viewOnScreen();
    w.screen.desktop.fill(Qt::blue);
    for (int i = 0; i < 20; ++i)
        w.screen.watcher(QRect(view.topLeft() + QPoint(i * 10, i * 5), QSize(4, 4)));
    w.settle();
    QCOMPARE(w.scans, 2);
    QCOMPARE(w.live.changes(), 20);
    QCOMPARE(w.live.updates(), 2);
}

void tst_LiveFollow::changesElsewhereWakeNothing() {
    LiveWindow w;
    w.live.setOn(true);
    w.settle();
    const QRect view = w.viewOnScreen();
    // Beside the view, and on the toolbar's part of the window.
    w.screen.watcher(QRect(view.right() + 1, view.top(), 50, 50));
    w.screen.watcher(QRect(view.left() - 33, view.top(), 33, 545));
    w.settle();
    QCOMPARE(w.scans, 1);
    QCOMPARE(w.screen.grabbedAreas.size(), 1);
    QVERIFY(!w.live.updateTimer().isActive());
}

void tst_LiveFollow::mapSettlesAfterTheLastChange_data() {
    QTest::addColumn<bool>("overView");       // the first change lies over the view
    QTest::addColumn<int>("besideEveryMs");   // then changes beside it, this often; 0: none
    QTest::addColumn<int>("besideForMs");     // for this long
    QTest::addColumn<qint64>("settledAfter"); // ms after the first change; -1: never
    QTest::newRow("over the view") << true << 0 << 0 << qint64(LiveSettleMs);
    QTest::newRow("then the scale bar beside it")
        << true << 100 << 300 << qint64(300 + LiveSettleMs);
    QTest::newRow("beside it without end") << true << 50 << 1500 << qint64(LiveSettleMaxMs);
    QTest::newRow("only beside it") << false << 50 << 500 << qint64(-1);
}

// After a change over the view the map settles once nothing has changed for a moment; the
// changes beside the view (the scale bar drawn anew) keep it unsettled, never past the limit,
// and alone never wake it.
void tst_LiveFollow::mapSettlesAfterTheLastChange() {
    QFETCH(bool, overView);
    QFETCH(int, besideEveryMs);
    QFETCH(int, besideForMs);
    QFETCH(qint64, settledAfter);
    LiveWindow w;
    w.live.setOn(true);
    w.settle();
    const QRect view = w.viewOnScreen();
    const QRect beside(view.right() + 20, view.bottom() - 30, 100, 20);
    QElapsedTimer first;
    first.start();
    w.screen.watcher(overView ? QRect(view.center(), QSize(10, 10)) : beside);
    while (besideEveryMs > 0 && first.elapsed() < besideForMs) {
        QTest::qWait(besideEveryMs);
        w.screen.watcher(beside);
    }
    QTest::qWait(int(std::max<qint64>(settledAfter, besideForMs)) + 400 - int(first.elapsed()));
    if (settledAfter < 0) {
        QVERIFY(w.settledAt.isEmpty());
        return;
    }
    QCOMPARE(w.settledAt.size(), 1);
    const qint64 after = w.settledAt.first() - (w.sinceStart.elapsed() - first.elapsed());
    QVERIFY2(after >= settledAfter - 60 && after <= settledAfter + 250,
             qPrintable(QStringLiteral("settled %1 ms after the first change").arg(after)));
}

void tst_LiveFollow::busyScanDefersTheUpdate() {
    LiveWindow w;
    w.live.setOn(true);
    w.settle();
    w.live.setBusy(true);
    w.screen.desktop.fill(Qt::blue);
    w.screen.watcher(w.viewOnScreen());
    w.settle(60);
    QCOMPARE(w.scans, 1);
    QVERIFY(w.live.updateTimer().isActive()); // asks again
    w.live.setBusy(false);
    w.settle();
    QCOMPARE(w.scans, 2);
}

void tst_LiveFollow::failedGrabKeepsThePicture() {
    LiveWindow w;
    w.live.setOn(true);
    w.settle();
    const quint64 shown = w.image.grabNumber();
    w.screen.readsBeneath = false; // the window beneath went while it was read
    w.screen.watcher(w.viewOnScreen());
    w.settle();
    QCOMPARE(w.image.grabNumber(), shown);
    QCOMPARE(w.live.failedGrabs(), 1);
    QVERIFY(w.window.isVisible());
    QCOMPARE(w.screen.windowVisibleAtGrab, QList<bool>{true});
    QVERIFY(w.live.isOn());
}

// A change reported over the view where nothing changed (the window's own repaint, which
// some systems report beneath an excluded window): the grab finds every pixel as it was and
// brings no scan and no repaint, so it cannot report itself again.
void tst_LiveFollow::sameGrabBringsNoWork() {
    LiveWindow w;
    w.live.setOn(true);
    w.settle();
    QSignalSpy repainted(&w.image, &CaptureImage::viewChanged);
    const quint64 shown = w.image.grabNumber();
    for (int i = 0; i < 3; ++i) {
        w.screen.watcher(w.viewOnScreen());
        w.settle();
    }
    QCOMPARE(w.live.sameGrabs(), 3);
    QCOMPARE(w.scans, 1);
    QCOMPARE(w.image.grabNumber(), shown);
    QCOMPARE(repainted.count(), 0);
    // One pixel changed is a change.
    w.screen.desktop.setPixel(w.viewOnScreen().center(), qRgb(1, 2, 3));
    w.screen.watcher(w.viewOnScreen());
    w.settle();
    QCOMPARE(w.scans, 2);
    QVERIFY(repainted.count() > 0);
}

// A source that finds out while following that it cannot (on Windows: the window shows in its
// own grab) fails its grabs; following then ends and says why.
void tst_LiveFollow::sourceThatCannotAfterAllEndsIt() {
    LiveWindow w;
    QSignalSpy stopped(&w.live, &LiveFollow::stopped);
    w.live.setOn(true);
    w.settle();
    w.screen.readsBeneath = false;
    w.screen.live = Support::CannotExclude;
    w.screen.watcher(w.viewOnScreen());
    w.settle();
    QVERIFY(!w.live.isOn());
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(stopped.first().first().value<Support>(), Support::CannotExclude);
    QCOMPARE(w.screen.inputHoles.last(), QRegion());
    QVERIFY(!w.screen.watcher);
}

void tst_LiveFollow::overlaysTakeTheirInput_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QRegion>("hole");
    const QRegion view(33, 0, 819, 545);
    QTest::newRow("hidden") << "hidden" << view;
    QTest::newRow("shown") << "shown" << view - QRegion(33, 128, 296, 169);
    QTest::newRow("moved") << "moved" << view - QRegion(33, 300, 296, 169);
    QTest::newRow("reaching past the view") << "past" << view - QRegion(700, 500, 296, 169);
    QTest::newRow("transparent for the mouse") << "transparent" << view;
    QTest::newRow("its rim only") << "rim"
                                  << view - QRegion(100, 50, 200, 100) + QRegion(110, 60, 180, 80);
    QTest::newRow("shown, then hidden") << "again hidden" << view;
}

// Over the view, what takes input while shown is cut out of the hole: the icon panel's
// buttons work while following; of the grid rectangle only its rim.
void tst_LiveFollow::overlaysTakeTheirInput() {
    QFETCH(QString, what);
    QFETCH(QRegion, hole);
    LiveWindow w;
    auto* panel = new QWidget(&w.window);
    panel->setGeometry(33, 128, 296, 169);
    panel->hide();
    auto* frame = new QWidget(&w.window);
    frame->setGeometry(100, 50, 200, 100);
    frame->hide();
    w.live.addOverlay(*panel);
    w.live.addOverlay(*frame, [frame] {
        return QRegion(frame->rect()) - QRegion(frame->rect().adjusted(10, 10, -10, -10));
    });
    w.live.setOn(true);
    if (what == "shown" || what == "moved" || what == "past" || what == "again hidden")
        panel->show();
    if (what == "moved")
        panel->move(33, 300);
    if (what == "past")
        panel->move(700, 500);
    if (what == "again hidden")
        panel->hide();
    if (what == "transparent") {
        panel->setAttribute(Qt::WA_TransparentForMouseEvents);
        panel->show();
    }
    if (what == "rim")
        frame->show();
    QCOMPARE(w.live.inputHole(), hole);
    QCOMPARE(w.screen.inputHoles.last(), hole);
    // Never asked twice for the same hole.
    for (int i = 1; i < w.screen.inputHoles.size(); ++i)
        QVERIFY(w.screen.inputHoles[i] != w.screen.inputHoles[i - 1]);
}

void tst_LiveFollow::pickTakesTheViewBack() {
    LiveWindow w;
    w.live.setOn(true);
    w.live.setViewTakesInput(true);
    QCOMPARE(w.screen.inputHoles.last(), QRegion());
    w.live.setViewTakesInput(false);
    QCOMPARE(w.screen.inputHoles.last(), QRegion(33, 0, 819, 545));
}

void tst_LiveFollow::resizedViewMovesTheHole() {
    LiveWindow w;
    w.live.setOn(true);
    w.settle();
    w.view->setGeometry(33, 0, 600, 400);
    QCOMPARE(w.screen.inputHoles.last(), QRegion(33, 0, 600, 400));
    w.settle();
    QCOMPARE(w.screen.grabbedAreas.last(), w.viewOnScreen());
}

// The camera button or the recapture after a move takes a grab of its own: while following,
// that picture is scanned as well, once; without following it is not.
void tst_LiveFollow::otherGrabsAreScannedToo() {
    LiveWindow w;
    w.recapture.takeScreenshot();
    QCOMPARE(w.scans, 0);
    w.live.setOn(true);
    w.settle();
    QCOMPARE(w.scans, 1);
    w.recapture.takeScreenshot();
    QCOMPARE(w.scans, 2);
    w.settle();
    QCOMPARE(w.scans, 2);
}

QTEST_MAIN(tst_LiveFollow)
#include "tst_LiveFollow.moc"
