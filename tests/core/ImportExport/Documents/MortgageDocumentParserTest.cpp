/*
 * Checks how mortgage text becomes monthly statements, 1098 forms and warnings about balances that
 * do not follow on. Most tests pass a short text through statement() or parseForm1098 and compare
 * single fields, while the continuity test builds statements by hand and skips parsing. The
 * reading date, or fallback tax year, is passed in and never taken from the clock, so results do
 * not change with the day of the run. An optional field left empty means that nothing usable was
 * found, which is different from a zero.
 */
#include "ImportExport/Documents/MortgageDocumentParser.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ledra;
namespace parser = ledra::MortgageDocumentParser;

namespace {

// Rounds instead of truncating, because a decimal such as 245300.12 has no exact binary form and
// could land just under the intended raw value. Negative amounts work too: -325.10 becomes
// -3'251'000 raw.
MoneyAmount usd(double units) {
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(std::llround(units * 10000)));
}

// The day on which every statement here is read. The expected years of dates written without one
// depend on it, so changing it means reworking those cases.
const LocalDate kToday(2024, 4, 20);

// The default file name holds no date on purpose, since the parser can take a statement date from
// the name.
ParsedMortgageStatement statement(const char* text, const char* fileName = "statement.pdf") {
    return parser::parseMonthlyStatement(QString::fromUtf8(text), QString::fromUtf8(fileName), kToday);
}

} // namespace

TEST(MortgageDocumentParser, DocumentKind) {
    // A mention of 1098 in the text is not enough: it needs company such as "Form" or "Box 1", or
    // the form's OMB number on its own. In a file name the number counts at the start, so
    // "1098_2024.pdf" is a form and "2024_1098.pdf" is not.
    const struct {
        const char* text;
        const char* fileName;
        MortgageDocumentKind kind;
    } cases[] = {
        {"Form 1098 Mortgage Interest Statement", "a.pdf", MortgageDocumentKind::form1098},
        {"Your 1098 will be mailed in January", "march.pdf", MortgageDocumentKind::monthlyStatement},
        {"", "2024_1098.pdf", MortgageDocumentKind::monthlyStatement},
        {"", "1098_2024.pdf", MortgageDocumentKind::form1098},
        {"1098 Box 1 interest", "x.pdf", MortgageDocumentKind::form1098},
        {"OMB No. 1545-1380", "x.pdf", MortgageDocumentKind::form1098},
    };
    // The text and file name are added to the failure message, because the loop would otherwise
    // not show which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(parser::detectDocumentKind(QString::fromUtf8(c.text), QString::fromUtf8(c.fileName)), c.kind)
            << c.text << " / " << c.fileName;
}

TEST(MortgageDocumentParser, HeaderFieldsOfAStatement) {
    // The line breaks deliberately mix CRLF, a lone CR and LF, and each has to end a line. Several
    // fields also have a decoy ahead of the real value: a zero rate and an $812.00 balance.
    const auto s = statement("Wells Fargo and ROCKET MORTGAGE\r\n"
                             "Loan Number: 0012345678\r"
                             "Statement Date 03/15/2024\n"
                             "Payment Due Date\n04/01\n"
                             "Interest Rate 0.000%\n"
                             "Interest Rate 6.250%\n"
                             "Principal Balance $812.00\n"
                             "Unpaid Principal Balance $245,300.12\n"
                             "Escrow Balance ($325.10)\n");
    EXPECT_EQ(s.servicerName, QStringLiteral("Rocket Mortgage")) << "table order, not text order";
    // Only the last four digits are kept, whether the number is plain, masked with asterisks or
    // split by a dash.
    EXPECT_EQ(s.loanNumberLast4, QStringLiteral("5678"));
    EXPECT_EQ(s.statementDate, LocalDate(2024, 3, 15));
    EXPECT_EQ(s.paymentDueDate, LocalDate(2024, 4, 1)) << "the date on the line after its label";
    // The 0.000% is passed over and the search goes on to the next rate.
    EXPECT_EQ(s.interestRate, 6.25);
    EXPECT_EQ(s.unpaidPrincipalBalance, usd(245300.12)) << "amounts under 1,000.00 are no principal balance";
    // Parentheses around an amount make it negative.
    EXPECT_EQ(s.escrowBalance, usd(-325.10));
    // Line endings are normalised in the stored text as well, not just while matching.
    EXPECT_FALSE(s.extractedText.contains(u'\r'));

    EXPECT_EQ(statement("Account # ****1234").loanNumberLast4, QStringLiteral("1234"));
    EXPECT_EQ(statement("loan no. 99-1234").loanNumberLast4, QStringLiteral("1234"));
    EXPECT_EQ(statement("Thank you for your purchase").servicerName, QStringLiteral("Chase Home Lending"))
        << "keys match inside words";
    EXPECT_EQ(statement("Escrow Balance - $1,234.56").escrowBalance, usd(1234.56))
        << "a dash between label and amount is no minus sign";
    // The minus sign touches the dollar sign here, so it does count, unlike the spaced dash above.
    EXPECT_EQ(statement("Escrow Balance -$12.00").escrowBalance, usd(-12));
}

TEST(MortgageDocumentParser, DatesWithAndWithoutYears) {
    // A date without a year takes the reading year unless that puts it more than 62 days ahead,
    // and then takes the year before. From 20 April, 21 June is 10 + 31 + 21 = 62 days away and
    // stays in 2024, while 22 June falls back to 2023. Rows with empty text test the file name,
    // where 2009 is refused as a year.
    const struct {
        const char* text;
        const char* fileName;
        std::optional<LocalDate> date;
    } cases[] = {
        {"", "statement_2024_03_15.pdf", LocalDate(2024, 3, 15)},
        {"", "03-15-2024 statement.pdf", LocalDate(2024, 3, 15)},
        {"", "statement 2009-01-01.pdf", std::nullopt},
        {"Statement Date 02/31/2024", "x.pdf", std::nullopt}, // a day February lacks
        {"Statement Date 13/40", "x.pdf", std::nullopt},
        {"Statement Date 02/31", "x.pdf", std::nullopt},
        {"Statement Date 04/02", "x.pdf", LocalDate(2024, 4, 2)},   // the year read in
        {"Statement Date 12/28", "x.pdf", LocalDate(2023, 12, 28)}, // would be eight months ahead
        {"Statement Date 04/20", "x.pdf", LocalDate(2024, 4, 20)},  // the day it is read
        {"Statement Date 06/21", "x.pdf", LocalDate(2024, 6, 21)},  // 62 days ahead: still this year
        {"Statement Date 06/22", "x.pdf", LocalDate(2023, 6, 22)},  // 63 days ahead: last year's
        {"Billing date 2024-03-01", "x.pdf", LocalDate(2024, 3, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statement(c.text, c.fileName).statementDate, c.date) << c.text << c.fileName;
}

TEST(MortgageDocumentParser, PastPaymentsTable) {
    // Each row has a last-month figure followed by a year-to-date one, and the first must be
    // taken. The unpaid balance sits inside the table and must be read neither as principal paid
    // nor as the table's end, since the additional principal rows come after it. The later "Paid
    // Year to Date" block must not replace the 410.22.
    const auto s = statement("Statement Date 03/15/2024\n"
                             "Past Payments Breakdown  Paid Last Month  Paid Year to Date\n"
                             "Principal $410.22 $1,230.66\n"
                             "Interest $1,100.10 $3,300.30\n"
                             "Escrow $520.00 $1,560.00\n"
                             "Unpaid Principal Balance $245,000.00\n"
                             "Additional Principal $100.00\n"
                             "Additional Principal $0.00\n"
                             "Total $2,030.32 $6,090.96\n"
                             "Paid Year to Date\n"
                             "Principal $999.99\n");
    EXPECT_EQ(s.principalPaid, usd(410.22));
    EXPECT_EQ(s.interestPaid, usd(1100.10));
    EXPECT_EQ(s.escrowPaid, usd(520));
    EXPECT_EQ(s.extraPrincipalPaid, MoneyAmount::zero()) << "the last additional principal row wins";
    EXPECT_EQ(s.totalPayment, usd(2030.32));
    EXPECT_TRUE(s.usedPastPaymentsBreakdown);
    // 410.22 + 1,100.10 + 520.00 + 0.00 = 2,030.32, the printed total. Keeping the first
    // additional principal row of 100.00 would break this balance.
    EXPECT_TRUE(s.isBreakdownMathBalanced());
    EXPECT_TRUE(s.warnings.isEmpty()) << s.warnings.join(u'|').toStdString();
}

TEST(MortgageDocumentParser, ActivityCompletesAndChecksTheBreakdown) {
    // The three parts add up to 2,030.32 against a total of 2,130.32, a gap of 100.00. The %1 is
    // the extra principal in the activity section, filled in once to close the gap and once to
    // miss it.
    const char* table = "Statement Date 03/15/2024\n"
                        "Paid Last Month\n"
                        "Principal $410.22\nInterest $1,100.10\nEscrow $520.00\nTotal $2,130.32\n"
                        "Unpaid Principal Balance $245,000.00\n"
                        "Transaction Activity\n"
                        "03/01 Payment $2,130.32\n"
                        "03/01 Additional Principal $%1\n"
                        "03/12 County Tax Disbursement $3,250.00\n"
                        "Flood Insurance Premium $800.00\n"
                        "Payment Coupon\n"
                        "Hazard insurance escrow $1.00\n";
    // The pointer from constData() lives only until the end of this full expression. That is
    // enough, because statement() copies the text into a QString during the call.
    const auto exact = statement(QString::fromUtf8(table).arg(QStringLiteral("100.00")).toUtf8().constData());
    EXPECT_EQ(exact.extraPrincipalPaid, usd(100)) << "the parts plus the extra make the total";
    EXPECT_EQ(exact.paymentPostedDate, LocalDate(2024, 3, 1));
    ASSERT_EQ(exact.escrowDisbursements.size(), 2u) << "the coupon ends the section";
    EXPECT_EQ(exact.escrowDisbursements[0].inferredType, PropertyCostType::propertyTax);
    // The payment and additional principal lines of the same section are not counted as escrow
    // disbursements.
    EXPECT_EQ(exact.escrowDisbursements[0].amount, usd(3250));
    EXPECT_EQ(exact.escrowDisbursements[0].date, LocalDate(2024, 3, 12));
    EXPECT_EQ(exact.escrowDisbursements[1].inferredType, PropertyCostType::floodInsurance);

    // With 99.00 the sum is 2,129.32, still not the total. The extra is therefore not adopted, and
    // the warning reports the whole gap of 100.00.
    const auto off = statement(QString::fromUtf8(table).arg(QStringLiteral("99.00")).toUtf8().constData());
    EXPECT_EQ(off.extraPrincipalPaid, MoneyAmount::zero());
    EXPECT_EQ(off.warnings,
              QStringList{QStringLiteral("Itemized sum ($2,030.32) differs from Total Payment ($2,130.32) by $100.00.")});

    // With no breakdown table, the payment line's four amounts are read in order as total,
    // principal, interest and escrow.
    const auto fromActivity = statement("Transaction Activity\n"
                                        "03/01 Payment $2,030.32 $410.22 $1,100.10 $520.00\n");
    EXPECT_EQ(fromActivity.totalPayment, usd(2030.32));
    EXPECT_EQ(fromActivity.principalPaid, usd(410.22));
    EXPECT_EQ(fromActivity.interestPaid, usd(1100.10));
    EXPECT_EQ(fromActivity.escrowPaid, usd(520));
    EXPECT_EQ(fromActivity.paymentPostedDate, LocalDate(2024, 3, 1)) << "the year read in";
    // The flag is also set when the split came from the activity line, so it does not prove that a
    // past payments table was present.
    EXPECT_TRUE(fromActivity.usedPastPaymentsBreakdown);
}

TEST(MortgageDocumentParser, AmountDueAndMissingBreakdowns) {
    // These figures say what is owed, not what was paid, so they serve as a fallback: the
    // breakdown flag stays false and a warning names the source.
    const auto due = statement("Explanation of Amount Due\n"
                               "Principal $400.00 $410.22\n"
                               "Interest $1,100.10\n"
                               "Escrow (for Taxes and Insurance) $520.00\n"
                               "Regular Monthly Payment $2,030.32\n"
                               "Unpaid Principal Balance $245,000.00\n");
    EXPECT_EQ(due.principalPaid, usd(410.22)) << "the last figure of each line";
    EXPECT_EQ(due.totalPayment, usd(2030.32));
    EXPECT_FALSE(due.usedPastPaymentsBreakdown);
    // value(0) gives an empty string when the list is empty, so a missing warning fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(due.warnings.value(0).left(7), QStringLiteral("Used 'E"));

    // An escrow payment with no principal or interest is recognised as its own kind of statement
    // and gets this one warning.
    const auto escrowOnly = statement("Paid Last Month\nEscrow $1,200.00\nUnpaid Principal Balance $300,000.00\n");
    EXPECT_EQ(escrowOnly.totalPayment, usd(1200)) << "the sum of the parts without a total row";
    EXPECT_EQ(escrowOnly.warnings,
              QStringList{QStringLiteral(
                  "Initial / escrow-only statement ($0 Principal & Interest paid) \u2014 unchecked by default.")});

    // Empty text is valid input. It gives both warnings in this fixed order, and the payment date
    // falls back to the day passed in.
    const auto nothing = statement("");
    EXPECT_EQ(nothing.warnings,
              (QStringList{QStringLiteral(
                               "Could not detect Principal / Interest / Escrow breakdown \u2014 verify values manually."),
                           QStringLiteral("Unpaid Principal Balance not detected.")}));
    EXPECT_EQ(nothing.effectivePaymentDate(kToday), kToday);
}

TEST(MortgageDocumentParser, Form1098Fields) {
    // The box numbers printed before the labels must not be read as amounts, and the Box 1 figure
    // stands on the line below its label. The revision year 2022 must lose to the calendar year
    // 2024.
    const ParsedForm1098 form = parser::parseForm1098(
        QStringLiteral("Form 1098 (Rev. January 2022)\nFor calendar year 2024\nMr. Cooper\n"
                       "1 Mortgage interest received from payer(s)/borrower(s)\n$8,123.45\n"
                       "2 Outstanding mortgage principal $250,100.00\n"
                       "3 Mortgage origination date 06/15/2019\n"
                       "Real Estate Taxes Paid $4,210.00\n"
                       "5 Mortgage insurance premiums $0.00\n"
                       "Payer's name and address\n"
                       "Hazard Insurance Paid $1,380.00\n"
                       "Ending Escrow Balance $(512.77)\n"),
        QStringLiteral("1098.pdf"), 2025);
    EXPECT_EQ(form.taxYear, 2024);
    EXPECT_EQ(form.lenderName, QStringLiteral("Mr. Cooper"));
    EXPECT_EQ(form.box1MortgageInterest, usd(8123.45));
    EXPECT_EQ(form.box2OutstandingPrincipal, usd(250100));
    EXPECT_EQ(form.box3OriginationDate, LocalDate(2019, 6, 15));
    EXPECT_EQ(form.box5MortgageInsurancePMI, std::nullopt) << "a zero passes on, and nothing else is there";
    EXPECT_EQ(form.propertyTaxesPaid, usd(4210));
    EXPECT_EQ(form.homeownersInsurancePaid, usd(1380));
    // A missing Box 5 amount alone raises no warning.
    EXPECT_TRUE(form.warnings.isEmpty());

    // Box 1 is found here, so the first warning concerns property tax. With blank text, the Box 1
    // warning comes first and the tax year is the fallback, 2025.
    const ParsedForm1098 noTax = parser::parseForm1098(QStringLiteral("Box 1 $900.00"), QStringLiteral("f.pdf"), 2025);
    EXPECT_EQ(noTax.warnings.value(0).left(27), QStringLiteral("Real Estate / Property Taxe"));
    const ParsedForm1098 blank = parser::parseForm1098(QString(), QStringLiteral("f.pdf"), 2025);
    EXPECT_EQ(blank.taxYear, 2025);
    EXPECT_EQ(blank.warnings.value(0).left(20), QStringLiteral("Could not detect Box"));
}

TEST(MortgageDocumentParser, Form1098TaxYear) {
    // A year in the file name beats one in the text: 2024 wins over "for 2023". A form revision
    // date is ignored, and a year such as 2009 is refused, so both of those cases end at the
    // fallback of 2025. Date ranges, "through" dates and a leading year in the text are accepted.
    const struct {
        const char* text;
        const char* fileName;
        std::int64_t year;
    } cases[] = {
        {"Form 1098 (Rev. 01-2022)", "scan.pdf", 2025},
        {"Form 1098 for 2023", "mortgage_2024.pdf", 2024},
        {"", "1098-2023-final.pdf", 2023},
        {"Interest paid 01/01/2022 \u2013 12/31/2022", "scan.pdf", 2022},
        {"Activity through 12/31/2021", "scan.pdf", 2021},
        {"2020 Mortgage Interest Statement", "scan.pdf", 2020},
        {"printed 2009", "scan.pdf", 2025},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parser::parseForm1098(QString::fromUtf8(c.text), QString::fromUtf8(c.fileName), 2025).taxYear, c.year)
            << c.text << " / " << c.fileName;
}

TEST(MortgageDocumentParser, BatchContinuity) {
    // Builds a statement with just the fields the continuity check needs. The id matters because
    // the result is keyed by it, and a balance of nullopt leaves the field unset.
    const auto make = [](const char* id, LocalDate date, double principal, std::optional<double> balance) {
        ParsedMortgageStatement s;
        s.id = QString::fromLatin1(id);
        s.statementDate = date;
        s.principalPaid = usd(principal);
        if (balance)
            s.unpaidPrincipalBalance = usd(*balance);
        return s;
    };
    // The base of each case: 250,000 less April's principal of 400 should leave 249,600.
    const auto march = make("MAR", LocalDate(2024, 3, 1), 400, 250000);
    EXPECT_TRUE(parser::validateBatchContinuity({march, make("APR", LocalDate(2024, 4, 1), 400, 249600)}, kToday).isEmpty());
    // April is passed before March, yet March is still treated as the prior statement, so the
    // check goes by date and not by list position.
    const auto jump = parser::validateBatchContinuity({make("APR", LocalDate(2024, 4, 1), 400, 249500), march}, kToday);
    ASSERT_EQ(jump.size(), 1);
    EXPECT_EQ(jump.value(QStringLiteral("APR")),
              QStringLiteral("UPB jump vs prior statement: expected $249,600.00, statement shows $249,500.00 (diff $100.00)."));
    EXPECT_TRUE(
        parser::validateBatchContinuity({march, make("APR", LocalDate(2024, 4, 1), 400, 249599.75)}, kToday).isEmpty());
    // The tolerance is 0.25 inclusive: 249,599.75 is exactly 0.25 off and passes above, while
    // 249,599.7499 is 0.2501 off and is reported.
    EXPECT_EQ(parser::validateBatchContinuity({march, make("APR", LocalDate(2024, 4, 1), 400, 249599.7499)}, kToday).size(),
              1);
    // An escrow-only month is not checked, but the next month is checked against its balance.
    const auto gaps = parser::validateBatchContinuity(
        {march, make("APR", LocalDate(2024, 4, 1), 0, 240000), make("MAY", LocalDate(2024, 5, 1), 400, 249200)},
        kToday);
    // April's fall to 240,000 is not reported because it paid no principal. May is then expected
    // at 240,000 - 400 = 239,600 but shows 249,200.
    EXPECT_EQ(gaps.keys(), QStringList{QStringLiteral("MAY")});
}

TEST(MortgageDocumentParser, HostileTextIsReadWithoutFailing) {
    // Long runs the patterns could backtrack over, with and without line breaks (their speed is
    // measured in the benchmarks).
    const QString spaces = QStringLiteral("Escrow Balance ") + QString(400'000, u' ') + QStringLiteral("x");
    const QString digits = QStringLiteral("Unpaid Principal Balance ") + QString(400'000, u'7');
    const QString oneLine = QStringLiteral("Loan Number ") + QString(200'000, u'A') +
                            QStringLiteral(" Paid Last Month Principal $1.00 ").repeated(6'000);
    // The last text joins the first two with a line break, so that both long runs occur in one
    // document. It is wrapped in QString because the braced list needs elements of one type, and
    // string concatenation in Qt can yield a builder type instead. The 1098 parser's result is
    // discarded, as it only has to return.
    for (const QString& text : {spaces, digits, oneLine, QString(spaces + u'\n' + digits)}) {
        const ParsedMortgageStatement s = parser::parseMonthlyStatement(text, QStringLiteral("x.pdf"), kToday);
        EXPECT_EQ(s.unpaidPrincipalBalance, std::nullopt) << "digits without decimals are no amount";
        (void)parser::parseForm1098(text, QStringLiteral("x.pdf"), 2024);
    }
}
