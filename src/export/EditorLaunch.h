#pragma once

#include <QString>
#include <QStringList>

// The editor setting as a program and its arguments, by the usual command-line quoting rules
// (blanks separate, double quotes group), with the file's full path as one more argument.
// No shell ever sees the value or the path.
struct EditorCommand {
    QString program;
    QStringList arguments;
};
EditorCommand editorCommand(const QString& editorSetting, const QString& filePath);

// Starts the editor and does not wait for it. False when it could not be started (no such
// program, or an empty setting).
bool startEditor(const EditorCommand& command);

// The program that opens a picture when no editor is set: Paint on Windows, elsewhere the
// desktop's own choice through xdg-open.
QString defaultImageEditor();
