/*
 * Drives the import sheet's view model against a real test vault: column titles and column
 * switching, preview texts, saved CSV templates, format detection and the choice of target
 * account. Most tests write a small file, have the view model read it and then check what the
 * sheet would show. Reading runs in the background, so a test that has opened a file or changed
 * the mapping waits with waitUntilIdle before it looks at the parsed result. Templates and
 * accounts are also changed directly through the vault's services; the view model then has to
 * appear again, or the app state has to catch up, before the change can be checked.
 */
#include "ViewModels/Import/ImportStatementViewModel.h"

#include "AppTestSupport.h"
#include "ImportTestSupport.h"
#include "Models/Import/CSVImportTemplate.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/AccountService.h"

#include <gtest/gtest.h>

using quillfen::ConfirmationRequest;
using quillfen::ImportStatementViewModel;
using quillfen::importtest::StatementFiles;
using quillfen::importtest::waitUntilIdle;
using Field = ImportStatementViewModel::ColumnField;
using namespace ledra::literals;

namespace {

// gtest builds a new object of this class for each test, so the account, the templates and the
// files of one test do not come from another's members.
class ImportStatementViewModelTest : public testing::Test {
protected:
    void SetUp() override {
        m_account = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 0_dollars);
        // The account reaches the app state some time after it is written to the vault. A fatal
        // failure here keeps the test body from running without its account.
        ASSERT_TRUE(m_fixture.waitForAccounts(1));
    }

    // A view model that has appeared, with the file read.
    std::unique_ptr<ImportStatementViewModel> open(const QString& name, const QByteArray& bytes) {
        // No target account is passed, so a test that expects canImport() to be true has to choose
        // one itself.
        auto vm = std::make_unique<ImportStatementViewModel>(m_fixture.state(), m_fixture.vault(), std::nullopt);
        vm->appear();
        vm->openFiles({m_files.write(name, bytes)});
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // returning void. After a timeout the view model is still returned, and the test goes on
        // with it.
        EXPECT_TRUE(waitUntilIdle(*vm));
        return vm;
    }

    // Reads from the vault, not from the view model's list, so a test sees what was really stored.
    // An unknown name fails the test but still returns a default template, so the checks after it
    // run on default values.
    ledra::CSVImportTemplate storedTemplate(const QString& name) {
        for (const auto& t : m_fixture.vault().imports().fetchCSVTemplates())
            if (t.name == name)
                return t;
        ADD_FAILURE() << "no template " << name.toStdString();
        return {};
    }

    quillfen::testing::AppStateFixture m_fixture;
    StatementFiles m_files;
    QString m_account;
};

TEST_F(ImportStatementViewModelTest, ColumnTitlesFollowTheHeaderRowSetting) {
    auto vm = open(QStringLiteral("gaps.csv"), "Date,,Amount\n2024-03-01,Cafe,-4.50\n");
    using Header = ImportStatementViewModel::ColumnHeader;
    // The index counts from 0 and the title from 1. The middle header cell is empty, so its title
    // falls back to the plain "Column 2" even while the header row is on.
    EXPECT_EQ(vm->columnHeaders(), (std::vector<Header>{{0, QStringLiteral("Col 1: Date")},
                                                        {1, QStringLiteral("Column 2")},
                                                        {2, QStringLiteral("Col 3: Amount")}}));
    vm->setHasHeaderRow(false);
    // Checked before waiting: the titles follow the setting at once, while the rows are still to
    // be read again.
    EXPECT_EQ(vm->columnHeaders(),
              (std::vector<Header>{
                  {0, QStringLiteral("Column 1")}, {1, QStringLiteral("Column 2")}, {2, QStringLiteral("Column 3")}}));
    // Without a header row the header line itself is read, and its date does not parse.
    ASSERT_TRUE(waitUntilIdle(*vm));
    EXPECT_EQ(vm->warningsText(), QStringLiteral("Row 1: could not parse date."));
}

TEST_F(ImportStatementViewModelTest, TheDebitCreditSwitchOnlyMovesColumnNumbers) {
    struct Case {
        const char* name;
        QByteArray file;
        // Column numbers count from 0, and an empty value means that no column is set. "Before" is
        // what the case sets by hand, "On" what turning the switch on gives, and "Off" the amount
        // column after turning it off again.
        std::optional<std::int64_t> debitBefore;
        std::optional<std::int64_t> creditBefore;
        std::optional<std::int64_t> debitOn;
        std::optional<std::int64_t> creditOn;
        std::optional<std::int64_t> amountOff;
    };
    // Unset columns default to 2 for debit and 3 for credit, held to the last column there is:
    // with two columns both become 1. Turning the switch off hands the debit column to the amount,
    // so the last case ends with 4.
    const Case cases[] = {
        {"two columns fall back to the last one", "When,What\n", {}, {}, 1, 1, 1},
        {"four columns take the third and fourth", "Date,Payee,Out,In\n", {}, {}, 2, 3, 2},
        {"columns already set stay", "Date,Payee,Out,In,Extra\n", 4, 0, 4, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto vm = open(QStringLiteral("switch.csv"), c.file);
        // Whatever the reading of the file chose, on and then off leaves the switch off. The two
        // columns are set only after that, because turning it off clears them.
        vm->setUseSeparateDebitCredit(true);
        vm->setUseSeparateDebitCredit(false);
        ASSERT_FALSE(vm->useSeparateDebitCredit());
        vm->setColumn(Field::debit, c.debitBefore);
        vm->setColumn(Field::credit, c.creditBefore);

        vm->setUseSeparateDebitCredit(true);
        // The amount column and the debit and credit pair exclude each other: whichever side is
        // not in use is empty.
        EXPECT_EQ(vm->column(Field::amount), std::nullopt);
        EXPECT_EQ(vm->column(Field::debit), c.debitOn);
        EXPECT_EQ(vm->column(Field::credit), c.creditOn);
        vm->setUseSeparateDebitCredit(false);
        EXPECT_EQ(vm->column(Field::amount), c.amountOff);
        EXPECT_EQ(vm->column(Field::debit), std::nullopt);
        EXPECT_EQ(vm->column(Field::credit), std::nullopt);
        // Lets any reading the setters started end before this view model is destroyed and the
        // next case writes switch.csv again.
        ASSERT_TRUE(waitUntilIdle(*vm));
    }
}

TEST_F(ImportStatementViewModelTest, TheToastCountsStagedMatchedAndSkippedLines) {
    struct Case {
        // The order here is not that of the text, which names matches before duplicates: {12, 1,
        // 3} is 12 staged, 1 skipped and 3 matched.
        std::int64_t staged, skipped, matched;
        const char* text;
    };
    // The staged count is shown even at 0, while a matched or skipped count of 0 is left out.
    // "item" and "duplicate" take a plural for every number here but 1, and "matched" never
    // changes.
    for (const Case& c : {Case{1, 0, 0, "Staged 1 item"}, Case{0, 4, 0, "Staged 0 items \u2022 4 duplicates skipped"},
                          Case{12, 1, 3, "Staged 12 items \u2022 3 matched \u2022 1 duplicate skipped"}}) {
        SCOPED_TRACE(c.text);
        ledra::StageImportResult result;
        result.stagedCount = c.staged;
        result.skippedDuplicateCount = c.skipped;
        result.autoMatchedCount = c.matched;
        EXPECT_EQ(ImportStatementViewModel::stagedToastText(result), QString::fromUtf8(c.text));
    }
}

TEST_F(ImportStatementViewModelTest, ThePreviewShowsSixRowsAndThreeWarningsOfAnyStatement) {
    QByteArray csv = "Date,Description,Amount\n";
    for (int day = 1; day <= 7; ++day)
        csv += "2024-03-0" + QByteArray::number(day) + ",Shop " + QByteArray::number(day) + ",-1.00\n";
    // Rows are counted from the top of the file, header included: the header is row 1 and the
    // seven good lines are rows 2 to 8, so these four are rows 9 to 12. Only the first three get a
    // warning in the sheet's text.
    csv += "bad,Broken,1\nbad,Broken,1\nbad,Broken,1\nbad,Broken,1\n";
    auto vm = open(QStringLiteral("long.csv"), csv);

    // The title counts all seven transactions, not just the six rows shown.
    EXPECT_EQ(vm->previewTitle(), QStringLiteral("Preview (7 transactions parsed \u2022 3/1/2024 \u2013 3/7/2024)"));
    const auto rows = vm->previewRows();
    ASSERT_EQ(rows.size(), 6U);
    EXPECT_EQ(rows.front().payee, QStringLiteral("Shop 1"));
    EXPECT_EQ(rows.back().payee, QStringLiteral("Shop 6"));
    EXPECT_EQ(vm->moreTransactionsText(), QStringLiteral("+ 1 more transaction\u2026"));
    EXPECT_EQ(vm->warningsText(), QStringLiteral("Row 9: could not parse date.\nRow 10: could not parse date.\n"
                                                 "Row 11: could not parse date."));
    QByteArray eight = "Date,Description,Amount\n";
    for (int day = 1; day <= 8; ++day)
        eight += "2024-03-0" + QByteArray::number(day) + ",Shop " + QByteArray::number(day) + ",-1.00\n";
    // 8 - 6 = 2 lines are not shown, which gives the plural form.
    EXPECT_EQ(open(QStringLiteral("longer.csv"), eight)->moreTransactionsText(),
              QStringLiteral("+ 2 more transactions\u2026"));

    // Nothing readable: a count of 0, no range, and nothing to import.
    vm->setColumn(Field::date, 1);
    // The date is now taken from the description column, where "Shop 1" and "Broken" are no dates,
    // so no row gives a transaction.
    ASSERT_TRUE(waitUntilIdle(*vm));
    EXPECT_EQ(vm->previewTitle(), QStringLiteral("Preview (0 transactions parsed)"));
    EXPECT_TRUE(vm->previewRows().empty());
    EXPECT_FALSE(vm->canImport());
}

TEST_F(ImportStatementViewModelTest, SavingUnderAnotherTemplatesNameAsksBeforeReplacingIt) {
    auto vm = open(QStringLiteral("bank.csv"), quillfen::importtest::kCsv);
    std::vector<ConfirmationRequest> asked;
    bool answer = false;
    // The callback captures both variables by reference: the questions pile up in `asked`, and
    // changing `answer` later changes the reply to the next one.
    vm->setConfirmation([&](const ConfirmationRequest& request) {
        asked.push_back(request);
        return answer;
    });
    // An ASSERT that fails in this lambda leaves only the lambda, not the test.
    const auto save = [&](const QString& name) {
        vm->setTemplateNameToSave(name);
        vm->saveCurrentTemplate();
        ASSERT_TRUE(waitUntilIdle(*vm));
    };

    // The spaces around the name are dropped before it is stored, as the toast shows.
    save(QStringLiteral("  Credit Union "));
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Saved CSV template \"Credit Union\""));
    vm->setNegateAmounts(true);
    save(QStringLiteral("Card"));
    EXPECT_TRUE(asked.empty()) << "new names ask nothing";
    // A new name made a second template: the one the mapping came from keeps its own settings.
    EXPECT_EQ(vm->savedTemplates().size(), 2U);
    // Amounts were negated only after this template was saved, so a true value here would mean
    // that saving "Card" had overwritten it.
    EXPECT_FALSE(storedTemplate(QStringLiteral("Credit Union")).negateAmounts);
    EXPECT_EQ(vm->selectedSavedTemplateId(), storedTemplate(QStringLiteral("Card")).id);

    // Saving the template in use under its own name updates it without a question.
    vm->setColumn(Field::memo, 1);
    save(QStringLiteral("Card"));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(storedTemplate(QStringLiteral("Card")).memoColumn, 1);

    // Another template's name: asked first; declining keeps both templates and the typed name.
    vm->setTemplateNameToSave(QStringLiteral("Credit Union"));
    vm->saveCurrentTemplate();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0], ImportStatementViewModel::replaceTemplateConfirmation(QStringLiteral("Credit Union")));
    EXPECT_EQ(asked[0].message, QStringLiteral("A CSV template named \"Credit Union\" already exists. Replace its "
                                               "mapping with the current one?"));
    EXPECT_FALSE(storedTemplate(QStringLiteral("Credit Union")).negateAmounts);
    EXPECT_EQ(vm->templateNameToSave(), QStringLiteral("Credit Union"));

    answer = true;
    // Taken before the replacement, to show that the stored template keeps its id and is not
    // deleted and added anew.
    const QString creditUnionId = storedTemplate(QStringLiteral("Credit Union")).id;
    save(QStringLiteral("Credit Union"));
    EXPECT_EQ(asked.size(), 2U);
    const ledra::CSVImportTemplate replaced = storedTemplate(QStringLiteral("Credit Union"));
    EXPECT_EQ(replaced.id, creditUnionId);
    // The negated amounts and memo column 1 were set while "Card" was in use: the replaced
    // template takes over the current mapping whole.
    EXPECT_TRUE(replaced.negateAmounts);
    EXPECT_EQ(replaced.memoColumn, 1);
    EXPECT_EQ(vm->savedTemplates().size(), 2U);
    EXPECT_EQ(vm->selectedSavedTemplateId(), creditUnionId);
    // The name field is emptied once the template is saved, whereas declining left the typed name
    // in place.
    EXPECT_EQ(vm->templateNameToSave(), QString());
}

TEST_F(ImportStatementViewModelTest, ATemplateWithAnotherDelimiterSplitsTheColumnsItReads) {
    // Read with a comma, as a template of another bank saved it, the file is one column; its own
    // semicolons are detected when it is read.
    auto vm = open(QStringLiteral("semicolons.csv"), "Date;Description;Amount\n2024-03-01;Cafe;-4.50\n");
    ASSERT_EQ(vm->columnHeaders().size(), 3U);
    ledra::CSVImportTemplate commas = vm->csvTemplate();
    // The copy needs an id of its own to be stored as a separate template.
    commas.id = ledra::newRecordId();
    commas.name = QStringLiteral("Commas");
    commas.delimiter = QStringLiteral(",");
    (void)m_fixture.vault().imports().saveCSVTemplate(commas);
    // The template was stored behind the view model's back; appearing again loads it, so that it
    // can be selected by its id.
    vm->appear();
    vm->selectSavedTemplate(commas.id);
    ASSERT_TRUE(waitUntilIdle(*vm));
    // No line of the file has a comma, so each line is a single column.
    EXPECT_EQ(vm->columnHeaders().size(), 1U);
    EXPECT_EQ(vm->csvTemplate().delimiter, QStringLiteral(","));

    // Copied from the mapping of the one-column reading, so the header setting and the columns are
    // set explicitly below to fit the three columns a semicolon gives.
    ledra::CSVImportTemplate semicolons = vm->csvTemplate();
    semicolons.id = ledra::newRecordId();
    semicolons.name = QStringLiteral("Semicolons");
    semicolons.delimiter = QStringLiteral(";");
    semicolons.hasHeaderRow = true;
    semicolons.dateColumn = 0;
    semicolons.payeeColumn = 1;
    semicolons.amountColumn = 2;
    (void)m_fixture.vault().imports().saveCSVTemplate(semicolons);
    vm->appear();

    vm->selectSavedTemplate(semicolons.id);
    ASSERT_TRUE(waitUntilIdle(*vm));
    EXPECT_EQ(vm->columnHeaders().size(), 3U);
    EXPECT_EQ(vm->columnHeaders()[2].title, QStringLiteral("Col 3: Amount"));
    ASSERT_TRUE(vm->parsedStatement());
    ASSERT_EQ(vm->parsedStatement()->transactions.size(), 1U);
    EXPECT_EQ(vm->parsedStatement()->transactions[0].amount, ledra::MoneyAmount::cents(-450));

    // "Auto-Detected" keeps the mapping in use.
    vm->selectSavedTemplate(std::nullopt);
    EXPECT_EQ(vm->csvTemplate().delimiter, QStringLiteral(";"));
}

TEST_F(ImportStatementViewModelTest, TheFileNameAndContentDecideFormatAndDelimiter) {
    struct Case {
        const char* name;
        QByteArray bytes;
        ledra::StatementFormat format;
        // 0 stands for a format without column mapping, where the sheet must not offer it.
        std::size_t columns;
    };
    // A .txt file is read as CSV, the upper-case .TSV is split at tabs, and the .dat file, whose
    // name says nothing, is known as OFX by its content.
    const Case cases[] = {
        {"export.txt", "Date,Description,Amount\n2024-03-01,Cafe,-4.50\n", ledra::StatementFormat::csv, 3},
        {"EXPORT.TSV", "Date\tDescription\tAmount\n2024-03-01\tCafe\t-4.50\n", ledra::StatementFormat::csv, 3},
        {"download.dat", quillfen::importtest::kOfx, ledra::StatementFormat::ofx, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto vm = open(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(vm->detectedFormat(), c.format);
        EXPECT_EQ(vm->showsCSVMapping(), c.columns > 0);
        if (c.columns > 0) {
            EXPECT_EQ(vm->columnHeaders().size(), c.columns);
        }
        ASSERT_TRUE(vm->parsedStatement());
        EXPECT_FALSE(vm->parsedStatement()->transactions.empty());
        // Transactions alone are not enough to import: open() chose no account, so one is set
        // here.
        vm->setSelectedAccountId(m_account);
        EXPECT_TRUE(vm->canImport());
    }
}

TEST_F(ImportStatementViewModelTest, TheTargetAccountIsTheOneAskedForEvenWhenItIsNotOffered) {
    const QString closed = m_fixture.addAccount(QStringLiteral("Old Savings"), ledra::AccountType::savings, 0_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    m_fixture.vault().accounts().setClosed(closed, true);
    // The app state counts open accounts only, so closing one of the two brings it down to 1.
    ASSERT_TRUE(m_fixture.waitForAccounts(1));

    ImportStatementViewModel preselected(m_fixture.state(), m_fixture.vault(), closed);
    preselected.appear();
    EXPECT_EQ(preselected.selectedAccountId(), closed);
    // The closed account stays selected without being among the choices. In the label the first
    // "Checking" is the account's name and the second its type.
    EXPECT_EQ(preselected.accountChoices(), (std::vector<ImportStatementViewModel::AccountChoice>{
                                                {m_account, QStringLiteral("Checking (Checking)")}}));

    // Without one, the first open account is not proposed silently: none is, and the sheet says so
    // once a file that names no account is read.
    ImportStatementViewModel first(m_fixture.state(), m_fixture.vault(), std::nullopt);
    first.appear();
    EXPECT_EQ(first.selectedAccountId(), std::nullopt);
    first.openFiles({m_files.write(QStringLiteral("a.qif"), quillfen::importtest::kQif)});
    ASSERT_TRUE(waitUntilIdle(first));
    EXPECT_EQ(first.selectedAccountId(), std::nullopt);
    EXPECT_EQ(first.accountNotice(), QStringLiteral("Choose the target account."));
    EXPECT_FALSE(first.canImport());

    // With no open account nothing is chosen, and nothing can be imported.
    m_fixture.vault().accounts().setClosed(m_account, true);
    ASSERT_TRUE(m_fixture.waitForAccounts(0));
    ImportStatementViewModel none(m_fixture.state(), m_fixture.vault(), std::nullopt);
    none.appear();
    EXPECT_EQ(none.selectedAccountId(), std::nullopt);
    none.openFiles({m_files.write(QStringLiteral("a.qif"), quillfen::importtest::kQif)});
    ASSERT_TRUE(waitUntilIdle(none));
    // The file itself was read, so it is the lack of an account that prevents the import.
    ASSERT_TRUE(none.parsedStatement());
    EXPECT_FALSE(none.canImport());
}

} // namespace
