// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/EditorLaunch.h"
#include "export/GridCrop.h"
#include "export/SaveEdit.h"
#include "platform/Exceptions.h"
#include "platform/ProcessSetup.h"
#include "scan/SafetyCircle.h"
#include "support/MapFixture.h"
#include "support/Owners.h"
#include "support/PosixFiles.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

class tst_SaveEdit : public QObject {
    Q_OBJECT
private slots:
    void cropOfTheStartRectangle();
    void editorArguments_data();
    void editorArguments();
    void saveAndStartEditor();
    void circlesInTheCrop_data();
    void circlesInTheCrop();
    void unwritableFolderStartsNoEditor();
    void editorThatCannotStartIsNamed();
    void editorThatFailsAtOnceIsReported_data();
    void editorThatFailsAtOnceIsReported();
    void editorOutlivesItsLauncher();
    void fileSizeLimitGivesAnError();
};

// Grid rectangle at client (152, 38), 353 x 299: capture columns 119 to 470 and rows 38 to
// 335 copied one to one, the last column and row repeated.
void tst_SaveEdit::cropOfTheStartRectangle() {
    const QImage capture = makeNoise(819, 545, 200, 3);
    const QImage crop = cropGrid(capture, QRect(152 - 33, 38, 353, 299));
    QCOMPARE(crop.size(), QSize(353, 299));
    for (int j = 0; j < 299; ++j) {
        for (int i = 0; i < 353; ++i) {
            const QRgb expected = capture.pixel(119 + qMin(i, 351), 38 + qMin(j, 297));
            if (crop.pixel(i, j) != expected)
                QFAIL(qPrintable(QString("crop pixel %1, %2").arg(i).arg(j)));
        }
    }
    // Partly left of the capture: white there.
    const QImage left = cropGrid(capture, QRect(-10, 0, 30, 20));
    QCOMPARE(left.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(left.pixel(10, 0), capture.pixel(0, 0));
}

void tst_SaveEdit::editorArguments_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // The editor gets the file in the system's own notation.
    const QString file = QDir::toNativeSeparators("/tmp/my maps/RingwachtTemp.bmp");
    QTest::newRow("plain") << "gimp"
                           << "gimp" << QStringList{file};
    QTest::newRow("own arguments") << "gimp --new-instance"
                                   << "gimp" << QStringList{"--new-instance", file};
    QTest::newRow("quoted program with blanks") << "\"/opt/my editor/edit\" -x"
                                                << "/opt/my editor/edit" << QStringList{"-x", file};
    QTest::newRow("shell characters stay characters")
        << "edit ;rm -rf $HOME"
        << "edit" << QStringList{";rm", "-rf", "$HOME", file};
}

void tst_SaveEdit::editorArguments() {
    QFETCH(QString, setting);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const EditorCommand command = editorCommand(setting, "/tmp/my maps/RingwachtTemp.bmp");
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, arguments);
}

void tst_SaveEdit::saveAndStartEditor() {
    // The value must not both start and end with a quote: those enclose the whole value
    // and the settings file drops them.
    Owners o;
    const QString record = o.dir.path() + "args with blanks.txt";
    o.dir.writeIni(QStringLiteral("[settings]\r\neditor=\"%1\" \"%2\" \"a b\" --flag\r\n")
                       .arg(qEnvironmentVariable("RECORD_ARGS"), record)
                       .toLocal8Bit());
    const QImage capture = makeNoise(819, 545, 200, 4);
    o.image.setGrab(capture);

    QCOMPARE(saveGridAndEdit(o.image, o.grid.captureArea(), o.settings, o.editors), QString());

    const QString file = o.dir.path() + "RingwachtTemp.bmp";
    const QByteArray bytes = o.dir.readFile("RingwachtTemp.bmp");
    QCOMPARE(qFromLittleEndian<uint16_t>(bytes.constData() + 28), uint16_t(24));
    QImage saved;
    QVERIFY(saved.loadFromData(bytes, "BMP"));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), cropGrid(capture, {119, 38, 353, 299}));

    const auto recorded = [&] {
        QFile out(record);
        return out.open(QIODevice::ReadOnly)
                   ? QString::fromLocal8Bit(out.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    };
    QTRY_COMPARE(recorded(), QStringList({"a b", "--flag", QDir::toNativeSeparators(file)}));
}

void tst_SaveEdit::circlesInTheCrop_data() {
    QTest::addColumn<QRect>("grid");
    QTest::newRow("inside") << QRect(119, 38, 353, 299);
    QTest::newRow("over the left and top edges") << QRect(-40, -25, 200, 150);
    QTest::newRow("over the right and bottom edges") << QRect(700, 480, 200, 120);
    QTest::newRow("beyond the view") << QRect(900, 600, 40, 30);
}

// The exported crop holds the circles as drawn on the whole view, also where the rectangle
// reaches past the view's edges, and leaves the view itself without them drawn in.
void tst_SaveEdit::circlesInTheCrop() {
    QFETCH(QRect, grid);
    Owners o("[settings]\r\neditor=/no/such/editor\r\n");
    const QImage capture = makeNoise(819, 545, 200, 4);
    o.image.setGrab(capture);
    QImage drawn = capture;
    for (const QPoint& at : {QPoint(100, 100), QPoint(-3, 20), QPoint(780, 500), QPoint(130, 90)}) {
        o.marker.markCache(at.x(), at.y());
        drawSafetyCircle(drawn, at + QPoint(7, 7), o.marker.radius(), fillShade(90));
    }
    saveGridAndEdit(o.image, grid, o.settings, o.editors);
    QImage saved;
    QVERIFY(saved.loadFromData(o.dir.readFile("RingwachtTemp.bmp"), "BMP"));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), cropGrid(drawn, grid));
    QVERIFY(!o.image.overlayDrawnIn());
    QCOMPARE(o.image.view(), drawn);
}

void tst_SaveEdit::unwritableFolderStartsNoEditor() {
    TestAppDir dir(TestAppDir::Access::Unwritable);
    SettingsFile settings;
    settings.setFolder(ProgramFolder::ofProgramFile(dir.exeName()));
    CaptureImage image;
    image.setViewArea(QSize(819, 545));
    try {
        EditorLauncher editors;
        saveGridAndEdit(image, QRect(119, 38, 353, 299), settings, editors);
        QFAIL("no error raised");
    } catch (const EFileError& e) {
        QVERIFY2(
            e.message().startsWith(QStringLiteral("Cannot create file \"%1RingwachtTemp.bmp\".")
                                       .arg(QDir::toNativeSeparators(dir.path()))),
            qPrintable(e.message()));
    }
}

void tst_SaveEdit::editorThatCannotStartIsNamed() {
    Owners o("[settings]\r\neditor=/no/such/editor --new\r\n");
    QCOMPARE(saveGridAndEdit(o.image, o.grid.captureArea(), o.settings, o.editors),
             QStringLiteral("De editor \"/no/such/editor\" kan niet worden gestart."));
    // Before the first grab the view is white at its own size, and so is the crop.
    QCOMPARE(o.image.view().size(), QSize(819, 545));
    QImage saved;
    QVERIFY(saved.loadFromData(o.dir.readFile("RingwachtTemp.bmp"), "BMP"));
    QImage white(353, 299, QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), white);
}

void tst_SaveEdit::editorThatFailsAtOnceIsReported_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("warning"); // empty: none
    QTest::newRow("exit code 3") << 3 << "De editor \"%1\" is gestopt met foutcode 3.";
    QTest::newRow("exit code 0") << 0 << "";
}

// An editor that ends with an error within two seconds is told with its exit code; one that
// ends well is not.
void tst_SaveEdit::editorThatFailsAtOnceIsReported() {
    QFETCH(int, exitCode);
    QFETCH(QString, warning);
    const QString program = qEnvironmentVariable("RECORD_ARGS");
    Owners o(QStringLiteral("[settings]\r\neditor=\"%1\" --fail=%2\r\n")
                 .arg(program)
                 .arg(exitCode)
                 .toLocal8Bit());
    QSignalSpy failed(&o.editors, &EditorLauncher::editorFailed);
    QCOMPARE(saveGridAndEdit(o.image, o.grid.captureArea(), o.settings, o.editors), QString());
    if (warning.isEmpty()) {
        QTest::qWait(1000);
        QCOMPARE(failed.size(), 0);
    } else {
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), warning.arg(program));
    }
    QTRY_COMPARE(o.editors.findChildren<QProcess*>().size(), 0); // reaped
}

// The program ending (its launcher going) does not end an editor the user is working in.
void tst_SaveEdit::editorOutlivesItsLauncher() {
    if (!hasPosixFiles())
        QSKIP("no POSIX shell here");
    TestAppDir dir;
    const QString marker = dir.path() + "still running";
    {
        EditorLauncher editors;
        QVERIFY(editors.start(editorCommand(
            QStringLiteral("/bin/sh -c \"sleep 1; touch '%1'\"").arg(marker), "crop.bmp")));
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
}

// Past the file-size limit the system would end the program; ready as at its start, the
// write fails instead and raises its error.
void tst_SaveEdit::fileSizeLimitGivesAnError() {
    if (!FileSizeLimit::supported())
        QSKIP("no file size limit here");
    prepareProcess();
    Owners o("[settings]\r\neditor=/no/such/editor\r\n");
    QString error;
    {
        FileSizeLimit limit(4096, false); // the crop takes about 300 kB
        try {
            saveGridAndEdit(o.image, o.grid.captureArea(), o.settings, o.editors);
        } catch (const EFileError& e) {
            error = e.message();
        }
    }
    QVERIFY2(error.startsWith(
                 QStringLiteral("Cannot create file \"%1RingwachtTemp.bmp\".").arg(o.dir.path())),
             qPrintable(error));
    QVERIFY(!o.dir.exists("RingwachtTemp.bmp"));
}

QTEST_MAIN(tst_SaveEdit)
#include "tst_SaveEdit.moc"
