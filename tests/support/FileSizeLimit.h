#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no file this process writes can grow beyond `bytes`: a write past it comes
// back short, as on a full disk. Works for root too, which writes into a read-only folder anyway.
// The signal the system sends for such a write is ignored, unless the test leaves that to the
// program (ignoreSignal false).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes, bool ignoreSignal = true) {
        if (ignoreSignal)
            std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
};
