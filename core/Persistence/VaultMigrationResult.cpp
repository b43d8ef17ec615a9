/*
 * Hashes a move's result from the same three fields its defaulted equality compares, and prints
 * them as one line of text.
 */
#include "Persistence/VaultMigrationResult.h"

#include <ostream>

namespace ledra {

size_t qHash(const VaultMigrationResult& result, size_t seed) noexcept {
    // The flag is hashed too because value_or turns a missing backup into an empty string, as an
    // empty path would be.
    return qHashMulti(seed, result.destinationURL, result.safetyBackupURL.has_value(),
                      result.safetyBackupURL.value_or(QString()), result.copiedAttachmentCount);
}

void PrintTo(const VaultMigrationResult& result, std::ostream* out) {
    *out << "VaultMigrationResult{destination \"" << result.destinationURL.toStdString() << "\", backup ";
    if (result.safetyBackupURL)
        *out << '"' << result.safetyBackupURL->toStdString() << '"';
    else
        *out << "none";
    *out << ", " << result.copiedAttachmentCount << " attachments}";
}

} // namespace ledra
