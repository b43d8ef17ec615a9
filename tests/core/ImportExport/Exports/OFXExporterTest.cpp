/*
 * Checks the OFX text made from an account, its register, a ledger balance and a date for today.
 * Two tests compare the full document for a bank account and a credit card, and others probe
 * account forms, transaction types and text cleaning with short searches. The last one sends the
 * sample register through OFXParser and compares the whole parsed statement. Every call passes the
 * same fixed date, so the output does not depend on the day the tests run.
 */
#include "ImportExport/Exports/OFXExporter.h"

#include "ImportExport/Statements/OFXParser.h"
#include "ImportExportTestSupport.h"
#include "RegisterFixture.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

namespace {

// Appears in the output as DTSERVER and DTASOF, and also as the statement period when the register
// is empty. The literal 20240310 in the expected strings must change together with it.
const LocalDate kToday(2024, 3, 10);

// Opening part shared by both full-document tests. It does not depend on the account, so the bank
// and card expectations differ only from the message set onwards.
constexpr const char* kSignOn = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<?OFX OFXHEADER=\"200\" VERSION=\"220\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
                                "NEWFILEUID=\"NONE\"?>\n"
                                "<OFX>\n"
                                "  <SIGNONMSGSRSV1>\n"
                                "    <SONRS>\n"
                                "      <STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\n"
                                "      <DTSERVER>20240310</DTSERVER>\n"
                                "      <LANGUAGE>ENG</LANGUAGE>\n"
                                "    </SONRS>\n"
                                "  </SIGNONMSGSRSV1>\n";

} // namespace

TEST(OFXExporter, BankStatementByteForByte) {
    // Five STMTTRN blocks come from six entries because the void one of 2024-03-03 is left out.
    // The split entry T-2 is written once with its total of -42.50, with neither categories nor
    // split parts. CHECKNUM and MEMO appear just where the entry has a value: " A12 " is trimmed
    // to A12 but gives DEBIT, while 1042 gives CHECK. The line break in the market memo becomes a
    // space, and the five XML special characters are written as entities.
    const QString expected =
        QString::fromLatin1(kSignOn) + QStringLiteral("  <BANKMSGSRSV1>\n"
                                                      "    <STMTTRNRS>\n"
                                                      "      <TRNUID>1</TRNUID>\n"
                                                      "      <STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\n"
                                                      "      <STMTRS>\n"
                                                      "        <CURDEF>USD</CURDEF>\n"
                                                      "        <BANKACCTFROM>\n"
                                                      "          <BANKID>000000000</BANKID>\n"
                                                      "          <ACCTID>6789</ACCTID>\n"
                                                      "          <ACCTTYPE>CHECKING</ACCTTYPE>\n"
                                                      "        </BANKACCTFROM>\n"
                                                      "        <BANKTRANLIST>\n"
                                                      "          <DTSTART>20240301</DTSTART>\n"
                                                      "          <DTEND>20240305</DTEND>\n"
                                                      "          <STMTTRN>\n"
                                                      "            <TRNTYPE>XFER</TRNTYPE>\n"
                                                      "            <DTPOSTED>20240301</DTPOSTED>\n"
                                                      "            <TRNAMT>-100.00</TRNAMT>\n"
                                                      "            <FITID>T-4</FITID>\n"
                                                      "            <NAME>Transfer to Savings</NAME>\n"
                                                      "          </STMTTRN>\n"
                                                      "          <STMTTRN>\n"
                                                      "            <TRNTYPE>DEBIT</TRNTYPE>\n"
                                                      "            <DTPOSTED>20240302</DTPOSTED>\n"
                                                      "            <TRNAMT>-42.50</TRNAMT>\n"
                                                      "            <FITID>T-2</FITID>\n"
                                                      "            <NAME>Corner, Market</NAME>\n"
                                                      "            <MEMO>Said &quot;hi&quot; then left</MEMO>\n"
                                                      "          </STMTTRN>\n"
                                                      "          <STMTTRN>\n"
                                                      "            <TRNTYPE>DEBIT</TRNTYPE>\n"
                                                      "            <DTPOSTED>20240304</DTPOSTED>\n"
                                                      "            <TRNAMT>-0.0125</TRNAMT>\n"
                                                      "            <FITID>T-6</FITID>\n"
                                                      "            <CHECKNUM>A12</CHECKNUM>\n"
                                                      "            <NAME>Fee</NAME>\n"
                                                      "            <MEMO>bank fee</MEMO>\n"
                                                      "          </STMTTRN>\n"
                                                      "          <STMTTRN>\n"
                                                      "            <TRNTYPE>CREDIT</TRNTYPE>\n"
                                                      "            <DTPOSTED>20240305</DTPOSTED>\n"
                                                      "            <TRNAMT>1500.00</TRNAMT>\n"
                                                      "            <FITID>F-1</FITID>\n"
                                                      "            <NAME>ACME &amp; Sons</NAME>\n"
                                                      "          </STMTTRN>\n"
                                                      "          <STMTTRN>\n"
                                                      "            <TRNTYPE>CHECK</TRNTYPE>\n"
                                                      "            <DTPOSTED>20240305</DTPOSTED>\n"
                                                      "            <TRNAMT>-250.00</TRNAMT>\n"
                                                      "            <FITID>T-3</FITID>\n"
                                                      "            <CHECKNUM>1042</CHECKNUM>\n"
                                                      "            <NAME>O&apos;Neil &lt;Rentals&gt;</NAME>\n"
                                                      "          </STMTTRN>\n"
                                                      "        </BANKTRANLIST>\n"
                                                      "        <LEDGERBAL>\n"
                                                      "          <BALAMT>2357.4875</BALAMT>\n"
                                                      "          <DTASOF>20240310</DTASOF>\n"
                                                      "        </LEDGERBAL>\n"
                                                      "      </STMTRS>\n"
                                                      "    </STMTTRNRS>\n"
                                                      "  </BANKMSGSRSV1>\n"
                                                      "</OFX>\n");
    // The balance passed here equals the last running balance of the sample register: 1150.00 -
    // 42.50 - 0.0125 + 1500.00 - 250.00 = 2357.4875, with the void -9.99 not counted.
    EXPECT_EQ(OFXExporter::exportRegister(checkingAccount(), sampleRegister(), money("2357.4875"), kToday), expected);
}

TEST(OFXExporter, CardStatementWithAVoidOldestEntry) {
    Account card = checkingAccount();
    card.type = AccountType::creditCard;
    // Without the last four digits, ACCTID falls back to ACC-1 instead of being left empty.
    card.accountNumberLast4.reset();
    // Not a real currency code; the ampersand shows that CURDEF is escaped like the payee and
    // memo, giving C&amp;D.
    card.currencyCode = QStringLiteral("C&D");
    // The void entry is the oldest, so it alone decides DTSTART. The period must be taken from the
    // whole register before void entries are dropped: it starts on 20240201 although the first
    // transaction written is dated 20240203.
    RegisterEntry voided =
        registerEntry("V-1", LocalDate(2024, 2, 1), "-5", "Void", TransactionStatus::voided, "", "0");
    // The empty payee makes NAME fall back to the word Transaction, so the element is still
    // written with some text.
    RegisterEntry charge =
        registerEntry("C-1", LocalDate(2024, 2, 3), "-19.99", "", TransactionStatus::cleared, "", "0");
    // A memo of blanks counts as no memo, so no MEMO element is expected below.
    charge.transaction.memo = QStringLiteral("  ");
    const QString expected =
        QString::fromLatin1(kSignOn) + QStringLiteral("  <CREDITCARDMSGSRSV1>\n"
                                                      "    <CCSTMTTRNRS>\n"
                                                      "      <TRNUID>1</TRNUID>\n"
                                                      "      <STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\n"
                                                      "      <CCSTMTRS>\n"
                                                      "        <CURDEF>C&amp;D</CURDEF>\n"
                                                      "        <CCACCTFROM><ACCTID>ACC-1</ACCTID></CCACCTFROM>\n"
                                                      "        <BANKTRANLIST>\n"
                                                      "          <DTSTART>20240201</DTSTART>\n"
                                                      "          <DTEND>20240203</DTEND>\n"
                                                      "          <STMTTRN>\n"
                                                      "            <TRNTYPE>DEBIT</TRNTYPE>\n"
                                                      "            <DTPOSTED>20240203</DTPOSTED>\n"
                                                      "            <TRNAMT>-19.99</TRNAMT>\n"
                                                      "            <FITID>C-1</FITID>\n"
                                                      "            <NAME>Transaction</NAME>\n"
                                                      "          </STMTTRN>\n"
                                                      "        </BANKTRANLIST>\n"
                                                      "        <LEDGERBAL>\n"
                                                      "          <BALAMT>-19.99</BALAMT>\n"
                                                      "          <DTASOF>20240310</DTASOF>\n"
                                                      "        </LEDGERBAL>\n"
                                                      "      </CCSTMTRS>\n"
                                                      "    </CCSTMTTRNRS>\n"
                                                      "  </CREDITCARDMSGSRSV1>\n"
                                                      "</OFX>\n");
    // Entries are passed newest first, while DTSTART still has to be the older date. Both entries
    // carry a running balance of 0, so the BALAMT of -19.99 can only come from the balance
    // argument.
    EXPECT_EQ(OFXExporter::exportRegister(card, {charge, voided}, money("-19.99"), kToday), expected);
}

TEST(OFXExporter, AccountFormsAndAnEmptyRegister) {
    struct Case {
        AccountType type;
        const char* form;
        // Null marks the card form, which has neither an ACCTTYPE nor a BANKID element.
        const char* accountType;
    };
    // A loan uses the bank form and is reported as CHECKING, while a line of credit shares the
    // card form with credit cards.
    for (const Case& c :
         {Case{AccountType::checking, "<STMTRS>", "CHECKING"}, Case{AccountType::savings, "<STMTRS>", "SAVINGS"},
          Case{AccountType::loan, "<STMTRS>", "CHECKING"}, Case{AccountType::creditCard, "<CCSTMTRS>", nullptr},
          Case{AccountType::lineOfCredit, "<CCSTMTRS>", nullptr}}) {
        SCOPED_TRACE(c.form);
        Account account = checkingAccount();
        account.type = c.type;
        const QString ofx = OFXExporter::exportRegister(account, {}, MoneyAmount(), kToday);
        EXPECT_TRUE(ofx.contains(QLatin1String(c.form)));
        // One comparison covers both directions: BANKID must be present in the bank form and
        // absent from the card form.
        EXPECT_EQ(ofx.contains(u"<BANKID>000000000</BANKID>"), c.accountType != nullptr);
        if (c.accountType) {
            EXPECT_TRUE(ofx.contains(QStringLiteral("<ACCTTYPE>%1</ACCTTYPE>").arg(QLatin1String(c.accountType))));
        }
        // With no entries to take dates from, both ends of the period fall back to today. The list
        // must close right after DTEND, which shows that no STMTTRN was written.
        EXPECT_TRUE(ofx.contains(u"<DTSTART>20240310</DTSTART>\n          <DTEND>20240310</DTEND>\n"
                                 u"        </BANKTRANLIST>"));
        EXPECT_TRUE(ofx.endsWith(u"</OFX>\n"));
    }
}

TEST(OFXExporter, TransactionTypesAndOneLineValues) {
    struct Case {
        const char* name;
        TransactionKind kind;
        // Replaces the number of the entry built in the loop; nullopt stands for an entry without
        // one.
        std::optional<QString> number;
        const char* type;
    };
    // A withdrawal becomes CHECK when its trimmed number is made of digits: " 1042 " qualifies,
    // A12 does not. For a deposit the number plays no part, so "1" still gives CREDIT.
    for (const Case& c : {Case{"cheque", TransactionKind::withdrawal, QStringLiteral(" 1042 "), "CHECK"},
                          Case{"lettered number", TransactionKind::withdrawal, QStringLiteral("A12"), "DEBIT"},
                          Case{"no number", TransactionKind::withdrawal, std::nullopt, "DEBIT"},
                          Case{"deposit", TransactionKind::deposit, QStringLiteral("1"), "CREDIT"},
                          Case{"transfer", TransactionKind::transfer, std::nullopt, "XFER"}}) {
        SCOPED_TRACE(c.name);
        // The amount stays at -1 for every case, including the deposit that must give CREDIT, so
        // the type has to follow the kind and not the sign of the amount.
        RegisterEntry e = registerEntry("T", LocalDate(2024, 1, 1), "-1", "p", TransactionStatus::cleared, "", "0");
        e.transaction.kind = c.kind;
        e.transaction.number = c.number;
        const QString ofx = OFXExporter::exportRegister(checkingAccount(), {e}, MoneyAmount(), kToday);
        EXPECT_TRUE(ofx.contains(QStringLiteral("<TRNTYPE>%1</TRNTYPE>").arg(QLatin1String(c.type))));
    }

    // The payee tries to start a TRNAMT element of its own on a new line. If the break and the
    // angle bracket were copied as they are, a reader could take 9 as a second amount for this
    // transaction.
    RegisterEntry e =
        registerEntry("T", LocalDate(2024, 1, 1), "-1", "Shop\r\n<TRNAMT>9", TransactionStatus::cleared, "", "0");
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and the f of "four" is one. In a single literal the character would be \x01f and the word
    // would lose its first letter.
    e.transaction.memo = QStringLiteral("one\ntwo\u2028three\x01"
                                        "four\tfive");
    const QString ofx = OFXExporter::exportRegister(checkingAccount(), {e}, MoneyAmount(), kToday);
    // The pair \r\n gives one space, not two, and the brackets are escaped, so the whole element
    // stays on one line.
    EXPECT_TRUE(ofx.contains(u"<NAME>Shop &lt;TRNAMT&gt;9</NAME>\n"));
    // The line feed, the U+2028 separator and the control character each become a space. XML 1.0
    // does not allow U+0001 even in escaped form, so it has to be replaced; a tab is allowed and
    // is kept.
    EXPECT_TRUE(ofx.contains(u"<MEMO>one two three four\tfive</MEMO>\n"));
}

TEST(OFXExporter, ReadsBackThroughTheOFXParser) {
    // Uses the same inputs as the bank statement test, so a failure here while that one passes
    // points at the parser or at the values expected below.
    const QString ofx = OFXExporter::exportRegister(checkingAccount(), sampleRegister(), money("2357.4875"), kToday);
    const ParsedStatement s = OFXParser::parse(ofx.toUtf8(), StatementFormat::ofx);
    // Compares the whole statement, header values included, so the account digits, currency,
    // balance and date must survive as well as the lines. Escaped names return as plain text, such
    // as ACME & Sons, but the memo keeps the space that replaced its line break. line() marks each
    // entry as cleared, even the unreconciled market and fee entries, because the exported text
    // holds no status. The last argument is the FITID, which carries the entry's own id.
    EXPECT_EQ(s, (ParsedStatement{
                     StatementFormat::ofx,
                     QStringLiteral("6789"),
                     QStringLiteral("USD"),
                     money("2357.4875"),
                     kToday,
                     {line(LocalDate(2024, 3, 1), "-100", "Transfer to Savings", nullptr, nullptr, "T-4"),
                      line(LocalDate(2024, 3, 2), "-42.50", "Corner, Market", "Said \"hi\" then left", nullptr, "T-2"),
                      line(LocalDate(2024, 3, 4), "-0.0125", "Fee", "bank fee", "A12", "T-6"),
                      line(LocalDate(2024, 3, 5), "1500", "ACME & Sons", nullptr, nullptr, "F-1"),
                      line(LocalDate(2024, 3, 5), "-250", "O'Neil <Rentals>", nullptr, "1042", "T-3")},
                     {}}));
}
