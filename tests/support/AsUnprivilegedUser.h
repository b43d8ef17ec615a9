#pragma once

// For tests of a file the permissions forbid writing. Root is not held to them, and dropping its
// capabilities is not enough where the code asks access(2), which judges by the real user and gives
// root back its capabilities for the question. Within the scope of one of these the calling thread
// alone (the raw system calls, unlike the C library's, change one thread) runs as the user "nobody",
// keeping root as its saved user so that the destructor can switch back. Under another user nothing
// changes: the permissions bind it already. Files the step must reach have to be open to others.

#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace ledra::testsupport {

class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() {
#if defined(__linux__)
        if (::geteuid() != 0) {
            m_inForce = true;
            return;
        }
        // The group first: once the user has changed, the right to change it is gone.
        if (syscall(SYS_setresgid, kNobody, kNobody, 0) != 0)
            return;
        if (syscall(SYS_setresuid, kNobody, kNobody, 0) != 0) {
            (void)syscall(SYS_setresgid, 0, 0, 0);
            return;
        }
        m_switched = true;
        m_inForce = true;
#endif
    }
    ~AsUnprivilegedUser() {
#if defined(__linux__)
        if (m_switched) {
            (void)syscall(SYS_setresuid, 0, 0, 0);
            (void)syscall(SYS_setresgid, 0, 0, 0);
        }
#endif
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

    // The permissions hold for this thread: a read-only file refuses it.
    [[nodiscard]] bool inForce() const { return m_inForce; }

private:
    static constexpr long kNobody = 65534;
    bool m_switched = false;
    bool m_inForce = false;
};

} // namespace ledra::testsupport
