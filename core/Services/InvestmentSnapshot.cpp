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

// The account, security and plan ids repeat down the rows, so they come from the shared table.
InvestmentTransaction readTransaction(const Statement& statement, TextTable& ids) {
    const ColumnReader in(statement, kTransactionUnreadable);
    return InvestmentTransaction{.id = in.text(0),
                                 .accountId = in.text(1, ids),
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
                        std::vector<InvestmentTransaction>& transactions) {
    Statement statement = connection.prepare(through ? kAccountTransactionsThrough : kAccountTransactions);
    if (through)
        statement.bindAll({accountId, through->isoString()});
    else
        statement.bindAll({accountId});
    TextTable ids;
    while (statement.step())
        transactions.push_back(readTransaction(statement, ids));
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

} // namespace

InvestmentTransaction InvestmentService::readTransactionRow(const Statement& statement) {
    TextTable ids;
    return readTransaction(statement, ids);
}

std::vector<InvestmentTransaction> InvestmentService::transactionsOf(Connection& connection, const QString& accountId,
                                                                     const std::optional<LocalDate>& through) {
    std::vector<InvestmentTransaction> transactions;
    appendTransactions(connection, accountId, through, transactions);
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

PortfolioEngine::EvaluationInput InvestmentService::evaluationInput(const std::optional<QString>& accountId,
                                                                    const LocalDate& asOf, Connection& connection,
                                                                    bool valueOnly) {
    std::vector<Account> accounts;
    for (Account& account : AccountService::fetchAccounts(connection, true)) {
        const bool kept = accountId ? account.id == *accountId
                                    : group(account.type) == AccountGroup::investments && !account.isClosed;
        if (kept)
            accounts.push_back(std::move(account));
    }
    return evaluationInput(std::move(accounts), asOf, connection, valueOnly);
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
        appendTransactions(connection, account.id, cutoff, input.transactions);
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
