#include "LedgerFixture.h"

#include "Models/Ledger/Payee.h"
#include "Persistence/DatabaseError.h"

#include <limits>
#include <stdexcept>

namespace ledra::testing {
namespace {

class LedgerSaveTest : public LedgerFixture {
protected:
    std::vector<Payee> payees() {
        return m_writer->read([](Connection& c) {
            std::vector<Payee> result;
            for (const SqlRow& row : c.fetchAll("SELECT * FROM payees ORDER BY name"))
                result.push_back(Payee::fromRow(row));
            return result;
        });
    }

    std::vector<TransactionSplit> splitsOf(const QString& id) { return m_ledger.fetchTransaction(id)->splits; }

    Account m_checking = makeAccount(QStringLiteral("Checking"));
    Account m_savings = makeAccount(QStringLiteral("Savings"));
};

TEST_F(LedgerSaveTest, TransferPairsCarryGeneratedPayeeTextsAndNoPayeeRecord) {
    struct Case {
        const char* name;
        std::int64_t amountCents;
        const char* typedPayee;
        const char* savedPayee;
        const char* otherPayee;
    };
    const Case cases[] = {
        {"money out, blank payee", -2500, "  ", "Transfer to Savings", "Transfer from Checking"},
        {"money in", 2500, "", "Transfer from Savings", "Transfer to Checking"},
        {"zero counts as money in on both legs", 0, "", "Transfer from Savings", "Transfer from Checking"},
        {"typed payee stays on the saved leg only", -2500, " Rent ", "Rent", "Transfer from Checking"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Transaction saved = save(transfer(m_checking, m_savings, cents(c.amountCents), c.typedPayee));
        EXPECT_EQ(saved, stored(saved.id)) << "the save returns the line exactly as written";
        EXPECT_EQ(saved.payeeName, QString::fromUtf8(c.savedPayee));
        EXPECT_EQ(saved.payeeId, std::nullopt);
        EXPECT_EQ(saved.transferAccountId, m_savings.id);
        ASSERT_TRUE(saved.transferTransactionId.has_value());

        const Transaction other = stored(*saved.transferTransactionId);
        EXPECT_EQ(other.accountId, m_savings.id);
        EXPECT_EQ(other.amount, cents(-c.amountCents));
        EXPECT_EQ(other.payeeName, QString::fromUtf8(c.otherPayee));
        EXPECT_EQ(other.kind, TransactionKind::transfer);
        EXPECT_EQ(other.status, TransactionStatus::unreconciled);
        EXPECT_EQ(other.transferAccountId, m_checking.id);
        EXPECT_EQ(other.transferTransactionId, saved.id);
        EXPECT_EQ(other.createdAt, saved.createdAt);
    }
    EXPECT_TRUE(payees().empty());
}

TEST_F(LedgerSaveTest, RefusedDraftsFailWithTheirSentenceBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::function<TransactionDraft()> makeDraft;
        LedraError expected;
        const char* sentence;
    };
    const Case cases[] = {
        {"transfer to its own account", [&] { return transfer(m_checking, m_checking, cents(-100), "Rent"); },
         LedraError::selfTransferNotAllowed(), "Cannot transfer between the same account."},
        {"transfer with split lines",
         [&] {
             TransactionDraft d = transfer(m_checking, m_savings, cents(-100), "Rent");
             d.splits = {splitLine(cents(-100))};
             return d;
         },
         LedraError::transferCannotHaveSplits(), "Linked transfers cannot contain split categories."},
        {"unknown account",
         [&] {
             TransactionDraft d = draft(m_checking, cents(-100), "Rent");
             d.accountId = QStringLiteral("NOPE");
             return d;
         },
         LedraError::accountNotFound(QStringLiteral("NOPE")), "Account not found (NOPE)."},
        {"unknown transfer account",
         [&] {
             TransactionDraft d = transfer(m_checking, m_savings, cents(-100), "Rent");
             d.transferAccountId = QStringLiteral("GONE");
             return d;
         },
         LedraError::accountNotFound(QStringLiteral("GONE")), "Account not found (GONE)."},
        {"split lines that miss the total",
         [&] {
             TransactionDraft d = draft(m_checking, cents(6000), "Rent", TransactionKind::deposit);
             d.splits = {splitLine(cents(3000)), splitLine(cents(2000))};
             return d;
         },
         LedraError::splitTotalMismatch(cents(6000), cents(5000)),
         "Split items sum to $50.00, which does not match the transaction total of $60.00."},
        {"split lines of the size of the total but the other sign",
         [&] {
             TransactionDraft d = draft(m_checking, cents(-6000), "Rent");
             d.splits = {splitLine(cents(4000)), splitLine(cents(2000))};
             return d;
         },
         LedraError::splitTotalMismatch(cents(-6000), cents(6000)),
         "Split items sum to $60.00, which does not match the transaction total of -$60.00."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<LedraError> error = ledraErrorOf([&] { save(c.makeDraft()); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(*error, c.expected);
        EXPECT_EQ(error->message(), QString::fromUtf8(c.sentence));
        EXPECT_EQ(count("SELECT count(*) FROM transactions"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM payees"), 0);
    }
}

TEST_F(LedgerSaveTest, AmountsBeyondTheMoneyRangeAreErrorsNotWrappedValues) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // Each total wrapped into 64 bits would match the transaction's amount.
    TransactionDraft splitOverflow = draft(m_checking, MoneyAmount::fromRaw(-2), "Rent");
    splitOverflow.splits = {splitLine(MoneyAmount::fromRaw(kMax)), splitLine(MoneyAmount::fromRaw(kMax))};
    TransactionDraft splitUnderflow = draft(m_checking, MoneyAmount::fromRaw(1), "Refund", TransactionKind::deposit);
    splitUnderflow.splits = {splitLine(MoneyAmount::fromRaw(kMin)), splitLine(MoneyAmount::fromRaw(kMin + 1))};
    // The lowest raw amount has no opposite for the other leg.
    const TransactionDraft noOpposite = transfer(m_checking, m_savings, MoneyAmount::fromRaw(kMin));
    for (const TransactionDraft& d : {splitOverflow, splitUnderflow, noOpposite}) {
        try {
            save(d);
            ADD_FAILURE() << "saved an amount that cannot be calculated with";
        } catch (const std::overflow_error& error) {
            EXPECT_STREQ(error.what(), "The amount is too large to calculate with.");
        }
    }
    EXPECT_EQ(count("SELECT count(*) FROM transactions"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM payees"), 0);
}

TEST_F(LedgerSaveTest, SplitLinesAddingUpExactlyAreAcceptedEvenWhenAPartialSumWouldNotFit) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    TransactionDraft d = draft(m_checking, MoneyAmount::fromRaw(kMax - 1), {}, TransactionKind::deposit);
    d.splits = {splitLine(MoneyAmount::fromRaw(kMax)), splitLine(MoneyAmount::fromRaw(kMax)),
                splitLine(MoneyAmount::fromRaw(-kMax - 1))};
    EXPECT_TRUE(save(d).isSplit);
}

TEST_F(LedgerSaveTest, SplitLinesReplaceEachOtherAndKeepNoCategoryOnTheParent) {
    const Category food = m_categories.createCategory(QStringLiteral("Food"), std::nullopt, CategoryKind::expense, false,
                                                      std::nullopt);
    TransactionDraft d = draft(m_checking, cents(-5000), QStringLiteral("Market"));
    d.categoryId = food.id;
    d.number = QStringLiteral("   ");
    d.splits = {splitLine(cents(-5000), food.id, QStringLiteral("   "))};
    Transaction saved = save(d);
    EXPECT_TRUE(saved.isSplit) << "one split line equal to the total is a split";
    EXPECT_EQ(saved.categoryId, std::nullopt);
    EXPECT_EQ(saved.number, std::nullopt);
    std::vector<TransactionSplit> splits = splitsOf(saved.id);
    ASSERT_EQ(splits.size(), 1u);
    EXPECT_EQ(splits[0].id, d.splits[0].id);
    EXPECT_EQ(splits[0].memo, std::nullopt);
    EXPECT_EQ(splits[0].categoryId, food.id);
    ASSERT_EQ(payees().size(), 1u);
    EXPECT_EQ(payees()[0].defaultCategoryId, std::nullopt) << "a split line names no single category";

    d.id = saved.id;
    d.splits = {splitLine(cents(-2000), std::nullopt, QStringLiteral(" lunch ")), splitLine(cents(-3000))};
    saved = save(d);
    splits = splitsOf(saved.id);
    ASSERT_EQ(splits.size(), 2u);
    EXPECT_EQ(splits[0].id, d.splits[0].id);
    EXPECT_EQ(splits[0].sortOrder, 0);
    EXPECT_EQ(splits[0].memo, QStringLiteral("lunch"));
    EXPECT_EQ(splits[1].sortOrder, 1);

    d.splits.clear();
    saved = save(d);
    EXPECT_FALSE(saved.isSplit);
    EXPECT_EQ(saved.categoryId, food.id);
    EXPECT_EQ(count("SELECT count(*) FROM transaction_splits"), 0);
}

TEST_F(LedgerSaveTest, PayeesAreRememberedByNormalisedName) {
    const Category food = m_categories.createCategory(QStringLiteral("Food"), std::nullopt, CategoryKind::expense, false,
                                                      std::nullopt);
    TransactionDraft first = draft(m_checking, cents(-1000), QStringLiteral(" Corner  Grocery "));
    first.categoryId = food.id;
    first.memo = QStringLiteral(" weekly ");
    const Transaction a = save(first);
    EXPECT_EQ(a.payeeName, QStringLiteral("Corner  Grocery"));

    TransactionDraft second = draft(m_checking, cents(-1200), QStringLiteral("corner grocery"));
    second.memo = QStringLiteral("  ");
    const Transaction b = save(second);

    const std::vector<Payee> remembered = payees();
    ASSERT_EQ(remembered.size(), 1u);
    const Payee& payee = remembered[0];
    EXPECT_EQ(a.payeeId, payee.id);
    EXPECT_EQ(b.payeeId, payee.id);
    EXPECT_EQ(payee.name, QStringLiteral("corner grocery")) << "the form typed last wins";
    EXPECT_EQ(payee.normalizedName, QStringLiteral("corner grocery"));
    EXPECT_EQ(payee.defaultAmount, cents(-1200));
    EXPECT_EQ(payee.defaultCategoryId, food.id) << "kept when the later save has none";
    EXPECT_EQ(payee.defaultMemo, QStringLiteral("weekly"));
    EXPECT_EQ(payee.lastUsedAt, b.updatedAt);

    EXPECT_EQ(save(draft(m_checking, cents(-1), QStringLiteral("   "))).payeeId, std::nullopt);
    EXPECT_EQ(payees().size(), 1u);
}

TEST_F(LedgerSaveTest, EditingALinkedTransferMovesOrDeletesTheSameOtherLeg) {
    const Account brokerage = makeAccount(QStringLiteral("Brokerage"));
    TransactionDraft d = transfer(m_checking, m_savings, cents(-2500));
    const Transaction first = save(d);
    const QString otherId = *first.transferTransactionId;

    d.id = first.id;
    d.transferAccountId = brokerage.id;
    d.date = LocalDate(2024, 3, 5);
    const Transaction repointed = save(d);
    EXPECT_EQ(repointed.transferTransactionId, otherId);
    EXPECT_EQ(repointed.payeeName, QStringLiteral("Transfer to Brokerage"));
    EXPECT_EQ(stored(otherId).accountId, brokerage.id);
    // The money left one account and reached the other on the one day.
    EXPECT_EQ(stored(otherId).date, LocalDate(2024, 3, 5));
    EXPECT_EQ(count("SELECT count(*) FROM transactions"), 2);

    // Saving the other leg rewrites this one from it.
    TransactionDraft otherDraft = transfer(brokerage, m_checking, cents(4000));
    otherDraft.id = otherId;
    otherDraft.memo = QStringLiteral("refund");
    otherDraft.date = LocalDate(2024, 3, 9);
    save(otherDraft);
    const Transaction rewritten = stored(first.id);
    EXPECT_EQ(rewritten.amount, cents(-4000));
    EXPECT_EQ(rewritten.date, LocalDate(2024, 3, 9));
    EXPECT_EQ(rewritten.memo, QStringLiteral("refund"));
    EXPECT_EQ(rewritten.payeeName, QStringLiteral("Transfer to Brokerage"));
    EXPECT_EQ(rewritten.transferTransactionId, otherId);

    d.kind = TransactionKind::deposit;
    d.transferAccountId.reset();
    const Transaction deposit = save(d);
    EXPECT_FALSE(exists(otherId));
    EXPECT_EQ(deposit.transferTransactionId, std::nullopt);
    EXPECT_EQ(deposit.transferAccountId, std::nullopt);
    EXPECT_EQ(count("SELECT count(*) FROM transactions"), 1);
}

TEST_F(LedgerSaveTest, TheOtherLegFollowsVoidButKeepsItsOwnClearing) {
    TransactionDraft d = transfer(m_checking, m_savings, cents(-2500));
    const Transaction first = save(d);
    const QString otherId = *first.transferTransactionId;
    d.id = first.id;

    d.status = TransactionStatus::voided;
    save(d);
    EXPECT_EQ(stored(otherId).status, TransactionStatus::voided);

    d.status = TransactionStatus::unreconciled;
    save(d);
    EXPECT_EQ(stored(otherId).status, TransactionStatus::unreconciled) << "a void other leg opens again";

    m_ledger.toggleCleared(otherId);
    d.memo = QStringLiteral("rent share");
    save(d);
    const Transaction other = stored(otherId);
    EXPECT_EQ(other.status, TransactionStatus::cleared);
    EXPECT_EQ(other.memo, QStringLiteral("rent share"));
}

TEST_F(LedgerSaveTest, ReconciliationLinkAndStatementIdentifierSurviveAsTheyShould) {
    TransactionDraft d = draft(m_checking, cents(-700), QStringLiteral("Cafe"));
    d.fitid = QStringLiteral("F1");
    const Transaction first = save(d);
    craft("INSERT INTO reconciliations (id, account_id, statement_date, starting_balance, ending_balance, "
          "completed_at) VALUES ('R1', ?1, '2024-03-31', 0, 0, '2024-04-01 10:00:00.000')",
          {m_checking.id});
    craft("UPDATE transactions SET status = 'reconciled', reconciliation_id = 'R1' WHERE id = ?1", {first.id});

    d.id = first.id;
    d.fitid.reset();
    d.status = TransactionStatus::reconciled;
    Transaction saved = save(d);
    EXPECT_EQ(saved.reconciliationId, QStringLiteral("R1"));
    EXPECT_EQ(saved.fitid, QStringLiteral("F1")) << "no identifier in the draft keeps the stored one";

    d.status = TransactionStatus::cleared;
    d.fitid = QStringLiteral("F2");
    saved = save(d);
    EXPECT_EQ(saved.reconciliationId, std::nullopt);
    EXPECT_EQ(saved.fitid, QStringLiteral("F2"));
    EXPECT_EQ(saved.createdAt, first.createdAt);
}

TEST_F(LedgerSaveTest, AnIdThatNamesNoLineSavesANewLine) {
    TransactionDraft d = draft(m_checking, cents(-100));
    d.id = QStringLiteral("NOT-STORED");
    const Transaction saved = save(d);
    EXPECT_NE(saved.id, QStringLiteral("NOT-STORED"));
    EXPECT_TRUE(exists(saved.id));
    EXPECT_FALSE(exists(QStringLiteral("NOT-STORED")));
}

TEST_F(LedgerSaveTest, AFailedSaveLeavesNothingBehind) {
    // Each draft fails on a foreign key only after the payee, the other leg or the main line was written.
    TransactionDraft splitWithUnknownCategory = draft(m_checking, cents(-100), QStringLiteral("Rent"));
    splitWithUnknownCategory.splits = {splitLine(cents(-100), QStringLiteral("NO-SUCH-CATEGORY"))};
    TransactionDraft transferWithUnknownReport = transfer(m_checking, m_savings, cents(-100));
    transferWithUnknownReport.expenseReportId = QStringLiteral("NO-SUCH-REPORT");
    for (const TransactionDraft& d : {splitWithUnknownCategory, transferWithUnknownReport}) {
        EXPECT_THROW(save(d), DatabaseError);
        EXPECT_EQ(count("SELECT count(*) FROM transactions"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM transaction_splits"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM payees"), 0);
    }

    // An edit that would delete the other leg and then fails keeps the pair as it was.
    TransactionDraft pair = transfer(m_checking, m_savings, cents(-2500));
    const Transaction leg = save(pair);
    pair.id = leg.id;
    pair.kind = TransactionKind::deposit;
    pair.transferAccountId.reset();
    pair.categoryId = QStringLiteral("NO-SUCH-CATEGORY");
    EXPECT_THROW(save(pair), DatabaseError);
    EXPECT_EQ(stored(leg.id), leg);
    EXPECT_TRUE(exists(*leg.transferTransactionId));
}

TEST_F(LedgerSaveTest, AFailedSaveInsideACallersWriteLeavesOnlyTheCallersRows) {
    // Fails on its split line, after its payee and its main line were written.
    TransactionDraft failing = draft(m_checking, cents(-100), QStringLiteral("Landlord"));
    failing.splits = {splitLine(cents(-100), QStringLiteral("NO-SUCH-CATEGORY"))};
    TransactionDraft good = draft(m_checking, cents(-300), QStringLiteral("Rent"));
    const Transaction kept = m_writer->write([&](Connection& c) {
        c.execute("INSERT INTO classifications (id, name, sort_order) VALUES ('T1', 'Caller', 0)");
        EXPECT_THROW(LedgerService::saveTransactionInDB(failing, c), DatabaseError);
        return LedgerService::saveTransactionInDB(good, c);
    });
    EXPECT_EQ(count("SELECT count(*) FROM classifications WHERE id = 'T1'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM transactions"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM payees WHERE name = 'Landlord'"), 0);
    EXPECT_EQ(stored(kept.id), kept);
}

TEST_F(LedgerSaveTest, StoredLinesReadBackAsTheRecordMappingReadsThem) {
    const Transaction saved = [&] {
        TransactionDraft d = draft(m_checking, cents(-1234), QStringLiteral("Cafe"));
        d.number = QStringLiteral("101");
        d.memo = QStringLiteral("beans");
        d.fitid = QStringLiteral("F9");
        d.isReimbursable = true;
        return save(d);
    }();
    // Older stored forms of the instants, and text stored as a BLOB.
    const Transaction legacy = save(draft(m_checking, cents(5), QStringLiteral("Old")));
    craft("UPDATE transactions SET created_at = '2023-07-04T05:06:07', updated_at = '2024-02-29 23:59:59', "
          "memo = CAST('blob memo' AS BLOB) WHERE id = ?1",
          {legacy.id});
    for (const QString& id : {saved.id, legacy.id}) {
        const Transaction expected = m_writer->read([&](Connection& c) {
            return Transaction::fromRow(*c.fetchOne("SELECT * FROM transactions WHERE id = ?1", {id}));
        });
        EXPECT_EQ(stored(id), expected);
    }
    EXPECT_EQ(stored(legacy.id).memo, QStringLiteral("blob memo"));

    craft("UPDATE transactions SET amount = 'lots' WHERE id = ?1", {saved.id});
    try {
        (void)m_ledger.fetchTransaction(saved.id);
        ADD_FAILURE() << "an unreadable amount was read";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("A stored transaction could not be read."));
    }
}

} // namespace
} // namespace ledra::testing
