// The portfolio snapshot and investment cash of InvestmentService: gathering the engine's input
// from the vault inside the caller's transaction.
#include "Services/InvestmentService.h"

#include "Models/Account.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/AccountService.h"
#include "Services/PortfolioEngine.h"

#include <algorithm>

namespace ledra {

namespace {

constexpr const char* kAccountTransactions = "SELECT * FROM investment_transactions WHERE account_id = ?1";
constexpr const char* kAccountTransactionsThrough =
    "SELECT * FROM investment_transactions WHERE account_id = ?1 AND date <= ?2";
constexpr const char* kAllSecurities = "SELECT * FROM securities ORDER BY symbol ASC, id ASC";
constexpr const char* kRecentPrices =
    "SELECT * FROM security_prices WHERE security_id = ?1 AND date <= ?2 ORDER BY date DESC LIMIT ?3";
constexpr const char* kRegisterCash =
    "SELECT COALESCE(SUM(CASE WHEN status != 'void' THEN amount ELSE 0 END), 0) FROM transactions "
    "WHERE account_id = ?1";
constexpr const char* kRegisterCashThrough =
    "SELECT COALESCE(SUM(CASE WHEN status != 'void' THEN amount ELSE 0 END), 0) FROM transactions "
    "WHERE account_id = ?1 AND date <= ?2";

bool isInvestmentType(AccountType type) {
    return type == AccountType::investment || type == AccountType::retirement || type == AccountType::education;
}

// A snapshot for a past day sees only what was dated by then; one for today (or later) sees every
// date, as the account balances do.
std::optional<LocalDate> cutoffFor(const LocalDate& asOf) {
    if (asOf < LocalDate::today())
        return asOf;
    return std::nullopt;
}

std::vector<InvestmentTransaction> accountTransactions(const QString& accountId, const std::optional<LocalDate>& cutoff,
                                                       Connection& connection) {
    std::vector<InvestmentTransaction> transactions;
    const auto rows = cutoff ? connection.fetchAll(kAccountTransactionsThrough, {accountId, cutoff->isoString()})
                             : connection.fetchAll(kAccountTransactions, {accountId});
    transactions.reserve(rows.size());
    for (const SqlRow& row : rows)
        transactions.push_back(InvestmentTransaction::fromRow(row));
    return transactions;
}

MoneyAmount cashDelta(const std::vector<InvestmentTransaction>& transactions) {
    MoneyAmount delta;
    for (const InvestmentTransaction& t : transactions)
        delta += t.cashEffect();
    return delta;
}

} // namespace

MoneyAmount InvestmentService::investmentCashDelta(const QString& accountId, Connection& connection) {
    return cashDelta(accountTransactions(accountId, std::nullopt, connection));
}

QHash<QString, std::vector<SecurityPrice>>
InvestmentService::fetchRecentPricesBySecurity(int limitPerSecurity, const LocalDate& asOf, Connection& connection) {
    const std::int64_t limit = std::max(limitPerSecurity, 1);
    QHash<QString, std::vector<SecurityPrice>> prices;
    // One seek on (security_id, date) per security instead of ranking every stored price.
    for (const SqlRow& security : connection.fetchAll("SELECT id FROM securities")) {
        const QString securityId = security.text(u"id").value_or(QString());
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

PortfolioSnapshot InvestmentService::buildSnapshot(const std::optional<QString>& accountId, const LocalDate& asOf,
                                                   Connection& connection) {
    const std::optional<LocalDate> cutoff = cutoffFor(asOf);
    PortfolioEngine::EvaluationInput input;
    input.asOfDate = asOf;
    for (Account& account : AccountService::fetchAccounts(connection, true)) {
        const bool kept = accountId ? account.id == *accountId : isInvestmentType(account.type) && !account.isClosed;
        if (kept)
            input.accounts.push_back(std::move(account));
    }
    for (const SqlRow& row : connection.fetchAll(kAllSecurities))
        input.securities.push_back(Security::fromRow(row));
    input.pricesBySecurityId = fetchRecentPricesBySecurity(2, asOf, connection);

    for (const Account& account : input.accounts) {
        std::vector<InvestmentTransaction> transactions = accountTransactions(account.id, cutoff, connection);
        const std::int64_t register_ =
            (cutoff ? connection.fetchInt(kRegisterCashThrough, {account.id, cutoff->isoString()})
                    : connection.fetchInt(kRegisterCash, {account.id}))
                .value_or(0);
        MoneyAmount cash = MoneyAmount::fromRaw(register_) + cashDelta(transactions);
        if (!cutoff || account.openingDate <= *cutoff)
            cash += account.openingBalance;
        input.cashBalancesByAccountId.insert(account.id, cash);
        input.transactions.insert(input.transactions.end(), std::make_move_iterator(transactions.begin()),
                                  std::make_move_iterator(transactions.end()));
    }
    return PortfolioEngine::evaluate(input);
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
