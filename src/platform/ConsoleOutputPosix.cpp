// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConsoleOutput.h"

#include <cstdio>
#include <QString>

// The standard output is the terminal the program was started from, if any, or where it was
// redirected.
void printToConsole(const QString& text, ConsoleStream stream) {
    std::FILE* to = stream == ConsoleStream::Output ? stdout : stderr;
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}
