// The wheel over the scrolling pages that hold sliders and pickers: Loans & Amortization, the Debt
// Reduction Planner and Home (its what-if card and its watchlist). Scrolling down such a page must
// never set a figure or a choice on the way past.

#include "LoanScreensTestSupport.h"
#include "WheelTestSupport.h"
#include "ViewModels/Loans/LoansAndDebtViewModel.h"
#include "Views/Loans/LoansAndDebtView.h"
#include "Views/Shell/HomeOverviewView.h"

#include <QTabBar>

#include <gtest/gtest.h>

using quillfen::loantest::AppStateFixture;
using quillfen::wheeltest::expectTurnScrollsPage;
using quillfen::wheeltest::wheeledControls;

namespace {

QStringList namesOf(const std::vector<QWidget*>& controls) {
    QStringList names;
    for (const QWidget* control : controls)
        names << control->objectName();
    return names;
}

// Every slider, spin box and picker a page shows, one turn each without the focus: its value as
// it was, the page scrolled.
void expectEveryTurnScrollsThePage(QWidget& page, const QStringList& mustHold) {
    const std::vector<QWidget*> controls = wheeledControls(page);
    const QStringList names = namesOf(controls);
    for (const QString& name : mustHold)
        EXPECT_TRUE(names.contains(name)) << name.toStdString() << " among " << names.join(u',').toStdString();
    std::vector<QPointer<QWidget>> kept(controls.begin(), controls.end());
    for (const QPointer<QWidget>& control : kept) {
        if (control)
            expectTurnScrollsPage(*control);
    }
}

class WheelOverPagesTest : public ::testing::Test {
protected:
    WheelOverPagesTest() { quillfen::installWheelPolicy(); }

    AppStateFixture m_fixture;
};

TEST_F(WheelOverPagesTest, LoansAndTheDebtPlannerScrollPastTheirSlidersAndPickers) {
    quillfen::loantest::addMortgage(m_fixture);
    quillfen::loantest::addMortgage(m_fixture, {.name = QStringLiteral("Cabin Loan"), .linkHouse = false});
    quillfen::LoansAndDebtView view(m_fixture.state(), m_fixture.vault());
    view.resize(1020, 680);
    view.show();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view.model().loanSummaries().size() == 2; }));
    QCoreApplication::processEvents();
    const QString activeLoan = view.model().activeLoan()->account.id;

    SCOPED_TRACE("Loans & Amortization");
    expectEveryTurnScrollsThePage(view, {QStringLiteral("loanPicker"), QStringLiteral("simulatorSlider")});
    EXPECT_EQ(view.model().activeLoan()->account.id, activeLoan);
    EXPECT_EQ(view.model().simulatedExtraPrincipalDollars(), 0.0);
    quillfen::loantest::saveArtifact(view, QStringLiteral("wheel-loans-1020x680.png"));

    view.findChild<QTabBar*>(QStringLiteral("tabBar"))->setCurrentIndex(2);
    QCoreApplication::processEvents();
    ASSERT_EQ(view.model().selectedTab(), quillfen::LoansAndDebtViewModel::Tab::debtPlanner);
    SCOPED_TRACE("Debt Reduction Planner");
    const auto strategy = view.model().strategy();
    const double extra = view.model().extraMonthlyDollars();
    expectEveryTurnScrollsThePage(view, {QStringLiteral("strategyPicker"), QStringLiteral("extraPaymentSlider")});
    EXPECT_EQ(view.model().strategy(), strategy);
    EXPECT_EQ(view.model().extraMonthlyDollars(), extra);
    quillfen::loantest::saveArtifact(view, QStringLiteral("wheel-debt-planner-1020x680.png"));
}

TEST_F(WheelOverPagesTest, HomeScrollsPastTheWhatIfPickerAndTheWatchlistPicker) {
    m_fixture.addAccount(QStringLiteral("Rainy Day Savings"), ledra::AccountType::savings,
                         ledra::MoneyAmount::dollars(12000));
    m_fixture.addAccount(QStringLiteral("Holiday Savings"), ledra::AccountType::savings,
                         ledra::MoneyAmount::dollars(3000));
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    quillfen::HomeOverviewView view(m_fixture.state());
    view.resize(1020, 680);
    view.show();
    auto* watchlist = view.findChild<QComboBox*>(QStringLiteral("portfolioHomeWatchlist"));
    ASSERT_NE(watchlist, nullptr);
    // The vault starts with one watchlist: a picker of one item, which still must not keep the wheel.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return watchlist->count() == 1; }));
    QCoreApplication::processEvents();
    expectEveryTurnScrollsThePage(view,
                                  {QStringLiteral("withdrawalAccountPicker"), QStringLiteral("portfolioHomeWatchlist")});
    quillfen::loantest::saveArtifact(view, QStringLiteral("wheel-home-1020x680.png"));
}

} // namespace
