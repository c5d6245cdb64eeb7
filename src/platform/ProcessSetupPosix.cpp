// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessSetup.h"

#include <csignal>

// Ignoring SIGXFSZ lets an oversized write return an error instead.
void prepareProcess() {
    std::signal(SIGXFSZ, SIG_IGN);
}
