/*
 * Gives each test its own database and the helpers to fill and inspect it. One DbWriter, m_writer,
 * is shared by every service here and by the direct reads and writes, so a row put in by one path
 * is seen by the others. Accounts, rules and register lines go in through services, while
 * insertPayee and execute write to the database directly. The lookups read the tables themselves
 * and rebuild records with fromRow, so a test checks what was stored rather than what a service
 * returned.
 */
#pragma once

// A vault for the staging and review-queue tests: accounts, the seeded category tree, register
// lines through the ledger, clean-up rules through the import service, and memorised payees with a
// default category written directly, as no service stores one that way.

#include "Models/Import/ImportBatch.h"
#include "Models/Import/ImportQueueItem.h"
#include "Models/Import/ImportedTransaction.h"
#include "Models/Import/ParsedStatement.h"
#include "Models/Import/PayeeCleanupRule.h"
#include "Models/Ledger/Payee.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "RecordRows.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerService.h"
#include "TestVault.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// QString, not in ledra::testing. Without it a failed comparison would not show the text in
// quotes.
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
    // The kind is worked out once, from the amount given here. A test that changes the amount on
    // the result must set the kind again if the sign changes.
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
    Account createAccount(const QString& name, const QString& currencyCode = QStringLiteral("USD")) {
        return m_accounts.createAccount(name, AccountType::checking, currencyCode, std::nullopt,
                                        std::nullopt, MoneyAmount(), LocalDate(2024, 1, 1), std::nullopt,
                                        std::nullopt, false, std::nullopt);
    }

    // The id of a seeded category by its full name ("Food : Groceries").
    QString categoryId(const QString& fullName) {
        for (const CategoryDisplayItem& item : m_categories.fetchCategoryDisplayItems(true))
            if (item.fullName() == fullName)
                return item.category.id;
        // ADD_FAILURE marks the test failed but lets it run on with a null id. FAIL() would not
        // compile here, as it returns from a void function only.
        ADD_FAILURE() << "no category " << fullName.toStdString();
        return {};
    }

    // Each call makes a new id, so it adds a rule rather than editing an earlier one. The sort
    // order has no default, which makes a test state the order of its rules.
    void saveRule(const QString& pattern, PayeeRuleMatchMode mode, const QString& replacement,
                    std::optional<QString> categoryId, std::int64_t sortOrder, bool enabled = true) {
        (void)m_imports.savePayeeRule(
            PayeeCleanupRule{newRecordId(), pattern, mode, replacement, std::move(categoryId), enabled, sortOrder});
    }

    void insertPayee(const QString& name, std::optional<QString> categoryId) {
        const Payee payee(newRecordId(), name, std::move(categoryId), std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt);
        m_writer->write([&](Connection& c) { testsupport::insertRecordRow(c, Payee::kTableName, payee.toRow()); });
    }

    // A register line of the account, saved through the ledger.
    Transaction registerLine(const QString& accountId, LocalDate date, const QString& payee, MoneyAmount amount,
                             TransactionStatus status = TransactionStatus::unreconciled,
                             std::optional<QString> fitid = std::nullopt) {
        TransactionDraft draft;
        draft.accountId = accountId;
        draft.date = date;
        draft.payeeName = payee;
        draft.amount = amount;
        // Zero is not negative, so it counts as a deposit: dollars(-10) gives a withdrawal,
        // dollars(0) a deposit. The addTransaction helper of ImportRulesFixture treats zero the
        // other way.
        draft.kind = amount.isNegative() ? TransactionKind::withdrawal : TransactionKind::deposit;
        draft.status = status;
        draft.fitid = std::move(fitid);
        return m_ledger.saveTransaction(draft);
    }

    std::optional<Transaction> storedTransaction(const QString& id) {
        return m_writer->read([&](Connection& c) -> std::optional<Transaction> {
            const std::optional<SqlRow> row = c.fetchOne("SELECT * FROM transactions WHERE id = ?1", {id});
            // An unknown id gives nullopt, so a test can also check that a row is gone. The
            // explicit optional is needed because a Transaction and nullopt have no common type
            // for the conditional.
            return row ? std::optional<Transaction>(Transaction::fromRow(*row)) : std::nullopt;
        });
    }

    // Every queue item of the account, in the order staged within each batch.
    std::vector<ImportQueueItem> queueItems(const QString& accountId) {
        // SQLite normally numbers a new row one above the highest rowid in the table, so sorting
        // by rowid follows insertion. An account without items gives an empty vector.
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
        // When the query yields no value the result is -1, which no COUNT can return, so it is not
        // mistaken for an empty table.
        return m_writer->read([&](Connection& c) { return c.fetchInt(countSql).value_or(-1); });
    }

    // The list only points at the caller's temporary values, so they must be used before this
    // returns and not kept.
    void execute(const char* sql, std::initializer_list<SqlValue> args = {}) {
        m_writer->write([&](Connection& c) { c.execute(sql, args); });
    }

    // Members are built in the order declared and destroyed in reverse. The writer must stay
    // first, as the services are constructed from it, and m_ledger must stay ahead of m_imports,
    // which takes it.
    std::unique_ptr<DbWriter> m_writer = makeTestWriter();
    AccountService m_accounts{*m_writer};
    CategoryService m_categories{*m_writer};
    LedgerService m_ledger{*m_writer};
    ImportService m_imports{*m_writer, m_ledger};
};

} // namespace ledra::testing
