#include "ViewModels/Import/ImportStatementViewModel.h"

#include "AppTestSupport.h"
#include "BankStatementFixtures.h"
#include "ImportTestSupport.h"
#include "InventedHeaderWords.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using quillfen::ImportStatementViewModel;
using quillfen::importtest::waitUntilIdle;

namespace {

// Banks' and card issuers' exports in the layouts of about forty countries (tests/fixtures/statements,
// with its README): expected.tsv gives each file's count, sum and first and last booking date, and the
// account it goes into where that decides the reading; expected-lines.tsv every line's booking date,
// amount and payee.
QDir statementsDir() { return QDir(QStringLiteral(LEDRA_TEST_FIXTURES_DIR "/statements")); }

QStringList tableRows(const QString& name) {
    QFile file(statementsDir().filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QStringList rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The first row that is no comment names the columns.
    bool named = false;
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (!std::exchange(named, true))
            continue;
        rows.append(line);
    }
    return rows;
}

ledra::MoneyAmount money(const QString& text) {
    const std::optional<ledra::MoneyAmount> amount = ledra::MoneyAmount::parsing(text);
    EXPECT_TRUE(amount) << text.toStdString();
    return amount.value_or(ledra::MoneyAmount::zero());
}

// "2024-03-01  -1412.77  PRAIRIE HOME MORTGAGE", for lines compared in date order.
QString lineText(const ledra::LocalDate& date, ledra::MoneyAmount amount, const QString& payee) {
    return date.isoString() + QStringLiteral("  ") + amount.plainEditString() + QStringLiteral("  ") + payee;
}

struct Expected {
    QString file;
    std::size_t count = 0;
    ledra::MoneyAmount sum;
    QString firstDate;
    QString lastDate;
    QString currency;
    ledra::AccountType type = ledra::AccountType::checking;
    QStringList lines;
};

std::vector<Expected> expectedFiles() {
    std::vector<Expected> files;
    for (const QString& row : tableRows(QStringLiteral("expected.tsv"))) {
        const QStringList f = row.split(u'\t');
        EXPECT_EQ(f.size(), 8) << row.toStdString();
        if (f.size() != 8)
            continue;
        Expected e;
        e.file = f[0];
        e.count = f[1].toULongLong();
        e.sum = money(f[2]);
        e.firstDate = f[3];
        e.lastDate = f[4];
        e.currency = f[6] == u"-" ? QStringLiteral("USD") : f[6];
        if (f[7] == u"creditCard")
            e.type = ledra::AccountType::creditCard;
        files.push_back(e);
    }
    QHash<QString, QStringList> lines;
    for (const QString& row : tableRows(QStringLiteral("expected-lines.tsv"))) {
        const QStringList f = row.split(u'\t');
        EXPECT_EQ(f.size(), 4) << row.toStdString();
        if (f.size() == 4)
            lines[f[0]].append(lineText(*ledra::LocalDate::fromIsoString(f[1]), money(f[2]), f[3]));
    }
    for (Expected& e : files) {
        e.lines = lines.value(e.file);
        e.lines.sort();
    }
    return files;
}

// A new vault knows a few currencies; the others the files are kept in are added as a user's are, those
// counted in whole units without decimals.
void addCurrencies(quillfen::testing::AppStateFixture& fixture, const QStringList& codes) {
    fixture.vault().dbWriter().write([&](ledra::Connection& connection) {
        for (const QString& code : codes)
            connection.execute(
                "INSERT OR IGNORE INTO currencies (code, name, symbol, decimal_places) VALUES (?, ?, ?, ?)",
                {ledra::SqlValue(code), ledra::SqlValue(code), ledra::SqlValue(code),
                 ledra::SqlValue(std::int64_t(code == u"KRW" || code == u"VND" ? 0 : 2))});
    });
}

} // namespace

// Each export chosen in the import sheet, nothing mapped by hand, into a plain account of its
// currency or a card account: the sheet's encoding, delimiter, mapping, reading and card sign give
// every line at its booking date, the account holder's sign and the counterparty's name, and nothing
// else, and no row is blamed for being no line.
TEST(ImportStatementExports, EveryBanksExportReadsLineByLine) {
    quillfen::testing::AppStateFixture fixture;
    std::map<std::pair<QString, ledra::AccountType>, QString> accounts;
    const std::vector<Expected> files = expectedFiles();
    ASSERT_EQ(files.size(), 48U);
    QStringList currencies;
    for (const Expected& e : files)
        currencies.append(e.currency);
    addCurrencies(fixture, currencies);
    for (const Expected& e : files) {
        const auto key = std::pair(e.currency, e.type);
        if (!accounts.contains(key))
            accounts[key] = fixture.addAccount(e.currency + QStringLiteral(" account"), e.type, ledra::MoneyAmount::zero(),
                                               e.currency);
    }
    ASSERT_TRUE(fixture.waitForAccounts(accounts.size()));

    for (const Expected& e : files) {
        SCOPED_TRACE(e.file.toStdString());
        ImportStatementViewModel vm(fixture.state(), fixture.vault(), accounts.at(std::pair(e.currency, e.type)));
        vm.appear();
        vm.openFiles({QUrl::fromLocalFile(statementsDir().filePath(e.file))});
        ASSERT_TRUE(waitUntilIdle(vm));
        ASSERT_TRUE(vm.parsedStatement()) << vm.errorMessage().value_or(QString()).toStdString();
        const auto& read = vm.parsedStatement()->transactions;
        QStringList lines;
        ledra::MoneyAmount sum;
        for (const ledra::ImportedTransaction& line : read) {
            lines.append(lineText(line.date, line.amount, line.payee));
            sum += line.amount;
        }
        lines.sort();
        EXPECT_EQ(read.size(), e.count);
        EXPECT_EQ(sum, e.sum);
        if (!lines.isEmpty()) {
            EXPECT_EQ(lines.front().left(10).toStdString(), e.firstDate.toStdString());
            EXPECT_EQ(std::max_element(read.begin(), read.end(), [](const auto& a, const auto& b) {
                          return a.date < b.date;
                      })->date.isoString().toStdString(),
                      e.lastDate.toStdString());
        }
        EXPECT_EQ(lines.join(u'\n').toStdString(), e.lines.join(u'\n').toStdString());
        // Where the file gives a running balance, the lines read carry it.
        EXPECT_EQ(vm.balanceNotice(), std::nullopt);
        // Every row that is no line (account facts, balances, totals, a summary) is left out without a
        // warning against it: the warnings only count what was left out.
        for (const QString& warning : vm.parsedStatement()->warnings)
            EXPECT_FALSE(warning.startsWith(QStringLiteral("Row "))) << warning.toStdString();
    }
}

// A running balance that no reading of the columns carries is said, in one line, beside the preview:
// the lines are shown as read, and the user is told to check the columns. A card's balance owed,
// moving against the lines' signs, and a balance given after each day's last line only carry the
// lines, and nothing is said.
TEST(ImportStatementExports, ABalanceNoReadingCarriesIsSaid) {
    quillfen::testing::AppStateFixture fixture;
    const QString account = fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking,
                                               ledra::MoneyAmount::zero());
    const QString card = fixture.addAccount(QStringLiteral("Card"), ledra::AccountType::creditCard,
                                            ledra::MoneyAmount::zero());
    ASSERT_TRUE(fixture.waitForAccounts(2));
    quillfen::importtest::StatementFiles files;
    struct Case {
        const char* name;
        QByteArray file;
        std::optional<QString> notice;
        // The lines' amounts as the preview shows them, where the case is about them; into the
        // checking account unless `intoCard`.
        QStringList amounts = {};
        bool intoCard = false;
    };
    for (const Case& c : {
             // 3500.00 - 30.25 is 3469.75, not 3400.00; 3400.00 - 4.10 is 3395.90; then off by 92.90 and 90.00.
             Case{"three lines off", "Date,Payee,Amount,Balance\n2024-03-01,Employer,2500.00,3500.00\n"
                                     "2024-03-02,Grocer,-30.25,3400.00\n2024-03-04,Bakery,-4.10,3395.90\n"
                                     "2024-03-05,Cafe,-3.00,3300.00\n2024-03-06,Shop,-10.00,3200.00\n",
                  QStringLiteral("The balance column does not follow these amounts on 3 lines: check the columns")},
             Case{"one line off", "Date,Payee,Amount,Balance\n2024-03-01,Employer,2500.00,3500.00\n"
                                  "2024-03-02,Grocer,-30.25,3469.75\n2024-03-04,Bakery,-4.10,3400.00\n",
                  QStringLiteral("The balance column does not follow these amounts on 1 line: check the columns")},
             Case{"every line carried", "Date,Payee,Amount,Balance\n2024-03-01,Employer,2500.00,3500.00\n"
                                        "2024-03-02,Grocer,-30.25,3469.75\n2024-03-04,Bakery,-4.10,3465.65\n",
                  std::nullopt},
             // A card's balance owed beside the lines: 500.00 + 100.00 = 600.00, + 20.00 = 620.00,
             // - 50.00 paid = 570.00. Charges written below zero, each step goes against the
             // amount's sign; written above zero, as the issuer sees them, with it, and the lines
             // are turned to the card holder's side.
             Case{"a card's balance owed, rising with each charge written below zero",
                  "Date,Payee,Amount,Balance\n2024-03-01,Hardware store,-100.00,600.00\n"
                  "2024-03-02,Bakery,-20.00,620.00\n2024-03-03,Payment,50.00,570.00\n",
                  std::nullopt, {"-100.00", "-20.00", "50.00"}, true},
             Case{"a card's balance owed, rising with each charge written above zero",
                  "Date,Payee,Amount,Balance\n2024-03-01,Hardware store,100.00,600.00\n"
                  "2024-03-02,Bakery,20.00,620.00\n2024-03-03,Payment,-50.00,570.00\n",
                  std::nullopt, {"-100.00", "-20.00", "50.00"}, true},
             // The balance after each day's last line only: 3500.00 - 30.25 = 3469.75 on the 1st,
             // - 4.10 - 3.00 = 3462.65 on the 2nd, - 10.00 = 3452.65 on the 4th.
             Case{"a balance given once a day, oldest line first",
                  "Date,Payee,Amount,Balance\n2024-03-01,Employer,2500.00,\n2024-03-01,Grocer,-30.25,3469.75\n"
                  "2024-03-02,Bakery,-4.10,\n2024-03-02,Cafe,-3.00,3462.65\n2024-03-04,Shop,-10.00,3452.65\n",
                  std::nullopt, {"2500.00", "-30.25", "-4.10", "-3.00", "-10.00"}},
             // 1000.00 + 2500.00 - 30.25 - 4.10 is 3465.65, not 3456.65.
             Case{"a closing balance off", "Date,Payee,Amount\n2024-02-29,Opening balance,1000.00\n"
                                           "2024-03-01,Employer,2500.00\n2024-03-02,Grocer,-30.25\n"
                                           "2024-03-04,Bakery,-4.10\n2024-03-04,Closing balance,3456.65\n",
                  QStringLiteral("The closing balance does not follow these amounts: check the columns")},
             Case{"a closing balance carried", "Date,Payee,Amount\n2024-02-29,Opening balance,1000.00\n"
                                               "2024-03-01,Employer,2500.00\n2024-03-02,Grocer,-30.25\n"
                                               "2024-03-04,Bakery,-4.10\n2024-03-04,Closing balance,3465.65\n",
                  std::nullopt},
             // Two columns under words that say nothing: 1000.00 + 2500.00 - 30.25 - 4.10 is 3465.65,
             // and the other way round 1000.00 - 2500.00 + 30.25 + 4.10 is -1465.65, neither 3456.65.
             Case{"a closing balance no reading of two unknown columns comes to",
                  "Qa;Qb;Qc;Qd\n29.02.2024;Opening balance;1.000,00;\n01.03.2024;Employer;2.500,00;\n"
                  "02.03.2024;Grocer;;30,25\n04.03.2024;Bakery;;4,10\n04.03.2024;Closing balance;3.456,65;\n",
                  QStringLiteral("The closing balance does not follow these amounts: check the columns")},
             // A card's balance owed: 500.00 + 100.00 + 20.00 charged - 50.00 paid is 570.00.
             Case{"a closing balance carried against the signs",
                  "Date,Payee,Amount\n2024-02-29,Previous balance,500.00\n2024-03-01,Hardware store,-100.00\n"
                  "2024-03-02,Bakery,-20.00\n2024-03-03,Payment,50.00\n2024-03-04,Closing balance,570.00\n",
                  std::nullopt},
             // Money out 30.25 + 4.10 is 34.35, not 43.35.
             Case{"totals off", "Date,Payee,Amount\n2024-03-01,Employer,2500.00\n2024-03-02,Grocer,-30.25\n"
                                "2024-03-04,Bakery,-4.10\nTotal debits,43.35\nTotal credits,2500.00\n",
                  QStringLiteral("The totals of money out and in do not follow these amounts: check the columns")},
         }) {
        SCOPED_TRACE(c.name);
        ImportStatementViewModel vm(fixture.state(), fixture.vault(), c.intoCard ? card : account);
        vm.appear();
        vm.openFiles({files.write(QString::fromLatin1(c.name) + QStringLiteral(".csv"), c.file)});
        ASSERT_TRUE(waitUntilIdle(vm));
        ASSERT_TRUE(vm.parsedStatement());
        if (c.amounts.isEmpty()) {
            EXPECT_EQ(vm.parsedStatement()->transactions.size(),
                      c.name == std::string_view("three lines off") ? 5U : 3U);
        } else {
            std::vector<ledra::MoneyAmount> read;
            std::vector<ledra::MoneyAmount> expected;
            for (const ledra::ImportedTransaction& line : vm.parsedStatement()->transactions)
                read.push_back(line.amount);
            for (const QString& amount : c.amounts)
                expected.push_back(money(amount));
            EXPECT_EQ(read, expected);
        }
        EXPECT_EQ(vm.balanceNotice(), c.notice);
    }
}

// What the cells and the file's own figures decide: every delimited export of the table, its header
// words replaced by words no reader knows, reads as it does with them (the lines, no notice that the
// figures do not follow, no row blamed for being no line), wherever a careful person could read it
// from its cells alone. Left out: the OFX, QFX and QIF files, which have no header row; the files
// without a header row, which have no words to replace; and the files below.
TEST(ImportStatementExports, EveryExportReadsTheSameWithoutItsHeaderWords) {
    // The files whose cells alone do not say how to read them, and why.
    const std::map<QString, const char*> cellsCannotSay = {
        {QStringLiteral("de-cp1252-umlaut.csv"),
         "the kind of booking (LASTSCHRIFT, DAUERAUFTRAG) and the counterparty both vary from line to line: only "
         "the words say which is the name"},
        {QStringLiteral("paysvc-gross-net.csv"),
         "the kind of line (Express Checkout Payment) and the counterparty both vary from line to line, and the "
         "currency of each line is a column only its header names"},
        {QStringLiteral("se-utf8-minus.csv"),
         "two date columns in the same order, the card lines' booking days the later ones: only the words say "
         "which is the booking date, and a value date may as well be the later one"},
    };
    quillfen::testing::AppStateFixture fixture;
    // With its header words gone, no column of a file is known for the lines' currency, so the
    // account's currency decides nothing: a card account or a plain one.
    std::map<ledra::AccountType, QString> accounts;
    std::vector<Expected> files = expectedFiles();
    std::erase_if(files, [](const Expected& e) {
        return e.file.endsWith(QStringLiteral(".ofx")) || e.file.endsWith(QStringLiteral(".qfx")) ||
               e.file.endsWith(QStringLiteral(".qif"));
    });
    ASSERT_FALSE(files.empty());
    for (const Expected& e : files)
        if (!accounts.contains(e.type))
            accounts[e.type] = fixture.addAccount(QStringLiteral("Account %1").arg(accounts.size() + 1), e.type,
                                                  ledra::MoneyAmount::zero());
    ASSERT_TRUE(fixture.waitForAccounts(accounts.size()));
    quillfen::importtest::StatementFiles written;
    std::size_t read = 0;
    for (const Expected& e : files) {
        SCOPED_TRACE(e.file.toStdString());
        QFile original(statementsDir().filePath(e.file));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const std::optional<QByteArray> invented = ledra::fixtures::withInventedHeaderWords(
            original.readAll(), e.file.endsWith(QStringLiteral(".tsv")) ? u'\t' : u',');
        if (!invented)
            continue;
        SCOPED_TRACE(invented->toStdString());
        ImportStatementViewModel vm(fixture.state(), fixture.vault(), accounts.at(e.type));
        vm.appear();
        vm.openFiles({written.write(e.file, *invented)});
        ASSERT_TRUE(waitUntilIdle(vm));
        ASSERT_TRUE(vm.parsedStatement()) << vm.errorMessage().value_or(QString()).toStdString();
        QStringList lines;
        for (const ledra::ImportedTransaction& line : vm.parsedStatement()->transactions)
            lines.append(lineText(line.date, line.amount, line.payee));
        lines.sort();
        if (const auto why = cellsCannotSay.find(e.file); why != cellsCannotSay.end()) {
            EXPECT_NE(lines, e.lines) << why->second;
            continue;
        }
        ++read;
        EXPECT_EQ(lines.join(u'\n').toStdString(), e.lines.join(u'\n').toStdString());
        EXPECT_EQ(vm.balanceNotice(), std::nullopt);
        for (const QString& warning : vm.parsedStatement()->warnings)
            EXPECT_FALSE(warning.startsWith(QStringLiteral("Row "))) << warning.toStdString();
    }
    EXPECT_GT(read, 0U);
}

// Files a new user brought from banks of six more countries, each chosen in the import sheet into an
// account of its currency, nothing mapped by hand: every line at its booking date, amount and name; the
// rows that are no lines (account facts, an opening balance, turnovers, totals, a closing balance)
// left out with no warning against them; and no notice that the figures, the currency or the signs
// are wrong. So too one of them and the mobile bank's export of the table with their header words
// replaced.
TEST(ImportStatementExports, ANewUsersFilesFromOtherCountriesReadLineByLine) {
    namespace fixtures = ledra::fixtures;
    struct Case {
        const char* file;
        QByteArray bytes;
        QString currency;
        QString encoding;
        QStringList lines;
        std::optional<QString> warnings = std::nullopt;
        std::optional<const char*> statementBalance = std::nullopt;
        // What the sheet says it recognised: a decimal comma unless told.
        std::optional<QString> notes = QStringLiteral("Amounts are read with a decimal comma (1.234,56).");
    };
    const QString whole =
        QStringLiteral("Amounts are read as whole units, full stops grouping the thousands (4.500.000).");
    const auto line = [](int month, int day, const char* amount, const QString& payee) {
        return lineText(ledra::LocalDate(2024, month, day), money(QString::fromLatin1(amount)), payee);
    };
    QFile neobank(statementsDir().filePath(QStringLiteral("neobank-state.csv")));
    ASSERT_TRUE(neobank.open(QIODevice::ReadOnly));
    const std::optional<QByteArray> neobankInvented = ledra::fixtures::withInventedHeaderWords(neobank.readAll());
    ASSERT_TRUE(neobankInvented);
    // Under a header in words no reader knows, the opening balance's row between it and the lines: the
    // running balance places the header.
    const std::optional<QByteArray> romanianInvented =
        ledra::fixtures::withInventedHeaderWords(fixtures::kRomanianSummaryCsv);
    ASSERT_TRUE(romanianInvented);
    const QStringList romanianLines = {
        line(6, 3, "-125.40",
             QStringLiteral("Plat\u0103 la POS non-Exemplu cu card VISA MEGA IMAGE 0123 BUCURE\u015eTI")),
        line(6, 5, "6200.00", QStringLiteral("\u00cencasare OP - canal electronic SC EXEMPLU SRL salariu mai")),
        line(6, 12, "-234.15", QStringLiteral("Plat\u0103 factur\u0103 ENEL ENERGIE MUNTENIA")),
        line(6, 18, "-500.00", QStringLiteral("Retragere numerar ATM EXEMPLU CLUJ")),
        line(6, 25, "-1000.00", QStringLiteral("Transfer intern c\u0103tre IONESCU MARIA"))};
    const std::vector<Case> cases = {
        // 2,000.00 - 45.67 = 1,954.33, + 2,500.00 = 4,454.33 ... = 4,254.33; money out 45.67 + 78.90 +
        // 100.00 + 21.10 = 245.67.
        {"movimentos.csv",
         fixtures::kPortugueseSummaryCsv,
         QStringLiteral("EUR"),
         QStringLiteral("windows-1252"),
         {line(6, 3, "-45.67", QStringLiteral("COMPRA 4829 CONTINENTE LISBOA")),
          line(6, 5, "2500.00", QStringLiteral("TRF SEPA DE EMPRESA EXEMPLO LDA")),
          line(6, 10, "-78.90", QStringLiteral("DD EDP COMERCIAL")),
          line(6, 14, "-100.00", QStringLiteral("LEVANTAMENTO MB LISBOA")),
          line(6, 21, "-21.10", QStringLiteral("COMPRA 4829 FARMACIA CENTRAL"))}},
        // 5,000.00 - 125.40 = 4,874.60, the first line's balance; money out 125.40 + 234.15 + 500.00 +
        // 1,000.00 = 1,859.55.
        {"extras.csv", fixtures::kRomanianSummaryCsv, QStringLiteral("RON"), QStringLiteral("windows-1250"),
         romanianLines},
        {"extras-qa.csv", *romanianInvented, QStringLiteral("RON"), QStringLiteral("UTF-8"), romanianLines},
        {"extras-raiffeisen.csv",
         fixtures::kRomanianUnsignedColumnsCsv,
         QStringLiteral("RON"),
         QStringLiteral("windows-1250"),
         {line(6, 3, "-125.40", QStringLiteral("MEGA IMAGE 0123")),
          line(6, 5, "6200.00", QStringLiteral("SC EXEMPLU SRL")),
          line(6, 12, "-234.15", QStringLiteral("ENEL ENERGIE MUNTENIA")),
          line(6, 18, "-500.00", QStringLiteral("ATM MODEL CLUJ")),
          line(6, 25, "-1000.00", QStringLiteral("IONESCU MARIA"))}},
        // 12,500,000 + 25,000,000 = 37,500,000 ... = 30,755,000; money out 6,745,000, in 25,000,000.
        {"saoke.csv",
         fixtures::kVietnameseSummaryCsv,
         QStringLiteral("VND"),
         QStringLiteral("UTF-8"),
         {line(6, 3, "25000000", QStringLiteral("CTY TNHH ABC TRA LUONG THANG 5")),
          line(6, 5, "-1250000", QStringLiteral("THANH TOAN POS CO.OPMART QUAN 1")),
          line(6, 10, "-450000", QStringLiteral("THANH TOAN TIEN DIEN EVN HCMC")),
          line(6, 15, "-5000000", QStringLiteral("CHUYEN TIEN DEN TRAN THI BINH")),
          line(6, 20, "-45000", QStringLiteral("PHI DICH VU SMS BANKING T5"))},
         std::nullopt,
         std::nullopt,
         whole},
        // 1,234.56 + 1,850.00 - 525.63 = 2,558.93, the closing balance; D turnover 23.45 + 42.18 +
        // 400.00 + 60.00 = 525.63, K turnover 1,850.00. The cash withdrawal names no one: its details.
        {"statement.csv",
         fixtures::kLatvianMarksCsv,
         QStringLiteral("EUR"),
         QStringLiteral("windows-1257"),
         {line(6, 3, "-23.45", QStringLiteral("SIA Rimi Latvia")),
          line(6, 5, "1850.00", QStringLiteral("SIA Darba Dev\u0113js")),
          line(6, 10, "-42.18", QStringLiteral("AS Latvenergo")),
          line(6, 14, "-400.00", QStringLiteral("J\u0101nis B\u0113rzi\u0146\u0161")),
          line(6, 20, "-60.00", QStringLiteral("Skaidras naudas izmaksa bankom\u0101t\u0101"))},
         QStringLiteral("Skipped 2 rows giving the opening or closing balance.\n"
                        "Skipped 2 rows giving the totals of money out and in."),
         "2558.93",
         QStringLiteral("Amounts are read with a decimal comma (1.234,56).\n"
                        "Amounts take their sign from column 8 (debit or credit).")},
        // 50,000 + 35,000 = 85,000, then 83,720, 81,375, 78,375, 66,375.
        {"transactions.csv",
         fixtures::kTaiwaneseEraYearsCsv,
         QStringLiteral("TWD"),
         QStringLiteral("Big5"),
         {line(6, 3, "35000",
               QStringLiteral("\u793a\u7bc4\u79d1\u6280\u80a1\u4efd\u6709\u9650\u516c\u53f8\u85aa\u8cc7")),
          line(6, 5, "-1280", QStringLiteral("\u5168\u806f\u798f\u5229\u4e2d\u5fc3")),
          line(6, 12, "-2345", QStringLiteral("\u53f0\u7063\u96fb\u529b\u516c\u53f8\u96fb\u8cbb")),
          line(6, 18, "-3000", QStringLiteral("ATM \u53f0\u5317")),
          line(6, 25, "-12000", QStringLiteral("\u623f\u79df \u738b\u5927\u660e"))},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        // 9,000.00 - 38.50 = 8,961.50, + 18,500.00 = 27,461.50, then 24,461.50, 24,204.70, 23,892.10.
        {"mingxi.csv",
         fixtures::kChineseUnsignedPairsCsv,
         QStringLiteral("CNY"),
         QStringLiteral("GB18030"),
         {line(5, 6, "-38.50", QStringLiteral("\u7f8e\u56e2")),
          line(5, 10, "18500.00",
               QStringLiteral("\u4e0a\u6d77\u793a\u4f8b\u4fe1\u606f\u6280\u672f\u6709\u9650\u516c\u53f8")),
          line(5, 15, "-3000.00", QStringLiteral("\u5f20\u4e09")),
          line(5, 20, "-256.80", QStringLiteral("\u76d2\u9a6c")),
          line(5, 28, "-312.60", QStringLiteral("\u56fd\u7f51\u4e0a\u6d77\u5e02\u7535\u529b\u516c\u53f8"))},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        // 1,476.13 + 500.00 = 1,976.13, - 200.00 - 2.00 charged on top = 1,774.13.
        {"neobank-state.csv",
         *neobankInvented,
         QStringLiteral("EUR"),
         QStringLiteral("UTF-8"),
         {line(3, 2, "-23.87", QStringLiteral("Lidl")), line(3, 4, "500.00", QStringLiteral("Top-up by *1234")),
          line(3, 8, "-202.00", QStringLiteral("Cash at Stadtbank ATM")),
          line(3, 10, "-45.00", QStringLiteral("To Lena Wolf")), line(3, 12, "-62.99", QStringLiteral("Amazon")),
          line(3, 15, "62.99", QStringLiteral("Amazon"))},
         QStringLiteral("Skipped 2 rows not booked (\"REVERTED\", \"PENDING\")."),
         std::nullopt,
         std::nullopt},
    };
    quillfen::testing::AppStateFixture fixture;
    std::map<QString, QString> accounts;
    for (const Case& c : cases)
        addCurrencies(fixture, {c.currency});
    for (const Case& c : cases)
        if (!accounts.contains(c.currency))
            accounts[c.currency] =
                fixture.addAccount(c.currency + QStringLiteral(" account"), ledra::AccountType::checking,
                                   ledra::MoneyAmount::zero(), c.currency);
    ASSERT_TRUE(fixture.waitForAccounts(accounts.size()));
    quillfen::importtest::StatementFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ImportStatementViewModel vm(fixture.state(), fixture.vault(), accounts.at(c.currency));
        vm.appear();
        vm.openFiles({files.write(QString::fromLatin1(c.file), c.bytes)});
        ASSERT_TRUE(waitUntilIdle(vm));
        ASSERT_TRUE(vm.parsedStatement()) << vm.errorMessage().value_or(QString()).toStdString();
        EXPECT_EQ(vm.encoding(), c.encoding);
        QStringList lines;
        for (const ledra::ImportedTransaction& read : vm.parsedStatement()->transactions)
            lines.append(lineText(read.date, read.amount, read.payee));
        EXPECT_EQ(lines.join(u'\n').toStdString(), c.lines.join(u'\n').toStdString());
        EXPECT_EQ(vm.warningsText(), c.warnings);
        EXPECT_EQ(vm.parsedStatement()->statementBalance,
                  c.statementBalance ? std::optional(money(QString::fromLatin1(*c.statementBalance))) : std::nullopt);
        EXPECT_EQ(vm.balanceNotice(), std::nullopt);
        EXPECT_EQ(vm.currencyNotice(), std::nullopt);
        EXPECT_EQ(vm.allAmountsPositiveNotice(), std::nullopt);
        EXPECT_EQ(vm.cardSignNotice(), std::nullopt);
        EXPECT_EQ(vm.csvNotes(), c.notes);
    }
}
