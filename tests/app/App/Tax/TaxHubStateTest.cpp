/*
 * Checks that the tax state follows the open vault: a commit leads to a new snapshot, replacing
 * the vault drops the old one, and a failed calculation ends up in the application's error
 * message. Snapshots arrive through the event loop, so both tests first wait for the initial one
 * and only then change the data.
 */
#include "App/Tax/TaxHubState.h"

#include "AppTestSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraVault.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using quillfen::TaxHubState;
using quillfen::testing::AppStateFixture;

namespace {

// Only the id, year and amount vary; the fixed timestamps keep the records independent of the
// clock.
ledra::TaxFormRecord wages(const char* id, std::int64_t year, std::int64_t dollars) {
    const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    return ledra::TaxFormRecord{.id = QString::fromLatin1(id),
                                .taxYear = year,
                                .formType = ledra::TaxFormType::w2,
                                .issuerName = QStringLiteral("Acme"),
                                .grossIncome = ledra::MoneyAmount::dollars(dollars),
                                .createdAt = moment,
                                .updatedAt = moment};
}

TEST(TaxHubStateTest, FollowsTheVaultsCommitsAndEmptiesWhenTheVaultGoes) {
    AppStateFixture fixture;
    TaxHubState& tax = fixture.state().feature<TaxHubState>();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return tax.taxHubSnapshot().has_value(); }));
    EXPECT_TRUE(tax.snapshotInUse().allForms.empty());

    // The spy is created after the first snapshot has arrived, so the signals it counts belong to
    // the commit that follows.
    QSignalSpy changed(&tax, &TaxHubState::taxHubSnapshotChanged);
    (void)fixture.vault().taxHub().saveFormRecord(wages("W1", 2024, 50000));
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return tax.snapshotInUse().allForms.size() == 1; }));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(tax.snapshotInUse().summariesByYear.at(2024).wagesIncome, ledra::MoneyAmount::dollars(50000));

    // Nothing of the vault that goes stays on show; the empty snapshot stands in until the next one.
    fixture.state().attachVault(ledra::LedraVault::makeInMemory());
    // Read straight after the attach with no events processed in between, so the old snapshot must
    // be dropped during the call itself.
    EXPECT_EQ(tax.taxHubSnapshot(), std::nullopt);
    // Compares addresses, not contents: without a snapshot the state hands out the one shared
    // empty object.
    EXPECT_EQ(&tax.snapshotInUse(), &ledra::TaxHubSnapshot::empty());
    EXPECT_EQ(ledra::TaxHubSnapshot::empty().availableYears.size(), 1u);
}

TEST(TaxHubStateTest, ASnapshotThatCannotBeBuiltIsShownAsTheNotice) {
    AppStateFixture fixture;
    TaxHubState& tax = fixture.state().feature<TaxHubState>();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return tax.taxHubSnapshot().has_value(); }));
    // Two forms whose wages together leave the range of an amount.
    fixture.vault().dbWriter().write([](ledra::Connection& connection) {
        // Each amount fits a signed 64-bit integer, whose maximum is about 9.22e18, but their sum
        // of 18e18 does not. The rows therefore store well and fail only when they are added up.
        // Both share the year 2024, so they land in the same total.
        for (const char* id : {"X1", "X2"})
            connection.execute("INSERT INTO tax_form_records (id, tax_year, form_type, issuer_name, gross_income, "
                               "created_at, updated_at) VALUES (?1, 2024, 'w2', 'X', ?2, '2024-01-01 00:00:00.000', "
                               "'2024-01-01 00:00:00.000')",
                               {QString::fromLatin1(id), std::int64_t{9'000'000'000'000'000'000}});
    });
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return fixture.state().errorMessage().has_value(); }));
    EXPECT_EQ(fixture.state().errorMessage(), QStringLiteral("The amount is too large to calculate with."));
}

} // namespace
