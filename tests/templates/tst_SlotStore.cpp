#include "platform/Exceptions.h"
#include "support/BmpFixtures.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/FormFixture.h"

#include <QDir>
#include <QtTest>

class tst_SlotStore : public QObject {
    Q_OBJECT
private slots:
    void startupReadsTemplateFiles();
    void saveWritesAllFourAsHeld();
    void invalidTemplateStopsStartup();
    void filesNeverReadAreNeverWritten();
    void saveStopsAtTheFirstFileThatFails();
};

void tst_SlotStore::startupReadsTemplateFiles() {
    FormFixture f;
    const BmpFixture rle = paletteBmp(16, 16, 8, true);
    const BmpFixture big = directBmp(32, 32, 24);
    f.writeFile("icon1.bmp", rle.bytes);
    f.writeFile("icon2.bmp", big.bytes);
    f.writeFile("icon3.bmp", QByteArray());
    TForm2& form = f.start();

    QCOMPARE(form.slotStore().templateOf(Slot::Icon1).image(), rle.expected);
    QCOMPARE(form.slotStore().templateOf(Slot::Icon2).width(), 32);
    QCOMPARE(form.slotStore().templateOf(Slot::Icon2).image(), big.expected);
    QVERIFY(form.slotStore().templateOf(Slot::Icon3).isEmpty());
    QVERIFY(form.slotStore().templateOf(Slot::Zoom).isEmpty());
    QCOMPARE(form.slotStore().templateOf(Slot::Icon3).pixel(0, 0), InvalidColor);
    QCOMPARE(form.slotStore().templateOf(Slot::Icon1).pixel(16, 0), InvalidColor);
    // The slot buttons show what the store holds.
    QCOMPARE(form.GetIconButton(Slot::Icon2)->glyph(), big.expected);
    form.slotStore().clearTemplate(Slot::Icon2);
    QVERIFY(form.GetIconButton(Slot::Icon2)->glyph().isNull());
}

void tst_SlotStore::saveWritesAllFourAsHeld() {
    FormFixture f;
    const BmpFixture rle = paletteBmp(16, 16, 8, true);
    const BmpFixture big = directBmp(32, 32, 24);
    f.writeFile("icon1.bmp", rle.bytes);
    f.writeFile("icon2.bmp", big.bytes);
    TForm2& form = f.start();
    form.slotStore().setTemplate(Slot::Icon3, Bitmap(distinctPixels(16, 16)));

    form.SaveIcons();

    QCOMPARE(f.readFile("icon1.bmp"), rle.bytes); // run-length coding kept byte for byte
    QCOMPARE(f.readFile("icon2.bmp"), big.bytes);
    QCOMPARE(f.readFile("icon3.bmp").size(), 1078);
    QVERIFY(f.exists("zoom.bmp"));
    QCOMPARE(f.readFile("zoom.bmp").size(), 0);

    TForm2& again = f.restart();
    QCOMPARE(again.slotStore().templateOf(Slot::Icon3).image(), distinctPixels(16, 16));
    QVERIFY(again.slotStore().templateOf(Slot::Zoom).isEmpty());
    QVERIFY(!ui(again).Shape5->isVisibleTo(&again)); // indicators still follow the flags
    QVERIFY(ui(again).Shape2->isVisibleTo(&again));
}

void tst_SlotStore::invalidTemplateStopsStartup() {
    ErrorRecorder errors;
    FormFixture f;
    f.writeFile("icon1.bmp", "this is no bitmap at all");
    f.writeFile("icon2.bmp", directBmp(16, 16, 24).bytes);
    TForm2& form = f.start();

    QCOMPARE(errors.texts(), QStringList("Bitmap image is not valid."));
    QVERIFY(form.slotStore().templateOf(Slot::Icon1).isEmpty());
    QVERIFY(form.slotStore().templateOf(Slot::Icon2).isEmpty()); // not read after the failure
    QVERIFY(form.slotStore().searched(Slot::Icon1));             // the flags came before
    QCOMPARE(form.gridRectangle().gridHandle(), 0);
    QVERIFY(!ui(form).Timer4->isActive());
    QVERIFY(!f.dir.readIni().contains("automaximize"));
}

// Start-up stopped at a bad icon1.bmp: the files it never read keep their bytes through every
// later save; a slot the user fills is written.
void tst_SlotStore::filesNeverReadAreNeverWritten() {
    ErrorRecorder errors;
    FormFixture f;
    const QByteArray bad("this is no bitmap at all");
    const QByteArray icon2 = directBmp(16, 16, 24).bytes;
    const QByteArray icon3 = paletteBmp(16, 16, 8, true).bytes;
    const QByteArray zoom = directBmp(16, 16, 32).bytes;
    f.writeFile("icon1.bmp", bad);
    f.writeFile("icon2.bmp", icon2);
    f.writeFile("icon3.bmp", icon3);
    f.writeFile("zoom.bmp", zoom);
    TForm2& form = f.start();
    QCOMPARE(errors.texts(), QStringList("Bitmap image is not valid."));

    form.SaveIcons();
    QCOMPARE(f.readFile("icon1.bmp"), bad);
    QCOMPARE(f.readFile("icon2.bmp"), icon2);
    QCOMPARE(f.readFile("icon3.bmp"), icon3);
    QCOMPARE(f.readFile("zoom.bmp"), zoom);

    form.slotStore().setTemplate(Slot::Icon2, Bitmap(distinctPixels(16, 16))); // as a pick does
    form.SaveIcons();
    QCOMPARE(f.readFile("icon2.bmp").size(), 1078);
    QCOMPARE(f.readFile("icon1.bmp"), bad);
    QCOMPARE(f.readFile("icon3.bmp"), icon3);
    QCOMPARE(f.readFile("zoom.bmp"), zoom);
    QCOMPARE(errors.texts().size(), 1);
}

void tst_SlotStore::saveStopsAtTheFirstFileThatFails() {
    ErrorRecorder errors;
    FormFixture f;
    TForm2& form = f.start();
    QVERIFY(QDir(f.dir.path()).mkdir("icon2.bmp")); // a folder where the file should go
    form.slotStore().setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)));

    try {
        form.SaveIcons();
        QFAIL("no error raised");
    } catch (const EFileError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot create file \"%1icon2.bmp\".")
                                            .arg(QDir::toNativeSeparators(f.dir.path()))),
                 qPrintable(e.message()));
    }
    QCOMPARE(f.readFile("icon1.bmp").size(), 1078);
    QVERIFY(!f.exists("icon3.bmp"));
    QVERIFY(!f.exists("zoom.bmp"));
}

QTEST_MAIN(tst_SlotStore)
#include "tst_SlotStore.moc"
