/*
 * Feeds OFX text, mostly built in memory, to OFXParser and compares the resulting statement, its
 * warnings or the error thrown with what is expected. OfxBuilder appends elements in call order
 * and checks no nesting, so a test calls beginBankStatement, adds its transactions, calls
 * endBankStatement and then takes bytes(). checkingStatement and expectedChecking are the written
 * and the read form of one statement and have to change together. Shapes the builder does not
 * give, such as card statements, investment activity and broken markup, are written out as raw
 * text or come from shared fixtures.
 */
#include "ImportExport/Statements/OFXParser.h"

#include "BankStatementFixtures.h"
#include "ImportExportTestSupport.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing_support;

namespace {

// Settles three things in OfxBuilder: the default header, the line ending, and whether a leaf gets
// an end tag.
enum class Dialect { sgml, xml };

// The character set test edits this text by replacing "ENCODING:USASCII" and "CHARSET:1252". A
// replacement that finds nothing changes nothing, so if those spellings change here, that test
// would run its cases on the wrong header without saying so.
constexpr const char* kSgmlHeader = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
                                    "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\n"
                                    "OLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";
// "UTF-8" stands here once, so the character set test can swap in windows-1252 with a plain
// replace. The same test looks for "<?xml" to tell which dialect a header belongs to.
constexpr const char* kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                                   "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" "
                                   "OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\n";

// Writes OFX as banks do: 1.x SGML with CR LF and no end tags on leaves, or 2.x XML.
class OfxBuilder {
public:
    explicit OfxBuilder(Dialect dialect = Dialect::xml)
        : m_dialect(dialect), m_header(dialect == Dialect::sgml ? kSgmlHeader : kXmlHeader) {}

    // Replaces the header only. The dialect stays the one given to the constructor, so the caller
    // has to pick the one that fits the new header, or the leaves and line endings will not match
    // it.
    OfxBuilder& header(QByteArray header) {
        m_header = std::move(header);
        return *this;
    }
    // The tag is not remembered: each open needs its own close, in reverse order, from the caller.
    OfxBuilder& open(const char* tag) {
        m_body += '<' + QByteArray(tag) + '>' + eol();
        return *this;
    }
    OfxBuilder& close(const char* tag) {
        m_body += "</" + QByteArray(tag) + '>' + eol();
        return *this;
    }
    // The value goes in byte for byte, with no escaping. Tests rely on this to write entities such
    // as "AT&amp;T" themselves and to put in Windows-1252 bytes that are not valid UTF-8.
    OfxBuilder& leaf(const char* tag, const QByteArray& value) {
        m_body += '<' + QByteArray(tag) + '>' + value;
        // Without an end tag an SGML value is ended by what follows it: NAME with the value X is
        // the tag, X and CR LF, while XML gives the tag, X, the end tag and LF.
        if (m_dialect == Dialect::xml)
            m_body += "</" + QByteArray(tag) + '>';
        m_body += eol();
        return *this;
    }
    OfxBuilder& raw(const QByteArray& text) {
        m_body += text;
        return *this;
    }
    // Elements given as tag, value pairs; the value may hold anything.
    OfxBuilder& transaction(std::initializer_list<std::pair<const char*, QByteArray>> elements) {
        open("STMTTRN");
        for (const auto& [tag, value] : elements)
            leaf(tag, value);
        return close("STMTTRN");
    }
    // Leaves STMTTRNRS, STMTRS and BANKTRANLIST open, so that transactions added next land inside
    // the list. The list's January 2024 range does not bind them: a later test posts a line in
    // 2012 under it and expects it to be read.
    OfxBuilder& beginBankStatement(const char* account, const char* currency = "USD") {
        open("STMTTRNRS").leaf("TRNUID", "1").open("STMTRS").leaf("CURDEF", currency).open("BANKACCTFROM");
        leaf("BANKID", "121000248").leaf("ACCTID", account).leaf("ACCTTYPE", "CHECKING").close("BANKACCTFROM");
        return open("BANKTRANLIST").leaf("DTSTART", "20240101").leaf("DTEND", "20240131");
    }
    // Closes what beginBankStatement left open, innermost first. The list has to end before the
    // balance is written, because LEDGERBAL stands beside BANKTRANLIST and not in it. The default
    // DTASOF is expected to read as 31 January 2024, its time and zone left out.
    OfxBuilder& endBankStatement(const char* balance = "1234.56", const char* asOf = "20240131120000.000[-5:EST]") {
        close("BANKTRANLIST");
        open("LEDGERBAL").leaf("BALAMT", balance).leaf("DTASOF", asOf).close("LEDGERBAL");
        return close("STMTRS").close("STMTTRNRS");
    }

    // Puts the header, the root and a fixed sign-on part around the body collected so far. It
    // changes no member, so the builder can be extended and asked again. CODE and SEVERITY go
    // through closing() because they are leaves and need end tags in XML only.
    [[nodiscard]] QByteArray bytes() const {
        return m_header + "<OFX>" + eol() + "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0" + closing("CODE") +
               "<SEVERITY>INFO" + closing("SEVERITY") + "</STATUS>" + eol() + "<BANKMSGSRSV1>" + eol() + m_body +
               "</BANKMSGSRSV1>" + eol() + "</OFX>" + eol();
    }

private:
    [[nodiscard]] QByteArray eol() const { return m_dialect == Dialect::sgml ? "\r\n" : "\n"; }
    // Gives empty text for SGML, so bytes() can join its pieces without asking for the dialect
    // each time.
    [[nodiscard]] QByteArray closing(const char* tag) const {
        return m_dialect == Dialect::xml ? "</" + QByteArray(tag) + '>' : QByteArray();
    }

    Dialect m_dialect;
    QByteArray m_header;
    QByteArray m_body;
};

// One checking statement with the usual mix: a debit, a cheque, a payroll credit.
QByteArray checkingStatement(Dialect dialect) {
    OfxBuilder b(dialect);
    b.beginBankStatement("123456789");
    b.transaction({{"TRNTYPE", "DEBIT"},
                   {"DTPOSTED", "20240105"},
                   {"TRNAMT", "-42.17"},
                   {"FITID", "20240105001"},
                   {"NAME", "AT&amp;T"},
                   {"MEMO", "Monthly plan"}});
    b.transaction({{"TRNTYPE", "CHECK"},
                   {"DTPOSTED", "20240110"},
                   {"TRNAMT", "-250.00"},
                   {"FITID", "20240110002"},
                   {"CHECKNUM", "1042"},
                   {"NAME", "Check 1042"}});
    b.transaction({{"TRNTYPE", "CREDIT"},
                   {"DTPOSTED", "20240115120000.000[-5:EST]"},
                   {"TRNAMT", "1500.00"},
                   {"FITID", "20240115003"},
                   {"NAME", "ACME PAYROLL"},
                   {"MEMO", "acme payroll"}});
    return b.endBankStatement().bytes();
}

// Takes only the format, since both dialects must give the same statement. "AT&amp;T" is read as
// "AT&T", the memo "acme payroll" is gone because it equals the name but for case, and the last,
// empty list says that no warning is allowed.
ParsedStatement expectedChecking(StatementFormat format) {
    return ParsedStatement{format,
                           QStringLiteral("123456789"),
                           QStringLiteral("USD"),
                           money("1234.56"),
                           LocalDate(2024, 1, 31),
                           {line(LocalDate(2024, 1, 5), "-42.17", "AT&T", "Monthly plan", nullptr, "20240105001"),
                            line(LocalDate(2024, 1, 10), "-250.00", "Check 1042", nullptr, "1042", "20240110002"),
                            line(LocalDate(2024, 1, 15), "1500.00", "ACME PAYROLL", nullptr, nullptr, "20240115003")},
                           {}};
}

// A statement holding the given STMTTRN elements as its only block.
ParsedStatement parseOne(std::initializer_list<std::pair<const char*, QByteArray>> elements,
                         Dialect dialect = Dialect::xml) {
    OfxBuilder b(dialect);
    b.beginBankStatement("1").transaction(elements);
    return OFXParser::parse(b.endBankStatement().bytes(), StatementFormat::ofx);
}

} // namespace

TEST(OFXParser, SgmlAndXmlDialectsReadTheSame) {
    // The third row differs from the first only in the format passed in: the parser reports the
    // format it was given and does not work it out from the content.
    for (const auto& [name, dialect, format] :
         {std::tuple{"1.x SGML with CR LF", Dialect::sgml, StatementFormat::ofx},
          std::tuple{"2.x XML", Dialect::xml, StatementFormat::ofx},
          std::tuple{"QFX keeps its format", Dialect::sgml, StatementFormat::qfx}}) {
        SCOPED_TRACE(name);
        // Comparing the whole statement also catches leftovers of the dialect, such as a carriage
        // return kept at the end of an SGML value.
        EXPECT_EQ(OFXParser::parse(checkingStatement(dialect), format), expectedChecking(format));
    }
}

// Several leaves here share a line, as in "<CODE>0<SEVERITY>INFO</STATUS>", so a value has to end
// at the next tag and not only at a line break. The elements the parser does not need must neither
// end up in the statement nor raise a warning.
TEST(OFXParser, QfxWithIntuitElementsAndCreditCardStatement) {
    // Quicken's download adds INTU.* elements; a card statement uses CCSTMTRS and CCACCTFROM.
    const QByteArray qfx = QByteArray(kSgmlHeader) +
                           "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
                           "<INTU.BID>10898\r\n<INTU.USERID>someone\r\n</SONRS></SIGNONMSGSRSV1>\r\n"
                           "<CREDITCARDMSGSRSV1><CCSTMTTRNRS><TRNUID>0<CCSTMTRS>\r\n<CURDEF>CAD\r\n"
                           "<CCACCTFROM>\r\n<ACCTID>4111XXXXXXXX1111\r\n</CCACCTFROM>\r\n<BANKTRANLIST>\r\n"
                           "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20240302000000\r\n<TRNAMT>-19.99\r\n"
                           "<FITID>320240302\r\n<NAME>NETFLIX.COM\r\n</STMTTRN>\r\n"
                           "<STMTTRN>\r\n<TRNTYPE>CREDIT\r\n<DTPOSTED>20240305\r\n<TRNAMT>200.00\r\n"
                           "<FITID>320240305\r\n<NAME>PAYMENT THANK YOU\r\n</STMTTRN>\r\n</BANKTRANLIST>\r\n"
                           "<LEDGERBAL><BALAMT>-845.12<DTASOF>20240331</LEDGERBAL>\r\n"
                           "</CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>\r\n";
    const ParsedStatement s = OFXParser::parse(qfx, StatementFormat::qfx);
    EXPECT_EQ(
        s, (ParsedStatement{StatementFormat::qfx,
                            QStringLiteral("4111XXXXXXXX1111"),
                            QStringLiteral("CAD"),
                            money("-845.12"),
                            LocalDate(2024, 3, 31),
                            {line(LocalDate(2024, 3, 2), "-19.99", "NETFLIX.COM", nullptr, nullptr, "320240302"),
                             line(LocalDate(2024, 3, 5), "200.00", "PAYMENT THANK YOU", nullptr, nullptr, "320240305")},
                            {}}));
    // Type and sign agree in both lines here. The amounts test below gives no TRNTYPE and so shows
    // the kind following from the sign alone.
    EXPECT_EQ(s.transactions[0].kind, TransactionKind::withdrawal);
    EXPECT_EQ(s.transactions[1].kind, TransactionKind::deposit);
}

TEST(OFXParser, CharacterSetFollowsTheHeader) {
    struct Case {
        const char* name;
        QByteArray header;
        QByteArray payeeBytes;
        QString expected;
    };
    // CHARSET:1252 stays in this header, so the case also shows that ENCODING:UTF-8 outranks it.
    const QByteArray sgmlUtf8 = QByteArray(kSgmlHeader).replace("ENCODING:USASCII", "ENCODING:UTF-8");
    const QByteArray sgmlNone = QByteArray(kSgmlHeader).replace("CHARSET:1252", "CHARSET:NONE");
    const QByteArray xml1252 = QByteArray(kXmlHeader).replace("UTF-8", "windows-1252");
    // The byte E9 is é in Windows-1252 but no complete UTF-8 sequence at the end of a text, while
    // C3 A9 is é in UTF-8 and the two characters Ã and © in Windows-1252. The pair therefore tells
    // which decoder ran, and a lone E9 forces the fallback where nothing is declared.
    for (const Case& c : {
             Case{"SGML CHARSET 1252", kSgmlHeader, "Caf\xE9 \x93Ol\xE9\x94", QString::fromUtf8("Café “Olé”")},
             Case{"SGML ENCODING UTF-8", sgmlUtf8, "Caf\xC3\xA9", QString::fromUtf8("Café")},
             Case{"SGML CHARSET 1252 trusts the header over UTF-8 looking bytes", kSgmlHeader, "Caf\xC3\xA9",
                  QString::fromUtf8("CafÃ©")},
             Case{"SGML undeclared: UTF-8 where valid", sgmlNone, "Caf\xC3\xA9", QString::fromUtf8("Café")},
             Case{"SGML undeclared: Windows-1252 otherwise", sgmlNone, "Caf\xE9", QString::fromUtf8("Café")},
             Case{"XML UTF-8", kXmlHeader, "Z\xC3\xBCrich \xE2\x82\xAC", QString::fromUtf8("Zürich €")},
             Case{"XML windows-1252", xml1252, "Z\xFCrich \x80", QString::fromUtf8("Zürich €")},
             Case{"XML UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + QByteArray(kXmlHeader), "Caf\xC3\xA9",
                  QString::fromUtf8("Café")},
         }) {
        SCOPED_TRACE(c.name);
        // Searches the whole header instead of its start, because the case with a byte-order mark
        // has three bytes before "<?xml".
        const Dialect dialect = c.header.contains("<?xml") ? Dialect::xml : Dialect::sgml;
        OfxBuilder b(dialect);
        b.header(c.header).beginBankStatement("1");
        b.transaction({{"DTPOSTED", "20240105"}, {"TRNAMT", "-1.00"}, {"NAME", c.payeeBytes}});
        const ParsedStatement s = OFXParser::parse(b.endBankStatement().bytes(), StatementFormat::ofx);
        // Stops this test when the line is missing, since the next line reads element 0.
        ASSERT_EQ(s.transactions.size(), 1u);
        EXPECT_EQ(s.transactions[0].payee, c.expected);
    }
}

TEST(OFXParser, RootElementIsRequired) {
    const LedraError noRoot =
        LedraError::importParsingFailed(QStringLiteral("File does not contain a valid <OFX> root element."));
    // A transaction tag alone is not enough: without the root the file is refused, even though its
    // header is complete. Empty input gives the same error.
    EXPECT_EQ(thrownError([] { (void)OFXParser::parse(QByteArray(kSgmlHeader) + "<STMTTRN>", StatementFormat::ofx); }),
              noRoot);
    EXPECT_EQ(thrownError([] { (void)OFXParser::parse(QByteArray(), StatementFormat::ofx); }), noRoot);

    // Tag names match in either case, and a file may lack the header altogether. The payee ends at
    // the transaction's end tag.
    const ParsedStatement lower = OFXParser::parse("<ofx><stmttrn><dtposted>20240105<trnamt>-3.50<name>Coffee"
                                                   "</stmttrn></ofx>",
                                                   StatementFormat::ofx);
    EXPECT_EQ(lower.transactions, std::vector{line(LocalDate(2024, 1, 5), "-3.50", "Coffee")});
    // A root with nothing in it is no error. The absent values are null, not empty text or zero,
    // and there is no warning.
    EXPECT_EQ(OFXParser::parse("<OFX></OFX>", StatementFormat::ofx),
              (ParsedStatement{StatementFormat::ofx, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}, {}}));
}

// The first eight digits give the day as written, and a time or zone after them does not move it:
// 23:59:59 at +14 on 15 January stays 15 January. Spaces around the text are allowed, dashes are
// not. Years run from 1900 to 2200, both included, and anything unreadable comes back as null
// instead of an error.
TEST(OFXParser, PostedDates) {
    struct Case {
        const char* text;
        std::optional<LocalDate> expected;
    };
    for (const Case& c : {
             Case{"20240115", LocalDate(2024, 1, 15)},
             Case{"20240115120000.000[-5:EST]", LocalDate(2024, 1, 15)},
             Case{"20240115235959[+14:LINT]", LocalDate(2024, 1, 15)},
             Case{"  20240229  ", LocalDate(2024, 2, 29)},
             // A day past the month's end is a bad date, never rolled into the next month.
             Case{"20240231", std::nullopt},
             Case{"20230229", std::nullopt},
             Case{"20120431", std::nullopt},
             Case{"2024-01-15", std::nullopt},
             Case{"20241301", std::nullopt},
             // Years no statement holds.
             Case{"00000101", std::nullopt},
             Case{"18991231", std::nullopt},
             Case{"19000101", LocalDate(1900, 1, 1)},
             Case{"22001231", LocalDate(2200, 12, 31)},
             Case{"22010101", std::nullopt},
             Case{"99991231", std::nullopt},
             Case{"20240100", std::nullopt},
             Case{"2024011", std::nullopt},
             Case{"", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OFXParser::parseOFXDate(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(OFXParser, AmountsAreReadExactlyAndCheckedForRange) {
    struct Case {
        const char* text;
        // The amount in ten-thousandths, so -12.50 is -125000 and 1234,5 is 12345000. Null means
        // that the line must be skipped with a warning.
        std::optional<std::int64_t> raw;
        TransactionKind kind = TransactionKind::withdrawal;
    };
    // A single comma is the decimal mark, and a second one makes the text unreadable. The largest
    // amount is INT64_MAX, 9223372036854775807, over 10000; its last digit raised by one no longer
    // fits. Zero counts as a withdrawal, since only amounts above zero are deposits.
    for (const Case& c : {
             Case{"-12.50", -125000},
             Case{"-12,50", -125000}, // a decimal comma, as OFX allows
             Case{"1234,5", 12345000, TransactionKind::deposit},
             Case{"+5.00", 50000, TransactionKind::deposit},
             Case{"0.00", 0},
             Case{".01", 100, TransactionKind::deposit},
             Case{"1,2,3", std::nullopt},
             Case{"922337203685477.5807", INT64_MAX, TransactionKind::deposit},
             Case{"922337203685477.5808", std::nullopt}, // out of range is unreadable, never wrapped
             Case{"99999999999999999999", std::nullopt},
             Case{"12.5e3", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        const ParsedStatement s = parseOne({{"DTPOSTED", "20240105"}, {"TRNAMT", c.text}, {"NAME", "X"}});
        // The unreadable rows have no line to look at, so they check the warning and leave before
        // element 0 is read.
        if (!c.raw) {
            EXPECT_TRUE(s.transactions.empty());
            EXPECT_EQ(s.warnings,
                      std::vector{QStringLiteral("Skipped OFX transaction #1: missing or invalid TRNAMT.")});
            continue;
        }
        ASSERT_EQ(s.transactions.size(), 1u);
        EXPECT_EQ(s.transactions[0].amount, MoneyAmount::fromRaw(*c.raw));
        EXPECT_EQ(s.transactions[0].kind, c.kind);
    }
}

TEST(OFXParser, EntitiesAreDecodedOnceInEveryValue) {
    struct Case {
        QByteArray written;
        QString expected;
    };
    // "&amp;lt;" has to stop at "&lt;", because a second pass would turn it into "<". What names
    // no character stays as written: an unknown name, code 0, the surrogate D800, 110000 which
    // lies just past the last code point 10FFFF, and an entity without its semicolon.
    for (const Case& c : {
             Case{"AT&amp;T", QStringLiteral("AT&T")},
             Case{"&amp;lt;b&amp;gt;", QStringLiteral("&lt;b&gt;")},
             Case{"O&apos;Brien &quot;&#39;&quot;", QStringLiteral("O'Brien \"'\"")},
             Case{"Caf&#233; &#xE9;&#XE9; &#x1F600;", QString::fromUtf8("Café éé 😀")},
             Case{"&bogus; &#0; &#xD800; &#x110000; & &amp", QStringLiteral("&bogus; &#0; &#xD800; &#x110000; & &amp")},
         }) {
        SCOPED_TRACE(c.written.constData());
        // The memo gets "m " in front because a memo equal to the name would be dropped, and its
        // decoding could then not be seen.
        const ParsedStatement s = parseOne({{"DTPOSTED", "20240105"},
                                            {"TRNAMT", "-1"},
                                            {"FITID", c.written},
                                            {"NAME", c.written},
                                            {"MEMO", "m " + c.written}});
        ASSERT_EQ(s.transactions.size(), 1u);
        EXPECT_EQ(s.transactions[0].payee, c.expected);
        EXPECT_EQ(s.transactions[0].memo, QStringLiteral("m ") + c.expected);
        EXPECT_EQ(s.transactions[0].fitid, c.expected);
    }
}

TEST(OFXParser, PayeeMemoAndNumberFallbacks) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<const char*, QByteArray>> elements;
        QString payee;
        std::optional<QString> memo;
        std::optional<QString> number;
    };
    // Date and amount are the same in each row, so no row is skipped and only the fallbacks
    // differ.
    const std::pair<const char*, QByteArray> date{"DTPOSTED", "20240105"};
    const std::pair<const char*, QByteArray> amount{"TRNAMT", "-1.00"};
    // The payee is the name, else the memo, else the type in upper case, else "Bank Transaction".
    // A memo that has become the payee is not given again as the memo. Values are trimmed before
    // they are judged, so " " counts as absent and " R-77 " gives "R-77".
    for (const Case& c : {
             Case{"memo equal to the name but for case is dropped",
                  {date, amount, {"NAME", "Corner Shop"}, {"MEMO", "CORNER SHOP"}},
                  "Corner Shop",
                  {},
                  {}},
             Case{"memo alone becomes the payee", {date, amount, {"MEMO", "POS 1234"}}, "POS 1234", {}, {}},
             Case{"type alone becomes the payee, upper-cased", {date, amount, {"TRNTYPE", "pos"}}, "POS", {}, {}},
             Case{"nothing at all", {date, amount}, "Bank Transaction", {}, {}},
             Case{"blank name and memo count as none",
                  {date, amount, {"NAME", "   "}, {"MEMO", ""}},
                  "Bank Transaction",
                  {},
                  {}},
             Case{"blank CHECKNUM falls back to REFNUM",
                  {date, amount, {"NAME", "N"}, {"CHECKNUM", " "}, {"REFNUM", " R-77 "}},
                  "N",
                  {},
                  "R-77"},
             Case{"CHECKNUM wins over REFNUM",
                  {date, amount, {"NAME", "N"}, {"REFNUM", "R"}, {"CHECKNUM", "101"}},
                  "N",
                  {},
                  "101"},
         }) {
        SCOPED_TRACE(c.name);
        const ParsedStatement s = parseOne(c.elements);
        ASSERT_EQ(s.transactions.size(), 1u);
        EXPECT_EQ(s.transactions[0].payee, c.payee);
        EXPECT_EQ(s.transactions[0].memo, c.memo);
        EXPECT_EQ(s.transactions[0].number, c.number);
        // No row has a FITID, and that has to read as null and not as empty text.
        EXPECT_EQ(s.transactions[0].fitid, std::nullopt);
    }
}

// Blocks are numbered from 1 by their place in the file, skipped ones included, so the last is #7
// although only three lines were read before it. The date is checked before the amount: the fourth
// block lacks both, and its warning names DTPOSTED.
TEST(OFXParser, BadBlocksAreSkippedWithTheirNumber) {
    OfxBuilder b(Dialect::sgml);
    b.beginBankStatement("1");
    b.transaction({{"DTPOSTED", "20240101"}, {"TRNAMT", "-1"}, {"NAME", "one"}});
    b.transaction({{"DTPOSTED", "20240102"}, {"TRNAMT", "-2"}, {"NAME", "two"}});
    b.transaction({{"DTPOSTED", "20240103"}, {"NAME", "three has no amount"}});
    b.transaction({{"NAME", "four has neither"}});
    b.transaction({{"DTPOSTED", "2024-01-05"}, {"TRNAMT", "-5"}, {"NAME", "five has a bad date"}});
    b.transaction({{"DTPOSTED", "20240106"}, {"TRNAMT", "-6"}, {"NAME", "six"}});
    b.transaction({{"DTPOSTED", "00000107"}, {"TRNAMT", "-7"}, {"NAME", "seven is dated in year 0"}});
    const ParsedStatement s = OFXParser::parse(b.endBankStatement().bytes(), StatementFormat::ofx);
    EXPECT_EQ(s.transactions,
              (std::vector{line(LocalDate(2024, 1, 1), "-1", "one"), line(LocalDate(2024, 1, 2), "-2", "two"),
                           line(LocalDate(2024, 1, 6), "-6", "six")}));
    EXPECT_EQ(s.warnings, (std::vector{QStringLiteral("Skipped OFX transaction #3: missing or invalid TRNAMT."),
                                       QStringLiteral("Skipped OFX transaction #4: missing or invalid DTPOSTED."),
                                       QStringLiteral("Skipped OFX transaction #5: missing or invalid DTPOSTED."),
                                       QStringLiteral("Skipped OFX transaction #7: missing or invalid DTPOSTED.")}));
}

TEST(OFXParser, OnlyTheFirstLedgerBalanceIsRead) {
    OfxBuilder b;
    // Closes the list by hand and leaves endBankStatement out, since that would add a ledger
    // balance of its own.
    b.beginBankStatement("1").close("BANKTRANLIST");
    // Stands first and holds the same two child tags as LEDGERBAL. A reader that took the first
    // BALAMT it met, without regard to the element around it, would give 999.00.
    b.open("AVAILBAL").leaf("BALAMT", "999.00").leaf("DTASOF", "20240201").close("AVAILBAL");
    b.open("LEDGERBAL").leaf("BALAMT", "-10,25").leaf("DTASOF", "20240131").close("LEDGERBAL");
    // Has the later date, so the expected -10.25 shows that position in the file decides and not
    // DTASOF.
    b.open("LEDGERBAL").leaf("BALAMT", "5.00").leaf("DTASOF", "20240301").close("LEDGERBAL");
    b.close("STMTRS").close("STMTTRNRS");
    const ParsedStatement s = OFXParser::parse(b.bytes(), StatementFormat::ofx);
    EXPECT_EQ(s.statementBalance, money("-10.25"));
    EXPECT_EQ(s.statementAsOfDate, LocalDate(2024, 1, 31));
}

TEST(OFXParser, SeveralAccountsReadOnlyTheChosenOne) {
    OfxBuilder b(Dialect::sgml);
    b.beginBankStatement("111");
    // ACCTID inside a transaction names the other side of a transfer, not the statement's account.
    b.open("STMTTRN").leaf("DTPOSTED", "20240101").leaf("TRNAMT", "-1").leaf("NAME", "to savings");
    b.open("BANKACCTTO").leaf("ACCTID", "999").close("BANKACCTTO").close("STMTTRN");
    b.endBankStatement("100.00");
    b.beginBankStatement("222", "EUR");
    b.transaction({{"DTPOSTED", "20240102"}, {"TRNAMT", "-2"}, {"NAME", "two"}});
    // The third block of the file but the second of account 222. It has no date, so it gives a
    // warning only when that account is read.
    b.transaction({{"TRNAMT", "-3"}});
    b.endBankStatement("200.00");
    const QByteArray bytes = b.bytes();

    EXPECT_EQ(OFXParser::accountIdentifiers(bytes), (std::vector{QStringLiteral("111"), QStringLiteral("222")}));

    // With no account asked for, the first in the file is read. The bad block of account 222 is
    // not mentioned, as the warnings cover only the account that was read and the fact that there
    // are others.
    const ParsedStatement first = OFXParser::parse(bytes, StatementFormat::ofx);
    EXPECT_EQ(first.accountIdentifier, QStringLiteral("111"));
    EXPECT_EQ(first.statementBalance, money("100"));
    EXPECT_EQ(first.transactions, std::vector{line(LocalDate(2024, 1, 1), "-1", "to savings")});
    EXPECT_EQ(first.warnings, std::vector{QStringLiteral(
                                  "This file holds statements for 2 accounts; only the transactions of account 111 "
                                  "were read.")});

    const ParsedStatement second = OFXParser::parse(bytes, StatementFormat::ofx, QStringLiteral("222"));
    EXPECT_EQ(second.accountIdentifier, QStringLiteral("222"));
    EXPECT_EQ(second.currencyCode, QStringLiteral("EUR"));
    EXPECT_EQ(second.statementBalance, money("200"));
    EXPECT_EQ(second.transactions, std::vector{line(LocalDate(2024, 1, 2), "-2", "two")});
    // The skipped block keeps its place in the file.
    // The caller chose the account knowing of the others: no word about them.
    EXPECT_EQ(second.warnings,
              (std::vector{QStringLiteral("Skipped OFX transaction #3: missing or invalid DTPOSTED.")}));

    // An account the file does not hold is an error. Falling back to the first one would put
    // another account's lines in its place.
    EXPECT_EQ(thrownError([&] { (void)OFXParser::parse(bytes, StatementFormat::ofx, QStringLiteral("333")); }),
              LedraError::importParsingFailed(QStringLiteral("File does not contain a statement for account 333.")));
    // One account is not a choice: no warning.
    EXPECT_TRUE(OFXParser::parse(checkingStatement(Dialect::xml), StatementFormat::ofx, QStringLiteral("123456789"))
                    .warnings.empty());
}

TEST(OFXParser, MalformedStructureStaysBoundedAndTolerant) {
    // An unclosed block at the end is dropped; a nested opening tag does not start a second block;
    // a "<" that starts no tag is text.
    const QByteArray bytes = "<OFX><STMTTRN><DTPOSTED>20240101<STMTTRN><TRNAMT>-1<NAME>a <b> c</STMTTRN>"
                             "<<STMTTRN><DTPOSTED>20240102<TRNAMT>-2<NAME>cut off";
    const ParsedStatement s = OFXParser::parse(bytes, StatementFormat::ofx);
    EXPECT_EQ(s.transactions, std::vector{line(LocalDate(2024, 1, 1), "-1", "a")});

    // Every prefix of a real file reads or fails with the root sentence; none crashes.
    const QByteArray full = checkingStatement(Dialect::sgml);
    // Runs from the empty file to the whole one, so the cut falls once at each byte: within the
    // header, a tag, a value or an entity.
    for (qsizetype length = 0; length <= full.size(); ++length) {
        try {
            (void)OFXParser::parse(full.first(length), StatementFormat::ofx);
        } catch (const LedraError& error) {
            // Only the kind of error is compared. An exception of another type is not caught here
            // and fails the test.
            EXPECT_EQ(error.kind(), LedraError::Kind::ImportParsingFailed);
        }
    }
}

TEST(OFXParser, EveryAccountOfAMultiAccountFileCanBeRead) {
    const QByteArray& file = fixtures::kTwoAccountOfx;
    ASSERT_EQ(OFXParser::accountIdentifiers(file),
              (std::vector{QStringLiteral("000111222333"), QStringLiteral("000444555666")}));
    // Naming the account takes away the warning about several accounts, so the list of warnings
    // must be empty although the file holds two.
    const ParsedStatement checking = OFXParser::parse(file, StatementFormat::ofx, QStringLiteral("000111222333"));
    EXPECT_EQ(checking.transactions.size(), 2U);
    EXPECT_EQ(checking.statementBalance, money("1000"));
    EXPECT_TRUE(checking.warnings.empty());
    const ParsedStatement savings = OFXParser::parse(file, StatementFormat::ofx, QStringLiteral("000444555666"));
    EXPECT_EQ(savings.transactions,
              std::vector{line(LocalDate(2024, 1, 31), "3.21", "Interest", nullptr, nullptr, "S1")});
    EXPECT_EQ(savings.statementBalance, money("5000"));
}

TEST(OFXParser, ActivityThatIsNoBankLineIsCountedAndNamed) {
    // Nothing to import is reported as an error that counts what was found, so the caller does not
    // get an empty statement that looks like a month without lines.
    EXPECT_EQ(thrownError([&] { (void)OFXParser::parse(fixtures::kInvestmentOnlyOfx, StatementFormat::ofx); }),
              LedraError::importParsingFailed(QStringLiteral(
                  "This file holds only investment activity (3 transactions), which is not imported into a bank or "
                  "card account.")));

    // Cash lines of the brokerage account are bank lines; the trades beside them are named.
    QByteArray withCash = fixtures::kInvestmentOnlyOfx;
    withCash.replace("</INVTRANLIST>", "<INVBANKTRAN><STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240120<TRNAMT>500.00"
                                       "<FITID>K1<NAME>Deposit</STMTTRN><SUBACCTFUND>CASH</INVBANKTRAN></INVTRANLIST>");
    const ParsedStatement cash = OFXParser::parse(withCash, StatementFormat::ofx);
    EXPECT_EQ(cash.transactions,
              std::vector{line(LocalDate(2024, 1, 20), "500", "Deposit", nullptr, nullptr, "K1")});
    // One bank line is enough to turn the error into a warning: the three trades are still
    // counted, but the statement is returned.
    EXPECT_EQ(cash.warnings, std::vector{QStringLiteral("3 investment transactions in this file are not imported "
                                                        "into a bank or card account.")});

    // The transfer has an amount, a date and two accounts but no STMTTRN, so none of it may be
    // read as a line.
    const QByteArray transferOnly =
        "<OFX><BANKMSGSRSV1><INTRATRNRS><INTRARS><SRVRTID>X1<XFERINFO><BANKACCTFROM><ACCTID>111</BANKACCTFROM>"
        "<BANKACCTTO><ACCTID>222</BANKACCTTO><TRNAMT>100.00</XFERINFO><DTPOSTED>20240105</INTRARS></INTRATRNRS>"
        "</BANKMSGSRSV1></OFX>";
    EXPECT_EQ(thrownError([&] { (void)OFXParser::parse(transferOnly, StatementFormat::ofx); }),
              LedraError::importParsingFailed(
                  QStringLiteral("This file holds only transfer responses (1), which are not statement lines.")));

    // A day past the month's end: the line is skipped with a warning, not moved into March.
    OfxBuilder b;
    b.beginBankStatement("1");
    // 2012 is a leap year, so 29 February is a date and the 31st is not. The second block shows
    // that the bad one before it does not stop the reading.
    b.transaction({{"DTPOSTED", "20120231"}, {"TRNAMT", "-1"}, {"NAME", "bad"}});
    b.transaction({{"DTPOSTED", "20120229"}, {"TRNAMT", "-2"}, {"NAME", "leap"}});
    b.endBankStatement();
    const ParsedStatement dates = OFXParser::parse(b.bytes(), StatementFormat::ofx);
    EXPECT_EQ(dates.transactions, std::vector{line(LocalDate(2012, 2, 29), "-2", "leap")});
    EXPECT_EQ(dates.warnings,
              std::vector{QStringLiteral("Skipped OFX transaction #1: missing or invalid DTPOSTED.")});
}
