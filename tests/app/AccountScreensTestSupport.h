#pragma once

// What the account, category and reconciliation screen tests share: the central state on a private
// in-memory vault (AppTestSupport's fixture), and register lines written the way the ledger
// stores them (the ledger service is not part of these screens).

#include "AppTestSupport.h"
#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "Models/Ledger/Account.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Ledger/Transaction.h"
#include "Persistence/Connection.h"
#include "Persistence/LedraVault.h"
#include "RecordRows.h"
#include "Services/Ledger/AccountService.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace quillfen::screentest {

// The screen's widget of that name, reported as a failure when the screen lacks it.
template <class T> T* child(QWidget& parent, const char* name) {
    auto* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Replaces the field's text as the user would, key by key.
inline void type(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
}

struct AccountSpec {
    QString name = QStringLiteral("Everyday Checking");
    ledra::AccountType type = ledra::AccountType::checking;
    ledra::MoneyAmount openingBalance{};
    QString currencyCode = QStringLiteral("USD");
    std::optional<QString> institutionName{};
    std::optional<QString> last4{};
    std::optional<double> interestRate{};
    bool isFavorite = false;
};

inline ledra::Account createAccount(ledra::LedraVault& vault, const AccountSpec& spec = {}) {
    return vault.accounts().createAccount(spec.name, spec.type, spec.currencyCode, spec.institutionName, spec.last4,
                                          spec.openingBalance, ledra::LocalDate(2024, 1, 1), std::nullopt,
                                          spec.interestRate, spec.isFavorite, std::nullopt);
}

struct LineSpec {
    ledra::MoneyAmount amount{};
    ledra::TransactionStatus status = ledra::TransactionStatus::unreconciled;
    ledra::LocalDate date = ledra::LocalDate(2024, 4, 10);
    QString payee = QStringLiteral("Payee");
    std::optional<QString> number{};
    std::optional<QString> categoryId{};
};

// Inserts one register line and returns its id.
inline QString insertLine(ledra::LedraVault& vault, const QString& accountId, const LineSpec& spec) {
    ledra::Transaction t;
    t.id = ledra::newRecordId();
    t.accountId = accountId;
    t.date = spec.date;
    t.number = spec.number;
    t.payeeName = spec.payee;
    t.categoryId = spec.categoryId;
    t.amount = spec.amount;
    t.kind = spec.amount.isNegative() ? ledra::TransactionKind::withdrawal : ledra::TransactionKind::deposit;
    t.status = spec.status;
    t.createdAt = t.updatedAt = ledra::currentTimestamp();
    vault.dbWriter().write([&](ledra::Connection& connection) {
        ledra::testsupport::insertRecordRow(connection, ledra::Transaction::kTableName, t.toRow());
    });
    return t.id;
}

// The screen tests' central state on a fresh in-memory vault whose first lists have arrived.
using AppStateHarness = quillfen::testing::AppStateFixture;

} // namespace quillfen::screentest
