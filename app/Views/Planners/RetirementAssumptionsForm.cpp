/*
 * Builds the form's controls once and then moves data round a loop. The constructor pairs each
 * control with a handler for user edits and a refresher that writes the plan back into it. An edit
 * goes through `apply`, which changes a copy of the plan and emits `edited`; `display` takes a
 * plan in and runs the refreshers. Since `apply` leaves the held plan as it was, the receiver has
 * to call `display` with the new plan before the next edit, or that edit starts from the old one.
 */
#include "Views/Planners/RetirementAssumptionsForm.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "Models/Tax/TaxFilingStatus.h"
#include "ViewModels/Planners/FinancialCalculatorsModel.h"
#include "ViewModels/Planners/RetirementPlannerPresentation.h"
#include "ViewModels/Planners/SavingsGoalPresentation.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Planners/PlanStepper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

using ledra::AdvancedRetirementAnalysis;
using ledra::AdvancedRetirementPlanInput;

namespace {

// The title passes through plainMenuText because QGroupBox reads a single & as a shortcut mark,
// and the three titles used here each contain one.
QGridLayout* addGroup(const QString& title, const QString& objectName, QVBoxLayout* column, QWidget* parent) {
    auto* group = new QGroupBox(plainMenuText(title), parent);
    group->setObjectName(objectName);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // Equal stretch on three columns lines the cells up from group to group; a control placed in a
    // fourth column would get no stretch.
    for (int cell = 0; cell < 3; ++cell)
        grid->setColumnStretch(cell, 1);
    column->addWidget(group);
    return grid;
}

// Sets the text only when it differs, so that a field keeps its cursor while nothing changed.
void showText(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

// The name serves twice, as the stepper's object name and, with "Label" added, as its caption's,
// so it has to differ for each field. The switch has no default, which lets a compiler that checks
// switches point at a new field left without a name.
QString stepperName(PlanStepperField field) {
    switch (field) {
    case PlanStepperField::currentAge:
        return QStringLiteral("currentAgeStepper");
    case PlanStepperField::retirementAge:
        return QStringLiteral("retirementAgeStepper");
    case PlanStepperField::lifeExpectancy:
        return QStringLiteral("lifeExpectancyStepper");
    case PlanStepperField::mortgagePayoffAge:
        return QStringLiteral("mortgagePayoffAgeStepper");
    case PlanStepperField::socialSecurityClaimAge:
        return QStringLiteral("claimAgeStepper");
    }
    return {};
}

// QSpinBox works in int, so a wide plan value is limited before the cast. 5,000,000,000 becomes
// 1,000,000 here, where a bare cast to a 32-bit int would give 705,032,704, a wrong number that
// looks real.
int clampedToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, -1'000'000, 1'000'000));
}

} // namespace

RetirementAssumptionsForm::RetirementAssumptionsForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("retirementAssumptionsForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The lambda itself ends with the constructor, but the handler and refresher it creates live
    // on. They therefore capture the field and the widget pointers by value, and the widgets are
    // children of the form.
    const auto addStepper = [this](QGridLayout* grid, int row, int cell, PlanStepperField field) {
        auto* box = new QHBoxLayout;
        box->setSpacing(6);
        QLabel* caption = plainText(QString(), stepperName(field) + QStringLiteral("Label"), this);
        auto* stepper = new PlanStepper(this);
        stepper->setObjectName(stepperName(field));
        // The accessible name is set once and not refreshed, and only a default plan is held at
        // this point. Keeping the part before the first colon leaves the value out: a label such
        // as "Age: 40" would give "Age".
        stepper->setAccessibleName(stepperLabel(field, m_input).section(QLatin1Char(':'), 0, 0));
        box->addWidget(caption);
        box->addWidget(stepper);
        box->addStretch(1);
        grid->addLayout(box, row, cell);
        // The stepper has already moved to the new value when this runs, but the caption beside it
        // changes only with the next `display`.
        connect(stepper, &PlanStepper::stepped, this, [this, field](int value) {
            apply([&](AdvancedRetirementPlanInput& plan) { setStepperValue(field, plan, value); });
        });
        // The range is worked out again on each refresh because stepperRange takes the whole plan,
        // so an edit to one field may move the bounds of another. The stepper's `display` blocks
        // its own signals.
        m_refreshers.push_back([this, field, caption, stepper](const AdvancedRetirementAnalysis&) {
            caption->setText(stepperLabel(field, m_input));
            const StepperRange range = stepperRange(field, m_input);
            stepper->display(clampedToInt(stepperValue(field, m_input)), clampedToInt(range.minimum),
                             clampedToInt(range.maximum));
        });
    };
    // `isOn` and `set` translate between the box and the plan, so a box can stand for something
    // other than a plain bool. `text` receives the analysis, which allows a label to carry a
    // computed result.
    const auto addCheckBox = [this](QGridLayout* grid, int row, int cell, int span, const QString& objectName,
                                    std::function<bool(const AdvancedRetirementPlanInput&)> isOn,
                                    std::function<void(AdvancedRetirementPlanInput&, bool)> set,
                                    std::function<QString(const AdvancedRetirementAnalysis&)> text) {
        auto* box = new QCheckBox(this);
        box->setObjectName(objectName);
        grid->addWidget(box, row, cell, 1, span);
        connect(box, &QCheckBox::toggled, this,
                [this, set](bool on) { apply([&](AdvancedRetirementPlanInput& plan) { set(plan, on); }); });
        m_refreshers.push_back([this, box, isOn, text](const AdvancedRetirementAnalysis& analysis) {
            // QCheckBox emits `toggled` for changes made by code too. Without the blocker a
            // refresh that flips the box would run `set` and could report an edit the user never
            // made.
            const QSignalBlocker blocker(box);
            box->setText(plainMenuText(text(analysis)));
            box->setChecked(isOn(m_input));
        });
    };

    // 1. Ages, spending, tax profile and mortgage.
    QGridLayout* first = addGroup(QStringLiteral("1. Age, Spending, Tax Profile & Mortgage Payoff Drop"),
                                  QStringLiteral("ageSpendingGroup"), column, this);
    addStepper(first, 0, 0, PlanStepperField::currentAge);
    addStepper(first, 0, 1, PlanStepperField::retirementAge);
    addStepper(first, 0, 2, PlanStepperField::lifeExpectancy);
    addMoneyField(first, 1, 0, QStringLiteral("Annual After-Tax Spending (Today $)"),
                  &AdvancedRetirementPlanInput::annualRetirementSpendingTodayDollars);
    {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(3);
        QLabel* caption = plainText(QStringLiteral("Filing Status"), QStringLiteral("fieldLabel"), this, 0.85);
        paintText(*caption, SemanticColor::secondary);
        auto* picker = new QComboBox(this);
        picker->setObjectName(QStringLiteral("filingStatusPicker"));
        picker->setAccessibleName(QStringLiteral("Filing Status"));
        // The status travels as item data, so reading and showing a choice depend on the status
        // itself and not on its position in the list.
        for (const auto status : ledra::allTaxFilingStatuses())
            picker->addItem(ledra::displayName(status), static_cast<int>(status));
        cell->addWidget(caption);
        cell->addWidget(picker);
        first->addLayout(cell, 1, 1);
        // `activated` fires only when the user picks an item, unlike currentIndexChanged, which
        // also follows changes made by code.
        connect(picker, &QComboBox::activated, this, [this, picker](int index) {
            const auto status = static_cast<ledra::TaxFilingStatus>(picker->itemData(index).toInt());
            apply([&](AdvancedRetirementPlanInput& plan) { plan.filingStatus = status; });
        });
        m_refreshers.push_back([this, picker](const AdvancedRetirementAnalysis&) {
            const QSignalBlocker blocker(picker);
            // findData gives -1 for a status that is not in the list, and index -1 leaves the
            // picker without a selection.
            picker->setCurrentIndex(picker->findData(static_cast<int>(m_input.filingStatus)));
        });
    }
    addPercentField(first, 1, 2, QStringLiteral("State Tax Rate %"),
                    &AdvancedRetirementPlanInput::effectiveStateTaxRatePct);
    addMoneyField(first, 2, 0, QStringLiteral("Annual Mortgage P&I Drop ($/yr)"),
                  &AdvancedRetirementPlanInput::annualMortgagePIExpense);
    addStepper(first, 2, 1, PlanStepperField::mortgagePayoffAge);
    // The box is on when the plan holds a payoff age, so there is no separate flag to keep in
    // step. The setter captures `this` and reads the seed at the moment of the click, which makes
    // it use the seed from the latest `display` and not the empty one held during construction.
    addCheckBox(
        first, 2, 2, 1, QStringLiteral("mortgageDropToggle"),
        [](const AdvancedRetirementPlanInput& plan) { return plan.mortgagePayoffAge.has_value(); },
        [this](AdvancedRetirementPlanInput& plan, bool on) { setMortgageDrop(plan, on, m_seed); },
        [](const AdvancedRetirementAnalysis&) { return QStringLiteral("Model Mortgage Drop"); });

    // 2. Buckets and contributions.
    QGridLayout* second = addGroup(QStringLiteral("2. Tax-Bucketed Balances & Annual Contributions"),
                                   QStringLiteral("bucketsGroup"), column, this);
    addMoneyField(second, 0, 0, QStringLiteral("Tax-Deferred Balance (401k / Trad IRA)"),
                  &AdvancedRetirementPlanInput::taxDeferredBalance);
    addMoneyField(second, 0, 1, QStringLiteral("Roth / Tax-Free Balance (Roth / HSA)"),
                  &AdvancedRetirementPlanInput::rothTaxFreeBalance);
    addMoneyField(second, 0, 2, QStringLiteral("Taxable Brokerage Balance"),
                  &AdvancedRetirementPlanInput::taxableBrokerageBalance);
    addMoneyField(second, 1, 0, QStringLiteral("Annual Tax-Deferred Save ($/yr)"),
                  &AdvancedRetirementPlanInput::annualTaxDeferredContribution);
    addMoneyField(second, 1, 1, QStringLiteral("Annual Roth / HSA Save ($/yr)"),
                  &AdvancedRetirementPlanInput::annualRothContribution);
    addMoneyField(second, 1, 2, QStringLiteral("Annual Employer Match ($/yr)"),
                  &AdvancedRetirementPlanInput::annualEmployerMatch);

    // 3. Social Security, returns, RMDs and conversions.
    QGridLayout* third = addGroup(QStringLiteral("3. Social Security, Market Returns, RMDs & Roth Conversion Ladder"),
                                  QStringLiteral("socialSecurityGroup"), column, this);
    addMoneyField(third, 0, 0, QStringLiteral("Your SS at Age 67 ($/mo today)"),
                  &AdvancedRetirementPlanInput::socialSecurityFRAMonthly);
    addStepper(third, 0, 1, PlanStepperField::socialSecurityClaimAge);
    addMoneyField(third, 0, 2, QStringLiteral("Spouse SS at Age 67 ($/mo today)"),
                  &AdvancedRetirementPlanInput::spouseSocialSecurityFRAMonthly);
    addPercentField(third, 1, 0, QStringLiteral("Pre-Retire Return %"),
                    &AdvancedRetirementPlanInput::preRetirementReturnPct);
    addPercentField(third, 1, 1, QStringLiteral("Post-Retire Return %"),
                    &AdvancedRetirementPlanInput::postRetirementReturnPct);
    // The one field edits inflation; volatility keeps what the plan holds.
    addPercentField(third, 1, 2, QStringLiteral("Inflation % / Volatility %"),
                    &AdvancedRetirementPlanInput::inflationPct);
    // Of the three check boxes only this one has a text that depends on the analysis, so its label
    // can change with each `display`.
    addCheckBox(
        third, 2, 0, 1, QStringLiteral("rmdToggle"),
        [](const AdvancedRetirementPlanInput& plan) { return plan.enableRMDs; },
        [](AdvancedRetirementPlanInput& plan, bool on) { plan.enableRMDs = on; }, &rmdToggleLabel);
    // The ladder's toggle takes the two last columns and its ceiling the row under it, so the
    // group is no wider than the least window leaves.
    addCheckBox(
        third, 2, 1, 2, QStringLiteral("rothLadderToggle"),
        [](const AdvancedRetirementPlanInput& plan) { return plan.enableRothConversions; },
        [](AdvancedRetirementPlanInput& plan, bool on) { plan.enableRothConversions = on; },
        [](const AdvancedRetirementAnalysis&) { return QStringLiteral("Early-Retire Roth Conversion Ladder"); });
    {
        auto* cell = new QHBoxLayout;
        QLabel* caption = plainText(QStringLiteral("Convert up to:"), QStringLiteral("ceilingCaption"), this, 0.85);
        paintText(*caption, SemanticColor::secondary);
        auto* picker = new QComboBox(this);
        picker->setObjectName(QStringLiteral("rothCeilingPicker"));
        picker->setAccessibleName(QStringLiteral("Ceiling"));
        picker->setFixedWidth(120);
        // The rate itself is the item data and the text is only derived from it: a rate of 24.0
        // reads "24% Bracket". The handler and the refresher below both work on the data.
        for (const double rate : rothCeilingChoices())
            picker->addItem(QString::number(rate) + QStringLiteral("% Bracket"), rate);
        cell->addWidget(caption);
        cell->addWidget(picker);
        cell->addStretch(1);
        third->addLayout(cell, 3, 1, 1, 2);
        connect(picker, &QComboBox::activated, this, [this, picker](int index) {
            const double rate = picker->itemData(index).toDouble();
            apply([&](AdvancedRetirementPlanInput& plan) { plan.rothConversionCeilingBracketPct = rate; });
        });
        m_refreshers.push_back([this, picker](const AdvancedRetirementAnalysis&) {
            const QSignalBlocker blocker(picker);
            // A stored rate that is none of the three shows no choice.
            picker->setCurrentIndex(picker->findData(m_input.rothConversionCeilingBracketPct));
            // Switching conversions off only disables the picker. The stored ceiling stays in the
            // plan and visible, ready for when they are switched on again.
            picker->setEnabled(m_input.enableRothConversions);
        });
    }
}

// The pointer to member lets one function serve every money field: the same `field` is read for
// the text, written by the edit and read again by the refresher. A new amount in the plan needs
// just one more call in the constructor.
void RetirementAssumptionsForm::addMoneyField(QGridLayout* grid, int row, int column, const QString& title,
                                              ledra::MoneyAmount AdvancedRetirementPlanInput::*field) {
    auto* cell = new QVBoxLayout;
    QLineEdit* edit = addNumberField(
        title, [this, field] { return moneyFieldText(m_input.*field); },
        [this, field](const QString& text) {
            // Text that readMoneyField can't read yields no amount, so the plan is left alone and
            // nothing is emitted.
            if (const auto amount = readMoneyField(text))
                apply([&](AdvancedRetirementPlanInput& plan) { plan.*field = *amount; });
        },
        cell, this);
    grid->addLayout(cell, row, column);
    m_refreshers.push_back([this, edit, field](const AdvancedRetirementAnalysis&) {
        showText(edit, moneyFieldText(m_input.*field));
    });
}

// Follows the same path as addMoneyField for members of type double. No scaling happens here: the
// number readTypedRate returns is stored as it is, so any conversion belongs in the two text
// functions.
void RetirementAssumptionsForm::addPercentField(QGridLayout* grid, int row, int column, const QString& title,
                                                double AdvancedRetirementPlanInput::*field) {
    auto* cell = new QVBoxLayout;
    QLineEdit* edit = addNumberField(
        title, [this, field] { return calculatorNumberText(m_input.*field); },
        [this, field](const QString& text) {
            if (const auto number = readTypedRate(text))
                apply([&](AdvancedRetirementPlanInput& plan) { plan.*field = *number; });
        },
        cell, this);
    grid->addLayout(cell, row, column);
    m_refreshers.push_back([this, edit, field](const AdvancedRetirementAnalysis&) {
        showText(edit, calculatorNumberText(m_input.*field));
    });
}

void RetirementAssumptionsForm::display(const AdvancedRetirementPlanInput& input,
                                        const std::optional<ledra::RetirementVaultSeed>& seed,
                                        const AdvancedRetirementAnalysis& analysis) {
    // Both members have to be set before the loop, because the refreshers read the plan from
    // `m_input` and receive only the analysis as an argument. The analysis is not kept, so a
    // refresher has to take what it needs from it during the call.
    m_input = input;
    m_seed = seed;
    for (const auto& refresh : m_refreshers)
        refresh(analysis);
}

// Edits run on a copy and count only if the result differs: entering 4 in a rate that already is 4
// emits nothing. The edit is called before this function returns, which is why callers may pass
// lambdas that capture locals by reference.
void RetirementAssumptionsForm::apply(const Edit& edit) {
    AdvancedRetirementPlanInput next = m_input;
    edit(next);
    if (next == m_input)
        return;
    // `next` is a local, so a slot may call `display` and overwrite `m_input` while the signal's
    // argument stays valid.
    Q_EMIT edited(next);
}

} // namespace quillfen
