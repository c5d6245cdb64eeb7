// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/EditorLaunch.h"

#include "platform/TimerIntervals.h"

#include <new>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <vector>

EditorCommand editorCommand(const QString& editorSetting, const QString& filePath) {
    QStringList parts = QProcess::splitCommand(editorSetting);
    EditorCommand command;
    if (!parts.isEmpty())
        command.program = parts.takeFirst();
    command.arguments = parts;
    command.arguments.append(QDir::toNativeSeparators(filePath));
    return command;
}

QString editorFailedWarning(const QString& program, int exitCode, bool crashed) {
    if (crashed)
        return QCoreApplication::translate("EditorLaunch",
                                           "De editor \"%1\" is onverwacht gestopt.")
            .arg(program);
    return QCoreApplication::translate("EditorLaunch",
                                       "De editor \"%1\" is gestopt met foutcode %2.")
        .arg(program)
        .arg(exitCode);
}

EditorLauncher::EditorLauncher(QObject* parent) : QObject(parent) {}

EditorLauncher::~EditorLauncher() {
    // Deleting a QProcess ends its program. Editors still running are handed to a list that
    // is never freed and never deletes them, so they go on until the program ends; the
    // system reaps them then.
    static auto* const letGo = new (std::nothrow) std::vector<QProcess*>();
    for (QProcess* editor : findChildren<QProcess*>(QString(), Qt::FindDirectChildrenOnly)) {
        editor->disconnect(this);
        editor->setParent(nullptr);
        if (letGo)
            letGo->push_back(editor);
    }
}

bool EditorLauncher::start(const EditorCommand& command) {
    if (command.program.isEmpty())
        return false;
    auto* editor = new QProcess(this);
    editor->setProgram(command.program);
    editor->setArguments(command.arguments);
    // No pipes: an editor that writes to them after the program ended would be killed.
    editor->setStandardInputFile(QProcess::nullDevice());
    editor->setStandardOutputFile(QProcess::nullDevice());
    editor->setStandardErrorFile(QProcess::nullDevice());
    editor->start();
    if (!editor->waitForStarted()) {
        delete editor;
        return false;
    }
    const QDeadlineTimer watched(EditorWatchMs);
    const QString program = command.program;
    connect(editor, &QProcess::finished, this,
            [this, editor, watched, program](int exitCode, QProcess::ExitStatus status) {
                const bool crashed = status == QProcess::CrashExit;
                if (!watched.hasExpired() && (crashed || exitCode != 0))
                    emit editorFailed(editorFailedWarning(program, exitCode, crashed));
                editor->deleteLater();
            });
    return true;
}
