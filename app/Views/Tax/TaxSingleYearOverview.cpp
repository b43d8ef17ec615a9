/*
 * Lays out one tax year as a column of cards, all filled from a single summary taken when the
 * widget is built. Each helper function formats part of that summary into one parented widget, and
 * the constructor decides which of them apply and in what order. Nothing here listens for changes,
 * so new figures need a new widget. What the user does leaves through the TaxHubActions callbacks
 * or by setting the view model's selected year.
 */
#include "Views/Tax/TaxSingleYearOverview.h"

#include "Models/Tax/TaxFilingStatus.h"
#include "ViewModels/Tax/TaxHubTexts.h"
#include "ViewModels/Tax/TaxHubViewModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Tax/TaxBracketBar.h"
#include "Views/Tax/TaxHubCards.h"
#include "Views/Tax/TaxTrendsCard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

using namespace taxcards;
using ledra::MoneyAmount;
using ledra::TaxYearComputedSummary;

namespace {

// The figures are formatted here, not calculated, so a wrong number in a tile has to be traced to
// the summary.
QWidget* tiles(const TaxYearComputedSummary& s, QWidget* parent) {
    using taxtexts::usd;
    auto* row = new QWidget(parent);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString year = taxtexts::year(s.taxYear);
    grid->addWidget(kpiCard(year + QStringLiteral(" Gross Income"), usd(s.grossIncome),
                            QStringLiteral("AGI ") + usd(s.agi) + QStringLiteral(" • Taxable ") + usd(s.taxableIncome),
                            primary(*row), row),
                    0, 0);
    grid->addWidget(kpiCard(QStringLiteral("Total Tax Burden"), usd(s.totalCombinedTax),
                            QStringLiteral("Fed ") + usd(s.totalFederalTax) + QStringLiteral(" • State ") +
                                usd(s.estimatedStateTax) + QStringLiteral(" • FICA ") + usd(s.ficaTaxes),
                            orange(), row),
                    0, 1);
    grid->addWidget(
        kpiCard(QStringLiteral("Income-to-Tax Ratio"), taxtexts::percent(s.incomeToTaxRatioPct, 1),
                QStringLiteral("Federal Effective Rate: ") + taxtexts::percent(s.federalEffectiveRatePct, 1), blue(),
                row),
        0, 2);
    grid->addWidget(kpiCard(QStringLiteral("Marginal Federal Bracket"), taxtexts::percent(s.marginalBracketRatePct, 0),
                            taxtexts::headroomSubtitle(s), purple(), row),
                    0, 3);
    // Equal stretch factors divide the spare width evenly among the four tiles, however long their
    // texts are.
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    return row;
}

// Invites the user to import forms for a year that has nothing to show. The constructor decides
// when that is; this function only builds the banner.
QWidget* emptyBanner(std::int64_t year, const TaxHubActions& actions, QWidget* parent) {
    QFrame* banner = makeBanner(QStringLiteral("emptyYearBanner"), accent(*parent), 8, 25, parent);
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    text->addWidget(
        styledLabel(QStringLiteral("No Tax Forms Imported for ") + taxtexts::year(year) + QStringLiteral(" Yet"),
                    primary(*banner), QFont::DemiBold, 1, banner));
    QLabel* detail = styledLabel(
        QStringLiteral("Drop your W-2, 1099-INT/DIV/B, Form 1098, or Form 1040 PDFs into the Tax Form Workbench to "
                       "automatically populate your brackets, effective tax rate, and multi-year income-to-tax "
                       "trends."),
        secondary(*banner), QFont::Normal, 0, banner);
    // Without wrapping, the long sentence would ask for its full width on one line and force the
    // whole column wider.
    detail->setWordWrap(true);
    text->addWidget(detail);
    row->addLayout(text, 1);
    auto* import = new QPushButton(QStringLiteral("Import Tax Forms…"), banner);
    import->setObjectName(QStringLiteral("importTaxFormsButton"));
    actions.writes(*import);
    import->setDefault(true);
    // The lambda keeps its own copy of the callback, so a later click does not depend on the
    // actions reference passed in here. With the banner as context, the connection ends when the
    // banner is destroyed. The callback is called without a check and so must be set.
    QObject::connect(import, &QPushButton::clicked, banner, [open = actions.openWorkbench] { open(); });
    row->addWidget(import);
    return banner;
}

// Both amounts are printed even if one is zero, because the caller shows the banner as soon as
// either is positive. With no property tax and 8,200 of interest, the line still lists a zero
// property tax.
QWidget* propertyBanner(const TaxYearComputedSummary& s, QWidget* parent) {
    QFrame* banner = makeBanner(QStringLiteral("propertyBanner"), teal(), 10, 0, parent);
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    QLabel* text = styledLabel(QStringLiteral("Auto-linked from your Real Estate & Form 1098 Vault for ") +
                                   taxtexts::year(s.taxYear) + QStringLiteral(": Property Taxes ") +
                                   taxtexts::usd(s.vaultPropertyTaxes) + QStringLiteral(" • Mortgage Interest ") +
                                   taxtexts::usd(s.vaultMortgageInterest) + u'.',
                               primary(*banner), QFont::Normal, 0, banner);
    text->setObjectName(QStringLiteral("propertyBannerText"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return banner;
}

// Builds a title with the headroom text, then one row per bracket slice in the order the summary
// gives them. Each row has its own layout, so the columns line up only because the cells around
// the bar have fixed widths.
QWidget* bracketCard(const TaxYearComputedSummary& s, const TaxHubActions& actions, QWidget* parent) {
    QFrame* card = makeCard(QStringLiteral("bracketCard"), 16, 12, parent);
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(styledLabel(taxtexts::year(s.taxYear) + QStringLiteral(" Federal Tax Bracket Position (") +
                                      ledra::displayName(s.profile.filingStatus) + u')',
                                  primary(*card), QFont::DemiBold, 1, card));
    QLabel* headroom = styledLabel(taxtexts::headroomBannerText(s), secondary(*card), QFont::Normal, -1, card);
    headroom->setObjectName(QStringLiteral("headroomText"));
    headroom->setWordWrap(true);
    titles->addWidget(headroom);
    header->addLayout(titles, 1);
    auto* customize = new QPushButton(QStringLiteral("Customize Brackets…"), card);
    customize->setObjectName(QStringLiteral("customizeBracketsButton"));
    actions.writes(*customize);
    // The schedule is copied into the lambda because s refers to a local of the constructor, which
    // is gone by the time anyone clicks. The editor therefore opens with the schedule this card
    // was drawn from.
    QObject::connect(customize, &QPushButton::clicked, card,
                     [edit = actions.editBrackets, schedule = s.schedule] { edit(schedule); });
    header->addWidget(customize, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    for (const auto& slice : s.bracketSlices) {
        auto* line = new QWidget(card);
        line->setObjectName(QStringLiteral("bracketRow"));
        // The rows share one object name; this property tells which slice a row stands for.
        line->setProperty("sliceId", slice.id());
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(10);
        // The arrow marks the marginal bracket in the text as well as by colour: a marginal 22
        // percent slice shows its rate followed by the arrow, the others the rate alone.
        const QString rateText =
            taxtexts::percent(slice.ratePct, 0) + (slice.isMarginalBracket ? QStringLiteral(" ◀") : QString());
        QLabel* rate =
            styledLabel(rateText, slice.isMarginalBracket ? accent(*card) : primary(*card), QFont::Bold, 0, line);
        rate->setObjectName(QStringLiteral("bracketRate"));
        // The four fixed cells take 52 + 170 + 92 + 106 = 420 pixels, and the four gaps of 10
        // bring that to 460. The bar gets what is left of the row, so widening a cell shortens
        // each bar.
        rate->setFixedWidth(52);
        QLabel* range = styledLabel(taxtexts::bracketRangeLabel(slice), secondary(*card), QFont::Normal, -1, line);
        range->setObjectName(QStringLiteral("bracketRange"));
        range->setFixedWidth(170);
        auto* bar =
            new TaxBracketBar(taxtexts::bracketFillFraction(slice),
                              TaxBracketBar::colourFor(slice.ratePct, slice.isMarginalBracket, accent(*card)), line);
        // Slices that no income reaches stay in the list with their amount muted, so the full
        // bracket ladder remains visible.
        const bool hasIncome = slice.incomeInBracket.isPositive();
        QLabel* income = styledLabel(taxtexts::usd(slice.incomeInBracket),
                                     hasIncome ? primary(*card) : secondary(*card), QFont::Normal, -1, line);
        income->setObjectName(QStringLiteral("bracketIncome"));
        income->setFixedWidth(92);
        income->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Tax has its own test, apart from income: a slice taxed at 0 percent can hold income and
        // still have no tax, which leaves the income strong and the tax muted.
        QLabel* tax =
            styledLabel(QStringLiteral("Tax ") + taxtexts::usd(slice.taxInBracket),
                        slice.taxInBracket.isPositive() ? orange() : secondary(*card), QFont::DemiBold, -1, line);
        tax->setObjectName(QStringLiteral("bracketTax"));
        tax->setFixedWidth(106);
        tax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cells->addWidget(rate);
        cells->addWidget(range);
        cells->addWidget(bar, 1);
        cells->addWidget(income);
        cells->addWidget(tax);
        rows->addWidget(line);
    }
    column->addLayout(rows);
    return card;
}

// The rows read downwards from income sources to taxable income. Each amount comes straight from
// the summary and none is added up here. The true flag goes to the three totals: gross income, AGI
// and taxable income.
QWidget* incomeCard(const TaxYearComputedSummary& s, QWidget* parent) {
    QFrame* card = makeCard(QStringLiteral("incomeCard"), 16, 10, parent);
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    const QColor plain = primary(*card);
    column->addWidget(styledLabel(QStringLiteral("Income & AGI Breakdown"), plain, QFont::DemiBold, 1, card));
    column->addWidget(summaryLine(QStringLiteral("W-2 Wages & Salaries"), s.wagesIncome, false, plain, card));
    column->addWidget(
        summaryLine(QStringLiteral("Interest, Dividends & Cap Gains"), s.investmentIncome, false, plain, card));
    column->addWidget(summaryLine(QStringLiteral("1099-NEC / Retirement / Other"), s.selfEmploymentAndOtherIncome,
                                  false, plain, card));
    column->addWidget(makeDivider(card));
    column->addWidget(summaryLine(QStringLiteral("Gross Income"), s.grossIncome, true, plain, card));
    column->addWidget(
        summaryLine(QStringLiteral("Pre-Tax 401(k) / HSA / IRA Tracked"), s.preTaxDeductions, false, green(), card));
    column->addWidget(summaryLine(QStringLiteral("Adjusted Gross Income (AGI)"), s.agi, true, plain, card));
    // The label follows shouldItemize while the amount comes from appliedDeduction, so the summary
    // has to keep the two in step. The sign is flipped so that the line reads as a subtraction: a
    // deduction of 14,600 is passed on as -14,600.
    column->addWidget(summaryLine(s.itemizedBreakdown.shouldItemize ? QStringLiteral("Applied Deduction (Itemized)")
                                                                    : QStringLiteral("Applied Deduction (Standard)"),
                                  s.appliedDeduction.negated(), false, teal(), card));
    column->addWidget(makeDivider(card));
    column->addWidget(summaryLine(QStringLiteral("Taxable Income"), s.taxableIncome, true, plain, card));
    // Takes up spare height below the rows, so they stay together at the top.
    column->addStretch(1);
    return card;
}

QWidget* taxCard(const TaxYearComputedSummary& s, QWidget* parent) {
    QFrame* card = makeCard(QStringLiteral("taxCard"), 16, 10, parent);
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    const QColor plain = primary(*card);
    column->addWidget(styledLabel(QStringLiteral("Tax Liability & Withholding"), plain, QFont::DemiBold, 1, card));
    column->addWidget(
        summaryLine(QStringLiteral("Federal Ordinary Income Tax"), s.federalOrdinaryTax, false, plain, card));
    column->addWidget(
        summaryLine(QStringLiteral("Qualified Div / LTCG Tax"), s.federalPreferentialCapGainsTax, false, plain, card));
    // A Form 1040 override changes only the label here; the amount is totalFederalTax in both
    // cases.
    column->addWidget(summaryLine(s.hasForm1040Override ? QStringLiteral("Total Federal Tax (Form 1040)")
                                                        : QStringLiteral("Total Federal Income Tax"),
                                  s.totalFederalTax, true, orange(), card));
    column->addWidget(summaryLine(QStringLiteral("Federal Tax Withheld"), s.federalWithheld, false, green(), card));
    column->addWidget(makeDivider(card));
    // One signed figure serves both outcomes, with negative meaning owed. The sign picks label and
    // colour and is then dropped: -1,250 shows as 1,250 owed in red, 300 as a refund in green.
    // Exactly zero counts as a refund.
    const bool owed = s.estimatedFederalRefundOrOwed.isNegative();
    column->addWidget(
        summaryLine(owed ? QStringLiteral("Est. Federal Tax Owed") : QStringLiteral("Est. Federal Refund"),
                    s.estimatedFederalRefundOrOwed.magnitude(), true, owed ? red() : green(), card));
    column->addWidget(makeDivider(card));
    column->addWidget(
        summaryLine(QStringLiteral("State Income Tax (Withheld / Est.)"), s.estimatedStateTax, false, plain, card));
    column->addWidget(
        summaryLine(QStringLiteral("Social Security & Medicare (FICA)"), s.ficaTaxes, false, plain, card));
    column->addStretch(1);
    return card;
}

} // namespace

// The model is captured by reference in the trends callback, so it has to outlive this widget.
TaxSingleYearOverview::TaxSingleYearOverview(TaxHubViewModel& model, const TaxHubActions& actions, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("singleYearOverview"));
    // Taken once, so that all the cards describe the same state. It ends with the constructor, so
    // a handler that runs later must copy what it needs.
    const TaxYearComputedSummary summary = model.activeSummary();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(18);
    column->addWidget(tiles(summary, this));
    // Both conditions are needed: a year with income but no forms, or with forms that add up to
    // zero income, has something to show and gets no banner.
    if (summary.forms.empty() && summary.grossIncome.isZero())
        column->addWidget(emptyBanner(summary.taxYear, actions, this));
    // Either amount is enough. When neither is above zero the banner is left out.
    if (summary.vaultPropertyTaxes > MoneyAmount::zero() || summary.vaultMortgageInterest > MoneyAmount::zero())
        column->addWidget(propertyBanner(summary, this));
    column->addWidget(bracketCard(summary, actions, this));
    const auto& trends = model.snapshot().multiYearTrends;
    // With no trend points the card is left out altogether, not drawn empty. The card reads the
    // points only while it is being built. Its callback captures the model and not this widget,
    // because choosing a year can lead to a redraw that replaces the widget.
    if (!trends.empty())
        column->addWidget(new TaxTrendsCard(
            trends, model.selectedYear(), [&model](std::int64_t year) { model.setSelectedYear(year); }, this));
    auto* cards = new QHBoxLayout;
    cards->setSpacing(14);
    // Equal stretch gives both cards the same width, while top alignment lets each keep its own
    // height instead of growing to match the taller one.
    cards->addWidget(incomeCard(summary, this), 1, Qt::AlignTop);
    cards->addWidget(taxCard(summary, this), 1, Qt::AlignTop);
    column->addLayout(cards);
    column->addStretch(1);
}

} // namespace quillfen
