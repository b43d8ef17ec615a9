#include "ViewModels/Ledger/CategoryRanking.h"

#include "Models/Ledger/CategoryKind.h"

#include <gtest/gtest.h>

static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quillfen {
namespace {

using ledra::TransactionKind;

ledra::CategoryDisplayItem named(const char* parent, const char* name, ledra::CategoryKind kind) {
    ledra::CategoryDisplayItem item;
    item.category.id = QString::fromUtf8(name);
    item.category.name = QString::fromUtf8(name);
    item.category.kind = kind;
    item.parentName = QString::fromUtf8(parent);
    return item;
}

// A category of the top level, which is a parent of others.
ledra::CategoryDisplayItem group(const char* name, ledra::CategoryKind kind) {
    ledra::CategoryDisplayItem item = named("", name, kind);
    item.parentName.reset();
    return item;
}

// A typed text on a line of a kind, and the full names offered for it, best first.
struct RankCase {
    const char* typed;
    TransactionKind kind;
    QStringList expected;
};

void expectRanked(const std::vector<ledra::CategoryDisplayItem>& tree, std::initializer_list<RankCase> cases) {
    for (const RankCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CategoryRanking::rankedNames(tree, c.kind, QString::fromUtf8(c.typed)), c.expected);
    }
}

// Typed text offers the category whose own name is the word first, then the kind's side before the
// other, so that Down and Return on "Rent" take the rent a payment was for.
TEST(CategoryRankingTest, TypedTextRanksAWholeWordOfTheOwnNameFirstThenTheKindsSide) {
    using ledra::CategoryKind;
    // In tree order, as the defaults come: income first.
    const std::vector<ledra::CategoryDisplayItem> tree{
        named("Other Income", "Rental Income", CategoryKind::income),
        named("Other Income", "Grocery Rebates", CategoryKind::income),
        named("Home & Housing", "Rent", CategoryKind::expense),
        named("Food", "Groceries", CategoryKind::expense),
        named("Travel", "Car Rental & Transit", CategoryKind::expense),
        named("Parents", "Allowance", CategoryKind::expense)};
    const auto ranked = [&](const char* typed, TransactionKind kind) {
        return CategoryRanking::rankedNames(CategoryRanking::sided(tree, kind),
                                                  QString::fromUtf8(typed));
    };
    EXPECT_EQ(ranked("Rent", TransactionKind::withdrawal),
              (QStringList{"Home & Housing : Rent", "Travel : Car Rental & Transit", "Parents : Allowance",
                           "Other Income : Rental Income"}));
    EXPECT_EQ(ranked(" rent ", TransactionKind::deposit),
              (QStringList{"Home & Housing : Rent", "Other Income : Rental Income", "Travel : Car Rental & Transit",
                           "Parents : Allowance"}));
    EXPECT_EQ(ranked("groc", TransactionKind::withdrawal),
              (QStringList{"Food : Groceries", "Other Income : Grocery Rebates"}));
    EXPECT_EQ(ranked("GROC", TransactionKind::deposit),
              (QStringList{"Other Income : Grocery Rebates", "Food : Groceries"}));
    EXPECT_EQ(ranked("", TransactionKind::transfer).size(), tree.size());
    EXPECT_EQ(ranked("zzz", TransactionKind::withdrawal), QStringList{});
}

// The word is looked for in a category's own name only: "home" on a payment puts Home Improvement
// before the other lines of Home & Housing, whose parent's name holds the word but whose own do not.
TEST(CategoryRankingTest, TheWholeWordRankingLooksAtTheCategorysOwnNameNotItsParents) {
    using ledra::CategoryKind;
    const std::vector<ledra::CategoryDisplayItem> tree{
        named("Home & Housing", "Mortgage Payment", CategoryKind::expense),
        named("Home & Housing", "Rent", CategoryKind::expense),
        named("Home & Housing", "Home Improvement", CategoryKind::expense),
        named("Insurance", "Homeowners / Renters", CategoryKind::expense),
        named("Other Income", "Home Sale", CategoryKind::income)};
    expectRanked(tree, {
        {"home",
         TransactionKind::withdrawal,
         {"Home & Housing : Home Improvement", "Other Income : Home Sale", "Home & Housing : Mortgage Payment",
          "Home & Housing : Rent", "Insurance : Homeowners / Renters"}},
        {"Home",
         TransactionKind::deposit,
         {"Other Income : Home Sale", "Home & Housing : Home Improvement", "Home & Housing : Mortgage Payment",
          "Home & Housing : Rent", "Insurance : Homeowners / Renters"}},
        // A word of the parent's name only: every line holds it, none as its own word, so the
        // order stays the tree's.
        {"housing",
         TransactionKind::withdrawal,
         {"Home & Housing : Mortgage Payment", "Home & Housing : Rent", "Home & Housing : Home Improvement"}},
    });
}

// The category that is the word comes first, whichever side it is on; then those whose own name
// holds the word, then the rest, the line's side before the other in each: "Rent" on a payment is
// the rent, not the rental income, and "Insurance" the group itself before the insurances within
// Home & Housing.
TEST(CategoryRankingTest, TheCategoryNamedByTheWordComesFirstThenTheLinesKind) {
    using ledra::CategoryKind;
    // In tree order, as the defaults come: income first.
    const std::vector<ledra::CategoryDisplayItem> tree{
        named("Other Income", "Rental Income", CategoryKind::income),
        group("Home & Housing", CategoryKind::expense),
        named("Home & Housing", "Mortgage Insurance (PMI)", CategoryKind::expense),
        named("Home & Housing", "Rent", CategoryKind::expense),
        group("Insurance", CategoryKind::expense),
        named("Insurance", "Auto Insurance", CategoryKind::expense),
        named("Insurance", "Homeowners / Renters", CategoryKind::expense),
        named("Travel & Vacation", "Car Rental & Transit", CategoryKind::expense)};
    expectRanked(tree, {
        {"Rent",
         TransactionKind::withdrawal,
         {"Home & Housing : Rent", "Insurance : Homeowners / Renters", "Travel & Vacation : Car Rental & Transit",
          "Other Income : Rental Income"}},
        {"rent",
         TransactionKind::deposit,
         {"Home & Housing : Rent", "Other Income : Rental Income", "Insurance : Homeowners / Renters",
          "Travel & Vacation : Car Rental & Transit"}},
        {"Insurance",
         TransactionKind::withdrawal,
         {"Insurance", "Home & Housing : Mortgage Insurance (PMI)", "Insurance : Auto Insurance",
          "Insurance : Homeowners / Renters"}},
        {" INSURANCE ",
         TransactionKind::deposit,
         {"Insurance", "Home & Housing : Mortgage Insurance (PMI)", "Insurance : Auto Insurance",
          "Insurance : Homeowners / Renters"}},
        {"rental",
         TransactionKind::withdrawal,
         {"Travel & Vacation : Car Rental & Transit", "Other Income : Rental Income"}},
        {"rental", TransactionKind::deposit, {"Other Income : Rental Income", "Travel & Vacation : Car Rental & Transit"}},
        {"mortgage insurance (pmi)", TransactionKind::transfer, {"Home & Housing : Mortgage Insurance (PMI)"}},
        {"Home & Housing",
         TransactionKind::transfer,
         {"Home & Housing", "Home & Housing : Mortgage Insurance (PMI)", "Home & Housing : Rent"}},
    });
}

} // namespace
} // namespace quillfen
