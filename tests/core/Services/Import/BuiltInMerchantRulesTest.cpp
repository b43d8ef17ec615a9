/*
 * Guards the built-in merchant table in two ways: its shape and totals are pinned, and the engine
 * is checked against it through suggestions. The engine calls pass no user rules and no memorised
 * payees, so the table and the standard category maps alone decide each result. Chosen payees show
 * how row order, the amount's sign and word starts settle overlaps. One further test then reads
 * the table by a simple model of its own and compares the engine's answer for each keyword and
 * sign.
 */
#include "Services/Import/BuiltInMerchantRules.h"

#include "Services/Import/AutoCategorizationEngine.h"
#include "StandardCategoryMaps.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace ledra;
using namespace ledra::literals;
using ledra::testing::categoryId;

namespace {

// Whether the keyword stands in the text where a word starts: at its start, or after a character
// that is no letter.
bool standsAtWordStart(const QString& text, const QString& keyword) {
    // The search goes on one character after each hit, because a hit inside a word may be followed
    // by a good one. In "metzgerei schmidt" the keyword "rei " is found only after the letter "e",
    // so the result is false, while a digit, space or "*" before it would do.
    for (qsizetype at = text.indexOf(keyword); at >= 0; at = text.indexOf(keyword, at + 1))
        if (at == 0 || !text[at - 1].isLetter())
            return true;
    return false;
}

TEST(BuiltInMerchantRules, TableShape) {
    const std::vector<BuiltInRule>& rules = builtInRules();
    // This has to be an assertion that ends the test, since fixed positions up to rules[112] are
    // read below.
    ASSERT_EQ(rules.size(), 131u);
    std::size_t keywordCount = 0;
    QSet<QString> categories;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // Rows are counted from 1 in the trace and in the conditions below, while the vector
        // counts from 0: row 111 is rules[110].
        const std::size_t row = i + 1;
        const BuiltInRule& rule = rules[i];
        SCOPED_TRACE("row " + std::to_string(row));
        keywordCount += rule.keywords.size();
        categories.insert(rule.categoryFullName);
        EXPECT_FALSE(rule.keywords.empty());
        for (const QString& keyword : rule.keywords) {
            // Keywords are compared with lower-cased text, so a capital would never match.
            EXPECT_FALSE(keyword.trimmed().isEmpty());
            EXPECT_EQ(keyword, keyword.toLower());
            // A trailing space is allowed and marks the end of a word, as in "rei ". A leading one
            // would miss a merchant that opens the text, and the word-start check makes it
            // needless.
            EXPECT_FALSE(keyword.front().isSpace()) << keyword.toStdString();
        }
        if (rule.canonicalVendor) {
            EXPECT_FALSE(rule.canonicalVendor->trimmed().isEmpty());
        }
        const bool income = row <= 6 || row == 14;
        // The expected optional always holds a value, so a row that leaves its sign open fails
        // here. Rows 1 to 6 and 14 must ask for a deposit and the others must ask for the
        // opposite.
        EXPECT_EQ(rule.requiresPositive, std::optional<bool>(income));
        // Rows 111 to 113 are the three retailers named at the end of this test. Inserting a row
        // above them shifts these bounds and the fixed positions together.
        EXPECT_EQ(rule.isMixedRetailer, row >= 111 && row <= 113);
    }
    // These totals change with the table: a keyword added to a row raises this one, while the next
    // rises only if a category is used for the first time.
    EXPECT_EQ(keywordCount, 642u);
    EXPECT_EQ(categories.size(), 53);
    EXPECT_EQ(rules[110].canonicalVendor, QStringLiteral("Amazon"));
    EXPECT_EQ(rules[111].canonicalVendor, QStringLiteral("Target"));
    EXPECT_EQ(rules[112].canonicalVendor, QStringLiteral("Walmart"));
}

TEST(BuiltInMerchantRules, EveryCategoryIsInTheStandardTree) {
    const ledra::testing::CategoryMaps maps = ledra::testing::standardCategoryMaps();
    // The map's keys are in lower case, so the table's spelling has to be lowered first. A path
    // absent from the tree could leave its row without a suggestion.
    for (const BuiltInRule& rule : builtInRules())
        EXPECT_TRUE(maps.byFull.contains(rule.categoryFullName.toLower())) << rule.categoryFullName.toStdString();
}

TEST(BuiltInMerchantRules, InterestChargesMatchAsStatementsPrintThem) {
    // Position 9 is row 10, one of the rows that refuse deposits, so the charge below has to be
    // negative to match.
    const BuiltInRule& interest = builtInRules()[9];
    EXPECT_EQ(interest.categoryFullName, QStringLiteral("Bank Charges : Interest Paid"));
    EXPECT_EQ(interest.keywords,
              (std::vector<QString>{QStringLiteral("interest charge"), QStringLiteral("finance charge"),
                                    QStringLiteral("purchase interest")}));
    const ledra::testing::CategoryMaps maps = ledra::testing::standardCategoryMaps();
    const AutoCategorySuggestion s = AutoCategorizationEngine::suggest(
        QStringLiteral("FINANCE CHARGE"), std::nullopt, -(31_dollars), {}, {}, maps.byFull, maps.byShort);
    EXPECT_EQ(s.categoryId, categoryId(QStringLiteral("Bank Charges : Interest Paid")));
    EXPECT_EQ(s.matchedKeyword, QStringLiteral("finance charge"));
}

// The overlaps the table's order settles, and the sign rule, seen through the engine.
TEST(BuiltInMerchantRules, OrderAndSignDecide) {
    struct Case {
        const char* payee;
        MoneyAmount amount;
        std::optional<QString> category;
        const char* cleanedPayee;
    };
    const auto category = [](const char* fullName) { return categoryId(QString::fromLatin1(fullName)); };
    // An empty category means that no row applies, and the payee is then just the cleaned text.
    // "AMEX CASH BACK" shows both outcomes: a deposit of 25 dollars is a reimbursement, while
    // minus 25 finds no row. Pairs such as "COSTCO GAS" and "COSTCO WHSE" depend on the narrower
    // merchant being reached before the broader one.
    const Case cases[] = {
        // A named merchant before the generic words of its category.
        {"COSTCO WHSE #0412 GROCERY", -(80_dollars), category("Food : Groceries"), "Costco"},
        {"COSTCO GAS #123", -(45_dollars), category("Automobile : Fuel & Charging"), "Costco Gas"},
        {"TARGET 00012345", -(20_dollars), category("Shopping : General Merchandise"), "Target"},
        {"TARGETED ADS", -(20_dollars), std::nullopt, "Targeted Ads"},
        {"AMEX CASH BACK", 25_dollars, category("Other Income : Reimbursement"), "Amex Cash Back"},
        {"AMEX CASH BACK", -(25_dollars), std::nullopt, "Amex Cash Back"},
        {"ATMOS ENERGY", -(60_dollars), category("Bills & Utilities : Electricity"), "Atmos Energy"},
        {"BANFIELD ANIMAL HOSPITAL", -(90_dollars), category("Healthcare : Hospital"), "Banfield Animal Hospital"},
        {"WSJ WINE CLUB", -(90_dollars), category("Food : Groceries"), "WSJ Wine Club"},
        {"WSJ DIGITAL", -(12_dollars), category("Subscriptions & Software : News & Publications"), "WSJ / Barron's"},
        {"AMAZON PRIME*2K4LL1234", -(15_dollars), category("Subscriptions & Software : Memberships"), "Amazon Prime"},
        {"AMAZON WEB SERVICES", -(3_dollars), category("Subscriptions & Software : Cloud & Apps"),
         "Amazon Web Services"},
        {"AMZN Mktp US*2K4LL1234", -(30_dollars), category("Shopping : General Merchandise"), "Amazon"},
        // Income rows only see deposits; a purchase with the same words goes on down the table.
        {"GUSTO PAYROLL", 2000_dollars, category("Wages & Salary : Net Pay"), "Gusto Payroll"},
        {"GUSTO PAYROLL", -(2000_dollars), std::nullopt, "Gusto Payroll"},
        {"SQ *PHILZ COFFEE", -(5_dollars), category("Dining & Entertainment : Coffee Shops"), "Philz Coffee"},
        {"SHELL OIL 57442", -(40_dollars), category("Automobile : Fuel & Charging"), "Shell"},
    };
    const ledra::testing::CategoryMaps maps = ledra::testing::standardCategoryMaps();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.payee) + " " + c.amount.plainEditString().toStdString());
        const AutoCategorySuggestion s = AutoCategorizationEngine::suggest(QString::fromLatin1(c.payee), std::nullopt,
                                                                           c.amount, {}, {}, maps.byFull, maps.byShort);
        EXPECT_EQ(s.categoryId, c.category);
        EXPECT_EQ(s.cleanedPayee, QString::fromLatin1(c.cleanedPayee));
        // The source must agree with the category: a match without a category may not be reported
        // as built-in.
        EXPECT_EQ(s.source, c.category ? AutoCategorySource::builtInMerchant : AutoCategorySource::none);
    }
}

// Every keyword of the table, as a payee of each sign, gets what reading the table row by row
// gives: the first row whose sign allows the amount and that has a keyword where a word of the
// text starts, and that row's first such keyword.
TEST(BuiltInMerchantRules, EngineAgreesWithReadingTheTableInOrder) {
    const ledra::testing::CategoryMaps maps = ledra::testing::standardCategoryMaps();
    const std::vector<BuiltInRule>& rules = builtInRules();
    for (const BuiltInRule& source : rules) {
        for (const QString& keyword : source.keywords) {
            for (const MoneyAmount amount : {-(1_dollars), MoneyAmount::zero(), 1_dollars}) {
                // The capitals make the engine lower-case the text itself. The number keeps a
                // keyword's trailing space inside the payee, where trimming can't remove it: "rei
                // " becomes "REI  4417".
                const QString payee = keyword.toUpper() + QStringLiteral(" 4417");
                // The model searches the raw payee and its cleaned form together, joined by a
                // space so that the second part begins at a word start.
                const QString text = (payee + u' ' + AutoCategorizationEngine::cleanMerchantName(payee)).toLower();
                const BuiltInRule* expectedRule = nullptr;
                const QString* expectedKeyword = nullptr;
                // The winner need not be the row the keyword was taken from, since an earlier row
                // may have a keyword that fits the same text.
                for (const BuiltInRule& rule : rules) {
                    // A zero amount skips the sign test altogether. Otherwise a row that asks for
                    // a deposit is passed over at minus 1 dollar, and one that refuses deposits at
                    // plus 1.
                    if (!amount.isZero() && rule.requiresPositive && *rule.requiresPositive != amount.isPositive())
                        continue;
                    for (const QString& k : rule.keywords) {
                        // Within a row the keyword listed first wins, even if another one stands
                        // further left in the text.
                        if (standsAtWordStart(text, k)) {
                            expectedKeyword = &k;
                            break;
                        }
                    }
                    // The inner break leaves only the keyword loop, so the row loop needs its own
                    // to keep a later row from replacing the winner.
                    if (expectedKeyword) {
                        expectedRule = &rule;
                        break;
                    }
                }
                SCOPED_TRACE(payee.toStdString() + " " + amount.plainEditString().toStdString());
                const AutoCategorySuggestion s =
                    AutoCategorizationEngine::suggest(payee, std::nullopt, amount, {}, {}, maps.byFull, maps.byShort);
                // This happens, for example, when a keyword found only in income rows is tried
                // with a negative amount.
                if (!expectedRule) {
                    EXPECT_EQ(s.source, AutoCategorySource::none);
                    continue;
                }
                EXPECT_EQ(s.categoryId, categoryId(expectedRule->categoryFullName));
                EXPECT_EQ(s.matchedKeyword, *expectedKeyword);
                // For a row without a vendor name the payee is the engine's cleaned text, which
                // this test leaves unchecked.
                if (expectedRule->canonicalVendor) {
                    EXPECT_EQ(s.cleanedPayee, *expectedRule->canonicalVendor);
                }
            }
        }
    }
}

// A keyword is no match inside a word: the German trades ending in "-rei" are no outfitter, while
// the merchants' own statement names, after a space, a "*" or at the start, still match.
TEST(BuiltInMerchantRules, AKeywordMatchesOnlyWhereAWordStarts) {
    struct Case {
        const char16_t* payee;
        std::optional<QString> category;
        std::optional<QString> keyword;
    };
    const auto apparel = categoryId(QStringLiteral("Clothing : Apparel"));
    // The trades contain "rei " only after another letter, so they must give neither category nor
    // keyword. In "POS 4417*REI 0012" the star before the name makes it a word start, and the
    // match counts.
    const Case cases[] = {
        {u"B\u00e4ckerei M\u00fcller Fr\u00fchst\u00fcck", std::nullopt, std::nullopt},
        {u"Metzgerei Schmidt", std::nullopt, std::nullopt},
        {u"Druckerei Weber", std::nullopt, std::nullopt},
        {u"Konditorei Kreutzkamm", std::nullopt, std::nullopt},
        {u"SINGAPORE AIRLINES", std::nullopt, std::nullopt},
        {u"TARGETED ADS", std::nullopt, std::nullopt},
        {u"REI #1234", apparel, QStringLiteral("rei ")},
        {u"GAP US 0012", apparel, QStringLiteral("gap ")},
        {u"NIKE STORE", apparel, QStringLiteral("nike ")},
        {u"SQ *COFFEE", categoryId(QStringLiteral("Dining & Entertainment : Coffee Shops")), QStringLiteral("coffee")},
        {u"POS 4417*REI 0012", apparel, QStringLiteral("rei ")},
    };
    const ledra::testing::CategoryMaps maps = ledra::testing::standardCategoryMaps();
    for (const Case& c : cases) {
        const QString payee = QString::fromUtf16(c.payee);
        SCOPED_TRACE(payee.toStdString());
        const AutoCategorySuggestion s =
            AutoCategorizationEngine::suggest(payee, std::nullopt, -(12_dollars), {}, {}, maps.byFull, maps.byShort);
        EXPECT_EQ(s.categoryId, c.category);
        // Comparing the keyword as well catches a right category reached through the wrong word.
        EXPECT_EQ(s.matchedKeyword, c.keyword);
    }
    // Nor does the bakery join the outfitter's vendor group.
    EXPECT_EQ(AutoCategorizationEngine::vendorGroupingKey(QString::fromUtf16(u"B\u00e4ckerei M\u00fcller")),
              QString::fromUtf16(u"b\u00e4ckerei m\u00fcller"));
}

} // namespace
