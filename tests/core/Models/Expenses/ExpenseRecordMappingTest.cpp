// Row mappings of the stored expense records, checked like every other record, and the labels of
// the report status.
#include "Models/Expenses/ExpenseReport.h"
#include "Models/Expenses/ExpenseReportReimbursement.h"
#include "Models/Expenses/ExpenseReportStatus.h"
#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace ledra;

namespace {

using recordchecks::at;
using recordchecks::BadValue;

// Gathers what the typed tests below need for one record type: its table, its error sentence, its
// samples and its bad values. The template has no general body, so a type listed in ExpenseRecords
// without its own specialisation fails to compile instead of going untested.
template <typename Record> struct RecordCase;

template <> struct RecordCase<ExpenseReport> {
    // As the vault declares it.
    static constexpr const char* kCreateTable =
        "CREATE TABLE expense_reports (id TEXT PRIMARY KEY, title TEXT NOT NULL, employer_or_client TEXT, "
        "status TEXT NOT NULL DEFAULT 'draft', submitted_date TEXT, reimbursed_date TEXT, notes TEXT, "
        "created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL)";
    static constexpr const char* kSentence = "A stored expense report could not be read.";

    // The order matters: the tests take front() as the record with its optional values filled and
    // back() as the one that leaves them out, and they derive the required columns from back().
    // The second report sets no client, dates or notes, so those four columns count as optional;
    // giving it a value there would turn that column into a required one.
    static std::vector<ExpenseReport> samples() {
        return {
            ExpenseReport{.id = QStringLiteral("9A0B1C2D-0000-4000-8000-000000000001"),
                          .title = QStringLiteral("Trip, Q3 – Zürich"),
                          .employerOrClient = QStringLiteral("Acme \"West\""),
                          .status = ExpenseReportStatus::partiallyReimbursed,
                          .submittedDate = LocalDate(2024, 3, 9),
                          .reimbursedDate = LocalDate(2024, 12, 31),
                          .notes = QStringLiteral("line one\nline two"),
                          .createdAt = at(2024, 3, 1, 8, 0, 0, 1),
                          .updatedAt = at(2024, 12, 31, 23, 59, 59, 999)},
            ExpenseReport{.id = QStringLiteral("9A0B1C2D-0000-4000-8000-000000000002"),
                          .title = QStringLiteral("Lunches"),
                          .status = ExpenseReportStatus::draft,
                          .createdAt = at(2024, 1, 1, 0, 0, 0, 0),
                          .updatedAt = at(2024, 1, 1, 0, 0, 0, 0)},
        };
    }
    // An entry holds a column, a value it must refuse and the reason. The integer 20240301 looks
    // like a date to a person but is refused for its type, and "Draft" differs from the stored
    // name only by its capital.
    static std::vector<BadValue> badValues() {
        return {{"status", QStringLiteral("Draft"), "case names match exactly"},
                {"status", QStringLiteral("partially_reimbursed"), "not a case name"},
                {"submitted_date", QStringLiteral("2024-13-01"), "month out of range"},
                {"reimbursed_date", std::int64_t{20240301}, "a date is text"},
                {"updated_at", QStringLiteral("yesterday"), "not a timestamp"}};
    }
};

// Nothing is optional in this record: both samples set all five fields, so the required set taken
// from the last sample is the whole row.
template <> struct RecordCase<ExpenseReportReimbursement> {
    static constexpr const char* kCreateTable =
        "CREATE TABLE expense_report_reimbursements (id TEXT PRIMARY KEY, expense_report_id TEXT NOT NULL, "
        "transaction_id TEXT NOT NULL, applied_amount INTEGER NOT NULL, created_at DATETIME NOT NULL)";
    static constexpr const char* kSentence = "A stored reimbursement could not be read.";

    // The first amount is the largest 64-bit integer, 9223372036854775807, which a double cannot
    // hold exactly, so a detour through floating point would change it. The second, raw 123456,
    // stands for 12.3456 and so has digits below the cent that must survive as well.
    static std::vector<ExpenseReportReimbursement> samples() {
        return {
            ExpenseReportReimbursement{.id = QStringLiteral("5E6F7A8B-0000-4000-8000-000000000001"),
                                       .expenseReportId = QStringLiteral("9A0B1C2D-0000-4000-8000-000000000001"),
                                       .transactionId = QStringLiteral("1D2E3F4A-0000-4000-8000-000000000001"),
                                       .appliedAmount = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max()),
                                       .createdAt = at(2024, 4, 10, 12, 30, 0, 250)},
            ExpenseReportReimbursement{.id = QStringLiteral("5E6F7A8B-0000-4000-8000-000000000002"),
                                       .expenseReportId = QStringLiteral("9A0B1C2D-0000-4000-8000-000000000002"),
                                       .transactionId = QStringLiteral("1D2E3F4A-0000-4000-8000-000000000002"),
                                       .appliedAmount = MoneyAmount::fromRaw(123'456),
                                       .createdAt = at(2024, 4, 11, 0, 0, 0, 0)},
        };
    }
    // 40.0 has no fraction to lose and is still refused: the type of the stored value decides, not
    // whether it could be turned into an integer.
    static std::vector<BadValue> badValues() {
        return {{"applied_amount", QStringLiteral("40.00"), "money is its raw integer count"},
                {"applied_amount", 40.0, "money is never floating point"}};
    }
};

template <typename Record> class ExpenseRecordMapping : public testing::Test {};

using ExpenseRecords = testing::Types<ExpenseReport, ExpenseReportReimbursement>;
// Each TYPED_TEST of this suite runs once per type in ExpenseRecords, with TypeParam as the
// record. To cover another record, add it to that list and specialise RecordCase for it.
TYPED_TEST_SUITE(ExpenseRecordMapping, ExpenseRecords);

TYPED_TEST(ExpenseRecordMapping, RowNamesEveryColumnAndRefusesWhatItCannotRead) {
    const auto samples = RecordCase<TypeParam>::samples();
    // The required columns are read from the last sample rather than listed by hand. For a report
    // they come to id, title, status and the two timestamps.
    recordchecks::expectRowMapping(samples.front(), samples.back(), recordchecks::filledColumns(samples.back()),
                                   RecordCase<TypeParam>::kSentence);
}

TYPED_TEST(ExpenseRecordMapping, RowRoundTripsThroughItsTable) {
    // Both samples go through the declared table, so absent optional values have to come back
    // absent just as filled ones come back equal.
    recordchecks::expectTableRoundTrips(RecordCase<TypeParam>::samples(), RecordCase<TypeParam>::kCreateTable);
}

TYPED_TEST(ExpenseRecordMapping, UnreadableRowThrowsThePlainSentence) {
    recordchecks::expectBadValuesRefused(RecordCase<TypeParam>::samples().front(), RecordCase<TypeParam>::badValues(),
                                         RecordCase<TypeParam>::kSentence);
}

// Ties each status to its place in the list, its stored name, its label and its image name. The
// stored name is the sensitive one: rows are read back by it, so changing it would make reports
// already saved unreadable.
TEST(ExpenseReportStatus, CasesInOrderWithTheirStoredNamesAndLabels) {
    struct Case {
        ExpenseReportStatus status;
        const char* caseName;
        const char* label;
        const char* image;
    };
    const Case cases[] = {{ExpenseReportStatus::draft, "draft", "Draft", "doc.badge.ellipsis"},
                          {ExpenseReportStatus::submitted, "submitted", "Submitted", "paperplane.fill"},
                          {ExpenseReportStatus::partiallyReimbursed, "partiallyReimbursed", "Partially Reimbursed",
                           "circle.lefthalf.filled"},
                          {ExpenseReportStatus::reimbursed, "reimbursed", "Reimbursed", "checkmark.seal.fill"}};
    // This has to be an ASSERT: the loop indexes the returned list by i, and a shorter list must
    // end the test before it is read past its end.
    ASSERT_EQ(allExpenseReportStatuses().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.caseName);
        EXPECT_EQ(allExpenseReportStatuses()[i], c.status);
        EXPECT_EQ(caseName(c.status).toStdString(), c.caseName);
        EXPECT_EQ(displayName(c.status).toStdString(), c.label);
        EXPECT_EQ(systemImage(c.status).toStdString(), c.image);
        EXPECT_EQ(parseExpenseReportStatus(QString::fromLatin1(c.caseName)), c.status);
        // The label is shown, never stored: it does not read back as a status.
        if (std::string(c.caseName) != c.label) {
            // All four names differ from their labels, if only by a capital as in draft and Draft,
            // so the refusal is checked for each status.
            EXPECT_EQ(parseExpenseReportStatus(QString::fromLatin1(c.label)), std::nullopt);
        }
    }
}

// make() trims the text it is given, and optional text with nothing left after trimming becomes an
// absent value instead of an empty string.
TEST(ExpenseRecords, NewRecordsAreCleanedUpAndReadRowsAreNot) {
    const ExpenseReport blank = ExpenseReport::make(QStringLiteral("R"), QStringLiteral("   "), QStringLiteral(" \t"),
                                                    ExpenseReportStatus::draft, {}, {}, QStringLiteral("  "), {}, {});
    // A title cannot be absent, so a blank one ends up empty. Qt treats a null and an empty
    // QString as equal, so this does not tell the two apart.
    EXPECT_EQ(blank.title, QString());
    EXPECT_EQ(blank.employerOrClient, std::nullopt);
    EXPECT_EQ(blank.notes, std::nullopt);
    const ExpenseReport padded =
        ExpenseReport::make(QStringLiteral("R"), QStringLiteral(" Trip \n"), QStringLiteral(" Acme Corp\n"),
                            ExpenseReportStatus::submitted, {}, {}, std::nullopt, {}, {});
    EXPECT_EQ(padded.title, QStringLiteral("Trip"));
    EXPECT_EQ(padded.employerOrClient, QStringLiteral("Acme Corp"));

    // make() keeps the size of the amount and drops its sign: -25.00 becomes 25.00.
    EXPECT_EQ(ExpenseReportReimbursement::make({}, {}, {}, MoneyAmount::cents(-2500), {}).appliedAmount,
              MoneyAmount::cents(2500));
    // The smallest 64-bit integer, -9223372036854775808, has no positive counterpart, and negating
    // it would overflow. make() settles on the largest value instead, one raw unit short of the
    // true size.
    EXPECT_EQ(
        ExpenseReportReimbursement::make({}, {}, {}, MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min()), {})
            .appliedAmount.rawValue(),
        std::numeric_limits<std::int64_t>::max());
}

} // namespace
