/*
 * Drives the stock grants dashboard and its sheets through real widgets against a vault, checking
 * what the screen shows as well as what is stored. A test usually saves a grant through the
 * service, builds the view, acts on the view or on a sheet it presents, waits for the reload and
 * then compares labels, toasts and vault rows. Loads and file parsing finish through the event
 * loop, so the order of action, wait and check matters throughout. Where a test must control
 * timing, it passes its own executor, quote refresher or ticker lookup and decides itself when the
 * answer arrives. The import tests draw small award agreements as PDFs and feed them to the import
 * sheet.
 */
#include "AppTestSupport.h"
#include "ChartScreenTestSupport.h"
#include "DocumentFixtures.h"
#include "TaxScreensTestSupport.h"

#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Records/RecordSupport.h"
#include "Services/Equity/StockGrantService.h"
#include "Services/Investments/InvestmentService.h"
#include "ViewModels/Common/SemanticColor.h"
#include "Views/Common/DateField.h"
#include "Views/Equity/ImportStockGrantSheet.h"
#include "Views/Equity/RecordVestingEventSheet.h"
#include "Views/Equity/StockGrantEditorSheet.h"
#include "Views/Equity/StockGrantsView.h"
#include "Views/Equity/VestingTrancheEditorSheet.h"
#include "Views/Investments/ManualSharePriceSheet.h"
#include "Views/Investments/PortfolioView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quillfen;
using ledra::LocalDate;
using ledra::MoneyAmount;
using ledra::ShareQuantity;
using quillfen::testing::AppStateFixture;

namespace {

// Common ground for the tests: an app state with one investment account, plus helpers to store a
// grant, show the dashboard, wait for a load and find the open sheet. Helpers that take a view
// leave its ownership with the test.
class StockGrantsViewTest : public ::testing::Test {
protected:
    AppStateFixture fixture;
    QString brokerage;
    // Read once when the test object is built, so grant dates, price dates and summary queries in
    // one test agree on the same day.
    LocalDate today = LocalDate::today();

    void SetUp() override {
        // The id is kept because grants name this account as the place their vested shares go, and
        // tests later read its transactions.
        brokerage =
            fixture.addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, MoneyAmount::dollars(100));
        // The dashboard receives a list of account summaries when it is built. Without this wait
        // the list could still be empty, and the editor would have no brokerage to offer.
        ASSERT_TRUE(fixture.waitForAccounts(1));
    }

    std::vector<ledra::AccountSummary> accounts() { return fixture.state().accountSummaries(); }

    // A public RSU of `total` shares granted a year ago, vesting quarterly over three years, with
    // a manual price so that it has a value without any quote.
    ledra::StockGrant storeGrant(const QString& symbol, std::int64_t total, MoneyAmount price, bool isPrivate = false) {
        // The numbers are chosen to be traced by hand: 36 months at one vest a quarter give 12
        // tranches, so 1200 shares make 100 a tranche. There is no cliff, and 22 is the
        // withholding percentage, so such a tranche gives up 22 shares and leaves 78.
        const auto grant = ledra::StockGrant::make(
            ledra::newRecordId(), symbol + QStringLiteral(" RSU"), symbol + QStringLiteral(" Corp"),
            ledra::StockAwardType::rsu, symbol, std::nullopt, isPrivate, price, today, MoneyAmount::zero(),
            today.addingMonthsClamped(-12), ShareQuantity::wholeShares(total), 36, 0,
            ledra::VestingSchedulePreset::quarterly, 22, false, brokerage, std::nullopt,
            QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc());
        // Tests use the returned grant, as its id is the key for what-if prices, sheets and
        // deletion.
        return fixture.vault().stockGrants().saveGrant(grant, std::nullopt, true);
    }

    // Builds and shows the dashboard, and normally returns only once its first load has ended. A
    // test that passes an executor which holds jobs back must set executorHeld first, or the wait
    // here would run until it times out.
    std::unique_ptr<StockGrantsView> showView(BackgroundTasks::Executor executor = {}) {
        auto view = std::make_unique<StockGrantsView>(fixture.state(), fixture.vault(), accounts(), nullptr,
                                                      std::move(executor));
        view->resize(1100, 900);
        view->show();
        // The executor has been moved into the view by now, so a separate flag tells whether loads
        // can finish by themselves.
        if (!executorHeld) {
            // A failed load also ends the wait, so the error test gets its view back without
            // running into the timeout.
            EXPECT_TRUE(AppStateFixture::waitFor([&] { return view->appliedLoads() > 0 || view->loadError(); }));
        }
        return view;
    }

    // Waits for one more load than had been applied on entry. Call it straight after the action
    // that starts the reload: if events are processed in between, the load may already be counted
    // and the wait would look for another that never comes.
    bool waitForLoad(StockGrantsView& view) {
        const int before = view.appliedLoads();
        return AppStateFixture::waitFor([&] { return view.appliedLoads() > before; });
    }

    template <typename Sheet> Sheet* sheetOf(StockGrantsView& view) {
        // Lets queued work run first, so that a sheet just asked for or just closed has settled.
        // The cast gives null when no sheet is open or when it is of another type, which is why
        // callers assert on the result.
        QCoreApplication::processEvents();
        return qobject_cast<Sheet*>(view.presentedSheet());
    }

    // Saves a picture of the widget in an artifacts folder beside the test binary. A failed
    // assertion in here leaves only this helper, and the calling test goes on.
    static void saveArtifact(QWidget& widget, const QString& name) {
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        // Making the path "." creates the artifacts folder itself, along with missing parents, and
        // succeeds when it already exists.
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        // Widgets added to a shown layout appear once their queued show has run.
        QCoreApplication::processEvents();
        // A second pass handles events that the first one caused, such as layout and repaint after
        // a late show.
        QCoreApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(artifacts.filePath(name)));
    }

    static QString labelText(const QWidget& root, const QString& name) {
        auto* label = root.findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
    }

    // Asks the vault rather than the view, so it tells what is stored even before the dashboard
    // has reloaded. An unknown grant gives an empty list, so callers that take the front need a
    // grant that exists.
    std::vector<ledra::VestingTranche> tranchesOf(const QString& grantId) {
        for (const auto& grant : fixture.vault().stockGrants().fetchSummary({}, false, today).grants)
            if (grant.grant.id == grantId)
                return grant.tranches;
        return {};
    }

    // Set to true before showView when the test runs the load jobs by hand.
    bool executorHeld = false;
};

} // namespace

TEST_F(StockGrantsViewTest, DashboardShowsTilesChartAndCards) {
    // Both grants start a year ago, so they have the same vesting dates and differ in symbol,
    // size, price and being private.
    const auto acme = storeGrant(QStringLiteral("ACME"), 1200, MoneyAmount::dollars(50));
    (void)storeGrant(QStringLiteral("PRIV"), 400, MoneyAmount::dollars(2), true);
    // A salary whose marginal bracket is above the RSU's 22 % withholding.
    (void)fixture.vault().taxHub().saveFormRecord(
        taxtest::form(today.year, ledra::TaxFormType::w2, QStringLiteral("ACME Corp"), 400000));
    auto view = showView();
    ASSERT_EQ(view->summary().grants.size(), 2u);
    EXPECT_EQ(labelText(*view, QStringLiteral("tileTitle0")), "Unvested Future Value");
    EXPECT_EQ(labelText(*view, QStringLiteral("tileSubtitle2")), "Across 2 grants");
    // A year in: four quarterly tranches are due and none recorded.
    EXPECT_EQ(view->summary().pastDueUnrecordedCount, 8);
    // The tint is checked by name, so the test does not depend on an exact colour value.
    EXPECT_EQ(tintOf(*view->findChild<QLabel*>(QStringLiteral("tileValue3"))), "orange");
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("vestingTimelineChart")), nullptr);
    // Asserted rather than expected, because the rate is dereferenced below to build the text. The
    // warning shows it as a whole percentage.
    ASSERT_TRUE(view->summary().detectedMarginalRatePct);
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("withholdingWarning"))->isVisible());
    EXPECT_TRUE(labelText(*view, QStringLiteral("withholdingWarningText"))
                    .contains(QStringLiteral("(%1%)").arg(qRound(*view->summary().detectedMarginalRatePct))));
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("grantsEmptyState"))->isVisible());
    // The first card opens by itself, with its tranche table.
    EXPECT_EQ(view->expandedGrantIds(), QSet<QString>{view->summary().grants.front().grant.id});
    // The card is looked up through the summary's first id. Both grants have the same grant date,
    // so the test does not assume which of them comes first.
    auto* first = view->findChild<QWidget*>(QStringLiteral("grantCard_") + view->summary().grants.front().grant.id);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->findChild<QWidget*>(QStringLiteral("trancheTable")), nullptr);
    // The earliest tranche fell due about nine months ago, three months after the grant, and
    // nobody has recorded it.
    EXPECT_EQ(labelText(*first, QStringLiteral("trancheStatus_0")), "\u26A0 Ready to Record Vest");

    // Granularity 1 groups the timeline by quarter, as the caption confirms.
    view->setTimelineGranularity(1);
    EXPECT_TRUE(labelText(*view, QStringLiteral("timelineCaption")).contains("by quarter"));
    saveArtifact(*view, QStringLiteral("grants-dashboard.png"));
    quillfen::testing::shootChartScreen(*view, QStringLiteral("charts-vesting.png"));

    // The what-if price revalues the grant and stays out of the vault.
    view->setWhatIfPrice(acme.id, 80.004);
    ASSERT_TRUE(waitForLoad(*view));
    // A what-if reload skips the tax check, so the warning waits for the next full reload.
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("withholdingWarning"))->isVisible());
    // What-if prices are rounded to whole cents: 80.004 becomes $80.00, although a money amount
    // could hold the four decimals of 80.0040.
    EXPECT_EQ(view->whatIfPrices().value(acme.id), MoneyAmount::dollars(80));
    for (const auto& grant : view->summary().grants)
        if (grant.grant.id == acme.id) {
            EXPECT_EQ(grant.priceSourceLabel, "What-If Price");
        }
    EXPECT_TRUE(view->findChild<QPushButton*>(QStringLiteral("resetWhatIfPrices"))->isVisible());
    view->resetAllWhatIfPrices();
    // Clearing the prices starts a reload of its own, since the shown values were computed with
    // them.
    ASSERT_TRUE(waitForLoad(*view));
    EXPECT_TRUE(view->whatIfPrices().isEmpty());
}

TEST_F(StockGrantsViewTest, EmptyStateAndALateLoadIsDropped) {
    // Holds the load jobs in the order the view asked for them. It is declared before the view and
    // so outlives it, because the executor inside the view refers to it.
    std::vector<std::function<void()>> jobs;
    // Has to come before showView, which would otherwise wait for a load that nobody runs.
    executorHeld = true;
    const auto grant = storeGrant(QStringLiteral("ACME"), 100, MoneyAmount::dollars(10));
    auto view = showView([&](std::function<void()> job) { jobs.push_back(std::move(job)); });
    // Building and showing the view asks for exactly one load, so the indexes used below are
    // fixed.
    ASSERT_EQ(jobs.size(), 1u);
    // Until a load lands the dashboard shows nothing at all.
    auto* empty = view->findChild<QWidget*>(QStringLiteral("grantsEmptyState"));
    EXPECT_TRUE(empty->isVisible());
    // Every line of its centred text shows, whatever the width the card gets.
    for (QLabel* label : empty->findChildren<QLabel*>())
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        }
    // A tile has its zero text from the start and does not need a load to fill it.
    EXPECT_EQ(labelText(*view, QStringLiteral("tileSubtitle3")), "None within 90d");
    // This asks for a second load while the first is still waiting. The first is not taken out of
    // the queue, so its result must be recognised as stale when it comes.
    view->setWhatIfPrice(grant.id, 25);
    ASSERT_EQ(jobs.size(), 2u);
    // Runs the newer job first, to let the older one finish last.
    jobs[1]();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->appliedLoads() == 1; }));
    jobs[0](); // the earlier load ends now and posts its result, which is dropped
    QCoreApplication::processEvents();
    EXPECT_EQ(view->appliedLoads(), 1);
    ASSERT_EQ(view->summary().grants.size(), 1u);
    // Only the second load was asked for with a what-if price, so this flag shows which of the two
    // results was kept.
    EXPECT_TRUE(view->summary().grants.front().isUsingWhatIfPrice);
}

TEST_F(StockGrantsViewTest, FailedLoadShowsItsErrorNotTheEmptyState) {
    // Renaming the table makes the grant query fail. It happens before the view exists, so the
    // very first load meets the error and there is no earlier data to fall back on.
    fixture.vault().dbWriter().write(
        [](ledra::Connection& connection) { connection.exec("ALTER TABLE stock_grants RENAME TO hidden"); });
    auto view = showView();
    // A failure must not look like having no grants, so the error panel and the empty state are
    // checked against each other.
    ASSERT_TRUE(view->loadError());
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("grantsLoadError"))->isVisible());
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("grantsEmptyState"))->isVisible());
    EXPECT_FALSE(labelText(*view, QStringLiteral("grantsLoadErrorText")).isEmpty());
}

TEST_F(StockGrantsViewTest, EditorPreviewsSavesAndShowsARefusal) {
    auto view = showView();
    view->presentNewGrant();
    auto* sheet = sheetOf<StockGrantEditorSheet>(*view);
    ASSERT_NE(sheet, nullptr);
    auto* save = sheet->findChild<QPushButton*>(QStringLiteral("saveGrantButton"));
    EXPECT_EQ(save->text(), "Create Grant");
    EXPECT_FALSE(save->isEnabled());
    auto* preview = sheet->findChild<QLabel*>(QStringLiteral("tranchePreview"));
    // The preview comes from the form's starting values, so it already counts 12 tranches before
    // anything is typed.
    EXPECT_TRUE(preview->text().startsWith("Preview: 12 tranches"));
    sheet->findChild<QLineEdit*>(QStringLiteral("grantName"))->setText(QStringLiteral("Foo"));
    // A name is enough to enable the button. The symbol is left to the service, which gives the
    // refusal below something to catch. A click on a disabled button would do nothing.
    EXPECT_TRUE(save->isEnabled());
    saveArtifact(*sheet, QStringLiteral("grant-editor.png"));

    // No symbol: the service refuses and the sheet keeps its form with the sentence.
    save->click();
    EXPECT_EQ(view->presentedSheet(), sheet);
    EXPECT_TRUE(labelText(*sheet, QStringLiteral("grantEditorError")).endsWith("Stock symbol cannot be empty."));
    // A refusal belongs on the sheet. A toast here would suggest that the grant was stored.
    EXPECT_FALSE(fixture.state().toastMessage());

    sheet->findChild<QLineEdit*>(QStringLiteral("grantSymbol"))->setText(QStringLiteral("acme"));
    // A withholding that does not read is refused with the sentence naming it, never stored as 22%.
    auto* withholding = sheet->findChild<QLineEdit*>(QStringLiteral("withholdingPct"));
    withholding->setText(QStringLiteral("abc"));
    // The field carries a dynamic property while its text is not a number, and the test reads that
    // instead of its colours.
    EXPECT_TRUE(withholding->property("unreadable").toBool());
    save->click();
    EXPECT_EQ(view->presentedSheet(), sheet);
    EXPECT_EQ(labelText(*sheet, QStringLiteral("grantEditorError")), "Please enter a valid tax withholding.");
    EXPECT_FALSE(fixture.state().toastMessage());
    saveArtifact(*sheet, QStringLiteral("grant-editor-refused.png"));
    // A space and a percent sign after the number are accepted, and the mark goes away as soon as
    // the text reads.
    withholding->setText(QStringLiteral("22 %"));
    EXPECT_FALSE(withholding->property("unreadable").toBool());
    save->click();
    QCoreApplication::processEvents();
    // The toast repeats the symbol as typed, while the stored grant has it in capitals: "acme"
    // here and "ACME" below.
    EXPECT_EQ(fixture.state().toastMessage(), "Added Foo (acme)");
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->summary().grants.size() == 1; }));
    // A copy: the view replaces its summary when the edit below is stored.
    const auto stored = view->summary().grants.front();
    EXPECT_EQ(stored.grant.symbol, "ACME");
    EXPECT_EQ(stored.tranches.size(), 12u);
    // The test never chose an account, so the form itself picked the only investment account.
    EXPECT_EQ(stored.grant.destinationAccountId, brokerage);

    // Editing shows the stored withholding and keeps the record's creation time.
    view->presentEditor(stored.grant.id);
    auto* edit = sheetOf<StockGrantEditorSheet>(*view);
    ASSERT_NE(edit, nullptr);
    // The stored percentage is written with one decimal, so the 22 typed earlier comes back as
    // 22.0.
    EXPECT_EQ(edit->findChild<QLineEdit*>(QStringLiteral("withholdingPct"))->text(), "22.0");
    // The total is locked when an existing grant is opened, because changing it calls for a new
    // schedule. The test that regenerates ticks that box first.
    EXPECT_TRUE(edit->findChild<QLineEdit*>(QStringLiteral("totalShares"))->isReadOnly());
    edit->findChild<QLineEdit*>(QStringLiteral("grantName"))->setText(QStringLiteral("Foo Renamed"));
    edit->findChild<QPushButton*>(QStringLiteral("saveGrantButton"))->click();
    EXPECT_EQ(fixture.state().toastMessage(), "Updated Foo Renamed");
    // Waits for the new name rather than the number of grants, which is 1 both before and after
    // the edit.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->summary().grants.front().grant.name == "Foo Renamed"; }));
    EXPECT_EQ(view->summary().grants.front().grant.createdAt, stored.grant.createdAt);
}

TEST_F(StockGrantsViewTest, VestUndoAndRegenerateKeepingTheVest) {
    const auto grant = storeGrant(QStringLiteral("ACME"), 1200, MoneyAmount::dollars(50));
    auto view = showView();
    const auto first = tranchesOf(grant.id).front();
    view->presentVestRecorder(grant.id, first.id);
    auto* sheet = sheetOf<RecordVestingEventSheet>(*view);
    ASSERT_NE(sheet, nullptr);
    // The sheet starts from the grant's manual price of $50 and from 22 percent of the tranche's
    // 100 shares.
    EXPECT_EQ(sheet->findChild<QLineEdit*>(QStringLiteral("fmvPrice"))->text(), "50.00");
    EXPECT_EQ(sheet->findChild<QLineEdit*>(QStringLiteral("sharesWithheld"))->text(), "22");
    // A negative count must not add shares. Plain subtraction would give 100 - (-500) = 600, but
    // the label shows a net of 0.
    sheet->findChild<QLineEdit*>(QStringLiteral("sharesWithheld"))->setText(QStringLiteral("-500"));
    EXPECT_EQ(labelText(*sheet, QStringLiteral("netShares")), "0 shares @ $50.00 basis");
    sheet->findChild<QLineEdit*>(QStringLiteral("sharesWithheld"))->setText(QStringLiteral("22"));
    sheet->findChild<QPushButton*>(QStringLiteral("recordVestButton"))->click();
    // 100 vested shares less 22 withheld leave 78 for the account.
    EXPECT_EQ(fixture.state().toastMessage(), "Recorded vest of 78 shares net ACME");
    ASSERT_TRUE(waitForLoad(*view));
    auto vested = tranchesOf(grant.id).front();
    ASSERT_EQ(vested.status, ledra::VestingTrancheStatus::vested);
    // The vest keeps the id of the transaction that deposited the shares, which ties the tranche
    // to the account's history.
    ASSERT_TRUE(vested.depositedTransactionId);
    EXPECT_EQ(vested.sharesWithheldForTax, ShareQuantity::wholeShares(22));

    view->undoVest(grant.id, vested.id);
    EXPECT_EQ(fixture.state().toastMessage(), "Reverted Tranche #1 to Unvested");
    ASSERT_TRUE(waitForLoad(*view));
    EXPECT_EQ(tranchesOf(grant.id).front().status, ledra::VestingTrancheStatus::unvested);
    // Undoing removes the deposit as well as the status. If it stayed, recording the same tranche
    // again would count the shares twice.
    EXPECT_TRUE(fixture.vault().investments().fetchTransactions(brokerage).empty());

    view->presentVestRecorder(grant.id, first.id);
    // Records with the values the sheet opened with, by calling the method directly instead of
    // clicking the button.
    sheetOf<RecordVestingEventSheet>(*view)->record();
    ASSERT_TRUE(waitForLoad(*view));
    // Read again because the second vest made a new deposit, and its transaction id is what must
    // survive the regenerate below.
    vested = tranchesOf(grant.id).front();
    ASSERT_EQ(vested.status, ledra::VestingTrancheStatus::vested);

    // A new total with a regenerate: the vest stays as recorded and the rest share what is left.
    view->presentEditor(grant.id);
    auto* editor = sheetOf<StockGrantEditorSheet>(*view);
    ASSERT_NE(editor, nullptr);
    // Ticked before the total is typed, since the total of an existing grant is read-only until
    // then.
    editor->findChild<QCheckBox*>(QStringLiteral("regenerateSchedule"))->setChecked(true);
    editor->findChild<QLineEdit*>(QStringLiteral("totalShares"))->setText(QStringLiteral("1000"));
    editor->findChild<QPushButton*>(QStringLiteral("saveGrantButton"))->click();
    ASSERT_TRUE(waitForLoad(*view));
    const auto after = tranchesOf(grant.id);
    ASSERT_FALSE(after.empty());
    // The same id and the same deposit show that the vested tranche was kept, not replaced by a
    // new one that looks like it.
    EXPECT_EQ(after.front().id, vested.id);
    EXPECT_EQ(after.front().depositedTransactionId, vested.depositedTransactionId);
    EXPECT_EQ(after.front().status, ledra::VestingTrancheStatus::vested);
    ShareQuantity sum;
    for (const auto& tranche : after)
        sum += tranche.shares;
    // The vested tranche keeps its 100 shares, so 900 are left for the others. Eleven tranches
    // cannot share 900 in equal whole numbers (11 times 81 is 891), so the sum shows that no
    // remainder is lost.
    EXPECT_EQ(sum, ShareQuantity::wholeShares(1000));
    // One deposit in the account: regenerating neither books the vest a second time nor removes
    // it.
    EXPECT_EQ(fixture.vault().investments().fetchTransactions(brokerage).size(), 1u);
}

TEST_F(StockGrantsViewTest, DeleteAsksFirstAndFailuresAreShown) {
    const auto grant = storeGrant(QStringLiteral("ACME"), 100, MoneyAmount::dollars(10));
    auto view = showView();
    int asked = 0;
    bool answer = false;
    // Stands in for the confirmation dialog, which would block the test. The answer is captured by
    // reference, so changing the variable later changes what the next request gets.
    view->setConfirmHandler([&](QWidget*, const ConfirmationRequest& request) {
        ++asked;
        EXPECT_EQ(request.confirmLabel, "Delete Grant");
        return answer;
    });
    view->requestDeleteGrant(grant.id);
    EXPECT_EQ(asked, 1);
    // The answer was no, so the grant must still be in the vault and not just on the screen.
    EXPECT_EQ(fixture.vault().stockGrants().fetchSummary({}, false, today).grants.size(), 1u);

    // A what-if price survives a price write that fails, and nothing is toasted.
    view->setWhatIfPrice(grant.id, 99);
    ASSERT_TRUE(waitForLoad(*view));
    view->presentManualPrice(grant.id);
    auto* priceSheet = sheetOf<ManualSharePriceSheet>(*view);
    ASSERT_NE(priceSheet, nullptr);
    // The sheet offers the stored price of $10, not the what-if price of $99 that the dashboard is
    // using.
    EXPECT_EQ(priceSheet->findChild<QLineEdit*>(QStringLiteral("priceField"))->text(), "10.00");
    fixture.vault().stockGrants().deleteGrant(grant.id); // gone behind the dashboard's back
    priceSheet->findChild<QLineEdit*>(QStringLiteral("priceField"))->setText(QStringLiteral("12.3456"));
    priceSheet->save();
    // The sheet stays open with what was typed, so the failure can be read there and nothing
    // entered is lost.
    EXPECT_EQ(view->presentedSheet(), priceSheet);
    EXPECT_TRUE(labelText(*priceSheet, QStringLiteral("priceSheetError")).endsWith("Stock grant not found."));
    EXPECT_TRUE(view->whatIfPrices().contains(grant.id));
    EXPECT_FALSE(fixture.state().toastMessage());
    priceSheet->reject();

    const auto second = storeGrant(QStringLiteral("BETA"), 100, MoneyAmount::dollars(10));
    // The grant was stored directly through the service, so the dashboard is told to load again
    // before it is asked to delete it.
    view->reload(true);
    ASSERT_TRUE(waitForLoad(*view));
    answer = true;
    view->requestDeleteGrant(second.id);
    EXPECT_EQ(fixture.state().toastMessage(), "Deleted grant BETA RSU");
    ASSERT_TRUE(waitForLoad(*view));
    // Empty, because the first grant was already deleted through the service earlier in the test.
    EXPECT_TRUE(view->summary().grants.empty());
}

TEST_F(StockGrantsViewTest, PortfolioMakesTheDashboardAfreshForItsSubTab) {
    auto portfolio = std::make_unique<PortfolioView>(fixture.state(), fixture.vault(), std::nullopt);
    portfolio->resize(1100, 760);
    portfolio->show();
    // The page is not built until its tab is chosen.
    EXPECT_EQ(portfolio->equityPage(), nullptr);
    portfolio->setSelectedTab(PortfolioView::Tab::stockGrants);
    // After the switch below only the address of this page is compared. The page may be gone by
    // then, so the pointer must not be followed.
    auto* grants = qobject_cast<StockGrantsView*>(portfolio->equityPage());
    ASSERT_NE(grants, nullptr);
    // Leaving the sub-tab and coming back is what makes the portfolio build the dashboard a second
    // time.
    portfolio->setEquitySubTab(1);
    EXPECT_EQ(qobject_cast<StockGrantsView*>(portfolio->equityPage()), nullptr);
    portfolio->setEquitySubTab(0);
    auto* again = qobject_cast<StockGrantsView*>(portfolio->equityPage());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, grants);
}

namespace {

// An award agreement as a one-page PDF with a text layer.
QByteArray awardPdf(const QString& symbol, const QStringList& vestLines, int total) {
    // The lines are gathered first and painted later in the callback, which draws them all on the
    // one page.
    std::vector<fixtures::PlacedText> texts;
    double y = 60;
    const auto line = [&](const QString& text) {
        // Each line is put at the current height, then the height moves down by 18: the first is
        // at 60, the second at 78, and so on.
        texts.push_back({50, y, text});
        y += 18;
    };
    line(symbol + QStringLiteral(" HOLDINGS INC"));
    line(QStringLiteral("2020 Equity Incentive Plan"));
    line(QStringLiteral("Restricted Stock Unit Award Agreement"));
    line(QStringLiteral("Grant ID: G-") + symbol);
    line(QStringLiteral("Grant Date: 03/15/2026"));
    // The total is a parameter apart from the vest lines, so a caller has to keep them in step:
    // two lines of 100 go with a total of 200.
    line(QStringLiteral("Number of RSUs: ") + QString::number(total) + QStringLiteral(" units"));
    line(QStringLiteral("Common stock (NASDAQ: ") + symbol + QStringLiteral(") of the Company."));
    line(QStringLiteral("VESTING SCHEDULE"));
    line(QStringLiteral("Vest Date    Shares    Status"));
    for (const QString& vest : vestLines)
        line(vest);
    return fixtures::makePdf(1, [&](QPainter& painter, int) { fixtures::drawTexts(painter, texts); });
}

} // namespace

TEST_F(StockGrantsViewTest, GrantImportReadsSavesOnceAndReportsFailures) {
    QTemporaryDir dir;
    // The second vest line names 30 February, a date that does not exist. 2028 is a leap year, so
    // the last day of that month is the 29th.
    const QString first = fixtures::writeFile(
        dir.filePath(QStringLiteral("acme.pdf")),
        awardPdf(QStringLiteral("ACME"),
                 {QStringLiteral("03/15/2027 100 Unvested"), QStringLiteral("02/30/2028 100 Unvested")}, 200));
    const QString broken = fixtures::writeFile(dir.filePath(QStringLiteral("broken.pdf")), QByteArray("not a pdf"));
    // The extension is in capitals, and the file must be taken like the others.
    const QString third =
        fixtures::writeFile(dir.filePath(QStringLiteral("beta.PDF")),
                            awardPdf(QStringLiteral("BETA"), {QStringLiteral("03/15/2027 50 Unvested")}, 50));
    const QString late =
        fixtures::writeFile(dir.filePath(QStringLiteral("gamma.pdf")),
                            awardPdf(QStringLiteral("GAMA"), {QStringLiteral("03/15/2027 10 Unvested")}, 10));
    auto view = showView();
    // Keeps the callback that ends the quote refresh, so the test can look at the sheet while the
    // refresh is still running.
    std::function<void(QuoteRefreshOutcome)> pendingRefresh;
    view->setQuoteRefresher([&](ledra::LedraVault&, QObject*, std::function<void(QuoteRefreshOutcome)> done) {
        pendingRefresh = std::move(done);
    });
    // Look-ups are only written down here. The test answers them later, after it has changed the
    // symbol.
    std::vector<std::pair<QString, std::function<void(std::optional<TickerLookupResult>)>>> lookups;
    view->setTickerLookup(
        [&](const QString& symbol, QObject*, std::function<void(std::optional<TickerLookupResult>)> done) {
            lookups.emplace_back(symbol, std::move(done));
        });
    view->presentImport();
    auto* sheet = sheetOf<ImportStockGrantSheet>(*view);
    ASSERT_NE(sheet, nullptr);
    saveArtifact(*sheet, QStringLiteral("grant-import-empty.png"));

    // A good file, a broken one, a web address and another good file. The broken one gives an
    // error without stopping the batch, and the web address adds no draft.
    sheet->addFiles({QUrl::fromLocalFile(first), QUrl::fromLocalFile(broken), QUrl(QStringLiteral("https://x/y.pdf")),
                     QUrl::fromLocalFile(third)});
    ASSERT_TRUE(sheet->isParsing());
    // A file dropped while the batch is read joins it.
    sheet->addFiles({QUrl::fromLocalFile(late)});
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !sheet->isParsing(); }));
    // The drafts are acme, beta and the late gamma, in the order they were added.
    ASSERT_EQ(sheet->items().size(), 3u);
    EXPECT_EQ(sheet->items()[0].fileName, "acme.pdf");
    EXPECT_EQ(sheet->items()[2].fileName, "gamma.pdf");
    ASSERT_TRUE(sheet->errorMessage());
    EXPECT_TRUE(sheet->errorMessage()->startsWith("broken.pdf: ")) << sheet->errorMessage()->toStdString();
    ASSERT_EQ(sheet->items()[0].blocks.size(), 2u);
    // The impossible 30 February was moved back to the last day of the month instead of being
    // dropped or carried over into March.
    EXPECT_EQ(sheet->items()[0].blocks[1].vestDate, LocalDate(2028, 2, 29));

    // A look-up answer for a symbol changed since is dropped.
    sheet->selectDraft(sheet->items()[0].id);
    sheet->verifyTicker();
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_TRUE(sheet->isLookingUpTicker());
    // Changes the symbol while the look-up for ACME is still open, so the answer that follows is
    // about a symbol no longer shown.
    sheet->setShownSymbol(QStringLiteral("ACMX"));
    lookups[0].second(TickerLookupResult{QStringLiteral("ACME"), QStringLiteral("Acme Holdings"),
                                         ledra::SecurityType::stock, MoneyAmount::dollars(12)});
    EXPECT_FALSE(sheet->isLookingUpTicker());
    EXPECT_FALSE(sheet->items()[0].verifiedTickerLabel);
    // Put back because the stored grant is looked for under this symbol at the end of the test.
    sheet->setShownSymbol(QStringLiteral("ACME"));
    saveArtifact(*sheet, QStringLiteral("grant-import.png"));

    // A block's shares that do not read turn the field red and hold the draft back, rather than
    // counting as none; typed again, the draft is ready.
    {
        // Looks the field up anew on every call, so no pointer is held across an edit that may
        // rebuild the rows.
        const auto sharesField = [&] { return sheet->findChild<QLineEdit*>(QStringLiteral("blockShares_0")); };
        ASSERT_NE(sharesField(), nullptr);
        const QString typed = sharesField()->text();
        // Selecting everything makes the keys replace the old count. Key events act like a user's
        // typing and emit textEdited, which setText does not.
        sharesField()->selectAll();
        QTest::keyClicks(sharesField(), QStringLiteral("abc"));
        ASSERT_NE(sharesField(), nullptr);
        EXPECT_TRUE(sharesField()->property("unreadable").toBool());
        // The draft keeps the text as typed, so nothing is turned into a number that was never
        // entered.
        EXPECT_EQ(sheet->items()[0].blocks[0].sharesText, "abc");
        // The message counts blocks from 1, while the field name and the list count from 0.
        EXPECT_EQ(GrantImportDrafts::unreadableNumber(sheet->items()[0]),
                  QStringLiteral("Vesting block 1 shares: \u201Cabc\u201D is not a number here: type numbers as in "
                                 "1,234.56, with \u201C.\u201D before the decimals."));
        // Only the draft with the bad count is held back: three drafts become two on the button,
        // and the others can still be imported.
        EXPECT_EQ(sheet->findChild<QPushButton*>(QStringLiteral("importGrantsButton"))->text(), "Import 2 Grants");
        // A dash is shown because a total that leaves out one block would look like a real number.
        EXPECT_EQ(GrantImportDrafts::shownSharesText(sheet->items()[0]), "\u2014");
        EXPECT_EQ(GrantImportDrafts::sumCheck(sheet->items()[0])->text, "Blocks sum \u2014 until every share count reads");
        saveArtifact(*sheet, QStringLiteral("grant-import-refused-shares.png"));
        sharesField()->selectAll();
        QTest::keyClicks(sharesField(), typed);
        EXPECT_FALSE(sharesField()->property("unreadable").toBool());
        EXPECT_EQ(sheet->findChild<QPushButton*>(QStringLiteral("importGrantsButton"))->text(), "Import 3 Grants");
    }

    // The second draft fails to save: the first stays saved, the error shows, and a retry saves
    // only the rest.
    sheet->selectDraft(sheet->items()[1].id);
    // An account id that does not exist makes the save of this draft fail, with a good draft
    // before it and another after it.
    sheet->editShownDraft(
        [](DraftGrantItem& draft) { draft.destinationAccountId = QStringLiteral("no-such-account"); });
    auto* importButton = sheet->findChild<QPushButton*>(QStringLiteral("importGrantsButton"));
    EXPECT_EQ(importButton->text(), "Import 3 Grants");
    sheet->importSelectedGrants();
    // The import ends at once when a save fails, without going on to wait for quotes.
    EXPECT_FALSE(sheet->isImporting());
    ASSERT_TRUE(sheet->errorMessage());
    EXPECT_TRUE(sheet->items()[0].imported);
    // A saved draft is also taken out of the selection, which is what keeps a retry from storing
    // it twice.
    EXPECT_FALSE(sheet->items()[0].isIncluded);
    // Only the first grant is stored. The run stopped at the failing draft and did not reach the
    // third.
    EXPECT_EQ(fixture.vault().stockGrants().fetchSummary({}, false, today).grants.size(), 1u);
    EXPECT_EQ(view->presentedSheet(), sheet);

    // The second draft is still the one shown, so this repairs the one that failed.
    sheet->editShownDraft([&](DraftGrantItem& draft) { draft.destinationAccountId = brokerage; });
    EXPECT_EQ(importButton->text(), "Import 2 Grants");
    sheet->importSelectedGrants();
    // While the quotes refresh the sheet cannot be cancelled.
    ASSERT_TRUE(sheet->isImporting());
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("cancelButton"))->isEnabled());
    // Closing is refused as well as the button being disabled, since a dialog can be rejected in
    // other ways, such as the Escape key.
    sheet->reject();
    EXPECT_EQ(view->presentedSheet(), sheet);
    ASSERT_TRUE(pendingRefresh);
    // Delivers the end of the refresh, which lets the sheet finish and the dashboard show its
    // toast.
    pendingRefresh(QuoteRefreshOutcome{});
    QCoreApplication::processEvents();
    // The count covers both runs: one grant from the first and two from the retry.
    EXPECT_EQ(fixture.state().toastMessage(), "Imported 3 stock grants with exact vesting schedules");
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->summary().grants.size() == 3; }));
    const auto stored = fixture.vault().stockGrants().fetchSummary({}, false, today);
    ASSERT_EQ(stored.grants.size(), 3u);
    for (const auto& grant : stored.grants)
        if (grant.grant.symbol == "ACME") {
            ASSERT_EQ(grant.tranches.size(), 2u);
            EXPECT_EQ(grant.tranches[1].vestDate, LocalDate(2028, 2, 29));
        }
}

TEST_F(StockGrantsViewTest, SteppersShowStoredValuesUnclampedAndVestFailuresStayOnTheSheet) {
    // 200 months and a 40 month cliff lie beyond what the steppers can reach, so the test shows
    // how the editor treats values it could not have set itself.
    auto grant = ledra::StockGrant::make(
        ledra::newRecordId(), QStringLiteral("Long Grant"), QStringLiteral("Acme"), ledra::StockAwardType::rsu,
        QStringLiteral("ACME"), std::nullopt, false, MoneyAmount::dollars(10), today, MoneyAmount::zero(),
        today.addingMonthsClamped(-1), ShareQuantity::wholeShares(600), 200, 40,
        ledra::VestingSchedulePreset::cliff1YrThenQuarterly, 22, false, std::nullopt, std::nullopt,
        QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc());
    grant = fixture.vault().stockGrants().saveGrant(grant, std::nullopt, true);
    auto view = showView();
    view->presentEditor(grant.id);
    auto* editor = sheetOf<StockGrantEditorSheet>(*view);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(labelText(*editor, QStringLiteral("durationLabel")), "Duration: 200 mo");
    EXPECT_EQ(labelText(*editor, QStringLiteral("cliffLabel")), "Cliff Period: 40 months");
    // Above the limit there is no way further up, but the stored number is still shown as it is.
    EXPECT_FALSE(editor->findChild<QPushButton*>(QStringLiteral("durationUp"))->isEnabled());
    EXPECT_FALSE(editor->findChild<QPushButton*>(QStringLiteral("cliffUp"))->isEnabled());
    editor->findChild<QPushButton*>(QStringLiteral("saveGrantButton"))->click();
    ASSERT_TRUE(waitForLoad(*view));
    const auto stored = view->summary().grants.front().grant;
    // Saving without touching the steppers writes the old values back. An editor that clamped on
    // opening would have shortened the schedule without anyone asking.
    EXPECT_EQ(stored.vestingMonths, 200);
    EXPECT_EQ(stored.cliffMonths, 40);

    view->presentEditor(grant.id);
    editor = sheetOf<StockGrantEditorSheet>(*view);
    // The first step down from 200 lands on the limit of 120, not on a number just below 200.
    editor->findChild<QPushButton*>(QStringLiteral("durationDown"))->click();
    EXPECT_EQ(labelText(*editor, QStringLiteral("durationLabel")), "Duration: 120 mo");
    // Closing without saving leaves the stored 200 months alone.
    editor->reject();

    const auto first = tranchesOf(grant.id).front();
    // The grant is only a month old, so its first tranche is still to come. The recorder opens for
    // it all the same.
    view->presentVestRecorder(grant.id, first.id);
    auto* vest = sheetOf<RecordVestingEventSheet>(*view);
    ASSERT_NE(vest, nullptr);
    fixture.vault().stockGrants().deleteGrant(grant.id);
    // The save above has set a toast of its own, so the check is that the failure changes nothing,
    // not that there is no toast.
    const auto toastBefore = fixture.state().toastMessage();
    vest->record();
    EXPECT_EQ(view->presentedSheet(), vest);
    EXPECT_TRUE(labelText(*vest, QStringLiteral("vestSheetError")).endsWith("Vesting tranche not found."));
    EXPECT_EQ(fixture.state().toastMessage(), toastBefore);
}

TEST_F(StockGrantsViewTest, PriceAndTrancheSheetsWriteThroughTheDashboard) {
    const auto grant = storeGrant(QStringLiteral("ACME"), 100, MoneyAmount::dollars(10));
    auto view = showView();
    view->setWhatIfPrice(grant.id, 40);
    ASSERT_TRUE(waitForLoad(*view));
    view->presentManualPrice(grant.id);
    auto* priceSheet = sheetOf<ManualSharePriceSheet>(*view);
    ASSERT_NE(priceSheet, nullptr);
    auto* priceField = priceSheet->findChild<QLineEdit*>(QStringLiteral("priceField"));
    auto* savePrice = priceSheet->findChild<QPushButton*>(QStringLiteral("savePriceButton"));
    priceField->setText(QStringLiteral("0"));
    EXPECT_FALSE(savePrice->isEnabled());
    priceField->setText(QStringLiteral("-12.3456"));
    // Asserted because a click on a disabled button is ignored, and the checks that follow would
    // then fail for a confusing reason.
    ASSERT_TRUE(savePrice->isEnabled());
    savePrice->click();
    // The minus sign is dropped and all four decimals are kept, so -12.3456 is stored as $12.3456.
    EXPECT_EQ(fixture.state().toastMessage(), "Updated ACME price to $12.3456");
    // A saved price replaces the what-if price. With the old $40 still in place the dashboard
    // would not show the price just entered.
    EXPECT_FALSE(view->whatIfPrices().contains(grant.id));
    ASSERT_TRUE(waitForLoad(*view));
    // Raw money counts ten-thousandths of a dollar: 123456 divided by 10000 is 12.3456.
    EXPECT_EQ(view->summary().grants.front().grant.manualSharePrice, MoneyAmount::fromRaw(123'456));

    view->presentCustomTranche(grant.id);
    auto* trancheSheet = sheetOf<VestingTrancheEditorSheet>(*view);
    ASSERT_NE(trancheSheet, nullptr);
    // The sheet proposes 10 shares for a new tranche, and the test keeps that number.
    EXPECT_EQ(trancheSheet->findChild<QLineEdit*>(QStringLiteral("trancheShares"))->text(), "10");
    trancheSheet->findChild<QLineEdit*>(QStringLiteral("trancheNotes"))->setText(QStringLiteral("Refresher"));
    trancheSheet->findChild<QPushButton*>(QStringLiteral("saveTrancheButton"))->click();
    // The schedule already has 12 tranches, so the added one is number 13.
    EXPECT_EQ(fixture.state().toastMessage(), "Updated Tranche #13");
    ASSERT_TRUE(waitForLoad(*view));
    const auto tranches = tranchesOf(grant.id);
    ASSERT_EQ(tranches.size(), 13u);
    EXPECT_EQ(tranches.back().notes, "Refresher");
    // An added tranche raises the grant's total by its own shares, 100 + 10 = 110, so the total
    // still matches the sum of the tranches.
    EXPECT_EQ(view->summary().grants.front().grant.totalShares, ShareQuantity::wholeShares(110));
}

TEST_F(StockGrantsViewTest, GrantImportVerifiesATickerAndAppliesItToAll) {
    QTemporaryDir dir;
    const QString one =
        fixtures::writeFile(dir.filePath(QStringLiteral("one.pdf")),
                            awardPdf(QStringLiteral("ACME"), {QStringLiteral("03/15/2027 10 Unvested")}, 10));
    const QString two =
        fixtures::writeFile(dir.filePath(QStringLiteral("two.pdf")),
                            awardPdf(QStringLiteral("ACME"), {QStringLiteral("03/15/2028 20 Unvested")}, 20));
    auto view = showView();
    view->setTickerLookup(
        [](const QString& symbol, QObject* context, std::function<void(std::optional<TickerLookupResult>)> done) {
            // Answers through the event loop, so the sheet can be seen while it waits. Qt drops a
            // queued call whose context object has been destroyed, so a closed sheet is not called
            // back.
            QMetaObject::invokeMethod(
                context,
                [symbol, done] {
                    done(TickerLookupResult{symbol, QStringLiteral("Acme Holdings Inc"), ledra::SecurityType::stock,
                                            MoneyAmount::fromRaw(1'234'500)});
                },
                Qt::QueuedConnection);
        });
    // Replaces the system's file dialog, which a test cannot operate.
    view->setOpenFilesPanel([&](QWidget*) { return QStringList{one, two}; });
    view->presentImport();
    auto* sheet = sheetOf<ImportStockGrantSheet>(*view);
    ASSERT_NE(sheet, nullptr);
    sheet->openPDFPicker();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !sheet->isParsing(); }));
    ASSERT_EQ(sheet->items().size(), 2u);
    sheet->setShownSymbol(QStringLiteral(" vlmr "));
    sheet->verifyTicker();
    // Spaces are removed and letters raised before the answer arrives, as the look-up has to ask
    // for the same symbol that the draft keeps.
    EXPECT_EQ(sheet->items()[0].symbol, "VLMR");
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !sheet->isLookingUpTicker(); }));
    // The price comes from the raw amount 1234500, which is $123.45.
    EXPECT_EQ(sheet->items()[0].verifiedTickerLabel, "VLMR: Acme Holdings Inc \u2014 $123.45");
    sheet->applySharedSettingsToAll();
    EXPECT_EQ(sheet->items()[1].symbol, "VLMR");
    EXPECT_EQ(sheet->items()[1].verifiedTickerLabel, sheet->items()[0].verifiedTickerLabel);
    // The name is made again from the new symbol, but the year and the 20 shares are the second
    // draft's own. Shared settings must not copy the first draft's share count.
    EXPECT_TRUE(sheet->items()[1].grantName.startsWith("VLMR RSU 2026 (20 sh)"));
    sheet->setIncluded(1, false);
    auto* importButton = sheet->findChild<QPushButton*>(QStringLiteral("importGrantsButton"));
    EXPECT_EQ(importButton->text(), "Import 1 Grant");
    EXPECT_TRUE(importButton->isEnabled());

    // While another file is read nothing can be imported.
    const QString three =
        fixtures::writeFile(dir.filePath(QStringLiteral("three.pdf")),
                            awardPdf(QStringLiteral("ACME"), {QStringLiteral("03/15/2029 30 Unvested")}, 30));
    sheet->addFiles({QUrl::fromLocalFile(three)});
    ASSERT_TRUE(sheet->isParsing());
    // The button is disabled although a finished draft is selected, so a batch cannot be imported
    // half read.
    EXPECT_FALSE(importButton->isEnabled());
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !sheet->isParsing(); }));
    EXPECT_EQ(sheet->items().size(), 3u);
    EXPECT_TRUE(importButton->isEnabled());
}

TEST_F(StockGrantsViewTest, DroppedFilesReadOnlyLocalPDFs) {
    QTemporaryDir dir;
    const QString pdf =
        fixtures::writeFile(dir.filePath(QStringLiteral("award.PDF")),
                            awardPdf(QStringLiteral("ACME"), {QStringLiteral("03/15/2027 10 Unvested")}, 10));
    const QString picture = fixtures::writeFile(dir.filePath(QStringLiteral("photo.png")), QByteArray("png"));
    auto view = showView();
    view->presentImport();
    auto* sheet = sheetOf<ImportStockGrantSheet>(*view);
    ASSERT_NE(sheet, nullptr);
    // Plays a drag and its drop with the same data. The mime data is on the stack, which works
    // because sendEvent delivers each event before it returns.
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(sheet, &enter);
        // The zone lights up for both drops, even the one that holds no usable file. The files are
        // sorted out only when they are dropped.
        EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("grantDropZone"))->property("isDropTargeted").toBool());
        QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(sheet, &event);
        QCoreApplication::processEvents();
    };
    // A picture and a web address are passed over without an error, and no parsing starts.
    drop({QUrl::fromLocalFile(picture), QUrl(QStringLiteral("https://example.com/award.pdf"))});
    EXPECT_FALSE(sheet->isParsing());
    EXPECT_TRUE(sheet->items().empty());
    EXPECT_FALSE(sheet->errorMessage());
    // In a mixed drop the picture does not keep the PDF beside it from being read.
    drop({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(pdf)});
    // Waits for a draft as well as for parsing to end, because parsing alone would also count as
    // ended if it had never begun.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !sheet->isParsing() && !sheet->items().empty(); }))
        << sheet->isParsing() << " " << sheet->errorMessage().value_or(QString()).toStdString();
    ASSERT_EQ(sheet->items().size(), 1u);
    EXPECT_EQ(sheet->items()[0].fileName, "award.PDF");
}
