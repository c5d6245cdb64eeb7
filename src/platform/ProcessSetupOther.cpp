// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessSetup.h"

// No signal stops a process at a file-size limit here.
void prepareProcess() {}
