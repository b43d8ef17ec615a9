/*
 * Shows a list of calculators beside a page with the chosen one's input form and result cards.
 * Fields and steppers write straight into m_inputs and then call refreshResults(), which runs
 * m_refresh, the closure the current page installed to recompute its cards. A change that alters
 * which widgets exist, or what a field must display, goes through rebuildDetail() instead, which
 * replaces the whole page. Whatever has to outlast a page is therefore kept in m_inputs or
 * m_timeMachine, not in widgets. The historical run is asynchronous: its answer is stored in
 * m_timeMachine and appears with the next rebuild.
 */
#include "Views/Planners/FinancialCalculatorsHubView.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/CountedNoun.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Planners/PlanningService.h"
#include "ViewModels/Planners/SavingsGoalPresentation.h"
#include "Views/Common/ColumnGrid.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FlowLayout.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/SideBySide.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Planners/ThisOrThatCharts.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillfen {

namespace {

QFrame* calcMetric(const CalcMetricText& metric, QWidget* parent) {
    return makeMetricCard(metric.title, metric.value, metric.tint, metric.subtitle, parent);
}

// Replaces the row's cards; a result beyond the money range is one sentence instead.
void fillMetrics(ColumnGrid* row, QWidget* parent, const std::optional<std::vector<CalcMetricText>>& metrics) {
    row->clear();
    if (!metrics) {
        // No metrics at all is different from an empty list: the missing optional brings this
        // sentence across the row, while an empty list would just leave the row without cards.
        QLabel* note = plainText(QStringLiteral("These inputs give amounts too large to calculate with."),
                                 QStringLiteral("outOfRangeNote"), parent);
        paintText(*note, SemanticColor::orange);
        row->addWholeRow(note);
        return;
    }
    for (const auto& metric : *metrics)
        row->addCell(calcMetric(metric, parent));
}

// One cell of a calculator's form: its label over its field, or a stepper beside its caption.
QWidget* formCell(QLayout* cell, QWidget* parent) {
    // setLayout() makes the new widget the parent of the widgets already in the cell, whatever
    // parent they were created with. The margins are cleared so that labels and fields line up
    // with the edges of their grid column.
    auto* widget = new QWidget(parent);
    cell->setContentsMargins(0, 0, 0, 0);
    widget->setLayout(cell);
    return widget;
}

// A field fills its column; a stepper keeps to its own width.
constexpr Qt::Alignment kFieldAlignment = Qt::AlignTop;
constexpr Qt::Alignment kStepperAlignment = Qt::AlignLeft | Qt::AlignTop;

QString yearsLabel(int years) { return QStringLiteral("Years: ") + QString::number(years); }

} // namespace

// Builds the list once and leaves the right-hand side to rebuildDetail(). The date is handed in
// and kept, so that the projections, the lookback window and the stored prices all count from the
// same day for the life of the view.
FinancialCalculatorsHubView::FinancialCalculatorsHubView(AppState& state, ledra::LedraVault& vault, QWidget* parent,
                                                         ledra::LocalDate today,
                                                         std::shared_ptr<HistoricalQuoteSource> quotes)
    : QWidget(parent), m_state(state), m_vault(vault), m_today(today), m_quotes(std::move(quotes)) {
    setObjectName(QStringLiteral("financialCalculatorsHub"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("calculatorList"));
    sidebar->setFixedWidth(245);
    auto* list = new QVBoxLayout(sidebar);
    list->setContentsMargins(12, 12, 12, 12);
    list->setSpacing(0);
    QLabel* section = plainText(QStringLiteral("Interactive Calculators"), QStringLiteral("sectionTitle"), sidebar,
                                0.85, QFont::DemiBold);
    paintText(*section, SemanticColor::secondary);
    list->addWidget(section);
    for (const auto kind : allCalculatorKinds()) {
        auto* row = new QPushButton(symbolIcon(symbolName(kind), *style()), plainMenuText(rawValue(kind)), sidebar);
        row->setObjectName(QStringLiteral("calculatorRow"));
        row->setFlat(true);
        row->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 4px;"));
        connect(row, &QPushButton::clicked, this, [this, kind] { selectCalculator(kind); });
        m_rows[kind] = row;
        list->addWidget(row);
    }
    list->addStretch(1);
    // The chosen row's name is bold: the list is as wide as the widest name in bold, so choosing
    // one never cuts its end.
    int widest = 0;
    for (const auto& [kind, row] : m_rows) {
        // The size hint depends on the font set at the time, so the bold font is really applied,
        // measured and then taken back. rebuildDetail() decides afterwards which row stays bold.
        QFont bold = row->font();
        bold.setWeight(QFont::DemiBold);
        const QFont plain = row->font();
        row->setFont(bold);
        widest = std::max(widest, row->sizeHint().width());
        row->setFont(plain);
    }
    const QMargins margins = list->contentsMargins();
    // The list never gets narrower than 245 pixels. With margins of 12 on both sides, a widest row
    // of 200 needs 224 and the width stays 245, while one of 240 needs 264 and widens it.
    sidebar->setFixedWidth(std::max(245, widest + margins.left() + margins.right()));
    layout->addWidget(sidebar);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    m_detailScroll = new QScrollArea(this);
    m_detailScroll->setObjectName(QStringLiteral("calculatorDetail"));
    m_detailScroll->setWidgetResizable(true);
    m_detailScroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_detailScroll, 1);
    // Comes before the first page is built, because the fields take their text from m_inputs at
    // that moment; rates stored later would not appear in them until the next rebuild.
    seedRatesFromTaxHub();
    rebuildDetail();
}

// Overwrites default rates with those found in the vault. It runs only from the constructor, so
// rates the user types afterwards are not replaced when calculators are switched.
void FinancialCalculatorsHubView::seedRatesFromTaxHub() {
    ledra::RetirementVaultSeed seed;
    // The seed is declared outside the block because it is read after it. On failure the method
    // returns before any input has been touched, so no half-seeded state can arise.
    try {
        seed = ledra::PlanningService::buildRetirementTaxSeed(m_vault.taxHub());
    } catch (const std::exception&) {
        // The rates are only a starting point: without the vault's they keep their defaults.
        return;
    }
    // A rate that is no number would make every result one; the default stays instead.
    if (std::isfinite(seed.detectedMarginalRatePct))
        m_inputs.teyFederalMarginal = seed.detectedMarginalRatePct;
    // Tested apart from the federal rate, so either can be taken without the other. The state rate
    // serves two calculators: a detected 5 fills both the yield form and the paycheck form. The
    // paycheck's federal field is an effective rate and is not filled from the marginal one.
    if (std::isfinite(seed.detectedStateTaxRatePct)) {
        m_inputs.teyStateRate = seed.detectedStateTaxRatePct;
        m_inputs.payStatePct = seed.detectedStateTaxRatePct;
    }
}

// Choosing the row already selected leaves the page alone, with its focus and any text being
// typed. Switching away loses no stored input either, since the values live in m_inputs and fill
// the form again on return.
void FinancialCalculatorsHubView::selectCalculator(CalculatorKind kind) {
    if (kind == m_inputs.selectedCalculator)
        return;
    m_inputs.selectedCalculator = kind;
    rebuildDetail();
}

// Builds the page for the selected calculator from the stored state and swaps it in. The rows of
// the list are only restyled, so this can be called from a row's own click. The view's page
// pointers, such as m_title and m_calculator, refer to the newest page after each call.
void FinancialCalculatorsHubView::rebuildDetail() {
    for (const auto& [kind, row] : m_rows) {
        const bool selected = kind == m_inputs.selectedCalculator;
        QFont font = row->font();
        font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
        row->setFont(font);
        paintText(*row, selected ? SemanticColor::accent : SemanticColor::primary);
    }
    // The old closure holds pointers to widgets of the page about to go, so it is dropped before
    // anything else is built. It also stays empty for a calculator that installs none, and
    // refreshResults() then does nothing.
    m_refresh = {};
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    const CalculatorKind kind = m_inputs.selectedCalculator;
    auto* header = new QVBoxLayout;
    header->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel(page);
    icon->setPixmap(symbolIcon(symbolName(kind), *style()).pixmap(20, 20));
    titleRow->addWidget(icon);
    m_title = plainText(rawValue(kind), QStringLiteral("calculatorTitle"), page, 1.25, QFont::DemiBold);
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    header->addLayout(titleRow);
    m_description = plainText(calculatorDescription(kind), QStringLiteral("calculatorDescription"), page, 0.85);
    paintText(*m_description, SemanticColor::secondary);
    m_description->setWordWrap(true);
    header->addWidget(m_description);
    column->addLayout(header);
    switch (kind) {
    case CalculatorKind::compoundInterest:
        m_calculator = compoundInterestView();
        break;
    case CalculatorKind::inflation:
        m_calculator = inflationView();
        break;
    case CalculatorKind::loanPayment:
        m_calculator = loanPaymentView();
        break;
    case CalculatorKind::taxEquivalentYield:
        m_calculator = taxEquivalentYieldView();
        break;
    case CalculatorKind::paycheck:
        m_calculator = paycheckView();
        break;
    case CalculatorKind::refinance:
        m_calculator = refinanceView();
        break;
    case CalculatorKind::thisOrThat:
        m_calculator = thisOrThatView();
        break;
    case CalculatorKind::autoBuyVsLease:
        m_calculator = autoBuyVsLeaseView();
        break;
    default:
        // Reached by a calculator that is in the list but has no case above. It installs no
        // refresh, so the page is just this sentence under the title and description.
        m_calculator = plainText(QStringLiteral("This calculator is not available in this version yet."),
                                 QStringLiteral("calculatorUnavailable"), page);
        break;
    }
    // The builders make their view without a parent, so it is given to the page here and is
    // deleted together with it.
    m_calculator->setParent(page);
    column->addWidget(m_calculator);
    column->addStretch(1);
    // The old page may hold the button whose click brought us here: it goes once the click is done.
    if (QWidget* old = m_detailScroll->takeWidget()) {
        // takeWidget() hands the old page back to us, whereas calling setWidget() directly would
        // delete it on the spot. Hiding it keeps it from showing as a loose widget until the event
        // loop gets round to the deletion.
        old->hide();
        old->deleteLater();
    }
    m_detailScroll->setWidget(page);
    // calculatorView() leaves the result row empty, so this call fills the cards for the first
    // time. It has to follow the switch, where the new page's m_refresh is installed.
    refreshResults();
}

void FinancialCalculatorsHubView::refreshResults() {
    if (m_refresh)
        m_refresh();
}

// Adds one labelled field bound to a number. The closures keep a reference to value, not a copy,
// so it must outlive the field; callers pass members of m_inputs, which last as long as the view.
QLineEdit* FinancialCalculatorsHubView::numberField(const QString& label, double& value, QVBoxLayout* column,
                                                    QWidget* parent) {
    // Text that is not a finite number leaves the value as it was; the field shows it again. A field
    // labelled in dollars ("Loan Principal ($)") holds an amount and shows its cents.
    const bool amount = label.endsWith(QStringLiteral("($)"));
    // The label's ending picks the format: "Loan Balance ($)" is shown as an amount, "New APR %"
    // as a plain number. Rewording a label so that it no longer ends in "($)" also changes how its
    // value is displayed.
    return addNumberField(
        label, [&value, amount] { return amount ? calculatorAmountText(value) : calculatorNumberText(value); },
        [this, &value](const QString& text) {
            if (const auto read = readTypedRate(text))
                value = *read;
            refreshResults();
        },
        column, parent);
}

// Turns a description of a calculator into its form and installs the matching m_refresh. Fields
// come first and steppers after them, in the order given. Builders that need more add to the
// returned view and wrap the refresh, so they must call this first.
QWidget* FinancialCalculatorsHubView::calculatorView(const CalculatorLayout& layout) {
    auto* view = new QWidget;
    view->setObjectName(layout.objectName);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The cards and the fields take fewer columns on a narrow window.
    auto* results = new ColumnGrid(4, 12, 12, view);
    column->addWidget(results);
    // A group title's "&" is text, not a shortcut mark.
    auto* inputs = new QGroupBox(plainMenuText(layout.groupTitle), view);
    auto* frame = new QVBoxLayout(inputs);
    frame->setContentsMargins(8, 8, 8, 8);
    auto* grid = new ColumnGrid(3, 16, 10, inputs);
    grid->setObjectName(QStringLiteral("calculatorInputs"));
    frame->addWidget(grid);
    const auto nextCell = [&](QLayout* cell, Qt::Alignment alignment) { grid->addCell(formCell(cell, grid), alignment); };
    // Each entry pairs a label with a pointer into m_inputs, so typing in the field changes the
    // stored input directly and no separate step collects the form's values.
    for (const auto& [label, value] : layout.fields) {
        auto* cell = new QVBoxLayout;
        numberField(label, *value, cell, grid);
        nextCell(cell, kFieldAlignment);
    }
    for (const auto& stepper : layout.steppers) {
        auto* box = new QSpinBox(grid);
        box->setObjectName(stepper.objectName);
        {
            // Setting the range must not write the value; a value outside it is shown as it is.
            const QSignalBlocker blocker(box);
            box->setRange(std::min(stepper.minimum, *stepper.value), std::max(stepper.maximum, *stepper.value));
            box->setValue(*stepper.value);
            box->setRange(stepper.minimum, stepper.maximum);
        }
        box->setSingleStep(stepper.step);
        QLabel* caption = plainText(stepper.label(*stepper.value), QStringLiteral("stepperLabel"), grid);
        // The handler runs long after this call, when the layout description, a temporary in the
        // callers, is gone. It therefore keeps its own copies of the pointer and the label
        // function instead of referring to the stepper entry.
        int* target = stepper.value;
        const auto label = stepper.label;
        connect(box, &QSpinBox::valueChanged, this, [this, target, caption, label](int value) {
            *target = value;
            caption->setText(label(value));
            refreshResults();
        });
        auto* cell = new QHBoxLayout;
        cell->addWidget(caption);
        cell->addWidget(box);
        nextCell(cell, kStepperAlignment);
    }
    column->addWidget(inputs);
    // Copied for the same reason: m_refresh outlives the layout. The closure reads m_inputs afresh
    // at each run, and its pointers to the cards' grid and the view hold until rebuildDetail()
    // clears it for the next page.
    const auto metrics = layout.metrics;
    m_refresh = [this, results, view, metrics] { fillMetrics(results, view, metrics(m_inputs)); };
    return view;
}

// The braces follow the order of CalculatorLayout: object name, group title, fields, steppers and
// the function that works out the cards. A stepper lists its name, caption function, target,
// minimum and maximum, and may add a step.
QWidget* FinancialCalculatorsHubView::compoundInterestView() {
    return calculatorView({QStringLiteral("compoundInterestView"),
                           QStringLiteral("Inputs"),
                           {{QStringLiteral("Initial Deposit ($)"), &m_inputs.ciInitial},
                            {QStringLiteral("Monthly Contribution ($)"), &m_inputs.ciMonthly},
                            {QStringLiteral("Annual Return %"), &m_inputs.ciRate}},
                           {{QStringLiteral("yearsStepper"), &yearsLabel, &m_inputs.ciYears, 1, 50}},
                           &compoundInterestMetrics});
}

// Has a year count of its own, reaching 60 instead of 50, so moving this stepper does not change
// the compound interest calculator's years.
QWidget* FinancialCalculatorsHubView::inflationView() {
    return calculatorView({QStringLiteral("inflationView"),
                           QStringLiteral("Inflation Assumptions"),
                           {{QStringLiteral("Amount in Today's Dollars ($)"), &m_inputs.inflAmount},
                            {QStringLiteral("Annual Inflation %"), &m_inputs.inflRate}},
                           {{QStringLiteral("yearsStepper"), &yearsLabel, &m_inputs.inflYears, 1, 60}},
                           &inflationMetrics});
}

// The term is held in months and moves in steps of 6 from 6 to 360, that is from half a year to 30
// years. The budget is an input like the others: the same metrics function receives it along with
// the loan's terms.
QWidget* FinancialCalculatorsHubView::loanPaymentView() {
    return calculatorView({QStringLiteral("loanPaymentView"),
                           QStringLiteral("Loan Terms & Affordability Target"),
                           {{QStringLiteral("Loan Principal ($)"), &m_inputs.loanPrincipal},
                            {QStringLiteral("Annual APR %"), &m_inputs.loanAPR},
                            {QStringLiteral("Reverse Check: Monthly Payment Budget ($)"), &m_inputs.loanMonthlyBudget}},
                           {{QStringLiteral("termStepper"), &loanTermLabel, &m_inputs.loanTermMonths, 6, 360, 6}},
                           &loanPaymentMetrics});
}

// The two tax rates may come from seedRatesFromTaxHub(), but they are ordinary fields and can be
// typed over. The empty braces stand for no steppers.
QWidget* FinancialCalculatorsHubView::taxEquivalentYieldView() {
    return calculatorView({QStringLiteral("taxEquivalentYieldView"),
                           QStringLiteral("Yield & Marginal Tax Rates (Seeded from Tax Hub)"),
                           {{QStringLiteral("Investment Amount ($)"), &m_inputs.teyInvestment},
                            {QStringLiteral("Taxable CD / HYSA Yield %"), &m_inputs.teyTaxablePct},
                            {QStringLiteral("Tax-Free Muni Yield %"), &m_inputs.teyTaxFreePct},
                            {QStringLiteral("Federal Marginal Bracket %"), &m_inputs.teyFederalMarginal},
                            {QStringLiteral("State Income Tax Rate %"), &m_inputs.teyStateRate}},
                           {},
                           &taxEquivalentYieldMetrics});
}

// Extends the common form with an hourly rate that has no stored value of its own. It is always
// computed from the inputs for display, and typing one is turned back into inputs by
// setPaycheckHourlyRate().
QWidget* FinancialCalculatorsHubView::paycheckView() {
    QWidget* view = calculatorView({QStringLiteral("paycheckView"),
                                    QStringLiteral("Compensation & Withholding Assumptions"),
                                    {{QStringLiteral("Annual Gross Salary ($)"), &m_inputs.payAnnualSalary},
                                     {QStringLiteral("Hours / Week"), &m_inputs.payHoursPerWeek},
                                     {QStringLiteral("Pre-Tax 401(k)/HSA %"), &m_inputs.payPreTaxPct},
                                     {QStringLiteral("Est. Effective Federal %"), &m_inputs.payFedEffectivePct},
                                     {QStringLiteral("State Tax %"), &m_inputs.payStatePct}},
                                    {},
                                    &paycheckMetrics});
    // The hourly rate is worked out from the salary; typing one rewrites the salary.
    auto* inputs = view->findChild<ColumnGrid*>(QStringLiteral("calculatorInputs"));
    auto* cell = new QVBoxLayout;
    cell->setSpacing(3);
    QLabel* caption = plainText(QStringLiteral("Hourly Rate ($/hr)"), QStringLiteral("fieldLabel"), inputs, 0.85);
    paintText(*caption, SemanticColor::secondary);
    auto* hourly = new QLineEdit(inputs);
    hourly->setObjectName(QStringLiteral("hourlyRateField"));
    markUnreadableNumbers(hourly, NumberField::rate);
    hourly->setPlaceholderText(QStringLiteral("0"));
    hourly->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cell->addWidget(caption);
    cell->addWidget(hourly);
    // The grid is found by the object name that calculatorView() gives it, so the name must stay
    // the same in both places.
    inputs->addRowStart(formCell(cell, inputs), kFieldAlignment);
    const auto show = [this, hourly] {
        hourly->setText(calculatorNumberText(paycheckHourlyRate(m_inputs)));
    };
    // editingFinished comes with Enter or when the field loses focus, not with each key, so a
    // half-typed rate does not rewrite the salary.
    connect(hourly, &QLineEdit::editingFinished, this, [this, hourly] {
        if (const auto read = readTypedRate(hourly->text())) {
            setPaycheckHourlyRate(m_inputs, *read);
            // The salary field shows the new salary.
            rebuildDetail();
            // From here on the field belongs to the page that has just been replaced, so nothing
            // more is done with it. The line after this block is for text that cannot be read, and
            // puts the computed rate back.
            return;
        }
        hourly->setText(calculatorNumberText(paycheckHourlyRate(m_inputs)));
    });
    // The closure from calculatorView() is copied before m_refresh is replaced; calling m_refresh
    // from inside the new one would call itself without end. Showing the rate at each refresh
    // keeps it in step with edits to salary and hours, and setText() does not emit
    // editingFinished, so no loop arises.
    const auto cards = m_refresh;
    m_refresh = [cards, show] {
        cards();
        show();
    };
    return view;
}

// Builds the forward mode of the comparison: the common form plus an item name, a recurring
// toggle, return presets and a chart. The price is the same input the time machine uses as its
// purchase amount, so a figure typed in one mode is there in the other.
QWidget* FinancialCalculatorsHubView::forwardView() {
    const ledra::LocalDate today = m_today;
    QWidget* view = calculatorView(
        {QStringLiteral("thisOrThatView"),
         QStringLiteral("Purchase vs. Investment Assumptions"),
         {{QStringLiteral("Price ($)"), &m_inputs.totPrice},
          {QStringLiteral("Expected Return %"), &m_inputs.totExpectedReturn}},
         {{QStringLiteral("horizonStepper"),
           [](int years) { return QStringLiteral("Horizon: ") + countedNoun(years, QStringLiteral("yr")); },
           &m_inputs.totYears, 1, 35}},
         [today](const CalculatorInputs& inputs) { return thisOrThatForwardMetrics(inputs, today); }});
    // The same grid lookup as for the paycheck form, again by the name set in calculatorView().
    auto* inputs = view->findChild<ColumnGrid*>(QStringLiteral("calculatorInputs"));
    auto* nameCell = new QVBoxLayout;
    nameCell->setSpacing(3);
    QLabel* caption = plainText(QStringLiteral("What are you buying?"), QStringLiteral("fieldLabel"), inputs, 0.85);
    paintText(*caption, SemanticColor::secondary);
    auto* name = new QLineEdit(m_inputs.totItemName, inputs);
    name->setObjectName(QStringLiteral("itemNameField"));
    name->setPlaceholderText(QStringLiteral("MacBook"));
    // Follows each keystroke, so it only refreshes the results. A rebuild here would replace the
    // field under the user's cursor.
    connect(name, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_inputs.totItemName = text;
        refreshResults();
    });
    nameCell->addWidget(caption);
    nameCell->addWidget(name);
    inputs->addRowStart(formCell(nameCell, inputs), kFieldAlignment);
    // The toggle and the presets wrap on a narrow window.
    auto* optionsRow = new QWidget(inputs);
    auto* options = new FlowLayout(optionsRow, 12, 6);
    auto* recurring = new QCheckBox(QStringLiteral("Recurring Monthly Expense (e.g., subscription or habit)"), inputs);
    recurring->setObjectName(QStringLiteral("recurringToggle"));
    recurring->setChecked(m_inputs.totRecurringMonthly);
    connect(recurring, &QCheckBox::toggled, this, [this](bool on) {
        m_inputs.totRecurringMonthly = on;
        refreshResults();
    });
    options->addWidget(recurring);
    QLabel* presets = plainText(QStringLiteral("Presets:"), QStringLiteral("presetsLabel"), inputs, 0.85);
    paintText(*presets, SemanticColor::secondary);
    options->addWidget(presets);
    // The rate in each name is a number like those the fields show: "HYSA 4,25%" under de_DE.
    const std::pair<const char*, double> rates[] = {{"HYSA", 4.25}, {"60/40", 7.5}, {"S&P 500", 10.0}};
    for (const auto& [name, rate] : rates) {
        const QString label = QString::fromLatin1(name) + QLatin1Char(' ') + rateFieldText(rate) + QLatin1Char('%');
        auto* button = new QPushButton(plainMenuText(label), inputs);
        button->setObjectName(QStringLiteral("presetButton"));
        // The array of presets is local and gone by the time a button is clicked, so the handler
        // carries its own copy of the rate.
        const double value = rate;
        connect(button, &QPushButton::clicked, this, [this, value] {
            m_inputs.totExpectedReturn = value;
            // The return field shows the preset at once.
            rebuildDetail();
        });
        options->addWidget(button);
    }
    inputs->addWholeRow(optionsRow);
    // The growth chart follows every input, like the cards.
    auto* column = qobject_cast<QVBoxLayout*>(view->layout());
    // The slot keeps the chart's place under the inputs while its content comes and goes. It is a
    // layout without a widget of its own, so it takes no part in the cards' grid.
    auto* chartSlot = new QVBoxLayout;
    column->addLayout(chartSlot);
    const auto cards = m_refresh;
    // Wraps the cards' refresh as the paycheck form does. Cards and chart are worked out from the
    // same inputs and the same date, so they describe the same projection.
    m_refresh = [this, cards, chartSlot, view, today] {
        cards();
        // The previous chart is deleted at once, widget and layout item both, since takeAt() gives
        // up ownership of the item. That is possible because the controls that trigger a refresh
        // are outside the slot.
        while (QLayoutItem* item = chartSlot->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // Without a result the slot simply stays empty, so no chart of earlier inputs is left
        // standing.
        if (const auto forward = thisOrThatForwardResult(m_inputs, today))
            chartSlot->addWidget(makeGrowthCurveCard(growthChartTitle(*forward), forward->curvePoints, view));
    };
    return view;
}

// Puts the mode buttons above the view of the chosen mode. They belong to the page like everything
// else here, so a change of mode builds them again too.
QWidget* FinancialCalculatorsHubView::thisOrThatView() {
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* picker = new QWidget(view);
    picker->setObjectName(QStringLiteral("modePicker"));
    picker->setAccessibleName(QStringLiteral("Mode"));
    picker->setFixedWidth(360);
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    for (const auto mode : {ThisOrThatMode::forward, ThisOrThatMode::timeMachine}) {
        auto* button = new QPushButton(rawValue(mode), picker);
        button->setObjectName(QStringLiteral("modeButton"));
        button->setCheckable(true);
        button->setChecked(mode == m_inputs.totMode);
        connect(button, &QPushButton::clicked, this, [this, mode] { selectThisOrThatMode(mode); });
        pickerRow->addWidget(button);
    }
    column->addWidget(picker);
    // Only the chosen mode's view is built. forwardView() installs an m_refresh, while
    // timeMachineView() installs none and fills its cards itself.
    column->addWidget(m_inputs.totMode == ThisOrThatMode::forward ? forwardView() : timeMachineView());
    return view;
}

void FinancialCalculatorsHubView::selectThisOrThatMode(ThisOrThatMode mode) {
    if (mode == m_inputs.totMode)
        return;
    // The two modes have different widgets, so refreshing the results would not be enough and the
    // page is built again. The inputs of the mode being left stay in m_inputs.
    m_inputs.totMode = mode;
    rebuildDetail();
}

// Draws the state of the historical run as it stands: form, error, and result or invitation. The
// cards belong to the last run that gave a result, so editing the amount does not recompute them;
// a new run does.
QWidget* FinancialCalculatorsHubView::timeMachineView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("timeMachineView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* box =
        new QGroupBox(QStringLiteral("Stock Time Machine \u2014 What If I Had Bought the Stock Instead?"), view);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(8, 8, 8, 8);
    boxColumn->setSpacing(12);
    // The fields wrap on a narrow window, and the run button goes under them.
    auto* fieldsRow = new QWidget(box);
    auto* inputRow = new FlowLayout(fieldsRow, 14, 8);
    auto* symbolCell = new QVBoxLayout;
    symbolCell->setSpacing(3);
    QLabel* symbolCaption = plainText(QStringLiteral("Ticker Symbol"), QStringLiteral("fieldLabel"), box, 0.85);
    paintText(*symbolCaption, SemanticColor::secondary);
    auto* symbol = new QLineEdit(m_inputs.totSymbol, box);
    symbol->setObjectName(QStringLiteral("symbolField"));
    symbol->setPlaceholderText(QStringLiteral("AAPL"));
    symbol->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    symbol->setFixedWidth(110);
    symbolCell->addWidget(symbolCaption);
    symbolCell->addWidget(symbol);
    inputRow->addWidget(formCell(symbolCell, fieldsRow));
    auto* amountCell = new QVBoxLayout;
    numberField(QStringLiteral("Purchase Amount ($)"), m_inputs.totPrice, amountCell, box);
    inputRow->addWidget(formCell(amountCell, fieldsRow));
    auto* windowCell = new QVBoxLayout;
    windowCell->setSpacing(3);
    QLabel* windowCaption = plainText(QStringLiteral("Lookback Window"), QStringLiteral("fieldLabel"), box, 0.85);
    paintText(*windowCaption, SemanticColor::secondary);
    windowCell->addWidget(windowCaption);
    auto* windows = new QHBoxLayout;
    windows->setSpacing(0);
    for (const auto window : allLookbackWindows()) {
        auto* button = new QPushButton(rawValue(window), box);
        button->setObjectName(QStringLiteral("lookbackButton"));
        button->setCheckable(true);
        button->setChecked(window == m_inputs.totLookback);
        connect(button, &QPushButton::clicked, this, [this, window] {
            m_inputs.totLookback = window;
            rebuildDetail();
        });
        windows->addWidget(button);
    }
    windowCell->addLayout(windows);
    inputRow->addWidget(formCell(windowCell, fieldsRow));
    auto* run = new QPushButton(
        m_timeMachine.isFetching ? QStringLiteral("Running\u2026") : QStringLiteral("Run Time Machine"), box);
    run->setObjectName(QStringLiteral("runTimeMachineButton"));
    run->setIcon(symbolIcon(QStringLiteral("clock.arrow.circlepath"), *style()));
    // Called once now and again at each change of the symbol. Spaces alone count as no symbol,
    // matching the check in runHistoricalTimeMachine(). The end of a run needs no call, because
    // the rebuild makes a new button.
    const auto updateRun = [this, run] {
        run->setEnabled(!m_timeMachine.isFetching && !m_inputs.totSymbol.trimmed().isEmpty());
    };
    updateRun();
    connect(symbol, &QLineEdit::textChanged, this, [this, updateRun](const QString& text) {
        m_inputs.totSymbol = text;
        updateRun();
    });
    connect(run, &QPushButton::clicked, this, [this] { runHistoricalTimeMachine(); });
    boxColumn->addWidget(new SideBySide(fieldsRow, run, {.spacing = 14, .besideAlignment = Qt::AlignVCenter}, box));
    auto* suggestionsRow = new QWidget(box);
    auto* suggestions = new FlowLayout(suggestionsRow, 8, 6);
    QLabel* tryLabel = plainText(QStringLiteral("Try:"), QStringLiteral("tryLabel"), box, 0.85);
    paintText(*tryLabel, SemanticColor::secondary);
    suggestions->addWidget(tryLabel);
    for (const char* ticker : {"AAPL", "VTI", "MSFT", "COST", "NVDA", "AMZN"}) {
        auto* button = new QPushButton(QString::fromLatin1(ticker), box);
        button->setObjectName(QStringLiteral("suggestionButton"));
        const QString text = QString::fromLatin1(ticker);
        connect(button, &QPushButton::clicked, this, [this, text] {
            // Stored before the run starts, which reads the symbol from m_inputs; the rebuild
            // inside the run then shows it in the field. These buttons stay enabled during a
            // fetch, so a second run can overtake the first, and finishRun() sorts that out by
            // generation.
            m_inputs.totSymbol = text;
            runHistoricalTimeMachine();
        });
        suggestions->addWidget(button);
    }
    boxColumn->addWidget(suggestionsRow);
    // Tested separately from the result below, so an error does not by itself hide cards that are
    // still there.
    if (m_timeMachine.fetchError) {
        QLabel* error = plainText(*m_timeMachine.fetchError, QStringLiteral("fetchErrorLabel"), box, 0.85);
        paintText(*error, SemanticColor::red);
        error->setWordWrap(true);
        boxColumn->addWidget(error);
    }
    column->addWidget(box);
    if (m_timeMachine.result) {
        auto* cards = new ColumnGrid(4, 12, 12, view);
        fillMetrics(cards, view, timeMachineMetrics(*m_timeMachine.result));
        column->addWidget(cards);
        // Uses the window the result was computed for, not the one now selected. Choosing another
        // window rebuilds the page at once, and the title must go on describing the prices on
        // show.
        column->addWidget(makePriceCurveCard(priceChartTitle(*m_timeMachine.result, m_timeMachine.resultWindow),
                                             *m_timeMachine.result, view));
    } else if (!m_timeMachine.isFetching) {
        // Shown only when there is neither a result nor a run in progress. During a first run the
        // space under the form stays empty.
        auto* empty = new EmptyStateView(view);
        empty->setObjectName(QStringLiteral("timeMachineEmptyState"));
        // An amount that cannot be held as money has no text to show, so a dash takes its place in
        // the sentence.
        const auto typed = calculatorMoney(m_inputs.totPrice);
        const QString amount = typed ? plannerMoneyText(*typed) : QStringLiteral("\u2014");
        empty->setContent(
            QStringLiteral("Pick a Ticker & Click Run Time Machine"), QStringLiteral("clock.arrow.circlepath"),
            QStringLiteral("See what ") + amount + QStringLiteral(" spent ") + rawValue(m_inputs.totLookback) +
                QStringLiteral(" ago would be worth today if invested in ") + m_inputs.totSymbol.toUpper() +
                QStringLiteral("."));
        column->addWidget(empty);
    }
    return view;
}

// Starts a run for the current symbol, amount and window. The symbol is trimmed and put in upper
// case here, since the field stores what was typed: " aapl " is asked for as "AAPL".
void FinancialCalculatorsHubView::runHistoricalTimeMachine() {
    const QString symbol = m_inputs.totSymbol.trimmed().toUpper();
    if (symbol.isEmpty())
        return;
    const auto amount = calculatorMoney(m_inputs.totPrice);
    // The state is set before the fetch begins, so that an answer arriving immediately would still
    // be the one to end it. An earlier result is left in place and stays on the page while the new
    // run is under way.
    m_timeMachine.isFetching = true;
    m_timeMachine.fetchError.reset();
    // Each run gets a number of its own, and its callback carries it. If run 2 starts while run 1
    // is still out, the stored number is 2 and the answer to run 1 no longer matches.
    const std::uint64_t generation = ++m_timeMachine.generation;
    // Kept for the callback, because the user can pick another window while waiting; the answer
    // must be read with the window it was asked for.
    const LookbackWindow window = m_inputs.totLookback;
    const ledra::MoneyAmount fixedAmount = amount.value_or(ledra::MoneyAmount::zero());
    if (m_inputs.selectedCalculator == CalculatorKind::thisOrThat)
        rebuildDetail();
    m_quotes->fetchHistory(
        symbol, quoteRange(window), this,
        [this, generation, symbol, fixedAmount, window](const HistoricalQuoteSource::Outcome& outcome) {
            finishRun(generation, symbol, fixedAmount, window, outcome);
        });
}

// Stores the answer of a run and ends the busy state. Fetched prices are applied directly; an
// error message first sends it to the vault for stored prices of the same symbol, which are handed
// on together with the message.
void FinancialCalculatorsHubView::finishRun(std::uint64_t generation, const QString& symbol, ledra::MoneyAmount amount,
                                            LookbackWindow window, const HistoricalQuoteSource::Outcome& outcome) {
    // An older run's answer is dropped: the newest run alone shows and ends the busy state.
    if (generation != m_timeMachine.generation)
        return;
    if (const auto* points = std::get_if<std::vector<ledra::FetchedQuotePoint>>(&outcome)) {
        // The window is taken over only when the call reports true. Otherwise the chart's title
        // keeps the window that belongs to the earlier result.
        if (applyFetchedHistory(m_timeMachine, symbol, amount, *points))
            m_timeMachine.resultWindow = window;
    } else {
        // Stays without a value when no security has the symbol or when the vault throws. That
        // differs from a list that was looked up and turned out empty, so applyFetchFailure() can
        // tell the cases apart.
        std::optional<std::vector<ledra::FetchedQuotePoint>> archived;
        try {
            for (const auto& security : m_vault.investments().fetchAllSecurities()) {
                // The requested symbol is already in upper case, so the stored one is raised to
                // match: "vti" in the vault is found for "VTI". The first match ends the search,
                // and later securities with the same symbol are not read.
                if (security.symbol.toUpper() != symbol)
                    continue;
                // Only the window's prices are read, however long the stored history.
                std::vector<ledra::FetchedQuotePoint> stored;
                for (const auto& price :
                     m_vault.investments().fetchPrices(security.id, lookbackStart(m_today, window), m_today))
                    stored.push_back({price.date, price.price});
                archived = archivedPricesInWindow(stored, m_today, window);
                break;
            }
        } catch (const std::exception&) {
            // The vault's own failure is not shown: the fetch's is.
            archived.reset();
        }
        if (applyFetchFailure(m_timeMachine, symbol, amount, std::get<QString>(outcome), archived))
            m_timeMachine.resultWindow = window;
    }
    // Reached after success and failure alike, and before the rebuild, so that the new page has
    // its run button back in its normal state.
    m_timeMachine.isFetching = false;
    // The user may have moved to another calculator in the meantime. Rebuilding that page would
    // throw away text being typed there for nothing; the result waits in m_timeMachine and is
    // drawn on return.
    if (m_inputs.selectedCalculator == CalculatorKind::thisOrThat)
        rebuildDetail();
}

// Uses inputs of its own, so the balance and rates here are independent of those in the loan
// payment calculator.
QWidget* FinancialCalculatorsHubView::refinanceView() {
    return calculatorView({QStringLiteral("refinanceView"),
                           QStringLiteral("Refinance Terms"),
                           {{QStringLiteral("Loan Balance ($)"), &m_inputs.refiBalance},
                            {QStringLiteral("Current APR %"), &m_inputs.refiCurrentAPR},
                            {QStringLiteral("New APR %"), &m_inputs.refiNewAPR},
                            {QStringLiteral("Closing Costs ($)"), &m_inputs.refiClosingCosts}},
                           {},
                           &refinanceMetrics});
}

// Both steppers count months and move by 12, so only whole years can be chosen from their starts
// of 12 and 24. Loan term and comparison period are independent inputs: a 60 month loan can be
// compared over 36 months. The date is copied into the metrics closure, which outlives this call.
QWidget* FinancialCalculatorsHubView::autoBuyVsLeaseView() {
    const ledra::LocalDate today = m_today;
    return calculatorView(
        {QStringLiteral("autoBuyVsLeaseView"),
         QStringLiteral("Financing vs. Lease Terms"),
         {{QStringLiteral("Vehicle Price ($)"), &m_inputs.autoPrice},
          {QStringLiteral("Buy Down Payment ($)"), &m_inputs.autoBuyDown},
          {QStringLiteral("Buy APR %"), &m_inputs.autoBuyAPR},
          {QStringLiteral("Est. Resale Value ($)"), &m_inputs.autoResaleValue},
          {QStringLiteral("Lease Down / Cap Cost ($)"), &m_inputs.autoLeaseDown},
          {QStringLiteral("Lease Monthly Payment ($)"), &m_inputs.autoLeaseMonthly},
          {QStringLiteral("Lease Turn-In / Acq Fee ($)"), &m_inputs.autoLeaseFee}},
         {{QStringLiteral("loanTermStepper"),
           [](int months) { return QStringLiteral("Loan Term: ") + QString::number(months) + QStringLiteral(" mo"); },
           &m_inputs.autoBuyMonths, 12, 84, 12},
          {QStringLiteral("horizonStepper"),
           [](int months) {
               return QStringLiteral("Compare Over: ") + QString::number(months) + QStringLiteral(" mo");
           },
           &m_inputs.autoHorizonMonths, 24, 72, 12}},
         [today](const CalculatorInputs& inputs) { return autoBuyVsLeaseMetrics(inputs, today); }});
}

} // namespace quillfen
