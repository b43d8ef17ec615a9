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
