/*
 * Drives the payee rules sheet the way a user would and checks the results at three levels: the
 * widgets, the shared app state and the database. Rules get in either straight through the import
 * service or through the sheet's form, and the tests then read them back from the table's model,
 * the service or a row count. Error messages and toasts are read from the app state, which
 * outlives a single action, so one test clears them between steps. Write failures are provoked
 * inside the database, so they pass through the same code as a real one.
 */
#include "Views/Import/PayeeRulesSheet.h"

#include "AppTestSupport.h"
#include "ReviewQueueTestSupport.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/CategoryService.h"
#include "ViewModels/Import/PayeeRuleListModel.h"
#include "ViewModels/Import/PayeeRulesViewModel.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::reviewtest;
using ledra::MoneyAmount;
using ledra::PayeeRuleMatchMode;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class PayeeRulesSheetTest : public ReviewQueueTest {
protected:
    // A new vault comes with a few rules; these tests start from none.
    void SetUp() override {
        // The list is fetched once, before the first delete, so removing rules does not disturb
        // the loop. Row counts and row indexes in the tests below rely on this empty start.
        for (const ledra::PayeeCleanupRule& rule : vault().imports().fetchPayeeRules())
            vault().imports().deletePayeeRule(rule.id);
    }
    // Saves through the service and not through the sheet, so the form's own checks play no part.
    // An exception from the service passes on to the caller, which the regular expression test
    // relies on.
    ledra::PayeeCleanupRule storedRule(const QString& pattern, const QString& replacement,
                                       std::optional<QString> categoryId = std::nullopt,
                                       PayeeRuleMatchMode mode = PayeeRuleMatchMode::contains) {
        return vault().imports().savePayeeRule(
            {ledra::newRecordId(), pattern, mode, replacement, std::move(categoryId), true, 0});
    }
    // Fills the form as the user would: the mode chosen from its menu, the texts typed.
    static void fillForm(PayeeRulesSheet& sheet, PayeeRuleMatchMode mode, const QString& pattern,
                         const QString& replacement) {
        // The entry is looked up by the mode's integer value held as item data, so the helper
        // depends on neither the labels nor their order. A mode missing from the menu would give
        // -1 and leave nothing selected.
        auto* modes = child<QComboBox>(sheet, "modePicker");
        modes->setCurrentIndex(modes->findData(static_cast<int>(mode)));
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand to reach whatever listens for it.
        Q_EMIT modes->activated(modes->currentIndex());
        child<QLineEdit>(sheet, "patternField")->clear();
        // Key clicks send real key events and so emit textEdited, which setText would not. They
        // insert at the cursor, hence the clear beforehand.
        QTest::keyClicks(child<QLineEdit>(sheet, "patternField"), pattern);
        child<QLineEdit>(sheet, "replacementField")->clear();
        QTest::keyClicks(child<QLineEdit>(sheet, "replacementField"), replacement);
    }
    // Returns a snapshot, so call it again after any change to the rules. If the table holds
    // another kind of model, the cast gives null and the result is empty.
    static std::vector<PayeeRuleRow> listed(PayeeRulesSheet& sheet) {
        auto* model = qobject_cast<PayeeRuleListModel*>(child<QTableView>(sheet, "ruleList")->model());
        return model ? model->rows() : std::vector<PayeeRuleRow>{};
    }
    // Counts rows in the table itself, so a result does not depend on what the view model or the
    // list reports.
    std::int64_t ruleCount() { return count(vault(), "SELECT COUNT(*) FROM payee_cleanup_rules"); }
};

TEST_F(PayeeRulesSheetTest, ListsTheStoredRulesInTheirOrder) {
    const QString coffee = categoryId(QStringLiteral("Dining & Entertainment : Coffee Shops"));
    (void)storedRule(QStringLiteral("SQ *PHILZ"), QStringLiteral("Philz Coffee"), coffee,
                     PayeeRuleMatchMode::startsWith);
    // A default category the category list does not hold (a hidden one) shows no category text.
    ledra::Category hidden = vault().categories().createCategory(QStringLiteral("Old Stuff"), std::nullopt,
                                                                 ledra::CategoryKind::expense, false, std::nullopt);
    hidden.isHidden = true;
    (void)vault().categories().updateCategory(hidden);
    // The category list in the state catches up through the event loop. Without this wait the
    // sheet could be built while the hidden category is still listed, and the empty category text
    // expected below would not be put to the test.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::none_of(state().categories().begin(), state().categories().end(),
                            [&](const auto& item) { return item.id() == hidden.id; });
    }));
    (void)storedRule(QStringLiteral("AMZN MKTP"), QStringLiteral("Amazon"), hidden.id);
    PayeeRulesSheet sheet(state(), vault());
    sheet.show();
    EXPECT_EQ(sheet.size(), PayeeRulesSheet::kSize);
    // Checks the model for consistency at once and again on its later signals; in Fatal mode a
    // violation aborts the run.
    QAbstractItemModelTester tester(child<QTableView>(sheet, "ruleList")->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);

    const std::vector<PayeeRuleRow> rows = listed(sheet);
    // An assertion and not an expectation, because the lines below index both rows.
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].modeText, QStringLiteral("Starts With"));
    EXPECT_EQ(rows[0].patternText, QStringLiteral("\"SQ *PHILZ\""));
    EXPECT_EQ(rows[0].replacement, QStringLiteral("Philz Coffee"));
    EXPECT_EQ(rows[0].categoryText, QStringLiteral("Dining & Entertainment : Coffee Shops"));
    EXPECT_EQ(rows[1].modeText, QStringLiteral("Contains"));
    EXPECT_EQ(rows[1].categoryText, QString());

    auto* modes = child<QComboBox>(sheet, "modePicker");
    QStringList modeNames;
    for (int i = 0; i < modes->count(); ++i)
        modeNames << modes->itemText(i);
    EXPECT_EQ(modeNames, (QStringList{QStringLiteral("Contains"), QStringLiteral("Starts With"),
                                      QStringLiteral("Exact Match"), QStringLiteral("Regex")}));
    EXPECT_EQ(child<QComboBox>(sheet, "categoryPicker")->currentText(), QStringLiteral("No default category"));
}

TEST_F(PayeeRulesSheetTest, AddRuleStoresTheRuleLastAndClearsTheForm) {
    (void)storedRule(QStringLiteral("UBER"), QStringLiteral("Uber"));
    PayeeRulesSheet sheet(state(), vault());
    sheet.show();
    auto* add = child<QPushButton>(sheet, "addRuleButton");
    // For a window, focusWidget names the child that gets the focus once the window is active, so
    // this holds even where the test window never becomes active.
    EXPECT_EQ(sheet.focusWidget(), child<QLineEdit>(sheet, "patternField")) << "the caret starts in the pattern";

    // Blank texts (spaces and tabs) keep the button disabled.
    for (const auto& [pattern, replacement] : {std::pair{QStringLiteral("   "), QStringLiteral("Amazon")},
                                               std::pair{QStringLiteral("AMZN"), QStringLiteral("\t ")}}) {
        // Each pair has one blank text and one good one, so each field is shown to block the
        // button on its own.
        fillForm(sheet, PayeeRuleMatchMode::startsWith, pattern, replacement);
        EXPECT_FALSE(add->isEnabled()) << pattern.toStdString() << "/" << replacement.toStdString();
    }

    fillForm(sheet, PayeeRuleMatchMode::startsWith, QStringLiteral("  AMZN MKTP"), QStringLiteral("Amazon "));
    auto* categories = child<QComboBox>(sheet, "categoryPicker");
    // Here the entry is found by its label, and activated is again emitted by hand as in fillForm.
    categories->setCurrentIndex(categories->findText(QStringLiteral("Shopping")));
    Q_EMIT categories->activated(categories->currentIndex());
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);

    EXPECT_EQ(state().errorMessage(), std::nullopt);
    const std::vector<PayeeRuleRow> rows = listed(sheet);
    ASSERT_EQ(rows.size(), 2U);
    // Stored trimmed, after the rule that was there.
    EXPECT_EQ(rows[1].patternText, QStringLiteral("\"AMZN MKTP\""));
    EXPECT_EQ(rows[1].replacement, QStringLiteral("Amazon"));
    EXPECT_EQ(rows[1].modeText, QStringLiteral("Starts With"));
    EXPECT_EQ(rows[1].categoryText, QStringLiteral("Shopping"));
    const std::vector<ledra::PayeeCleanupRule> stored = vault().imports().fetchPayeeRules();
    // A new rule sorts 10 above the last one: after a rule at 20 it would get 30.
    EXPECT_EQ(stored[1].sortOrder, stored[0].sortOrder + 10);
    EXPECT_TRUE(stored[1].isEnabled);

    EXPECT_EQ(child<QLineEdit>(sheet, "patternField")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(sheet, "replacementField")->text(), QString());
    EXPECT_EQ(categories->currentText(), QStringLiteral("No default category"));
    // The mode is the one choice that survives a successful add; the texts and the category go
    // back to their starting values.
    EXPECT_EQ(child<QComboBox>(sheet, "modePicker")->currentText(), QStringLiteral("Starts With"));
    // With the texts emptied the button is disabled again, so a second click cannot store the same
    // rule twice.
    EXPECT_FALSE(add->isEnabled());
}

// A pattern that does not compile would match nothing, silently, for ever after.
TEST_F(PayeeRulesSheetTest, ARegularExpressionThatDoesNotCompileIsRefusedWithASentence) {
    PayeeRulesSheet sheet(state(), vault());
    sheet.show();
    auto* add = child<QPushButton>(sheet, "addRuleButton");
    auto* message = child<QLabel>(sheet, "ruleValidationMessage");
    EXPECT_FALSE(message->isVisible());

    fillForm(sheet, PayeeRuleMatchMode::regex, QStringLiteral("AMZN(MKTP"), QStringLiteral("Amazon"));
    EXPECT_TRUE(message->isVisible());
    // Only the opening is compared, since the rest of the sentence describes the particular error
    // in the pattern.
    EXPECT_THAT(message->text().toStdString(), StartsWith("The pattern is not a valid regular expression: "));
    // With automatic format detection, a label could render markup that happens to be in the text.
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_FALSE(add->isEnabled());
    // Calls the view model directly, past the disabled button, to show that it refuses the rule by
    // itself.
    EXPECT_FALSE(sheet.viewModel().addRule());
    EXPECT_EQ(ruleCount(), 0);

    // The same text is fine as plain bank text, and a regular expression that compiles is too.
    for (const auto& [mode, pattern] : {std::pair{PayeeRuleMatchMode::contains, QStringLiteral("AMZN(MKTP")},
                                        std::pair{PayeeRuleMatchMode::regex, QStringLiteral("^AMZN\\s+MKTP")}}) {
        fillForm(sheet, mode, pattern, QStringLiteral("Amazon"));
        EXPECT_FALSE(message->isVisible()) << pattern.toStdString();
        EXPECT_TRUE(add->isEnabled()) << pattern.toStdString();
    }
    // The form still holds the loop's last pair, the regular expression that compiles, so this
    // click stores exactly that one rule.
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(ruleCount(), 1);

    // The service refuses it too, for any other caller.
    try {
        (void)storedRule(QStringLiteral("(unclosed"), QStringLiteral("Broken"), std::nullopt,
                         PayeeRuleMatchMode::regex);
        // Reached only if the save did not throw.
        ADD_FAILURE() << "stored";
    } catch (const std::exception& error) {
        EXPECT_THAT(std::string(error.what()), HasSubstr("not a valid regular expression"));
    }
    EXPECT_EQ(ruleCount(), 1);
}

TEST_F(PayeeRulesSheetTest, DeleteReapplyAndTheirFailures) {
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, {});
    // The item is staged before the rule is saved, so its payee has to be cleaned by the re-apply
    // below.
    const QString item =
        stage(vault(), checking, {{QStringLiteral("ACME PAYROLL 0042"), MoneyAmount::dollars(900)}}).at(0);
    const ledra::PayeeCleanupRule rule = storedRule(QStringLiteral("acme payroll"), QStringLiteral("Acme Corp"));
    PayeeRulesSheet sheet(state(), vault());
    sheet.show();

    // A failing re-apply says why and claims nothing.
    failWrites(vault(), QStringLiteral("BEFORE UPDATE ON import_queue_items"), QStringLiteral("The disk is full"));
    child<QPushButton>(sheet, "reapplyButton")->click();
    EXPECT_THAT(state().errorMessage().value_or(QString()).toStdString(), HasSubstr("The disk is full"));
    EXPECT_EQ(state().toastMessage(), std::nullopt);
    // Removes the trigger that failWrites set up, so that the second re-apply can write to the
    // queue.
    vault().dbWriter().write([](ledra::Connection& connection) { connection.exec("DROP TRIGGER test_failure"); });
    state().setErrorMessage(std::nullopt);

    child<QPushButton>(sheet, "reapplyButton")->click();
    EXPECT_EQ(state().toastMessage(), QStringLiteral("Updated pending statement items with cleanup rules"));
    // "ACME PAYROLL 0042" contains "acme payroll" when case is ignored, and the replacement takes
    // the place of the whole text, including the 0042.
    EXPECT_EQ(queueItem(vault(), item)->cleanedPayee, QStringLiteral("Acme Corp"));
    // Cleared so that the last check of this test cannot pass on the toast left from here.
    state().clearToast();

    // The trash cell of the row deletes its rule; the last one gone leaves an empty list.
    auto* list = child<QTableView>(sheet, "ruleList");
    const QModelIndex trash = list->model()->index(0, static_cast<int>(PayeeRuleListModel::Column::remove));
    EXPECT_EQ(trash.data(PayeeRuleListModel::IdRole).toString(), rule.id);
    // A table view takes mouse events on its viewport, and visualRect gives the cell in that
    // widget's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(trash).center());
    EXPECT_TRUE(listed(sheet).empty());
    EXPECT_EQ(ruleCount(), 0);

    // With no rules left, re-applying still answers with its toast.
    child<QPushButton>(sheet, "reapplyButton")->click();
    EXPECT_EQ(state().toastMessage(), QStringLiteral("Updated pending statement items with cleanup rules"));
}

TEST_F(PayeeRulesSheetTest, AFailedSaveKeepsTheFormAndSaysWhy) {
    PayeeRulesSheet sheet(state(), vault());
    sheet.show();
    failWrites(vault(), QStringLiteral("BEFORE INSERT ON payee_cleanup_rules"), QStringLiteral("The disk is full"));
    // The form is valid, so the button is enabled and the click gets as far as the failing insert.
    fillForm(sheet, PayeeRuleMatchMode::exact, QStringLiteral("NETFLIX.COM"), QStringLiteral("Netflix"));
    QTest::mouseClick(child<QPushButton>(sheet, "addRuleButton"), Qt::LeftButton);
    EXPECT_THAT(state().errorMessage().value_or(QString()).toStdString(), HasSubstr("The disk is full"));
    EXPECT_TRUE(sheet.isVisible());
    // Only a successful add clears the form; after a failure the texts stay, ready for another
    // try.
    EXPECT_EQ(child<QLineEdit>(sheet, "patternField")->text(), QStringLiteral("NETFLIX.COM"));
    EXPECT_EQ(child<QLineEdit>(sheet, "replacementField")->text(), QStringLiteral("Netflix"));
    EXPECT_TRUE(listed(sheet).empty());
}

// The picture the test leaves behind: build/tests/artifacts/payee-rules.png.
TEST_F(PayeeRulesSheetTest, Screenshot) {
    (void)storedRule(QStringLiteral("SQ *PHILZ"), QStringLiteral("Philz Coffee"),
                     categoryId(QStringLiteral("Dining & Entertainment : Coffee Shops")),
                     PayeeRuleMatchMode::startsWith);
    (void)storedRule(QStringLiteral("AMZN MKTP"), QStringLiteral("Amazon"), categoryId(QStringLiteral("Shopping")));
    (void)storedRule(QStringLiteral("^UBER\\s+\\*?TRIP"), QStringLiteral("Uber"), std::nullopt,
                     PayeeRuleMatchMode::regex);
    PayeeRulesSheet sheet(state(), vault());
    sheet.show();
    fillForm(sheet, PayeeRuleMatchMode::regex, QStringLiteral("NETFLIX("), QStringLiteral("Netflix"));
    // Lets pending layout and paint events run before the sheet is grabbed.
    QCoreApplication::processEvents();
    // The picture is of the three rules and the form refusing a pattern that does not compile.
    ASSERT_EQ(listed(sheet).size(), 3U);
    EXPECT_EQ(listed(sheet)[0].patternText, QStringLiteral("\"SQ *PHILZ\""));
    EXPECT_TRUE(child<QLabel>(sheet, "ruleValidationMessage")->isVisible());
    EXPECT_FALSE(child<QPushButton>(sheet, "addRuleButton")->isEnabled());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    // mkpath also succeeds when the folder already exists, so repeated runs pass.
    ASSERT_TRUE(QDir().mkpath(folder));
    // The file extension selects the PNG format, and save returns false if the file cannot be
    // written.
    EXPECT_TRUE(sheet.grab().save(folder + QStringLiteral("/payee-rules.png")));
}

} // namespace
