/*
 * Reads and writes securities, their daily prices, investment transactions and watchlists. The
 * instance methods open one read or write on the DbWriter and pass its Connection to static steps,
 * which other writers can also call inside a write they already hold. Saving crosses tables: a
 * security saved with its flag set may gain a watchlist item, and a saved trade may supply the
 * price of its day. Unlinking a security or deleting a watchlist checks the remaining items before
 * it clears the flag. List reads go through readAll, and the watchlist view joins its tables in
 * memory.
 */
#include "Services/Investments/InvestmentService.h"

#include "Models/Investments/WatchlistItem.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Persistence/RecordStatements.h"

#include <algorithm>

namespace ledra {

namespace {

constexpr const char* kSecurityBySymbol = "SELECT * FROM securities WHERE symbol = ?1";
// The id breaks a tie between equal creation times, so repeated calls pick the same row.
constexpr const char* kEarliestSecurityBySymbol =
    "SELECT * FROM securities WHERE symbol = ?1 ORDER BY created_at ASC, id ASC LIMIT 1";
constexpr const char* kAllSecurities = "SELECT * FROM securities ORDER BY symbol ASC, id ASC";
constexpr const char* kInsertSecurity =
    "INSERT INTO securities (id, symbol, name, security_type, asset_class, currency_code, is_watchlist, notes, "
    "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
// The id is ?1 although it stands last in the statement, so the value list built for the insert
// binds here unchanged. A new column has to take the same number in both statements.
constexpr const char* kUpdateSecurity =
    "UPDATE securities SET symbol = ?2, name = ?3, security_type = ?4, asset_class = ?5, currency_code = ?6, "
    "is_watchlist = ?7, notes = ?8, created_at = ?9 WHERE id = ?1";
constexpr const char* kDeleteSecurity = "DELETE FROM securities WHERE id = ?1";

constexpr const char* kPriceOfDay = "SELECT * FROM security_prices WHERE security_id = ?1 AND date = ?2";
constexpr const char* kInsertPrice =
    "INSERT INTO security_prices (id, security_id, date, price, source) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kUpdatePrice = "UPDATE security_prices SET price = ?2, source = ?3 WHERE id = ?1";
constexpr const char* kPricesOfSecurity = "SELECT * FROM security_prices WHERE security_id = ?1 ORDER BY date DESC";
constexpr const char* kNewestPricesOfSecurity =
    "SELECT * FROM security_prices WHERE security_id = ?1 ORDER BY date DESC LIMIT ?2";
// The bounds are ISO date text, whose text order is the calendar order, so plain comparisons
// select the span.
constexpr const char* kPricesOfSecurityBetween =
    "SELECT * FROM security_prices WHERE security_id = ?1 AND date >= ?2 AND date <= ?3 ORDER BY date ASC";
constexpr const char* kLastTwoPrices =
    "SELECT * FROM security_prices WHERE security_id = ?1 ORDER BY date DESC LIMIT 2";

constexpr const char* kAccountExists = "SELECT COUNT(*) FROM accounts WHERE id = ?1";
constexpr const char* kSecurityExists = "SELECT COUNT(*) FROM securities WHERE id = ?1";
constexpr const char* kTransactionExists = "SELECT COUNT(*) FROM investment_transactions WHERE id = ?1";
constexpr const char* kInsertTransaction =
    "INSERT INTO investment_transactions (id, account_id, security_id, date, action, shares, price_per_share, "
    "commission, total_amount, cost_basis_method, specific_lot_id, memo, is_espp, espp_plan_id, "
    "espp_offering_date, espp_offering_fmv, espp_purchase_fmv, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)";
// Numbered like the insert above, with the id as ?1, because saveTransaction binds the same
// columnValues list to either statement.
constexpr const char* kUpdateTransaction =
    "UPDATE investment_transactions SET account_id = ?2, security_id = ?3, date = ?4, action = ?5, shares = ?6, "
    "price_per_share = ?7, commission = ?8, total_amount = ?9, cost_basis_method = ?10, specific_lot_id = ?11, "
    "memo = ?12, is_espp = ?13, espp_plan_id = ?14, espp_offering_date = ?15, espp_offering_fmv = ?16, "
    "espp_purchase_fmv = ?17, created_at = ?18, updated_at = ?19 WHERE id = ?1";
constexpr const char* kDeleteTransaction = "DELETE FROM investment_transactions WHERE id = ?1";
constexpr const char* kAllTransactions =
    "SELECT * FROM investment_transactions ORDER BY date DESC, created_at DESC, id DESC";
constexpr const char* kAccountTransactions =
    "SELECT * FROM investment_transactions WHERE account_id = ?1 ORDER BY date DESC, created_at DESC, id DESC";
constexpr const char* kSecurityTransactions =
    "SELECT * FROM investment_transactions WHERE security_id = ?1 ORDER BY date DESC, created_at DESC, id DESC";

constexpr const char* kAllWatchlists = "SELECT * FROM watchlists ORDER BY sort_order ASC, created_at ASC, id ASC";
constexpr const char* kWatchlistById = "SELECT * FROM watchlists WHERE id = ?1";
constexpr const char* kFirstWatchlist = "SELECT id FROM watchlists ORDER BY sort_order ASC, created_at ASC LIMIT 1";
// An empty table yields -1, so the caller's + 1 gives the first watchlist order 0. With stored
// orders 0 and 3 the next one is 4; gaps are not refilled.
constexpr const char* kNextWatchlistOrder = "SELECT COALESCE(MAX(sort_order), -1) FROM watchlists";
constexpr const char* kInsertWatchlist =
    "INSERT INTO watchlists (id, name, notes, sort_order, created_at) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kUpdateWatchlist = "UPDATE watchlists SET name = ?2, notes = ?3 WHERE id = ?1";
constexpr const char* kDeleteWatchlist = "DELETE FROM watchlists WHERE id = ?1";
constexpr const char* kSecuritiesOnWatchlist = "SELECT security_id FROM watchlist_items WHERE watchlist_id = ?1";
constexpr const char* kAllWatchlistItems =
    "SELECT * FROM watchlist_items ORDER BY sort_order ASC, created_at ASC, id ASC";
constexpr const char* kItemCountOfSecurity = "SELECT COUNT(*) FROM watchlist_items WHERE security_id = ?1";
constexpr const char* kNextItemOrder =
    "SELECT COALESCE(MAX(sort_order), -1) FROM watchlist_items WHERE watchlist_id = ?1";
// OR IGNORE drops a row that would break a uniqueness rule of the table instead of raising an
// error, so the write around it goes on.
constexpr const char* kInsertItem = "INSERT OR IGNORE INTO watchlist_items (id, watchlist_id, security_id, sort_order, "
                                    "created_at)\nVALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kRemoveItem = "DELETE FROM watchlist_items WHERE watchlist_id = ?1 AND security_id = ?2";
constexpr const char* kSetWatchlistFlag = "UPDATE securities SET is_watchlist = 1 WHERE id = ?1";
constexpr const char* kClearWatchlistFlag = "UPDATE securities SET is_watchlist = 0 WHERE id = ?1";

// Decodes the rows of a query into records in the order of the SQL. A row that cannot be read is
// left out, so one bad row does not cost the caller the whole list.
template <typename Record>
std::vector<Record> readAll(Connection& c, const char* sql, std::initializer_list<SqlValue> args = {}) {
    std::vector<Record> records;
    for (Record& record : readableRecords<Record>(c.fetchAll(sql, args)))
        records.push_back(std::move(record));
    return records;
}

bool isOnAnyWatchlist(Connection& c, const QString& securityId) {
    return c.fetchInt(kItemCountOfSecurity, {securityId}).value_or(0) > 0;
}

// Call this after the items have been deleted: it counts what is left, and an item still present
// would keep the flag set.
void clearFlagWhenOnNoWatchlist(Connection& c, const QString& securityId) {
    if (!isOnAnyWatchlist(c, securityId))
        c.execute(kClearWatchlistFlag, {securityId});
}

// Does nothing for a security that is on some list already, so saving a flagged security again
// does not add it to the default list beside the one the user chose.
void ensureSecurityInDefaultWatchlist(Connection& c, const QString& securityId) {
    if (!isOnAnyWatchlist(c, securityId))
        InvestmentService::linkSecurity(c, securityId, InvestmentService::resolveDefaultWatchlistId(c));
}

LedraError invalid(const char* sentence) {
    return LedraError::invalidInvestmentTransaction(QString::fromUtf8(sentence));
}

// Shares are tested only for actions that use them; for a split the field carries the ratio. Zero
// passes for price, commission and total, and saveTransaction depends on that, since a zero total
// is its signal to work the amount out.
void checkAmounts(const InvestmentTransaction& t) {
    if (usesShares(t.action) && !t.shares.isPositive())
        throw invalid(t.action == InvestmentAction::stockSplit ? "Enter a positive split ratio."
                                                               : "Enter a positive share quantity.");
    if (t.pricePerShare.isNegative() || t.commission.isNegative() || t.totalAmount.isNegative())
        throw invalid("Amounts cannot be negative.");
}

QString trimmedName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw invalid("Watchlist name cannot be empty.");
    return trimmed;
}

} // namespace

InvestmentService::InvestmentService(DbWriter& writer) : m_writer(writer) {}

void InvestmentService::insertSecurity(Connection& connection, const Security& security) {
    connection.execute(kInsertSecurity, columnValues(security));
}

// Values bind by position, so columnValues must give them in the column order of the statement.
void InvestmentService::insertTransaction(Connection& connection, const InvestmentTransaction& transaction) {
    connection.execute(kInsertTransaction, columnValues(transaction));
}

// A security that is found is returned untouched: employerName and isWatchlist only shape a newly
// created row. The lookup and the insert belong in one write, so that no other writer can add the
// ticker in between.
QString InvestmentService::findOrCreateEmployerSecurity(Connection& c, const QString& ticker,
                                                        const QString& employerName, bool isWatchlist) {
    if (const std::optional<SqlRow> row = c.fetchOne(kEarliestSecurityBySymbol, {ticker}))
        return Security::fromRow(*row).id;
    const QString employer = employerName.trimmed();
    const Security created{.id = newRecordId(),
                           .symbol = ticker.trimmed().toUpper(),
                           .name = employer.isEmpty() ? ticker.trimmed() : employer,
                           .securityType = SecurityType::stock,
                           .assetClass = AssetClass::usEquity,
                           .currencyCode = QStringLiteral("USD"),
                           .isWatchlist = isWatchlist,
                           .notes = std::nullopt,
                           .createdAt = currentTimestamp()};
    insertSecurity(c, created);
    return created.id;
}

// The symbol is checked here so that a blank one is refused before a write begins. The overload
// below checks again, because it is also called directly with a caller's connection.
Security InvestmentService::saveSecurity(const Security& security) {
    const QString symbol = security.symbol.trimmed().toUpper();
    if (symbol.isEmpty())
        throw invalid("Ticker symbol cannot be empty.");
    return m_writer.write([&](Connection& c) { return saveSecurity(security, c); });
}

// The outcome depends on who holds the symbol. If nobody else does, the record is updated or
// inserted under its own id. If another security does, a stored record is refused and a new one
// becomes an edit of the holder. For example, a new record with the symbol "vti " while VTI is
// stored under id A returns the record with id A and the new name.
Security InvestmentService::saveSecurity(const Security& security, Connection& c) {
    const QString symbol = security.symbol.trimmed().toUpper();
    if (symbol.isEmpty())
        throw invalid("Ticker symbol cannot be empty.");
    Security given = security;
    given.symbol = symbol;
    given.name = security.name.trimmed().isEmpty() ? symbol : security.name.trimmed();
    given.notes = nilIfBlank(security.notes);

    // Looked up by the cleaned symbol, so differences in case or outer spaces still find the
    // stored security.
    const std::optional<SqlRow> sameSymbol = c.fetchOne(kSecurityBySymbol, {symbol});
    const bool isStored = c.fetchInt(kSecurityExists, {given.id}).value_or(0) > 0;
    Security saved = given;
    if (sameSymbol) {
        const Security holder = Security::fromRow(*sameSymbol);
        if (holder.id != given.id) {
            // Editing a stored security to another's ticker would merge two histories by accident.
            if (isStored)
                throw LedraError::invalidInvestmentTransaction(
                    QStringLiteral("A security with the symbol %1 already exists.").arg(symbol));
            // Starting from the holder keeps its id and currency; only the fields copied below
            // come from the caller. The returned id therefore differs from the one passed in, and
            // later steps must use the returned record.
            saved = holder;
            saved.name = given.name;
            saved.securityType = given.securityType;
            saved.assetClass = given.assetClass;
            saved.isWatchlist = given.isWatchlist;
            saved.notes = given.notes;
        }
    }
    // The flag mirrors the watchlists: clearing it here would hide a listed security.
    if (!saved.isWatchlist && isOnAnyWatchlist(c, saved.id))
        saved.isWatchlist = true;
    // The ids differ only when the holder was taken over, and the holder is a stored row, so that
    // case must update as well.
    const bool exists = saved.id != given.id || isStored;
    saved.createdAt = creationTimeToStore(c, saved);
    if (exists)
        c.execute(kUpdateSecurity, columnValues(saved));
    else
        insertSecurity(c, saved);
    // Comes after the row is written, because linking updates the security by its id and adds an
    // item that names it. It tests the caller's flag: a flag that was merely kept on above belongs
    // to a security that already has a list.
    if (given.isWatchlist)
        ensureSecurityInDefaultWatchlist(c, saved.id);
    return saved;
}

void InvestmentService::deleteSecurity(const QString& id) {
    m_writer.write([&](Connection& c) { c.execute(kDeleteSecurity, {id}); });
}

std::vector<Security> InvestmentService::fetchAllSecurities() {
    return m_writer.read([](Connection& c) { return readAll<Security>(c, kAllSecurities); });
}

// Keeps one row per security and day when prices are written through here: a first price inserts,
// a later one overwrites price and source but keeps the row's id. A price of 10.00 followed by
// 10.50 for the same day leaves one row with 10.50. The lookup and the write are separate
// statements, so the caller must hold a write around both.
SecurityPrice InvestmentService::upsertPrice(Connection& c, const QString& securityId, const LocalDate& date,
                                             MoneyAmount price, const QString& source) {
    if (const std::optional<SqlRow> row = c.fetchOne(kPriceOfDay, {securityId, date.isoString()})) {
        SecurityPrice stored = SecurityPrice::fromRow(*row);
        stored.price = price;
        stored.source = source;
        c.execute(kUpdatePrice, {stored.id, price.rawValue(), source});
        return stored;
    }
    const SecurityPrice created{
        .id = newRecordId(), .securityId = securityId, .date = date, .price = price, .source = source};
    c.execute(kInsertPrice, columnValues(created));
    return created;
}

SecurityPrice InvestmentService::recordPrice(const QString& securityId, const LocalDate& date, MoneyAmount price,
                                             const QString& source) {
    return m_writer.write([&](Connection& c) { return upsertPrice(c, securityId, date, price, source); });
}

SecurityPrice InvestmentService::recordPrice(const QString& securityId, const LocalDate& date, MoneyAmount price,
                                             const QString& source, Connection& connection) {
    return upsertPrice(connection, securityId, date, price, source);
}

std::vector<SecurityPrice> InvestmentService::fetchPrices(const QString& securityId, std::optional<int> newest) {
    return m_writer.read([&](Connection& c) {
        // SQLite reads a negative LIMIT as no limit, so -1 would return the whole history; raised
        // to 0 it returns nothing.
        if (newest)
            return readAll<SecurityPrice>(c, kNewestPricesOfSecurity,
                                          {securityId, static_cast<std::int64_t>(std::max(*newest, 0))});
        return readAll<SecurityPrice>(c, kPricesOfSecurity, {securityId});
    });
}

// Both bounds must hold for a row, so a first day later than the last gives an empty list, not an
// error.
std::vector<SecurityPrice> InvestmentService::fetchPrices(const QString& securityId, const LocalDate& first,
                                                          const LocalDate& last) {
    return m_writer.read([&](Connection& c) {
        return readAll<SecurityPrice>(c, kPricesOfSecurityBetween, {securityId, first.isoString(), last.isoString()});
    });
}

InvestmentTransaction InvestmentService::saveTransaction(const InvestmentTransaction& transaction) {
    checkAmounts(transaction);
    return m_writer.write([&](Connection& c) { return saveTransaction(transaction, c); });
}

// Checks everything before it changes anything, then fills in a missing total, stores the row and
// last offers the trade's price as the day's price. A throw leaves it to the holder of the write
// to roll back.
InvestmentTransaction InvestmentService::saveTransaction(const InvestmentTransaction& transaction, Connection& c) {
    checkAmounts(transaction);
    if (c.fetchInt(kAccountExists, {transaction.accountId}).value_or(0) == 0)
        throw LedraError::accountNotFound(transaction.accountId);
    // An empty id counts as no security. The test also guards the dereferences of securityId
    // below, which would be undefined on an empty optional.
    const bool namesSecurity = transaction.securityId && !transaction.securityId->isEmpty();
    if (requiresSecurity(transaction.action) &&
        (!namesSecurity || c.fetchInt(kSecurityExists, {*transaction.securityId}).value_or(0) == 0))
        throw LedraError::invalidInvestmentTransaction(
            QStringLiteral("Please select a security for %1.").arg(displayName(transaction.action)));

    InvestmentTransaction stored = transaction;
    stored.memo = nilIfBlank(transaction.memo);
    stored.updatedAt = currentTimestamp();
    stored.createdAt = creationTimeToStore(c, stored);
    // Only a total of exactly zero is replaced; an entered total stays even if it differs from
    // shares times price. Ten shares at 20.00 with a commission of 5.00 give 205.00 for a buy and
    // 195.00 for a sale. Other actions keep their zero.
    if (stored.totalAmount.isZero() && stored.shares.isPositive() && stored.pricePerShare.isPositive()) {
        switch (stored.action) {
        case InvestmentAction::buy:
        case InvestmentAction::reinvestDividend:
        case InvestmentAction::addShares:
            stored.totalAmount = stored.derivedCost();
            break;
        case InvestmentAction::sell:
            stored.totalAmount = stored.derivedNetProceeds();
            break;
        default:
            break;
        }
    }
    const bool exists = c.fetchInt(kTransactionExists, {stored.id}).value_or(0) > 0;
    if (exists)
        c.execute(kUpdateTransaction, columnValues(stored));
    else
        insertTransaction(c, stored);

    // addShares is left out although its total is derived above: its price per share is not
    // recorded as a market price of that day.
    const bool isTrade = stored.action == InvestmentAction::buy || stored.action == InvestmentAction::sell ||
                         stored.action == InvestmentAction::reinvestDividend;
    // Only fills a gap. A buy at 20.00 on a day that already has a price of 20.40 leaves 20.40 in
    // place, whereas a quote refresh overwrites the day's price, including one that came from
    // here.
    if (namesSecurity && isTrade && stored.pricePerShare.isPositive() &&
        !c.fetchOne(kPriceOfDay, {*stored.securityId, stored.date.isoString()}))
        upsertPrice(c, *stored.securityId, stored.date, stored.pricePerShare, QStringLiteral("transaction"));
    return stored;
}

// Removes only the transaction; a day price that saveTransaction took from it is not withdrawn
// here.
void InvestmentService::deleteTransaction(const QString& id) {
    m_writer.write([&](Connection& c) { c.execute(kDeleteTransaction, {id}); });
}

std::vector<InvestmentTransaction> InvestmentService::fetchTransactions(const std::optional<QString>& accountId) {
    return m_writer.read([&](Connection& c) {
        return accountId ? readAll<InvestmentTransaction>(c, kAccountTransactions, {*accountId})
                         : readAll<InvestmentTransaction>(c, kAllTransactions);
    });
}

std::vector<InvestmentTransaction> InvestmentService::fetchTransactionsOfSecurity(const QString& securityId) {
    return m_writer.read(
        [&](Connection& c) { return readAll<InvestmentTransaction>(c, kSecurityTransactions, {securityId}); });
}

std::vector<Watchlist> InvestmentService::fetchWatchlists() {
    return m_writer.read([](Connection& c) { return readAll<Watchlist>(c, kAllWatchlists); });
}

namespace {

// Reads lists, items and securities once each and joins them by id in hashes, so that the number
// of queries grows with the distinct listed securities and not with the items.
std::vector<WatchlistWithEntries> buildWatchlistsWithEntries(Connection& c) {
    std::vector<Watchlist> watchlists = readAll<Watchlist>(c, kAllWatchlists);
    // This default is not written, since the function also serves plain reads. The row is created
    // by resolveDefaultWatchlistId when a security first needs a default list.
    if (watchlists.empty())
        watchlists.push_back(Watchlist::makeDefault(currentTimestamp()));
    QHash<QString, std::vector<QString>> itemsByList;
    for (const WatchlistItem& item : readAll<WatchlistItem>(c, kAllWatchlistItems))
        itemsByList[item.watchlistId].push_back(item.securityId);
    QHash<QString, Security> securities;
    for (Security& s : readAll<Security>(c, kAllSecurities))
        securities.insert(s.id, std::move(s));

    // Only the newest two prices of a security show, so they are read by an index seek each.
    QHash<QString, WatchlistEntry> entries;
    // Remembers finished entries, so a security on three lists has its prices read once. It
    // returns a copy, which stays valid when later inserts make the hash move its contents.
    const auto entryFor = [&](const Security& security) {
        auto it = entries.find(security.id);
        if (it != entries.end())
            return *it;
        WatchlistEntry entry{.security = security};
        const std::vector<SecurityPrice> newest = readAll<SecurityPrice>(c, kLastTwoPrices, {security.id});
        // A security without prices keeps the entry's default price fields and is still listed.
        if (!newest.empty()) {
            entry.latestPrice = newest[0].price;
            entry.latestPriceDate = newest[0].date;
        }
        // The previous price is that of the preceding stored day, not of the calendar day before:
        // with prices on Friday and Monday, Monday's is the latest and Friday's the previous. With
        // a single price the field keeps its default.
        if (newest.size() >= 2)
            entry.previousPrice = newest[1].price;
        entries.insert(security.id, entry);
        return entry;
    };

    std::vector<WatchlistWithEntries> result;
    for (Watchlist& watchlist : watchlists) {
        WatchlistWithEntries listed{.watchlist = std::move(watchlist)};
        // The id is read from listed, because watchlist has just been moved from. An id without
        // items gives an empty vector and so a list without entries.
        for (const QString& securityId : itemsByList.value(listed.watchlist.id)) {
            const auto security = securities.constFind(securityId);
            // An item whose security is not among those read, for instance because its row could
            // not be decoded, is skipped.
            if (security != securities.constEnd())
                listed.entries.push_back(entryFor(*security));
        }
        // Symbol order replaces the items' stored order, which the stable sort keeps only between
        // entries with equal symbols.
        std::stable_sort(
            listed.entries.begin(), listed.entries.end(),
            [](const WatchlistEntry& a, const WatchlistEntry& b) { return a.security.symbol < b.security.symbol; });
        result.push_back(std::move(listed));
    }
    return result;
}

} // namespace

std::vector<WatchlistWithEntries> InvestmentService::fetchWatchlistsWithEntries() {
    return m_writer.read([](Connection& c) { return buildWatchlistsWithEntries(c); });
}

ObservationToken
InvestmentService::observeWatchlistsWithEntries(QObject* context,
                                                std::function<void(const std::vector<WatchlistWithEntries>&)> onValue,
                                                std::function<void(const QString&)> onError) {
    // The builder captures nothing, so it can run again after this call has returned; it is the
    // one behind the single fetch, so both deliver the same shape.
    return m_writer.observe<std::vector<WatchlistWithEntries>>(
        [](Connection& c) { return buildWatchlistsWithEntries(c); }, context, std::move(onValue), std::move(onError));
}

Watchlist InvestmentService::createWatchlist(const QString& name, const std::optional<QString>& notes) {
    const QString trimmed = trimmedName(name);
    return m_writer.write([&](Connection& c) {
        const std::int64_t order = c.fetchInt(kNextWatchlistOrder).value_or(-1) + 1;
        const Watchlist created = Watchlist::make(newRecordId(), trimmed, nilIfBlank(notes), order, currentTimestamp());
        c.execute(kInsertWatchlist, columnValues(created));
        return created;
    });
}

// The stored row is read first, both to detect an unknown id and to return the order and creation
// time that the update leaves alone.
Watchlist InvestmentService::renameWatchlist(const QString& id, const QString& name,
                                             const std::optional<QString>& notes) {
    const QString trimmed = trimmedName(name);
    return m_writer.write([&](Connection& c) {
        const std::optional<SqlRow> row = c.fetchOne(kWatchlistById, {id});
        if (!row)
            throw invalid("Watchlist not found.");
        Watchlist watchlist = Watchlist::fromRow(*row);
        watchlist.name = trimmed;
        if (notes)
            watchlist.notes = nilIfBlank(*notes);
        c.execute(kUpdateWatchlist,
                  {watchlist.id, watchlist.name, watchlist.notes ? SqlValue(*watchlist.notes) : SqlValue()});
        return watchlist;
    });
}

// The ids are collected before the delete, while the list's items can still be found. The flags
// are checked after it, which relies on those items being gone by then. A security on lists A and
// B keeps its flag when A is deleted, because the item on B still counts.
void InvestmentService::deleteWatchlist(const QString& id) {
    m_writer.write([&](Connection& c) {
        std::vector<QString> securityIds;
        for (const SqlRow& row : c.fetchAll(kSecuritiesOnWatchlist, {id}))
            securityIds.push_back(row.text(u"security_id").value_or(QString()));
        c.execute(kDeleteWatchlist, {id});
        for (const QString& securityId : securityIds)
            clearFlagWhenOnNoWatchlist(c, securityId);
    });
}

void InvestmentService::addSecurity(const QString& securityId, const QString& watchlistId) {
    m_writer.write([&](Connection& c) { linkSecurity(c, securityId, watchlistId); });
}

// The item goes first, so the count behind the flag no longer sees it. If the security was not on
// this list nothing is deleted, and the flag is still checked against the other lists.
void InvestmentService::removeSecurity(const QString& securityId, const QString& watchlistId) {
    m_writer.write([&](Connection& c) {
        c.execute(kRemoveItem, {watchlistId, securityId});
        clearFlagWhenOnNoWatchlist(c, securityId);
    });
}

// May insert a row, so it needs a connection inside a write. Once the default row exists, later
// calls find it instead of adding another.
QString InvestmentService::resolveDefaultWatchlistId(Connection& c) {
    if (const std::optional<SqlRow> row = c.fetchOne(kFirstWatchlist))
        if (const std::optional<QString> id = row->text(u"id"))
            return *id;
    const Watchlist created = Watchlist::makeDefault(currentTimestamp());
    c.execute(kInsertWatchlist, columnValues(created));
    return created.id;
}

// Appends the security after the largest order in that list. If the insert is ignored as a
// duplicate, the existing item keeps its place and the flag is set all the same. Item and flag
// change together only because the caller's write encloses both statements.
void InvestmentService::linkSecurity(Connection& c, const QString& securityId, const QString& watchlistId) {
    const std::int64_t order = c.fetchInt(kNextItemOrder, {watchlistId}).value_or(-1) + 1;
    c.execute(kInsertItem, {newRecordId(), watchlistId, securityId, order, formatTimestamp(currentTimestamp())});
    c.execute(kSetWatchlistFlag, {securityId});
}

} // namespace ledra
