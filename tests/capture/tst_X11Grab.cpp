// SPDX-License-Identifier: GPL-3.0-or-later
// The grab on a real X server: a known picture on the root window and a second program's
// window beneath Ringwacht, the window moved over them, and every grabbed pixel compared with
// what the screen shows there. Runs bare, under openbox and under openbox with xcompmgr
// (support/with-xserver.sh), reading beneath the window, and with RINGWACHT_X11_GRAB=hide
// hiding it for every grab.
#include "app/uRingwacht.h"
#include "capture/LiveFollow.h"
#include "platform/screen/ScreenSourceFactory.h"
#include "platform/screen/x11/X11ScreenSource.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/RootPicture.h"
#include "support/TestAppDir.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <QtTest>
#include <xcb/xcb.h>

namespace {

QRgb patternA(int x, int y) {
    return qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4 | (y >> 8)) & 0xff);
}
QRgb patternB(int x, int y) {
    return qRgb(255 - (x & 0xff), (x + y) & 0xff, 255 - (y & 0xff));
}

const QRect SecondWindow(300, 200, 400, 300);
// A hole in the second window's shape, in screen coordinates: the root shows through.
const QRect SecondWindowHole(450, 310, 100, 80);

// A third program's translucent window, pattern B at alpha 0x80. Without a compositing
// manager the screen shows its colour channels as they are, not blended.
const QRect TranslucentWindow(40, 400, 160, 100);

bool underCompositor() {
    return qEnvironmentVariable("RINGWACHT_TEST_SESSION").contains(QLatin1String("xcompmgr"));
}

// xcompmgr -c draws a soft shadow around every window, also around the second program's (and
// into its hole) and beneath the translucent one: that is real screen content, not known to
// the pattern, so it is left out of the comparison.
bool inCompositorShadow(int x, int y) {
    if (!underCompositor())
        return false;
    if (TranslucentWindow.adjusted(-40, -40, 40, 40).contains(x, y))
        return true;
    return SecondWindow.adjusted(-40, -40, 40, 40).contains(x, y) &&
           (!SecondWindow.contains(x, y) || SecondWindowHole.contains(x, y));
}

// The second program draws pattern B, or B inverted; it may be unmapped.
bool secondInverted = false;
bool secondShown = true;

// The root's picture is not published: a read of the screen around takes the bare root as
// white.
bool rootBare = false;

QRgb expectedScreen(int x, int y, const QRect& screen) {
    if (!screen.contains(x, y))
        return qRgb(255, 255, 255);
    if (TranslucentWindow.contains(x, y)) {
        const QRgb colour = patternB(x, y);
        return qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), 0x80)) | 0xff000000;
    }
    if (!secondShown || !SecondWindow.contains(x, y) || SecondWindowHole.contains(x, y))
        return rootBare ? qRgb(255, 255, 255) : patternA(x, y);
    return secondInverted ? patternB(x, y) ^ 0xffffff : patternB(x, y);
}

// Whether the window manager keeps the window above the others (_NET_WM_STATE_ABOVE).
bool keptAbove(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    };
    const xcb_atom_t above = atom("_NET_WM_STATE_ABOVE");
    xcb_get_property_reply_t* property =
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, xcb_window_t(window.winId()),
                                                atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
                               nullptr);
    bool found = false;
    if (property) {
        const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(property));
        const int count = xcb_get_property_value_length(property) / 4;
        found = std::find(states, states + count, above) != states + count;
    }
    std::free(property);
    return found;
}

} // namespace

class tst_X11Grab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void grabMatchesTheScreenBeneath_data();
    void grabMatchesTheScreenBeneath();
    void buttonGrabsRepeatedly();
    void windowBeneathDrawsWhileCovered();
    void liveGrabFollowsTheWindowsBeneath();
    void withoutBackgroundPictureTheWindowHides();
    void screenAroundTakesTheBareRootAsWhite();
    void templateCutFromGrabSurvivesRestart();
    void idleWindowDoesNotGrab();

private:
    void compareWithScreen(const QImage& grab, const QPoint& view);
    QPoint settledViewPosition();
    X11ScreenSource& x11() const { return static_cast<X11ScreenSource&>(*m_screen); }

    QProcess m_secondProgram;
    QProcess m_translucentProgram;
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<ScreenSource> m_screen;
    std::unique_ptr<TForm2> m_form;
    QPoint m_viewOffset;
};

void tst_X11Grab::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    QImage root(screen.size(), QImage::Format_RGB32);
    for (int y = 0; y < root.height(); ++y)
        for (int x = 0; x < root.width(); ++x)
            root.setPixel(x, y, patternA(x, y));
    QVERIFY(setRootPicture(root));

    m_secondProgram.start(qEnvironmentVariable("PATTERN_WINDOW"),
                          {QString::number(SecondWindow.x()), QString::number(SecondWindow.y()),
                           QString::number(SecondWindow.width()),
                           QString::number(SecondWindow.height()),
                           QStringLiteral("%1,%2,%3,%4")
                               .arg(SecondWindowHole.x() - SecondWindow.x())
                               .arg(SecondWindowHole.y() - SecondWindow.y())
                               .arg(SecondWindowHole.width())
                               .arg(SecondWindowHole.height())});
    QVERIFY(m_secondProgram.waitForStarted());
    m_translucentProgram.start(
        qEnvironmentVariable("PATTERN_WINDOW"),
        {QString::number(TranslucentWindow.x()), QString::number(TranslucentWindow.y()),
         QString::number(TranslucentWindow.width()), QString::number(TranslucentWindow.height()),
         QStringLiteral("translucent")});
    QVERIFY(m_translucentProgram.waitForStarted());
    QTest::qWait(1000); // drawn, and then its shape cut

    m_dir = std::make_unique<TestAppDir>();
    m_dir->writeIni("[settings]\r\nautomaximize=0\r\n");
    m_screen = createScreenSource();
    QVERIFY(dynamic_cast<X11ScreenSource*>(m_screen.get()));
    m_form = std::make_unique<TForm2>(*m_screen, m_dir->exeName());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->recapture().notCaptured(), 5000);
    QTest::qWait(1000);
    // The capture view's place relative to the window's outer corner: the frame's left
    // border and title bar, plus the toolbar.
    m_viewOffset = m_screen->screenPosition(*ui(m_form).Image1) - m_form->pos();
    qInfo("capture view at %d, %d from the window's outer corner", m_viewOffset.x(),
          m_viewOffset.y());
}

void tst_X11Grab::cleanupTestCase() {
    m_form.reset();
    for (QProcess* program : {&m_secondProgram, &m_translucentProgram}) {
        program->kill();
        program->waitForFinished();
    }
}

// Where the capture view lies once the window manager has framed the window again after the
// grab (for a moment after showing, the window is still unframed at the screen's corner).
QPoint tst_X11Grab::settledViewPosition() {
    const auto offset = [this] {
        return m_screen->screenPosition(*ui(m_form).Image1) - m_form->pos();
    };
    QElapsedTimer waited;
    waited.start();
    while (offset() != m_viewOffset && waited.elapsed() < 10000)
        QTest::qWait(10);
    return m_screen->screenPosition(*ui(m_form).Image1);
}

void tst_X11Grab::compareWithScreen(const QImage& grab, const QPoint& view) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize viewSize = ui(m_form).Image1->size();
    QCOMPARE(grab.size(), viewSize);
    int wrong = 0;
    QPoint firstWrong;
    for (int y = 0; y < viewSize.height(); ++y) {
        for (int x = 0; x < viewSize.width(); ++x) {
            // The last column and row of a grab stay white.
            const bool margin = x == viewSize.width() - 1 || y == viewSize.height() - 1;
            const QRgb expected =
                margin ? qRgb(255, 255, 255) : expectedScreen(view.x() + x, view.y() + y, screen);
            if (!margin && inCompositorShadow(view.x() + x, view.y() + y))
                continue;
            if (grab.pixel(x, y) != expected && wrong++ == 0)
                firstWrong = QPoint(x, y);
        }
    }
    if (wrong)
        grab.save(QDir::temp().filePath(QStringLiteral("ringwacht-x11grab-%1.png")
                                            .arg(qEnvironmentVariable("RINGWACHT_TEST_SESSION"))));
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 pixels differ, first at %2, %3 (view at "
                                                   "%4, %5)")
                                        .arg(wrong)
                                        .arg(firstWrong.x())
                                        .arg(firstWrong.y())
                                        .arg(view.x())
                                        .arg(view.y())));
}

void tst_X11Grab::grabMatchesTheScreenBeneath_data() {
    QTest::addColumn<QPoint>("windowAt");
    QTest::newRow("over the second window") << QPoint(250, 150);
    QTest::newRow("partly off the screen") << QPoint(700, 500);
    QTest::newRow("back at the top left") << QPoint(0, 0);
}

void tst_X11Grab::grabMatchesTheScreenBeneath() {
    QFETCH(QPoint, windowAt);
    const qint64 before = ui(m_form).image->view().cacheKey();
    m_form->move(windowAt);
    // The heartbeat notices the move; the recapture follows 500 ms later.
    QTRY_VERIFY_WITH_TIMEOUT(ui(m_form).image->view().cacheKey() != before, 5000);
    const QPoint view = settledViewPosition();
    compareWithScreen(ui(m_form).image->view(), view);
    qInfo("%s: window hidden %lld ms", qPrintable(qEnvironmentVariable("RINGWACHT_TEST_SESSION")),
          m_form->recapture().lastHiddenMs());
}

void tst_X11Grab::buttonGrabsRepeatedly() {
    m_form->move(250, 150);
    QTRY_VERIFY_WITH_TIMEOUT(m_form->pos() == QPoint(250, 150), 3000);
    QTest::qWait(1000); // let the recapture of the move pass
    QList<qint64> hidden, unmap, settle;
    for (int i = 0; i < 5; ++i) {
        ui(m_form).SpeedButton1->click();
        hidden << m_form->recapture().lastHiddenMs();
        unmap << x11().lastUnmapWaitMs();
        settle << x11().lastSettleMs();
        // Read beneath, the window never leaves the screen.
        if (x11().keepsContentsBeneath())
            QCOMPARE(hidden.last(), 0);
        compareWithScreen(ui(m_form).image->view(), settledViewPosition());
        QTest::qWait(100);
    }
    for (QList<qint64>* times : {&hidden, &unmap, &settle})
        std::sort(times->begin(), times->end());
    qInfo("%s: median of 5 grabs: frame gone %lld ms, screen settled %lld ms later",
          qPrintable(qEnvironmentVariable("RINGWACHT_TEST_SESSION")), unmap.at(2), settle.at(2));
    qInfo("%s: window hidden per grab min %lld ms, median %lld ms, max %lld ms (compositor: %s)",
          qPrintable(qEnvironmentVariable("RINGWACHT_TEST_SESSION")), hidden.first(),
          hidden.at(hidden.size() / 2), hidden.last(), x11().lastSawCompositor() ? "yes" : "no");
}

// The program beneath draws something new while Ringwacht covers it; the next grab shows it.
void tst_X11Grab::windowBeneathDrawsWhileCovered() {
    for (const bool inverted : {true, false}) {
        m_secondProgram.write("invert\n");
        QTest::qWait(500);
        secondInverted = inverted;
        ui(m_form).SpeedButton1->click();
        compareWithScreen(ui(m_form).image->view(), settledViewPosition());
    }
}

// While following live, what a grab learnt of the windows beneath is kept until the root's
// structure changes: each change of the windows beneath, and a move of Ringwacht's own
// window, shows in the picture that follows. Turned off, the window is framed as before: the
// next test hides and shows it and then reads beneath it again.
void tst_X11Grab::liveGrabFollowsTheWindowsBeneath() {
    if (m_screen->liveSupport() != ScreenSource::LiveSupport::Available)
        QSKIP("this server or session cannot follow live");
    m_form->move(250, 150);
    QTRY_VERIFY_WITH_TIMEOUT(m_form->pos() == QPoint(250, 150), 3000);
    QTest::qWait(1000);
    LiveFollow& live = m_form->liveFollow();
    live.setOn(true);
    QVERIFY(live.isOn());
    // A click through the view must not raise the window beneath over Ringwacht.
    const bool managed = qEnvironmentVariable("RINGWACHT_TEST_SESSION") != QLatin1String("bare");
    if (managed)
        QTRY_VERIFY_WITH_TIMEOUT(keptAbove(*m_form), 3000);
    struct Step {
        const char* command; // to the second program, or none: Ringwacht moves
        bool shown;
    };
    for (const Step& step : {Step{"hide", false}, Step{"show", true}, Step{nullptr, true}}) {
        const int updates = live.updates();
        if (step.command) {
            m_secondProgram.write(QByteArray(step.command) + '\n');
        } else {
            m_form->move(290, 180);
        }
        QTRY_VERIFY_WITH_TIMEOUT(live.updates() > updates, 5000);
        QTest::qWait(500); // every update the change brings has passed
        secondShown = step.shown;
        compareWithScreen(ui(m_form).image->view(), settledViewPosition());
    }
    live.setOn(false);
    if (managed)
        QTRY_VERIFY_WITH_TIMEOUT(!keptAbove(*m_form), 3000);
}

// Where part of the view shows the root's background and the desktop has not published its
// picture, the grab cannot be composed and the window hides for it instead.
void tst_X11Grab::withoutBackgroundPictureTheWindowHides() {
    if (!x11().keepsContentsBeneath())
        QSKIP("this server or session hides the window for every grab");
    m_form->move(0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_form->pos() == QPoint(0, 0), 3000);
    QTest::qWait(1000);
    QVERIFY(nameRootPicture(false));
    ui(m_form).SpeedButton1->click();
    const qint64 hidden = m_form->recapture().lastHiddenMs();
    compareWithScreen(ui(m_form).image->view(), settledViewPosition());
    QVERIFY(nameRootPicture(true));
    QVERIFY2(hidden > 0, "the window should have been hidden");
    ui(m_form).SpeedButton1->click();
    QCOMPARE(m_form->recapture().lastHiddenMs(), 0);
    compareWithScreen(ui(m_form).image->view(), settledViewPosition());
}

// The whole screen around the view, for the scale bar, is read beneath the window also where
// no window covers the root and no picture of it is published: the bare parts are white.
void tst_X11Grab::screenAroundTakesTheBareRootAsWhite() {
    if (!x11().keepsContentsBeneath())
        QSKIP("this server or session hides the window for every grab");
    m_form->move(250, 150);
    QTRY_VERIFY_WITH_TIMEOUT(m_form->pos() == QPoint(250, 150), 3000);
    QTest::qWait(1000);
    ui(m_form).SpeedButton1->click();
    QCOMPARE(m_form->recapture().lastHiddenMs(), 0);
    QVERIFY(nameRootPicture(false));
    rootBare = true;
    QElapsedTimer took;
    took.start();
    const QImage around = m_form->recapture().screenAround();
    qInfo("%s: the screen around read in %lld ms",
          qPrintable(qEnvironmentVariable("RINGWACHT_TEST_SESSION")), took.elapsed());
    QVERIFY(nameRootPicture(true));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(around.size(), screen.size());
    int wrong = 0;
    QPoint firstWrong;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (!inCompositorShadow(x, y) && around.pixel(x, y) != expectedScreen(x, y, screen) &&
                wrong++ == 0)
                firstWrong = QPoint(x, y);
    rootBare = false;
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 pixels differ, first at %2, %3")
                                        .arg(wrong)
                                        .arg(firstWrong.x())
                                        .arg(firstWrong.y())));
}

void tst_X11Grab::templateCutFromGrabSurvivesRestart() {
    ui(m_form).SpeedButton1->click();
    const QPoint view = settledViewPosition();
    compareWithScreen(ui(m_form).image->view(), view);
    const QPoint pointer(300, 150); // capture coordinates
    ui(m_form).SpeedButton2->click();
    ui(m_form).Button1->click(); // "Maak icoon"
    m_form->Image1MouseMove(pointer.x(), pointer.y());
    m_form->Image1Click();

    TForm2 restarted(*m_screen, m_dir->exeName());
    const Bitmap& icon = restarted.slotStore().templateOf(Slot::Icon1);
    QCOMPARE(icon.width(), 16);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (int j = 0; j < 15; ++j) {
        for (int i = 0; i < 15; ++i) {
            const QPoint at = view + pointer - QPoint(7, 7) + QPoint(i, j);
            QVERIFY2(icon.pixel(i, j) == colorOf(expectedScreen(at.x(), at.y(), screen)),
                     qPrintable(QStringLiteral("template pixel %1, %2: %3, screen %4 at %5, %6")
                                    .arg(i)
                                    .arg(j)
                                    .arg(icon.pixel(i, j), 6, 16)
                                    .arg(colorOf(expectedScreen(at.x(), at.y(), screen)), 6, 16)
                                    .arg(at.x())
                                    .arg(at.y())));
        }
    }
}

// Hiding and showing the window for a grab must not look like a move to the heartbeat, or
// every grab would schedule the next one.
void tst_X11Grab::idleWindowDoesNotGrab() {
    ui(m_form).SpeedButton1->click();
    const qint64 key = ui(m_form).image->view().cacheKey();
    QTest::qWait(2500);
    QCOMPARE(ui(m_form).image->view().cacheKey(), key);
}

QTEST_MAIN(tst_X11Grab)
#include "tst_X11Grab.moc"
