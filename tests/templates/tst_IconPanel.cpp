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

class tst_IconPanel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void flagsWrittenOnlyWhenTheBoxChanges();
    void userSwitchesSlotOn();
    void zoomSlotTexts();
    void preview_data();
    void preview();
    void clearIcon();
    void openFile();
    void openFileCancelled();
    void openInvalidFile();
    void autoHide();

private:
    // Whether the settings file was written since it was last removed.
    bool iniWritten() const { return f->dir.iniExists(); }
    void removeIni() const { QFile::remove(f->dir.iniFile()); }

    std::unique_ptr<FormFixture> f;
    TForm2* form = nullptr;
};

void tst_IconPanel::init() {
    f = std::make_unique<FormFixture>();
    form = &f->start();
}

void tst_IconPanel::cleanup() {
    setOpenFileChooser({});
    f.reset();
}

void tst_IconPanel::flagsWrittenOnlyWhenTheBoxChanges() {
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

void tst_IconPanel::userSwitchesSlotOn() {
    ui(form).SpeedButton4->click();
    QVERIFY(ui(form).Shape3->isHidden());
    ui(form).cbScan->click();
    QVERIFY(form->slotStore().searched(Slot::Icon2));
    QVERIFY(!ui(form).Shape3->isHidden());
    QVERIFY(f->dir.readIni().contains("icon2=1\r\n"));
    QVERIFY(!ui(form).Panel2->isHidden()); // the box leaves the panel open
}

void tst_IconPanel::zoomSlotTexts() {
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

void tst_IconPanel::preview_data() {
    QTest::addColumn<QImage>("icon");
    QTest::addColumn<int>("block");
    QTest::newRow("16 x 16 as 8 x 8 blocks") << distinctPixels(16, 16) << 8;
    QTest::newRow("32 x 32 as 4 x 4 blocks") << distinctPixels(32, 32, 3) << 4;
    QTest::newRow("empty is white") << QImage() << 0;
}

void tst_IconPanel::preview() {
    QFETCH(QImage, icon);
    QFETCH(int, block);
    form->slotStore().setTemplate(Slot::Icon3, Bitmap(icon));
    ui(form).SpeedButton5->click();

    const QImage& preview = ui(form).Image3->picture();
    QCOMPARE(preview.size(), QSize(128, 128));
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const QRgb expected = block ? icon.pixel(x / block, y / block) : qRgb(255, 255, 255);
            if (preview.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("preview pixel %1, %2").arg(x).arg(y)));
        }
    }
}

void tst_IconPanel::clearIcon() {
    form->slotStore().setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)));
    ui(form).SpeedButton2->click();
    ui(form).Button2->click();
    QVERIFY(form->slotStore().templateOf(Slot::Icon1).isEmpty());
    QVERIFY(ui(form).Panel2->isHidden());
    QVERIFY(form->slotStore().searched(Slot::Icon1)); // the flag stays
    QVERIFY(!f->exists("icon1.bmp"));       // nothing written
}

void tst_IconPanel::openFile() {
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

void tst_IconPanel::openFileCancelled() {
    form->slotStore().setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)));
    setOpenFileChooser([](const QString&, const QString&) { return QString(); });
    ui(form).SpeedButton2->click();
    ui(form).Button4->click();
    QVERIFY(ui(form).Panel2->isHidden());
    QCOMPARE(form->slotStore().templateOf(Slot::Icon1).image(), distinctPixels(16, 16));
}

void tst_IconPanel::openInvalidFile() {
    ErrorRecorder errors;
    f->writeFile("bad.bmp", "GIF89a not a bitmap");
    setOpenFileChooser(
        [&](const QString&, const QString&) { return f->dir.path() + "bad.bmp"; });
    form->slotStore().setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)));
    ui(form).SpeedButton2->click();
    ui(form).Button4->click();
    QCOMPARE(errors.texts(), QStringList("Bitmap image is not valid."));
    QVERIFY(!ui(form).Panel2->isHidden());
    QCOMPARE(form->slotStore().templateOf(Slot::Icon1).image(), distinctPixels(16, 16));
}

// The countdown starts when the pointer comes onto the toolbar, not when the panel opens;
// the pointer on the panel stops it.
void tst_IconPanel::autoHide() {
    form->Panel1MouseEnter();
    QVERIFY(ui(form).Timer2->isActive());
    ui(form).SpeedButton2->click();
    QVERIFY(ui(form).Timer2->isActive()); // opening leaves the timer alone
    QTRY_VERIFY_WITH_TIMEOUT(ui(form).Panel2->isHidden(), 4000);
    QVERIFY(!ui(form).Timer2->isActive());

    form->Panel1MouseEnter();
    ui(form).SpeedButton2->click();
    form->Panel2MouseEnter();
    QVERIFY(!ui(form).Timer2->isActive());
    QTest::qWait(2300);
    QVERIFY(!ui(form).Panel2->isHidden());
    ui(form).Button3->click(); // "x"
    QVERIFY(ui(form).Panel2->isHidden());
}

QTEST_MAIN(tst_IconPanel)
#include "tst_IconPanel.moc"
