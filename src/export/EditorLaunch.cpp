#include "export/EditorLaunch.h"

#include <QDir>
#include <QProcess>

EditorCommand editorCommand(const QString& editorSetting, const QString& filePath) {
    QStringList parts = QProcess::splitCommand(editorSetting);
    EditorCommand command;
    if (!parts.isEmpty())
        command.program = parts.takeFirst();
    command.arguments = parts;
    command.arguments.append(QDir::toNativeSeparators(filePath));
    return command;
}

bool startEditor(const EditorCommand& command) {
    return !command.program.isEmpty() &&
           QProcess::startDetached(command.program, command.arguments);
}
