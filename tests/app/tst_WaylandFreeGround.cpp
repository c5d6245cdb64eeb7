// SPDX-License-Identifier: GPL-3.0-or-later
// The free ground's marks on a real Wayland desktop, handled with a pointer as a user's mouse
// moves: headless sway with the desktop's screenshot portal (support/with-sway.sh), a map as
// its background, and a virtual pointer (support/wayland-pointer.py) that sway's seat moves
// and clicks. After an icon is taught and the whole view scanned, the pointer rests over the
// view (the readout beside it), places an own point and takes it away through the view's
// menu, leaves the window (the readout goes: the view gets no leave event for a pointer
// that left through a menu), and saves the reviewer's picture.
#include "app/controls/MessageDialog.h"
#include "app/FreeGroundMarks.h"
#include "app/uRingwacht.h"
#include "platform/screen/portal/PortalScreenSource.h"
#include "scan/FreeGroundLook.h"
#include "scan/FreeGroundWatch.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/MapFixture.h"
#include "support/SwaySession.h"
#include "support/TestAppDir.h"

#include <functional>
#include <optional>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Runs `step` with the menu once a menu pops up, from within the menu's own event loop (the
// test's code does not run while the menu is open).
void onMenu(const std::function<void(QMenu&)>& step) {
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(*menu);
    });
    timer->start();
}

// The pointer brought to rest on `at` (output pixels) as a mouse comes: the compositor tells
// a window the pointer's first place in it as an entry, with no move.
bool restPointer(const QPoint& at) {
    return movePointer(at - QPoint(2, 2)) && movePointer(at);
}

} // namespace

class tst_WaylandFreeGround : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readoutOwnPointsAndPicture();

private:
    MapFixture m_map;
    QProcess m_pointer;
};

void tst_WaylandFreeGround::initTestCase() {
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    const QSize output = QGuiApplication::primaryScreen()->geometry().size();
    m_map = makeMap(output.width(), output.height(), 70, 5, 110);
    const QString background = QDir::temp().filePath(QStringLiteral("ringwacht-sway-map.png"));
    QVERIFY(m_map.picture.save(background));
    QVERIFY(!swaymsg({"output", "*", "bg", background, "center"}).isNull());
    m_pointer.start(QStringLiteral("python3"), {qEnvironmentVariable("RINGWACHT_WAYLAND_POINTER")});
    QVERIFY(m_pointer.waitForReadyRead(10000));
    QCOMPARE(m_pointer.readAllStandardOutput().trimmed(), QByteArray("ready"));
    // Out of the way in the output's bottom right corner: the portal's pictures show it.
    QVERIFY(movePointer(QPoint(output.width() - 1, output.height() - 1)));
    QTest::qWait(1000);
}

void tst_WaylandFreeGround::cleanupTestCase() {
    m_pointer.kill();
    m_pointer.waitForFinished();
}

void tst_WaylandFreeGround::readoutOwnPointsAndPicture() {
    ErrorRecorder errors;
    TestAppDir dir;
    dir.writeIni("[settings]\r\nautomaximize=0\r\nicon1=1\r\n");
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QVERIFY(QDir().mkpath(pictures));
    PortalScreenSource screen(PortalScreenSource::Mode::Transparent);
    TForm2 form(screen, dir.exeName());
    form.resize(900, 620);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY_WITH_TIMEOUT(!form.recapture().notCaptured(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(settledOrigin().has_value(), 5000);
    CaptureView& view = *ui(form).Image1;
    const QPoint windowAt = *windowContentsOrigin();
    const QPoint viewAt = windowAt + view.mapTo(&form, QPoint(0, 0));
    ui(form).SpeedButton1->click(); // a grab with the window where it stays
    QCOMPARE(errors.texts(), QStringList());

    // Teach a kind-0 icon off the grab and scan the whole view.
    const QRect viewRect(viewAt, view.size());
    std::optional<QPoint> taught;
    for (const PlacedIcon& icon : m_map.icons)
        if (icon.kind == 0 && viewRect.adjusted(60, 60, -60, -60).contains(icon.topLeft))
            taught = icon.topLeft + QPoint(7, 7) - viewAt;
    QVERIFY2(taught, "the map places no icon of kind 0 in the view");
    ui(form).SpeedButton2->click();
    ui(form).Button1->click(); // "Maak icoon"
    form.Image1MouseMove(taught->x(), taught->y());
    form.Image1Click();
    ui(form).sbFull->click();
    ui(form).sb_oog->click();
    FreeGroundWatch& ground = form.freeGround();
    QVERIFY(ground.scannedArea().isValid());
    QVERIFY(ground.roomMarked());
    auto* readout = form.findChild<SpotReadout*>(QStringLiteral("spotReadout"));
    auto* circles = form.findChild<OwnPointCircles*>(QStringLiteral("ownPointCircles"));
    QVERIFY(readout && circles);

    // Resting over the view: the readout of the spot under the pointer, beside it. On the most
    // room's spot it is the mark's text; on the taught icon, too close.
    const QPoint room = ground.roomSpot();
    for (const QPoint& at : {room + QPoint(1, 0), *taught}) {
        QVERIFY(restPointer(viewAt + at));
        QTRY_COMPARE(readout->text(), ground.readoutAt(at));
        QVERIFY(readout->isVisible());
        QVERIFY(!readout->geometry().contains(view.mapTo(readout->parentWidget(), at)));
    }
    QCOMPARE(readout->text().section(QLatin1Char(':'), 0, 0), QStringLiteral("te dichtbij"));
    QCOMPARE(ground.readoutAt(room + QPoint(1, 0)), ground.roomText());

    // The view's menu, from a right click, and an item of it clicked with the pointer: where
    // the item lies on the screen, from where the menu lies over the window.
    const auto clickItem = [&](const QPoint& at, const QString& item) {
        QVERIFY(restPointer(viewAt + at));
        QTRY_VERIFY(readout->isVisible());
        QStringList items;
        bool readoutShown = true;
        onMenu([&](QMenu& menu) {
            // Closed after a while should the click miss, so the test fails instead of waiting.
            QTimer::singleShot(5000, &menu, &QMenu::close);
            readoutShown = readout->isVisible();
            for (QAction* action : menu.actions()) {
                if (action->isSeparator())
                    continue;
                items << action->text();
                if (action->text() == item) {
                    const QPoint centre = menu.actionGeometry(action).center();
                    movePointer(windowAt + menu.mapToGlobal(centre) - form.mapToGlobal(QPoint()));
                    clickPointer(1);
                }
            }
        });
        QVERIFY(clickPointer(3));
        QTRY_VERIFY(!items.isEmpty());
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(items.contains(item));
        QVERIFY(!readoutShown);
    };
    const QPoint own = room + QPoint(-20, 15);
    clickItem(own, QStringLiteral("Eigen punt hier"));
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(circles->points(), QList<QPoint>{own});
    // Out of the window: no readout stays behind.
    QVERIFY(movePointer(windowAt + QPoint(form.width() + 40, form.height() / 2)));
    QTest::qWait(500);
    QVERIFY(readout->isHidden());
    // Back over the own point: it counts as a circle's centre.
    QVERIFY(restPointer(viewAt + own + QPoint(3, 0)));
    QTRY_VERIFY(readout->isVisible());
    QCOMPARE(readout->text(), ground.readoutAt(own + QPoint(3, 0)));
    QCOMPARE(readout->text().section(QLatin1Char(':'), 0, 0), QStringLiteral("te dichtbij"));
    clickItem(own + QPoint(3, 0), QStringLiteral("Eigen punt weghalen"));
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(circles->points().isEmpty());
    QVERIFY(movePointer(windowAt + QPoint(form.width() + 40, form.height() / 2)));
    QTest::qWait(500);
    QVERIFY(readout->isHidden());

    // The reviewer's picture, with an own point on it, in the user's pictures; where it went
    // told in a message.
    ground.addOwnPoint(own);
    QStringList messages;
    setWarningPresenter([&messages](const QString& text) { messages << text; });
    clickItem(room, QStringLiteral("Plaatje voor de reviewer opslaan"));
    setWarningPresenter({});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(errors.texts(), QStringList());
    QCOMPARE(messages.size(), 1);
    const QRegularExpression saved(
        QStringLiteral("^Plaatje voor de reviewer opgeslagen in \"(.*/Ringwacht "
                       "\\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d\\.png)\"\\.$"));
    const QRegularExpressionMatch match = saved.match(messages.first());
    QVERIFY2(match.hasMatch(), qPrintable(messages.first()));
    QCOMPARE(QFileInfo(match.captured(1)).absolutePath(), QFileInfo(pictures).absoluteFilePath());
    const QImage picture(match.captured(1));
    QVERIFY(!picture.isNull());
    // The scanned area (the icons' squares, 7 pixels out and 8 beyond) and the strip under it.
    const QRect area = ground.scannedArea().adjusted(-7, -7, 8, 8) & QRect(QPoint(), view.size());
    QCOMPARE(picture.width(), area.width());
    QVERIFY(picture.height() > area.height());
    QCOMPARE(picture.pixel(own - area.topLeft()), OwnPointColour);
}

QTEST_MAIN(tst_WaylandFreeGround)
#include "tst_WaylandFreeGround.moc"
