// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

// While it lives, no file this process writes can grow beyond `bytes`: a write past it comes
// back short, as on a full disk. Works for root too, which writes into a read-only folder anyway.
// The signal the system sends for such a write is ignored, unless the test leaves that to the
// program (ignoreSignal false). Where the system has no such limit (Windows), supported() is
// false and the object does nothing: tests skip.
class FileSizeLimit {
public:
    static bool supported();

    explicit FileSizeLimit(uint64_t bytes, bool ignoreSignal = true);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

// Makes a named pipe at `path`; false where the system has none.
bool makeNamedPipe(const char* path);

// Whether files work as on POSIX systems: device files such as /dev/zero, and sparse files
// (a file made 2 GB long takes no disk space).
bool hasPosixFiles();
