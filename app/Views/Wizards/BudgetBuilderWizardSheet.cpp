/*
 * Leads through income, spending targets and review, and writes the resulting budget to the vault.
 * All three steps work on one shared m_proposal, which the constructor loads before it shows the
 * first step. Pages are built anew on each step change, so they pick up earlier edits from the
 * proposal and hold no state worth keeping. The ribbon's totals are likewise computed from the
 * proposal on every change. Nothing reaches the vault before commitBudget; cancelling simply drops
 * the proposal.
 */
#include "Views/Wizards/BudgetBuilderWizardSheet.h"

#include "App/AppState.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/CountedNoun.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Wizards/WizardNumberText.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Wizards/WizardFrame.h"
#include "Views/Wizards/WizardWidgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <limits>

namespace quillfen {

using ledra::BudgetBucketGroup;
using ledra::MoneyAmount;

namespace {

// Passed to the vault when it builds the proposal. The income field's placeholder repeats the same
// number as text, so the two should change together.
const MoneyAmount kDefaultMonthlyIncome = MoneyAmount::dollars(7500);

// With plus set, a positive amount gets its sign too, which the savings figures use to tell a
// surplus from a plain total.
QString usd(MoneyAmount amount, bool plus = false) { return amount.formatted(QStringLiteral("USD"), plus, false); }

// One decimal place, and the doubled percent sign prints a single one: 12 gives "12.0%". snprintf
// never writes beyond the buffer.
QString percentText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", value);
    return QString::fromLatin1(buffer);
}

} // namespace

BudgetBuilderWizardSheet::BudgetBuilderWizardSheet(AppState& state, ledra::LedraVault& vault,
                                                   std::function<void()> onApplied, QWidget* parent)
    : SheetFrame(parent), m_state(state), m_vault(vault), m_onApplied(std::move(onApplied)) {
    setObjectName(QStringLiteral("budgetBuilderWizardSheet"));
    setWindowTitle(QStringLiteral("Smart Budget Builder Wizard"));
    setFixedSize(kSize);
    m_frame = new WizardFrame(
        QStringLiteral("Smart Budget Builder Wizard"),
        QStringLiteral("Build a realistic monthly budget from your vault's real spending "
                       "history or a classic 50/30/20 baseline."),
        {QStringLiteral("Monthly Income"), QStringLiteral("Spending Targets"), QStringLiteral("Review & Apply")}, this);
    // The frame counts steps as integers, while the sheet uses Step. The cast holds only as long
    // as the enumerator values match the positions of the three titles above.
    connect(m_frame, &WizardFrame::stepRequested, this, [this](int step) { setStep(static_cast<Step>(step)); });

    auto* ribbon = new QWidget;
    ribbon->setObjectName(QStringLiteral("budgetRibbon"));
    auto* row = new QHBoxLayout(ribbon);
    row->setContentsMargins(22, 10, 22, 10);
    row->setSpacing(16);
    m_income = new SummaryPill(QStringLiteral("Monthly Take-Home"), ribbon);
    m_spending = new SummaryPill(QStringLiteral("Planned Spending"), ribbon);
    m_surplus = new SummaryPill(QStringLiteral("Monthly Savings Surplus"), ribbon);
    m_rate = new SummaryPill(QStringLiteral("Target Savings Rate"), ribbon);
    m_income->setObjectName(QStringLiteral("ribbonIncome"));
    m_spending->setObjectName(QStringLiteral("ribbonSpending"));
    m_surplus->setObjectName(QStringLiteral("ribbonSurplus"));
    m_rate->setObjectName(QStringLiteral("ribbonRate"));
    for (SummaryPill* pill : {m_income, m_spending, m_surplus, m_rate})
        row->addWidget(pill, 1);
    m_frame->setRibbon(ribbon);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Has to precede setStep, which chooses between the first page and the retry page by whether a
    // proposal exists.
    loadProposal();
    setStep(Step::income);
}

// Leaves exactly one of m_proposal and m_loadError set. The error is passed to the frame in either
// case, so a successful retry replaces the earlier message with an empty one. A reload starts from
// a fresh proposal without any edits.
void BudgetBuilderWizardSheet::loadProposal() {
    try {
        m_proposal = m_vault.wizards().buildBudgetProposal(kDefaultMonthlyIncome, ledra::LocalDate::today());
        m_loadError.reset();
    } catch (const std::exception& error) {
        m_proposal.reset();
        m_loadError = errorDescription(error);
    }
    m_frame->setErrorMessage(m_loadError);
}

// Rounded to cents, so the figures derived from it agree with what the user sees. Without a
// proposal the income is an empty amount, which lets the ribbon be painted even after a failed
// load.
MoneyAmount BudgetBuilderWizardSheet::plannedIncome() const {
    return m_proposal ? m_proposal->monthlyNetIncome.roundedToCents() : MoneyAmount();
}

// Adds only the included rows and rounds once at the end; rounding each row could let small
// differences add up.
MoneyAmount BudgetBuilderWizardSheet::plannedExpenses() const {
    if (!m_proposal)
        return MoneyAmount();
    MoneyAmount total;
    for (const ledra::BudgetWizardCategoryRow& row : m_proposal->rows)
        if (row.include)
            total += row.suggestedMonthlyAmount;
    return total.roundedToCents();
}

MoneyAmount BudgetBuilderWizardSheet::monthlySurplus() const {
    return (plannedIncome() - plannedExpenses()).roundedToCents();
}

// The surplus as a percentage of income. An income of 7500 with 6000 planned leaves 1500, and 1500
// / 7500 * 100 = 20. Both raw values have the same scale, so it cancels out. Zero or negative
// income gives 0 instead of a division by zero or a misleading sign.
double BudgetBuilderWizardSheet::savingsRatePct() const {
    const MoneyAmount income = plannedIncome();
    if (!income.isPositive())
        return 0;
    return static_cast<double>(monthlySurplus().rawValue()) / static_cast<double>(income.rawValue()) * 100.0;
}

// Scales the included targets so that together they take about 80 percent of the income, leaving
// 20 for savings. The proportions between the categories are kept; they are not sorted into 50 and
// 30 percent shares. Without positive income or positive planned spending there is nothing to
// scale by, and the targets stay as they are.
void BudgetBuilderWizardSheet::apply503020Scaling() {
    if (!m_proposal || !m_proposal->monthlyNetIncome.isPositive())
        return;
    const MoneyAmount planned = plannedExpenses();
    if (!planned.isPositive())
        return;
    // With an income of 7500 and 5000 planned, the factor is 7500 * 0.8 / 5000 = 1.2.
    const double factor = static_cast<double>(m_proposal->monthlyNetIncome.rawValue()) / MoneyAmount::kScale * 0.8 /
                          (static_cast<double>(planned.rawValue()) / MoneyAmount::kScale);
    // The work is done on a copy and moved back at the end, so an exception on the way leaves the
    // proposal unchanged.
    std::vector<ledra::BudgetWizardCategoryRow> rows = m_proposal->rows;
    // Targets beyond the range of money (only negative targets typed by hand can get there) are
    // held at the largest whole multiple of 25 the range has.
    constexpr double kLargestUnits = 900'000'000'000'000.0;
    for (ledra::BudgetWizardCategoryRow& row : rows) {
        // Excluded rows were not part of the planned total, so they keep their amounts.
        if (!row.include)
            continue;
        const double scaled = static_cast<double>(row.suggestedMonthlyAmount.rawValue()) / MoneyAmount::kScale * factor;
        // Rounds to the nearest 25 with 25 as the minimum. At a factor of 1.2, a target of 430
        // becomes 516, which is 20.64 steps and so 21 * 25 = 525; a target of 5 becomes 6 and is
        // raised to 25. Because of this rounding the new total can differ somewhat from 80
        // percent.
        const double units = std::max(std::round(scaled / 25.0) * 25.0, 25.0);
        // The limit is applied before the cast, since converting a double outside the range of
        // int64 is undefined.
        row.suggestedMonthlyAmount = MoneyAmount::dollars(static_cast<std::int64_t>(std::min(units, kLargestUnits)));
    }
    m_proposal->rows = std::move(rows);
    // The ribbon is all that needs repainting: the button sits on the income page, and the
    // category page reads the new targets when it is next built.
    updateRibbon();
}

// The single way to change steps. m_step is set first because rebuildStep reads it to pick the
// page.
void BudgetBuilderWizardSheet::setStep(Step step) {
    m_step = step;
    m_frame->setCurrentStep(static_cast<int>(step));
    rebuildStep();
    rebuildFooter();
}

void BudgetBuilderWizardSheet::rebuildStep() {
    QWidget* content = nullptr;
    // The missing proposal is tested first because the three step builders dereference m_proposal
    // without asking.
    if (!m_proposal)
        content = buildLoadingState();
    else if (m_step == Step::income)
        content = buildIncomeStep();
    else if (m_step == Step::categories)
        content = buildCategoriesStep();
    else
        content = buildReviewStep();
    m_frame->setStepContent(content);
    updateRibbon();
}

// Called after each edit that affects a total. With an income of 7500, planned spending of 6000
// gives a green rate of 20.0%, 6600 an orange 12.0%, and 8000 a surplus of -500 with a red -6.7%.
// A surplus of exactly zero is still green, while its rate of 0 is orange.
void BudgetBuilderWizardSheet::updateRibbon() {
    const MoneyAmount income = plannedIncome();
    const MoneyAmount expenses = plannedExpenses();
    const MoneyAmount surplus = monthlySurplus();
    const double rate = savingsRatePct();
    m_income->setValue(usd(income), SummaryPill::Tint::primary);
    m_spending->setValue(usd(expenses), income < expenses ? SummaryPill::Tint::red : SummaryPill::Tint::primary);
    m_surplus->setValue(usd(surplus, true), surplus.isNegative() ? SummaryPill::Tint::red : SummaryPill::Tint::green);
    m_rate->setValue(percentText(rate), rate >= 15  ? SummaryPill::Tint::green
                                        : rate >= 0 ? SummaryPill::Tint::orange
                                                    : SummaryPill::Tint::red);
}

// The actions are the same on every step, so the budget can be applied from any page, not just
// from the review.
void BudgetBuilderWizardSheet::rebuildFooter() {
    m_frame->setFooter(
        {{QStringLiteral("Cancel"), QStringLiteral("cancelButton"), [this] { reject(); }}},
        {QStringLiteral("Apply Budget Targets"), QStringLiteral("applyBudgetButton"), [this] { commitBudget(); }});
}

// On failure the message goes to the frame and the sheet stays open with all edits, so the user
// can try again. On success the toast and the callback come first, and the sheet closes last.
void BudgetBuilderWizardSheet::commitBudget() {
    if (!m_proposal)
        return;
    int written = 0;
    try {
        // The year is taken at the moment of applying. A wizard opened on 31 December and applied
        // after midnight writes to the new year.
        written = m_vault.wizards().applyBudgetProposal(*m_proposal, ledra::LocalDate::today().year);
    } catch (const std::exception& error) {
        m_frame->setErrorMessage(errorDescription(error));
        return;
    }
    m_state.showToast(QStringLiteral("Saved ") + countedNoun(written, QStringLiteral("budget target")), false);
    // The callback is optional; calling an empty std::function would throw.
    if (m_onApplied)
        m_onApplied();
    accept();
}

QWidget* BudgetBuilderWizardSheet::buildLoadingState() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    if (m_loadError) {
        // The proposal could not be built: its sentence stands on the error line, and it can be
        // asked for again.
        auto* retry = new QPushButton(QStringLiteral("Try Again"), page);
        retry->setObjectName(QStringLiteral("tryAgainButton"));
        // The step is kept while reloading, so a successful retry shows the page the user was on.
        // The footer does not depend on the proposal and needs no rebuild.
        connect(retry, &QPushButton::clicked, this, [this] {
            loadProposal();
            rebuildStep();
        });
        layout->addWidget(retry, 0, Qt::AlignCenter);
    } else {
        auto* progress = new QProgressBar(page);
        progress->setRange(0, 0);
        progress->setMaximumWidth(240);
        layout->addWidget(progress, 0, Qt::AlignCenter);
        auto* label = new QLabel(QStringLiteral("Analyzing your vault history\u2026"), page);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label, 0, Qt::AlignCenter);
    }
    layout->addStretch();
    return page;
}

// Needs a proposal, which rebuildStep has checked.
QWidget* BudgetBuilderWizardSheet::buildIncomeStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(16);
    layout->addWidget(
        makeWizardHeading(QStringLiteral("What is your household's monthly net take-home income?"), page));
    // Detected income below 500 a month is not mentioned. The note is information only and does
    // not change the field below it.
    if (m_proposal->detectedHistoricalMonthlyIncome >= MoneyAmount::dollars(500)) {
        auto* note =
            new QLabel(QStringLiteral("\u2605 Based on the last 90 days of non-transfer deposits in your vault, "
                                      "we detected ~") +
                           usd(m_proposal->detectedHistoricalMonthlyIncome) + QStringLiteral("/month."),
                       page);
        note->setObjectName(QStringLiteral("detectedIncomeNote"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("background: rgba(0, 122, 255, 20); border-radius: 10px; padding: 12px;"));
        layout->addWidget(note);
    }
    auto* box = new QGroupBox(QStringLiteral("Monthly Take-Home Pay"), page);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    auto* label = new QLabel(QStringLiteral("Monthly Net Income ($):"), box);
    label->setTextFormat(Qt::PlainText);
    // The callback recomputes the ribbon, so the totals there follow the income as it is edited.
    QLineEdit* income =
        makeWizardMoneyField(m_proposal->monthlyNetIncome, QStringLiteral("7500"), box, [this] { updateRibbon(); });
    income->setObjectName(QStringLiteral("monthlyIncomeField"));
    income->setFixedWidth(170);
    auto* recalculate = new QPushButton(QStringLiteral("Recalculate 50/30/20 Targets"), box);
    recalculate->setObjectName(QStringLiteral("recalculateButton"));
    // Keeps Enter in the income field from triggering a recalculation that would overwrite the
    // targets.
    recalculate->setAutoDefault(false);
    connect(recalculate, &QPushButton::clicked, this, &BudgetBuilderWizardSheet::apply503020Scaling);
    row->addWidget(label);
    row->addWidget(income);
    row->addStretch();
    row->addWidget(recalculate);
    column->addLayout(row);
    column->addWidget(makeCaption(QStringLiteral("Rule of thumb: 50% Fixed Essentials \u00b7 30% Everyday & Lifestyle "
                                                 "\u00b7 20% Savings & Debt Paydown."),
                                  QString(), box));
    layout->addWidget(box);
    layout->addStretch();
    return page;
}

// Builds one box per bucket, in the order of allBudgetBucketGroups, with the rows inside in
// proposal order. The controls act directly on the proposal, so there is no separate step that
// saves the page.
QWidget* BudgetBuilderWizardSheet::buildCategoriesStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(14);
    layout->addWidget(makeWizardHeading(QStringLiteral("Fine-tune your monthly spending targets"), page));
    QLabel* hint =
        makeCaption(QStringLiteral("Toggle categories on/off, adjust monthly limits, and enable Rollover for "
                                   "irregular categories like Travel or Maintenance."),
                    QString(), page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    for (const BudgetBucketGroup bucket : ledra::allBudgetBucketGroups()) {
        // Collects positions rather than copies, because the controls below have to change the
        // original rows.
        std::vector<std::size_t> positions;
        for (std::size_t index = 0; index < m_proposal->rows.size(); ++index)
            if (m_proposal->rows[index].bucket == bucket)
                positions.push_back(index);
        // A bucket without categories gets no box, instead of an empty one with just a title.
        if (positions.empty())
            continue;
        auto* box = new QGroupBox(plainMenuText(ledra::rawValue(bucket)), page);
        box->setObjectName(QStringLiteral("bucketBox"));
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(6, 0, 6, 0);
        lines->setSpacing(0);
        for (std::size_t n = 0; n < positions.size(); ++n) {
            // The handlers below keep this reference, so m_proposal->rows must not be replaced or
            // resized while this page is in use. Scaling does replace the vector, but its button
            // is on the income page.
            ledra::BudgetWizardCategoryRow& row = m_proposal->rows[positions[n]];
            auto* line = new QWidget(box);
            line->setObjectName(QStringLiteral("categoryLine"));
            auto* h = new QHBoxLayout(line);
            h->setContentsMargins(0, 6, 0, 6);
            h->setSpacing(10);
            auto* include = new QCheckBox(line);
            include->setObjectName(QStringLiteral("includeCheck"));
            // Set before the signal is connected, so building the page does not count as an edit.
            include->setChecked(row.include);
            connect(include, &QCheckBox::toggled, this, [this, &row](bool on) {
                row.include = on;
                updateRibbon();
            });
            auto* names = new QVBoxLayout;
            names->setSpacing(1);
            auto* name = new QLabel(row.categoryName, line);
            name->setObjectName(QStringLiteral("categoryName"));
            // Category names are data and are shown literally, even if they look like markup.
            name->setTextFormat(Qt::PlainText);
            names->addWidget(name);
            // Categories without positive spending in their history show no average, rather than a
            // zero.
            if (row.historicalMonthlyAverage.isPositive())
                names->addWidget(makeCaption(QStringLiteral("90-day avg: ") + usd(row.historicalMonthlyAverage) +
                                                 QStringLiteral("/mo"),
                                             QStringLiteral("categoryAverage"), line));
            auto* rollover = new QCheckBox(QStringLiteral("Rollover"), line);
            rollover->setObjectName(QStringLiteral("rolloverCheck"));
            rollover->setChecked(row.rolloverEnabled);
            // Rollover does not enter any of the totals, so the ribbon is left alone.
            connect(rollover, &QCheckBox::toggled, this, [&row](bool on) { row.rolloverEnabled = on; });
            QLineEdit* amount =
                makeWizardMoneyField(row.suggestedMonthlyAmount, QStringLiteral("0"), line, [this] { updateRibbon(); });
            amount->setObjectName(QStringLiteral("targetField"));
            amount->setFixedWidth(100);
            h->addWidget(include);
            h->addLayout(names);
            h->addStretch();
            h->addWidget(rollover);
            h->addWidget(amount);
            lines->addWidget(line);
            // Dividers go between lines only: three categories get two.
            if (n + 1 < positions.size())
                lines->addWidget(makeDivider(box));
        }
        layout->addWidget(box);
    }
    layout->addStretch();
    return page;
}

// The values are read once while the page is built. That is enough, as the page has no inputs and
// is built again on each visit.
QWidget* BudgetBuilderWizardSheet::buildReviewStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(16);
    layout->addWidget(
        makeWizardHeading(QStringLiteral("Ready to Activate Your Monthly Budget"), page, 1.5, QFont::Bold));
    auto* box = new QGroupBox(QStringLiteral("Budget Summary"), page);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(10, 10, 10, 10);
    lines->setSpacing(10);
    // Adds one caption and value pair to the summary. It captures the box and its layout by
    // reference and is used only within this method.
    const auto line = [&](const QString& label, const QString& value, bool bold) {
        auto* row = new QHBoxLayout;
        auto* left = new QLabel(label, box);
        auto* right = new QLabel(value, box);
        right->setObjectName(QStringLiteral("summaryValue"));
        for (QLabel* l : {left, right}) {
            l->setTextFormat(Qt::PlainText);
            QFont font = l->font();
            font.setBold(bold);
            l->setFont(font);
        }
        row->addWidget(left);
        row->addStretch();
        row->addWidget(right);
        lines->addLayout(row);
    };
    int active = 0;
    for (const ledra::BudgetWizardCategoryRow& row : m_proposal->rows)
        active += row.include ? 1 : 0;
    const MoneyAmount surplus = monthlySurplus();
    MoneyAmount annual;
    try {
        // Twelve times the surplus already rounded to cents, so the year matches the month shown
        // above it: 1234.56 gives 14814.72.
        annual = MoneyAmount::decimal(surplus.decimalValue() * ledra::Decimal(12)).roundedToCents();
    } catch (const std::exception&) {
        // If the yearly amount cannot be formed, the end of the range in the direction of the
        // surplus is shown instead. The lower end is min() + 1 because min() itself has no
        // positive counterpart in int64, and negating it would overflow.
        annual = surplus.isNegative() ? MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min() + 1)
                                      : MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    }
    line(QStringLiteral("Active Spending Categories"),
         countedNoun(active, QStringLiteral("category"), QStringLiteral("categories")), false);
    line(QStringLiteral("Planned Monthly Take-Home Income"), usd(plannedIncome()), false);
    line(QStringLiteral("Planned Monthly Spending"), usd(plannedExpenses()), false);
    lines->addWidget(makeDivider(box));
    line(QStringLiteral("Projected Monthly Savings"), usd(surplus, true), true);
    line(QStringLiteral("Projected Annual Savings"), usd(annual, true), true);
    layout->addWidget(box);
    QLabel* note =
        makeCaption(QStringLiteral("Existing budget targets for the same categories will be updated cleanly; "
                                   "any custom targets you've already created for other categories are "
                                   "preserved."),
                    QString(), page);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
    return page;
}

} // namespace quillfen
