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

QTEST_MAIN(tst_SlotStore)
#include "tst_SlotStore.moc"
