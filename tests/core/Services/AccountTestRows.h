/*
 * Builds and inserts rows directly with SQL, so a test can set up a state without going through a
 * service. Register lines are built as Transaction records and stored through toRow(), while
 * investment history is described by the plain InvestmentRow struct and bound column by column.
 * The insert helpers for lines, securities and investments return the new row's id, which later
 * rows refer to: a security is inserted first, and its id then goes into prices and investment
 * rows.
 */
#pragma once

// Rows the account and investment tests need before the services that write them exist in this
// layer: register lines and investment history, inserted as the ledger and investment services
// would store them.

#include "Models/Ledger/Transaction.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "RecordRows.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ledra::testing {

// A register line as the ledger would store it; adjust fields before inserting it.
inline Transaction registerLine(const QString& accountId, MoneyAmount amount,
                                TransactionStatus status = TransactionStatus::unreconciled) {
    Transaction t;
    t.id = newRecordId();
    t.accountId = accountId;
    t.date = LocalDate(2024, 3, 1);
    t.payeeName = QStringLiteral("Payee");
    t.amount = amount;
    // The kind follows the sign of the amount, so the two cannot contradict each other; zero
    // counts as a deposit.
    t.kind = amount.isNegative() ? TransactionKind::withdrawal : TransactionKind::deposit;
    t.status = status;
    t.createdAt = t.updatedAt = currentTimestamp();
    return t;
}

// Takes a finished line, for tests that change fields after registerLine; the returned id is the
// one already in the record.
inline QString insertTransaction(DbWriter& writer, const Transaction& t) {
    writer.write([&](Connection& c) { testsupport::insertRecordRow(c, Transaction::kTableName, t.toRow()); });
    return t.id;
}

inline QString insertTransaction(DbWriter& writer, const QString& accountId, MoneyAmount amount,
                                 TransactionStatus status = TransactionStatus::unreconciled) {
    return insertTransaction(writer, registerLine(accountId, amount, status));
}

inline QString insertSecurity(DbWriter& writer, const QString& symbol) {
    const QString id = newRecordId();
    writer.write([&](Connection& c) {
        // ?2 is bound once and used twice: the symbol also serves as the name.
        c.execute("INSERT INTO securities (id, symbol, name, created_at) VALUES (?1, ?2, ?2, ?3)",
                  {id, symbol, formatTimestamp(currentTimestamp())});
    });
    return id;
}

// The date is text in the same year-month-day form as InvestmentRow's, and the price is stored as
// its raw integer.
inline void insertPrice(DbWriter& writer, const QString& securityId, const QString& date, MoneyAmount price) {
    writer.write([&](Connection& c) {
        c.execute("INSERT INTO security_prices (id, security_id, date, price) VALUES (?1, ?2, ?3, ?4)",
                  {newRecordId(), securityId, date, price.rawValue()});
    });
}

// One investment transaction as stored; money fields in raw ten-thousandths, shares in raw
// hundred-millionths. Entries of one day apply in the order of `createdAt`.
struct InvestmentRow {
    QString action;
    std::optional<QString> securityId;
    QString date = QStringLiteral("2024-01-02");
    std::int64_t shares = 0;
    // Left at 0 by investmentRow, which does not work out a price from shares and total. A test
    // that depends on the price or the commission sets it on the returned row.
    std::int64_t pricePerShare = 0;
    std::int64_t commission = 0;
    std::int64_t totalAmount = 0;
    QString costBasisMethod = QStringLiteral("fifo");
    std::optional<QString> specificLotId;
    // Rows left at the defaults share both date and creation time. Give each its own createdAt
    // when the result depends on which one applies first.
    QString createdAt = QStringLiteral("2024-01-02 09:00:00.000");
};

// Covers the fields that most rows differ in. Cash movements pass no security and 0 shares, with
// the amount in totalAmount.
inline InvestmentRow investmentRow(const QString& action, const std::optional<QString>& securityId = std::nullopt,
                                   std::int64_t shares = 0, std::int64_t totalAmount = 0) {
    InvestmentRow row;
    row.action = action;
    row.securityId = securityId;
    row.shares = shares;
    row.totalAmount = totalAmount;
    return row;
}

inline QString insertInvestment(DbWriter& writer, const QString& accountId, const InvestmentRow& r) {
    const QString id = newRecordId();
    // A missing security or lot is bound as an empty SqlValue and not as an empty text, which
    // would look like an id.
    const SqlValue security = r.securityId ? SqlValue(*r.securityId) : SqlValue();
    const SqlValue lot = r.specificLotId ? SqlValue(*r.specificLotId) : SqlValue();
    writer.write([&](Connection& c) {
        // ?12 fills both created_at and updated_at, so the row looks as if it was never edited.
        c.execute("INSERT INTO investment_transactions (id, account_id, security_id, date, action, shares, "
                  "price_per_share, commission, total_amount, cost_basis_method, specific_lot_id, created_at, "
                  "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?12)",
                  {id, accountId, security, r.date, r.action, r.shares, r.pricePerShare, r.commission, r.totalAmount,
                   r.costBasisMethod, lot, r.createdAt});
    });
    return id;
}

} // namespace ledra::testing
