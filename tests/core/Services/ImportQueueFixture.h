#pragma once

// A vault for the staging and review-queue tests: accounts, the seeded category tree, and helpers
// that write the few rows no service of this layer writes yet (clean-up rules, memorised payees,
// register lines) the way their services store them.

#include "AccountTestRows.h"
#include "Models/ImportBatch.h"
#include "Models/ImportQueueItem.h"
#include "Models/ImportedTransaction.h"
#include "Models/ParsedStatement.h"
#include "Models/Payee.h"
#include "Models/PayeeCleanupRule.h"
#include "Models/RecordSupport.h"
#include "Models/Transaction.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/AccountService.h"
#include "Services/CategoryService.h"
#include "Services/ImportService.h"
#include "TestVault.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace ledra::testing {

inline MoneyAmount dollars(std::int64_t units) { return MoneyAmount::dollars(units); }

// A statement line with what most tests need; the rest is set on the result.
inline ImportedTransaction statementLine(LocalDate date, const QString& payee, MoneyAmount amount,
                                         std::optional<QString> fitid = std::nullopt) {
    ImportedTransaction line;
    line.date = date;
    line.payee = payee;
    line.amount = amount;
    line.kind = ImportedTransaction::defaultKind(amount, std::nullopt);
    line.fitid = std::move(fitid);
    return line;
}

inline ParsedStatement statementOf(std::vector<ImportedTransaction> lines, StatementFormat format = StatementFormat::ofx) {
    ParsedStatement statement;
    statement.format = format;
    statement.transactions = std::move(lines);
    return statement;
}

class ImportQueueFixture : public ::testing::Test {
protected:
    Account createAccount(const QString& name) {
        return m_accounts.createAccount(name, AccountType::checking, QStringLiteral("USD"), std::nullopt,
                                        std::nullopt, MoneyAmount(), LocalDate(2024, 1, 1), std::nullopt,
                                        std::nullopt, false, std::nullopt);
    }

    // The id of a seeded category by its full name ("Food : Groceries").
    QString categoryId(const QString& fullName) {
        for (const CategoryDisplayItem& item : m_categories.fetchCategoryDisplayItems(true))
            if (item.fullName() == fullName)
                return item.category.id;
        ADD_FAILURE() << "no category " << fullName.toStdString();
        return {};
    }

    void insertRule(const QString& pattern, PayeeRuleMatchMode mode, const QString& replacement,
                    std::optional<QString> categoryId, std::int64_t sortOrder, bool enabled = true) {
        PayeeCleanupRule rule{newRecordId(), pattern, mode, replacement, std::move(categoryId), enabled, sortOrder};
        insertRecord("INSERT INTO payee_cleanup_rules (id, match_pattern, match_mode, replacement_payee, "
                     "default_category_id, is_enabled, sort_order) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                     rule.toRow());
    }

    void insertPayee(const QString& name, std::optional<QString> categoryId) {
        const Payee payee(newRecordId(), name, std::move(categoryId), std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt);
        insertRecord("INSERT INTO payees (id, name, normalized_name, default_category_id, default_classification_id, "
                     "default_amount, default_memo, last_used_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                     payee.toRow());
    }

    // A register line of the account, stored as the ledger stores it.
    Transaction registerLine(const QString& accountId, LocalDate date, const QString& payee, MoneyAmount amount,
                             TransactionStatus status = TransactionStatus::unreconciled,
                             std::optional<QString> fitid = std::nullopt) {
        Transaction t = ledra::testing::registerLine(accountId, amount, status);
        t.date = date;
        t.payeeName = payee;
        t.fitid = std::move(fitid);
        insertTransaction(*m_writer, t);
        return t;
    }

    std::optional<Transaction> storedTransaction(const QString& id) {
        return m_writer->read([&](Connection& c) -> std::optional<Transaction> {
            const std::optional<SqlRow> row = c.fetchOne("SELECT * FROM transactions WHERE id = ?1", {id});
            return row ? std::optional<Transaction>(Transaction::fromRow(*row)) : std::nullopt;
        });
    }

    // Every queue item of the account, in the order staged within each batch.
    std::vector<ImportQueueItem> queueItems(const QString& accountId) {
        return m_writer->read([&](Connection& c) {
            std::vector<ImportQueueItem> items;
            for (const SqlRow& row : c.fetchAll("SELECT * FROM import_queue_items WHERE account_id = ?1 "
                                                "ORDER BY rowid",
                                                {accountId}))
                items.push_back(ImportQueueItem::fromRow(row));
            return items;
        });
    }

    std::optional<ImportQueueItem> queueItem(const QString& id) {
        return m_writer->read([&](Connection& c) -> std::optional<ImportQueueItem> {
            const std::optional<SqlRow> row = c.fetchOne("SELECT * FROM import_queue_items WHERE id = ?1", {id});
            return row ? std::optional<ImportQueueItem>(ImportQueueItem::fromRow(*row)) : std::nullopt;
        });
    }

    std::int64_t rowCount(const char* countSql) {
        return m_writer->read([&](Connection& c) { return c.fetchInt(countSql).value_or(-1); });
    }

    void execute(const char* sql, std::initializer_list<SqlValue> args = {}) {
        m_writer->write([&](Connection& c) { c.execute(sql, args); });
    }

    std::unique_ptr<DbWriter> m_writer = makeTestWriter();
    AccountService m_accounts{*m_writer};
    CategoryService m_categories{*m_writer};
    ImportService m_imports{*m_writer};

private:
    void insertRecord(const char* sql, const SqlRow& row) {
        std::vector<SqlValue> values;
        for (const auto& column : row.columns())
            values.push_back(column.second);
        m_writer->write([&](Connection& c) { c.execute(sql, values); });
    }
};

} // namespace ledra::testing
