#pragma once

#include "Models/Investments/FetchedQuotePoint.h"
#include "Models/Investments/HoldingsImportMode.h"
#include "Models/Investments/HoldingsImportResult.h"
#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Investments/ParsedHoldingRow.h"
#include "Models/Investments/PortfolioHistoryPoint.h"
#include "Models/Investments/PortfolioSnapshot.h"
#include "Models/Investments/QuoteFetchSummary.h"
#include "Models/Investments/Security.h"
#include "Models/Investments/SecurityPrice.h"
#include "Models/Investments/Watchlist.h"
#include "Models/Investments/WatchlistWithEntries.h"
#include "Models/Ledger/Account.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/ObservationToken.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ledra {

class Connection;
class Statement;
class DbWriter;
class QuoteProvider;
namespace PortfolioEngine {
struct EvaluationInput;
}

// Everything stored about investments: securities and their prices, investment transactions,
// watchlists, the portfolio snapshot and value history, and the two bulk imports. Each operation
// is one read or one write of the writer (all or nothing). Validation failures are
// LedraError::invalidInvestmentTransaction with one sentence; database errors pass through. Amounts
// are exact: every product and share of a lot is rounded once, half to even, and every sum is
// checked (std::overflow_error with a sentence, never a wrapped value).
class InvestmentService {
public:
    explicit InvestmentService(DbWriter& writer);

    // The symbol trimmed and upper-cased ("Ticker symbol cannot be empty." when nothing is left),
    // a blank name replaced by the symbol, blank notes by none. A new record under a stored symbol
    // edits that security (name, type, class, watchlist flag, notes) and creates nothing; a stored
    // security edited to another's symbol is refused ("A security with the symbol VTI already
    // exists.") and nothing changes. The watchlist flag stays set while the security is on a
    // watchlist; set, it puts the security on the default watchlist unless it is on one already.
    Security saveSecurity(const Security& security);
    // The same save inside a write the caller holds; it neither begins nor commits.
    static Security saveSecurity(const Security& security, Connection& connection);
    // Cascades to its prices and watchlist items; refused by the database while transactions name it.
    void deleteSecurity(const QString& id);
    [[nodiscard]] std::vector<Security> fetchAllSecurities();

    // Stores the price of the day, replacing an earlier price and source of that day.
    SecurityPrice recordPrice(const QString& securityId, const LocalDate& date, MoneyAmount price,
                              const QString& source);
    // The same inside a write the caller holds.
    static SecurityPrice recordPrice(const QString& securityId, const LocalDate& date, MoneyAmount price,
                                     const QString& source, Connection& connection);
    // Newest first; only the `newest` newest when given, for a screen that shows a few.
    [[nodiscard]] std::vector<SecurityPrice> fetchPrices(const QString& securityId,
                                                         std::optional<int> newest = std::nullopt);
    // The prices dated from `first` to `last`, both included, oldest first: one seek and the span's
    // rows, for a screen that looks at a window of a long history.
    [[nodiscard]] std::vector<SecurityPrice> fetchPrices(const QString& securityId, const LocalDate& first,
                                                         const LocalDate& last);

    // Asks the provider for every stored security's history, four securities at a time, and stores
    // each security's points as the prices of their days (source: the provider's name) in one write
    // of its own, replacing a price of that day whatever its source. A failed request, an empty
    // history or a failed write lists the symbol as failed, storing none of its points, and the
    // refresh goes on; a request that ran past the provider's time limit is listed as slow as well.
    // Refused points (a price the vault cannot hold, a time that names no day) are never stored; the
    // summary counts them, and a history of nothing else lists the symbol as failed. The summary
    // lists the symbols in symbol order. Throws only when the securities cannot be read. Blocks while
    // the requests run: for a worker thread.
    [[nodiscard]] QuoteFetchSummary refreshQuotes(QuoteProvider& provider, const QString& range);
    // The same for one security; returns the number of points stored, refused points left out.
    // Throws the provider's error or the failed write (which stores none of the points).
    int refreshQuotes(const Security& security, QuoteProvider& provider, const QString& range);
    // Stores the points as the prices of their days in one write, replacing a price of the same day
    // whatever its source; all or nothing. Refused points are left out. Returns the number stored.
    int storePriceHistory(const QString& securityId, const std::vector<FetchedQuotePoint>& points,
                          const QString& source);

    // Refuses an unknown account (accountNotFound), a missing or unknown security where the action
    // needs one ("Please select a security for Buy."), a share action without a positive count
    // ("Enter a positive share quantity."; a split: "Enter a positive split ratio.") and negative
    // amounts ("Amounts cannot be negative."). A buy, reinvestment or transfer in with a total of
    // exactly zero is filled with shares x price + commission, a sale with shares x price -
    // commission (not below zero). A trade's price becomes the security's price of that day
    // (source "transaction") unless the day has one already.
    InvestmentTransaction saveTransaction(const InvestmentTransaction& transaction);
    // The same save inside a write the caller holds; it neither begins nor commits.
    static InvestmentTransaction saveTransaction(const InvestmentTransaction& transaction, Connection& connection);
    void deleteTransaction(const QString& id);
    // Date, then creation time, then id, all descending.
    [[nodiscard]] std::vector<InvestmentTransaction> fetchTransactions(const std::optional<QString>& accountId);
    // The transactions of every account that name the security, in the same order.
    [[nodiscard]] std::vector<InvestmentTransaction> fetchTransactionsOfSecurity(const QString& securityId);

    // Sort order, then creation time.
    [[nodiscard]] std::vector<Watchlist> fetchWatchlists();
    // Every watchlist with its entries by symbol; a vault without watchlists reads as one unsaved
    // default watchlist.
    [[nodiscard]] std::vector<WatchlistWithEntries> fetchWatchlistsWithEntries();
    [[nodiscard]] ObservationToken
    observeWatchlistsWithEntries(QObject* context,
                                 std::function<void(const std::vector<WatchlistWithEntries>&)> onValue,
                                 std::function<void(const QString&)> onError);
    // "Watchlist name cannot be empty." for a blank name.
    Watchlist createWatchlist(const QString& name, const std::optional<QString>& notes);
    // Notes not given stay; an empty text clears them. "Watchlist not found." for an unknown id.
    Watchlist renameWatchlist(const QString& id, const QString& name, const std::optional<QString>& notes);
    // Clears the watchlist flag of the securities that are then on no watchlist.
    void deleteWatchlist(const QString& id);
    void addSecurity(const QString& securityId, const QString& watchlistId);
    void removeSecurity(const QString& securityId, const QString& watchlistId);

    // The evaluated portfolio of one account (any type, open or closed) or, without an id, of every
    // open investment-type account. For a day before today only transactions, register lines and
    // opening balances dated on or before it count; for today every date counts, as in the account
    // balances. Prices are the two newest on or before the day. A stored transaction or price that
    // cannot be read is left out, here and in the balances and the value history, as every list
    // leaves it out (the vault check counts it).
    [[nodiscard]] PortfolioSnapshot fetchPortfolioSnapshot(const std::optional<QString>& accountId,
                                                           const LocalDate& asOf);
    // The snapshot as of today, delivered again after every commit to the tables it reads.
    [[nodiscard]] ObservationToken observePortfolioSnapshot(const std::optional<QString>& accountId, QObject* context,
                                                            std::function<void(const PortfolioSnapshot&)> onValue,
                                                            std::function<void(const QString&)> onError);
    // The same inside the caller's transaction (the account balances use it).
    [[nodiscard]] static PortfolioSnapshot buildSnapshot(const std::optional<QString>& accountId, const LocalDate& asOf,
                                                         Connection& connection);
    // buildSnapshot(accountId, asOf).totalMarketValue, without building the rest of the snapshot.
    [[nodiscard]] static MoneyAmount holdingsMarketValue(const QString& accountId, const LocalDate& asOf,
                                                         Connection& connection);
    // The net cash that the account's investment transactions have added or taken away, over all
    // dates: income and deposits add their total, withdrawals and fees subtract it, a buy costs its
    // total (or shares x price + commission when no positive total is stored) and a sale brings its
    // total (or shares x price - commission, not below zero). Share movements change nothing.
    [[nodiscard]] static MoneyAmount investmentCashDelta(const QString& accountId, Connection& connection);
    // What the account balances add for an account with investment history: its
    // investmentCashDelta, its holdingsMarketValue as of today and its number of investment
    // transactions.
    struct InvestmentBalance {
        MoneyAmount cash{};
        MoneyAmount holdings{};
        std::int64_t entryCount = 0;

        bool operator==(const InvestmentBalance&) const = default;
    };
    // The balance additions of the given accounts (any type) that have investment transactions,
    // by account id: the same figures as the per-account functions, from one read of the
    // securities, the accounts' transactions and one price seek per held security. A transaction
    // that cannot change a holding's value (income, fees, cash movements) is read for its action
    // and amounts alone.
    [[nodiscard]] static QHash<QString, InvestmentBalance> investmentBalances(const std::vector<Account>& accounts,
                                                                              Connection& connection);
    // The newest `limitPerSecurity` (at least 1) prices of each security on or before the day,
    // oldest first; securities without one have no key. One index seek per security.
    [[nodiscard]] static QHash<QString, std::vector<SecurityPrice>>
    fetchRecentPricesBySecurity(int limitPerSecurity, const LocalDate& asOf, Connection& connection);

    // Stores the prices of a quotes CSV file (symbol, date, price columns found by header or by
    // position) with source "csv", in one write; returns how many rows were stored. Rows that
    // cannot be read, with a day that does not exist, a price of zero or less, or an unknown symbol
    // without a default security are skipped.
    int importQuotesCSV(const QString& text, const std::optional<QString>& defaultSecurityId);
    // Writes reviewed positions in one write: finds or creates each security, records each row as
    // an addShares or buy transaction dated its acquisition (else asOfDate), stores the statement
    // prices, optionally puts the securities on a watchlist, and in addShares mode deposits the
    // positive cash balance.
    HoldingsImportResult importHoldingsSnapshot(const QString& accountId, const std::vector<ParsedHoldingRow>& holdings,
                                                const LocalDate& asOfDate, bool addToWatchlist,
                                                const std::optional<QString>& watchlistId,
                                                HoldingsImportMode importMode,
                                                const std::optional<MoneyAmount>& cashBalanceToDeposit);

    // The portfolio's value on a grid of at most about maxPoints dates from startDate to endDate
    // (always ending on endDate) plus every trade date in the period, in one read.
    [[nodiscard]] std::vector<PortfolioHistoryPoint> fetchPortfolioHistory(const std::optional<QString>& accountId,
                                                                           const LocalDate& startDate,
                                                                           const LocalDate& endDate, int maxPoints);

    // Steps shared with other writers of the same tables, inside the caller's write.
    static SecurityPrice upsertPrice(Connection& connection, const QString& securityId, const LocalDate& date,
                                     MoneyAmount price, const QString& source);
    // The first watchlist in list order, creating the default row in a vault without any.
    [[nodiscard]] static QString resolveDefaultWatchlistId(Connection& connection);
    static void linkSecurity(Connection& connection, const QString& securityId, const QString& watchlistId);
    // The security of an employer's ticker: the earliest created with exactly that symbol, else a
    // new US stock in US dollars named after the trimmed employer (the ticker when that is blank).
    [[nodiscard]] static QString findOrCreateEmployerSecurity(Connection& connection, const QString& ticker,
                                                              const QString& employerName, bool isWatchlist);
    // A row whose columns are selected in the order of InvestmentTransaction::Columns::all, decoded by
    // position with the rules of InvestmentTransaction::fromRow, for readers of thousands of rows;
    // throws its DatabaseError for a row it cannot read (readableOrNone leaves such a row out).
    [[nodiscard]] static InvestmentTransaction readTransactionRow(const Statement& statement);
    // The rows as given, every column bound.
    static void insertSecurity(Connection& connection, const Security& security);
    static void insertTransaction(Connection& connection, const InvestmentTransaction& transaction);

private:
    // The accounts a snapshot covers: the one given, else every open investment account.
    [[nodiscard]] static std::vector<Account> snapshotAccounts(const std::optional<QString>& accountId,
                                                               Connection& connection);
    // The engine's input for the snapshot; value only, without cash, watchlist or previous prices.
    [[nodiscard]] static PortfolioEngine::EvaluationInput evaluationInput(const std::optional<QString>& accountId,
                                                                          const LocalDate& asOf, Connection& connection,
                                                                          bool valueOnly);
    // The same for the given accounts, whatever their type or state.
    [[nodiscard]] static PortfolioEngine::EvaluationInput
    evaluationInput(std::vector<Account> accounts, const LocalDate& asOf, Connection& connection, bool valueOnly);

    // The account's investment transactions (those dated by `through` when given), decoded by
    // column position with the rules of InvestmentTransaction::fromRow, those it refuses left out:
    // the snapshot, the cash and the value history read tens of thousands of them.
    [[nodiscard]] static std::vector<InvestmentTransaction>
    transactionsOf(Connection& connection, const QString& accountId, const std::optional<LocalDate>& through);

    DbWriter& m_writer;
};

} // namespace ledra
