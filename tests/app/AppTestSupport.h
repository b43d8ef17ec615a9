#pragma once

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/FeatureState.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Ledger/Transaction.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/AccountService.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace quillfen::testing {

// An AppState on an in-memory vault, with the toast timers held back until the test runs them
// and no network.
class AppStateFixture {
public:
    // Without a vault, the state is as the application starts it: bootstrapIfNeeded() opens one.
    // With a vault, the user has accepted the agreement too, as at every start after the first.
    explicit AppStateFixture(bool withVault = true) {
        if (!withVault) return;
        m_preferences.setAcceptedAgreementVersion(QString::fromLatin1(AppState::kAgreementVersion));
        attachInMemoryVault();
    }

    // A fresh in-memory vault replaces the open one; returns once its first lists have arrived.
    // `today` is the day its loan schedules and tax snapshot are worked for.
    void attachInMemoryVault(std::function<ledra::LocalDate()> today = &ledra::LocalDate::today) {
        auto vault = ledra::LedraVault::makeInMemory(std::move(today));
        // The seeded news feeds are real addresses, and no test goes to the internet.
        vault->dbWriter().write([](ledra::Connection& connection) { connection.exec("DELETE FROM rss_feeds"); });
        m_state.attachVault(std::move(vault));
        (void)QTest::qWaitFor([&] { return !m_state.categories().empty(); }, 10000);
    }

    AppState& state() { return m_state; }
    AppPreferences& preferences() { return m_preferences; }
    ledra::LedraVault& vault() { return *m_state.vault(); }

    QString addAccount(const QString& name, ledra::AccountType type, ledra::MoneyAmount opening,
                       const QString& currency = QStringLiteral("USD"), bool favorite = false) {
        return vault()
            .accounts()
            .createAccount(name, type, currency, std::nullopt, std::nullopt, opening, ledra::LocalDate(2024, 1, 1),
                           std::nullopt, std::nullopt, favorite, std::nullopt)
            .id;
    }

    // A plain line in the account, saved through the ledger as the editor saves it.
    void addTransaction(const QString& accountId, ledra::MoneyAmount amount, const QString& payee,
                        ledra::LocalDate date = ledra::LocalDate(2024, 3, 1)) {
        ledra::TransactionDraft draft;
        draft.accountId = accountId;
        draft.date = date;
        draft.payeeName = payee;
        draft.amount = amount;
        draft.kind = amount.isNegative() ? ledra::TransactionKind::withdrawal : ledra::TransactionKind::deposit;
        (void)vault().ledger().saveTransaction(draft);
    }

    // Observations deliver through the event loop; this waits for a condition without a fixed delay.
    [[nodiscard]] static bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 10000);
    }
    [[nodiscard]] bool waitForAccounts(size_t count) {
        return waitFor([&] { return m_state.accountSummaries().size() == count; });
    }

    // Runs the toast timeouts that are due, as if their time had come.
    void runScheduled() {
        auto actions = std::move(m_scheduled);
        m_scheduled.clear();
        for (auto& action : actions)
            action();
    }
    [[nodiscard]] size_t scheduledCount() const { return m_scheduled.size(); }

private:
    QTemporaryDir m_dir;
    AppPreferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
    std::vector<std::function<void()>> m_scheduled;
    AppState m_state{m_preferences,
                     AppState::Environment{[this](std::chrono::milliseconds, std::function<void()> action) {
                                               m_scheduled.push_back(std::move(action));
                                           },
                                           [](int, std::function<void(const UpdateCheckOutcome&)>) {},
                                           std::nullopt, {}}};
};

// A feature state that counts how often AppState starts and clears it; it observes nothing.
class CountingFeatureState : public FeatureState {
public:
    using FeatureState::FeatureState;
    int starts = 0;
    int clears = 0;

protected:
    void observe(ledra::LedraVault&) override { ++starts; }
    void clear() override { ++clears; }
};

// The window's sheet of that type that is on screen, once posted presentations have run.
template <typename Sheet> Sheet* visibleSheet(const QWidget& window) {
    QCoreApplication::sendPostedEvents();
    for (Sheet* sheet : window.findChildren<Sheet*>())
        if (sheet->isVisible())
            return sheet;
    return nullptr;
}

// Lets closed sheets go (they delete themselves later).
inline void settleClosedSheets() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace quillfen::testing
