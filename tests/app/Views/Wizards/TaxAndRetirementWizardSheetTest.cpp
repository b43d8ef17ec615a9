/*
 * Drives the four-step tax and retirement sheet through its widgets, found by object name, and
 * checks what they show against the sheet's draft, its readiness analysis and the plan stored in
 * the vault. The draft is loaded while the sheet is constructed, so a test prepares or breaks the
 * vault before calling makeSheet. Answers typed on one step carry into later steps and into the
 * projection, so expected figures depend on everything entered before them. The projection arrives
 * through the event loop and has to be waited for before its tiles are read.
 */
#include "Views/Wizards/TaxAndRetirementWizardSheet.h"

#include "Services/Planners/PlanningService.h"
#include "Views/Wizards/WizardFrame.h"
#include "Views/Wizards/WizardWidgets.h"
#include "TabWalkTestSupport.h"
#include "WizardSheetTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

using quillfen::SummaryPill;
using quillfen::TaxAndRetirementWizardSheet;
using Step = TaxAndRetirementWizardSheet::Step;
using ledra::MoneyAmount;

namespace {

MoneyAmount usd(std::int64_t units) { return MoneyAmount::dollars(units); }

class TaxAndRetirementWizardSheetTest : public quillfen::testing::WizardSheetTest {
protected:
    // The callback counts into this fixture. Each test keeps the sheet in a local variable, so the
    // sheet is destroyed before the counter and the vault it refers to.
    std::unique_ptr<TaxAndRetirementWizardSheet> makeSheet() {
        return std::make_unique<TaxAndRetirementWizardSheet>(m_fixture.state(), m_fixture.vault(),
                                                             [this] { ++m_applied; });
    }
    // Reads the dynamic property "pillState" from wizardStepPill0 up to kStepCount - 1, so the
    // list index equals the step index.
    static QStringList pillStates(TaxAndRetirementWizardSheet& sheet) {
        QStringList states;
        for (int i = 0; i < TaxAndRetirementWizardSheet::kStepCount; ++i)
            states << child<QPushButton>(sheet, qPrintable(QStringLiteral("wizardStepPill%1").arg(i)))
                          ->property("pillState")
                          .toString();
        return states;
    }
    static QString text(QWidget& sheet, const char* name) { return child<QLabel>(sheet, name)->text(); }
    // Runs the event loop until a readiness exists, for at most 20 seconds. A timeout returns
    // false, which is why callers assert on it before dereferencing readiness(). It returns at
    // once when a readiness is already there, so it does not by itself prove that a new projection
    // ran.
    static bool readinessArrives(TaxAndRetirementWizardSheet& sheet) {
        return QTest::qWaitFor([&] { return sheet.readiness() != nullptr; }, 20000);
    }

    // Calls of the sheet's callback: 1 after an accepted save, still 0 after a refused one.
    int m_applied = 0;
};

// One walk through all four steps on a fresh vault. The order matters: the age of 60 set on step 1
// feeds the cap room on step 2, and the contributions typed on step 2 feed the nest egg and the
// saved plan on step 4.
TEST_F(TaxAndRetirementWizardSheetTest, EachStepShowsItsTextsPillsAndFigures) {
    auto sheet = makeSheet();
    ASSERT_TRUE(sheet->draft().has_value());
    // The group title and the profile summary carry the current year, so it is taken from today's
    // date and not written out.
    const QString year = QString::number(ledra::LocalDate::today().year);
    EXPECT_EQ(text(*sheet, "wizardStepCounter"), QStringLiteral("Step 1 of 4"));
    EXPECT_EQ(pillStates(*sheet), (QStringList{"current", "later", "later", "later"}));
    EXPECT_EQ(footerButtons(*sheet), (QStringList{"Continue", "Cancel"}));
    EXPECT_EQ(child<QSpinBox>(*sheet, "currentAgeStepper")->text(), QStringLiteral("Current Age: 40"));
    // The retirement age starts one year after the current age: 40 gives 41 here, and 60 gives 61
    // below.
    EXPECT_EQ(child<QSpinBox>(*sheet, "retirementAgeStepper")->minimum(), 41);
    EXPECT_EQ(child<QSpinBox>(*sheet, "lifeExpectancyStepper")->minimum(), 70);
    EXPECT_EQ(child<QSpinBox>(*sheet, "lifeExpectancyStepper")->maximum(), 105);
    QStringList boxes;
    // findChildren also returns hidden boxes, so this expects no other group box anywhere in the
    // sheet at step 1. Titles hold "&&" because a single "&" would mark a keyboard shortcut.
    for (QGroupBox* box : sheet->findChildren<QGroupBox*>())
        boxes << box->title().replace(QStringLiteral("&&"), QStringLiteral("&"));
    EXPECT_EQ(boxes, (QStringList{"Age & Retirement Timeline", "Tax Filing Profile (" + year + ")"}));
    EXPECT_EQ(child<QComboBox>(*sheet, "filingStatusPicker")->count(), 4);
    EXPECT_EQ(child<QLineEdit>(*sheet, "stateTaxRateField")->text(), QStringLiteral("4.95"));
    screenshot(*sheet, QStringLiteral("interview-profile.png"));

    // Raising the current age to 60 bounds the retirement age from 61.
    child<QSpinBox>(*sheet, "currentAgeStepper")->setValue(60);
    EXPECT_EQ(child<QSpinBox>(*sheet, "retirementAgeStepper")->minimum(), 61);
    // Only the lower bound moved. 65 is still above 61, so the answer itself stays.
    EXPECT_EQ(sheet->draft()->retirementAge, 65);
    // Number parsing can accept "nan" as a double. The field is also cleared before the keys
    // arrive, so neither the empty text nor "nan" may replace the last usable rate, 4.95.
    type(child<QLineEdit>(*sheet, "stateTaxRateField"), QStringLiteral("nan"));
    EXPECT_EQ(sheet->draft()->stateTaxRatePct, 4.95);
    type(child<QLineEdit>(*sheet, "stateTaxRateField"), QStringLiteral("5"));
    EXPECT_EQ(sheet->draft()->stateTaxRatePct, 5.0);

    child<QPushButton>(*sheet, "continueButton")->click();
    EXPECT_EQ(text(*sheet, "wizardStepCounter"), QStringLiteral("Step 2 of 4"));
    EXPECT_EQ(pillStates(*sheet), (QStringList{"completed", "current", "later", "later"}));
    EXPECT_EQ(footerButtons(*sheet), (QStringList{"Back", "Continue"}));
    EXPECT_EQ(child<SummaryPill>(*sheet, "taxDeferredTile")->value(), QStringLiteral("$150,000.00"));
    EXPECT_EQ(child<SummaryPill>(*sheet, "taxDeferredTile")->tint(), SummaryPill::Tint::blue);
    EXPECT_EQ(child<SummaryPill>(*sheet, "rothTile")->tint(), SummaryPill::Tint::green);
    EXPECT_EQ(child<SummaryPill>(*sheet, "taxableTile")->tint(), SummaryPill::Tint::purple);
    // Amounts are rounded to the nearest cent: 1,234.567 becomes 123,457 cents. The "inf" typed
    // next must leave that amount in place.
    type(child<QLineEdit>(*sheet, "annual401kField"), QStringLiteral("1234.567"));
    EXPECT_EQ(sheet->draft()->annual401kContribution, MoneyAmount::cents(123457));
    type(child<QLineEdit>(*sheet, "annual401kField"), QStringLiteral("inf"));
    EXPECT_EQ(sheet->draft()->annual401kContribution, MoneyAmount::cents(123457));
    // Two earners filing jointly, 60 years old: twice the 2026 deferral with catch-up (32,500),
    // less the 1,234.57 already put in.
    EXPECT_EQ(child<SummaryPill>(*sheet, "capRoomTile")->value(), QStringLiteral("$63,765.43"));
    // A negative amount is taken as typed. It stays in the draft and lowers the nest egg checked
    // on step 4, so changing it here changes that figure too.
    type(child<QLineEdit>(*sheet, "rothIRAField"), QStringLiteral("-50"));
    EXPECT_EQ(sheet->draft()->annualRothIRAContribution, usd(-50));
    screenshot(*sheet, QStringLiteral("interview-contributions.png"));

    child<QPushButton>(*sheet, "continueButton")->click();
    EXPECT_EQ(text(*sheet, "wizardStepCounter"), QStringLiteral("Step 3 of 4"));
    auto* payoff = child<QCheckBox>(*sheet, "mortgagePayoffCheck");
    EXPECT_FALSE(payoff->isChecked());
    // The check box stands for an optional age: ticking it fills in 75, and clearing it empties
    // the value instead of leaving the old age behind.
    payoff->setChecked(true);
    EXPECT_EQ(sheet->draft()->mortgagePayoffAge, 75);
    payoff->setChecked(false);
    EXPECT_EQ(sheet->draft()->mortgagePayoffAge, std::nullopt);
    EXPECT_EQ(child<QSpinBox>(*sheet, "spouseClaimAgeStepper")->maximum(), 70);
    child<QCheckBox>(*sheet, "rothConversionCheck")->setChecked(true);
    EXPECT_TRUE(sheet->draft()->enableRothConversions);
    screenshot(*sheet, QStringLiteral("interview-lifestyle.png"));

    child<QPushButton>(*sheet, "continueButton")->click();
    EXPECT_EQ(text(*sheet, "wizardStepCounter"), QStringLiteral("Step 4 of 4"));
    EXPECT_EQ(pillStates(*sheet), (QStringList{"completed", "completed", "completed", "current"}));
    EXPECT_EQ(footerButtons(*sheet), (QStringList{"Back", "Save Tax & Retirement Baseline"}));
    // The line is built from the answers given so far: the rate typed as "5" is shown with two
    // decimals.
    EXPECT_EQ(text(*sheet, "profileSummaryLine"),
              "Updates " + year +
                  " Tax Hub profile (Married Filing Jointly, 5.00% state rate, pre-tax 401k/HSA baseline)");
    EXPECT_EQ(
        text(*sheet, "planSummaryLine"),
        QStringLiteral("Saves full Tax-Bucketed Retirement Plan (Age 60 \u2192 Retire 65, Social Security claiming "
                       "age 67)"));
    ASSERT_TRUE(readinessArrives(*sheet));
    // The wait ends as soon as the analysis exists. This runs the events still queued, so the
    // tiles are up to date when read.
    QCoreApplication::processEvents();
    const ledra::AdvancedRetirementAnalysis& analysis = *sheet->readiness();
    // Five working years at a real 7 % over 2.5 % inflation (4.39 %): the 150,000 tax-deferred with
    // 5,734.57 a year (the 401(k) and the 4,500 match), the 25,000 Roth less 50 a year and the
    // 10,000 taxable grow to 260,366.01 at 65.
    EXPECT_EQ(child<SummaryPill>(*sheet, "nestEggTile")->value(), QStringLiteral("$260,366.01"));
    // The success rate is not pinned here, so the tile is compared with the tint for whatever rate
    // came out. The bounds of successTint have their own checks in the readiness test.
    EXPECT_EQ(child<SummaryPill>(*sheet, "successTile")->tint(),
              TaxAndRetirementWizardSheet::successTint(analysis.monteCarlo.successRatePct));
    EXPECT_EQ(child<SummaryPill>(*sheet, "fundsLastTile")->value(),
              QStringLiteral("Age %1").arg(analysis.fundsLastThroughAge));
    EXPECT_EQ(child<SummaryPill>(*sheet, "fireTargetTile")->tint(), SummaryPill::Tint::accent);
    EXPECT_TRUE(child<QLabel>(*sheet, "projectingNote")->isHidden());
    screenshot(*sheet, QStringLiteral("interview-readiness.png"));

    child<QPushButton>(*sheet, "saveBaselineButton")->click();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Saved Tax & Retirement baseline"));
    EXPECT_EQ(m_applied, 1);
    const auto saved = m_fixture.vault().planning().fetchSavedAdvancedRetirementPlanInput();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->currentAge, 60);
    // The plan stores the 401(k) amount alone as its tax-deferred contribution. The employer match
    // counted in the nest egg is not folded into it.
    EXPECT_EQ(saved->annualTaxDeferredContribution, MoneyAmount::cents(123457));
}

// Tab takes each step's fields in the order they are read: each group's rows left to right, row
// after row.
TEST_F(TaxAndRetirementWizardSheetTest, TabFollowsEachStepsRowsInReadingOrder) {
    auto sheet = makeSheet();
    // The sheet has to be on screen and able to take keys before focus can be moved with Tab.
    ASSERT_TRUE(quillfen::testing::showForKeys(*sheet));
    // Lists the three steps that ask for input, each with its field names in the expected Tab
    // order. A field added to a step or moved within it needs the same change here.
    const struct {
        Step step;
        QStringList fields;
    } steps[] = {
        {Step::profile,
         {"Current Age", "Target Retire Age", "Life Expectancy", "Filing Status", "Dependents",
          "State Income Tax Rate (%)"}},
        {Step::contributions,
         {"Annual Pre-Tax 401(k) / 403(b)", "Annual Employer Match", "Annual HSA Contribution",
          "Annual Roth IRA / Backdoor Roth", "Est. Household Gross Income"}},
        {Step::lifestyleAndSS,
         {"Target After-Tax Spending ($/month today)", "Annual Mortgage P&I Drop ($/yr)", "Model Mortgage Payoff Drop",
          "Your Benefit at Age 67 ($/mo)", "Your Claim Age", "Spouse Benefit at Age 67 ($/mo, optional)",
          "Spouse Claim Age", "Model Roth Conversion Ladder"}},
    };
    for (const auto& [step, fields] : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        sheet->setStep(step);
        // The content is fetched after setStep, so the search covers the step just opened and not
        // the pills or the footer. The walk then takes as many stops as there are names, counting
        // the focused first field as one.
        ASSERT_TRUE(quillfen::testing::focusField(*sheet->frame()->stepContent(), fields.front()));
        EXPECT_EQ(quillfen::testing::tabWalk(static_cast<int>(fields.size())), fields);
    }
}

TEST_F(TaxAndRetirementWizardSheetTest, PillsJumpAndNavigationKeepsTheErrorLine) {
    auto sheet = makeSheet();
    child<QPushButton>(*sheet, "wizardStepPill3")->click();
    EXPECT_EQ(sheet->step(), Step::readiness);
    // Pills follow position, not visits: steps 2 and 3 were jumped over and still read
    // "completed".
    EXPECT_EQ(pillStates(*sheet), (QStringList{"completed", "completed", "completed", "current"}));

    // A refused save shows its sentence in red and keeps the sheet open on the step.
    craft("CREATE TRIGGER refuse BEFORE INSERT ON tax_year_profiles BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    child<QPushButton>(*sheet, "saveBaselineButton")->click();
    ASSERT_TRUE(sheet->frame()->errorMessage().has_value());
    EXPECT_TRUE(sheet->frame()->errorMessage()->contains(QStringLiteral("disk full")));
    EXPECT_EQ(sheet->step(), Step::readiness);
    EXPECT_FALSE(m_fixture.state().toastMessage().has_value());
    EXPECT_EQ(m_applied, 0);
    // The refused insert concerns the tax profile, yet the retirement plan must be missing as
    // well: a failed save leaves no half of the baseline behind.
    EXPECT_EQ(m_fixture.vault().planning().fetchSavedAdvancedRetirementPlanInput(), std::nullopt);
    screenshot(*sheet, QStringLiteral("interview-save-failed.png"));
    child<QPushButton>(*sheet, "backButton")->click();
    EXPECT_EQ(sheet->step(), Step::lifestyleAndSS);
    // Moving to another step does not clear the error.
    EXPECT_TRUE(sheet->frame()->errorMessage().has_value());

    craft("DROP TRIGGER refuse");
    child<QPushButton>(*sheet, "wizardStepPill3")->click();
    child<QPushButton>(*sheet, "saveBaselineButton")->click();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(m_applied, 1);
}

TEST_F(TaxAndRetirementWizardSheetTest, AFailedBuildShowsItsSentenceAndTryAgain) {
    // With this table renamed the draft cannot be built. It has to happen before makeSheet,
    // because the sheet loads in its constructor.
    craft("ALTER TABLE vault_metadata RENAME TO vault_metadata_gone");
    auto sheet = makeSheet();
    EXPECT_FALSE(sheet->draft().has_value());
    EXPECT_TRUE(sheet->frame()->errorMessage().has_value());
    // A failed load must not leave the loading label next to the error.
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("loadingLabel")), nullptr);
    // Navigation and save still answer without a draft.
    child<QPushButton>(*sheet, "continueButton")->click();
    EXPECT_EQ(text(*sheet, "wizardStepCounter"), QStringLiteral("Step 2 of 4"));
    screenshot(*sheet, QStringLiteral("interview-load-failed.png"));

    craft("ALTER TABLE vault_metadata_gone RENAME TO vault_metadata");
    child<QPushButton>(*sheet, "tryAgainButton")->click();
    ASSERT_TRUE(sheet->draft().has_value());
    EXPECT_FALSE(sheet->frame()->errorMessage().has_value());
    // This field belongs to step 2, so the retry fills the step the user had reached and does not
    // return to the first.
    EXPECT_NE(sheet->findChild<QLineEdit*>(QStringLiteral("annual401kField")), nullptr);
}

// The plan's ages lie outside the usual stepper ranges, such as a life expectancy of 50 against a
// minimum of 70. A QSpinBox clamps a value to its range, so without wider ranges merely opening a
// step could change the answers.
TEST_F(TaxAndRetirementWizardSheetTest, SteppersWidenToALoadedPlanAndWriteNothing) {
    ledra::AdvancedRetirementPlanInput plan;
    plan.currentAge = 92;
    plan.retirementAge = 30;
    plan.lifeExpectancy = 50;
    plan.socialSecurityClaimAge = 75;
    plan.spouseClaimAge = 60;
    plan.preRetirementReturnPct = 6;
    plan.annualVolatilityPct = 11;
    plan.annualPensionTodayDollars = usd(9000);
    m_fixture.vault().planning().saveAdvancedRetirementPlanInput(plan);
    auto sheet = makeSheet();
    ASSERT_TRUE(sheet->draft().has_value());
    // A copy, taken before any other step is opened, to compare with the draft once all four have
    // been shown.
    const ledra::TaxRetirementInterviewDraft loaded = *sheet->draft();
    EXPECT_EQ(child<QSpinBox>(*sheet, "currentAgeStepper")->value(), 92);
    EXPECT_EQ(child<QSpinBox>(*sheet, "currentAgeStepper")->maximum(), 92);
    EXPECT_EQ(child<QSpinBox>(*sheet, "retirementAgeStepper")->value(), 30);
    EXPECT_EQ(child<QSpinBox>(*sheet, "lifeExpectancyStepper")->value(), 50);
    sheet->setStep(Step::lifestyleAndSS);
    EXPECT_EQ(child<QSpinBox>(*sheet, "primaryClaimAgeStepper")->value(), 75);
    EXPECT_EQ(child<QSpinBox>(*sheet, "spouseClaimAgeStepper")->value(), 60);
    sheet->setStep(Step::contributions);
    sheet->setStep(Step::readiness);
    EXPECT_EQ(*sheet->draft(), loaded);

    // The preview runs over the saved plan: what the interview never asks is its own.
    EXPECT_EQ(sheet->draft()->toAdvancedRetirementInput().annualPensionTodayDollars, usd(9000));
    ASSERT_TRUE(readinessArrives(*sheet));
    child<QPushButton>(*sheet, "saveBaselineButton")->click();
    const auto saved = m_fixture.vault().planning().fetchSavedAdvancedRetirementPlanInput();
    ASSERT_TRUE(saved);
    // Volatility, return before retirement and pension have no field in the interview. Saving must
    // carry over the stored 11, 6 and 9,000 and not reset them to defaults.
    EXPECT_EQ(saved->annualVolatilityPct, 11.0);
    EXPECT_EQ(saved->preRetirementReturnPct, 6.0);
    EXPECT_EQ(saved->annualPensionTodayDollars, usd(9000));
    EXPECT_EQ(saved->socialSecurityClaimAge, 75);
}

TEST_F(TaxAndRetirementWizardSheetTest, ReadinessIsWorkedOutOncePerAnswerAndTinted) {
    auto sheet = makeSheet();
    // The projection arrives while the sheet is still on step 1, so it does not wait for the
    // readiness step to be opened.
    ASSERT_TRUE(readinessArrives(*sheet));
    EXPECT_EQ(sheet->readinessRuns(), 1);
    for (Step step : {Step::readiness, Step::profile, Step::readiness, Step::contributions, Step::readiness})
        sheet->setStep(step);
    // Changing steps alone changes no answer, so five moves add no run.
    EXPECT_EQ(sheet->readinessRuns(), 1);

    // Spending far beyond the savings runs the plan dry: a new projection, shown in red.
    sheet->setStep(Step::lifestyleAndSS);
    type(child<QLineEdit>(*sheet, "spendingField"), QStringLiteral("60000"));
    sheet->setStep(Step::readiness);
    ASSERT_TRUE(readinessArrives(*sheet));
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet->readiness()->isOnTrack);
    EXPECT_EQ(child<SummaryPill>(*sheet, "fundsLastTile")->tint(), SummaryPill::Tint::red);
    EXPECT_EQ(child<SummaryPill>(*sheet, "successTile")->tint(), SummaryPill::Tint::red);
    EXPECT_EQ(child<SummaryPill>(*sheet, "successTile")->value(), QStringLiteral("0%"));
    screenshot(*sheet, QStringLiteral("interview-readiness-short.png"));
    const int runs = sheet->readinessRuns();
    // A lower bound, not an exact count: "60000" is typed key by key, and a pause between keys may
    // let a partial amount be projected too.
    EXPECT_GE(runs, 2);

    // Back to the first answer: its projection is known already.
    sheet->setStep(Step::lifestyleAndSS);
    auto* delay = sheet->findChild<QTimer*>(QStringLiteral("readinessDelay"));
    ASSERT_NE(delay, nullptr);
    // The spy must be in place before typing, or the timeout could be missed. Waiting for
    // readiness would not do, since it could return before the new answer was looked at.
    QSignalSpy asked(delay, &QTimer::timeout);
    type(child<QLineEdit>(*sheet, "spendingField"), QStringLiteral("6250"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 10000)); // the answer has been looked at
    EXPECT_NE(sheet->readiness(), nullptr);
    // The count is unchanged, so the result for 6,250 was kept from the first run, and the partial
    // amounts typed on the way to it started no projection.
    EXPECT_EQ(sheet->readinessRuns(), runs);

    using Tint = SummaryPill::Tint;
    // Green starts at 85 and orange at 70, both included. 84.6 and 69.8 would round up to those
    // bounds, so they show that the unrounded rate is compared.
    EXPECT_EQ(TaxAndRetirementWizardSheet::successTint(84.6), Tint::orange);
    EXPECT_EQ(TaxAndRetirementWizardSheet::successTint(85.0), Tint::green);
    EXPECT_EQ(TaxAndRetirementWizardSheet::successTint(70.0), Tint::orange);
    EXPECT_EQ(TaxAndRetirementWizardSheet::successTint(69.8), Tint::red);
}

// Calls the static capRoom on a bare draft, so no sheet or vault data is involved.
TEST_F(TaxAndRetirementWizardSheetTest, CapRoomFollowsTheYearsLimits) {
    struct Case {
        std::int64_t year;
        ledra::TaxFilingStatus status;
        int age;
        std::int64_t contribution;
        std::int64_t room;
    };
    using Status = ledra::TaxFilingStatus;
    // For 2026 the limit is 24,500 per earner: single leaves 24,500 - 10,000 = 14,500, and filing
    // jointly doubles the limit, 49,000 - 10,000 = 39,000. At 52 the catch-up raises it to 32,500,
    // and head of household counts one earner. Contributions above the limit give 0, never a
    // negative room. 2031 gets the same 24,500 as 2026, and 2018 gets 19,500.
    for (const Case& c :
         {Case{2026, Status::single, 40, 10000, 14500}, Case{2026, Status::marriedFilingJointly, 40, 10000, 39000},
          Case{2026, Status::headOfHousehold, 52, 0, 32500}, Case{2024, Status::single, 49, 30000, 0},
          Case{2031, Status::single, 40, 0, 24500}, Case{2018, Status::single, 40, 0, 19500}}) {
        ledra::TaxRetirementInterviewDraft draft;
        draft.taxYear = c.year;
        draft.filingStatus = c.status;
        draft.currentAge = c.age;
        draft.annual401kContribution = usd(c.contribution);
        EXPECT_EQ(TaxAndRetirementWizardSheet::capRoom(draft), usd(c.room)) << c.year << " " << c.age;
    }
}

} // namespace
