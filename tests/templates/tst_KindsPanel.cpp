// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BmpFixtures.h"
#include "support/Owners.h"
#include "templates/IconPreview.h"
#include "templates/KindsPanel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray iconFile(int seed) {
    return Bitmap(distinctPixels(16, 16, seed)).encoded();
}

// A capture whose pixels all differ, for picks.
QImage pattern() {
    QImage image(819, 545, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x * 7 + y * 3) & 0xff));
    return image;
}

} // namespace

// The kinds panel on its owner: the rows it shows for what the program folder holds, where
// "Nieuw icoon" teaches the next kind, and what its boxes, buttons and radius fields do to the
// kinds, their files and the settings.
class tst_KindsPanel : public QObject {
    Q_OBJECT
private slots:
    void rowsOfTheFolder_data();
    void rowsOfTheFolder();
    void rowShowsTheTemplateEnlarged();
    void newKindGoesToTheFirstEmptySlot_data();
    void newKindGoesToTheFirstEmptySlot();
    void pickTeachesTheKindAndBringsThePanelBack();
    void pickTakenOverIsNotThePanels();
    void searchToggled();
    void removeKind();
    void unreadableKindIsShownAndKept();
    void radiusTyped_data();
    void radiusTyped();
    void openCloseToggle();

private:
    // The owners over a folder holding icon<n>.bmp for every number of `held` (unreadable
    // ones for those of `bad`), started up, with the panel.
    void start(const QList<int>& held, const QList<int>& bad = {}, const QByteArray& ini = {});
    QList<int> kindNumbers() const;

    std::unique_ptr<Owners> o;
    std::unique_ptr<KindsPanel> panel;
};

void tst_KindsPanel::start(const QList<int>& held, const QList<int>& bad, const QByteArray& ini) {
    panel.reset();
    o = std::make_unique<Owners>(ini);
    for (int number : held)
        o->dir.writeFile(Slot::kind(number).fileName(), iconFile(number));
    for (int number : bad)
        o->dir.writeFile(Slot::kind(number).fileName(), "not a bitmap");
    o->slotStore.startUp();
    panel = std::make_unique<KindsPanel>(o->slotStore, o->pick);
}

QList<int> tst_KindsPanel::kindNumbers() const {
    QList<int> numbers;
    for (const KindsPanel::Row& row : panel->rows())
        numbers << row.kind.number();
    return numbers;
}

void tst_KindsPanel::rowsOfTheFolder_data() {
    QTest::addColumn<QList<int>>("held");
    QTest::addColumn<QList<int>>("bad");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QStringList>("states");
    QTest::newRow("nothing taught: the three slots, empty")
        << QList<int>{} << QList<int>{} << QList<int>{1, 2, 3}
        << QStringList{"leeg", "leeg", "leeg"};
    QTest::newRow("slot 2 and kinds 4, 7")
        << QList<int>{2, 7, 4} << QList<int>{} << QList<int>{1, 2, 3, 4, 7}
        << QStringList{"leeg", "", "leeg", "", ""};
    QTest::newRow("an unreadable slot and kind")
        << QList<int>{1, 5} << QList<int>{3, 6} << QList<int>{1, 2, 3, 5, 6}
        << QStringList{"", "leeg", "onleesbaar", "", "onleesbaar"};
}

// One row per kind in the store's order, the three slots first; a new kind's rule radius.
void tst_KindsPanel::rowsOfTheFolder() {
    QFETCH(QList<int>, held);
    QFETCH(QList<int>, bad);
    QFETCH(QList<int>, kinds);
    QFETCH(QStringList, states);
    start(held, bad);
    QCOMPARE(kindNumbers(), kinds);
    const QList<KindsPanel::Row> rows = panel->rows();
    for (int i = 0; i < rows.size(); ++i) {
        const KindsPanel::Row& row = rows[i];
        QCOMPARE(row.title, QStringLiteral("Icoon %1").arg(kinds[i]));
        QCOMPARE(row.state, states[i]);
        QCOMPARE(row.unreadable, bad.contains(kinds[i]));
        QCOMPARE(row.empty, !held.contains(kinds[i]));
        QCOMPARE(row.removable, held.contains(kinds[i]));
        QCOMPARE(row.radius, QStringLiteral("161 m"));
        // Slot 1 is searched by default, a further kind unless its key says otherwise.
        QCOMPARE(row.searched, kinds[i] == 1 || kinds[i] > 3);
    }
}

void tst_KindsPanel::rowShowsTheTemplateEnlarged() {
    start({4});
    const KindsPanel::Row row = panel->row(Slot::kind(4));
    QCOMPARE(row.preview.size(), QSize(KindPreviewSize, KindPreviewSize));
    const QImage icon = distinctPixels(16, 16, 4);
    const int block = KindPreviewSize / 16;
    for (int y = 0; y < KindPreviewSize; ++y)
        for (int x = 0; x < KindPreviewSize; ++x)
            if (row.preview.pixel(x, y) != icon.pixel(x / block, y / block))
                QFAIL(qPrintable(QStringLiteral("preview pixel %1, %2").arg(x).arg(y)));
    QCOMPARE(panel->row(Slot::Icon2).preview.pixel(20, 20), qRgb(255, 255, 255));
}

void tst_KindsPanel::newKindGoesToTheFirstEmptySlot_data() {
    QTest::addColumn<QList<int>>("held");
    QTest::addColumn<int>("next");
    QTest::newRow("nothing taught") << QList<int>{} << 1;
    QTest::newRow("slot 1 held") << QList<int>{1} << 2;
    QTest::newRow("slot 2 empty between") << QList<int>{1, 3} << 2;
    QTest::newRow("three slots held") << QList<int>{1, 2, 3} << 4;
    QTest::newRow("then 5") << QList<int>{1, 2, 3, 4} << 5;
    QTest::newRow("a gap at 5") << QList<int>{1, 2, 3, 4, 6} << 5;
    QTest::newRow("a kind beyond, slot empty") << QList<int>{2, 3, 9} << 1;
}

// "Nieuw icoon" starts the pick for the next kind and gives the view room.
void tst_KindsPanel::newKindGoesToTheFirstEmptySlot() {
    QFETCH(QList<int>, held);
    QFETCH(int, next);
    start(held);
    QSignalSpy closed(panel.get(), &KindsPanel::closed);
    panel->open();
    panel->newIcon();
    QVERIFY(o->pick.running());
    QCOMPARE(o->pick.slot(), Slot::kind(next));
    QVERIFY(!panel->isOpen());
    QCOMPARE(closed.size(), 1);
}

// The click that commits the pick teaches the kind: searched (also a slot whose flag was
// off), its files written, and the panel back with its row, for the next kind.
void tst_KindsPanel::pickTeachesTheKindAndBringsThePanelBack() {
    start({1, 2, 3}, {}, "[settings]\r\nicon1=1\r\nicon2=0\r\nicon3=0\r\n");
    o->image.setGrab(pattern());
    QSignalSpy searchChanged(panel.get(), &KindsPanel::searchChanged);
    QSignalSpy opened(panel.get(), &KindsPanel::opened);
    for (const int kind : {4, 5}) {
        panel->open();
        panel->newIcon();
        o->pick.follow(100 + kind, 50);
        QVERIFY(o->pick.commit());
        QTRY_VERIFY(panel->isOpen());
        QCOMPARE(kindNumbers().last(), kind);
        QVERIFY(o->slotStore.searched(Slot::kind(kind)));
        QVERIFY(o->dir.exists(Slot::kind(kind).fileName()));
        QVERIFY(o->dir.readIni().contains(QStringLiteral("icon%1=1\r\n").arg(kind).toLatin1()));
    }
    QCOMPARE(searchChanged.size(), 2);
    QCOMPARE(opened.size(), 4);

    // Slot 2 emptied, taught again through the panel: its flag was off and is on now.
    panel->removeKind(Slot::Icon2);
    panel->newIcon();
    QCOMPARE(o->pick.slot(), Slot::Icon2);
    o->pick.follow(300, 200);
    QVERIFY(o->pick.commit());
    QTRY_VERIFY(panel->isOpen());
    QVERIFY(o->slotStore.searched(Slot::Icon2));
    QVERIFY(o->dir.readIni().contains("icon2=1\r\n"));
}

// A pick another panel started over the panel's is that panel's: its end brings nothing back.
void tst_KindsPanel::pickTakenOverIsNotThePanels() {
    start({1});
    o->image.setGrab(pattern());
    panel->newIcon();
    o->panel.open(Slot::Icon3);
    o->panel.makeIcon();
    o->pick.follow(100, 50);
    QVERIFY(o->pick.commit());
    QCoreApplication::processEvents();
    QVERIFY(!panel->isOpen());
    QVERIFY(o->slotStore.templateOf(Slot::Icon2).isEmpty());
    QVERIFY(!o->slotStore.templateOf(Slot::Icon3).isEmpty());
}

void tst_KindsPanel::searchToggled() {
    start({1, 2, 4});
    QSignalSpy searchChanged(panel.get(), &KindsPanel::searchChanged);
    QSignalSpy rows(panel.get(), &KindsPanel::rowsChanged);
    panel->searchToggled(Slot::Icon2, true);
    QVERIFY(o->slotStore.searched(Slot::Icon2));
    QVERIFY(o->dir.readIni().contains("icon1=1\r\nicon2=1\r\nicon3=0\r\n"));
    panel->searchToggled(Slot::kind(4), false);
    QVERIFY(!o->slotStore.searched(Slot::kind(4)));
    QVERIFY(o->dir.readIni().contains("icon4=0\r\n"));
    QVERIFY(!panel->row(Slot::kind(4)).searched);
    QCOMPARE(searchChanged.size(), 2);
    QVERIFY(rows.size() >= 2);

    // A box set as it is changes nothing; a kind not held neither.
    panel->searchToggled(Slot::kind(4), false);
    panel->searchToggled(Slot::kind(8), true);
    QCOMPARE(searchChanged.size(), 2);
    QVERIFY(!o->slotStore.holds(Slot::kind(8)));
}

// "Wis icoon" removes for good: a further kind's files go, a slot's file holds nothing.
void tst_KindsPanel::removeKind() {
    start({1, 2, 4, 5});
    o->dir.writeFile(Slot::kind(4).wholeFileName(), Bitmap(distinctPixels(32, 32, 4)).encoded());
    QSignalSpy searchChanged(panel.get(), &KindsPanel::searchChanged);
    panel->removeKind(Slot::kind(4));
    QCOMPARE(kindNumbers(), QList<int>({1, 2, 3, 5}));
    QVERIFY(!o->dir.exists("icon4.bmp"));
    QVERIFY(!o->dir.exists("icon4-heel.bmp"));
    QVERIFY(o->dir.exists("icon5.bmp"));

    panel->removeKind(Slot::Icon1);
    QCOMPARE(kindNumbers(), QList<int>({1, 2, 3, 5}));
    QVERIFY(panel->row(Slot::Icon1).empty);
    QCOMPARE(o->dir.readFile("icon1.bmp").size(), 0);
    QCOMPARE(o->dir.readFile("icon2.bmp"), iconFile(2));
    QCOMPARE(searchChanged.size(), 2);

    // An empty slot has nothing to remove.
    panel->removeKind(Slot::Icon3);
    QCOMPARE(searchChanged.size(), 2);
    QVERIFY(panel->row(Slot::Icon3).empty);

    // A restart finds what was left.
    SlotStore again(o->settings);
    again.startUp();
    QCOMPARE(again.kinds(), QList<Slot>({Slot::Icon1, Slot::Icon2, Slot::Icon3, Slot::kind(5)}));
    QVERIFY(again.templateOf(Slot::Icon1).isEmpty());
}

// A kind whose file could not be read is shown, marked, and its file is never written over
// or removed: not by its own row, not by another's save.
void tst_KindsPanel::unreadableKindIsShownAndKept() {
    start({1, 4}, {2, 5});
    for (const Slot kind : {Slot::Icon2, Slot::kind(5)}) {
        const KindsPanel::Row row = panel->row(kind);
        QVERIFY(row.unreadable);
        QCOMPARE(row.state, QStringLiteral("onleesbaar"));
        QVERIFY(row.hint.contains(kind.fileName()));
        QVERIFY(!row.removable);
        panel->removeKind(kind);
        QVERIFY(o->slotStore.holds(kind));
    }
    panel->removeKind(Slot::kind(4)); // saves
    QCOMPARE(o->dir.readFile("icon2.bmp"), QByteArray("not a bitmap"));
    QCOMPARE(o->dir.readFile("icon5.bmp"), QByteArray("not a bitmap"));
    QVERIFY(panel->row(Slot::kind(5)).unreadable);
}

void tst_KindsPanel::radiusTyped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("meters"); // 0: refused
    QTest::addColumn<QString>("shown");
    QTest::newRow("metres, bare") << "250" << 250 << "250 m";
    QTest::newRow("metres with unit") << "161 m" << 161 << "161 m";
    QTest::newRow("km, comma") << "3,2 km" << 3200 << "3,2 km";
    QTest::newRow("km, point") << "3.2 km" << 3200 << "3,2 km";
    QTest::newRow("km, no blank, capitals") << "3.2KM" << 3200 << "3,2 km";
    QTest::newRow("miles") << "2 mi" << 3219 << "3,2 km";
    QTest::newRow("feet, rounded") << "500 ft" << 152 << "152 m";
    QTest::newRow("blanks around") << "  75 " << 75 << "75 m";
    QTest::newRow("smallest") << "1" << 1 << "1 m";
    QTest::newRow("largest") << "100 km" << 100000 << "100 km";
    QTest::newRow("empty") << "" << 0 << "";
    QTest::newRow("words") << "ver weg" << 0 << "";
    QTest::newRow("zero") << "0" << 0 << "";
    QTest::newRow("negative") << "-5 m" << 0 << "";
    QTest::newRow("two separators") << "3,2,1 km" << 0 << "";
    QTest::newRow("unknown unit") << "2 mijl" << 0 << "";
    QTest::newRow("too large") << "101 km" << 0 << "";
    QTest::newRow("under a metre") << "0,4 m" << 0 << "";
}

// A distance typed becomes the kind's radius (its key written, the view due again); anything
// else is refused with a reason, and the kind keeps its radius.
void tst_KindsPanel::radiusTyped() {
    QFETCH(QString, text);
    QFETCH(int, meters);
    QFETCH(QString, shown);
    start({4});
    o->slotStore.setRadius(Slot::kind(4), 400);
    QSignalSpy searchChanged(panel.get(), &KindsPanel::searchChanged);
    QSignalSpy refused(panel.get(), &KindsPanel::radiusRefused);
    QSignalSpy rows(panel.get(), &KindsPanel::rowsChanged);
    const bool taken = panel->radiusEdited(Slot::kind(4), text);
    QCOMPARE(taken, meters != 0);
    QCOMPARE(parseRadiusMeters(text).value_or(0), meters);
    QCOMPARE(refused.size(), 1);
    QVERIFY(!rows.isEmpty());
    if (meters) {
        QCOMPARE(refused.first().at(0).toString(), QString());
        QCOMPARE(o->slotStore.radiusOf(Slot::kind(4)), meters);
        QCOMPARE(panel->row(Slot::kind(4)).radius, shown);
        QVERIFY(o->dir.readIni().contains(QStringLiteral("radius4=%1\r\n").arg(meters).toLatin1()));
        QCOMPARE(searchChanged.size(), 1);
    } else {
        const QString reason = refused.first().at(0).toString();
        QVERIFY(reason.startsWith("Icoon 4: "));
        QCOMPARE(o->slotStore.radiusOf(Slot::kind(4)), 400);
        QCOMPARE(panel->row(Slot::kind(4)).radius, QStringLiteral("400 m"));
        QCOMPARE(searchChanged.size(), 0);
    }
}

void tst_KindsPanel::openCloseToggle() {
    start({});
    QSignalSpy opened(panel.get(), &KindsPanel::opened);
    QSignalSpy closed(panel.get(), &KindsPanel::closed);
    QSignalSpy rows(panel.get(), &KindsPanel::rowsChanged);
    panel->toggle();
    QVERIFY(panel->isOpen());
    QCOMPARE(rows.size(), 1); // the rows before the panel shows
    panel->toggle();
    QVERIFY(!panel->isOpen());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(closed.size(), 1);
    // The same radius typed again: nothing to scan, the text shown as the program writes it.
    QSignalSpy searchChanged(panel.get(), &KindsPanel::searchChanged);
    QVERIFY(panel->radiusEdited(Slot::Icon1, "0,161 km"));
    QCOMPARE(searchChanged.size(), 0);
}

QTEST_MAIN(tst_KindsPanel)
#include "tst_KindsPanel.moc"
