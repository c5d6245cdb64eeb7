// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Exceptions.h"
#include "support/BmpFixtures.h"
#include "support/Owners.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QString IconHint = "Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen";
const QString ZoomHint =
    "Automatische zoom koppelen: beweeg de muis naar het '+' teken in Google maps zoom";

} // namespace

// The icon panel on its owner: what it shows for a slot, what its buttons do to the slot and
// the files, and its auto-hide delay.
class tst_IconPanel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void opensForTheSlot_data();
    void opensForTheSlot();
    void preview_data();
    void preview();
    void flagToggledWritesTheFlags();
    void makeIconStartsAPick();
    void clearIcon();
    void openFile();
    void openFileCancelled();
    void openInvalidFile();
    void autoHide();

private:
    std::unique_ptr<Owners> o;
    QList<IconPanel::CheckBox> boxes;
    int closings = 0;
};

void tst_IconPanel::init() {
    o = std::make_unique<Owners>();
    o->slotStore.startUp();
    boxes.clear();
    closings = 0;
    connect(&o->panel, &IconPanel::checkBoxChanged, this,
            [this](const IconPanel::CheckBox& box) { boxes << box; });
    connect(&o->panel, &IconPanel::closed, this, [this] { ++closings; });
}

void tst_IconPanel::opensForTheSlot_data() {
    QTest::addColumn<Slot>("slot");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("slot 1, searched") << Slot::Icon1 << true << "Zoeken naar dit icoon" << IconHint;
    QTest::newRow("slot 3") << Slot::Icon3 << false << "Zoeken naar dit icoon" << IconHint;
    QTest::newRow("zoom slot") << Slot::Zoom << false << "Automatische zoom" << ZoomHint;
}

void tst_IconPanel::opensForTheSlot() {
    QFETCH(Slot, slot);
    QFETCH(bool, checked);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QSignalSpy opened(&o->panel, &IconPanel::opened);
    o->panel.open(slot);
    QVERIFY(o->panel.isOpen());
    QCOMPARE(o->panel.slot(), slot);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(0).value<Slot>(), slot);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().checked, checked);
    QCOMPARE(boxes.first().caption, caption);
    QCOMPARE(boxes.first().hint, hint);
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
    o->slotStore.setTemplate(Slot::Icon3, Bitmap(icon));
    QImage preview;
    connect(&o->panel, &IconPanel::previewChanged, this,
            [&](const QImage& shown) { preview = shown; });
    o->panel.open(Slot::Icon3);

    QCOMPARE(preview.size(), QSize(128, 128));
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const QRgb expected = block ? icon.pixel(x / block, y / block) : qRgb(255, 255, 255);
            if (preview.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("preview pixel %1, %2").arg(x).arg(y)));
        }
    }
}

// The box's change sets the slot's flag and writes all four; the zoom slot's is autozoom.
void tst_IconPanel::flagToggledWritesTheFlags() {
    QSignalSpy shown(&o->slotStore, &SlotStore::flagsShown);
    o->panel.open(Slot::Icon2);
    o->panel.flagToggled(true);
    QVERIFY(o->slotStore.searched(Slot::Icon2));
    QVERIFY(o->dir.readIni().contains("icon1=1\r\nicon2=1\r\nicon3=0\r\nautozoom=0\r\n"));
    QCOMPARE(shown.size(), 1);
    QVERIFY(o->panel.isOpen()); // the box leaves the panel open

    o->panel.open(Slot::Zoom);
    o->panel.flagToggled(true);
    QVERIFY(o->slotStore.autoZoom());
    QVERIFY(o->dir.readIni().contains("autozoom=1\r\n"));
    QVERIFY(!o->calibration.mapUnknown()); // the map state changes only at the next grab
}

void tst_IconPanel::makeIconStartsAPick() {
    o->panel.open(Slot::Icon2);
    o->panel.makeIcon();
    QVERIFY(!o->panel.isOpen());
    QCOMPARE(closings, 1);
    QVERIFY(o->pick.running());
    QCOMPARE(o->pick.slot(), Slot::Icon2);
}

void tst_IconPanel::clearIcon() {
    o->slotStore.setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)));
    o->panel.open(Slot::Icon1);
    o->panel.clearIcon();
    QVERIFY(o->slotStore.templateOf(Slot::Icon1).isEmpty());
    QVERIFY(!o->panel.isOpen());
    QVERIFY(o->slotStore.searched(Slot::Icon1)); // the flag stays
    QVERIFY(!o->dir.exists("icon1.bmp"));        // nothing written
}

void tst_IconPanel::openFile() {
    const BmpFixture big = directBmp(32, 32, 24);
    o->dir.writeFile("chosen.bmp", big.bytes);
    o->panel.open(Slot::Icon2);
    o->panel.openFile(o->dir.path() + "chosen.bmp");
    QCOMPARE(o->slotStore.templateOf(Slot::Icon2).image(), big.expected);
    QVERIFY(!o->panel.isOpen());
    QVERIFY(!o->dir.exists("icon2.bmp")); // a file opened is not saved
    QVERIFY(!o->slotStore.searched(Slot::Icon2));
}

void tst_IconPanel::openFileCancelled() {
    o->slotStore.setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)));
    o->panel.open(Slot::Icon1);
    o->panel.openFile(QString());
    QVERIFY(!o->panel.isOpen());
    QCOMPARE(o->slotStore.templateOf(Slot::Icon1).image(), distinctPixels(16, 16));
}

// A file that is no bitmap raises its error and leaves the slot and the panel as they were.
void tst_IconPanel::openInvalidFile() {
    o->dir.writeFile("bad.bmp", "GIF89a not a bitmap");
    o->slotStore.setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)));
    o->panel.open(Slot::Icon1);
    QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, o->panel.openFile(o->dir.path() + "bad.bmp"));
    QVERIFY(o->panel.isOpen());
    QCOMPARE(o->slotStore.templateOf(Slot::Icon1).image(), distinctPixels(16, 16));
}

// The countdown starts when the pointer comes onto the toolbar; coming onto the toolbar again
// does not restart it; opening the panel and the pointer on the panel stop it.
void tst_IconPanel::autoHide() {
    QTimer& delay = o->panel.autoHideTimer();
    QCOMPARE(delay.interval(), 2000);
    QVERIFY(delay.isSingleShot());
    o->panel.toolbarEntered();
    QVERIFY(delay.isActive());
    const int left = delay.remainingTime();
    QTest::qWait(50);
    o->panel.toolbarEntered();
    QVERIFY(delay.remainingTime() < left); // still the first countdown
    o->panel.open(Slot::Icon1);
    QVERIFY(!delay.isActive()); // the countdown of the way to the button ends
    o->panel.toolbarEntered();  // back onto the toolbar
    QTRY_VERIFY_WITH_TIMEOUT(!o->panel.isOpen(), 4000);
    QVERIFY(!delay.isActive());

    o->panel.open(Slot::Icon1);
    o->panel.toolbarEntered();
    o->panel.panelEntered();
    QVERIFY(!delay.isActive());
    QVERIFY(o->panel.isOpen());
}

QTEST_MAIN(tst_IconPanel)
#include "tst_IconPanel.moc"
