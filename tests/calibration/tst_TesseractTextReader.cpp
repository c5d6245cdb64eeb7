#include "calibration/ScaleBarFinder.h"
#include "calibration/ScaleLabel.h"
#include "calibration/TesseractTextReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Tesseract's language data as the program finds it: read by the program itself from a
// folder of any name (a Windows folder outside the code page, where Tesseract's own file
// reading fails), and a clear reason when it is missing or broken.
class tst_TesseractTextReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dataInAFolderOfAnyName();
    void missingOrBrokenData();

private:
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

QTEST_MAIN(tst_TesseractTextReader)
#include "tst_TesseractTextReader.moc"
