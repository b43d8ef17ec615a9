/*
 * Checks the functions that turn finished report summaries into display texts: tiles, table rows,
 * headings and captions, with their tints. The tests fill summary structs by hand, so no vault or
 * view model is involved. For the inflation report the order matters: inflationLayout first works
 * out years, headings and cost driver from a summary and a date, and the header, tile and row
 * functions then read that layout. Whenever a summary changes in a way the layout depends on, the
 * layout has to be built again.
 */
#include "ViewModels/Reports/MultiYearReportTexts.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::multiyeartexts;
using ledra::MoneyAmount;

namespace {

MoneyAmount usd(std::int64_t dollars) { return MoneyAmount::dollars(dollars); }

TEST(MultiYearReportTextsTest, IncomeToTaxTilesSignTheRatioShiftAndRoundTheRates) {
    ledra::IncomeToTaxReportSummary summary;
    summary.totalGrossIncome = usd(250000);
    summary.averageIncomeToTaxRatioPct = 23.456;
    summary.averageFederalEffectiveRatePct = 11.04;
    // The shift is shown with one decimal and an explicit sign: 1.26 becomes +1.3, and zero counts
    // as positive. A missing shift must leave the subtitle out altogether, not print a zero.
    for (const auto& [shift, subtitle] : std::vector<std::pair<std::optional<double>, std::optional<QString>>>{
             {1.26, QStringLiteral("Ratio shift: +1.3 pts")},
             {0.0, QStringLiteral("Ratio shift: +0.0 pts")},
             {-0.8, QStringLiteral("Ratio shift: -0.8 pts")},
             {std::nullopt, std::nullopt}}) {
        summary.ratioDeltaFirstToLatestPct = shift;
        const std::vector<Tile> tiles = incomeToTaxTiles(summary);
        ASSERT_EQ(tiles.size(), 4u);
        EXPECT_EQ(tiles[3].subtitle, subtitle);
    }
    // The summary still carries the missing shift from the last pass, which does not matter here
    // because only the first and third tiles are compared.
    const std::vector<Tile> tiles = incomeToTaxTiles(summary);
    EXPECT_EQ(tiles[0], (Tile{QStringLiteral("Cumulative Gross Income"), QStringLiteral("$250,000.00")}));
    // One decimal for both rates: 23.456 rounds up to 23.5 and 11.04 keeps its zero as 11.0.
    EXPECT_EQ(tiles[2], (Tile{QStringLiteral("Avg Income-to-Tax Ratio"), QStringLiteral("23.5%"), SemanticColor::orange,
                              QStringLiteral("Avg Fed Effective: 11.0%")}));

    // The fields are filled by position, so adding or reordering a field in the struct silently
    // shifts these values. The figures agree with each other: 12,000 + 4,000 + 7,650 = 23,650,
    // which is 23.65% of 100,000.
    ledra::IncomeToTaxYearRow year{2024,      usd(100000), usd(12000), usd(4000), usd(7650), usd(23650),
                                   usd(9000), 12.0,        23.65,      22.4,      3};
    Row row = incomeToTaxRow(year);
    ASSERT_EQ(row.size(), 9u);
    EXPECT_EQ(row[0].text, QStringLiteral("2024"));
    EXPECT_EQ(row[2], (Cell{QStringLiteral("$12,000.00"), SemanticColor::red}));
    // 23.65 has no exact double; the nearest one lies just below it, so one decimal gives 23.6 and
    // not 23.7.
    EXPECT_EQ(row[7], (Cell{QStringLiteral("23.6%"), SemanticColor::orange}));
    EXPECT_EQ(row[8], (Cell{QStringLiteral("22%"), SemanticColor::secondary}));
    // The marginal rate has no decimals. 22.4 giving 22 would also pass with truncation; 22.6
    // giving 23 shows that it is rounded.
    year.marginalRatePct = 22.6;
    EXPECT_EQ(incomeToTaxRow(year)[8].text, QStringLiteral("23%"));
}

// Builds a row from the fields that decide the cost driver; the yearly amounts and the dollar
// change stay at their defaults. It shares its name with multiyeartexts::inflationRow, which makes
// table cells, so the tests write out the namespace when they mean that one. The previous amount
// is in raw units, 10,000 to the dollar.
ledra::CategoryInflationRow inflationRow(const char* name, std::int64_t previousRaw, std::optional<double> change) {
    ledra::CategoryInflationRow row;
    row.categoryName = QString::fromUtf8(name);
    row.previousYearAmount = MoneyAmount::fromRaw(previousRaw);
    row.yoyPercentChange = change;
    return row;
}

TEST(MultiYearReportTextsTest, TheCostDriverNeedsARiseOnAtLeastAHundredDollarsAndTheFirstOfEqualRisesWins) {
    // The driver is an index into the case's own rows, or nothing when no row qualifies.
    struct Case {
        const char* name;
        std::vector<ledra::CategoryInflationRow> rows;
        std::optional<std::size_t> driver;
    };
    // In raw units 1000000 is $100.00 and 999900 is $99.99, so the first two cases sit on either
    // side of the limit. In the last case C has the steepest rise but too small a base, and A and
    // B tie at 12.5; the answer 0 fails if a later equal rise replaces an earlier one.
    const std::vector<Case> cases{
        {"exactly 100.00 qualifies", {inflationRow("Food", 1000000, 3.0)}, 0},
        {"99.99 does not, whatever the rise", {inflationRow("Toys", 999900, 80.0)}, std::nullopt},
        {"no change never qualifies", {inflationRow("Rent", 5000000, 0.0)}, std::nullopt},
        {"a fall never qualifies", {inflationRow("Rent", 5000000, -4.0)}, std::nullopt},
        {"none without a previous year", {inflationRow("New", 0, std::nullopt)}, std::nullopt},
        {"the greatest rise", {inflationRow("A", 2000000, 4.0), inflationRow("B", 2000000, 9.0)}, 1},
        {"of equal rises the first",
         {inflationRow("A", 2000000, 12.5), inflationRow("B", 3000000, 12.5), inflationRow("C", 999900, 90.0)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ledra::CategoryInflationSummary summary;
        summary.years = {2024, 2025};
        summary.rows = c.rows;
        summary.previousYear = 2024;
        summary.latestYear = 2025;
        const InflationLayout layout = inflationLayout(summary, ledra::LocalDate(2026, 3, 1));
        EXPECT_EQ(layout.costDriver, c.driver);
        // The driver tile is read as the last one, so this holds whatever number of tiles comes
        // before it. Summary and layout must belong together, because the layout's driver is an
        // index into the summary's rows.
        const Tile driverTile = inflationTiles(summary, layout).back();
        EXPECT_EQ(driverTile.tint, SemanticColor::red);
        if (c.driver) {
            EXPECT_EQ(driverTile.value, c.rows[*c.driver].categoryName);
            EXPECT_TRUE(driverTile.subtitle.has_value());
        } else {
            // Without a driver the tile stays in place with a dash, so the tiles do not shift.
            EXPECT_EQ(driverTile.value, QStringLiteral("\u2014"));
            EXPECT_EQ(driverTile.subtitle, std::nullopt);
        }
    }
    // Neither previousYear nor latestYear is set here, yet the driver is still found: it depends
    // on the rows' own amounts and changes.
    ledra::CategoryInflationSummary tie;
    tie.rows = {inflationRow("A", 2000000, 12.5)};
    tie.years = {2024, 2025};
    EXPECT_EQ(inflationTiles(tie, inflationLayout(tie, ledra::LocalDate(2026, 1, 1))).back().subtitle,
              QStringLiteral("+12.5% YoY"));
}

TEST(MultiYearReportTextsTest, TheMatrixTakesTheLastFourYearsAndTheChartTheFirstEightRows) {
    ledra::CategoryInflationSummary summary;
    summary.years = {2020, 2021, 2022, 2023, 2024, 2025};
    // Twelve rows exceed the chart's limit of eight, and six years exceed the matrix's limit of
    // four, so both cuts are exercised. The rows have no change, so none of them can become the
    // cost driver.
    for (int index = 0; index < 12; ++index)
        summary.rows.push_back(inflationRow("Row", 0, std::nullopt));
    summary.previousYear = 2024;
    summary.latestYear = 2025;
    summary.totalByYear = {{2024, usd(900)}, {2025, usd(1000)}};
    // Deliberately out of step with the totals, where 900 to 1,000 would be about +11.1%. The tile
    // must show the summary's own figure and not work one out.
    summary.overallYoYPercentChange = 0.0;
    InflationLayout layout = inflationLayout(summary, ledra::LocalDate(2026, 5, 1));
    EXPECT_EQ(layout.matrixYears, (std::vector<std::int64_t>{2022, 2023, 2024, 2025}));
    EXPECT_EQ(layout.chartRowCount, 8u);
    // The header is the name column, one column for each matrix year, then the two change columns,
    // which appear only when there is a previous year.
    EXPECT_EQ(inflationHeader(layout),
              (QStringList{QStringLiteral("Parent Category"), QStringLiteral("2022"), QStringLiteral("2023"),
                           QStringLiteral("2024"), QStringLiteral("2025"), QStringLiteral("YoY $"),
                           QStringLiteral("YoY %")}));
    EXPECT_EQ(inflationChartHeading(layout), QStringLiteral("Top Categories: 2024 vs. 2025"));
    std::vector<Tile> tiles = inflationTiles(summary, layout);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0], (Tile{QStringLiteral("2025 Total Spending"), QStringLiteral("$1,000.00")}));
    EXPECT_EQ(tiles[1],
              (Tile{QStringLiteral("2024 Total Spending"), QStringLiteral("$900.00"), SemanticColor::secondary}));
    EXPECT_EQ(tiles[2], (Tile{QStringLiteral("Overall YoY Change"), QStringLiteral("+0.0%"), SemanticColor::green}));

    // Without a previous year: three tiles, no change columns; without a latest year, today's.
    summary.previousYear.reset();
    summary.latestYear.reset();
    summary.overallYoYPercentChange.reset();
    summary.years = {2025};
    // The old layout still describes 2022 to 2025, so it has to be rebuilt before the tiles and
    // header are read again.
    layout = inflationLayout(summary, ledra::LocalDate(2026, 5, 1));
    EXPECT_EQ(layout.latestYear, 2026);
    tiles = inflationTiles(summary, layout);
    ASSERT_EQ(tiles.size(), 3u);
    // 2026 comes from the date passed in and has no entry in totalByYear; a missing total reads as
    // zero.
    EXPECT_EQ(tiles[0], (Tile{QStringLiteral("2026 Total Spending"), QStringLiteral("$0.00")}));
    // With the previous year's tile gone, the overall change moves from index 2 to index 1.
    EXPECT_EQ(tiles[1],
              (Tile{QStringLiteral("Overall YoY Change"), QStringLiteral("Need 2+ Years"), SemanticColor::green}));
    EXPECT_EQ(inflationHeader(layout), (QStringList{QStringLiteral("Parent Category"), QStringLiteral("2025")}));
    // 2025 is not the latest year now: its column is secondary.
    EXPECT_EQ(multiyeartexts::inflationRow(summary.rows[0], layout),
              (Row{{QStringLiteral("Row")}, {QStringLiteral("$0.00"), SemanticColor::secondary}}));
}

TEST(MultiYearReportTextsTest, YearOverYearCellsAreTintedByTheSizeOfTheChange) {
    ledra::CategoryInflationSummary summary;
    summary.years = {2024, 2025};
    summary.previousYear = 2024;
    summary.latestYear = 2025;
    // One layout serves all the cases, since the years stay the same and each row is passed in
    // separately.
    const InflationLayout layout = inflationLayout(summary, ledra::LocalDate(2026, 1, 1));
    // The two change cells are tinted by different rules. Dollars: a rise is orange, a fall green,
    // zero secondary. Percent: above 5.0 is red, above zero up to and including 5.0 orange, zero
    // or below green, and a missing change is a secondary dash.
    struct Case {
        std::optional<double> change;
        std::int64_t deltaDollars;
        Cell delta;
        Cell percent;
    };
    for (const Case& c :
         {Case{5.0,
               5,
               {QStringLiteral("+$5.00"), SemanticColor::orange},
               {QStringLiteral("+5.0%"), SemanticColor::orange}},
          Case{
              5.1, 6, {QStringLiteral("+$6.00"), SemanticColor::orange}, {QStringLiteral("+5.1%"), SemanticColor::red}},
          Case{0.0,
               0,
               {QStringLiteral("$0.00"), SemanticColor::secondary},
               {QStringLiteral("+0.0%"), SemanticColor::green}},
          Case{-3.0,
               -3,
               {QStringLiteral("-$3.00"), SemanticColor::green},
               {QStringLiteral("-3.0%"), SemanticColor::green}},
          Case{std::nullopt,
               7,
               {QStringLiteral("+$7.00"), SemanticColor::orange},
               {QStringLiteral("\u2014"), SemanticColor::secondary}}}) {
        ledra::CategoryInflationRow row = inflationRow("Food", 0, c.change);
        // Set apart from the percentage on purpose: the last case has a dollar change of 7 but no
        // percentage, so each cell has to follow its own field.
        row.yoyDelta = usd(c.deltaDollars);
        // Only 2025 has an amount. The 2024 cell therefore falls back to $0.00 in the secondary
        // tint, while the latest year's cell is primary.
        row.amountsByYear = {{2025, usd(40)}};
        const Row cells = multiyeartexts::inflationRow(row, layout);
        // Name, two years, dollar change and percent change.
        ASSERT_EQ(cells.size(), 5u);
        EXPECT_EQ(cells[1], (Cell{QStringLiteral("$0.00"), SemanticColor::secondary}));
        EXPECT_EQ(cells[2], (Cell{QStringLiteral("$40.00"), SemanticColor::primary}));
        EXPECT_EQ(cells[3], c.delta);
        EXPECT_EQ(cells[4], c.percent);
    }
}

// The line of a year in progress names the day it runs to and the previous year's same span, in
// the locale's own date forms; whole years have no line.
TEST(MultiYearReportTextsTest, AYearInProgressSaysWhichSpansItsChangesCompare) {
    ledra::CategoryInflationSummary summary;
    summary.years = {2026, 2027};
    summary.previousYear = 2026;
    summary.latestYear = 2027;
    // comparedThrough has not been set yet, which is what marks the years as whole.
    EXPECT_EQ(inflationSpanLine(summary, QStringLiteral("en_GB")), std::nullopt);
    struct Case {
        ledra::LocalDate through;
        const char* locale;
        // UTF-16 literals, because the expected lines contain thin spaces and en dashes that
        // Latin-1 cannot hold.
        const char16_t* line;
    };
    // ICU writes a span with an en dash between thin spaces, and a span within one month once.
    for (const Case& c : {Case{ledra::LocalDate(2027, 1, 1), "en_GB", u"2027 to 1 Jan against 1 Jan 2026"},
                          Case{ledra::LocalDate(2027, 1, 1), "en_US", u"2027 to Jan 1 against Jan 1, 2026"},
                          Case{ledra::LocalDate(2027, 6, 15), "en_GB",
                               u"2027 to 15 Jun against 1 Jan\u2009\u2013\u200915 Jun 2026"},
                          Case{ledra::LocalDate(2027, 6, 15), "en_US",
                               u"2027 to Jun 15 against Jan 1\u2009\u2013\u2009Jun 15, 2026"},
                          Case{ledra::LocalDate(2027, 1, 20), "en_GB", u"2027 to 20 Jan against 1\u201320 Jan 2026"},
                          Case{ledra::LocalDate(2027, 6, 15), "de_DE",
                               u"2027 to 15. Juni against 1. Jan.\u2009\u2013\u200915. Juni 2026"}}) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.through.isoString().toStdString());
        // Only the end day varies; the compared span runs from 1 January to the same day in 2026.
        // For 1 January both ends coincide, so a single date is written instead of a span.
        summary.comparedThrough = c.through;
        // A missing line becomes an empty string and fails as an ordinary mismatch, without
        // reading an empty optional. Comparing as UTF-8 std::string lets a failure print as text.
        EXPECT_EQ(inflationSpanLine(summary, QString::fromLatin1(c.locale)).value_or(QString()).toStdString(),
                  QString::fromUtf16(c.line).toStdString());
    }
}

// The headings of a year in progress and of the one it is compared with, and the reason the
// overall change is missing when the earlier span had no spending, in the locale's own days.
TEST(MultiYearReportTextsTest, AYearInProgressHeadsItsSpansAndSaysWhyNoChangeCanBeFigured) {
    ledra::CategoryInflationSummary summary;
    summary.years = {2025, 2026, 2027};
    summary.previousYear = 2026;
    summary.latestYear = 2027;
    // The expected texts are plain ASCII, so const char* with fromLatin1 is enough here.
    struct Case {
        ledra::LocalDate through;
        const char* locale;
        const char* latest;
        const char* previous;
        const char* noSpending;
    };
    for (const Case& c : {
             Case{ledra::LocalDate(2027, 1, 2), "en_US", "2027 to Jan 2", "2026 to Jan 2",
                  "No spending from Jan 1 to Jan 2, 2026 to compare with"},
             Case{ledra::LocalDate(2027, 1, 2), "en_GB", "2027 to 2 Jan", "2026 to 2 Jan",
                  "No spending from 1 Jan to 2 Jan 2026 to compare with"},
             // Both ends of the span in one form.
             Case{ledra::LocalDate(2027, 1, 2), "de_DE", "2027 to 2. Jan.", "2026 to 2. Jan.",
                  "No spending from 1. Jan. to 2. Jan. 2026 to compare with"},
             Case{ledra::LocalDate(2027, 1, 1), "en_US", "2027 to Jan 1", "2026 to Jan 1",
                  "No spending on Jan 1, 2026 to compare with"},
             // A leap day is compared with the last day of February of the year before.
             Case{ledra::LocalDate(2028, 2, 29), "en_US", "2028 to Feb 29", "2027 to Feb 28",
                  "No spending from Jan 1 to Feb 28, 2027 to compare with"},
         }) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.through.isoString().toStdString());
        // The years follow each case's date because the leap day case lies in 2028. With
        // 2028-02-29 the years become 2026, 2027 and 2028.
        summary.latestYear = c.through.year;
        summary.previousYear = c.through.year - 1;
        summary.years = {c.through.year - 2, c.through.year - 1, c.through.year};
        summary.comparedThrough = c.through;
        // A known total of zero for the earlier span, as opposed to no total, is what calls for
        // the explanation.
        summary.previousComparedTotal = MoneyAmount::zero();
        // The locale is given to the layout alone. The header and tile functions take none, so
        // their localised dates have to come from here.
        InflationLayout layout = inflationLayout(summary, c.through, QString::fromLatin1(c.locale));
        // Only the two compared years are cut to a span; the year before them is labelled as a
        // full year, so that its larger column is not read as the same stretch.
        EXPECT_EQ(inflationHeader(layout),
                  (QStringList{QStringLiteral("Parent Category"), QString::number(c.through.year - 2) + QStringLiteral(" full year"),
                               QString::fromLatin1(c.previous),
                               QString::fromLatin1(c.latest), QStringLiteral("YoY $"), QStringLiteral("YoY %")}));
        const std::vector<Tile> tiles = inflationTiles(summary, layout);
        ASSERT_EQ(tiles.size(), 4u);
        EXPECT_EQ(tiles[0].title, QString::fromLatin1(c.latest));
        EXPECT_EQ(tiles[1].title, QString::fromLatin1(c.previous));
        // A previous year exists, so the value is a dash and not "Need 2+ Years", and the subtitle
        // gives the reason.
        EXPECT_EQ(tiles[2], (Tile{QStringLiteral("Overall YoY Change"), QStringLiteral("\u2014"), SemanticColor::green,
                                  QString::fromLatin1(c.noSpending)}));
        // With spending in the earlier span there is a change to show, and nothing to explain.
        summary.previousComparedTotal = usd(10);
        // The explanation is decided while the layout is built, so the changed total has no effect
        // on the old layout.
        layout = inflationLayout(summary, c.through, QString::fromLatin1(c.locale));
        EXPECT_EQ(layout.noPreviousSpending, std::nullopt);
    }
}

TEST(MultiYearReportTextsTest, ReimbursableTilesCountOverdueItemsAndDimWhatIsZero) {
    ledra::ReimbursableAuditSummary audit;
    // Zero, one and two cover the three wordings: the all-clear text, the singular and the plural.
    for (const auto& [count, tint, subtitle] : std::vector<std::tuple<std::int64_t, SemanticColor, QString>>{
             {0, SemanticColor::green, QStringLiteral("Nothing forgotten!")},
             {1, SemanticColor::orange, QStringLiteral("1 overdue item")},
             {2, SemanticColor::orange, QStringLiteral("2 overdue items")}}) {
        audit.forgottenCount = count;
        const Tile forgotten = reimbursableTiles(audit)[3];
        EXPECT_EQ(forgotten.tint, tint);
        EXPECT_EQ(forgotten.subtitle, subtitle);
    }
    // The forgotten count is still 2 from the loop, yet this tile stays dim: its tint follows the
    // unreimbursed total, which is zero until the next line sets it.
    EXPECT_EQ(reimbursableTiles(audit)[2].tint, SemanticColor::secondary);
    // One cent is the smallest amount that can show the limit is "above zero" and not some rounded
    // dollar figure.
    audit.grandTotalUnreimbursed = MoneyAmount::cents(1);
    EXPECT_EQ(reimbursableTiles(audit)[2].tint, SemanticColor::blue);

    // Filled by position: the year, four amounts and two counts. Cells 4 and 5 show the third and
    // fourth amounts, and cell 6 shows the last count; each is dimmed at zero.
    const Row quiet = reimbursableYearRow({2025, usd(100), usd(100), {}, {}, 2, 0});
    EXPECT_EQ(quiet[4].tint, SemanticColor::secondary);
    EXPECT_EQ(quiet[5].tint, SemanticColor::secondary);
    EXPECT_EQ(quiet[6], (Cell{QStringLiteral("0"), SemanticColor::secondary}));
    // The same cells with something in them: 60 and 40 together make up the 100 of the first
    // amount, and a last count of 1 turns cell 6 orange.
    const Row busy = reimbursableYearRow({2025, usd(100), {}, usd(60), usd(40), 2, 1});
    EXPECT_EQ(busy[4], (Cell{QStringLiteral("$60.00"), SemanticColor::blue}));
    EXPECT_EQ(busy[5], (Cell{QStringLiteral("$40.00"), SemanticColor::orange}));
    EXPECT_EQ(busy[6].tint, SemanticColor::orange);
}

TEST(MultiYearReportTextsTest, OpenItemsNameTheirReportOrSayTheyHaveNone) {
    // No report title or status is set at first, which is the unassigned case.
    ledra::ReimbursableUnreimbursedItem item;
    item.item.id = QStringLiteral("line");
    item.item.date = ledra::LocalDate(2025, 3, 7);
    item.item.payeeName = QStringLiteral("Delta Air Lines");
    item.item.accountName = QStringLiteral("Visa");
    item.item.amount = usd(420);
    item.daysOutstanding = 45;
    item.isPotentiallyForgotten = true;
    OpenItemTexts texts = openItemTexts(item);
    EXPECT_EQ(texts.badge, QStringLiteral("Forgotten? 45d"));
    EXPECT_EQ(texts.detail, QStringLiteral("Visa \u2022 Unassigned to any report"));
    EXPECT_EQ(texts.status, QStringLiteral("Unassigned"));
    EXPECT_EQ(texts.amountTint, SemanticColor::orange);

    // daysOutstanding stays at 45, so the badge disappearing shows that it depends on the flag and
    // not on the number of days.
    item.isPotentiallyForgotten = false;
    item.reportTitle = QStringLiteral("March Travel");
    // The status text now comes from the report's status, and the detail line puts the report's
    // title after the account name.
    item.reportStatus = ledra::ExpenseReportStatus::partiallyReimbursed;
    texts = openItemTexts(item);
    EXPECT_EQ(texts.badge, std::nullopt);
    EXPECT_EQ(texts.detail, QStringLiteral("Visa \u2022 March Travel"));
    EXPECT_EQ(texts.status, QStringLiteral("Partially Reimbursed"));
    EXPECT_EQ(texts.amount, QStringLiteral("$420.00"));
    EXPECT_EQ(texts.amountTint, SemanticColor::primary);
}

TEST(MultiYearReportTextsTest, PacketTilesComeFromTheTaxHubOrElseFromTheLedger) {
    ledra::TaxPrepPacketSummary packet;
    packet.taxYear = 2025;
    // taxHubSummary is still empty, so the tiles are drawn from the ledger. A gain and a loss
    // together show both signs.
    packet.ledgerTaxSummary.shortTermCapitalGains = usd(500);
    packet.ledgerTaxSummary.longTermCapitalGains = usd(-200);
    std::vector<Tile> tiles = packetTiles(packet);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0].title, QStringLiteral("Ledger Taxable Income"));
    EXPECT_EQ(tiles[2].value, QStringLiteral("+$500.00"));
    // The loss keeps its minus sign but not a warning tint; purple is used here for a negative
    // amount too.
    EXPECT_EQ(tiles[3],
              (Tile{QStringLiteral("Long-Term Cap Gains"), QStringLiteral("-$200.00"), SemanticColor::purple}));
    EXPECT_EQ(packetFormsHeading(packet), QStringLiteral("1. Archived Tax Forms (0)"));

    ledra::TaxYearComputedSummary hub;
    hub.profile.filingStatus = ledra::TaxFilingStatus::headOfHousehold;
    hub.grossIncome = usd(90000);
    hub.agi = usd(85000);
    hub.appliedDeduction = usd(21900);
    // This flag chooses the deduction tile's title, while the amount shown is appliedDeduction.
    hub.itemizedBreakdown.shouldItemize = true;
    hub.federalEffectiveRatePct = 9.87;
    hub.marginalBracketRatePct = 22;
    hub.estimatedStateTax = usd(3000);
    // One signed amount covers both outcomes, and below zero means owed. -123450 cents is shown as
    // $1,234.50 without a sign, because the title already says "Owed".
    hub.estimatedFederalRefundOrOwed = MoneyAmount::cents(-123450);
    packet.taxHubSummary = hub;
    tiles = packetTiles(packet);
    EXPECT_EQ(tiles[0].subtitle, QStringLiteral("AGI: $85,000.00"));
    EXPECT_EQ(tiles[1], (Tile{QStringLiteral("Itemized Deduction"), QStringLiteral("$21,900.00"), SemanticColor::blue,
                              QStringLiteral("Head of Household")}));
    // The effective rate has one decimal, 9.87 to 9.9, and the marginal rate none.
    EXPECT_EQ(tiles[2].subtitle, QStringLiteral("Eff: 9.9% \u00b7 Marg: 22%"));
    EXPECT_EQ(tiles[3], (Tile{QStringLiteral("Est. Federal Owed"), QStringLiteral("$1,234.50"), SemanticColor::orange,
                              QStringLiteral("State: $3,000.00")}));
    // Changed through the packet, which is what packetTiles reads. Exactly zero falls on the
    // refund side, in green.
    packet.taxHubSummary->estimatedFederalRefundOrOwed = {};
    tiles = packetTiles(packet);
    EXPECT_EQ(tiles[3].title, QStringLiteral("Est. Federal Refund"));
    EXPECT_EQ(tiles[3].value, QStringLiteral("$0.00"));
    EXPECT_EQ(tiles[3].tint, SemanticColor::green);
}

TEST(MultiYearReportTextsTest, PacketRowsShowA1098sInterestAndCountSalesInAgreement) {
    ledra::TaxFormRecord mortgage;
    mortgage.formType = ledra::TaxFormType::form1098;
    mortgage.issuerName = QStringLiteral("Rocket Mortgage");
    // Present only to be ignored: a 1098's figure is made of interest and property tax, so 999
    // must not turn up in it.
    mortgage.grossIncome = usd(999);
    mortgage.mortgageInterest = usd(8400);
    mortgage.propertyTaxes = usd(3100);
    FormRowTexts form = formRowTexts(mortgage);
    EXPECT_EQ(form.figure, QStringLiteral("Int: $8,400.00 \u00b7 Tax: $3,100.00"));
    EXPECT_TRUE(form.figureIsCaption);
    EXPECT_EQ(form.withheld, std::nullopt);
    ledra::TaxFormRecord wages;
    wages.formType = ledra::TaxFormType::w2;
    wages.grossIncome = usd(90000);
    // Even a form with income has no withholding line until an amount is withheld; it must not
    // read "$0.00".
    EXPECT_EQ(formRowTexts(wages).withheld, std::nullopt);
    wages.federalTaxWithheld = usd(9000);
    form = formRowTexts(wages);
    EXPECT_EQ(form.badge, QStringLiteral("W-2"));
    EXPECT_EQ(form.figure, QStringLiteral("Income: $90,000.00"));
    EXPECT_EQ(form.withheld, QStringLiteral("Fed W/H: $9,000.00"));

    ledra::PropertyCostRecord record;
    record.costType = ledra::PropertyCostType::hoa;
    record.annualAmount = usd(1200);
    // The escrow flag selects the wording, "Direct" when it is false.
    record.paidViaEscrow = false;
    EXPECT_EQ(propertyRowTexts(record),
              (PropertyRowTexts{QStringLiteral("HOA / Condo Dues"), QStringLiteral("building.2.fill"), std::nullopt,
                                QStringLiteral("Direct"), QStringLiteral("$1,200.00")}));

    ledra::TaxPrepPacketSummary packet;
    ledra::RealizedGainEvent shortSale;
    shortSale.term = ledra::HoldingTerm::shortTerm;
    ledra::RealizedGainEvent longSale;
    longSale.term = ledra::HoldingTerm::longTerm;
    // The events supply only the counts in the titles, "1 sale" and "2 sales". The amounts come
    // from the summary's totals, and the long-term total is not set, so that line still appears
    // with $0.00 and no plus sign.
    packet.ledgerTaxSummary.realizedEvents = {shortSale, longSale, longSale};
    packet.ledgerTaxSummary.shortTermCapitalGains = usd(500);
    packet.ledgerTaxSummary.deductionLines = {{QStringLiteral("Schedule A"), ledra::CategoryKind::expense, usd(80), 1}};
    // An unreimbursed amount alone must not add a memo, so three lines are expected: the two gains
    // and the deduction.
    packet.unreimbursedTotalForYear = usd(40);
    std::vector<LedgerLine> lines = packetLedgerLines(packet);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              (LedgerLine{QStringLiteral("Short-Term Realized Capital Gains (1 sale)"), QStringLiteral("+$500.00")}));
    EXPECT_EQ(lines[1],
              (LedgerLine{QStringLiteral("Long-Term Realized Capital Gains (2 sales)"), QStringLiteral("$0.00")}));
    EXPECT_EQ(lines[2], (LedgerLine{QStringLiteral("Deduction: Schedule A (1 tx)"), QStringLiteral("$80.00")}));
    // The memo is there only for a reimbursable total above zero.
    packet.reimbursableTotalForYear = usd(100);
    lines = packetLedgerLines(packet);
    ASSERT_EQ(lines.size(), 4u);
    // The memo's amount is the full reimbursable total of 100, while the unreimbursed 40 appears
    // only inside its title.
    EXPECT_EQ(lines[3], (LedgerLine{QStringLiteral("Work Reimbursable Expenses Memo (Unreimbursed: $40.00)"),
                                    QStringLiteral("$100.00"), true}));
}

} // namespace
