// The portfolio snapshot and investment cash of InvestmentService: gathering the engine's input
// from the vault inside the caller's transaction.
#include "Services/Investments/InvestmentService.h"

#include "Models/Ledger/Account.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/ColumnReader.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"
#include "Services/Investments/PortfolioEngine.h"
#include "Services/Ledger/AccountService.h"

#include <sqlite3.h>

#include <QSet>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ledra {

namespace {

// The columns in the order of InvestmentTransaction::Columns::all.
#define LEDRA_INVESTMENT_COLUMNS                                                                                       \
    "SELECT id, account_id, security_id, date, action, shares, price_per_share, commission, total_amount, "            \
    "cost_basis_method, specific_lot_id, memo, is_espp, espp_plan_id, espp_offering_date, espp_offering_fmv, "         \
    "espp_purchase_fmv, created_at, updated_at FROM investment_transactions "
constexpr const char* kAccountTransactions = LEDRA_INVESTMENT_COLUMNS "WHERE account_id = ?1";
constexpr const char* kAccountTransactionsThrough = LEDRA_INVESTMENT_COLUMNS "WHERE account_id = ?1 AND date <= ?2";
#undef LEDRA_INVESTMENT_COLUMNS
// What the portfolio engine replays, read by readReplayed: the account is the one asked for, and
// the memo, ESPP plan and last-edit instant stay unread (SQLite copies every text it returns, so
// tens of thousands of rows cost less without them).
#define LEDRA_REPLAYED_FIELDS                                                                                          \
    "id, security_id, date, action, shares, price_per_share, commission, total_amount, cost_basis_method, "            \
    "specific_lot_id, is_espp, espp_offering_date, espp_offering_fmv, espp_purchase_fmv, created_at "
#define LEDRA_REPLAYED_COLUMNS "SELECT " LEDRA_REPLAYED_FIELDS "FROM investment_transactions WHERE account_id = ?1 "
constexpr const char* kAccountReplayed = LEDRA_REPLAYED_COLUMNS;
constexpr const char* kAccountReplayedThrough = LEDRA_REPLAYED_COLUMNS "AND date <= ?2";
// In the index's order, which is the replay's where the stored text sorts as the values do (the
// replay checks); rows of one day and instant are put in order by id as they are read.
constexpr const char* kAccountReplayedInOrder = LEDRA_REPLAYED_COLUMNS "ORDER BY date, created_at";
constexpr const char* kAccountReplayedInOrderThrough =
    LEDRA_REPLAYED_COLUMNS "AND date <= ?2 ORDER BY date, created_at";
// Every account's rows in one pass over the table, in stored order, each behind its account id.
constexpr const char* kAllReplayed =
    "SELECT account_id, " LEDRA_REPLAYED_FIELDS "FROM investment_transactions NOT INDEXED";
constexpr const char* kAllReplayedThrough =
    "SELECT account_id, " LEDRA_REPLAYED_FIELDS "FROM investment_transactions NOT INDEXED WHERE date <= ?1";
#undef LEDRA_REPLAYED_FIELDS
#undef LEDRA_REPLAYED_COLUMNS
constexpr const char* kTransactionCount = "SELECT COUNT(*) FROM investment_transactions";
constexpr const char* kAccountTransactionCount = "SELECT COUNT(*) FROM investment_transactions WHERE account_id = ?1";
constexpr const char* kAccountTransactionCountThrough =
    "SELECT COUNT(*) FROM investment_transactions WHERE account_id = ?1 AND date <= ?2";
constexpr const char* kAllSecurities = "SELECT * FROM securities ORDER BY symbol ASC, id ASC";
constexpr const char* kRecentPrices =
    "SELECT * FROM security_prices WHERE security_id = ?1 AND date <= ?2 ORDER BY date DESC LIMIT ?3";
constexpr const char* kRegisterCash =
    "SELECT COALESCE(SUM(CASE WHEN status != 'void' THEN amount ELSE 0 END), 0) FROM transactions "
    "WHERE account_id = ?1";
constexpr const char* kRegisterCashThrough =
    "SELECT COALESCE(SUM(CASE WHEN status != 'void' THEN amount ELSE 0 END), 0) FROM transactions "
    "WHERE account_id = ?1 AND date <= ?2";

// A snapshot for a past day sees only what was dated by then; one for today (or later) sees every
// date, as the account balances do.
std::optional<LocalDate> cutoffFor(const LocalDate& asOf) {
    if (asOf < LocalDate::today())
        return asOf;
    return std::nullopt;
}

constexpr const char* kTransactionUnreadable = "A stored investment transaction could not be read.";

// The account, security and plan ids repeat down the rows, so they come from shared tables. The
// account's id, the same row after row, has one of its own, where the table's check of the text
// it gave last finds it without a lookup.
struct RowIds {
    TextTable accounts;
    TextTable others;
};

InvestmentTransaction readTransaction(const Statement& statement, RowIds& rowIds) {
    const ColumnReader in(statement, kTransactionUnreadable);
    TextTable& ids = rowIds.others;
    return InvestmentTransaction{.id = in.text(0),
                                 .accountId = in.text(1, rowIds.accounts),
                                 .securityId = in.optionalText(2, ids),
                                 .date = in.date(3),
                                 .action = in.enumeration(4, &parseInvestmentAction),
                                 .shares = ShareQuantity::fromRaw(in.integer(5)),
                                 .pricePerShare = MoneyAmount::fromRaw(in.integer(6)),
                                 .commission = MoneyAmount::fromRaw(in.integer(7)),
                                 .totalAmount = MoneyAmount::fromRaw(in.integer(8)),
                                 .costBasisMethod = in.enumeration(9, &parseCostBasisMethod),
                                 .specificLotId = in.optionalText(10),
                                 .memo = in.optionalText(11),
                                 .isESPP = in.integer(12) != 0,
                                 .esppPlanId = in.optionalText(13, ids),
                                 .esppOfferingDate = in.optionalDate(14),
                                 .esppOfferingFMV = in.optionalMoney(15),
                                 .esppPurchaseFMV = in.optionalMoney(16),
                                 .createdAt = in.timestamp(17),
                                 .updatedAt = in.timestamp(18)};
}

// A row of the replayed columns, from column `first` on, of the given account's transactions; the
// memo, ESPP plan and last-edit instant stay empty. The security ids come from the table, which so
// holds every security the rows named.
void readReplayed(const Statement& statement, int first, const QString& accountId, TextTable& securityIds,
                  InvestmentTransaction& t) {
    const ColumnReader in(statement, kTransactionUnreadable);
    t.id = in.text(first);
    t.accountId = accountId;
    t.securityId = in.optionalText(first + 1, securityIds);
    t.date = in.date(first + 2);
    t.action = in.enumeration(first + 3, &parseInvestmentAction);
    t.shares = ShareQuantity::fromRaw(in.integer(first + 4));
    t.pricePerShare = MoneyAmount::fromRaw(in.integer(first + 5));
    t.commission = MoneyAmount::fromRaw(in.integer(first + 6));
    t.totalAmount = MoneyAmount::fromRaw(in.integer(first + 7));
    t.costBasisMethod = in.enumeration(first + 8, &parseCostBasisMethod);
    t.specificLotId = in.optionalText(first + 9);
    t.isESPP = in.integer(first + 10) != 0;
    t.esppOfferingDate = in.optionalDate(first + 11);
    t.esppOfferingFMV = in.optionalMoney(first + 12);
    t.esppPurchaseFMV = in.optionalMoney(first + 13);
    t.createdAt = in.timestamp(first + 14);
}

// readReplayed into a new last element of the list, which is taken off again when the row cannot
// be read: a damaged row is left out of the replay, as every list leaves it out (the vault check
// counts it). False when it was left out.
bool appendReplayedRow(const Statement& statement, int first, const QString& accountId, TextTable& securityIds,
                       std::vector<InvestmentTransaction>& transactions) {
    InvestmentTransaction& t = transactions.emplace_back();
    if (readableOrNone([&] {
            readReplayed(statement, first, accountId, securityIds, t);
            return true;
        }))
        return true;
    transactions.pop_back();
    return false;
}

MoneyAmount cashDelta(std::vector<InvestmentTransaction>::const_iterator first,
                      std::vector<InvestmentTransaction>::const_iterator last) {
    MoneyAmount delta;
    for (; first != last; ++first)
        delta += first->cashEffect();
    return delta;
}

// Appends the replayed columns of one account's transactions (through the day, when given) to
// the list, read straight into place.
void appendReplayed(Connection& connection, const QString& accountId, const std::optional<LocalDate>& through,
                    std::vector<InvestmentTransaction>& transactions, TextTable& securityIds) {
    Statement statement = connection.prepare(through ? kAccountReplayedThrough : kAccountReplayed);
    if (through)
        statement.bindAll({accountId, through->isoString()});
    else
        statement.bindAll({accountId});
    while (statement.step())
        (void)appendReplayedRow(statement, 0, accountId, securityIds, transactions);
}

// Whether a transaction of the action can change what a holding is worth: its shares or, for a
// holding valued without a price, its cost basis. Income, fees and cash movements change only cash.
bool changesHoldingValue(InvestmentAction action) {
    switch (action) {
    case InvestmentAction::buy:
    case InvestmentAction::sell:
    case InvestmentAction::reinvestDividend:
    case InvestmentAction::returnOfCapital:
    case InvestmentAction::stockSplit:
    case InvestmentAction::addShares:
    case InvestmentAction::removeShares:
        return true;
    case InvestmentAction::dividend:
    case InvestmentAction::interest:
    case InvestmentAction::capGainShort:
    case InvestmentAction::capGainLong:
    case InvestmentAction::fee:
    case InvestmentAction::cashIn:
    case InvestmentAction::cashOut:
        return false;
    }
    return true;
}

// The same for every account given, in one pass over the table: the rows of other accounts are
// stepped over unread, just as the account index never reaches them. Rows come in stored order;
// each account's cash is summed as they are read, wide, with the sum of the sizes beside it. The
// ids must differ. With `counts`, for the market value alone: every row is counted there and its
// cash added up from its action and amounts, but only the rows that can change a holding's value
// are read in full and listed.
void appendAllReplayed(Connection& connection, const std::vector<Account>& accounts,
                       const std::optional<LocalDate>& through, std::vector<InvestmentTransaction>& transactions,
                       TextTable& securityIds, std::vector<__int128>& cash, std::vector<__int128>& cashSizes,
                       std::vector<std::int64_t>* counts = nullptr) {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // By the bytes the index compares: a row belongs to an account when its id is that text.
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> byId;
    for (std::size_t i = 0; i < accounts.size(); ++i)
        byId.emplace(accounts[i].id.toStdString(), i);
    Statement statement = connection.prepare(through ? kAllReplayedThrough : kAllReplayed);
    if (through)
        statement.bindAll({through->isoString()});
    const std::string* lastId = nullptr; // the id of the row before, when it was an account's
    std::size_t last = 0;
    while (statement.step()) {
        if (!statement.columnIsText(0))
            continue;
        const QByteArrayView bytes = *statement.columnUtf8(0);
        const std::string_view id(bytes.data(), static_cast<std::size_t>(bytes.size()));
        if (!lastId || id != *lastId) {
            const auto found = byId.find(id);
            if (found == byId.end()) {
                lastId = nullptr;
                continue;
            }
            last = found->second;
            lastId = &found->first;
        }
        // A row that cannot be read is left out whole: neither listed, nor counted, nor its cash added.
        InvestmentTransaction cashOnly;
        bool listed = true;
        if (counts)
            if (const std::optional<InvestmentAction> action = readableOrNone([&] {
                    return ColumnReader(statement, kTransactionUnreadable).enumeration(4, &parseInvestmentAction);
                }))
                listed = changesHoldingValue(*action);
        if (listed) {
            if (!appendReplayedRow(statement, 1, accounts[last].id, securityIds, transactions))
                continue;
        } else if (!readableOrNone([&] {
                       readReplayed(statement, 1, accounts[last].id, securityIds, cashOnly);
                       return true;
                   })) {
            continue;
        }
        if (counts)
            ++(*counts)[last];
        const InvestmentTransaction& t = listed ? transactions.back() : cashOnly;
        try {
            const std::int64_t effect = t.cashEffect().rawValue();
            cash[last] += effect;
            cashSizes[last] += effect < 0 ? -static_cast<__int128>(effect) : effect;
        } catch (const std::overflow_error&) {
            // Too large to hold even alone: the account is left to the reading that failed on it.
            cashSizes[last] = static_cast<__int128>(std::numeric_limits<std::int64_t>::max()) + 1;
        }
    }
}

// The newest prices of the given securities, one seek on (security_id, date) each instead of
// ranking every stored price.
QHash<QString, std::vector<SecurityPrice>> recentPrices(const std::vector<QString>& securityIds, int limitPerSecurity,
                                                        const LocalDate& asOf, Connection& connection) {
    const std::int64_t limit = std::max(limitPerSecurity, 1);
    QHash<QString, std::vector<SecurityPrice>> prices;
    for (const QString& securityId : securityIds) {
        std::vector<SecurityPrice> newest;
        for (SecurityPrice& record : readableRecords<SecurityPrice>(connection.fetchAll(kRecentPrices, {securityId, asOf.isoString(), limit})))
            newest.push_back(std::move(record));
        if (newest.empty())
            continue;
        std::reverse(newest.begin(), newest.end());
        prices.insert(securityId, std::move(newest));
    }
    return prices;
}

bool distinctIds(const std::vector<Account>& accounts) {
    QSet<QString> ids;
    for (const Account& account : accounts) {
        if (ids.contains(account.id))
            return false;
        ids.insert(account.id);
    }
    return true;
}

// Each account's transactions in the replay's order, merged across the accounts as they are read:
// one statement and one current row per account, so that a snapshot never holds them all. Once
// the last is handed over it completes the input with the accounts' cash and the prices of the
// securities the transactions named (and, as the list does, of the watchlist).
class MergedTransactions {
public:
    MergedTransactions(Connection& connection, PortfolioEngine::EvaluationInput& input,
                       const std::optional<LocalDate>& cutoff)
        : m_connection(connection), m_input(input), m_cutoff(cutoff) {
        m_streams.reserve(input.accounts.size());
        for (const Account& account : input.accounts) {
            Stream& stream = m_streams.emplace_back(Stream{
                connection.prepare(cutoff ? kAccountReplayedInOrderThrough : kAccountReplayedInOrder), &account});
            if (cutoff)
                stream.statement.bindAll({account.id, cutoff->isoString()});
            else
                stream.statement.bindAll({account.id});
            advance(stream);
        }
    }

    const InvestmentTransaction* next() {
        if (m_handedOver)
            advance(*m_handedOver);
        m_handedOver = nullptr;
        for (Stream& stream : m_streams)
            if (stream.hasCurrent() && (!m_handedOver || stream.before(*m_handedOver)))
                m_handedOver = &stream;
        if (!m_handedOver) {
            complete();
            return nullptr;
        }
        const InvestmentTransaction& t = m_handedOver->current();
        m_handedOver->cash += t.cashEffect();
        return &t;
    }

private:
    // One account's rows, read a group of one replay key at a time so that the group can be put
    // in order by id, as the replay takes it.
    struct Stream {
        Statement statement;
        const Account* account = nullptr;
        TextTable securityIds{};
        // The current group from `next` to `end`, then at most the first row of the next group.
        std::vector<InvestmentTransaction> rows{};
        std::size_t next = 0;
        std::size_t end = 0;
        PortfolioEngine::ReplayKey key{};
        bool done = false; // stepped past the last row
        MoneyAmount cash{};

        [[nodiscard]] bool hasCurrent() const { return next < end; }
        [[nodiscard]] const InvestmentTransaction& current() const { return rows[next]; }
        [[nodiscard]] bool before(const Stream& other) const {
            if (key != other.key)
                return key < other.key;
            return current().id < other.current().id;
        }
        // Appends the next row, if any; never steps a finished statement again, which would rerun it.
        bool read() {
            if (done || !statement.step()) {
                done = true;
                return false;
            }
            while (!appendReplayedRow(statement, 0, account->id, securityIds, rows))
                if (!statement.step()) {
                    done = true;
                    return false;
                }
            return true;
        }
    };

    static void advance(Stream& stream) {
        if (++stream.next < stream.end)
            return;
        stream.rows.erase(stream.rows.begin(), stream.rows.begin() + static_cast<std::ptrdiff_t>(stream.end));
        stream.next = stream.end = 0;
        if (stream.rows.empty() && !stream.read())
            return;
        stream.key = PortfolioEngine::replayKey(stream.rows.front());
        bool aheadRead = false;
        while (!aheadRead && stream.read())
            aheadRead = PortfolioEngine::replayKey(stream.rows.back()) != stream.key;
        stream.end = stream.rows.size() - (aheadRead ? 1 : 0);
        if (stream.end > 1)
            std::stable_sort(
                stream.rows.begin(), stream.rows.begin() + static_cast<std::ptrdiff_t>(stream.end),
                [](const InvestmentTransaction& a, const InvestmentTransaction& b) { return a.id < b.id; });
    }

    void complete() {
        for (const Stream& stream : m_streams) {
            const Account& account = *stream.account;
            const std::int64_t register_ =
                (m_cutoff ? m_connection.fetchInt(kRegisterCashThrough, {account.id, m_cutoff->isoString()})
                          : m_connection.fetchInt(kRegisterCash, {account.id}))
                    .value_or(0);
            MoneyAmount cash = MoneyAmount::fromRaw(register_) + stream.cash;
            if (!m_cutoff || account.openingDate <= *m_cutoff)
                cash += account.openingBalance;
            m_input.cashBalancesByAccountId.insert(account.id, cash);
        }
        // The securities the transactions named are those their tables met.
        QSet<QString> named;
        for (const Stream& stream : m_streams)
            for (const QString& id : stream.securityIds.texts())
                named.insert(id);
        std::vector<QString> pricedIds;
        for (const Security& security : m_input.securities)
            if (security.isWatchlist || named.contains(security.id))
                pricedIds.push_back(security.id);
        m_input.pricesBySecurityId = recentPrices(pricedIds, 2, m_input.asOfDate, m_connection);
    }

    Connection& m_connection;
    PortfolioEngine::EvaluationInput& m_input;
    std::optional<LocalDate> m_cutoff;
    std::vector<Stream> m_streams;
    Stream* m_handedOver = nullptr;
};

} // namespace

InvestmentTransaction InvestmentService::readTransactionRow(const Statement& statement) {
    RowIds ids;
    return readTransaction(statement, ids);
}

std::vector<InvestmentTransaction> InvestmentService::transactionsOf(Connection& connection, const QString& accountId,
                                                                     const std::optional<LocalDate>& through) {
    Statement statement = connection.prepare(through ? kAccountTransactionsThrough : kAccountTransactions);
    if (through)
        statement.bindAll({accountId, through->isoString()});
    else
        statement.bindAll({accountId});
    RowIds ids;
    std::vector<InvestmentTransaction> transactions;
    while (statement.step())
        if (std::optional<InvestmentTransaction> t = readableOrNone([&] { return readTransaction(statement, ids); }))
            transactions.push_back(*std::move(t));
    return transactions;
}

MoneyAmount InvestmentService::investmentCashDelta(const QString& accountId, Connection& connection) {
    std::vector<InvestmentTransaction> transactions;
    TextTable securityIds;
    appendReplayed(connection, accountId, std::nullopt, transactions, securityIds);
    return cashDelta(transactions.cbegin(), transactions.cend());
}

QHash<QString, std::vector<SecurityPrice>>
InvestmentService::fetchRecentPricesBySecurity(int limitPerSecurity, const LocalDate& asOf, Connection& connection) {
    std::vector<QString> ids;
    for (const SqlRow& security : connection.fetchAll("SELECT id FROM securities"))
        ids.push_back(security.text(u"id").value_or(QString()));
    return recentPrices(ids, limitPerSecurity, asOf, connection);
}

std::vector<Account> InvestmentService::snapshotAccounts(const std::optional<QString>& accountId,
                                                         Connection& connection) {
    std::vector<Account> accounts;
    for (Account& account : AccountService::fetchAccounts(connection, true)) {
        const bool kept = accountId ? account.id == *accountId
                                    : group(account.type) == AccountGroup::investments && !account.isClosed;
        if (kept)
            accounts.push_back(std::move(account));
    }
    return accounts;
}

PortfolioEngine::EvaluationInput InvestmentService::evaluationInput(const std::optional<QString>& accountId,
                                                                    const LocalDate& asOf, Connection& connection,
                                                                    bool valueOnly) {
    return evaluationInput(snapshotAccounts(accountId, connection), asOf, connection, valueOnly);
}

PortfolioEngine::EvaluationInput InvestmentService::evaluationInput(std::vector<Account> accounts,
                                                                    const LocalDate& asOf, Connection& connection,
                                                                    bool valueOnly) {
    const std::optional<LocalDate> cutoff = cutoffFor(asOf);
    PortfolioEngine::EvaluationInput input;
    input.asOfDate = asOf;
    input.accounts = std::move(accounts);
    for (Security& record : readableRecords<Security>(connection.fetchAll(kAllSecurities)))
        input.securities.push_back(std::move(record));

    // Counted first so that the one list is allocated once: tens of thousands of rows otherwise
    // grow it through several copies into fresh memory.
    std::size_t expected = 0;
    for (const Account& account : input.accounts)
        expected += static_cast<std::size_t>(
            (cutoff ? connection.fetchInt(kAccountTransactionCountThrough, {account.id, cutoff->isoString()})
                    : connection.fetchInt(kAccountTransactionCount, {account.id}))
                .value_or(0));
    input.transactions.reserve(expected);
    TextTable securityIds;
    // Seeking each row from the account index costs about twice what stepping through the table
    // does, so when the accounts hold most of the rows they are read in one pass instead.
    bool onePass = expected * 2 >= static_cast<std::size_t>(connection.fetchInt(kTransactionCount).value_or(0)) &&
                   distinctIds(input.accounts);
    std::vector<__int128> cash(input.accounts.size());
    if (onePass) {
        std::vector<__int128> cashSizes(input.accounts.size());
        appendAllReplayed(connection, input.accounts, cutoff, input.transactions, securityIds, cash, cashSizes);
        // While each account's sizes add up to what an amount holds, no order of adding its cash
        // can overflow, so stored order gives what date order does (the account balances add it
        // up in list order too). Larger sums are read again account by account, in date order, so
        // that one too large to hold fails just where and as it did.
        if (std::any_of(cashSizes.begin(), cashSizes.end(),
                        [](__int128 size) { return size > std::numeric_limits<std::int64_t>::max(); })) {
            input.transactions.clear();
            onePass = false;
        }
    }
    for (std::size_t i = 0; i < input.accounts.size(); ++i) {
        const Account& account = input.accounts[i];
        const std::size_t first = input.transactions.size();
        if (!onePass)
            appendReplayed(connection, account.id, cutoff, input.transactions, securityIds);
        if (!valueOnly) {
            const std::int64_t register_ =
                (cutoff ? connection.fetchInt(kRegisterCashThrough, {account.id, cutoff->isoString()})
                        : connection.fetchInt(kRegisterCash, {account.id}))
                    .value_or(0);
            const auto begin = input.transactions.cbegin();
            const MoneyAmount delta =
                onePass ? MoneyAmount::fromRaw(static_cast<std::int64_t>(cash[i]))
                        : cashDelta(begin + static_cast<std::ptrdiff_t>(first), input.transactions.cend());
            MoneyAmount balance = MoneyAmount::fromRaw(register_) + delta;
            if (!cutoff || account.openingDate <= *cutoff)
                balance += account.openingBalance;
            input.cashBalancesByAccountId.insert(account.id, balance);
        }
    }
    // Prices show only for the holdings and the watchlist, so only those securities are looked up;
    // a value needs the newest price of the holdings alone. The securities the transactions named
    // are those their table met.
    QSet<QString> priced;
    if (!valueOnly)
        for (const Security& security : input.securities)
            if (security.isWatchlist)
                priced.insert(security.id);
    for (const QString& id : securityIds.texts())
        priced.insert(id);
    std::vector<QString> pricedIds;
    for (const Security& security : input.securities)
        if (priced.contains(security.id))
            pricedIds.push_back(security.id);
    input.pricesBySecurityId = recentPrices(pricedIds, valueOnly ? 1 : 2, asOf, connection);
    return input;
}

PortfolioSnapshot InvestmentService::buildSnapshot(const std::optional<QString>& accountId, const LocalDate& asOf,
                                                   Connection& connection) {
    // One account's rows are replayed as they are read when their stored order is the replay's,
    // as it is unless dates or instants were stored in an unusual form; otherwise, and for every
    // account at once (read in one pass over the table), from the whole list.
    if (accountId) {
        PortfolioEngine::EvaluationInput input;
        input.asOfDate = asOf;
        input.accounts = snapshotAccounts(accountId, connection);
        for (Security& record : readableRecords<Security>(connection.fetchAll(kAllSecurities)))
            input.securities.push_back(std::move(record));
        MergedTransactions merged(connection, input, cutoffFor(asOf));
        if (std::optional<PortfolioSnapshot> snapshot =
                PortfolioEngine::evaluateInOrder(input, [&] { return merged.next(); }))
            return *std::move(snapshot);
    }
    return PortfolioEngine::evaluate(evaluationInput(accountId, asOf, connection, false));
}

MoneyAmount InvestmentService::holdingsMarketValue(const QString& accountId, const LocalDate& asOf,
                                                   Connection& connection) {
    return PortfolioEngine::totalMarketValue(evaluationInput(accountId, asOf, connection, true));
}

namespace {

// investmentBalances when the accounts hold most of the investment rows, from one pass over the
// table that reads in full only the rows that can change a holding's value: the others add only
// their cash and count. Nothing when another way of reading is needed (the accounts hold few of
// the rows, an id repeats, or the cash is large enough that the order of adding it matters).
std::optional<QHash<QString, InvestmentService::InvestmentBalance>>
valueOnlyBalances(const std::vector<Account>& accounts, Connection& connection) {
    std::size_t expected = 0;
    for (const Account& account : accounts)
        expected += static_cast<std::size_t>(connection.fetchInt(kAccountTransactionCount, {account.id}).value_or(0));
    if (expected * 2 < static_cast<std::size_t>(connection.fetchInt(kTransactionCount).value_or(0)) ||
        !distinctIds(accounts))
        return std::nullopt;
    PortfolioEngine::EvaluationInput input;
    input.asOfDate = LocalDate::today();
    input.accounts = accounts;
    for (Security& record : readableRecords<Security>(connection.fetchAll(kAllSecurities)))
        input.securities.push_back(std::move(record));
    input.transactions.reserve(expected);
    TextTable securityIds;
    std::vector<__int128> cash(accounts.size());
    std::vector<__int128> cashSizes(accounts.size());
    std::vector<std::int64_t> counts(accounts.size());
    appendAllReplayed(connection, accounts, std::nullopt, input.transactions, securityIds, cash, cashSizes, &counts);
    if (std::any_of(cashSizes.begin(), cashSizes.end(),
                    [](__int128 size) { return size > std::numeric_limits<std::int64_t>::max(); }))
        return std::nullopt;
    // A value needs the newest price of the holdings alone, and holdings come only from the rows read.
    std::vector<QString> pricedIds;
    const std::vector<QString> named = securityIds.texts();
    const QSet<QString> namedSet(named.begin(), named.end());
    for (const Security& security : input.securities)
        if (namedSet.contains(security.id))
            pricedIds.push_back(security.id);
    input.pricesBySecurityId = recentPrices(pricedIds, 1, input.asOfDate, connection);
    const QHash<QString, MoneyAmount> values = PortfolioEngine::marketValuesByAccount(input);
    QHash<QString, InvestmentService::InvestmentBalance> balances;
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (counts[i] > 0)
            balances.insert(accounts[i].id, InvestmentService::InvestmentBalance{
                                                .cash = MoneyAmount::fromRaw(static_cast<std::int64_t>(cash[i])),
                                                .holdings = values.value(accounts[i].id),
                                                .entryCount = counts[i]});
    return balances;
}

} // namespace

QHash<QString, InvestmentService::InvestmentBalance>
InvestmentService::investmentBalances(const std::vector<Account>& accounts, Connection& connection) {
    QHash<QString, InvestmentBalance> balances;
    if (accounts.empty())
        return balances;
    if (std::optional<QHash<QString, InvestmentBalance>> quick = valueOnlyBalances(accounts, connection))
        return *std::move(quick);
    const PortfolioEngine::EvaluationInput input = evaluationInput(accounts, LocalDate::today(), connection, true);
    for (const InvestmentTransaction& t : input.transactions) {
        InvestmentBalance& balance = balances[t.accountId];
        balance.cash += t.cashEffect();
        ++balance.entryCount;
    }
    const QHash<QString, MoneyAmount> values = PortfolioEngine::marketValuesByAccount(input);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        balances[it.key()].holdings = it.value();
    return balances;
}

PortfolioSnapshot InvestmentService::fetchPortfolioSnapshot(const std::optional<QString>& accountId,
                                                            const LocalDate& asOf) {
    return m_writer.read([&](Connection& c) { return buildSnapshot(accountId, asOf, c); });
}

ObservationToken InvestmentService::observePortfolioSnapshot(const std::optional<QString>& accountId, QObject* context,
                                                             std::function<void(const PortfolioSnapshot&)> onValue,
                                                             std::function<void(const QString&)> onError) {
    return m_writer.observe<PortfolioSnapshot>(
        [accountId](Connection& c) { return buildSnapshot(accountId, LocalDate::today(), c); }, context,
        std::move(onValue), std::move(onError));
}

} // namespace ledra
