/*
 * Builds in-memory register data for tests of exporters: an account, a category lookup and a fixed
 * set of entries. Small builders turn text literals into model values, and sampleRegister calls
 * them, then sets by hand the fields they leave alone. The pieces agree through shared ids:
 * entries carry the account's ACC-1, and the split lines with a category use ids found in the
 * label table.
 */
#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/RegisterEntry.h"

#include <QHash>

#include <vector>

namespace ledra::testing_support {

inline RegisterEntry registerEntry(const char* id, LocalDate date, const char* amount, const char* payee,
                                   TransactionStatus status, const char* categoryLabel, const char* runningBalance) {
    RegisterEntry e;
    e.transaction.id = QString::fromUtf8(id);
    e.transaction.accountId = QStringLiteral("ACC-1");
    e.transaction.date = date;
    e.transaction.payeeName = QString::fromUtf8(payee);
    // Dereferenced without a check, so the caller must pass text that MoneyAmount can parse.
    e.transaction.amount = *MoneyAmount::parsing(QString::fromUtf8(amount));
    // The sign picks the kind: 1500 gives a deposit, -42.5 a withdrawal, and zero would be a
    // withdrawal too. A transfer has to overwrite this afterwards, as T-4 does.
    e.transaction.kind = e.transaction.amount.isPositive() ? TransactionKind::deposit : TransactionKind::withdrawal;
    e.transaction.status = status;
    e.categoryLabel = QString::fromUtf8(categoryLabel);
    e.runningBalance = *MoneyAmount::parsing(QString::fromUtf8(runningBalance));
    return e;
}

inline TransactionSplit split(const char* categoryId, const char* memo, const char* amount) {
    TransactionSplit s;
    // A null pointer means no category at all, while "" would give one that is present but empty;
    // the memo follows the same rule.
    s.categoryId = categoryId ? std::optional<QString>(QString::fromUtf8(categoryId)) : std::nullopt;
    s.memo = memo ? std::optional<QString>(QString::fromUtf8(memo)) : std::nullopt;
    s.amount = *MoneyAmount::parsing(QString::fromUtf8(amount));
    return s;
}

inline Account checkingAccount() {
    Account a;
    a.id = QStringLiteral("ACC-1");
    a.name = QStringLiteral("Everyday");
    a.type = AccountType::checking;
    a.currencyCode = QStringLiteral("USD");
    a.accountNumberLast4 = QStringLiteral("6789");
    return a;
}

inline QHash<QString, QString> categoryLabels() {
    return {{QStringLiteral("CAT-GROC"), QStringLiteral("Food : Groceries")},
            {QStringLiteral("CAT-HOUSE"), QStringLiteral("Household")}};
}

// A register in the caller's order, not date order: one of each kind, status and shape that
// changes what an exporter writes, with text that needs quoting or escaping.
inline std::vector<RegisterEntry> sampleRegister() {
    using S = TransactionStatus;
    // Running balances follow the dates, not the list: T-4 leaves 1150, T-2 1107.50, the voided
    // T-5 changes nothing, T-6 leaves 1107.4875, T-1 2607.4875 and T-3 2357.4875. A changed amount
    // shifts the balances after it.
    RegisterEntry payroll =
        registerEntry("T-1", LocalDate(2024, 3, 5), "1500", "ACME & Sons", S::cleared, "Income : Salary", "2607.4875");
    payroll.transaction.fitid = QStringLiteral("F-1");

    RegisterEntry market =
        registerEntry("T-2", LocalDate(2024, 3, 2), "-42.5", "Corner, Market", S::unreconciled, "Split", "1107.50");
    market.transaction.memo = QStringLiteral("Said \"hi\"\nthen left");
    market.transaction.isSplit = true;
    // The parts add up to the entry's amount: -30 - 10 - 2.50 = -42.5.
    market.splits = {split("CAT-GROC", nullptr, "-30"), split("CAT-HOUSE", " Soap ", "-10"),
                     split(nullptr, nullptr, "-2.50")};

    RegisterEntry rent = registerEntry("T-3", LocalDate(2024, 3, 5), "-250", "O'Neil <Rentals>", S::reconciled,
                                       "Housing : Rent", "2357.4875");
    rent.transaction.number = QStringLiteral("1042");
    rent.classificationLabel = QStringLiteral("Home");

    RegisterEntry transfer =
        registerEntry("T-4", LocalDate(2024, 3, 1), "-100", "Transfer to Savings", S::cleared, "Transfer", "1150");
    transfer.transaction.kind = TransactionKind::transfer;
    transfer.transferAccountName = QStringLiteral("Savings");

    RegisterEntry voided =
        registerEntry("T-5", LocalDate(2024, 3, 3), "-9.99", "Streaming", S::voided, "Uncategorized", "1107.50");

    RegisterEntry fee =
        registerEntry("T-6", LocalDate(2024, 3, 4), "-0.0125", "Fee", S::unreconciled, "Uncategorized", "1107.4875");
    fee.transaction.number = QStringLiteral(" A12 ");
    fee.transaction.memo = QStringLiteral("bank fee");

    return {payroll, market, rent, transfer, voided, fee};
}

} // namespace ledra::testing_support
