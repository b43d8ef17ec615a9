#include "Services/Ledger/AccountService.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/ColumnReader.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Services/Investments/InvestmentService.h"

#include <sqlite3.h>

#include <QHash>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace ledra {

namespace {

constexpr const char* kOpenAccounts =
    "SELECT * FROM accounts WHERE is_closed = 0 ORDER BY sort_order ASC, name ASC, id ASC";
constexpr const char* kAllAccounts = "SELECT * FROM accounts ORDER BY sort_order ASC, name ASC, id ASC";

constexpr const char* kAccountById = "SELECT * FROM accounts WHERE id = ?1";
constexpr const char* kLargestSortOrder = "SELECT COALESCE(MAX(sort_order), -10) FROM accounts";
constexpr const char* kInsertAccount =
    "INSERT INTO accounts (id, name, type, currency_code, institution_name, account_number_last4, opening_balance, "
    "opening_date, credit_limit, interest_rate, is_favorite, is_closed, notes, sort_order, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";
constexpr const char* kUpdateAccount =
    "UPDATE accounts SET name = ?2, type = ?3, currency_code = ?4, institution_name = ?5, account_number_last4 = ?6, "
    "opening_balance = ?7, opening_date = ?8, credit_limit = ?9, interest_rate = ?10, is_favorite = ?11, "
    "is_closed = ?12, notes = ?13, sort_order = ?14, created_at = ?15, updated_at = ?16 WHERE id = ?1";
constexpr const char* kUpdateLoanRate =
    "UPDATE loan_terms SET annual_interest_rate = ?, updated_at = ? WHERE account_id = ?";
constexpr const char* kTransferCounterparts =
    "SELECT transfer_transaction_id FROM transactions WHERE account_id = ? AND transfer_transaction_id IS NOT NULL";
constexpr const char* kUnlinkTransfer =
    "UPDATE transactions SET transfer_account_id = NULL, transfer_transaction_id = NULL WHERE id = ?";
// Legs elsewhere that name the account without being named back (a pair broken by an earlier
// failure or an import) would otherwise keep pointing at a line that is about to disappear.
constexpr const char* kUnlinkLegsIntoAccount =
    "UPDATE transactions SET transfer_account_id = NULL, transfer_transaction_id = NULL "
    "WHERE transfer_account_id = ?1 AND account_id != ?1";
constexpr const char* kDeleteAccount = "DELETE FROM accounts WHERE id = ?";

// A line whose amount is not an integer (text or a REAL crafted into the column) is not money: it is
// left out of the balances, as the register leaves out every line it cannot read, rather than
// failing every balance of the account; the vault check reports the line.
//
// The balances come from each status's count and sum: idx_transactions_account_status_amount holds
// an account's lines in (status, amount) order, so one pass over it adds up every status with a
// count and a sum per line, which costs a quarter of testing every line against each balance's
// condition. The flags, worked out once per status with the very conditions kBalanceTotals tests,
// say which balances a status's lines count in.
#define LEDRA_STATUS_FLAGS                                                                                             \
    "status, (status != 'void') IS 1, (status IN ('cleared', 'reconciled')) IS 1, (status = 'reconciled') IS 1, "     \
    "COUNT(*), SUM(amount) "
constexpr const char* kStatusTotals =
    "SELECT " LEDRA_STATUS_FLAGS "FROM transactions WHERE account_id = ?1 GROUP BY status";
// The same of every account at once, for the list of all summaries. A text id alone names an account
// (the balances of one account read the lines whose id equals that text).
constexpr const char* kStatusTotalsByAccount =
    "SELECT account_id, typeof(account_id) = 'text', " LEDRA_STATUS_FLAGS
    "FROM transactions GROUP BY account_id, status";
#undef LEDRA_STATUS_FLAGS
// A status whose sum is no integer holds an amount that is not money: its integer amounts alone count.
constexpr const char* kIntegerSumOfStatus =
    "SELECT SUM(amount) FROM transactions WHERE account_id = ?1 AND status IS ?2 AND typeof(amount) = 'integer'";
// The balances summed line by line in the index's order, as they were before the sums by status:
// when a status's sum or a balance is out of range, the vault gets exactly the answer it always had
// (mostly the overflow error). When all of them fit, the balances are exact, even where a running
// sum of the lines in that order would have passed out of range on the way.
constexpr const char* kBalanceTotals =
    "SELECT\n"
    "    COUNT(*) AS tx_count,\n"
    "    COALESCE(SUM(CASE WHEN status != 'void' AND typeof(amount) = 'integer' THEN amount ELSE 0 END), 0)"
    "        AS total_delta,\n"
    "    COALESCE(SUM(CASE WHEN status IN ('cleared', 'reconciled') AND typeof(amount) = 'integer' THEN amount"
    "        ELSE 0 END), 0) AS cleared_delta,\n"
    "    COALESCE(SUM(CASE WHEN status = 'reconciled' AND typeof(amount) = 'integer' THEN amount ELSE 0 END), 0)"
    "        AS reconciled_delta\n"
    "FROM transactions\n"
    "WHERE account_id = ?";
constexpr const char* kBalanceTotalsByAccount =
    "SELECT\n"
    "    account_id,\n"
    "    COUNT(*) AS tx_count,\n"
    "    COALESCE(SUM(CASE WHEN status != 'void' AND typeof(amount) = 'integer' THEN amount ELSE 0 END), 0)"
    "        AS total_delta,\n"
    "    COALESCE(SUM(CASE WHEN status IN ('cleared', 'reconciled') AND typeof(amount) = 'integer' THEN amount"
    "        ELSE 0 END), 0) AS cleared_delta,\n"
    "    COALESCE(SUM(CASE WHEN status = 'reconciled' AND typeof(amount) = 'integer' THEN amount ELSE 0 END), 0)"
    "        AS reconciled_delta\n"
    "FROM transactions\n"
    "GROUP BY account_id";

constexpr const char* kBalanceOverflow = "The account's balance is too large to calculate with.";
constexpr const char* kUnreadableAccount = "A stored account could not be read.";

// The row's values in column order, for the numbered parameters of the insert and update.
// The record layer stores whatever number it is given; a rate that is not a number would be read
// back as an unreadable row, so it is kept as no rate at all.
std::optional<double> cleanRate(std::optional<double> rate) {
    if (!rate || !std::isfinite(*rate))
        return std::nullopt;
    return *rate < 0 ? 0.0 : *rate;
}

void cleanTexts(Account& account) {
    account.institutionName = nilIfBlank(account.institutionName);
    account.accountNumberLast4 = nilIfBlank(account.accountNumberLast4);
    account.notes = nilIfBlank(account.notes);
    account.interestRate = cleanRate(account.interestRate);
}

// Sort orders are expected to stay small; one crafted near the top of the range places the new
// account last rather than wrapping to the front.
std::int64_t sortOrderAfter(std::int64_t largest) {
    std::int64_t next = 0;
    if (__builtin_add_overflow(largest, 10, &next))
        return std::numeric_limits<std::int64_t>::max();
    return next;
}

void updateRow(const Account& account, Connection& connection) {
    connection.execute(kUpdateAccount, columnValues(account));
    if (connection.changes() == 0)
        throw DatabaseError(SQLITE_NOTFOUND, QStringLiteral("The account to update is not in the vault."));
}

// An account's register totals: its number of lines and the sums of the three balances.
struct RegisterTotals {
    std::int64_t count = 0;
    MoneyAmount total{};
    MoneyAmount cleared{};
    MoneyAmount reconciled{};
};

bool isSumOverflow(const DatabaseError& error) { return error.description() == QLatin1String("integer overflow"); }

// SQLite's SUM() refuses to wrap: it fails the statement with this message when the 64-bit total
// overflows. That is a range fault of the data, not a broken database.
template <typename F> auto summed(F&& query) {
    try {
        return query();
    } catch (const DatabaseError& error) {
        if (isSumOverflow(error))
            throw std::overflow_error(kBalanceOverflow);
        throw;
    }
}

// A NULL or a missing row counts as zero. Anything but an integer means a stored amount is not
// money (a REAL or text crafted into the column), which must not pass as a zero balance.
MoneyAmount delta(const std::optional<SqlRow>& row, QStringView column) {
    if (!row || isNull(row->value(column)))
        return MoneyAmount::zero();
    if (const auto raw = row->integer(column))
        return MoneyAmount::fromRaw(*raw);
    throw DatabaseError(SQLITE_MISMATCH, QStringLiteral("A stored transaction could not be read."));
}

RegisterTotals totalsOf(const SqlRow& row) {
    const std::optional<SqlRow> totals(row);
    return RegisterTotals{.count = row.integer(u"tx_count").value_or(0),
                          .total = delta(totals, u"total_delta"),
                          .cleared = delta(totals, u"cleared_delta"),
                          .reconciled = delta(totals, u"reconciled_delta")};
}

// Adds up the rows of kStatusTotals (or of kStatusTotalsByAccount from column `first` on) into
// each account's totals. The sums are added exactly and must fit a balance.
class StatusSums {
public:
    // Adds the current row, of the account with that id.
    void add(Connection& connection, const Statement& row, int first, const QString& accountId) {
        const std::int64_t count = row.columnInt64(first + 4);
        __int128 sum = 0;
        if (const Statement::IntegerColumn column = row.columnInteger(first + 5); column.type == SQLITE_INTEGER) {
            sum = column.value;
        } else if (column.type != SQLITE_NULL) {
            const std::optional<std::int64_t> integers =
                connection.fetchInt(kIntegerSumOfStatus, {accountId, row.column(first)});
            sum = integers.value_or(0);
        }
        Sums& sums = m_sums[accountId];
        sums.count += count;
        if (row.columnInt64(first + 1) != 0)
            sums.total += sum;
        if (row.columnInt64(first + 2) != 0)
            sums.cleared += sum;
        if (row.columnInt64(first + 3) != 0)
            sums.reconciled += sum;
    }

    // Every account's totals by id, or none when one does not fit.
    [[nodiscard]] std::optional<QHash<QString, RegisterTotals>> totals() const {
        QHash<QString, RegisterTotals> totals;
        for (auto it = m_sums.cbegin(); it != m_sums.cend(); ++it) {
            const Sums& sums = it.value();
            if (!fits(sums.total) || !fits(sums.cleared) || !fits(sums.reconciled))
                return std::nullopt;
            const auto money = [](__int128 sum) { return MoneyAmount::fromRaw(static_cast<std::int64_t>(sum)); };
            totals.insert(it.key(), RegisterTotals{.count = sums.count,
                                                   .total = money(sums.total),
                                                   .cleared = money(sums.cleared),
                                                   .reconciled = money(sums.reconciled)});
        }
        return totals;
    }

private:
    // A handful of statuses at 64 bits each cannot overflow 128.
    struct Sums {
        std::int64_t count = 0;
        __int128 total = 0;
        __int128 cleared = 0;
        __int128 reconciled = 0;
    };
    static bool fits(__int128 sum) {
        return sum >= std::numeric_limits<std::int64_t>::min() && sum <= std::numeric_limits<std::int64_t>::max();
    }
    QHash<QString, Sums> m_sums;
};

// The totals by status, or none when a sum overflowed on the way: those vaults are summed line by
// line as before, so that they keep the answer they always had.
template <typename F> std::optional<QHash<QString, RegisterTotals>> byStatus(F&& addRows) {
    try {
        StatusSums sums;
        addRows(sums);
        return sums.totals();
    } catch (const DatabaseError& error) {
        if (isSumOverflow(error))
            return std::nullopt;
        throw;
    }
}

// The account's totals; an account without lines has all zero.
RegisterTotals fetchBalanceTotals(const QString& accountId, Connection& connection) {
    const std::optional<QHash<QString, RegisterTotals>> totals = byStatus([&](StatusSums& sums) {
        Statement statement = connection.prepare(kStatusTotals);
        statement.bindAll({accountId});
        while (statement.step())
            sums.add(connection, statement, 0, accountId);
    });
    if (totals)
        return totals->value(accountId);
    return totalsOf(summed([&] { return connection.fetchOne(kBalanceTotals, {accountId}); }).value_or(SqlRow{}));
}

// Every account's totals, by account id; an account without lines has no entry.
QHash<QString, RegisterTotals> fetchAllBalanceTotals(Connection& connection) {
    std::optional<QHash<QString, RegisterTotals>> totals = byStatus([&](StatusSums& sums) {
        Statement statement = connection.prepare(kStatusTotalsByAccount);
        TextTable ids;
        while (statement.step())
            if (statement.columnInt64(1) != 0)
                sums.add(connection, statement, 2, ids.text(*statement.columnUtf8(0)));
    });
    if (totals)
        return *std::move(totals);
    QHash<QString, RegisterTotals> lineByLine;
    for (const SqlRow& row : summed([&] { return connection.fetchAll(kBalanceTotalsByAccount); }))
        if (const std::optional<QString> id = row.text(u"account_id"))
            lineByLine.insert(*id, totalsOf(row));
    return lineByLine;
}

} // namespace

AccountService::AccountService(DbWriter& writer) : m_writer(writer) {}

std::vector<Account> AccountService::fetchAllAccounts(bool includeClosed) {
    return m_writer.read([&](Connection& connection) { return fetchAccounts(connection, includeClosed); });
}

std::optional<Account> AccountService::fetchAccount(const QString& id) {
    return m_writer.read([&](Connection& connection) { return fetchAccount(id, connection); });
}

std::optional<Account> AccountService::fetchAccount(const QString& id, Connection& connection) {
    if (const std::optional<SqlRow> row = connection.fetchOne(kAccountById, {id}))
        return Account::fromRow(*row);
    return std::nullopt;
}

Account AccountService::createAccount(const QString& name, AccountType type, const QString& currencyCode,
                                      const std::optional<QString>& institutionName,
                                      const std::optional<QString>& accountNumberLast4, MoneyAmount openingBalance,
                                      const LocalDate& openingDate, const std::optional<MoneyAmount>& creditLimit,
                                      std::optional<double> interestRate, bool isFavorite,
                                      const std::optional<QString>& notes) {
    if (name.trimmed().isEmpty())
        throw LedraError::invalidAccountName();
    return m_writer.write([&](Connection& connection) {
        return createAccount(connection, name, type, currencyCode, institutionName, accountNumberLast4, openingBalance,
                             openingDate, creditLimit, interestRate, isFavorite, notes);
    });
}

Account AccountService::createAccount(Connection& connection, const QString& name, AccountType type,
                                      const QString& currencyCode, const std::optional<QString>& institutionName,
                                      const std::optional<QString>& accountNumberLast4, MoneyAmount openingBalance,
                                      const LocalDate& openingDate, const std::optional<MoneyAmount>& creditLimit,
                                      std::optional<double> interestRate, bool isFavorite,
                                      const std::optional<QString>& notes) {
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty())
        throw LedraError::invalidAccountName();
    const std::optional<std::int64_t> largest = connection.fetchInt(kLargestSortOrder);
    if (!largest)
        throw DatabaseError(SQLITE_MISMATCH, QString::fromLatin1(kUnreadableAccount));
    const QDateTime now = currentTimestamp();
    Account account{
        .id = newRecordId(),
        .name = trimmedName,
        .type = type,
        .currencyCode = currencyCode,
        .institutionName = institutionName,
        .accountNumberLast4 = accountNumberLast4,
        .openingBalance = openingBalance,
        .openingDate = openingDate,
        .creditLimit = creditLimit,
        .interestRate = interestRate,
        .isFavorite = isFavorite,
        .isClosed = false,
        .notes = notes,
        .sortOrder = sortOrderAfter(*largest),
        .createdAt = now,
        .updatedAt = now,
    };
    cleanTexts(account);
    connection.execute(kInsertAccount, columnValues(account));
    return account;
}

Account AccountService::updateAccount(const Account& account) {
    const QString trimmedName = account.name.trimmed();
    if (trimmedName.isEmpty())
        throw LedraError::invalidAccountName();
    return m_writer.write([&](Connection& connection) {
        Account stored = account;
        stored.name = trimmedName;
        cleanTexts(stored);
        stored.updatedAt = currentTimestamp();
        stored.createdAt = creationTimeToStore(connection, stored);
        updateRow(stored, connection);
        // A loan account's terms keep the account's rate; without a rate they stay as they are.
        if (stored.interestRate)
            connection.execute(kUpdateLoanRate, {*stored.interestRate, formatTimestamp(stored.updatedAt), stored.id});
        return stored;
    });
}

void AccountService::setClosed(const QString& accountId, bool isClosed) {
    m_writer.write([&](Connection& connection) {
        std::optional<Account> account = fetchAccount(accountId, connection);
        if (!account)
            throw LedraError::accountNotFound(accountId);
        account->isClosed = isClosed;
        account->updatedAt = currentTimestamp();
        updateRow(*account, connection);
    });
}

void AccountService::setFavorite(const QString& accountId, bool isFavorite) {
    m_writer.write([&](Connection& connection) {
        std::optional<Account> account = fetchAccount(accountId, connection);
        if (!account)
            throw LedraError::accountNotFound(accountId);
        account->isFavorite = isFavorite;
        account->updatedAt = currentTimestamp();
        updateRow(*account, connection);
    });
}

void AccountService::deleteAccount(const QString& accountId) {
    m_writer.write([&](Connection& connection) {
        // transfer_transaction_id has no foreign key, so the schema would leave the other legs
        // pointing at lines that no longer exist.
        for (const SqlRow& row : connection.fetchAll(kTransferCounterparts, {accountId}))
            connection.execute(kUnlinkTransfer, {row.value(u"transfer_transaction_id")});
        connection.execute(kUnlinkLegsIntoAccount, {accountId});
        connection.execute(kDeleteAccount, {accountId});
    });
}

std::vector<AccountSummary> AccountService::fetchAccountSummaries(bool includeClosed) {
    return m_writer.read([&](Connection& connection) { return fetchSummaries(connection, includeClosed); });
}

AccountSummary AccountService::fetchSummary(const QString& accountId) {
    return m_writer.read([&](Connection& connection) {
        const std::optional<Account> account = fetchAccount(accountId, connection);
        if (!account)
            throw LedraError::accountNotFound(accountId);
        return computeSummary(*account, connection);
    });
}

ObservationToken
AccountService::observeAccountSummaries(bool includeClosed, QObject* context,
                                        std::function<void(const std::vector<AccountSummary>&)> onValue,
                                        std::function<void(const QString&)> onError) {
    return m_writer.observe<std::vector<AccountSummary>>(
        [includeClosed](Connection& connection) { return fetchSummaries(connection, includeClosed); }, context,
        std::move(onValue), std::move(onError));
}

std::vector<Account> AccountService::fetchAccounts(Connection& connection, bool includeClosed) {
    std::vector<Account> accounts;
    // An account that cannot be decoded (an unknown type) is left out rather than hiding every other.
    for (const SqlRow& row : connection.fetchAll(includeClosed ? kAllAccounts : kOpenAccounts))
        if (std::optional<Account> account = readableOrNone([&] { return Account::fromRow(row); }))
            accounts.push_back(*std::move(account));
    return accounts;
}

namespace {

// The register's balances of the account from its totals, before any investment history.
AccountSummary registerSummary(const Account& account, const RegisterTotals& totals) {
    return AccountSummary{
        .account = account,
        .currentBalance = account.openingBalance + totals.total,
        .clearedBalance = account.openingBalance + totals.cleared,
        .reconciledBalance = account.openingBalance + totals.reconciled,
        .transactionCount = totals.count,
    };
}

void addInvestments(AccountSummary& summary, const QHash<QString, InvestmentService::InvestmentBalance>& balances) {
    const auto found = balances.constFind(summary.account.id);
    if (found == balances.constEnd() || found->entryCount < 1)
        return;
    const MoneyAmount extra = found->holdings + found->cash;
    summary.currentBalance += extra;
    summary.clearedBalance += extra;
    summary.reconciledBalance += extra;
    summary.transactionCount += found->entryCount;
}

} // namespace

AccountSummary AccountService::computeSummary(const Account& account, Connection& connection) {
    AccountSummary summary = registerSummary(account, fetchBalanceTotals(account.id, connection));
    if (group(account.type) == AccountGroup::investments)
        addInvestments(summary, InvestmentService::investmentBalances({account}, connection));
    return summary;
}

std::vector<AccountSummary> AccountService::fetchSummaries(Connection& connection, bool includeClosed) {
    const QHash<QString, RegisterTotals> totals = fetchAllBalanceTotals(connection);
    std::vector<AccountSummary> summaries;
    std::vector<Account> invested;
    for (const Account& account : fetchAccounts(connection, includeClosed)) {
        summaries.push_back(registerSummary(account, totals.value(account.id)));
        if (group(account.type) == AccountGroup::investments)
            invested.push_back(account);
    }
    // Every investment account is valued from one read of the securities and their prices.
    const QHash<QString, InvestmentService::InvestmentBalance> balances =
        InvestmentService::investmentBalances(invested, connection);
    for (AccountSummary& summary : summaries)
        addInvestments(summary, balances);
    return summaries;
}

} // namespace ledra
