/*
 * Exercises the five-step onboarding wizard from its fields to the accounts, tax profile and names
 * it stores. Input on each step goes into one plan held by the sheet; the totals, the summary
 * checklist and the final commit are all checked against what was entered. The date is handed in
 * as a function, so the tax year shown does not depend on the day the tests run. Other tests cover
 * two number formats, loading the sample data, a commit that fails, and how Tab moves through each
 * step.
 */
#include "Views/Wizards/OnboardingSetupWizardSheet.h"

#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Wizards/WizardFrame.h"
#include "Views/Wizards/WizardWidgets.h"
#include "TabWalkTestSupport.h"
#include "WizardSheetTestSupport.h"

#include "Persistence/LedraVault.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLocale>

#include <map>
#include <gtest/gtest.h>

using quillfen::OnboardingSetupWizardSheet;
using quillfen::SummaryPill;
using quillfen::WizardFrame;
using Step = OnboardingSetupWizardSheet::Step;

namespace {

class OnboardingSetupWizardSheetTest : public quillfen::testing::WizardSheetTest {
protected:
    // isEmptyVault decides whether the footer offers the sample data; it is passed in and not read
    // from the vault, so a test can set it apart from what the vault holds. The default date lies
    // after the April filing deadline, which puts 2026 in force.
    std::unique_ptr<OnboardingSetupWizardSheet> makeSheet(bool isEmptyVault = true,
                                                          ledra::LocalDate today = ledra::LocalDate(2026, 6, 30)) {
        return std::make_unique<OnboardingSetupWizardSheet>(
            m_fixture.state(), m_fixture.vault(), isEmptyVault, [this](bool next) { m_completions.push_back(next); },
            nullptr, [today] { return today; });
    }
    static QStringList checklist(OnboardingSetupWizardSheet& sheet) {
        QStringList lines;
        for (QLabel* line : sheet.findChildren<QLabel*>(QStringLiteral("checklistLine")))
            lines << line->text();
        return lines;
    }
    // Reads the pills by index, so the order is that of the steps, and turns the doubled ampersand
    // of a button text back into the single one the user sees.
    static QStringList pills(OnboardingSetupWizardSheet& sheet) {
        QStringList texts;
        for (int i = 0; i < OnboardingSetupWizardSheet::kStepCount; ++i)
            texts << child<QPushButton>(sheet, qPrintable(QStringLiteral("wizardStepPill%1").arg(i)))
                         ->text()
                         .replace(QStringLiteral("&&"), QStringLiteral("&"));
        return texts;
    }

    // One entry for each completion call, holding the flag that says whether the budget builder
    // should open next; empty means the wizard has not reported completion.
    std::vector<bool> m_completions;
};

TEST_F(OnboardingSetupWizardSheetTest, StepsShowTheirCounterPillsAndFooter) {
    auto sheet = makeSheet();
    EXPECT_EQ(child<QLabel>(*sheet, "wizardStepCounter")->text(), QStringLiteral("Step 1 of 5"));
    EXPECT_EQ(footerButtons(*sheet), (QStringList{"Continue", "Skip for Now", "Load Sample Demo Data"}));
    EXPECT_EQ(pills(*sheet),
              (QStringList{"1  Welcome", "2  Banking & Cards", "3  Home & Mortgage", "4  Investments", "5  Summary"}));
    // A spin box's text() includes its prefix, so this checks the caption and the number together.
    EXPECT_EQ(child<QSpinBox>(*sheet, "currentAgeStepper")->text(), QStringLiteral("Current Age: 38"));
    EXPECT_EQ(child<QSpinBox>(*sheet, "retirementAgeStepper")->text(), QStringLiteral("Target Retire Age: 65"));
    screenshot(*sheet, QStringLiteral("onboarding-welcome.png"));

    // Jumps from the first step straight to the third. The banking step was passed over without
    // being opened, yet its pill gets a tick like the first one, because ticks go by position.
    child<QPushButton>(*sheet, "wizardStepPill2")->click();
    EXPECT_EQ(sheet->step(), Step::homeMortgage);
    EXPECT_EQ(child<QLabel>(*sheet, "wizardStepCounter")->text(), QStringLiteral("Step 3 of 5"));
    EXPECT_EQ(pills(*sheet), (QStringList{"\u2714  Welcome", "\u2714  Banking & Cards", "3  Home & Mortgage",
                                          "4  Investments", "5  Summary"}));
    EXPECT_EQ(footerButtons(*sheet), (QStringList{"Back", "Continue"}));
    EXPECT_EQ(child<quillfen::EmptyStateView>(*sheet, "skippingHomeView")->title(),
              QStringLiteral("Skipping Real Estate & Mortgage"));
    child<QCheckBox>(*sheet, "includeHomeToggle")->setChecked(true);
    // The figures agree with a home worth 450,000 that still owes 320,000: 450,000 - 320,000 =
    // 130,000, and 320,000 / 450,000 = 71.1 %.
    EXPECT_EQ(child<SummaryPill>(*sheet, "equityPill")->value(), QStringLiteral("$130,000.00"));
    EXPECT_EQ(child<SummaryPill>(*sheet, "ltvPill")->value(), QStringLiteral("71.1%"));
    EXPECT_EQ(child<SummaryPill>(*sheet, "ltvPill")->tint(), SummaryPill::Tint::green);
    EXPECT_EQ(child<SummaryPill>(*sheet, "paymentPill")->value(), QStringLiteral("$2,816.58"));
    screenshot(*sheet, QStringLiteral("onboarding-home.png"));

    child<QPushButton>(*sheet, "wizardStepPill4")->click();
    EXPECT_EQ(footerButtons(*sheet), (QStringList{"Back", "Create My Vault Baseline"}));
    const QStringList lines = checklist(*sheet);
    ASSERT_EQ(lines.size(), 4);
    // Two of the seven come with the home, the property and its mortgage; without it the same
    // wizard creates five.
    EXPECT_EQ(lines[0], QStringLiteral("Create 7 accounts with your starting balances & rates"));
    EXPECT_EQ(lines[1],
              QStringLiteral("Link Primary Residence \u2194 Home Mortgage for live Equity, LTV & Escrow tracking"));
    EXPECT_EQ(lines[2], QStringLiteral("Configure 2026 Tax Hub profile (Married Filing Jointly, 4.95% state rate)"));
    EXPECT_EQ(lines[3], QStringLiteral("Seed Planners & Calculators Retirement Engine (Age 38 \u2192 Retire 65)"));
    screenshot(*sheet, QStringLiteral("onboarding-summary.png"));
}

// The summary names the year the tax hub will show: the year before until the filing deadline,
// and never a year past the newest built-in tables unless the vault holds that year's schedule.
TEST_F(OnboardingSetupWizardSheetTest, SummaryNamesTheTaxYearTheHubWillShow) {
    struct Case {
        ledra::LocalDate today;
        const char* year;
    };
    // The deadline day itself still belongs to the year before: 15 April 2026 gives 2025 and the
    // 16th gives 2026. On 16 April 2027 the date alone would give 2027, but the built-in tables
    // stop at 2026, so 2026 stays.
    for (const Case& c : {Case{{2027, 1, 1}, "2026"}, Case{{2026, 4, 15}, "2025"}, Case{{2026, 4, 16}, "2026"},
                          Case{{2027, 4, 16}, "2026"}, Case{{2024, 12, 31}, "2024"}}) {
        SCOPED_TRACE(c.today.isoString().toStdString());
        auto sheet = makeSheet(true, c.today);
        sheet->setStep(Step::summary);
        const QStringList lines = checklist(*sheet);
        // Without a home its line drops out, so there are three lines and the tax line moves up
        // from index 2 to 1.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[1], QStringLiteral("Configure ") + QString::fromLatin1(c.year) +
                                QStringLiteral(" Tax Hub profile (Married Filing Jointly, 4.95% state rate)"));
    }
    // The 2026 figures are stored again under 2027, since what matters here is that the year is
    // there, not its amounts. The schedule is for single filers while the wizard starts on married
    // filing jointly, so one status is enough to bring the year into force.
    const auto built = ledra::TaxIntelligenceService::builtInDefaultSchedule(2026, ledra::TaxFilingStatus::single);
    (void)m_fixture.vault().taxHub().saveBracketSchedule(ledra::TaxBracketSchedule::make(
        std::nullopt, 2027, ledra::TaxFilingStatus::single, built.standardDeduction, built.saltCap,
        built.decodedBrackets(), built.decodedCapitalGainsBrackets(), true, QDateTime::currentDateTimeUtc()));
    // The same date gave 2026 in the loop above, so the stored schedule alone makes the
    // difference.
    auto sheet = makeSheet(true, ledra::LocalDate(2027, 4, 16));
    sheet->setStep(Step::summary);
    // value(1) gives an empty string when the line is missing, so a short list fails the check
    // instead of reading out of range.
    EXPECT_TRUE(checklist(*sheet).value(1).startsWith(QStringLiteral("Configure 2027 Tax Hub profile")))
        << "a stored 2027 schedule puts 2027 in force";
}

TEST_F(OnboardingSetupWizardSheetTest, BankingAndInvestmentTotalsFollowTheFields) {
    auto sheet = makeSheet(false);
    // The sample data is not offered when the vault is said to hold something already.
    EXPECT_EQ(footerButtons(*sheet), (QStringList{"Continue", "Skip for Now"}));
    sheet->setStep(Step::banking);
    QLabel* totals = child<QLabel>(*sheet, "bankingTotals");
    EXPECT_EQ(totals->text(), QStringLiteral("Cash: $0.00 \u00b7 Card Debt: $0.00"));
    // Balance fields are picked out by their placeholder, as the step's other line edits hold
    // names, institutions and rates.
    std::vector<QLineEdit*> balances;
    for (QLineEdit* field : sheet->frame()->stepContent()->findChildren<QLineEdit*>())
        if (field->placeholderText() == QStringLiteral("0.00"))
            balances.push_back(field);
    ASSERT_EQ(balances.size(), 3u);
    type(balances[0], QStringLiteral("2500"));
    type(balances[1], QStringLiteral("1200"));
    // A card's minus sign is dropped in the debt total: -450 reads as 450.00 owed, and it takes
    // nothing from the cash of 2,500 + 1,200 = 3,700.
    type(balances[2], QStringLiteral("-450"));
    EXPECT_EQ(totals->text(), QStringLiteral("Cash: $3,700.00 \u00b7 Card Debt: $450.00"));
    // Text that could parse as not-a-number comes first, to show that it does not spoil the
    // balance typed after it.
    type(balances[0], QStringLiteral("nan"));
    type(balances[0], QStringLiteral("1234.5"));
    // Raw amounts count ten-thousandths of a dollar: 1,234.5 x 10,000 = 12,345,000.
    EXPECT_EQ(sheet->plan().bankingAndCreditAccounts[0].balance.rawValue(), 12345000);
    // A new row goes to the end of the plan with its own name and a card rate already filled in.
    child<QPushButton>(*sheet, "addCreditCardButton")->click();
    EXPECT_EQ(sheet->plan().bankingAndCreditAccounts.back().name, QStringLiteral("New Credit Card"));
    EXPECT_EQ(sheet->plan().bankingAndCreditAccounts.back().interestRate, 21.99);
    screenshot(*sheet, QStringLiteral("onboarding-banking.png"));

    sheet->setStep(Step::investments);
    EXPECT_EQ(child<QLabel>(*sheet, "investmentsTotal")->text(), QStringLiteral("Total Investments: $0.00"));
    EXPECT_TRUE(child<QLabel>(*sheet, "investmentsCaption")->text().endsWith(QStringLiteral("(Ctrl+Shift+H).")));
    child<QPushButton>(*sheet, "addRetirementButton")->click();
    // The step starts with three rows, and the button adds the fourth.
    EXPECT_EQ(sheet->plan().investmentAccounts.size(), 4u);
    screenshot(*sheet, QStringLiteral("onboarding-investments.png"));
}

// The banking step keeps the sign typed for checking, savings and cash (an overdrawn account is
// below zero), while a card's balance is what is owed whichever sign was typed: so read the totals,
// the summary's net worth and the balances the accounts open with, typed in US and German form.
TEST_F(OnboardingSetupWizardSheetTest, BankingBalancesKeepTheirSignsForCashAndOweForCards) {
    // One account to type, with its balance written in both number formats and the opening balance
    // expected in the database, which is the same for both. Card rows open below zero whichever
    // sign was typed.
    struct Row {
        const char* name;
        int typeIndex; // in the step's type picker: Checking, Savings, Credit Card, Cash
        const char* us;
        const char* german;
        std::int64_t openingCents;
    };
    // The step starts with a checking, a savings and a card row; three rows more are added.
    const std::vector<Row> rows{
        {"Overdrawn Checking", 0, "-48250.17", "-48.250,17", -4825017},
        {"Savings", 1, "1200", "1.200", 120000},
        {"Card Typed Negative", 2, "-450", "-450", -45000},
        {"Wallet", 3, "-40.5", "-40,5", -4050},
        {"Overdrawn Savings", 1, "-12.34", "-12,34", -1234},
        {"Card Typed Positive", 2, "450", "450", -45000},
    };
    // Cash: -48,250.17 + 1,200.00 - 40.50 - 12.34 = -47,103.01; card debt 450.00 + 450.00 = 900.00;
    // net worth -47,103.01 - 900.00 = -48,003.01 (the retirement rows are at zero, no home).
    struct Locale {
        QLocale locale;
        QString totals, netWorth;
    };
    // German formatting puts a no-break space between the amount and the currency sign; an
    // ordinary space would look the same and fail the comparison.
    const QString nbsp(QChar(0x00A0));
    // The default locale belongs to the whole process. A default-constructed QLocale copies the
    // current one, and the destructor puts it back even when an ASSERT leaves the test early, so
    // later tests are not affected.
    struct RestoredLocale {
        QLocale previous;
        ~RestoredLocale() { QLocale::setDefault(previous); }
    } restored;
    for (const Locale& l :
         {Locale{QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("Cash: -$47,103.01 \u00b7 Card Debt: $900.00"),
                 QStringLiteral("-$48,003.01")},
          Locale{QLocale(QLocale::German, QLocale::Germany),
                 QStringLiteral("Cash: -47.103,01") + nbsp + QStringLiteral("$ \u00b7 Card Debt: 900,00") + nbsp +
                     QStringLiteral("$"),
                 QStringLiteral("-48.003,01") + nbsp + QStringLiteral("$")}}) {
        const bool german = l.locale.language() == QLocale::German;
        SCOPED_TRACE(german ? "de_DE" : "en_US");
        // Set before the sheet is made, so that its placeholders, its parsing and its totals all
        // use the same number format.
        QLocale::setDefault(l.locale);
        // Each pass needs a vault of its own: the one before has just filled its vault with
        // accounts of the same names.
        m_fixture.attachInMemoryVault();
        auto sheet = makeSheet();
        sheet->setStep(Step::banking);
        // Three rows are added to the three present. Their starting types do not matter, because
        // the loop below picks a type for each row.
        child<QPushButton>(*sheet, "addCheckingButton")->click();
        child<QPushButton>(*sheet, "addCheckingButton")->click();
        child<QPushButton>(*sheet, "addCreditCardButton")->click();
        // Widgets given to deleteLater() remain children until this event is delivered, and
        // findChildren would still return them and upset the counts of six below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<QComboBox*> types = sheet->frame()->stepContent()->findChildren<QComboBox*>();
        std::vector<QLineEdit*> names, balances;
        for (QLineEdit* field : sheet->frame()->stepContent()->findChildren<QLineEdit*>()) {
            // The balance placeholder follows the locale, 0.00 or 0,00, so it is built with the
            // same locale instead of being written out.
            if (field->placeholderText() == QStringLiteral("Account Name"))
                names.push_back(field);
            else if (field->placeholderText() == l.locale.toString(0.0, 'f', 2))
                balances.push_back(field);
        }
        ASSERT_EQ(types.size(), 6);
        ASSERT_EQ(names.size(), 6u);
        ASSERT_EQ(balances.size(), 6u);
        // Pickers, names and balances were each collected in row order, so one index addresses the
        // same account in all three lists.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            type(names[i], QString::fromUtf8(rows[i].name));
            QComboBox* picker = types[static_cast<qsizetype>(i)];
            picker->setCurrentIndex(rows[i].typeIndex);
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
            // user, so the signal is sent by hand to let the sheet take up the new type.
            Q_EMIT picker->activated(rows[i].typeIndex);
            type(balances[i], QString::fromLatin1(german ? rows[i].german : rows[i].us));
        }
        EXPECT_EQ(child<QLabel>(*sheet, "bankingTotals")->text(), l.totals);
        sheet->setStep(Step::summary);
        EXPECT_EQ(child<SummaryPill>(*sheet, "netWorthPill")->value(), l.netWorth);
        child<QPushButton>(*sheet, "createBaselineButton")->click();
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        std::map<QString, std::int64_t> opened;
        // Raw ten-thousandths divided by 100 give cents: -48,250.17 is stored as -482,501,700 and
        // becomes -4,825,017.
        for (const ledra::Account& account : m_fixture.vault().accounts().fetchAllAccounts(true))
            opened[account.name] = account.openingBalance.rawValue() / 100;
        // A name that was not saved reads as 0 from the map, and since no row expects 0 it shows
        // up as a failure.
        for (const Row& row : rows)
            EXPECT_EQ(opened[QString::fromUtf8(row.name)], row.openingCents) << row.name;
    }
}

// Tab takes each step's fields in the order they are read, row by row: typing the home step's
// grid row by row fills the fields the rows name.
TEST_F(OnboardingSetupWizardSheetTest, TabFollowsEachStepsRowsInReadingOrder) {
    using quillfen::testing::focusField;
    using quillfen::testing::tabWalk;
    auto sheet = makeSheet(false);
    ASSERT_TRUE(quillfen::testing::showForKeys(*sheet));
    // The walk names a stop by its label; the check box at the start of a row appears under its
    // class name instead.
    const QStringList bankingRow = {"QCheckBox", "Account Name", "Type", "Institution", "Balance ($)", "APY/APR %"};
    const QStringList investmentRow = {"QCheckBox", "Account Name", "Account Type", "Custodian / Broker",
                                       "Starting Cash ($)"};
    const struct {
        Step step;
        QStringList fields;
    } steps[] = {
        {Step::welcome,
         {"Your First Name (Home Greeting)", "Tax Filing Status", "Current Age", "Target Retire Age",
          "Estimated State Income Tax Rate (%)"}},
        {Step::banking, bankingRow + bankingRow + bankingRow},
        {Step::homeMortgage,
         {"Property Name", "Estimated Home Value ($)", "Mortgage Lender", "Original Loan Amount ($)",
          "Current Principal Balance ($)", "Interest Rate (APR %)", "Original Term", "Monthly Property Tax Escrow ($)",
          "Monthly Insurance Escrow ($)"}},
        {Step::investments, investmentRow + investmentRow + investmentRow},
    };
    for (const auto& [step, fields] : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        sheet->setStep(step);
        // The home fields come with the switch, so it has to be on before the first of them can
        // take the focus.
        if (step == Step::homeMortgage)
            child<QCheckBox>(*sheet, "includeHomeToggle")->setChecked(true);
        ASSERT_TRUE(focusField(*sheet->frame()->stepContent(), fields.front()));
        EXPECT_EQ(tabWalk(static_cast<int>(fields.size())), fields);
    }

    // The home step typed by keyboard, row by row.
    sheet->setStep(Step::homeMortgage);
    // The home switch was turned on in the loop above and has kept its state through the
    // investments step, so the fields are there to type in.
    ASSERT_TRUE(focusField(*sheet->frame()->stepContent(), QStringLiteral("Property Name")));
    // One entry for each stop, in Tab order. The empty one is for the original term, which keeps
    // its value: no key is typed and Tab moves on.
    for (const char* typed : {"Maple House", "450000", "First Bank", "360000", "320000", "6.5", "", "410", "95"}) {
        QWidget* field = QApplication::focusWidget();
        // Selecting the text first makes the typing replace what the field already holds instead
        // of adding to it.
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // A field reached out of order would put its text under another name here, so these checks
    // prove the order as well as the values.
    const ledra::OnboardingWizardPlan& plan = sheet->plan();
    EXPECT_EQ(plan.homeName, QStringLiteral("Maple House"));
    EXPECT_EQ(plan.homeEstimatedValue, ledra::MoneyAmount::dollars(450000));
    EXPECT_EQ(plan.mortgageLender, QStringLiteral("First Bank"));
    EXPECT_EQ(plan.mortgageOriginalPrincipal, ledra::MoneyAmount::dollars(360000));
    EXPECT_EQ(plan.mortgageCurrentBalance, ledra::MoneyAmount::dollars(320000));
    EXPECT_EQ(plan.mortgageAPR, 6.5);
    EXPECT_EQ(plan.mortgageMonthlyTaxEscrow, ledra::MoneyAmount::dollars(410));
    EXPECT_EQ(plan.mortgageMonthlyInsuranceEscrow, ledra::MoneyAmount::dollars(95));
}

TEST_F(OnboardingSetupWizardSheetTest, CommitAppliesThePlanToastsAndHandsOverToTheBudgetBuilder) {
    auto sheet = makeSheet();
    // The spaces around the name test that it is trimmed before it is stored and shown.
    type(child<QLineEdit>(*sheet, "householdNameField"), QStringLiteral(" Sam "));
    sheet->setStep(Step::summary);
    child<QCheckBox>(*sheet, "launchBudgetNextCheck")->setChecked(true);
    child<QPushButton>(*sheet, "createBaselineButton")->click();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Baseline ready \u2014 created 5 accounts!"));
    EXPECT_EQ(m_fixture.state().displayName(), QStringLiteral("Sam"));
    // Exactly one call, with true because the box for the budget builder was ticked.
    EXPECT_EQ(m_completions, std::vector<bool>{true});
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 5);
}

TEST_F(OnboardingSetupWizardSheetTest, AFailedCommitStaysOnTheSummaryWithTheErrorLine) {
    auto sheet = makeSheet();
    // Refuses the tax profile, one part of the commit, so the test can see what becomes of the
    // other parts.
    m_fixture.vault().dbWriter().write([](ledra::Connection& c) {
        c.execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON tax_year_profiles BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    });
    sheet->setStep(Step::summary);
    child<QPushButton>(*sheet, "createBaselineButton")->click();
    EXPECT_EQ(sheet->step(), Step::summary);
    EXPECT_TRUE(sheet->frame()->errorMessage().has_value());
    // The accounts are part of the same all-or-nothing write, so none remain when the tax profile
    // fails.
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 0);
    EXPECT_TRUE(m_completions.empty());
    EXPECT_FALSE(m_fixture.state().toastMessage().has_value());
    child<QPushButton>(*sheet, "backButton")->click();
    // Going back a step does not clear the error.
    EXPECT_TRUE(sheet->frame()->errorMessage().has_value());
}

TEST_F(OnboardingSetupWizardSheetTest, DemoDataSeedsAnEmptyVaultAndRefusesOneWithAccounts) {
    auto sheet = makeSheet();
    child<QPushButton>(*sheet, "loadDemoDataButton")->click();
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Loaded sample demo vault"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 4);
    // Loading the sample counts as having finished onboarding, although the completion callback is
    // not run.
    EXPECT_FALSE(m_fixture.vault().wizards().shouldPromptOnboarding());
    EXPECT_TRUE(m_completions.empty());

    m_fixture.attachInMemoryVault();
    const QString closed = m_fixture.addAccount(QStringLiteral("Old"), ledra::AccountType::checking, {});
    // A closed account still makes the vault count as in use.
    m_fixture.vault().accounts().setClosed(closed, true);
    // The first load left its toast in the shared state; without this the check below would find
    // the old one.
    m_fixture.state().clearToast();
    // The sheet is told that the vault is empty, so the button is offered, and the refusal comes
    // from a look at the vault itself when it is clicked.
    auto second = makeSheet();
    child<QPushButton>(*second, "loadDemoDataButton")->click();
    EXPECT_EQ(second->frame()->errorMessage(),
              QStringLiteral("This vault already holds accounts, so no sample data was added."));
    EXPECT_FALSE(m_fixture.state().toastMessage().has_value());
    // A refused load writes nothing: no household name, and no mark that onboarding is done, so
    // the wizard can still be completed.
    EXPECT_EQ(m_fixture.vault().wizards().fetchHouseholdName(), std::nullopt);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vault_metadata WHERE key = 'onboarding_wizard_completed'"), 0);
}

// The name typed before choosing the sample stays the household's, and the home screen greets it.
TEST_F(OnboardingSetupWizardSheetTest, TheTypedNameSurvivesLoadingTheSample) {
    auto sheet = makeSheet();
    type(child<QLineEdit>(*sheet, "householdNameField"), QStringLiteral(" Sam & Alex "));
    child<QPushButton>(*sheet, "loadDemoDataButton")->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 4);
    // The name is stored trimmed and with its single ampersand, and the app state picks it up
    // without a restart.
    EXPECT_EQ(m_fixture.vault().wizards().fetchHouseholdName(), QStringLiteral("Sam & Alex"));
    EXPECT_EQ(m_fixture.state().displayName(), QStringLiteral("Sam & Alex"));
    const quillfen::HomeDashboardViewModel home(m_fixture.state());
    // Still the first start with this vault: welcomed, not welcomed back.
    EXPECT_EQ(home.greeting(), QStringLiteral("Welcome, Sam & Alex"));
}

TEST_F(OnboardingSetupWizardSheetTest, SteppersWidenForALoadedValueAndWriteNothing) {
    auto sheet = makeSheet();
    QSpinBox* age = child<QSpinBox>(*sheet, "currentAgeStepper");
    // The age goes past the retirement age of 65. The retirement stepper and the plan both keep
    // 65, so moving one stepper does not alter the other's stored value.
    age->setValue(70);
    QSpinBox* retire = child<QSpinBox>(*sheet, "retirementAgeStepper");
    EXPECT_EQ(retire->value(), 65);
    EXPECT_EQ(sheet->plan().targetRetirementAge, 65);
    EXPECT_EQ(sheet->plan().currentAge, 70);
}

// Every stop Tab makes in the wizard shows that it has the focus: a field, a picker, a check box
// or a button, never the frame the step scrolls in (which draws nothing when it has the focus);
// on each step, the home step with and without the home.
TEST_F(OnboardingSetupWizardSheetTest, EveryTabStopShowsItsFocus) {
    auto sheet = makeSheet(false);
    ASSERT_TRUE(quillfen::testing::showForKeys(*sheet));
    const struct {
        Step step;
        bool home;
    } steps[] = {{Step::welcome, false}, {Step::banking, false}, {Step::homeMortgage, false},
                 {Step::homeMortgage, true}, {Step::investments, false}, {Step::summary, false}};
    for (const auto& [step, home] : steps) {
        // Puts the step in the tens and the home switch in the last digit, so the two passes over
        // the home step can be told apart in a failure message.
        SCOPED_TRACE(static_cast<int>(step) * 10 + (home ? 1 : 0));
        sheet->setStep(step);
        if (step == Step::homeMortgage)
            child<QCheckBox>(*sheet, "includeHomeToggle")->setChecked(home);
        QCoreApplication::processEvents();
        // The first step pill is there on each step, which gives the round a fixed place to begin
        // and to recognise again.
        child<QPushButton>(*sheet, "wizardStepPill0")->setFocus(Qt::TabFocusReason);
        QWidget* first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr);
        // Round the whole chain, back to where it began.
        for (int stop = 0; stop < 60; ++stop) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            // Check boxes and push buttons are both abstract buttons, and the age steppers are
            // abstract spin boxes. A scroll area matches none of the four and so fails the check
            // with its class and object name.
            const bool shows = qobject_cast<QAbstractButton*>(focus) || qobject_cast<QLineEdit*>(focus) ||
                               qobject_cast<QComboBox*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
            EXPECT_TRUE(shows) << focus->metaObject()->className() << " " << focus->objectName().toStdString();
            QTest::keyClick(focus, Qt::Key_Tab);
            // Back at the first pill the round is complete; the cap of 60 stops ends the loop if
            // the focus gets caught in a smaller circle that leaves the pill out.
            if (QApplication::focusWidget() == first)
                break;
        }
    }
}

} // namespace
