// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PosixFiles.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Caps the size of files the process writes through RLIMIT_FSIZE, keeping the former limits from
// constructor to destructor.
struct FileSizeLimit::Saved {
    rlimit limit{};
};

bool FileSizeLimit::supported() {
    return true;
}

FileSizeLimit::FileSizeLimit(uint64_t bytes, bool ignoreSignal)
    : m_saved(std::make_unique<Saved>()) {
    if (ignoreSignal)
        std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_saved->limit);
    rlimit limited = m_saved->limit;
    // Only the soft limit changes: the hard one stays, so the destructor may raise the soft one
    // again without privileges.
    limited.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_saved->limit);
}

bool makeNamedPipe(const char* path) {
    return mkfifo(path, 0600) == 0;
}

bool hasPosixFiles() {
    return true;
}
