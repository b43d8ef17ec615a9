#include "BillsFixture.h"

#include "Persistence/DatabaseError.h"

#include <QTest>

using namespace ledra;
using namespace ledra::testing;

namespace {

class BillsServiceTest : public BillsFixture {
protected:
    void SetUp() override {
        m_checking = makeAccount(QStringLiteral("Checking"));
        m_savings = makeAccount(QStringLiteral("Savings"));
    }

    RecurringSeries saved(RecurringSeries s) { return m_bills.saveSeries(s); }

    std::int64_t transactionCount() { return count("SELECT COUNT(*) FROM transactions"); }
    std::int64_t overrideCount() { return count("SELECT COUNT(*) FROM recurring_overrides"); }

    Account m_checking;
    Account m_savings;
};

TEST_F(BillsServiceTest, SaveTrimsAndFillsNamesAndBounds) {
    struct Case {
        const char* name;
        const char* payee;
        const char* storedName;
        const char* storedPayee;
    };
    for (const Case c : {Case{"  ", "\n", "Scheduled Bill", "Scheduled Bill"}, Case{" ", " Power Co ", "Power Co", "Power Co"},
                         Case{" Rent\n", "", "Rent", "Rent"}, Case{" Rent ", " Landlord ", "Rent", "Landlord"}}) {
        SCOPED_TRACE(c.storedName);
        RecurringSeries s = makeSeries(m_checking, {}, cents(-1000), RecurrenceFrequency::monthly, LocalDate(2025, 1, 1));
        s.name = QString::fromUtf8(c.name);
        s.payeeName = QString::fromUtf8(c.payee);
        s.interval = -3;
        s.autoEnterDaysAhead = -2;
        s.memo = QStringLiteral("   ");
        const RecurringSeries result = saved(s);
        EXPECT_EQ(result.name, QString::fromUtf8(c.storedName));
        EXPECT_EQ(result.payeeName, QString::fromUtf8(c.storedPayee));
        EXPECT_EQ(result.interval, 1);
        EXPECT_EQ(result.autoEnterDaysAhead, 0);
        EXPECT_EQ(result.memo, std::nullopt);
        EXPECT_EQ(stored(s.id), result);
    }
}

TEST_F(BillsServiceTest, SaveChecksTheAccountBeforeTheTransferRules) {
    RecurringSeries s = makeSeries(m_checking, QStringLiteral("Move"), cents(-100), RecurrenceFrequency::monthly,
                                   LocalDate(2025, 1, 1));
    s.kind = TransactionKind::transfer;
    EXPECT_EQ(ledraErrorOf([&] { (void)saved(s); })->message(),
              QStringLiteral("Please choose a destination account for this transfer."));
    s.transferAccountId = m_checking.id;
    EXPECT_EQ(ledraErrorOf([&] { (void)saved(s); })->message(), QStringLiteral("Cannot transfer between the same account."));
    s.accountId = QStringLiteral("NOPE");
    EXPECT_EQ(ledraErrorOf([&] { (void)saved(s); })->message(), QStringLiteral("Account not found (NOPE)."));
    EXPECT_TRUE(m_bills.fetchAllSeries(true).empty());
}

TEST_F(BillsServiceTest, ListsByNextDueDateThenNameAndLeavesOutInactiveSeries) {
    RecurringSeries b = saved(makeSeries(m_checking, QStringLiteral("B"), cents(-1), RecurrenceFrequency::monthly,
                                         LocalDate(2025, 2, 1)));
    RecurringSeries a = saved(makeSeries(m_checking, QStringLiteral("A"), cents(-1), RecurrenceFrequency::monthly,
                                         LocalDate(2025, 2, 1)));
    RecurringSeries early = makeSeries(m_checking, QStringLiteral("Z"), cents(-1), RecurrenceFrequency::monthly,
                                       LocalDate(2025, 1, 1));
    early.isActive = false;
    early = saved(early);
    const auto names = [](const std::vector<RecurringSeries>& list) {
        QStringList out;
        for (const RecurringSeries& s : list)
            out << s.name;
        return out;
    };
    EXPECT_EQ(names(m_bills.fetchAllSeries(true)), QStringList({"Z", "A", "B"}));
    EXPECT_EQ(names(m_bills.fetchAllSeries(false)), QStringList({"A", "B"}));
    m_bills.deleteSeries(QStringLiteral("no such id"));
    m_bills.deleteSeries(a.id);
    EXPECT_EQ(names(m_bills.fetchAllSeries(true)), QStringList({"Z", "B"}));
}

TEST_F(BillsServiceTest, OccurrencesCarryLabelsAndSortByDateThenNameIgnoringCase) {
    const Category power =
        m_categories.createCategory(QStringLiteral("Power"), std::nullopt, CategoryKind::expense, false, std::nullopt);
    RecurringSeries bill = makeSeries(m_checking, QStringLiteral("suburban power"), cents(-5000),
                                      RecurrenceFrequency::monthly, LocalDate(2025, 3, 1));
    bill.categoryId = power.id;
    saved(bill);
    saved(makeSeries(m_checking, QStringLiteral("Rent"), cents(-90000), RecurrenceFrequency::monthly,
                     LocalDate(2025, 3, 1)));
    RecurringSeries out = makeSeries(m_checking, QStringLiteral("Apple savings"), cents(-20000),
                                     RecurrenceFrequency::monthly, LocalDate(2025, 3, 1));
    out.kind = TransactionKind::transfer;
    out.transferAccountId = m_savings.id;
    saved(out);
    RecurringSeries in = out;
    in.id = newRecordId();
    in.name = QStringLiteral("Back");
    in.amount = cents(20000);
    saved(in);

    const std::vector<ScheduledOccurrence> list = m_bills.fetchUpcomingOccurrences(LocalDate(2025, 3, 31));
    ASSERT_EQ(list.size(), 4u);
    QStringList order, labels;
    for (const ScheduledOccurrence& o : list) {
        order << o.series.name;
        labels << o.categoryLabel;
        EXPECT_EQ(o.accountName, QStringLiteral("Checking"));
        EXPECT_EQ(o.currencyCode, QStringLiteral("USD"));
    }
    EXPECT_EQ(order, QStringList({"Apple savings", "Back", "Rent", "suburban power"}));
    EXPECT_EQ(labels, QStringList({QStringLiteral("Transfer \u2192 Savings"), QStringLiteral("Transfer \u2190 Savings"),
                                   "Uncategorized", "Power"}));
    EXPECT_EQ(list[0].id(), out.id + QStringLiteral("_2025-03-01"));
    EXPECT_EQ(list[0].transferAccountName, QStringLiteral("Savings"));
}

TEST_F(BillsServiceTest, DeletingTheTransferTargetLeavesAnAccountPlaceholder) {
    RecurringSeries out = makeSeries(m_checking, QStringLiteral("Move"), cents(-20000), RecurrenceFrequency::monthly,
                                     LocalDate(2025, 3, 1));
    out.kind = TransactionKind::transfer;
    out.transferAccountId = m_savings.id;
    saved(out);
    m_accounts.deleteAccount(m_savings.id);
    const std::vector<ScheduledOccurrence> list = m_bills.fetchUpcomingOccurrences(LocalDate(2025, 3, 31));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].categoryLabel, QStringLiteral("Transfer \u2192 Account"));
    EXPECT_EQ(list[0].transferAccountName, std::nullopt);

    // Entering it would book money leaving for nowhere: refused, and nothing is written.
    const std::optional<LedraError> error =
        ledraErrorOf([&] { (void)m_bills.enterOccurrence(out.id, LocalDate(2025, 3, 1), {}, {}, {}, {}); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), QStringLiteral("Please choose a destination account for this transfer."));
    EXPECT_EQ(transactionCount(), 0);
    EXPECT_EQ(overrideCount(), 0);
    EXPECT_EQ(stored(out.id).nextDueDate, LocalDate(2025, 3, 1));
}

TEST_F(BillsServiceTest, ModifiedOccurrencesMoveAndSkippedOnesDisappear) {
    const RecurringSeries s = saved(makeSeries(m_checking, QStringLiteral("Gym"), cents(-3000),
                                               RecurrenceFrequency::monthly, LocalDate(2025, 1, 5)));
    const RecurringOverride moved = m_bills.modifySingleOccurrence(s.id, LocalDate(2025, 2, 5), LocalDate(2025, 6, 30),
                                                                   cents(-4500), QStringLiteral("  "));
    EXPECT_EQ(moved.overrideMemo, std::nullopt);
    m_bills.skipOccurrence(s.id, LocalDate(2025, 3, 5));

    const std::vector<ScheduledOccurrence> list = m_bills.fetchUpcomingOccurrences(LocalDate(2025, 3, 31));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].originalDueDate, LocalDate(2025, 1, 5));
    // Listed under its new date, although that lies after the last day asked for.
    EXPECT_EQ(list[1].originalDueDate, LocalDate(2025, 2, 5));
    EXPECT_EQ(list[1].dueDate, LocalDate(2025, 6, 30));
    EXPECT_EQ(list[1].amount, cents(-4500));
    EXPECT_TRUE(list[1].isModified);
    // A later occurrence skipped leaves the next due date alone.
    EXPECT_EQ(stored(s.id).nextDueDate, LocalDate(2025, 1, 5));

    EXPECT_EQ(ledraErrorOf([&] { m_bills.skipOccurrence(QStringLiteral("gone"), LocalDate(2025, 1, 5)); })->message(),
              QStringLiteral("Recurring bill or deposit series not found (gone)."));
}

TEST_F(BillsServiceTest, ResolvingTheNextOccurrenceJumpsOverResolvedDatesAndCountsDown) {
    RecurringSeries s = makeSeries(m_checking, QStringLiteral("Gym"), cents(-3000), RecurrenceFrequency::monthly,
                                   LocalDate(2025, 1, 31));
    s.remainingOccurrences = 5;
    s = saved(s);
    m_bills.skipOccurrence(s.id, LocalDate(2025, 2, 28));
    EXPECT_EQ(stored(s.id).remainingOccurrences, 4);
    (void)m_bills.enterOccurrence(s.id, LocalDate(2025, 1, 31), {}, {}, {}, {});
    RecurringSeries after = stored(s.id);
    EXPECT_EQ(after.nextDueDate, LocalDate(2025, 3, 31));
    EXPECT_EQ(after.remainingOccurrences, 3);
    EXPECT_TRUE(after.isActive);

    // An entered occurrence skipped keeps its transaction but forgets it.
    m_bills.skipOccurrence(s.id, LocalDate(2025, 1, 31));
    const auto row = m_writer->read([&](Connection& c) {
        return c.fetchOne("SELECT action, entered_transaction_id FROM recurring_overrides WHERE original_due_date = ?1",
                          {QStringLiteral("2025-01-31")});
    });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"action"), QStringLiteral("skipped"));
    EXPECT_TRUE(isNull(row->value(u"entered_transaction_id")));
    EXPECT_EQ(transactionCount(), 1);
}

TEST_F(BillsServiceTest, SeriesEndByCountByOnceAndByEndDate) {
    RecurringSeries counted = makeSeries(m_checking, QStringLiteral("Last"), cents(-100), RecurrenceFrequency::monthly,
                                         LocalDate(2025, 1, 1));
    counted.remainingOccurrences = 1;
    counted = saved(counted);
    m_bills.skipOccurrence(counted.id, LocalDate(2025, 5, 1));
    EXPECT_FALSE(stored(counted.id).isActive);
    EXPECT_EQ(stored(counted.id).remainingOccurrences, 0);

    const RecurringSeries once = saved(makeSeries(m_checking, QStringLiteral("Once"), cents(-100),
                                                  RecurrenceFrequency::once, LocalDate(2025, 1, 1)));
    (void)m_bills.enterOccurrence(once.id, LocalDate(2025, 1, 1), {}, {}, {}, {});
    EXPECT_FALSE(stored(once.id).isActive);
    EXPECT_EQ(stored(once.id).nextDueDate, LocalDate(2025, 1, 1));

    RecurringSeries ending = makeSeries(m_checking, QStringLiteral("Ends"), cents(-100), RecurrenceFrequency::monthly,
                                        LocalDate(2025, 1, 1));
    ending.endDate = LocalDate(2025, 1, 20);
    ending = saved(ending);
    m_bills.skipOccurrence(ending.id, LocalDate(2025, 1, 1));
    EXPECT_FALSE(stored(ending.id).isActive);
    EXPECT_EQ(stored(ending.id).nextDueDate, LocalDate(2025, 1, 1));
}

TEST_F(BillsServiceTest, EnteringTakesGivenValuesThenTheOverrideThenTheSeries) {
    const Category gym =
        m_categories.createCategory(QStringLiteral("Gym"), std::nullopt, CategoryKind::expense, false, std::nullopt);
    RecurringSeries s = makeSeries(m_checking, QStringLiteral("Gym"), cents(-3000), RecurrenceFrequency::monthly,
                                   LocalDate(2024, 6, 1));
    s.weekendAdjustment = WeekendAdjustment::previousBusinessDay;
    s.categoryId = gym.id;
    s.memo = QStringLiteral("series memo");
    s = saved(s);

    // Saturday 1 June 2024 books on Friday 31 May.
    const Transaction plain = m_bills.enterOccurrence(s.id, LocalDate(2024, 6, 1), {}, {}, {}, {});
    EXPECT_EQ(plain.date, LocalDate(2024, 5, 31));
    EXPECT_EQ(plain.amount, cents(-3000));
    EXPECT_EQ(plain.memo, QStringLiteral("series memo"));
    EXPECT_EQ(plain.categoryId, gym.id);

    (void)m_bills.modifySingleOccurrence(s.id, LocalDate(2024, 7, 1), LocalDate(2024, 7, 3), cents(-3500),
                                         QStringLiteral("moved"));
    const Transaction modified = m_bills.enterOccurrence(s.id, LocalDate(2024, 7, 1), {}, {}, {}, {});
    EXPECT_EQ(modified.date, LocalDate(2024, 7, 3));
    EXPECT_EQ(modified.amount, cents(-3500));
    EXPECT_EQ(modified.memo, QStringLiteral("moved"));

    const Transaction given = m_bills.enterOccurrence(s.id, LocalDate(2024, 8, 1), LocalDate(2024, 8, 9), cents(-2999),
                                                      QStringLiteral("typed"), QStringLiteral("1042"));
    EXPECT_EQ(given.date, LocalDate(2024, 8, 9));
    EXPECT_EQ(given.amount, cents(-2999));
    EXPECT_EQ(given.memo, QStringLiteral("typed"));
    EXPECT_EQ(given.number, QStringLiteral("1042"));
    EXPECT_EQ(stored(s.id).nextDueDate, LocalDate(2024, 9, 1));
}

TEST_F(BillsServiceTest, EnteringATransferBooksBothLegsWithoutACategory) {
    const Category c =
        m_categories.createCategory(QStringLiteral("Savings"), std::nullopt, CategoryKind::expense, false, std::nullopt);
    RecurringSeries s = makeSeries(m_checking, QStringLiteral("Save"), cents(-20000), RecurrenceFrequency::monthly,
                                   LocalDate(2025, 1, 1));
    s.kind = TransactionKind::transfer;
    s.transferAccountId = m_savings.id;
    s.categoryId = c.id;
    s = saved(s);
    const Transaction line = m_bills.enterOccurrence(s.id, LocalDate(2025, 1, 1), {}, {}, {}, {});
    EXPECT_EQ(line.categoryId, std::nullopt);
    EXPECT_EQ(line.transferAccountId, m_savings.id);
    EXPECT_EQ(transactionCount(), 2);
}

TEST_F(BillsServiceTest, AFailedEntryWritesNothingSoItIsNotBookedTwice) {
    const RecurringSeries s = saved(makeSeries(m_checking, QStringLiteral("Gym"), cents(-3000),
                                               RecurrenceFrequency::monthly, LocalDate(2025, 1, 1)));
    // The last step (the series' advance) fails after the transaction and the override were written.
    craft("CREATE TRIGGER fail_advance BEFORE UPDATE ON recurring_series BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW((void)m_bills.enterOccurrence(s.id, LocalDate(2025, 1, 1), {}, {}, {}, {}), DatabaseError);
    EXPECT_EQ(transactionCount(), 0);
    EXPECT_EQ(overrideCount(), 0);

    craft("DROP TRIGGER fail_advance");
    RecurringSeries automatic = stored(s.id);
    automatic.autoEnter = true;
    saved(automatic);
    EXPECT_EQ(m_bills.processAutoEnterBills(LocalDate(2025, 1, 1)), 1);
    EXPECT_EQ(transactionCount(), 1);
    EXPECT_EQ(m_bills.processAutoEnterBills(LocalDate(2025, 1, 1)), 0);
}

TEST_F(BillsServiceTest, EnteringTwiceBooksTwiceAndPointsAtTheSecond) {
    RecurringSeries s = makeSeries(m_checking, QStringLiteral("Gym"), cents(-3000), RecurrenceFrequency::monthly,
                                   LocalDate(2025, 1, 1));
    s.remainingOccurrences = 10;
    s = saved(s);
    (void)m_bills.enterOccurrence(s.id, LocalDate(2025, 1, 1), {}, {}, {}, {});
    const Transaction second = m_bills.enterOccurrence(s.id, LocalDate(2025, 1, 1), {}, {}, {}, {});
    EXPECT_EQ(transactionCount(), 2);
    EXPECT_EQ(stored(s.id).remainingOccurrences, 8);
    EXPECT_EQ(m_writer->read([](Connection& c) {
                  return c.fetchOne("SELECT entered_transaction_id FROM recurring_overrides")->text(u"entered_transaction_id");
              }),
              second.id);
}

TEST_F(BillsServiceTest, ObservedOccurrencesFollowCommits) {
    std::vector<std::size_t> sizes;
    QObject context;
    ObservationToken token = m_bills.observeUpcomingOccurrences(
        30, &context, [&](const std::vector<ScheduledOccurrence>& list) { sizes.push_back(list.size()); },
        [](const QString& error) { ADD_FAILURE() << error.toStdString(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return sizes.size() == 1; }));
    EXPECT_EQ(sizes[0], 0u);
    saved(makeSeries(m_checking, QStringLiteral("Soon"), cents(-100), RecurrenceFrequency::once,
                     LocalDate::today().addingDays(3)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sizes.size() == 2; }));
    EXPECT_EQ(sizes[1], 1u);
}

// Automatic entry.

class AutoEnterTest : public BillsServiceTest {
protected:
    RecurringSeries automatic(const QString& name, RecurrenceFrequency frequency, LocalDate start, int daysAhead = 0) {
        RecurringSeries s = makeSeries(m_checking, name, cents(-1000), frequency, start);
        s.autoEnter = true;
        s.autoEnterDaysAhead = daysAhead;
        return saved(s);
    }
};

TEST_F(AutoEnterTest, EntersOnlyActiveAutomaticSeriesDueByTheHorizon) {
    EXPECT_EQ(m_bills.processAutoEnterBills(LocalDate(2025, 1, 1)), 0);
    saved(makeSeries(m_checking, QStringLiteral("Manual"), cents(-1), RecurrenceFrequency::daily, LocalDate(2024, 1, 1)));
    RecurringSeries off = automatic(QStringLiteral("Off"), RecurrenceFrequency::daily, LocalDate(2024, 1, 1));
    off.isActive = false;
    saved(off);
    automatic(QStringLiteral("Now"), RecurrenceFrequency::weekly, LocalDate(2025, 1, 6));
    automatic(QStringLiteral("Ahead"), RecurrenceFrequency::weekly, LocalDate(2025, 1, 9), 3);
    automatic(QStringLiteral("Later"), RecurrenceFrequency::weekly, LocalDate(2025, 1, 10), 3);
    EXPECT_EQ(m_bills.processAutoEnterBills(LocalDate(2025, 1, 6)), 2);
    EXPECT_EQ(transactionCount(), 2);
}

TEST_F(AutoEnterTest, UsesTheAdjustedAndOverriddenDueDate) {
    // Saturday 1 March 2025 moves forward to Monday the 3rd, after the horizon.
    RecurringSeries s = makeSeries(m_checking, QStringLiteral("Weekend"), cents(-1000), RecurrenceFrequency::monthly,
                                   LocalDate(2025, 3, 1));
    s.autoEnter = true;
    s.weekendAdjustment = WeekendAdjustment::nextBusinessDay;
    s = saved(s);
    EXPECT_EQ(m_bills.processAutoEnterBills(LocalDate(2025, 3, 1)), 0);

    // Moved past the horizon it waits for a later run, which books the override's values.
    const RecurringSeries moved = automatic(QStringLiteral("Moved"), RecurrenceFrequency::monthly, LocalDate(2025, 4, 1));
    (void)m_bills.modifySingleOccurrence(moved.id, LocalDate(2025, 4, 1), LocalDate(2025, 4, 4), cents(-1234),
                                         QStringLiteral("later"));
    // The weekend bill's March and April occurrences are due by now; the moved one is not.
    EXPECT_EQ(m_bills.processAutoEnterBills(LocalDate(2025, 4, 1)), 2);
    EXPECT_EQ(m_bills.processAutoEnterBills(LocalDate(2025, 4, 4)), 1);
    const std::vector<RecentTransaction> recent = m_ledger.fetchRecentTransactions(5);
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].transaction.date, LocalDate(2025, 4, 4));
    EXPECT_EQ(recent[0].transaction.amount, cents(-1234));
    EXPECT_EQ(recent[0].transaction.memo, QStringLiteral("later"));
    EXPECT_EQ(recent[2].transaction.date, LocalDate(2025, 3, 3));
}

TEST_F(AutoEnterTest, PassesOverSkippedDatesAndStopsAtTheCount) {
    const RecurringSeries s = automatic(QStringLiteral("Daily"), RecurrenceFrequency::daily, LocalDate(2025, 1, 1));
    m_bills.skipOccurrence(s.id, LocalDate(2025, 1, 2));
    EXPECT_EQ(m_bills.processAutoEnterBills(LocalDate(2025, 1, 3)), 2);
    EXPECT_EQ(stored(s.id).nextDueDate, LocalDate(2025, 1, 4));

    RecurringSeries counted = makeSeries(m_checking, QStringLiteral("Two"), cents(-1), RecurrenceFrequency::daily,
                                         LocalDate(2025, 1, 1));
    counted.autoEnter = true;
    counted.remainingOccurrences = 2;
    counted = saved(counted);
    EXPECT_EQ(m_bills.processAutoEnterBills(LocalDate(2025, 1, 3)), 2);
    EXPECT_FALSE(stored(counted.id).isActive);
    EXPECT_EQ(stored(counted.id).remainingOccurrences, 0);

    const RecurringSeries once = automatic(QStringLiteral("Once"), RecurrenceFrequency::once, LocalDate(2025, 1, 3));
    EXPECT_EQ(m_bills.processAutoEnterBills(LocalDate(2025, 1, 3)), 1);
    EXPECT_FALSE(stored(once.id).isActive);
}

TEST_F(AutoEnterTest, EntersAtMostFourHundredAtATime) {
    const LocalDate today(2025, 6, 1);
    automatic(QStringLiteral("Daily"), RecurrenceFrequency::daily, today.addingDays(-499));
    EXPECT_EQ(m_bills.processAutoEnterBills(today), 400);
    EXPECT_EQ(m_bills.processAutoEnterBills(today), 100);
    EXPECT_EQ(m_bills.processAutoEnterBills(today), 0);
}

TEST_F(AutoEnterTest, AFailureEndsTheRunAndKeepsTheEntriesBefore) {
    const RecurringSeries s = automatic(QStringLiteral("Daily"), RecurrenceFrequency::daily, LocalDate(2025, 1, 1));
    craft("CREATE TRIGGER refuse_second BEFORE INSERT ON transactions WHEN NEW.date = '2025-01-02' "
          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW((void)m_bills.processAutoEnterBills(LocalDate(2025, 1, 3)), DatabaseError);
    EXPECT_EQ(transactionCount(), 1);
    EXPECT_EQ(stored(s.id).nextDueDate, LocalDate(2025, 1, 2));
}

// Each automatic entry is whole or absent, wherever in it the failure comes: a line left booked
// while its series still waits at that date would be booked again by the next run.
TEST_F(AutoEnterTest, AnEntryThatFailsPartWayLeavesNothingOfItAndTheNextRunBooksEachDateOnce) {
    struct Case {
        const char* name;
        const char* trigger;
    };
    const Case cases[] = {
        {"the override fails after the line is booked",
         "CREATE TRIGGER fail_entry BEFORE INSERT ON recurring_overrides WHEN NEW.original_due_date = '2025-01-02' "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"the series' advance fails after the line and the override",
         "CREATE TRIGGER fail_entry BEFORE UPDATE ON recurring_series WHEN NEW.next_due_date = '2025-01-03' "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        craft("DELETE FROM transactions");
        craft("DELETE FROM recurring_series");
        const RecurringSeries s = automatic(QStringLiteral("Daily"), RecurrenceFrequency::daily, LocalDate(2025, 1, 1));
        craft(c.trigger);
        EXPECT_THROW((void)m_bills.processAutoEnterBills(LocalDate(2025, 1, 3)), DatabaseError);
        // The first of January stays booked; nothing of the second is left.
        EXPECT_EQ(transactionCount(), 1);
        EXPECT_EQ(overrideCount(), 1);
        EXPECT_EQ(stored(s.id).nextDueDate, LocalDate(2025, 1, 2));

        craft("DROP TRIGGER fail_entry");
        EXPECT_EQ(m_bills.processAutoEnterBills(LocalDate(2025, 1, 3)), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM transactions WHERE date = '2025-01-01'"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM transactions WHERE date = '2025-01-02'"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM transactions WHERE date = '2025-01-03'"), 1);
        EXPECT_EQ(stored(s.id).nextDueDate, LocalDate(2025, 1, 4));
    }
}

} // namespace
