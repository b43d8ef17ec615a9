/*
 * Checks what ImportService::rememberVendorCategory stores when a user files a vendor under a
 * category. The payee is cleaned to a vendor name and remembered with the category; the first flag
 * also files matching past lines, the second also adds or refreshes a cleanup rule. The return
 * value counts the past lines changed, so it stays 0 when just a payee or rule is written. The
 * tests seed data through the shared fixture and read payees, rules and transactions back.
 */
#include "Services/Import/ImportService.h"

#include "ImportRulesFixture.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

class RememberedVendorsTest : public ledra::testing::ImportRulesFixture {
protected:
    std::vector<PayeeCleanupRule> rules() { return m_imports.fetchPayeeRules(); }

    // Looked up while the fixture is being constructed. That works because the base class is
    // complete before this member is initialised, but it runs before SetUp(), so category() must
    // not depend on anything prepared there.
    QString m_coffee = category("Dining & Entertainment : Coffee Shops");
};

// Both flags are on, yet payees of nothing but blanks and punctuation leave no name to remember.
// The stored "***" line would share an empty vendor key with them; it must stay uncategorised.
TEST_F(RememberedVendorsTest, APayeeWithoutAVendorWritesNothing) {
    const QString line = addTransaction({.payee = QStringLiteral("***")});
    for (const char* payee : {"", "  \n", "***", "#!? --"}) {
        SCOPED_TRACE(payee);
        EXPECT_EQ(m_imports.rememberVendorCategory(QString::fromUtf8(payee), m_coffee, true, true), 0);
    }
    EXPECT_TRUE(payees().empty());
    EXPECT_TRUE(rules().empty());
    EXPECT_EQ(transaction(line).categoryId, std::nullopt);
}

// The stored payee is found although the new text has another letter case, a "SQ *" prefix and a
// store number. It is updated in place: same id, the cleaned name, the new category, a last-used
// time, and the -6.00 default amount untouched.
TEST_F(RememberedVendorsTest, WithBothOptionsOffOnlyThePayeeIsRememberedAndItsAmountKept) {
    const Payee stored(newRecordId(), QStringLiteral("BLUE BOTTLE COFFEE"), std::nullopt, std::nullopt,
                       MoneyAmount::dollars(-6), std::nullopt, std::nullopt);
    insertPayee(stored);
    const QString line = addTransaction({.payee = QStringLiteral("BLUE BOTTLE COFFEE")});

    EXPECT_EQ(m_imports.rememberVendorCategory(QStringLiteral("SQ *BLUE BOTTLE COFFEE #12"), m_coffee, false, false),
              0);
    const std::vector<Payee> all = payees();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, stored.id);
    EXPECT_EQ(all[0].name, QStringLiteral("Blue Bottle Coffee"));
    EXPECT_EQ(all[0].defaultCategoryId, m_coffee);
    EXPECT_EQ(all[0].defaultAmount, MoneyAmount::dollars(-6));
    EXPECT_TRUE(all[0].lastUsedAt.has_value());
    EXPECT_TRUE(rules().empty());
    EXPECT_EQ(transaction(line).categoryId, std::nullopt);
}

// The name cleans to the two characters "Q7", too short for a rule or for a search inside other
// payees. "Q7 #4411 DENVER CO" still has the same vendor key and is filed, while "Joe's Q7 Garage"
// is left alone even though Q7 stands there as a whole word.
TEST_F(RememberedVendorsTest, AShortNameMakesNoRuleAndMatchesPastLinesOnlyByVendorKey) {
    const QString fuel = category("Automobile : Fuel & Charging");
    const QString sameKey = addTransaction({.payee = QStringLiteral("Q7 #4411 DENVER CO")});
    const QString inside = addTransaction({.payee = QStringLiteral("Q7Q7 DELI")});
    const QString word = addTransaction({.payee = QStringLiteral("Joe's Q7 Garage")});

    EXPECT_EQ(m_imports.rememberVendorCategory(QStringLiteral("Q7 #2231"), fuel, true, true), 1);
    EXPECT_EQ(transaction(sameKey).categoryId, fuel);
    EXPECT_EQ(transaction(inside).categoryId, std::nullopt);
    EXPECT_EQ(transaction(word).categoryId, std::nullopt);
    EXPECT_TRUE(rules().empty());
    ASSERT_EQ(payees().size(), 1u);
    EXPECT_EQ(payees()[0].name, QStringLiteral("Q7"));
    // A new payee gets no default amount rather than 0.00.
    EXPECT_EQ(payees()[0].defaultAmount, std::nullopt);
}

TEST_F(RememberedVendorsTest, ARuleOfTheSamePatternInAnyCaseIsRefreshedOtherwiseOneIsAdded) {
    const PayeeCleanupRule disabled{newRecordId(),
                                    QStringLiteral("CORNER DELI"),
                                    PayeeRuleMatchMode::startsWith,
                                    QStringLiteral("Old Name"),
                                    std::nullopt,
                                    false,
                                    35};
    insertRule(disabled);

    (void)m_imports.rememberVendorCategory(QStringLiteral("Corner Deli"), m_coffee, false, true);
    // Refreshing sets the replacement, category and enabled flag. The id, the stored upper-case
    // pattern, the startsWith mode and sort order 35 stay as they were.
    PayeeCleanupRule refreshed = disabled;
    refreshed.replacementPayee = QStringLiteral("Corner Deli");
    refreshed.defaultCategoryId = m_coffee;
    refreshed.isEnabled = true;
    EXPECT_EQ(rules(), std::vector<PayeeCleanupRule>{refreshed});

    (void)m_imports.rememberVendorCategory(QStringLiteral("Papa Bakery"), m_coffee, false, true);
    const std::vector<PayeeCleanupRule> after = rules();
    ASSERT_EQ(after.size(), 2u);
    // The new id cannot be known beforehand, so it is copied from the result. The sort order is
    // the highest existing one plus ten: 35 + 10 = 45.
    EXPECT_EQ(after[1], (PayeeCleanupRule{after[1].id, QStringLiteral("Papa Bakery"), PayeeRuleMatchMode::contains,
                                          QStringLiteral("Papa Bakery"), m_coffee, true, 45}));
}

TEST_F(RememberedVendorsTest, TheFirstRuleGetsSortOrderTen) {
    (void)m_imports.rememberVendorCategory(QStringLiteral("Papa Bakery"), m_coffee, false, true);
    ASSERT_EQ(rules().size(), 1u);
    EXPECT_EQ(rules()[0].sortOrder, 10);
}

TEST_F(RememberedVendorsTest, PastUncategorisedLinesOfTheVendorInEveryAccountAreFiled) {
    const QString savings = addAccount(QStringLiteral("Savings"));
    // A line filed under this catch-all counts as uncategorised. The top-level category named just
    // "Uncategorized" does not, so the path decides, not the last name alone.
    const QString catchAll = category("Miscellaneous : Uncategorized");
    const Category topLevel = m_categories.createCategory(QStringLiteral("Uncategorized"), std::nullopt,
                                                          CategoryKind::expense, false, std::nullopt);
    const QString groceries = category("Food : Groceries");
    const std::vector<QString> filed{
        addTransaction({.payee = QStringLiteral("CORNER DELI #12")}),
        addTransaction({.payee = QStringLiteral("Corner Deli"), .accountId = savings}),
        addTransaction({.payee = QStringLiteral("corner deli"), .categoryId = catchAll}),
        // Contains the cleaned name at word edges, in another letter case, under another key.
        addTransaction({.payee = QStringLiteral("ACH PMT corner DELI store 55")}),
    };
    // These payees would match but for the last, so it is status, split, kind or an existing
    // category that keeps the others out. The last shows that the name must end at a word edge.
    const std::vector<QString> untouched{
        addTransaction({.payee = QStringLiteral("Corner Deli"), .status = TransactionStatus::voided}),
        addTransaction({.payee = QStringLiteral("Corner Deli"), .isSplit = true}),
        addTransaction({.payee = QStringLiteral("Corner Deli"), .kind = TransactionKind::transfer}),
        addTransaction({.payee = QStringLiteral("Corner Deli"), .categoryId = groceries}),
        addTransaction({.payee = QStringLiteral("Corner Deli"), .categoryId = topLevel.id}),
        // Only inside a longer word.
        addTransaction({.payee = QStringLiteral("The Corner Delicatessen")}),
    };

    EXPECT_EQ(m_imports.rememberVendorCategory(QStringLiteral("CORNER DELI"), m_coffee, true, false), 4);
    for (const QString& id : filed)
        EXPECT_EQ(transaction(id).categoryId, m_coffee) << transaction(id).payeeName.toStdString();
    for (const QString& id : untouched)
        EXPECT_NE(transaction(id).categoryId, m_coffee) << transaction(id).payeeName.toStdString();

    // Filing the vendor under the catch-all itself changes no line already there.
    const QString another = addTransaction({.payee = QStringLiteral("Corner Deli"), .categoryId = catchAll});
    // The line matches and counts as uncategorised, but it already has the target category, so it
    // is not counted.
    EXPECT_EQ(m_imports.rememberVendorCategory(QStringLiteral("Corner Deli"), catchAll, true, false), 0);
    EXPECT_EQ(transaction(another).categoryId, catchAll);
}

} // namespace
