/*
 * Pins down the error type that the persistence code throws: its sentences, its kinds, its
 * equality and its payload accessors. One table pairs an error from each factory with its expected
 * kind and exact text; a parameterised test runs over it, and a separate test reuses it to count
 * distinct kinds. The remaining tests build errors directly to show what makes two of them equal,
 * which accessors are filled for which case, and that a handler for std::exception receives the
 * same text.
 */
#include "Persistence/LedraError.h"

#include <gtest/gtest.h>

#include <set>

using ledra::LedraError;
using ledra::MoneyAmount;
using Kind = LedraError::Kind;

namespace {

// One row of the table: an error already built by its factory, with the kind and text it must
// report. The name doubles as the suffix of the generated test, so it has to be unique and a valid
// test name.
struct SentenceCase {
    const char* name;
    LedraError error;
    Kind kind;
    const char* sentence; // UTF-8
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name when a
// check fails, instead of dumping the object's bytes.
void PrintTo(const SentenceCase& c, std::ostream* os) { *os << c.name; }

std::vector<SentenceCase> sentenceCases() {
    const QString reason = QStringLiteral("In-memory vaults cannot be backed up to disk.");
    // Raw amounts hold 10,000 units to the dollar, so -500000 reads as -$50.00. Sentences show
    // whole cents: 12345 is $1.2345 and prints as $1.23, while -12345678950 is -$1,234,567.895 and
    // prints as -$1,234,567.90. Ids are quoted exactly as given, so an empty one leaves bare
    // parentheses and surrounding spaces survive.
    return {
        {"accountNotFound", LedraError::accountNotFound(QStringLiteral("ABC")), Kind::AccountNotFound,
         "Account not found (ABC)."},
        {"accountNotFoundEmptyId", LedraError::accountNotFound(QString()), Kind::AccountNotFound,
         "Account not found ()."},
        {"transactionNotFound", LedraError::transactionNotFound(QStringLiteral("T-1")), Kind::TransactionNotFound,
         "Transaction not found (T-1)."},
        {"categoryNotFound", LedraError::categoryNotFound(QStringLiteral(" spaced ")), Kind::CategoryNotFound,
         "Category not found ( spaced )."},
        // The split lines' sum comes first, the transaction total second.
        {"splitTotalMismatch",
         LedraError::splitTotalMismatch(MoneyAmount::fromRaw(-500000), MoneyAmount::fromRaw(-450000)),
         Kind::SplitTotalMismatch,
         "Split items sum to -$45.00, which does not match the transaction total of -$50.00."},
        {"reconciliationUnbalanced", LedraError::reconciliationUnbalanced(MoneyAmount::fromRaw(12345)),
         Kind::ReconciliationUnbalanced,
         "Reconciliation is off by $1.23. Resolve the difference or post an adjustment to finish."},
        {"reconciliationUnbalancedLarge", LedraError::reconciliationUnbalanced(MoneyAmount::fromRaw(-12345678950)),
         Kind::ReconciliationUnbalanced,
         "Reconciliation is off by -$1,234,567.90. Resolve the difference or post an adjustment to finish."},
        {"vaultBackupFailed", LedraError::vaultBackupFailed(reason), Kind::VaultBackupFailed,
         "Vault backup failed: In-memory vaults cannot be backed up to disk."},
        {"importParsingFailed", LedraError::importParsingFailed(QStringLiteral("The file has no transactions.")),
         Kind::ImportParsingFailed, "Import failed: The file has no transactions."},
        {"importItemNotFound", LedraError::importItemNotFound(QStringLiteral("Q9")), Kind::ImportItemNotFound,
         "Queued import item not found (Q9)."},
        {"recurringSeriesNotFound", LedraError::recurringSeriesNotFound(QStringLiteral("S2")),
         Kind::RecurringSeriesNotFound, "Recurring bill or deposit series not found (S2)."},
        {"securityNotFound", LedraError::securityNotFound(QStringLiteral("Café")), Kind::SecurityNotFound,
         "Security not found (Caf\xc3\xa9)."},
        {"invalidInvestmentTransaction", LedraError::invalidInvestmentTransaction(QStringLiteral("Choose a security.")),
         Kind::InvalidInvestmentTransaction, "Invalid investment transaction: Choose a security."},
        {"invalidAccountName", LedraError::invalidAccountName(), Kind::InvalidAccountName,
         "Account name cannot be empty."},
        {"invalidTransferDestination", LedraError::invalidTransferDestination(), Kind::InvalidTransferDestination,
         "Please choose a destination account for this transfer."},
        {"selfTransferNotAllowed", LedraError::selfTransferNotAllowed(), Kind::SelfTransferNotAllowed,
         "Cannot transfer between the same account."},
        {"transferCannotHaveSplits", LedraError::transferCannotHaveSplits(), Kind::TransferCannotHaveSplits,
         "Linked transfers cannot contain split categories."},
        {"cannotModifyReconciledWithoutConfirmation", LedraError::cannotModifyReconciledWithoutConfirmation(),
         Kind::CannotModifyReconciledWithoutConfirmation,
         "Cannot modify a reconciled transaction without confirmation."},
        {"reimbursementExceedsDeposit", LedraError::reimbursementExceedsDeposit(MoneyAmount::fromRaw(2000000)),
         Kind::ReimbursementExceedsDeposit, "Only $200.00 of this deposit is left to apply."},
    };
}

class LedraErrorSentence : public testing::TestWithParam<SentenceCase> {};

TEST_P(LedraErrorSentence, IsExact) {
    const SentenceCase& c = GetParam();
    EXPECT_EQ(c.error.kind(), c.kind);
    // The text is checked through both routes, the QString and the C string. Both must give the
    // same UTF-8 bytes, which the accented security name puts to the test: its last letter takes
    // two bytes.
    EXPECT_EQ(c.error.message().toStdString(), c.sentence);
    EXPECT_STREQ(c.error.what(), c.sentence);
    // A copy, as a catch clause would hold it, keeps its own sentence.
    const LedraError copy = c.error;
    EXPECT_STREQ(copy.what(), c.sentence);
}

// The lambda names each generated test after its row, so a failure shows which error broke rather
// than an index.
INSTANTIATE_TEST_SUITE_P(Cases, LedraErrorSentence, testing::ValuesIn(sentenceCases()),
                         [](const testing::TestParamInfo<SentenceCase>& info) { return std::string(info.param.name); });

TEST(LedraError, EveryCaseHasItsOwnKind) {
    std::set<Kind> kinds;
    for (const auto& c : sentenceCases())
        kinds.insert(c.kind);
    // The table has 19 rows, but accountNotFound and reconciliationUnbalanced each appear twice,
    // which leaves 17 kinds. Two factories sharing a kind would lower the count. A new kind needs
    // a row in the table and a higher number here.
    EXPECT_EQ(kinds.size(), 17u);
}

TEST(LedraError, EqualityComparesCaseAndPayload) {
    EXPECT_EQ(LedraError::selfTransferNotAllowed(), LedraError::selfTransferNotAllowed());
    EXPECT_EQ(LedraError::categoryNotFound(QStringLiteral("a")), LedraError::categoryNotFound(QStringLiteral("a")));
    EXPECT_NE(LedraError::categoryNotFound(QStringLiteral("a")), LedraError::categoryNotFound(QStringLiteral("b")));
    // Ids compare case-sensitively, with no folding.
    EXPECT_NE(LedraError::categoryNotFound(QStringLiteral("a")), LedraError::categoryNotFound(QStringLiteral("A")));
    // The payload is the same on both sides, so the kind alone has to tell these two apart.
    EXPECT_NE(LedraError::categoryNotFound(QStringLiteral("a")), LedraError::accountNotFound(QStringLiteral("a")));
    // Amounts compare by raw value, not by the cents the sentence shows.
    EXPECT_NE(LedraError::reconciliationUnbalanced(MoneyAmount::fromRaw(12345)),
              LedraError::reconciliationUnbalanced(MoneyAmount::fromRaw(12346)));
    // Swapping the two amounts gives a different error: each keeps its own role, and they are not
    // treated as an unordered pair.
    EXPECT_NE(LedraError::splitTotalMismatch(MoneyAmount::fromRaw(1), MoneyAmount::fromRaw(2)),
              LedraError::splitTotalMismatch(MoneyAmount::fromRaw(2), MoneyAmount::fromRaw(1)));
}

TEST(LedraError, PayloadsBelongToTheirCases) {
    const LedraError split =
        LedraError::splitTotalMismatch(MoneyAmount::fromRaw(-500000), MoneyAmount::fromRaw(-450000));
    // The first factory argument is the expected total and the second is the actual sum, the
    // reverse of the order in which the sentence names them.
    EXPECT_EQ(split.expected(), MoneyAmount::fromRaw(-500000));
    EXPECT_EQ(split.actual(), MoneyAmount::fromRaw(-450000));
    // An accessor that does not belong to the case returns nullopt rather than throwing or giving
    // a zero. No difference is derived here either, although both amounts are known.
    EXPECT_EQ(split.difference(), std::nullopt);
    EXPECT_EQ(split.id(), std::nullopt);

    const LedraError missing = LedraError::accountNotFound(QStringLiteral("ABC"));
    EXPECT_EQ(missing.id(), QStringLiteral("ABC"));
    EXPECT_EQ(missing.reason(), std::nullopt);
    EXPECT_EQ(LedraError::vaultBackupFailed(QStringLiteral("r")).reason(), QStringLiteral("r"));
    // Five raw units are a twentieth of a cent, so this also shows that the payload keeps the
    // exact amount and is not rounded as the sentence is.
    EXPECT_EQ(LedraError::reconciliationUnbalanced(MoneyAmount::fromRaw(5)).difference(), MoneyAmount::fromRaw(5));
    EXPECT_EQ(LedraError::invalidAccountName().id(), std::nullopt);
}

TEST(LedraError, IsCaughtAsAStandardException) {
    try {
        // The handler names only the base class, so the test needs LedraError to derive publicly
        // from std::exception and to override what().
        throw LedraError::importItemNotFound(QStringLiteral("X"));
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Queued import item not found (X).");
    }
}

} // namespace
