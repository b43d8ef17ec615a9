// Lines booked together keep the order of their statement in the register, on every run.
#include "ImportQueueFixture.h"

namespace ledra::testing {
namespace {

constexpr int kLines = 20;
const LocalDate kDay(2024, 6, 14);

// Twenty lines of one day, as a bank lists them: the same day, amounts and payees in no sorted order.
std::vector<ImportedTransaction> oneDayStatement() {
    std::vector<ImportedTransaction> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back(statementLine(kDay, QStringLiteral("Line %1").arg(i), MoneyAmount::cents((i * 37 % 11 - 5) * 100 - 1),
                                      QStringLiteral("FIT%1").arg(i)));
    return lines;
}

QStringList statementPayees();

class ImportLineOrderTest : public ImportQueueFixture {
protected:
    QStringList registerPayees(const Account& account) {
        QStringList payees;
        for (const RegisterEntry& entry : m_ledger.fetchRegister(account.id, RegisterFilter()))
            payees << entry.transaction.payeeName;
        return payees;
    }
};

QStringList statementPayees() {
    QStringList payees;
    for (const ImportedTransaction& line : oneDayStatement())
        payees << line.payee;
    return payees;
}

// Run three times, each on a fresh vault: every run draws new random ids, which used to decide the
// order of the day.
class AcceptAllOnAFreshVault : public ImportLineOrderTest, public ::testing::WithParamInterface<int> {};

TEST_P(AcceptAllOnAFreshVault, BooksAOneDayStatementInFileOrder) {
    const Account account = createAccount(QStringLiteral("Checking"));
    (void)m_imports.stageStatement(statementOf(oneDayStatement()), account.id, QStringLiteral("s.ofx"));
    EXPECT_EQ(m_imports.acceptAllPending(account.id).accepted, kLines);
    EXPECT_EQ(registerPayees(account), statementPayees());
}
INSTANTIATE_TEST_SUITE_P(Runs, AcceptAllOnAFreshVault, ::testing::Range(0, 3));

TEST_F(ImportLineOrderTest, AStagedBatchEditedBeforeAcceptingKeepsItsOrder) {
    const Account account = createAccount(QStringLiteral("Checking"));
    (void)m_imports.stageStatement(statementOf(oneDayStatement()), account.id, QStringLiteral("s.ofx"));
    QStringList expected = statementPayees();
    const std::vector<ImportQueueItem> items = queueItems(account.id);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kLines));
    // Edited from the last to the first, so the edits' own order differs from the statement's.
    for (int i = kLines - 1; i >= 0; i -= 3) {
        const ImportQueueItem& item = items[static_cast<std::size_t>(i)];
        m_imports.updateQueueItem(item.id, item.cleanedPayee + QStringLiteral(" (edited)"), QStringLiteral("note"),
                                  std::nullopt, std::nullopt);
        expected[i] += QStringLiteral(" (edited)");
    }
    (void)m_imports.acceptAllPending(std::nullopt);
    EXPECT_EQ(registerPayees(account), expected);
}

TEST_F(ImportLineOrderTest, LinesAcceptedOneByOneStandInTheOrderTheyWereAccepted) {
    const Account account = createAccount(QStringLiteral("Checking"));
    (void)m_imports.stageStatement(statementOf(oneDayStatement()), account.id, QStringLiteral("s.ofx"));
    std::vector<ImportQueueItem> items = queueItems(account.id);
    std::reverse(items.begin(), items.end());
    QStringList expected;
    for (const ImportQueueItem& item : items) {
        (void)m_imports.acceptAsNew(item.id);
        expected << item.cleanedPayee;
    }
    EXPECT_EQ(registerPayees(account), expected);
}

// The lines are booked without an undo point each: one that cannot be booked (here a transfer into
// its own account, which only a damaged queue holds) must still leave the whole Accept All undone.
TEST_F(ImportLineOrderTest, ALineThatCannotBeBookedUndoesTheWholeAcceptAll) {
    const Account account = createAccount(QStringLiteral("Checking"));
    (void)m_imports.stageStatement(statementOf(oneDayStatement()), account.id, QStringLiteral("s.ofx"));
    const std::vector<ImportQueueItem> items = queueItems(account.id);
    m_writer->write([&](Connection& c) {
        c.execute("UPDATE import_queue_items SET kind = 'transfer', suggested_transfer_account_id = account_id "
                  "WHERE id = ?1",
                  {items[12].id});
    });
    EXPECT_ANY_THROW((void)m_imports.acceptAllPending(account.id));
    EXPECT_TRUE(registerPayees(account).isEmpty());
    for (const ImportQueueItem& item : queueItems(account.id))
        EXPECT_EQ(item.status, ImportQueueStatus::pending);
}

TEST(CreationTimestamps, StrictlyIncreaseEvenWithinOneMillisecond) {
    QDateTime previous = nextCreationTimestamp();
    for (int i = 0; i < 1000; ++i) {
        const QDateTime next = nextCreationTimestamp();
        ASSERT_GT(next, previous);
        previous = next;
    }
}

} // namespace
} // namespace ledra::testing
