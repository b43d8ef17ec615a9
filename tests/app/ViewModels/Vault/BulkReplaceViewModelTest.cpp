/*
 * Drives the bulk find-and-replace view model against a small seeded vault, with its background
 * work parked in a manual executor so that a test decides when each job finishes and in what
 * order. A find queues one job, running it fills the preview, and an apply writes and then leaves
 * a freshly found preview behind. Checks placed between queuing and running see the loading or
 * writing state; those after it see the result. A job that has run leaves the queue, so index 0
 * names the oldest one still waiting.
 */
#include "ViewModels/Vault/BulkReplaceViewModel.h"

#include "AppTestSupport.h"
#include "Services/Vault/MaintenanceService.h"
#include "ToolsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using quillfen::BulkReplaceViewModel;
using quillfen::testing::insertTransaction;
using quillfen::testing::ManualExecutor;
using quillfen::testing::SeedTransaction;
using testing::ElementsAre;
using namespace ledra::literals;

namespace {

// Keeps the input's order, so ElementsAre on the result checks the preview's order as well as its
// contents.
std::vector<QString> payees(const std::vector<ledra::Transaction>& transactions) {
    std::vector<QString> names;
    for (const ledra::Transaction& t : transactions)
        names.push_back(t.payeeName);
    return names;
}

class BulkReplaceViewModelTest : public testing::Test {
protected:
    // A search for "coffee" should preview two of these four rows, "Blue Bottle Coffee" and
    // "COFFEE BEANS CO", which also shows that letter case is ignored. "Grocery Mart" gives a
    // second search text its own single match.
    void SetUp() override {
        m_account = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 1000_dollars);
        add(QStringLiteral("Blue Bottle Coffee"), -(5_dollars), ledra::LocalDate(2024, 3, 3));
        add(QStringLiteral("COFFEE BEANS CO"), -(12_dollars), ledra::LocalDate(2024, 3, 2));
        add(QStringLiteral("Grocery Mart"), -(40_dollars), ledra::LocalDate(2024, 3, 1));
        // Transfers are never previewed nor written, whatever they are called.
        add(QStringLiteral("Coffee fund transfer"), -(50_dollars), ledra::LocalDate(2024, 3, 4),
            ledra::TransactionKind::transfer);
    }

    void add(const QString& payee, ledra::MoneyAmount amount, ledra::LocalDate date,
             ledra::TransactionKind kind = ledra::TransactionKind::withdrawal) {
        insertTransaction(
            m_fixture.vault(),
            SeedTransaction{.accountId = m_account, .payee = payee, .amount = amount, .date = date, .kind = kind});
    }

    quillfen::testing::AppStateFixture m_fixture;
    ManualExecutor m_jobs;
    // Built from the fixture and the executor, so both must stay declared above it.
    BulkReplaceViewModel m_viewModel{m_fixture.state(), m_fixture.vault(), m_jobs.executor()};
    QString m_account;
};

TEST_F(BulkReplaceViewModelTest, APreviewForAFilterTheUserHasLeftIsDropped) {
    // A replacement is given first, so that canApply is false below for want of a preview and not
    // for want of something to write.
    m_viewModel.setReplacePayee(QStringLiteral("Cafe"));
    m_viewModel.setFindQuery(QStringLiteral("coffee"));
    m_viewModel.runFind();
    EXPECT_TRUE(m_viewModel.isFinding());

    m_viewModel.setFindQuery(QStringLiteral("grocery"));
    EXPECT_FALSE(m_viewModel.isFinding());
    // Runs the coffee search queued earlier: changing the text ended the finding state but left
    // that job in the queue.
    m_jobs.run(0);
    EXPECT_TRUE(m_viewModel.matchedTransactions().empty()) << "the coffee preview arrived after the text changed";
    EXPECT_FALSE(m_viewModel.canApply());

    m_viewModel.runFind();
    m_jobs.run(0);
    EXPECT_THAT(payees(m_viewModel.matchedTransactions()), ElementsAre(QStringLiteral("Grocery Mart")));

    // Two clicks on Find: only the second one's preview may stand, whichever arrives last.
    m_viewModel.setFindCategoryId(std::nullopt);
    m_viewModel.setFindQuery(QStringLiteral("coffee"));
    m_viewModel.runFind();
    m_viewModel.runFind();
    m_jobs.run(1);
    // Added between the two runs so that their results would differ: the newer click's search saw
    // two coffee payees, the older one now reads three. "Coffee Cart" in the preview would mean
    // that the older result had replaced the newer.
    add(QStringLiteral("Coffee Cart"), -(3_dollars), ledra::LocalDate(2024, 4, 1));
    m_jobs.run(0);
    EXPECT_THAT(payees(m_viewModel.matchedTransactions()),
                ElementsAre(QStringLiteral("Blue Bottle Coffee"), QStringLiteral("COFFEE BEANS CO")));
}

TEST_F(BulkReplaceViewModelTest, ApplyWaitsForThePreviewThenWritesItOnce) {
    m_viewModel.setFindQuery(QStringLiteral("coffee"));
    m_viewModel.runFind();
    m_jobs.run(0);
    ASSERT_EQ(m_viewModel.matchedTransactions().size(), 2u);
    EXPECT_EQ(m_viewModel.matchCountText(), QStringLiteral("2 matching non-transfer transactions"));
    EXPECT_EQ(m_viewModel.applyButtonText(), QStringLiteral("Apply Replace to All 2"));

    // Only spaces and tabs count as no replacement; the button's own test does not trim line breaks.
    m_viewModel.setReplacePayee(QStringLiteral(" \t "));
    EXPECT_FALSE(m_viewModel.canApply());
    m_viewModel.setReplacePayee(QStringLiteral("Cafe"));
    EXPECT_TRUE(m_viewModel.canApply());

    m_viewModel.runFind();
    EXPECT_FALSE(m_viewModel.canApply()) << "a preview is loading";
    m_viewModel.applyBulkReplace();
    EXPECT_EQ(m_jobs.pendingCount(), 1u) << "apply must not start while the preview loads";
    m_jobs.run(0);
    ASSERT_TRUE(m_viewModel.canApply());

    m_viewModel.applyBulkReplace();
    EXPECT_TRUE(m_viewModel.isApplying());
    m_viewModel.applyBulkReplace();
    // The one pending job is the write from the first click.
    EXPECT_EQ(m_jobs.pendingCount(), 1u) << "a second click while writing writes nothing more";
    m_jobs.runAll();
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Updated 2 transactions"));
    EXPECT_FALSE(m_viewModel.isApplying());
    // The preview was found again: the new payee no longer contains the find text.
    EXPECT_TRUE(m_viewModel.matchedTransactions().empty());
    EXPECT_THAT(
        payees(m_fixture.vault().maintenance().findMatchingTransactions(QStringLiteral("cafe"), std::nullopt, 10)),
        ElementsAre(QStringLiteral("Cafe"), QStringLiteral("Cafe")));

    const QString category = m_fixture.state().categories().front().category.id;
    m_viewModel.setFindQuery(QStringLiteral("grocery"));
    m_viewModel.runFind();
    m_jobs.run(0);
    EXPECT_EQ(m_viewModel.matchCountText(), QStringLiteral("1 matching non-transfer transaction"));
    // With no payee given only the category is replaced, so "Grocery Mart" keeps its name, still
    // matches the search and stays in the refreshed preview with its new category.
    m_viewModel.setReplacePayee({});
    m_viewModel.setReplaceCategoryId(category);
    m_viewModel.applyBulkReplace();
    m_jobs.runAll();
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Updated 1 transaction"));
    ASSERT_EQ(m_viewModel.matchedTransactions().size(), 1u);
    EXPECT_EQ(m_viewModel.matchedTransactions().front().categoryId, category);
}

TEST_F(BulkReplaceViewModelTest, AFailedWriteIsShownAndLeavesVaultAndPreviewAsTheyWere) {
    m_viewModel.setFindQuery(QStringLiteral("coffee"));
    m_viewModel.runFind();
    m_jobs.run(0);
    // Copied by value, so it cannot follow later changes in the view model.
    const std::vector<ledra::Transaction> preview = m_viewModel.matchedTransactions();
    quillfen::testing::failWritesTo(m_fixture.vault(), QStringLiteral("transactions"),
                                    QStringLiteral("The disk is full"));

    // A memo on its own is enough of a replacement to apply.
    m_viewModel.setReplaceMemo(QStringLiteral("Morning coffee"));
    m_viewModel.applyBulkReplace();
    m_jobs.runAll();
    EXPECT_THAT(m_fixture.state().errorMessage().value_or(QString()).toStdString(),
                testing::HasSubstr("The disk is full"));
    EXPECT_EQ(m_fixture.state().toastMessage(), std::nullopt);
    EXPECT_EQ(m_viewModel.matchedTransactions(), preview);
    EXPECT_TRUE(m_viewModel.canApply()) << "the user may try again";
    // Asks the vault itself: no seeded payee contains "morning", so a match could only come from
    // the memo whose write failed.
    EXPECT_TRUE(
        m_fixture.vault().maintenance().findMatchingTransactions(QStringLiteral("morning"), std::nullopt, 10).empty());
}

} // namespace
