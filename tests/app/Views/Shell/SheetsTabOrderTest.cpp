// Tab takes a sheet from top to bottom as it is read: a switch under the title before the fields,
// a wizard's step pills before its step's fields, the buttons (Cancel among them) last, whichever
// of them was made first. The buttons stand in the order the button box places them.

#include "AppTestSupport.h"
#include "BillsTestSupport.h"
#include "Persistence/LedraVault.h"
#include "TabWalkTestSupport.h"
#include "Views/Bills/RecurringSeriesEditorSheet.h"
#include "Views/Ledger/ReconciliationWizardSheet.h"
#include "Views/Wizards/BudgetBuilderWizardSheet.h"
#include "Views/Wizards/OnboardingSetupWizardSheet.h"
#include "Views/Wizards/TaxAndRetirementWizardSheet.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ledra::literals;
using quillfen::testing::focusField;
using quillfen::testing::tabWalk;

class SheetsTabOrderTest : public ::testing::Test {
protected:
    // From the named field round the sheet and back to it, then round the other way by Shift+Tab.
    static void expectRound(QWidget& sheet, const QStringList& round) {
        ASSERT_TRUE(quillfen::testing::showForKeys(sheet));
        ASSERT_TRUE(focusField(sheet, round.front()));
        EXPECT_EQ(tabWalk(static_cast<int>(round.size()) + 1), round + QStringList{round.front()});
        QStringList back = {round.front()};
        for (auto field = round.crbegin(); field != round.crend(); ++field)
            back << *field;
        EXPECT_EQ(tabWalk(static_cast<int>(back.size()), Qt::Key_Backtab), back);
    }

    quillfen::testing::AppStateFixture m_fixture;
};

TEST_F(SheetsTabOrderTest, TheBillSheetTakesItsKindBeforeItsFieldsAndItsButtonsLast) {
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 0_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    const QStringList fields = {"Series Name",
                                "Payee",
                                "Account",
                                "Category",
                                "Amount",
                                "Memo",
                                "Frequency",
                                "Every 1 period",
                                "Next Due Date",
                                "If Due on Weekend",
                                "End Schedule on Date",
                                "Automatically enter into register"};
    {
        SCOPED_TRACE("new");
        quillfen::RecurringSeriesEditorSheet sheet(m_fixture.state(), m_fixture.vault(), std::nullopt, {});
        expectRound(sheet, QStringList{"Withdrawal"} + fields + QStringList{"Save Schedule", "Cancel"});
    }
    {
        // The attachments' button comes after the sheet's own were made.
        SCOPED_TRACE("edited");
        const ledra::RecurringSeries series = quillfen::testing::addSeries(
            m_fixture.vault(), checking, QStringLiteral("Rent"), -(1850_dollars), ledra::LocalDate::today());
        quillfen::RecurringSeriesEditorSheet sheet(m_fixture.state(), m_fixture.vault(), series, {});
        expectRound(sheet, QStringList{"Withdrawal"} + fields +
                               QStringList{"Attach File\u2026", "Save Changes", "Delete Series", "Cancel"});
    }
}

TEST_F(SheetsTabOrderTest, TheReconcileSheetTakesCancelWithItsButtons) {
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 0_dollars);
    quillfen::ReconciliationWizardSheet sheet(m_fixture.vault(), m_fixture.vault().accounts().fetchSummary(checking),
                                              {});
    expectRound(sheet,
                {"Statement Date", "Ending Balance", "Interest Earned", "Service Charge / Fees", "Continue", "Cancel"});
}

// The step's fields are made after the pills and the footer; Tab takes them between the two.
TEST_F(SheetsTabOrderTest, TheWizardTakesItsStepPillsBeforeTheStepsFields) {
    using Step = quillfen::OnboardingSetupWizardSheet::Step;
    quillfen::OnboardingSetupWizardSheet sheet(m_fixture.state(), m_fixture.vault(), true, [](bool) {});
    const QStringList later = {"3  Home  Mortgage", "4  Investments", "5  Summary"};
    {
        SCOPED_TRACE("welcome");
        expectRound(sheet, QStringList{"1  Welcome", "2  Banking  Cards"} + later +
                               QStringList{"Your First Name (Home Greeting)", "Tax Filing Status", "Current Age",
                                           "Target Retire Age", "Estimated State Income Tax Rate (%)", "Continue",
                                           "Skip for Now", "Load Sample Demo Data"});
    }
    {
        SCOPED_TRACE("banking");
        sheet.setStep(Step::banking);
        // The buttons of the step before go at the next turn of the event loop.
        QCoreApplication::processEvents();
        const QStringList row = {"QCheckBox", "Account Name", "Type", "Institution", "Balance ($)", "APY/APR %"};
        expectRound(sheet, QStringList{"\u2714  Welcome", "2  Banking  Cards"} + later + row + row + row +
                               QStringList{"Add Checking / Savings", "Add Credit Card", "Back", "Continue"});
    }
}

// Every step of the budget builder and of the interview: the pills, the step's fields, then the
// footer, both ways, however many lines a step holds (eleven targets on a new vault, each line's
// switch, rollover and target in turn).
TEST_F(SheetsTabOrderTest, EveryWizardStepLeadsOnToItsFooterAndBack) {
    using BudgetStep = quillfen::BudgetBuilderWizardSheet::Step;
    using InterviewStep = quillfen::TaxAndRetirementWizardSheet::Step;
    const QStringList budgetLater = {"2  Spending Targets", "3  Review  Apply"};
    QStringList targets;
    for (int line = 0; line < 11; ++line)
        targets << "includeCheck" << "Rollover" << "targetField";
    const QStringList interviewLater = {"3  Spending  SS", "4  Readiness Preview"};
    const QStringList onward = {"Back", "Continue"};
    // Each step as its pill or the footer brings it up, walked round.
    const auto walkSteps = [](auto& sheet, const auto& steps) {
        for (const auto& [step, round] : steps) {
            SCOPED_TRACE(static_cast<int>(step));
            sheet.setStep(step);
            QCoreApplication::processEvents();
            expectRound(sheet, round);
        }
    };
    {
        quillfen::BudgetBuilderWizardSheet sheet(m_fixture.state(), m_fixture.vault(), {});
        const struct {
            BudgetStep step;
            QStringList round;
        } steps[] = {
            {BudgetStep::income,
             QStringList{"1  Monthly Income"} + budgetLater +
                 QStringList{"Monthly Net Income ($):", "Recalculate 50/30/20 Targets", "Continue", "Cancel"}},
            {BudgetStep::categories, QStringList{"\u2714  Monthly Income"} + budgetLater + targets + onward},
            {BudgetStep::review,
             {"\u2714  Monthly Income", "\u2714  Spending Targets", "3  Review  Apply", "Back", "Apply Budget Targets"}},
        };
        walkSteps(sheet, steps);
    }
    {
        quillfen::TaxAndRetirementWizardSheet sheet(m_fixture.state(), m_fixture.vault(), {});
        const struct {
            InterviewStep step;
            QStringList round;
        } steps[] = {
            {InterviewStep::profile,
             QStringList{"1  Household  Tax", "2  Savings  Caps"} + interviewLater +
                 QStringList{"Current Age", "Target Retire Age", "Life Expectancy", "Filing Status", "Dependents",
                             "State Income Tax Rate (%)", "Continue", "Cancel"}},
            {InterviewStep::contributions,
             QStringList{"\u2714  Household  Tax", "2  Savings  Caps"} + interviewLater +
                 QStringList{"Annual Pre-Tax 401(k) / 403(b)", "Annual Employer Match", "Annual HSA Contribution",
                             "Annual Roth IRA / Backdoor Roth", "Est. Household Gross Income"} +
                 onward},
            {InterviewStep::lifestyleAndSS,
             QStringList{"\u2714  Household  Tax", "\u2714  Savings  Caps"} + interviewLater +
                 QStringList{"Target After-Tax Spending ($/month today)", "Annual Mortgage P&I Drop ($/yr)",
                             "Model Mortgage Payoff Drop", "Your Benefit at Age 67 ($/mo)", "Your Claim Age",
                             "Spouse Benefit at Age 67 ($/mo, optional)", "Spouse Claim Age",
                             "Model Roth Conversion Ladder"} +
                 onward},
            {InterviewStep::readiness,
             {"\u2714  Household  Tax", "\u2714  Savings  Caps", "\u2714  Spending  SS", "4  Readiness Preview", "Back",
              "Save Tax  Retirement Baseline"}},
        };
        walkSteps(sheet, steps);
    }
}

} // namespace
