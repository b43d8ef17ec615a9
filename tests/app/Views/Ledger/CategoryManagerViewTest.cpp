/*
 * Exercises the category and tag panes of the manager through their fields, buttons and context
 * menus, over a vault held by the harness. Confirmation requests go to a handler set by the
 * fixture, which records them and returns a prepared answer, so a test can play both refusal and
 * consent. Category rows are waited for after a change in the vault, while tag rows are checked
 * straight after the click. The last test works by keyboard and follows where the focus goes.
 */
#include "Views/Ledger/CategoryManagerView.h"

#include "AccountScreensTestSupport.h"
#include "Services/Ledger/CategoryService.h"
#include "TabWalkTestSupport.h"
#include "ViewModels/Ledger/CategoryManagerViewModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::screentest;

namespace {

class CategoryManagerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs while the menu action is being triggered, so m_answer has to be set before the menu
        // item is picked. The default, false, refuses.
        m_view.setConfirmHandler([this](QWidget*, const ConfirmationRequest& request) {
            m_asked.push_back(request);
            return m_answer;
        });
        m_view.resize(1000, 600);
        m_view.show();
    }

    template <class T> T* child(const char* name) { return screentest::child<T>(m_view, name); }

    // Matches the end of the text, so anything a row puts before the name does not matter. Without
    // a recursive flag findItems looks at top-level items alone, so a child category is found
    // because it has a top-level row of its own. Null when nothing matches.
    QTreeWidgetItem* categoryRow(const QString& text) {
        auto* list = m_view.findChild<QTreeWidget*>(QStringLiteral("categoryList"));
        const auto found = list->findItems(text, Qt::MatchEndsWith);
        return found.isEmpty() ? nullptr : found.front();
    }

    // Opens the row's context menu and picks its one item.
    void pickFromContextMenu(QAbstractItemView* list, const QRect& row, const char* menuName) {
        // Emitting the signal stands in for a right click, with the position taken from the row's
        // rectangle in the viewport.
        Q_EMIT list->customContextMenuRequested(row.center());
        const auto menus = m_view.findChildren<QMenu*>(QString::fromLatin1(menuName));
        ASSERT_FALSE(menus.isEmpty());
        QMenu* menu = menus.back();
        menu->actions().front()->trigger();
        menu->close();
    }

    AppStateHarness m_app;
    CategoryManagerView m_view{m_app.state(), m_app.vault()};
    // Grows through the whole test, so its size tells how many times the user was asked.
    std::vector<ConfirmationRequest> m_asked;
    bool m_answer = false;
};

TEST_F(CategoryManagerViewTest, DeletingACategoryFromItsMenuAsksFirst) {
    const ledra::Category aquarium = m_app.vault().categories().createCategory(
        QStringLiteral("Aquarium"), std::nullopt, ledra::CategoryKind::expense, true, QStringLiteral("Pet Line"));
    (void)m_app.vault().categories().createCategory(QStringLiteral("Filters"), aquarium.id,
                                                     ledra::CategoryKind::expense, false, std::nullopt);
    // The child is written after its parent, so once its row is there the parent's can be looked
    // up without another wait.
    ASSERT_TRUE(m_app.waitFor([&] { return categoryRow(QStringLiteral("Filters")) != nullptr; }));
    QTreeWidgetItem* row = categoryRow(QStringLiteral("Aquarium"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("Pet Line"));
    EXPECT_TRUE(row->font(0).bold());
    EXPECT_FALSE(categoryRow(QStringLiteral("Filters"))->font(0).bold());

    auto* list = child<QTreeWidget>("categoryList");
    pickFromContextMenu(list, list->visualItemRect(row), "categoryContextMenu");
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].title, QStringLiteral("Delete the category \"Aquarium\"?"));
    // The first pick was refused, so the category has to be there still.
    EXPECT_NE(categoryRow(QStringLiteral("Aquarium")), nullptr);

    m_answer = true;
    // The row is looked up afresh, since the tree owns its items and an earlier pointer does not
    // outlive a refill.
    pickFromContextMenu(list, list->visualItemRect(categoryRow(QStringLiteral("Aquarium"))), "categoryContextMenu");
    // Consent to deleting the parent takes its child away as well, though the question named the
    // parent alone.
    ASSERT_TRUE(m_app.waitFor([&] { return categoryRow(QStringLiteral("Filters")) == nullptr; }));
    EXPECT_EQ(categoryRow(QStringLiteral("Aquarium")), nullptr);
}

TEST_F(CategoryManagerViewTest, KindSearchAndParentChoicesFollowTheViewModel) {
    auto* search = child<QLineEdit>("categorySearchField");
    // Nothing is created in this test: the categories it looks for are ones the vault starts with.
    // The lower-case search text also has to find its category.
    search->setText(QStringLiteral("groceries"));
    EXPECT_EQ(child<QTreeWidget>("categoryList")->topLevelItemCount(), 1);
    search->clear();

    auto* parent = child<QComboBox>("parentCombo");
    EXPECT_EQ(parent->itemText(0), QStringLiteral("Top-Level"));
    const int food = parent->findText(QStringLiteral("Under Food"));
    // One check rules out two cases: -1 means the text is missing, and 0 is the "Top-Level" entry.
    ASSERT_GT(food, 0);
    parent->setCurrentIndex(food);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand for the view model to learn of the parent.
    Q_EMIT parent->activated(food);
    EXPECT_TRUE(m_view.viewModel().selectedParentId().has_value());

    child<QPushButton>("incomeKindButton")->click();
    EXPECT_EQ(m_view.viewModel().selectedKind(), ledra::CategoryKind::income);
    // Food is no parent for income categories, so the change of kind has to drop the choice and
    // fall back to "Top-Level" as well as remove the entry.
    EXPECT_EQ(parent->currentIndex(), 0);
    EXPECT_EQ(parent->findText(QStringLiteral("Under Food")), -1);
    EXPECT_EQ(child<QLineEdit>("newCategoryField")->placeholderText(), QStringLiteral("New income category\u2026"));
}

TEST_F(CategoryManagerViewTest, TheTagsPaneSwapsItsEmptyStateForTheListAndAsksBeforeDeleting) {
    auto* stack = child<QStackedWidget>("tagsStack");
    auto* tags = child<QListWidget>("tagList");
    auto* add = child<QPushButton>("addTagButton");
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("noClassificationsView"));
    EXPECT_FALSE(add->isEnabled());

    auto* field = child<QLineEdit>("newTagField");
    QTest::keyClicks(field, QStringLiteral("Family"));
    ASSERT_TRUE(add->isEnabled());
    add->click();
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(stack->currentWidget(), tags);
    ASSERT_EQ(tags->count(), 1);

    m_answer = true;
    pickFromContextMenu(tags, tags->visualItemRect(tags->item(0)), "tagContextMenu");
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].title, QStringLiteral("Delete the tag \"Family\"?"));
    EXPECT_EQ(tags->count(), 0);
    // Deleting the only tag brings the empty state back, so the swap is checked in both
    // directions.
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("noClassificationsView"));
}

// After Add, pressed from the keyboard or by Return in the name field, the keyboard stays in the
// field just used, ready for the next name: the button, out of use with the field emptied, would
// otherwise hand it on to whatever came after it (the category's Add to the tag field).
TEST_F(CategoryManagerViewTest, AfterAddTheKeyboardStaysInTheFieldJustUsed) {
    // Focus checks need an active window; without one, focusWidget would be null.
    ASSERT_TRUE(quillfen::testing::showForKeys(m_view));
    struct Case {
        const char* field;
        const char* button;
        QString name;
        // True presses Return in the name field; false walks to the button by Tab and presses
        // Space there.
        bool byReturn;
    };
    const Case cases[] = {
        {"newCategoryField", "addCategoryButton", QStringLiteral("Aquarium"), false},
        {"newCategoryField", "addCategoryButton", QStringLiteral("Kennel"), true},
        {"newTagField", "addTagButton", QStringLiteral("Family"), false},
        {"newTagField", "addTagButton", QStringLiteral("Rental Unit"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto* field = child<QLineEdit>(c.field);
        auto* add = child<QPushButton>(c.button);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, c.name);
        if (c.byReturn) {
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            // Other controls may lie between the field and its button, so Tab is pressed until the
            // button has the focus, four times at most. The name has to be typed first, since a
            // disabled button is passed over by Tab.
            for (int press = 0; press < 4 && QApplication::focusWidget() != add; ++press)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), add);
            QTest::keyClick(add, Qt::Key_Space);
        }
        EXPECT_EQ(field->text(), QString()) << "added";
        // In the Tab cases the focus was on the button a moment ago, so it has to have been moved
        // back and not merely left alone.
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
    // The list follows the vault's categories as they arrive.
    EXPECT_TRUE(AppStateHarness::waitFor([&] {
        return categoryRow(QStringLiteral("Aquarium")) && categoryRow(QStringLiteral("Kennel"));
    }));
    // Two of the four cases add a tag, and both have to be kept.
    EXPECT_EQ(child<QListWidget>("tagList")->count(), 2);
}

} // namespace
