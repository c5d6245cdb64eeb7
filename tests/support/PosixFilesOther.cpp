// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PosixFiles.h"

// Implements the file helpers as no-ops: the limit changes nothing, and each query or request
// answers false.
struct FileSizeLimit::Saved {};

bool FileSizeLimit::supported() {
    return false;
}

FileSizeLimit::FileSizeLimit(uint64_t, bool) {}

FileSizeLimit::~FileSizeLimit() = default;

bool makeNamedPipe(const char*) {
    return false;
}

bool hasPosixFiles() {
    return false;
}
