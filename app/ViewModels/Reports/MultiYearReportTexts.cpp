/*
 * Turns computed report summaries into the tiles, table rows and labels of the multi-year reports,
 * as formatted text with a semantic tint. For category inflation, inflationLayout comes first: it
 * settles the years, the span titles and the biggest cost driver, and the tiles, chart heading,
 * header and rows are built from it. Layout and summary must belong together, since the driver is
 * kept as an index into the summary's rows. The income-to-tax, reimbursable and tax packet
 * functions need no layout and work from their argument alone.
 */
#include "ViewModels/Reports/MultiYearReportTexts.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Expenses/ExpenseReportStatus.h"
#include "Models/Investments/HoldingTerm.h"
#include "Models/Loans/PropertyCostType.h"
#include "Models/Tax/TaxFilingStatus.h"
#include "Models/Tax/TaxFormType.h"
#include "Models/Values/FixedDecimalText.h"
#include "Models/Values/LocaleFormat.h"
#include "Services/Common/CountedNoun.h"
#include "ViewModels/Tax/TaxHubTexts.h"

#include <algorithm>

namespace quillfen::multiyeartexts {

using ledra::MoneyAmount;
using reporttexts::money;
using reporttexts::percent;

namespace {

const QString kDash = QStringLiteral("\u2014");

// printf's "%+.Nf": a plus sign unless the text has its own minus sign.
QString signedFixed(double value, int fractionDigits) {
    // The sign is read from the finished text, not from the value, so it agrees with the digits
    // shown. A text of 3.2 becomes +3.2, -3.2 stays as it is, and a zero without a minus sign gets
    // a plus.
    const QString text = shownDecimal(value, fractionDigits);
    return text.startsWith(u'-') ? text : u'+' + text;
}

QString year(std::int64_t value) { return QString::number(value); }

// A year missing from the map counts as zero, so a category without spending that year still fills
// its cell.
MoneyAmount amountIn(const std::map<std::int64_t, MoneyAmount>& amounts, std::int64_t year) {
    const auto found = amounts.find(year);
    return found == amounts.end() ? MoneyAmount::zero() : found->second;
}

// Days from 1970-01-01, as the locale's date texts count them.
std::int64_t epochDay(const ledra::LocalDate& date) { return ledra::LocalDate(1970, 1, 1).daysUntil(date); }

// Zero and negative amounts fade to the secondary tint, which leaves the accent colour to amounts
// still open.
SemanticColor positiveOr(MoneyAmount amount, SemanticColor whenPositive) {
    return amount.isPositive() ? whenPositive : SemanticColor::secondary;
}

} // namespace

std::vector<Tile> incomeToTaxTiles(const ledra::IncomeToTaxReportSummary& summary) {
    // Stays empty without a delta, and the retirement tile then has no detail text. The delta is
    // in percentage points: 2.5 reads "Ratio shift: +2.5 pts".
    std::optional<QString> shift;
    if (summary.ratioDeltaFirstToLatestPct)
        shift = QStringLiteral("Ratio shift: ") + signedFixed(*summary.ratioDeltaFirstToLatestPct, 1) +
                QStringLiteral(" pts");
    return {{QStringLiteral("Cumulative Gross Income"), money(summary.totalGrossIncome), SemanticColor::primary},
            {QStringLiteral("Cumulative Combined Taxes"), money(summary.totalCombinedTax), SemanticColor::red},
            {QStringLiteral("Avg Income-to-Tax Ratio"), percent(summary.averageIncomeToTaxRatioPct, 1),
             SemanticColor::orange,
             QStringLiteral("Avg Fed Effective: ") + percent(summary.averageFederalEffectiveRatePct, 1)},
            {QStringLiteral("Tracked Pre-Tax Retirement"), money(summary.totalRetirementContributions),
             SemanticColor::green, shift}};
}

// The cells are positional, so a change in their order has to be matched by the table's column
// titles.
Row incomeToTaxRow(const ledra::IncomeToTaxYearRow& row) {
    return {{year(row.taxYear)},
            {money(row.grossIncome)},
            {money(row.totalFederalTax), SemanticColor::red},
            {money(row.stateTax), SemanticColor::secondary},
            {money(row.ficaTax), SemanticColor::secondary},
            {money(row.retirementContributions), SemanticColor::green},
            {percent(row.federalEffectiveRatePct, 1)},
            {percent(row.incomeToTaxRatioPct, 1), SemanticColor::orange},
            {percent(row.marginalRatePct, 0), SemanticColor::secondary}};
}

// Works in two modes. When the summary gives an end for the previous span, the latest year is
// compared in part and both span titles are set; otherwise whole years are compared and both stay
// empty. The two titles are always set together, and the functions below test one and then
// dereference the other.
InflationLayout inflationLayout(const ledra::CategoryInflationSummary& summary, const ledra::LocalDate& today,
                                const QString& localeName) {
    InflationLayout layout;
    // The block relies on latestYear, previousYear and comparedThrough being set whenever this has
    // a value; it dereferences them without a test.
    if (const std::optional<ledra::LocalDate> previousEnd = summary.previousComparedThrough()) {
        // An empty locale name stands for the user's own locale.
        const QString locale = localeName.isEmpty() ? ledra::LocaleFormat::userLocaleName() : localeName;
        // A day the formatter can't handle appears as its ISO text, so a title is never left
        // without its date.
        const auto dayMonth = [&](const ledra::LocalDate& day) {
            return ledra::LocaleFormat::formatDay(epochDay(day), ledra::DateStyle::dayMonth, locale)
                .value_or(day.isoString());
        };
        layout.latestSpanTitle = year(*summary.latestYear) + QStringLiteral(" to ") + dayMonth(*summary.comparedThrough);
        layout.previousSpanTitle = year(*summary.previousYear) + QStringLiteral(" to ") + dayMonth(*previousEnd);
        // A percentage needs a positive base. Without one this note explains the missing figure,
        // and inflationTiles shows it beneath a dash.
        if (!summary.previousComparedTotal.isPositive()) {
            const ledra::LocalDate start(previousEnd->year, 1, 1);
            // The day-and-month form with its year, so that both ends of the span read alike.
            const QString end =
                ledra::LocaleFormat::formatDay(epochDay(*previousEnd), ledra::DateStyle::dayMonthYear, locale)
                    .value_or(previousEnd->isoString());
            // If the span ends on 1 January, it is a single day and the text says "on"; otherwise
            // it names both ends, with the year only on the second.
            layout.noPreviousSpending =
                start == *previousEnd
                    ? QStringLiteral("No spending on ") + end + QStringLiteral(" to compare with")
                    : QStringLiteral("No spending from ") + dayMonth(start) + QStringLiteral(" to ") + end +
                          QStringLiteral(" to compare with");
        }
    }
    // A summary without a latest year falls back to today's, so the first tile still has a year to
    // name. The previous year has no such fallback, and its absence drops the previous-year tile
    // and the change columns.
    layout.latestYear = summary.latestYear.value_or(today.year);
    layout.previousYear = summary.previousYear;
    // The matrix keeps the last four years in the list: six years skip two, while four or fewer
    // skip none. The size test comes before the subtraction because the unsigned result would wrap
    // around.
    const std::size_t skipped = summary.years.size() > 4 ? summary.years.size() - 4 : 0;
    layout.matrixYears.assign(summary.years.begin() + static_cast<std::ptrdiff_t>(skipped), summary.years.end());
    // The chart takes at most the first eight rows, in the summary's own order.
    layout.chartRowCount = std::min<std::size_t>(summary.rows.size(), 8);
    // 100.00 in the year before, so a jump from a few dollars is no "driver".
    constexpr std::int64_t kLeastPreviousRaw = 100 * MoneyAmount::kScale;
    for (std::size_t index = 0; index < summary.rows.size(); ++index) {
        const ledra::CategoryInflationRow& row = summary.rows[index];
        // A driver needs a known change, a rise and enough spending the year before. Going from
        // 20.00 to 80.00 is a 300% rise but is passed over; 400.00 to 500.00 counts with 25%, and
        // a base of exactly 100.00 is enough. Writing the test as a negated "greater than" rejects
        // a NaN as well.
        if (!row.yoyPercentChange || !(*row.yoyPercentChange > 0) ||
            row.previousYearAmount.rawValue() < kLeastPreviousRaw)
            continue;
        // The stored index always refers to a row that passed the test above, so its percentage
        // can be dereferenced. On a tie the earlier row stays.
        if (!layout.costDriver || *row.yoyPercentChange > *summary.rows[*layout.costDriver].yoyPercentChange)
            layout.costDriver = index;
    }
    return layout;
}

// Gives four tiles, or three when there is no previous year to show.
std::vector<Tile> inflationTiles(const ledra::CategoryInflationSummary& summary, const InflationLayout& layout) {
    std::vector<Tile> tiles;
    // A year in progress: the spending of the spans compared, as its title says.
    if (layout.latestSpanTitle)
        tiles.push_back({*layout.latestSpanTitle, money(summary.latestComparedTotal), SemanticColor::primary});
    else
        tiles.push_back({year(layout.latestYear) + QStringLiteral(" Total Spending"),
                         money(amountIn(summary.totalByYear, layout.latestYear)), SemanticColor::primary});
    // The span title takes precedence over the plain year, so title and amount cover the same
    // days. With neither, the tile is left out.
    if (layout.previousSpanTitle)
        tiles.push_back({*layout.previousSpanTitle, money(summary.previousComparedTotal), SemanticColor::secondary});
    else if (layout.previousYear)
        tiles.push_back({year(*layout.previousYear) + QStringLiteral(" Total Spending"),
                         money(amountIn(summary.totalByYear, *layout.previousYear)), SemanticColor::secondary});
    // The order of the cases matters: a known percentage wins, then the note on an empty earlier
    // span, then the request for more years. A change of exactly zero is green, as only a rise is
    // orange.
    if (summary.overallYoYPercentChange)
        tiles.push_back({QStringLiteral("Overall YoY Change"), signedFixed(*summary.overallYoYPercentChange, 1) + u'%',
                         *summary.overallYoYPercentChange > 0 ? SemanticColor::orange : SemanticColor::green});
    else if (layout.noPreviousSpending)
        tiles.push_back({QStringLiteral("Overall YoY Change"), kDash, SemanticColor::green, *layout.noPreviousSpending});
    else
        tiles.push_back({QStringLiteral("Overall YoY Change"), QStringLiteral("Need 2+ Years"), SemanticColor::green});
    if (layout.costDriver) {
        // The index is only valid for the summary the layout was built from. The percentage needs
        // no test here, because inflationLayout picks only rows that have one.
        const ledra::CategoryInflationRow& driver = summary.rows[*layout.costDriver];
        tiles.push_back({QStringLiteral("Biggest Cost Driver"), driver.categoryName, SemanticColor::red,
                         signedFixed(*driver.yoyPercentChange, 1) + QStringLiteral("% YoY")});
    } else {
        tiles.push_back({QStringLiteral("Biggest Cost Driver"), kDash, SemanticColor::red});
    }
    return tiles;
}

// Describes the two spans in one line, and gives nothing when whole years are compared. If the
// formatter can't handle the days, the ISO texts give, for example, "2025 to 2025-06-30 against
// 2024-01-01 – 2024-06-30".
std::optional<QString> inflationSpanLine(const ledra::CategoryInflationSummary& summary, const QString& localeName) {
    const std::optional<ledra::LocalDate> previousEnd = summary.previousComparedThrough();
    if (!previousEnd)
        return std::nullopt;
    // The span compared in the earlier year starts on 1 January, so only its end has to come from
    // the summary.
    const ledra::LocalDate previousStart(previousEnd->year, 1, 1);
    const std::optional<QString> through =
        ledra::LocaleFormat::formatDay(epochDay(*summary.comparedThrough), ledra::DateStyle::dayMonth, localeName);
    // The formatter gets both ends in one call, so the fallback below also replaces the span as a
    // whole.
    const std::optional<QString> span =
        ledra::LocaleFormat::formatDaySpan(epochDay(previousStart), epochDay(*previousEnd), localeName);
    // Days too far out for the formatter still show, as their stored text.
    return year(*summary.latestYear) + QStringLiteral(" to ") + through.value_or(summary.comparedThrough->isoString()) +
           QStringLiteral(" against ") +
           span.value_or(previousStart.isoString() + QStringLiteral(" \u2013 ") + previousEnd->isoString());
}

QString inflationChartHeading(const InflationLayout& layout) {
    return QStringLiteral("Top Categories: ") + year(layout.previousYear.value_or(0)) + QStringLiteral(" vs. ") +
           year(layout.latestYear);
}

// With whole years compared, every column shows a bare year. Otherwise the two compared years
// carry their span titles and the rest say "full year", so that a partial column isn't read
// against a complete one. For 2022 to 2025, the first two are full years and the last two are
// spans.
QString inflationYearTitle(const InflationLayout& layout, std::int64_t matrixYear) {
    if (!layout.latestSpanTitle)
        return year(matrixYear);
    if (matrixYear == layout.latestYear)
        return *layout.latestSpanTitle;
    // previousSpanTitle can be dereferenced because inflationLayout sets it along with
    // latestSpanTitle, which was tested at the top.
    if (layout.previousYear && matrixYear == *layout.previousYear)
        return *layout.previousSpanTitle;
    return year(matrixYear) + QStringLiteral(" full year");
}

// The labels must match the cells of inflationRow one for one: the category, one per matrix year,
// and two change columns if there is a previous year. Four years with a previous year make seven
// columns. Change both functions together.
QStringList inflationHeader(const InflationLayout& layout) {
    QStringList labels{QStringLiteral("Parent Category")};
    for (std::int64_t matrixYear : layout.matrixYears)
        labels << inflationYearTitle(layout, matrixYear);
    if (layout.previousYear)
        labels << QStringLiteral("YoY $") << QStringLiteral("YoY %");
    return labels;
}

Row inflationRow(const ledra::CategoryInflationRow& row, const InflationLayout& layout) {
    Row cells{{row.categoryName}};
    for (std::int64_t matrixYear : layout.matrixYears) {
        // The compared years of a year in progress hold the spans compared, like the change.
        MoneyAmount amount = amountIn(row.amountsByYear, matrixYear);
        if (layout.latestSpanTitle && matrixYear == layout.latestYear)
            amount = row.latestYearAmount;
        else if (layout.previousSpanTitle && matrixYear == *layout.previousYear)
            amount = row.previousYearAmount;
        cells.push_back(
            {money(amount), matrixYear == layout.latestYear ? SemanticColor::primary : SemanticColor::secondary});
    }
    // Uses the same condition as inflationHeader, so row and header end at the same column.
    if (!layout.previousYear)
        return cells;
    // This is spending, so a rise gets the warning tint and a fall the green one; no change stays
    // neutral.
    const SemanticColor deltaTint = row.yoyDelta.isPositive()   ? SemanticColor::orange
                                    : row.yoyDelta.isNegative() ? SemanticColor::green
                                                                : SemanticColor::secondary;
    cells.push_back({money(row.yoyDelta, true), deltaTint});
    if (row.yoyPercentChange) {
        // Above 5 is red, above 0 up to and including 5 is orange, and zero or a fall is green.
        // The unrounded value decides, so 5.04 is red although it is shown with one decimal.
        const double change = *row.yoyPercentChange;
        cells.push_back({signedFixed(change, 1) + u'%', change > 5   ? SemanticColor::red
                                                        : change > 0 ? SemanticColor::orange
                                                                     : SemanticColor::green});
    } else {
        // The dash keeps the column filled when there is no percentage, so the row has as many
        // cells as the header.
        cells.push_back({kDash, SemanticColor::secondary});
    }
    return cells;
}

std::vector<Tile> reimbursableTiles(const ledra::ReimbursableAuditSummary& audit) {
    // The count of overdue items, not their total, decides both the tint and the note of the last
    // tile.
    const bool nothingForgotten = audit.forgottenCount < 1;
    return {{QStringLiteral("All-Time Reimbursable"), money(audit.grandTotalReimbursable), SemanticColor::primary},
            {QStringLiteral("Total Reimbursed"), money(audit.grandTotalReimbursed), SemanticColor::green},
            {QStringLiteral("Still Unreimbursed"), money(audit.grandTotalUnreimbursed),
             positiveOr(audit.grandTotalUnreimbursed, SemanticColor::blue)},
            {QStringLiteral("Potentially Forgotten (>30d)"), money(audit.forgottenUnassignedTotal),
             nothingForgotten ? SemanticColor::green : SemanticColor::orange,
             nothingForgotten ? QStringLiteral("Nothing forgotten!")
                              : countedNoun(audit.forgottenCount, QStringLiteral("overdue item"))}};
}

// Pending, unassigned and missing-receipt cells take a colour only above zero, so a settled year
// stays quiet in the table.
Row reimbursableYearRow(const ledra::ReimbursableYearRow& row) {
    return {{year(row.year)},
            {QString::number(row.itemCount), SemanticColor::secondary},
            {money(row.totalReimbursable)},
            {money(row.reimbursedAmount), SemanticColor::green},
            {money(row.submittedPendingAmount), positiveOr(row.submittedPendingAmount, SemanticColor::blue)},
            {money(row.unassignedOrDraftAmount), positiveOr(row.unassignedOrDraftAmount, SemanticColor::orange)},
            {QString::number(row.missingReceiptCount),
             row.missingReceiptCount < 1 ? SemanticColor::secondary : SemanticColor::orange}};
}

// The flag for a possibly forgotten item drives two things: the badge, such as "Forgotten? 45d"
// for 45 days outstanding, and the orange amount. Without it the badge stays unset.
OpenItemTexts openItemTexts(const ledra::ReimbursableUnreimbursedItem& item) {
    OpenItemTexts texts;
    texts.date = item.item.date.formattedShort();
    texts.payee = item.item.payeeName;
    if (item.isPotentiallyForgotten)
        texts.badge = QStringLiteral("Forgotten? ") + QString::number(item.daysOutstanding) + u'd';
    // Title and status are tested separately, here and below, and each has its own wording for an
    // item that has none.
    texts.detail = item.item.accountName + QStringLiteral(" \u2022 ") +
                   item.reportTitle.value_or(QStringLiteral("Unassigned to any report"));
    texts.status = item.reportStatus ? ledra::displayName(*item.reportStatus) : QStringLiteral("Unassigned");
    texts.amount = money(item.item.amount);
    texts.amountTint = item.isPotentiallyForgotten ? SemanticColor::orange : SemanticColor::primary;
    return texts;
}

QString packetTitle(std::int64_t taxYear) { return year(taxYear) + QStringLiteral(" Annual Tax Preparation Packet"); }

// Either branch gives four tiles. Without a tax hub summary they show the ledger's own taxable
// income, deductions and gains; with one they show the computed return instead, and the ledger
// figures are left to packetLedgerLines.
std::vector<Tile> packetTiles(const ledra::TaxPrepPacketSummary& packet) {
    if (!packet.taxHubSummary) {
        const ledra::TaxReportSummary& ledger = packet.ledgerTaxSummary;
        return {
            {QStringLiteral("Ledger Taxable Income"), money(ledger.totalTaxableIncome()), SemanticColor::green},
            {QStringLiteral("Ledger Tax Deductions"), money(ledger.totalTaxDeductions()), SemanticColor::blue},
            {QStringLiteral("Short-Term Cap Gains"), money(ledger.shortTermCapitalGains, true), SemanticColor::orange},
            {QStringLiteral("Long-Term Cap Gains"), money(ledger.longTermCapitalGains, true), SemanticColor::purple}};
    }
    const ledra::TaxYearComputedSummary& hub = *packet.taxHubSummary;
    // A negative amount means tax owed. The label carries that meaning and the tile shows the
    // magnitude: -1250 becomes "Est. Federal Owed" with 1250 and no minus sign. Exactly zero is
    // labelled a refund.
    const bool owed = hub.estimatedFederalRefundOrOwed.isNegative();
    return {{QStringLiteral("Gross Income"), money(hub.grossIncome), SemanticColor::primary,
             QStringLiteral("AGI: ") + money(hub.agi)},
            {hub.itemizedBreakdown.shouldItemize ? QStringLiteral("Itemized Deduction")
                                                 : QStringLiteral("Standard Deduction"),
             money(hub.appliedDeduction), SemanticColor::blue, ledra::displayName(hub.profile.filingStatus)},
            {QStringLiteral("Total Federal Tax"), money(hub.totalFederalTax), SemanticColor::red,
             QStringLiteral("Eff: ") + percent(hub.federalEffectiveRatePct, 1) + QStringLiteral(" \u00b7 Marg: ") +
                 percent(hub.marginalBracketRatePct, 0)},
            {owed ? QStringLiteral("Est. Federal Owed") : QStringLiteral("Est. Federal Refund"),
             money(hub.estimatedFederalRefundOrOwed.magnitude()), owed ? SemanticColor::orange : SemanticColor::green,
             QStringLiteral("State: ") + money(hub.estimatedStateTax)}};
}

QString packetFormsHeading(const ledra::TaxPrepPacketSummary& packet) {
    // Forms live in the tax hub summary, so without one the heading counts 0.
    const std::size_t count = packet.taxHubSummary ? packet.taxHubSummary->forms.size() : 0;
    return QStringLiteral("1. Archived Tax Forms (") + QString::number(count) + u')';
}

QString packetNoFormsNote(std::int64_t taxYear) {
    return QStringLiteral("No W-2, 1099, 1098, or 1040 forms archived for ") + year(taxYear) + QStringLiteral(" yet.");
}

// The schedule belongs to the tax hub summary, so without one there is nothing to report on.
std::optional<QString> packetBorrowedTablesLine(const ledra::TaxPrepPacketSummary& packet) {
    if (!packet.taxHubSummary)
        return std::nullopt;
    return taxtexts::borrowedTablesLine(packet.taxYear, packet.taxHubSummary->schedule);
}

FormRowTexts formRowTexts(const ledra::TaxFormRecord& form) {
    FormRowTexts texts;
    texts.badge = ledra::shortLabel(form.formType);
    texts.issuer = form.issuerName;
    texts.sourceFileName = form.sourceFileName;
    // A 1098 reports what was paid, not what was earned, so it shows interest and property tax as
    // a caption and returns before the income and withholding texts are set.
    if (form.formType == ledra::TaxFormType::form1098) {
        texts.figure = QStringLiteral("Int: ") + money(form.mortgageInterest) + QStringLiteral(" \u00b7 Tax: ") +
                       money(form.propertyTaxes);
        texts.figureIsCaption = true;
        return texts;
    }
    // Every other form type shows its gross income, and the withholding text stays unset unless
    // the amount is positive.
    texts.figure = QStringLiteral("Income: ") + money(form.grossIncome);
    if (form.federalTaxWithheld.isPositive())
        texts.withheld = QStringLiteral("Fed W/H: ") + money(form.federalTaxWithheld);
    return texts;
}

QString propertyCostSymbol(ledra::PropertyCostType type) {
    // The switch has no default, so a compiler that checks enum switches can point out a cost type
    // added without a symbol.
    switch (type) {
    case ledra::PropertyCostType::propertyTax:
        return QStringLiteral("building.columns.fill");
    case ledra::PropertyCostType::homeownersInsurance:
        return QStringLiteral("shield.lefthalf.filled");
    case ledra::PropertyCostType::floodInsurance:
        return QStringLiteral("drop.triangle.fill");
    case ledra::PropertyCostType::hoa:
        return QStringLiteral("building.2.fill");
    case ledra::PropertyCostType::escrowShortage:
        return QStringLiteral("arrow.up.right.circle.fill");
    case ledra::PropertyCostType::specialAssessment:
        return QStringLiteral("exclamationmark.triangle.fill");
    }
    // Reached only by a value that matches none of the cases, which yields an empty name.
    return {};
}

PropertyRowTexts propertyRowTexts(const ledra::PropertyCostRecord& record) {
    PropertyRowTexts texts;
    texts.label = ledra::displayName(record.costType);
    texts.symbol = propertyCostSymbol(record.costType);
    // The bullet is part of the provider text, so a record without a provider shows no stray
    // bullet.
    if (record.providerName)
        texts.provider = QStringLiteral("\u2022 ") + *record.providerName;
    texts.payment = record.paidViaEscrow ? QStringLiteral("Escrow") : QStringLiteral("Direct");
    texts.amount = money(record.annualAmount);
    return texts;
}

// The two capital gains lines are always there, even with no sales. Deductions follow in the
// summary's order, and the reimbursable memo comes last if there is one.
std::vector<LedgerLine> packetLedgerLines(const ledra::TaxPrepPacketSummary& packet) {
    const ledra::TaxReportSummary& ledger = packet.ledgerTaxSummary;
    // Counts the realized events of one holding term for the label alone. The amounts beside it
    // are the ledger's totals and are not summed from these events.
    const auto sales = [&](ledra::HoldingTerm term) {
        return std::count_if(ledger.realizedEvents.begin(), ledger.realizedEvents.end(),
                             [term](const ledra::RealizedGainEvent& event) { return event.term == term; });
    };
    std::vector<LedgerLine> lines;
    lines.push_back({QStringLiteral("Short-Term Realized Capital Gains (") +
                         countedNoun(sales(ledra::HoldingTerm::shortTerm), QStringLiteral("sale")) + u')',
                     money(ledger.shortTermCapitalGains, true)});
    lines.push_back({QStringLiteral("Long-Term Realized Capital Gains (") +
                         countedNoun(sales(ledra::HoldingTerm::longTerm), QStringLiteral("sale")) + u')',
                     money(ledger.longTermCapitalGains, true)});
    for (const ledra::TaxLineSummaryRow& line : ledger.deductionLines)
        lines.push_back({QStringLiteral("Deduction: ") + line.taxLineItem + QStringLiteral(" (") +
                             QString::number(line.transactionCount) + QStringLiteral(" tx)"),
                         money(line.totalAmount)});
    // The year's reimbursable total decides, not the unreimbursed part, so a year that was paid
    // back in full still gets its line. Only this line sets the third field, which tells it apart
    // from the gains and deductions above.
    if (packet.reimbursableTotalForYear.isPositive())
        lines.push_back({QStringLiteral("Work Reimbursable Expenses Memo (Unreimbursed: ") +
                             money(packet.unreimbursedTotalForYear) + u')',
                         money(packet.reimbursableTotalForYear), true});
    return lines;
}

} // namespace quillfen::multiyeartexts
