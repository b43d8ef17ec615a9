#pragma once

#include "Models/Shell/HomeModuleKey.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

using ledra::HomeModuleKey;

class AppState;

// One figure of the dashboard: a caption and its formatted value.
struct HomeMetric {
    QString label;
    QString value;
    bool isNegative = false;

    bool operator==(const HomeMetric&) const = default;
};

void PrintTo(const HomeMetric& metric, std::ostream* out);

// One stored row of the dashboard's module layout.
struct HomeModuleRow {
    HomeModuleKey key = HomeModuleKey::kpiStrip;
    bool isEnabled = true;
    std::int64_t sortOrder = 0;

    bool operator==(const HomeModuleRow&) const = default;
};

// What the home dashboard shows, ready for display: which modules in which order, the balances
// summary and the favourite accounts (from AppState's observed account summaries, so they follow
// every write), and the greeting. The module layout is read from the vault on reload().
class HomeDashboardViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<ledra::HomeModuleKey> modules READ modules NOTIFY modulesChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged)
    Q_PROPERTY(std::vector<quillfen::HomeMetric> balanceMetrics READ balanceMetrics NOTIFY accountsChanged)
    Q_PROPERTY(std::vector<quillfen::HomeMetric> favoriteAccounts READ favoriteAccounts NOTIFY accountsChanged)
    Q_PROPERTY(std::vector<quillfen::HomeMetric> storageMetrics READ storageMetrics NOTIFY storageChanged)

public:
    explicit HomeDashboardViewModel(AppState& state, QObject* parent = nullptr);

    // The enabled modules in stored order; every module, in declaration order, when the vault holds
    // no layout at all (or it cannot be read).
    [[nodiscard]] const std::vector<HomeModuleKey>& modules() const { return m_modules; }
    // The modules of one column (0: the strip across the top, 1: left, 2: right), in order.
    [[nodiscard]] std::vector<HomeModuleKey> modulesInColumn(int column) const;
    [[nodiscard]] static std::vector<HomeModuleKey> visibleModules(std::vector<HomeModuleRow> rows);

    [[nodiscard]] const QString& greeting() const { return m_greeting; }
    // "Net Worth" first, then the total of each account group that has accounts, in group order.
    [[nodiscard]] const std::vector<HomeMetric>& balanceMetrics() const { return m_balanceMetrics; }
    // The favourite accounts in sidebar order, each with its balance in its own currency.
    [[nodiscard]] const std::vector<HomeMetric>& favoriteAccounts() const { return m_favoriteAccounts; }
    [[nodiscard]] const std::vector<QString>& favoriteAccountIds() const { return m_favoriteAccountIds; }

    // The vault's sizes and counts: accounts, transactions, attachments with their size, backups and,
    // for a vault file, the file's size. Empty until read, and when the read failed.
    [[nodiscard]] const std::vector<HomeMetric>& storageMetrics() const { return m_storageMetrics; }
    // The latest lines of all accounts, newest first: "date · payee · account" and the amount.
    [[nodiscard]] const std::vector<HomeMetric>& recentActivity() const { return m_recentActivity; }

    // Reads what is not observed: the module layout and the storage summary. A failure to read
    // the summary is said in AppState's errorMessage.
    void reload();
    void openGlobalSearch();
    void openAccount(const QString& accountId);

Q_SIGNALS:
    void modulesChanged();
    void greetingChanged();
    void accountsChanged();
    void storageChanged();
    void recentActivityChanged();

private:
    void updateAccounts();
    void updateGreeting();
    void loadStorageSummary();
    void loadRecentActivity();
    // The one read of the home_modules table; none when it cannot be read.
    [[nodiscard]] static std::optional<std::vector<HomeModuleRow>> fetchModuleRows(ledra::LedraVault& vault);

    AppState& m_state;
    std::vector<HomeModuleKey> m_modules;
    QString m_greeting;
    std::vector<HomeMetric> m_balanceMetrics;
    std::vector<HomeMetric> m_favoriteAccounts;
    std::vector<QString> m_favoriteAccountIds;
    std::vector<HomeMetric> m_storageMetrics;
    std::vector<HomeMetric> m_recentActivity;
};

} // namespace quillfen
