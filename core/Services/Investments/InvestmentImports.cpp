// The two bulk writes of InvestmentService: a quotes CSV file and a reviewed holdings snapshot.
#include "Services/Investments/InvestmentService.h"

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"
#include "Services/Ledger/LedgerRows.h"

#include <algorithm>

namespace ledra {

namespace {

constexpr const char* kAllSecurities = "SELECT * FROM securities";
constexpr const char* kWatchlistExists = "SELECT COUNT(*) FROM watchlists WHERE id = ?1";
constexpr const char* kSetWatchlistFlag = "UPDATE securities SET is_watchlist = 1 WHERE id = ?1";
// Zero-based column positions. The defaults describe a headerless two-column grid of date and
// price; an empty symbol means that no column names the security.
struct QuotesLayout {
    std::optional<int> symbol;
    int date = 0;
    int price = 1;
    bool hasHeader = false;
};

// One field containing any of the four words makes the whole first row a header. Without a header,
// three or more fields are read as symbol, date, price, and fewer keep the defaults.
QuotesLayout quotesLayout(const QStringList& first) {
    QuotesLayout layout;
    QStringList lower;
    for (const QString& field : first)
        lower.push_back(field.toLower());
    layout.hasHeader = std::any_of(lower.begin(), lower.end(), [](const QString& f) {
        return f.contains(u"date") || f.contains(u"symbol") || f.contains(u"price") || f.contains(u"close");
    });
    if (!layout.hasHeader) {
        if (first.size() >= 3)
            layout = QuotesLayout{.symbol = 0, .date = 1, .price = 2};
        return layout;
    }
    // Columns are the outer loop, so the leftmost column matching any of the words wins, whatever
    // the order of the words: for "Date,Price,Close" the price column is 1, not 2.
    const auto find = [&](std::initializer_list<const char16_t*> words) -> std::optional<int> {
        for (int i = 0; i < lower.size(); ++i)
            for (const char16_t* word : words)
                if (lower[i].contains(QStringView(word)))
                    return i;
        return std::nullopt;
    };
    layout.symbol = find({u"symbol", u"ticker"});
    // The fallbacks build on each other, so symbol must be found before date, and date before
    // price. "Ticker,Day,Value" gives symbol 0, then date 1 and price 2 by fallback.
    layout.date = find({u"date"}).value_or(layout.symbol ? 1 : 0);
    layout.price = find({u"close", u"price"}).value_or(layout.date + 1);
    return layout;
}

} // namespace

// Returns the number of rows passed to upsertPrice, not of distinct prices: two rows for the same
// security and day count as 2. Empty input returns 0 before any write begins.
int InvestmentService::importQuotesCSV(const QString& text, const std::optional<QString>& defaultSecurityId) {
    const std::vector<QStringList> rows = CSVParser::parseGrid(text, u',');
    if (rows.empty())
        return 0;
    return m_writer.write([&](Connection& c) {
        QHash<QString, QString> idBySymbol;
        for (const Security& security : readableRecords<Security>(c.fetchAll(kAllSecurities))) {
            idBySymbol.insert(security.symbol.toUpper(), security.id);
        }
        const QuotesLayout layout = quotesLayout(rows.front());
        int stored = 0;
        for (std::size_t r = layout.hasHeader ? 1 : 0; r < rows.size(); ++r) {
            const QStringList& row = rows[r];
            // Guards the two indexings below: with date 1 and price 2, a row of two fields is
            // skipped. The symbol column is left out here because it has its own bounds check and
            // a fallback.
            if (row.size() <= std::max(layout.date, layout.price))
                continue;
            // The date reader checks ranges, not month lengths: 2024-02-31 is no day.
            const std::optional<LocalDate> date = CSVParser::parseDate(row[layout.date], u"auto");
            if (!date || !date->isValidDay())
                continue;
            const std::optional<MoneyAmount> price = MoneyAmount::parsing(row[layout.price]);
            if (!price || !price->isPositive())
                continue;
            std::optional<QString> securityId;
            if (layout.symbol && *layout.symbol < row.size()) {
                QString symbol = row[*layout.symbol];
                while (!symbol.isEmpty() && (symbol.front() == u' ' || symbol.front() == u'\t'))
                    symbol.remove(0, 1);
                while (!symbol.isEmpty() && (symbol.back() == u' ' || symbol.back() == u'\t'))
                    symbol.chop(1);
                const auto found = idBySymbol.constFind(symbol.toUpper());
                if (found != idBySymbol.constEnd())
                    securityId = *found;
            }
            // The default serves rows without a symbol column, rows too short to reach it and rows
            // whose symbol matches no loaded security. With no default either, the row is skipped,
            // since this import creates no securities.
            if (!securityId)
                securityId = defaultSecurityId;
            if (!securityId)
                continue;
            upsertPrice(c, *securityId, *date, *price, QStringLiteral("csv"));
            ++stored;
        }
        return stored;
    });
}

// Each accepted holding adds a new transaction with a fresh id and nothing here looks for earlier
// ones, so importing the same snapshot twice records the shares twice.
HoldingsImportResult InvestmentService::importHoldingsSnapshot(const QString& accountId,
                                                               const std::vector<ParsedHoldingRow>& holdings,
                                                               const LocalDate& asOfDate, bool addToWatchlist,
                                                               const std::optional<QString>& watchlistId,
                                                               HoldingsImportMode importMode,
                                                               const std::optional<MoneyAmount>& cashBalanceToDeposit) {
    return m_writer.write([&](Connection& c) {
        // Stays empty unless addToWatchlist is set, and then watchlistId is ignored. An id that
        // matches no watchlist falls back to the default one, as a missing id does.
        std::optional<QString> target;
        if (addToWatchlist)
            target = watchlistId && c.fetchInt(kWatchlistExists, {*watchlistId}).value_or(0) > 0
                         ? *watchlistId
                         : resolveDefaultWatchlistId(c);
        QHash<QString, Security> bySymbol;
        for (Security security : readableRecords<Security>(c.fetchAll(kAllSecurities))) {
            bySymbol.insert(security.symbol.toUpper(), std::move(security));
        }
        const bool buying = importMode == HoldingsImportMode::buy;
        // Both actions open a lot in HistoryReplay::apply; the mode also decides the memo and
        // whether the cash balance is deposited.
        const InvestmentAction action = buying ? InvestmentAction::buy : InvestmentAction::addShares;
        HoldingsImportResult result;
        for (const ParsedHoldingRow& holding : holdings) {
            const QString symbol = holding.symbol.trimmed().toUpper();
            if (symbol.isEmpty() || !holding.shares.isPositive())
                continue;
            auto found = bySymbol.find(symbol);
            if (found != bySymbol.end()) {
                if (addToWatchlist && !found->isWatchlist) {
                    // The copy in the hash is updated with the row, so a later holding of the same
                    // symbol doesn't repeat the update. A flag already set is never cleared here.
                    found->isWatchlist = true;
                    c.execute(kSetWatchlistFlag, {found->id});
                }
            } else {
                const QString name = holding.name.trimmed();
                const Security created = Security::make(newRecordId(), symbol, name.isEmpty() ? symbol : name,
                                                        holding.securityType, holding.assetClass, QStringLiteral("USD"),
                                                        addToWatchlist, std::nullopt, currentTimestamp());
                insertSecurity(c, created);
                // Adding the new security to the hash lets later rows find it: holdings "abc" and
                // "ABC " create one security and two transactions.
                found = bySymbol.insert(symbol, created);
                ++result.securitiesCreated;
            }
            const QString securityId = found->id;
            if (target)
                linkSecurity(c, securityId, *target);
            // A missing or non-positive market price only skips the quote; the holding is still
            // imported from its cost figures.
            const bool hasPrice = holding.marketPrice && holding.marketPrice->isPositive();
            if (hasPrice) {
                upsertPrice(c, securityId, asOfDate, *holding.marketPrice, QStringLiteral("statement"));
                ++result.pricesRecorded;
            }
            const QDateTime now = currentTimestamp();
            // The transaction takes the holding's own acquisition date when there is one, while
            // the price above is always dated asOfDate.
            const InvestmentTransaction written{
                .id = newRecordId(),
                .accountId = accountId,
                .securityId = securityId,
                .date = holding.acquiredDate.value_or(asOfDate),
                .action = action,
                .shares = holding.shares,
                .pricePerShare = holding.effectiveCostPerShare(),
                .totalAmount = holding.effectiveTotalCostBasis(),
                .costBasisMethod = CostBasisMethod::fifo,
                .memo = (buying ? QStringLiteral("Imported purchase (%1)")
                                : QStringLiteral("Imported holding snapshot (%1)"))
                            .arg(symbol),
                .createdAt = now,
                .updatedAt = now,
            };
            insertTransaction(c, written);
            ++result.holdingsImported;
        }
        // Runs once, after the loop, so the cash is recorded even if every holding was skipped. A
        // purchase import ignores the balance, as does a zero or negative amount, and
        // cashDepositRecorded is then left untouched.
        if (!buying && cashBalanceToDeposit && cashBalanceToDeposit->isPositive()) {
            const QDateTime now = currentTimestamp();
            Transaction deposit;
            deposit.id = newRecordId();
            deposit.accountId = accountId;
            deposit.date = asOfDate;
            deposit.payeeName = QStringLiteral("Opening Cash / Money Market Sweep");
            deposit.memo = QStringLiteral("Imported brokerage cash sweep balance");
            deposit.amount = *cashBalanceToDeposit;
            deposit.kind = TransactionKind::deposit;
            deposit.status = TransactionStatus::cleared;
            deposit.createdAt = now;
            deposit.updatedAt = now;
            LedgerRows::insertTransaction(c, deposit);
            result.cashDepositRecorded = *cashBalanceToDeposit;
        }
        return result;
    });
}

} // namespace ledra
