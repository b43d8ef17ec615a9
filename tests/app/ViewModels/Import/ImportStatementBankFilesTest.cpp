/*
 * Feeds OFX, QIF and CSV files through the import sheet's view model and checks what it detects,
 * what it tells the user and what it stages. The fixture creates accounts whose last four digits
 * the files can name. open() writes the bytes to a file, has the model read it and waits until it
 * is idle; a test may then change the account, a column, the encoding or the date order, and must
 * wait again before it looks at the newly parsed lines. stage() sends them to the vault's review
 * queue, where queue() reads them back. Staged lines add up within a test.
 */
#include "ViewModels/Import/ImportStatementViewModel.h"

#include "AppTestSupport.h"
#include "BankStatementFixtures.h"
#include "CSVLayoutFixtures.h"
#include "ImportTestSupport.h"
#include "Models/Import/ImportReviewItem.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/AccountService.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using quillfen::ImportStatementViewModel;
using quillfen::importtest::StatementFiles;
using quillfen::importtest::waitUntilIdle;
using namespace ledra::literals;
namespace fixtures = ledra::fixtures;

namespace {

// Statement files of many banks, read by the import sheet's model and staged into the review queue.
class ImportStatementBankFilesTest : public testing::Test {
protected:
    // The digits are chosen to match the files: 2333 and 5666 end the account numbers 000111222333
    // and 000444555666 of the two-account OFX, and 1234 ends the account in the plain OFX and
    // appears in one CSV file name.
    void SetUp() override {
        m_checking = addAccount(QStringLiteral("Everyday Checking"), ledra::AccountType::checking, QStringLiteral("2333"));
        m_savings = addAccount(QStringLiteral("Savings"), ledra::AccountType::savings, QStringLiteral("5666"));
        m_card = addAccount(QStringLiteral("Card"), ledra::AccountType::creditCard, QStringLiteral("1234"));
        // The accounts are written straight to the vault, so the fixture waits until all three
        // have arrived before a test builds a model.
        ASSERT_TRUE(m_fixture.waitForAccounts(3));
    }

    // The currency is fixed to USD, and this matters: lines in another currency are not imported
    // into such an account. A test that needs a euro account has to create it itself. The returned
    // id is what the targets and the queue are addressed by.
    QString addAccount(const QString& name, ledra::AccountType type, const QString& lastFour) {
        return m_fixture.vault()
            .accounts()
            .createAccount(name, type, QStringLiteral("USD"), std::nullopt, lastFour, 0_dollars,
                           ledra::LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt)
            .id;
    }

    // An OFX file whose ACCTID ends in digits no account of the vault has.
    static QByteArray ofxOfAnAccountNotInTheVault() {
        // Works on a copy of the shared fixture text. The needle must occur in it, since replace()
        // leaves the text as it is otherwise, and the file would still name the card ending in
        // 1234.
        return QByteArray(quillfen::importtest::kOfx).replace("<ACCTID>1234", "<ACCTID>XXXX9999");
    }

    // The preselected account stands for the register the sheet was opened from. The wait is an
    // EXPECT because the ASSERT macros can be used just in functions returning void; after a
    // timeout the test goes on with the model as it is.
    std::unique_ptr<ImportStatementViewModel> open(const QString& name, const QByteArray& bytes,
                                                   std::optional<QString> preselected = std::nullopt) {
        auto vm = std::make_unique<ImportStatementViewModel>(m_fixture.state(), m_fixture.vault(),
                                                             std::move(preselected));
        vm->appear();
        vm->openFiles({m_files.write(name, bytes)});
        EXPECT_TRUE(waitUntilIdle(*vm));
        return vm;
    }

    // Stages what the model shows, then the pending items of the account, oldest line first.
    void stage(ImportStatementViewModel& vm) {
        // A failed ASSERT leaves this helper but not the test that called it, so the checks on the
        // queue still run and fail as well.
        ASSERT_TRUE(vm.canImport());
        bool staged = false;
        QObject listener; // the model outlives this call
        // Connected before stageImport() starts, so an early signal is not missed. The listener is
        // the connection's context: when it goes out of scope the lambda is disconnected, and a
        // later stage of the same model cannot write to this call's flag.
        QObject::connect(&vm, &ImportStatementViewModel::staged, &listener, [&] { staged = true; });
        vm.stageImport();
        // On a timeout the model's own error message is printed, which usually says more than the
        // missing signal.
        ASSERT_TRUE(QTest::qWaitFor([&] { return staged; }, 10000)) << vm.errorMessage().value_or(QString()).toStdString();
    }
    // Inserting at the front turns the fetched order around: items fetched as c, b, a come back as
    // a, b, c. The tests compare by position and rely on this. Items staged earlier in the same
    // test are still pending and are returned too.
    std::vector<ledra::ImportQueueItem> queue(const QString& accountId) {
        std::vector<ledra::ImportQueueItem> items;
        for (const ledra::ImportReviewItem& review : m_fixture.vault().imports().fetchPendingReviewItems(accountId))
            items.insert(items.begin(), review.item);
        return items;
    }
    // This helper and the two after it take one field out of the items, so that comparing a whole
    // vector checks the values, their number and their order at once.
    static std::vector<QString> payees(const std::vector<ledra::ImportQueueItem>& items) {
        std::vector<QString> out;
        for (const auto& item : items)
            out.push_back(item.rawPayee);
        return out;
    }
    static std::vector<ledra::LocalDate> dates(const std::vector<ledra::ImportQueueItem>& items) {
        std::vector<ledra::LocalDate> out;
        for (const auto& item : items)
            out.push_back(item.date);
        return out;
    }
    static std::vector<ledra::MoneyAmount> amounts(const std::vector<ledra::ImportQueueItem>& items) {
        std::vector<ledra::MoneyAmount> out;
        for (const auto& item : items)
            out.push_back(item.amount);
        return out;
    }

    quillfen::testing::AppStateFixture m_fixture;
    StatementFiles m_files;
    QString m_checking;
    QString m_savings;
    QString m_card;
};

TEST_F(ImportStatementBankFilesTest, EveryAccountOfATwoAccountOFXReachesItsOwnQueue) {
    auto vm = open(QStringLiteral("download.ofx"), fixtures::kTwoAccountOfx);
    const auto& accounts = vm->fileAccounts();
    ASSERT_EQ(accounts.size(), 2U);
    // The label carries the full account number from the file, while the match with a vault
    // account rests on its last four digits.
    EXPECT_EQ(accounts[0].label, QStringLiteral("Account 000111222333 \u00b7 2 transactions"));
    EXPECT_EQ(accounts[0].targetAccountId, m_checking) << "the vault account ending in 2333";
    EXPECT_EQ(accounts[1].targetAccountId, m_savings);
    ASSERT_TRUE(vm->parsedStatement());
    // The parsed statement holds the lines of both accounts together, two for checking and one for
    // savings. They are split by target when they are staged.
    EXPECT_EQ(vm->parsedStatement()->transactions.size(), 3U);

    stage(*vm);
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Staged 3 items"));
    EXPECT_EQ(payees(queue(m_checking)), (std::vector{QStringLiteral("Grocer"), QStringLiteral("Streaming")}));
    EXPECT_EQ(payees(queue(m_savings)), std::vector{QStringLiteral("Interest")});

    // An account left out is not staged; the others still are.
    auto again = open(QStringLiteral("download2.ofx"),
                      QByteArray(fixtures::kTwoAccountOfx).replace("S1", "S2").replace("C1", "C3").replace("C2", "C4"));
    // The replaced ids S1, C1 and C2 give the second file transaction ids of its own, so that its
    // lines do not repeat those already staged. With no target for the savings account, checking
    // grows from 2 to 4 lines and savings stays at 1.
    again->setFileAccountTarget(QStringLiteral("000444555666"), std::nullopt);
    stage(*again);
    EXPECT_EQ(queue(m_checking).size(), 4U);
    EXPECT_EQ(queue(m_savings).size(), 1U);
}

TEST_F(ImportStatementBankFilesTest, TheAccountAFileNamesIsPreselected) {
    struct Case {
        const char* name;
        const char* fileName;
        QByteArray bytes;
        // The account of the register the sheet was opened from, or none when it was opened
        // without one.
        std::optional<QString> preselected;
        std::optional<QString> expected;
        std::optional<QString> notice;
    };
    const QByteArray otherOfx = ofxOfAnAccountNotInTheVault();
    // The cases fix an order of precedence. An account number inside the file wins over the
    // register's account, and it is mentioned even when no vault account matches it. Digits in a
    // file name count if an account ends in them and are passed over in silence otherwise, after
    // which the register's account, if there is one, is used.
    const Case cases[] = {
        {"OFX ACCTID", "bank.ofx", quillfen::importtest::kOfx, std::nullopt, m_card,
         QStringLiteral("This file names the account ending in 1234: Card is selected.")},
        {"the file's account wins over the register's", "bank.ofx", quillfen::importtest::kOfx, m_checking, m_card,
         QStringLiteral("This file names the account ending in 1234: Card is selected.")},
        {"OFX account the vault does not have", "bank.ofx", otherOfx, std::nullopt, std::nullopt,
         QStringLiteral("No account in this vault ends in 9999; choose the target account.")},
        {"the register's account stays, with a word", "bank.ofx", otherOfx, m_checking, m_checking,
         QStringLiteral("No account in this vault ends in 9999; the lines go into Everyday Checking.")},
        {"digits in a CSV file name", "Chase1234_Activity_20240115.CSV", quillfen::importtest::kCsv, std::nullopt,
         m_card, QStringLiteral("This file names the account ending in 1234: Card is selected.")},
        {"digits in a QIF file name", "export-5666.qif", quillfen::importtest::kQif, std::nullopt, m_savings,
         QStringLiteral("This file names the account ending in 5666: Savings is selected.")},
        {"no digits, no account", "statement.csv", quillfen::importtest::kCsv, std::nullopt, std::nullopt,
         QStringLiteral("Choose the target account.")},
        {"no digits, the register's account", "statement.csv", quillfen::importtest::kCsv, m_savings, m_savings,
         QStringLiteral("The lines go into Savings.")},
        // A name's digits that no account ends in are a date, a counter, anything: no word of them.
        {"a file name's digits no account has", "umsaetze-dezember-1252.csv", quillfen::importtest::kCsv,
         std::nullopt, std::nullopt, QStringLiteral("Choose the target account.")},
        {"a file name's digits no account has, the register's account", "umsaetze-dezember-1252.csv",
         quillfen::importtest::kCsv, m_savings, m_savings, QStringLiteral("The lines go into Savings.")},
        {"a QIF file name's digits no account has", "export-2024.qif", quillfen::importtest::kQif, std::nullopt,
         std::nullopt, QStringLiteral("Choose the target account.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto vm = open(QString::fromLatin1(c.fileName), c.bytes, c.preselected);
        EXPECT_EQ(vm->selectedAccountId(), c.expected);
        EXPECT_EQ(vm->accountNotice(), c.notice);
        // With a readable file, having an account selected is what decides whether the import can
        // start.
        EXPECT_EQ(vm->canImport(), c.expected.has_value());
    }
}

// Once the user picks the account, the line under the picker is about that account, whatever the
// file said when it was read.
TEST_F(ImportStatementBankFilesTest, TheAccountLineSpeaksOfTheAccountChosen) {
    const QByteArray otherOfx = ofxOfAnAccountNotInTheVault();
    // One choice by the user: the notice right after the file was read, the account picked, and
    // the notice that has to follow.
    struct Case {
        const char* fileName;
        QByteArray bytes;
        QString before;
        QString chosen;
        QString after;
    };
    const Case cases[] = {
        {"umsaetze-dezember-1252.csv", quillfen::importtest::kCsv, QStringLiteral("Choose the target account."),
         m_savings, QStringLiteral("The lines go into Savings.")},
        {"bank.ofx", otherOfx, QStringLiteral("No account in this vault ends in 9999; choose the target account."),
         m_checking, QStringLiteral("No account in this vault ends in 9999; the lines go into Everyday Checking.")},
        {"Chase1234_Activity_20240115.CSV", quillfen::importtest::kCsv,
         QStringLiteral("This file names the account ending in 1234: Card is selected."), m_savings,
         QStringLiteral("This file names the account ending in 1234 (Card); the lines go into Savings.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        auto vm = open(QString::fromLatin1(c.fileName), c.bytes);
        EXPECT_EQ(vm->accountNotice(), c.before);
        // The spy is created after the file was read, so that the selection made by detection is
        // not counted, just the user's own.
        QSignalSpy told(vm.get(), &ImportStatementViewModel::selectedAccountIdChanged);
        vm->setSelectedAccountId(c.chosen);
        EXPECT_EQ(told.count(), 1);
        EXPECT_EQ(vm->accountNotice(), c.after);
        // Leaving a card account reads the file again for the bank's sign.
        ASSERT_TRUE(waitUntilIdle(*vm));
        // Checked a second time because the file may have been read again in between, and that
        // reading must not bring back the wording of the first detection.
        EXPECT_EQ(vm->accountNotice(), c.after);
        EXPECT_TRUE(vm->canImport());
    }
    // Going back to the account the file names says so again.
    auto vm = open(QStringLiteral("Chase1234_Activity_20240115.CSV"), quillfen::importtest::kCsv);
    // Two changes follow each other without a wait. The notice has to go with the selection at
    // once, not with the end of a reading.
    vm->setSelectedAccountId(m_savings);
    vm->setSelectedAccountId(m_card);
    EXPECT_EQ(vm->accountNotice(), QStringLiteral("This file names the account ending in 1234: Card is selected."));
}

TEST_F(ImportStatementBankFilesTest, ADayFirstQIFIsReadDayFirstAndTheOrderCanBeSwitched) {
    using Order = ledra::QIFParser::DateOrder;
    auto vm = open(QStringLiteral("export.qif"), fixtures::kDayFirstQif, m_checking);
    // Detection settles on day first because the file has a date that works in no other order: its
    // last line is of 28 February, and there is no month 28.
    EXPECT_EQ(vm->qifDateOrder(), Order::dayFirst);
    ASSERT_TRUE(vm->parsedStatement());
    EXPECT_EQ(vm->parsedStatement()->transactions.size(), 3U);

    vm->setQIFDateOrder(Order::monthFirst);
    ASSERT_TRUE(waitUntilIdle(*vm));
    EXPECT_EQ(vm->qifDateOrder(), Order::monthFirst);
    // Month first, two of the three dates have no valid month and are dropped. The line left is
    // the one of 3 February, now taken for 2 March, so a wrong order can also give a plausible
    // date.
    EXPECT_EQ(vm->parsedStatement()->transactions.size(), 1U);
    EXPECT_EQ(vm->parsedStatement()->transactions[0].date, ledra::LocalDate(2024, 3, 2));
    EXPECT_EQ(vm->selectedAccountId(), m_checking) << "reading again keeps the target";

    // Switched back before staging, so the queue shows that all three lines return and that
    // nothing of the month-first reading stays behind.
    vm->setQIFDateOrder(Order::dayFirst);
    ASSERT_TRUE(waitUntilIdle(*vm));
    stage(*vm);
    const auto items = queue(m_checking);
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].date, ledra::LocalDate(2024, 2, 3));
    EXPECT_EQ(items[2].date, ledra::LocalDate(2024, 2, 28));
}

TEST_F(ImportStatementBankFilesTest, ASemicolonDecimalCommaCSVIsReadAtItsTrueAmounts) {
    auto vm = open(QStringLiteral("umsaetze.csv"), fixtures::kSemicolonDecimalCommaCsv, m_checking);
    EXPECT_EQ(vm->csvTemplate().delimiter, QStringLiteral(";"));
    EXPECT_EQ(vm->columnHeaders().size(), 3U);
    // The template names the date format by its order of day and month, and this is the value
    // behind the sheet's European choice.
    EXPECT_EQ(vm->csvTemplate().dateFormat, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(vm->csvNotes(), QStringLiteral("Amounts are read with a decimal comma (1.234,56)."));

    // Another delimiter splits the file again; the detected one brings the columns back.
    vm->setDelimiter(QStringLiteral(","));
    ASSERT_TRUE(waitUntilIdle(*vm));
    EXPECT_EQ(vm->csvTemplate().delimiter, QStringLiteral(","));
    // The header has no comma in it, so splitting at commas leaves the whole line as one column.
    EXPECT_EQ(vm->columnHeaders().size(), 1U);
    vm->setDelimiter(QStringLiteral(";"));
    ASSERT_TRUE(waitUntilIdle(*vm));
    EXPECT_EQ(vm->columnHeaders().size(), 3U);

    stage(*vm);
    // The comparison is in cents because a misread decimal mark changes the size of an amount and
    // not just its look: a figure written 1.234,56 has to arrive as 123456 cents.
    EXPECT_EQ(amounts(queue(m_checking)),
              (std::vector{ledra::MoneyAmount::cents(-450), ledra::MoneyAmount::cents(-123456), 2500_dollars}));
}

TEST_F(ImportStatementBankFilesTest, AnEUCKRFileIsDecodedAndItsEncodingCanBeChanged) {
    auto vm = open(QStringLiteral("kb.csv"), fixtures::kEucKrCsv, m_checking);
    // The encoding is found from the bytes alone, as nothing was chosen before the file was
    // opened.
    EXPECT_EQ(vm->encoding(), QStringLiteral("EUC-KR"));
    EXPECT_TRUE(vm->encodingChoices().contains(QStringLiteral("EUC-KR")));
    ASSERT_TRUE(vm->parsedStatement());
    EXPECT_EQ(vm->parsedStatement()->transactions.at(0).payee, QString::fromUtf8("스타벅스 강남점"));

    // EUC-KR keeps the ASCII bytes for digits and delimiters, so the file still splits into the
    // same lines when it is read as windows-1252. Only the Korean text comes out wrong, which is
    // why a first transaction exists to compare.
    vm->setEncoding(QStringLiteral("windows-1252"));
    ASSERT_TRUE(waitUntilIdle(*vm));
    EXPECT_EQ(vm->encoding(), QStringLiteral("windows-1252"));
    EXPECT_NE(vm->parsedStatement()->transactions.at(0).payee, QString::fromUtf8("스타벅스 강남점"));
    // Going back must restore the payees in full, so the garbled reading may not become the source
    // of the next one.
    vm->setEncoding(QStringLiteral("EUC-KR"));
    ASSERT_TRUE(waitUntilIdle(*vm));

    stage(*vm);
    EXPECT_EQ(payees(queue(m_checking)),
              (std::vector{QString::fromUtf8("스타벅스 강남점"), QString::fromUtf8("이마트 성수점"),
                           QString::fromUtf8("월급 입금")}));
}

TEST_F(ImportStatementBankFilesTest, IndicatorAndHeaderlessCSVsArriveWithTheirSigns) {
    auto indicated = open(QStringLiteral("activity.csv"), fixtures::kDebitCreditIndicatorCsv, m_checking);
    // Its dates (the 5th to the 7th) could also be day-first: the sheet says so.
    EXPECT_EQ(indicated->csvNotes(),
              QStringLiteral("Amounts take their sign from column 4 (debit or credit).\nEvery date of this file reads "
                             "both as Auto (MM/DD or YYYY-MM-DD) and as DD/MM/YYYY (European); check that the Date "
                             "Format is the bank's."));
    // The signs come from the indicator column: the second line is a credit and stays positive,
    // the other two are debits and turn negative.
    stage(*indicated);
    EXPECT_EQ(amounts(queue(m_checking)),
              (std::vector{ledra::MoneyAmount::cents(-450), 10_dollars, -(25_dollars)}));

    // The payees of this file contain words such as Date, Amount and Name that also occur in
    // headers. Taking the first line for a header would lose a transaction, so both payees are
    // expected in the queue.
    auto headerless = open(QStringLiteral("export.csv"), fixtures::kHeaderlessCsv, m_savings);
    EXPECT_FALSE(headerless->csvTemplate().hasHeaderRow);
    stage(*headerless);
    EXPECT_EQ(payees(queue(m_savings)),
              (std::vector{QStringLiteral("Date Night Restaurant"), QStringLiteral("Amount Due Payment Name")}));
}

TEST_F(ImportStatementBankFilesTest, BankFilesFromOutsideTheUSReachTheQueueWithoutRemapping) {
    struct Case {
        const char* name;
        QByteArray file;
        std::vector<QString> payees;
        std::vector<ledra::MoneyAmount> amounts;
        // No value means that the sheet must show no warning at all, since the comparison below is
        // made for each case.
        std::optional<QString> warnings;
        // Written out for the layouts that went wrong before; none checks nothing.
        std::vector<ledra::LocalDate> dates{};
        // Checked where it is given; a case without it says nothing about the balance.
        std::optional<QString> balance{};
    };
    using ledra::LocalDate;
    using ledra::MoneyAmount;
    // Counted up before each use, so the first account ends in 7001. Different digits keep the new
    // accounts apart from each other and from the three of the fixture.
    int lastFour = 7000;
    // The files are opened with their account preselected and nothing else set, so delimiter,
    // encoding, columns, decimal mark and signs must all come from detection. In the case with
    // short years, -2,50 has to become -250 cents and 1.800,00 has to become 1800 dollars; reading
    // the point as a decimal mark would give 1.80.
    for (const Case& c : std::vector<Case>{
             {"umsaetze.csv",
              fixtures::kGermanBankCsv,
              {QStringLiteral("Stadtwerke M\u00fcnchen"), QStringLiteral("Arbeitgeber GmbH"),
               QStringLiteral("B\u00e4ckerei M\u00fcller")},
              {ledra::MoneyAmount::cents(-8540), 2500_dollars, ledra::MoneyAmount::cents(-450)},
              std::nullopt},
             {"releve.csv",
              fixtures::kFrenchBankCsv,
              {QStringLiteral("Migros Gen\u00e8ve"), QStringLiteral("Salaire janvier"), QStringLiteral("Loyer")},
              {ledra::MoneyAmount::cents(-125040), 6200_dollars, -(2100_dollars)},
              std::nullopt},
             {"export.csv",
              fixtures::kHeaderlessIndicatorCsv,
              {QStringLiteral("AMZN Mktp US*2K4"), QStringLiteral("ACME CORP PAYROLL"), QStringLiteral("SQ *BLUE BOTTLE"),
               QStringLiteral("AMZN Mktp US*7J1")},
              {ledra::MoneyAmount::cents(-2499), 2500_dollars, ledra::MoneyAmount::cents(-450), -(12_dollars)},
              std::nullopt},
             {"short-years.csv",
              "Datum;Text;Betrag\n20.02.19;Kiosk;-2,50\n28.02.19;Gehalt;1.800,00\n",
              {QStringLiteral("Kiosk"), QStringLiteral("Gehalt")},
              {ledra::MoneyAmount::cents(-250), 1800_dollars},
              std::nullopt},
             {"activity.csv",
              fixtures::kPendingAndRepeatedHeaderCsv,
              {QStringLiteral("Grocery Store"), QStringLiteral("Pharmacy")},
              {ledra::MoneyAmount::cents(-8213), -(12_dollars)},
              QStringLiteral("Skipped 2 rows not booked yet (\"Pending\" in place of a date).\n"
                             "Skipped 1 row repeating the header.")},
             {"umsaetze-genossenschaftsbank.csv",
              fixtures::kCooperativeBankCsv,
              {QStringLiteral("Stadtwerke Musterstadt"), QStringLiteral("Arbeitgeber GmbH"),
               QStringLiteral("B\u00e4ckerei M\u00fcller")},
              {MoneyAmount::cents(-8540), 2500_dollars, MoneyAmount::cents(-460)},
              QStringLiteral("Skipped 2 rows giving the opening or closing balance."),
              {LocalDate(2024, 3, 4), LocalDate(2024, 3, 15), LocalDate(2024, 3, 20)},
              QStringLiteral("$3,410.00")},
             {"sparkasse.csv",
              fixtures::kSavingsBankCsv,
              {QStringLiteral("Aral Station"), QStringLiteral("Arbeitgeber AG"), QStringLiteral("Hausverwaltung M\u00fcller")},
              {MoneyAmount::cents(-6120), 2400_dollars, -(850_dollars)},
              QStringLiteral("Skipped 1 row not booked yet (\"Umsatz vorgemerkt\")."),
              {LocalDate(2024, 3, 13), LocalDate(2024, 3, 25), LocalDate(2024, 3, 27)}},
             {"joined.csv",
              fixtures::kJoinedIndicatorCsv,
              {QStringLiteral("Coffee Shop"), QStringLiteral("Refund"), QStringLiteral("Hardware Store"),
               QStringLiteral("Paycheck")},
              {MoneyAmount::cents(-450), 10_dollars, -(25_dollars), 1200_dollars},
              QStringLiteral("Skipped 1 row repeating the header."),
              {LocalDate(2024, 1, 5), LocalDate(2024, 1, 6), LocalDate(2024, 1, 7), LocalDate(2024, 1, 8)}},
             {"gb18030.csv",
              fixtures::kGb18030Csv,
              {QStringLiteral("\u661f\u5df4\u514b"), QStringLiteral("\u5de5\u8d44"),
               QStringLiteral("\u5730\u94c1")},
              {-(32_dollars), 8000_dollars, -(100_dollars)},
              std::nullopt,
              {LocalDate(2024, 3, 1), LocalDate(2024, 3, 2), LocalDate(2024, 3, 5)}},
         }) {
        SCOPED_TRACE(c.name);
        // An account of its own for each file keeps the queue read below free of the lines of
        // earlier cases.
        const QString account = addAccount(QString::fromLatin1(c.name), ledra::AccountType::checking,
                                           QString::number(++lastFour));
        auto vm = open(QString::fromLatin1(c.name), c.file, account);
        EXPECT_EQ(vm->warningsText(), c.warnings);
        // The text is in dollars even for a file from a euro country, because the account it goes
        // into is in USD.
        if (c.balance) {
            EXPECT_EQ(vm->statementBalanceText(), c.balance);
        }
        stage(*vm);
        const auto items = queue(account);
        EXPECT_EQ(payees(items), c.payees);
        EXPECT_EQ(amounts(items), c.amounts);
        if (!c.dates.empty()) {
            EXPECT_EQ(dates(items), c.dates);
        }
    }
}

// Layouts of more countries, each line written out as it reaches the review queue: its date,
// amount, payee and memo, with the warnings the sheet shows.
TEST_F(ImportStatementBankFilesTest, LayoutsOfMoreCountriesReachTheQueueLineByLine) {
    struct Line {
        ledra::LocalDate date;
        ledra::MoneyAmount amount;
        QString payee;
        // Left out where the memo is not looked at. The payee, date and amount are compared for
        // each line.
        std::optional<QString> memo{};
    };
    struct Case {
        const char* name;
        QByteArray file;
        std::vector<Line> lines;
        std::optional<QString> warnings;
        // Unlike in the test before, no value here means that the sheet must show no balance.
        std::optional<QString> balance{};
        // Left out where the encoding is not checked by name. The payees still show whether the
        // text was decoded correctly.
        std::optional<QString> encoding{};
    };
    using ledra::LocalDate;
    using ledra::MoneyAmount;
    const auto cents = [](std::int64_t c) { return MoneyAmount::cents(c); };
    // A range of its own, again raised before use, so the first account ends in 8001.
    int lastFour = 8000;
    // Amounts are in cents, so -1299000 is 12,990.00 going out. In the mobile bank's file the cash
    // withdrawal of 202.00 is 200.00 with a fee of 2.00 added. Thai years run 543 ahead, so 2567
    // is 2024. Two cases share a file name and stay separate through their accounts. The payment
    // service's file loses its two euro lines because the account is in USD.
    for (const Case& c : std::vector<Case>{
             // Read as Windows-1252: "SZÕLÕSKERT KFT". ISO-8859-2 and Windows-1250 agree on every
             // Hungarian letter; the menu's first of them is named.
             {"forgalom.csv",
              fixtures::kHungarianLatin2Csv,
              {{LocalDate(2024, 3, 4), cents(-1299000), QStringLiteral("SZ\u0150L\u0150SKERT KFT")},
               {LocalDate(2024, 3, 5), cents(-450000), QStringLiteral("K\u0151b\u00e1nyai H\u00fasbolt")},
               {LocalDate(2024, 3, 8), cents(45000000), QStringLiteral("Munkab\u00e9r m\u00e1rcius")},
               {LocalDate(2024, 3, 11), cents(-235000), QStringLiteral("Gy\u0151ri \u00c9dess\u00e9g Bolt")}},
              std::nullopt,
              std::nullopt,
              QStringLiteral("windows-1250")},
             // Read as Windows-1250: "ALIŢVERÝŢ MÝGROS KADIKÖY".
             {"hesap-hareketleri.csv",
              fixtures::kTurkishWindows1254Csv,
              {{LocalDate(2024, 3, 5), cents(-24550), QStringLiteral("ALI\u015eVER\u0130\u015e M\u0130GROS KADIK\u00d6Y")},
               {LocalDate(2024, 3, 6), cents(1850000), QStringLiteral("Maa\u015f \u00d6demesi")},
               {LocalDate(2024, 3, 7), cents(-32990), QStringLiteral("T\u00fcrk Telekom Fatura\u0131")},
               {LocalDate(2024, 3, 9), cents(-8725), QStringLiteral("\u015eok Market \u00dcsk\u00fcdar")}},
              std::nullopt,
              std::nullopt,
              QStringLiteral("windows-1254")},
             {"extrato.csv",
              fixtures::kBrazilianBankCsv,
              {{LocalDate(2024, 4, 1), cents(-15000), QStringLiteral("PIX ENVIADO Maria Souza")},
               {LocalDate(2024, 4, 2), cents(-2345), QStringLiteral("COMPRA CARTAO Padaria P\u00e3o Quente")},
               {LocalDate(2024, 4, 5), cents(275000), QStringLiteral("TED RECEBIDA Empresa XYZ Ltda")},
               {LocalDate(2024, 4, 8), cents(-18070), QStringLiteral("PAGTO BOLETO Energia")}},
              QStringLiteral("Skipped 2 rows giving the opening or closing balance."),
              QStringLiteral("$4,238.02")},
             {"account-statement.csv",
              fixtures::kMobileBankCsv,
              {{LocalDate(2024, 3, 1), cents(50000), QStringLiteral("Top-Up by *4417")},
               {LocalDate(2024, 3, 2), cents(-2340), QStringLiteral("Lidl")},
               {LocalDate(2024, 3, 4), cents(-20200), QStringLiteral("Cash at Sparkasse")},
               {LocalDate(2024, 3, 6), cents(-1230), QStringLiteral("Uber")}},
              QStringLiteral("Skipped 1 row not booked (\"REVERTED\").")},
             {"payments.csv",
              fixtures::kPaymentServiceCsv,
              {{LocalDate(2024, 3, 1), cents(-1250), QStringLiteral("Coffee Co")},
               {LocalDate(2024, 3, 2), cents(-2196), QStringLiteral("General Currency Conversion")},
               {LocalDate(2024, 3, 5), cents(4825), QStringLiteral("Jane Doe")}},
              QStringLiteral("2 lines in EUR are not in this account's currency (USD) and are not imported.")},
             {"historia.csv",
              fixtures::kPolishBankCsv,
              {{LocalDate(2024, 4, 2), cents(-4599), QStringLiteral("\u017babka Polska"),
                QStringLiteral("Zakup kart\u0105 4417 Warszawa")},
               {LocalDate(2024, 4, 5), cents(-210000),
                QStringLiteral("Sp\u00f3\u0142dzielnia Mieszkaniowa \u0141\u0105ka"),
                QStringLiteral("Czynsz za kwiecie\u0144, lokal 17")},
               {LocalDate(2024, 4, 10), cents(-20000), QStringLiteral("Bankomat Euronet"),
                QStringLiteral("Wyp\u0142ata got\u00f3wki")},
               {LocalDate(2024, 4, 15), cents(650000), QStringLiteral("Firma Sp. z o.o."),
                QStringLiteral("Wynagrodzenie za marzec")}},
              std::nullopt,
              std::nullopt,
              QStringLiteral("windows-1250")},
             {"extrait.csv",
              fixtures::kBelgianBankCsv,
              {{LocalDate(2024, 5, 13), cents(-2340), QStringLiteral("Delhaize Ixelles"),
                QStringLiteral("Paiement Bancontact 13/05 12h41 carte 6703 04XX XXXX X123 Delhaize Ixelles")},
               {LocalDate(2024, 5, 16), cents(-85000), QStringLiteral("Immo Louise SPRL"),
                QStringLiteral("Virement europ\u00e9en vers Immo Louise SPRL loyer mai")},
               {LocalDate(2024, 5, 24), cents(275000), QStringLiteral("Employeur SA"),
                QStringLiteral("Salaire avril Employeur SA")}},
              QStringLiteral("Skipped 1 row not booked (\"Refus\u00e9\").")},
             {"konto.csv",
              fixtures::kDanishBankCsv,
              {{LocalDate(2024, 1, 2), cents(-24550), QStringLiteral("Netto N\u00f8rrebro")},
               {LocalDate(2024, 1, 5), cents(2850000), QStringLiteral("L\u00f8n januar")},
               {LocalDate(2024, 1, 9), cents(-102075), QStringLiteral("F\u00f8tex Vesterbro")}},
              std::nullopt},
             // The currency after each amount and balance.
             {"hesap-hareketleri.csv",
              fixtures::kTurkishBankCsv,
              {{LocalDate(2024, 4, 2), cents(-124590), QStringLiteral("M\u0130GROS KADIK\u00d6Y")},
               {LocalDate(2024, 4, 5), cents(-1850000), QStringLiteral("K\u0130RA N\u0130SAN")},
               {LocalDate(2024, 4, 10), cents(4200000), QStringLiteral("MAA\u015e \u00d6DEMES\u0130")},
               {LocalDate(2024, 4, 12), cents(-38999), QStringLiteral("TURKCELL FATURA")}},
              std::nullopt},
             // Dr and Cr after the figures, below five lines of account facts.
             {"transactions.csv",
              fixtures::kSouthAfricanBankCsv,
              {{LocalDate(2024, 3, 1), cents(-114500), QStringLiteral("WOOLWORTHS SANDTON")},
               {LocalDate(2024, 3, 5), cents(2485000), QStringLiteral("SALARY ACME (PTY) LTD")},
               {LocalDate(2024, 3, 8), cents(-231045), QStringLiteral("CITY OF JOBURG RATES")},
               {LocalDate(2024, 3, 15), cents(-87520), QStringLiteral("ENGEN GARAGE")},
               {LocalDate(2024, 3, 20), cents(-2957622), QStringLiteral("BOND PAYMENT")}},
              std::nullopt},
             // Money in before money out beside the time of day, a short summary as the memo.
             {"mingxi.csv",
              fixtures::kChineseBankCsv,
              {{LocalDate(2024, 3, 1), cents(-3550), QStringLiteral("\u661f\u5df4\u514b\u5496\u5561"),
                QStringLiteral("\u6d88\u8d39")},
               {LocalDate(2024, 3, 3), cents(-26800), QStringLiteral("\u6c38\u8f89\u8d85\u5e02"),
                QStringLiteral("\u6d88\u8d39")},
               {LocalDate(2024, 3, 5), cents(1500000),
                QStringLiteral("\u4e0a\u6d77\u660e\u8fdc\u79d1\u6280\u6709\u9650\u516c\u53f8"),
                QStringLiteral("\u4ee3\u53d1\u5de5\u8d44")},
               {LocalDate(2024, 3, 8), cents(-450000), QStringLiteral("\u5f20\u4f1f"), QStringLiteral("\u8f6c\u8d26")},
               {LocalDate(2024, 3, 12), cents(-12680), QStringLiteral("\u4e2d\u56fd\u79fb\u52a8"),
                QStringLiteral("\u7f34\u8d39")},
               {LocalDate(2024, 3, 15), cents(20000), QStringLiteral("\u674e\u5a1c"), QStringLiteral("\u8f6c\u8d26")},
               {LocalDate(2024, 3, 20), cents(-8990), QStringLiteral("\u4eac\u4e1c\u5546\u57ce"),
                QStringLiteral("\u6d88\u8d39")}},
              std::nullopt,
              std::nullopt,
              QStringLiteral("GB18030")},
             // Thai letters in Windows-874, dated in the Buddhist era.
             {"statement.csv",
              fixtures::kThaiWindows874Csv,
              {{LocalDate(2024, 6, 3), cents(-6500),
                QStringLiteral("\u0e23\u0e49\u0e32\u0e19\u0e01\u0e32\u0e41\u0e1f\u0e2d\u0e40\u0e21\u0e0b\u0e2d\u0e19")},
               {LocalDate(2024, 6, 15), cents(2500000), QStringLiteral("\u0e40\u0e07\u0e34\u0e19\u0e40\u0e14\u0e37\u0e2d\u0e19")},
               {LocalDate(2024, 6, 27), cents(-125050),
                QStringLiteral("\u0e04\u0e48\u0e32\u0e44\u0e1f\u0e1f\u0e49\u0e32")}},
              std::nullopt,
              std::nullopt,
              QStringLiteral("windows-874")},
             // The account holder, named above the header, in one of two name columns on every line.
             {"umsaetze-april.csv",
              fixtures::kGermanTwoNameCsv,
              {{LocalDate(2024, 4, 2), cents(-9200), QStringLiteral("Stadtwerke K\u00f6ln")},
               {LocalDate(2024, 4, 5), cents(315000), QStringLiteral("Arbeitgeber GmbH")},
               {LocalDate(2024, 4, 9), cents(-5437), QStringLiteral("REWE Markt")},
               {LocalDate(2024, 4, 15), cents(40000), QStringLiteral("Max Mustermann")}},
              std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        const QString account =
            addAccount(QString::fromLatin1(c.name), ledra::AccountType::checking, QString::number(++lastFour));
        auto vm = open(QString::fromLatin1(c.name), c.file, account);
        // The whole text is compared, so an additional warning fails the case just as a missing
        // one does.
        EXPECT_EQ(vm->warningsText(), c.warnings);
        EXPECT_EQ(vm->statementBalanceText(), c.balance);
        if (c.encoding) {
            EXPECT_EQ(vm->encoding(), c.encoding);
        }
        stage(*vm);
        const auto items = queue(account);
        // The loop uses one index for both lists, so a difference in length has to stop the test
        // here before it reads past the end of the expected lines.
        ASSERT_EQ(items.size(), c.lines.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Adds the position of the line to a failure message, since the file name alone does
            // not say which line differs.
            SCOPED_TRACE(i);
            EXPECT_EQ(items[i].date, c.lines[i].date);
            EXPECT_EQ(items[i].amount, c.lines[i].amount);
            EXPECT_EQ(items[i].rawPayee, c.lines[i].payee);
            if (c.lines[i].memo) {
                EXPECT_EQ(items[i].memo, c.lines[i].memo);
            }
        }
    }
}

// The payment service's euros go to a euro account, its dollars to a dollar one; the fee menu takes a
// fee off or leaves it.
TEST_F(ImportStatementBankFilesTest, EachCurrencyOfAPaymentServiceGoesToItsOwnAccountAndTheFeeIsChosen) {
    using Field = ImportStatementViewModel::ColumnField;
    // Created directly because addAccount() fixes the currency to USD. This test needs an account
    // in EUR to see the other lines of the same file.
    const QString euros =
        m_fixture.vault()
            .accounts()
            .createAccount(QStringLiteral("Euro Wallet"), ledra::AccountType::checking, QStringLiteral("EUR"),
                           std::nullopt, QStringLiteral("9911"), 0_dollars, ledra::LocalDate(2024, 1, 1), std::nullopt,
                           std::nullopt, false, std::nullopt)
            .id;
    // Four now: the three accounts of the fixture and the euro wallet.
    ASSERT_TRUE(m_fixture.waitForAccounts(4));
    auto vm = open(QStringLiteral("payments.csv"), fixtures::kPaymentServiceCsv, m_checking);
    EXPECT_EQ(vm->column(Field::fee), std::nullopt) << "the net amount has the fee taken off";
    // For the USD account the three dollar lines are parsed and the euro lines are left out.
    ASSERT_EQ(vm->parsedStatement()->transactions.size(), 3U);
    // Changing to the euro account turns the choice around after a new reading: the two euro lines
    // come through and the three dollar lines are named in the warning.
    vm->setSelectedAccountId(euros);
    ASSERT_TRUE(waitUntilIdle(*vm));
    EXPECT_EQ(vm->warningsText(),
              QStringLiteral("3 lines in USD are not in this account's currency (EUR) and are not imported."));
    stage(*vm);
    // Both lines are of one day, so the queue's order between them is its own.
    std::vector<std::pair<QString, ledra::MoneyAmount>> lines;
    for (const auto& item : queue(euros))
        lines.emplace_back(item.rawPayee, item.amount);
    // Pairs sort by payee first, so the expected list has to be written in alphabetical order of
    // the payees.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::pair<QString, ledra::MoneyAmount>>{
                         {QStringLiteral("Berliner Buchladen GmbH"), -(20_dollars)},
                         {QStringLiteral("General Currency Conversion"), 20_dollars}}));

    auto mobile = open(QStringLiteral("statement.csv"), fixtures::kMobileBankCsv, m_savings);
    // Column numbers count from zero in the model and from one in the titles, so column 6 is shown
    // as Col 7.
    EXPECT_EQ(mobile->column(Field::fee), 6);
    EXPECT_EQ(mobile->columnHeaders().at(6).title, QStringLiteral("Col 7: Fee"));
    // The amount includes the fee: 200.00 for the withdrawal and 2.00 on top make 202.00 going
    // out. With the fee column set to none, the same line gives 200.00.
    EXPECT_EQ(mobile->parsedStatement()->transactions.at(2).amount, ledra::MoneyAmount::cents(-20200));
    // None is a choice like the others. The file is read again after it, and that reading must not
    // put the detected fee column back.
    mobile->setColumn(Field::fee, std::nullopt);
    ASSERT_TRUE(waitUntilIdle(*mobile));
    EXPECT_EQ(mobile->parsedStatement()->transactions.at(2).amount, -(200_dollars)) << "none is none";
    // The column is set again before saving, as the template takes the mapping as it stands at
    // that moment.
    mobile->setColumn(Field::fee, 6);
    ASSERT_TRUE(waitUntilIdle(*mobile));
    mobile->setTemplateNameToSave(QStringLiteral("Mobile bank"));
    mobile->saveCurrentTemplate();
    // Saving finishes in the background too, so the templates are fetched from the vault after the
    // wait.
    ASSERT_TRUE(waitUntilIdle(*mobile));
    const auto saved = m_fixture.vault().imports().fetchCSVTemplates();
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].feeColumn, 6);
}

TEST_F(ImportStatementBankFilesTest, EveryAccountOfATwoAccountQIFIsListedAndStagedInOneGo) {
    auto vm = open(QStringLiteral("export.qif"), fixtures::kTwoAccountQif);
    const auto& accounts = vm->fileAccounts();
    ASSERT_EQ(accounts.size(), 2U);
    // QIF accounts have a name and no number, so the label shows the name.
    EXPECT_EQ(accounts[0].label, QStringLiteral("Girokonto \u00b7 2 transactions"));
    EXPECT_EQ(accounts[1].label, QStringLiteral("Bargeld \u00b7 1 transaction"));
    ASSERT_TRUE(vm->parsedStatement());
    EXPECT_TRUE(vm->parsedStatement()->warnings.empty()) << "no account is left out";
    EXPECT_FALSE(vm->canImport()) << "no vault account has either name";

    // Targets are set by the name the file gives the account, where an OFX file uses the account
    // number. Importing is refused before this because neither name has led to a target.
    vm->setFileAccountTarget(QStringLiteral("Girokonto"), m_checking);
    vm->setFileAccountTarget(QStringLiteral("Bargeld"), m_savings);
    stage(*vm);
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Staged 3 items"));
    const auto checking = queue(m_checking);
    const auto cash = queue(m_savings);
    EXPECT_EQ(payees(checking), (std::vector{QStringLiteral("Stadtwerke"), QStringLiteral("Gehalt")}));
    EXPECT_EQ(amounts(checking), (std::vector{-(45_dollars), 2500_dollars}));
    // Fatal on a mismatch because the next line reads the first item, which an empty queue does
    // not have.
    ASSERT_EQ(payees(cash), std::vector{QStringLiteral("Markt")});
    EXPECT_EQ(cash[0].date, ledra::LocalDate(2024, 1, 20));
}

TEST_F(ImportStatementBankFilesTest, DayFirstReadsEveryAccountOfATwoAccountQIF) {
    using Order = ledra::QIFParser::DateOrder;
    // Every date reads either way, so the file alone says month first.
    auto vm = open(QStringLiteral("export.qif"), "!Account\nNGirokonto\nTBank\n^\n!Type:Bank\nD03.02.2024\nT-45.00\n"
                                                 "PStadtwerke\n^\n!Account\nNBargeld\nTCash\n^\n!Type:Cash\n"
                                                 "D04.02.2024\nT-12.50\nPMarkt\n^\n");
    // Both numbers are at most 12 in each date: 03.02.2024 can be 2 March or 3 February. Nothing
    // in the file decides it, so the default order is used.
    EXPECT_EQ(vm->qifDateOrder(), Order::monthFirst);
    ASSERT_EQ(vm->fileAccounts().size(), 2U);
    // The order holds for the whole file. One change has to reach the lines under both account
    // headers, not just those of the first.
    vm->setQIFDateOrder(Order::dayFirst);
    ASSERT_TRUE(waitUntilIdle(*vm));
    ASSERT_TRUE(vm->parsedStatement());
    ASSERT_EQ(vm->parsedStatement()->transactions.size(), 2U);
    // The lines of both accounts stand in one list in the order of the file, the bank account's
    // first and the cash account's second.
    EXPECT_EQ(vm->parsedStatement()->transactions[0].date, ledra::LocalDate(2024, 2, 3));
    EXPECT_EQ(vm->parsedStatement()->transactions[1].date, ledra::LocalDate(2024, 2, 4));

    vm->setFileAccountTarget(QStringLiteral("Girokonto"), m_checking);
    vm->setFileAccountTarget(QStringLiteral("Bargeld"), m_savings);
    stage(*vm);
    // The dates are checked once more in the queues, so the order chosen in the sheet must be the
    // one that is staged.
    EXPECT_EQ(dates(queue(m_checking)), std::vector{ledra::LocalDate(2024, 2, 3)});
    EXPECT_EQ(dates(queue(m_savings)), std::vector{ledra::LocalDate(2024, 2, 4)});
}

TEST_F(ImportStatementBankFilesTest, TheMappingSetsTheRowsBeforeTheHeaderAndTheSignColumn) {
    using Field = ImportStatementViewModel::ColumnField;
    auto vm = open(QStringLiteral("umsaetze.csv"), fixtures::kCooperativeBankCsv, m_checking);
    // The five rows above the header hold facts about the account, and detection has to find the
    // header below them.
    EXPECT_EQ(vm->skipRows(), 5);
    EXPECT_EQ(vm->columnHeaders().at(0).title, QStringLiteral("Col 1: Buchungstag"));
    // Index 12 here is column 13 in the note below, which counts from one as the titles do.
    EXPECT_EQ(vm->column(Field::sign), 12);
    EXPECT_EQ(vm->csvNotes(), QStringLiteral("Amounts are read with a decimal comma (1.234,56).\n"
                                             "Amounts take their sign from column 13 (S: debit, money out; H: "
                                             "credit, money in)."));
    EXPECT_EQ(vm->allAmountsPositiveNotice(), std::nullopt);

    // Without the sign column every amount is money in, and the sheet says so beside Invert amounts.
    vm->setColumn(Field::sign, 4);
    ASSERT_TRUE(waitUntilIdle(*vm));
    ASSERT_TRUE(vm->parsedStatement());
    // Column 4 has no debit or credit mark, so the amount keeps the sign it is written with. The
    // payment of 85.40 then looks like money in.
    EXPECT_EQ(vm->parsedStatement()->transactions.at(0).amount, ledra::MoneyAmount::cents(8540));
    EXPECT_TRUE(vm->allAmountsPositiveNotice().has_value());
    // Choosing none must hold when the file is read again, although detection would find the sign
    // column on its own.
    vm->setColumn(Field::sign, std::nullopt);
    ASSERT_TRUE(waitUntilIdle(*vm));
    EXPECT_EQ(vm->column(Field::sign), std::nullopt);
    EXPECT_EQ(vm->parsedStatement()->transactions.at(0).amount, ledra::MoneyAmount::cents(8540)) << "none is none";
    vm->setColumn(Field::sign, 12);
    ASSERT_TRUE(waitUntilIdle(*vm));
    // With the mark S read again the same 85.40 is money out.
    EXPECT_EQ(vm->parsedStatement()->transactions.at(0).amount, ledra::MoneyAmount::cents(-8540));

    // One row fewer skipped makes the balance line the header, and the real one a row of data.
    vm->setSkipRows(4);
    ASSERT_TRUE(waitUntilIdle(*vm));
    EXPECT_EQ(vm->columnHeaders().at(0).title, QStringLiteral("Col 1: Kontostand vom 31.03.2024:"));
    // Rows are counted from the top of the file, skipped ones included. With four skipped, row 5
    // serves as the header and the real header in row 6 is read as data, where the title
    // Buchungstag is no date.
    EXPECT_EQ(vm->parsedStatement()->warnings.back(), QStringLiteral("Row 6: could not parse date."));
    vm->setSkipRows(5);
    ASSERT_TRUE(waitUntilIdle(*vm));
    // The change is undone before saving; the template is expected to hold 5 skipped rows and sign
    // column 12.
    EXPECT_EQ(vm->parsedStatement()->transactions.size(), 3U);

    // A saved template keeps both.
    vm->setTemplateNameToSave(QStringLiteral("Volksbank"));
    vm->saveCurrentTemplate();
    ASSERT_TRUE(waitUntilIdle(*vm));
    const auto saved = m_fixture.vault().imports().fetchCSVTemplates();
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].skipRows, 5);
    EXPECT_EQ(saved[0].signColumn, 12);
}

TEST_F(ImportStatementBankFilesTest, ACardFileOfPositiveAmountsIsSaidToBeSoBesideInvert) {
    auto vm = open(QStringLiteral("card.csv"), fixtures::kUnsignedCardCsv, m_card);
    // With no negative amount in the file there is nothing to tell charges from payments by, so
    // the model leaves the signs alone and asks the user to decide.
    EXPECT_EQ(vm->allAmountsPositiveNotice(),
              QStringLiteral("Every amount in this file is money in. Card files often write charges without a sign: "
                             "if these are charges, choose Invert amounts."));
    vm->setNegateAmounts(true);
    ASSERT_TRUE(waitUntilIdle(*vm));
    // The notice goes away once the amounts are inverted, because they are money out by then.
    EXPECT_EQ(vm->allAmountsPositiveNotice(), std::nullopt);
    stage(*vm);
    // Charges have to reach a card account as negative amounts, just as spending does in a
    // checking account.
    EXPECT_EQ(amounts(queue(m_card)),
              (std::vector{ledra::MoneyAmount::cents(-5420), -(38_dollars), ledra::MoneyAmount::cents(-1299)}));
}

// A card issuer's export writes charges positive and the payment and a return negative: for a card
// account the sheet ticks Invert amounts itself and says so; the user may untick it.
TEST_F(ImportStatementBankFilesTest, ACardFileInTheIssuersSignIsInvertedForTheCardAndSaidSo) {
    using ledra::LocalDate;
    const auto cents = [](std::int64_t c) { return ledra::MoneyAmount::cents(c); };
    const QString notice = QStringLiteral("Charges in this file are written as money in, as card issuers write "
                                          "them, so Invert amounts is ticked.");
    auto vm = open(QStringLiteral("activity.csv"), fixtures::kCardIssuerCsv, m_card);
    EXPECT_TRUE(vm->csvTemplate().negateAmounts);
    EXPECT_EQ(vm->cardSignNotice(), notice);
    // The file mixes signs, so the hint about amounts that are all positive does not apply. Here
    // the model has decided by itself and says so in the other notice.
    EXPECT_EQ(vm->allAmountsPositiveNotice(), std::nullopt);
    EXPECT_EQ(vm->warningsText(), std::nullopt);
    stage(*vm);
    const auto items = queue(m_card);
    // The day each line was posted, not the day of the purchase beside it.
    EXPECT_EQ(dates(items), (std::vector{LocalDate(2024, 3, 3), LocalDate(2024, 3, 5), LocalDate(2024, 3, 8),
                                         LocalDate(2024, 3, 12), LocalDate(2024, 3, 15)}));
    // Each sign is the opposite of the one in the file: the charge of 54.20 becomes -5420 cents,
    // the payment of -500.00 becomes 50000 and the return of -23.99 becomes 2399.
    EXPECT_EQ(amounts(items), (std::vector{cents(-5420), cents(-3800), cents(50000), cents(2399), cents(-1549)}));
    EXPECT_EQ(payees(items), (std::vector{QStringLiteral("WHOLE FOODS MARKET #10234 AUSTIN TX"),
                                          QStringLiteral("SHELL OIL 57442 AUSTIN TX"),
                                          QStringLiteral("INTERNET PAYMENT - THANK YOU"),
                                          QStringLiteral("AMAZON MARKETPLACE RETURN"), QStringLiteral("NETFLIX.COM")}));

    // Unticked, the file's own signs stay, also when it is parsed again.
    auto unticked = open(QStringLiteral("activity.csv"), fixtures::kCardIssuerCsv, m_card);
    unticked->setNegateAmounts(false);
    ASSERT_TRUE(waitUntilIdle(*unticked));
    // Parsing again with nothing changed is the case in which detection could tick the box a
    // second time. The user's choice has to outlast it.
    unticked->reparseCSV();
    ASSERT_TRUE(waitUntilIdle(*unticked));
    EXPECT_FALSE(unticked->csvTemplate().negateAmounts);
    EXPECT_EQ(unticked->cardSignNotice(), std::nullopt);
    EXPECT_EQ(unticked->parsedStatement()->transactions.at(0).amount, cents(5420));

    // For a checking account the file is read as it stands; choosing the card ticks the box, going
    // back unticks it.
    auto checking = open(QStringLiteral("activity.csv"), fixtures::kCardIssuerCsv, m_checking);
    EXPECT_FALSE(checking->csvTemplate().negateAmounts);
    EXPECT_EQ(checking->cardSignNotice(), std::nullopt);
    EXPECT_EQ(checking->parsedStatement()->transactions.at(0).amount, cents(5420));
    // The tick depends on the account as well as on the file, so it is decided anew when the
    // account changes, and the amounts are parsed again to follow it.
    checking->setSelectedAccountId(m_card);
    ASSERT_TRUE(waitUntilIdle(*checking));
    EXPECT_TRUE(checking->csvTemplate().negateAmounts);
    EXPECT_EQ(checking->cardSignNotice(), notice);
    EXPECT_EQ(checking->parsedStatement()->transactions.at(0).amount, cents(-5420));
    // A tick the model set itself is taken back when the card is left. If it stayed, the checking
    // account would get a charge of 5420 cents with its sign turned.
    checking->setSelectedAccountId(m_checking);
    ASSERT_TRUE(waitUntilIdle(*checking));
    EXPECT_FALSE(checking->csvTemplate().negateAmounts);
    EXPECT_EQ(checking->parsedStatement()->transactions.at(0).amount, cents(5420));

    // A card file already in the bank's sign is left as it is.
    QByteArray bankSign = fixtures::kCardIssuerCsv;
    // Turns the sign of each of the five amounts in a copy of the fixture. The commas on both
    // sides make sure that a whole field is matched, and no replacement produces text that a later
    // one would match again.
    bankSign.replace(",54.20,", ",-54.20,").replace(",38.00,", ",-38.00,").replace(",-500.00,", ",500.00,");
    bankSign.replace(",-23.99,", ",23.99,").replace(",15.49,", ",-15.49,");
    auto already = open(QStringLiteral("activity-2.csv"), bankSign, m_card);
    // Charges are negative here already. Inverting them would store the spending as money in, so
    // the box has to stay unticked.
    EXPECT_FALSE(already->csvTemplate().negateAmounts);
    EXPECT_EQ(already->cardSignNotice(), std::nullopt);
}

// A card file with a running balance: the balance rising by the charges says the issuer's sign,
// whatever the lines' words.
TEST_F(ImportStatementBankFilesTest, ACardFilesRunningBalanceSettlesItsSign) {
    auto vm = open(QStringLiteral("card-activity.csv"),
                   "Date,Description,Amount,Balance\n2024-03-01,GROCER,54.20,154.20\n2024-03-02,FUEL,38.00,192.20\n"
                   "2024-03-05,ONLINE TRANSFER FROM CHK 0042,-100.00,92.20\n",
                   m_card);
    // The balance goes from 154.20 to 192.20 with the charge of 38.00 and falls to 92.20 with the
    // payment of -100.00. It grows when money is spent, so it is a debt, and positive amounts are
    // charges that need inverting.
    EXPECT_TRUE(vm->csvTemplate().negateAmounts);
    stage(*vm);
    EXPECT_EQ(amounts(queue(m_card)), (std::vector{ledra::MoneyAmount::cents(-5420), -(38_dollars), 100_dollars}));
}

TEST_F(ImportStatementBankFilesTest, AnInvestmentOnlyOFXIsRefusedWithItsReason) {
    auto vm = open(QStringLiteral("brokerage.ofx"), fixtures::kInvestmentOnlyOfx, m_checking);
    EXPECT_FALSE(vm->parsedStatement());
    // The message gives the number of transactions found, so the user learns that the file was
    // read and why nothing of it is offered.
    EXPECT_EQ(vm->errorMessage(), QStringLiteral("Import failed: This file holds only investment activity (3 "
                                                 "transactions), which is not imported into a bank or card account."));
    // An account was preselected, so it is the lack of a statement that blocks the import and not
    // the lack of a target.
    EXPECT_FALSE(vm->canImport());
}

} // namespace
