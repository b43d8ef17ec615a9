/*
 * Checks how typed text becomes search results and how a chosen result becomes a place in the app.
 * Each non-blank text queues one search in a manual executor, and only the result for the text now
 * in force may reach the hits and the content state, in whatever order the searches finish. Blank
 * text needs no search and shows the prompt directly. Choosing a hit works on the shared app
 * state, setting its selection or error message, and asks for the sheet to be closed.
 */
#include "ViewModels/Vault/GlobalSearchViewModel.h"

#include "AppTestSupport.h"
#include "ToolsTestSupport.h"

#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using quillfen::GlobalSearchViewModel;
using quillfen::SidebarDestination;
using quillfen::testing::insertTransaction;
using quillfen::testing::ManualExecutor;
using Content = GlobalSearchViewModel::Content;
using Kind = ledra::GlobalSearchResultKind;
using namespace ledra::literals;

namespace {

std::vector<QString> titles(const std::vector<ledra::GlobalSearchHit>& hits) {
    std::vector<QString> result;
    for (const ledra::GlobalSearchHit& hit : hits)
        result.push_back(hit.title);
    return result;
}

class GlobalSearchViewModelTest : public testing::Test {
protected:
    // The payees share their beginnings so that longer text finds fewer of them: "al" matches all
    // three, "alp" matches Alpha Store and Alpine Cafe, and "alph" matches Alpha Store alone.
    void SetUp() override {
        m_account = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 100_dollars);
        for (const char* payee : {"Alpha Store", "Alpine Cafe", "Albatross Books"})
            insertTransaction(m_fixture.vault(),
                              {.accountId = m_account, .payee = QString::fromLatin1(payee), .amount = -(9_dollars)});
    }

    quillfen::testing::AppStateFixture m_fixture;
    ManualExecutor m_jobs;
    GlobalSearchViewModel m_viewModel{m_fixture.state(), m_fixture.vault(), m_jobs.executor()};
    QString m_account;
};

TEST_F(GlobalSearchViewModelTest, OnlyTheNewestTextsHitsAreShown) {
    for (const char* text : {"al", "alp", "alph"})
        m_viewModel.setQuery(QString::fromLatin1(text));
    ASSERT_EQ(m_jobs.pendingCount(), 3u);
    EXPECT_EQ(m_viewModel.content(), Content::searching);

    // Index 2 is the search for "alph", the newest text; those for "al" and "alp" stay queued
    // behind it.
    m_jobs.run(2);
    EXPECT_THAT(titles(m_viewModel.hits()), testing::ElementsAre(QStringLiteral("Alpha Store")));
    EXPECT_FALSE(m_viewModel.isSearching());
    // The searches for shorter text finish last and find more; they must not replace it.
    m_jobs.runAll();
    EXPECT_THAT(titles(m_viewModel.hits()), testing::ElementsAre(QStringLiteral("Alpha Store")));
    EXPECT_EQ(m_viewModel.content(), Content::hits);
}

TEST_F(GlobalSearchViewModelTest, BlankTextShowsThePromptAtOnceAndOvertakesARunningSearch) {
    m_viewModel.setQuery(QStringLiteral("al"));
    m_viewModel.setQuery(QStringLiteral("   "));
    EXPECT_EQ(m_jobs.pendingCount(), 1u) << "blank text needs no read";
    EXPECT_EQ(m_viewModel.content(), Content::prompt);
    // Three spaces are still text that can be cleared, though they count as blank for searching.
    // The button goes only when the text is empty, as checked at the end.
    EXPECT_TRUE(m_viewModel.showsClearButton());
    // The overtaken search for "al" would find all three payees, so empty hits show that its
    // result was dropped.
    m_jobs.run(0);
    EXPECT_TRUE(m_viewModel.hits().empty());

    m_viewModel.setQuery(QStringLiteral("zebra"));
    m_jobs.run(0);
    EXPECT_EQ(m_viewModel.content(), Content::noMatches);
    m_viewModel.setQuery({});
    EXPECT_FALSE(m_viewModel.showsClearButton());
    EXPECT_EQ(m_viewModel.content(), Content::prompt);
}

TEST_F(GlobalSearchViewModelTest, AFailedSearchSaysSoRatherThanFindingNothing) {
    // A schema the search cannot read, as a damaged or foreign vault might have.
    m_fixture.vault().dbWriter().write(
        [](ledra::Connection& connection) { connection.exec("ALTER TABLE securities RENAME TO securities_moved"); });
    // This text matches "Alpha Store", so empty hits below come from the failure and not from a
    // lack of matches.
    m_viewModel.setQuery(QStringLiteral("alpha"));
    m_jobs.run(0);
    EXPECT_EQ(m_viewModel.content(), Content::failed);
    EXPECT_TRUE(m_viewModel.hits().empty());
    EXPECT_THAT(m_viewModel.searchError().value_or(QString()).toStdString(), testing::HasSubstr("securities"));
}

TEST_F(GlobalSearchViewModelTest, ChoosingAHitGoesWhereItBelongsAndClosesTheSheetOnce) {
    // Described only in memory: no file is written for it, so opening it has to fail.
    ledra::DocumentAttachment lostFile;
    lostFile.id = QStringLiteral("doc-1");
    lostFile.originalFileName = QStringLiteral("Water bill.pdf");
    lostFile.relativePath = QStringLiteral("doc-1.pdf");
    struct Case {
        const char* name;
        ledra::GlobalSearchHit hit;
        SidebarDestination expected;
        std::optional<QString> error;
    };
    // Serves as the starting selection and as the expected one for hits that lead nowhere, so in
    // those cases it means that the selection did not move.
    const SidebarDestination home = SidebarDestination::home();
    const std::vector<Case> cases = {
        {"transaction",
         {.kind = Kind::transaction, .targetAccountId = m_account},
         SidebarDestination::account(m_account),
         std::nullopt},
        {"account",
         {.kind = Kind::account, .targetAccountId = m_account},
         SidebarDestination::account(m_account),
         std::nullopt},
        {"transaction without an account", {.kind = Kind::transaction}, home, std::nullopt},
        {"scheduled bill",
         {.kind = Kind::recurringBill, .targetAccountId = m_account},
         SidebarDestination(SidebarDestination::Kind::billsAndDeposits),
         std::nullopt},
        {"security", {.kind = Kind::security}, SidebarDestination(SidebarDestination::Kind::investments), std::nullopt},
        {"attachment whose file is gone",
         {.kind = Kind::attachment, .attachment = lostFile},
         home,
         QStringLiteral("Attached file \"Water bill.pdf\" could not be found on disk.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The app state is shared by all the cases, so the selection and error left by the one
        // before must be cleared first.
        m_fixture.state().setSelection(home);
        m_fixture.state().setErrorMessage(std::nullopt);
        // A new view model for each case, because one that has already asked to be closed does not
        // ask again. The spy has to be attached before the first navigate to count that request.
        GlobalSearchViewModel viewModel(m_fixture.state(), m_fixture.vault(), m_jobs.executor());
        QSignalSpy dismissed(&viewModel, &GlobalSearchViewModel::dismissRequested);
        viewModel.navigate(c.hit);
        // The second call stands for a double click: selection and error must come out the same
        // and the close request must not be repeated.
        viewModel.navigate(c.hit);
        EXPECT_EQ(m_fixture.state().selection(), c.expected);
        EXPECT_EQ(m_fixture.state().errorMessage(), c.error);
        EXPECT_EQ(dismissed.count(), 1);
    }
}

} // namespace
