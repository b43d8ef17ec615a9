// Tab takes a sheet from top to bottom as it is read: a switch under the title before the fields,
// a wizard's step pills before its step's fields, the buttons (Cancel among them) last, whichever
// of them was made first. The buttons stand in the order the button box places them.

#include "AppTestSupport.h"
#include "BillsTestSupport.h"
#include "Persistence/LedraVault.h"
#include "TabWalkTestSupport.h"
#include "Views/Bills/RecurringSeriesEditorSheet.h"
#include "Views/Ledger/ReconciliationWizardSheet.h"
#include "Views/Wizards/OnboardingSetupWizardSheet.h"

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
    // From the named field round the sheet and back to it.
    static void expectRound(QWidget& sheet, const QStringList& round) {
        ASSERT_TRUE(quillfen::testing::showForKeys(sheet));
        ASSERT_TRUE(focusField(sheet, round.front()));
        EXPECT_EQ(tabWalk(static_cast<int>(round.size()) + 1), round + QStringList{round.front()});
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

} // namespace
