// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/portal/PortalScreenshot.h"

#include "platform/Exceptions.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

namespace {

// Asks the desktop over the session bus for one picture of the screen and turns the portal's
// asynchronous answer into a blocking call. take() works out the request's object path from a
// token of its own, listens there, makes the call, then runs a nested event loop until the
// Response signal or the time-out ends it. The uri in the answer goes to readAndDelete(), which
// loads the file and removes it. Failures it detects leave as EScreenGrabError, their text
// starting with the prefix below.
const QString CannotRead = QStringLiteral("The screen cannot be read: ");

QString noPortalMessage(const QString& detail) {
    return CannotRead +
           QStringLiteral(
               "this Wayland desktop offers no screenshot portal (%1). Install xdg-desktop-portal "
               "and the portal of your desktop (xdg-desktop-portal-gnome, xdg-desktop-portal-kde "
               "or xdg-desktop-portal-wlr) and start Ringwacht again")
               .arg(detail);
}

QString failedMessage(const QString& detail) {
    return CannotRead +
           QStringLiteral("the desktop's screenshot portal failed (%1). Take the screenshot again")
               .arg(detail);
}

// Waits for the Response signal of one request object.
class PortalResponse : public QObject {
    Q_OBJECT
public:
    // Tells a signal from a time-out afterwards, since both end the loop in the same way.
    bool answered = false;
    // Counts as a failure until a signal brings the real code; 0 is success and 1 a refusal.
    uint code = 2;
    QVariantMap results;
    QEventLoop loop;

public slots:
    void onResponse(uint responseCode, const QVariantMap& responseResults) {
        answered = true;
        code = responseCode;
        results = responseResults;
        loop.quit();
    }
};

// The request object the portal makes for `token`: its path is fixed by the caller's
// unique bus name, so the signal can be subscribed to before the call and none is missed.
QString requestPath(const QDBusConnection& bus, const QString& token) {
    // A bus name ":1.42" with token "ringwacht1" gives ".../request/1_42/ringwacht1".
    QString sender = bus.baseService();
    sender.remove(0, 1); // the leading ':'
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// The empty service name accepts the signal from whichever sender emits it on this path. Each
// disconnect in take() must repeat the same path, interface, signal and slot, or it does not match
// this connection.
bool subscribe(QDBusConnection& bus, const QString& path, PortalResponse& response) {
    return bus.connect(QString(), path, QStringLiteral("org.freedesktop.portal.Request"),
                       QStringLiteral("Response"), &response, SLOT(onResponse(uint, QVariantMap)));
}

QImage readAndDelete(const QString& uri) {
    const QUrl url(uri);
    if (!url.isLocalFile())
        throw EScreenGrabError(failedMessage(QStringLiteral("no picture file: \"%1\"").arg(uri)));
    const QString file = url.toLocalFile();
    QImage picture(file);
    // Removed before the picture is checked, so a file that cannot be decoded does not stay behind
    // either.
    QFile::remove(file);
    if (picture.isNull())
        throw EScreenGrabError(
            failedMessage(QStringLiteral("the picture \"%1\" cannot be read").arg(file)));
    // The strip search reads each pixel as a 32-bit QRgb, so whatever format the file has is
    // brought to that depth here.
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage PortalScreenshot::take() {
    QElapsedTimer waited;
    waited.start();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        throw EScreenGrabError(noPortalMessage(QStringLiteral("no session bus")));

    // A request's path must be new on this connection, also for a second source.
    static int requests = 0;
    const QString token = QStringLiteral("ringwacht%1").arg(++requests);
    QString path = requestPath(bus, token);
    PortalResponse response;
    subscribe(bus, path, response);

    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(Service), QLatin1String(Path),
                                       QLatin1String(Interface), QStringLiteral("Screenshot"));
    // handle_token makes the portal build the request's path from our token, which is what makes
    // the path subscribed to above the right one.
    call << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("interactive"), false}};
    // Blocks without running an event loop. A reply that does not come in time is also returned as
    // an error message and so takes the branch below.
    const QDBusMessage reply = bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // response is a local object: its subscription is ended before the throw destroys it.
        bus.disconnect(QString(), path, QStringLiteral("org.freedesktop.portal.Request"),
                       QStringLiteral("Response"), &response, SLOT(onResponse(uint, QVariantMap)));
        const QString name = reply.errorName();
        // These four names mean that nobody offers the interface, so the advice is to install a
        // portal; with other errors the advice is to try again.
        if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            name == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") ||
            name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
            name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject"))
            throw EScreenGrabError(noPortalMessage(QLatin1String(Interface)));
        throw EScreenGrabError(failedMessage(reply.errorMessage()));
    }
    // Portals older than the handle_token rule answer on a path of their own.
    if (!reply.arguments().isEmpty()) {
        // A reply that holds no object path gives an empty string here, and the first subscription
        // stays in force.
        const QString answered = reply.arguments().constFirst().value<QDBusObjectPath>().path();
        if (!answered.isEmpty() && answered != path) {
            bus.disconnect(QString(), path, QStringLiteral("org.freedesktop.portal.Request"),
                           QStringLiteral("Response"), &response,
                           SLOT(onResponse(uint, QVariantMap)));
            // Kept in path so that the disconnect after the wait ends this subscription and not
            // the old one.
            path = answered;
            subscribe(bus, path, response);
        }
    }

    // A quit() before exec() does not stop a later exec(), so an answer already delivered must
    // skip the loop.
    if (!response.answered) {
        // The call and the wait share one time-out: with 10000 ms, of which the call took 400,
        // 9600 are left. A call that used it all up leaves 0, not a negative interval.
        const qint64 left = qMax<qint64>(0, m_timeoutMs - waited.elapsed());
        // With the loop as its context object the timer is dropped when the loop is destroyed, so
        // it cannot fire into a finished take().
        QTimer::singleShot(static_cast<int>(left), &response.loop, &QEventLoop::quit);
        response.loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    bus.disconnect(QString(), path, QStringLiteral("org.freedesktop.portal.Request"),
                   QStringLiteral("Response"), &response, SLOT(onResponse(uint, QVariantMap)));
    // Taken before the answer is judged, so a refusal or a time-out is measured too, while reading
    // the file is not.
    m_lastWaitMs = waited.elapsed();

    if (!response.answered)
        throw EScreenGrabError(
            failedMessage(QStringLiteral("no answer within %1 seconds").arg(m_timeoutMs / 1000.0)));
    if (response.code == 1)
        throw EScreenGrabError(
            CannotRead + QStringLiteral("the desktop refused the screenshot, or it was "
                                        "cancelled. Allow Ringwacht to take screenshots in the "
                                        "desktop's settings and take the screenshot again"));
    if (response.code != 0)
        throw EScreenGrabError(failedMessage(QStringLiteral("response %1").arg(response.code)));
    // An answer without a uri gives an empty string, which is no local file, so readAndDelete()
    // raises the error.
    return readAndDelete(response.results.value(QStringLiteral("uri")).toString());
}

#include "PortalScreenshot.moc"
