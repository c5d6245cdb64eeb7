// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The command line's own options, answered without a window: `--version` (or `-v`) prints the
// program's version, the folder it keeps its files in and the settings file's path; `--help`
// (or `-h`) prints what the options are and where the files go. Where there is no folder (an
// installed program with no usable home) both print why instead and end with 1. Any other
// command line starts the window (Qt's own options, such as -platform, pass on to Qt).
struct CommandLineAnswer {
    bool answered = false; // the program prints `text` and ends with `exitCode`
    QString text;
    int exitCode = 0;
};

// Whether the command line (without the program's name) asks one of the options above.
bool asksCommandLineOption(const QStringList& arguments);

// `arguments` without the program's name; `programFile` the program file's path.
CommandLineAnswer answerCommandLine(const QStringList& arguments, const QString& programFile);

// The version the build was made as ("0.1").
QString programVersion();
