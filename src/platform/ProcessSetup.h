// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Readies the process before the application starts. Where the system can stop a process that
// writes past its file-size limit (SIGXFSZ), that signal is ignored: the write then fails
// like one to a full disk and the error box reports it.
void prepareProcess();
