// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConsoleOutput.h"

#include <QString>

#include <windows.h>

namespace {

// Whether `handle` is something to write to: a program of the window subsystem started
// without redirection has none (null), or one that is not valid.
bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A console takes UTF-16 as it is, whatever its code page (an OEM console would garble a path
// in the ANSI code page); a file or a pipe gets the bytes of the ANSI code page with Windows
// line ends, as the C runtime's text streams wrote them before.
void write(HANDLE handle, const QString& text) {
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(text.utf16()), DWORD(text.size()),
                      &written, nullptr);
        return;
    }
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray bytes = lines.toLocal8Bit();
    DWORD written = 0;
    WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
}

} // namespace

void printToConsole(const QString& text, ConsoleStream stream) {
    // Redirected (`ringwacht --version > v.txt`, a pipe): the handle the program was given is
    // kept; attaching to the parent's console and opening CONOUT$ would throw it away.
    const HANDLE given =
        GetStdHandle(stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (usable(given)) {
        write(given, text);
        return;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return; // nowhere to print: the text is lost, as without a console
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    write(console, text);
    CloseHandle(console);
}
