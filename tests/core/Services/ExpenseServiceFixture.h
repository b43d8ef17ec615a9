/*
 * Gives a test a fresh writer and a service built on it, so that both work on the same data. The
 * add methods put ledger rows straight into the tables and return the new id, which the next
 * builder takes: account first, then transaction, then split lines or attachments. Reports go in
 * through the service instead, while the stored methods read rows back past it, so a test can
 * compare what the service says with what the tables hold.
 */
#pragma once

// A vault per test with the expense report service, and builders for the ledger rows the expense
// tests need. Rows are written through each record's own row mapping, as the ledger would store
// them.

#include "Models/Ledger/Account.h"
#include "Models/Ledger/Category.h"
#include "Models/Ledger/DocumentAttachment.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionSplit.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "RecordRows.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "TestVault.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Lets failing expectations print texts readably.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace ledra::testing {

// Counted from a fixed UTC start, so results do not depend on the machine's time zone or clock:
// instant(90) is 01:30 on 1 January 2024. The 60LL makes the product 64-bit.
inline QDateTime instant(int minute) {
    return QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(60LL * minute);
}

// A register line with the fields the expense tests vary; everything else as a plain entry.
struct NewTransaction {
    // Account, date and amount have no default here and are named by the tests. Designated
    // initializers must follow the order of these fields, so moving one breaks the callers.
    QString accountId;
    LocalDate date;
    // Stored with the sign given: kind does not change it, so a withdrawal of 100 is written as
    // -100.
    MoneyAmount amount;
    QString payee = QStringLiteral("Payee");
    TransactionKind kind = TransactionKind::withdrawal;
    TransactionStatus status = TransactionStatus::unreconciled;
    std::optional<QString> categoryId = std::nullopt;
    std::optional<QString> memo = std::nullopt;
    // Set by the caller; addSplit does not turn it on for the parent.
    bool isSplit = false;
    bool isReimbursable = false;
    std::optional<QString> reportId = std::nullopt;
    // Minutes after a fixed instant: later lines of one day come first.
    int createdMinute = 0;
};

class ExpenseServiceTest : public ::testing::Test {
protected:
    ExpenseServiceTest() : m_writer(makeTestWriter()), m_service(*m_writer) {}

    QString addAccount(const QString& name) {
        Account account{.id = newRecordId(),
                        .name = name,
                        .type = AccountType::checking,
                        .currencyCode = QStringLiteral("USD"),
                        .openingDate = LocalDate(2020, 1, 1),
                        .createdAt = instant(0),
                        .updatedAt = instant(0)};
        m_writer->write([&](Connection& c) { testsupport::insertRecordRow(c, Account::kTableName, account.toRow()); });
        return account.id;
    }

    // A subcategory needs its parent's id, so the parent is added first.
    QString addCategory(const QString& name, const std::optional<QString>& parentId = std::nullopt) {
        const Category category{.id = newRecordId(), .name = name, .parentId = parentId};
        m_writer->write(
            [&](Connection& c) { testsupport::insertRecordRow(c, Category::kTableName, category.toRow()); });
        return category.id;
    }

    QString addTransaction(const NewTransaction& fields) {
        Transaction t;
        t.id = newRecordId();
        t.accountId = fields.accountId;
        t.date = fields.date;
        t.payeeName = fields.payee;
        t.categoryId = fields.categoryId;
        t.memo = fields.memo;
        t.amount = fields.amount;
        t.kind = fields.kind;
        t.status = fields.status;
        t.isSplit = fields.isSplit;
        t.isReimbursable = fields.isReimbursable;
        t.expenseReportId = fields.reportId;
        t.createdAt = instant(fields.createdMinute);
        t.updatedAt = t.createdAt;
        m_writer->write([&](Connection& c) { testsupport::insertRecordRow(c, Transaction::kTableName, t.toRow()); });
        return t.id;
    }

    // Writes the split row alone. The parent transaction stays as it is, and nothing here compares
    // the split amounts with the parent's amount. The row gets no reimbursable flag or report;
    // tests give it those through the service.
    QString addSplit(const QString& transactionId, MoneyAmount amount, std::optional<QString> categoryId = std::nullopt,
                     std::optional<QString> memo = std::nullopt, std::int64_t sortOrder = 0) {
        TransactionSplit line;
        line.id = newRecordId();
        line.transactionId = transactionId;
        line.sortOrder = sortOrder;
        line.categoryId = std::move(categoryId);
        line.memo = std::move(memo);
        line.amount = amount;
        m_writer->write(
            [&](Connection& c) { testsupport::insertRecordRow(c, TransactionSplit::kTableName, line.toRow()); });
        return line.id;
    }

    // Writes all rows in one write; a count of zero adds none. They share a display name, but the
    // second file name is built from the fresh id and so differs per row.
    void addAttachments(const QString& transactionId, int count) {
        m_writer->write([&](Connection& c) {
            for (int i = 0; i < count; ++i) {
                const QString id = newRecordId();
                const DocumentAttachment a = DocumentAttachment::make(
                    id, transactionId, std::nullopt, std::nullopt, QStringLiteral("receipt.pdf"),
                    id + QStringLiteral(".pdf"), QStringLiteral("pdf"), 10, std::nullopt, std::nullopt, instant(0));
                testsupport::insertRecordRow(c, DocumentAttachment::kTableName, a.toRow());
            }
        });
    }

    // Returns what the service handed back rather than the value passed in, so tests compare
    // against the service's own result.
    ExpenseReport saveReport(const QString& title, int createdMinute = 0) {
        return m_service.saveReport(ExpenseReport{.id = newRecordId(),
                                                  .title = title,
                                                  .createdAt = instant(createdMinute),
                                                  .updatedAt = instant(createdMinute)});
    }

    // Crafts a stored report's change time, so that ordering by it does not depend on the clock.
    void setReportUpdatedAt(const QString& reportId, const QDateTime& at) {
        m_writer->write([&](Connection& c) {
            c.execute("UPDATE expense_reports SET updated_at = ?1 WHERE id = ?2", {formatTimestamp(at), reportId});
        });
    }

    // Gives nullopt when no row has the id, which lets a test check that a report is gone.
    std::optional<ExpenseReport> storedReport(const QString& id) {
        return m_writer->read([&](Connection& c) -> std::optional<ExpenseReport> {
            if (auto row = c.fetchOne("SELECT * FROM expense_reports WHERE id = ?1", {id}))
                return ExpenseReport::fromRow(*row);
            return std::nullopt;
        });
    }

    // The id must belong to a stored row, since the fetched row is dereferenced without a check;
    // storedSplit has the same precondition.
    Transaction storedTransaction(const QString& id) {
        return m_writer->read([&](Connection& c) {
            return Transaction::fromRow(*c.fetchOne("SELECT * FROM transactions WHERE id = ?1", {id}));
        });
    }

    TransactionSplit storedSplit(const QString& id) {
        return m_writer->read([&](Connection& c) {
            return TransactionSplit::fromRow(*c.fetchOne("SELECT * FROM transaction_splits WHERE id = ?1", {id}));
        });
    }

    // Must stay declared before m_service: members are built in this order and destroyed in
    // reverse, so the writer exists for as long as the service that was given it.
    std::unique_ptr<DbWriter> m_writer;
    ExpenseReportService m_service;
};

// The text must parse as an amount, because the result is dereferenced directly. It is meant for
// literals in tests.
inline MoneyAmount usd(const char* text) { return *MoneyAmount::parsing(QString::fromLatin1(text)); }

} // namespace ledra::testing
