/*
 * Checks how raw bank payee text becomes a cleaned name, a vendor grouping key, a transfer or
 * mixed-vendor verdict and, in the end, a category suggestion. Tables of inputs and expected
 * results drive the text functions, while the Suggest tests share a fixture that holds user rules,
 * memorised payees and category maps and hands them all to the engine on each call. Together those
 * tests fix the precedence: an enabled user rule with a category, then a memorised payee, then the
 * built-in merchant table, and otherwise a cleaned name without a category. A test must therefore
 * change the fixture's data before it asks for a suggestion.
 */
#include "Services/Import/AutoCategorizationEngine.h"

#include "StandardCategoryMaps.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::literals;
namespace engine = ledra::AutoCategorizationEngine;
using ledra::testing::categoryId;

namespace {

// The pointers refer to string literals, which live as long as the program, so GoogleTest can copy
// the cases freely.
struct TextCase {
    const char* name;
    const char16_t* input;
    const char16_t* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. Without it a failing parameter would be printed as raw bytes instead of its name.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// No length is passed, so the conversion reads up to the terminating null.
QString text(const char16_t* utf16) { return QString::fromUtf16(utf16); }

class CleanMerchantName : public ::testing::TestWithParam<TextCase> {};

TEST_P(CleanMerchantName, GivesTheMerchant) {
    EXPECT_EQ(engine::cleanMerchantName(text(GetParam().input)), text(GetParam().expected));
}

// The steps build on one another. In the first case "SQ *" goes, then everything from "#123" on,
// and the remaining capitals become "Blue Bottle Coffee". In "WALGREENS STORE IN OR" only the last
// word counts as a state, so "IN" turns into the small word "in" while "OR" keeps its capitals. If
// removing prefixes would leave nothing, as with "POS DEBIT SQ *", the trimmed input comes back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Payees, CleanMerchantName,
    ::testing::Values(
        TextCase{"processor prefix and store tail", u"SQ *BLUE BOTTLE COFFEE #123 SAN FRANCISCO CA",
                 u"Blue Bottle Coffee"},
        TextCase{"toast prefix, apostrophe kept lower", u"TST* JOE'S PIZZA", u"Joe's Pizza"},
        TextCase{"order reference uncovers the country code", u"AMZN Mktp US*2K4LL1234", u"AMZN Mktp"},
        TextCase{"short capitals stay", u"IRS", u"IRS"}, TextCase{"two capitals stay", u"BP", u"BP"},
        TextCase{"only a word's first letter is raised", u"CVS/PHARMACY #01234", u"Cvs/pharmacy"},
        TextCase{"ambiguous state code only when last", u"WALGREENS STORE IN OR", u"Walgreens Store in OR"},
        TextCase{"ambiguous state code not last is a word", u"OK CORRAL STEAKHOUSE", u"Ok Corral Steakhouse"},
        TextCase{"first small word capitalised", u"THE HOME DEPOT", u"The Home Depot"},
        TextCase{"small words inside stay lower", u"BANK OF THE WEST", u"Bank of the West"},
        TextCase{"brand capitals kept", u"AT&T MOBILITY TX", u"AT&T Mobility TX"},
        // Stacked prefixes: the card wording hides the processor prefix, which must go as well.
        TextCase{"card wording over a processor", u"POS DEBIT SQ *PHILZ COFFEE", u"Philz Coffee"},
        TextCase{"ACH over PayPal", u"ACH DEBIT PAYPAL *SPOTIFY", u"Spotify"},
        TextCase{"authorisation date over toast", u"PURCHASE AUTHORIZED ON 03/14 TST* JOE'S PIZZA", u"Joe's Pizza"},
        TextCase{"check card over Apple Pay", u"CHECKCARD 0412 APPLE PAY DD *DOORDASH", u"Doordash"},
        TextCase{"telephone tail", u"COMCAST CABLE 800-934-6489 PA", u"Comcast Cable"},
        TextCase{"telephone in parentheses", u"JOE'S BBQ (512) 555-0142 AUSTIN", u"Joe's Bbq"},
        TextCase{"trailing country code", u"SPOTIFY USA", u"Spotify"},
        TextCase{"dashes, stars and hashes trimmed", u"\u2014 NETFLIX.COM *\u2013#", u"Netflix.com"},
        // No-break and em spaces from PDF statements are white space like any other.
        TextCase{"Unicode spaces", u"SQ\u00a0*BLUE\u00a0BOTTLE\u2003\u2003COFFEE", u"Blue Bottle Coffee"},
        TextCase{"runs of spaces collapse", u"TRADER   JOE S  #552", u"Trader Joe S"},
        TextCase{"mixed case kept", u"Uber   Eats", u"Uber Eats"},
        TextCase{"capitals beyond ASCII", u"CAF\u00c9 \u00c9TOILE", u"Caf\u00e9 \u00c9toile"},
        TextCase{"other scripts untouched", u"\u6771\u4eac\u30e9\u30fc\u30e1\u30f3",
                 u"\u6771\u4eac\u30e9\u30fc\u30e1\u30f3"},
        TextCase{"blank", u"  \n ", u""}, TextCase{"symbols only come back trimmed", u" * ", u"*"},
        TextCase{"a bare prefix is a name", u"  POS DEBIT SQ *  ", u"POS DEBIT SQ *"}));

class VendorGroupingKey : public ::testing::TestWithParam<TextCase> {};

// The key is the lower-cased vendor name of the matching table row, or else the lower-cased
// cleaned name. That is why "TRADER JOE S #552" gains an apostrophe, while "PHILZ COFFEE #12" just
// loses its number. In the fallback hyphens become spaces, but apostrophes and "&" stay.
TEST_P(VendorGroupingKey, GroupsTheVendor) {
    EXPECT_EQ(engine::vendorGroupingKey(text(GetParam().input)), text(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Payees, VendorGroupingKey,
    ::testing::Values(TextCase{"generic row falls back to the name", u"PHILZ COFFEE #12", u"philz coffee"},
                      TextCase{"named merchant", u"TRADER JOE S #552", u"trader joe's"},
                      TextCase{"merchant found under a prefix", u"POS DEBIT SQ *BLUE BOTTLE #3", u"blue bottle coffee"},
                      // A refund row comes first in the table; grouping ignores the amount's sign.
                      TextCase{"sign plays no part", u"IRS TREAS 310", u"irs tax refund"},
                      TextCase{"punctuation becomes spaces", u"JOE'S BAR-B-Q & GRILL", u"joe's bar b q & grill"},
                      TextCase{"no table match", u"OAK HOLLOW NURSERY", u"oak hollow nursery"},
                      TextCase{"accented letters kept", u"CAF\u00c9 \u00c9TOILE", u"caf\u00e9 \u00e9toile"},
                      TextCase{"other scripts kept", u"\u6771\u4eac\u30e9\u30fc\u30e1\u30f3 #12",
                               u"\u6771\u4eac\u30e9\u30fc\u30e1\u30f3"}));

TEST(VendorGroupingKey, PayeesInOtherScriptsKeepKeysOfTheirOwn) {
    // An empty key would put every such payee in one vendor, and one remembered category on them all.
    const QString tokyo = engine::vendorGroupingKey(text(u"\u6771\u4eac\u30e9\u30fc\u30e1\u30f3"));
    const QString moscow =
        engine::vendorGroupingKey(text(u"\u041c\u041e\u0421\u041a\u0412\u0410 \u041c\u0410\u0420\u041a\u0415\u0422"));
    // The inequality below would still hold if just one of the two keys were empty, so emptiness
    // is checked by itself.
    EXPECT_FALSE(tokyo.isEmpty());
    // The payee is given in capitals, so this also proves that lower-casing reaches beyond ASCII.
    EXPECT_EQ(moscow, text(u"\u043c\u043e\u0441\u043a\u0432\u0430 \u043c\u0430\u0440\u043a\u0435\u0442"));
    EXPECT_NE(tokyo, moscow);
}

TEST(Classification, GenericBankDescriptors) {
    // Case and surrounding white space don't matter, but the descriptor has to be the whole text.
    for (const char16_t* generic :
         {u"POS DEBIT", u"  debit card purchase\n", u"Online Transfer / Payment: Credit", u"ELECTRONIC DEBIT"}) {
        // All rounds of the loop fail at the same source line, so the trace tells which descriptor
        // was at fault.
        SCOPED_TRACE(text(generic).toStdString());
        EXPECT_TRUE(engine::isGenericBankDescriptor(text(generic)));
    }
    // One merchant word after "POS DEBIT" makes the text specific. A fragment such as "online
    // transfer" is not generic either, although the longer bank phrase that starts with it is, and
    // empty text counts as specific.
    for (const char16_t* specific : {u"POS DEBIT STARBUCKS", u"ACH", u"online transfer", u""}) {
        SCOPED_TRACE(text(specific).toStdString());
        EXPECT_FALSE(engine::isGenericBankDescriptor(text(specific)));
    }
}

TEST(Classification, TransfersAndCardPayments) {
    struct Case {
        const char16_t* payee;
        std::optional<QString> memo;
        bool expected;
    };
    // Words that rule a transfer out win over words that suggest one, even across the two fields:
    // "WIRE FEE" stays false although its memo says "transfer". The memo can also decide alone, as
    // it does for "ZELLE".
    const Case cases[] = {
        {u"ONLINE TRANSFER PAYROLL", std::nullopt, false}, // pay is never a transfer
        {u"PHILZ COFFEE AUTOPAY", std::nullopt, false},    // "coffee" contains "fee"
        {u"Online Transfer to SAV", std::nullopt, true},
        {u"AUTOPAY", std::nullopt, true},
        {u"TRANSFERWISE", std::nullopt, false}, // not the whole word
        {u"ZELLE", QStringLiteral("Transfer from checking"), true},
        {u"CHASE CREDIT CRD EPAY", std::nullopt, true},
        {u"COMCAST EPAY", std::nullopt, true}, // the separating space ends the payee
        {u"ROBINHOOD DES:FUNDS", std::nullopt, true},
        {u"WIRE FEE", QStringLiteral("transfer"), false},
        {u"TRADER JOE S", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.payee).toStdString());
        EXPECT_EQ(engine::isLikelyTransferOrCardPayment(text(c.payee), c.memo), c.expected);
    }
}

TEST(Classification, MixedCategoryVendors) {
    // "COSTCO GAS" counts as mixed although the merchant table gives it a fuel category of its
    // own, so the two answers must not be assumed to agree.
    for (const char16_t* mixed : {u"AMZN Mktp", u"Target", u"WAL-MART #12", u"Sam's Club", u"COSTCO GAS"})
        EXPECT_TRUE(engine::isMixedCategoryVendor(text(mixed))) << text(mixed).toStdString();
    // The near miss "Sams Market" shows that the first word of "Sam's Club" is not enough.
    for (const char16_t* single : {u"Trader Joe's", u"Sams Market", u""})
        EXPECT_FALSE(engine::isMixedCategoryVendor(text(single))) << text(single).toStdString();
}

// GoogleTest builds a new fixture object for each test, so rules, payees and map entries changed
// in one test never reach another.
class Suggest : public ::testing::Test {
protected:
    AutoCategorySuggestion suggest(const QString& payee, MoneyAmount amount,
                                   const std::optional<QString>& memo = std::nullopt) const {
        // With no rules or payees added, the first two sources are empty and the built-in table
        // alone can supply a category.
        return engine::suggest(payee, memo, amount, m_rules, m_payees, m_categories.byFull, m_categories.byShort);
    }
    void addRule(PayeeRuleMatchMode mode, const QString& pattern, const QString& replacement,
                 std::optional<QString> categoryId = std::nullopt, bool enabled = true) {
        // The id and the last number both come from the size before the insertion: the first rule
        // gets "rule-0" and 0, the second "rule-1" and 10. The numbers therefore rise in the same
        // order as the vector.
        m_rules.emplace_back(PayeeCleanupRule{QStringLiteral("rule-%1").arg(m_rules.size()), pattern, mode, replacement,
                                              std::move(categoryId), enabled,
                                              static_cast<std::int64_t>(m_rules.size() * 10)});
    }
    void addPayee(const QString& name, std::optional<QString> categoryId) {
        const Payee payee(QStringLiteral("payee-%1").arg(m_payees.size()), name, std::move(categoryId), std::nullopt,
                          std::nullopt, std::nullopt, std::nullopt);
        // The key is the normalised name that the Payee works out for itself, so spellings that
        // differ only in case or spacing share one entry. Inserting such a name again replaces the
        // earlier payee.
        m_payees.insert(payee.normalizedName, payee);
    }

    std::vector<PayeeCleanupMatcher> m_rules;
    QHash<QString, Payee> m_payees;
    // Both maps have lower-case keys: byFull takes the whole path, such as "food : groceries", and
    // byShort only its last part, "groceries". Removing entries imitates a vault without that
    // category.
    ledra::testing::CategoryMaps m_categories = ledra::testing::standardCategoryMaps();
};

TEST_F(Suggest, TheSignPicksBetweenRefundAndTaxPayment) {
    // The same text and the same keyword fit two rows of the table, so only the amount can tell
    // them apart.
    const QString irs = QStringLiteral("IRS TREAS 310 TAX REF");
    EXPECT_EQ(suggest(irs, 1200_dollars),
              (AutoCategorySuggestion{QStringLiteral("IRS Tax Refund"),
                                      categoryId(QStringLiteral("Other Income : Tax Refund")),
                                      AutoCategorySource::builtInMerchant, QStringLiteral("irs treas")}));
    EXPECT_EQ(suggest(irs, -(1200_dollars)),
              (AutoCategorySuggestion{QStringLiteral("IRS"), categoryId(QStringLiteral("Taxes : Federal Income Tax")),
                                      AutoCategorySource::builtInMerchant, QStringLiteral("irs treas")}));
    // Zero passes every row, so the first row with the keyword wins.
    EXPECT_EQ(suggest(irs, MoneyAmount::zero()).categoryId, categoryId(QStringLiteral("Other Income : Tax Refund")));
}

TEST_F(Suggest, NothingFoundKeepsTheCleanedName) {
    // The prefix "SQ *" and the tail "#4" are still removed when nothing matches, so the user gets
    // a readable name even without a category.
    EXPECT_EQ(suggest(QStringLiteral("  SQ *OAK HOLLOW NURSERY #4 "), -(20_dollars)),
              (AutoCategorySuggestion{QStringLiteral("Oak Hollow Nursery"), std::nullopt, AutoCategorySource::none,
                                      std::nullopt}));
}

TEST_F(Suggest, TheMemoCanDecide) {
    // The payee is only the bank's wording, so the match has to come from the memo. The cleaned
    // name then follows the matched merchant too, not the payee field.
    const AutoCategorySuggestion s =
        suggest(QStringLiteral("DEBIT CARD PURCHASE"), -(15_dollars), QStringLiteral("NETFLIX.COM 866-579-7172"));
    EXPECT_EQ(s.categoryId, categoryId(QStringLiteral("Bills & Utilities : Streaming & Cable")));
    EXPECT_EQ(s.cleanedPayee, QStringLiteral("Netflix"));
}

TEST_F(Suggest, ACategoryTheVaultLacksIsNoSuggestion) {
    // Both maps must lose the category, because the lookup falls back to the short name when the
    // full path is absent.
    m_categories.byFull.remove(QStringLiteral("food : groceries"));
    m_categories.byShort.remove(QStringLiteral("groceries"));
    EXPECT_EQ(
        suggest(QStringLiteral("TRADER JOE S #552"), -(40_dollars)),
        (AutoCategorySuggestion{QStringLiteral("Trader Joe S"), std::nullopt, AutoCategorySource::none, std::nullopt}));
}

TEST_F(Suggest, TheCategoryIsFoundByItsOwnNameWhenThePathDiffers) {
    m_categories.byFull.remove(QStringLiteral("food : groceries"));
    // This overwrites the standard id under the same key, so getting "my-groceries" back proves
    // that the short name was used.
    m_categories.byShort.insert(QStringLiteral("groceries"), QStringLiteral("my-groceries"));
    EXPECT_EQ(suggest(QStringLiteral("TRADER JOE S #552"), -(40_dollars)).categoryId, QStringLiteral("my-groceries"));
}

TEST_F(Suggest, TheFirstMatchingEnabledUserRuleDecides) {
    const QString coffee = categoryId(QStringLiteral("Dining & Entertainment : Coffee Shops"));
    // This rule would match and stands first, so a result other than "Ignored" shows that disabled
    // rules are passed over.
    addRule(PayeeRuleMatchMode::contains, QStringLiteral("trader"), QStringLiteral("Ignored"),
            categoryId(QStringLiteral("Gifts")), /*enabled*/ false);
    // The bracket is never closed, so the expression is invalid. Such a rule must neither match
    // nor stop the rules after it from being tried.
    addRule(PayeeRuleMatchMode::regex, QStringLiteral("(unclosed"), QStringLiteral("Broken"), coffee);
    // The pattern is in lower case and the payee begins with a space, so matching has to ignore
    // both. The replacement loses its outer spaces, while the pattern itself is reported as the
    // matched keyword.
    addRule(PayeeRuleMatchMode::startsWith, QStringLiteral("trader joe"), QStringLiteral("  TJ's  "), coffee);
    addRule(PayeeRuleMatchMode::contains, QStringLiteral("joe"), QStringLiteral("Later"),
            categoryId(QStringLiteral("Gifts")));
    // This payee would also match, with another category, and shows that a user rule with a
    // category outranks the memorised payees.
    addPayee(QStringLiteral("TRADER JOE S #552"), categoryId(QStringLiteral("Gifts")));
    EXPECT_EQ(suggest(QStringLiteral(" TRADER JOE S #552 "), -(40_dollars)),
              (AutoCategorySuggestion{QStringLiteral("TJ's"), coffee, AutoCategorySource::userRule,
                                      QStringLiteral("trader joe")}));
}

TEST_F(Suggest, AUserRuleWithoutCategoryRenamesAndLetsTheNewNameDecide) {
    // Without a category the rule only renames. "ZX81 STORE 12" becomes "Trader Joe's", and that
    // name is what the later sources look up.
    addRule(PayeeRuleMatchMode::contains, QStringLiteral("ZX81"), QStringLiteral("Trader Joe's"));
    // With no memorised payee of the new name the table reads the new name.
    EXPECT_EQ(suggest(QStringLiteral("ZX81 STORE 12"), -(9_dollars)),
              (AutoCategorySuggestion{QStringLiteral("Trader Joe's"), categoryId(QStringLiteral("Food : Groceries")),
                                      AutoCategorySource::builtInMerchant, QStringLiteral("trader joe")}));
    // The lower case and the double space are deliberate: the entry is found only if both names
    // are normalised alike. The expected keyword below is the name looked up, not this stored
    // spelling.
    addPayee(QStringLiteral("trader  joe's"), categoryId(QStringLiteral("Gifts")));
    EXPECT_EQ(suggest(QStringLiteral("ZX81 STORE 12"), -(9_dollars)),
              (AutoCategorySuggestion{QStringLiteral("Trader Joe's"), categoryId(QStringLiteral("Gifts")),
                                      AutoCategorySource::memorizedPayee, QStringLiteral("Trader Joe's")}));
}

TEST_F(Suggest, AUserRuleWithoutReplacementCleansTheName) {
    // A replacement of nothing but white space counts as none, so the rule sets the category and
    // the name comes from the usual cleaning.
    addRule(PayeeRuleMatchMode::exact, QStringLiteral("sq *philz coffee #12"), QStringLiteral(" "),
            categoryId(QStringLiteral("Gifts")));
    EXPECT_EQ(suggest(QStringLiteral("SQ *PHILZ COFFEE #12"), -(5_dollars)).cleanedPayee,
              QStringLiteral("Philz Coffee"));
}

TEST_F(Suggest, MemorisedPayeesByRawThenCleanedName) {
    const QString gifts = categoryId(QStringLiteral("Gifts"));
    // Found under the raw name but without a category: the cleaned name is still tried.
    addPayee(QStringLiteral("SQ *PHILZ COFFEE"), std::nullopt);
    addPayee(QStringLiteral("Philz Coffee"), gifts);
    // The three spaces collapse to one when the raw name is normalised, so the entry without a
    // category is met first and the search has to go on to "Philz Coffee".
    EXPECT_EQ(suggest(QStringLiteral("SQ *PHILZ   COFFEE"), -(5_dollars)),
              (AutoCategorySuggestion{QStringLiteral("Philz Coffee"), gifts, AutoCategorySource::memorizedPayee,
                                      QStringLiteral("Philz Coffee")}));
    // The raw name is tried first.
    addPayee(QStringLiteral("SQ *PHILZ COFFEE"), categoryId(QStringLiteral("Food : Groceries")));
    // The entry without a category has just been replaced under the same key. Now the raw and the
    // cleaned name both lead to a category, and the raw name's wins.
    EXPECT_EQ(suggest(QStringLiteral("SQ *PHILZ COFFEE"), -(5_dollars)).categoryId,
              categoryId(QStringLiteral("Food : Groceries")));
}

TEST(AutoCategorySource, NamesRoundTripAndLabelsAreTheShownOnes) {
    // The labels stand in the order in which allAutoCategorySources() lists the sources, and the
    // loop takes one for each. A new source needs its label at the same position.
    const char* labels[] = {"Vendor Rule", "Memorized", "Smart Match", "Needs Category"};
    int i = 0;
    for (const AutoCategorySource source : allAutoCategorySources()) {
        EXPECT_EQ(parseAutoCategorySource(caseName(source)), source);
        EXPECT_EQ(displayName(source), QString::fromLatin1(labels[i++]));
    }
    EXPECT_EQ(caseName(AutoCategorySource::builtInMerchant), QStringLiteral("builtInMerchant"));
    // Parsing is case-sensitive and accepts case names only, so a displayed label does not parse
    // either.
    EXPECT_EQ(parseAutoCategorySource(u"BuiltInMerchant"), std::nullopt);
    EXPECT_EQ(parseAutoCategorySource(u"Smart Match"), std::nullopt);
}

} // namespace
