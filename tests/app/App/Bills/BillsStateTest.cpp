/*
 * Attaches vaults holding automatic-entry bills and checks what the user is told and what
 * BillsState then lists. Attaching enters the bills already due as transactions, and the outcome
 * shows at once as a toast or an error message. The list of upcoming occurrences fills later, so
 * the tests wait for its size before reading an element. After that it follows commits to the
 * vault and the replacement of the vault itself.
 */
#include "App/Bills/BillsState.h"

#include "AppTestSupport.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Bills/BillsService.h"

#include <gtest/gtest.h>

using quillfen::BillsState;
using quillfen::testing::AppStateFixture;

namespace {

// A vault with `due` automatic-entry bills due by today, and one due next week.
std::unique_ptr<ledra::LedraVault> vaultWithAutomaticBills(int due) {
    auto vault = ledra::LedraVault::makeInMemory();
    const ledra::Account account = vault->accounts().createAccount(
        QStringLiteral("Checking"), ledra::AccountType::checking, QStringLiteral("USD"), std::nullopt, std::nullopt,
        ledra::MoneyAmount::dollars(1000), ledra::LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false,
        std::nullopt);
    const ledra::LocalDate today = ledra::LocalDate::today();
    // Runs due + 1 times, and the last pass makes the future bill. With due = 2, Bill 0 falls
    // today, Bill 1 yesterday and Bill 2 in seven days. Each series occurs once, so it adds at
    // most one entry to the list.
    for (int i = 0; i <= due; ++i) {
        const QDateTime now = ledra::currentTimestamp();
        const bool isDue = i < due;
        (void)vault->bills().saveSeries(ledra::RecurringSeries::make(
            ledra::newRecordId(), account.id, QStringLiteral("Bill %1").arg(i), QStringLiteral("Payee"), std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, ledra::MoneyAmount::dollars(-10), ledra::TransactionKind::withdrawal,
            ledra::RecurrenceFrequency::once, 1, ledra::WeekendAdjustment::none,
            isDue ? today.addingDays(-i) : today.addingDays(7), std::nullopt, std::nullopt, std::nullopt, true, 0, true,
            now, now));
    }
    return vault;
}

TEST(BillsStateTest, AttachingEntersDueBillsAndSaysHowManyWithTheRightNoun) {
    struct Case {
        int due;
        std::optional<QString> toast;
    };
    // Zero, one and two cover no toast at all, the singular noun and the plural.
    for (const Case& c : {Case{0, std::nullopt}, Case{1, QStringLiteral("Auto-entered 1 scheduled bill")},
                          Case{2, QStringLiteral("Auto-entered 2 scheduled bills")}}) {
        SCOPED_TRACE(c.due);
        AppStateFixture fixture(false);
        fixture.state().attachVault(vaultWithAutomaticBills(c.due));
        EXPECT_EQ(fixture.state().toastMessage(), c.toast);
        EXPECT_EQ(fixture.state().errorMessage(), std::nullopt);
        // One transaction for each due bill; the limit of 10 is above the largest case, so it
        // can't hide extra entries.
        EXPECT_EQ(fixture.vault().ledger().fetchRecentTransactions(10).size(), static_cast<std::size_t>(c.due));
        // The 30-day list starts after the entry, so it holds only the bill still to come.
        const BillsState& bills = fixture.state().feature<BillsState>();
        ASSERT_TRUE(AppStateFixture::waitFor([&] { return bills.upcomingOccurrences().size() == 1; }));
        // The future bill carries the highest index, which equals due, so the name proves that the
        // entered bills are gone.
        EXPECT_EQ(bills.upcomingOccurrences().front().series.name, QStringLiteral("Bill %1").arg(c.due));
    }
}

TEST(BillsStateTest, AFailedAutomaticEntryIsShownInTheNotice) {
    auto vault = vaultWithAutomaticBills(1);
    // The trigger aborts every insert into transactions with this text. It has to be in place
    // before the attach, since that is when automatic entry runs.
    vault->dbWriter().write([](ledra::Connection& c) {
        c.exec("CREATE TRIGGER refuse BEFORE INSERT ON transactions BEGIN SELECT RAISE(ABORT, 'The disk is full.'); END");
    });
    AppStateFixture fixture(false);
    fixture.state().attachVault(std::move(vault));
    // The database's own message reaches the user unchanged, and no toast claims a success.
    EXPECT_EQ(fixture.state().errorMessage(), QStringLiteral("The disk is full."));
    EXPECT_EQ(fixture.state().toastMessage(), std::nullopt);
    // The bill stays pending, listed with the one still to come.
    const BillsState& bills = fixture.state().feature<BillsState>();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return bills.upcomingOccurrences().size() == 2; }));
}

TEST(BillsStateTest, TheListFollowsCommitsAndEmptiesWhenTheVaultGoes) {
    AppStateFixture fixture(false);
    fixture.state().attachVault(vaultWithAutomaticBills(0));
    const BillsState& bills = fixture.state().feature<BillsState>();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return bills.upcomingOccurrences().size() == 1; }));
    const ledra::ScheduledOccurrence next = bills.upcomingOccurrences().front();
    // The series has a single occurrence, so skipping it leaves nothing to list. No refresh is
    // requested here: the commit alone must bring the list up to date.
    fixture.vault().bills().skipOccurrence(next.series.id, next.originalDueDate);
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return bills.upcomingOccurrences().empty(); }));

    // The list is empty at this point, so a size of 1 can only come from the new vault. The bills
    // reference is kept across the attach.
    fixture.state().attachVault(vaultWithAutomaticBills(0));
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return bills.upcomingOccurrences().size() == 1; }));
    // Both vaults name their bill Bill 0, so only the freshly generated series id tells them
    // apart.
    EXPECT_NE(bills.upcomingOccurrences().front().series.id, next.series.id);
}

} // namespace
