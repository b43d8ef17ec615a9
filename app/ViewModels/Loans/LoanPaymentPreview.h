#pragma once

#include "Models/Loans/LoanScheduleSummary.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillfen {

enum class LoanTint;

// What the record-payment sheet shows before it posts: the split lines of the next payment with
// the one-time extra principal (capped at what is owed) and the optional parts, and the total
// that leaves the paying account. The service decides the lines actually written.
struct LoanPaymentPreview {
    struct Line {
        QString label;
        ledra::MoneyAmount amount;
        std::optional<QString> badge;
        LoanTint tint;
    };
    // The magnitude of the typed extra; zero when it does not read.
    ledra::MoneyAmount extraPrincipal;
    ledra::MoneyAmount shortage;
    std::vector<Line> lines;
    // None when the sum runs past the range of money; zero without a next payment.
    std::optional<ledra::MoneyAmount> totalOutflow;
    // The typed extra is above the largest amount the loan screens take.
    bool extraTooLarge = false;

    [[nodiscard]] static LoanPaymentPreview make(const ledra::LoanScheduleSummary& loan, const QString& extraText,
                                                 bool includeHOA, bool includeEscrowShortage);
};

} // namespace quillfen
