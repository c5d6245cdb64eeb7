/*
 * With SIGXFSZ ignored, a write past the limit fails with EFBIG.
 */
#include "platform/ProcessSetup.h"

#include <csignal>

void prepareProcess() {
    std::signal(SIGXFSZ, SIG_IGN);
}
