/*
 * Checks the order, labels and strict parsing of category kinds, then how a category is shown
 * together with its parent's name. The display cases share one category and vary only the parent
 * name.
 */
#include "Models/Ledger/Category.h"
#include "Models/Ledger/CategoryDisplayItem.h"

#include <gtest/gtest.h>

#include <string>

using namespace ledra;

namespace {

TEST(CategoryKind, ParsesOnlyItsExactCaseNames) {
    // Fixed positions make the order part of the contract: income comes first, then expense.
    EXPECT_EQ(allCategoryKinds()[0], CategoryKind::income);
    EXPECT_EQ(allCategoryKinds()[1], CategoryKind::expense);
    EXPECT_EQ(displayName(CategoryKind::income).toStdString(), "Income");
    EXPECT_EQ(displayName(CategoryKind::expense).toStdString(), "Expense");
    EXPECT_EQ(parseCategoryKind(u"income"), CategoryKind::income);
    EXPECT_EQ(parseCategoryKind(u"expense"), CategoryKind::expense);
    for (const char16_t* text : {u"Income", u"EXPENSE", u"expenses", u""})
        EXPECT_EQ(parseCategoryKind(QStringView(text)), std::nullopt);
}

TEST(CategoryDisplayItem, FullNameJoinsParentAndName) {
    struct Case {
        const char* name;
        // Absence is told by the optional and not by the text: nullopt gives "Groceries", while a
        // null QString inside the optional gives " : Groceries".
        std::optional<QString> parentName;
        const char* fullName;
        bool isSubcategory;
    };
    const Case cases[] = {
        {"subcategory", QStringLiteral("Food"), "Food : Groceries", true},
        {"top level", std::nullopt, "Groceries", false},
        // Present but empty still counts as a parent.
        {"empty parent name", QString(), " : Groceries", true},
    };
    // parentId is set in all three cases, including the one expected not to be a subcategory. The
    // answer therefore follows parentName alone.
    const Category groceries{.id = QStringLiteral("C-7"),
                             .name = QStringLiteral("Groceries"),
                             .parentId = QStringLiteral("C-1"),
                             .kind = CategoryKind::expense,
                             .sortOrder = 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CategoryDisplayItem item{.category = groceries, .parentName = c.parentName};
        EXPECT_EQ(item.fullName().toStdString(), c.fullName);
        EXPECT_EQ(item.isSubcategory(), c.isSubcategory);
        EXPECT_EQ(item.id().toStdString(), "C-7");
    }
}

} // namespace
