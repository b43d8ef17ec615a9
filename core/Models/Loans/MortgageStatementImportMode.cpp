/*
 * Turns an import mode into the label for the user or into its enumerator name for printing, each
 * by a switch over the three modes.
 */
#include "Models/Loans/MortgageStatementImportMode.h"

namespace ledra {

QString displayName(MortgageStatementImportMode mode) {
    switch (mode) {
    case MortgageStatementImportMode::matchCheckingOrPrincipalOnly:
        return QStringLiteral("Match Checking Drafts (Principal-Only If Older)");
    case MortgageStatementImportMode::matchCheckingOrCreateSplit:
        return QStringLiteral("Match Checking Drafts (Create Missing Splits)");
    case MortgageStatementImportMode::mortgagePrincipalOnly:
        return QStringLiteral("Mortgage Principal Only (Leave Checking Unchanged)");
    }
    // Reached only when mode holds a value outside the enumerators, such as one cast from an
    // integer; the label is then a null string.
    return {};
}

void PrintTo(MortgageStatementImportMode mode, std::ostream* out) {
    // Without a default label, a value outside the enumerators prints nothing.
    switch (mode) {
    case MortgageStatementImportMode::matchCheckingOrPrincipalOnly: *out << "matchCheckingOrPrincipalOnly"; break;
    case MortgageStatementImportMode::matchCheckingOrCreateSplit: *out << "matchCheckingOrCreateSplit"; break;
    case MortgageStatementImportMode::mortgagePrincipalOnly: *out << "mortgagePrincipalOnly"; break;
    }
}

} // namespace ledra
