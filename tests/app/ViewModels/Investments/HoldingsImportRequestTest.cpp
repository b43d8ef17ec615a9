/*
 * Checks how holding rows typed as text become an import request, and how the table model edits
 * such rows. holdingsImportRequest takes the rows, the import mode and the cash field, and answers
 * a variant: index 0 holds the sentence saying why nothing can be imported, index 1 the converted
 * request. The row helper feeds both halves, so rows differ only in the texts a case is about.
 * Dates are written and read through QLocale's process-wide default, which one test replaces and
 * puts back afterwards.
 */
#include "ViewModels/Investments/EditableHoldingRow.h"
#include "ViewModels/Investments/HoldingRowsTableModel.h"

#include <QAbstractItemModelTester>
#include <QLocale>

#include <gtest/gtest.h>

using namespace quillfen;
using ledra::HoldingsImportMode;
using ledra::LocalDate;
using ledra::MoneyAmount;
using ledra::ShareQuantity;

namespace {

// Starts from blank(), so whatever is not passed here, such as the include tick and the security
// type, keeps the blank row's value. The figures stay text on purpose: reading them is the job of
// the code under test.
EditableHoldingRow row(const char* symbol, const char* shares, const char* price, const char* cost = "",
                       const char* date = "2025-01-10") {
    EditableHoldingRow made = EditableHoldingRow::blank(LocalDate(2025, 1, 1));
    made.symbol = QString::fromLatin1(symbol);
    made.sharesText = QString::fromLatin1(shares);
    made.priceText = QString::fromLatin1(price);
    made.costBasisText = QString::fromLatin1(cost);
    made.dateText = QString::fromLatin1(date);
    return made;
}

} // namespace

// A refusal names the ticker in upper case even when it was typed as "vti", and the first bad row
// decides the message.
TEST(HoldingsImportRequest, RefusesTheFirstRowOrFigureThatCannotBeImported) {
    struct Case {
        const char* name;
        std::vector<EditableHoldingRow> rows;
        HoldingsImportMode mode;
        bool includeCash;
        const char* cash;
        const char* expected;
    };
    // Valid in each figure, so the tick alone keeps it out. Its case pairs it with a ticked row
    // whose symbol is only spaces; both are skipped, which leaves nothing to import.
    EditableHoldingRow unticked = row("VTI", "10", "250");
    unticked.include = false;
    const Case cases[] = {
        {"bad shares",
         {row("vti", "abc", "250")},
         HoldingsImportMode::addShares,
         false,
         "",
         "Invalid share quantity for VTI."},
        {"zero shares",
         {row("VTI", "0", "250")},
         HoldingsImportMode::addShares,
         false,
         "",
         "Invalid share quantity for VTI."},
        {"later rows wait",
         {row("VTI", "-3", "250"), row("BND", "5", "70")},
         HoldingsImportMode::addShares,
         false,
         "",
         "Invalid share quantity for VTI."},
        {"no cost or price",
         {row("VTI", "10", "", "")},
         HoldingsImportMode::addShares,
         false,
         "",
         "No cost or price for VTI; enter a Total Cost."},
        {"unreadable price, no cost",
         {row("VTI", "10", "n/a", "")},
         HoldingsImportMode::addShares,
         false,
         "",
         "No cost or price for VTI; enter a Total Cost."},
        {"no such day",
         {row("VTI", "10", "250", "", "2025-02-30")},
         HoldingsImportMode::addShares,
         false,
         "",
         "Invalid acquired date for VTI."},
        {"unreadable day",
         {row("VTI", "10", "250", "", "soon")},
         HoldingsImportMode::addShares,
         false,
         "",
         "Invalid acquired date for VTI."},
        {"negative cash",
         {row("VTI", "10", "250")},
         HoldingsImportMode::addShares,
         true,
         "-500",
         "Enter a positive cash amount to deposit."},
        {"nothing ticked",
         {unticked, row("  ", "10", "250")},
         HoldingsImportMode::addShares,
         false,
         "",
         "Check at least one valid holding row to import."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = holdingsImportRequest(c.rows, c.mode, c.includeCash, QString::fromLatin1(c.cash));
        // Must be an ASSERT: std::get below throws when the variant holds the accepted request
        // instead of the message.
        ASSERT_EQ(request.index(), 0U);
        EXPECT_EQ(std::get<QString>(request), QString::fromLatin1(c.expected));
    }
}

TEST(HoldingsImportRequest, ConvertsTheTickedRowsAsTyped) {
    // A name of spaces counts as no name and falls back to the cleaned symbol, "VTI".
    EditableHoldingRow named = row(" vti ", "1,250.5", "-45.10", "", "2025/01/10");
    named.name = QStringLiteral("   ");
    const EditableHoldingRow costed = row("BND", "5", "", "350", "");
    // The middle row has no symbol and is dropped without an error, so three rows give two
    // holdings. The last one has no price, which is accepted because its total cost of 350 is
    // given.
    const auto request = holdingsImportRequest({named, row(" ", "1", "1"), costed}, HoldingsImportMode::addShares, true,
                                               QStringLiteral("abc"));
    ASSERT_EQ(request.index(), 1U);
    const auto& accepted = std::get<HoldingsImportRequest>(request);
    ASSERT_EQ(accepted.holdings.size(), 2U);
    const auto& vti = accepted.holdings[0];
    EXPECT_EQ(vti.symbol, "VTI");
    EXPECT_EQ(vti.name, "VTI");
    // Shares are stored in units of 1/100,000,000: 1,250.5 becomes 125,050,000,000.
    EXPECT_EQ(vti.shares, ShareQuantity::fromRaw(125'050'000'000));
    // Money is stored in units of 1/10,000, and the typed minus sign is dropped: "-45.10" becomes
    // 451,000.
    EXPECT_EQ(vti.marketPrice, MoneyAmount::fromRaw(451'000));
    EXPECT_EQ(vti.acquiredDate, LocalDate(2025, 1, 10));
    EXPECT_EQ(accepted.holdings[1].costBasisTotal, MoneyAmount::dollars(350));
    EXPECT_EQ(accepted.holdings[1].acquiredDate, std::nullopt); // an empty date takes the as-of date
    EXPECT_EQ(accepted.cashToDeposit, std::nullopt);            // unreadable cash deposits nothing

    const auto withCash = holdingsImportRequest({costed}, HoldingsImportMode::addShares, true, QStringLiteral("1,200"));
    EXPECT_EQ(std::get<HoldingsImportRequest>(withCash).cashToDeposit, MoneyAmount::dollars(1200));
    // In buy mode no cash is deposited, even with the cash box ticked and a readable amount.
    const auto buying = holdingsImportRequest({costed}, HoldingsImportMode::buy, true, QStringLiteral("1200"));
    EXPECT_EQ(std::get<HoldingsImportRequest>(buying).cashToDeposit, std::nullopt);

    // The two counts choose singular or plural separately.
    EXPECT_EQ(holdingsImportedMessage(5, 2), "Imported 5 holdings (2 new tickers)");
    EXPECT_EQ(holdingsImportedMessage(1, 1), "Imported 1 holding (1 new ticker)");
}

// A row's date shows as the display locale writes it and is read back in the same order: under
// German "3.4.2025" is the third of April, under US English "3/4/2025" the fourth of March. The
// stored form a statement may carry still reads.
TEST(HoldingsImportRequest, DatesAreShownAndReadInTheDisplayLocale) {
    // A default-constructed QLocale copies the current default, so this has to be taken before the
    // loop replaces it.
    const QLocale previous;
    struct Case {
        QLocale locale;
        const char* shown;
        const char* typed;
        LocalDate read;
    };
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "31.03.2025", "3.4.2025", LocalDate(2025, 4, 3)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/31/2025", "3/4/2025", LocalDate(2025, 3, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Has to come before blank(), which writes its date text at once in the default locale.
        QLocale::setDefault(c.locale);
        const EditableHoldingRow blank = EditableHoldingRow::blank(LocalDate(2025, 3, 31));
        EXPECT_EQ(blank.dateText, QString::fromLatin1(c.shown));
        EditableHoldingRow shown = row("VTI", "10", "250");
        shown.dateText = blank.dateText;
        // One request mixes three forms: the text the blank row showed, a date typed in the
        // locale's order, and the stored form. The first proves that a shown date reads back as
        // the same day.
        const auto request = holdingsImportRequest({shown, row("BND", "5", "70", "", c.typed),
                                                    row("VXUS", "2", "60", "", "2024-12-31")},
                                                   HoldingsImportMode::addShares, false, QString());
        ASSERT_EQ(request.index(), 1U);
        const auto& holdings = std::get<HoldingsImportRequest>(request).holdings;
        ASSERT_EQ(holdings.size(), 3U);
        EXPECT_EQ(holdings[0].acquiredDate, LocalDate(2025, 3, 31));
        EXPECT_EQ(holdings[1].acquiredDate, c.read);
        EXPECT_EQ(holdings[2].acquiredDate, LocalDate(2024, 12, 31));
    }
    QLocale::setDefault(previous);
}

TEST(HoldingRowsTableModel, EditsRowsInPlaceAndRemovesByTheirButton) {
    HoldingRowsTableModel model;
    // Watches the model's signals and indexes through each change below and aborts on the first
    // broken rule, so inserts and removals must be announced correctly.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    using Column = HoldingRowsTableModel::Column;
    // The US date expected below depends on the default locale, which this test does not set; a
    // test that changes the default has to restore it.
    model.setRows({row("VTI", "10", "250"), row("BND", "5", "70")});
    model.append(EditableHoldingRow::blank(LocalDate(2025, 3, 31)));
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(2, static_cast<int>(Column::type))).toString(), "ETF");
    // The date shows as the display locale writes it.
    EXPECT_EQ(model.data(model.index(2, static_cast<int>(Column::date))).toString(), "3/31/2025");

    // The type column is edited by position in the list of types: 0 picks stock, while 99 is out
    // of range, is refused and answers false.
    EXPECT_TRUE(model.setData(model.index(0, static_cast<int>(Column::type)), 0));
    EXPECT_EQ(model.rows()[0].securityType, ledra::SecurityType::stock);
    EXPECT_FALSE(model.setData(model.index(0, static_cast<int>(Column::type)), 99));
    EXPECT_TRUE(model.setData(model.index(1, static_cast<int>(Column::include)), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(model.rows()[1].include);
    // The text is kept as typed, separators included; reading it as a number waits for the import.
    EXPECT_TRUE(model.setData(model.index(1, static_cast<int>(Column::shares)), QStringLiteral("1,250.5")));
    EXPECT_EQ(model.rows()[1].sharesText, "1,250.5");

    model.setDateOfEveryRow(QStringLiteral("2025-01-31"));
    for (const auto& each : model.rows())
        EXPECT_EQ(each.dateText, "2025-01-31");
    // Row numbers shift when a row is removed, so the last row is recognised by its id: it moves
    // from index 2 to index 1.
    const QString kept = model.rows()[2].id;
    model.activate(model.index(0, static_cast<int>(Column::remove)));
    model.activate(model.index(0, static_cast<int>(Column::ticker))); // not a button: nothing happens
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.rows()[0].sharesText, "1,250.5");
    EXPECT_EQ(model.rows()[1].id, kept);
}
