/*
 * Exercises the investment service's records from saving to reading back: securities, watchlists,
 * prices, transactions, and the portfolio snapshots computed from them. The tests write through
 * the service where its checks and filled-in values matter, and straight into the tables where a
 * state is needed that the service would refuse or not produce. Snapshots get the closest look:
 * rows are replayed by date, then creation time, then id, and the result must not depend on how
 * the rows are stored or found. Several tests therefore take a result once, change only the
 * storage, and compare again. Expected amounts are worked out by hand, with account openings
 * included.
 */
#include "InvestmentFixture.h"

#include "Persistence/DatabaseError.h"

#include <QObject>
#include <QTest>

#include <limits>
#include <stdexcept>

using namespace ledra;
using ledra::testing::InvestmentFixture;

namespace {

class InvestmentServiceRecords : public InvestmentFixture {
protected:
    // The ids of the two accounts and the securities as stored, so that tests can refer to them
    // without fetching again.
    struct Holdings {
        QString one;
        QString two;
        Security acme;
        Security bond;
    };
    // Two accounts, and two securities priced on the first of every month of 2023 (ACME rising,
    // BOND falling) beside a third only watched.
    Holdings pricedHoldings(bool acmeWatched) {
        // Elements of a braced list are evaluated in order, so the accounts and securities are
        // created in the order written. Both accounts open with cash, 5,000 and 800, which the
        // cash totals of the tests must include. The flag decides whether ACME joins WTCH on the
        // watchlist.
        Holdings h{newAccount(AccountType::investment, units(5000), LocalDate(2020, 1, 1)),
                   newAccount(AccountType::retirement, units(800), LocalDate(2020, 1, 1), QStringLiteral("IRA")),
                   newSecurity(QStringLiteral("ACME"), AssetClass::usEquity, acmeWatched),
                   newSecurity(QStringLiteral("BOND"), AssetClass::fixedIncome)};
        (void)newSecurity(QStringLiteral("WTCH"), AssetClass::usEquity, true);
        // ACME runs from 11 in January to 22 in December and BOND from 99 down to 88. As each
        // month has its own price, a snapshot valued on the wrong day gives a different market
        // value. A trade dated on the first of a month finds a manual price already there and
        // leaves it.
        for (int month = 1; month <= 12; ++month) {
            (void)investments().recordPrice(h.acme.id, LocalDate(2023, month, 1), units(10 + month),
                                            QStringLiteral("manual"));
            (void)investments().recordPrice(h.bond.id, LocalDate(2023, month, 1), units(100 - month),
                                            QStringLiteral("manual"));
        }
        return h;
    }
};

} // namespace

TEST_F(InvestmentServiceRecords, SecuritiesAreNormalisedMergedByTickerAndNeverRenamedOntoAnother) {
    Security typed = Security{.id = newRecordId(),
                              .symbol = QStringLiteral(" vti \n"),
                              .name = QStringLiteral("  "),
                              .securityType = SecurityType::etf,
                              .currencyCode = QStringLiteral("USD"),
                              .notes = QStringLiteral("   "),
                              .createdAt = currentTimestamp()};
    // The symbol is trimmed and put in upper case. A name of blanks falls back to the symbol,
    // while notes of blanks become no notes at all.
    const Security vti = investments().saveSecurity(typed);
    EXPECT_EQ(vti.symbol, QStringLiteral("VTI"));
    EXPECT_EQ(vti.name, QStringLiteral("VTI"));
    EXPECT_EQ(vti.notes, std::nullopt);

    // Another record under the same ticker edits the stored one.
    Security again = Security::make(newRecordId(), QStringLiteral("vti"), QStringLiteral("Total Market"),
                                    SecurityType::mutualFund, AssetClass::intlEquity, QStringLiteral("EUR"), false,
                                    QStringLiteral("core"), currentTimestamp());
    // The id passed in is not stored yet, so the ticker decides and the stored id survives. Name
    // and type are taken from the new record, but the currency is not: EUR is passed and USD
    // stays.
    const Security merged = investments().saveSecurity(again);
    EXPECT_EQ(merged.id, vti.id);
    EXPECT_EQ(merged.name, QStringLiteral("Total Market"));
    EXPECT_EQ(merged.securityType, SecurityType::mutualFund);
    EXPECT_EQ(merged.currencyCode, QStringLiteral("USD"));
    EXPECT_EQ(investments().fetchAllSecurities(), std::vector<Security>{merged});

    // A stored security edited to another's ticker is refused and nothing changes.
    const Security bnd = newSecurity(QStringLiteral("BND"));
    // Unlike the merge above, this id is already stored. Merging would fold two existing
    // securities into one, so the save is refused; the comparison of the whole list below shows
    // that BND kept its own symbol. The ticker is given in lower case to show that the clash is
    // found after normalising.
    Security renamed = bnd;
    renamed.symbol = QStringLiteral("vti");
    EXPECT_EQ(sentenceOf([&] { (void)investments().saveSecurity(renamed); }),
              "Invalid investment transaction: A security with the symbol VTI already exists.");
    EXPECT_EQ(investments().fetchAllSecurities(), (std::vector<Security>{bnd, merged}));

    Security blank = bnd;
    blank.symbol = QStringLiteral(" \t");
    EXPECT_EQ(sentenceOf([&] { (void)investments().saveSecurity(blank); }),
              "Invalid investment transaction: Ticker symbol cannot be empty.");
}

TEST_F(InvestmentServiceRecords, TheWatchlistFlagFollowsTheWatchlists) {
    const Security watched = newSecurity(QStringLiteral("AAPL"), AssetClass::usEquity, true);
    auto lists = investments().fetchWatchlistsWithEntries();
    // Saving a security with the flag set is enough to put it on the default list; no call here
    // adds it.
    ASSERT_EQ(lists.size(), 1U);
    EXPECT_EQ(lists[0].watchlist.id, QStringLiteral("watchlist_default"));
    ASSERT_EQ(lists[0].entries.size(), 1U);

    // Saving it without the flag while it is listed keeps the flag.
    Security unflagged = watched;
    // The flag reflects list membership and is not a switch: clearing it on the record does not
    // take the security off its list, so both the returned and the stored record still show it
    // set.
    unflagged.isWatchlist = false;
    EXPECT_TRUE(investments().saveSecurity(unflagged).isWatchlist);
    EXPECT_TRUE(investments().fetchAllSecurities()[0].isWatchlist);

    const Watchlist tech = investments().createWatchlist(QStringLiteral(" Tech "), QStringLiteral(" "));
    EXPECT_EQ(tech.name, QStringLiteral("Tech"));
    // The new list is placed after the default one that the first save filled.
    EXPECT_EQ(tech.sortOrder, 1);
    EXPECT_EQ(tech.notes, std::nullopt);
    investments().addSecurity(watched.id, tech.id);
    investments().addSecurity(watched.id, tech.id); // a pair already listed stays as it is
    // Deleting a list takes its entries along, so the flag has to be worked out again from the
    // lists that remain. Removing the last entry by hand, two lines on, must do the same and
    // clears it.
    investments().deleteWatchlist(QStringLiteral("watchlist_default"));
    EXPECT_TRUE(investments().fetchAllSecurities()[0].isWatchlist); // still on Tech
    investments().removeSecurity(watched.id, tech.id);
    EXPECT_FALSE(investments().fetchAllSecurities()[0].isWatchlist);

    // An absent note and an empty one mean different things when renaming. No value leaves the
    // stored note alone: nothing stays nothing here, and "long" stays "long" below. An empty
    // string clears it.
    EXPECT_EQ(investments().renameWatchlist(tech.id, QStringLiteral("Growth"), std::nullopt).notes, std::nullopt);
    (void)investments().renameWatchlist(tech.id, QStringLiteral("Growth"), QStringLiteral("long"));
    EXPECT_EQ(investments().renameWatchlist(tech.id, QStringLiteral("Growth"), std::nullopt).notes,
              QStringLiteral("long"));
    EXPECT_EQ(investments().renameWatchlist(tech.id, QStringLiteral("Growth"), QStringLiteral("")).notes, std::nullopt);
    EXPECT_EQ(sentenceOf([&] { (void)investments().renameWatchlist(QStringLiteral("nope"), QStringLiteral("X"), {}); }),
              "Invalid investment transaction: Watchlist not found.");
    EXPECT_EQ(sentenceOf([&] { (void)investments().createWatchlist(QStringLiteral("\n"), {}); }),
              "Invalid investment transaction: Watchlist name cannot be empty.");
}

TEST_F(InvestmentServiceRecords, WatchlistEntriesAreBySymbolWithTheirLastTwoPrices) {
    // ZETA is saved before ALPHA so that the order of the entries cannot come from the order of
    // saving.
    const Security zeta = newSecurity(QStringLiteral("ZETA"), AssetClass::usEquity, true);
    const Security alpha = newSecurity(QStringLiteral("ALPHA"), AssetClass::usEquity, true);
    (void)investments().recordPrice(zeta.id, LocalDate(2024, 1, 2), units(10), QStringLiteral("manual"));
    (void)investments().recordPrice(zeta.id, LocalDate(2024, 1, 3), units(11), QStringLiteral("manual"));
    (void)investments().recordPrice(zeta.id, LocalDate(2024, 1, 1), units(9), QStringLiteral("manual"));
    (void)investments().recordPrice(alpha.id, LocalDate(2024, 1, 1), units(5), QStringLiteral("manual"));
    const auto lists = investments().fetchWatchlistsWithEntries();
    ASSERT_EQ(lists.size(), 1U);
    ASSERT_EQ(lists[0].entries.size(), 2U);
    EXPECT_EQ(lists[0].entries[0].security.symbol, QStringLiteral("ALPHA"));
    EXPECT_EQ(lists[0].entries[0].previousPrice, std::nullopt);
    // The prices were recorded for 2, 3 and 1 January in that order. By date the last two are 11
    // and 10; by order of recording they would be 9 and 11.
    EXPECT_EQ(lists[0].entries[1].latestPrice, units(11));
    EXPECT_EQ(lists[0].entries[1].latestPriceDate, LocalDate(2024, 1, 3));
    EXPECT_EQ(lists[0].entries[1].previousPrice, units(10));

    // A later price of the same day replaces the earlier one and its source.
    (void)investments().recordPrice(alpha.id, LocalDate(2024, 1, 1), units(6), QStringLiteral("yahoo"));
    const auto prices = investments().fetchPrices(alpha.id);
    ASSERT_EQ(prices.size(), 1U);
    EXPECT_EQ(prices[0].price, units(6));
    EXPECT_EQ(prices[0].source, QStringLiteral("yahoo"));

    // Without trades a security can be deleted, and its prices and watchlist entry go with it.
    // Once trades refer to it, deletion fails, as the next test shows.
    investments().deleteSecurity(alpha.id);
    EXPECT_TRUE(investments().fetchPrices(alpha.id).empty());
    EXPECT_EQ(investments().fetchWatchlistsWithEntries()[0].entries.size(), 1U);
}

TEST_F(InvestmentServiceRecords, SavingATransactionChecksItAndFillsItsTotal) {
    const QString account = newAccount();
    const Security acme = newSecurity(QStringLiteral("ACME"));
    // Each row breaks one rule and is otherwise acceptable, so the sentence tells which check
    // refused it. The action named in a message is the one of the transaction, Dividend or Buy. A
    // split carries its ratio in the shares field, which is why missing shares there are reported
    // as a missing ratio.
    const struct {
        const char* name;
        InvestmentTransaction transaction;
        const char* sentence;
    } refused[] = {
        {"unknown account",
         transaction(QStringLiteral("nope"), acme.id, InvestmentAction::buy, LocalDate(2024, 1, 2), shares(1)),
         "Account not found (nope)."},
        {"dividend without a security",
         transaction(account, std::nullopt, InvestmentAction::dividend, LocalDate(2024, 1, 2), {}, units(5)),
         "Invalid investment transaction: Please select a security for Dividend."},
        {"unknown security",
         transaction(account, QStringLiteral("gone"), InvestmentAction::buy, LocalDate(2024, 1, 2), shares(1)),
         "Invalid investment transaction: Please select a security for Buy."},
        {"a buy of no shares",
         transaction(account, acme.id, InvestmentAction::buy, LocalDate(2024, 1, 2), {}, units(5)),
         "Invalid investment transaction: Enter a positive share quantity."},
        {"a sale of negative shares",
         transaction(account, acme.id, InvestmentAction::sell, LocalDate(2024, 1, 2), ShareQuantity::fromRaw(-1)),
         "Invalid investment transaction: Enter a positive share quantity."},
        {"a split without a ratio", transaction(account, acme.id, InvestmentAction::stockSplit, LocalDate(2024, 1, 2)),
         "Invalid investment transaction: Enter a positive split ratio."},
        {"a negative total",
         transaction(account, std::nullopt, InvestmentAction::fee, LocalDate(2024, 1, 2), {}, units(-5)),
         "Invalid investment transaction: Amounts cannot be negative."},
        {"a negative price",
         transaction(account, acme.id, InvestmentAction::buy, LocalDate(2024, 1, 2), shares(1), {}, units(-1)),
         "Invalid investment transaction: Amounts cannot be negative."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sentenceOf([&] { (void)save(c.transaction); }), c.sentence);
    }
    // Asked across all accounts, since one of the refused rows names an account that does not
    // exist. A refusal must leave no row behind.
    EXPECT_TRUE(investments().fetchTransactions(std::nullopt).empty());

    InvestmentTransaction buy =
        transaction(account, acme.id, InvestmentAction::buy, LocalDate(2024, 1, 2), shares(10), {}, units(25));
    buy.commission = units(1);
    buy.memo = QStringLiteral("  ");
    // No total was given, so it is filled from shares, price and commission. A buy adds the
    // commission to what is paid: 10 x 25 + 1 = 251.
    EXPECT_EQ(save(buy).totalAmount, units(251));
    InvestmentTransaction sell = buy;
    sell.id = newRecordId();
    sell.action = InvestmentAction::sell;
    sell.date = LocalDate(2024, 1, 3);
    // A sale takes the commission off the proceeds: 10 x 25 - 1 = 249.
    EXPECT_EQ(save(sell).totalAmount, units(249));
    InvestmentTransaction tiny = sell;
    tiny.id = newRecordId();
    tiny.shares = shares(1);
    tiny.pricePerShare = MoneyAmount::fromRaw(5'000);
    // One share at 0.50 less a commission of 1 would be -0.50. The filled total stops at zero, in
    // keeping with the rule that amounts cannot be negative.
    EXPECT_EQ(save(tiny).totalAmount, MoneyAmount());
    // Interest, fees and deposits need no security.
    (void)save(transaction(account, std::nullopt, InvestmentAction::fee, LocalDate(2024, 1, 4), {}, units(2)));
    (void)save(transaction(account, acme.id, InvestmentAction::interest, LocalDate(2024, 1, 4), {}, units(2)));
    (void)save(transaction(account, std::nullopt, InvestmentAction::interest, LocalDate(2024, 1, 4), {}, units(2)));

    const auto stored = investments().fetchTransactions(account);
    // The buy, the two sales, the fee and the two interest rows. None of the refused ones is among
    // them.
    ASSERT_EQ(stored.size(), 6U);
    EXPECT_EQ(stored.back().id, buy.id); // newest first
    EXPECT_EQ(stored.back().memo, std::nullopt);

    // The trade price becomes the day's price unless the day has one.
    const auto prices = investments().fetchPrices(acme.id);
    // Two days for three priced trades: the sale at 25 and the tiny one at 0.50 share 3 January,
    // and the second adds no price of its own. Index 1 is the older day, 2 January.
    ASSERT_EQ(prices.size(), 2U);
    EXPECT_EQ(prices[0].source, QStringLiteral("transaction"));
    EXPECT_EQ(prices[1].price, units(25));
    (void)investments().recordPrice(acme.id, LocalDate(2024, 1, 5), units(30), QStringLiteral("manual"));
    // This buy trades at 25 on a day that already has a manual price of 30, so the price and its
    // source must stay.
    InvestmentTransaction later = buy;
    later.id = newRecordId();
    later.date = LocalDate(2024, 1, 5);
    (void)save(later);
    EXPECT_EQ(investments().fetchPrices(acme.id)[0].source, QStringLiteral("manual"));

    investments().deleteTransaction(later.id);
    EXPECT_EQ(investments().fetchTransactions(account).size(), 6U);
    // The other trades still refer to ACME, so the database refuses the deletion.
    EXPECT_THROW(investments().deleteSecurity(acme.id), DatabaseError);
}

TEST_F(InvestmentServiceRecords, SnapshotsCountTheRightAccountsAndDays) {
    const QString brokerage = newAccount(AccountType::investment, units(1000), LocalDate(2020, 1, 1));
    // The closed account gets a trade below to show that a snapshot of all accounts leaves it out:
    // with it, the shares would be one more and the cash 10 less.
    const QString closed =
        newAccount(AccountType::retirement, units(0), LocalDate(2020, 1, 1), QStringLiteral("Old IRA"));
    m_vault->accounts().setClosed(closed, true);
    const QString checking = newAccount(AccountType::checking);
    const Security acme = newSecurity(QStringLiteral("ACME"));
    (void)investments().recordPrice(acme.id, LocalDate(2024, 1, 1), units(10), QStringLiteral("manual"));
    (void)investments().recordPrice(acme.id, LocalDate(2024, 6, 1), units(12), QStringLiteral("manual"));
    (void)investments().recordPrice(acme.id, LocalDate(2024, 9, 1), units(99), QStringLiteral("manual"));
    (void)save(transaction(brokerage, acme.id, InvestmentAction::buy, LocalDate(2024, 1, 2), shares(10), units(100)));
    (void)save(transaction(brokerage, acme.id, InvestmentAction::buy, LocalDate(2024, 8, 1), shares(5), units(50)));
    (void)save(transaction(closed, acme.id, InvestmentAction::buy, LocalDate(2024, 1, 2), shares(1), units(10)));
    // Cash comes from the account's register as well as from its investment rows. This line is
    // dated between the two days asked for, so it counts in one snapshot and not in the other.
    Transaction line = ledra::testing::registerLine(brokerage, units(40));
    line.date = LocalDate(2024, 7, 1);
    (void)ledra::testing::insertTransaction(writer(), line);
    (void)ledra::testing::insertTransaction(writer(), brokerage, units(-500), TransactionStatus::voided);

    // A past day: only what was dated by then, priced as of then.
    const PortfolioSnapshot june = investments().fetchPortfolioSnapshot(std::nullopt, LocalDate(2024, 6, 30));
    ASSERT_EQ(june.holdings.size(), 1U);
    EXPECT_EQ(june.holdings[0].totalShares, shares(10));
    // 10 shares at the 12 of 1 June. The 99 of September lies after the day asked for.
    EXPECT_EQ(june.totalMarketValue, units(120));
    EXPECT_EQ(june.totalCashBalance, units(900)); // opening 1,000 less the buy; the July line is later

    // Today counts every date.
    const PortfolioSnapshot now = investments().fetchPortfolioSnapshot(std::nullopt, LocalDate::today());
    EXPECT_EQ(now.holdings[0].totalShares, shares(15));
    EXPECT_EQ(now.totalCashBalance, units(890)); // 1,000 - 100 - 50 + 40; the void line never counts

    // Asking for a closed account by its id still gives its holding; closing it only removes it
    // from the snapshot of all accounts.
    EXPECT_EQ(investments().fetchPortfolioSnapshot(closed, LocalDate::today()).holdings.size(), 1U);
    EXPECT_TRUE(investments().fetchPortfolioSnapshot(checking, LocalDate::today()).holdings.empty());
    // An unknown account gives an empty snapshot, not an error, unlike saving a transaction for
    // one.
    EXPECT_EQ(investments().fetchPortfolioSnapshot(QStringLiteral("nope"), LocalDate::today()), PortfolioSnapshot{});

    // This fetch takes a connection, so it is called inside a read. The limit of 31 August leaves
    // out the 99 of 1 September, and the single price returned is the 12 of June.
    const auto recent = writer().read(
        [&](Connection& c) { return InvestmentService::fetchRecentPricesBySecurity(0, LocalDate(2024, 8, 31), c); });
    ASSERT_EQ(recent.value(acme.id).size(), 1U);
    EXPECT_EQ(recent.value(acme.id)[0].price, units(12));
}

TEST_F(InvestmentServiceRecords, BothObservationsRedeliverAfterACommit) {
    const QString account = newAccount();
    const Security acme = newSecurity(QStringLiteral("ACME"), AssetClass::usEquity, true);
    // The callbacks write into the vectors by reference. The tokens are declared after them and
    // are therefore destroyed first, so the vectors outlive both observations.
    QObject context;
    std::vector<PortfolioSnapshot> snapshots;
    std::vector<std::vector<WatchlistWithEntries>> lists;
    std::vector<QString> errors;
    const auto onError = [&](const QString& e) { errors.push_back(e); };
    ObservationToken snapshotToken = investments().observePortfolioSnapshot(
        account, &context, [&](const PortfolioSnapshot& s) { snapshots.push_back(s); }, onError);
    ObservationToken listToken = investments().observeWatchlistsWithEntries(
        &context, [&](const std::vector<WatchlistWithEntries>& l) { lists.push_back(l); }, onError);
    // Deliveries need the event loop, which qWaitFor keeps running while it polls. Each
    // observation first delivers the present state, and the save waits for that so the two
    // deliveries can be told apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return snapshots.size() == 1 && lists.size() == 1; }));
    EXPECT_TRUE(snapshots[0].holdings.empty());
    EXPECT_EQ(lists[0][0].entries[0].latestPrice, std::nullopt);

    (void)save(transaction(account, acme.id, InvestmentAction::buy, LocalDate(2024, 1, 2), shares(2), {}, units(10)));
    // One save stores the trade and its price of the day, which is why the watchlists are
    // delivered again although no list was touched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return snapshots.size() == 2 && lists.size() == 2; }));
    EXPECT_EQ(snapshots[1].totalMarketValue, units(20));
    EXPECT_EQ(lists[1][0].entries[0].latestPrice, units(10)); // the trade price of the day
    EXPECT_TRUE(errors.empty());
}

TEST_F(InvestmentServiceRecords, ACraftedVaultGivesASentenceInsteadOfAWrappedTotal) {
    const QString account = newAccount();
    const Security acme = newSecurity(QStringLiteral("ACME"));
    // A single row of this size still fits in 64 bits. It takes the second one to push the sum out
    // of range, hence two rows.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Written past the service's checks, as another program might.
    for (int i = 0; i < 2; ++i) {
        ledra::testing::InvestmentRow row = ledra::testing::investmentRow(QStringLiteral("dividend"), acme.id, 0, kMax);
        (void)ledra::testing::insertInvestment(writer(), account, row);
    }
    // Catches overflow errors only, so an exception of another type still fails the test under its
    // own name. A call that returns normally gives "no error", which shows up in the failed
    // comparison.
    const auto sentence = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const std::overflow_error& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(sentence([&] { (void)investments().fetchPortfolioSnapshot(account, LocalDate::today()); }),
              "The amount is too large to calculate with.");
    // The history adds up the same rows over a range of days and must fail with the same sentence
    // as the snapshot.
    EXPECT_EQ(sentence([&] {
                  (void)investments().fetchPortfolioHistory(account, LocalDate(2024, 1, 1), LocalDate(2024, 2, 1), 10);
              }),
              "The amount is too large to calculate with.");
}

// The snapshot replays each account's rows as they are read when their stored order is the
// replay's, and from the whole list when it is not (dates or instants stored in another form):
// the two give one result, whatever the actions, ties of a day, empty columns or accounts.
TEST_F(InvestmentServiceRecords, TheSnapshotIsTheSameWhateverOrderTheRowsAreStoredIn) {
    const Holdings h = pricedHoldings(true);
    const QString& one = h.one;
    const QString& two = h.two;
    const Security& acme = h.acme;
    const Security& bond = h.bond;
    using A = InvestmentAction;
    // The list covers trades, income, splits and share moves in both accounts, several on one day.
    // ACME in the first account runs 10 + 6 - 3 = 13, doubled to 26 by the split, then 22 after
    // the removal. In the second it runs 4, doubled to 8, then 5 after the sale and 6 after the
    // reinvestment.
    std::vector<InvestmentTransaction> rows = {
        transaction(one, acme.id, A::buy, LocalDate(2023, 1, 3), shares(10), units(100)),
        transaction(two, acme.id, A::buy, LocalDate(2023, 1, 3), shares(4), units(44)),
        transaction(one, acme.id, A::buy, LocalDate(2023, 3, 7), shares(6), units(72)),
        transaction(one, bond.id, A::buy, LocalDate(2023, 3, 7), shares(2), units(190)),
        transaction(one, acme.id, A::sell, LocalDate(2023, 3, 7), shares(3), units(40)),
        transaction(one, acme.id, A::dividend, LocalDate(2023, 4, 1), {}, units(9)),
        transaction(one, std::nullopt, A::interest, LocalDate(2023, 4, 1), {}, units(2)),
        transaction(two, acme.id, A::stockSplit, LocalDate(2023, 5, 1), shares(2)),
        transaction(one, acme.id, A::stockSplit, LocalDate(2023, 5, 1), shares(2)),
        transaction(one, acme.id, A::removeShares, LocalDate(2023, 6, 1), shares(4), {}, units(15)),
        transaction(two, bond.id, A::addShares, LocalDate(2023, 6, 1), shares(1), units(95)),
        transaction(one, acme.id, A::returnOfCapital, LocalDate(2023, 7, 1), {}, units(11)),
        transaction(two, acme.id, A::sell, LocalDate(2023, 10, 2), shares(3), units(60)),
        transaction(one, acme.id, A::capGainLong, LocalDate(2023, 12, 1), {}, units(5)),
        transaction(one, std::nullopt, A::fee, LocalDate(2023, 12, 1), {}, units(1)),
        transaction(two, acme.id, A::reinvestDividend, LocalDate(2023, 12, 1), shares(1), units(25)),
    };
    rows[2].isESPP = true;
    rows[2].esppOfferingDate = LocalDate(2022, 9, 7);
    rows[2].esppOfferingFMV = units(11);
    rows[2].esppPurchaseFMV = units(14);
    // The sale names a lot bought on the same day. The replay must therefore reach the purchase
    // first, and the date alone does not decide that; the creation time does.
    rows[4].costBasisMethod = CostBasisMethod::specificId;
    rows[4].specificLotId = rows[2].id;
    rows[12].costBasisMethod = CostBasisMethod::lifo;
    // Two of one day entered at the same instant: their ids decide.
    rows[14].createdAt = rows[13].createdAt;
    for (const InvestmentTransaction& t : rows)
        (void)save(t);

    // Three views of the same rows: all accounts today, all accounts on a day before the October
    // sale and what follows it, and one account alone.
    const auto snapshots = [&] {
        return std::vector<PortfolioSnapshot>{
            investments().fetchPortfolioSnapshot(std::nullopt, LocalDate::today()),
            investments().fetchPortfolioSnapshot(std::nullopt, LocalDate(2023, 9, 30)),
            investments().fetchPortfolioSnapshot(two, LocalDate::today())};
    };
    const std::vector<PortfolioSnapshot> stored = snapshots();
    // Holdings are kept per account: ACME and BOND in each of two accounts make four, not two.
    ASSERT_EQ(stored[0].holdings.size(), 4U);
    EXPECT_FALSE(stored[0].realizedGains.empty());
    // ACME and WTCH; BOND was created without the flag.
    EXPECT_EQ(stored[0].watchlist.size(), 2U);

    // The same instant in its other stored form, which sorts after the others of its day as text.
    writer().write([&](Connection& c) {
        c.execute("UPDATE investment_transactions SET created_at = replace(created_at, ' ', 'T') WHERE id = ?1",
                  {rows[2].id});
    });
    // The row changed is the lot that the sale of the same day names. Replayed in the order of the
    // stored text, the sale would come before its lot and the result would differ.
    EXPECT_EQ(snapshots(), stored);

    // A row that cannot be read is left out of the snapshot, read in order or not: it is the
    // snapshot of the vault without the row.
    writer().write([&](Connection& c) {
        // The stored names of actions begin with a small letter, so "Buy" matches none and the row
        // cannot be read. It is the last row, the reinvested share of the second account.
        c.execute("UPDATE investment_transactions SET action = 'Buy' WHERE id = ?1", {rows[15].id});
    });
    const std::vector<PortfolioSnapshot> damaged = snapshots();
    // The first damaged result was taken with the creation time still in its other form. Putting
    // it back gives the second, so the unreadable row is met both when rows are replayed as read
    // and when they are sorted first.
    writer().write([&](Connection& c) {
        c.execute("UPDATE investment_transactions SET created_at = replace(created_at, 'T', ' ') WHERE id = ?1",
                  {rows[2].id});
    });
    const std::vector<PortfolioSnapshot> damagedInOrder = snapshots();
    writer().write([&](Connection& c) { c.execute("DELETE FROM investment_transactions WHERE id = ?1", {rows[15].id}); });
    const std::vector<PortfolioSnapshot> without = snapshots();
    // Guards the two comparisons below. If deleting the row changed nothing, they would hold even
    // with the damaged row counted.
    EXPECT_NE(without, stored);
    EXPECT_EQ(damaged, without);
    EXPECT_EQ(damagedInOrder, without);
}

// The accounts' rows are read in one pass over the table while they are most of its rows, and
// through the account index once they are few: both give one snapshot and one set of account
// balances, whatever order the rows were stored in, and never read a row of an account left out.
TEST_F(InvestmentServiceRecords, ReadingTheWholeTableOrOnlyTheAccountsRowsGivesOneResult) {
    const Holdings h = pricedHoldings(false);
    const QString& one = h.one;
    const QString& two = h.two;
    const QString closed = newAccount(AccountType::investment, units(0), LocalDate(2020, 1, 1), QStringLiteral("Old"));
    const Security& acme = h.acme;
    const Security& bond = h.bond;
    using A = InvestmentAction;
    std::vector<InvestmentTransaction> rows = {
        transaction(one, acme.id, A::buy, LocalDate(2023, 1, 3), shares(10), units(100)),
        transaction(two, acme.id, A::buy, LocalDate(2023, 1, 3), shares(4), units(44)),
        transaction(one, bond.id, A::buy, LocalDate(2023, 3, 7), shares(2), units(190)),
        transaction(one, acme.id, A::sell, LocalDate(2023, 3, 7), shares(3), units(40)),
        transaction(two, acme.id, A::stockSplit, LocalDate(2023, 5, 1), shares(2)),
        transaction(one, acme.id, A::removeShares, LocalDate(2023, 6, 1), shares(4), {}, units(15)),
        transaction(two, acme.id, A::dividend, LocalDate(2023, 6, 1), {}, units(9)),
        transaction(one, acme.id, A::returnOfCapital, LocalDate(2023, 7, 1), {}, units(11)),
        transaction(one, std::nullopt, A::cashOut, LocalDate(2023, 8, 1), {}, units(300)),
        transaction(two, acme.id, A::sell, LocalDate(2023, 10, 2), shares(3), units(60)),
        transaction(one, std::nullopt, A::interest, LocalDate(2023, 12, 1), {}, units(2)),
        transaction(two, std::nullopt, A::fee, LocalDate(2023, 12, 1), {}, units(1)),
    };
    // The sale comes after the split, so it draws on lots whose share counts have already been
    // doubled, and the method must find them the same way in both readings.
    rows[9].costBasisMethod = CostBasisMethod::lifo;
    // Two accounts' rows of one day entered at one instant: their ids decide.
    rows[11].createdAt = rows[10].createdAt;
    // Stored newest first, against the replay's order.
    for (auto t = rows.rbegin(); t != rows.rend(); ++t)
        (void)save(*t);
    m_vault->accounts().setClosed(closed, true);
    (void)save(transaction(closed, acme.id, A::buy, LocalDate(2023, 2, 1), shares(50), units(500)));
    // A row no reading of the open accounts reaches.
    (void)ledra::testing::insertInvestment(writer(), closed, ledra::testing::investmentRow(QStringLiteral("Buy")));

    // The snapshots and the account summaries are taken together, because both derive cash from
    // these rows and must agree before and after the table grows. One summary is also fetched for
    // a single account.
    const auto results = [&] {
        return std::tuple(investments().fetchPortfolioSnapshot(std::nullopt, LocalDate::today()),
                          investments().fetchPortfolioSnapshot(std::nullopt, LocalDate(2023, 9, 30)),
                          m_vault->accounts().fetchAccountSummaries(false), m_vault->accounts().fetchSummary(one));
    };
    const auto wholeTable = results();
    const PortfolioSnapshot& now = std::get<0>(wholeTable);
    ASSERT_EQ(now.holdings.size(), 3U);
    // One for each sale; the shares removed in June realise nothing.
    EXPECT_EQ(now.realizedGains.size(), 2U);
    // The first account gives 5,000 - 100 - 190 + 40 + 11 - 300 + 2 = 4,463 and the second 800 -
    // 44 + 9 + 60 - 1 = 824, together 5,287. Splits and removed shares move no cash, and the
    // closed account's purchase of 500 is absent.
    EXPECT_EQ(now.totalCashBalance, units(5000 - 100 - 190 + 40 + 11 - 300 + 2 + 800 - 44 + 9 + 60 - 1));
    // The sale of 60, the interest of 2 and the fee of 1 are dated after 30 September and drop
    // out, which leaves 5,226.
    EXPECT_EQ(std::get<1>(wholeTable).totalCashBalance, units(5000 - 100 - 190 + 40 + 11 - 300 + 800 - 44 + 9));

    // The closed account's rows now outnumber theirs.
    for (int i = 0; i < 30; ++i)
        (void)save(transaction(closed, std::nullopt, A::cashIn, LocalDate(2023, 4, 1), {}, units(1)));
    // The open accounts hold 12 rows. They were 12 of 14 in the first reading and are 12 of 44
    // now, while their own content is unchanged.
    EXPECT_EQ(results(), wholeTable);
}

// Cash too large to add up in any order is added up in date order, as the rows replay: where
// that fits the balance is the same, and where it does not the failure is.
TEST_F(InvestmentServiceRecords, CashTooLargeForSomeOrdersIsAddedUpByDate) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Row {
        const char* action;
        const char* date;
        std::int64_t total;
    };
    struct Case {
        const char* name;
        std::vector<Row> stored;
        std::optional<std::int64_t> cash; // none: too large to calculate with
    };
    // In the first case the stored order would compute the maximum plus 1 and fail, but by date it
    // is the maximum, then 0, then 1. The second is the reverse: it fits as stored and overflows
    // by date, so it must fail. In the third, taking away the lowest 64-bit value means adding its
    // negative, which does not exist in 64 bits.
    const std::vector<Case> cases = {
        {"back in range by date",
         {{"cashIn", "2024-01-01", kMax}, {"cashIn", "2024-01-03", 1}, {"cashOut", "2024-01-02", kMax}},
         1},
        {"out of range by date",
         {{"cashIn", "2024-01-01", kMax}, {"cashOut", "2024-01-03", kMax}, {"cashIn", "2024-01-02", 1}},
         std::nullopt},
        {"an amount with no negative",
         {{"cashIn", "2024-01-01", 5}, {"cashOut", "2024-01-02", std::numeric_limits<std::int64_t>::min()}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new vault for each case, so the huge amounts of one cannot reach the sums of the next.
        // The account has to be created again in it.
        m_vault = LedraVault::makeInMemory();
        const QString account = newAccount();
        for (const Row& r : c.stored) {
            // Written straight into the table because the service refuses negative amounts, such
            // as the last case needs.
            ledra::testing::InvestmentRow row =
                ledra::testing::investmentRow(QString::fromUtf8(r.action), std::nullopt, 0, r.total);
            row.date = QString::fromUtf8(r.date);
            // The creation time is built from the row's own date, so it agrees with the date order
            // and only the order of insertion differs from it.
            row.createdAt = row.date + QStringLiteral(" 09:00:00.000");
            (void)ledra::testing::insertInvestment(writer(), account, row);
        }
        const auto cash = [&] {
            return investments().fetchPortfolioSnapshot(std::nullopt, LocalDate::today()).totalCashBalance;
        };
        // The account balance is computed by another service than the snapshot's cash. Both are
        // checked so that they give the same figure or fail alike.
        const auto balance = [&] { return m_vault->accounts().fetchSummary(account).currentBalance; };
        if (c.cash) {
            EXPECT_EQ(cash(), MoneyAmount::fromRaw(*c.cash));
            EXPECT_EQ(balance(), MoneyAmount::fromRaw(*c.cash));
        } else {
            EXPECT_THROW((void)cash(), std::overflow_error);
            EXPECT_THROW((void)balance(), std::overflow_error);
        }
    }
}

// The reads for one security's screens: its trades in every account, newest first (a day's by
// creation time, then id, both descending), and its prices of a window, oldest first.
TEST_F(InvestmentServiceRecords, OneSecuritysTradesAndAWindowOfItsPrices) {
    const QString brokerage = newAccount();
    const QString ira = newAccount(AccountType::retirement, MoneyAmount(), LocalDate(2020, 1, 1), QStringLiteral("IRA"));
    const Security acme = newSecurity(QStringLiteral("ACME"));
    const Security other = newSecurity(QStringLiteral("OTHR"));
    const InvestmentTransaction first =
        save(transaction(brokerage, acme.id, InvestmentAction::buy, LocalDate(2024, 1, 5), shares(1), units(10)));
    (void)save(transaction(brokerage, other.id, InvestmentAction::buy, LocalDate(2024, 1, 6), shares(1), units(10)));
    // The trades of ACME are spread over both accounts, with two on one day. The OTHR purchase and
    // the cash deposit without a security must not appear in the list.
    const InvestmentTransaction sameDayEarlier =
        save(transaction(ira, acme.id, InvestmentAction::buy, LocalDate(2024, 2, 1), shares(2), units(20)));
    const InvestmentTransaction sameDayLater =
        save(transaction(brokerage, acme.id, InvestmentAction::sell, LocalDate(2024, 2, 1), shares(1), units(12)));
    (void)save(transaction(ira, std::nullopt, InvestmentAction::cashIn, LocalDate(2024, 2, 2), {}, units(100)));
    std::vector<QString> ids;
    for (const InvestmentTransaction& t : investments().fetchTransactionsOfSecurity(acme.id))
        ids.push_back(t.id);
    EXPECT_EQ(ids, (std::vector<QString>{sameDayLater.id, sameDayEarlier.id, first.id}));
    EXPECT_TRUE(investments().fetchTransactionsOfSecurity(QStringLiteral("nope")).empty());

    // The price equals the day of the month, so a value in the window tells which day it came
    // from. The 99 recorded for the other security falls inside the window and would show if
    // prices were not kept apart.
    for (int day = 1; day <= 10; ++day)
        (void)investments().recordPrice(acme.id, LocalDate(2024, 3, day), units(day), QStringLiteral("manual"));
    (void)investments().recordPrice(other.id, LocalDate(2024, 3, 5), units(99), QStringLiteral("manual"));
    std::vector<std::pair<LocalDate, MoneyAmount>> window;
    for (const SecurityPrice& price : investments().fetchPrices(acme.id, LocalDate(2024, 3, 4), LocalDate(2024, 3, 6)))
        window.emplace_back(price.date, price.price);
    // Both ends of the window are included: 4, 5 and 6 March for a range of 4 to 6. This order is
    // the opposite of the fetch without dates, which gives the newest first.
    EXPECT_EQ(window, (std::vector<std::pair<LocalDate, MoneyAmount>>{
                          {LocalDate(2024, 3, 4), units(4)}, {LocalDate(2024, 3, 5), units(5)},
                          {LocalDate(2024, 3, 6), units(6)}}));
    // The window starts the day after the last price. The price of 10 March is not carried forward
    // into it.
    EXPECT_TRUE(investments().fetchPrices(acme.id, LocalDate(2024, 3, 11), LocalDate(2024, 4, 1)).empty());
}
