/*
 * Builds the ledger reports. Four functions draw spending by category, spending by payee, monthly
 * cash flow and net worth as pages that do not change once made, each from a vector of rows.
 * TaxSummaryReportView is a live widget: a rate typed into one of its fields goes to the
 * ReportsCenterViewModel, and the model's ratesChanged signal brings the new estimates back to the
 * labels. The texts come from reporttexts, and amounts become doubles only for the charts.
 */
#include "Views/Reports/LedgerReportViews.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Values/DoubleMoney.h"
#include "Models/Values/LocaleFormat.h"
#include "ViewModels/Common/DateAxisTicks.h"
#include "ViewModels/Reports/ReportTexts.h"
#include "ViewModels/Reports/ReportsCenterViewModel.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Common/DonutChart.h"
#include "Views/Common/FlowLayout.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SideBySide.h"
#include "Views/Common/TimeSeriesChartView.h"
#include "Views/Reports/ReportCharts.h"
#include "Views/Reports/ReportWidgets.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace quillfen {

namespace reportviews {

namespace {

using reporttexts::Row;

// Ten colours that tell neighbouring slices apart, in the order the slices are drawn.
const std::array<QColor, 10> kCategoryPalette{
    QColor(0x4E, 0x79, 0xA7), QColor(0xF2, 0x8E, 0x2B), QColor(0xE1, 0x57, 0x59), QColor(0x76, 0xB7, 0xB2),
    QColor(0x59, 0xA1, 0x4F), QColor(0xED, 0xC9, 0x48), QColor(0xB0, 0x7A, 0xA1), QColor(0xFF, 0x9D, 0xA7),
    QColor(0x9C, 0x75, 0x5F), QColor(0xBA, 0xB0, 0xAC)};

// Shared by the income and the deduction tables, so their columns line up down the page. The three
// entries have to match the cells that taxLineRow gives.
const std::vector<Column> kTaxLineColumns{
    {Column::kName, Qt::AlignLeft, 1.0}, {0, Qt::AlignLeft, kCaption}, {110, Qt::AlignRight, kCallout, QFont::DemiBold}};

// The stretch between the two labels holds the title to the left and the total to the right. The
// caller picks the size of the total, which differs between the category and the payee page.
QWidget* totalHeader(const QString& title, const QString& total, double totalScale, QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(headline(title, header));
    row->addStretch(1);
    row->addWidget(text(total, QStringLiteral("reportTotal"), header, SemanticColor::primary, totalScale, QFont::Bold));
    return header;
}

} // namespace

// The total and the table cover every row, while the ring takes only the first kChartedRows. With
// a limit of 10 and 14 categories there are ten slices and fourteen table rows, so the slices add
// up to less than the total shown. The rows are used in the order given; nothing is sorted here.
QWidget* makeSpendingByCategoryView(const std::vector<ledra::CategorySpendingRow>& rows, QWidget* parent) {
    if (rows.empty())
        return emptyState(QStringLiteral("No Spending in This Period"), QStringLiteral("chart.pie"), parent);
    const QString total = reporttexts::money(reporttexts::categoryTotal(rows));
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("spendingByCategoryView"));
    QVBoxLayout* layout = vstack(view, 0);
    std::vector<DonutSlice> slices;
    for (std::size_t index = 0; index < std::min(rows.size(), reporttexts::kChartedRows); ++index)
        slices.push_back({rows[index].categoryName, ledra::DoubleMoney::units(rows[index].amount)});
    auto* chartColumn = new QWidget;
    QVBoxLayout* chartStack = vstack(chartColumn, 8);
    QChartView* donut = makeDonutChart(slices, 0.55, chartColumn, 1.5);
    donut->setObjectName(QStringLiteral("categoryDonut"));
    donut->setFixedSize(280, 280);
    // Ten names do not fit a legend inside the chart's frame: it goes below, one name a line, and
    // each category gets a colour of its own rather than the theme's shades of one.
    donut->chart()->legend()->hide();
    chartStack->addWidget(donut);
    // value(0) gives null for a chart without series, and qobject_cast gives null for a series of
    // another kind. In either case the size and the colours are skipped and the page is still
    // built.
    auto* series = qobject_cast<QPieSeries*>(donut->chart()->series().value(0));
    if (series)
        series->setPieSize(0.92);
    const QList<QPieSlice*> pieces = series ? series->slices() : QList<QPieSlice*>{};
    // The colour follows the slice's position, and the remainder keeps the index inside the
    // palette: slice 9 gets the last colour, and a slice 10 would start again at the first.
    for (qsizetype index = 0; index < pieces.size(); ++index)
        pieces[index]->setColor(kCategoryPalette[static_cast<std::size_t>(index) % kCategoryPalette.size()]);
    // Made after the colouring, so that the legend is built from slices that already have their
    // final colours. Moving it above the loop would hand it the theme's colours.
    QWidget* legend = makeListLegend(donut->chart(), chartColumn);
    legend->setObjectName(QStringLiteral("donutLegend"));
    chartStack->addWidget(legend);
    chartStack->addStretch(1);
    // The column is held to the width of the ring, so a long category name in the legend cannot
    // widen it and take room from the table.
    chartColumn->setFixedWidth(280);
    auto* side = new QWidget;
    QVBoxLayout* stack = vstack(side, 10);
    stack->addWidget(totalHeader(QStringLiteral("Total Spending"), total, kTitle2, side));
    std::vector<Row> table;
    for (const auto& row : rows)
        table.push_back(reporttexts::categoryRow(row));
    stack->addWidget(tableCard(table,
                               {{Column::kName, Qt::AlignLeft, kCallout},
                                {52, Qt::AlignRight, kCaption},
                                {54, Qt::AlignRight, kCaption},
                                {100, Qt::AlignRight, kCallout, QFont::DemiBold}},
                               side));
    // Keeps the heading and the table at the top when the ring with its legend is the taller of
    // the two.
    stack->addStretch(1);
    // The table beside the ring while its names keep a few letters there, under it where not.
    layout->addWidget(new SideBySide(chartColumn, side, {.spacing = 24, .secondMayNarrow = true}, view));
    return view;
}

// Follows the same split as the category page: the bars stop at kChartedRows, while the total and
// the table take in every payee.
QWidget* makeSpendingByPayeeView(const std::vector<ledra::PayeeSpendingRow>& rows, QWidget* parent) {
    if (rows.empty())
        return emptyState(QStringLiteral("No Payee Spending in This Period"), QStringLiteral("building.2"), parent);
    const QString total = QStringLiteral("Total: ") + reporttexts::money(reporttexts::payeeTotal(rows));
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("spendingByPayeeView"));
    QVBoxLayout* stack = vstack(view, 16);
    stack->addWidget(totalHeader(QStringLiteral("Top Payees"), total, kTitle3, view));
    QStringList payees;
    std::vector<double> amounts;
    // Names and amounts are two separate lists matched by position, so each pass has to add to
    // both. The smaller of the two bounds keeps a short list from being read past its end.
    for (std::size_t index = 0; index < std::min(rows.size(), reporttexts::kChartedRows); ++index) {
        payees << rows[index].payeeName;
        amounts.push_back(ledra::DoubleMoney::units(rows[index].amount));
    }
    QChartView* bars = horizontalBarChart(payees, amounts, colorOf(SemanticColor::accent, *view),
                                          reporttexts::payeeChartHeight(rows.size()), nullptr);
    bars->setObjectName(QStringLiteral("payeeBarChart"));
    stack->addWidget(chartCard(bars, view));
    std::vector<Row> table;
    for (const auto& row : rows)
        table.push_back(reporttexts::payeeRow(row));
    stack->addWidget(tableCard(table,
                               {{Column::kName, Qt::AlignLeft, kCallout, QFont::Medium},
                                {0, Qt::AlignLeft, kCaption},
                                {58, Qt::AlignRight, kCaption},
                                {100, Qt::AlignRight, kCallout, QFont::DemiBold}},
                               view));
    return view;
}

// Goes over the rows twice. The first pass collects dates, because monthLabels turns the whole
// list into labels in one call; the second fills both series and the table in the same order, so
// that value n belongs to label n.
QWidget* makeIncomeVsSpendingView(const std::vector<ledra::MonthlyCashFlowRow>& rows, QWidget* parent) {
    if (rows.empty())
        return emptyState(QStringLiteral("No Income or Expense Activity"), QStringLiteral("chart.bar"), parent);
    const std::vector<reporttexts::Tile> tiles = reporttexts::cashFlowTiles(rows);
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("incomeVsSpendingView"));
    QVBoxLayout* stack = vstack(view, 16);
    stack->addWidget(tileGrid(tiles, 3, view));
    QStringList months;
    ChartSeries income{QStringLiteral("Income"), seriesColour(ChartSeriesRole::income, *view), {}};
    ChartSeries spending{QStringLiteral("Spending"), seriesColour(ChartSeriesRole::spending, *view), {}};
    std::vector<Row> table;
    std::vector<ledra::LocalDate> monthStarts;
    // A row knows only its year and month, so the first of the month stands in for a full date:
    // 2026 and 12 become 1 December 2026.
    for (const auto& row : rows)
        monthStarts.push_back(ledra::LocalDate(row.year, row.month, 1));
    // Month categories read "Dec 2026" and "Jan 2027", never a two-digit year that reads as a day.
    months = monthLabels(monthStarts, ledra::LocaleFormat::userLocaleName());
    for (const auto& row : rows) {
        income.values.push_back(ledra::DoubleMoney::units(row.income));
        spending.values.push_back(ledra::DoubleMoney::units(row.expenses));
        table.push_back(reporttexts::cashFlowRow(row));
    }
    QChartView* chart = groupedBarChart(months, {income, spending}, 230, nullptr);
    chart->setObjectName(QStringLiteral("cashFlowBarChart"));
    stack->addWidget(chartCard(chart, view));
    stack->addWidget(tableCard(table,
                               {{90, Qt::AlignLeft, kCallout, QFont::DemiBold},
                                {110, Qt::AlignRight, kCallout},
                                {110, Qt::AlignRight, kCallout},
                                {115, Qt::AlignRight, kCallout, QFont::DemiBold}},
                               view));
    return view;
}

// Needs no empty state, because each part has its own condition. No rows leave only the table
// card, one row adds the tiles, and two or more add the chart.
QWidget* makeNetWorthOverTimeView(const std::vector<ledra::NetWorthHistoryRow>& rows, QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("netWorthOverTimeView"));
    QVBoxLayout* stack = vstack(view, 16);
    if (!rows.empty())
        stack->addWidget(tileGrid(reporttexts::netWorthTiles(rows), 3, view));
    // A line needs two points; a single date would draw nothing useful.
    if (rows.size() >= 2) {
        auto* chart = new TimeSeriesChartView;
        chart->setObjectName(QStringLiteral("netWorthChart"));
        chart->setAreaStyle(0.28, 2.2);
        chart->setSeriesNames(QStringLiteral("Net Worth"), QString());
        std::vector<TimeSeriesChartView::Point> points;
        // The third field of a point stays unset, as net worth is the only value plotted here.
        for (const auto& row : rows)
            points.push_back({row.date, ledra::DoubleMoney::units(row.netWorth), std::nullopt});
        chart->setPoints(std::move(points), seriesColour(ChartSeriesRole::balance, *view));
        chart->setMinimumHeight(240);
        stack->addWidget(chartCard(chart, view));
    }
    std::vector<Row> table;
    for (const auto& row : rows)
        table.push_back(reporttexts::netWorthRow(row));
    stack->addWidget(tableCard(table,
                               {{120, Qt::AlignLeft, kCallout},
                                {0, Qt::AlignLeft, kCallout},
                                {150, Qt::AlignRight, kCallout},
                                {120, Qt::AlignRight, kCallout, QFont::DemiBold}},
                               view));
    return view;
}

} // namespace reportviews

using namespace reportviews;

namespace {

QString rateText(double rate) { return QLocale().toString(rate, 'g', 6); }

} // namespace

// The order matters: both rate groups and the total label must exist before showEstimates runs,
// since it writes to all three labels without checking them. The model is used for as long as the
// view lives, so it has to outlive it.
TaxSummaryReportView::TaxSummaryReportView(const ledra::TaxReportSummary& summary, ReportsCenterViewModel& model,
                                           QWidget* parent)
    : QWidget(parent), m_summary(summary), m_model(model) {
    setObjectName(QStringLiteral("taxSummaryView"));
    const std::vector<reporttexts::Tile> tiles = reporttexts::taxSummaryTiles(summary);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    stack->addWidget(tileGrid(tiles, 4, this));

    // The two rates and the total, side by side where the report is wide enough, each group on a
    // row of its own where it is not.
    auto* line = new QWidget;
    auto* row = new FlowLayout(line, 20, 8);
    // Builds one rate with its field and estimate, and stores both through the reference
    // parameters into the members named in the call. Capturing by reference is fine because the
    // lambda is used only inside this constructor.
    const auto group = [&](const QString& label, const QString& placeholder, double rate, const QString& name,
                           QLineEdit*& field, QLabel*& estimate, bool shortTerm) {
        auto* holder = new QWidget(line);
        auto* box = new QHBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(6);
        box->addWidget(text(label, QStringLiteral("rateLabel"), line, SemanticColor::secondary, kCaption));
        field = new QLineEdit(rateText(rate), line);
        field->setObjectName(name);
        field->setPlaceholderText(placeholder);
        markUnreadableNumbers(field, NumberField::number);
        field->setFixedWidth(55);
        // Capturing field by value copies the pointer itself, not the reference parameter, so it
        // is still good after the constructor returns. editingFinished comes with Enter or loss of
        // focus, so a half-typed number is not committed at each key.
        connect(field, &QLineEdit::editingFinished, this, [this, field, shortTerm] { commitRate(field, shortTerm); });
        box->addWidget(field);
        estimate = text({}, name + QStringLiteral("Estimate"), line, SemanticColor::primary, kCallout, QFont::DemiBold);
        box->addWidget(estimate);
        row->addWidget(holder);
    };
    group(QStringLiteral("Short-Term Bracket:"), QStringLiteral("24"), model.shortTermTaxRate(),
          QStringLiteral("shortTermRateField"), m_shortTermRate, m_shortTermEstimate, true);
    group(QStringLiteral("Long-Term Rate:"), QStringLiteral("15"), model.longTermTaxRate(),
          QStringLiteral("longTermRateField"), m_longTermRate, m_longTermEstimate, false);
    m_totalEstimate =
        text({}, QStringLiteral("capitalGainsTaxEstimate"), line, SemanticColor::orange, 1.05, QFont::DemiBold);
    row->addWidget(m_totalEstimate);
    QFrame* estimator =
        chartCard(line, this, QStringLiteral("Schedule D Capital Gains Tax Estimator (Editable Rates)"));
    stack->addWidget(estimator);
    // The labels were created empty and no signal has been sent yet, so the first texts are set by
    // hand; later ones follow ratesChanged.
    showEstimates();
    connect(&m_model, &ReportsCenterViewModel::ratesChanged, this, &TaxSummaryReportView::showEstimates);

    // A group without entries leaves out its heading along with its table.
    const auto lines = [&](const QString& heading, const std::vector<ledra::TaxLineSummaryRow>& entries) {
        if (entries.empty())
            return;
        stack->addWidget(headline(heading, this));
        std::vector<reporttexts::Row> table;
        for (const auto& entry : entries)
            table.push_back(reporttexts::taxLineRow(entry));
        stack->addWidget(tableCard(table, kTaxLineColumns, this));
    };
    lines(QStringLiteral("Tax-Related Income by Form / Line"), summary.incomeLines);
    lines(QStringLiteral("Tax-Related Deductions by Form / Line"), summary.deductionLines);
}

// Runs when editing of either field ends; shortTerm says which of the two rates the field stands
// for. A readable number goes to the model and the field keeps the text as typed.
void TaxSummaryReportView::commitRate(QLineEdit* field, bool shortTerm) {
    const std::optional<double> typed = readDecimalNumber(field->text());
    const double current = shortTerm ? m_model.shortTermTaxRate() : m_model.longTermTaxRate();
    // Text that is no finite number leaves the rate as it was.
    if (!typed) {
        // Puts the rate still in force back into the field, so what is shown matches what the
        // estimates use. setText does not send editingFinished, so this does not call the method
        // again.
        field->setText(rateText(current));
        return;
    }
    // The labels are not touched here. They change when the model sends ratesChanged, which also
    // covers a rate set from somewhere else.
    if (shortTerm)
        m_model.setShortTermTaxRate(*typed);
    else
        m_model.setLongTermTaxRate(*typed);
}

// Works out all three texts afresh from the summary and the model's current rates. The rate fields
// are left alone, so a refresh does not overwrite what is being typed.
void TaxSummaryReportView::showEstimates() {
    const reporttexts::EstimatorTexts texts =
        reporttexts::estimatorTexts(m_summary, m_model.shortTermTaxRate(), m_model.longTermTaxRate());
    // The percent sign belongs to the number in the field just before this label: with "24" typed
    // there, the row reads "24% → Est." and then the amount.
    m_shortTermEstimate->setText(QStringLiteral("% \u2192 Est. ") + texts.shortTerm);
    m_longTermEstimate->setText(QStringLiteral("% \u2192 Est. ") + texts.longTerm);
    m_totalEstimate->setText(QStringLiteral("Est. Cap Gains Tax: ") + texts.total);
}

} // namespace quillfen
