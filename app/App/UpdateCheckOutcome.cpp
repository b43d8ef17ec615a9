/*
 * Writes an update outcome as readable text, naming its case and fields, in the form GoogleTest
 * looks for when it prints a value.
 */
#include "App/UpdateCheckOutcome.h"

#include <ostream>

namespace quillfen {

void PrintTo(const UpdateCheckOutcome& outcome, std::ostream* os) {
    // Each accessor returns null unless the variant holds its case, so at most one branch writes.
    if (const auto* upToDate = outcome.asUpToDate()) {
        *os << "upToDate(currentVersion: \"" << upToDate->currentVersion.toStdString()
            << "\", currentBuild: " << upToDate->currentBuild << ", remoteVersion: \""
            << upToDate->remoteVersion.toStdString() << "\", newerTaxYear: ";
        if (upToDate->newerTaxYear)
            *os << *upToDate->newerTaxYear;
        else
            *os << "none";
        *os << ", taxTableURL: ";
        // A present address is put in quotes, which sets it apart from the bare word none used for
        // a missing one.
        if (upToDate->taxTableURL)
            *os << '"' << upToDate->taxTableURL->toString().toStdString() << '"';
        else
            *os << "none";
        *os << ')';
    } else if (const auto* available = outcome.asUpdateAvailable()) {
        *os << "updateAvailable(manifest: ";
        PrintTo(available->manifest, os);
        *os << ", currentVersion: \"" << available->currentVersion.toStdString()
            << "\", currentBuild: " << available->currentBuild << ')';
    } else if (const auto* failed = outcome.asFailed()) {
        *os << "failed(\"" << failed->message.toStdString() << "\")";
    }
}

} // namespace quillfen
