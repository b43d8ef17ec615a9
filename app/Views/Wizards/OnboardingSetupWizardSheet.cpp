/*
 * Guides the user through five pages that fill one in-memory plan, m_plan, and hands that plan to
 * the vault in a single apply. setStep is the hub: it builds a fresh page from the plan, whose
 * fields write straight back into the plan as they are edited. Each page may leave a closure in
 * m_refreshFigures, which updateFigures runs after edits that change totals. Three exits exist:
 * commitSetup applies the plan, loadDemoData fills an empty vault with samples, and skip only
 * marks the setup as done. Fields hold references into the plan, so a page must be rebuilt
 * whenever one of its account lists grows.
 */
#include "Views/Wizards/OnboardingSetupWizardSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/CountedNoun.h"
#include "Services/Loans/LoanAndDebtEngine.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Wizards/WizardNumberText.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Shell/MainMenus.h"
#include "Views/Wizards/WizardFrame.h"
#include "Views/Wizards/WizardWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>

namespace quillfen {

using ledra::AccountType;
using ledra::MoneyAmount;
using ledra::OnboardingAccountSeed;

namespace {

// The position in this list is the step number: the frame reports it through stepRequested and
// setStep casts between it and Step. Titles must therefore stay in the order of the enum's values.
const QStringList kStepTitles = {QStringLiteral("Welcome"), QStringLiteral("Banking & Cards"),
                                 QStringLiteral("Home & Mortgage"), QStringLiteral("Investments"),
                                 QStringLiteral("Summary")};

// Gives the seed its record id here, when the row is created, so the row carries the same id
// through every page rebuild. Institution and balance keep their defaults until the user fills
// them in. Pass std::nullopt as the rate for an account that starts without one, as the investment
// rows do.
OnboardingAccountSeed makeSeed(const QString& name, AccountType type, bool include, std::optional<double> rate) {
    OnboardingAccountSeed seed;
    seed.id = ledra::newRecordId();
    seed.include = include;
    seed.name = name;
    seed.type = type;
    seed.interestRate = rate;
    seed.isFavorite = true;
    return seed;
}

// The totals and pills format their amounts here, so they share one currency and one style.
// Amounts inside editable fields are formatted by the field helpers instead.
QString usd(MoneyAmount amount) { return amount.formatted(QStringLiteral("USD"), false, false); }

// The format must consume exactly one double, and a literal percent sign is written as two:
// "%.1f%%" with 71.11 gives "71.1%". A result longer than the buffer is cut off by snprintf rather
// than written past its end.
QString percentText(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

// Shared by the closing toast and the summary checklist, so both word the count in the same way.
QString countedAccounts(int count) { return countedNoun(count, QStringLiteral("account")); }

// Wrapping matters because the sheet has a fixed size: a long sentence has to flow onto further
// lines instead of asking for more width.
QLabel* wrappedCaption(const QString& text, const QString& objectName, QWidget* parent) {
    QLabel* label = makeCaption(text, objectName, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The plan is complete before any widget exists, because the pages read their starting values from
// it. The date comes from the passed function, so the commit and the tax year on the summary page
// both follow the caller's clock.
OnboardingSetupWizardSheet::OnboardingSetupWizardSheet(AppState& state, ledra::LedraVault& vault, bool isEmptyVault,
                                                       std::function<void(bool)> onCompleted, QWidget* parent,
                                                       std::function<ledra::LocalDate()> today)
    : SheetFrame(parent), m_state(state), m_vault(vault), m_isEmptyVault(isEmptyVault),
      m_onCompleted(std::move(onCompleted)), m_today(std::move(today)), m_plan(initialPlan()) {
    setObjectName(QStringLiteral("onboardingSetupWizardSheet"));
    setWindowTitle(QStringLiteral("Vault Setup Wizard"));
    setFixedSize(kSize);
    m_frame = new WizardFrame(QStringLiteral("Vault Setup Wizard"),
                              QStringLiteral("Answer a few quick questions to build your private local financial "
                                             "baseline."),
                              kStepTitles, this);
    // The frame only asks for a step and setStep performs the change, so navigation from the frame
    // and the first page below take the same path.
    connect(m_frame, &WizardFrame::stepRequested, this, [this](int step) { setStep(static_cast<Step>(step)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Has to come last: it uses m_frame and puts the first page and the footer into it.
    setStep(Step::welcome);
}

// Supplies the answers the pages show before the user types. With these values five accounts are
// ticked: three for banking and two of the three investment rows. The home figures are filled in
// although the home is switched off, so ticking the toggle opens a page with usable numbers
// instead of blanks.
ledra::OnboardingWizardPlan OnboardingSetupWizardSheet::initialPlan() {
    ledra::OnboardingWizardPlan plan;
    plan.currentAge = 38;
    plan.targetRetirementAge = 65;
    plan.filingStatus = ledra::TaxFilingStatus::marriedFilingJointly;
    plan.stateTaxRatePct = 4.95;
    plan.bankingAndCreditAccounts = {
        makeSeed(QStringLiteral("Primary Checking"), AccountType::checking, true, 0.1),
        makeSeed(QStringLiteral("High-Yield Savings"), AccountType::savings, true, 4.25),
        makeSeed(QStringLiteral("Everyday Credit Card"), AccountType::creditCard, true, 21.99)};
    // While this is false the home page shows only its placeholder and the summary counts no home
    // or mortgage account. The home values below stay in the plan either way.
    plan.includeHomeAndMortgage = false;
    plan.homeName = QStringLiteral("Primary Residence");
    plan.homeEstimatedValue = MoneyAmount::dollars(450000);
    plan.mortgageName = QStringLiteral("Home Mortgage");
    plan.mortgageOriginalPrincipal = MoneyAmount::dollars(360000);
    plan.mortgageCurrentBalance = MoneyAmount::dollars(320000);
    plan.mortgageAPR = 6.25;
    // Must be one of the terms the home page's picker offers (180, 240 or 360), or that picker
    // starts with nothing selected.
    plan.mortgageTermMonths = 360;
    plan.mortgageMonthlyTaxEscrow = MoneyAmount::dollars(450);
    plan.mortgageMonthlyInsuranceEscrow = MoneyAmount::dollars(150);
    plan.mortgageMonthlyHOA = MoneyAmount();
    plan.investmentAccounts = {
        makeSeed(QStringLiteral("Employer 401(k)"), AccountType::retirement, true, std::nullopt),
        makeSeed(QStringLiteral("Roth IRA"), AccountType::retirement, true, std::nullopt),
        makeSeed(QStringLiteral("Taxable Brokerage"), AccountType::investment, false, std::nullopt)};
    return plan;
}

// m_step is set first because rebuildStep chooses the page by it. Nothing has to be saved from the
// page being left, since its fields have already written their edits into m_plan. Calling this
// with the current step simply builds that page again.
void OnboardingSetupWizardSheet::setStep(Step step) {
    m_step = step;
    m_frame->setCurrentStep(static_cast<int>(step));
    rebuildStep();
    rebuildFooter();
}

// Replaces the visible page with a new one built from m_plan. It is also called without a change
// of step, when an account row is added or the home toggle flips, because both change which
// widgets the page needs.
void OnboardingSetupWizardSheet::rebuildStep() {
    // The old closure holds pointers to labels of the page being replaced. Clearing it first also
    // covers pages that install none, such as the welcome and summary pages, where updateFigures
    // must then do nothing.
    m_refreshFigures = nullptr;
    QWidget* content = nullptr;
    // A new step needs its own case here: without one content stays null and is dereferenced right
    // after the switch.
    switch (m_step) {
    case Step::welcome:
        content = buildWelcomeStep();
        break;
    case Step::banking:
        content = buildBankingStep();
        break;
    case Step::homeMortgage:
        content = buildHomeMortgageStep();
        break;
    case Step::investments:
        content = buildInvestmentsStep();
        break;
    case Step::summary:
        content = buildSummaryStep();
        break;
    }
    content->setObjectName(QStringLiteral("onboardingStep%1").arg(static_cast<int>(m_step)));
    m_frame->setStepContent(content);
    // The builders create their totals empty and only install the closure, so this call fills in
    // the first figures.
    updateFigures();
}

// Field handlers call this after writing to the plan, never before, because the closure reads its
// numbers from m_plan. On a page without live figures the function is empty and the call has no
// effect.
void OnboardingSetupWizardSheet::updateFigures() {
    if (m_refreshFigures)
        m_refreshFigures();
}

// Hands the frame the same set of buttons whatever the step is. Their handlers capture this and
// read m_plan when clicked, so they act on the latest edits and not on the state at the time the
// footer was built.
void OnboardingSetupWizardSheet::rebuildFooter() {
    std::vector<WizardFooterButton> first{
        {QStringLiteral("Skip for Now"), QStringLiteral("skipButton"), [this] { skip(); }}};
    // The sample data is offered only when the constructor was told that the vault is empty.
    // loadDemoData still relies on the vault's own check, since accounts may have been added in
    // the meantime.
    if (m_isEmptyVault)
        first.push_back({QStringLiteral("Load Sample Demo Data"), QStringLiteral("loadDemoDataButton"),
                         [this] { loadDemoData(); }});
    m_frame->setFooter(
        first,
        {QStringLiteral("Create My Vault Baseline"), QStringLiteral("createBaselineButton"), [this] { commitSetup(); }},
        true);
}

// Used by the exits that can fail. They return right after it, so the sheet stays open with the
// plan intact and the user can try again.
void OnboardingSetupWizardSheet::showError(const QString& message) {
    m_errorMessage = message;
    m_frame->setErrorMessage(message);
}

void OnboardingSetupWizardSheet::skip() {
    // What was typed goes only once the user agrees.
    if (!mayDiscard())
        return;
    // Leaving without a plan: the vault stops asking. A failure here is not worth stopping for.
    try {
        // std::nullopt means no household name is passed along, unlike loadDemoData, which hands
        // over the typed one.
        m_vault.wizards().markOnboardingCompleted(std::nullopt);
    } catch (const std::exception&) {
    }
    // Closes as rejected and does not call m_onCompleted, so the owner's follow-up runs only after
    // a baseline was created.
    done(QDialog::Rejected);
}

// Order matters: the vault is seeded first, and only a successful seeding marks the onboarding as
// completed. If the vault reports that it was not empty, or either call throws, the message
// appears and the sheet stays open. The accounts edited in m_plan are not applied on this path;
// only the household name is used.
void OnboardingSetupWizardSheet::loadDemoData() {
    try {
        if (!m_vault.seedSampleDataIfEmpty()) {
            showError(QStringLiteral("This vault already holds accounts, so no sample data was added."));
            return;
        }
        // The name typed before choosing the sample stays the household's.
        m_vault.wizards().markOnboardingCompleted(m_plan.householdName);
    } catch (const std::exception& error) {
        showError(errorDescription(error));
        return;
    }
    // The data is already stored at this point, so a failed read of the name must not look like a
    // failed load. The display name is cleared instead and the sheet closes normally.
    try {
        m_state.setDisplayName(m_vault.wizards().fetchHouseholdName());
    } catch (const std::exception&) {
        m_state.setDisplayName(std::nullopt);
    }
    m_state.showToast(QStringLiteral("Loaded sample demo vault"), false);
    done(QDialog::Rejected);
}

// Applies the whole plan with one vault call. If that throws, the error is shown and nothing after
// it runs: no toast, no closing and no callback. Once it succeeds, the remaining steps only update
// the application and close the sheet.
void OnboardingSetupWizardSheet::commitSetup() {
    ledra::OnboardingApplyResult result;
    try {
        result = m_vault.wizards().applyOnboardingPlan(m_plan, m_today());
    } catch (const std::exception& error) {
        showError(errorDescription(error));
        return;
    }
    try {
        // Read back from the vault rather than taken from m_plan, so the greeting shows the name
        // as it is stored. A failed read only clears the display name, because the accounts
        // already exist.
        m_state.setDisplayName(m_vault.wizards().fetchHouseholdName());
    } catch (const std::exception&) {
        m_state.setDisplayName(std::nullopt);
    }
    // Uses the count returned by the apply, not the forecast that the summary page works out from
    // the plan.
    m_state.showToast(QStringLiteral("Baseline ready \u2014 created ") + countedAccounts(result.accountsCreated) +
                          QStringLiteral("!"),
                      false);
    // Both members are copied before accept(), because closing may lead the owner to destroy the
    // sheet. After that call only these locals are used. The callback runs last, so a wizard it
    // opens does not appear on top of this one.
    const bool launchBudgetNext = m_launchBudgetNext;
    const std::function<void(bool)> onCompleted = m_onCompleted;
    accept();
    if (onCompleted)
        onCompleted(launchBudgetNext);
}

// MARK: Field helpers

QLineEdit* OnboardingSetupWizardSheet::moneyField(MoneyAmount& amount, QWidget* parent) {
    // The field is bound to the amount by reference, so the amount has to outlive it. That holds
    // for members of m_plan, and for an account's balance until its list grows, when the page is
    // rebuilt. The callback keeps the page's totals in step with the edits.
    return makeWizardMoneyField(amount, numberFieldText(QStringLiteral("0.00")), parent, [this] { updateFigures(); });
}

QLineEdit* OnboardingSetupWizardSheet::optionalRateField(std::optional<double>& rate, QWidget* parent) {
    auto* field = new QLineEdit(wizardNumberText(rate.value_or(0.0)), parent);
    field->setPlaceholderText(QStringLiteral("\u2014"));
    markUnreadableNumbers(field, NumberField::number);
    field->setAlignment(Qt::AlignRight);
    // textEdited fires for typing only, not for setText, so the rewrite done when editing finishes
    // does not come back through this handler.
    connect(field, &QLineEdit::textEdited, this, [&rate](const QString& text) {
        if (const std::optional<double> parsed = parseWizardNumber(text))
            rate = *parsed > 0 ? std::optional<double>(*parsed) : std::nullopt;
    });
    // Shows what was really stored once the user leaves the field or presses Enter: after typing
    // -3 the rate is absent and the field shows the text for zero. Unreadable text is replaced by
    // the last accepted rate.
    connect(field, &QLineEdit::editingFinished, field,
            [field, &rate] { field->setText(wizardNumberText(rate.value_or(0.0))); });
    return field;
}

// Puts the caption above a bound money field and returns both as one widget, which lets the home
// page place them in a single grid cell. The lifetime rule of moneyField applies to the amount
// here as well.
QWidget* OnboardingSetupWizardSheet::labeledMoneyField(const QString& caption, MoneyAmount& amount, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(makeCaption(caption, QString(), box));
    layout->addWidget(moneyField(amount, box));
    return box;
}

// MARK: Steps

QWidget* OnboardingSetupWizardSheet::buildWelcomeStep() {
    // Built without a parent, like the other pages; rebuildStep passes it to the frame. The
    // handlers below only write to m_plan, and this page installs no refresh closure because it
    // shows no derived figures.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);

    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("welcomeCard"));
    // The selector names the card itself, so the border and background do not spread to the labels
    // inside it.
    card->setStyleSheet(QStringLiteral("#welcomeCard { background: rgba(0, 122, 255, 20); border: 1px solid "
                                       "rgba(0, 122, 255, 56); border-radius: 12px; }"));
    auto* cardText = new QVBoxLayout;
    cardText->setSpacing(4);
    cardText->addWidget(
        makeWizardHeading(QStringLiteral("Welcome to Quillfen Finance Manager"), card, 1.5, QFont::Bold));
    QLabel* blurb = new QLabel(QStringLiteral("100% local, zero-subscription personal finance. Everything lives right "
                                              "inside your .ledramac vault on this computer \u2014 never uploaded to "
                                              "third-party servers."),
                               card);
    blurb->setObjectName(QStringLiteral("welcomeBlurb"));
    blurb->setTextFormat(Qt::PlainText);
    blurb->setWordWrap(true);
    blurb->setForegroundRole(QPalette::PlaceholderText);
    cardText->addWidget(blurb);
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 16, 16, 16);
    cardRow->setSpacing(14);
    cardRow->addWidget(makeWizardHeading(QStringLiteral("\u2605"), card, 2.5));
    cardRow->addLayout(cardText, 1);
    layout->addWidget(card);

    auto* household = new QGroupBox(QStringLiteral("Tell Us a Little About Your Household"), page);
    auto* grid = new QGridLayout(household);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(14);

    auto* name = new QLineEdit(m_plan.householdName, household);
    name->setObjectName(QStringLiteral("householdNameField"));
    name->setPlaceholderText(QStringLiteral("e.g. Alex"));
    // Stored on every keystroke rather than when editing ends, so the name is already in the plan
    // if the user goes straight to a footer button.
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { m_plan.householdName = text; });
    auto* nameCell = new QVBoxLayout;
    nameCell->setSpacing(4);
    nameCell->addWidget(makeCaption(QStringLiteral("Your First Name (Home Greeting)"), QString(), household));
    nameCell->addWidget(name);
    grid->addLayout(nameCell, 0, 0);

    auto* status = new QComboBox(household);
    status->setObjectName(QStringLiteral("filingStatusPicker"));
    for (const ledra::TaxFilingStatus value : ledra::allTaxFilingStatuses())
        status->addItem(ledra::displayName(value), static_cast<int>(value));
    // Selects by stored value and not by position, so the order in which the statuses are listed
    // can change freely.
    status->setCurrentIndex(status->findData(static_cast<int>(m_plan.filingStatus)));
    // activated fires only when the user picks an entry, so the initial selection above never
    // writes to the plan.
    connect(status, &QComboBox::activated, this, [this, status](int index) {
        m_plan.filingStatus = static_cast<ledra::TaxFilingStatus>(status->itemData(index).toInt());
    });
    auto* statusCell = new QVBoxLayout;
    statusCell->setSpacing(4);
    statusCell->addWidget(makeCaption(QStringLiteral("Tax Filing Status"), QString(), household));
    statusCell->addWidget(status);
    grid->addLayout(statusCell, 0, 1);

    auto* age = new QSpinBox(household);
    age->setObjectName(QStringLiteral("currentAgeStepper"));
    age->setPrefix(QStringLiteral("Current Age: "));
    auto* retire = new QSpinBox(household);
    retire->setObjectName(QStringLiteral("retirementAgeStepper"));
    retire->setPrefix(QStringLiteral("Target Retire Age: "));
    // Loads both boxes together because the lower limit for retirement depends on the current age.
    // It is one year above the age but never under 45: age 38 gives 45, age 50 gives 51, and the
    // highest age, 85, gives 86, still below the upper limit of 90. The pointers are captured by
    // value because a copy of this lambda runs in the slot long after this function has returned.
    const auto loadAges = [this, age, retire] {
        loadStepper(age, 18, 85, m_plan.currentAge);
        loadStepper(retire, std::max(m_plan.currentAge + 1, 45), 90, m_plan.targetRetirementAge);
    };
    loadAges();
    // The new age has to be in the plan before loadAges runs, since that reads the age back from
    // there to compute the retirement limit.
    connect(age, &QSpinBox::valueChanged, this, [this, loadAges](int value) {
        m_plan.currentAge = value;
        loadAges();
    });
    connect(retire, &QSpinBox::valueChanged, this, [this](int value) { m_plan.targetRetirementAge = value; });
    auto* ages = new QHBoxLayout;
    ages->setSpacing(20);
    ages->addWidget(age);
    ages->addWidget(retire);
    ages->addStretch();
    grid->addLayout(ages, 1, 0);

    auto* rate = new QLineEdit(wizardNumberText(m_plan.stateTaxRatePct), household);
    rate->setObjectName(QStringLiteral("stateTaxRateField"));
    rate->setPlaceholderText(numberFieldText(QStringLiteral("4.95")));
    markUnreadableNumbers(rate, NumberField::number);
    // Text that does not parse, such as a half-typed number, leaves the last readable rate in the
    // plan, so the summary and the commit always have a number to work with.
    connect(rate, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const std::optional<double> parsed = parseWizardNumber(text))
            m_plan.stateTaxRatePct = *parsed;
    });
    auto* rateCell = new QVBoxLayout;
    rateCell->setSpacing(4);
    rateCell->addWidget(makeCaption(QStringLiteral("Estimated State Income Tax Rate (%)"), QString(), household));
    rateCell->addWidget(rate);
    grid->addLayout(rateCell, 1, 1);
    layout->addWidget(household);

    auto* note = new QHBoxLayout;
    note->setSpacing(10);
    note->addWidget(new QLabel(QStringLiteral("\u2139"), page));
    note->addWidget(wrappedCaption(QStringLiteral("Your age and tax profile automatically seed both your Tax Hub "
                                                  "brackets and your Retirement Planner \u2014 and you can change any "
                                                  "of these anytime later."),
                                   QStringLiteral("welcomeNote"), page),
                    1);
    layout->addLayout(note);
    layout->addStretch();
    return page;
}

namespace {

// Describes one column of an account table. The alignment applies to the title only; the cells
// below are aligned by whoever adds them.
struct TableColumn {
    QString title;
    int width; // 0: the remaining width
    Qt::Alignment alignment;
};

// Adds a framed table to the layout and returns its grid. Row 0 holds the titles and row 1 the
// divider, so callers put their first account in row 2. The frame is the grid's parentWidget(),
// which callers use as the parent for their cell widgets.
QGridLayout* makeTable(QWidget* parent, QVBoxLayout* into, const std::vector<TableColumn>& columns) {
    auto* table = new QFrame(parent);
    table->setObjectName(QStringLiteral("wizardTable"));
    table->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(7);
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        QLabel* title = makeCaption(columns[column].title, QString(), table);
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        title->setAlignment(columns[column].alignment | Qt::AlignVCenter);
        grid->addWidget(title, 0, column);
        // A fixed column gets a minimum width and no stretch, while a column of width 0 takes the
        // space left over. In both account tables that is the account name.
        if (columns[column].width > 0)
            grid->setColumnMinimumWidth(column, columns[column].width);
        else
            grid->setColumnStretch(column, 1);
    }
    grid->addWidget(makeDivider(table), 1, 0, 1, static_cast<int>(columns.size()));
    into->addWidget(table);
    return grid;
}

// Picks the type among the offered ones; a type the list does not offer leaves no selection.
QComboBox* typePicker(const std::vector<std::pair<QString, AccountType>>& offered, AccountType& type, QWidget* parent) {
    auto* picker = new QComboBox(parent);
    for (const auto& [label, value] : offered)
        picker->addItem(label, static_cast<int>(value));
    // findData returns -1 for a type that is not offered, which clears the selection. The seed
    // keeps its type in that case until the user picks another.
    picker->setCurrentIndex(picker->findData(static_cast<int>(type)));
    // The type is written through the reference, so the seed must stay where it is in memory for
    // as long as the picker is in use. This connection is made before the caller can add its own,
    // and Qt runs slots in connection order, so the caller's slot already sees the new type.
    QObject::connect(picker, &QComboBox::activated, picker,
                     [picker, &type](int index) { type = static_cast<AccountType>(picker->itemData(index).toInt()); });
    return picker;
}

} // namespace

// Makes one row per seed, ticked or not, with each control bound to that seed. The two add buttons
// append a seed and rebuild the page instead of inserting a row into the grid.
QWidget* OnboardingSetupWizardSheet::buildBankingStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(
        makeWizardHeading(QStringLiteral("Which checking, savings, and credit cards do you use day to day?"), page));
    layout->addWidget(wrappedCaption(QStringLiteral("Check the accounts you want to start with and enter today's "
                                                    "approximate balance (or leave at $0 if you plan to import "
                                                    "historical statements right after)."),
                                     QString(), page));
    QGridLayout* grid = makeTable(page, layout,
                                  {{QString(), 22, Qt::AlignHCenter},
                                   {QStringLiteral("Account Name"), 0, Qt::AlignLeft},
                                   {QStringLiteral("Type"), 112, Qt::AlignLeft},
                                   {QStringLiteral("Institution"), 130, Qt::AlignLeft},
                                   {QStringLiteral("Balance ($)"), 110, Qt::AlignRight},
                                   {QStringLiteral("APY/APR %"), 76, Qt::AlignRight}});
    const std::vector<std::pair<QString, AccountType>> types = {
        {QStringLiteral("Checking"), AccountType::checking},
        {QStringLiteral("Savings"), AccountType::savings},
        {QStringLiteral("Credit Card"), AccountType::creditCard},
        {QStringLiteral("Cash"), AccountType::cash}};
    // Rows 0 and 1 are taken by the titles and the divider from makeTable.
    int row = 2;
    // The loop variable must be a reference: the handlers capture the element itself and write to
    // it later. Those references stay valid only while the vector does not reallocate, so nothing
    // may add or remove seeds without rebuilding the page.
    for (OnboardingAccountSeed& seed : m_plan.bankingAndCreditAccounts) {
        QWidget* table = grid->parentWidget();
        auto* include = new QCheckBox(table);
        include->setChecked(seed.include);
        // Connected after setChecked, so restoring the tick does not trigger the handler.
        // Unticking keeps the row and its values, and ticking it again brings them back.
        connect(include, &QCheckBox::toggled, this, [this, &seed](bool on) {
            seed.include = on;
            updateFigures();
        });
        auto* name = new QLineEdit(seed.name, table);
        name->setPlaceholderText(QStringLiteral("Account Name"));
        connect(name, &QLineEdit::textEdited, this, [&seed](const QString& text) { seed.name = text; });
        QComboBox* type = typePicker(types, seed.type, table);
        // A second slot on the same signal. It runs after the one in typePicker, so the totals are
        // worked out with the type just chosen, for example when an account turns from checking
        // into a credit card.
        connect(type, &QComboBox::activated, this, [this] { updateFigures(); });
        auto* institution = new QLineEdit(seed.institution, table);
        institution->setPlaceholderText(QStringLiteral("Bank"));
        connect(institution, &QLineEdit::textEdited, this, [&seed](const QString& text) { seed.institution = text; });
        grid->addWidget(include, row, 0, Qt::AlignCenter);
        grid->addWidget(name, row, 1);
        grid->addWidget(type, row, 2);
        grid->addWidget(institution, row, 3);
        grid->addWidget(moneyField(seed.balance, table), row, 4);
        grid->addWidget(optionalRateField(seed.interestRate, table), row, 5);
        ++row;
    }

    auto* footer = new QHBoxLayout;
    auto* addChecking = new QPushButton(QStringLiteral("Add Checking / Savings"), page);
    addChecking->setObjectName(QStringLiteral("addCheckingButton"));
    // push_back may move every seed in the vector, which invalidates the references held by the
    // rows on screen. rebuildStep follows at once to create rows bound to the new positions. The
    // step and the footer do not change, so setStep is not needed.
    connect(addChecking, &QPushButton::clicked, this, [this] {
        m_plan.bankingAndCreditAccounts.push_back(
            makeSeed(QStringLiteral("New Checking"), AccountType::checking, true, std::nullopt));
        rebuildStep();
    });
    auto* addCard = new QPushButton(QStringLiteral("Add Credit Card"), page);
    addCard->setObjectName(QStringLiteral("addCreditCardButton"));
    // The same pattern as above, but a new card starts with the rate of the card in the initial
    // plan, whereas a new checking account starts without one.
    connect(addCard, &QPushButton::clicked, this, [this] {
        m_plan.bankingAndCreditAccounts.push_back(
            makeSeed(QStringLiteral("New Credit Card"), AccountType::creditCard, true, 21.99));
        rebuildStep();
    });
    QLabel* totals = makeCaption(QString(), QStringLiteral("bankingTotals"), page);
    footer->addWidget(addChecking);
    footer->addWidget(addCard);
    footer->addStretch();
    footer->addWidget(totals);
    layout->addLayout(footer);
    layout->addStretch();
    // Captures the label of this very page, so the closure is only good until the next rebuild,
    // which clears it first.
    m_refreshFigures = [this, totals] {
        totals->setText(QStringLiteral("Cash: ") + usd(m_plan.projectedCashTotal()) +
                        QStringLiteral(" \u00b7 Card Debt: ") + usd(m_plan.projectedCreditDebtTotal()));
    };
    return page;
}

// Has two forms, chosen by the plan's home flag: a short placeholder, or the pills with the detail
// fields. The toggle is part of both, so the user can always switch back.
QWidget* OnboardingSetupWizardSheet::buildHomeMortgageStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    // Qt reads a single ampersand in a check box or group box title as a keyboard mnemonic;
    // doubling it shows one plain character.
    auto* toggle = new QCheckBox(QStringLiteral("Track my primary home && mortgage with live equity and escrow"), page);
    toggle->setObjectName(QStringLiteral("includeHomeToggle"));
    QFont toggleFont = toggle->font();
    toggleFont.setWeight(QFont::DemiBold);
    toggleFont.setPointSizeF(toggleFont.pointSizeF() * 1.15);
    toggle->setFont(toggleFont);
    toggle->setChecked(m_plan.includeHomeAndMortgage);
    // Connected only after setChecked. The other way round, building the page with the home
    // switched on would fire this handler, which rebuilds the page, which would fire it again
    // without end.
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) {
        m_plan.includeHomeAndMortgage = on;
        rebuildStep();
    });
    layout->addWidget(toggle);
    layout->addWidget(wrappedCaption(QStringLiteral("Creates a linked Home Asset + Mortgage Loan so Equity, LTV %, PMI "
                                                    "drop-off, and your retirement mortgage-payoff milestone work "
                                                    "automatically."),
                                     QString(), page));

    // Returning here leaves m_refreshFigures empty, which suits a page without pills. Values typed
    // earlier remain in the plan and reappear when the toggle is ticked again.
    if (!m_plan.includeHomeAndMortgage) {
        layout->addSpacing(36);
        auto* skipping = new EmptyStateView(page);
        skipping->setObjectName(QStringLiteral("skippingHomeView"));
        skipping->setContent(QStringLiteral("Skipping Real Estate & Mortgage"), QStringLiteral("house"),
                             QStringLiteral("You can add a home, mortgage, or auto loan anytime later from Loans & "
                                            "Debt or + Add Account."));
        layout->addWidget(skipping);
        layout->addSpacing(36);
        layout->addStretch();
        return page;
    }

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    SummaryPill* equity = new SummaryPill(QStringLiteral("Estimated Equity"), page);
    SummaryPill* ltv = new SummaryPill(QStringLiteral("Loan-to-Value (LTV)"), page);
    SummaryPill* payment = new SummaryPill(QStringLiteral("Est. Monthly PITI + HOA"), page);
    equity->setObjectName(QStringLiteral("equityPill"));
    ltv->setObjectName(QStringLiteral("ltvPill"));
    payment->setObjectName(QStringLiteral("paymentPill"));
    tiles->addWidget(equity);
    tiles->addWidget(ltv);
    tiles->addWidget(payment);
    layout->addLayout(tiles);

    auto* details = new QGroupBox(QStringLiteral("Home && Loan Details"), page);
    auto* grid = new QGridLayout(details);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // Adding the control to the column's layout moves it from the group box to the new box, so
    // caption and control stay together as one grid cell. Capturing by reference is fine because
    // the lambda is used only inside this function.
    const auto cell = [&](const QString& caption, QWidget* control) {
        auto* box = new QWidget(details);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        column->addWidget(makeCaption(caption, QString(), box));
        column->addWidget(control);
        return box;
    };
    auto* homeName = new QLineEdit(m_plan.homeName, details);
    homeName->setPlaceholderText(QStringLiteral("Primary Residence"));
    connect(homeName, &QLineEdit::textEdited, this, [this](const QString& text) { m_plan.homeName = text; });
    auto* lender = new QLineEdit(m_plan.mortgageLender, details);
    lender->setPlaceholderText(QStringLiteral("Optional"));
    connect(lender, &QLineEdit::textEdited, this, [this](const QString& text) { m_plan.mortgageLender = text; });
    // Shown with a precision argument of 3, unlike the other rate fields, which use the helper's
    // default.
    auto* apr = new QLineEdit(wizardNumberText(m_plan.mortgageAPR, 3), details);
    apr->setObjectName(QStringLiteral("mortgageAPRField"));
    apr->setPlaceholderText(numberFieldText(QStringLiteral("6.25")));
    markUnreadableNumbers(apr, NumberField::number);
    apr->setAlignment(Qt::AlignRight);
    // Figures are refreshed only after a successful parse. While the text is unreadable, both the
    // plan and the payment pill stay at the last good rate.
    connect(apr, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const std::optional<double> parsed = parseWizardNumber(text)) {
            m_plan.mortgageAPR = *parsed;
            updateFigures();
        }
    });
    auto* term = new QComboBox(details);
    term->setObjectName(QStringLiteral("mortgageTermPicker"));
    term->addItem(QStringLiteral("15 Years (180 mo)"), 180);
    term->addItem(QStringLiteral("20 Years (240 mo)"), 240);
    term->addItem(QStringLiteral("30 Years (360 mo)"), 360);
    // A term that is not in the list gives -1 and an empty selection, and the plan keeps its own
    // value until the user chooses one.
    term->setCurrentIndex(term->findData(m_plan.mortgageTermMonths));
    connect(term, &QComboBox::activated, this, [this, term](int index) {
        m_plan.mortgageTermMonths = term->itemData(index).toInt();
        updateFigures();
    });
    grid->addWidget(cell(QStringLiteral("Property Name"), homeName), 0, 0);
    grid->addWidget(labeledMoneyField(QStringLiteral("Estimated Home Value ($)"), m_plan.homeEstimatedValue, details),
                    0, 1);
    grid->addWidget(cell(QStringLiteral("Mortgage Lender"), lender), 0, 2);
    grid->addWidget(
        labeledMoneyField(QStringLiteral("Original Loan Amount ($)"), m_plan.mortgageOriginalPrincipal, details), 1, 0);
    grid->addWidget(
        labeledMoneyField(QStringLiteral("Current Principal Balance ($)"), m_plan.mortgageCurrentBalance, details), 1,
        1);
    grid->addWidget(cell(QStringLiteral("Interest Rate (APR %)"), apr), 1, 2);
    grid->addWidget(cell(QStringLiteral("Original Term"), term), 2, 0);
    grid->addWidget(
        labeledMoneyField(QStringLiteral("Monthly Property Tax Escrow ($)"), m_plan.mortgageMonthlyTaxEscrow, details),
        2, 1);
    grid->addWidget(labeledMoneyField(QStringLiteral("Monthly Insurance Escrow ($)"),
                                      m_plan.mortgageMonthlyInsuranceEscrow, details),
                    2, 2);
    layout->addWidget(details);
    layout->addStretch();

    // Recomputes all three pills from the plan after any edit on this page. Nothing is cached, so
    // the order in which the user fills in the fields does not matter.
    m_refreshFigures = [this, equity, ltv, payment] {
        const ledra::OnboardingWizardPlan& p = m_plan;
        // Takes the larger of the two amounts, so an original loan left at zero or below the
        // balance still gives a payment for what is owed. With the starting values, 360,000
        // against 320,000, the original loan is used.
        const MoneyAmount principal = std::max(p.mortgageOriginalPrincipal, p.mortgageCurrentBalance);
        // The term is held at 12 months or more, so a zero or tiny value never reaches the payment
        // calculation. The terms in the picker all lie well above that.
        const MoneyAmount pi = ledra::LoanAndDebtEngine::monthlyPrincipalAndInterest(
            principal, p.mortgageAPR, std::max(p.mortgageTermMonths, 12));
        QString paymentText;
        // The parts are added first and rounded once, so cent fractions do not pile up. The
        // starting escrows add 450 + 150 + 0 = 600 to principal and interest. If the sum throws,
        // the pill shows a dash and the other two pills are still updated.
        try {
            paymentText =
                usd((pi + p.mortgageMonthlyTaxEscrow + p.mortgageMonthlyInsuranceEscrow + p.mortgageMonthlyHOA)
                        .roundedToCents());
        } catch (const std::exception&) {
            paymentText = QStringLiteral("\u2014");
        }
        // Stays 0 without a positive home value, which avoids dividing by zero. Both raw values
        // use the same scale, so it cancels out: 320,000 / 450,000 * 100 is about 71.1.
        double ratio = 0;
        if (p.homeEstimatedValue.isPositive())
            ratio = static_cast<double>(p.mortgageCurrentBalance.rawValue()) /
                    static_cast<double>(p.homeEstimatedValue.rawValue()) * 100.0;
        const MoneyAmount homeEquity = p.projectedHomeEquity();
        equity->setValue(usd(homeEquity), homeEquity.isNegative() ? SummaryPill::Tint::red : SummaryPill::Tint::green);
        // Exactly 80 still counts as green. The tint follows the unrounded ratio, so 80.04 reads
        // "80.0%" but is orange.
        ltv->setValue(percentText("%.1f%%", ratio),
                      ratio <= 80.0 ? SummaryPill::Tint::green : SummaryPill::Tint::orange);
        payment->setValue(paymentText, SummaryPill::Tint::accent);
    };
    return page;
}

// Works like the banking page, with bound rows and a rebuild after each added account, but offers
// two account types and no rate column.
QWidget* OnboardingSetupWizardSheet::buildInvestmentsStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(makeWizardHeading(QStringLiteral("Add your retirement & investment accounts"), page));
    // Taken from the menu's own definition and written in the platform's notation, so the caption
    // follows along if the shortcut changes.
    const QString shortcut = MainMenus::importHoldingsShortcut().toString(QKeySequence::NativeText);
    layout->addWidget(
        wrappedCaption(QStringLiteral("Enter starting cash or approximate balances now \u2014 or leave at "
                                      "$0 and bulk-import exact stock/ETF holdings CSVs or IRA "
                                      "statements right after (") +
                           shortcut + QStringLiteral(")."),
                       QStringLiteral("investmentsCaption"), page));
    QGridLayout* grid = makeTable(page, layout,
                                  {{QString(), 22, Qt::AlignHCenter},
                                   {QStringLiteral("Account Name"), 0, Qt::AlignLeft},
                                   {QStringLiteral("Account Type"), 140, Qt::AlignLeft},
                                   {QStringLiteral("Custodian / Broker"), 145, Qt::AlignLeft},
                                   {QStringLiteral("Starting Cash ($)"), 120, Qt::AlignRight}});
    const std::vector<std::pair<QString, AccountType>> types = {
        {QStringLiteral("Retirement (401k/IRA)"), AccountType::retirement},
        {QStringLiteral("Taxable Brokerage"), AccountType::investment}};
    int row = 2;
    // As on the banking page, the handlers keep references to these elements, so the list may grow
    // only together with a rebuild.
    for (OnboardingAccountSeed& seed : m_plan.investmentAccounts) {
        QWidget* table = grid->parentWidget();
        auto* include = new QCheckBox(table);
        include->setChecked(seed.include);
        connect(include, &QCheckBox::toggled, this, [this, &seed](bool on) {
            seed.include = on;
            updateFigures();
        });
        auto* name = new QLineEdit(seed.name, table);
        name->setPlaceholderText(QStringLiteral("Account Name"));
        connect(name, &QLineEdit::textEdited, this, [&seed](const QString& text) { seed.name = text; });
        auto* institution = new QLineEdit(seed.institution, table);
        institution->setPlaceholderText(QStringLiteral("Brokerage"));
        connect(institution, &QLineEdit::textEdited, this, [&seed](const QString& text) { seed.institution = text; });
        grid->addWidget(include, row, 0, Qt::AlignCenter);
        grid->addWidget(name, row, 1);
        grid->addWidget(typePicker(types, seed.type, table), row, 2);
        grid->addWidget(institution, row, 3);
        grid->addWidget(moneyField(seed.balance, table), row, 4);
        ++row;
    }
    auto* footer = new QHBoxLayout;
    auto* addRetirement = new QPushButton(QStringLiteral("Add IRA / 401(k)"), page);
    addRetirement->setObjectName(QStringLiteral("addRetirementButton"));
    // The rebuild has to follow the push_back directly, because the existing rows refer to
    // elements that may just have moved.
    connect(addRetirement, &QPushButton::clicked, this, [this] {
        m_plan.investmentAccounts.push_back(
            makeSeed(QStringLiteral("Traditional IRA"), AccountType::retirement, true, std::nullopt));
        rebuildStep();
    });
    auto* addBrokerage = new QPushButton(QStringLiteral("Add Taxable Brokerage"), page);
    addBrokerage->setObjectName(QStringLiteral("addBrokerageButton"));
    connect(addBrokerage, &QPushButton::clicked, this, [this] {
        m_plan.investmentAccounts.push_back(
            makeSeed(QStringLiteral("Brokerage Account"), AccountType::investment, true, std::nullopt));
        rebuildStep();
    });
    QLabel* total = makeCaption(QString(), QStringLiteral("investmentsTotal"), page);
    footer->addWidget(addRetirement);
    footer->addWidget(addBrokerage);
    footer->addStretch();
    footer->addWidget(total);
    layout->addLayout(footer);
    layout->addStretch();
    // Reads the total from the plan each time, so it reflects ticks and balances changed since the
    // page was built.
    m_refreshFigures = [this, total] {
        total->setText(QStringLiteral("Total Investments: ") + usd(m_plan.projectedInvestmentTotal()));
    };
    return page;
}

// Shows what the commit will do, worked out once while the page is built. No control here changes
// an amount, so no refresh closure is installed; going back to edit and returning builds the page
// anew with current figures.
QWidget* OnboardingSetupWizardSheet::buildSummaryStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);
    layout->addWidget(makeWizardHeading(QStringLiteral("Your Financial Baseline Is Ready"), page, 1.5, QFont::Bold));
    QLabel* intro = new QLabel(QStringLiteral("Here's what Quillfen will configure inside your local vault when you "
                                              "click Create My Vault Baseline:"),
                               page);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    intro->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(intro);

    const ledra::OnboardingWizardPlan& p = m_plan;
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    const auto tile = [&](const QString& title, MoneyAmount value, SummaryPill::Tint tint, const char* name) {
        auto* pill = new SummaryPill(title, page);
        pill->setObjectName(QString::fromLatin1(name));
        pill->setValue(usd(value), tint);
        tiles->addWidget(pill);
    };
    tile(QStringLiteral("Liquid Cash"), p.projectedCashTotal(), SummaryPill::Tint::blue, "cashPill");
    tile(QStringLiteral("Investments & Retirement"), p.projectedInvestmentTotal(), SummaryPill::Tint::purple,
         "investmentsPill");
    tile(QStringLiteral("Home Equity"), p.projectedHomeEquity(), SummaryPill::Tint::green, "homeEquityPill");
    const MoneyAmount netWorth = p.projectedStartingNetWorth();
    tile(QStringLiteral("Starting Net Worth"), netWorth,
         netWorth.isNegative() ? SummaryPill::Tint::red : SummaryPill::Tint::green, "netWorthPill");
    layout->addLayout(tiles);

    // Forecasts how many accounts will be created: the ticked seeds plus the home. A home counts
    // as one, or as two when a positive balance calls for a mortgage as well. The starting plan
    // gives 3 + 2 = 5, and 7 once the home is switched on with its balance of 320,000.
    int accounts = 0;
    for (const OnboardingAccountSeed& seed : p.bankingAndCreditAccounts)
        accounts += seed.include ? 1 : 0;
    for (const OnboardingAccountSeed& seed : p.investmentAccounts)
        accounts += seed.include ? 1 : 0;
    if (p.includeHomeAndMortgage)
        accounts += p.mortgageCurrentBalance.isPositive() ? 2 : 1;

    auto* checklist = new QGroupBox(QStringLiteral("Setup Checklist"), page);
    checklist->setObjectName(QStringLiteral("setupChecklist"));
    auto* lines = new QVBoxLayout(checklist);
    lines->setContentsMargins(8, 8, 8, 8);
    lines->setSpacing(10);
    // Adds one ticked line to the checklist. The texts are assembled from plan values as they are
    // now, which is why the lines are created after all figures are known.
    const auto line = [&](const QString& text) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* mark = new QLabel(QStringLiteral("\u2714"), checklist);
        mark->setStyleSheet(QStringLiteral("color: rgb(36, 138, 61);"));
        auto* label = new QLabel(text, checklist);
        label->setObjectName(QStringLiteral("checklistLine"));
        // The line about the home contains a name the user typed. Plain text keeps Qt from
        // treating characters such as angle brackets in it as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        row->addWidget(mark);
        row->addWidget(label, 1);
        lines->addLayout(row);
    };
    line(QStringLiteral("Create ") + countedAccounts(accounts) +
         QStringLiteral(" with your starting balances & rates"));
    if (p.includeHomeAndMortgage)
        line(QStringLiteral("Link ") + p.homeName + QStringLiteral(" \u2194 ") + p.mortgageName +
             QStringLiteral(" for live Equity, LTV & Escrow tracking"));
    // The year the tax hub will show, which is the year the profile is stored for; unread, the
    // vault's own schedules count for none.
    std::int64_t taxYear = ledra::TaxIntelligenceService::yearInForce(m_today(), {});
    // taxYear is assigned only if the call returns, so after an exception the year computed above
    // remains and the page can still be shown.
    try {
        taxYear = m_vault.wizards().onboardingTaxYear(m_today());
    } catch (const std::exception&) {
        // The apply reports the failure when the user commits.
    }
    line(QStringLiteral("Configure ") + QString::number(taxYear) + QStringLiteral(" Tax Hub profile (") +
         ledra::displayName(p.filingStatus) + QStringLiteral(", ") + percentText("%.2f%%", p.stateTaxRatePct) +
         QStringLiteral(" state rate)"));
    line(QStringLiteral("Seed Planners & Calculators Retirement Engine (Age ") + QString::number(p.currentAge) +
         QStringLiteral(" \u2192 Retire ") + QString::number(p.targetRetirementAge) + QStringLiteral(")"));
    layout->addWidget(checklist);

    auto* launch =
        new QCheckBox(QStringLiteral("Open the Smart Budget Builder Wizard right after creating my baseline"), page);
    launch->setObjectName(QStringLiteral("launchBudgetNextCheck"));
    // The choice lives in a member rather than in the check box, so it survives leaving this page
    // and coming back. commitSetup passes it to the completion callback.
    launch->setChecked(m_launchBudgetNext);
    connect(launch, &QCheckBox::toggled, this, [this](bool on) { m_launchBudgetNext = on; });
    layout->addWidget(launch);
    layout->addStretch();
    return page;
}

} // namespace quillfen
