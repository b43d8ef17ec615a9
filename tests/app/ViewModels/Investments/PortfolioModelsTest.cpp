/*
 * Checks the figures and sentences the investment screens show: summary cards, the merged activity
 * list and its selection texts, chart ranges, tax lots, the watchlist, quote files and the price
 * chart. Most cases fill a plain ledra record, pass it to a function that turns it into text or a
 * smaller value, and compare the exact result. The price chart model is the exception: it keeps
 * its data, range and holding between checks, so the order of the steps in its test matters. Small
 * builders at the top make records that carry just the fields the ordering and the cards read.
 */
#include "Services/Investments/QuoteRefreshOutcome.h"
#include "ViewModels/Investments/ChartTimeRange.h"
#include "ViewModels/Investments/PortfolioActivityItem.h"
#include "ViewModels/Investments/PortfolioActivitySelection.h"
#include "ViewModels/Investments/PortfolioKPI.h"
#include "ViewModels/Investments/QuotesCSVFile.h"
#include "ViewModels/Investments/SecurityPriceChartModel.h"
#include "ViewModels/Investments/TaxLotTexts.h"
#include "ViewModels/Investments/WatchlistTexts.h"
#include "Views/Common/TimeSeriesChartView.h"

#include <gtest/gtest.h>

using namespace quillfen;
using ledra::InvestmentAction;
using ledra::LocalDate;
using ledra::MoneyAmount;

namespace {

// The id doubles as the name. The rate is a percentage, so 4.0 means 4%.
ledra::AccountSummary account(const QString& id, std::optional<double> rate) {
    ledra::AccountSummary summary;
    summary.account.id = id;
    summary.account.name = id;
    summary.account.type = ledra::AccountType::investment;
    summary.account.interestRate = rate;
    return summary;
}

// The creation time is given in milliseconds since the epoch; it settles the order of items that
// share a date.
ledra::InvestmentTransaction trade(const QString& id, LocalDate date, qint64 created) {
    ledra::InvestmentTransaction transaction;
    transaction.id = id;
    transaction.date = date;
    transaction.createdAt = QDateTime::fromMSecsSinceEpoch(created, Qt::UTC);
    return transaction;
}

// Cleared unless a test says otherwise, because voided entries are left out of the activity list.
ledra::RegisterEntry cash(const QString& id, LocalDate date, qint64 created,
                          ledra::TransactionStatus status = ledra::TransactionStatus::cleared) {
    ledra::RegisterEntry entry;
    entry.transaction.id = id;
    entry.transaction.date = date;
    entry.transaction.status = status;
    entry.transaction.createdAt = QDateTime::fromMSecsSinceEpoch(created, Qt::UTC);
    return entry;
}

// Reduces the items to their ids, so that one comparison checks both which items are present and
// their order.
QStringList ids(const std::vector<PortfolioActivityItem>& items) {
    QStringList list;
    for (const auto& item : items)
        list << item.id();
    return list;
}

} // namespace

// A computable XIRR takes over the title, value and tint. Without one the card falls back to the
// total return, and the history span decides whether the title says "< 1 yr".
TEST(PortfolioKPITest, ReturnCardFollowsXirrAndHistorySpan) {
    struct Case {
        std::optional<double> xirr;
        std::optional<double> total;
        std::int64_t span;
        QString title, value, subtitle;
        GainTint tint;
    };
    // The snapshots below never set any income, hence the zero.
    const QString income = QStringLiteral("Income received: $0.00");
    // The subtitle follows the value: a cumulative return states its span in days, while an XIRR
    // or a missing return shows the income instead. A missing return prints a dash and is tinted
    // green, not red.
    const std::vector<Case> cases{
        {std::nullopt, 3.2, 42, "Total Return (< 1 yr)", "+3.20%", "Cumulative (42d \u2014 annualizes at 1 yr)",
         GainTint::green},
        {std::nullopt, std::nullopt, 0, "Total Return (< 1 yr)", "\u2014", income, GainTint::green},
        // A year of history without a computable rate is no longer under a year.
        {std::nullopt, -4.0, 400, "Total Return", "-4.00%", "Cumulative (400d \u2014 annualizes at 1 yr)",
         GainTint::red},
        {-2.5, 1.0, 800, "Annualized Return (XIRR)", "-2.50%", income, GainTint::red},
        // C rounding of an exact tie: 0.125 prints as 0.12.
        {0.125, 1.0, 800, "Annualized Return (XIRR)", "+0.12%", income, GainTint::green},
    };
    for (const auto& c : cases) {
        ledra::PortfolioSnapshot snapshot;
        snapshot.annualizedReturnXIRR = c.xirr;
        snapshot.totalReturnPercent = c.total;
        snapshot.historySpanDays = c.span;
        // The return card is the fourth one, so adding or moving a card before it breaks this
        // index.
        const auto card = portfolioKPIs(snapshot, std::nullopt, {})[3];
        EXPECT_EQ(card.title, c.title);
        EXPECT_EQ(card.value, c.value);
        EXPECT_EQ(card.subtitle, c.subtitle);
        EXPECT_EQ(card.tint, c.tint);
    }
}

// The same snapshot is used throughout; the accounts passed in, and at the end the cash balance,
// decide what follows the cash figure in the first card.
TEST(PortfolioKPITest, GainCardsAndInterestSuffix) {
    ledra::PortfolioSnapshot snapshot;
    snapshot.totalPortfolioValue = MoneyAmount::dollars(1500);
    snapshot.totalMarketValue = MoneyAmount::dollars(1000);
    snapshot.totalCashBalance = MoneyAmount::dollars(500);
    snapshot.totalUnrealizedGain = MoneyAmount::dollars(-20);
    snapshot.totalUnrealizedGainPercent = -1.96;
    snapshot.totalCostBasis = MoneyAmount::dollars(1020);
    // The short-term gain of 10 and the long-term loss of 10 cancel out, which gives a zero total
    // and the neutral tint.
    snapshot.shortTermRealizedGain = MoneyAmount::dollars(10);
    snapshot.longTermRealizedGain = MoneyAmount::dollars(-10);

    // An account with a 0% rate does not count as a second rate, so the one remaining rate of 4%
    // can be shown for the cash as a whole.
    auto cards = portfolioKPIs(snapshot, std::nullopt, {account("a", 4.0), account("b", 0.0)});
    EXPECT_EQ(cards[0].value, "$1,500.00");
    EXPECT_EQ(cards[0].subtitle, "Holdings $1,000.00 \u2022 Cash $500.00 (4.00% Cash APY)");
    EXPECT_EQ(cards[1].value, "-$20.00");
    EXPECT_EQ(cards[1].subtitle, "-1.96% on $1,020.00 basis");
    EXPECT_EQ(cards[1].tint, GainTint::red);
    EXPECT_EQ(cards[2].value, "$0.00");
    EXPECT_EQ(cards[2].tint, GainTint::primary);
    EXPECT_EQ(cards[2].subtitle, "ST $10.00 \u2022 LT -$10.00");

    // Two rates: no suffix. One selected account: its yearly interest.
    cards = portfolioKPIs(snapshot, std::nullopt, {account("a", 4.0), account("b", 2.0)});
    EXPECT_EQ(cards[0].subtitle, "Holdings $1,000.00 \u2022 Cash $500.00");
    // With an account selected the suffix adds a year's interest: 500 at 4.50% is 22.50.
    cards = portfolioKPIs(snapshot, account("a", 4.5), {account("a", 4.5)});
    EXPECT_EQ(cards[0].subtitle, "Holdings $1,000.00 \u2022 Cash $500.00 (4.50% APY \u2248 $22.50/yr)");
    // Without cash there is no interest to estimate, so the suffix goes away although the account
    // still has a rate.
    snapshot.totalCashBalance = MoneyAmount::zero();
    cards = portfolioKPIs(snapshot, account("a", 4.5), {account("a", 4.5)});
    EXPECT_EQ(cards[0].subtitle, "Holdings $1,000.00 \u2022 Cash $0.00");
}

// Items are ordered by date, newest first, then by creation time, then by the order in which they
// were passed in.
TEST(PortfolioActivityTest, MergedOrderIdsAndVoidEntries) {
    const LocalDate day(2025, 3, 1);
    // The id "same" is used by a trade and by a cash entry on purpose: the inv_ and cash_ prefixes
    // keep the two apart. The voided entry has the latest date and would lead the list if it were
    // not dropped. t2 was created last but still ends up at the bottom, because its date is a
    // month earlier.
    auto items = PortfolioActivity::assemble(
        {trade("t1", day, 100), trade("t2", LocalDate(2025, 2, 1), 900), trade("same", day, 50)},
        {{cash("c1", day, 100), cash("void", LocalDate(2025, 4, 1), 1, ledra::TransactionStatus::voided),
          cash("same", day, 200)},
         {cash("c2", day, 100)}});
    // Later creation first; equal keys keep trades before cash and the accounts' order.
    EXPECT_EQ(ids(items), QStringList({"cash_same", "inv_t1", "cash_c1", "cash_c2", "inv_same", "inv_t2"}));
    EXPECT_EQ(PortfolioActivity::earliestDate(items), LocalDate(2025, 2, 1));
    EXPECT_FALSE(PortfolioActivity::earliestDate({}).has_value());
}

// Selections are sets of prefixed ids, which may outlive the items they point to.
TEST(PortfolioActivityTest, SelectionBarAndDeleteTexts) {
    using namespace PortfolioActivitySelection;
    const LocalDate day(2025, 3, 1);
    const auto items = PortfolioActivity::assemble({trade("t1", day, 1)}, {{cash("c1", day, 2), cash("c2", day, 3)}});
    EXPECT_EQ(countText(1), "1 transaction");
    EXPECT_EQ(countText(3), "3 transactions");
    // The first number is how many are selected, the second how many are listed.
    EXPECT_EQ(selectAllLabel(3, 3), "Deselect All");
    EXPECT_EQ(selectAllLabel(1, 3), "Select All");
    // Offered only while the cash entries are a real part of the list: with none, or with nothing
    // but cash, the button would be useless or the same as Select All.
    EXPECT_EQ(selectCashLabel(2, 3), std::optional<QString>("Select Cash/Bank (2)"));
    EXPECT_FALSE(selectCashLabel(3, 3).has_value());
    EXPECT_FALSE(selectCashLabel(0, 3).has_value());
    EXPECT_EQ(moveLabel(1), "Move 1 Cash Entry to Account\u2026");
    EXPECT_EQ(moveLabel(2), "Move 2 Cash Entries to Account\u2026");

    // cash_gone is not among the items. The counts, the transaction ids and the kept selection all
    // have to ignore it.
    const QSet<QString> mixed{"inv_t1", "cash_c1", "cash_c2", "cash_gone"};
    const auto counts = breakdown(items, mixed);
    EXPECT_EQ(counts.cashCount, 2);
    EXPECT_EQ(counts.investmentCount, 1);
    // The prefix is cut off here, since the result holds the ledger's own transaction ids.
    EXPECT_EQ(cashTransactionIds(items, mixed), QSet<QString>({"c1", "c2"}));
    EXPECT_EQ(keepingListed(items, mixed), QSet<QString>({"inv_t1", "cash_c1", "cash_c2"}));

    struct Case {
        Breakdown counts;
        int pending;
        QString message, button;
    };
    // The message is worded from the breakdown, cash count first, while the button uses the
    // pending count. The last case shows the two are independent: nothing is found in the
    // breakdown, yet the button still says 2.
    const std::vector<Case> cases{
        {{0, 1}, 1, "Permanently delete 1 investment trade? This cannot be undone.", "Delete 1 Transaction"},
        {{1, 0},
         1,
         "Permanently delete 1 cash/bank entry? Your investment trades will not be affected. This cannot be undone.",
         "Delete 1 Transaction"},
        {{2, 1},
         3,
         "Permanently delete 2 cash/bank entries AND 1 investment trade (Buys/Sells/Dividends)? This cannot be "
         "undone.",
         "Delete 3 Transactions"},
        {{0, 0}, 2, "Permanently delete 0 investment trades? This cannot be undone.", "Delete 2 Transactions"},
    };
    for (const auto& c : cases) {
        const auto request = deleteConfirmation(c.counts, c.pending);
        EXPECT_EQ(request.title, "Delete Selected Transactions?");
        EXPECT_EQ(request.message, c.message);
        EXPECT_EQ(request.confirmLabel, c.button);
    }
    EXPECT_EQ(deletedToast(1), "Deleted 1 transaction");
    EXPECT_EQ(movedToast(2, "Brokerage"), "Moved 2 transactions to Brokerage");
}

// The fixed ranges count days, not calendar months. The whole-history range starts three days
// before the earliest item, provided that item is more than seven days old; otherwise it falls
// back to 90 days.
TEST(ChartTimeRangeTest, StartDatesAndLabels) {
    const LocalDate today(2025, 3, 15);
    struct Case {
        ChartTimeRange range;
        std::optional<LocalDate> earliest;
        LocalDate expected;
    };
    // Thirty days before March 15, 2025 is February 13. For the whole history, an item 8 days old
    // starts the chart 11 days back, while one 7 days old, one in the future or none at all gives
    // 90 days.
    const std::vector<Case> cases{
        {ChartTimeRange::oneMonth, std::nullopt, LocalDate(2025, 2, 13)},
        {ChartTimeRange::threeMonths, std::nullopt, today.addingDays(-90)},
        {ChartTimeRange::sixMonths, std::nullopt, today.addingDays(-180)},
        {ChartTimeRange::all, today.addingDays(-8), today.addingDays(-11)},
        {ChartTimeRange::all, today.addingDays(-7), today.addingDays(-90)},
        {ChartTimeRange::all, today.addingDays(3), today.addingDays(-90)},
        {ChartTimeRange::all, std::nullopt, today.addingDays(-90)},
        {ChartTimeRange::all, LocalDate(2022, 1, 10), LocalDate(2022, 1, 7)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chartStartDate(c.range, c.earliest, today), c.expected) << rawValue(c.range).toStdString();
    // A year is 365 days. With February 29, 2024 in between, the start lands on March 2 instead of
    // March 1.
    EXPECT_EQ(chartStartDate(ChartTimeRange::oneYear, std::nullopt, LocalDate(2024, 3, 1)), LocalDate(2023, 3, 2));
    EXPECT_EQ(chartStartDate(ChartTimeRange::oneMonth, std::nullopt, LocalDate(2024, 3, 15)), LocalDate(2024, 2, 14));
    // Raw values match exactly: neither another case nor a leading space is accepted.
    EXPECT_EQ(chartTimeRangeFromRawValue("ALL"), ChartTimeRange::all);
    EXPECT_FALSE(chartTimeRangeFromRawValue("all").has_value());
    EXPECT_FALSE(chartTimeRangeFromRawValue(" 1M").has_value());
}

TEST(QuoteRefreshOutcomeTest, ToastTexts) {
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ((QuoteRefreshOutcome{1, 0, {}}).toastText(), "Updated quotes for 1 symbol");
    EXPECT_EQ((QuoteRefreshOutcome{12, 2, {}}).toastText(), "Updated quotes for 12 symbols (2 failed)");
    // With nothing updated, the toast explains the failure instead of giving counts.
    EXPECT_EQ((QuoteRefreshOutcome{0, 3, {}}).toastText(),
              "Could not download online quotes (check internet connection or ticker symbols)");
}

TEST(TaxLotTextsTest, BadgesAndBasisLines) {
    using namespace TaxLotTexts;
    EXPECT_EQ(openLotsHeading(0), "Open Tax Lots (0)");
    EXPECT_EQ(realizedHeading(2), "Realized Capital Gains \u2014 Schedule D Summary (2)");
    EXPECT_EQ(termBadge(ledra::HoldingTerm::longTerm).text, "Long-Term");
    EXPECT_EQ(termBadge(ledra::HoldingTerm::shortTerm).text, "Short-Term");

    // One lot is filled in step by step, so each check also relies on the fields set before it.
    ledra::OpenTaxLot lot;
    EXPECT_FALSE(lotESPPBadge(lot).has_value());
    lot.isESPP = true;
    EXPECT_EQ(lotESPPBadge(lot)->text, "ESPP");
    lot.esppQualifyingDate = LocalDate(2026, 5, 1);
    EXPECT_EQ(lotESPPBadge(lot)->text, QStringLiteral("ESPP \u2022 Qual 5/1/2026"));
    // The qualifying flag wins over the date, which is still set from the step above.
    lot.esppIsQualifying = true;
    EXPECT_EQ(lotESPPBadge(lot)->text, "ESPP \u2713 Qual");
    // No line is shown until there are savings to report.
    EXPECT_FALSE(lotSavingsLine(lot).has_value());
    lot.esppDiscountSavings = MoneyAmount::dollars(12);
    EXPECT_EQ(lotSavingsLine(lot), std::optional<QString>("Saved $12.00"));

    ledra::RealizedGainEvent sale;
    sale.proceeds = MoneyAmount::dollars(150);
    sale.costBasis = MoneyAmount::dollars(100);
    EXPECT_EQ(saleBasisLine(sale), "Basis $100.00");
    EXPECT_EQ(displayedGain(sale), MoneyAmount::dollars(50));
    // For an ESPP sale the adjustment is added to the basis: 100 + 20 = 120. The gain drops from
    // 50 to 150 - 120 = 30, so the two figures on the row agree.
    sale.isESPP = true;
    sale.esppForm8949BasisAdjustment = MoneyAmount::dollars(20);
    EXPECT_EQ(saleBasisLine(sale), "Adj Basis $120.00 (+$20.00 W-2)");
    EXPECT_EQ(displayedGain(sale), MoneyAmount::dollars(30));
    EXPECT_EQ(saleESPPBadge(sale)->text, "ESPP Disqualifying");
}

TEST(TimeSeriesChartViewTest, NearestPointPrefersTheEarlierOnATie) {
    // Three points one day apart, in milliseconds. 43,200,000 is exactly halfway between the first
    // two and goes to the earlier; one second more goes to the later. Positions beyond either end
    // take the end point, and an empty list has no nearest point.
    const std::vector<qint64> noons{0, 86'400'000, 172'800'000};
    EXPECT_FALSE(TimeSeriesChartView::nearestPointIndex({}, 5).has_value());
    EXPECT_EQ(TimeSeriesChartView::nearestPointIndex(noons, 43'200'000), 0u);
    EXPECT_EQ(TimeSeriesChartView::nearestPointIndex(noons, 43'201'000), 1u);
    EXPECT_EQ(TimeSeriesChartView::nearestPointIndex(noons, 999'999'999), 2u);
    EXPECT_EQ(TimeSeriesChartView::nearestPointIndex(noons, -5'000'000), 0u);
}

// The line under a price is chosen by what is known: nothing without a price, the date without a
// usable previous price, and otherwise the change.
TEST(WatchlistTextsTest, ChangeLinesAndEmptyTitles) {
    ledra::WatchlistEntry entry;
    entry.security.currencyCode = QStringLiteral("USD");
    EXPECT_EQ(WatchlistTexts::priceText(entry), "No quote");
    EXPECT_FALSE(WatchlistTexts::changeLine(entry).has_value());
    // In units of 1/10,000 this is 123.456; the third decimal is shown, not rounded to cents.
    entry.latestPrice = MoneyAmount::fromRaw(1'234'560);
    entry.latestPriceDate = LocalDate(2025, 3, 4);
    EXPECT_EQ(WatchlistTexts::priceText(entry), "$123.456");
    EXPECT_EQ(WatchlistTexts::changeLine(entry), QStringLiteral("as of 3/4/2025"));
    // A percentage of zero cannot be computed, so a previous price of zero is treated like a
    // missing one.
    entry.previousPrice = MoneyAmount::zero();
    EXPECT_EQ(WatchlistTexts::changeLine(entry), QStringLiteral("as of 3/4/2025"));
    entry.latestPrice = MoneyAmount::dollars(95);
    entry.previousPrice = MoneyAmount::dollars(100);
    EXPECT_EQ(WatchlistTexts::changeLine(entry), std::optional<QString>("-$5.00 (-5.00%)"));
    // With no list name given, the title falls back to "Watchlist".
    EXPECT_EQ(WatchlistTexts::emptyTitle(std::nullopt), "\"Watchlist\" Is Empty");
    EXPECT_EQ(WatchlistTexts::importedToast(1), "Imported 1 price point");
    EXPECT_EQ(WatchlistTexts::importedToast(0), "Imported 0 price points");
}

// Index 0 is the decoded text, index 1 a failure. A leading byte order mark is removed, so that it
// does not become part of the first column's name.
TEST(QuotesCSVFileTest, AcceptsStrictUtf8Only) {
    EXPECT_EQ(std::get<0>(QuotesCSVFile::decode("\xEF\xBB\xBFSymbol,Date,Price\n")), "Symbol,Date,Price\n");
    EXPECT_EQ(QuotesCSVFile::decode("caf\xC3\xA9").index(), 0u);
    // The Latin-1 byte for the accented letter is not valid UTF-8 on its own; the file is refused
    // rather than read with a replacement character.
    EXPECT_EQ(QuotesCSVFile::decode("caf\xE9").index(), 1u);
    EXPECT_EQ(QuotesCSVFile::decode("\xED\xA0\x80").index(), 1u); // an encoded surrogate
    // A file that cannot be opened takes the same failure alternative as bad bytes.
    EXPECT_EQ(QuotesCSVFile::read(QStringLiteral("/nonexistent/quotes.csv")).index(), 1u);
}

// Follows one model through changes of range, holding and data. The filtered lists and the figures
// have to follow each change without a separate refresh call.
TEST(SecurityPriceChartModelTest, WindowChangeBoundsAndMessages) {
    const LocalDate today(2025, 6, 1);
    const auto price = [](LocalDate date, std::int64_t dollars) {
        ledra::SecurityPrice stored;
        stored.id = date.isoString();
        stored.date = date;
        stored.price = MoneyAmount::dollars(dollars);
        return stored;
    };
    SecurityPriceChartModel model;
    // Set by hand so that the windows do not depend on the day the test runs.
    model.today = today;
    model.range = ChartTimeRange::oneMonth;
    ledra::InvestmentTransaction sale;
    sale.id = "s";
    sale.securityId = QStringLiteral("sec");
    sale.action = InvestmentAction::sell;
    sale.date = today.addingDays(-5);
    ledra::InvestmentTransaction dividend = sale;
    dividend.action = InvestmentAction::dividend;
    // The newer price is passed first. The dividend shares the sale's date and security, so only
    // its action can keep it out of the filtered trades.
    model.setData({price(today.addingDays(-10), 25), price(today.addingDays(-40), 20)}, {sale, dividend},
                  QStringLiteral("sec"));
    // One price in the window: it stands alone, with a zero change.
    ASSERT_EQ(model.filteredPrices().size(), 1u);
    EXPECT_EQ(SecurityPriceChartModel::changeText(*model.periodChange(std::nullopt), "USD"), "$0.00 (+0.00%)");
    EXPECT_EQ(model.filteredTrades().size(), 1u);
    // The wider window takes in the price from 40 days ago: from 20 to 25 is +5, or 25%.
    model.range = ChartTimeRange::threeMonths;
    EXPECT_EQ(SecurityPriceChartModel::changeText(*model.periodChange(std::nullopt), "USD"), "+$5.00 (+25.00%)");
    // The argument is the index of a point. The first point is compared with itself, so its change
    // is zero.
    EXPECT_EQ(model.periodChange(0u)->amount, MoneyAmount::zero());
    EXPECT_EQ(*model.periodLow(), MoneyAmount::dollars(20));
    const auto plain = model.bounds();
    // The axis leaves 4% below the lowest and above the highest price: 19.2 to 26.
    EXPECT_DOUBLE_EQ(plain.lower, 20 * 0.96);
    EXPECT_DOUBLE_EQ(plain.upper, 25 * 1.04);
    ledra::HoldingPosition holding;
    // Two shares for 10 give an average cost of 5. It lies below each price and pulls the lower
    // bound down to 4.8, so that the cost line stays on the chart.
    holding.totalShares = ledra::ShareQuantity::wholeShares(2);
    holding.costBasis = MoneyAmount::dollars(10);
    model.holding = holding;
    EXPECT_DOUBLE_EQ(model.bounds().lower, 5 * 0.96);
    // Prices only older than the window: the whole history shows.
    model.setData({price(today.addingDays(-40), 20), price(today.addingDays(-50), 30)}, {}, "sec");
    model.range = ChartTimeRange::oneMonth;
    EXPECT_EQ(model.filteredPrices().size(), 2u);
    // The 30 was passed last but is the older price: the filtered list runs from oldest to newest.
    EXPECT_EQ(model.filteredPrices().front().price, MoneyAmount::dollars(30));

    // The download for the whole history asks for five years.
    EXPECT_EQ(SecurityPriceChartModel::downloadRangeText(ChartTimeRange::all), "5y");
    EXPECT_EQ(SecurityPriceChartModel::loadedToast(1, "VTI"), "Loaded 1 historical price point for VTI");
    EXPECT_EQ(SecurityPriceChartModel::loadedToast(181, "VTI"), "Loaded 181 historical price points for VTI");
}
