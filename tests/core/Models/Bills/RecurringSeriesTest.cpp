/*
 * Checks that a RecurringSeries survives the trip through a database row, through JSON and through
 * a real SQLite table, and that the names of its two enumerations stay fixed. Two samples drive
 * the mapping: fullSeries() fills the optional fields, and minimalSeries() leaves them out. The
 * columns that the minimal one still fills are taken as the required ones and passed to the shared
 * checks in recordchecks. A row with a misspelt case name or an impossible date must be refused,
 * not read as something near it.
 */
#include "Models/Bills/RecurringSeries.h"

#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

// The same text is expected whichever column is at fault, so it names the kind of record and not
// the column.
constexpr const char* kUnreadable = "A stored recurring series could not be read.";

// The vault's own declaration, so SQLite's column affinities apply on the way back.
constexpr const char* kCreateTable = R"(
CREATE TABLE recurring_series (
    id TEXT NOT NULL PRIMARY KEY, account_id TEXT NOT NULL, name TEXT NOT NULL, payee_name TEXT NOT NULL,
    category_id TEXT, classification_id TEXT, transfer_account_id TEXT, memo TEXT, amount INTEGER NOT NULL,
    kind TEXT NOT NULL, frequency TEXT NOT NULL DEFAULT 'monthly', interval INTEGER NOT NULL DEFAULT 1,
    weekend_adjustment TEXT NOT NULL DEFAULT 'none', start_date TEXT NOT NULL, next_due_date TEXT NOT NULL,
    end_date TEXT, remaining_occurrences INTEGER, auto_enter BOOLEAN NOT NULL DEFAULT 0,
    auto_enter_days_ahead INTEGER NOT NULL DEFAULT 0, is_active BOOLEAN NOT NULL DEFAULT 1,
    created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL))";

// Year, hour and minute are fixed. The milliseconds are left to the caller, so that a mapping that
// cuts times down to whole seconds is noticed, for instance with 999.
QDateTime at(int month, int day, int ms) { return QDateTime(QDate(2024, month, day), QTime(9, 30, 0, ms), Qt::UTC); }

// The values differ from the defaults in the table above wherever a column has one: interval 2 and
// not 1, inactive and not active, auto-enter on and not off. A field lost on the way would
// otherwise come back as its default and go unnoticed. The dash in the name is outside ASCII on
// purpose of the text mapping. The raw amount counts ten-thousandths, so -12,500,000 is -1,250.00.
RecurringSeries fullSeries() {
    return RecurringSeries{.id = QStringLiteral("5E0C1A2B-0000-4000-8000-000000000001"),
                           .accountId = QStringLiteral("ACC-1"),
                           .name = QStringLiteral("Rent – Flat 3"),
                           .payeeName = QStringLiteral("Landlord"),
                           .categoryId = QStringLiteral("CAT-1"),
                           .classificationId = QStringLiteral("TAG-1"),
                           .transferAccountId = QStringLiteral("ACC-2"),
                           .memo = QStringLiteral("first of the month"),
                           .amount = MoneyAmount::fromRaw(-1'250'0000),
                           .kind = TransactionKind::transfer,
                           .frequency = RecurrenceFrequency::semiMonthly,
                           .interval = 2,
                           .weekendAdjustment = WeekendAdjustment::previousBusinessDay,
                           .startDate = LocalDate(2024, 1, 1),
                           .nextDueDate = LocalDate(2024, 5, 1),
                           .endDate = LocalDate(2025, 12, 31),
                           .remainingOccurrences = 18,
                           .autoEnter = true,
                           .autoEnterDaysAhead = 3,
                           .isActive = false,
                           .createdAt = at(1, 1, 1),
                           .updatedAt = at(4, 30, 999)};
}

// Fields not named here keep the defaults of the struct, and the optional ones stay empty, which
// tests the null side of the mapping. Designated initialisers must follow the order in which the
// members are declared, so a new field has to go in at its own place.
RecurringSeries minimalSeries() {
    return RecurringSeries{.id = QStringLiteral("5E0C1A2B-0000-4000-8000-000000000002"),
                           .accountId = QStringLiteral("ACC-1"),
                           .name = QStringLiteral("Power"),
                           .payeeName = QStringLiteral("Power Co"),
                           .amount = MoneyAmount::dollars(-80),
                           .startDate = LocalDate(2024, 1, 15),
                           .nextDueDate = LocalDate(2024, 5, 15),
                           .createdAt = at(1, 15, 0),
                           .updatedAt = at(1, 15, 0)};
}

} // namespace

TEST(RecurringSeries, RowAndJsonMapping) {
    // Derived from the sample instead of being written out, so a new mandatory field joins the
    // list once minimalSeries() sets it.
    const auto required = recordchecks::filledColumns(minimalSeries());
    recordchecks::expectRowMapping(fullSeries(), minimalSeries(), required, kUnreadable);
    recordchecks::expectJsonMapping(fullSeries(), minimalSeries(), required);
    // The round trip through SQLite can show what the in-memory row cannot. A BOOLEAN or DATETIME
    // column has numeric affinity, so a value may come back in another storage type than the one
    // it was written with.
    for (const RecurringSeries& s : {fullSeries(), minimalSeries()})
        EXPECT_EQ(recordchecks::storedAndReadBack(s, kCreateTable), s);

    // The first two values are wrong only in letter case, against "monthly" and "nextBusinessDay",
    // and the date has a month 13. Neither case folding nor rolling over into the next year is
    // allowed.
    for (const auto& [column, value] : std::vector<std::pair<QString, SqlValue>>{
             {QStringLiteral("frequency"), QStringLiteral("Monthly")},
             {QStringLiteral("weekend_adjustment"), QStringLiteral("nextbusinessday")},
             {QStringLiteral("end_date"), QStringLiteral("2025-13-01")}}) {
        SCOPED_TRACE(column.toStdString());
        // A fresh row on each pass, so that exactly one column is bad and the refusal can be put
        // down to it.
        SqlRow row = fullSeries().toRow();
        row.set(column, value);
        recordchecks::expectRowRefused<RecurringSeries>(row, kUnreadable);
    }
}

TEST(RecurrenceFrequency, CasesInOrderWithTheirLabels) {
    struct Row {
        RecurrenceFrequency value;
        const char* caseName;
        const char* label;
    };
    // The case names are the spelling used in storage, as the 'monthly' default of the frequency
    // column shows, so renaming one would make stored rows unreadable. The labels are for display
    // and are tied to the cases here by position.
    const Row rows[] = {{RecurrenceFrequency::once, "once", "One-Time"},
                        {RecurrenceFrequency::daily, "daily", "Daily"},
                        {RecurrenceFrequency::weekly, "weekly", "Weekly"},
                        {RecurrenceFrequency::biweekly, "biweekly", "Every 2 Weeks"},
                        {RecurrenceFrequency::semiMonthly, "semiMonthly", "Twice a Month (1st & 15th)"},
                        {RecurrenceFrequency::monthly, "monthly", "Monthly"},
                        {RecurrenceFrequency::quarterly, "quarterly", "Quarterly"},
                        {RecurrenceFrequency::yearly, "yearly", "Yearly"}};
    // Stops the test when a case was added or removed, before the loop uses the index on both
    // lists.
    ASSERT_EQ(allRecurrenceFrequencies().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].caseName);
        EXPECT_EQ(allRecurrenceFrequencies()[i], rows[i].value);
        EXPECT_EQ(caseName(rows[i].value).toStdString(), rows[i].caseName);
        // Goes back from the name to the value, so two cases with the same name, or a name the
        // parser does not know, would fail here.
        EXPECT_EQ(parseRecurrenceFrequency(QString::fromLatin1(rows[i].caseName)), rows[i].value);
        EXPECT_EQ(displayName(rows[i].value).toStdString(), rows[i].label);
    }
    std::vector<std::string> adjustments;
    for (WeekendAdjustment a : allWeekendAdjustments()) {
        adjustments.push_back(caseName(a).toStdString());
        EXPECT_EQ(parseWeekendAdjustment(caseName(a)), a);
    }
    // Collected first and compared as one list, which checks the order and the number of cases
    // along with the names.
    EXPECT_EQ(adjustments, (std::vector<std::string>{"none", "previousBusinessDay", "nextBusinessDay"}));
}
