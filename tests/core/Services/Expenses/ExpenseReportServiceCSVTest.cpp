// The CSV file of one expense report, byte for byte.
#include "Services/Expenses/ExpenseReportService.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

[[maybe_unused]] void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

MoneyAmount usd(const char* text) { return *MoneyAmount::parsing(QString::fromLatin1(text)); }

// Builds one item for the export. All items share the same ids, which is harmless because the file
// shows none of them; the split flag matters only through splitId, whose presence turns the Split
// Line column to Yes.
ExpenseLineItem item(LocalDate date, const char* account, const QString& payee, const char* label,
                     std::optional<QString> memo, bool split, std::int64_t attachments, const char* amount) {
    return ExpenseLineItem{.id = QStringLiteral("T"),
                           .transactionId = QStringLiteral("T"),
                           .splitId = split ? std::optional<QString>(QStringLiteral("S")) : std::nullopt,
                           .accountId = QStringLiteral("A"),
                           .accountName = QString::fromLatin1(account),
                           .date = date,
                           .payeeName = payee,
                           .categoryLabel = QString::fromLatin1(label),
                           .memo = std::move(memo),
                           .amount = usd(amount),
                           .attachmentCount = attachments};
}

// Compares the whole text at once, so column order, blank lines, quoting and the final line break
// are all held fixed.
TEST(ExpenseReportCSV, FullReportIsWrittenExactly) {
    ExpenseReportSummary summary;
    summary.report = ExpenseReport{.id = QStringLiteral("R"),
                                   .title = QStringLiteral("Trip, Q3"),
                                   .employerOrClient = QStringLiteral("Acme \"West\""),
                                   .status = ExpenseReportStatus::partiallyReimbursed,
                                   .submittedDate = LocalDate(2024, 3, 9),
                                   .reimbursedDate = LocalDate(2024, 4, 1)};
    // Newest first, as the dashboard lists them; the file lists them oldest first and keeps the
    // order of items of one day.
    summary.items = {
        item(LocalDate(2024, 3, 12), "Card", QStringLiteral("Harbor Inn"), "Work : Travel",
             QStringLiteral("Room \"deluxe\""), false, 3, "1234.5"),
        item(LocalDate(2024, 3, 9), "Checking", QStringLiteral("Diner, Inc."), "Uncategorized",
             QStringLiteral("line1\nline2"), true, 0, "12.3456"),
        item(LocalDate(2024, 3, 9), "Checking", QStringLiteral(" Cab "), "Uncategorized", std::nullopt, false, 1, "30"),
    };
    // Taken as given, never recomputed.
    summary.totalExpenses = usd("1276.8456");
    summary.totalReimbursed = usd("100");
    // Deliberately not the difference of the other two, which would be 1276.8456 - 100 =
    // 1176.8456. An export that worked out the balance itself would fail here. The total expenses
    // do equal the sum of the items, so that figure alone would not show it.
    summary.outstandingAmount = usd("7");

    // The two items of 9 March keep their given order, Diner before Cab, so the export needs a
    // stable sort by date; simply reversing the list would put Cab first. Amounts show at least
    // two decimals and keep up to four here: 1234.5 becomes 1234.50 and 12.3456 stays. No
    // attachments reads Missing, three read Yes (3). The total rows carry seven commas so that
    // their figure lands in the eighth column, under Amount.
    EXPECT_EQ(ExpenseReportService::exportCSV(summary),
              QStringLiteral("Expense Report,\"Trip, Q3\"\n"
                             "Employer / Client,\"Acme \"\"West\"\"\"\n"
                             "Status,Partially Reimbursed\n"
                             "Submitted Date,2024-03-09\n"
                             "Reimbursed Date,2024-04-01\n"
                             "\n"
                             "Date,Account,Vendor,Category,Description,Split Line,Receipt Attached,Amount\n"
                             "2024-03-09,Checking,\"Diner, Inc.\",Uncategorized,\"line1\nline2\",Yes,Missing,12.3456\n"
                             "2024-03-09,Checking, Cab ,Uncategorized,,No,Yes (1),30.00\n"
                             "2024-03-12,Card,Harbor Inn,Work : Travel,\"Room \"\"deluxe\"\"\",No,Yes (3),1234.50\n"
                             "\n"
                             "Total Expenses,,,,,,,1276.8456\n"
                             "Total Reimbursed,,,,,,,100.00\n"
                             "Outstanding Balance,,,,,,,7.00\n"));
}

// An employer or date that is not set drops its whole header line instead of leaving an empty
// value, while the status is written even at its default. The column headings and both blank lines
// stay although there are no items, so the layout below the header is the same for an empty
// report.
TEST(ExpenseReportCSV, BareReportHasTwoHeaderLinesAndZeroTotals) {
    ExpenseReportSummary summary;
    summary.report = ExpenseReport{.id = QStringLiteral("R"), .title = QStringLiteral("Lunches")};
    EXPECT_EQ(ExpenseReportService::exportCSV(summary),
              QStringLiteral("Expense Report,Lunches\n"
                             "Status,Draft\n"
                             "\n"
                             "Date,Account,Vendor,Category,Description,Split Line,Receipt Attached,Amount\n"
                             "\n"
                             "Total Expenses,,,,,,,0.00\n"
                             "Total Reimbursed,,,,,,,0.00\n"
                             "Outstanding Balance,,,,,,,0.00\n"));
}

// The title stands in for any text field. A field is wrapped in quotes when it holds a comma, a
// quote or a line break, and quotes inside it are doubled; the line breaks include vertical tab,
// form feed and the Unicode separators, not just CR and LF.
TEST(ExpenseReportCSV, FieldsWithSeparatorsQuotesOrAnyLineBreakAreQuoted) {
    struct Case {
        QString title;
        // The field exactly as it should stand after the first comma, with its quotes if it gets
        // them.
        QString written;
    };
    const Case cases[] = {
        {QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {QStringLiteral("a\nb"), QStringLiteral("\"a\nb\"")},
        {QStringLiteral("a\vb"), QStringLiteral("\"a\vb\"")},
        {QStringLiteral("a\fb"), QStringLiteral("\"a\fb\"")},
        {QStringLiteral("a\rb"), QStringLiteral("\"a\rb\"")},
        {QStringLiteral("a\r\nb"), QStringLiteral("\"a\r\nb\"")},
        {QStringLiteral("a\u0085b"), QStringLiteral("\"a\u0085b\"")},
        {QStringLiteral("a\u2028b"), QStringLiteral("\"a\u2028b\"")},
        {QStringLiteral("a\u2029b"), QStringLiteral("\"a\u2029b\"")},
        // Spaces, tabs and semicolons alone are written as they are.
        {QStringLiteral("  padded  "), QStringLiteral("  padded  ")},
        {QStringLiteral("a\tb;c"), QStringLiteral("a\tb;c")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        // Names the title in the failure output, since all cases share the same expectation.
        SCOPED_TRACE(c.title.toStdString());
        ExpenseReportSummary summary;
        summary.report.title = c.title;
        const QString csv = ExpenseReportService::exportCSV(summary);
        // The prefix runs on into the status line on purpose: it fixes where the field ends, so a
        // missing closing quote or an extra character after the title fails too. The status
        // follows directly because the report has no employer or dates.
        EXPECT_TRUE(csv.startsWith(QStringLiteral("Expense Report,") + c.written + QStringLiteral("\nStatus,Draft\n")))
            << csv.toStdString();
    }
}

// Spreadsheet programs may run a cell that starts with a character such as =, +, - or @ as a
// formula. Text fields starting that way get a leading apostrophe, and a leading carriage return
// is treated alike. Fixed labels and amounts are written without it.
TEST(ExpenseReportCSV, TextThatLooksLikeAFormulaIsGuardedAndAmountsStayNumbers) {
    ExpenseReportSummary summary;
    summary.report = ExpenseReport{.id = QStringLiteral("R"),
                                   .title = QStringLiteral("=HYPERLINK(\"x\")"),
                                   .employerOrClient = QStringLiteral("@Acme"),
                                   .status = ExpenseReportStatus::draft};
    // The text -5 comes in twice, as payee and as amount. The payee must come out as '-5 and the
    // amount as -5.00, so the guard depends on the kind of column and not on the characters alone.
    summary.items = {item(LocalDate(2024, 3, 9), "+Card", QStringLiteral("-5"), "=1+1", QStringLiteral("\rnote"),
                          false, 0, "-5")};
    summary.totalExpenses = usd("-5");
    // The guard is applied before the quoting, so the apostrophe sits inside the quotes. The memo
    // needs both: its carriage return calls for the guard as the first character and for quotes as
    // a line break. The +Card and =1+1 fields need no quotes and get the apostrophe alone.
    EXPECT_EQ(ExpenseReportService::exportCSV(summary),
              "Expense Report,\"'=HYPERLINK(\"\"x\"\")\"\n"
              "Employer / Client,'@Acme\n"
              "Status,Draft\n"
              "\n"
              "Date,Account,Vendor,Category,Description,Split Line,Receipt Attached,Amount\n"
              "2024-03-09,'+Card,'-5,'=1+1,\"'\rnote\",No,Missing,-5.00\n"
              "\n"
              "Total Expenses,,,,,,,-5.00\n"
              "Total Reimbursed,,,,,,,0.00\n"
              "Outstanding Balance,,,,,,,0.00\n");
}

} // namespace
