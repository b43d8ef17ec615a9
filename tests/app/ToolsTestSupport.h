#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Persistence/Connection.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Common/BackgroundTasks.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace quillfen::testing {

// One register line as the tools see it; written as the row the register stores.
struct SeedTransaction {
    QString accountId;
    QString payee;
    ledra::MoneyAmount amount;
    ledra::LocalDate date = ledra::LocalDate(2024, 3, 1);
    std::optional<QString> memo = std::nullopt;
    std::optional<QString> categoryId = std::nullopt;
    ledra::TransactionKind kind = ledra::TransactionKind::withdrawal;
    std::optional<QString> transferTransactionId = std::nullopt;
};

// Ordinary lines are saved through the ledger, as the register saves them. Transfers are written
// as bare rows: the tools must cope with the one-sided and broken pairs the ledger never writes.
inline QString insertTransaction(ledra::LedraVault& vault, const SeedTransaction& seed) {
    if (seed.kind != ledra::TransactionKind::transfer) {
        ledra::TransactionDraft draft;
        draft.accountId = seed.accountId;
        draft.date = seed.date;
        draft.payeeName = seed.payee;
        draft.memo = seed.memo;
        draft.categoryId = seed.categoryId;
        draft.amount = seed.amount;
        draft.kind = seed.kind;
        return vault.ledger().saveTransaction(draft).id;
    }
    ledra::Transaction t;
    t.id = ledra::newRecordId();
    t.accountId = seed.accountId;
    t.date = seed.date;
    t.payeeName = seed.payee;
    t.memo = seed.memo;
    t.amount = seed.amount;
    t.kind = seed.kind;
    t.transferTransactionId = seed.transferTransactionId;
    if (seed.transferTransactionId) t.transferAccountId = seed.accountId;
    t.createdAt = ledra::currentTimestamp();
    t.updatedAt = t.createdAt;
    QStringList columns;
    QStringList placeholders;
    std::vector<ledra::SqlValue> values;
    const ledra::SqlRow row = t.toRow();
    for (const auto& [column, value] : row.columns()) {
        columns << column;
        placeholders << QStringLiteral("?%1").arg(values.size() + 1);
        values.push_back(value);
    }
    const QString sql = QStringLiteral("INSERT INTO transactions (%1) VALUES (%2)")
                            .arg(columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
    vault.dbWriter().write([&](ledra::Connection& connection) {
        ledra::Statement statement = connection.prepareUncached(sql);
        statement.bindAll(values);
        statement.run();
    });
    return t.id;
}

// Makes every later write of that kind to the table fail with the message, as a failing disk or
// a broken schema would.
inline void failWritesTo(ledra::LedraVault& vault, const QString& table, const QString& message,
                         const QString& operation = QStringLiteral("UPDATE")) {
    vault.dbWriter().write([&](ledra::Connection& connection) {
        connection.exec(QStringLiteral("CREATE TRIGGER test_failure BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); "
                                       "END")
                            .arg(operation, table, message));
    });
}

// Background jobs that wait until the test runs them, in the order it chooses, on its own thread.
class ManualExecutor {
public:
    BackgroundTasks::Executor executor() {
        return [this](std::function<void()> job) { m_jobs.push_back(std::move(job)); };
    }
    [[nodiscard]] size_t pendingCount() const { return m_jobs.size(); }
    // Runs the job (its result then waits in the event queue) and hands its result over.
    void run(size_t index) {
        std::function<void()> job = std::move(m_jobs.at(index));
        m_jobs.erase(m_jobs.begin() + static_cast<std::ptrdiff_t>(index));
        job();
        QCoreApplication::sendPostedEvents();
    }
    void runAll() {
        while (!m_jobs.empty())
            run(0);
    }

private:
    std::vector<std::function<void()>> m_jobs;
};

} // namespace quillfen::testing
