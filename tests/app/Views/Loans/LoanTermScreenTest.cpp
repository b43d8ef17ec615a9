// A new 30-year loan on the loans tab: its cards count the term's 360 payments and the interest
// of the loan's own amortisation (300,000.00 at 6.5 %: 382,636.71, the last payment 1,900.91).

#include "Views/Loans/LoansAndDebtView.h"

#include "LoanScreensTestSupport.h"
#include "ViewModels/Loans/LoansAndDebtViewModel.h"
#include "Views/Loans/LoanCards.h"

#include <QTableView>

#include <gtest/gtest.h>

using ledra::MoneyAmount;
using quillfen::loantest::AppStateFixture;

namespace {

TEST(LoanTermScreenTest, ANewLoanShowsItsTermsPaymentsAtBothSizes) {
    // 1 January 2027: the first payment falls on 1 February 2027 and the 360th on 1 January 2057.
    const ledra::LocalDate today(2027, 1, 1);
    AppStateFixture fixture(false);
    fixture.attachInMemoryVault([today] { return today; });
    const QString loan =
        fixture.addAccount(QStringLiteral("House Loan"), ledra::AccountType::loan, MoneyAmount::zero());
    ledra::LoanTerms terms;
    terms.id = ledra::newRecordId();
    terms.accountId = loan;
    terms.originalPrincipal = MoneyAmount::dollars(300000);
    terms.annualInterestRate = 6.5;
    terms.termMonths = 360;
    terms.startDate = today;
    terms.createdAt = terms.updatedAt = QDateTime::currentDateTimeUtc();
    (void)fixture.vault().loans().saveLoanTerms(terms);

    quillfen::LoansAndDebtView view(fixture.state(), fixture.vault());
    view.resize(1600, 1000);
    view.show();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view.model().loanSummaries().size() == 1; }));
    QCoreApplication::processEvents();

    std::map<QString, quillfen::LoanKPI> tiles;
    for (const auto* tile : view.findChildren<quillfen::LoanKPITile*>())
        if (tile->isVisibleTo(&view))
            tiles[tile->kpi().title] = tile->kpi();
    ASSERT_TRUE(tiles.contains(QStringLiteral("Projected Payoff")));
    EXPECT_EQ(tiles[QStringLiteral("Projected Payoff")].subtitle, QStringLiteral("360 payments left"));
    // The en_US short form the screens show: the 360th payment, 1 January 2057.
    EXPECT_EQ(tiles[QStringLiteral("Projected Payoff")].value, QStringLiteral("1/1/2057"));
    EXPECT_EQ(tiles[QStringLiteral("Total Remaining Interest")].value, QStringLiteral("$382,636.71"));

    const auto& summary = view.model().loanSummaries().front();
    ASSERT_EQ(summary.schedule.size(), 360u);
    EXPECT_EQ(summary.schedule.front().date, ledra::LocalDate(2027, 2, 1));
    EXPECT_EQ(summary.schedule.back().date, ledra::LocalDate(2057, 1, 1));
    EXPECT_EQ(summary.schedule.back().totalPayment, MoneyAmount::cents(190091));
    quillfen::loantest::saveArtifact(view, QStringLiteral("loans-tab-new-30-year-loan.png"));

    // The detail pane of the smallest window: 1,020 by 680 less the 290-point sidebar.
    view.resize(730, 680);
    QCoreApplication::processEvents();
    EXPECT_EQ(tiles[QStringLiteral("Projected Payoff")].subtitle, QStringLiteral("360 payments left"));
    quillfen::loantest::saveArtifact(view, QStringLiteral("loans-tab-new-30-year-loan-minimum.png"));
}

} // namespace
