#pragma once

// Makes what the program prints reach the console it was started from. A Windows program
// built for the window subsystem has no console of its own: it takes its parent's where
// there is one (started from a command prompt), and prints nowhere otherwise. Elsewhere the
// standard output is the console already.
void attachConsoleOutput();
