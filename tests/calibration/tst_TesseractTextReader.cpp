// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/LanguageDataFile.h"
#include "calibration/ScaleBarFinder.h"
#include "calibration/ScaleLabel.h"
#include "calibration/TesseractTextReader.h"

#include <cstring>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// What stands as eng.traineddata in the folder the reader is given.
enum class FileKind {
    Missing,
    Good,
    Empty,
    CutShort,
    PartsBackwards, // a part's offset before the one ahead of it
    PartPastTheEnd, // the last part's offset a terabyte on
    Text,           // an error page saved under the name
    Folder,
    OverTheCap, // sparse
#ifdef Q_OS_UNIX
    OverTwoGigabytes, // sparse
    NamedPipe,
    LinkToDevZero,
    LinkToNothing,
#endif
};

// `language` with the offset of its part `part` set to `offset`.
QByteArray withOffset(QByteArray language, int part, qint64 offset) {
    std::memcpy(language.data() + 4 + qsizetype(8) * part, &offset, sizeof offset);
    return language;
}

} // namespace

Q_DECLARE_METATYPE(FileKind)

// Tesseract's language data as the program finds it: read by the program itself from a
// folder of any name (a Windows folder outside the code page, where Tesseract's own file
// reading fails), and a clear reason when it is missing or broken.
class tst_TesseractTextReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dataInAFolderOfAnyName();
    void missingOrBrokenData();
    void everyKindOfFile_data();
    void everyKindOfFile();

private:
    // Makes `kind` as eng.traineddata in `folder`.
    bool make(FileKind kind, const QString& folder);

    QByteArray m_language; // eng.traineddata, where the build's tests find it
};

void tst_TesseractTextReader::initTestCase() {
    // Where the system or the test run keeps it (TESSDATA_PREFIX under Wine).
    for (const QString& folder : {qEnvironmentVariable("TESSDATA_PREFIX"),
                                  QStringLiteral("/usr/share/tesseract-ocr/5/tessdata")}) {
        QFile file(QDir(folder).filePath(QStringLiteral("eng.traineddata")));
        if (!folder.isEmpty() && file.open(QIODevice::ReadOnly)) {
            m_language = file.readAll();
            break;
        }
    }
    QVERIFY2(!m_language.isEmpty(), "no eng.traineddata for the test");
}

void tst_TesseractTextReader::dataInAFolderOfAnyName() {
    QTemporaryDir base;
    const QString folder =
        base.filePath(QStringLiteral("Kaart \u00e9\u00df \u0416\u2603 \u5730\u56fe"));
    QVERIFY(QDir().mkpath(folder));
    QFile data(QDir(folder).filePath(QStringLiteral("eng.traineddata")));
    QVERIFY(data.open(QIODevice::WriteOnly));
    QCOMPARE(data.write(m_language), m_language.size());
    data.close();

    TesseractTextReader reader({folder});
    QCOMPARE(reader.failure(), QString());
    const QImage shot(QStringLiteral(":/scalebar/leaflet-00-x1.png"));
    QVERIFY(!shot.isNull());
    // The metric label of that rendering, inside its box.
    const QList<ScaleBarBox> boxes = findScaleBarBoxes(shot);
    QVERIFY(!boxes.isEmpty());
    const std::optional<ScaleLabel> label =
        parseScaleLabel(reader.readLine(shot.copy(boxes[0].label)));
    QVERIFY(label);
    QCOMPARE(label->text(), "200 m");
}

void tst_TesseractTextReader::missingOrBrokenData() {
    QTemporaryDir empty;
    TesseractTextReader missing({empty.path()});
    QVERIFY2(missing.failure().contains(QStringLiteral("niet gevonden")),
             qPrintable(missing.failure()));
    QVERIFY(missing.failure().contains(QDir::toNativeSeparators(empty.path())));
    QCOMPARE(missing.readLine(QImage(40, 12, QImage::Format_RGB32)), QString());

    QTemporaryDir broken;
    QFile data(QDir(broken.path()).filePath(QStringLiteral("eng.traineddata")));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write(m_language.left(4096));
    data.close();
    TesseractTextReader unreadable({broken.path()});
    QVERIFY2(unreadable.failure().contains(QStringLiteral("onleesbaar")),
             qPrintable(unreadable.failure()));
}

bool tst_TesseractTextReader::make(FileKind kind, const QString& folder) {
    const QString name = QDir(folder).filePath(QStringLiteral("eng.traineddata"));
    const auto write = [&name](const QByteArray& bytes) {
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const auto sparse = [&name](qint64 size) {
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.resize(size);
    };
    switch (kind) {
    case FileKind::Missing:
        return true;
    case FileKind::Good:
        return write(m_language);
    case FileKind::Empty:
        return write(QByteArray());
    case FileKind::CutShort:
        return write(m_language.left(m_language.size() / 2));
    case FileKind::PartsBackwards:
        return write(withOffset(m_language, 18, 100));
    case FileKind::PartPastTheEnd:
        return write(withOffset(m_language, 23, qint64(1) << 40));
    case FileKind::Text:
        return write("<!DOCTYPE html><html><body>404 Not Found</body></html>\n");
    case FileKind::Folder:
        return QDir().mkpath(name);
    case FileKind::OverTheCap:
        return sparse(LanguageDataFile::MaxFileBytes + 1);
#ifdef Q_OS_UNIX
    case FileKind::OverTwoGigabytes:
        return sparse(qint64(3) << 30);
    case FileKind::NamedPipe:
        return ::mkfifo(QFile::encodeName(name).constData(), 0600) == 0;
    case FileKind::LinkToDevZero:
        return QFile::link(QStringLiteral("/dev/zero"), name);
    case FileKind::LinkToNothing:
        return QFile::link(QDir(folder).filePath(QStringLiteral("gone")), name);
#endif
    }
    return false;
}

void tst_TesseractTextReader::everyKindOfFile_data() {
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<QString>("told"); // in the failure; empty where the reader works
    const QString unreadable = QStringLiteral("onleesbaar");
    QTest::newRow("missing") << FileKind::Missing << "niet gevonden";
    QTest::newRow("good") << FileKind::Good << QString();
    QTest::newRow("empty") << FileKind::Empty << unreadable;
    QTest::newRow("cut short") << FileKind::CutShort << unreadable;
    QTest::newRow("parts backwards") << FileKind::PartsBackwards << unreadable;
    QTest::newRow("part past the end") << FileKind::PartPastTheEnd << unreadable;
    QTest::newRow("text") << FileKind::Text << unreadable;
    QTest::newRow("folder") << FileKind::Folder << "geen gewoon bestand";
    QTest::newRow("over the cap") << FileKind::OverTheCap << "groter dan de 64 MB";
#ifdef Q_OS_UNIX
    QTest::newRow("over 2 GB") << FileKind::OverTwoGigabytes << "groter dan de 64 MB";
    QTest::newRow("named pipe") << FileKind::NamedPipe << "geen gewoon bestand";
    QTest::newRow("link to /dev/zero") << FileKind::LinkToDevZero << "geen gewoon bestand";
    QTest::newRow("link to nothing") << FileKind::LinkToNothing << "koppeling naar niets";
#endif
}

// Whatever stands under the name, the reader answers at once (a pipe or a device would hang
// the test) and says which file and why; a faulty file leaves it reading nothing.
void tst_TesseractTextReader::everyKindOfFile() {
    QFETCH(FileKind, kind);
    QFETCH(QString, told);
    QTemporaryDir folder;
    QVERIFY(make(kind, folder.path()));
    TesseractTextReader reader({folder.path()});
    if (told.isEmpty()) {
        QCOMPARE(reader.failure(), QString());
        return;
    }
    QVERIFY2(reader.failure().contains(told), qPrintable(reader.failure()));
    const QString named = kind == FileKind::Missing
                              ? folder.path()
                              : QDir(folder.path()).filePath(QStringLiteral("eng.traineddata"));
    QVERIFY2(reader.failure().contains(QDir::toNativeSeparators(named)),
             qPrintable(reader.failure()));
    QCOMPARE(reader.readLine(QImage(40, 12, QImage::Format_RGB32)), QString());
}

QTEST_MAIN(tst_TesseractTextReader)
#include "tst_TesseractTextReader.moc"
