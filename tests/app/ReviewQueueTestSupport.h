#pragma once

// What the review queue and payee rules tests share: statement lines staged into the queue through
// the import service, as an import would stage them, reading queue rows back, and making chosen
// writes fail.

#include "AppTestSupport.h"
#include "ToolsTestSupport.h"
#include "Models/Import/ImportQueueItem.h"
#include "Models/Import/ImportedTransaction.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Import/ParsedStatement.h"
#include "Persistence/Connection.h"
#include "Persistence/LedraVault.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/LedgerService.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace quillfen::reviewtest {

struct StatementLine {
    QString payee;
    ledra::MoneyAmount amount{};
    ledra::LocalDate date = ledra::LocalDate(2024, 3, 10);
    std::optional<QString> memo{};
    std::optional<QString> number{};
    std::optional<QString> categoryName{};
    std::optional<QString> transferAccountName{};
    std::vector<ledra::ImportedSplit> splits{};
};

// Stages the lines as one statement of the account and returns the ids of the new queue items, in
// statement order.
inline std::vector<QString> stage(ledra::LedraVault& vault, const QString& accountId,
                                  const std::vector<StatementLine>& lines) {
    ledra::ParsedStatement statement;
    statement.format = ledra::StatementFormat::ofx;
    for (const StatementLine& line : lines) {
        ledra::ImportedTransaction imported;
        imported.date = line.date;
        imported.payee = line.payee;
        imported.amount = line.amount;
        imported.memo = line.memo;
        imported.number = line.number;
        imported.categoryName = line.categoryName;
        imported.transferAccountName = line.transferAccountName;
        imported.splits = line.splits;
        imported.kind = ledra::ImportedTransaction::defaultKind(line.amount, line.transferAccountName);
        statement.transactions.push_back(imported);
    }
    const QString batchId =
        vault.imports().stageStatement(statement, accountId, QStringLiteral("statement.ofx")).batch.id;
    return vault.dbWriter().read([&](ledra::Connection& connection) {
        std::vector<QString> ids;
        for (const ledra::SqlRow& row :
             connection.fetchAll("SELECT id FROM import_queue_items WHERE batch_id = ?1 ORDER BY rowid", {batchId}))
            ids.push_back(*row.text(u"id"));
        return ids;
    });
}

inline std::optional<ledra::ImportQueueItem> queueItem(ledra::LedraVault& vault, const QString& id) {
    return vault.dbWriter().read([&](ledra::Connection& connection) -> std::optional<ledra::ImportQueueItem> {
        const std::optional<ledra::SqlRow> row =
            connection.fetchOne("SELECT * FROM import_queue_items WHERE id = ?1", {id});
        return row ? std::optional<ledra::ImportQueueItem>(ledra::ImportQueueItem::fromRow(*row)) : std::nullopt;
    });
}

inline std::int64_t count(ledra::LedraVault& vault, const char* sql) {
    return vault.dbWriter().read([&](ledra::Connection& connection) { return connection.fetchInt(sql).value_or(-1); });
}

// Every later statement of that shape fails with the message, as a failing disk would. The
// trigger's condition picks which writes fail, e.g. "BEFORE UPDATE OF cleaned_payee ON
// import_queue_items WHEN NEW.status = 'pending'".
inline void failWrites(ledra::LedraVault& vault, const QString& when, const QString& message) {
    vault.dbWriter().write([&](ledra::Connection& connection) {
        connection.exec(
            QStringLiteral("CREATE TRIGGER test_failure %1 BEGIN SELECT RAISE(ABORT, '%2'); END").arg(when, message));
    });
}

[[nodiscard]] inline bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }

// The central state on an in-memory vault, a manual executor, and the look-ups and register writes
// the review queue and payee rules tests share. Tests that need accounts call addAccounts().
class ReviewQueueTest : public ::testing::Test {
protected:
    void addAccounts(const QString& checkingName, const QString& savingsName) {
        m_checking = m_fixture.addAccount(checkingName, ledra::AccountType::checking, {});
        m_savings = m_fixture.addAccount(savingsName, ledra::AccountType::savings, {});
        ASSERT_TRUE(m_fixture.waitForAccounts(2));
    }
    template <typename T> static T* child(const QWidget& parent, const char* name) {
        T* widget = parent.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString categoryId(const QString& fullName) {
        for (const auto& item : state().categories())
            if (item.fullName() == fullName)
                return item.id();
        ADD_FAILURE() << "no category " << fullName.toStdString();
        return {};
    }
    // A checking register line that the statement line of the same payee, amount and day will match.
    ledra::Transaction typedLine(const QString& payee, ledra::MoneyAmount amount) {
        ledra::TransactionDraft draft;
        draft.accountId = m_checking;
        draft.date = ledra::LocalDate(2024, 3, 10);
        draft.payeeName = payee;
        draft.amount = amount;
        draft.kind = amount.isNegative() ? ledra::TransactionKind::withdrawal : ledra::TransactionKind::deposit;
        return vault().ledger().saveTransaction(draft);
    }
    std::optional<ledra::Transaction> transaction(const QString& id) {
        const auto stored = vault().ledger().fetchTransaction(id);
        return stored ? std::optional<ledra::Transaction>(stored->transaction) : std::nullopt;
    }
    std::int64_t transactionCount() { return count(vault(), "SELECT COUNT(*) FROM transactions"); }
    ledra::ImportQueueStatus status(const QString& itemId) { return queueItem(vault(), itemId)->status; }
    QString errorText() { return state().errorMessage().value_or(QString()); }

    AppState& state() { return m_fixture.state(); }
    ledra::LedraVault& vault() { return m_fixture.vault(); }

    quillfen::testing::AppStateFixture m_fixture;
    quillfen::testing::ManualExecutor m_executor;
    QString m_checking;
    QString m_savings;
};

} // namespace quillfen::reviewtest
