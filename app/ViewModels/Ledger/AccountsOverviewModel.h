#pragma once

#include "Models/Ledger/AccountGroup.h"
#include "Models/Ledger/AccountSummary.h"

#include <QAbstractItemModel>
#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// Every account of AppState's live summaries, as a tree of one section per account group that has
// accounts (in group order, empty groups left out) with the accounts beneath in the summaries'
// order; and the overview's actions, which only set AppState members, apart from closing and
// reopening. A section's total adds the raw balances of its rows and shows them as US dollars,
// without currency conversion; each row shows its own currency.
class AccountsOverviewModel : public QAbstractItemModel {
    Q_OBJECT
    Q_PROPERTY(bool includeClosedAccounts READ includeClosedAccounts NOTIFY includeClosedAccountsChanged)

public:
    enum class Column { name, badges, details, rate, balance, reconciled, actions, ColumnCount };
    enum Role {
        // The account id of an account row; invalid for a section.
        AccountIdRole = Qt::UserRole + 1,
        // The unformatted current balance (MoneyAmount::rawValue) of a row, or a section's total.
        RawBalanceRole,
        IsClosedRole,
    };

    struct Section {
        ledra::AccountGroup group = ledra::AccountGroup::banking;
        std::vector<ledra::AccountSummary> items{};

        bool operator==(const Section&) const = default;
    };

    AccountsOverviewModel(AppState& state, ledra::LedraVault& vault, QObject* parent = nullptr);

    [[nodiscard]] static std::vector<Section> grouped(const std::vector<ledra::AccountSummary>& summaries);
    // "Checking  • Harbor Bank  •••• 4821": the kind, then the institution and the last digits when set.
    [[nodiscard]] static QString detailsText(const ledra::Account& account);
    // "• 4.50% APY" for a type with a rate field and a stored rate; none otherwise.
    [[nodiscard]] static std::optional<QString> interestText(const ledra::Account& account);
    // "Closed", the favourite star, or both, in that order.
    [[nodiscard]] static QString badgesText(const ledra::Account& account);

    [[nodiscard]] const std::vector<Section>& sections() const { return m_sections; }
    // Every listed account's balance added up, as the sections' totals are (a dash when it cannot
    // be added up); liabilities count by their negative balances.
    [[nodiscard]] const QString& netWorthText() const { return m_netWorthText; }
    [[nodiscard]] bool includeClosedAccounts() const;
    [[nodiscard]] std::optional<ledra::AccountSummary> summaryAt(const QModelIndex& index) const;

    // The row actions, by account id.
    void openRegister(const QString& accountId);
    // Selects the account first: the wizard opens for the selected account.
    void reconcile(const QString& accountId);
    void editAccount(const QString& accountId);
    // Closes an open account or reopens a closed one; a failure is said in the "Notice" alert.
    void toggleClosed(const QString& accountId);
    void newAccount();
    // Inverts AppState's includeClosedAccounts and restarts its observations so that the list
    // follows.
    void toggleShowClosed();

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void includeClosedAccountsChanged();

private:
    // Internal id of a section's index; an account row's internal id is its section's row.
    static constexpr quintptr kSectionId = ~quintptr(0);

    void rebuild();
    [[nodiscard]] std::optional<ledra::AccountSummary> summaryWithId(const QString& accountId) const;
    [[nodiscard]] QVariant sectionData(int section, Column column, int role) const;
    [[nodiscard]] QVariant accountData(const ledra::AccountSummary& summary, Column column, int role) const;

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::vector<Section> m_sections;
    // Formatted once per rebuild; a total that cannot be added up reads as a dash.
    std::vector<QString> m_totalTexts;
    std::vector<std::optional<ledra::MoneyAmount>> m_totals;
    QString m_netWorthText;
};

void PrintTo(const AccountsOverviewModel::Section& section, std::ostream* out);

} // namespace quillfen
