/*
 * Checks the cash flow forecast: which dated events it produces, and how they add up to daily and
 * final balances. Tests create accounts and recurring series through the services of BillsFixture,
 * ask for a forecast over a set of account ids and compare events, balances and warnings with
 * amounts worked out by hand. One test instead feeds in generated series and checks relations that
 * hold for any forecast. Amounts are mostly given in cents, and January 2025 is the usual window
 * because its month end gives one interest date.
 */
#include "BillsFixture.h"

#include <QRandomGenerator>

#include <limits>

using namespace ledra;
using namespace ledra::testing;

namespace {

class ForecastTest : public BillsFixture {
protected:
    Account account(const QString& name, AccountType type, MoneyAmount opening, std::optional<double> rate = {}) {
        return m_accounts.createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt, opening,
                                        LocalDate(2024, 1, 1), std::nullopt, rate, false, std::nullopt);
    }

    // The order differs from buildCashFlowForecast, which takes the threshold before the
    // allowance. Both are MoneyAmount, so a mix-up would compile.
    CashFlowForecast forecast(const QSet<QString>& ids, LocalDate start, int days, MoneyAmount allowance = {},
                              bool interest = false, MoneyAmount threshold = {}) {
        return m_bills.buildCashFlowForecast(ids, start, days, threshold, allowance, interest);
    }

    // The amount is seen from the source account: a negative one leaves `from` and arrives in `to`
    // with its sign turned. The series is saved here, so the next forecast includes it.
    RecurringSeries transferSeries(const Account& from, const Account& to, MoneyAmount amount, LocalDate date) {
        RecurringSeries s = makeSeries(from, QStringLiteral("Move"), amount, RecurrenceFrequency::once, date);
        s.kind = TransactionKind::transfer;
        s.transferAccountId = to.id;
        return m_bills.saveSeries(s);
    }
};

// The shape every forecast has, whatever went into it.
void expectInvariants(const CashFlowForecast& f) {
    // Stops here when there are no points, since front() and back() must not be called on an empty
    // list. It leaves this helper only, not the calling test.
    ASSERT_FALSE(f.points.empty());
    EXPECT_EQ(f.points.front().date, f.startDate);
    EXPECT_EQ(f.points.back().date, f.endDate);
    MoneyAmount balance = f.startingBalance;
    // Starts at the opening figure, so a forecast that only rises has its lowest balance there.
    // The loop lowers it once a day, after all events of that day: from 100, a day with -80 and
    // +50 counts as 70 and not as 20.
    MoneyAmount lowest = f.startingBalance;
    std::vector<CashFlowEvent> events;
    for (std::size_t i = 0; i < f.points.size(); ++i) {
        const CashFlowPoint& point = f.points[i];
        // One point per calendar day without gaps, also for days on which nothing happens.
        EXPECT_EQ(point.date, f.startDate.addingDays(static_cast<std::int64_t>(i)));
        MoneyAmount delta;
        for (const CashFlowEvent& event : point.events) {
            balance += event.amount;
            delta += event.amount;
            EXPECT_EQ(event.runningBalanceAfter, balance);
            EXPECT_EQ(event.date, point.date);
            events.push_back(event);
        }
        EXPECT_EQ(point.dailyDelta, delta);
        EXPECT_EQ(point.projectedBalance, balance);
        lowest = std::min(lowest, balance);
    }
    EXPECT_EQ(f.endingBalance, balance);
    EXPECT_EQ(f.lowestBalance, lowest);
    // The flat list has to be the daily lists joined in order, with the same events and nothing
    // added or left out.
    EXPECT_EQ(f.events, events);
}

TEST_F(ForecastTest, InvariantsHoldOverGeneratedSeries) {
    // A fixed seed, so a failing run can be repeated with the same series.
    QRandomGenerator random(20260101);
    const Account a = account(QStringLiteral("Checking"), AccountType::checking, cents(250000), 1.5);
    const Account b = account(QStringLiteral("Savings"), AccountType::savings, cents(900000), 4.5);
    const Account c = account(QStringLiteral("Card"), AccountType::creditCard, cents(-30000));
    const std::vector<Account> accounts{a, b, c};
    const auto frequencies = allRecurrenceFrequencies();
    const auto adjustments = allWeekendAdjustments();
    for (int i = 0; i < 40; ++i) {
        // Has to be a reference into the vector: the transfer target below is found from its
        // address.
        const Account& from = accounts[random.bounded(3)];
        // Start dates run from 40 days before 1 January to 199 days after it, so some series are
        // already overdue on the forecast's start day and others begin well inside the longest
        // window.
        RecurringSeries s = makeSeries(from, QStringLiteral("S%1").arg(i), cents(random.bounded(-50000, 50000)),
                                       frequencies[random.bounded(static_cast<int>(frequencies.size()))],
                                       LocalDate(2025, 1, 1).addingDays(random.bounded(-40, 200)));
        s.interval = random.bounded(1, 4);
        s.weekendAdjustment = adjustments[random.bounded(3)];
        if (random.bounded(4) == 0) {
            s.kind = TransactionKind::transfer;
            // Adds 1 or 2 to the source's index and wraps at 3, so a transfer never targets its
            // own account: from index 2 it goes to 0 or 1.
            s.transferAccountId = accounts[(random.bounded(2) + 1 + (&from - accounts.data())) % 3].id;
        }
        // About one series in five gets a limit of 0 to 5 occurrences; 0 covers a series that has
        // none left.
        if (random.bounded(5) == 0)
            s.remainingOccurrences = random.bounded(0, 6);
        m_bills.saveSeries(s);
    }
    // Besides one, two and all three accounts, an empty choice and an id that matches no account
    // must still give a well-formed forecast.
    for (const QSet<QString>& ids : {QSet<QString>{a.id}, QSet<QString>{a.id, b.id}, QSet<QString>{a.id, b.id, c.id},
                                     QSet<QString>{}, QSet<QString>{QStringLiteral("unknown")}}) {
        for (int days : {0, 30, 365}) {
            // Names the failing combination: 2030 means two ids over 30 days.
            SCOPED_TRACE(ids.size() * 1000 + days);
            const CashFlowForecast f = forecast(ids, LocalDate(2025, 1, 15), days, cents(43333), true);
            expectInvariants(f);
            // The start day comes on top of the days asked for, and a length of 0 is treated as 1:
            // 30 days give 31 points, 0 days give 2.
            EXPECT_EQ(f.points.size(), static_cast<std::size_t>(std::max(days, 1)) + 1);
        }
    }
}

TEST_F(ForecastTest, OccurrencesCountFromTheStartAndStopAtTheEnd) {
    const Account a = account(QStringLiteral("Checking"), AccountType::checking, cents(100000));
    m_bills.saveSeries(makeSeries(a, QStringLiteral("Late"), cents(-5000), RecurrenceFrequency::once, LocalDate(2025, 1, 10)));
    m_bills.saveSeries(makeSeries(a, QStringLiteral("Pay"), cents(100000), RecurrenceFrequency::once, LocalDate(2025, 1, 20)));
    m_bills.saveSeries(makeSeries(a, QStringLiteral("Far"), cents(-7000), RecurrenceFrequency::once, LocalDate(2025, 3, 1)));
    // The window is 15 January to 14 February. "Late" was due on the 10th and is moved to the
    // start day, "Pay" falls inside, and "Far" on 1 March is beyond the end. The balance goes
    // 1,000.00, 950.00, 1,950.00, which makes the start day the lowest.
    const CashFlowForecast f = forecast({a.id}, LocalDate(2025, 1, 15), 30, {}, false, cents(95000));
    EXPECT_EQ(f.startingBalance, cents(100000));
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[0].date, LocalDate(2025, 1, 15));
    EXPECT_EQ(f.events[0].amount, cents(-5000));
    EXPECT_EQ(f.events[1].date, LocalDate(2025, 1, 20));
    EXPECT_EQ(f.endingBalance, cents(195000));
    EXPECT_EQ(f.lowestBalance, cents(95000));
    EXPECT_EQ(f.lowestBalanceDate, LocalDate(2025, 1, 15));
    // Reaching the threshold exactly is no warning; a cent lower is.
    EXPECT_FALSE(f.hasLowBalanceWarning());
    EXPECT_TRUE(forecast({a.id}, LocalDate(2025, 1, 15), 30, {}, false, cents(95001)).hasLowBalanceWarning());
}

TEST_F(ForecastTest, TransfersBetweenChosenAccountsMoveMoneyWithoutAnEvent) {
    const Account a = account(QStringLiteral("Checking"), AccountType::checking, cents(100000));
    const Account b = account(QStringLiteral("Savings"), AccountType::savings, cents(1000000), 4.5);
    transferSeries(a, b, cents(-20000), LocalDate(2025, 1, 10));
    // The 31 days reach 1 February and so include the month end. Without the transfer, the
    // interest would be 37.50 and not 38.25.
    const CashFlowForecast both = forecast({a.id, b.id}, LocalDate(2025, 1, 1), 31, {}, true);
    // Interest on 10,200.00 rather than 10,000.00 shows the move between the two.
    ASSERT_EQ(both.events.size(), 1u);
    EXPECT_TRUE(both.events[0].isEstimatedInterest);
    EXPECT_EQ(both.events[0].amount, cents(3825));
    EXPECT_EQ(both.endingBalance, cents(1100000 + 3825));

    // With one side chosen, the same transfer is money entering or leaving the forecast. The event
    // then carries the name of the chosen account, even when the series belongs to the other one.
    const CashFlowForecast target = forecast({b.id}, LocalDate(2025, 1, 1), 10);
    ASSERT_EQ(target.events.size(), 1u);
    EXPECT_EQ(target.events[0].amount, cents(20000));
    EXPECT_EQ(target.events[0].accountName, QStringLiteral("Savings"));
    const CashFlowForecast source = forecast({a.id}, LocalDate(2025, 1, 1), 10);
    ASSERT_EQ(source.events.size(), 1u);
    EXPECT_EQ(source.events[0].amount, cents(-20000));
}

TEST_F(ForecastTest, AllowanceIsAWeeklyTwelveFiftySecondsCutToTheRawUnit) {
    // 433.33 is 4,333,300 raw; times 12 over 52 is 999,992.3, cut to 999,992. The first deduction
    // comes a week after the start, so 30 days hold four: 8, 15, 22 and 29 January. No account is
    // needed for them.
    const CashFlowForecast f = forecast({}, LocalDate(2025, 1, 1), 30, cents(43333));
    ASSERT_EQ(f.events.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f.events[i].date, LocalDate(2025, 1, 1).addingDays(7 * static_cast<std::int64_t>(i + 1)));
        EXPECT_EQ(f.events[i].amount, MoneyAmount::fromRaw(-999992));
        EXPECT_EQ(f.events[i].id, QStringLiteral("allowance_%1").arg(i + 1));
        EXPECT_EQ(f.events[i].accountName, QStringLiteral("Forecast"));
    }
    // 4 raw units times 12 over 52 is 0.92, which is cut to 0, and an amount of zero makes no
    // event. A negative allowance makes none either.
    EXPECT_TRUE(forecast({}, LocalDate(2025, 1, 1), 30, MoneyAmount::fromRaw(4)).events.empty());
    EXPECT_TRUE(forecast({}, LocalDate(2025, 1, 1), 30, cents(-100)).events.empty());
}

TEST_F(ForecastTest, InterestAtMonthEndsOnInterestBearingAccountsOnly) {
    const Account savings = account(QStringLiteral("Savings"), AccountType::savings, cents(1000000), 4.5);
    const Account card = account(QStringLiteral("Card"), AccountType::creditCard, cents(1000000), 20.0);
    const Account empty = account(QStringLiteral("Empty"), AccountType::checking, cents(-500), 3.0);
    const Account plain = account(QStringLiteral("Plain"), AccountType::checking, cents(1000000));
    // 31 January is the start day: no interest on the start day even at a month's end.
    const CashFlowForecast f = forecast({savings.id, card.id, empty.id, plain.id}, LocalDate(2025, 1, 31), 30, {}, true);
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].date, LocalDate(2025, 2, 28));
    EXPECT_EQ(f.events[0].amount, cents(3750));
    EXPECT_EQ(f.events[0].title, QStringLiteral("Est. APY Interest (4.50%)"));
    EXPECT_EQ(f.events[0].id, QStringLiteral("est_apy_") + savings.id + QStringLiteral("_2025-02-28"));
    EXPECT_EQ(f.totalProjectedInterest, cents(3750));

    // The second month earns on the first month's interest too.
    const CashFlowForecast two = forecast({savings.id}, LocalDate(2025, 1, 1), 60, {}, true);
    ASSERT_EQ(two.events.size(), 2u);
    EXPECT_EQ(two.events[1].amount, cents(3764));
}

// A month's interest is balance x rate / 12, rounded to the cent with halves away from zero; below
// one cent after rounding there is no event.
TEST_F(ForecastTest, AMonthsInterestIsRoundedHalfAwayFromZeroToTheCent) {
    struct Case {
        const char* name;
        std::int64_t balanceCents;
        double ratePercent;
        // No value means that no event is expected at all, which is not the same as an event of
        // zero.
        std::optional<std::int64_t> interestCents;
    };
    const Case cases[] = {
        {"10,000.00 at 5 % earns 41.666..., so 41.67", 1000000, 5.0, 4167},
        {"1,234.56 at 3 % earns 3.0864, so 3.09", 123456, 3.0, 309},
        {"5.00 at 6 % earns 0.025 exactly, so 0.03", 500, 6.0, 3},
        {"1.00 at 6 % earns half a cent exactly, so 0.01", 100, 6.0, 1},
        {"1.00 at 10 % earns 0.0083, so 0.01", 100, 10.0, 1},
        {"0.50 at 10 % earns 0.0042, so nothing", 50, 10.0, std::nullopt},
        {"10,000.00 at 4.5 % earns 37.50 exactly", 1000000, 4.5, 3750},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Account savings =
            account(QString::fromUtf8(c.name), AccountType::savings, cents(c.balanceCents), c.ratePercent);
        // Accounts of earlier cases are still in the database; choosing this one id keeps them
        // out. The window ends on 31 January itself, so the last day has to be included for the
        // interest to appear.
        const CashFlowForecast f = forecast({savings.id}, LocalDate(2025, 1, 1), 30, {}, true);
        if (!c.interestCents) {
            EXPECT_TRUE(f.events.empty());
            EXPECT_EQ(f.totalProjectedInterest, cents(0));
            continue;
        }
        ASSERT_EQ(f.events.size(), 1u);
        EXPECT_EQ(f.events[0].date, LocalDate(2025, 1, 31));
        EXPECT_EQ(f.events[0].amount, cents(*c.interestCents));
        EXPECT_EQ(f.totalProjectedInterest, cents(*c.interestCents));
        EXPECT_EQ(f.endingBalance, cents(c.balanceCents + *c.interestCents));
    }
}

// The rate field takes 0 to 100 %; a stored rate above that (a damaged row) is no rate, so that
// account earns nothing and the forecast of the others goes on.
TEST_F(ForecastTest, ARateAboveWhatTheRateFieldTakesEarnsNothingAndStopsNothing) {
    const Account usual = account(QStringLiteral("Usual"), AccountType::savings, cents(1000000), 4.5);
    // Exactly 100 % is the upper edge and still counts as a rate.
    const Account full = account(QStringLiteral("Full"), AccountType::savings, cents(1000000), 100.0);
    const Account damaged = account(QStringLiteral("Damaged"), AccountType::savings, cents(1000000), 1e20);
    CashFlowForecast f;
    // The forecast is declared outside the macro, so the checks below can still use it. The
    // damaged account is among the chosen ones: its balance counts in the total although it earns
    // nothing.
    ASSERT_NO_THROW(f = forecast({usual.id, full.id, damaged.id}, LocalDate(2025, 1, 1), 30, {}, true));
    ASSERT_EQ(f.events.size(), 2u);
    // Interest events follow the accounts by name: 100 % of 10,000.00 over 12 is 833.33.
    EXPECT_EQ(f.events[0].accountName, QStringLiteral("Full"));
    EXPECT_EQ(f.events[0].amount, cents(83333));
    EXPECT_EQ(f.events[1].accountName, QStringLiteral("Usual"));
    EXPECT_EQ(f.events[1].amount, cents(3750));
    EXPECT_EQ(f.endingBalance, cents(3000000 + 83333 + 3750));
}

TEST_F(ForecastTest, ASumBeyondTheMoneyRangeIsAnErrorNotAWrap) {
    // Leaves room for 10 raw units, while the payment of 1.00 adds 10,000. The opening balance
    // alone still fits, so the overflow comes from adding the event on 2 January.
    const Account a = account(QStringLiteral("Huge"), AccountType::checking,
                              MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max() - 10));
    m_bills.saveSeries(makeSeries(a, QStringLiteral("Pay"), cents(100), RecurrenceFrequency::once, LocalDate(2025, 1, 2)));
    EXPECT_THROW((void)forecast({a.id}, LocalDate(2025, 1, 1), 5), std::overflow_error);
}

} // namespace
