/*
 * Turns SQLite result codes, errno values and failed device writes into a small set of shared
 * sentences. SQLite I/O errors and device errors are routed through forSystemError where the cause
 * is known, so a full disk reads the same whichever layer met it. An empty result means that the
 * failure is not one of the disk's and the caller should use its own text; forFileWrite instead
 * falls back to the device's text.
 */
#include "Persistence/StorageFailure.h"

#include <QDir>
#include <QFileDevice>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ledra::StorageFailure {

namespace {

QString shown(const QString& file) { return file.isEmpty() ? QStringLiteral("the vault") : QDir::toNativeSeparators(file); }

QString diskFull(const QString& file) {
    return QStringLiteral("The disk holding %1 is full. Nothing was saved; free some space and try again.").arg(shown(file));
}

QString readOnly(const QString& file) {
    return QStringLiteral("%1 is on a read-only disk or cannot be written. Nothing was saved; make the file and "
                          "its folder writable and try again.")
        .arg(shown(file));
}

QString inputOutput(const QString& file) {
    return QStringLiteral("The disk holding %1 failed to read or write it. Nothing was saved; check the disk (and "
                          "that it is still connected) and try again.")
        .arg(shown(file));
}

QString cannotOpen(const QString& file) {
    return QStringLiteral("%1 could not be opened. Nothing was saved; check that the file and its folder exist and "
                          "that you may read and write them, and try again.")
        .arg(shown(file));
}

} // namespace

QString forSqliteCode(int code, const QString& file, int systemErrorNumber) {
    // An I/O error whose cause the system reports (a full disk met while syncing, a read-only
    // remount) gets that cause's sentence.
    if ((code & 0xff) == SQLITE_IOERR && systemErrorNumber != 0) {
        // An errno without a sentence of its own gives an empty text here, and the code then falls
        // through to the general I/O sentence.
        if (QString sentence = forSystemError(systemErrorNumber, file); !sentence.isEmpty())
            return sentence;
    }
    // SQLite's own finding that the file it has open is no longer at its path.
    if (code == SQLITE_READONLY_DBMOVED)
        return vaultMoved(file);
    // The low byte of an extended code is its primary code: SQLITE_IOERR_FSYNC is 1034, and 1034 &
    // 0xff is 10, SQLITE_IOERR. The moved-file code has to be compared in full before this,
    // because masking would turn it into plain SQLITE_READONLY.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return diskFull(file);
    case SQLITE_READONLY:
        return readOnly(file);
    case SQLITE_IOERR:
        return inputOutput(file);
    case SQLITE_CANTOPEN:
        return cannotOpen(file);
    default:
        return {};
    }
}

QString forSystemError(int errorNumber, const QString& file) {
    switch (errorNumber) {
    // An exhausted quota counts as a full disk, since freeing space cures both.
    case ENOSPC:
    case EDQUOT:
        return diskFull(file);
    case EROFS:
    case EACCES:
    case EPERM:
        return readOnly(file);
    case EIO:
        return inputOutput(file);
    default:
        return {};
    }
}

QString forFileWrite(const QFileDevice& device, const QString& file) {
    // Call this only after a write has failed or come up short; a device without an error is taken
    // as a full disk.
    if (device.error() == QFileDevice::NoError)
        return diskFull(file);
    const QString description = device.errorString();
    const std::pair<int, const char*> diskErrors[] = {
        {ENOSPC, "No space left on device"}, {EDQUOT, "Disk quota exceeded"}, {EROFS, "Read-only file system"},
        {EACCES, "Permission denied"},       {EPERM, "Operation not permitted"}, {EIO, "Input/output error"},
        {EFBIG, "File too large"}};
    for (const auto& [errorNumber, english] : diskErrors) {
        // The text may be in English or in the system's language, so it is compared with both the
        // fixed wording and strerror.
        if (description != QLatin1String(english) && description != QString::fromLocal8Bit(std::strerror(errorNumber)))
            continue;
        // A file grown beyond what the disk or the user's limit allows is a full disk to the user.
        if (const QString sentence = forSystemError(errorNumber == EFBIG ? ENOSPC : errorNumber, file);
            !sentence.isEmpty())
            return sentence;
    }
    return description;
}

QString vaultMoved(const QString& file) {
    return QStringLiteral("The vault file %1 was moved, renamed or deleted while it was open. Nothing was saved; "
                          "open the vault again from where it is now.")
        .arg(shown(file));
}

QString readOnlyVault() { return QStringLiteral("This vault is read-only: changes cannot be saved."); }

} // namespace ledra::StorageFailure
