#include "Services/CategoryService.h"

#include "AccountTestRows.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Services/AccountService.h"
#include "TestVault.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

// Lets failing expectations print texts readably.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace ledra;

namespace {

class CategoryServiceTest : public ::testing::Test {
protected:
    Category create(const QString& name, const std::optional<QString>& parentId = std::nullopt,
                    CategoryKind kind = CategoryKind::expense) {
        return m_categories.createCategory(name, parentId, kind, false, std::nullopt);
    }
    // Removes the seeded tree so a test sees only its own categories.
    void clearTree() {
        for (const Category& category : m_categories.fetchAllCategories(true))
            if (!category.parentId)
                m_categories.deleteCategory(category.id);
        ASSERT_TRUE(m_categories.fetchAllCategories(true).empty());
    }
    Category hide(Category category) {
        category.isHidden = true;
        return m_categories.updateCategory(category);
    }
    Category withSortOrder(Category category, std::int64_t sortOrder) {
        category.sortOrder = sortOrder;
        return m_categories.updateCategory(category);
    }
    // Full names in display order.
    std::vector<QString> displayed(bool includeHidden = false) {
        std::vector<QString> names;
        for (const CategoryDisplayItem& item : m_categories.fetchCategoryDisplayItems(includeHidden))
            names.push_back(item.fullName());
        return names;
    }
    QHash<QString, QString> labels() {
        return m_writer->read([](Connection& c) { return CategoryService::categoryLabelMap(c); });
    }

    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    CategoryService m_categories{*m_writer};
};

TEST_F(CategoryServiceTest, SeededTreeListsIncomeGroupsFirstEachFollowedByItsChildren) {
    const std::vector<CategoryDisplayItem> items =
        m_writer->read([](Connection& c) { return CategoryService::buildDisplayItems(c, false); });
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().category.name, QStringLiteral("Investment Income"));

    bool seenExpense = false;
    std::optional<Category> group;
    for (const CategoryDisplayItem& item : items) {
        SCOPED_TRACE(item.fullName().toStdString());
        if (!item.category.parentId) {
            EXPECT_FALSE(seenExpense && item.category.kind == CategoryKind::income);
            seenExpense = seenExpense || item.category.kind == CategoryKind::expense;
            group = item.category;
            continue;
        }
        // The seeded tree has two levels: every child sits right under its own group.
        ASSERT_TRUE(group);
        EXPECT_EQ(item.category.parentId, group->id);
        EXPECT_EQ(item.parentName, group->name);
    }
    EXPECT_TRUE(seenExpense);
}

TEST_F(CategoryServiceTest, DisplayOrderSortsGroupsAndChildrenByNameIgnoringCase) {
    clearTree();
    const Category food = create(QStringLiteral("food"));
    const Category zoo = create(QStringLiteral("Zoo"));
    Category salary = create(QStringLiteral("Salary"), std::nullopt, CategoryKind::income);
    // Same name but for letter case: the lower sort order comes first, against byte order.
    const Category food2 = withSortOrder(create(QStringLiteral("Food")), food.sortOrder + 5);
    // Children by name alone, whatever their sort order or kind.
    const Category pizza = withSortOrder(create(QStringLiteral("pizza"), zoo.id), 1);
    withSortOrder(create(QStringLiteral("Apples"), zoo.id), 99);
    Category odd = create(QStringLiteral("Bananas"), zoo.id);
    odd.kind = CategoryKind::income;
    (void)m_categories.updateCategory(odd);
    (void)pizza;
    (void)salary;
    (void)food2;

    EXPECT_EQ(displayed(),
              (std::vector<QString>{"Salary", "food", "Food", "Zoo", "Zoo : Apples", "Zoo : Bananas", "Zoo : pizza"}));

    // With equal sort orders the byte-wise smaller name ("Food" < "food") comes first.
    (void)withSortOrder(food2, food.sortOrder);
    const std::vector<QString> names = displayed();
    EXPECT_EQ(names[1], QStringLiteral("Food"));
    EXPECT_EQ(names[2], QStringLiteral("food"));
}

TEST_F(CategoryServiceTest, CategoriesOutsideTheTreeFollowItInReadOrder) {
    clearTree();
    const Category travel = create(QStringLiteral("Travel"));
    const Category hotels = create(QStringLiteral("Hotels"), travel.id);
    const Category suites = create(QStringLiteral("Suites"), hotels.id); // a third level
    const Category hidden = hide(create(QStringLiteral("Archive")));
    const Category old = create(QStringLiteral("Old bills"), hidden.id);
    (void)suites;
    (void)old;

    // The hidden group is gone: its visible child follows the tree with no parent name, beside the
    // grandchild named under its own parent, both in read order (sort order 10 each, then name).
    EXPECT_EQ(displayed(false), (std::vector<QString>{"Travel", "Travel : Hotels", "Old bills", "Hotels : Suites"}));
    const std::vector<CategoryDisplayItem> all = m_categories.fetchCategoryDisplayItems(true);
    EXPECT_EQ(displayed(true),
              (std::vector<QString>{"Archive", "Archive : Old bills", "Travel", "Travel : Hotels", "Hotels : Suites"}));
    EXPECT_FALSE(all[0].isSubcategory());

    // Labels name every category, hidden ones included, by the full name of the display list.
    const QHash<QString, QString> map = labels();
    EXPECT_EQ(map.size(), 5);
    EXPECT_EQ(map.value(old.id), QStringLiteral("Archive : Old bills"));
    EXPECT_EQ(map.value(hidden.id), QStringLiteral("Archive"));
    EXPECT_EQ(map.value(suites.id), QStringLiteral("Hotels : Suites"));
}

} // namespace
