#pragma once

// What the account, category and reconciliation screen tests share: an AppState on a private
// in-memory vault with the toast timers held back, and register lines written the way the ledger
// stores them (the ledger service is not part of these screens).

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "Models/Account.h"
#include "Models/RecordSupport.h"
#include "Models/Transaction.h"
#include "Persistence/Connection.h"
#include "Persistence/LedraVault.h"
#include "RecordRows.h"
#include "Services/AccountService.h"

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

static inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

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

// An AppState with a fresh in-memory vault whose first lists have arrived.
class AppStateHarness {
public:
    AppStateHarness() {
        m_state.attachVault(ledra::LedraVault::makeInMemory());
        (void)QTest::qWaitFor([&] { return !m_state.categories().empty(); }, 10000);
    }

    AppState& state() { return m_state; }
    ledra::LedraVault& vault() { return *m_state.vault(); }

    // Observations deliver through the event loop; this waits for a condition without a fixed delay.
    [[nodiscard]] static bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 10000);
    }
    [[nodiscard]] bool waitForAccounts(size_t count) {
        return waitFor([&] { return m_state.accountSummaries().size() == count; });
    }

private:
    QTemporaryDir m_dir;
    AppPreferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
    std::vector<std::function<void()>> m_scheduled;
    AppState m_state{m_preferences,
                     AppState::Environment{[this](std::chrono::milliseconds, std::function<void()> action) {
                                               m_scheduled.push_back(std::move(action));
                                           },
                                           [](int, std::function<void(const UpdateCheckOutcome&)>) {},
                                           std::nullopt}};
};

} // namespace quillfen::screentest
