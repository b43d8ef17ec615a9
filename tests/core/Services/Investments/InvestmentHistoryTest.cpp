#include "InvestmentFixture.h"

using namespace ledra;
using ledra::testing::InvestmentFixture;

namespace {

class InvestmentHistory : public InvestmentFixture {
protected:
    std::vector<PortfolioHistoryPoint> history(const std::optional<QString>& accountId, LocalDate start, LocalDate end,
                                               int maxPoints = 120) {
        return investments().fetchPortfolioHistory(accountId, start, end, maxPoints);
    }
    static std::vector<LocalDate> datesOf(const std::vector<PortfolioHistoryPoint>& points) {
        std::vector<LocalDate> dates;
        for (const PortfolioHistoryPoint& p : points)
            dates.push_back(p.date);
        return dates;
    }
};

} // namespace

TEST_F(InvestmentHistory, TheGridEndsOnTheEndDateAndAddsTradeDays) {
    const QString account = newAccount();
    EXPECT_EQ(history(account, LocalDate(2024, 1, 1), LocalDate(2024, 1, 31)).size(), 31U);
    const auto year = history(account, LocalDate(2023, 1, 1), LocalDate(2024, 1, 1));
    ASSERT_EQ(year.size(), 123U); // every 3 days (365 / 119), then the end date
    EXPECT_EQ(year[1].date, LocalDate(2023, 1, 4));
    EXPECT_EQ(year.back().date, LocalDate(2024, 1, 1));
    for (int maxPoints : {2, 1, 0, -5}) {
        SCOPED_TRACE(maxPoints);
        EXPECT_EQ(datesOf(history(account, LocalDate(2024, 1, 1), LocalDate(2024, 3, 1), maxPoints)),
                  (std::vector<LocalDate>{LocalDate(2024, 1, 1), LocalDate(2024, 3, 1)}));
    }
    EXPECT_EQ(datesOf(history(account, LocalDate(2024, 5, 1), LocalDate(2024, 3, 1))),
              std::vector<LocalDate>{LocalDate(2024, 3, 1)});

    const Security acme = newSecurity(QStringLiteral("ACME"));
    (void)save(transaction(account, acme.id, InvestmentAction::buy, LocalDate(2024, 2, 10), shares(1), units(10)));
    const auto withTrade = datesOf(history(account, LocalDate(2024, 1, 1), LocalDate(2024, 3, 1), 2));
    EXPECT_EQ(withTrade,
              (std::vector<LocalDate>{LocalDate(2024, 1, 1), LocalDate(2024, 2, 10), LocalDate(2024, 3, 1)}));
    EXPECT_TRUE(history(QStringLiteral("nope"), LocalDate(2024, 1, 1), LocalDate(2024, 3, 1)).empty());
}

TEST_F(InvestmentHistory, ValuesBasisAndCashOnEachDate) {
    const QString account = newAccount(AccountType::investment, units(5000), LocalDate(2024, 1, 15));
    const Security acme = newSecurity(QStringLiteral("ACME"));
    const Security unpriced = newSecurity(QStringLiteral("NOPX"));
    (void)save(transaction(account, acme.id, InvestmentAction::buy, LocalDate(2024, 1, 10), shares(10), units(1000)));
    (void)save(transaction(account, acme.id, InvestmentAction::buy, LocalDate(2024, 1, 11), shares(10), units(1300)));
    (void)save(
        transaction(account, unpriced.id, InvestmentAction::addShares, LocalDate(2024, 1, 12), shares(4), units(80)));
    InvestmentTransaction sale =
        transaction(account, acme.id, InvestmentAction::sell, LocalDate(2024, 2, 1), shares(15), units(2000));
    sale.costBasisMethod = CostBasisMethod::averageCost;
    (void)save(sale);
    (void)investments().recordPrice(acme.id, LocalDate(2024, 2, 20), units(150), QStringLiteral("manual"));
    Transaction voided = ledra::testing::registerLine(account, units(-700), TransactionStatus::voided);
    voided.date = LocalDate(2024, 1, 20);
    (void)ledra::testing::insertTransaction(writer(), voided);

    const auto points = history(account, LocalDate(2024, 1, 1), LocalDate(2024, 3, 1), 2);
    auto at = [&](LocalDate d) {
        const auto found = std::find_if(points.begin(), points.end(), [&](const auto& p) { return p.date == d; });
        EXPECT_NE(found, points.end());
        return found == points.end() ? PortfolioHistoryPoint{} : *found;
    };
    // Before the opening date the opening balance is not counted yet.
    EXPECT_EQ(at(LocalDate(2024, 1, 12)).cashBalance, units(-2300));
    EXPECT_EQ(at(LocalDate(2024, 1, 12)).marketValue, units(2380)); // at cost: no price yet
    // Average cost leaves exactly 2,300.00 x 5 / 20 = 575.00 on the five shares left.
    const PortfolioHistoryPoint end = at(LocalDate(2024, 3, 1));
    EXPECT_EQ(end.costBasis, units(575 + 80));
    EXPECT_EQ(end.marketValue, units(5 * 150 + 80));
    EXPECT_EQ(end.cashBalance, units(5000 - 2300 + 2000)); // the void line never counts
    EXPECT_EQ(end.totalValue, end.marketValue + end.cashBalance);
}

TEST_F(InvestmentHistory, LifoSplitsAndReturnsOfCapitalShapeTheLots) {
    const QString account = newAccount();
    const Security acme = newSecurity(QStringLiteral("ACME"));
    (void)save(transaction(account, acme.id, InvestmentAction::buy, LocalDate(2024, 1, 10), shares(10), units(1000)));
    (void)save(transaction(account, acme.id, InvestmentAction::buy, LocalDate(2024, 1, 11), shares(30), units(1300)));
    (void)save(
        transaction(account, acme.id, InvestmentAction::returnOfCapital, LocalDate(2024, 1, 12), {}, units(100)));
    (void)save(transaction(account, acme.id, InvestmentAction::stockSplit, LocalDate(2024, 1, 13), shares(2)));
    InvestmentTransaction sale =
        transaction(account, acme.id, InvestmentAction::sell, LocalDate(2024, 1, 14), shares(60), units(1));
    sale.costBasisMethod = CostBasisMethod::lifo;
    (void)save(sale);
    const auto points = history(account, LocalDate(2024, 1, 12), LocalDate(2024, 1, 14));
    ASSERT_EQ(points.size(), 3U);
    EXPECT_EQ(points[0].costBasis, units(2200)); // 25.00 and 75.00 off the two lots
    // After the split 20 and 60 shares; LIFO sells the 60 of the later lot (basis 1,225.00).
    EXPECT_EQ(points[2].costBasis, units(975));

    const QString closed =
        newAccount(AccountType::investment, units(100), LocalDate(2020, 1, 1), QStringLiteral("Old"));
    m_vault->accounts().setClosed(closed, true);
    EXPECT_EQ(history(std::nullopt, LocalDate(2024, 1, 14), LocalDate(2024, 1, 14))[0].cashBalance,
              units(-2300 + 100 + 1));
    EXPECT_EQ(history(closed, LocalDate(2024, 1, 14), LocalDate(2024, 1, 14))[0].cashBalance, units(100));
}

// Only the newest readable price before the first day and the prices of the span itself count:
// an older one carries into the span, a later one waits for its day, one after the end never shows.
TEST_F(InvestmentHistory, EachDayTakesTheNewestPriceOnOrBeforeIt) {
    const QString account = newAccount();
    const Security acme = newSecurity(QStringLiteral("ACME"));
    (void)save(transaction(account, acme.id, InvestmentAction::buy, LocalDate(2023, 11, 1), shares(10), units(400)));
    for (const auto& [date, price] : std::vector<std::pair<LocalDate, std::int64_t>>{{LocalDate(2023, 12, 1), 50},
                                                                                     {LocalDate(2023, 12, 20), 60},
                                                                                     {LocalDate(2024, 1, 15), 70},
                                                                                     {LocalDate(2024, 4, 1), 80},
                                                                                     {LocalDate(2024, 6, 1), 999}})
        (void)investments().recordPrice(acme.id, date, units(price), QStringLiteral("manual"));
    // A stored day that cannot be read sorts after the newest readable one before the span.
    writer().write([&](Connection& c) {
        c.execute("INSERT INTO security_prices (id, security_id, date, price) VALUES (?1, ?2, '2023-12-3', ?3)",
                  {newRecordId(), acme.id, units(1).rawValue()});
    });

    const auto points = history(account, LocalDate(2024, 1, 1), LocalDate(2024, 5, 1), 5);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front().date, LocalDate(2024, 1, 1));
    EXPECT_EQ(points.front().marketValue, units(600));
    for (const PortfolioHistoryPoint& p : points) {
        SCOPED_TRACE(p.date.isoString().toStdString());
        const std::int64_t expected = p.date < LocalDate(2024, 1, 15) ? 60 : p.date < LocalDate(2024, 4, 1) ? 70 : 80;
        EXPECT_EQ(p.marketValue, units(10 * expected));
    }
    EXPECT_EQ(points.back().marketValue, units(800));
    // An end before the start is valued on the end alone, never at a price after it.
    const auto reversed = history(account, LocalDate(2024, 5, 1), LocalDate(2024, 3, 1));
    ASSERT_EQ(reversed.size(), 1U);
    EXPECT_EQ(reversed[0].marketValue, units(700));
    EXPECT_EQ(history(account, LocalDate(2023, 12, 1), LocalDate(2023, 12, 1)).back().marketValue, units(500));
}

// Fifteen years of weekday prices: each charted day is valued at the newest price on or before it
// (a weekend at Friday's), and today's value and holding at the newest price of all, however few
// of the stored prices the chart's points need.
TEST_F(InvestmentHistory, ALongDailyHistoryIsValuedAtTheNewestPriceOfEachPoint) {
    const QString account = newAccount();
    const Security acme = newSecurity(QStringLiteral("ACME"));
    const LocalDate first(2010, 1, 4); // a Monday
    const LocalDate last(2024, 12, 31);
    (void)save(transaction(account, acme.id, InvestmentAction::buy, first, shares(10), units(1000)));
    // The price in hundredths is 10,000 plus the days since the first: 100.00 on the first day.
    const auto priceOn = [&](LocalDate day) { return MoneyAmount::fromRaw((10'000 + first.daysUntil(day)) * 100); };
    std::vector<FetchedQuotePoint> weekdays;
    for (LocalDate day = first; !(last < day); day = day.addingDays(1))
        if (day.dayOfWeek() <= 5)
            weekdays.push_back({day, priceOn(day)});
    ASSERT_GT(weekdays.size(), 3900U);
    (void)investments().storePriceHistory(acme.id, weekdays, QStringLiteral("yahoo"));

    const auto points = history(account, first, last, 120);
    ASSERT_GE(points.size(), 120U);
    for (const PortfolioHistoryPoint& point : points) {
        SCOPED_TRACE(point.date.isoString().toStdString());
        const int weekday = point.date.dayOfWeek();
        const LocalDate priced = weekday <= 5 ? point.date : point.date.addingDays(5 - weekday);
        EXPECT_EQ(point.marketValue, shares(10).marketValue(priceOn(priced)));
    }
    // 2024-12-31 is 5,475 days after the first: 10 x 154.75.
    EXPECT_EQ(points.back().date, last);
    EXPECT_EQ(points.back().marketValue, units(1547) + MoneyAmount::fromRaw(5'000));
    // Sunday 2017-03-05 takes Friday 2017-03-03, 2,615 days after the first: 126.15.
    EXPECT_EQ(history(account, LocalDate(2017, 3, 5), LocalDate(2017, 3, 5)).front().marketValue,
              units(1261) + MoneyAmount::fromRaw(5'000));

    const PortfolioSnapshot snapshot = investments().fetchPortfolioSnapshot(account, LocalDate::today());
    ASSERT_EQ(snapshot.holdings.size(), 1U);
    EXPECT_EQ(snapshot.holdings[0].latestPrice, units(154) + MoneyAmount::fromRaw(7'500));
    EXPECT_EQ(snapshot.totalMarketValue, units(1547) + MoneyAmount::fromRaw(5'000));
    // A screen that shows the newest few reads only those: Tuesday's and Monday's.
    const std::vector<SecurityPrice> newest = investments().fetchPrices(acme.id, 2);
    ASSERT_EQ(newest.size(), 2U);
    EXPECT_EQ(newest[0].date, last);
    EXPECT_EQ(newest[1].date, LocalDate(2024, 12, 30));
    EXPECT_EQ(newest[1].price, units(154) + MoneyAmount::fromRaw(7'400));
}

// Several securities priced on their own days and held across two accounts: each security's prices
// stream beside the others', so every point must still take, security by security, the newest
// price on or before its day, and the snapshot of today the newest of all.
TEST_F(InvestmentHistory, SeveralLongHistoriesAreEachValuedAtTheirOwnNewestPrice) {
    const QString brokerage = newAccount();
    const QString college = newAccount(AccountType::education, MoneyAmount(), LocalDate(2020, 1, 1),
                                       QStringLiteral("College"));
    const Security daily = newSecurity(QStringLiteral("DAILY"));
    const Security weekly = newSecurity(QStringLiteral("WEEKLY"));
    const Security stale = newSecurity(QStringLiteral("STALE"));
    const Security unpriced = newSecurity(QStringLiteral("NOPX"));
    // DAILY: every weekday from Monday 2019-12-02 to Friday 2022-12-30 at 100.00 plus a cent a day
    // since the first. WEEKLY: Mondays from 2020-03-02 to 2022-12-26 at 50.00 plus 1.00 a week.
    // STALE: one price, 20.00 on 2019-06-03, long before the span.
    const LocalDate dailyFirst(2019, 12, 2);
    const LocalDate weeklyFirst(2020, 3, 2);
    const auto dailyPrice = [&](LocalDate day) {
        return MoneyAmount::fromRaw((10'000 + dailyFirst.daysUntil(day)) * 100);
    };
    const auto weeklyPrice = [&](LocalDate monday) { return units(50 + weeklyFirst.daysUntil(monday) / 7); };
    std::vector<FetchedQuotePoint> dailyPoints;
    std::vector<FetchedQuotePoint> weeklyPoints;
    for (LocalDate day = dailyFirst; !(LocalDate(2022, 12, 30) < day); day = day.addingDays(1)) {
        if (day.dayOfWeek() <= 5)
            dailyPoints.push_back({day, dailyPrice(day)});
        if (day.dayOfWeek() == 1 && !(day < weeklyFirst))
            weeklyPoints.push_back({day, weeklyPrice(day)});
    }
    ASSERT_EQ(dailyPoints.size(), 805U);
    ASSERT_EQ(weeklyPoints.size(), 148U);
    (void)investments().storePriceHistory(daily.id, dailyPoints, QStringLiteral("yahoo"));
    (void)investments().storePriceHistory(weekly.id, weeklyPoints, QStringLiteral("yahoo"));
    (void)investments().recordPrice(stale.id, LocalDate(2019, 6, 3), units(20), QStringLiteral("manual"));

    (void)save(transaction(brokerage, daily.id, InvestmentAction::buy, dailyFirst, shares(10), units(1000)));
    (void)save(transaction(brokerage, stale.id, InvestmentAction::addShares, dailyFirst, shares(3), units(45)));
    (void)save(transaction(college, weekly.id, InvestmentAction::buy, weeklyFirst, shares(20), units(1000)));
    (void)save(transaction(college, daily.id, InvestmentAction::buy, LocalDate(2020, 6, 1), shares(5), units(600)));
    (void)save(transaction(college, unpriced.id, InvestmentAction::addShares, LocalDate(2021, 1, 4), shares(2),
                           units(30)));
    (void)save(transaction(brokerage, daily.id, InvestmentAction::sell, LocalDate(2021, 7, 1), shares(4), units(500)));

    // The newest stored price on or before the day: a weekend takes Friday's, any day the Monday's.
    const auto dailyOn = [&](LocalDate day) {
        const int weekday = day.dayOfWeek();
        const LocalDate priced = weekday <= 5 ? day : day.addingDays(5 - weekday);
        return dailyPrice(std::min(priced, LocalDate(2022, 12, 30)));
    };
    const auto weeklyOn = [&](LocalDate day) {
        return weeklyPrice(std::min(day.addingDays(1 - day.dayOfWeek()), LocalDate(2022, 12, 26)));
    };
    const auto expectedValue = [&](LocalDate day) {
        const std::int64_t brokerageDaily = day < LocalDate(2021, 7, 1) ? 10 : 6;
        const std::int64_t collegeDaily = day < LocalDate(2020, 6, 1) ? 0 : 5;
        MoneyAmount value = shares(brokerageDaily + collegeDaily).marketValue(dailyOn(day)) + units(3 * 20);
        if (!(day < weeklyFirst))
            value += shares(20).marketValue(weeklyOn(day));
        if (!(day < LocalDate(2021, 1, 4)))
            value += units(30); // at cost: never priced
        return value;
    };
    const auto expectedBasis = [&](LocalDate day) {
        std::int64_t basis = 45 + (day < LocalDate(2021, 7, 1) ? 1000 : 600);
        if (!(day < weeklyFirst))
            basis += 1000;
        if (!(day < LocalDate(2020, 6, 1)))
            basis += 600;
        if (!(day < LocalDate(2021, 1, 4)))
            basis += 30;
        return units(basis);
    };

    // 2020-01-01 to 2023-01-31: 1,126 days, a grid step of 1,126 / 119 = 9 days (126 dates before
    // the end, then the end), and the four trade days inside, 2021-01-04 (day 369) on the grid.
    const LocalDate start(2020, 1, 1);
    const LocalDate end(2023, 1, 31);
    const auto points = history(std::nullopt, start, end, 120);
    ASSERT_EQ(points.size(), 127U + 4U - 1U);
    for (const PortfolioHistoryPoint& point : points) {
        SCOPED_TRACE(point.date.isoString().toStdString());
        EXPECT_EQ(point.marketValue, expectedValue(point.date));
        EXPECT_EQ(point.costBasis, expectedBasis(point.date));
        EXPECT_EQ(point.totalValue, point.marketValue + point.cashBalance);
    }
    // The first day, a Wednesday: 10 of DAILY at its own 100.30 (30 days in), 3 of STALE at 20.00;
    // the Sunday 2020-01-19 on the grid: 10 of DAILY at Friday 2020-01-17's 100.46.
    EXPECT_EQ(points.front().marketValue, units(1003) + units(60));
    EXPECT_EQ(points[2].date, LocalDate(2020, 1, 19));
    EXPECT_EQ(points[2].marketValue, units(1004) + MoneyAmount::fromRaw(6'000) + units(60));
    // The last: 11 of DAILY at 2022-12-30's 111.24 (1,124 days in), 20 of WEEKLY at 2022-12-26's
    // 197.00 (147 weeks in), 3 of STALE at 20.00 and NOPX at its cost of 30.00.
    EXPECT_EQ(points.back().date, end);
    EXPECT_EQ(points.back().marketValue,
              units(1223) + MoneyAmount::fromRaw(6'400) + units(3940) + units(60) + units(30));
    // Cash: 1,000 + 1,000 + 600 spent, 500 back from the sale.
    EXPECT_EQ(points.back().cashBalance, units(-2100));

    const PortfolioSnapshot snapshot = investments().fetchPortfolioSnapshot(std::nullopt, LocalDate::today());
    ASSERT_EQ(snapshot.holdings.size(), 5U); // DAILY in both accounts
    QHash<QString, MoneyAmount> priced;
    for (const HoldingPosition& holding : snapshot.holdings)
        if (holding.latestPriceDate)
            priced.insert(holding.security.symbol, holding.latestPrice);
    EXPECT_EQ(priced.value(QStringLiteral("DAILY")), units(111) + MoneyAmount::fromRaw(2'400));
    EXPECT_EQ(priced.value(QStringLiteral("WEEKLY")), units(197));
    EXPECT_EQ(priced.value(QStringLiteral("STALE")), units(20));
    EXPECT_FALSE(priced.contains(QStringLiteral("NOPX")));
    EXPECT_EQ(snapshot.totalMarketValue, points.back().marketValue);
}

// Trades of one day replay in the order they were created, whatever order they were stored in and
// whichever account holds them: the lot created first is the first one a FIFO sale relieves.
TEST_F(InvestmentHistory, TradesOfOneDayReplayInTheOrderTheyWereCreated) {
    const QString brokerage = newAccount();
    const QString ira = newAccount(AccountType::retirement, MoneyAmount(), LocalDate(2020, 1, 1), QStringLiteral("IRA"));
    const Security acme = newSecurity(QStringLiteral("ACME"));
    const InvestmentTransaction createdFirst =
        transaction(brokerage, acme.id, InvestmentAction::buy, LocalDate(2024, 3, 1), shares(10), units(300));
    const InvestmentTransaction createdSecond =
        transaction(brokerage, acme.id, InvestmentAction::buy, LocalDate(2024, 3, 1), shares(10), units(100));
    (void)save(transaction(ira, acme.id, InvestmentAction::buy, LocalDate(2024, 3, 1), shares(1), units(7)));
    (void)save(createdSecond);
    (void)save(createdFirst);
    (void)save(transaction(brokerage, acme.id, InvestmentAction::sell, LocalDate(2024, 3, 5), shares(10), units(250)));

    const auto points = history(std::nullopt, LocalDate(2024, 3, 1), LocalDate(2024, 3, 10), 120);
    ASSERT_EQ(points.size(), 10U);
    // Unpriced, so valued at cost: 300 + 100 + 7 on the first day; the sale relieves the 300 lot.
    EXPECT_EQ(points.front().costBasis, units(407));
    EXPECT_EQ(points.back().costBasis, units(107));
    EXPECT_EQ(points.back().marketValue, units(107));
}
