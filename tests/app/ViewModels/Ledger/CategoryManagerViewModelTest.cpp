/*
 * Exercises the view model behind category and tag management, using a real AppState and vault
 * from the harness. Categories reach the view model through AppState, so tests wait for a name to
 * appear there before relying on it. Tags are different: the view model reloads its own list
 * during each add or delete, and the tests read it straight afterwards. Deletion comes in two
 * steps, a confirmation text built for an id and a separate call that deletes.
 */
#include "ViewModels/Ledger/CategoryManagerViewModel.h"

#include "AccountScreensTestSupport.h"
#include "Services/Ledger/CategoryService.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillfen;
using namespace quillfen::screentest;
using ledra::CategoryKind;

namespace {

// The view model is declared after the harness because it is constructed from the harness's state
// and vault and must be destroyed before them.
class CategoryManagerViewModelTest : public ::testing::Test {
protected:
    // Writes through the service, bypassing the view model's input fields. Without a parent id the
    // category is top level.
    ledra::Category addCategory(const QString& name, const std::optional<QString>& parentId = std::nullopt,
                                CategoryKind kind = CategoryKind::expense, bool taxRelated = false,
                                const std::optional<QString>& taxLine = std::nullopt) {
        return m_app.vault().categories().createCategory(name, parentId, kind, taxRelated, taxLine);
    }

    // Waits for a name rather than a count, because a new vault already contains categories. A
    // subcategory needs its full form, such as "Aquarium : Plants".
    bool waitForCategory(const QString& fullName) {
        return m_app.waitFor([&] {
            const auto& items = m_app.state().categories();
            return std::any_of(items.begin(), items.end(),
                               [&](const ledra::CategoryDisplayItem& item) { return item.fullName() == fullName; });
        });
    }

    // Keeps the order of the filtered list, so comparisons check sequence as well as content.
    QStringList shownNames() const {
        QStringList names;
        for (const ledra::CategoryDisplayItem& item : m_vm.filteredItems())
            names << item.fullName();
        return names;
    }

    AppStateHarness m_app;
    CategoryManagerViewModel m_vm{m_app.state(), m_app.vault()};
};

TEST_F(CategoryManagerViewModelTest, ListsOneKindInTreeOrderAndSearchesFullNamesAndTaxLines) {
    const ledra::Category aquarium = addCategory(QStringLiteral("Aquarium"));
    addCategory(QStringLiteral("Fish Food"), aquarium.id);
    addCategory(QStringLiteral("Filters"), aquarium.id);
    addCategory(QStringLiteral("Health Savings"), std::nullopt, CategoryKind::expense, true,
                QStringLiteral("Form 8889: HSA"));
    // Waiting for the last category added is enough, since the others were written before it.
    ASSERT_TRUE(waitForCategory(QStringLiteral("Health Savings")));

    // Tree order of AppState, expense kind only.
    std::vector<ledra::CategoryDisplayItem> expected;
    for (const ledra::CategoryDisplayItem& item : m_app.state().categories())
        if (item.category.kind == CategoryKind::expense) expected.push_back(item);
    // Equality of the vectors covers order too, so a filter that re-sorted the items would fail
    // here.
    EXPECT_EQ(m_vm.filteredItems(), expected);
    const auto parents = m_vm.topLevelParents();
    EXPECT_TRUE(std::all_of(parents.begin(), parents.end(), [](const ledra::Category& c) {
        return !c.parentId && c.kind == CategoryKind::expense;
    }));

    // Padding and case are ignored. Both children match because their full names contain the
    // parent's, and Filters precedes Fish Food although it was added later, so siblings are not in
    // creation order.
    m_vm.setSearchText(QStringLiteral("  AQUARIUM "));
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Aquarium"), QStringLiteral("Aquarium : Filters"),
                                         QStringLiteral("Aquarium : Fish Food")}));
    m_vm.setSearchText(QStringLiteral("fish food"));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Aquarium : Fish Food")}); // without its parent row
    // The text occurs only in the tax line "Form 8889: HSA", not in the category's name.
    m_vm.setSearchText(QStringLiteral("form 8889"));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Health Savings")});
    // The colon is part of the separator in full names, so it matches subcategories. A top-level
    // category needs one in its own name or tax line, as Health Savings has.
    m_vm.setSearchText(QStringLiteral(":"));
    const auto withColon = m_vm.filteredItems();
    EXPECT_FALSE(withColon.empty());
    for (const ledra::CategoryDisplayItem& item : withColon)
        EXPECT_TRUE(item.isSubcategory() || item.category.name.contains(u':') ||
                    item.category.taxLineItem.value_or(QString()).contains(u':'))
            << item.fullName().toStdString();

    m_vm.setSelectedKind(CategoryKind::income);
    m_vm.setSearchText(QString());
    const auto income = m_vm.filteredItems();
    // This test adds no income category, so the ones found came with the vault.
    EXPECT_FALSE(income.empty());
    EXPECT_TRUE(std::all_of(income.begin(), income.end(),
                            [](const ledra::CategoryDisplayItem& item) { return item.category.kind == CategoryKind::income; }));
    EXPECT_EQ(m_vm.newCategoryPlaceholder(), QStringLiteral("New income category\u2026"));
}

TEST_F(CategoryManagerViewModelTest, AddingUnderAParentKeepsTheParentAndClearsTheNameAndTaxBox) {
    const ledra::Category aquarium = addCategory(QStringLiteral("Aquarium"));
    // Aquarium must have reached AppState before it is picked as a parent.
    ASSERT_TRUE(waitForCategory(QStringLiteral("Aquarium")));
    m_vm.setSelectedParentId(aquarium.id);
    m_vm.setNewCategoryName(QStringLiteral("  Plants\t"));
    m_vm.setNewCategoryTaxRelated(true);
    EXPECT_TRUE(m_vm.canAddCategory());
    m_vm.addCategory();
    // The fields are cleared by the call itself, before the new category shows up in AppState.
    EXPECT_EQ(m_vm.newCategoryName(), QString());
    EXPECT_FALSE(m_vm.newCategoryTaxRelated());
    EXPECT_EQ(m_vm.selectedParentId(), aquarium.id);
    ASSERT_TRUE(waitForCategory(QStringLiteral("Aquarium : Plants")));
    // A copy, so the iterator found below stays valid even if AppState reloads. The wait above
    // guarantees that Plants is in it.
    const auto items = m_app.state().categories();
    const auto plants = std::find_if(items.begin(), items.end(), [](const ledra::CategoryDisplayItem& item) {
        return item.category.name == QStringLiteral("Plants");
    });
    EXPECT_TRUE(plants->category.taxRelated);
    // No tax line was given, so the flag alone produces this badge.
    EXPECT_EQ(CategoryManagerViewModel::taxBadge(plants->category), QStringLiteral("Tax Related"));

    // Spaces and tabs trim to nothing, which blocks adding even though a parent is still selected.
    m_vm.setNewCategoryName(QStringLiteral(" \t "));
    EXPECT_FALSE(m_vm.canAddCategory());
}

TEST_F(CategoryManagerViewModelTest, SwitchingTheKindDropsAParentThatIsNoLongerOffered) {
    const ledra::Category aquarium = addCategory(QStringLiteral("Aquarium"));
    const ledra::Category consulting = addCategory(QStringLiteral("Consulting"), std::nullopt, CategoryKind::income);
    ASSERT_TRUE(waitForCategory(QStringLiteral("Consulting")));

    m_vm.setSelectedParentId(aquarium.id);
    ASSERT_EQ(m_vm.selectedParentId(), aquarium.id);
    m_vm.setSelectedKind(CategoryKind::income);
    // The parent is dropped within the kind switch, with no wait, so an add right after it cannot
    // use the old one.
    EXPECT_EQ(m_vm.selectedParentId(), std::nullopt);
    // So a new income category lands at the top level, not under the expense parent.
    m_vm.setNewCategoryName(QStringLiteral("Speaking Fees"));
    m_vm.addCategory();
    ASSERT_TRUE(waitForCategory(QStringLiteral("Speaking Fees")));

    // A parent of the other kind is not taken at all, and one that is deleted is let go.
    m_vm.setSelectedParentId(aquarium.id);
    // The refusal is silent: the selection simply stays empty.
    EXPECT_EQ(m_vm.selectedParentId(), std::nullopt);
    m_vm.setSelectedParentId(consulting.id);
    ASSERT_EQ(m_vm.selectedParentId(), consulting.id);
    m_app.vault().categories().deleteCategory(consulting.id);
    // The deletion went through the vault, so the view model learns of it only later and the
    // result has to be awaited.
    ASSERT_TRUE(m_app.waitFor([&] { return !m_vm.selectedParentId().has_value(); }));
}

TEST_F(CategoryManagerViewModelTest, DeletingACategoryIsConfirmedWithWhatItUncategorises) {
    const ledra::Category aquarium = addCategory(QStringLiteral("Aquarium"));
    const ledra::Category food = addCategory(QStringLiteral("Fish Food"), aquarium.id);
    addCategory(QStringLiteral("Filters"), aquarium.id);
    const ledra::Account account = createAccount(m_app.vault());
    const QString line = insertLine(m_app.vault(), account.id,
                                    {.amount = ledra::MoneyAmount::dollars(-12), .categoryId = food.id});

    // Aquarium has two children, Fish Food and Filters, which gives the 2 in the message. Only the
    // start of the text is pinned.
    const auto parentRequest = m_vm.deleteCategoryConfirmation(aquarium.id);
    ASSERT_TRUE(parentRequest.has_value());
    EXPECT_EQ(parentRequest->title, QStringLiteral("Delete the category \"Aquarium\"?"));
    EXPECT_TRUE(parentRequest->message.startsWith(
        QStringLiteral("Its 2 subcategories are deleted with it. Transactions, split lines, scheduled bills and payee "
                       "defaults that use them become uncategorized")))
        << parentRequest->message.toStdString();
    EXPECT_EQ(parentRequest->confirmLabel, QStringLiteral("Delete Category"));
    // With no children the subcategory sentence disappears and the wording turns to the singular
    // "it".
    const auto leafRequest = m_vm.deleteCategoryConfirmation(food.id);
    ASSERT_TRUE(leafRequest.has_value());
    EXPECT_TRUE(leafRequest->message.startsWith(QStringLiteral("Transactions, split lines, scheduled bills and payee "
                                                               "defaults that use it become uncategorized")));
    // An unknown id yields no request, so there is nothing to ask the user.
    EXPECT_EQ(m_vm.deleteCategoryConfirmation(QStringLiteral("no-such-category")), std::nullopt);

    // Deletes at once without asking, so callers must show the confirmation first.
    m_vm.deleteCategory(aquarium.id);
    const auto remaining = m_app.vault().categories().fetchAllCategories(true);
    // Testing parentId as well catches children left behind without their parent.
    EXPECT_TRUE(std::none_of(remaining.begin(), remaining.end(), [&](const ledra::Category& c) {
        return c.id == aquarium.id || c.parentId == aquarium.id;
    }));
    // The line used Fish Food, which went with its parent. The row must still exist, as the result
    // is dereferenced, and only its category becomes NULL.
    const auto categoryOfLine = m_app.vault().dbWriter().read([&](ledra::Connection& c) {
        return c.fetchOne("SELECT category_id FROM transactions WHERE id = ?1", {line})->value(u"category_id");
    });
    EXPECT_TRUE(ledra::isNull(categoryOfLine));
}

TEST_F(CategoryManagerViewModelTest, TagsAreAddedAndDeletedWithTheListReloaded) {
    EXPECT_TRUE(m_vm.classifications().empty());
    m_vm.setNewTagName(QStringLiteral("  Rental Property "));
    EXPECT_TRUE(m_vm.canAddTag());
    m_vm.addClassification();
    EXPECT_EQ(m_vm.newTagName(), QString());
    // No wait is needed, since addClassification reloads the list before it returns.
    ASSERT_EQ(m_vm.classifications().size(), 1u);
    const ledra::Classification property = m_vm.classifications().front();
    EXPECT_EQ(property.name, QStringLiteral("Rental Property"));
    // Created behind the view model's back, so it is picked up only by the reload that adding
    // Family triggers. That makes three: Rental Property, Unit A and Family.
    const ledra::Classification unit = m_app.vault().categories().createClassification(QStringLiteral("Unit A"), property.id);
    m_vm.setNewTagName(QStringLiteral("Family"));
    m_vm.addClassification();
    ASSERT_EQ(m_vm.classifications().size(), 3u);

    const auto request = m_vm.deleteClassificationConfirmation(property.id);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->title, QStringLiteral("Delete the tag \"Rental Property\"?"));
    EXPECT_TRUE(request->message.startsWith(QStringLiteral("Its 1 child tag is deleted with it.")))
        << request->message.toStdString();
    m_vm.deleteClassification(property.id);
    // Rental Property takes its child Unit A with it, so 3 - 2 leaves one.
    ASSERT_EQ(m_vm.classifications().size(), 1u);
    EXPECT_EQ(m_vm.classifications().front().name, QStringLiteral("Family"));
    EXPECT_EQ(m_vm.deleteClassificationConfirmation(unit.id), std::nullopt);

    // An unknown id deletes nothing and the list is read again all the same.
    m_vm.deleteClassification(QStringLiteral("no-such-tag"));
    EXPECT_EQ(m_vm.classifications().size(), 1u);
    // Deleting an id that does not exist is not reported as an error.
    EXPECT_EQ(m_app.state().errorMessage(), std::nullopt);
}

} // namespace
