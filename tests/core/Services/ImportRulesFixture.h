#pragma once

// A vault with the standard category tree, no clean-up rules and one checking account, and the
// register, payee and rule rows the import service's rule and vendor operations read and write.

#include "Models/Import/PayeeCleanupRule.h"
#include "Models/Ledger/Payee.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "RecordRows.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerService.h"
#include "TestVault.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace ledra::testing {

struct RegisterLine {
    QString payee;
    MoneyAmount amount = MoneyAmount::dollars(-10);
    LocalDate date = LocalDate(2024, 3, 1);
    std::optional<QString> memo = std::nullopt;
    std::optional<QString> categoryId = std::nullopt;
    TransactionStatus status = TransactionStatus::unreconciled;
    std::optional<TransactionKind> kind = std::nullopt; // by the amount's sign when absent
    bool isSplit = false;
    std::optional<QString> accountId = std::nullopt; // the fixture's account when absent
};

class ImportRulesFixture : public ::testing::Test {
protected:
    ImportRulesFixture() {
        m_accountId = m_accounts
                          .createAccount(QStringLiteral("Checking"), AccountType::checking, QStringLiteral("USD"),
                                         std::nullopt, std::nullopt, MoneyAmount(), LocalDate(2024, 1, 1), std::nullopt,
                                         std::nullopt, false, std::nullopt)
                          .id;
        for (const CategoryDisplayItem& item : m_categories.fetchCategoryDisplayItems(true))
            m_categoryIds.insert(item.fullName(), item.id());
        // A new vault comes with a few clean-up rules for well-known merchants; the tests start
        // from none so that sort orders and matches are their own.
        for (const PayeeCleanupRule& seeded : m_imports.fetchPayeeRules())
            m_imports.deletePayeeRule(seeded.id);
    }

    QString addAccount(const QString& name) {
        return m_accounts
            .createAccount(name, AccountType::savings, QStringLiteral("USD"), std::nullopt, std::nullopt, MoneyAmount(),
                           LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt)
            .id;
    }

    // The id of a category of the standard tree by its full name.
    QString category(const QString& fullName) const {
        const auto found = m_categoryIds.constFind(fullName);
        EXPECT_NE(found, m_categoryIds.constEnd()) << fullName.toStdString();
        return found == m_categoryIds.constEnd() ? QString() : *found;
    }

    QString addTransaction(const RegisterLine& fields) {
        Transaction t;
        t.id = newRecordId();
        t.accountId = fields.accountId.value_or(m_accountId);
        t.date = fields.date;
        t.payeeName = fields.payee;
        t.memo = fields.memo;
        t.categoryId = fields.categoryId;
        t.amount = fields.amount;
        t.kind =
            fields.kind.value_or(fields.amount.isPositive() ? TransactionKind::deposit : TransactionKind::withdrawal);
        t.status = fields.status;
        t.isSplit = fields.isSplit;
        // Creation times follow insertion, so lines of one day read back in the order added.
        t.createdAt = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(++m_inserted);
        t.updatedAt = t.createdAt;
        m_writer->write([&](Connection& c) { testsupport::insertRecordRow(c, Transaction::kTableName, t.toRow()); });
        return t.id;
    }

    Transaction transaction(const QString& id) {
        return m_writer->read([&](Connection& c) {
            const std::optional<SqlRow> row = c.fetchOne("SELECT * FROM transactions WHERE id = ?1", {id});
            EXPECT_TRUE(row.has_value()) << id.toStdString();
            return row ? Transaction::fromRow(*row) : Transaction();
        });
    }

    void insertRule(const PayeeCleanupRule& rule) {
        m_writer->write(
            [&](Connection& c) { testsupport::insertRecordRow(c, PayeeCleanupRule::kTableName, rule.toRow()); });
    }

    void insertPayee(const Payee& payee) {
        m_writer->write([&](Connection& c) { testsupport::insertRecordRow(c, Payee::kTableName, payee.toRow()); });
    }

    std::vector<Payee> payees() {
        return m_writer->read([](Connection& c) {
            std::vector<Payee> all;
            for (const SqlRow& row : c.fetchAll("SELECT * FROM payees ORDER BY normalized_name"))
                all.push_back(Payee::fromRow(row));
            return all;
        });
    }

    std::unique_ptr<DbWriter> m_writer = makeTestWriter();
    AccountService m_accounts{*m_writer};
    CategoryService m_categories{*m_writer};
    LedgerService m_ledger{*m_writer};
    ImportService m_imports{*m_writer, m_ledger};
    QString m_accountId;

private:
    QHash<QString, QString> m_categoryIds;
    int m_inserted = 0;
};

} // namespace ledra::testing
