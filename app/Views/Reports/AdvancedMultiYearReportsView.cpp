/*
 * Turns finished report summaries into Qt widget trees for the income-to-tax trend, category
 * inflation, the reimbursable audit and the tax preparation packet. The first three return an
 * empty-state widget early when their rows are missing; the packet always gives a page. Each page
 * is a root widget under the caller's parent, with tiles, charts and tables stacked on it from top
 * to bottom. Wording and cell texts come from multiyeartexts, while order, colours and column
 * widths are settled here. Chart labels and series are filled in the same loop, so one position
 * means the same row in all of them.
 */
#include "Views/Reports/AdvancedMultiYearReportsView.h"

#include "Models/Values/DoubleMoney.h"
#include "Models/Values/LocaleFormat.h"
#include "ViewModels/Reports/MultiYearReportTexts.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Common/ColumnGrid.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/SideBySide.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Reports/ReportCharts.h"
#include "Views/Reports/ReportWidgets.h"

#include <QChartView>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen::reportviews {

namespace {

using reporttexts::Row;
namespace texts = multiyeartexts;

// Works on its own copy of the colour, so the caller's stays opaque. Alpha runs from 0 (clear) to
// 1 (solid): 0.55 lets a little under half of the background through. The cast matches the float
// that setAlphaF takes.
QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// The charts plot doubles, so money is converted only on its way into a series. Table cells and
// tiles are made from the summary itself and do not pass through this conversion.
double units(ledra::MoneyAmount amount) { return ledra::DoubleMoney::units(amount); }

// QString::number ignores the locale, which keeps a year free of digit grouping: 2026 stays "2026"
// and does not become "2,026" on an axis.
QString yearText(std::int64_t year) { return QString::number(year); }

} // namespace

// Reads the summary once, filling the axis labels, four chart series and the table rows together.
// The years run in the summary's own order, in the charts from left to right and in the table from
// top to bottom, so a change of that order upstream turns both around.
QWidget* makeIncomeToTaxTrendView(const ledra::IncomeToTaxReportSummary& summary, std::function<void()> onOpenTaxHub,
                                  QWidget* parent) {
    // The callback is needed only by the empty state's button, so it can be moved there: this
    // branch returns at once, and the full page below does not use it.
    if (summary.rows.empty())
        return emptyState(QStringLiteral("No Tax Years Recorded Yet"), QStringLiteral("percent"), parent,
                          QStringLiteral("Import W-2s, 1099s, or Form 1040 returns in the Tax Hub to chart your "
                                         "multi-year Income-to-Tax Ratio and effective tax rates."),
                          QStringLiteral("Open Tax Hub"), std::move(onOpenTaxHub));
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("incomeToTaxTrendView"));
    QVBoxLayout* stack = vstack(view, 18);
    stack->addWidget(tileRow(texts::incomeToTaxTiles(summary), view));

    QStringList years;
    ChartSeries income{QStringLiteral("Gross Income"), seriesColour(ChartSeriesRole::income, *view), {}};
    ChartSeries taxes{QStringLiteral("Combined Taxes"), seriesColour(ChartSeriesRole::tax, *view), {}};
    ChartSeries ratio{QStringLiteral("Total Tax Ratio"), colorOf(SemanticColor::orange, *view), {}, 2.2};
    ChartSeries federal{QStringLiteral("Federal Effective"), colorOf(SemanticColor::blue, *view), {}, 2, true, true};
    std::vector<Row> table;
    // Every series must gain exactly one value per row, or its bars and points would slide under
    // the wrong year: the third row's figures all sit at index 2, as its label does. Money goes
    // through units(), while the two percentages are already plain doubles and go in unchanged.
    for (const auto& row : summary.rows) {
        years << yearText(row.taxYear);
        income.values.push_back(units(row.grossIncome));
        taxes.values.push_back(units(row.totalCombinedTax));
        ratio.values.push_back(row.incomeToTaxRatioPct);
        federal.values.push_back(row.federalEffectiveRatePct);
        table.push_back(texts::incomeToTaxRow(row));
    }
    // Side by side, or one above the other where the report is too narrow for both.
    auto* charts = new ColumnGrid(2, 16, 16, view);
    // Money and percentages get a chart each, because on a common axis a ratio of 22 would lie
    // flat beside an income of 90000. Both charts are made without a parent and must be handed on
    // to chartCard, since nothing else here takes hold of them.
    QChartView* bars = groupedBarChart(years, {income, taxes}, 210, nullptr);
    bars->setObjectName(QStringLiteral("incomeTaxBarChart"));
    charts->addCell(chartCard(bars, charts, QStringLiteral("Gross Income vs. Combined Taxes by Year")), Qt::AlignTop);
    QChartView* lines = lineChart(years, {ratio, federal}, 210, nullptr);
    lines->setObjectName(QStringLiteral("rateLineChart"));
    charts->addCell(chartCard(lines, charts, QStringLiteral("Effective Tax Rate Trajectory (%)")), Qt::AlignTop);
    stack->addWidget(charts);
    // Nine column settings, nine headings and the cells of incomeToTaxRow have to agree in number
    // and order; a column added to one needs adding to the others. The eight fixed widths come to
    // 606, and Gross Income is the one column left flexible.
    stack->addWidget(
        headed(QStringLiteral("Year-by-Year Income & Tax Breakdown"),
               tableCard(table,
                         {{50, Qt::AlignLeft, kCallout, QFont::DemiBold},
                          {Column::kFlexible, Qt::AlignRight, kCallout},
                          {96, Qt::AlignRight, kCallout},
                          {84, Qt::AlignRight, kCallout},
                          {82, Qt::AlignRight, kCallout},
                          {92, Qt::AlignRight, kCallout},
                          {66, Qt::AlignRight, kCallout},
                          {74, Qt::AlignRight, kCallout, QFont::DemiBold},
                          {62, Qt::AlignRight, kCaption}},
                         nullptr,
                         {QStringLiteral("Year"), QStringLiteral("Gross Income"), QStringLiteral("Federal"),
                          QStringLiteral("State"), QStringLiteral("FICA"), QStringLiteral("Retirement"),
                          QStringLiteral("Fed Eff."), QStringLiteral("Total Ratio"), QStringLiteral("Marginal")}),
               view));
    return view;
}

// One InflationLayout is worked out up front and then steers the tiles, the chart, the column
// list, the header and the table rows. They must all be given that same layout, or the headings
// and cells would speak of different years.
QWidget* makeCategoryInflationView(const ledra::CategoryInflationSummary& summary, const ledra::LocalDate& today,
                                   QWidget* parent) {
    // Tested before the layout is computed, so inflationLayout is asked only about a summary that
    // has at least one year and one category. Either list being empty is enough to show the empty
    // state.
    if (summary.years.empty() || summary.rows.empty())
        return emptyState(QStringLiteral("No Multi-Year Spending History Yet"),
                          QStringLiteral("arrow.up.right.square.fill"), parent,
                          QStringLiteral("Import or categorize transactions across multiple years to track category "
                                         "spending inflation year over year."));
    const texts::InflationLayout layout = texts::inflationLayout(summary, today);
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("categoryInflationView"));
    QVBoxLayout* stack = vstack(view, 18);
    stack->addWidget(tileRow(texts::inflationTiles(summary, layout), view));
    // A year still in progress is compared over the days it has had: the line says which.
    if (const std::optional<QString> span = texts::inflationSpanLine(summary, ledra::LocaleFormat::userLocaleName())) {
        // The line exists only when there is a span to explain; otherwise nothing is added and the
        // stack leaves no gap for it. It wraps because its length varies with the dates it names.
        QLabel* line = text(*span, QStringLiteral("inflationSpanLine"), view, SemanticColor::secondary, kCaption);
        line->setWordWrap(true);
        stack->addWidget(line);
    }
    // With a single year there is nothing to compare, so the chart is left out here and the two
    // comparison columns are left out further down. The two checks must stay alike, and
    // previousYear may be dereferenced only inside them.
    if (layout.previousYear) {
        QStringList categories;
        // The bars are the spans compared, and their legend says which.
        ChartSeries previous{texts::inflationYearTitle(layout, *layout.previousYear),
                             withAlpha(colorOf(SemanticColor::secondary, *view), 0.55),
                             {}};
        ChartSeries latest{texts::inflationYearTitle(layout, layout.latestYear), colorOf(SemanticColor::accent, *view),
                           {}};
        // The bound comes from the layout but indexes summary.rows, so it may not exceed the
        // number of rows; both come from the same summary. With 12 categories and a chartRowCount
        // of 8, indexes 0 to 7 are charted and the other four appear in the table alone.
        for (std::size_t index = 0; index < layout.chartRowCount; ++index) {
            categories << summary.rows[index].categoryName;
            previous.values.push_back(units(summary.rows[index].previousYearAmount));
            latest.values.push_back(units(summary.rows[index].latestYearAmount));
        }
        QChartView* chart = groupedBarChart(categories, {previous, latest}, 230, nullptr);
        chart->setObjectName(QStringLiteral("inflationBarChart"));
        stack->addWidget(chartCard(chart, view, texts::inflationChartHeading(layout)));
    }
    // The column list is built to fit the data: the category name, one column per matrix year,
    // then two more when a previous year exists. Three matrix years with a comparison give 1 + 3 +
    // 2 = 6 columns. The header and inflationRow follow the same layout and have to yield that
    // many cells.
    std::vector<Column> columns{{Column::kName, Qt::AlignLeft, kCallout, QFont::Medium}};
    for (std::size_t index = 0; index < layout.matrixYears.size(); ++index)
        columns.push_back({96, Qt::AlignRight, kCallout});
    if (layout.previousYear) {
        columns.push_back({92, Qt::AlignRight, kCallout});
        columns.push_back({70, Qt::AlignRight, kCallout, QFont::DemiBold});
    }
    std::vector<Row> table;
    // The matrix takes every category, including those beyond the charted ones.
    for (const auto& row : summary.rows)
        table.push_back(texts::inflationRow(row, layout));
    stack->addWidget(headed(QStringLiteral("Category Spending Matrix & YoY Inflation"),
                            tableCard(table, columns, nullptr, texts::inflationHeader(layout)), view));
    return view;
}

// The callback has two possible homes: the empty state's button, or the Manage button above the
// chart on the full page. Only one of the two is ever built in a call, which is why the first may
// move it and the second copies it.
QWidget* makeReimbursableAuditView(const ledra::ReimbursableAuditSummary& audit,
                                   std::function<void()> onOpenExpenseReports, QWidget* parent) {
    // The yearly rows alone decide whether there is a page. The list of open items is not looked
    // at until its own section near the end.
    if (audit.yearlyRows.empty())
        return emptyState(QStringLiteral("No Reimbursable Work Expenses Yet"), QStringLiteral("briefcase.fill"), parent,
                          QStringLiteral("Tag work purchases (or individual split lines) as Reimbursable in your "
                                         "register to audit annual totals and catch forgotten reimbursements."),
                          QStringLiteral("Open Expense Reports"), std::move(onOpenExpenseReports));
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("reimbursableAuditView"));
    QVBoxLayout* stack = vstack(view, 18);
    stack->addWidget(tileRow(texts::reimbursableTiles(audit), view));

    // Oldest year on the left: the summary lists the newest first.
    QStringList years;
    ChartSeries reimbursed{QStringLiteral("Reimbursed"), withAlpha(colorOf(SemanticColor::green, *view), 0.85), {}};
    ChartSeries pending{QStringLiteral("Submitted Pending"), withAlpha(colorOf(SemanticColor::blue, *view), 0.85), {}};
    ChartSeries unassigned{
        QStringLiteral("Unassigned / Draft"), withAlpha(colorOf(SemanticColor::orange, *view), 0.9), {}};
    // Walking backwards turns the order for the chart only: rows for 2026, 2025 and 2024 give the
    // labels 2024, 2025 and 2026. The table further down walks forwards and so keeps the newest
    // year on top.
    for (auto row = audit.yearlyRows.rbegin(); row != audit.yearlyRows.rend(); ++row) {
        years << yearText(row->year);
        reimbursed.values.push_back(units(row->reimbursedAmount));
        pending.values.push_back(units(row->submittedPendingAmount));
        unassigned.values.push_back(units(row->unassignedOrDraftAmount));
    }
    auto* chartBlock = new QWidget;
    QVBoxLayout* chartStack = vstack(chartBlock, 8);
    auto* manage = new QPushButton(QStringLiteral("Manage Expense Reports"));
    manage->setObjectName(QStringLiteral("manageExpenseReportsButton"));
    // The lambda holds its own copy of the callback, because the parameter is gone by the time
    // anyone clicks. Calling an empty std::function throws, hence the check. With chartBlock as
    // the context object, the connection ends when the block is destroyed.
    QObject::connect(manage, &QPushButton::clicked, chartBlock, [onOpenExpenseReports] {
        if (onOpenExpenseReports)
            onOpenExpenseReports();
    });
    // The button under the heading where the chart is too narrow for both on one line.
    chartStack->addWidget(new SideBySide(headline(QStringLiteral("Annual Reimbursable Expenses by Status"), nullptr),
                                         manage, {.spacing = 12, .besideAlignment = Qt::AlignVCenter}, chartBlock));
    // The chart has to be complete before the legend is made, since makeWrappingLegend works from
    // the QChart with its series already in it.
    QChartView* chart = groupedBarChart(years, {reimbursed, pending, unassigned}, 200, chartBlock);
    chart->setObjectName(QStringLiteral("reimbursableBarChart"));
    chartStack->addWidget(chart);
    // Three statuses do not fit one row under a narrow chart: their names wrap onto more rows.
    chartStack->addWidget(makeWrappingLegend(chart->chart(), chartBlock));
    stack->addWidget(chartCard(chartBlock, view));

    std::vector<Row> table;
    // Each year's row becomes seven cells, to match the seven column settings and seven headings
    // below. A change to reimbursableYearRow has to be carried into both lists.
    for (const auto& row : audit.yearlyRows)
        table.push_back(texts::reimbursableYearRow(row));
    stack->addWidget(
        headed(QStringLiteral("Year-by-Year Reimbursable Audit"),
               tableCard(table,
                         {{54, Qt::AlignLeft, kCallout, QFont::DemiBold},
                          {50, Qt::AlignRight, kCallout},
                          {Column::kFlexible, Qt::AlignRight, kCallout, QFont::DemiBold},
                          {110, Qt::AlignRight, kCallout},
                          {105, Qt::AlignRight, kCallout},
                          {120, Qt::AlignRight, kCallout, QFont::Medium},
                          {82, Qt::AlignRight, kCaption}},
                         nullptr,
                         {QStringLiteral("Year"), QStringLiteral("Items"), QStringLiteral("Total Reimbursable"),
                          QStringLiteral("Reimbursed"), QStringLiteral("Pending Pay"),
                          QStringLiteral("Unassigned / Draft"), QStringLiteral("Missing Rec.")}),
               view));

    if (!audit.unreimbursedItems.empty()) {
        // The section, heading included, appears only when something is still open. The lists of
        // labels kept beside the rows do not own anything: the labels belong to their row widgets
        // and are collected only so that their widths can be matched afterwards.
        std::vector<QWidget*> rows;
        // The dates, statuses and amounts line up from row to row; the payee and its detail give way.
        std::vector<QWidget*> dates;
        std::vector<QWidget*> statuses;
        std::vector<QWidget*> amounts;
        for (const auto& item : audit.unreimbursedItems) {
            const texts::OpenItemTexts shown = texts::openItemTexts(item);
            auto* row = new QWidget;
            QHBoxLayout* layout = paddedRow(row, 10);
            QLabel* date = text(shown.date, QStringLiteral("openItemDate"), row, SemanticColor::secondary, kCaption);
            dates.push_back(date);
            layout->addWidget(date);
            // These nested layouts start without a parent and are taken over by addLayout, which
            // every path must reach. The labels in them are given the row as their parent from the
            // start.
            auto* middle = new QVBoxLayout;
            middle->setSpacing(2);
            auto* first = new QHBoxLayout;
            first->setSpacing(6);
            first->addWidget(nameText(shown.payee, QStringLiteral("openItemPayee"), row, SemanticColor::primary,
                                      kCallout, QFont::Medium));
            if (shown.badge)
                first->addWidget(makeBadge(*shown.badge, SemanticColor::orange, QStringLiteral("forgottenBadge"), row));
            // The stretch takes up the spare width after the name, so the badge stays next to the
            // payee and does not drift to the right.
            first->addStretch(1);
            middle->addLayout(first);
            middle->addWidget(
                nameText(shown.detail, QStringLiteral("openItemDetail"), row, SemanticColor::secondary, kCaption2));
            // The middle block is the only part with a stretch factor, so it takes the width the
            // date, status and amount leave over. That holds the last two against the right edge.
            layout->addLayout(middle, 1);
            QLabel* status =
                text(shown.status, QStringLiteral("openItemStatus"), row, SemanticColor::secondary, kCaption);
            // Once the widths are matched, a short status sits in a label wider than its text;
            // right alignment keeps its end in line with the longer ones. The amount below is
            // aligned for the same reason.
            status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            statuses.push_back(status);
            layout->addWidget(status);
            QLabel* amount =
                text(shown.amount, QStringLiteral("openItemAmount"), row, shown.amountTint, kCallout, QFont::DemiBold);
            amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            amounts.push_back(amount);
            layout->addWidget(amount);
            rows.push_back(row);
        }
        // This has to wait until the loop is done: the width a column needs is known only when its
        // last label exists.
        for (const std::vector<QWidget*>* column : {&dates, &statuses, &amounts})
            lineUpWidths(*column);
        stack->addWidget(
            headed(QStringLiteral("Open & Potentially Forgotten Reimbursements"), rowsCard(rows, nullptr), view));
    }
    return view;
}

// There is no empty state here. The header, the tiles, the forms section and the ledger section
// are built for any packet, with a note in place of missing forms; the property section alone is
// dropped when it has no records.
QWidget* makeTaxPrepPacketView(const ledra::TaxPrepPacketSummary& packet, std::function<void()> onExportPDF,
                               std::function<void()> onOpenTaxHub, QWidget* parent,
                               const std::optional<QString>& ledgerLimit) {
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("taxPrepPacketView"));
    QVBoxLayout* stack = vstack(view, 18);

    // The header card, tinted with the accent colour.
    auto* header = new QFrame(view);
    header->setObjectName(QStringLiteral("packetHeaderCard"));
    const QColor accent = colorOf(SemanticColor::accent, *view);
    // QString::arg replaces every occurrence of the lowest marker, so three calls fill both
    // colours: an accent of 0, 120, 215 gives rgba(0, 120, 215, 0.08) for the background and the
    // same colour at 0.25 for the border. The selector names the object because QLabel is a QFrame
    // too, and a bare QFrame rule would draw a box around each label inside the card.
    header->setStyleSheet(QStringLiteral("QFrame#packetHeaderCard { background: rgba(%1, %2, %3, 0.08); "
                                         "border: 1px solid rgba(%1, %2, %3, 0.25); border-radius: 12px; }")
                              .arg(accent.red())
                              .arg(accent.green())
                              .arg(accent.blue()));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 14, 14, 14);
    // The buttons stand beside the titles, or under them where the report is narrow.
    auto* titleBlock = new QWidget(header);
    auto* titles = new QVBoxLayout(titleBlock);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(3);
    titles->addWidget(headline(texts::packetTitle(packet.taxYear), header));
    QLabel* description = text(QStringLiteral("Consolidates your Tax Hub forms (W-2/1099/1098/1040), Property Tax & "
                                              "Escrow records, Tax-Related Ledger categories, and Schedule D gains "
                                              "into one printable CPA packet."),
                               QStringLiteral("packetDescription"), header, SemanticColor::secondary, kCaption);
    description->setWordWrap(true);
    titles->addWidget(description);
    if (ledgerLimit)
        titles->addWidget(text(*ledgerLimit, QStringLiteral("packetLedgerLimit"), header, SemanticColor::orange,
                               kCaption, QFont::DemiBold));
    // Both orange lines are optional and stand directly under the description. This one comes from
    // the packet itself, whereas the limit above it is passed in by the caller.
    if (const std::optional<QString> borrowed = texts::packetBorrowedTablesLine(packet)) {
        QLabel* line = text(*borrowed, QStringLiteral("packetBorrowedTables"), header, SemanticColor::orange, kCaption,
                            QFont::DemiBold);
        line->setWordWrap(true);
        titles->addWidget(line);
    }
    auto* buttonBlock = new QWidget(header);
    auto* buttons = new QHBoxLayout(buttonBlock);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    auto* openHub = new QPushButton(QStringLiteral("Open Tax Hub"), header);
    openHub->setObjectName(QStringLiteral("openTaxHubButton"));
    // Both header buttons follow one pattern: a copied callback, a check that it is set, and the
    // header as context object. A caller may therefore pass an empty function, and the button then
    // does nothing when clicked.
    QObject::connect(openHub, &QPushButton::clicked, header, [onOpenTaxHub] {
        if (onOpenTaxHub)
            onOpenTaxHub();
    });
    buttons->addWidget(openHub);
    auto* exportPDF = new QPushButton(QStringLiteral("Export Printable PDF\u2026"), header);
    exportPDF->setObjectName(QStringLiteral("exportPDFButton"));
    exportPDF->setDefault(true);
    QObject::connect(exportPDF, &QPushButton::clicked, header, [onExportPDF] {
        if (onExportPDF)
            onExportPDF();
    });
    buttons->addWidget(exportPDF);
    headerRow->addWidget(new SideBySide(titleBlock, buttonBlock, {.spacing = 12}, header));
    stack->addWidget(header);

    stack->addWidget(tileRow(texts::packetTiles(packet), view));

    // 1. The forms the tax hub holds for the year.
    const std::vector<ledra::TaxFormRecord> forms =
        packet.taxHubSummary ? packet.taxHubSummary->forms : std::vector<ledra::TaxFormRecord>{};
    // A packet without a tax hub summary and one whose summary holds no forms both end up with an
    // empty list, and so with the same note.
    if (forms.empty()) {
        QFrame* note = makeCard(QStringLiteral("noFormsNote"), 10, nullptr);
        auto* noteLayout = new QVBoxLayout(note);
        noteLayout->setContentsMargins(12, 12, 12, 12);
        noteLayout->addWidget(text(texts::packetNoFormsNote(packet.taxYear), QStringLiteral("noFormsText"), note,
                                   SemanticColor::secondary, kCaption));
        stack->addWidget(headed(texts::packetFormsHeading(packet), note, view));
    } else {
        std::vector<QWidget*> rows;
        for (const ledra::TaxFormRecord& form : forms) {
            const texts::FormRowTexts shown = texts::formRowTexts(form);
            auto* row = new QWidget;
            QHBoxLayout* layout = paddedRow(row, 10);
            auto* badgeFrame = new QWidget(row);
            // The frame has a fixed width while the badge inside keeps its own, so the issuer
            // names start at the same place whether the badge is short or long. The stretch after
            // the badge stops it from filling the frame.
            badgeFrame->setFixedWidth(76);
            auto* badgeLayout = new QHBoxLayout(badgeFrame);
            badgeLayout->setContentsMargins(0, 0, 0, 0);
            badgeLayout->addWidget(
                makeBadge(shown.badge, SemanticColor::accent, QStringLiteral("formBadge"), badgeFrame));
            badgeLayout->addStretch(1);
            layout->addWidget(badgeFrame);
            auto* names = new QVBoxLayout;
            names->setSpacing(1);
            names->addWidget(nameText(shown.issuer, QStringLiteral("formIssuer"), row, SemanticColor::primary, kCallout,
                                      QFont::Medium));
            if (shown.sourceFileName)
                names->addWidget(nameText(*shown.sourceFileName, QStringLiteral("formSourceFile"), row,
                                          SemanticColor::secondary, kCaption2));
            layout->addLayout(names, 1);
            // A figure that is really a remark is drawn small and muted, and the withheld amount
            // is then left out even if the texts contain one. Otherwise the figure is set in bold
            // with the withheld amount after it, when there is one.
            if (shown.figureIsCaption) {
                layout->addWidget(
                    text(shown.figure, QStringLiteral("formFigure"), row, SemanticColor::secondary, kCaption));
            } else {
                layout->addWidget(text(shown.figure, QStringLiteral("formFigure"), row, SemanticColor::primary,
                                       kCallout, QFont::DemiBold));
                if (shown.withheld)
                    layout->addWidget(
                        text(*shown.withheld, QStringLiteral("formWithheld"), row, SemanticColor::secondary, kCaption));
            }
            rows.push_back(row);
        }
        stack->addWidget(headed(texts::packetFormsHeading(packet), rowsCard(rows, nullptr), view));
    }

    // 2. Property taxes, insurance and housing costs.
    if (!packet.propertyCostRecords.empty()) {
        // The section numbers are fixed text, so this block can be left out without the ledger
        // section below changing its number.
        std::vector<QWidget*> rows;
        for (const ledra::PropertyCostRecord& record : packet.propertyCostRecords) {
            const texts::PropertyRowTexts shown = texts::propertyRowTexts(record);
            auto* row = new QWidget;
            QHBoxLayout* layout = paddedRow(row, 6);
            auto* icon = new QLabel(row);
            icon->setPixmap(symbolIcon(shown.symbol, *row->style()).pixmap(14, 14));
            layout->addWidget(icon);
            layout->addWidget(text(shown.label, QStringLiteral("propertyLabel"), row, SemanticColor::primary, kCallout,
                                   QFont::Medium));
            if (shown.provider)
                layout->addWidget(nameText(*shown.provider, QStringLiteral("propertyProvider"), row,
                                           SemanticColor::secondary, kCaption));
            // All the spare width goes between the names and the figures, which pushes the payment
            // and the amount to the right edge.
            layout->addStretch(1);
            layout->addWidget(
                text(shown.payment, QStringLiteral("propertyPayment"), row, SemanticColor::secondary, kCaption2));
            QLabel* amount = text(shown.amount, QStringLiteral("propertyAmount"), row, SemanticColor::primary, kCallout,
                                  QFont::DemiBold);
            // A fixed width is used here where the open items measure theirs: with each amount 110
            // wide and right-aligned, the amounts end on one line and so do the payment captions
            // before them.
            amount->setFixedWidth(110);
            amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(amount);
            rows.push_back(row);
        }
        stack->addWidget(
            headed(QStringLiteral("2. Property Taxes, Insurance & Housing Records"), rowsCard(rows, nullptr), view));
    }

    // 3. Realised gains, the ledger's deduction lines and the reimbursable memo.
    std::vector<QWidget*> rows;
    // The lines are drawn in the order the texts give them. A memo line is muted and not bold,
    // which sets it apart from the lines that carry the section's own figures.
    for (const texts::LedgerLine& line : texts::packetLedgerLines(packet)) {
        auto* row = new QWidget;
        QHBoxLayout* layout = paddedRow(row, 6);
        // A line's label may carry a figure of its own (the memo's unreimbursed total): it wraps
        // where the report is narrow, never shortened.
        QLabel* label = text(line.label, QStringLiteral("ledgerLineLabel"), row,
                             line.isMemo ? SemanticColor::secondary : SemanticColor::primary);
        label->setWordWrap(true);
        // The stretch factor gives the label the whole width beside the value, so it wraps only
        // when that is used up.
        layout->addWidget(label, 1);
        layout->addWidget(text(line.value, QStringLiteral("ledgerLineValue"), row,
                               line.isMemo ? SemanticColor::secondary : SemanticColor::primary, kCallout,
                               line.isMemo ? -1 : static_cast<int>(QFont::DemiBold)));
        rows.push_back(row);
    }
    stack->addWidget(headed(QStringLiteral("3. Schedule D Capital Gains & Ledger Tax-Related Activity"),
                            rowsCard(rows, nullptr), view));
    return view;
}

} // namespace quillfen::reportviews
