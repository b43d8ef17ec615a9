/*
 * Drives the import review view model against a vault whose queue is filled through the staging
 * helpers, then checks the model, the shared app state and the stored rows. The model learns of
 * queue changes through an observation, so tests wait for a list size before reading items. Accept
 * All instead hands its write to an executor, and the choice of executor decides when that write
 * runs: held until the test releases it, inline, or on a thread pool. Toasts and errors land in
 * the app state, which outlives a model, so they can still be read after the model is destroyed.
 */
#include "ViewModels/Import/StatementReviewViewModel.h"
#include "App/Import/ImportQueueState.h"

#include "AppTestSupport.h"
#include "ReviewQueueTestSupport.h"
#include "Services/Ledger/LedgerService.h"
#include "ToolsTestSupport.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::reviewtest;
using ledra::MoneyAmount;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Gives each test two accounts, so that a filter has something to leave out.
class StatementReviewViewModelTest : public ReviewQueueTest {
protected:
    void SetUp() override {
        addAccounts(QStringLiteral("Checking"), QStringLiteral("Savings"));
    }

    // The view model, observing, once its first list (of `expected` items) has arrived.
    std::unique_ptr<StatementReviewViewModel> observing(size_t expected, BackgroundTasks::Executor executor = {}) {
        // An empty executor selects the fixture's own, which holds jobs until a test calls run or
        // runAll. Tests that need other timing pass a callable instead.
        auto model = std::make_unique<StatementReviewViewModel>(state(), vault(),
                                                                executor ? std::move(executor) : m_executor.executor());
        model->startObservation();
        // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
        // function that returns the model.
        EXPECT_TRUE(waitForItems(*model, expected));
        return model;
    }
    // Compares the size of the loaded list, not of the whole queue. A size that already holds
    // passes without showing that a change arrived, so pass a count that differs from the one
    // before the action.
    [[nodiscard]] static bool waitForItems(StatementReviewViewModel& model, size_t expected) {
        return waitFor([&] { return model.reviewItems().size() == expected; });
    }
    // Returns a copy, which stays valid and unchanged when the observation replaces the model's
    // list. An unknown id fails the test but still yields a default item, so the caller carries on
    // with empty fields.
    static ledra::ImportReviewItem reviewOf(const StatementReviewViewModel& model, const QString& id) {
        for (const auto& review : model.reviewItems())
            if (review.id() == id)
                return review;
        ADD_FAILURE() << "no item " << id.toStdString();
        return {};
    }
};

TEST_F(StatementReviewViewModelTest, FollowsTheQueueLiveAndReadsTheFiltersAccountOnly) {
    const std::vector<QString> checking =
        stage(vault(), m_checking,
              {{QStringLiteral("Grocer"), MoneyAmount::dollars(-20)},
               {QStringLiteral("Cafe"), MoneyAmount::dollars(-4), ledra::LocalDate(2024, 3, 12)}});
    const QString interest = stage(vault(), m_savings, {{QStringLiteral("Interest"), MoneyAmount::dollars(2)}}).at(0);
    auto model = observing(3);
    // The per-account counts live in the app state and are waited for on their own: a complete
    // item list does not show that they have arrived. The picker's labels need both accounts
    // counted.
    ASSERT_TRUE(waitFor(
        [&] { return state().feature<quillfen::ImportQueueState>().pendingImportCountsByAccount().size() == 2; }));

    // Cafe was staged second but carries the later date, so it comes first: the order follows the
    // date, not the staging.
    EXPECT_EQ(model->reviewItems()[0].id(), checking[1]);
    EXPECT_EQ(model->accountChoices(),
              (std::vector<ReviewAccountChoice>{{QStringLiteral("All Accounts (3)"), std::nullopt},
                                                {QStringLiteral("Checking (2)"), m_checking},
                                                {QStringLiteral("Savings (1)"), m_savings}}));
    // Changing the filter reads the list again, so reviewItems itself shrinks from three to one
    // rather than only the filtered view of it.
    model->setFilterAccountId(m_savings);
    ASSERT_TRUE(waitForItems(*model, 1));
    ASSERT_EQ(model->filteredItems().size(), 1U);
    EXPECT_EQ(model->filteredItems()[0].id(), interest);
    EXPECT_TRUE(model->canAcceptAll());

    // The filtered account's last item goes: its entry leaves the picker, nothing is left to accept.
    vault().imports().exclude(interest);
    ASSERT_TRUE(waitForItems(*model, 0));
    // The count map loses the account's key instead of keeping it at zero, which is what takes
    // Savings out of the picker.
    ASSERT_TRUE(waitFor(
        [&] { return state().feature<quillfen::ImportQueueState>().pendingImportCountsByAccount().size() == 1; }));
    EXPECT_EQ(model->accountChoices(),
              (std::vector<ReviewAccountChoice>{{QStringLiteral("All Accounts (2)"), std::nullopt},
                                                {QStringLiteral("Checking (2)"), m_checking}}));
    // The filter still stands on Savings although the picker no longer offers it. Two Checking
    // items are pending, yet nothing is listed or acceptable until the filter changes.
    EXPECT_TRUE(model->filteredItems().empty());
    EXPECT_FALSE(model->canAcceptAll());
    model->setFilterAccountId(std::nullopt);
    ASSERT_TRUE(waitForItems(*model, 2));
    EXPECT_EQ(model->filteredItems().size(), 2U);

    // Away and back: a fresh observation shows what was staged meanwhile.
    model->stopObservation();
    EXPECT_FALSE(model->isObserving());
    (void)stage(vault(), m_savings, {{QStringLiteral("Transfer in"), MoneyAmount::dollars(50)}});
    // Two items were left and one was staged while nothing was observing, so the new observation
    // has to deliver three.
    model->startObservation();
    EXPECT_TRUE(waitForItems(*model, 3));
}

TEST_F(StatementReviewViewModelTest, AcceptAllTakesTheFilteredAccountOnceAndSaysWhatItPosted) {
    // Same payee and amount as the staged Grocer line, so accepting that line matches this
    // transaction instead of posting a second one.
    const ledra::Transaction typed = typedLine(QStringLiteral("Grocer"), MoneyAmount::dollars(-20));
    (void)stage(
        vault(), m_checking,
        {{QStringLiteral("Grocer"), MoneyAmount::dollars(-20)}, {QStringLiteral("Cafe"), MoneyAmount::dollars(-4)}});
    const QString interest = stage(vault(), m_savings, {{QStringLiteral("Interest"), MoneyAmount::dollars(2)}}).at(0);
    auto model = observing(3);

    model->setFilterAccountId(m_checking);
    model->acceptAll();
    // The held executor has not run the write yet, so this is the in-between state: the flag is up
    // and a further Accept All is refused.
    EXPECT_TRUE(model->isAcceptingAll());
    EXPECT_FALSE(model->canAcceptAll());
    model->acceptAll();
    // Still one job, not two: the second call was dropped, not queued behind the first.
    EXPECT_EQ(m_executor.pendingCount(), 1U);
    // The account was taken at the click; another choice meanwhile does not widen the write.
    model->setFilterAccountId(std::nullopt);

    m_executor.run(0);
    EXPECT_FALSE(model->isAcceptingAll());
    // Checking alone gives Cafe as new and Grocer as matched. Had the write read the cleared
    // filter, Interest would have been posted too and the toast would say 2 new.
    EXPECT_EQ(state().toastMessage(), QStringLiteral("Posted 1 new & matched 1 existing transaction"));
    EXPECT_EQ(state().errorMessage(), std::nullopt);
    // The flag and the toast are there as soon as the job has run, but the list follows through
    // the observation and needs a wait.
    ASSERT_TRUE(waitForItems(*model, 1));
    EXPECT_EQ(model->reviewItems()[0].id(), interest);
    EXPECT_EQ(transaction(typed.id)->status, ledra::TransactionStatus::cleared);
}

// A queue longer than the screen: only a page of it is read and held, Accept All writes beside the
// running event loop, and what is left afterwards is the empty queue.
TEST_F(StatementReviewViewModelTest, ALongQueueHoldsAPageAndAcceptAllLeavesTheEventLoopRunning) {
    // Has to be at least twice kDefaultItemLimit, because the test later doubles the limit and
    // waits for a full page of that size.
    constexpr int kLines = 300;
    std::vector<StatementLine> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back({.payee = QStringLiteral("Line %1").arg(i),
                         .amount = MoneyAmount::dollars(-(i + 1)),
                         .date = ledra::LocalDate(2024, 1, 1).addingDays(i)});
    (void)stage(vault(), m_checking, lines);
    // Set by the timer on the test's thread and read by the pool thread, hence atomic.
    std::atomic<bool> timerFired{false};
    std::atomic<bool> writeSawTheTimer{false};
    // The write starts only once the event loop has turned: run on the GUI thread, it would wait
    // for the timer in vain.
    auto model = observing(StatementReviewViewModel::kDefaultItemLimit, [&](std::function<void()> job) {
        QThreadPool::globalInstance()->start([&, job = std::move(job)] {
            // The limit turns a blocked event loop into a failed expectation after ten seconds
            // instead of a test that hangs.
            QDeadlineTimer deadline(10'000);
            while (!timerFired && !deadline.hasExpired())
                QThread::msleep(1);
            // Recorded before the job runs, so it tells whether the timer fired ahead of the
            // write; a tick during or after the write would prove nothing.
            writeSawTheTimer = timerFired.load();
            job();
        });
    });
    // pendingCount covers the whole queue of 300, while reviewItems stops at the page limit.
    ASSERT_TRUE(waitFor([&] { return model->pendingCount() == kLines; }));
    EXPECT_EQ(model->reviewItems().size(), static_cast<size_t>(StatementReviewViewModel::kDefaultItemLimit));
    EXPECT_EQ(model->reviewItems().front().item.rawPayee, QStringLiteral("Line 299")) << "newest first";
    model->setItemLimit(2 * StatementReviewViewModel::kDefaultItemLimit);
    ASSERT_TRUE(waitForItems(*model, 2 * StatementReviewViewModel::kDefaultItemLimit));

    QTimer timer;
    timer.setInterval(1);
    // The timer is declared after the flag its handler writes to, so it is destroyed first and
    // cannot fire into a dead variable.
    QObject::connect(&timer, &QTimer::timeout, [&] { timerFired = true; });
    timer.start();
    model->acceptAll();
    EXPECT_TRUE(model->isAcceptingAll());
    // This wait turns the event loop, which lets the timer fire and so releases the write. An
    // acceptAll that blocked until the write was done would never get here in time.
    ASSERT_TRUE(waitFor([&] { return !model->isAcceptingAll(); }));
    EXPECT_TRUE(writeSawTheTimer);
    // All 300 were posted although the model held only part of them: the write works on the queue,
    // not on the loaded page.
    EXPECT_EQ(state().toastMessage(), QStringLiteral("Posted 300 new & matched 0 existing transactions"));
    ASSERT_TRUE(waitForItems(*model, 0));
    ASSERT_TRUE(waitFor([&] { return model->pendingCount() == 0; }));
    EXPECT_FALSE(model->canAcceptAll());
}

TEST_F(StatementReviewViewModelTest, TheAcceptAllToastCountsTheMergedForItsPlural) {
    struct Case {
        std::int64_t accepted;
        std::int64_t merged;
        const char* expected;
    };
    // Only the second number picks the ending: 3 accepted with 1 matched reads "transaction",
    // while 1 accepted with 0 matched reads "transactions".
    for (const Case& c : {Case{3, 1, "Posted 3 new & matched 1 existing transaction"},
                          Case{1, 0, "Posted 1 new & matched 0 existing transactions"},
                          Case{0, 2, "Posted 0 new & matched 2 existing transactions"}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(StatementReviewViewModel::acceptAllToast({c.accepted, c.merged}), QString::fromUtf8(c.expected));
    }
}

TEST_F(StatementReviewViewModelTest, AFailedAcceptAllIsShownAndPostsNothing) {
    (void)stage(
        vault(), m_checking,
        {{QStringLiteral("Grocer"), MoneyAmount::dollars(-20)}, {QStringLiteral("Cafe"), MoneyAmount::dollars(-4)}});
    auto model = observing(2);
    // Installed after staging and observing, so that only the accept-all write meets it. Neither
    // line has a transaction to match, so both need the insert that fails.
    failWrites(vault(), QStringLiteral("BEFORE INSERT ON transactions"), QStringLiteral("The disk is full"));

    model->acceptAll();
    m_executor.runAll();
    EXPECT_FALSE(model->isAcceptingAll());
    EXPECT_THAT(state().errorMessage().value_or(QString()).toStdString(), HasSubstr("The disk is full"));
    EXPECT_EQ(state().toastMessage(), std::nullopt);
    EXPECT_EQ(transactionCount(), 0);
    // Read from the table rather than the model: the failed write must leave both rows pending,
    // not one of them half accepted.
    EXPECT_EQ(count(vault(), "SELECT COUNT(*) FROM import_queue_items WHERE status = 'pending'"), 2);
    // The failure also releases the running flag, so the user can try again.
    EXPECT_TRUE(model->canAcceptAll());
}

// On the real thread pool: the write runs away from the GUI thread and its result comes back to it.
TEST_F(StatementReviewViewModelTest, AcceptAllOnTheThreadPool) {
    (void)stage(vault(), m_checking,
                {{QStringLiteral("Grocer"), MoneyAmount::dollars(-20)}, {QStringLiteral("Cafe"), MoneyAmount::dollars(-4)}});
    // No executor is passed, so the model falls back to its default.
    StatementReviewViewModel model(state(), vault());
    model.startObservation();
    ASSERT_TRUE(waitForItems(model, 2));
    model.acceptAll();
    // Holds however fast the worker is, because the result is delivered through this thread's
    // event loop, which has not turned since the call.
    EXPECT_TRUE(model.isAcceptingAll());
    ASSERT_TRUE(waitFor([&] { return !model.isAcceptingAll(); }));
    EXPECT_EQ(state().toastMessage(), QStringLiteral("Posted 2 new & matched 0 existing transactions"));
    EXPECT_TRUE(waitForItems(model, 0));
    EXPECT_EQ(transactionCount(), 2);
}

// The screen may be gone by the time the write is done; what it stored is still reported.
TEST_F(StatementReviewViewModelTest, AnAcceptAllOutlivingItsScreenStillReports) {
    (void)stage(vault(), m_checking, {{QStringLiteral("Cafe"), MoneyAmount::dollars(-4)}});
    // Running the job inside acceptAll means the write is stored before the model is destroyed,
    // while its result may still be waiting as a posted event.
    auto model = observing(1, [](std::function<void()> job) { job(); });
    model->acceptAll();
    model.reset();
    // Delivers what was posted before the reset. The report has to reach the app state without
    // going through the destroyed model.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(state().toastMessage(), QStringLiteral("Posted 1 new & matched 0 existing transactions"));
}

// Leaving the screen before the worker has even started the write neither waits for it nor
// drops it: the items are posted and the toast says so.
TEST_F(StatementReviewViewModelTest, AnAcceptAllNotYetStartedWhenItsScreenGoesStillPosts) {
    (void)stage(vault(), m_checking, {{QStringLiteral("Cafe"), MoneyAmount::dollars(-4)}});
    auto model = observing(1);
    model->acceptAll();
    model.reset();
    // Destroying the model neither ran the held job nor removed it.
    ASSERT_EQ(m_executor.pendingCount(), 1U);
    // The job now runs with no model left, so it may depend only on things that outlive the
    // screen, such as the vault and the app state.
    m_executor.run(0);
    EXPECT_EQ(state().toastMessage(), QStringLiteral("Posted 1 new & matched 0 existing transactions"));
    EXPECT_EQ(transactionCount(), 1);
    EXPECT_EQ(count(vault(), "SELECT COUNT(*) FROM import_queue_items WHERE status = 'pending'"), 0);
}

TEST_F(StatementReviewViewModelTest, EachDecisionPostsTheItemOnceWithTheCardsEdits) {
    const QString groceries = categoryId(QStringLiteral("Food : Groceries"));
    // Pairs with the CORNER SHOP line below: the amount is equal and the payee differs only in
    // case.
    const ledra::Transaction typed = typedLine(QStringLiteral("Corner Shop"), MoneyAmount::dollars(-8));
    const std::vector<QString> ids =
        stage(vault(), m_checking,
              {{QStringLiteral("AMZN MKTP 123"), MoneyAmount::dollars(-20), ledra::LocalDate(2024, 3, 1)},
               {QStringLiteral("CORNER SHOP"), MoneyAmount::dollars(-8)},
               {QStringLiteral("Duplicate fee"), MoneyAmount::dollars(-1), ledra::LocalDate(2024, 3, 2)}});
    auto model = observing(3);
    // matchAndClear needs a proposed match, so the pairing is confirmed before the cases rely on
    // it.
    ASSERT_EQ(reviewOf(*model, ids[1]).matchedTransaction->id, typed.id);

    struct Case {
        const char* name;
        QString itemId;
        std::function<bool(const ledra::ImportReviewItem&)> decide;
        ledra::ImportQueueStatus expectedStatus;
        // How many transactions the decision adds. Matching adds none, because the typed
        // transaction is already in the ledger.
        std::int64_t newTransactions;
    };
    const ReviewCardEdits edits{QStringLiteral("Amazon"), groceries};
    const std::vector<Case> cases = {
        {"add new", ids[0], [&](const auto& review) { return model->addNew(review, edits); },
         ledra::ImportQueueStatus::accepted, 1},
        {"match and clear", ids[1], [&](const auto& review) { return model->matchAndClear(review, edits); },
         ledra::ImportQueueStatus::merged, 0},
        {"exclude", ids[2], [&](const auto& review) { return model->exclude(review); },
         ledra::ImportQueueStatus::excluded, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the decision, so the repeated call below acts on the same outdated item
        // that a card still on screen would hold.
        const ledra::ImportReviewItem review = reviewOf(*model, c.itemId);
        // Counted anew for each case because they share one vault: the total goes from 1 to 2 with
        // the first decision and then stays at 2.
        const std::int64_t before = transactionCount();
        EXPECT_TRUE(c.decide(review));
        // True as soon as the decision returns, before the observation drops the item. This mark
        // is what a second click runs into.
        EXPECT_TRUE(model->isDecided(c.itemId));
        // A second click before the card has gone: nothing more, and no error either.
        EXPECT_FALSE(c.decide(review));
        // Edits are refused as well once an item is decided. The payee checks after the loop would
        // show "Too late" if it had been stored.
        EXPECT_FALSE(model->saveEdits(review, {QStringLiteral("Too late"), std::nullopt}));
        EXPECT_EQ(state().errorMessage(), std::nullopt);
        EXPECT_EQ(transactionCount(), before + c.newTransactions);
        EXPECT_EQ(status(c.itemId), c.expectedStatus);
        if (c.expectedStatus == ledra::ImportQueueStatus::excluded) {
            ASSERT_TRUE(state().toastMessage().has_value());
            EXPECT_TRUE(state().toastMessage()->startsWith(QStringLiteral("Excluded ")));
        }
    }

    const ledra::ImportQueueItem added = *queueItem(vault(), ids[0]);
    // An accepted item records the transaction it became, which gives the way from the queue row
    // to the posted entry.
    const ledra::Transaction posted = *transaction(*added.matchedTransactionId);
    EXPECT_EQ(posted.payeeName, QStringLiteral("Amazon"));
    EXPECT_EQ(posted.categoryId, groceries);
    const ledra::Transaction merged = *transaction(typed.id);
    EXPECT_EQ(merged.status, ledra::TransactionStatus::cleared);
    // The card's category is applied to the existing transaction too, not just to newly posted
    // ones.
    EXPECT_EQ(merged.categoryId, groceries);
    EXPECT_EQ(queueItem(vault(), ids[2])->cleanedPayee, QStringLiteral("Duplicate fee"));
    ASSERT_TRUE(waitForItems(*model, 0));
}

// Posting with the old payee and category after the new ones failed to save would book something
// other than what the card shows.
TEST_F(StatementReviewViewModelTest, AFailedEditSaveStopsMatchAndAdd) {
    const ledra::Transaction typed = typedLine(QStringLiteral("Corner Shop"), MoneyAmount::dollars(-8));
    const std::vector<QString> ids = stage(vault(), m_checking,
                                           {{QStringLiteral("CORNER SHOP"), MoneyAmount::dollars(-8)},
                                            {QStringLiteral("AMZN MKTP"), MoneyAmount::dollars(-20)}});
    auto model = observing(2);
    // Only the edit fails: the decisions themselves would still go through.
    failWrites(vault(),
               QStringLiteral("BEFORE UPDATE OF cleaned_payee ON import_queue_items WHEN NEW.status = 'pending'"),
               QStringLiteral("The disk is full"));
    // Saving this payee updates cleaned_payee while the row stays pending, which is the condition
    // the trigger tests. An update that moves the status on passes it.
    const ReviewCardEdits edits{QStringLiteral("Edited"), std::nullopt};

    EXPECT_FALSE(model->matchAndClear(reviewOf(*model, ids[0]), edits));
    EXPECT_THAT(state().errorMessage().value_or(QString()).toStdString(), HasSubstr("The disk is full"));
    // Cleared so that the next check cannot pass on the message left by the first failure.
    state().setErrorMessage(std::nullopt);
    EXPECT_FALSE(model->addNew(reviewOf(*model, ids[1]), edits));
    EXPECT_THAT(state().errorMessage().value_or(QString()).toStdString(), HasSubstr("The disk is full"));

    // The one transaction is the typed one.
    EXPECT_EQ(transactionCount(), 1);
    EXPECT_EQ(transaction(typed.id)->status, ledra::TransactionStatus::unreconciled);
    for (const QString& id : ids) {
        EXPECT_EQ(status(id), ledra::ImportQueueStatus::pending);
        // A failed decision must not mark the item, or the card would ignore every further click.
        EXPECT_FALSE(model->isDecided(id));
    }
}

TEST_F(StatementReviewViewModelTest, FailedDecisionsAreShownAndAnItemTakenByAcceptAllIsNotPostedAgain) {
    const std::vector<QString> ids = stage(
        vault(), m_checking,
        {{QStringLiteral("Cafe"), MoneyAmount::dollars(-4)}, {QStringLiteral("Bakery"), MoneyAmount::dollars(-6)}});
    auto model = observing(2);
    // Both copies are taken while the items are pending, so later calls can act on cards that have
    // fallen behind the queue.
    const ledra::ImportReviewItem cafe = reviewOf(*model, ids[0]);
    const ledra::ImportReviewItem bakery = reviewOf(*model, ids[1]);

    failWrites(vault(), QStringLiteral("BEFORE UPDATE OF status ON import_queue_items"), QStringLiteral("Read-only"));
    EXPECT_FALSE(model->exclude(cafe));
    EXPECT_THAT(state().errorMessage().value_or(QString()).toStdString(), HasSubstr("Read-only"));
    EXPECT_EQ(status(ids[0]), ledra::ImportQueueStatus::pending);
    // Removes the trigger that failWrites created; accepting also changes the status and would
    // otherwise fail the same way.
    vault().dbWriter().write([](ledra::Connection& connection) { connection.exec("DROP TRIGGER test_failure"); });
    state().setErrorMessage(std::nullopt);

    // Accept-all got there first; the card still shows the item.
    EXPECT_EQ(vault().imports().acceptAllPending(std::nullopt), (ledra::AcceptAllPendingResult{2, 0}));
    // The accept-all above went straight to the vault, so this model has no decided mark for the
    // item. The refusal comes from the store and is shown, unlike a repeated click in the same
    // model, which stays silent.
    EXPECT_FALSE(model->addNew(bakery, {QStringLiteral("Bakery"), std::nullopt}));
    EXPECT_THAT(state().errorMessage().value_or(QString()).toStdString(), StartsWith("Queued import item not found ("));
    // Both come from the accept-all; a second posting of Bakery would make three.
    EXPECT_EQ(transactionCount(), 2);
    EXPECT_EQ(queueItem(vault(), ids[1])->cleanedPayee, QStringLiteral("Bakery"));
}

TEST_F(StatementReviewViewModelTest, TheToolbarAndEmptyStateAskForTheirSheetsWithTheFilter) {
    for (const std::optional<QString>& filter : {std::optional<QString>(), std::optional<QString>(m_savings)}) {
        SCOPED_TRACE(filter.value_or(QStringLiteral("all accounts")).toStdString());
        // Never starts observing: the requests depend on the filter alone, not on a loaded list.
        StatementReviewViewModel model(state(), vault(), m_executor.executor());
        model.setFilterAccountId(filter);
        // The app state is shared by both passes, so sheets left open by the first would satisfy
        // the checks of the second.
        state().dismissSheet(quillfen::AppSheet::autoCategorize);
        state().dismissSheet(quillfen::AppSheet::importStatement);

        model.requestAutoCategorize();
        EXPECT_EQ(state().sheetPayload(quillfen::AppSheet::autoCategorize), quillfen::SheetPayload::forAccount(filter));
        EXPECT_TRUE(state().isShowing(quillfen::AppSheet::autoCategorize));
        model.requestImportStatement();
        EXPECT_TRUE(state().isShowing(quillfen::AppSheet::importStatement));
        // A spy records only signals emitted after its construction, so it has to exist before the
        // request.
        QSignalSpy workbench(&model, &StatementReviewViewModel::pdfWorkbenchRequested);
        model.requestPDFWorkbench();
        ASSERT_EQ(workbench.size(), 1);
        EXPECT_EQ(workbench[0][0].value<std::optional<QString>>(), filter);
    }
}

} // namespace
