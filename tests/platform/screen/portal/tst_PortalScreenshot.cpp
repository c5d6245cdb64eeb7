// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshot portal's client against a fake portal on a private session bus (run under
// dbus-run-session with support/private-bus.conf): the picture it answers with, a refusal,
// a failure, no answer, and no portal at all; and a grab whose portal fails leaves the window
// shown and says why.
#include "app/uRingwacht.h"
#include "capture/Recapture.h"
#include "platform/Exceptions.h"
#include "platform/screen/portal/PortalScreenshot.h"
#include "platform/screen/portal/PortalScreenSource.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/TestAppDir.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Each value picks the response that FakePortal gives to one request: Picture sends code 0 with a
// file's address, Refused sends 1, Failed sends 2, and Never sends no signal at all.
enum class Answer { Picture, Refused, Failed, Never };

// org.freedesktop.portal.Screenshot as xdg-desktop-portal serves it: the call returns the
// request's path at once, the Response signal follows on that path. Lives on a thread of
// its own, so the client on the main thread can wait for it.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    FakePortal(QDBusConnection bus, QString folder)
        : m_bus(std::move(bus)), m_folder(std::move(folder)) {}

    // Tests set answer and picture before a request and read lastFile and lastOptions after it.
    // Screenshot uses them on the portal's thread without a lock, so leave them alone while a
    // request runs.
    Answer answer = Answer::Picture;
    QImage picture;
    QString lastFile;
    QVariantMap lastOptions;

public slots:
    QDBusObjectPath Screenshot(const QString& /*parentWindow*/, const QVariantMap& options,
                               const QDBusMessage& message) {
        lastOptions = options;
        // The request path is built from the caller's unique bus name: ":1.42" loses its colon and
        // becomes "1_42", since an object path may not hold a dot. With the token "t" the path
        // ends in "/request/1_42/t".
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        // The call itself still succeeds, so the client is left waiting for a signal until its own
        // time limit ends the wait.
        if (answer == Answer::Never)
            return QDBusObjectPath(path);
        QVariantMap results;
        // Must stay unsigned: the signal's first argument takes its D-Bus type from this variable,
        // and an int would be sent as another type.
        uint code = answer == Answer::Refused ? 1 : answer == Answer::Failed ? 2 : 0;
        if (answer == Answer::Picture) {
            // The name is the same for every request; answers() checks after each one that the
            // client has removed the file.
            lastFile = m_folder + QStringLiteral("/Screenshot.png");
            picture.save(lastFile);
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(lastFile).toString());
        }
        // Queued, so the signal leaves only after this slot has returned and its reply can go
        // first. The lambda holds copies because the locals are gone by the time it runs.
        QMetaObject::invokeMethod(
            this,
            [this, path, code, results] {
                QDBusMessage response = QDBusMessage::createSignal(
                    path, QStringLiteral("org.freedesktop.portal.Request"),
                    QStringLiteral("Response"));
                response << code << results;
                m_bus.send(response);
            },
            Qt::QueuedConnection);
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
    QString m_folder;
};

} // namespace

class tst_PortalScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs the slots in the order declared here. This one needs a bus without a portal and
    // starts the fake at its end, so it must stay ahead of the tests that use m_portal.
    void noPortal();
    void answers_data();
    void answers();
    void failedGrabLeavesTheWindowShown_data();
    void failedGrabLeavesTheWindowShown();
    void cleanupTestCase();

private:
    // Kept out of the slots, or Qt Test would run it as a test of its own.
    void startPortal();

    QTemporaryDir m_folder;
    QThread m_thread;
    // Null until noPortal() has called startPortal(); deleted in cleanupTestCase().
    FakePortal* m_portal = nullptr;
};

void tst_PortalScreenshot::initTestCase() {
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    m_thread.start();
}

void tst_PortalScreenshot::cleanupTestCase() {
    // The portal belongs to this thread, so the thread has to be finished before the main thread
    // deletes it.
    m_thread.quit();
    m_thread.wait();
    delete m_portal;
}

void tst_PortalScreenshot::startPortal() {
    // A named connection of its own gives the portal a unique bus name apart from that of the
    // shared session connection.
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fakeportal"));
    m_portal = new FakePortal(bus, m_folder.path());
    // Moved before it is registered, so that calls run on m_thread from the first one on, also
    // while the main thread is blocked in take().
    m_portal->moveToThread(&m_thread);
    QVERIFY(bus.registerObject(QLatin1String(PortalScreenshot::Path), m_portal,
                               QDBusConnection::ExportAllSlots));
    // The service name is claimed last: whoever finds the name on the bus finds the object behind
    // it too.
    QVERIFY(bus.registerService(QLatin1String(PortalScreenshot::Service)));
}

void tst_PortalScreenshot::noPortal() {
    // The time limit is in milliseconds, as the 400 in answers() shows, which its error text gives
    // as 0.4 seconds.
    PortalScreenshot portal(2000);
    try {
        portal.take();
        QFAIL("a screenshot without a portal");
    } catch (const EScreenGrabError& e) {
        QVERIFY2(e.message().contains(QLatin1String("no screenshot portal")) &&
                     e.message().contains(QLatin1String("xdg-desktop-portal-gnome")),
                 qPrintable(e.message()));
    }
    startPortal();
}

void tst_PortalScreenshot::answers_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("error"); // empty: the picture comes back
    QTest::newRow("picture") << Answer::Picture << QString();
    QTest::newRow("refused") << Answer::Refused << "the desktop refused the screenshot";
    QTest::newRow("failed") << Answer::Failed << "screenshot portal failed (response 2)";
    QTest::newRow("no answer") << Answer::Never
                               << "screenshot portal failed (no answer within 0.4 seconds)";
}

void tst_PortalScreenshot::answers() {
    QFETCH(Answer, answer);
    QFETCH(QString, error);
    QImage picture(64, 48, QImage::Format_RGB32);
    // Every pixel gets a colour of its own: red runs to 63 * 4 = 252 and green to 47 * 5 = 235,
    // both within a byte. A shifted or scaled picture would therefore not compare equal.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, 77));
    m_portal->answer = answer;
    m_portal->picture = picture;

    PortalScreenshot portal(400);
    for (int request = 0; request < 2; ++request) { // a second request on the same connection
        if (error.isEmpty()) {
            const QImage shot = portal.take();
            QCOMPARE(shot.format(), QImage::Format_RGB32);
            QCOMPARE(shot, picture);
            QVERIFY2(!QFile::exists(m_portal->lastFile), "the portal's file is left behind");
            QCOMPARE(m_portal->lastOptions.value(QStringLiteral("interactive")), QVariant(false));
            continue;
        }
        try {
            portal.take();
            QFAIL("no error");
        } catch (const EScreenGrabError& e) {
            // The message has to carry both the general opening and the cause that belongs to this
            // row.
            QVERIFY2(e.message().startsWith(QLatin1String("The screen cannot be read: ")) &&
                         e.message().contains(error),
                     qPrintable(e.message()));
        }
    }
}

// The two rows fail at different stages: in the first the portal delivers a picture but the view
// is not found in it, in the second the portal gives no picture.
void tst_PortalScreenshot::failedGrabLeavesTheWindowShown_data() {
    QTest::addColumn<PortalScreenSource::Mode>("mode");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("error");
    // A picture of something else: the view is not on it.
    QTest::newRow("transparent, view not in the shot")
        << PortalScreenSource::Mode::Transparent << Answer::Picture
        << "cannot find its capture view";
    QTest::newRow("hide, refused") << PortalScreenSource::Mode::Hide << Answer::Refused
                                   << "the desktop refused the screenshot";
}

void tst_PortalScreenshot::failedGrabLeavesTheWindowShown() {
    QFETCH(PortalScreenSource::Mode, mode);
    QFETCH(Answer, answer);
    QFETCH(QString, error);
    m_portal->answer = answer;
    // One even colour, so there are no locator strips to find in it.
    m_portal->picture = QImage(640, 480, QImage::Format_RGB32);
    m_portal->picture.fill(Qt::darkGreen);

    ErrorRecorder errors;
    TestAppDir dir;
    dir.writeIni("[settings]\r\nautomaximize=0\r\n");
    // Declared before the form that is given a reference to it, so it is destroyed after the form.
    PortalScreenSource screen(mode, 2000);
    TForm2 form(screen, dir.exeName());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(800); // the recapture after the first resize fails the same way
    // Drops what the start-up recapture reported, so the single report expected below can only
    // come from the click.
    errors.reports.clear();
    // A QImage's cache key changes when its pixels are altered or another image is assigned, so an
    // equal key afterwards shows that the failed grab left the view untouched.
    const qint64 before = ui(form).image->view().cacheKey();
    // The results are checked straight after the click with no wait, so the grab and its error
    // report must finish within click().
    ui(form).SpeedButton1->click();
    QCOMPARE(errors.reports.size(), 1);
    QVERIFY2(errors.reports.first().text.contains(error), qPrintable(errors.texts().join('\n')));
    QVERIFY(form.isVisible());
    QCOMPARE(ui(form).image->view().cacheKey(), before);
    // Nothing of the strips or the transparency is left on the view.
    for (const QWidget* child : ui(form).Image1->findChildren<QWidget*>())
        QVERIFY(!child->isVisible());
}

QTEST_MAIN(tst_PortalScreenshot)
#include "tst_PortalScreenshot.moc"
