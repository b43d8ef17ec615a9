#pragma once

// For tests of what happens when the file system refuses a change. Root writes and removes where the
// permissions forbid it (its capabilities override them), so under root, as CI runs, a folder made
// read-only refuses nothing and the path that handles the refusal never runs. Within the scope of one
// of these the calling thread gives up those capabilities and is held to the permissions like any
// user; other threads keep theirs, and the destructor gives them back. The step under test must run
// on the calling thread (services run on their caller's).

#if defined(__linux__)
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <cstdint>

namespace ledra::testsupport {

class WithoutFilePrivileges {
public:
    WithoutFilePrivileges() {
#if defined(__linux__)
        if (syscall(SYS_capget, &m_header, m_saved) != 0) {
            m_inForce = ::geteuid() != 0;
            return;
        }
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        constexpr std::uint32_t overrides = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH) | (1U << CAP_FOWNER);
        lowered[0].effective &= ~overrides;
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
        m_inForce = m_lowered || (m_saved[0].effective & overrides) == 0;
#else
        m_inForce = false;
#endif
    }
    ~WithoutFilePrivileges() {
#if defined(__linux__)
        if (m_lowered)
            (void)syscall(SYS_capset, &m_header, m_saved);
#endif
    }
    WithoutFilePrivileges(const WithoutFilePrivileges&) = delete;
    WithoutFilePrivileges& operator=(const WithoutFilePrivileges&) = delete;

    // The permissions hold for this thread: a test can count on a read-only folder refusing it.
    [[nodiscard]] bool inForce() const { return m_inForce; }

private:
#if defined(__linux__)
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
#endif
    bool m_lowered = false;
    bool m_inForce = false;
};

} // namespace ledra::testsupport
