// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// The editor setting as a program and its arguments, by the usual command-line quoting rules
// (blanks separate, double quotes group), with the file's full path as one more argument.
// No shell ever sees the value or the path.
struct EditorCommand {
    QString program;
    QStringList arguments;
};
EditorCommand editorCommand(const QString& editorSetting, const QString& filePath);

// Starts editors and does not wait for them. An editor that ends with an error within
// EditorWatchMs of its start (an option it does not know, a file it cannot open, xdg-open
// with no program for pictures) is told by editorFailed with the Dutch warning; after that
// time how it ends is its own business. Its input and output are the null device, and one
// still running when the launcher goes is let go, not ended: the user's editing outlives the
// program.
class EditorLauncher : public QObject {
    Q_OBJECT
public:
    explicit EditorLauncher(QObject* parent = nullptr);
    ~EditorLauncher() override;
    EditorLauncher(const EditorLauncher&) = delete;
    EditorLauncher& operator=(const EditorLauncher&) = delete;

    // False when the editor could not be started (no such program, or an empty setting).
    bool start(const EditorCommand& command);

signals:
    void editorFailed(const QString& warning);
};

// The warning for an editor that ended with an error soon after its start: its exit code, or
// that it crashed.
QString editorFailedWarning(const QString& program, int exitCode, bool crashed);

// The program that opens a picture when no editor is set: Paint on Windows, elsewhere the
// desktop's own choice through xdg-open.
QString defaultImageEditor();
