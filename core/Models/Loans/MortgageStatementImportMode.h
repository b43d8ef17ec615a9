#pragma once

#include <QString>

#include <array>
#include <ostream>

namespace ledra {

// How an import of monthly mortgage statements books each payment on the paying account's side.
// Chosen per import, never stored.
enum class MortgageStatementImportMode { matchCheckingOrPrincipalOnly, matchCheckingOrCreateSplit, mortgagePrincipalOnly };

[[nodiscard]] constexpr std::array<MortgageStatementImportMode, 3> allMortgageStatementImportModes() {
    return {MortgageStatementImportMode::matchCheckingOrPrincipalOnly,
            MortgageStatementImportMode::matchCheckingOrCreateSplit, MortgageStatementImportMode::mortgagePrincipalOnly};
}

[[nodiscard]] QString displayName(MortgageStatementImportMode mode);

void PrintTo(MortgageStatementImportMode mode, std::ostream* out);

} // namespace ledra
