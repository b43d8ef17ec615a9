/*
 * Exercises the small value types behind reports: date presets that resolve to concrete ranges,
 * enum names that parse back, a saved report that goes to a database row and returns, and report
 * rows that derive their ids and totals. Dates and clocks are passed in as fixed arguments, so the
 * results don't depend on the day the tests run.
 */
#include "Models/Reports/LedgerReportRows.h"
#include "Models/Reports/ReportDatePreset.h"
#include "Models/Reports/ReportType.h"
#include "Models/Reports/SavedReport.h"

#include <gtest/gtest.h>

using namespace ledra;

TEST(ReportDatePresetTest, ResolvesEachRange) {
    struct Case {
        ReportDatePreset preset;
        LocalDate asOf, start, end;
    };
    const LocalDate mid(2024, 3, 15);
    // Both ends belong to the range. The rolling presets begin one day after the same day some
    // months back: three months before 15 March 2024 is 15 December 2023, so the range starts on
    // the 16th. allTime ends a year after the given day, which lets entries dated ahead of it fall
    // inside.
    const Case cases[] = {
        {ReportDatePreset::thisMonth, mid, {2024, 3, 1}, {2024, 3, 31}},
        {ReportDatePreset::lastMonth, mid, {2024, 2, 1}, {2024, 2, 29}},
        {ReportDatePreset::last3Months, mid, {2023, 12, 16}, mid},
        {ReportDatePreset::ytd, mid, {2024, 1, 1}, mid},
        {ReportDatePreset::last12Months, mid, {2023, 3, 16}, mid},
        {ReportDatePreset::lastYear, mid, {2023, 1, 1}, {2023, 12, 31}},
        {ReportDatePreset::allTime, mid, {2000, 1, 1}, {2025, 3, 15}},
        {ReportDatePreset::lastMonth, {2025, 1, 10}, {2024, 12, 1}, {2024, 12, 31}},
        {ReportDatePreset::last3Months, {2025, 1, 10}, {2024, 10, 12}, {2025, 1, 10}},
        {ReportDatePreset::thisMonth, {2023, 2, 10}, {2023, 2, 1}, {2023, 2, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(c.preset).toStdString() + " " + c.asOf.isoString().toStdString());
        const auto [start, end] = resolveRange(c.preset, c.asOf);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

TEST(ReportTypeTest, NamesAndKinds) {
    const auto types = allReportTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Ties the order of the list to the kind of report: the first five entries are not
        // multi-year, those from index 5 on are. Inserting a type in the wrong group breaks this.
        EXPECT_EQ(isAdvancedMultiYear(types[i]), i >= 5);
        EXPECT_EQ(parseReportType(caseName(types[i])), types[i]);
    }
    EXPECT_EQ(displayName(ReportType::taxSummary), "Taxes & Schedule D");
    EXPECT_EQ(systemImage(ReportType::taxPrepPacket), "folder.badge.person.crop");
    // Differs from the enumerator in its capital S alone, so the lookup is case sensitive.
    EXPECT_FALSE(parseReportType(u"SpendingByCategory"));
    for (const ReportDatePreset preset : allReportDatePresets())
        EXPECT_EQ(parseReportDatePreset(caseName(preset)), preset);
    EXPECT_EQ(displayName(ReportDatePreset::lastYear), "Last Calendar Year");
}

TEST(SavedReportTest, AccountIdsAreKeptSortedAndReadBack) {
    const QDateTime now(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    const SavedReport two = SavedReport::make("1", "n", ReportType::spendingByCategory, ReportDatePreset::ytd,
                                              QSet<QString>{"b", "a"}, false, now);
    // A QSet has no dependable order, so the ids are sorted before they are written; the same
    // selection then gives the same text.
    EXPECT_EQ(two.accountIdsJson, QStringLiteral("[\"a\",\"b\"]"));
    EXPECT_EQ(two.decodedAccountIds(), (QSet<QString>{"a", "b"}));
    EXPECT_EQ(SavedReport::fromRow(two.toRow()), two);
    // A missing set and an empty one both store null.
    for (const std::optional<QSet<QString>>& none : {std::optional<QSet<QString>>{}, std::optional(QSet<QString>{})})
        EXPECT_FALSE(
            SavedReport::make("1", "n", ReportType::spendingByCategory, ReportDatePreset::ytd, none, false, now)
                .accountIdsJson);
    SavedReport odd = two;
    // Text that yields no account ids reads as null, whether it is an empty list, malformed, of
    // the wrong element type or not an array.
    for (const char* text : {"[]", "not json", "[1]", "{}"}) {
        odd.accountIdsJson = QString::fromLatin1(text);
        EXPECT_FALSE(odd.decodedAccountIds()) << text;
    }
}

TEST(LedgerReportRowsTest, IdentitiesAndDerivedValues) {
    EXPECT_EQ(CategorySpendingRow{}.id(), "uncategorized");
    EXPECT_EQ((MonthlyCashFlowRow{.year = 2024, .month = 3}).id(), "2024-03");
    EXPECT_EQ((MonthlyCashFlowRow{.year = 2024, .month = 3}).shortLabel(QLocale(QStringLiteral("en_US"))), "Mar 2024");
    const MonthlyCashFlowRow month{
        .year = 2024, .month = 1, .income = MoneyAmount::dollars(100), .expenses = MoneyAmount::dollars(250)};
    // Expenses are held as a positive amount and subtracted: 100 - 250 = -150.
    EXPECT_EQ(month.net(), MoneyAmount::dollars(-150));
    EXPECT_EQ((TaxLineSummaryRow{.taxLineItem = "L", .kind = CategoryKind::expense}).id(), "expense_L");
    EXPECT_EQ(TaxReportSummary{}.totalTaxableIncome(), MoneyAmount::zero());
    // The first line already sits at the 64-bit maximum, so one more raw unit must throw rather
    // than wrap to a negative total.
    TaxReportSummary huge;
    huge.incomeLines = {{.totalAmount = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max())},
                        {.totalAmount = MoneyAmount::fromRaw(1)}};
    EXPECT_THROW((void)huge.totalTaxableIncome(), std::overflow_error);
}
