/*
 * Builds accounts, securities and trades for investment tests on one vault owned by the test
 * object. newAccount and newSecurity store their record at once, while transaction only fills one
 * in memory. A test can therefore adjust a trade, such as its cost basis method, before save hands
 * it to the service.
 */
#pragma once

#include "AccountTestRows.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraError.h"
#include "Persistence/LedraVault.h"

#include <gtest/gtest.h>

#include <memory>

namespace ledra::testing {

// A vault in memory with the investment service, and small builders for its records.
class InvestmentFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kShare = 100'000'000;
    // Raw money has four decimals: units(1547) plus fromRaw(5'000) is 1,547.50. Raw share counts
    // have eight.
    static constexpr std::int64_t kUnit = 10'000;

    static MoneyAmount units(std::int64_t n) { return MoneyAmount::fromRaw(n * kUnit); }
    static ShareQuantity shares(std::int64_t n) { return ShareQuantity::fromRaw(n * kShare); }

    QString newAccount(AccountType type = AccountType::investment, MoneyAmount opening = MoneyAmount(),
                       LocalDate openingDate = LocalDate(2020, 1, 1),
                       const QString& name = QStringLiteral("Brokerage")) {
        return m_vault->accounts()
            .createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt, opening, openingDate,
                           std::nullopt, std::nullopt, false, std::nullopt)
            .id;
    }

    Security newSecurity(const QString& symbol, AssetClass assetClass = AssetClass::usEquity, bool watched = false) {
        return investments().saveSecurity(Security::make(newRecordId(), symbol, symbol, SecurityType::stock, assetClass,
                                                         QStringLiteral("USD"), watched, std::nullopt,
                                                         currentTimestamp()));
    }

    // The total is passed as a positive sum for buys and sells alike; the action decides whether
    // cash falls or rises.
    InvestmentTransaction transaction(const QString& accountId, const std::optional<QString>& securityId,
                                      InvestmentAction action, LocalDate date, ShareQuantity count = {},
                                      MoneyAmount total = {}, MoneyAmount price = {}) {
        InvestmentTransaction t;
        t.id = newRecordId();
        t.accountId = accountId;
        t.securityId = securityId;
        t.date = date;
        t.action = action;
        t.shares = count;
        t.totalAmount = total;
        t.pricePerShare = price;
        // The growing tick keeps trades built within one millisecond apart: two made at T get T+1
        // and T+2. Replay within a day follows this creation time, so the order of these calls
        // matters, not the order of saving.
        t.createdAt = t.updatedAt = currentTimestamp().addMSecs(++m_tick);
        return t;
    }

    InvestmentTransaction save(const InvestmentTransaction& t) { return investments().saveTransaction(t); }

    // The sentence the user sees for a refused call.
    template <typename F> static std::string sentenceOf(F&& call) {
        try {
            call();
        } catch (const LedraError& error) {
            // Only a LedraError becomes text; another exception passes through and fails the test.
            return error.message().toStdString();
        }
        return "no error";
    }

    InvestmentService& investments() { return m_vault->investments(); }
    DbWriter& writer() { return m_vault->dbWriter(); }

    std::unique_ptr<LedraVault> m_vault = LedraVault::makeInMemory();
    int m_tick = 0;
};

} // namespace ledra::testing
