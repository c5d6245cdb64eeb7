// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Exceptions.h"
#include "support/BmpFixtures.h"
#include "support/Owners.h"
#include "support/PosixFiles.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

// The template slots and their files, on the slot store alone.
class tst_SlotStore : public QObject {
    Q_OBJECT
private slots:
    void startupReadsTemplateFiles();
    void saveWritesAllFourAsHeld();
    void startupTriesEveryFile();
    void failuresTextNamesEveryFile();
    void filesNotReadAreNeverWritten();
    void oneSlotsFaultLeavesTheOthersSaved_data();
    void oneSlotsFaultLeavesTheOthersSaved();
    void wholeIconsGoWithTheirTemplates();
    void unreadableWholeIconsAreKept_data();
    void unreadableWholeIconsAreKept();
    void pairSavedAsOne_data();
    void pairSavedAsOne();
    void furtherKindsFoundByTheirFiles();
    void newKindFillsTheSlotsFirst();
    void removedKindsFilesGo();
    void unreadableKindStaysUntilTaught();
    void radiusRead_data();
    void radiusRead();
    void radiusWrittenOnlyWhenSet();
};

namespace {

// A template and the whole icon a pick cuts with it at ratio 2: the template is the middle.
struct Pair {
    Bitmap icon;
    QImage whole;
};

Pair taughtPair(int seed) {
    const QImage whole = distinctPixels(32, 32, seed);
    return {Bitmap(whole.copy(8, 8, 16, 16)), whole};
}

// What a kill does to a save: it ends there.
struct Killed {};

} // namespace

void tst_SlotStore::startupReadsTemplateFiles() {
    Owners o;
    const BmpFixture rle = paletteBmp(16, 16, 8, true);
    const BmpFixture big = directBmp(32, 32, 24);
    o.dir.writeFile("icon1.bmp", rle.bytes);
    o.dir.writeFile("icon2.bmp", big.bytes);
    o.dir.writeFile("icon3.bmp", QByteArray());
    QSignalSpy changed(&o.slotStore, &SlotStore::templateChanged);
    QSignalSpy flagsShown(&o.slotStore, &SlotStore::flagsShown);
    o.slotStore.startUp();

    const SlotStore& store = o.slotStore;
    QCOMPARE(store.templateOf(Slot::Icon1).image(), rle.expected);
    QCOMPARE(store.templateOf(Slot::Icon2).width(), 32);
    QCOMPARE(store.templateOf(Slot::Icon2).image(), big.expected);
    QVERIFY(store.templateOf(Slot::Icon3).isEmpty());
    QVERIFY(store.templateOf(Slot::Zoom).isEmpty());
    QCOMPARE(store.templateOf(Slot::Icon3).pixel(0, 0), InvalidColor);
    QCOMPARE(store.templateOf(Slot::Icon1).pixel(16, 0), InvalidColor);
    // Told: the three icon slots emptied, then the three files that exist read.
    QCOMPARE(flagsShown.size(), 1);
    QList<Slot> told;
    for (const QList<QVariant>& args : changed)
        told << args.at(0).value<Slot>();
    QCOMPARE(told, QList<Slot>({Slot::Icon1, Slot::Icon2, Slot::Icon3, Slot::Icon1, Slot::Icon2,
                                Slot::Icon3}));
    // The flags were read with their defaults and written back.
    QVERIFY(store.searched(Slot::Icon1));
    QVERIFY(!store.searched(Slot::Icon2));
    QVERIFY(o.dir.readIni().contains("icon1=1\r\nicon2=0\r\nicon3=0\r\nautozoom=0\r\n"));
}

void tst_SlotStore::saveWritesAllFourAsHeld() {
    Owners o;
    const BmpFixture rle = paletteBmp(16, 16, 8, true);
    const BmpFixture big = directBmp(32, 32, 24);
    o.dir.writeFile("icon1.bmp", rle.bytes);
    o.dir.writeFile("icon2.bmp", big.bytes);
    o.slotStore.startUp();
    o.slotStore.setTemplate(Slot::Icon3, Bitmap(distinctPixels(16, 16)));

    o.slotStore.save();

    QCOMPARE(o.dir.readFile("icon1.bmp"), rle.bytes); // run-length coding kept byte for byte
    QCOMPARE(o.dir.readFile("icon2.bmp"), big.bytes);
    QCOMPARE(o.dir.readFile("icon3.bmp").size(), 1078);
    QVERIFY(o.dir.exists("zoom.bmp"));
    QCOMPARE(o.dir.readFile("zoom.bmp").size(), 0);

    SlotStore again(o.settings); // as after a restart
    again.startUp();
    QCOMPARE(again.templateOf(Slot::Icon3).image(), distinctPixels(16, 16));
    QVERIFY(again.templateOf(Slot::Zoom).isEmpty());
}

// A file that cannot be read leaves its slot empty and unwritable; the files after it are
// still read.
void tst_SlotStore::startupTriesEveryFile() {
    Owners o;
    o.dir.writeFile("icon1.bmp", "this is no bitmap at all");
    o.dir.writeFile("icon2.bmp", directBmp(16, 16, 24).bytes);
    QVERIFY(QDir(o.dir.path()).mkdir("icon3.bmp"));
    o.dir.writeFile("zoom.bmp", directBmp(16, 16, 32).bytes);
    const QList<TemplateLoadFailure> failures = o.slotStore.startUp();

    QCOMPARE(failures.size(), 2);
    QCOMPARE(failures[0].file, o.dir.path() + "icon1.bmp");
    QCOMPARE(failures[0].message, QStringLiteral("Bitmap image is not valid"));
    QCOMPARE(failures[1].file, o.dir.path() + "icon3.bmp");
    QVERIFY(failures[1].message.startsWith("Cannot open file"));
    QVERIFY(o.slotStore.templateOf(Slot::Icon1).isEmpty());
    QCOMPARE(o.slotStore.templateOf(Slot::Icon2).width(), 16);
    QVERIFY(o.slotStore.templateOf(Slot::Icon3).isEmpty());
    QCOMPARE(o.slotStore.templateOf(Slot::Zoom).width(), 16);
    QVERIFY(!o.slotStore.mayWrite(Slot::Icon1));
    QVERIFY(o.slotStore.mayWrite(Slot::Icon2));
    QVERIFY(!o.slotStore.mayWrite(Slot::Icon3));
    QVERIFY(o.slotStore.mayWrite(Slot::Zoom));
    QVERIFY(o.slotStore.searched(Slot::Icon1));
}

void tst_SlotStore::failuresTextNamesEveryFile() {
    const QString bad = QDir::toNativeSeparators("/app/icon1.bmp");
    const QString dir = QDir::toNativeSeparators("/app/zoom.bmp");
    const QString opened = QStringLiteral("Cannot open file \"%1\". Is a directory").arg(dir);
    QCOMPARE(templateLoadFailuresText({{"/app/icon1.bmp", "Bitmap image is not valid"}}),
             QStringLiteral("Bitmap image is not valid.\n\"%1\"").arg(bad));
    // A text that names its file already is kept as it is.
    QCOMPARE(templateLoadFailuresText(
                 {{"/app/icon1.bmp", "Bitmap image is not valid"}, {"/app/zoom.bmp", opened}}),
             QStringLiteral("Bitmap image is not valid.\n\"%1\"\n\n%2.").arg(bad, opened));
}

// Files start-up could not read keep their bytes through every later save; the files it read
// are written back as they were, and a slot the user fills is written.
void tst_SlotStore::filesNotReadAreNeverWritten() {
    Owners o;
    const QByteArray bad("this is no bitmap at all");
    const QByteArray icon2 = directBmp(16, 16, 24).bytes;
    const QByteArray icon3 = paletteBmp(16, 16, 8, true).bytes;
    const QByteArray zoom = directBmp(16, 16, 32).bytes;
    o.dir.writeFile("icon1.bmp", bad);
    o.dir.writeFile("icon2.bmp", icon2);
    o.dir.writeFile("icon3.bmp", icon3);
    o.dir.writeFile("zoom.bmp", zoom);
    QCOMPARE(o.slotStore.startUp().size(), 1);

    o.slotStore.save();
    QCOMPARE(o.dir.readFile("icon1.bmp"), bad);
    QCOMPARE(o.dir.readFile("icon2.bmp"), icon2);
    QCOMPARE(o.dir.readFile("icon3.bmp"), icon3);
    QCOMPARE(o.dir.readFile("zoom.bmp"), zoom);

    o.slotStore.setTemplate(Slot::Icon2, Bitmap(distinctPixels(16, 16))); // as a pick does
    o.slotStore.save();
    QCOMPARE(o.dir.readFile("icon2.bmp").size(), 1078);
    QCOMPARE(o.dir.readFile("icon1.bmp"), bad);
    QCOMPARE(o.dir.readFile("icon3.bmp"), icon3);
    QCOMPARE(o.dir.readFile("zoom.bmp"), zoom);
}

void tst_SlotStore::oneSlotsFaultLeavesTheOthersSaved_data() {
    QTest::addColumn<QString>("badFile");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("atStart"); // there before start-up, which reports it
    QTest::newRow("a template that is a folder") << "icon2.bmp"
                                                 << "folder" << false;
    QTest::newRow("a template that links to nothing") << "icon1.bmp"
                                                      << "dangling" << true;
    QTest::newRow("a template that is a loop of links") << "icon1.bmp"
                                                        << "loop" << true;
    QTest::newRow("a whole icon that is a folder") << "icon1-heel.bmp"
                                                   << "folder" << false;
}

// Every slot is saved on its own: the one whose file cannot be written keeps its old files
// and is named, the others reach the disk.
void tst_SlotStore::oneSlotsFaultLeavesTheOthersSaved() {
    QFETCH(QString, badFile);
    QFETCH(QString, kind);
    QFETCH(bool, atStart);
    Owners o;
    const QString bad = o.dir.path() + badFile;
    const auto make = [&] {
        if (kind == QLatin1String("loop") && !hasPosixFiles())
            return QStringLiteral("no symbolic links here");
        if (kind == QLatin1String("loop"))
            return QFile::link(bad, bad) ? QString() : QStringLiteral("the link could not be made");
        return makeSpecialFile(kind, bad, 0);
    };
    if (atStart) {
        const QString skip = make();
        if (!skip.isNull())
            QSKIP(qPrintable(skip));
    }
    const QList<TemplateLoadFailure> failures = o.slotStore.startUp();
    QCOMPARE(failures.size(), atStart ? 1 : 0);
    if (atStart) {
        QCOMPARE(failures[0].file, bad);
        QVERIFY2(failures[0].message.contains("link"), qPrintable(failures[0].message));
        QVERIFY(!o.slotStore.mayWrite(Slot::Icon1));
    } else {
        QCOMPARE(make(), QString());
    }
    for (Slot slot : IconSlots)
        o.slotStore.setTemplate(slot, Bitmap(distinctPixels(16, 16, slot.number())));

    try {
        o.slotStore.save();
        QFAIL("no error raised");
    } catch (const EFileError& e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(bad)), qPrintable(e.message()));
    }
    const QString badSlotFile = badFile.left(5) + QStringLiteral(".bmp");
    for (const char* name : {"icon1.bmp", "icon2.bmp", "icon3.bmp"}) {
        if (badSlotFile != QLatin1String(name))
            QCOMPARE(o.dir.readFile(name).size(), 1078);
    }
    QVERIFY(o.dir.exists("zoom.bmp"));
    const QFileInfo left(bad);
    QVERIFY(kind == QLatin1String("folder") ? left.isDir() : left.isSymLink());
    if (badFile != badSlotFile) // both files of the slot stay as they were
        QVERIFY(!o.dir.exists(badSlotFile));
}

// A whole icon is written beside its template and read back with it; a template given without
// one, or cleared, takes the old file away; a whole icon that was not cut with its template is
// not kept.
void tst_SlotStore::wholeIconsGoWithTheirTemplates() {
    Owners o;
    o.slotStore.startUp();
    const Pair first = taughtPair(1);
    const Pair second = taughtPair(2);
    o.slotStore.setTemplate(Slot::Icon1, first.icon, first.whole);
    o.slotStore.setTemplate(Slot::Icon2, second.icon, second.whole);
    o.slotStore.setTemplate(Slot::Icon3, second.icon, first.whole); // not taught together
    o.slotStore.setTemplate(Slot::Zoom, Bitmap(), first.whole);     // no template: no whole icon
    QVERIFY(o.slotStore.wholeIconOf(Slot::Icon3).isNull());
    QVERIFY(o.slotStore.wholeIconOf(Slot::Zoom).isNull());
    o.slotStore.save();
    QVERIFY(o.dir.exists("icon1-heel.bmp"));
    QVERIFY(o.dir.exists("icon2-heel.bmp"));
    QVERIFY(!o.dir.exists("icon3-heel.bmp"));
    QVERIFY(!o.dir.exists("zoom-heel.bmp"));

    SlotStore again(o.settings);
    QVERIFY(again.startUp().isEmpty());
    QCOMPARE(again.wholeIconOf(Slot::Icon1), first.whole);
    again.setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16))); // read from a file, say
    again.clearTemplate(Slot::Icon2);
    again.save();
    QVERIFY(!o.dir.exists("icon1-heel.bmp"));
    QVERIFY(!o.dir.exists("icon2-heel.bmp"));
}

void tst_SlotStore::unreadableWholeIconsAreKept_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes"); // for the kind "file"
    const QByteArray bmp = Bitmap(distinctPixels(32, 32)).encoded();
    QTest::newRow("no bitmap") << "file" << QByteArray("no bitmap");
    QTest::newRow("cut short") << "file" << bmp.left(bmp.size() - 100);
    QTest::newRow("not a square") << "file" << directBmp(48, 32, 24).bytes;
    QTest::newRow("a ratio never used") << "file" << Bitmap(distinctPixels(144, 144)).encoded();
    QTest::newRow("a template's size") << "file" << Bitmap(distinctPixels(16, 16)).encoded();
    QTest::newRow("over 16 MiB") << "over" << QByteArray();
    QTest::newRow("a pipe") << "fifo" << QByteArray();
    QTest::newRow("no permission to read") << "mode000" << bmp;
}

// A whole icon start-up cannot use is named with the slot's template, which serves alone; the
// file stays as it is through every save until its slot is taught again.
void tst_SlotStore::unreadableWholeIconsAreKept() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    Owners o;
    const QString whole = o.dir.path() + "icon1-heel.bmp";
    const Bitmap icon(distinctPixels(16, 16, 5));
    o.dir.writeFile("icon1.bmp", icon.encoded());
    if (kind == QLatin1String("file") || kind == QLatin1String("mode000")) {
        o.dir.writeFile("icon1-heel.bmp", bytes);
    } else {
        const QString skip = makeSpecialFile(kind, whole, Bitmap::MaxFileBytes, bytes);
        if (!skip.isNull())
            QSKIP(qPrintable(skip));
    }
    if (kind == QLatin1String("mode000")) {
        QFile::setPermissions(whole, QFileDevice::Permissions());
        if (QFileInfo(whole).isReadable())
            QSKIP("the test runs with rights to read every file");
    }
    const QList<TemplateLoadFailure> failures = o.slotStore.startUp();
    QFile::setPermissions(whole, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures[0].file, whole);
    QVERIFY2(failures[0].message.contains("\"icon1.bmp\" is used without it"),
             qPrintable(failures[0].message));
    QCOMPARE(o.slotStore.templateOf(Slot::Icon1).image(), icon.image());
    QVERIFY(o.slotStore.wholeIconOf(Slot::Icon1).isNull());

    const QFileInfo before(whole);
    o.slotStore.setTemplate(Slot::Icon2, Bitmap(distinctPixels(16, 16))); // another slot taught
    o.slotStore.save();
    const QFileInfo after(whole);
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
    if (!bytes.isEmpty() && kind == QLatin1String("file"))
        QCOMPARE(o.dir.readFile("icon1-heel.bmp"), bytes);

    const Pair taught = taughtPair(3);
    o.slotStore.setTemplate(Slot::Icon1, taught.icon, taught.whole); // taught again
    o.slotStore.save();
    QCOMPARE(o.dir.readFile("icon1-heel.bmp"), Bitmap(taught.whole).encoded());
}

void tst_SlotStore::pairSavedAsOne_data() {
    QTest::addColumn<QString>("cut");      // where the save ends
    QTest::addColumn<bool>("newWhole");    // the new template comes with a whole icon
    QTest::addColumn<bool>("templateNew"); // after the restart
    QTest::addColumn<bool>("wholeNew");
    QTest::newRow("killed after the template") << "icon1.bmp" << true << true << false;
    QTest::newRow("killed after the whole icon") << "icon1-heel.bmp" << true << true << true;
    QTest::newRow("killed before the old whole icon went") << "icon1.bmp" << false << true << false;
    QTest::newRow("disk full at the whole icon") << "full" << true << false << false;
}

// After any end of a save, a slot's template and whole icon are both old or both new, or the
// next start tells that the whole icon does not belong, uses the template alone and lets the
// next save take the old whole icon away.
void tst_SlotStore::pairSavedAsOne() {
    QFETCH(QString, cut);
    QFETCH(bool, newWhole);
    QFETCH(bool, templateNew);
    QFETCH(bool, wholeNew);
    if (cut == QLatin1String("full") && !FileSizeLimit::supported())
        QSKIP("no file size limit here");
    Owners o;
    o.slotStore.startUp();
    const Pair old = taughtPair(1);
    o.slotStore.setTemplate(Slot::Icon1, old.icon, old.whole);
    o.slotStore.save();
    const QByteArray oldIconBytes = o.dir.readFile("icon1.bmp");
    const QByteArray oldWholeBytes = o.dir.readFile("icon1-heel.bmp");

    const Pair taught = taughtPair(2);
    o.slotStore.setTemplate(Slot::Icon1, taught.icon, newWhole ? taught.whole : QImage());
    if (cut == QLatin1String("full")) {
        // The template (1078 bytes) fits, the whole icon (4150 bytes) does not.
        const FileSizeLimit limit(2000);
        QVERIFY_THROWS_EXCEPTION(EFileError, o.slotStore.save());
    } else {
        o.slotStore.setFilePlacedHook([&](const QString& file) {
            if (file == o.dir.path() + cut)
                throw Killed();
        });
        QVERIFY_THROWS_EXCEPTION(Killed, o.slotStore.save());
    }
    if (!templateNew)
        QCOMPARE(o.dir.readFile("icon1.bmp"), oldIconBytes);
    if (!wholeNew && newWhole)
        QCOMPARE(o.dir.readFile("icon1-heel.bmp"), oldWholeBytes);

    SlotStore restarted(o.settings);
    const QList<TemplateLoadFailure> failures = restarted.startUp();
    const Pair& icon = templateNew ? taught : old;
    QCOMPARE(restarted.templateOf(Slot::Icon1).image(), icon.icon.image());
    const bool together = templateNew == wholeNew;
    QCOMPARE(restarted.wholeIconOf(Slot::Icon1), together ? icon.whole : QImage());
    QCOMPARE(failures.size(), together ? 0 : 1);
    if (together)
        return;
    QCOMPARE(failures[0].file, o.dir.path() + "icon1-heel.bmp");
    QVERIFY2(failures[0].message.contains("not taught with"), qPrintable(failures[0].message));
    restarted.save();
    QVERIFY(!o.dir.exists("icon1-heel.bmp"));
}

// Further kinds are the icon<n>.bmp files from 4 up, in their numbers' order whatever the gaps;
// a missing flag key means searched, and only "1" is on.
void tst_SlotStore::furtherKindsFoundByTheirFiles() {
    Owners o;
    o.dir.writeFile("icon12.bmp", directBmp(16, 16, 24).bytes);
    o.dir.writeFile("icon4.bmp", directBmp(16, 16, 24).bytes);
    o.dir.writeFile("icon5-heel.bmp", directBmp(32, 32, 24).bytes); // a whole icon alone
    o.dir.writeFile("icon04.bmp", directBmp(16, 16, 24).bytes);     // no kind's name
    o.dir.writeFile("icon7.bmp.Ab12Cd", QByteArray());              // a write's leftover
    o.dir.writeIni("[settings]\r\nicon12=yes\r\n");
    QSignalSpy kindsChanged(&o.slotStore, &SlotStore::kindsChanged);
    QVERIFY(o.slotStore.startUp().isEmpty());

    QCOMPARE(o.slotStore.kinds(),
             QList<Slot>({Slot::Icon1, Slot::Icon2, Slot::Icon3, Slot::kind(4), Slot::kind(12)}));
    QVERIFY(!kindsChanged.isEmpty());
    QCOMPARE(o.slotStore.templateOf(Slot::kind(4)).width(), 16);
    QVERIFY(o.slotStore.searched(Slot::kind(4)));
    QVERIFY(!o.slotStore.searched(Slot::kind(12)));
    QVERIFY(!o.slotStore.holds(Slot::kind(5)));
    QVERIFY(!o.slotStore.searched(Slot::kind(5)));
    // The flags as read are written back.
    QVERIFY(o.dir.readIni().contains("icon4=1"));
    QVERIFY(o.dir.readIni().contains("icon12=0"));
    QVERIFY(SlotStore::fileNames(o.dir.path()).contains("icon7.bmp"));
}

// "Nieuw icoon" fills the first empty icon slot, then the lowest free number from 4; a slot
// whose file could not be read is not one to fill.
void tst_SlotStore::newKindFillsTheSlotsFirst() {
    Owners o;
    o.dir.writeFile("icon1.bmp", "this is no bitmap at all");
    o.dir.writeFile("icon2.bmp", directBmp(16, 16, 24).bytes);
    o.dir.writeFile("icon5.bmp", directBmp(16, 16, 24).bytes);
    o.slotStore.startUp();
    QCOMPARE(o.slotStore.newKind(), Slot::Icon3);
    o.slotStore.setTemplate(o.slotStore.newKind(), Bitmap(distinctPixels(16, 16, 1)));
    QCOMPARE(o.slotStore.newKind(), Slot::kind(4));
    QSignalSpy kindsChanged(&o.slotStore, &SlotStore::kindsChanged);
    o.slotStore.setTemplate(Slot::kind(4), Bitmap(distinctPixels(16, 16, 2)));
    QCOMPARE(kindsChanged.size(), 1);
    QVERIFY(o.slotStore.searched(Slot::kind(4)));
    QCOMPARE(o.slotStore.newKind(), Slot::kind(6));
    o.slotStore.save();
    QCOMPARE(o.dir.readFile("icon4.bmp").size(), 1078);
    QCOMPARE(o.dir.readFile("icon1.bmp"), QByteArray("this is no bitmap at all"));
}

// Removing a further kind takes it out at once and its two files at the next save; an icon
// slot is emptied instead. Teaching the number again starts at the rule's radius.
void tst_SlotStore::removedKindsFilesGo() {
    Owners o;
    o.slotStore.startUp();
    const Pair pair = taughtPair(3);
    o.slotStore.setTemplate(Slot::kind(4), pair.icon, pair.whole);
    o.slotStore.setRadius(Slot::kind(4), 3200);
    o.slotStore.save();
    QVERIFY(o.dir.exists("icon4.bmp"));
    QVERIFY(o.dir.exists("icon4-heel.bmp"));

    o.slotStore.clearTemplate(Slot::kind(4));
    o.slotStore.clearTemplate(Slot::Icon1);
    QVERIFY(!o.slotStore.holds(Slot::kind(4)));
    QVERIFY(o.slotStore.holds(Slot::Icon1));
    QVERIFY(o.dir.exists("icon4.bmp")); // until the save
    o.slotStore.save();
    QVERIFY(!o.dir.exists("icon4.bmp"));
    QVERIFY(!o.dir.exists("icon4-heel.bmp"));
    QCOMPARE(o.dir.readFile("icon1.bmp").size(), 0);

    o.slotStore.setTemplate(Slot::kind(4), Bitmap(distinctPixels(16, 16)));
    QCOMPARE(o.slotStore.radiusOf(Slot::kind(4)), SlotStore::DefaultRadiusMeters);
    SlotStore again(o.settings);
    again.startUp();
    QCOMPARE(again.radiusOf(Slot::kind(4)), SlotStore::DefaultRadiusMeters);
}

// A further kind whose file cannot be read is held, empty and marked, and its file is kept
// through saves until the kind is taught again.
void tst_SlotStore::unreadableKindStaysUntilTaught() {
    Owners o;
    const QByteArray bad("this is no bitmap at all");
    o.dir.writeFile("icon9.bmp", bad);
    const QList<TemplateLoadFailure> failures = o.slotStore.startUp();
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures[0].file, o.dir.path() + "icon9.bmp");
    QVERIFY(o.slotStore.holds(Slot::kind(9)));
    QVERIFY(o.slotStore.unreadable(Slot::kind(9)));
    QVERIFY(o.slotStore.templateOf(Slot::kind(9)).isEmpty());
    o.slotStore.save();
    QCOMPARE(o.dir.readFile("icon9.bmp"), bad);
    o.slotStore.setTemplate(Slot::kind(9), Bitmap(distinctPixels(16, 16)));
    QVERIFY(!o.slotStore.unreadable(Slot::kind(9)));
    o.slotStore.save();
    QCOMPARE(o.dir.readFile("icon9.bmp").size(), 1078);
}

void tst_SlotStore::radiusRead_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("meters");
    QTest::newRow("missing") << QByteArray() << 161;
    QTest::newRow("set") << QByteArray("radius2=3200\r\n") << 3200;
    QTest::newRow("blanks before") << QByteArray("radius2= 500\r\n") << 500;
    QTest::newRow("not a number") << QByteArray("radius2=3,2 km\r\n") << 161;
    QTest::newRow("zero") << QByteArray("radius2=0\r\n") << 161;
    QTest::newRow("too large") << QByteArray("radius2=100001\r\n") << 161;
    QTest::newRow("largest") << QByteArray("radius2=100000\r\n") << 100000;
}

// A kind's radius in whole metres from its key; anything else is the rule's.
void tst_SlotStore::radiusRead() {
    QFETCH(QByteArray, line);
    QFETCH(int, meters);
    Owners o;
    o.dir.writeIni("[settings]\r\n" + line);
    o.slotStore.startUp();
    QCOMPARE(o.slotStore.radiusOf(Slot::Icon2), meters);
    QCOMPARE(o.slotStore.radiusOf(Slot::Icon1), 161);
}

// A first start writes no radius key; setting one writes it and tells it.
void tst_SlotStore::radiusWrittenOnlyWhenSet() {
    Owners o;
    o.slotStore.startUp();
    QVERIFY(!o.dir.readIni().contains("radius"));
    QSignalSpy changed(&o.slotStore, &SlotStore::radiusChanged);
    o.slotStore.setRadius(Slot::Icon3, 3200);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).value<Slot>(), Slot::Icon3);
    QVERIFY(o.dir.readIni().contains("radius3=3200"));
    o.slotStore.setRadius(Slot::Icon3, 0); // held to the range
    QCOMPARE(o.slotStore.radiusOf(Slot::Icon3), 1);
}

QTEST_MAIN(tst_SlotStore)
#include "tst_SlotStore.moc"
