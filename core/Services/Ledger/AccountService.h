#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/ObservationToken.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ledra {

class Connection;
class DbWriter;

// The accounts of one vault and the one definition of their balances: current (every line but
// void ones), cleared (cleared and reconciled lines) and reconciled, each starting from the
// opening balance; an investment-type account with investment history adds its investment cash
// and the market value of its holdings today to all three. Balances are checked sums: a vault
// whose amounts cannot be added up gives std::overflow_error, never a wrapped figure.
//
// Each operation is one read or one write of the writer. A rate that is not a finite number is
// stored as no rate; a negative one as 0.
class AccountService {
public:
    explicit AccountService(DbWriter& writer);

    // Ordered by sort order, then name (byte-wise), then id; closed accounts only when asked.
    [[nodiscard]] std::vector<Account> fetchAllAccounts(bool includeClosed);
    [[nodiscard]] std::optional<Account> fetchAccount(const QString& id);
    // The account with that id, closed or not, inside the caller's read or write.
    [[nodiscard]] static std::optional<Account> fetchAccount(const QString& id, Connection& connection);

    // The name is trimmed (blank: LedraError::invalidAccountName, nothing written) and the optional
    // texts stored trimmed or as none. The account goes 10 past the largest sort order in use, closed
    // accounts included (0 for the first). The opening balance stays in the account row; no
    // transaction is booked for it. An unknown currency fails on the database's foreign key.
    [[nodiscard]] Account createAccount(const QString& name, AccountType type, const QString& currencyCode,
                                        const std::optional<QString>& institutionName,
                                        const std::optional<QString>& accountNumberLast4, MoneyAmount openingBalance,
                                        const LocalDate& openingDate, const std::optional<MoneyAmount>& creditLimit,
                                        std::optional<double> interestRate, bool isFavorite,
                                        const std::optional<QString>& notes);
    // The same inside the caller's write, so that an account can be created together with what
    // refers to it.
    [[nodiscard]] static Account
    createAccount(Connection& connection, const QString& name, AccountType type, const QString& currencyCode,
                  const std::optional<QString>& institutionName, const std::optional<QString>& accountNumberLast4,
                  MoneyAmount openingBalance, const LocalDate& openingDate,
                  const std::optional<MoneyAmount>& creditLimit, std::optional<double> interestRate, bool isFavorite,
                  const std::optional<QString>& notes);
    // Stores every field as passed after the same clean-up as createAccount, with updatedAt now
    // (and, when unset, the stored creation time).
    // A loan account's terms take over the account's rate when it has one. An id that is not
    // stored fails with a DatabaseError.
    [[nodiscard]] Account updateAccount(const Account& account);
    // LedraError::accountNotFound for an unknown id. Closing changes no transaction or balance.
    void setClosed(const QString& accountId, bool isClosed);
    void setFavorite(const QString& accountId, bool isFavorite);
    // Unlinks every transfer leg in another account that names this account or one of its lines
    // (the legs stay in their accounts with their amounts), then deletes the account and, through
    // the schema's keys, everything it owns. An unknown id deletes nothing.
    void deleteAccount(const QString& accountId);

    [[nodiscard]] std::vector<AccountSummary> fetchAccountSummaries(bool includeClosed);
    // LedraError::accountNotFound for an unknown id.
    [[nodiscard]] AccountSummary fetchSummary(const QString& accountId);
    // The list of fetchSummaries, delivered on `context`'s thread now and again after each commit
    // that changes a table the computation read. Stops when the token goes.
    [[nodiscard]] ObservationToken
    observeAccountSummaries(bool includeClosed, QObject* context,
                            std::function<void(const std::vector<AccountSummary>&)> onValue,
                            std::function<void(const QString&)> onError);

    // The query behind fetchAllAccounts, inside the caller's transaction.
    [[nodiscard]] static std::vector<Account> fetchAccounts(Connection& connection, bool includeClosed);
    // The balances of `account` as the connection sees them.
    [[nodiscard]] static AccountSummary computeSummary(const Account& account, Connection& connection);
    // The accounts of fetchAccounts, each with its summary, in the same order.
    [[nodiscard]] static std::vector<AccountSummary> fetchSummaries(Connection& connection, bool includeClosed);

private:
    DbWriter& m_writer;
};

} // namespace ledra
