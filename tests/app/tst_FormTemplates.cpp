// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls/OpenFileDialog.h"
#include "support/BmpFixtures.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/FormFixture.h"

#include <QtTest>

namespace {

const QByteArray FlagsAtStart("icon1=1\r\nicon2=0\r\nicon3=0\r\nautozoom=0\r\n");
const QString IconHint = "Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen";
const QString ZoomHint =
    "Automatische zoom koppelen: beweeg de muis naar het '+' teken in Google maps zoom";

} // namespace

// The icon panel and the pick as the window shows them: the panel beside the slot's button,
// the check box whose changes (by the user or by opening) reach the flags, the file dialog,
// the error box, the toolbar and the panel arming and stopping the auto-hide; the loupe over
// the capture view in every scan mode.
class tst_FormTemplates : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void flagsWrittenOnlyWhenTheBoxChanges();
    void userSwitchesSlotOn();
    void zoomSlotTexts();
    void openFile();
    void openInvalidFile();
    void autoHide();
    void pickInEveryMode_data();
    void pickInEveryMode();
    void pickIgnoresMovesBeforeTheFirstGrab();
    void pickThroughTheLoupe();
    void furtherKindsLeaveTheSlotButtons();

private:
    void startPick(SpeedButton* slotButton);
    static QImage pattern();
    // Whether the settings file was written since it was last removed.
    bool iniWritten() const { return f->dir.iniExists(); }
    void removeIni() const { QFile::remove(f->dir.iniFile()); }

    std::unique_ptr<FormFixture> f;
    TForm2* form = nullptr;
};

// A capture whose pixels all differ.
QImage tst_FormTemplates::pattern() {
    QImage image(819, 545, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x * 7 + y * 3) & 0xff));
    return image;
}

void tst_FormTemplates::startPick(SpeedButton* slotButton) {
    slotButton->click();
    ui(form).Button1->click(); // "Maak icoon"
    QVERIFY(ui(form).Panel2->isHidden());
    QVERIFY(!ui(form).Image2->isHidden());
}

void tst_FormTemplates::init() {
    f = std::make_unique<FormFixture>();
    form = &f->start();
}

void tst_FormTemplates::cleanup() {
    setOpenFileChooser({});
    f.reset();
}

void tst_FormTemplates::flagsWrittenOnlyWhenTheBoxChanges() {
    removeIni();
    ui(form).SpeedButton2->click(); // slot 1 is on: the box goes from off to on
    QVERIFY(iniWritten());
    QCOMPARE(f->dir.readIni(), "[settings]\r\n" + FlagsAtStart);
    QVERIFY(!ui(form).Panel2->isHidden());
    QCOMPARE(form->iconPanel().slot(), Slot::Icon1);
    QCOMPARE(ui(form).Panel2->geometry(), QRect(33, 232, 296, 169));

    removeIni();
    ui(form).SpeedButton4->click(); // slot 2 is off: on to off, same four values written
    QCOMPARE(f->dir.readIni(), "[settings]\r\n" + FlagsAtStart);
    QCOMPARE(ui(form).Panel2->y(), 260);
    QVERIFY(!form->slotStore().searched(Slot::Icon2));

    removeIni();
    ui(form).SpeedButton5->click(); // slot 3 is off as well: nothing written
    QVERIFY(!iniWritten());
    QCOMPARE(form->iconPanel().slot(), Slot::Icon3);
    QCOMPARE(ui(form).Panel2->y(), 288);
}

void tst_FormTemplates::userSwitchesSlotOn() {
    ui(form).SpeedButton4->click();
    QVERIFY(ui(form).Shape3->isHidden());
    ui(form).cbScan->click();
    QVERIFY(form->slotStore().searched(Slot::Icon2));
    QVERIFY(!ui(form).Shape3->isHidden());
    QVERIFY(f->dir.readIni().contains("icon2=1\r\n"));
    QVERIFY(!ui(form).Panel2->isHidden()); // the box leaves the panel open
}

void tst_FormTemplates::zoomSlotTexts() {
    ui(form).SpeedButton6->click();
    QCOMPARE(ui(form).Panel2->y(), 68);
    QCOMPARE(ui(form).cbScan->text(), QStringLiteral("Automatische zoom"));
    QCOMPARE(ui(form).cbScan->toolTip(), ZoomHint);
    QVERIFY(!ui(form).cbScan->isChecked());

    ui(form).cbScan->click();
    QVERIFY(form->slotStore().autoZoom());
    QVERIFY(!ui(form).Shape5->isHidden());
    QVERIFY(f->dir.readIni().contains("autozoom=1\r\n"));
    QVERIFY(!form->calibration().mapUnknown()); // the map state changes only at the next grab

    ui(form).SpeedButton2->click();
    QCOMPARE(ui(form).cbScan->text(), QStringLiteral("Zoeken naar dit icoon"));
    QCOMPARE(ui(form).cbScan->toolTip(), IconHint);
}

void tst_FormTemplates::openFile() {
    const BmpFixture big = directBmp(32, 32, 24);
    f->writeFile("chosen.bmp", big.bytes);
    QString askedDir, askedFilter;
    setOpenFileChooser([&](const QString& dir, const QString& filter) {
        askedDir = dir;
        askedFilter = filter;
        return f->dir.path() + "chosen.bmp";
    });
    ui(form).SpeedButton4->click();
    ui(form).Button4->click();

    QCOMPARE(askedDir, form->settings().folder().path());
    QCOMPARE(askedFilter, QStringLiteral("Bitmap bestanden (*.bmp)"));
    QCOMPARE(form->slotStore().templateOf(Slot::Icon2).image(), big.expected);
    QVERIFY(ui(form).Panel2->isHidden());
    QVERIFY(!f->exists("icon2.bmp"));
    QVERIFY(!form->slotStore().searched(Slot::Icon2));
}

void tst_FormTemplates::openInvalidFile() {
    ErrorRecorder errors;
    f->writeFile("bad.bmp", "GIF89a not a bitmap");
    setOpenFileChooser([&](const QString&, const QString&) { return f->dir.path() + "bad.bmp"; });
    form->slotStore().setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)));
    ui(form).SpeedButton2->click();
    ui(form).Button4->click();
    QCOMPARE(errors.texts(), QStringList("Bitmap image is not valid."));
    QVERIFY(!ui(form).Panel2->isHidden());
    QCOMPARE(form->slotStore().templateOf(Slot::Icon1).image(), distinctPixels(16, 16));
}

// The panel stays open after its button was clicked, however late the click is handled
// after the pointer came onto the toolbar; back on the toolbar the countdown closes it, the
// pointer on the panel stops that.
void tst_FormTemplates::autoHide() {
    form->Panel1MouseEnter();
    QVERIFY(ui(form).Timer2->isActive());
    QTest::qWait(1900); // a click handled late
    ui(form).SpeedButton2->click();
    QVERIFY(!ui(form).Timer2->isActive());
    QTest::qWait(300);
    QVERIFY(!ui(form).Panel2->isHidden());
    form->Panel1MouseEnter();
    QTRY_VERIFY_WITH_TIMEOUT(ui(form).Panel2->isHidden(), 4000);
    QVERIFY(!ui(form).Timer2->isActive());

    ui(form).SpeedButton2->click();
    form->Panel1MouseEnter();
    form->Panel2MouseEnter();
    QVERIFY(!ui(form).Timer2->isActive());
    QTest::qWait(2300);
    QVERIFY(!ui(form).Panel2->isHidden());
    ui(form).Button3->click(); // "x"
    QVERIFY(ui(form).Panel2->isHidden());
}

void tst_FormTemplates::pickInEveryMode_data() {
    QTest::addColumn<int>("mode"); // 0 pointer, 1 grid, 2 full view
    QTest::newRow("pointer mode") << 0;
    QTest::newRow("grid mode") << 1;
    QTest::newRow("full-view mode") << 2;
}

// The loupe follows the pointer in every scan mode and cuts from the grab, not from the
// circles drawn over it; the click commits exactly what the loupe showed.
void tst_FormTemplates::pickInEveryMode() {
    QFETCH(int, mode);
    ui(form).image->setGrab(pattern());
    form->recapture().setNotCaptured(false);
    if (mode == 1)
        ui(form).sbGrid->click();
    if (mode == 2)
        ui(form).sbFull->click();
    form->MarkCache(93, 43); // a circle on the view around the pick place
    startPick(ui(form).SpeedButton2);
    // The grid rectangle lets the pointer through to the view while the pick runs.
    const QPoint inGrid = ui(form).Shape1->geometry().center();
    QCOMPARE(form->childAt(inGrid), mode == 1 ? ui(form).Image1 : form->childAt(inGrid));
    form->Image1MouseMove(100, 50);
    QCOMPARE(ui(form).Image2->pos(), QPoint(200, 50));
    form->Image1Click();

    QVERIFY(ui(form).Image2->isHidden());
    if (mode == 1)
        QCOMPARE(form->childAt(inGrid), ui(form).Shape1);
    const QImage& grab = ui(form).image->grab();
    const Bitmap& icon = form->slotStore().templateOf(Slot::Icon1);
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i)
            QCOMPARE(icon.pixel(i, j), colorOf(grab.pixel(93 + i, 43 + j)));
    QCOMPARE(f->readFile("icon1.bmp").size(), 1078);
}

// The pointer's moves over the capture view are ignored until the first grab: the loupe stays
// empty and a click writes nothing.
void tst_FormTemplates::pickIgnoresMovesBeforeTheFirstGrab() {
    form->slotStore().setTemplate(Slot::Icon2, Bitmap(distinctPixels(16, 16)));
    startPick(ui(form).SpeedButton4);
    form->Image1MouseMove(100, 50);
    form->Image1Click();
    QVERIFY(!ui(form).Image2->isHidden());
    QCOMPARE(form->slotStore().templateOf(Slot::Icon2).image(), distinctPixels(16, 16));
    QVERIFY(!f->exists("icon2.bmp"));
    QCOMPARE(ui(form).Image2->picture().pixel(30, 30), qRgb(255, 255, 255));
}

// A pick's loupe shows first where it was last (its design place the first time), maybe over
// the very marker the user goes for: it lets the pointer through, so the first move and the
// click there reach the capture view, and the slot is taught that marker.
void tst_FormTemplates::pickThroughTheLoupe() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    ui(form).image->setGrab(pattern());
    form->recapture().setNotCaptured(false);
    startPick(ui(form).SpeedButton2);
    const QPoint under = ui(form).Image2->geometry().center();
    QCOMPARE(form->childAt(under), ui(form).Image1);
    QTest::mouseMove(form->windowHandle(), under);
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, under);
    QVERIFY(ui(form).Image2->isHidden());
    const QPoint at = ui(form).Image1->mapFrom(form, under);
    const QImage& grab = ui(form).image->grab();
    const Bitmap& icon = form->slotStore().templateOf(Slot::Icon1);
    QCOMPARE(icon.pixel(7, 7), colorOf(grab.pixel(at)));
    QCOMPARE(icon.pixel(0, 0), colorOf(grab.pixel(at - QPoint(7, 7))));
    QCOMPARE(f->readFile("icon1.bmp").size(), 1078);
}

// Kinds beyond the three have no slot button: teaching them changes none of the four
// buttons' pictures (the zoom slot's least of all).
void tst_FormTemplates::furtherKindsLeaveTheSlotButtons() {
    const QImage zoomBefore = ui(form).SpeedButton6->glyph();
    for (const int number : {4, 5, 9})
        form->slotStore().setTemplate(Slot::kind(number),
                                      Bitmap(pattern().copy(number, 0, 16, 16)));
    QCOMPARE(ui(form).SpeedButton6->glyph(), zoomBefore);
    QVERIFY(ui(form).SpeedButton2->glyph().isNull());
    QCOMPARE(form->slotStore().kinds().size(), 6);
}

QTEST_MAIN(tst_FormTemplates)
#include "tst_FormTemplates.moc"
