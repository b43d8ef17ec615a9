#include "Persistence/VaultLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ledra {

namespace {

struct Hold {
    int descriptor = -1;
    int count = 0;
};

// flock belongs to an open file: a second descriptor of this process on the same lock file would
// be refused like another process. Every hold of one lock file in this process shares one.
std::mutex& holdsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<QString, Hold>& holds() {
    static std::map<QString, Hold> map;
    return map;
}

} // namespace

QString VaultLock::lockPath(const QString& vaultPath) {
    // Named after the vault in canonical form, so that every spelling of one vault (through a link
    // to its folder or to the file itself) finds the one lock: another process is refused, and the
    // holds of this process share it instead of refusing each other. A vault not made yet is named
    // after its folder in canonical form, which is where it will be.
    const QFileInfo vault(vaultPath);
    if (const QString file = vault.canonicalFilePath(); !file.isEmpty())
        return file + QStringLiteral("-lock");
    const QString folder = QFileInfo(vault.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? vault.absolutePath() : folder) + u'/' + vault.fileName() + QStringLiteral("-lock");
}

std::pair<VaultLock::Outcome, std::optional<VaultLock>> VaultLock::tryTake(const QString& vaultPath) {
    const QString path = lockPath(vaultPath);
    const std::lock_guard guard(holdsMutex());
    if (auto held = holds().find(path); held != holds().end()) {
        ++held->second.count;
        return {Outcome::taken, VaultLock(path)};
    }
    const QByteArray native = QFile::encodeName(path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int descriptor = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0)
            return {Outcome::unavailable, std::nullopt};
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            if (error == EWOULDBLOCK)
                return {Outcome::heldElsewhere, std::nullopt};
            return {Outcome::unavailable, std::nullopt};
        }
        // The holder before us removes the file as it lets go: a lock won on a file no longer at the
        // path guards nothing, and the next attempt makes a new one.
        struct stat locked {};
        struct stat named {};
        if (::fstat(descriptor, &locked) == 0 && ::lstat(native.constData(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            holds()[path] = Hold{descriptor, 1};
            return {Outcome::taken, VaultLock(path)};
        }
        ::close(descriptor);
    }
    return {Outcome::unavailable, std::nullopt};
}

VaultLock::VaultLock(VaultLock&& other) noexcept : m_lockPath(std::exchange(other.m_lockPath, QString())) {}

VaultLock& VaultLock::operator=(VaultLock&& other) noexcept {
    if (this != &other) {
        release();
        m_lockPath = std::exchange(other.m_lockPath, QString());
    }
    return *this;
}

VaultLock::~VaultLock() { release(); }

void VaultLock::release() noexcept {
    if (m_lockPath.isEmpty())
        return;
    const std::lock_guard guard(holdsMutex());
    const auto held = holds().find(m_lockPath);
    if (held != holds().end() && --held->second.count == 0) {
        // Removed while still held, so that no process locks the old file after we let go.
        ::unlink(QFile::encodeName(m_lockPath).constData());
        ::close(held->second.descriptor);
        holds().erase(held);
    }
    m_lockPath.clear();
}

VaultInUseError::VaultInUseError(const QString& vaultPath)
    : DatabaseError(SQLITE_BUSY,
                    QStringLiteral("The vault %1 is open in another Quillfen window. Changes made in both would "
                                   "overwrite each other; close it there, or open it here read-only.")
                        .arg(QDir::toNativeSeparators(vaultPath))) {}

} // namespace ledra
