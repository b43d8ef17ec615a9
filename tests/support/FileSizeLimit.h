#pragma once

#include <csignal>

#include <sys/resource.h>

namespace ledra::testing {

// Within its scope this process cannot grow a file beyond `bytes`: a write that crosses the limit
// stops there, as it does on a disk that fills part-way, and the next one fails (EFBIG, with the
// signal that would end the process ignored). Stands in for a nearly full disk without mounting one.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_earlierSignal = std::signal(SIGXFSZ, SIG_IGN);
        m_active = ::getrlimit(RLIMIT_FSIZE, &m_earlier) == 0;
        if (m_active) {
            rlimit limited = m_earlier;
            limited.rlim_cur = bytes;
            m_active = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
        }
    }
    ~FileSizeLimit() {
        if (m_active)
            (void)::setrlimit(RLIMIT_FSIZE, &m_earlier);
        std::signal(SIGXFSZ, m_earlierSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    [[nodiscard]] bool active() const { return m_active; }

private:
    rlimit m_earlier{};
    void (*m_earlierSignal)(int) = SIG_DFL;
    bool m_active = false;
};

} // namespace ledra::testing
