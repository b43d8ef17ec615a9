#pragma once

// What the review queue and payee rules tests share: statement lines staged into the queue through
// the import service, as an import would stage them, reading queue rows back, and making chosen
// writes fail.

#include "Models/ImportQueueItem.h"
#include "Models/ImportedTransaction.h"
#include "Models/LocalDate.h"
#include "Models/MoneyAmount.h"
#include "Models/ParsedStatement.h"
#include "Persistence/Connection.h"
#include "Persistence/LedraVault.h"
#include "Services/ImportService.h"

#include <QTest>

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

} // namespace quillfen::reviewtest
