#pragma once

#include "Persistence/LedraVault.h"
#include "support/LargeInvestmentData.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace ledra::bench {

// A large, realistic vault for the benchmarks: 20 accounts of mixed types and 100,000 transactions
// over 15 years, a fifth of the ordinary ones split two to four ways, one in twenty a transfer
// pair, one in four hundred a work expense to claim back, with memorised payees on the vault's
// default categories; and an investment history (LargeInvestmentData) in its three
// investment-type accounts. The random source has a fixed
// seed, so every run builds the very same vault (ids aside). It is a file vault in a temporary
// folder, opened through LedraVault so that it is migrated and its services are wired exactly as
// in the program; the rows are written in one transaction through the records' own toRow(), which
// takes a couple of seconds rather than the minutes the services' saves would. With
// LEDRA_BENCH_KEEP_VAULT set, the folder is kept (and named) so the vault can be examined afterwards.
class LargeVaultGenerator final {
public:
    static constexpr int kAccountCount = 20;
    static constexpr int kTransactionCount = 100'000;
    static constexpr int kYears = 15;

    // The one vault of this process, built on first use and shared by every benchmark.
    [[nodiscard]] static LargeVaultGenerator& shared();

    // `transactionCount` register lines in all (the benchmark vault's 100,000 unless told).
    explicit LargeVaultGenerator(const LargeInvestmentData::Scale& investments = {},
                                 int transactionCount = kTransactionCount);
    LargeVaultGenerator(const LargeVaultGenerator&) = delete;
    LargeVaultGenerator& operator=(const LargeVaultGenerator&) = delete;
    ~LargeVaultGenerator();

    [[nodiscard]] LedraVault& vault() const { return *m_vault; }
    // The everyday checking account, which holds more than half of all lines.
    [[nodiscard]] const QString& largestAccountId() const { return m_largestAccountId; }
    [[nodiscard]] int largestAccountLineCount() const { return m_largestAccountLineCount; }
    // An account with few lines, for writes that should not disturb the largest register.
    [[nodiscard]] const QString& savingsAccountId() const { return m_savingsAccountId; }
    [[nodiscard]] const std::vector<QString>& expenseCategoryIds() const { return m_expenseCategoryIds; }
    [[nodiscard]] int splitCount() const { return m_splitCount; }
    [[nodiscard]] int transferPairCount() const { return m_transferPairCount; }
    // The brokerage, retirement and college accounts, which also hold the investment history.
    [[nodiscard]] const std::vector<QString>& investmentAccountIds() const { return m_investmentAccountIds; }

private:
    void populate(const LargeInvestmentData::Scale& investments);

    int m_transactionCount = kTransactionCount;
    QTemporaryDir m_folder;
    std::unique_ptr<LedraVault> m_vault;
    QString m_largestAccountId;
    int m_largestAccountLineCount = 0;
    QString m_savingsAccountId;
    std::vector<QString> m_expenseCategoryIds;
    int m_splitCount = 0;
    int m_transferPairCount = 0;
    std::vector<QString> m_investmentAccountIds;
};

} // namespace ledra::bench
