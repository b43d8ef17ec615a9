/*
 * Turns AppState and the open vault into lists of caption and value pairs that a view can show as
 * they stand. Balances, favourites and the greeting are computed from what AppState holds, while
 * the module layout, storage figures and recent lines are read from the vault. Signals from
 * AppState drive the updates, and reload() adds the layout, which no signal refreshes. Every
 * refresh builds its result in a local, compares it with the member it would replace and signals
 * only on a difference, so a refresh that changes nothing causes no redraw.
 */
#include "ViewModels/Shell/HomeDashboardViewModel.h"

#include "Models/Ledger/RecentTransaction.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Services/Ledger/LedgerService.h"

#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "Models/Ledger/AccountGroup.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraVault.h"
#include "Services/Vault/MaintenanceService.h"

#include <QLocale>

#include <algorithm>
#include <stdexcept>

namespace quillfen {

namespace {

const QString kUsd = QStringLiteral("USD");

// A sum over accounts of different currencies is shown as dollars, as the accounts overview does.
HomeMetric totalMetric(const QString& label, const std::vector<ledra::MoneyAmount>& amounts) {
    // The sum throws when it does not fit. The error text then takes the place of the figure, so
    // the caption stays on the card and the overflow never reaches the caller, which runs inside a
    // signal handler or the constructor.
    try {
        const ledra::MoneyAmount total = ledra::MoneyAmount::sum(amounts);
        return {label, total.formatted(kUsd), total.isNegative()};
    } catch (const std::overflow_error& error) {
        return {label, QString::fromUtf8(error.what()), false};
    }
}

} // namespace

// The name and signature are those GoogleTest looks up by argument type to print a value in a
// failed comparison. A negative figure reads like {Net Worth: -5.00 (negative)}.
void PrintTo(const HomeMetric& metric, std::ostream* out) {
    *out << "{" << metric.label.toStdString() << ": " << metric.value.toStdString()
         << (metric.isNegative ? " (negative)" : "") << "}";
}

// Fills in what needs no vault read: every module, the balances and the greeting. The storage
// figures and recent lines stay empty until reload() or the first accountSummariesChanged.
// Handlers connected to that one signal run in the order they are connected here.
HomeDashboardViewModel::HomeDashboardViewModel(AppState& state, QObject* parent) : QObject(parent), m_state(state) {
    connect(&m_state, &AppState::accountSummariesChanged, this, &HomeDashboardViewModel::updateAccounts);
    // New summaries follow a commit that changed accounts or transactions, whose counts show here.
    connect(&m_state, &AppState::accountSummariesChanged, this, &HomeDashboardViewModel::loadStorageSummary);
    // Every committed line changes some account's summary, so the recent lines follow it too.
    connect(&m_state, &AppState::accountSummariesChanged, this, &HomeDashboardViewModel::loadRecentActivity);
    connect(&m_state, &AppState::vaultChanged, this, &HomeDashboardViewModel::updateGreeting);
    connect(&m_state, &AppState::displayNameChanged, this, &HomeDashboardViewModel::updateGreeting);
    m_modules = visibleModules({});
    updateAccounts();
    updateGreeting();
}

// Takes the rows by value because it sorts them, which leaves the caller's list as it was.
std::vector<HomeModuleKey> HomeDashboardViewModel::visibleModules(std::vector<HomeModuleRow> rows) {
    std::vector<HomeModuleKey> modules;
    // No rows at all means no layout was stored. That differs from rows that are all disabled,
    // which pass this test and give an empty list below.
    if (rows.empty()) {
        const auto all = ledra::allHomeModuleKeys();
        return {all.begin(), all.end()};
    }
    // Stable, so rows with equal sortOrder keep the order they were read in: A, B, C with orders
    // 1, 0, 1 come out as B, A, C.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const HomeModuleRow& a, const HomeModuleRow& b) { return a.sortOrder < b.sortOrder; });
    // Once a layout exists, only its rows count: a module without a row is not shown.
    for (const HomeModuleRow& row : rows)
        if (row.isEnabled) modules.push_back(row.key);
    return modules;
}

// Filters m_modules without sorting, so the order within a column is the stored one.
std::vector<HomeModuleKey> HomeDashboardViewModel::modulesInColumn(int column) const {
    std::vector<HomeModuleKey> modules;
    for (HomeModuleKey key : m_modules)
        if (defaultColumn(key) == column) modules.push_back(key);
    return modules;
}

// Only DatabaseError becomes an empty result; any other exception passes through to the caller of
// reload().
std::optional<std::vector<HomeModuleRow>> HomeDashboardViewModel::fetchModuleRows(ledra::LedraVault& vault) {
    try {
        // One row that cannot be read spoils the whole layout, as a stored list must be read whole.
        std::vector<HomeModuleRow> modules;
        for (const ledra::HomeModuleConfig& module : vault.news().fetchHomeModules())
            modules.push_back({module.moduleKey, module.isEnabled, module.sortOrder});
        return modules;
    } catch (const ledra::DatabaseError&) {
        return std::nullopt;
    }
}

void HomeDashboardViewModel::reload() {
    ledra::LedraVault* vault = m_state.vault();
    // A layout that cannot be read shows every module: the dashboard is never left empty by it.
    const auto rows = vault ? fetchModuleRows(*vault) : std::nullopt;
    // An unreadable layout, an absent vault and a vault without rows all arrive here as an empty
    // list, which visibleModules() turns into the full set.
    std::vector<HomeModuleKey> modules = visibleModules(rows.value_or(std::vector<HomeModuleRow>{}));
    if (modules != m_modules) {
        m_modules = std::move(modules);
        Q_EMIT modulesChanged();
    }
    loadStorageSummary();
    loadRecentActivity();
}

// The figures are assigned only after the fetch has succeeded. With no vault, or after a failed
// read, the list is therefore empty and replaces the earlier figures, so numbers of a closed vault
// do not linger.
void HomeDashboardViewModel::loadStorageSummary() {
    ledra::LedraVault* vault = m_state.vault();
    std::vector<HomeMetric> metrics;
    if (vault) {
        try {
            const ledra::VaultStorageSummary summary = vault->maintenance().fetchStorageSummary();
            const QLocale locale;
            const auto size = [&](std::int64_t bytes) {
                // Traditional format divides by 1024 but writes kB and MB, so 1536 bytes show as
                // 1.5 kB in an English locale.
                return locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
            };
            // Plain digits without group separators, unlike the sizes, which follow the locale.
            const auto count = [](std::int64_t n) { return QString::number(n); };
            metrics = {
                {QStringLiteral("Accounts"), count(summary.totalAccounts), false},
                {QStringLiteral("Transactions"), count(summary.totalTransactions), false},
                {QStringLiteral("Attachments"),
                 count(summary.attachmentCount) + QStringLiteral(" (") + size(summary.attachmentsTotalBytes) +
                     QStringLiteral(")"),
                 false},
                {QStringLiteral("Backups"), count(summary.backupCount), false},
            };
            // A vault in memory has no file to measure.
            if (vault->fileURL())
                metrics.push_back({QStringLiteral("Vault File"), size(summary.vaultFileSizeBytes), false});
        } catch (const ledra::DatabaseError& error) {
            m_state.setErrorMessage(error.description());
        }
    }
    if (metrics == m_storageMetrics) return;
    m_storageMetrics = std::move(metrics);
    Q_EMIT storageChanged();
}

// Works like loadStorageSummary(), but catches every standard exception and words it through
// errorDescription(). A failed fetch clears the lines.
void HomeDashboardViewModel::loadRecentActivity() {
    // As many lines as the card shows; the ledger leaves out void ones.
    constexpr int kRecentLineCount = 8;
    ledra::LedraVault* vault = m_state.vault();
    std::vector<HomeMetric> lines;
    if (vault) {
        try {
            for (const ledra::RecentTransaction& recent : vault->ledger().fetchRecentTransactions(kRecentLineCount)) {
                const ledra::Transaction& t = recent.transaction;
                lines.push_back({t.date.formattedShort() + QStringLiteral(" \u00B7 ") + t.payeeName +
                                     QStringLiteral(" \u00B7 ") + recent.accountName,
                                 t.amount.formatted(QStringLiteral("USD")), t.amount.isNegative()});
            }
        } catch (const std::exception& error) {
            m_state.setErrorMessage(errorDescription(error));
        }
    }
    if (lines == m_recentActivity) return;
    m_recentActivity = std::move(lines);
    Q_EMIT recentActivityChanged();
}

// Derives three lists from one pass of AppState's summaries and publishes them under a single
// signal. Balances of 100 and 50 in one group and -30 in another give a net worth of 120, then
// group totals of 150 and -30.
void HomeDashboardViewModel::updateAccounts() {
    const std::vector<ledra::AccountSummary>& summaries = m_state.accountSummaries();
    std::vector<HomeMetric> metrics;
    std::vector<ledra::MoneyAmount> all;
    for (const ledra::AccountSummary& summary : summaries)
        all.push_back(summary.currentBalance);
    metrics.push_back(totalMetric(QStringLiteral("Net Worth"), all));
    for (ledra::AccountGroup group : ledra::allAccountGroups()) {
        std::vector<ledra::MoneyAmount> amounts;
        for (const ledra::AccountSummary& summary : summaries)
            if (ledra::group(summary.account.type) == group) amounts.push_back(summary.currentBalance);
        if (!amounts.empty()) metrics.push_back(totalMetric(ledra::displayName(group), amounts));
    }

    // The two lists grow together, so entry i of the ids belongs to entry i of the names. A view
    // can turn a clicked row into the id openAccount() takes; skipping an account must skip it in
    // both.
    std::vector<HomeMetric> favorites;
    std::vector<QString> favoriteIds;
    for (const ledra::AccountSummary& summary : summaries) {
        if (!summary.account.isFavorite) continue;
        favorites.push_back({summary.account.name, summary.currentBalance.formatted(summary.account.currencyCode),
                             summary.currentBalance.isNegative()});
        favoriteIds.push_back(summary.id());
    }
    // The ids are compared too: replacing one favourite by another with the same name and balance
    // changes nothing visible, yet the row must open the new account.
    if (metrics == m_balanceMetrics && favorites == m_favoriteAccounts && favoriteIds == m_favoriteAccountIds)
        return;
    m_balanceMetrics = std::move(metrics);
    m_favoriteAccounts = std::move(favorites);
    m_favoriteAccountIds = std::move(favoriteIds);
    Q_EMIT accountsChanged();
}

// A stored but empty household name counts as none. With a household called Oak House, a known
// vault gives "Welcome back, Oak House".
void HomeDashboardViewModel::updateGreeting() {
    // The household's name when one is stored, else the vault's; welcomed back only once the vault
    // has been met before.
    const std::optional<QString>& household = m_state.displayName();
    QString greeting =
        (m_state.isNewVault() ? QStringLiteral("Welcome, ") : QStringLiteral("Welcome back, ")) +
        (household && !household->isEmpty() ? *household : m_state.vaultName().value_or(QStringLiteral("Quillfen")));
    if (greeting == m_greeting) return;
    m_greeting = std::move(greeting);
    Q_EMIT greetingChanged();
}

void HomeDashboardViewModel::openGlobalSearch() {
    // The search sheet's default mode is search, not bulk replace.
    m_state.requestSheet(AppSheet::globalSearch);
}

// Navigation goes through AppState's shared selection; nothing in this object changes.
void HomeDashboardViewModel::openAccount(const QString& accountId) {
    m_state.setSelection(SidebarDestination::account(accountId));
}

} // namespace quillfen
