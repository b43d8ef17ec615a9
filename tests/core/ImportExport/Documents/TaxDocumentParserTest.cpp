/*
 * Exercises TaxDocumentParser on wage statements, information returns, mortgage forms and
 * individual returns. The early tests settle form type, tax year, issuer and last four digits,
 * since the type decides how the remaining figures are read. Later ones check the amounts per
 * form, the warnings raised when little was found, and behaviour on huge input. The calls go
 * through one helper with a fixed date, so results do not depend on the day the tests run.
 */
#include "ImportExport/Documents/TaxDocumentParser.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace ledra;
using ledra::testing::lines;
using ledra::testing::money;

namespace {

// Stands in for the current date. Forms without a year fall back to 2025, the year before it,
// except the 1098, which takes 2026.
constexpr LocalDate kToday(2026, 3, 10);

// An absent file name is passed as an empty optional, which is not the same as a name with no
// characters.
ParsedTaxDocument parse(const QString& text, std::optional<QString> fileName = std::nullopt) {
    return TaxDocumentParser::parse(text, fileName, kToday);
}

// Both messages are compared word for word, so the parser's wording and these constants have to
// change together.
const QString kUnrecognized = QStringLiteral(
    "Could not automatically recognize IRS form type \u2014 please select the form type and review extracted values.");
const QString kNoAmounts = QStringLiteral(
    "No primary dollar boxes were automatically extracted \u2014 review the PDF preview and fill in the box figures.");

TEST(TaxDocumentParserTest, FormTypeByTextThenFileNameInTheFixedOrder) {
    struct Case {
        const char* text;
        const char* fileName;
        TaxFormType type;
    };
    // A title outranks other forms merely mentioned: the return listing an attached W-2 is still a
    // 1040, and the 1099-DIV pointing to Form 1040 stays a 1099-DIV. "Interest income" needs 1099
    // beside it to count. The file name decides only in cases where the text is empty, and a
    // miscellaneous 1099 is filed under the NEC type.
    const Case cases[] = {
        {"Wage and Tax Statement\nsee Form 1099 for interest", nullptr, TaxFormType::w2},
        {"Form W2 Employee copy", nullptr, TaxFormType::w2},
        {"interest income 12.00", nullptr, TaxFormType::other},
        {"Interest income reported on 1099", nullptr, TaxFormType::form1099INT},
        {"", "acme-1099-misc.pdf", TaxFormType::form1099NEC},
        {"", "2024 Form 1040.pdf", TaxFormType::form1040},
        {"Form 1099-DIV Dividends and Distributions\nSee Form 1040 instructions", nullptr, TaxFormType::form1099DIV},
        {"Proceeds From Broker and Barter Exchange Transactions", nullptr, TaxFormType::form1099B},
        {"Form 1099-R Distributions From Pensions", nullptr, TaxFormType::form1099R},
        {"Mortgage Interest Statement", nullptr, TaxFormType::form1098},
        {"U.S. Individual Income Tax Return\nattached: Form W-2, Form 1099-INT", nullptr, TaxFormType::form1040},
        {"nothing to see", "scan.pdf", TaxFormType::other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A null name in the table becomes an empty optional here, as a null pointer would
        // otherwise turn into an empty string.
        EXPECT_EQ(
            parse(QString::fromUtf8(c.text), c.fileName ? std::optional(QString::fromUtf8(c.fileName)) : std::nullopt)
                .formType,
            c.type);
    }
}

TEST(TaxDocumentParserTest, TaxYearFromLabelsFileNameLinesVotesOrLastYear) {
    struct Case {
        const char* text;
        const char* fileName;
        std::int64_t year;
    };
    // The sources are tried from strong to weak. A revision date is no tax year, so "(Rev.
    // 1-2023)" yields to the file name or to 2025. 2027 is still accepted and 2028 is not. A year
    // alone on its line beats one inside a sentence, and the two votes each for 2022 and 2023 go
    // to 2022.
    const Case cases[] = {
        {"Form W-2 Wage and Tax Statement 2024 (Rev. January 2024)", nullptr, 2024},
        {"Form W-2 (Rev. 1-2023)", nullptr, 2025},
        {"Form W-2 (Rev. 1-2023)", "W2_2022.pdf", 2022},
        {"Tax Year: 2027", nullptr, 2027},
        // The first match of a pattern is the only one it offers, even out of range.
        {"Tax Year: 2028\nTax Year 2025\n2019", nullptr, 2019},
        {"", "W2_2023_Acme-Corp.pdf", 2023},
        {"Employer copy\n2021\nsome 2024 text", nullptr, 2021},
        {"paid 2022 and 2023 and 2023 and 2022 (c) 2031", nullptr, 2022},
        {"no year at all", nullptr, 2025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            parse(QString::fromUtf8(c.text), c.fileName ? std::optional(QString::fromUtf8(c.fileName)) : std::nullopt)
                .taxYear,
            c.year);
    }
}

TEST(TaxDocumentParserTest, IssuerFromLabelLinesThenFileNameThenFormLabel) {
    const std::optional<QString> none;
    // The amount printed behind the name is cut off.
    EXPECT_EQ(parse(lines({"Form W-2", "c Employer's name, address, and ZIP code", "ACME CORP 1,234.00"})).issuerName,
              QStringLiteral("ACME CORP"));
    // One street address between the label and the name is passed over.
    EXPECT_EQ(parse(lines({"Form W-2", "c Employer's name, address, and ZIP code", "123 Main Street", "ACME CORP"}))
                  .issuerName,
              QStringLiteral("ACME CORP"));
    // Two passed-over lines give nothing here; a later label line is tried.
    EXPECT_EQ(
        parse(lines({"Form W-2", "Employer name", "123 Main Street", "Box 1", "Employer name: Zeta LLC"})).issuerName,
        QStringLiteral("Zeta LLC"));
    EXPECT_EQ(parse(lines({"1099-INT", "Payer's name: Big Bank NA"})).issuerName, QStringLiteral("Big Bank NA"));
    // "12" cannot be a name, so the next line is used, up to the tab that separates the following
    // column.
    EXPECT_EQ(parse(lines({"1099-INT", "Payer's name: 12", "First Trust\tEIN"})).issuerName,
              QStringLiteral("First Trust"));
    const QString longName = QString(80, u'N');
    // The 80 letters are cut to 64.
    EXPECT_EQ(parse(QStringLiteral("1099-INT\nPayer's name: ") + longName).issuerName, QString(64, u'N'));
    // From the file name, the extension is dropped and underscores and hyphens become spaces.
    EXPECT_EQ(parse(QString(), QStringLiteral("W2_2023_Acme-Corp.pdf")).issuerName,
              QStringLiteral("W2 2023 Acme Corp"));
    // With neither a label nor a file name, the issuer is made from the form type, so the field is
    // still filled.
    EXPECT_EQ(parse(QStringLiteral("1099-INT"), none).issuerName, QStringLiteral("1099-INT Issuer"));
    EXPECT_EQ(parse(QStringLiteral("Form 1040 U.S. Individual Income Tax Return")).issuerName,
              QStringLiteral("IRS Federal Return (Form 1040)"));
}

TEST(TaxDocumentParserTest, LastFourDigitsOfTheEmployerNumberOrAccount) {
    EXPECT_EQ(parse(lines({"Form W-2", "b Employer ID number 12-3456789"})).accountOrEINLast4, QStringLiteral("6789"));
    // The number may stand on the line below its label, and just its last four digits are kept.
    EXPECT_EQ(parse(lines({"Form W-2", "Employer identification number (EIN)", "98-7654321"})).accountOrEINLast4,
              QStringLiteral("4321"));
    EXPECT_EQ(parse(lines({"1099-INT", "Account number XXXX-XXXX-4321"})).accountOrEINLast4, QStringLiteral("4321"));
    EXPECT_EQ(parse(lines({"1099-INT", "nothing"})).accountOrEINLast4, std::nullopt);
    // An individual return gives no digits even when an account number is printed on it.
    EXPECT_EQ(parse(lines({"U.S. Individual Income Tax Return", "Account number 1234"})).accountOrEINLast4,
              std::nullopt);
}

TEST(TaxDocumentParserTest, LineEndingsAreNormalisedAndEmptyTextGetsBothWarnings) {
    // Mixes "\r\n" with a lone carriage return. The latter must become a line break as well, which
    // puts the amount on the line below its label.
    const ParsedTaxDocument crlf = parse(QStringLiteral("1099-INT\r\nInterest income\r$1,250.00\r\n"));
    EXPECT_EQ(crlf.rawText, QStringLiteral("1099-INT\nInterest income\n$1,250.00\n"));
    EXPECT_EQ(crlf.grossIncome, money("1250"));
    EXPECT_TRUE(crlf.warnings.isEmpty());

    // With empty text, the file name alone supplies the year and the issuer, but the type stays
    // unknown. The warning about the type comes before the one about amounts.
    const ParsedTaxDocument empty = parse(QString(), QStringLiteral("scan-2023.pdf"));
    EXPECT_EQ(empty.formType, TaxFormType::other);
    EXPECT_EQ(empty.taxYear, 2023);
    EXPECT_EQ(empty.issuerName, QStringLiteral("scan 2023"));
    EXPECT_EQ(empty.sourceFileName, QStringLiteral("scan-2023.pdf"));
    EXPECT_EQ(empty.warnings, (QStringList{kUnrecognized, kNoAmounts}));
}

TEST(TaxDocumentParserTest, W2PairedRowsSingleBoxesAndBox12) {
    // Captions come in pairs with their two amounts on the line below, matched by position:
    // 85,000.00 is box 1 and 12,400.50 is box 2. The form is then printed a second time with other
    // figures, which must not replace the first ones.
    const ParsedTaxDocument w2 = parse(lines({
        "Form W-2 Wage and Tax Statement 2025",
        "1 Wages, tips, other compensation 2 Federal income tax withheld",
        "85,000.00 12,400.50",
        "3 Social security wages 4 Social security tax withheld",
        "85,000.00 5,270.00",
        "5 Medicare wages and tips 6 Medicare tax withheld",
        "85,000.00 1,232.50",
        "12a D 6,000.00",
        "12b W 1,500.00 12c D 99.00",
        "12c C 150.00",
        "15 State 16 State wages, tips, etc. 17 State income tax",
        "IL 12-3456789 50,000.00 2,400.00 100.00 15.00",
        "Form W-2 Wage and Tax Statement 2025",
        "1 Wages, tips, other compensation 2 Federal income tax withheld",
        "99,999.00 1.00",
    }));
    EXPECT_EQ(w2.formType, TaxFormType::w2);
    EXPECT_EQ(w2.grossIncome, money("85000"));
    EXPECT_EQ(w2.federalTaxWithheld, money("12400.50"));
    EXPECT_EQ(w2.socialSecurityTax, money("5270"));
    EXPECT_EQ(w2.medicareTax, money("1232.50"));
    // In the state row the first amount is wages and the second is tax, so 2,400.00 is taken and
    // 50,000.00 is not.
    EXPECT_EQ(w2.stateTaxWithheld, money("2400"));
    // Codes D and W add up: 6,000 + 1,500. Code C does not count, nor does the D entry standing
    // behind the W entry on the same line.
    EXPECT_EQ(w2.preTaxContributions, money("7500"));
    EXPECT_TRUE(w2.warnings.isEmpty());

    // Single boxes have their amount on the next line. Parentheses around tax withheld do not make
    // it negative.
    const ParsedTaxDocument single =
        parse(lines({"Form W-2", "Box 1 Wages", "52,000.00", "Box 2 Federal tax", "(6,100.00)"}));
    EXPECT_EQ(single.grossIncome, money("52000"));
    EXPECT_EQ(single.federalTaxWithheld, money("6100"));
}

TEST(TaxDocumentParserTest, InformationReturnsByLabel) {
    // When a line holds several amounts the last one counts, here 80.00 over 75.10, and the box
    // number in front is not an amount.
    const ParsedTaxDocument interest =
        parse(lines({"Form 1099-INT", "1 Interest income 75.10 ... 80.00", "4 Federal income tax withheld (12.00)",
                     "State tax withheld 3.00"}));
    EXPECT_EQ(interest.grossIncome, money("80"));
    EXPECT_EQ(interest.federalTaxWithheld, money("12"));
    EXPECT_EQ(interest.stateTaxWithheld, money("3"));

    const ParsedTaxDocument dividends =
        parse(lines({"Form 1099-DIV", "1a Total ordinary dividends $1,000.00", "1b Qualified dividends 800.00",
                     "2a Total capital gain distr. 200.00", "State tax withheld 9.00"}));
    EXPECT_EQ(dividends.grossIncome, money("1000"));
    EXPECT_EQ(dividends.qualifiedDividends, money("800"));
    EXPECT_EQ(dividends.longTermGains, money("200"));
    // The same state tax wording that is read on the interest form leaves the field at zero on
    // this one.
    EXPECT_EQ(dividends.stateTaxWithheld, MoneyAmount::zero());

    // Parentheses mean a loss for gains, so the sign is kept there, while tax withheld is stored
    // as a magnitude whatever its sign. Gains do not feed gross income.
    const ParsedTaxDocument broker =
        parse(lines({"Form 1099-B", "Total short-term gain/loss (1,234.56)", "Long-term realized gain 2,000.00",
                     "Federal income tax withheld -$50.00"}));
    EXPECT_EQ(broker.shortTermGains, money("-1234.56"));
    EXPECT_EQ(broker.longTermGains, money("2000"));
    EXPECT_EQ(broker.federalTaxWithheld, money("50"));
    EXPECT_EQ(broker.grossIncome, MoneyAmount::zero());

    EXPECT_EQ(parse(lines({"Form 1099-NEC", "1 Nonemployee compensation", "$12,500"})).grossIncome, money("12500"));

    const ParsedTaxDocument gross = parse(lines({"Form 1099-R", "1 Gross distribution 12,000.00"}));
    EXPECT_EQ(gross.grossIncome, money("12000"));
    // A printed taxable amount of 0.00 replaces the gross distribution of 12,000. Zero is
    // therefore a value that was found, not a sign that the box is missing.
    const ParsedTaxDocument taxable =
        parse(lines({"Form 1099-R", "1 Gross distribution 12,000.00", "2a Taxable amount 0.00"}));
    EXPECT_EQ(taxable.grossIncome, MoneyAmount::zero());
}

TEST(TaxDocumentParserTest, NoAmountsWarningCountsOnlyThePrimaryBoxes) {
    // Tax withheld by itself does not suppress the warning.
    EXPECT_EQ(parse(lines({"Form 1099-INT", "Federal income tax withheld 12.00"})).warnings, QStringList{kNoAmounts});
    // Nor do taxable income and total tax on a return, although both lines hold amounts.
    EXPECT_EQ(parse(lines({"U.S. Individual Income Tax Return", "Taxable income 50,000", "Total tax 6,000"})).warnings,
              QStringList{kNoAmounts});
}

TEST(TaxDocumentParserTest, ReturnFiguresStatusAndStateSection) {
    // Line numbers such as 9 and 25d stand before the captions, and the withholding line also
    // mentions 1099; none of these may be taken as the amount. The Illinois heading starts a state
    // section, after which the same captions no longer change the federal fields.
    const ParsedTaxDocument filed = parse(lines({
        "Form 1040 U.S. Individual Income Tax Return 2024",
        "Filing status: Single",
        "9 This is your total income 101,000",
        "11 Adjusted gross income 98,500",
        "15 This is your taxable income 83,900",
        "24 This is your total tax 13,500",
        "25d Federal income tax withheld from Forms W-2 and 1099 14,734",
        "Health savings account deduction 1,000",
        "Code W 1,200",
        "Refund amount 1,234",
        "Form IL-1040 Illinois Individual Income Tax Return",
        "Total tax 4,800",
        "Adjusted gross income 1",
    }));
    EXPECT_EQ(filed.formType, TaxFormType::form1040);
    EXPECT_EQ(filed.taxYear, 2024);
    EXPECT_EQ(filed.detectedFilingStatus, TaxFilingStatus::single);
    EXPECT_EQ(filed.grossIncome, money("101000"));
    // The state section's "Adjusted gross income 1" must not overwrite this figure.
    EXPECT_EQ(filed.agi, money("98500"));
    EXPECT_EQ(filed.taxableIncome, money("83900"));
    EXPECT_EQ(filed.totalFederalTax, money("13500"));
    EXPECT_EQ(filed.federalTaxWithheld, money("14734"));
    EXPECT_EQ(filed.refundOrOwed, money("1234"));
    // The health savings deduction and the code W amount are added: 1,000 + 1,200.
    EXPECT_EQ(filed.preTaxContributions, money("2200"));
    // Comes from the total tax line below the state heading; the federal total above stays at
    // 13,500.
    EXPECT_EQ(filed.totalStateTax, money("4800"));
    EXPECT_EQ(filed.accountOrEINLast4, std::nullopt);

    struct Case {
        std::initializer_list<const char*> text;
        std::optional<MoneyAmount> refundOrOwed;
    };
    // Amounts owed are negative. A refund of zero is passed over in favour of the amount owed, and
    // a balance of zero leaves the field empty. In the third case 2025 is taken for a year, so the
    // 42 below it is used.
    const Case owed[] = {
        {{"Amount you owe 980"}, money("-980")},
        {{"Refund amount 0", "Amount you owe 15"}, money("-15")},
        {{"Amount you owe 2025", "42"}, money("-42")},
        {{"Balance due 0"}, std::nullopt},
    };
    // Each case gets the title line first; without it the text would not be recognised as an
    // individual return.
    for (const Case& c : owed) {
        QStringList text{QStringLiteral("U.S. Individual Income Tax Return")};
        for (const char* line : c.text)
            text << QString::fromUtf8(line);
        EXPECT_EQ(parse(text.join(u'\n')).refundOrOwed, c.refundOrOwed) << text.join(u'|').toStdString();
    }

    const ParsedTaxDocument agiOnly =
        parse(lines({"U.S. Individual Income Tax Return", "Adjusted gross income 98,500"}));
    EXPECT_EQ(agiOnly.agi, money("98500"));
    // With no total income line, gross income is filled from the adjusted figure.
    EXPECT_EQ(agiOnly.grossIncome, money("98500"));
    EXPECT_EQ(parse(lines({"U.S. Individual Income Tax Return", "\u2611 Married filing jointly"})).detectedFilingStatus,
              TaxFilingStatus::marriedFilingJointly);
    // The label alone, with no status after it, must not produce one.
    EXPECT_EQ(parse(lines({"U.S. Individual Income Tax Return", "Filing status"})).detectedFilingStatus, std::nullopt);
}

TEST(TaxDocumentParserTest, Form1098ThroughTheMortgageReader) {
    // The two adjacent literals join into a single caption line, so the amount is on the line
    // directly below it.
    const ParsedTaxDocument form = parse(lines({"Form 1098 Mortgage Interest Statement",
                                                "1 Mortgage interest received "
                                                "from payer(s)/borrower(s)",
                                                "$8,123.45"}));
    EXPECT_EQ(form.formType, TaxFormType::form1098);
    // No year in the text: the current one, unlike the other forms.
    EXPECT_EQ(form.taxYear, 2026);
    EXPECT_EQ(form.mortgageInterest, money("8123.45"));
    // Interest alone is enough to avoid the general warning, but missing property taxes bring one
    // of their own.
    EXPECT_EQ(form.warnings, (QStringList{QStringLiteral("Real Estate / Property Taxes were not detected on this 1098 "
                                                         "\u2014 enter manually if shown in Supplemental Info.")}));
    const ParsedTaxDocument nothing = parse(QStringLiteral("Form 1098"));
    // Stops the test before back() is called on a list that might be empty. The general warning
    // comes last.
    ASSERT_EQ(nothing.warnings.size(), 2);
    EXPECT_EQ(nothing.warnings.back(), kNoAmounts);
}

TEST(TaxDocumentParserTest, HostileTextStaysQuickAndSafe) {
    // A long run of digits, a huge box 12 total and a line of a megabyte read without failing.
    QString text = QStringLiteral("Form W-2\n") + QString(200000, u'1') + QStringLiteral(".00\n");
    // One entry is 900,000,000,000,000 * 10,000 = 9 * 10^18 raw units, which fits in 64 bits;
    // adding a second would overflow. The sum must stay at the largest value instead of wrapping
    // to a negative one.
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("12a D 900,000,000,000,000.00\n");
    text += QStringLiteral("Employer's name: ") + QString(500000, u' ') + QStringLiteral("1,1.00");
    const ParsedTaxDocument document = parse(text);
    EXPECT_EQ(document.preTaxContributions.rawValue(), std::numeric_limits<std::int64_t>::max());
    // The 200,000 ones in front must not wrap round to a negative income.
    EXPECT_FALSE(document.grossIncome.isNegative());

    // Labels repeated along one long line without what must follow them, and long runs of white
    // space where a year or a filing status may follow: each is read in one pass.
    QString boxes = QStringLiteral("Form W-2 tax year");
    boxes += QString(300000, u' ') + QStringLiteral("x 12a") + QString(300000, u' ') + QStringLiteral("x ");
    for (int i = 0; i < 60000; ++i)
        boxes += QStringLiteral("box 1 9 ");
    // The 9 after each "box 1" is a bare digit, not an amount, so after 60,000 repeats income is
    // still zero.
    EXPECT_EQ(parse(boxes).grossIncome, MoneyAmount::zero());
    // 9, 15 and 24 are the line numbers that precede income and tax captions in the return test
    // above. Here no caption follows them, and only white space and numbers follow the status
    // label.
    QString filed = QStringLiteral("U.S. Individual Income Tax Return\nfiling status") + QString(300000, u' ');
    for (int i = 0; i < 60000; ++i)
        filed += QStringLiteral(" 9 15 24 ");
    EXPECT_EQ(parse(filed).detectedFilingStatus, std::nullopt);
}

} // namespace
