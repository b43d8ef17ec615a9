/*
 * Checks the sums behind a statement reconciliation: which candidates count, what balance they
 * lead to and how far that is from the statement. The tests share one account with three candidate
 * lines and vary only the set of selected ids. Totals are computed from the candidates and ids
 * held at the time of the call, so a test may change either before asking.
 */
#include "Models/Ledger/ReconciliationState.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace ledra;

namespace {

ReconciliationCandidate candidate(const char* id, MoneyAmount amount,
                                  TransactionStatus status = TransactionStatus::cleared) {
    Transaction t;
    t.id = QString::fromLatin1(id);
    t.accountId = QStringLiteral("ACC-1");
    t.amount = amount;
    t.status = status;
    return {.transaction = t, .categoryLabel = QStringLiteral("Uncategorized")};
}

// T-1 and T-2 take the start of 1000 to 1000 + 300 - 50 = 1250, which is the statement's ending
// balance. T-3 is void; if its amount counted, ticking it would give 1180.
ReconciliationState state(std::set<QString> selected) {
    return {.account = Account{.id = QStringLiteral("ACC-1"), .name = QStringLiteral("Checking")},
            .startingBalance = MoneyAmount::dollars(1000),
            .statementDate = LocalDate(2024, 4, 30),
            .endingBalance = MoneyAmount::dollars(1250),
            .candidates = {candidate("T-1", MoneyAmount::dollars(300)),
                           candidate("T-2", MoneyAmount::dollars(-50)),
                           candidate("T-3", MoneyAmount::dollars(-70), TransactionStatus::voided)},
            .selectedTransactionIds = std::move(selected)};
}

TEST(ReconciliationState, ArithmeticFollowsTheTickedCandidates) {
    // The difference is the ending balance less the cleared balance, so ticking too much makes it
    // negative: T-1 alone gives 1250 - 1300 = -50, and nothing ticked gives 1250 - 1000 = 250.
    struct Case {
        const char* name;
        std::set<QString> selected;
        std::int64_t clearedTotal;
        std::int64_t clearedBalance;
        std::int64_t difference;
        bool balanced;
    };
    const Case cases[] = {
        {"both ticked", {"T-1", "T-2"}, 250, 1250, 0, true},
        {"only the deposit", {"T-1"}, 300, 1300, -50, false},
        {"nothing ticked", {}, 0, 1000, 250, false},
        {"a void line adds nothing", {"T-1", "T-2", "T-3"}, 250, 1250, 0, true},
        {"an id of no candidate adds nothing", {"T-1", "T-2", "T-9"}, 250, 1250, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReconciliationState s = state(c.selected);
        EXPECT_EQ(s.clearedTransactionsTotal(), MoneyAmount::dollars(c.clearedTotal));
        EXPECT_EQ(s.clearedBalance(), MoneyAmount::dollars(c.clearedBalance));
        EXPECT_EQ(s.difference(), MoneyAmount::dollars(c.difference));
        EXPECT_EQ(s.isBalanced(), c.balanced);
    }
}

TEST(ReconciliationState, SumThatDoesNotFitThrowsInsteadOfWrapping) {
    // T-4 is selected before it exists as a candidate, and counts once it is added. Its amount is
    // the largest raw value, so adding the 300 of T-1 cannot fit. isBalanced() lets the same
    // exception out, so the caller gets no yes or no from a sum that failed.
    ReconciliationState s = state({"T-1", "T-4"});
    s.candidates.push_back(candidate("T-4", MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max())));
    EXPECT_THROW((void)s.clearedTransactionsTotal(), std::overflow_error);
    EXPECT_THROW((void)s.isBalanced(), std::overflow_error);
}

} // namespace
