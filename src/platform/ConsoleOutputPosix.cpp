#include "platform/ConsoleOutput.h"

// The standard output is the terminal the program was started from, if any.
void attachConsoleOutput() {}
