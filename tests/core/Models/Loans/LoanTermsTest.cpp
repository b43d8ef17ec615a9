/*
 * Checks that loan terms keep their values through rows, JSON and a database table, and that
 * unusable stored values are refused. One record with all fields set and one with few are sent
 * through the shared helpers in recordchecks. Two damaged rows then show that a bad rate or loan
 * type makes the whole record unreadable. The last test fixes the stored names of the loan types,
 * on which reading the loan_type column depends.
 */
#include "Models/Loans/LoanTerms.h"

#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ledra;

namespace {

// Each refusal is expected to carry this one text, whichever column is at fault.
constexpr const char* kUnreadable = "Stored loan terms could not be read.";

// The vault's definition with its later columns folded in, so SQLite's affinities apply.
constexpr const char* kCreateTable = R"(
CREATE TABLE loan_terms (
    id TEXT NOT NULL PRIMARY KEY, account_id TEXT NOT NULL UNIQUE, loan_type TEXT NOT NULL DEFAULT 'mortgage',
    original_principal INTEGER NOT NULL, annual_interest_rate DOUBLE NOT NULL DEFAULT 0,
    term_months INTEGER NOT NULL DEFAULT 360, start_date TEXT NOT NULL, monthly_escrow INTEGER NOT NULL DEFAULT 0,
    extra_monthly_principal INTEGER NOT NULL DEFAULT 0, interest_category_id TEXT, escrow_category_id TEXT,
    payment_account_id TEXT, created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL,
    linked_asset_account_id TEXT, purchase_price INTEGER, monthly_property_tax_escrow INTEGER NOT NULL DEFAULT 0,
    monthly_insurance_escrow INTEGER NOT NULL DEFAULT 0, monthly_pmi INTEGER NOT NULL DEFAULT 0,
    monthly_hoa INTEGER NOT NULL DEFAULT 0, property_tax_category_id TEXT, insurance_category_id TEXT,
    pmi_category_id TEXT, hoa_category_id TEXT, escrow_balance INTEGER NOT NULL DEFAULT 0))";

// The required columns are derived from this record, so an optional field set here would become
// required in the checks. Its type and term differ from the table's defaults of 'mortgage' and
// 360, so a column left out when storing would show.
LoanTerms minimalTerms() {
    return LoanTerms{.id = QStringLiteral("LT-2"),
                     .accountId = QStringLiteral("ACC-2"),
                     .loanType = LoanType::other,
                     .originalPrincipal = MoneyAmount::dollars(5000),
                     .annualInterestRate = 0,
                     .termMonths = 12,
                     .startDate = LocalDate(2023, 6, 1),
                     .createdAt = QDateTime(QDate(2024, 2, 1), QTime(12, 0, 0, 0), Qt::UTC),
                     .updatedAt = QDateTime(QDate(2024, 2, 1), QTime(12, 0, 0, 0), Qt::UTC)};
}

// Amounts of the same sort and the category ids all differ, so two columns swapped in the mapping
// cannot cancel out. The rate 6.375 is exact in binary and can be compared with plain equality,
// and the escrow balance has digits below the cent. Designated initialisers must follow the
// declaration order of the struct, which is not the table's: there, created_at stands before
// linked_asset_account_id.
LoanTerms fullTerms() {
    return LoanTerms{.id = QStringLiteral("LT-1"),
                     .accountId = QStringLiteral("ACC-1"),
                     .loanType = LoanType::autoLoan,
                     .originalPrincipal = MoneyAmount::dollars(250000),
                     .annualInterestRate = 6.375,
                     .termMonths = 360,
                     .startDate = LocalDate(2024, 3, 1),
                     .monthlyEscrow = MoneyAmount::dollars(400),
                     .extraMonthlyPrincipal = MoneyAmount::dollars(50),
                     .interestCategoryId = QStringLiteral("CAT-I"),
                     .escrowCategoryId = QStringLiteral("CAT-E"),
                     .paymentAccountId = QStringLiteral("ACC-9"),
                     .linkedAssetAccountId = QStringLiteral("ACC-8"),
                     .purchasePrice = MoneyAmount::dollars(310000),
                     .monthlyPropertyTaxEscrow = MoneyAmount::dollars(300),
                     .monthlyInsuranceEscrow = MoneyAmount::dollars(100),
                     .monthlyPMI = MoneyAmount::cents(4512),
                     .monthlyHOA = MoneyAmount::dollars(75),
                     .propertyTaxCategoryId = QStringLiteral("CAT-T"),
                     .insuranceCategoryId = QStringLiteral("CAT-N"),
                     .pmiCategoryId = QStringLiteral("CAT-P"),
                     .hoaCategoryId = QStringLiteral("CAT-H"),
                     .escrowBalance = MoneyAmount::fromRaw(12'345'678),
                     .createdAt = QDateTime(QDate(2024, 2, 1), QTime(12, 0, 0, 7), Qt::UTC),
                     .updatedAt = QDateTime(QDate(2024, 2, 2), QTime(8, 30, 0, 9), Qt::UTC)};
}

} // namespace

TEST(LoanTerms, RowAndJsonMapping) {
    // Reading the required columns off the minimal record keeps the row and JSON checks on the
    // same list without a second copy to maintain.
    const auto required = recordchecks::filledColumns(minimalTerms());
    recordchecks::expectRowMapping(fullTerms(), minimalTerms(), required, kUnreadable);
    recordchecks::expectJsonMapping(fullTerms(), minimalTerms(), required);
    for (const LoanTerms& t : {fullTerms(), minimalTerms()})
        EXPECT_EQ(recordchecks::storedAndReadBack(t, kCreateTable), t);

    // A rate that is not a finite number would pass for a real rate in every schedule computed from it.
    SqlRow row = fullTerms().toRow();
    // Infinity is a valid double that a DOUBLE column can hold, so the column type alone does not
    // keep it out and the reader has to refuse it.
    row.set(QStringLiteral("annual_interest_rate"), std::numeric_limits<double>::infinity());
    recordchecks::expectRowRefused<LoanTerms>(row, kUnreadable);
    // The row is built afresh so that the loan type is its only fault. With the infinite rate
    // still in it, the refusal would say nothing about "Mortgage", which differs from the stored
    // name just in its capital.
    row = fullTerms().toRow();
    row.set(QStringLiteral("loan_type"), QStringLiteral("Mortgage"));
    recordchecks::expectRowRefused<LoanTerms>(row, kUnreadable);
}

// The stored name of LoanType::autoLoan is "auto", since the enumerator itself avoids the C++
// keyword. Parsing therefore refuses "autoLoan" as well as "Auto"; changing one of these names
// would leave rows already stored under it unreadable.
TEST(LoanType, CasesInOrderWithTheirStoredNames) {
    const std::vector<std::string> expected = {"mortgage", "auto", "student", "personal", "other"};
    // Equal sizes are needed before the loop, which uses one index for the expected names and for
    // allLoanTypes().
    ASSERT_EQ(allLoanTypes().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(caseName(allLoanTypes()[i]).toStdString(), expected[i]);
        EXPECT_EQ(parseLoanType(caseName(allLoanTypes()[i])), allLoanTypes()[i]);
    }
    EXPECT_EQ(parseLoanType(u"autoLoan"), std::nullopt);
    EXPECT_EQ(parseLoanType(u"Auto"), std::nullopt);
}
