// The portfolio snapshot and investment cash of InvestmentService: gathering the engine's input
// from the vault inside the caller's transaction.
#include "Services/InvestmentService.h"

#include "Models/Account.h"
#include "Models/RecordSupport.h"
#include "Persistence/ColumnReader.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Services/AccountService.h"
#include "Services/PortfolioEngine.h"

#include <sqlite3.h>

#include <QSet>

#include <algorithm>

namespace ledra {

namespace {

// The columns in the order of InvestmentTransaction::Columns::all.
#define LEDRA_INVESTMENT_COLUMNS                                                                                       \
    "SELECT id, account_id, security_id, date, action, shares, price_per_share, commission, total_amount, "            \
    "cost_basis_method, specific_lot_id, memo, is_espp, espp_plan_id, espp_offering_date, espp_offering_fmv, "         \
    "espp_purchase_fmv, created_at, updated_at FROM investment_transactions "
constexpr const char* kAccountTransactions = LEDRA_INVESTMENT_COLUMNS "WHERE account_id = ?1";
constexpr const char* kAccountTransactionsThrough = LEDRA_INVESTMENT_COLUMNS "WHERE account_id = ?1 AND date <= ?2";
// In the index's order, which is the replay's where the stored text sorts as the values do (the
// replay checks); rows of one day and instant are put in order by id as they are read.
constexpr const char* kAccountTransactionsInOrder =
    LEDRA_INVESTMENT_COLUMNS "WHERE account_id = ?1 ORDER BY date, created_at";
constexpr const char* kAccountTransactionsInOrderThrough =
    LEDRA_INVESTMENT_COLUMNS "WHERE account_id = ?1 AND date <= ?2 ORDER BY date, created_at";
#undef LEDRA_INVESTMENT_COLUMNS
constexpr const char* kAccountTransactionCount = "SELECT COUNT(*) FROM investment_transactions WHERE account_id = ?1";
constexpr const char* kAccountTransactionCountThrough =
    "SELECT COUNT(*) FROM investment_transactions WHERE account_id = ?1 AND date <= ?2";
// Only what the cash depends on, for the account balances, which need it for every account.
constexpr const char* kCashFields =
    "SELECT action, shares, price_per_share, commission, total_amount FROM investment_transactions "
    "WHERE account_id = ?1";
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

// What a row holds, or (`replay`) only what the portfolio engine replays: the memo, the ESPP plan
// and the last-edit instant stay empty, sparing tens of thousands of texts and instants a snapshot
// never shows.
enum class RowFields { all, replay };

InvestmentTransaction readTransaction(const Statement& statement, RowIds& rowIds, RowFields fields = RowFields::all) {
    const ColumnReader in(statement, kTransactionUnreadable);
    TextTable& ids = rowIds.others;
    const bool all = fields == RowFields::all;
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
                                 .memo = all ? in.optionalText(11) : std::nullopt,
                                 .isESPP = in.integer(12) != 0,
                                 .esppPlanId = all ? in.optionalText(13, ids) : std::nullopt,
                                 .esppOfferingDate = in.optionalDate(14),
                                 .esppOfferingFMV = in.optionalMoney(15),
                                 .esppPurchaseFMV = in.optionalMoney(16),
                                 .createdAt = in.timestamp(17),
                                 .updatedAt = all ? in.timestamp(18) : QDateTime()};
}

MoneyAmount cashDelta(std::vector<InvestmentTransaction>::const_iterator first,
                      std::vector<InvestmentTransaction>::const_iterator last) {
    MoneyAmount delta;
    for (; first != last; ++first)
        delta += first->cashEffect();
    return delta;
}

// Appends one account's transactions (through the day, when given) to the list, read straight
// into place.
void appendTransactions(Connection& connection, const QString& accountId, const std::optional<LocalDate>& through,
                        std::vector<InvestmentTransaction>& transactions, RowFields fields) {
    Statement statement = connection.prepare(through ? kAccountTransactionsThrough : kAccountTransactions);
    if (through)
        statement.bindAll({accountId, through->isoString()});
    else
        statement.bindAll({accountId});
    RowIds ids;
    while (statement.step())
        transactions.push_back(readTransaction(statement, ids, fields));
}

// The newest prices of the given securities, one seek on (security_id, date) each instead of
// ranking every stored price.
QHash<QString, std::vector<SecurityPrice>> recentPrices(const std::vector<QString>& securityIds, int limitPerSecurity,
                                                        const LocalDate& asOf, Connection& connection) {
    const std::int64_t limit = std::max(limitPerSecurity, 1);
    QHash<QString, std::vector<SecurityPrice>> prices;
    for (const QString& securityId : securityIds) {
        std::vector<SecurityPrice> newest;
        for (const SqlRow& row : connection.fetchAll(kRecentPrices, {securityId, asOf.isoString(), limit}))
            newest.push_back(SecurityPrice::fromRow(row));
        if (newest.empty())
            continue;
        std::reverse(newest.begin(), newest.end());
        prices.insert(securityId, std::move(newest));
    }
    return prices;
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
            Stream& stream = m_streams.emplace_back(
                Stream{connection.prepare(cutoff ? kAccountTransactionsInOrderThrough : kAccountTransactionsInOrder),
                       &account});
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
        if (t.securityId)
            m_named.insert(*t.securityId);
        return &t;
    }

private:
    // One account's rows, read a group of one replay key at a time so that the group can be put
    // in order by id, as the replay takes it.
    struct Stream {
        Statement statement;
        const Account* account = nullptr;
        RowIds ids{};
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
            rows.push_back(readTransaction(statement, ids, RowFields::replay));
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
        std::vector<QString> pricedIds;
        for (const Security& security : m_input.securities)
            if (security.isWatchlist || m_named.contains(security.id))
                pricedIds.push_back(security.id);
        m_input.pricesBySecurityId = recentPrices(pricedIds, 2, m_input.asOfDate, m_connection);
    }

    Connection& m_connection;
    PortfolioEngine::EvaluationInput& m_input;
    std::optional<LocalDate> m_cutoff;
    std::vector<Stream> m_streams;
    Stream* m_handedOver = nullptr;
    QSet<QString> m_named;
};

} // namespace

InvestmentTransaction InvestmentService::readTransactionRow(const Statement& statement) {
    RowIds ids;
    return readTransaction(statement, ids);
}

std::vector<InvestmentTransaction> InvestmentService::transactionsOf(Connection& connection, const QString& accountId,
                                                                     const std::optional<LocalDate>& through) {
    std::vector<InvestmentTransaction> transactions;
    appendTransactions(connection, accountId, through, transactions, RowFields::all);
    return transactions;
}

MoneyAmount InvestmentService::investmentCashDelta(const QString& accountId, Connection& connection) {
    Statement statement = connection.prepare(kCashFields);
    statement.bindAll({accountId});
    MoneyAmount delta;
    while (statement.step()) {
        const ColumnReader in(statement, kTransactionUnreadable);
        InvestmentTransaction t;
        t.action = in.enumeration(0, &parseInvestmentAction);
        t.shares = ShareQuantity::fromRaw(in.integer(1));
        t.pricePerShare = MoneyAmount::fromRaw(in.integer(2));
        t.commission = MoneyAmount::fromRaw(in.integer(3));
        t.totalAmount = MoneyAmount::fromRaw(in.integer(4));
        delta += t.cashEffect();
    }
    return delta;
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
    for (const SqlRow& row : connection.fetchAll(kAllSecurities))
        input.securities.push_back(Security::fromRow(row));

    // Counted first so that the one list is allocated once: tens of thousands of rows otherwise
    // grow it through several copies into fresh memory.
    std::size_t expected = 0;
    for (const Account& account : input.accounts)
        expected += static_cast<std::size_t>(
            (cutoff ? connection.fetchInt(kAccountTransactionCountThrough, {account.id, cutoff->isoString()})
                    : connection.fetchInt(kAccountTransactionCount, {account.id}))
                .value_or(0));
    input.transactions.reserve(expected);
    for (const Account& account : input.accounts) {
        const std::size_t first = input.transactions.size();
        appendTransactions(connection, account.id, cutoff, input.transactions, RowFields::replay);
        if (!valueOnly) {
            const std::int64_t register_ =
                (cutoff ? connection.fetchInt(kRegisterCashThrough, {account.id, cutoff->isoString()})
                        : connection.fetchInt(kRegisterCash, {account.id}))
                    .value_or(0);
            const auto begin = input.transactions.cbegin();
            MoneyAmount cash = MoneyAmount::fromRaw(register_) +
                               cashDelta(begin + static_cast<std::ptrdiff_t>(first), input.transactions.cend());
            if (!cutoff || account.openingDate <= *cutoff)
                cash += account.openingBalance;
            input.cashBalancesByAccountId.insert(account.id, cash);
        }
    }
    // Prices show only for the holdings and the watchlist, so only those securities are looked up;
    // a value needs the newest price of the holdings alone.
    QSet<QString> priced;
    if (!valueOnly)
        for (const Security& security : input.securities)
            if (security.isWatchlist)
                priced.insert(security.id);
    for (const InvestmentTransaction& t : input.transactions)
        if (t.securityId)
            priced.insert(*t.securityId);
    std::vector<QString> pricedIds;
    for (const Security& security : input.securities)
        if (priced.contains(security.id))
            pricedIds.push_back(security.id);
    input.pricesBySecurityId = recentPrices(pricedIds, valueOnly ? 1 : 2, asOf, connection);
    return input;
}

PortfolioSnapshot InvestmentService::buildSnapshot(const std::optional<QString>& accountId, const LocalDate& asOf,
                                                   Connection& connection) {
    // Replayed as the rows are read when their stored order is the replay's, as it is unless
    // dates or instants were stored in an unusual form; otherwise from the whole list.
    {
        PortfolioEngine::EvaluationInput input;
        input.asOfDate = asOf;
        input.accounts = snapshotAccounts(accountId, connection);
        for (const SqlRow& row : connection.fetchAll(kAllSecurities))
            input.securities.push_back(Security::fromRow(row));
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

QHash<QString, InvestmentService::InvestmentBalance>
InvestmentService::investmentBalances(const std::vector<Account>& accounts, Connection& connection) {
    QHash<QString, InvestmentBalance> balances;
    if (accounts.empty())
        return balances;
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
