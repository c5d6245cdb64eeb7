// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

// Prints the program's answer (--version, --help) where its standard output goes, or a fatal
// error where its standard error goes. A Windows
// program built for the window subsystem has no console of its own: where its standard
// output was redirected (a file, a pipe) it is written there; otherwise it takes its
// parent's console where there is one (started from a command prompt), and prints nowhere
// otherwise. Elsewhere the standard output is the console already.
enum class ConsoleStream { Output, Error };
void printToConsole(const QString& text, ConsoleStream stream = ConsoleStream::Output);
