#include "Views/Ledger/SplitEditorView.h"

#include "Views/Ledger/AmountFieldValidator.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using ledra::MoneyAmount;

std::vector<EditableSplitRow> linesWith(std::initializer_list<const char*> texts) {
    std::vector<EditableSplitRow> rows;
    for (const char* text : texts)
        rows.push_back(EditableSplitRow::blank(QString::fromUtf8(text)));
    return rows;
}

TEST(SplitEditorViewTest, AssignRemainderFillsTheFirstBlankLineOrAppendsOne) {
    struct Case {
        const char* name;
        std::vector<EditableSplitRow> rows;
        std::vector<QString> expected;
    };
    const std::vector<Case> cases{
        {"blank line filled", linesWith({"60", ""}), {"60", "40.00"}},
        {"spaces count as blank", linesWith({"60", "  \t"}), {"60", "40.00"}},
        {"unreadable line kept, one appended", linesWith({"60", "abc"}), {"60", "abc", "40.00"}},
        {"signs and parentheses count by magnitude", linesWith({"-25", "(25)", ""}), {"-25", "(25)", "50.00"}},
        {"balanced does nothing", linesWith({"100", ""}), {"100", ""}},
        // Past the total every line counts by its magnitude, so writing anything anywhere would
        // only widen the gap: nothing changes.
        {"negative remainder does nothing", linesWith({"120", ""}), {"120", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = c.rows;
        SplitEditorView::assignRemainder(rows, MoneyAmount::dollars(100));
        std::vector<QString> texts;
        for (const auto& row : rows)
            texts.push_back(row.amountText);
        EXPECT_EQ(texts, c.expected);
    }
}

TEST(SplitEditorViewTest, SummaryAndButtonsFollowTheLines) {
    SplitEditorView view({}, {}, {}, QStringLiteral("USD"));
    view.setTotalMagnitude(MoneyAmount::dollars(100));
    view.setRows(linesWith({"60", ""}));
    auto* assign = view.findChild<QPushButton*>("assignRemainderButton");
    auto* balanced = view.findChild<QLabel*>("balancedLabel");
    EXPECT_EQ(view.findChild<QLabel*>("allocatedLabel")->text(), QStringLiteral("Allocated: $60.00"));
    EXPECT_EQ(view.findChild<QLabel*>("remainingLabel")->text(), QStringLiteral("Remaining: $40.00"));
    EXPECT_EQ(assign->text(), QStringLiteral("Assign Remainder ($40.00)"));
    assign->click();
    EXPECT_EQ(view.rows()[1].amountText, QStringLiteral("40.00"));
    EXPECT_TRUE(assign->isHidden());
    EXPECT_FALSE(balanced->isHidden());

    // Over the total the button still names the gap but cannot make it worse.
    view.setRows(linesWith({"120", ""}));
    EXPECT_EQ(assign->text(), QStringLiteral("Assign Remainder (-$20.00)"));
    EXPECT_FALSE(assign->isEnabled());
    const auto before = view.rows();
    assign->click();
    EXPECT_EQ(view.rows(), before);

    // Add Split Line prefills a positive remainder with its sub-cents, or nothing.
    view.setRows(linesWith({"87.6544"}));
    view.findChild<QPushButton*>("addSplitLineButton")->click();
    ASSERT_EQ(view.rows().size(), 2u);
    EXPECT_EQ(view.rows()[1].amountText, QStringLiteral("12.3456"));
    view.findChild<QPushButton*>("addSplitLineButton")->click();
    EXPECT_EQ(view.rows()[2].amountText, QString());
}

// A long category name never squeezes the line's memo to its first letters: on a line of an
// editor at 1600x1000 the memo keeps room for a sentence beside the widest category.
TEST(SplitEditorViewTest, ALongCategoryNameLeavesTheMemoItsRoom) {
    ledra::CategoryDisplayItem longName;
    longName.category.id = QStringLiteral("long");
    longName.category.name = QStringLiteral("Professional Development & Continuing Education Courses");
    longName.parentName = QStringLiteral("Business & Work Expenses");
    SplitEditorView view({longName}, {}, {}, QStringLiteral("USD"));
    auto rows = linesWith({"60", ""});
    rows[0].categoryId = QStringLiteral("long");
    view.setRows(rows);
    view.resize(620, view.sizeHint().height());
    view.show();
    auto* memo = view.findChild<QLineEdit*>("splitMemoField");
    auto* category = view.findChild<QComboBox*>("splitCategoryPicker");
    ASSERT_TRUE(memo && category);
    EXPECT_GE(memo->width(), 150);
    EXPECT_GE(memo->width() * 3, category->width() * 2);
}

// A name too long for the picker shows its start whenever the picker is not being edited: as the
// line is drawn, and once the user has typed it whole and left, as every other field does.
TEST(SplitEditorViewTest, ALongCategoryNameShowsItsStartWhenNotBeingEdited) {
    ledra::CategoryDisplayItem supplies;
    supplies.category.id = QStringLiteral("supplies");
    supplies.category.name = QStringLiteral("Household Supplies");
    supplies.parentName = QStringLiteral("Food");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new SplitEditorView({supplies}, {}, {}, QStringLiteral("USD"));
    layout->addWidget(view);
    auto* after = new QLineEdit(&window);
    layout->addWidget(after);
    auto rows = linesWith({"60"});
    rows[0].categoryId = QStringLiteral("supplies");
    view->setRows(rows);
    window.resize(420, window.sizeHint().height());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* category = view->findChild<QComboBox*>("splitCategoryPicker");
    ASSERT_TRUE(category && category->lineEdit());
    ASSERT_EQ(category->currentText(), QStringLiteral("Food : Household Supplies"));
    ASSERT_LT(category->lineEdit()->width(),
              category->lineEdit()->fontMetrics().horizontalAdvance(category->currentText()))
        << "the name is wider than the picker";
    EXPECT_EQ(category->lineEdit()->cursorPosition(), 0) << "as drawn";

    // Typed whole, the name is the one already chosen; the caret stays at its end while typing.
    category->setFocus(Qt::TabFocusReason);
    category->lineEdit()->selectAll();
    QTest::keyClicks(category->lineEdit(), QStringLiteral("Food : Household Supplies"));
    EXPECT_EQ(category->lineEdit()->cursorPosition(), category->currentText().size());
    // The completion list that typing opened takes the key first, as it does for the user.
    QWidget* list = QApplication::activePopupWidget();
    QTest::keyClick(list ? list : category, Qt::Key_Tab);
    if (category->hasFocus())
        QTest::keyClick(category, Qt::Key_Tab);
    EXPECT_FALSE(category->hasFocus());
    EXPECT_EQ(category->currentText(), QStringLiteral("Food : Household Supplies"));
    EXPECT_EQ(category->lineEdit()->cursorPosition(), 0) << "once left";
}

TEST(SplitEditorViewTest, AmountFieldsRefuseTextPastTheRangeOfMoney) {
    AmountFieldValidator validator;
    struct Case {
        const char* text;
        QValidator::State state;
    };
    for (const auto& c : std::initializer_list<Case>{{"922337203685477.5807", QValidator::Acceptable},
                                                      {"922337203685478", QValidator::Invalid},
                                                      {"-922337203685477.5808", QValidator::Invalid},
                                                      {"$99,999,999,999,999,999", QValidator::Invalid},
                                                      {"abc", QValidator::Intermediate},
                                                      {"-", QValidator::Intermediate},
                                                      {"(12.50)", QValidator::Acceptable}}) {
        SCOPED_TRACE(c.text);
        QString text = QString::fromUtf8(c.text);
        int pos = 0;
        EXPECT_EQ(validator.validate(text, pos), c.state);
    }
    // Lines that each fit may still add up past the range: no figure, no remainder to assign.
    auto rows = linesWith({"922337203685477", "922337203685477"});
    EXPECT_FALSE(SplitEditorView::allocated(rows));
    const auto before = rows;
    SplitEditorView::assignRemainder(rows, MoneyAmount::dollars(1));
    EXPECT_EQ(rows, before);
}

// A line may name a category, tag or report the pickers do not offer (a hidden category, a report
// gone from the list): its picker shows no choice rather than "Uncategorized", "No Tag" or
// "Unassigned", and the line keeps what it names.
TEST(SplitEditorViewTest, ALineNamingAChoiceNotOfferedShowsNoneAndKeepsIt) {
    ledra::CategoryDisplayItem food;
    food.category.id = QStringLiteral("food");
    food.category.name = QStringLiteral("Food");
    ledra::Classification work;
    work.id = QStringLiteral("work");
    work.name = QStringLiteral("Work");
    ledra::ExpenseReport trip;
    trip.id = QStringLiteral("trip");
    trip.title = QStringLiteral("Trip");
    SplitEditorView editor({food}, {work}, {trip}, QStringLiteral("USD"));
    EditableSplitRow offered = EditableSplitRow::blank(QStringLiteral("10"));
    offered.categoryId = food.category.id;
    offered.classificationId = work.id;
    offered.isReimbursable = true;
    offered.expenseReportId = trip.id;
    EditableSplitRow unknown = offered;
    unknown.id = EditableSplitRow::blank().id;
    unknown.categoryId = QStringLiteral("hidden");
    unknown.classificationId = QStringLiteral("gone-tag");
    unknown.expenseReportId = QStringLiteral("gone-report");
    editor.setRows({offered, unknown});

    struct Case {
        const char* picker;
        int offered; // the index shown on the first line; the second shows none (-1)
    };
    for (const Case& c : {Case{"splitCategoryPicker", 1}, Case{"splitTagPicker", 1}, Case{"splitExpenseReportPicker", 1}}) {
        SCOPED_TRACE(c.picker);
        const auto pickers = editor.findChildren<QComboBox*>(QString::fromLatin1(c.picker));
        ASSERT_EQ(pickers.size(), 2);
        EXPECT_EQ(pickers[0]->currentIndex(), c.offered);
        EXPECT_EQ(pickers[1]->currentIndex(), -1);
    }
    QTest::keyClicks(editor.findChildren<QLineEdit*>(QStringLiteral("splitMemoField"))[1], QStringLiteral("kept"));
    EXPECT_EQ(editor.rows()[1].memo, QStringLiteral("kept"));
    EXPECT_EQ(editor.rows()[1].categoryId, unknown.categoryId);
    EXPECT_EQ(editor.rows()[1].classificationId, unknown.classificationId);
    EXPECT_EQ(editor.rows()[1].expenseReportId, unknown.expenseReportId);
}

} // namespace
} // namespace quillfen

namespace quillfen {
namespace {

TEST(SplitEditorViewTest, TabGoesThroughTheLinesTopToBottomThenTheButtons) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    before->setObjectName(QStringLiteral("before"));
    auto* editor = new SplitEditorView({}, {}, {}, QStringLiteral("USD"));
    layout->addWidget(before);
    layout->addWidget(editor);
    auto* after = new QLineEdit(&window);
    after->setObjectName(QStringLiteral("after"));
    layout->addWidget(after);
    editor->setTotalMagnitude(MoneyAmount::dollars(100));
    // Lines come after everything else was built, as in the editor.
    editor->setRows(linesWith({"60", ""}));
    window.show();

    std::vector<QString> order;
    for (QWidget* w = before->nextInFocusChain(); w && w != before; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window) && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QStringLiteral("qt_")))
            order.push_back(w->objectName());
    const std::vector<QString> line = {"splitCategoryPicker", "splitMemoField", "splitAmountField",
                                       "splitReimbursableButton", "removeSplitLineButton"};
    std::vector<QString> expected = line;
    expected.insert(expected.end(), line.begin(), line.end());
    expected.insert(expected.end(), {"addSplitLineButton", "assignRemainderButton", "after"});
    EXPECT_EQ(order, expected);
}

} // namespace
} // namespace quillfen
