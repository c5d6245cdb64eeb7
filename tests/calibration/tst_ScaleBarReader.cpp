// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleBarReader.h"
#include "settings/SettingsFile.h"
#include "support/ScriptedTextReader.h"
#include "support/TestAppDir.h"

#include <QPainter>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Where a stuck engine stops: it tells it has got there, with its thread, then waits to be
// let go. Shared with the engine, which outlives the owner that made it.
struct Gate {
    QSemaphore reached;
    QSemaphore letGo;
    QThread* thread = nullptr;

    void stop() {
        thread = QThread::currentThread();
        reached.release();
        letGo.acquire();
    }
};

// An engine that stops at the gate in every read.
class StuckTextReader : public TextReader {
public:
    explicit StuckTextReader(std::shared_ptr<Gate> gate) : m_gate(std::move(gate)) {}
    QString readLine(const QImage& /*line*/) override {
        m_gate->stop();
        return QStringLiteral("200 m");
    }
    QString failure() const override { return QString(); }

private:
    std::shared_ptr<Gate> m_gate;
};

// A light picture with a Leaflet-like metric box of `length` pixels; none for 0.
QImage pictureWithBar(int length) {
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(QColor(0xf2, 0xef, 0xe9));
    if (length > 0) {
        QPainter p(&image);
        const QColor line(0x33, 0x33, 0x33);
        p.fillRect(20, 80, length, 2, line);
        p.fillRect(20, 64, 2, 16, line);
        p.fillRect(20 + length - 2, 64, 2, 16, line);
        p.fillRect(26, 68, 10, 8, line); // the label's letters
    }
    return image;
}

} // namespace

// The reading owner: off the GUI thread, the grab before the screen around it, the last of a
// quick run of grabs, the setting, and an engine that cannot work told once.
class tst_ScaleBarReader : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void grabThenScreenAround_data();
    void grabThenScreenAround();
    void newerGrabReplacesAWaitingOne();
    void readAroundAgain();
    void settingOff();
    void engineFailureToldOnce();
    void noEngineIsQuiet();
    void goesWhileTheEngineIsStuck_data();
    void goesWhileTheEngineIsStuck();

private:
    // The owner with an engine that reads `script`; the engine's thread is noted.
    void make(const QStringList& script, const QString& failure = QString(), bool engine = true);
    // Waits until the owner is idle.
    void settle();

    std::unique_ptr<TestAppDir> dir;
    std::unique_ptr<SettingsFile> settings;
    std::unique_ptr<ScaleBarReader> reader;
    ScriptedTextReader* engine = nullptr;
    QThread* engineThread = nullptr;
    int enginesMade = 0;
};

void tst_ScaleBarReader::init() {
    dir = std::make_unique<TestAppDir>();
    settings = std::make_unique<SettingsFile>();
    settings->setFolder(ProgramFolder::ofProgramFile(dir->exeName()));
    enginesMade = 0;
    engine = nullptr;
    engineThread = nullptr;
}

void tst_ScaleBarReader::cleanup() {
    reader.reset();
    settings.reset();
    dir.reset();
}

void tst_ScaleBarReader::make(const QStringList& script, const QString& failure, bool withEngine) {
    reader = std::make_unique<ScaleBarReader>(*settings, [this, script, failure, withEngine] {
        return ScaleBarReader::TextReaderFactory(
            [this, script, failure, withEngine]() -> std::unique_ptr<TextReader> {
                ++enginesMade;
                engineThread = QThread::currentThread();
                if (!withEngine)
                    return nullptr;
                auto made = std::make_unique<ScriptedTextReader>(script, failure);
                engine = made.get();
                return made;
            });
    });
}

void tst_ScaleBarReader::settle() {
    QTRY_VERIFY(!reader->busy());
}

void tst_ScaleBarReader::grabThenScreenAround_data() {
    QTest::addColumn<int>("inGrab");   // bar length; 0 for none
    QTest::addColumn<int>("inScreen"); // -1: no screen around to be had
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("aroundAsked");
    QTest::newRow("in the grab") << 120 << 200 << "200 m = 120 px" << 0;
    QTest::newRow("around the view") << 0 << 200 << "200 m = 200 px" << 1;
    QTest::newRow("nowhere") << 0 << 0 << "none" << 1;
    QTest::newRow("no screen around") << 0 << -1 << "none" << 1;
}

void tst_ScaleBarReader::grabThenScreenAround() {
    QFETCH(int, inGrab);
    QFETCH(int, inScreen);
    QFETCH(QString, told);
    QFETCH(int, aroundAsked);
    make({"200 m"});
    int asked = 0;
    reader->setScreenAround([&] {
        ++asked;
        return inScreen < 0 ? QImage() : pictureWithBar(inScreen);
    });
    QStringList heard;
    connect(reader.get(), &ScaleBarReader::scaleRead, this,
            [&](const ScaleReading& reading) { heard << reading.text(); });
    connect(reader.get(), &ScaleBarReader::noScaleBar, this, [&] { heard << "none"; });
    QSignalSpy done(reader.get(), &ScaleBarReader::readDone);
    reader->read(pictureWithBar(inGrab));
    QVERIFY(reader->busy());
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(heard, QStringList{told});
    QCOMPARE(asked, aroundAsked);
    QVERIFY(engineThread != QThread::currentThread());
    QCOMPARE(settings->text(SettingKey::ScaleBar), "1");
    QVERIFY(reader->reading());
}

// Grabs that come while a read runs: only the newest waits, and is read next.
void tst_ScaleBarReader::newerGrabReplacesAWaitingOne() {
    make({"100 m", "200 m", "500 m"});
    QStringList heard;
    connect(reader.get(), &ScaleBarReader::scaleRead, this,
            [&](const ScaleReading& reading) { heard << reading.text(); });
    reader->read(pictureWithBar(100));
    reader->read(pictureWithBar(150));
    reader->read(pictureWithBar(250));
    settle();
    QCOMPARE(heard, QStringList({"100 m = 100 px", "200 m = 250 px"}));
    QCOMPARE(enginesMade, 1);
}

// The map settled while following it live: the screen around is read again without a grab,
// after the read under way; not with scalebar "0".
void tst_ScaleBarReader::readAroundAgain() {
    make({"100 m", "200 m", "200 m"});
    int barOnScreen = 150;
    reader->setScreenAround([&] { return pictureWithBar(barOnScreen); });
    QStringList heard;
    connect(reader.get(), &ScaleBarReader::scaleRead, this,
            [&](const ScaleReading& reading) { heard << reading.text(); });
    reader->read(pictureWithBar(100));
    reader->readAround(); // waits for the grab's read
    QVERIFY(reader->busy());
    settle();
    QCOMPARE(heard, QStringList({"100 m = 100 px", "200 m = 150 px"}));
    barOnScreen = 220;
    reader->readAround();
    settle();
    QCOMPARE(heard.last(), "200 m = 220 px");

    settings->writeFlag(SettingKey::ScaleBar, false);
    reader->read(pictureWithBar(100)); // the setting is taken at a grab
    reader->readAround();
    QVERIFY(!reader->busy());
    QCOMPARE(heard.size(), 3);
}

void tst_ScaleBarReader::settingOff() {
    dir->writeIni("[settings]\r\nscalebar=0\r\n");
    make({"200 m"});
    QSignalSpy done(reader.get(), &ScaleBarReader::readDone);
    reader->read(pictureWithBar(120));
    QVERIFY(!reader->busy());
    QTest::qWait(50);
    QCOMPARE(done.size(), 0);
    QCOMPARE(enginesMade, 0);
    QVERIFY(!reader->reading());
}

// An engine without its language data: one message at the first read, and no more reading.
void tst_ScaleBarReader::engineFailureToldOnce() {
    make({"200 m"}, "De taalgegevens ... zijn niet gevonden");
    QSignalSpy failed(reader.get(), &ScaleBarReader::failed);
    QSignalSpy none(reader.get(), &ScaleBarReader::noScaleBar);
    reader->read(pictureWithBar(120));
    reader->read(pictureWithBar(130));
    settle();
    reader->read(pictureWithBar(140));
    settle();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0][0].toString(), "De taalgegevens ... zijn niet gevonden");
    QCOMPARE(none.size(), 0);
    QVERIFY(reader->switchedOff());
    QVERIFY(!reader->reading());
    QVERIFY(engine->asked.isEmpty());
}

// A build without a text engine reads nothing and says nothing.
void tst_ScaleBarReader::noEngineIsQuiet() {
    make({}, QString(), false);
    QSignalSpy failed(reader.get(), &ScaleBarReader::failed);
    QSignalSpy done(reader.get(), &ScaleBarReader::readDone);
    reader->read(pictureWithBar(120));
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(failed.size(), 0);
    QVERIFY(reader->switchedOff());
}

void tst_ScaleBarReader::goesWhileTheEngineIsStuck_data() {
    QTest::addColumn<bool>("inMaking"); // stuck making the engine (loading its data), or reading
    QTest::newRow("making the engine") << true;
    QTest::newRow("reading a label") << false;
}

// The window closes while the engine does not return: the owner still goes, and the thread,
// once it is let go, ends without telling the owner it left behind (a sanitizer build sees
// any touch of it) and frees itself.
void tst_ScaleBarReader::goesWhileTheEngineIsStuck() {
    QFETCH(bool, inMaking);
    const auto gate = std::make_shared<Gate>();
    reader = std::make_unique<ScaleBarReader>(*settings, [gate, inMaking] {
        return ScaleBarReader::TextReaderFactory([gate, inMaking] {
            if (inMaking)
                gate->stop();
            return std::make_unique<StuckTextReader>(gate);
        });
    });
    reader->read(pictureWithBar(120));
    gate->reached.acquire();
    const QPointer<QThread> thread = gate->thread;
    reader.reset();
    QVERIFY(!thread.isNull());
    // Let go for good: a later read stops at the gate no more.
    gate->letGo.release(1000);
    QTRY_VERIFY(thread.isNull());
}

QTEST_MAIN(tst_ScaleBarReader)
#include "tst_ScaleBarReader.moc"
