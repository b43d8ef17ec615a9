#pragma once

#include "Persistence/DatabaseError.h"

#include <QString>

#include <optional>

namespace ledra {

// The mark that a process of this application has a vault open for writing: an exclusive flock on
// the companion file "<vault>-lock" (made 0600), so that a second process is told the vault is in
// use instead of keeping a stale view whose saves silently undo the first one's. The operating
// system drops the lock when its holder ends, however it ends, so a crash leaves no stale lock;
// the file itself goes when the last holder lets go. Within one process a vault may be opened any
// number of times: the holds share the one lock.
class VaultLock {
public:
    enum class Outcome {
        taken,
        // Another process holds the vault open.
        heldElsewhere,
        // No lock file can be made beside the vault (a read-only folder or disk): nothing can be
        // written there by any process, so there is nothing to guard.
        unavailable,
    };

    // Tries once, without waiting. The hold lives as long as the returned object (none unless taken).
    [[nodiscard]] static std::pair<Outcome, std::optional<VaultLock>> tryTake(const QString& vaultPath);

    // "<vault>-lock" beside the vault file, the vault's path taken in canonical form.
    [[nodiscard]] static QString lockPath(const QString& vaultPath);

    VaultLock(VaultLock&& other) noexcept;
    VaultLock& operator=(VaultLock&& other) noexcept;
    VaultLock(const VaultLock&) = delete;
    VaultLock& operator=(const VaultLock&) = delete;
    ~VaultLock();

private:
    explicit VaultLock(QString lockPath) : m_lockPath(std::move(lockPath)) {}
    void release() noexcept;

    QString m_lockPath;
};

// The vault is open in another process of this application; what() says so and that it can be
// opened read-only.
class VaultInUseError : public DatabaseError {
public:
    explicit VaultInUseError(const QString& vaultPath);
};

} // namespace ledra
