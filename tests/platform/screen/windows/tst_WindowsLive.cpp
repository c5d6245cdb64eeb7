// SPDX-License-Identifier: GPL-3.0-or-later
// Following live on Windows, as far as the system under test allows: whether the source says
// it can follow, and the input hole on a real window (styles, the mouse hook, the decision
// where the pointer is, the hook's watchdog, everything given back), every window of the
// program through the exclusion, and the desktop watch's restarts.
#include "platform/screen/windows/WindowsCaptureExclusion.h"
#include "platform/screen/windows/WindowsDesktopWatch.h"
#include "platform/screen/windows/WindowsInputHole.h"
#include "platform/screen/windows/WindowsScreenSource.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QToolTip>
#include <QtTest>
#include <QWidget>

#include <windows.h>

namespace {

bool underWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
}

// Shows the window at `geometry` and waits until the system has it on the screen.
bool shownAt(QWidget& window, const QRect& geometry) {
    window.setGeometry(geometry);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

LONG_PTR exStyle(QWidget& window) {
    return GetWindowLongPtrW(reinterpret_cast<HWND>(window.winId()), GWL_EXSTYLE);
}

HWND hwndOf(QWidget& widget) {
    return reinterpret_cast<HWND>(widget.winId());
}

// Moves the real pointer to a screen point, as the mouse does (the hook sees it).
bool movePointer(const QPoint& to) {
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = LONG(to.x() * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    move.mi.dy = LONG(to.y() * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return SendInput(1, &move, sizeof move) == 1;
}

// Qt's tooltip: a top-level window of its own.
QWidget* shownToolTip() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    return nullptr;
}

bool contains(const std::vector<void*>& windows, HWND hwnd) {
    return std::find(windows.begin(), windows.end(), static_cast<void*>(hwnd)) != windows.end();
}

} // namespace

class tst_WindowsLive : public QObject {
    Q_OBJECT
private slots:
    void supportSaysWhy();
    void holeLetsThePointerThrough_data();
    void holeLetsThePointerThrough();
    void buttonsHeldAfterTheEvent_data();
    void buttonsHeldAfterTheEvent();
    void holeFollowsTheRealMouse();
    void ownPixelsInTheGrabAreSeen();
    void watchReportsTheWindowsOwnMoves();
    void watchStartsAnew();
    void liveWindowIsAlmostOpaque();
    void holeChangeKeepsTheStyles();
    void everyOwnWindowGoesThroughTheExclusion();
    void lostHookIsSetAnew();
    void watchTriesEveryMonitorAgain();
};

// Wine (8) refuses WDA_EXCLUDEFROMCAPTURE and calls itself Windows 7: the button must then be
// disabled, saying why, rather than follow with the window in its own picture.
void tst_WindowsLive::supportSaysWhy() {
    if (!underWine())
        QSKIP("the answer depends on the Windows version; checked under Wine");
    WindowsScreenSource source;
    QCOMPARE(source.liveSupport(), ScreenSource::LiveSupport::CannotExclude);
}

void tst_WindowsLive::holeLetsThePointerThrough_data() {
    QTest::addColumn<QList<QPoint>>("pointer"); // in the window's client coordinates
    QTest::addColumn<QList<bool>>("held");
    QTest::addColumn<QList<bool>>("passing");
    QTest::newRow("into the hole and out") << QList<QPoint>{{50, 50}, {10, 10}}
                                           << QList<bool>{false, false} << QList<bool>{true, false};
    QTest::newRow("a drag begun on the toolbar stays with it")
        << QList<QPoint>{{10, 10}, {50, 50}, {50, 50}} << QList<bool>{false, true, false}
        << QList<bool>{false, false, true};
    QTest::newRow("a drag begun on the map stays with it")
        << QList<QPoint>{{50, 50}, {10, 10}, {10, 10}} << QList<bool>{false, true, false}
        << QList<bool>{true, true, false};
    QTest::newRow("the hole's edges")
        << QList<QPoint>{{40, 30}, {39, 30}, {139, 109}, {140, 109}}
        << QList<bool>{false, false, false, false} << QList<bool>{true, false, true, false};
    QTest::newRow("the panel cut out of it")
        << QList<QPoint>{{50, 50}, {75, 65}, {100, 80}} << QList<bool>{false, false, false}
        << QList<bool>{true, false, true};
}

void tst_WindowsLive::holeLetsThePointerThrough() {
    QFETCH(QList<QPoint>, pointer);
    QFETCH(QList<bool>, held);
    QFETCH(QList<bool>, passing);
    QWidget window;
    QVERIFY(shownAt(window, QRect(200, 150, 300, 200)));
    const LONG_PTR before = exStyle(window);
    const auto hwnd = reinterpret_cast<HWND>(window.winId());

    WindowsScreenSource source;
    // A panel over the view keeps its input.
    const QRegion hole = QRegion(40, 30, 100, 80) - QRegion(70, 60, 20, 10);
    source.setInputHole(window, hole);
    QVERIFY(source.inputHole());
    QVERIFY(source.inputHole()->hooked());
    QVERIFY(source.inputHole()->hookThreadId() != GetCurrentThreadId());
    QVERIFY(exStyle(window) & WS_EX_LAYERED);
    QVERIFY(exStyle(window) & WS_EX_TOPMOST);
    WindowsInputHole& input = const_cast<WindowsInputHole&>(*source.inputHole());
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    for (int i = 0; i < pointer.size(); ++i) {
        input.pointerAt(pointer[i] + QPoint(origin.x, origin.y), held[i]);
        QCOMPARE(input.passing(), passing[i]);
        // The style follows on the GUI thread.
        QTRY_COMPARE(bool(exStyle(window) & WS_EX_TRANSPARENT), passing[i]);
    }

    source.setInputHole(window, QRegion());
    QVERIFY(!source.inputHole());
    QCOMPARE(exStyle(window), before);
}

// The hook sees real mouse input: the pointer moved into the hole by the system makes the
// window let input through, and the window beneath then gets it.
void tst_WindowsLive::buttonsHeldAfterTheEvent_data() {
    QTest::addColumn<unsigned>("message");
    QTest::addColumn<unsigned>("xButton");
    QTest::addColumn<unsigned>("heldBefore"); // left 1, right 2, middle 4, X1 8, X2 16
    QTest::addColumn<bool>("held");
    QTest::newRow("a move, nothing held") << unsigned(WM_MOUSEMOVE) << 0u << 0u << false;
    QTest::newRow("a move, left held") << unsigned(WM_MOUSEMOVE) << 0u << 1u << true;
    QTest::newRow("left pressed") << unsigned(WM_LBUTTONDOWN) << 0u << 0u << true;
    QTest::newRow("left let go") << unsigned(WM_LBUTTONUP) << 0u << 1u << false;
    QTest::newRow("left let go, right still held") << unsigned(WM_LBUTTONUP) << 0u << 3u << true;
    QTest::newRow("second extra button let go")
        << unsigned(WM_XBUTTONUP) << unsigned(XBUTTON2) << 16u << false;
    QTest::newRow("first extra let go, second held")
        << unsigned(WM_XBUTTONUP) << unsigned(XBUTTON1) << 16u << true;
    // The release went to a secure desktop: the next move finds nothing held.
    QTest::newRow("a release never seen") << unsigned(WM_MOUSEMOVE) << 0u << 0u << false;
    QTest::newRow("the wheel, middle held") << unsigned(WM_MOUSEWHEEL) << 0u << 4u << true;
}

// The buttons' state comes from the system at each event, with the event's own press or
// release on top (the system's state does not hold it yet when the hook sees it).
void tst_WindowsLive::buttonsHeldAfterTheEvent() {
    QFETCH(unsigned, message);
    QFETCH(unsigned, xButton);
    QFETCH(unsigned, heldBefore);
    QFETCH(bool, held);
    QCOMPARE(WindowsInputHole::buttonsHeldAfter(message, xButton, heldBefore), held);
}

void tst_WindowsLive::holeFollowsTheRealMouse() {
    QWidget beneath;
    QVERIFY(shownAt(beneath, QRect(100, 100, 500, 400)));
    QWidget window;
    QVERIFY(shownAt(window, QRect(200, 150, 300, 200)));
    WindowsScreenSource source;
    source.setInputHole(window, QRect(40, 30, 100, 80));
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    POINT inside{90, 70};
    ClientToScreen(hwnd, &inside);
    QVERIFY(SetCursorPos(0, 0));
    QTRY_VERIFY(!source.inputHole()->passing());
    QCOMPARE(WindowFromPoint(inside), hwnd);

    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = LONG(inside.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    move.mi.dy = LONG(inside.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // The GUI thread busy (a grab, a scan): the hook decides all the same, on its thread,
    // and the window's style follows once the GUI thread is free.
    QCOMPARE(SendInput(1, &move, sizeof move), UINT(1));
    QElapsedTimer busy;
    busy.start();
    while (!source.inputHole()->passing() && busy.elapsed() < 2000)
        Sleep(10);
    QVERIFY(source.inputHole()->passing());
    QVERIFY(!source.inputHole()->stylePassing());
    QTRY_VERIFY(source.inputHole()->stylePassing());
    QCOMPARE(WindowFromPoint(inside), reinterpret_cast<HWND>(beneath.winId()));

    // The wheel through the hole: without desktop duplication (Wine) that is what tells the
    // map may have moved, at once and a few times while it glides.
    int reports = 0;
    source.watchBeneath(window, [&](const QRect& area) {
        if (area == window.frameGeometry())
            ++reports;
    });
    if (!source.watch()->duplicating()) {
        INPUT wheel{};
        wheel.type = INPUT_MOUSE;
        wheel.mi.mouseData = DWORD(-WHEEL_DELTA);
        wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
        QCOMPARE(SendInput(1, &wheel, sizeof wheel), UINT(1));
        QTRY_COMPARE(reports, 1 + WindowsDesktopWatch::AfterInputReports);
    }
    source.watchBeneath(window, {});
    source.setInputHole(window, QRegion());
    QCOMPARE(WindowFromPoint(inside), hwnd);
}

// The check that the window is kept out of its own grabs: a grab of its place that shows its
// own pixels is seen as such (Wine keeps no window out), one of another picture is not.
void tst_WindowsLive::ownPixelsInTheGrabAreSeen() {
    QWidget window;
    window.setGeometry(200, 150, 300, 200);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(200, 40, 160));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);
    WindowsScreenSource source;
    const QImage own = window.grab().toImage();
    const QImage screen = source.grab(QRect(window.mapToGlobal(QPoint()), window.size()));
    QVERIFY(WindowsScreenSource::showsOwnPixels(screen, own));
    QImage other = own.convertToFormat(QImage::Format_RGB32);
    other.fill(Qt::darkGreen);
    QVERIFY(!WindowsScreenSource::showsOwnPixels(other, own));
    if (underWine())
        QVERIFY(!WindowsScreenSource::exclusionHolds(window, QRegion(40, 0, 260, 200)));
}

// Wine has no desktop duplication; the window's own moves are reported all the same.
void tst_WindowsLive::watchReportsTheWindowsOwnMoves() {
    QWidget window;
    QVERIFY(shownAt(window, QRect(200, 150, 300, 200)));
    QList<QRect> reported;
    WindowsDesktopWatch watch(window, [&](const QRect& area) { reported << area; });
    if (underWine())
        QVERIFY(!watch.duplicating());
    const QRect before = window.frameGeometry();
    window.move(260, 190);
    QTRY_VERIFY(reported.contains(window.frameGeometry()));
    QVERIFY(reported.contains(before));
}

// A display change makes the watch anew; it goes on reporting the window's moves after it,
// and input through the window is reported where no monitor is duplicated.
void tst_WindowsLive::watchStartsAnew() {
    QWidget window;
    QVERIFY(shownAt(window, QRect(200, 150, 300, 200)));
    QList<QRect> reported;
    WindowsDesktopWatch watch(window, [&](const QRect& area) { reported << area; });
    const bool duplicating = watch.duplicating();
    watch.restart();
    QCOMPARE(watch.restarts(), 1);
    // The monitors come back once the old threads have let go of them.
    QTRY_COMPARE(watch.duplicating(), duplicating);
    QVERIFY(reported.contains(window.frameGeometry()));
    reported.clear();
    window.move(240, 170);
    QTRY_VERIFY(reported.contains(window.frameGeometry()));
    if (!watch.duplicates(window.frameGeometry())) {
        reported.clear();
        watch.inputThrough();
        QCOMPARE(reported, QList<QRect>{window.frameGeometry()});
    }
}

// While following, the layered window's alpha is 254: Chromium and Edge count a window of
// alpha 255 over them as covering and stop drawing beneath it. Everything given back after.
void tst_WindowsLive::liveWindowIsAlmostOpaque() {
    QWidget window;
    QVERIFY(shownAt(window, QRect(200, 150, 300, 200)));
    const LONG_PTR before = exStyle(window);
    WindowsScreenSource source;
    source.setInputHole(window, QRect(40, 30, 100, 80));
    BYTE alpha = 0;
    DWORD flags = 0;
    QVERIFY(GetLayeredWindowAttributes(hwndOf(window), nullptr, &alpha, &flags));
    QCOMPARE(int(alpha), 254);
    QVERIFY(flags & LWA_ALPHA);
    source.setInputHole(window, QRegion());
    QCOMPARE(exStyle(window), before);
    QVERIFY(!(exStyle(window) & WS_EX_LAYERED));
}

// A pick or a measurement empties the hole while following: the window stays layered, above
// the others and excluded, with the same hook; only input no longer goes through. Following
// alone (the watch, no hole yet) makes the window ready as well.
void tst_WindowsLive::holeChangeKeepsTheStyles() {
    QWidget window;
    QVERIFY(shownAt(window, QRect(200, 150, 300, 200)));
    const LONG_PTR before = exStyle(window);
    QVERIFY(SetCursorPos(0, 0));
    WindowsScreenSource source;
    source.watchBeneath(window, [](const QRect&) {});
    QVERIFY(source.inputHole());
    QVERIFY(exStyle(window) & WS_EX_LAYERED);
    QVERIFY(exStyle(window) & WS_EX_TOPMOST);
    const LONG_PTR live = exStyle(window);
    const unsigned long hookThread = source.inputHole()->hookThreadId();
    QVERIFY(hookThread != 0);

    const QRegion hole(40, 30, 100, 80);
    for (const QRegion& next : {hole, QRegion(), hole, QRegion()}) {
        source.setInputHole(window, next);
        QVERIFY(source.inputHole());
        QCOMPARE(source.inputHole()->hole(), next);
        QCOMPARE(exStyle(window) & ~LONG_PTR(WS_EX_TRANSPARENT), live);
        QCOMPARE(source.inputHole()->hookThreadId(), hookThread);
        QVERIFY(source.inputHole()->hooked());
        BYTE alpha = 0;
        QVERIFY(GetLayeredWindowAttributes(hwndOf(window), nullptr, &alpha, nullptr));
        QCOMPARE(int(alpha), 254);
    }
    // An empty hole lets nothing through, wherever the pointer was decided to be.
    WindowsInputHole& input = *source.inputHole();
    POINT origin{0, 0};
    ClientToScreen(hwndOf(window), &origin);
    input.pointerAt(QPoint(origin.x + 50, origin.y + 50), false);
    QVERIFY(!input.passing());

    // Following ends with the hole still empty (LiveFollow then asks nothing more of it).
    source.watchBeneath(window, {});
    QVERIFY(!source.inputHole());
    QCOMPARE(exStyle(window), before);
}

// Every top-level window of the program shown while following goes through the one seam
// that keeps it out of the screen copies: the main window, a tooltip, a message box, a
// dialog, and a window Qt does not make (as the native file dialog), seen by the system's
// show event. A child widget does not.
void tst_WindowsLive::everyOwnWindowGoesThroughTheExclusion() {
    QWidget window;
    QVERIFY(shownAt(window, QRect(200, 150, 300, 200)));
    auto* child = new QWidget(&window);
    child->setAttribute(Qt::WA_NativeWindow);
    child->setGeometry(10, 10, 50, 50);
    WindowsScreenSource source;
    source.watchBeneath(window, [](const QRect&) {});
    QVERIFY(source.exclusion() || underWine());
    if (!source.exclusion())
        QSKIP("the system refused the main window's exclusion: nothing else is excluded");
    const WindowsCaptureExclusion& exclusion = *source.exclusion();
    QVERIFY(contains(exclusion.windows(), hwndOf(window)));

    QToolTip::showText(window.mapToGlobal(QPoint(20, 20)), QStringLiteral("Een hint"), &window);
    QTRY_VERIFY(shownToolTip());
    QVERIFY(contains(exclusion.windows(), hwndOf(*shownToolTip())));

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ringwacht"), QStringLiteral("Let op"),
                    QMessageBox::Ok, &window);
    box.show();
    QVERIFY(contains(exclusion.windows(), hwndOf(box)));
    QDialog question(&window);
    question.show();
    QVERIFY(contains(exclusion.windows(), hwndOf(question)));

    const HWND native = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 10, 10, 50, 50, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    QVERIFY(native);
    ShowWindow(native, SW_SHOWNOACTIVATE);
    // Wine (8) does not raise the show event for a window shown: raised here as Windows does.
    if (underWine())
        NotifyWinEvent(EVENT_OBJECT_SHOW, native, OBJID_WINDOW, CHILDID_SELF);
    QTRY_VERIFY(contains(exclusion.windows(), native));
    QVERIFY(!contains(exclusion.windows(), hwndOf(*child)));
    DestroyWindow(native);

    source.watchBeneath(window, {});
    QVERIFY(!source.exclusion());
}

// Windows removes a hook that keeps it waiting without a word: the watchdog finds it gone,
// the window takes input at once and the hook is set anew, which then decides again.
void tst_WindowsLive::lostHookIsSetAnew() {
    QWidget window;
    QVERIFY(shownAt(window, QRect(200, 150, 300, 200)));
    QVERIFY(SetCursorPos(0, 0));
    WindowsScreenSource source;
    source.setInputHole(window, QRect(40, 30, 100, 80));
    WindowsInputHole& input = *source.inputHole();
    QVERIFY(input.hooked());
    const unsigned long firstThread = input.hookThreadId();
    POINT inside{90, 70};
    ClientToScreen(hwndOf(window), &inside);
    input.pointerAt(QPoint(inside.x, inside.y), false);
    QTRY_VERIFY(input.stylePassing());

    input.loseHookSilently();
    QTRY_COMPARE(input.reinstalls(), 1);
    QVERIFY(!input.stylePassing()); // the real pointer lies outside the hole
    QVERIFY(!(exStyle(window) & WS_EX_TRANSPARENT));
    QVERIFY(input.hooked());
    QVERIFY(input.hookThreadId() != firstThread);

    // The new hook follows the real mouse.
    QVERIFY(movePointer(QPoint(inside.x, inside.y)));
    QTRY_VERIFY(input.stylePassing());
    QVERIFY(WindowFromPoint(inside) != hwndOf(window));
    source.setInputHole(window, QRegion());
}

// No monitor is dropped for good: without duplication (Wine) every monitor waits for the
// retry timer, and a display change or the session unlocked makes the watch anew at once.
void tst_WindowsLive::watchTriesEveryMonitorAgain() {
    QWidget window;
    QVERIFY(shownAt(window, QRect(200, 150, 300, 200)));
    WindowsDesktopWatch watch(window, [](const QRect&) {});
    if (!watch.duplicating()) {
        QVERIFY(watch.monitorsWaiting() > 0);
        QVERIFY(watch.retrying());
    }
    const HWND hwnd = hwndOf(window);
    SendMessageW(hwnd, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    QTRY_COMPARE(watch.restarts(), 1);
    SendMessageW(hwnd, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0);
    SendMessageW(hwnd, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0);
    QTRY_COMPARE(watch.restarts(), 2);
    QTest::qWait(50);
    QCOMPARE(watch.restarts(), 2); // the lock itself makes nothing anew
    if (!watch.duplicating())
        QTRY_VERIFY(watch.retrying());
}

QTEST_MAIN(tst_WindowsLive)
#include "tst_WindowsLive.moc"
