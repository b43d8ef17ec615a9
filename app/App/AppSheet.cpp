/*
 * Answers questions about a sheet kind, its name and whether it needs an open vault, and prints
 * kinds and payloads as readable text.
 */
#include "App/AppSheet.h"

namespace quillfen {

QString caseName(AppSheet sheet) {
    // With no default label, compilers can warn when a new enumerator lacks a name.
    switch (sheet) {
    case AppSheet::agreement: return QStringLiteral("agreement");
    case AppSheet::updateCheck: return QStringLiteral("updateCheck");
    case AppSheet::newAccount: return QStringLiteral("newAccount");
    case AppSheet::editAccount: return QStringLiteral("editAccount");
    case AppSheet::reconciliation: return QStringLiteral("reconciliation");
    case AppSheet::autoCategorize: return QStringLiteral("autoCategorize");
    case AppSheet::importStatement: return QStringLiteral("importStatement");
    case AppSheet::globalSearch: return QStringLiteral("globalSearch");
    case AppSheet::vaultTools: return QStringLiteral("vaultTools");
    case AppSheet::restoreBackup: return QStringLiteral("restoreBackup");
    case AppSheet::importBill: return QStringLiteral("importBill");
    case AppSheet::budgetWizard: return QStringLiteral("budgetWizard");
    case AppSheet::taxRetirementWizard: return QStringLiteral("taxRetirementWizard");
    case AppSheet::onboardingWizard: return QStringLiteral("onboardingWizard");
    case AppSheet::importHoldings: return QStringLiteral("importHoldings");
    case AppSheet::mortgageDocumentWorkbench: return QStringLiteral("mortgageDocumentWorkbench");
    }
    // Reached only by a value outside the enumeration, such as a bad cast.
    return {};
}

bool needsVault(AppSheet sheet) {
    // Written as exceptions, so a newly added sheet needs a vault unless it is named here.
    return sheet != AppSheet::agreement && sheet != AppSheet::updateCheck;
}

// GoogleTest finds this signature through the type's namespace.
void PrintTo(AppSheet sheet, std::ostream* out) {
    *out << caseName(sheet).toStdString();
}

// Absent ids print as "none": forAccount("a1") gives "{account a1, transaction none, mode 0}".
void PrintTo(const SheetPayload& payload, std::ostream* out) {
    *out << "{account " << payload.accountId.value_or(QStringLiteral("none")).toStdString() << ", transaction "
         << payload.transactionId.value_or(QStringLiteral("none")).toStdString() << ", mode " << payload.mode << '}';
}

} // namespace quillfen
