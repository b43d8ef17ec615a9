/*
 * Checks the notice that tells how many rows of a vault could not be read, first its wording and
 * then its timing. The second test prepares a sound and a damaged vault file, opens them in turn
 * in one application state, and watches the error message. The notice gets a job runner that
 * counts its calls, so the test can tell a count that has not started from one that found nothing.
 */
#include "App/UnreadableRowsNotice.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "Persistence/Connection.h"
#include "Persistence/LedraVault.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quillfen::AppPreferences;
using quillfen::AppState;
using quillfen::UnreadableRowsNotice;

namespace {

TEST(UnreadableRowsNoticeSentence, CountsAgreeAndNothingLeftOutSaysNothing) {
    EXPECT_EQ(UnreadableRowsNotice::sentence({}), QString());
    EXPECT_EQ(UnreadableRowsNotice::sentence({.transactions = 1, .accounts = 0}),
              QStringLiteral("1 transaction in this vault could not be read and is left out of the register, search, "
                             "exports and account list. Run the integrity check in Vault Tools to see it and remove "
                             "damaged transactions."));
    // The verb agrees with the whole list, so two transactions and one account take "are", while a
    // single transaction takes "is".
    EXPECT_TRUE(UnreadableRowsNotice::sentence({.transactions = 2, .accounts = 1})
                    .startsWith(QStringLiteral("2 transactions and 1 account in this vault could not be read and are")));
}

// A vault with a damaged line opens; the notice comes once its rows have been counted, and a vault
// without damage says nothing.
TEST(UnreadableRowsNoticeTest, SaysHowManyRowsTheListsLeaveOutOfTheVaultJustOpened) {
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("Damaged.ledramac"));
    const QString sound = dir.filePath(QStringLiteral("Sound.ledramac"));
    {
        // The vault lives only in this block, so the file is closed again before the state opens
        // it.
        auto vault = ledra::LedraVault::open(damaged);
        vault->dbWriter().write([](ledra::Connection& c) {
            c.exec("INSERT INTO accounts (id, name, type, opening_date, created_at, updated_at) VALUES ('A', 'A', "
                   "'checking', '2024-01-01', '2024-01-01 00:00:00.000', '2024-01-01 00:00:00.000')");
            // Month 13 does not exist, which makes this the one row that cannot be read. Its
            // account is valid and must still be listed.
            c.exec("INSERT INTO transactions (id, account_id, date, payee_name, amount, kind, status, is_split, "
                   "created_at, updated_at) VALUES ('T', 'A', '2024-13-01', 'Bad', 100, 'deposit', 'unreconciled', "
                   "0, '2024-01-01 00:00:00.000', '2024-01-01 00:00:00.000')");
        });
        // Opening creates the file with no damaged rows, and the reset closes it at once.
        ledra::LedraVault::open(sound).reset();
    }
    AppPreferences preferences(dir.filePath(QStringLiteral("prefs.ini")));
    // The first function takes a delay and a callback and drops both, so nothing put off through
    // it ever runs in this test.
    AppState state(preferences,
                   AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {}, nullptr, std::nullopt, {}});
    // Jobs run at once on this thread, so the count is known once its job has started; its result
    // still arrives through the event loop.
    int counts = 0;
    UnreadableRowsNotice notice(state, [&counts](std::function<void()> job) {
        ++counts;
        job();
    });
    // Processes events until the count is reached or ten seconds have passed. It compares for
    // equality, so one count too many fails as well.
    const auto waitForCount = [&](int count) {
        QDeadlineTimer deadline(10000);
        while (counts < count && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return counts == count;
    };

    state.openVault(sound);
    ASSERT_TRUE(waitForCount(1)) << "the sound vault's rows were counted";
    // Delivers the result of the count if it is still queued. Without this, the missing message
    // could just mean that it had not arrived yet.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(state.errorMessage(), std::nullopt);

    // The count waits for the first screen's reads: nothing is counted before the balances arrive.
    state.openVault(damaged);
    // Still the count from the sound vault: opening alone must not start another one.
    EXPECT_EQ(counts, 1);
    EXPECT_TRUE(state.accountSummaries().empty());
    QDeadlineTimer deadline(10000);
    while (!state.errorMessage() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(state.errorMessage().has_value());
    EXPECT_TRUE(state.errorMessage()->startsWith(QStringLiteral("1 transaction in this vault could not be read")));
    EXPECT_EQ(counts, 2);
    EXPECT_EQ(state.accountSummaries().size(), 1u);
}

} // namespace
