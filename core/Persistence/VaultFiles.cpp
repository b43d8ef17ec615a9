#include "Persistence/VaultFiles.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/StorageFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ledra::VaultFiles {

namespace {

constexpr std::size_t kCopyChunkBytes = 8u << 20;
constexpr int kRandomLetters = 6;

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

[[noreturn]] void fail(const QString& sentence, const QString& reason) {
    throw DatabaseError(0, reason.isEmpty() ? sentence + QLatin1Char('.')
                                            : sentence + QStringLiteral(": ") + reason + QLatin1Char('.'));
}

QString randomLetters() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < kRandomLetters; ++i)
        letters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))]);
    return letters;
}

// Writes all of `size` bytes, going on after a short write; false with errno set on failure.
bool writeAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::mutex& durabilityMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(const VaultFiles::DurabilityStep&)>& durabilityObserver() {
    static std::function<void(const VaultFiles::DurabilityStep&)> observer;
    return observer;
}

void tellDurabilityStep(const VaultFiles::DurabilityStep& step) {
    const std::lock_guard lock(durabilityMutex());
    if (durabilityObserver())
        durabilityObserver()(step);
}

void syncFolderOf(const QString& path) {
    // Without it the rename can be lost on power loss even though the file's bytes are on disk.
    const QString folderPath = QFileInfo(path).absolutePath();
    const int folder = ::open(nativePath(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    if (::fsync(folder) == 0)
        tellDurabilityStep({VaultFiles::DurabilityStep::Kind::folderSynced, folderPath});
    ::close(folder);
}

void tellRenamed(const QString& from, const QString& to) {
    tellDurabilityStep({VaultFiles::DurabilityStep::Kind::renamed, QFileInfo(from).absoluteFilePath(),
                        QFileInfo(to).absoluteFilePath()});
}

// Hidden, so that folder listings (backup pruning, vault discovery, attachment copies) pass over it,
// and ending in random letters, so that it is never mistaken for a vault or a backup.
const QRegularExpression& leftoverPattern() {
    static const QRegularExpression pattern(QStringLiteral("\\A\\.(.+)\\.[A-Za-z0-9]{6}(-journal|-wal|-shm)?\\z"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

} // namespace

QString stem(const QString& vaultPath) { return QFileInfo(vaultPath).completeBaseName(); }

void throwSystemError(const QString& what, const QString& file, int errorNumber) {
    const QString sentence = StorageFailure::forSystemError(errorNumber, file);
    if (!sentence.isEmpty())
        throw DatabaseError(0, sentence);
    fail(what, QString::fromLocal8Bit(std::strerror(errorNumber)));
}

void createFolder(const QString& folderPath) {
    // Each missing folder is made by hand rather than with create_directories, so that it is
    // private to the user (0700) whatever the umask: these folders hold the household's records.
    const std::filesystem::path target = fsPath(QFileInfo(folderPath).absoluteFilePath());
    std::filesystem::path partial;
    int errorNumber = 0;
    for (const std::filesystem::path& part : target) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            errorNumber = errno;
            break;
        }
    }
    if (errorNumber != 0 && !QFileInfo(folderPath).isDir()) {
        const QString sentence = StorageFailure::forSystemError(errorNumber, folderPath);
        if (!sentence.isEmpty())
            throw DatabaseError(0, sentence);
    }
    if (!QFileInfo(folderPath).isDir())
        fail(QStringLiteral("Could not create the folder %1").arg(QDir::toNativeSeparators(folderPath)),
             errorNumber != 0 ? QString::fromLocal8Bit(std::strerror(errorNumber))
                              : QStringLiteral("a file of that name is in the way"));
}

void createPrivateFile(const QString& path) {
    const int descriptor = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        if (errno == EEXIST)
            return;
        throwSystemError(QStringLiteral("Could not create %1").arg(QDir::toNativeSeparators(path)), path, errno);
    }
    // A umask may take bits away from 0600, never add them; the owner keeps reading and writing.
    (void)::fchmod(descriptor, 0600);
    ::close(descriptor);
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : m_path(std::exchange(other.m_path, QString())), m_lockDescriptor(std::exchange(other.m_lockDescriptor, -1)) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
    if (this != &other) {
        if (!m_path.isEmpty())
            removeQuietly(m_path);
        if (m_lockDescriptor >= 0)
            ::close(m_lockDescriptor);
        m_path = std::exchange(other.m_path, QString());
        m_lockDescriptor = std::exchange(other.m_lockDescriptor, -1);
    }
    return *this;
}

TemporaryFile::~TemporaryFile() {
    // Removed while still locked, so that no other process's clean-up can take it for a leftover
    // and remove it under us in between.
    if (!m_path.isEmpty())
        removeQuietly(m_path);
    if (m_lockDescriptor >= 0)
        ::close(m_lockDescriptor);
}

void TemporaryFile::release() noexcept {
    m_path.clear();
    if (m_lockDescriptor >= 0)
        ::close(m_lockDescriptor);
    m_lockDescriptor = -1;
}

TemporaryFile createTemporary(const QString& folder, const QString& nameHint) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = QDir(folder).filePath(QLatin1Char('.') + nameHint + QLatin1Char('.') + randomLetters());
        const int descriptor = ::open(nativePath(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            throwSystemError(QStringLiteral("Could not create a file in %1").arg(QDir::toNativeSeparators(folder)),
                             path, errno);
        }
        // Nothing else has the new file yet, so the lock is always granted.
        (void)::flock(descriptor, LOCK_EX | LOCK_NB);
        return TemporaryFile(path, descriptor);
    }
    fail(QStringLiteral("Could not create a file in %1").arg(QDir::toNativeSeparators(folder)),
         QStringLiteral("every name tried was taken"));
}

TemporaryFile copyToTemporary(const QString& sourcePath, const QString& folder, const QString& nameHint) {
    const int source = ::open(nativePath(sourcePath).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        throwSystemError(QStringLiteral("Could not read %1").arg(QDir::toNativeSeparators(sourcePath)), sourcePath,
                         errno);
    struct SourceCloser {
        int descriptor;
        ~SourceCloser() { ::close(descriptor); }
    } closer{source};

    TemporaryFile target = createTemporary(folder, nameHint);
    const int output = ::open(nativePath(target.path()).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (output < 0)
        throwSystemError(QStringLiteral("Could not write %1").arg(QDir::toNativeSeparators(target.path())),
                         target.path(), errno);
    struct OutputCloser {
        int descriptor;
        ~OutputCloser() {
            if (descriptor >= 0)
                ::close(descriptor);
        }
    } outputCloser{output};

    std::vector<char> buffer(kCopyChunkBytes);
    for (;;) {
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwSystemError(QStringLiteral("Could not read %1").arg(QDir::toNativeSeparators(sourcePath)),
                             sourcePath, errno);
        }
        if (got == 0)
            break;
        if (!writeAll(output, buffer.data(), static_cast<std::size_t>(got)))
            throwSystemError(QStringLiteral("Could not write %1").arg(QDir::toNativeSeparators(target.path())),
                             target.path(), errno);
    }
    // The rename that follows must never put a file in place whose bytes are still only in memory.
    if (!syncToDisk(output, target.path()))
        throwSystemError(QStringLiteral("Could not write %1").arg(QDir::toNativeSeparators(target.path())),
                         target.path(), errno);
    // Closed before SQLite opens it: closing any descriptor of a file drops the POSIX locks that
    // SQLite holds on it from the same process.
    ::close(std::exchange(outputCloser.descriptor, -1));
    return target;
}

int removeLeftovers(const QString& folder, const std::function<bool(const QString& nameHint)>& matchesHint) noexcept {
    int removed = 0;
    try {
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        const QSet<QString> present(names.begin(), names.end());
        for (const QString& name : names) {
            const QRegularExpressionMatch match = leftoverPattern().match(name);
            if (!match.hasMatch() || !matchesHint(match.captured(1)))
                continue;
            const QString path = QDir(folder).filePath(name);
            const bool companion = !match.captured(2).isEmpty();
            if (companion) {
                // A companion outlives its file only when the process writing them was killed.
                const QString owner = name.left(name.size() - match.captured(2).size());
                if (!present.contains(owner) && QFile::remove(path))
                    ++removed;
                continue;
            }
            const int descriptor = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (descriptor < 0)
                continue;
            // A live process holds its temporary file locked until it has renamed or removed it.
            if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
                for (const char* suffix : {"", kLogSuffix, kSharedMemorySuffix, kJournalSuffix})
                    if (QFile::remove(path + QLatin1String(suffix)))
                        ++removed;
            }
            ::close(descriptor);
        }
    } catch (...) {
        // Clean-up is a courtesy: a folder that cannot be listed keeps its leftovers.
    }
    return removed;
}

void removeQuietly(const QString& path) noexcept {
    for (const char* suffix : {"", kLogSuffix, kSharedMemorySuffix, kJournalSuffix})
        QFile::remove(path + QLatin1String(suffix));
}

void removeLogCompanions(const QString& databasePath) {
    for (const char* suffix : {kLogSuffix, kSharedMemorySuffix}) {
        const QString companion = databasePath + QLatin1String(suffix);
        if (!QFileInfo(companion).exists() && !QFileInfo(companion).isSymLink())
            continue;
        if (::unlink(nativePath(companion).constData()) != 0 && errno != ENOENT)
            throwSystemError(QStringLiteral("Could not remove %1").arg(QDir::toNativeSeparators(companion)), companion,
                             errno);
    }
}

bool syncToDisk(int descriptor, const QString& path) {
    if (::fsync(descriptor) != 0)
        return false;
    tellDurabilityStep({DurabilityStep::Kind::fileSynced, QFileInfo(path).absoluteFilePath()});
    return true;
}

void setDurabilityObserver(std::function<void(const DurabilityStep&)> observer) {
    const std::lock_guard lock(durabilityMutex());
    durabilityObserver() = std::move(observer);
}

void replace(const QString& from, const QString& to) {
    if (::rename(nativePath(from).constData(), nativePath(to).constData()) != 0)
        throwSystemError(QStringLiteral("Could not put the new file in place of %1").arg(QDir::toNativeSeparators(to)),
                         to, errno);
    tellRenamed(from, to);
    syncFolderOf(to);
}

void renameWithoutReplacing(const QString& from, const QString& to) {
    const auto alreadyThere = [&] {
        fail(QStringLiteral("%1 already exists and was left as it is").arg(QDir::toNativeSeparators(to)), QString());
    };
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
        alreadyThere();
    // RENAME_NOREPLACE fails when anything is at `to` already, so a file that appears there in the
    // meantime is never replaced.
    if (::renameat2(AT_FDCWD, nativePath(from).constData(), AT_FDCWD, nativePath(to).constData(), RENAME_NOREPLACE) !=
        0) {
        const int error = errno;
        if (error == EEXIST)
            alreadyThere();
        if (error != EINVAL && error != ENOSYS)
            throwSystemError(QStringLiteral("Could not move the file to %1").arg(QDir::toNativeSeparators(to)), to,
                             error);
        // A file system without that kind of rename: Qt falls back to a link and an unlink.
        QFile file(from);
        if (!file.rename(to)) {
            if (QFileInfo(to).exists())
                alreadyThere();
            fail(QStringLiteral("Could not move the file to %1").arg(QDir::toNativeSeparators(to)), file.errorString());
        }
    }
    tellRenamed(from, to);
    syncFolderOf(to);
}

bool isSameFile(const QString& first, const QString& second) {
    std::error_code error;
    return std::filesystem::equivalent(fsPath(first), fsPath(second), error) && !error;
}

} // namespace ledra::VaultFiles
