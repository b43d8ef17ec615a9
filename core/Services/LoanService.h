#pragma once

#include "Models/LoanTerms.h"

#include <QString>

#include <optional>

namespace ledra {

class DbWriter;

// The stored amortisation terms of loan accounts. An account has at most one set of terms, and the
// account row keeps a copy of their rate, so the two never disagree after a save here. Each
// operation is one read or one write of the writer; database errors pass through.
class LoanService {
public:
    explicit LoanService(DbWriter& writer);

    // Inserts the terms, or replaces the ones already stored for the account while keeping that
    // row's id and creation time; stamps updatedAt and copies the rate into the account. Throws
    // LedraError::accountNotFound for an account that is not stored, and std::invalid_argument for
    // a rate that is not a finite number (it could never be read back). Returns what was stored.
    LoanTerms saveLoanTerms(const LoanTerms& terms);

    // The terms of the account, whether the account is open or closed; none when it has none.
    [[nodiscard]] std::optional<LoanTerms> fetchLoanTerms(const QString& accountId);

private:
    DbWriter& m_writer;
};

} // namespace ledra
