/*
 * Drives the holdings import sheet and its model from a chosen file to stored trades, on an app
 * state and vault that the fixture builds afresh for each test. A test writes a small CSV, PDF or
 * text file or fills a row by hand, then checks the rows, the messages and what the vault holds
 * after a commit. Reading a file is asynchronous, so rows are looked at only once the model has
 * stopped extracting. Two reads can also be held back and run by hand, which is how their order of
 * arrival is controlled.
 */
#include "AppTestSupport.h"

#include "DocumentFixtures.h"
#include "Models/Investments/InvestmentTransaction.h"
#include "Services/Investments/InvestmentService.h"
#include "ViewModels/Investments/HoldingsImportWorkbenchModel.h"
#include "Views/Investments/ImportHoldingsWorkbenchSheet.h"
#include "Views/Shell/SheetRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace quillfen;
using ledra::HoldingsImportMode;
using ledra::LocalDate;
using ledra::MoneyAmount;
using quillfen::testing::AppStateFixture;

namespace {

// The date in the heading line becomes the as-of date. The last line has no cost basis and is
// expected to come out as 1200.00 of detected cash, so three lines give two rows.
const char* kPositionsCSV = "Account Positions as of 01/31/2025\n"
                            "Symbol,Description,Quantity,Price,Market Value,Cost Basis\n"
                            "VTI,Vanguard Total Stock Market ETF,10,250.00,2500.00,2000.00\n"
                            "BND,Vanguard Total Bond Market ETF,20,72.50,1450.00,1500.00\n"
                            "SPAXX,Government Money Market,1200.00,1.00,1200.00,\n";

class ImportHoldingsWorkbenchTest : public ::testing::Test {
protected:
    AppStateFixture fixture;
    QTemporaryDir files;
    QString brokerage;
    // Reads held back by sheet() in manual mode, in the order they were asked for. A test runs
    // them by index; nothing else runs them.
    std::deque<std::function<void()>> jobs;

    void SetUp() override {
        brokerage =
            fixture.addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, MoneyAmount::zero());
        // sheet() copies the account summaries when it builds the sheet, so the account has to be
        // listed before any test body starts.
        ASSERT_TRUE(fixture.waitForAccounts(1));
    }

    QString file(const QString& name, const QByteArray& bytes) {
        return fixtures::writeFile(files.filePath(name), bytes);
    }

    // Builds the sheet for the brokerage account. The import callback keeps the raw pointer, so a
    // caller's vector must outlive the sheet, which the tests ensure by declaring it first. With
    // manualJobs the executor only queues into jobs; otherwise an empty executor is passed and the
    // reads go on without the test's help.
    std::unique_ptr<ImportHoldingsWorkbenchSheet> sheet(std::vector<QString>* imported = nullptr,
                                                        bool manualJobs = false) {
        BackgroundTasks::Executor executor;
        if (manualJobs)
            executor = [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
        auto made = std::make_unique<ImportHoldingsWorkbenchSheet>(
            fixture.state(), fixture.vault(), std::vector<ledra::AccountSummary>(fixture.state().accountSummaries()),
            brokerage,
            [imported](const QString& text) {
                // Tests that don't look at the import message pass no vector.
                if (imported)
                    imported->push_back(text);
            },
            nullptr, executor);
        return made;
    }

    // Ends when the extracting flag falls, which happens after a failed read too. True therefore
    // does not mean that there are rows; callers check the rows or the error message next.
    static bool waitUntilRead(const HoldingsImportWorkbenchModel& model) {
        return AppStateFixture::waitFor([&] { return !model.isExtracting(); });
    }

    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves this helper only, and
    // the calling test goes on.
    static void saveArtifact(QWidget& widget, const QString& name) {
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        // Creates the artifacts folder itself, with its parents; a folder that is already there
        // counts as success.
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(widget.grab().save(artifacts.filePath(name)));
    }
};

} // namespace

// Follows one positions file from the file chooser through a refused commit to a successful one,
// on the same sheet, so the second commit also shows that the refusal left the rows usable.
TEST_F(ImportHoldingsWorkbenchTest, PositionsCSVBecomesRowsAndImportsInOneCall) {
    std::vector<QString> imported;
    auto workbench = sheet(&imported);
    HoldingsImportWorkbenchModel& model = workbench->model();
    EXPECT_FALSE(model.showsWorkArea());
    EXPECT_EQ(model.targetAccountId(), brokerage);
    EXPECT_EQ(workbench->findChild<QPushButton*>(QStringLiteral("importButton"))->text(), "Import 0 Holdings");

    // Stands in for the file dialog, which would block the test. The upper-case extension must be
    // recognised as CSV too.
    workbench->setFileChooser([&](QWidget*) { return file(QStringLiteral("positions.CSV"), kPositionsCSV); });
    workbench->pickFile();
    // The flag has to rise within pickFile(); otherwise the wait below would end at once, before
    // there are rows.
    EXPECT_TRUE(model.isExtracting());
    ASSERT_TRUE(waitUntilRead(model));
    ASSERT_EQ(model.rows().size(), 2U);
    EXPECT_EQ(model.rows()[0].symbol, "VTI");
    EXPECT_EQ(model.rows()[0].sharesText, "10");
    EXPECT_EQ(model.rows()[0].costBasisText, "2000.00");
    EXPECT_EQ(model.asOfDate(), LocalDate(2025, 1, 31));
    EXPECT_EQ(model.detectedCashText(), "1200.00");
    // Cash found in the file is offered but not taken until the user includes it, which the test
    // does further down.
    EXPECT_FALSE(model.includeDetectedCash());
    EXPECT_EQ(model.footerSummary(), QStringLiteral("2 holdings selected \u00b7 Opening Lots (Add Shares)"));
    EXPECT_TRUE(model.showsPreview());
    EXPECT_FALSE(model.pdfDocument());
    workbench->resize(1200, 670);
    // The sheet must be shown for more than the picture: the error label's isVisible() below is
    // true only if its window is visible as well.
    workbench->show();
    QCoreApplication::processEvents();
    saveArtifact(*workbench, QStringLiteral("holdings-workbench.png"));

    // A commit that is refused keeps the sheet and its rows.
    model.setIncludeDetectedCash(true);
    // With the cash included, a negative amount stops the whole import. The vault then holds no
    // transactions, so the check comes before either holding is stored.
    model.setDetectedCashText(QStringLiteral("-50"));
    workbench->commitImport();
    EXPECT_EQ(workbench->errorText(), "Enter a positive cash amount to deposit.");
    EXPECT_TRUE(workbench->findChild<QLabel*>(QStringLiteral("workbenchError"))->isVisible());
    EXPECT_EQ(model.rows().size(), 2U);
    EXPECT_TRUE(imported.empty());
    EXPECT_TRUE(fixture.vault().investments().fetchTransactions(std::nullopt).empty());

    model.setDetectedCashText(QStringLiteral("1200.00"));
    // Puts the as-of date, 31 January 2025, into the rows; the second row is checked to show that
    // it reaches past the first.
    model.applyDateToAll();
    EXPECT_EQ(model.rows()[1].dateText, "1/31/2025");
    workbench->commitImport();
    ASSERT_EQ(imported.size(), 1U);
    EXPECT_EQ(imported[0], "Imported 2 holdings (2 new tickers)");
    const auto trades = fixture.vault().investments().fetchTransactions(brokerage);
    // The cash is still included in this commit, yet only the two holdings count here: the deposit
    // is not stored as an investment transaction.
    EXPECT_EQ(trades.size(), 2U);
}

TEST_F(ImportHoldingsWorkbenchTest, OnlyTheLatestOfTwoQuickChoicesApplies) {
    auto workbench = sheet(nullptr, true);
    HoldingsImportWorkbenchModel& model = workbench->model();
    // Gives the first choice of a file something to clear.
    model.appendBlankRow();
    ASSERT_EQ(model.rows().size(), 1U);
    EXPECT_TRUE(model.showsWorkArea());
    EXPECT_FALSE(model.showsPreview()); // a row added by hand shows the rows pane alone
    const QString first = file(QStringLiteral("first.csv"), "Symbol,Quantity,Price\nAAA,1,10\nBBB,2,20\n");
    const QString second = file(QStringLiteral("second.csv"), "Symbol,Quantity,Price\nCCC,3,30\n");
    model.chooseFile(first);
    // A new choice clears what came before at once: nothing of it can be imported with the new file.
    EXPECT_TRUE(model.rows().empty());
    model.chooseFile(second);
    // Both reads are queued and neither has run, so the test alone decides which ends first.
    ASSERT_EQ(jobs.size(), 2U);
    EXPECT_EQ(*model.fileName(), "second.csv");

    // The earlier file's read ends first and is dropped; the sheet still reads until the latest lands.
    jobs[0]();
    // Delivers whatever the finished job posted. Without it the checks would pass merely because
    // the result had not arrived yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.isExtracting());
    EXPECT_TRUE(model.rows().empty());
    EXPECT_FALSE(model.canImport());
    jobs[1]();
    ASSERT_TRUE(waitUntilRead(model));
    ASSERT_EQ(model.rows().size(), 1U);
    EXPECT_EQ(model.rows()[0].symbol, "CCC");

    // The other way round: the later choice lands first and the earlier one never replaces it.
    jobs.clear();
    // The queue was emptied just before, so index 0 is again the first file's read and index 1 the
    // second's.
    model.chooseFile(first);
    model.chooseFile(second);
    jobs[1]();
    ASSERT_TRUE(waitUntilRead(model));
    jobs[0]();
    // Gives the late result of the earlier file its chance to arrive; its two rows, AAA and BBB,
    // must not replace CCC.
    QCoreApplication::processEvents();
    ASSERT_EQ(model.rows().size(), 1U);
    EXPECT_EQ(model.rows()[0].symbol, "CCC");
}

// A statement drawn as text on a PDF page gives rows as a CSV does. The second holding has no cost
// column and still becomes a row, and the date in the heading, December 31, 2024, is given to the
// first row as 12/31/2024.
TEST_F(ImportHoldingsWorkbenchTest, StatementPDFIsReadThroughTheExtraction) {
    const QByteArray pdf = fixtures::makePdf(1, [](QPainter& painter, int) {
        fixtures::drawTexts(painter, {{72, 100, QStringLiteral("Account Summary as of December 31, 2024")},
                                      {72, 130, QStringLiteral("ACME CORP (ACME) 10 $150.00 $1,500.00 $1,200.00")},
                                      {72, 160, QStringLiteral("WIDGET HOLDINGS (WIDG) 4 $25.00 $100.00")}});
    });
    auto workbench = sheet();
    HoldingsImportWorkbenchModel& model = workbench->model();
    model.chooseFile(file(QStringLiteral("statement.pdf"), pdf));
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !model.isExtracting(); }));
    ASSERT_EQ(model.errorMessage(), std::nullopt);
    EXPECT_TRUE(model.pdfDocument());
    EXPECT_FALSE(model.previewImage());
    ASSERT_EQ(model.rows().size(), 2U);
    EXPECT_EQ(model.rows()[0].symbol, "ACME");
    EXPECT_EQ(model.rows()[0].dateText, "12/31/2024");

    // A file the extraction cannot open says so after the reader's prefix; the name still shows.
    model.chooseFile(file(QStringLiteral("notes.rtf"), "not a picture"));
    ASSERT_TRUE(waitUntilRead(model));
    ASSERT_TRUE(model.errorMessage().has_value());
    EXPECT_TRUE(model.errorMessage()->startsWith(QStringLiteral("Could not read file: ")));
    EXPECT_EQ(*model.fileName(), "notes.rtf");
    // The two rows of the PDF read before are gone although the new file gave none.
    EXPECT_TRUE(model.rows().empty());
}

// Fills one row through the table model, as editing its cells would, and commits three times:
// without a cost, with a day that doesn't exist, and with both put right.
TEST_F(ImportHoldingsWorkbenchTest, RowsWithoutCostOrWithAnImpossibleDateAreRefused) {
    std::vector<QString> imported;
    auto workbench = sheet(&imported);
    HoldingsImportWorkbenchModel& model = workbench->model();
    model.appendBlankRow();
    auto& rows = model.rowsModel();
    // Addresses the single row of this test; only the column varies.
    const auto cell = [&](HoldingRowsTableModel::Column column) { return rows.index(0, static_cast<int>(column)); };
    // Typed in lower case; the refusals below name the ticker as VTI.
    rows.setData(cell(HoldingRowsTableModel::Column::ticker), QStringLiteral("vti"));
    rows.setData(cell(HoldingRowsTableModel::Column::shares), QStringLiteral("10"));
    EXPECT_EQ(model.importButtonTitle(), "Import 1 Holding");
    workbench->commitImport();
    EXPECT_EQ(workbench->errorText(), "No cost or price for VTI; enter a Total Cost.");
    // The grouping comma is accepted: the stored total is 2000 dollars. The date set next has the
    // right form but names 30 February, so the cost is no longer what stops the commit.
    rows.setData(cell(HoldingRowsTableModel::Column::totalCost), QStringLiteral("2,000"));
    rows.setData(cell(HoldingRowsTableModel::Column::date), QStringLiteral("2025-02-30"));
    workbench->commitImport();
    EXPECT_EQ(workbench->errorText(), "Invalid acquired date for VTI.");
    // Neither refusal reached the import callback.
    EXPECT_TRUE(imported.empty());
    rows.setData(cell(HoldingRowsTableModel::Column::date), QStringLiteral("2025-02-28"));
    workbench->commitImport();
    ASSERT_EQ(imported.size(), 1U);
    EXPECT_EQ(imported[0], "Imported 1 holding (1 new ticker)");
    const auto trades = fixture.vault().investments().fetchTransactions(brokerage);
    ASSERT_EQ(trades.size(), 1U);
    EXPECT_EQ(trades[0].totalAmount, MoneyAmount::dollars(2000));
    EXPECT_EQ(trades[0].date, LocalDate(2025, 2, 28));
}

// Looks the sheet up in the application's registry rather than building it directly, so a missing
// or differently typed registration fails here.
TEST_F(ImportHoldingsWorkbenchTest, TheMenuCommandOpensTheRegisteredWorkbench) {
    const SheetRegistry registry = SheetRegistry::application();
    const SheetRegistry::Factory* make = registry.find(AppSheet::importHoldings);
    ASSERT_NE(make, nullptr);
    fixture.state().setSelection(SidebarDestination::account(brokerage));
    // The factory hands back a plain pointer, which the test owns from here on.
    std::unique_ptr<QDialog> dialog((*make)(SheetContext{fixture.state(), {}, nullptr, {}}));
    auto* workbench = dynamic_cast<ImportHoldingsWorkbenchSheet*>(dialog.get());
    ASSERT_NE(workbench, nullptr);
    EXPECT_EQ(workbench->model().targetAccountId(), brokerage);
    EXPECT_EQ(workbench->model().investmentAccounts().size(), 1U);
}

// The same file is read for an account without cash and for one with 5,000 dollars. The trade
// costs 4 x 200 = 800, and buying from cash is kept only for the funded account.
TEST_F(ImportHoldingsWorkbenchTest, ATradesFileSuggestsBuyingFromCashOnlyWithCashToSpend) {
    const QString funded =
        fixture.addAccount(QStringLiteral("Funded"), ledra::AccountType::investment, MoneyAmount::dollars(5000));
    // The second account must be listed before sheet() copies the summaries.
    ASSERT_TRUE(fixture.waitForAccounts(2));
    const QString trades = file(QStringLiteral("trades.csv"),
                                "Trade Date,Settlement Date,Symbol,Description,Quantity,Price,Amount\n"
                                "12/02/2024,12/04/2024,ABCD,Bought TOTAL STOCK MARKET ETF,4,200.00,-800.00\n");
    auto workbench = sheet();
    HoldingsImportWorkbenchModel& model = workbench->model();
    for (const auto& [account, expected] :
         {std::pair{brokerage, HoldingsImportMode::addShares}, std::pair{funded, HoldingsImportMode::buy}}) {
        SCOPED_TRACE(account.toStdString());
        model.setTargetAccountId(account);
        // Set to buying before each read, so the pass without cash has to change the mode and
        // can't pass on a value that was there already. The account is set before the file is
        // chosen because the suggestion depends on it.
        model.setImportMode(HoldingsImportMode::buy);
        model.chooseFile(trades);
        ASSERT_TRUE(waitUntilRead(model));
        EXPECT_EQ(model.importMode(), expected);
        ASSERT_EQ(model.rows().size(), 1U);
    }
    // The loop ended on the funded account, hence the buying label.
    EXPECT_EQ(model.footerSummary(), QStringLiteral("1 holding selected \u00b7 Buy From Cash (Deducts Cash)"));
}
