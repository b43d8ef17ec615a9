/*
 * Exercises category and tag handling against a real test database instead of mocks. Each test
 * gets its own writer with a seeded category tree; tests that assert whole lists empty that tree
 * first, while the others compare with what the seed holds. Categories go in through the service,
 * and results come back by two routes, the ordered display list and the id-to-label map, which
 * must agree on names. States the service refuses to create, such as parent loops or unreadable
 * columns, are written with raw SQL.
 */
#include "Services/Ledger/CategoryService.h"

#include "AccountTestRows.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Services/Ledger/AccountService.h"
#include "TestVault.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

// Lets failing expectations print texts readably.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace ledra;

namespace {

// GoogleTest builds a new fixture object for each test, so the writer and whatever a test stored
// through it are not carried into the next one. The helpers return the record the service handed
// back, so tests work with trimmed names and assigned ids and sort orders, not with their own
// input.
class CategoryServiceTest : public ::testing::Test {
protected:
    Category create(const QString& name, const std::optional<QString>& parentId = std::nullopt,
                    CategoryKind kind = CategoryKind::expense) {
        return m_categories.createCategory(name, parentId, kind, false, std::nullopt);
    }
    // Removes the seeded tree so a test sees only its own categories.
    void clearTree() {
        // The loop runs over one list fetched before the first delete. Only top-level rows are
        // deleted by hand, because deleting a group takes its descendants along; the check below
        // would catch any that stayed.
        for (const Category& category : m_categories.fetchAllCategories(true))
            if (!category.parentId)
                m_categories.deleteCategory(category.id);
        // A failing ASSERT leaves only this helper, not the calling test, which then runs on with
        // seeded rows still present. ASSERT macros also need a function returning void.
        ASSERT_TRUE(m_categories.fetchAllCategories(true).empty());
    }
    // Takes a copy, so the caller's record keeps its old flag. The update stores the whole record
    // as passed: handing in a stale copy would also put back its old name, parent and sort order.
    Category hide(Category category) {
        category.isHidden = true;
        return m_categories.updateCategory(category);
    }
    // Needed because creation picks the sort order itself; a chosen value can only be set by a
    // later update.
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
    // Reads straight from a connection, without m_categories, so it reflects what is stored at the
    // moment of the call. Call it again after each change.
    QHash<QString, QString> labels() {
        return m_writer->read([](Connection& c) { return CategoryService::categoryLabelMap(c); });
    }

    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    // Must stay declared after m_writer. Members are initialised in declaration order, and this
    // one dereferences the pointer as it is built; destruction runs the other way, so the service
    // goes before its writer.
    CategoryService m_categories{*m_writer};
};

// Walks the list once and remembers the latest group. A child is right only if it names that group
// as its parent, which proves that groups and children are not interleaved.
TEST_F(CategoryServiceTest, SeededTreeListsIncomeGroupsFirstEachFollowedByItsChildren) {
    const std::vector<CategoryDisplayItem> items =
        m_writer->read([](Connection& c) { return CategoryService::buildDisplayItems(c, false); });
    // Has to be an ASSERT, since calling front() on an empty vector is undefined.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().category.name, QStringLiteral("Investment Income"));

    bool seenExpense = false;
    std::optional<Category> group;
    for (const CategoryDisplayItem& item : items) {
        SCOPED_TRACE(item.fullName().toStdString());
        if (!item.category.parentId) {
            // Fails as soon as an income group turns up after an expense group. Only top-level
            // rows are tested; children are skipped here.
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
    // Without an expense group in the list, the ordering check above could never have failed.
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
    // Sort orders 99 for Apples and 1 for pizza would reverse the two if children were sorted by
    // them.
    withSortOrder(create(QStringLiteral("Apples"), zoo.id), 99);
    Category odd = create(QStringLiteral("Bananas"), zoo.id);
    // Creation gives a child its parent's kind, so an income child under the expense group Zoo can
    // only be made by an update.
    odd.kind = CategoryKind::income;
    (void)m_categories.updateCategory(odd);
    (void)pizza;
    (void)salary;
    (void)food2;

    // Salary leads although it was created last of the first three, because income groups precede
    // expense groups. Bananas is income too, yet stays between Apples and pizza: kind orders the
    // groups and never splits a group's children.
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
    // With hidden rows included, Archive is listed again and Old bills moves back under it with
    // its prefix. Suites still trails the tree, as its parent Hotels is not a top-level group.
    EXPECT_EQ(displayed(true),
              (std::vector<QString>{"Archive", "Archive : Old bills", "Travel", "Travel : Hotels", "Hotels : Suites"}));
    EXPECT_FALSE(all[0].isSubcategory());

    // Labels name every category, hidden ones included, by the full name of the display list.
    const QHash<QString, QString> map = labels();
    // Five entries: Travel, Hotels, Suites, Archive and Old bills. Two of them are missing from
    // the visible tree but still need a label.
    EXPECT_EQ(map.size(), 5);
    EXPECT_EQ(map.value(old.id), QStringLiteral("Archive : Old bills"));
    EXPECT_EQ(map.value(hidden.id), QStringLiteral("Archive"));
    EXPECT_EQ(map.value(suites.id), QStringLiteral("Hotels : Suites"));
}

TEST_F(CategoryServiceTest, CreateTrimsTakesTheParentsKindAndGoesTenPastItsSiblings) {
    // Fetched before anything is created, so the largest sort order worked out below is the one
    // the new child has to go past.
    const std::vector<Category> seeded = m_categories.fetchAllCategories(true);
    // Relies on the seed holding a top-level Food. The parent test keeps a subcategory of the same
    // name from being picked.
    const Category food = *std::find_if(seeded.begin(), seeded.end(), [](const Category& c) {
        return c.name == QStringLiteral("Food") && !c.parentId;
    });
    std::int64_t largest = 0;
    for (const Category& c : seeded)
        if (c.parentId == food.id)
            largest = std::max(largest, c.sortOrder);
    // Proves that Food already has children. With none, the expected value would be 0 + 10, the
    // same as for any first child, and the sibling rule would go untested.
    ASSERT_GT(largest, 0);

    // Each argument is chosen to be changed: padding around the name is trimmed, income gives way
    // to Food's expense kind, and a blank tax line is stored as no value. The tax flag passes
    // through unchanged.
    const Category snacks = m_categories.createCategory(QStringLiteral("  Snacks \n"), food.id, CategoryKind::income,
                                                        true, QStringLiteral("   "));
    EXPECT_EQ(snacks.name, QStringLiteral("Snacks"));
    EXPECT_EQ(snacks.kind, CategoryKind::expense);
    EXPECT_EQ(snacks.parentId, food.id);
    EXPECT_EQ(snacks.sortOrder, largest + 10);
    EXPECT_TRUE(snacks.taxRelated);
    EXPECT_EQ(snacks.taxLineItem, std::nullopt);
    EXPECT_FALSE(snacks.isHidden);
    EXPECT_EQ(labels().value(snacks.id), QStringLiteral("Food : Snacks"));

    // Snacks has no children yet, so numbering starts again at 10: sort orders are counted per
    // parent, not across the table.
    const Category first = create(QStringLiteral("Crumbs"), snacks.id);
    EXPECT_EQ(first.sortOrder, 10);
    const Category taxed = m_categories.createCategory(QStringLiteral("Gifts"), std::nullopt, CategoryKind::income,
                                                       false, QStringLiteral(" 1099 "));
    EXPECT_EQ(taxed.taxLineItem, QStringLiteral("1099"));
    EXPECT_EQ(taxed.kind, CategoryKind::income);

    // An unknown parent surfaces as a DatabaseError, unlike a blank name, which is refused with a
    // LedraError.
    EXPECT_THROW((void)create(QStringLiteral("Orphan"), QStringLiteral("no such parent")), DatabaseError);
}

TEST_F(CategoryServiceTest, BlankNamesAreRefusedAndNothingIsWritten) {
    // Counted before Pets is added, hence the + 1 at the end: Pets is the only row this test may
    // leave behind.
    const std::size_t before = m_categories.fetchAllCategories(true).size();
    const Category stored = create(QStringLiteral("Pets"));
    // Covers both a null string and one made only of whitespace, since names are trimmed before
    // they are judged.
    for (const QString& blank : {QString(), QStringLiteral("  \n\t")}) {
        try {
            (void)create(blank);
            FAIL() << "a blank category name was accepted";
        } catch (const LedraError& error) {
            EXPECT_EQ(error, LedraError::categoryNotFound(QStringLiteral("Empty category name")));
            EXPECT_EQ(error.message(), QStringLiteral("Category not found (Empty category name)."));
        }
        Category renamed = stored;
        renamed.name = blank;
        EXPECT_THROW((void)m_categories.updateCategory(renamed), LedraError);
        try {
            (void)m_categories.createClassification(blank, std::nullopt);
            FAIL() << "a blank tag name was accepted";
        } catch (const std::invalid_argument& error) {
            // Tags report a blank name with a different exception type than categories do, so a
            // caller handling both needs both catch clauses.
            EXPECT_STREQ(error.what(), "Tag name cannot be empty.");
        }
    }
    EXPECT_EQ(m_categories.fetchAllCategories(true).size(), before + 1);
    EXPECT_EQ(labels().value(stored.id), QStringLiteral("Pets"));
    EXPECT_TRUE(m_categories.fetchClassifications().empty());
}

TEST_F(CategoryServiceTest, UpdateStoresTheRecordAsPassedButNeverMakesALoop) {
    clearTree();
    const Category home = create(QStringLiteral("Home"));
    const Category garden = create(QStringLiteral("Garden"), home.id);
    const Category tools = create(QStringLiteral("Tools"), garden.id);
    const Category other = create(QStringLiteral("Other"));

    Category edited = garden;
    edited.name = QStringLiteral("  Yard ");
    edited.taxLineItem = QStringLiteral("  ");
    edited.kind = CategoryKind::income; // no kind rule on update
    edited.sortOrder = 7;
    const Category stored = m_categories.updateCategory(edited);
    EXPECT_EQ(stored.name, QStringLiteral("Yard"));
    EXPECT_EQ(stored.taxLineItem, std::nullopt);
    EXPECT_EQ(stored.kind, CategoryKind::income);
    // The list sorts by kind text first, and the edited row is now the only income one. It
    // therefore comes last despite its low sort order of 7. Comparing the whole record shows that
    // the returned values are the stored ones.
    EXPECT_EQ(m_categories.fetchAllCategories(true).back(), stored);

    // Itself, its child and its grandchild would each close a loop.
    for (const QString& parent : {home.id, garden.id, tools.id}) {
        Category moved = home;
        moved.parentId = parent;
        try {
            (void)m_categories.updateCategory(moved);
            FAIL() << "a category was placed under itself or its own subcategory";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "A category cannot be placed under itself or one of its own subcategories.");
        }
    }
    // The refused moves wrote nothing: Home has no prefix, so it is still top-level, and Tools
    // shows its parent's new name because labels are built from current rows.
    EXPECT_EQ(labels().value(tools.id), QStringLiteral("Yard : Tools"));
    EXPECT_EQ(labels().value(home.id), QStringLiteral("Home"));

    // Moving under an unrelated category is fine.
    Category moved = home;
    moved.parentId = other.id;
    (void)m_categories.updateCategory(moved);
    EXPECT_EQ(labels().value(home.id), QStringLiteral("Other : Home"));

    Category missing = other;
    // Everything but the id is copied from an existing row, so the id alone can cause the refusal.
    missing.id = QStringLiteral("missing");
    try {
        (void)m_categories.updateCategory(missing);
        FAIL() << "an unknown category was updated";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("The category to update is not in the vault."));
    }
}

TEST_F(CategoryServiceTest, ALoopCraftedIntoTheVaultNeitherHangsNorHidesCategories) {
    clearTree();
    const Category a = create(QStringLiteral("A"));
    const Category b = create(QStringLiteral("B"), a.id);
    // Written with SQL because updateCategory refuses such a parent. Both rows exist, so the
    // foreign key is satisfied: A points to B and B to A.
    m_writer->write([&](Connection& c) {
        c.execute("UPDATE categories SET parent_id = ?1 WHERE id = ?2", {b.id, a.id});
    });
    Category c = create(QStringLiteral("C"));
    c.parentId = b.id;
    // Checking this move means following parents from B to A and back to B, so the walk has to end
    // by itself. C is not on that loop, and the move is accepted.
    EXPECT_EQ(m_categories.updateCategory(c).parentId, b.id);
    // No category is top-level any more; each is still listed once, under its parent's name.
    EXPECT_EQ(displayed(), (std::vector<QString>{"B : A", "A : B", "B : C"}));
}

// The label map names each category as the display list does, wherever the category stands: in the
// seeded tree, three levels down, under a hidden group, in a loop, under itself or under a parent
// that is gone; and a category row the list cannot read fails the map with the same sentence.
TEST_F(CategoryServiceTest, LabelsAreTheDisplayListsFullNames) {
    // Asks for hidden rows too, because the label map includes them. Keying by id makes the
    // comparison independent of display order.
    const auto displayLabels = [&] {
        QHash<QString, QString> names;
        for (const CategoryDisplayItem& item : m_categories.fetchCategoryDisplayItems(true))
            names.insert(item.id(), item.fullName());
        return names;
    };
    const Category travel = create(QStringLiteral("Travel"));
    const Category hotels = create(QStringLiteral("Hotels"), travel.id);
    const Category suites = create(QStringLiteral("Suites"), hotels.id);
    const Category archive = hide(create(QStringLiteral("Archive")));
    (void)create(QStringLiteral("Old bills"), archive.id);
    const Category a = create(QStringLiteral("A"));
    const Category b = create(QStringLiteral("B"), a.id);
    const Category self = create(QStringLiteral("Self"));
    const Category orphan = create(QStringLiteral("Orphan"), travel.id);
    const auto craft = [&](const char* sql, const std::vector<SqlValue>& values) {
        m_writer->withWriteConnection([&](Connection& c) {
            c.exec("PRAGMA foreign_keys = OFF");
            c.execute(sql, values);
            c.exec("PRAGMA foreign_keys = ON");
        });
    };
    craft("UPDATE categories SET parent_id = ?1 WHERE id = ?2", {b.id, a.id});
    craft("UPDATE categories SET parent_id = id WHERE id = ?1", {self.id});
    craft("UPDATE categories SET parent_id = 'gone' WHERE id = ?1", {orphan.id});
    const QHash<QString, QString> map = labels();
    EXPECT_EQ(map, displayLabels());
    EXPECT_EQ(map.value(suites.id), QStringLiteral("Hotels : Suites"));
    // A category that is its own parent is prefixed with its own name once; the label uses the
    // direct parent only. The same rule gives Hotels : Suites without Travel. A parent that is
    // gone, as for Orphan, gives no prefix.
    EXPECT_EQ(map.value(self.id), QStringLiteral("Self : Self"));
    EXPECT_EQ(map.value(orphan.id), QStringLiteral("Orphan"));
    EXPECT_EQ(map.value(a.id), QStringLiteral("B : A"));

    // A row the record refuses is left out of both alike; the rest stay.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"UPDATE categories SET kind = 'lost' WHERE id = ?1", false},
        {"UPDATE categories SET tax_related = 'yes' WHERE id = ?1", false},
        {"UPDATE categories SET is_hidden = 'no' WHERE id = ?1", false},
        {"UPDATE categories SET sort_order = 'first' WHERE id = ?1", false},
        {"UPDATE categories SET name = CAST('Caf\xc3\xa9' AS BLOB) WHERE id = ?1", true},
    };
    for (const auto& [sql, readable] : cases) {
        SCOPED_TRACE(sql);
        const Category crafted = create(QStringLiteral("Crafted"), travel.id);
        craft(sql, {crafted.id});
        EXPECT_EQ(labels(), displayLabels());
        EXPECT_EQ(labels().contains(crafted.id), readable);
        // One bad row must not disturb the labels of the others.
        EXPECT_EQ(labels().value(suites.id), QStringLiteral("Hotels : Suites"));
        if (readable) {
            EXPECT_EQ(labels().value(crafted.id), QStringLiteral("Travel : Caf\u00e9"));
        }
        // Removes the row before the next case, so that each case has one crafted row and the
        // final comparison can expect the earlier map unchanged.
        craft("DELETE FROM categories WHERE id = ?1", {crafted.id});
    }
    EXPECT_EQ(labels(), map);
}

TEST_F(CategoryServiceTest, DeletingAGroupRemovesItsChildrenAndUncategorisesTheirLines) {
    AccountService accounts(*m_writer);
    const Account account = accounts.createAccount(
        QStringLiteral("Checking"), AccountType::checking, QStringLiteral("USD"), std::nullopt, std::nullopt, {},
        LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt);
    const Category group = create(QStringLiteral("Hobbies"));
    const Category child = create(QStringLiteral("Music"), group.id);
    Transaction line = ledra::testing::registerLine(account.id, MoneyAmount::dollars(-12));
    // The line hangs on the child, not on the deleted group, so the test covers the whole chain:
    // group, child, then transaction.
    line.categoryId = child.id;
    ledra::testing::insertTransaction(*m_writer, line);

    m_categories.deleteCategory(group.id);
    m_categories.deleteCategory(QStringLiteral("missing")); // nothing, and no error

    const QHash<QString, QString> map = labels();
    EXPECT_FALSE(map.contains(group.id));
    EXPECT_FALSE(map.contains(child.id));
    // Reads the table directly to show that the line survives with an empty category. The balance
    // of -12 below confirms that its amount still counts.
    const std::vector<SqlRow> rows =
        m_writer->read([](Connection& c) { return c.fetchAll("SELECT category_id, amount FROM transactions"); });
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_TRUE(isNull(rows[0].value(u"category_id")));
    EXPECT_EQ(accounts.fetchSummary(account.id).currentBalance, MoneyAmount::dollars(-12));
}

TEST_F(CategoryServiceTest, ListingsAndHiddenCategories) {
    clearTree();
    const Category salary = create(QStringLiteral("Salary"), std::nullopt, CategoryKind::income);
    const Category rent = create(QStringLiteral("Rent"));
    const Category deposit = create(QStringLiteral("Deposit"), rent.id);
    const Category hidden = hide(create(QStringLiteral("Hidden")));
    // The stored kind texts in ascending order, parents and children mixed by sort order and name.
    std::vector<QString> names;
    for (const Category& c : m_categories.fetchAllCategories(true))
        names.push_back(c.name);
    // The text "expense" sorts before "income", so Salary comes last here, while the display list
    // checked below puts income first.
    EXPECT_EQ(names, (std::vector<QString>{"Deposit", "Rent", "Hidden", "Salary"}));
    EXPECT_EQ(m_categories.fetchAllCategories(false).size(), 3U);
    (void)salary;
    (void)deposit;

    EXPECT_EQ(displayed(false), (std::vector<QString>{"Salary", "Rent", "Rent : Deposit"}));
    EXPECT_TRUE(labels().contains(hidden.id));
}

TEST_F(CategoryServiceTest, TagsTakeTheTableWideSortOrderAndGoWithTheirParent) {
    const Classification work = m_categories.createClassification(QStringLiteral(" Work "), std::nullopt);
    const Classification trips = m_categories.createClassification(QStringLiteral("Trips"), work.id);
    const Classification home = m_categories.createClassification(QStringLiteral("Home"), std::nullopt);
    EXPECT_EQ(work.name, QStringLiteral("Work"));
    EXPECT_EQ(work.sortOrder, 10);
    // Trips is the first child of Work, yet gets 20 and not 10: tags share one sequence, unlike
    // categories, which count per parent.
    EXPECT_EQ(trips.sortOrder, 20);
    EXPECT_EQ(trips.parentId, work.id);
    EXPECT_EQ(home.sortOrder, 30);
    EXPECT_EQ(m_categories.fetchClassifications(), (std::vector<Classification>{work, trips, home}));
    EXPECT_THROW((void)m_categories.createClassification(QStringLiteral("Lost"), QStringLiteral("missing")),
                 DatabaseError);

    m_categories.deleteClassification(work.id);
    m_categories.deleteClassification(QStringLiteral("missing"));
    // Trips goes with its parent, Home keeps its place, and deleting an unknown id changes
    // nothing.
    EXPECT_EQ(m_categories.fetchClassifications(), std::vector<Classification>{home});
}

TEST_F(CategoryServiceTest, TheDisplayObservationRedeliversAfterACommit) {
    QObject context;
    std::vector<std::vector<CategoryDisplayItem>> values;
    // Keep the token in a variable for the whole test. It is declared after the context and the
    // vector that the callback fills, so it is destroyed before either of them.
    ObservationToken token = m_categories.observeCategoryDisplayItems(
        false, &context, [&](const std::vector<CategoryDisplayItem>& v) { values.push_back(v); },
        [](const QString& error) { ADD_FAILURE() << error.toStdString(); });
    // The first delivery is the current list, without any write. qWaitFor processes events while
    // it waits; each wait finishes before the next write, so every delivery can be matched to one
    // change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 1; }));
    const std::size_t seeded = values[0].size();

    const Category pets = create(QStringLiteral("Pets"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 2; }));
    EXPECT_EQ(values[1].size(), seeded + 1);
    (void)hide(pets);
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 3; }));
    // Hiding Pets takes it out of a list that leaves out hidden rows, so the third delivery equals
    // the first.
    EXPECT_EQ(values[2], values[0]);
}

} // namespace
