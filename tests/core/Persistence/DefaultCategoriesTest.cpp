/*
 * Checks the built-in category tree in both of its forms: the nested groups that standardGroups()
 * returns, and the flat rows that makeSeedCategories() returns. The flat rows are walked once in
 * order, with the last group seen carried along, so parent links, inherited kinds and sort numbers
 * are all checked against position. The nested form is checked by sampled groups plus totals. Both
 * must agree on 23 groups, so a change to the tree means updating the counts here as well.
 */
#include "Persistence/DefaultCategories.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace ledra::DefaultCategories;

namespace {

TEST(DefaultCategories, TreeHasTwentyThreeGroupsEachFollowedByItsSubcategories) {
    const std::vector<SeedCategory> seed = makeSeedCategories();
    // With 23 groups, 118 rows leave 95 subcategories. The fatal form stops the test on a wrong
    // size, before front() is called further down.
    ASSERT_EQ(seed.size(), 118u);

    std::set<QString> ids;
    std::map<QString, const SeedCategory*> byId;
    int groups = 0;
    int incomeGroups = 0;
    // Points into seed, which is const and outlives the loop, so the pointer stays valid from one
    // row to the next.
    const SeedCategory* currentGroup = nullptr;
    std::int64_t expectedSubSort = 0;
    for (const SeedCategory& c : seed) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_TRUE(ids.insert(c.id).second) << "ids are distinct";
        EXPECT_EQ(c.id, c.id.toUpper());
        EXPECT_FALSE(c.isHidden);
        if (!c.parentId) {
            // Compared before the increment, so the first group must have 0, the second 10 and the
            // twenty-third 220.
            EXPECT_EQ(c.sortOrder, groups * 10);
            ++groups;
            incomeGroups += c.kind == SeedKind::income ? 1 : 0;
            currentGroup = &c;
            expectedSubSort = 0;
        } else {
            // Each subcategory comes right after its group and earlier siblings, and takes its kind.
            ASSERT_NE(currentGroup, nullptr);
            EXPECT_EQ(*c.parentId, currentGroup->id);
            EXPECT_EQ(c.kind, currentGroup->kind);
            EXPECT_EQ(c.sortOrder, expectedSubSort);
            // Numbering restarts at 0 in each group: three subcategories get 0, 10 and 20,
            // whatever the group's own number is.
            expectedSubSort += 10;
            // Every subcategory of a tax-related group is itself tax related.
            if (currentGroup->taxRelated) {
                EXPECT_TRUE(c.taxRelated);
            }
        }
        // Holds for groups and subcategories alike: the flag is set exactly when a tax line is
        // present.
        EXPECT_EQ(c.taxRelated, c.taxLineItem.has_value());
    }
    EXPECT_EQ(groups, 23);
    EXPECT_EQ(incomeGroups, 4);

    // Ids are made anew on each call, so a row cannot be recognised by its id across two calls.
    const std::vector<SeedCategory> again = makeSeedCategories();
    EXPECT_NE(again.front().id, seed.front().id);
}

TEST(DefaultCategories, GroupsAndTaxFlagsMatchTheStandardTree) {
    const std::vector<SeedGroup>& groups = standardGroups();
    ASSERT_EQ(groups.size(), 23u);
    // Equal addresses show that both calls return one shared list, not a rebuilt one.
    EXPECT_EQ(&groups, &standardGroups());

    struct GroupCase {
        int position;
        const char* name;
        SeedKind kind;
        std::optional<QString> lineItem;
        std::size_t subcategories;
        int taxedSubcategories;
    };
    const GroupCase cases[] = {
        {0, "Wages & Salary", SeedKind::income, QStringLiteral("W-2: Gross Pay"), 6, 6},
        {3, "Other Income", SeedKind::income, std::nullopt, 6, 3},
        {4, "Automobile", SeedKind::expense, std::nullopt, 5, 1},
        {8, "Childcare & Education", SeedKind::expense, std::nullopt, 4, 2},
        {12, "Gifts", SeedKind::expense, std::nullopt, 0, 0},
        {13, "Healthcare", SeedKind::expense, QStringLiteral("Schedule A: Medical & Dental"), 5, 5},
        {14, "Home & Housing", SeedKind::expense, std::nullopt, 9, 1},
        {15, "Insurance", SeedKind::expense, std::nullopt, 5, 1},
        {20, "Taxes", SeedKind::expense, QStringLiteral("Taxes Paid"), 6, 6},
        {22, "Miscellaneous", SeedKind::expense, std::nullopt, 2, 0},
    };
    int totalTaxed = 0;
    // The sampled groups below account for 25 taxed subcategories, so this total of 35 also guards
    // the 10 that sit in groups the table leaves out.
    for (const SeedGroup& g : groups) {
        for (const SeedSubcategory& s : g.subcategories)
            totalTaxed += s.taxRelated ? 1 : 0;
    }
    EXPECT_EQ(totalTaxed, 35);
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SeedGroup& g = groups[static_cast<std::size_t>(c.position)];
        EXPECT_EQ(g.name.toStdString(), c.name);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.taxLineItem, c.lineItem);
        EXPECT_EQ(g.taxRelated, c.lineItem.has_value());
        EXPECT_EQ(g.subcategories.size(), c.subcategories);
        int taxed = 0;
        for (const SeedSubcategory& s : g.subcategories)
            taxed += s.taxRelated ? 1 : 0;
        EXPECT_EQ(taxed, c.taxedSubcategories);
    }
    EXPECT_EQ(groups[2].subcategories[3], (SeedSubcategory{QStringLiteral("Social Security Benefits"), true,
                                                           QStringLiteral("SSA-1099")}));
    EXPECT_EQ(groups[14].subcategories[2].name, QStringLiteral("Mortgage Insurance (PMI)"));
}

TEST(DefaultCategories, NamesRepeatOnlyUnderDifferentParents) {
    const std::vector<SeedCategory> seed = makeSeedCategories();
    std::map<QString, QString> nameOfId;
    for (const SeedCategory& c : seed)
        nameOfId[c.id] = c.name;
    std::map<QString, std::set<QString>> parentsByName;
    std::set<std::pair<QString, QString>> seen;
    for (const SeedCategory& c : seed) {
        // Groups have no parent and are filed under a null string, so two groups of the same name
        // would collide too.
        const QString parent = c.parentId ? nameOfId[*c.parentId] : QString();
        EXPECT_TRUE(seen.insert({parent, c.name}).second)
            << c.name.toStdString() << " twice under one parent";
        parentsByName[c.name].insert(parent);
    }
    // Comparing the whole set of parents fails both when an expected parent is missing and when
    // the name turns up under a third one.
    EXPECT_EQ(parentsByName[QStringLiteral("Maintenance & Repairs")],
              (std::set<QString>{QStringLiteral("Automobile"), QStringLiteral("Home & Housing")}));
    EXPECT_EQ(parentsByName[QStringLiteral("Books & Media")],
              (std::set<QString>{QStringLiteral("Dining & Entertainment"), QStringLiteral("Shopping")}));
}

} // namespace
