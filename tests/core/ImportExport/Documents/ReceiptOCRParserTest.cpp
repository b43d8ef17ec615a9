/*
 * Runs ReceiptOCRParser over small receipts and checks the merchant, total, date and raw text it
 * returns. Two whole receipts show the fields working together; the table tests then isolate one
 * field at a time, including the fallbacks used when the preferred line is absent. The last test
 * looks at running time and odd characters rather than at field values.
 */
#include "ImportExport/Documents/ReceiptOCRParser.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace ledra;
using ledra::testing::lines;
using ledra::testing::money;

TEST(ReceiptOCRParser, ReadsARestaurantReceipt) {
    // The greeting must not become the merchant, and neither the subtotal of 18.00 nor the tax of
    // 1.44 may pass for the total.
    const QString text = lines({"WELCOME TO", "Corner Bakery", "123 Main St", "Springfield, IL 62701", "(217) 555-0123",
                                "Server: Dana   Table 4", "03/15/2024 12:41 PM", "Croissant 3.50", "Latte 4.75",
                                "Subtotal 18.00", "Tax 1.44", "Total 19.44", "VISA ****1234", "Thank you!"});
    const ParsedReceipt receipt = ReceiptOCRParser::parse(text);
    EXPECT_EQ(receipt.merchantName, QStringLiteral("Corner Bakery"));
    EXPECT_EQ(receipt.totalAmount, money("19.44"));
    EXPECT_EQ(receipt.date, LocalDate(2024, 3, 15));
    EXPECT_EQ(receipt.rawText, text);

    // A later total line replaces an earlier one, and "grand total" is a total despite "tax".
    EXPECT_EQ(ReceiptOCRParser::parse(text + QStringLiteral("\nGrand total with tax 21.00")).totalAmount,
              money("21.00"));
}

TEST(ReceiptOCRParser, ReadsAShopReceiptWithCarriageReturns) {
    const QString text = QStringLiteral("Store #204\r\nGREEN GROCER MARKET\r\nApples 2.99\rMilk 3.49\r\n"
                                        "SUB-TOTAL 6.48\r\nMASTERCARD APPROVED\r\n$6.48\r\nMar. 2, 2024 09:12\r\n");
    const ParsedReceipt receipt = ReceiptOCRParser::parse(text);
    // The pairs are replaced before the lone carriage returns; the other way round, each "\r\n"
    // would become two line feeds. The copy is needed because replace() changes its string in
    // place.
    EXPECT_EQ(receipt.rawText,
              QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    EXPECT_FALSE(receipt.rawText.contains(u'\r'));
    EXPECT_EQ(receipt.merchantName, QStringLiteral("GREEN GROCER MARKET"));
    EXPECT_EQ(receipt.totalAmount, money("6.48")); // from the line below the card line
    EXPECT_EQ(receipt.date, LocalDate(2024, 3, 2));
}

TEST(ReceiptOCRParser, FindsTheTotal) {
    struct Case {
        const char* name;
        QString text;
        std::optional<const char*> expected;
    };
    // The cases go from strong evidence to weak: a total line or the line below it, a card sale
    // line, then the largest plausible amount. 60,000.00 is passed over for 12.00, and amounts on
    // excluded lines count only when nothing else is left, so the tip of 5.00 wins there.
    const Case cases[] = {
        {"total alone, amount below", lines({"TOTAL", "19.44"}), "19.44"},
        {"zero total, amount below", lines({"Total: 0.00", "$5.00"}), "5.00"},
        {"card sale line", lines({"Coffee 4.00", "VISA SALE 23.10"}), "23.10"},
        {"card number alone is no total", lines({"VISA ****1234", "Tea 3.50", "Cake 12.00"}), "12.00"},
        {"largest reasonable amount", lines({"3.50", "12.00", "60,000.00"}), "12.00"},
        {"excluded words only", lines({"Tip 5.00", "Savings 2.00", "Order 1.00"}), "5.00"},
        {"no amounts", lines({"Just words"}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // money() runs only when a value is expected, so the empty optional is never dereferenced.
        EXPECT_EQ(ReceiptOCRParser::parse(c.text).totalAmount,
                  c.expected ? std::optional(money(*c.expected)) : std::nullopt);
    }
}

TEST(ReceiptOCRParser, FindsTheDate) {
    struct Case {
        const char* text;
        std::optional<LocalDate> expected;
    };
    // Numeric dates are read month first, and 24 becomes 2024 while 14 gives no date. A month name
    // must end as a word, which is why "Marchly" fails.
    const Case cases[] = {
        {"Paid 2024-03-15 10:00", LocalDate(2024, 3, 15)},
        {"2024/3/5", LocalDate(2024, 3, 5)},
        {"03/15/24", LocalDate(2024, 3, 15)},
        {"03-15-2024", LocalDate(2024, 3, 15)},
        {"03/15/14", std::nullopt},
        {"Mar. 15, 2024", LocalDate(2024, 3, 15)},
        {"MARCH 15 2024", LocalDate(2024, 3, 15)},
        {"Sept 5, 2024", LocalDate(2024, 9, 5)},
        {"03/15/14 then Mar 16, 2024", LocalDate(2024, 3, 16)}, // a failed attempt falls through
        {"Feb 30, 2024", std::nullopt},
        {"Marchly 5, 2024", std::nullopt},
        {"13/45/2024", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReceiptOCRParser::parse(QString::fromUtf8(c.text)).date, c.expected);
    }
}

TEST(ReceiptOCRParser, PicksTheMerchantLine) {
    struct Case {
        const char* name;
        QString text;
        const char* expected;
    };
    // When no candidate qualifies, the first line is returned even if it is a phone number or "1".
    // "Late Name" is the ninth line and so is never considered; blank text gives an empty name.
    const Case cases[] = {
        {"skips excluded words and addresses", lines({"Thank you for visiting", "42 Elm Road", "Chez Lyon"}),
         "Chez Lyon"},
        {"unicode letters count", lines({"1", "Café Zoë"}), "Café Zoë"},
        {"all of the first lines fail", lines({"(217) 555-0123", "123 Main St", "Springfield 62701"}),
         "(217) 555-0123"},
        {"only the first eight lines are looked at", lines({"1", "2", "3", "4", "5", "6", "7", "8", "Late Name"}), "1"},
        {"no lines", QStringLiteral(" \n\r\n "), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReceiptOCRParser::parse(c.text).merchantName, QString::fromUtf8(c.expected));
    }
}

// Sized as in the statement parser's test: a quadratic pattern would not finish.
TEST(ReceiptOCRParser, SurvivesHostileText) {
    // The second size is 100 times the first, so quadratic work would grow 10,000-fold. In the
    // last string, 922337203685477.58 just fits a 64-bit count of ten-thousandths and the next
    // amount does not.
    for (qsizetype n : {qsizetype(3000), qsizetype(300000)}) {
        const QString run(n, u' ');
        const QString hostile[] = {
            QStringLiteral("Total ") + QStringLiteral("111,").repeated(n / 6) + QStringLiteral("x 1.00"),
            QStringLiteral("Total ") + QString(n, u'9') + QStringLiteral("x 1.00"),
            QStringLiteral("Total $") + run + QStringLiteral("x") + run + QStringLiteral("1.00"),
            QStringLiteral("Mar") + run + QStringLiteral("5,") + run + QStringLiteral("x"),
            QStringLiteral("123") + run + QStringLiteral("1"),
            QStringLiteral("\u0000\uFFFF\U0001F600 922337203685477.58 92233720368547758.00"),
        };
        // None of these strings holds a carriage return, so the raw text must come back unchanged.
        for (const QString& text : hostile)
            EXPECT_EQ(ReceiptOCRParser::parse(text).rawText, text);
    }
}
