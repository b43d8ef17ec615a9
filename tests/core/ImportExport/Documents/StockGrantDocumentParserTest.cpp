/*
 * Checks how StockGrantDocumentParser turns an award agreement, given as one text or as separate
 * pages, into a grant record with header fields, vesting blocks, warnings and a display name.
 * Three whole documents come first, followed by tables for dates, schedule rows and header edge
 * cases. The closing tests deal with character lengths, overflow and the clean-up done when a
 * record is made. Expected quantities are written as raw fixed-point values, so they compare
 * exactly.
 */
#include "ImportExport/Documents/StockGrantDocumentParser.h"

#include "Models/Records/RecordSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace ledra;

namespace {

// Raw units per share: half a share is 50,000,000, which lets fractional grants compare without
// floating point.
constexpr std::int64_t kShare = 100'000'000;
// Raw units per unit of money: 12.5 is 12 * 10,000 + 5,000 = 125,000.
constexpr std::int64_t kUnit = 10'000;

// Takes whole shares only; fractional expectations are written directly as a part of kShare.
ShareQuantity sharesOf(std::int64_t whole) { return ShareQuantity::fromRaw(whole * kShare); }

// Sets just the id, symbol and name; the other fields keep their defaults. Each call makes a new
// id, so two securities differ even with equal text.
Security security(const QString& symbol, const QString& name) {
    Security s;
    s.id = newRecordId();
    s.symbol = symbol;
    s.name = name;
    return s;
}

// Compared in full, so a change of wording in the parser has to be repeated here. It is expected
// when no ticker was printed and none was found among the securities passed in.
const QString kNoTicker = QStringLiteral("No stock ticker was printed in this agreement \u2014 enter the ticker (e.g. "
                                         "AAPL, VLMR) or toggle Private / Pre-IPO before importing.");
const QString kNoRows =
    QStringLiteral("No explicit vesting table rows were detected. You can add or generate blocks below.");

TEST(StockGrantDocumentParserTest, RestrictedStockUnitAgreement) {
    // Several lines carry noise around the value: a numbered label, "(electronic)" after the grant
    // code, and a dash and "units" around 600. In the schedule, the blank line does not end the
    // rows, while the total and the dated line after it add no block.
    const QString text = QStringLiteral("VELMORA SYSTEMS INC\r\n"
                                        "2020 Equity Incentive Plan\r\n"
                                        "Restricted Stock Unit Award Agreement\r\n"
                                        "Participant: JANE Q DOE\r\n"
                                        "Grant ID: G-2024-0315 (electronic)\r\n"
                                        "1. Grant Date: 03/15/2024\r\n"
                                        "Number of RSUs: - 600 units\r\n"
                                        "Fair Market Value: $152.25 per share\r\n"
                                        "Common stock (NASDAQ: VLMR) of the Company.\r\n"
                                        "VESTING SCHEDULE\r\n"
                                        "Vest Date    Shares    Status\r\n"
                                        "03/15/2025 150 Released\r\n"
                                        "03/15/2026 150 Unvested\r\n"
                                        "\r\n"
                                        "03/15/2027 150 Scheduled\r\n"
                                        "Cancelled 03/15/2028 150\r\n"
                                        "Total 600\r\n"
                                        "06/01/2030 999 later\r\n");
    const ParsedStockGrantDocument d = StockGrantDocumentParser::parse(text, QStringLiteral("vlmr.pdf"), {});
    EXPECT_EQ(d.fileName, QStringLiteral("vlmr.pdf"));
    EXPECT_EQ(d.awardType, StockAwardType::rsu);
    EXPECT_EQ(d.employerName, QStringLiteral("Velmora Systems Inc"));
    EXPECT_EQ(d.planName, QStringLiteral("2020 Equity Incentive Plan"));
    EXPECT_EQ(d.recipientName, QStringLiteral("Jane Q Doe"));
    EXPECT_EQ(d.grantCode, QStringLiteral("G-2024-0315"));
    EXPECT_EQ(d.grantDate, LocalDate(2024, 3, 15));
    EXPECT_FALSE(d.acknowledgeDate);
    EXPECT_EQ(d.totalShares, sharesOf(600));
    // With no exercise price printed, the strike is zero and not absent; the fair market value
    // goes to the grant price instead.
    EXPECT_EQ(d.strikePrice, MoneyAmount::zero());
    EXPECT_EQ(d.grantPrice, MoneyAmount::fromRaw(1'522'500));
    EXPECT_EQ(d.detectedSymbol, QStringLiteral("VLMR"));
    // Counted from the grant date to the last row, 03/15/2024 to 03/15/2028. The cancelled row
    // counts too; without it the result would be 36.
    EXPECT_EQ(d.vestingMonths, 48);
    // An assertion and not an expectation, because the lines below index into the blocks.
    ASSERT_EQ(d.blocks.size(), 4u);
    EXPECT_EQ(d.blocks[0].status, VestingTrancheStatus::vested);
    // "Unvested" contains "vested", so the status words have to be told apart as a whole.
    EXPECT_EQ(d.blocks[1].status, VestingTrancheStatus::unvested);
    EXPECT_EQ(d.blocks[3].status, VestingTrancheStatus::forfeited);
    EXPECT_EQ(d.blocks[3].shares, sharesOf(150));
    EXPECT_EQ(d.blocks[3].rawLine, QStringLiteral("Cancelled 03/15/2028 150"));
    // Forfeited shares are part of the sum: 4 * 150 = 600.
    EXPECT_TRUE(d.blocksMatchTotal());
    EXPECT_TRUE(d.warnings.empty());
    // Built from symbol, award type, grant year and share total, with the grant code added after a
    // bullet when there is one.
    EXPECT_EQ(d.grantName, QStringLiteral("VLMR RSU 2024 (600 sh) \u2022 G-2024-0315"));
    EXPECT_EQ(d.extractedText.indexOf(u'\r'), -1);

    ParsedStockGrantDocument copy = d;
    EXPECT_EQ(qHash(copy), qHash(d));
    // One share more in a single block must change both equality and hash, which shows that both
    // reach into the nested blocks.
    copy.blocks[2].shares = sharesOf(151);
    EXPECT_NE(copy, d);
    EXPECT_NE(qHash(copy), qHash(d));
}

TEST(StockGrantDocumentParserTest, OptionGrantFromPagesWithVaultTicker) {
    // The pages are passed in the order 2, 0, 1 and must be joined by pageIndex. The schedule is
    // opened by its column header alone, and the grant date stands on the line below its label.
    const std::vector<StatementDocumentPage> pages = {
        {.pageIndex = 2,
         .lines = {QStringLiteral("Date of Vest    Options"), QStringLiteral("Sept. 1st, 2026 2,500"),
                   QStringLiteral("1 March 2027 2,500")}},
        {.pageIndex = 0,
         .lines = {QStringLiteral("Notice of Non-Qualified Stock Option Grant"),
                   QStringLiteral("NORTHWIND TRADING COMPANY"), QStringLiteral("Options Granted: 5,000"),
                   QStringLiteral("Exercise Price: $12.5"), QStringLiteral("Date of Grant:"),
                   QStringLiteral("September 1, 2025")}},
        {.pageIndex = 1, .lines = {QStringLiteral("Ticker: PLAN"), QStringLiteral("Acceptance Date: 2025-09-03")}},
    };
    // The vault name ends in "Co" and the document's in "Company", yet they must match. The
    // symbols are in lower case to show that the detected one is returned in capitals.
    const std::vector<Security> vault = {security(QStringLiteral("msft"), QStringLiteral("Microsoft Corporation")),
                                         security(QStringLiteral("nwtc"), QStringLiteral("Northwind Trading Co"))};
    const ParsedStockGrantDocument d = StockGrantDocumentParser::parse(pages, QStringLiteral("grant.pdf"), vault);
    EXPECT_TRUE(d.extractedText.contains(QStringLiteral("\n\n--- PAGE BREAK ---\n\n")));
    // Page 0 was passed after page 2 and before page 1, so this compares the joined text with the
    // page numbers.
    EXPECT_LT(d.extractedText.indexOf(QStringLiteral("Notice")), d.extractedText.indexOf(QStringLiteral("Ticker")));
    EXPECT_EQ(d.awardType, StockAwardType::nso);
    EXPECT_EQ(d.employerName, QStringLiteral("Northwind Trading Company"));
    EXPECT_EQ(d.detectedSymbol, QStringLiteral("NWTC")); // "PLAN" is never a ticker; matched in the vault
    EXPECT_EQ(d.grantDate, LocalDate(2025, 9, 1));
    EXPECT_EQ(d.acknowledgeDate, LocalDate(2025, 9, 3));
    EXPECT_EQ(d.strikePrice, MoneyAmount::fromRaw(12 * kUnit + 5000));
    // No fair market value is printed, so the grant price is absent, while a missing strike would
    // be zero.
    EXPECT_FALSE(d.grantPrice);
    EXPECT_EQ(d.totalShares, sharesOf(5000));
    ASSERT_EQ(d.blocks.size(), 2u);
    // One row writes the month first with an ordinal day, the other the day first; both have to
    // give a date.
    EXPECT_EQ(d.blocks[0].vestDate, LocalDate(2026, 9, 1));
    EXPECT_EQ(d.blocks[1].vestDate, LocalDate(2027, 3, 1));
    // From 1 September 2025 to 1 March 2027. The acceptance date two days after the grant plays no
    // part.
    EXPECT_EQ(d.vestingMonths, 18);
    EXPECT_TRUE(d.warnings.empty());
    EXPECT_EQ(d.grantName, QStringLiteral("NWTC NSO 2025 (5000 sh)"));
}

TEST(StockGrantDocumentParserTest, SparseDocumentWithStrictRunAndWarnings) {
    // There is no schedule heading or column header here, only two adjacent lines made of a date
    // and a quantity. Those are accepted as rows; the dated line after the closing sentence, which
    // has more words, is not.
    const QString text = QStringLiteral("Performance Stock Unit notice\n"
                                        "Total Shares: 500\n"
                                        "Grant Date: soon\n"
                                        "later line Grant Date: 01/01/2020\n"
                                        "2025-01-10 200\n"
                                        "2026-01-10 250\n"
                                        "a closing sentence\n"
                                        "2027-01-05 10 units here\n");
    const ParsedStockGrantDocument d = StockGrantDocumentParser::parse(text, QStringLiteral("my.award.pdf"), {});
    EXPECT_EQ(d.awardType, StockAwardType::espp); // performance wording reads as a purchase plan award
    EXPECT_EQ(d.employerName, QString());
    EXPECT_FALSE(d.grantDate); // the first labelled line decides, even without a date
    ASSERT_EQ(d.blocks.size(), 2u);
    // With no grant date, the span runs between the first and last blocks, January 2025 to January
    // 2026.
    EXPECT_EQ(d.vestingMonths, 12);
    ASSERT_EQ(d.warnings.size(), 2u);
    // 200 + 250 = 450 differs from the 500 in the header. The order of the warnings is checked as
    // well, with the mismatch before the ticker.
    EXPECT_EQ(d.warnings[0], QStringLiteral("Vesting blocks sum to 450 shares, while header lists 500. Verify "
                                            "quantities before importing."));
    EXPECT_EQ(d.warnings[1], kNoTicker);
    // Without a symbol the name starts with the file name, minus only its last extension, so
    // "my.award" keeps its dot. The year is left out because no grant date was found.
    EXPECT_EQ(d.grantName, QStringLiteral("my.award ESPP (500 sh)"));

    // Empty text shows the defaults: an RSU over 36 months, both warnings, and no share count in
    // the name.
    const ParsedStockGrantDocument empty = StockGrantDocumentParser::parse(QString(), QStringLiteral("x.txt"), {});
    EXPECT_EQ(empty.awardType, StockAwardType::rsu);
    EXPECT_EQ(empty.vestingMonths, 36);
    EXPECT_EQ(empty.warnings, (std::vector<QString>{kNoRows, kNoTicker}));
    EXPECT_EQ(empty.grantName, QStringLiteral("x RSU"));
}

TEST(StockGrantDocumentParserTest, Dates) {
    // Slash dates are month first, so 15/03/2024 gives nothing. A date with a month name wins over
    // an earlier numeric one, as the third case shows. 30 February gives the value built from the
    // same three numbers, not an empty result.
    const std::vector<std::pair<QString, std::optional<LocalDate>>> cases = {
        {QStringLiteral("15/03/2024"), std::nullopt},
        {QStringLiteral("2024/3/5"), LocalDate(2024, 3, 5)},
        {QStringLiteral("03/04/2024 and later January 5, 2024"), LocalDate(2024, 1, 5)},
        {QStringLiteral("Sept. 1st, 2025"), LocalDate(2025, 9, 1)},
        {QStringLiteral("30 February 2024"), LocalDate(2024, 2, 30)},
        {QStringLiteral("decEMBER 9 1999"), LocalDate(1999, 12, 9)},
        {QStringLiteral("no date here 2024"), std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StockGrantDocumentParser::parseAnyDate(text), expected) << text.toStdString();
}

// One schedule case: the rows go below a heading, the optional total line above it. The expected
// quantities are raw values and may be listed in any order.
struct RowCase {
    const char* name;
    const char* rows;
    const char* totalLine;
    std::vector<std::int64_t> sharesRaw;
};

TEST(StockGrantDocumentParserTest, ScheduleRows) {
    // A bare 250 before a date is a quantity but a bare 12 is not, unless a unit word follows. 25%
    // of a labelled 800 gives 200; with no total there is nothing to take it from. Repeated rows
    // are all kept. Up to three unreadable lines leave a section open, and the fourth closes it.
    const std::vector<RowCase> cases = {
        {"quantity before the date", "250 03/15/2025", "", {250 * kShare}},
        {"small bare number before the date is no row", "12 03/15/2025\nfiller", "", {}},
        {"small number with a unit word", "12 units 03/15/2025", "", {12 * kShare}},
        {"half share", "0.5 03/15/2025", "", {kShare / 2}},
        {"percentage of the labelled total", "03/15/2025 25%", "Total Shares: 800", {200 * kShare}},
        {"percentage without a total", "03/15/2025 25%", "", {}},
        {"time of day", "03/15/2025 10:30 AM then 5", "", {}},
        {"a word ending in AM", "03/15/2025 PROGRAM 40", "", {}},
        {"a schedule printed twice",
         "03/15/2025 100\n03/15/2026 100\nVESTING SCHEDULE\n03/15/2025 100\n03/15/2026 100",
         "",
         {100 * kShare, 100 * kShare, 100 * kShare, 100 * kShare}},
        {"the fourth miss closes a section", "03/15/2025 100\na\nb\nc\nd\n03/15/2026 100", "", {100 * kShare}},
        {"three misses keep it open, headers and numbers are no misses",
         "03/15/2025 100\na\nb\n42\nVest Date Shares\nc\n03/15/2026 100",
         "",
         {100 * kShare, 100 * kShare}},
        {"a huge quantity is no value", "03/15/2025 99999999999999999999", "", {}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty total line leaves a blank first line, so the heading still stands on a line of
        // its own.
        const QString text =
            QString::fromUtf8(c.totalLine) + QStringLiteral("\nVESTING SCHEDULE\n") + QString::fromUtf8(c.rows);
        const ParsedStockGrantDocument d = StockGrantDocumentParser::parse(text, QStringLiteral("f"), {});
        std::vector<std::int64_t> raw;
        for (const ParsedVestingBlock& block : d.blocks)
            raw.push_back(block.shares.rawValue());
        // Both sides are sorted, so block order is not tested here, but a missing or additional
        // duplicate still fails.
        std::sort(raw.begin(), raw.end());
        std::vector<std::int64_t> expected = c.sharesRaw;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(raw, expected);
    }
}

TEST(StockGrantDocumentParserTest, HeaderFieldEdges) {
    struct Case {
        const char* name;
        const char* text;
        const char* employer;
        std::optional<std::int64_t> totalWhole;
    };
    // The dollar figure is skipped and 1,000 taken as the count; a negative fraction and a
    // percentage give no count at all. In the last case the label is ignored because a word
    // precedes it, so the whole line becomes the employer through its "Inc" ending.
    const std::vector<Case> cases = {
        {"an all-capital name re-cased, AND lowered", "ACME AND SONS HOLDINGS INC\nShares Granted: $25,000 1,000",
         "Acme and Sons Holdings Inc", 1000},
        {"a mixed-case name kept", "Employer:   Acme   Widgets llc\nTotal Shares: -0.5", "Acme Widgets llc",
         std::nullopt},
        {"a long line with a suffix in the middle is passed over",
         "one two three four five six seven Group eight nine ten\nNumber of Shares: 50%", "", std::nullopt},
        {"a label after a word does not count", "Revised Company: Other Inc", "Revised Company: Other Inc",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedStockGrantDocument d =
            StockGrantDocumentParser::parse(QString::fromUtf8(c.text), QStringLiteral("f"), {});
        EXPECT_EQ(d.employerName, QString::fromUtf8(c.employer));
        // A total that was not found is stored as zero, not as an empty optional.
        EXPECT_EQ(d.totalShares, c.totalWhole ? sharesOf(*c.totalWhole) : ShareQuantity::zero());
    }
}

TEST(StockGrantDocumentParserTest, UpperCasingThatChangesLengthKeepsCutsInPlace) {
    // "ß" upper-cases to "SS" and "ﬁ" to "FI": the value is cut after the label in the line itself.
    const QString text = QStringLiteral("Stra\u00dfe \ufb01rm\n"
                                        "\u2022 Company: Gro\u00df\ufb01eld Holdings\n"
                                        "Con\ufb01rmation Number:AB12345\n"
                                        "Participant:\u00df\n");
    // In the third line the label has 19 characters but 20 once upper-cased. A cut at the
    // upper-cased position would lose the "A" of AB12345, and in the last line the one-letter name
    // would vanish.
    const ParsedStockGrantDocument d = StockGrantDocumentParser::parse(text, QStringLiteral("f"), {});
    EXPECT_EQ(d.employerName, QStringLiteral("Gro\u00df\ufb01eld Holdings"));
    EXPECT_EQ(d.grantCode, QStringLiteral("AB12345"));
    EXPECT_EQ(d.recipientName, QStringLiteral("\u00df"));
}

TEST(StockGrantDocumentParserTest, OutOfRangeNumbersAndSums) {
    // A money count too large gives no price; blocks whose sum leaves the range never match.
    const QString text = QStringLiteral("Exercise Price: $999,999,999,999,999,999,999.00\n"
                                        "Number of Shares: 10\n"
                                        "VESTING SCHEDULE\n"
                                        "03/15/2025 90000000000\n"
                                        "03/15/2026 90000000000\n");
    const ParsedStockGrantDocument d = StockGrantDocumentParser::parse(text, QStringLiteral("f"), {});
    EXPECT_EQ(d.strikePrice, MoneyAmount::zero());
    ASSERT_EQ(d.blocks.size(), 2u);
    // A sum out of range is reported as no value, so it cannot wrap round and happen to equal the
    // total.
    EXPECT_FALSE(d.blocksShareSum());
    EXPECT_FALSE(d.blocksMatchTotal());
    ASSERT_FALSE(d.warnings.empty());
    // Only the start of the message is compared, since the true sum has no representable quantity
    // to print.
    EXPECT_TRUE(d.warnings[0].startsWith(QStringLiteral("Vesting blocks sum to ")));
}

TEST(StockGrantDocumentParserTest, RecordNormalisesMagnitudes) {
    // The arguments are positional; the ones that matter are the negative total, strike and grant
    // price, and the zero months.
    const ParsedStockGrantDocument d = ParsedStockGrantDocument::make(
        QStringLiteral("i"), {}, {}, {}, {}, {}, {}, StockAwardType::rsu, {}, {}, {}, ShareQuantity::fromRaw(-5),
        MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min()), MoneyAmount::fromRaw(-7), 0, {}, {}, {});
    EXPECT_EQ(d.totalShares, ShareQuantity::fromRaw(5));
    // The smallest 64-bit value has no positive counterpart, so its magnitude stops at the largest
    // one.
    EXPECT_EQ(d.strikePrice, MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(d.grantPrice, MoneyAmount::fromRaw(7));
    // Zero months is raised to one, the least a record made this way holds here.
    EXPECT_EQ(d.vestingMonths, 1);
    // There are no blocks to set against the total of five raw units, so nothing matches.
    EXPECT_FALSE(d.blocksMatchTotal());
}

} // namespace
