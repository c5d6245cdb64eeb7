#include "platform/ConsoleOutput.h"

#include <cstdio>

#include <windows.h>

void attachConsoleOutput() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // The C runtime's streams were set up without a console: opened on it anew.
    if (!std::freopen("CONOUT$", "w", stdout) || !std::freopen("CONOUT$", "w", stderr))
        return; // nowhere to print: the text is lost, as without a console
}
