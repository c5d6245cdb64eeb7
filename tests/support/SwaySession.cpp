// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SwaySession.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// The node of sway's tree that shows this process's window.
QJsonObject ownWindow(const QJsonObject& node) {
    // Searches depth first by process id; a node without a "pid" reads as 0, which is not this
    // process. An empty object means not found.
    if (node.value(QStringLiteral("pid")).toInteger() == QCoreApplication::applicationPid())
        return node;
    // Sway lists tiled and floating children separately, so both lists are searched.
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray()) {
            QJsonObject found = ownWindow(child.toObject());
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

// Success is judged by swaymsg() alone, which returns a null array on failure.
bool seatCommand(const QStringList& command) {
    return !swaymsg(QStringList{QStringLiteral("seat"), QStringLiteral("seat0"),
                                QStringLiteral("cursor")} +
                    command)
                .isNull();
}

} // namespace

QByteArray swaymsg(const QStringList& arguments) {
    QProcess sway;
    sway.start(QStringLiteral("swaymsg"), arguments);
    // Waits at most 10 seconds; a program that could not be started fails here too.
    if (!sway.waitForFinished(10000) || sway.exitCode() != 0)
        return {};
    return sway.readAllStandardOutput();
}

std::optional<QPoint> windowContentsOrigin() {
    const QJsonObject window =
        ownWindow(QJsonDocument::fromJson(swaymsg({"-t", "get_tree"})).object());
    // When swaymsg() fails or the window is not found, the object is empty, "visible" reads as
    // false and the answer is nothing.
    if (!window.value(QStringLiteral("visible")).toBool())
        return std::nullopt;
    const QJsonObject rect = window.value(QStringLiteral("rect")).toObject();
    const QJsonObject inner = window.value(QStringLiteral("window_rect")).toObject();
    // window_rect is relative to rect: 100 and 2 make 102.
    return QPoint(
        rect.value(QStringLiteral("x")).toInt() + inner.value(QStringLiteral("x")).toInt(),
        rect.value(QStringLiteral("y")).toInt() + inner.value(QStringLiteral("y")).toInt());
}

std::optional<QPoint> settledOrigin() {
    const std::optional<QPoint> first = windowContentsOrigin();
    // qWait() keeps events running, so the window can follow a move or resize between the two
    // reads.
    QTest::qWait(200);
    const std::optional<QPoint> second = windowContentsOrigin();
    return first && first == second ? first : std::nullopt;
}

bool movePointer(const QPoint& at) {
    return seatCommand({QStringLiteral("set"), QString::number(at.x()), QString::number(at.y())});
}

bool clickPointer(int button) {
    const QString name = QStringLiteral("button%1").arg(button);
    // The release is sent only if the press was taken.
    return seatCommand({QStringLiteral("press"), name}) &&
           seatCommand({QStringLiteral("release"), name});
}
