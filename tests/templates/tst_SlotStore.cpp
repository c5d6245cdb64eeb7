#include "platform/Exceptions.h"
#include "support/BmpFixtures.h"
#include "support/Owners.h"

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
    void saveStopsAtTheFirstFileThatFails();
    void wholeIconsGoWithTheirTemplates();
};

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

void tst_SlotStore::saveStopsAtTheFirstFileThatFails() {
    Owners o;
    o.slotStore.startUp();
    QVERIFY(QDir(o.dir.path()).mkdir("icon2.bmp")); // a folder where the file should go
    o.slotStore.setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)));

    try {
        o.slotStore.save();
        QFAIL("no error raised");
    } catch (const EFileError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot create file \"%1icon2.bmp\".")
                                            .arg(QDir::toNativeSeparators(o.dir.path()))),
                 qPrintable(e.message()));
    }
    QCOMPARE(o.dir.readFile("icon1.bmp").size(), 1078);
    QVERIFY(!o.dir.exists("icon3.bmp"));
    QVERIFY(!o.dir.exists("zoom.bmp"));
}

// A whole icon is written beside its template and read back with it; a template given without
// one, or cleared, takes the old file away; an unreadable whole icon costs its template
// nothing.
void tst_SlotStore::wholeIconsGoWithTheirTemplates() {
    Owners o;
    o.slotStore.startUp();
    const QImage whole = distinctPixels(32, 32);
    o.slotStore.setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)), whole);
    o.slotStore.setTemplate(Slot::Icon2, Bitmap(distinctPixels(16, 16)), whole);
    o.slotStore.setTemplate(Slot::Zoom, Bitmap(), whole); // no template: no whole icon
    QVERIFY(o.slotStore.wholeIconOf(Slot::Zoom).isNull());
    o.slotStore.save();
    QVERIFY(o.dir.exists("icon1-heel.bmp"));
    QVERIFY(o.dir.exists("icon2-heel.bmp"));
    QVERIFY(!o.dir.exists("icon3-heel.bmp"));
    QVERIFY(!o.dir.exists("zoom-heel.bmp"));

    SlotStore again(o.settings);
    again.startUp();
    QCOMPARE(again.wholeIconOf(Slot::Icon1), whole);
    again.setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16))); // read from a file, say
    again.clearTemplate(Slot::Icon2);
    again.save();
    QVERIFY(!o.dir.exists("icon1-heel.bmp"));
    QVERIFY(!o.dir.exists("icon2-heel.bmp"));

    o.dir.writeFile("icon3.bmp", Bitmap(distinctPixels(16, 16)).encoded());
    o.dir.writeFile("icon3-heel.bmp", "no bitmap");
    SlotStore third(o.settings);
    QVERIFY(third.startUp().isEmpty());
    QCOMPARE(third.templateOf(Slot::Icon3).image(), distinctPixels(16, 16));
    QVERIFY(third.wholeIconOf(Slot::Icon3).isNull());
}

QTEST_MAIN(tst_SlotStore)
#include "tst_SlotStore.moc"
