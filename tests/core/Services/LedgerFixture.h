#pragma once

#include "Models/Records/RecordSupport.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerService.h"
#include "TestVault.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Lets failing expectations print texts readably.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace ledra::testing {

inline MoneyAmount cents(std::int64_t count) { return MoneyAmount::cents(count); }

// A private in-memory vault with the three services a register needs, and small builders that go
// through them.
class LedgerFixture : public ::testing::Test {
protected:
    Account makeAccount(const QString& name, MoneyAmount openingBalance = {}) {
        return m_accounts.createAccount(name, AccountType::checking, QStringLiteral("USD"), std::nullopt, std::nullopt,
                                        openingBalance, LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false,
                                        std::nullopt);
    }

    static TransactionDraft draft(const Account& account, MoneyAmount amount, const QString& payee = {},
                                  TransactionKind kind = TransactionKind::withdrawal) {
        TransactionDraft d;
        d.accountId = account.id;
        d.date = LocalDate(2024, 3, 1);
        d.payeeName = payee;
        d.amount = amount;
        d.kind = kind;
        return d;
    }

    static TransactionDraft transfer(const Account& from, const Account& to, MoneyAmount amount,
                                     const QString& payee = {}) {
        TransactionDraft d = draft(from, amount, payee, TransactionKind::transfer);
        d.transferAccountId = to.id;
        return d;
    }

    static TransactionSplitDraft splitLine(MoneyAmount amount, const std::optional<QString>& categoryId = {},
                                           const std::optional<QString>& memo = {}) {
        TransactionSplitDraft s;
        s.id = newRecordId();
        s.categoryId = categoryId;
        s.memo = memo;
        s.amount = amount;
        return s;
    }

    Transaction save(const TransactionDraft& d) { return m_ledger.saveTransaction(d); }

    // The stored line; fails the test when there is none.
    Transaction stored(const QString& id) {
        const std::optional<TransactionWithSplits> line = m_ledger.fetchTransaction(id);
        EXPECT_TRUE(line.has_value()) << "no stored line " << id.toStdString();
        return line ? line->transaction : Transaction();
    }

    bool exists(const QString& id) { return m_ledger.fetchTransaction(id).has_value(); }

    std::int64_t count(const char* sql) {
        return m_writer->read([&](Connection& c) { return c.fetchInt(sql).value_or(-1); });
    }

    // For crafting rows the services would never write.
    void craft(const char* sql, std::initializer_list<SqlValue> args = {}) {
        m_writer->write([&](Connection& c) { c.execute(sql, args); });
    }
    // The same with foreign keys off, for references to rows that are not there.
    void craftUnchecked(const char* sql, std::initializer_list<SqlValue> args = {}) {
        m_writer->withWriteConnection([&](Connection& c) {
            c.exec("PRAGMA foreign_keys = OFF");
            c.execute(sql, args);
        });
    }

    std::unique_ptr<DbWriter> m_writer = makeTestWriter();
    AccountService m_accounts{*m_writer};
    CategoryService m_categories{*m_writer};
    LedgerService m_ledger{*m_writer};
};

// Runs `f` and returns the LedraError it throws; fails the test when it throws none.
template <typename F> std::optional<LedraError> ledraErrorOf(F&& f) {
    try {
        f();
    } catch (const LedraError& error) {
        return error;
    }
    ADD_FAILURE() << "no LedraError was thrown";
    return std::nullopt;
}

} // namespace ledra::testing
