// Following live on Windows, as far as the system under test allows: whether the source says
// it can follow, and the input hole on a real window (styles, the mouse hook, the decision
// where the pointer is, everything given back).
#include "platform/screen/WindowsDesktopWatch.h"
#include "platform/screen/WindowsInputHole.h"
#include "platform/screen/WindowsScreenSource.h"

#include <QtTest>
#include <QWidget>

#include <windows.h>

namespace {

bool underWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
}

LONG_PTR exStyle(QWidget& window) {
    return GetWindowLongPtrW(reinterpret_cast<HWND>(window.winId()), GWL_EXSTYLE);
}

} // namespace

class tst_WindowsLive : public QObject {
    Q_OBJECT
private slots:
    void supportSaysWhy();
    void holeLetsThePointerThrough_data();
    void holeLetsThePointerThrough();
    void holeFollowsTheRealMouse();
    void watchReportsTheWindowsOwnMoves();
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
}

void tst_WindowsLive::holeLetsThePointerThrough() {
    QFETCH(QList<QPoint>, pointer);
    QFETCH(QList<bool>, held);
    QFETCH(QList<bool>, passing);
    QWidget window;
    window.setGeometry(200, 150, 300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const LONG_PTR before = exStyle(window);
    const auto hwnd = reinterpret_cast<HWND>(window.winId());

    WindowsScreenSource source;
    const QRect hole(40, 30, 100, 80);
    source.setInputHole(window, hole);
    QVERIFY(source.inputHole());
    QVERIFY(source.inputHole()->hooked());
    QVERIFY(exStyle(window) & WS_EX_LAYERED);
    QVERIFY(exStyle(window) & WS_EX_TOPMOST);
    WindowsInputHole& input = const_cast<WindowsInputHole&>(*source.inputHole());
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    for (int i = 0; i < pointer.size(); ++i) {
        input.pointerAt(pointer[i] + QPoint(origin.x, origin.y), held[i]);
        QCOMPARE(input.passing(), passing[i]);
        QCOMPARE(bool(exStyle(window) & WS_EX_TRANSPARENT), passing[i]);
    }

    source.setInputHole(window, QRect());
    QVERIFY(!source.inputHole());
    QCOMPARE(exStyle(window), before);
}

// The hook sees real mouse input: the pointer moved into the hole by the system makes the
// window let input through, and the window beneath then gets it.
void tst_WindowsLive::holeFollowsTheRealMouse() {
    QWidget beneath;
    beneath.setGeometry(100, 100, 500, 400);
    beneath.show();
    QVERIFY(QTest::qWaitForWindowExposed(&beneath));
    QWidget window;
    window.setGeometry(200, 150, 300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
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
    QCOMPARE(SendInput(1, &move, sizeof move), UINT(1));
    QTRY_VERIFY(source.inputHole()->passing());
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
    source.setInputHole(window, QRect());
    QCOMPARE(WindowFromPoint(inside), hwnd);
}

// Wine has no desktop duplication; the window's own moves are reported all the same.
void tst_WindowsLive::watchReportsTheWindowsOwnMoves() {
    QWidget window;
    window.setGeometry(200, 150, 300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<QRect> reported;
    WindowsDesktopWatch watch(window, [&](const QRect& area) { reported << area; });
    if (underWine())
        QVERIFY(!watch.duplicating());
    const QRect before = window.frameGeometry();
    window.move(260, 190);
    QTRY_VERIFY(reported.contains(window.frameGeometry()));
    QVERIFY(reported.contains(before));
}

QTEST_MAIN(tst_WindowsLive)
#include "tst_WindowsLive.moc"
