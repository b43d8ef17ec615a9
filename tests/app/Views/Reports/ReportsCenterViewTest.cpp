// The reports center on an in-memory vault: what it opens on, which changes run the report again
// (off the GUI thread, the newest run winning), the favourites, the two exports and a failed run.
#include "Views/Reports/ReportsCenterView.h"

#include "Views/Reports/LedgerReportViews.h"
#include "Views/Common/ChartBuilders.h"

#include "AppTestSupport.h"
#include "Models/Ledger/Category.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraVault.h"
#include "Models/Values/DoubleMoney.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Reports/ReportService.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfDocument>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace quillfen;
using ledra::LocalDate;
using ledra::MoneyAmount;
using ledra::ReportDatePreset;
using ledra::ReportType;

namespace {

// Takes whole dollars, signed, so spending is written as a negative amount: usd(-40) is forty
// dollars going out.
MoneyAmount usd(std::int64_t dollars) { return MoneyAmount::dollars(dollars); }

// The fixture holds one small ledger and takes the place of the view's surroundings: its executor,
// its clock and its save panel. Because runs are queued in m_jobs, a test can count them, reorder
// them, or change the database between the request and the run.
class ReportsCenterViewTest : public ::testing::Test {
protected:
    // A fixed day gives the presets known spans over the SetUp data: year to date covers all three
    // payments, this month covers Grocer and Cafe, and last month covers Bakery alone. Moving it
    // changes the totals and row counts the tests expect.
    static constexpr LocalDate kToday{2025, 6, 15};

    void SetUp() override {
        m_checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, usd(1000));
        m_card = m_fixture.addAccount(QStringLiteral("Visa"), ledra::AccountType::creditCard, {});
        // A fatal failure here keeps the test body from running. Later checks rely on both
        // accounts being in the state before a view is built, such as the count of entries in the
        // account picker.
        ASSERT_TRUE(m_fixture.waitForAccounts(2));
        m_food =
            vault()
                .categories()
                .createCategory(QStringLiteral("Food"), std::nullopt, ledra::CategoryKind::expense, false, std::nullopt)
                .id;
        // The three payments add up to 100 + 40 + 25 = 165 dollars in one category, spread over
        // two accounts and two months, so a filter by account or by month gives a different answer
        // from no filter.
        spend(m_checking, 100, QStringLiteral("Grocer"), LocalDate(2025, 6, 2));
        spend(m_checking, 40, QStringLiteral("Bakery"), LocalDate(2025, 5, 20));
        spend(m_card, 25, QStringLiteral("Cafe"), LocalDate(2025, 6, 3));
    }

    ledra::LedraVault& vault() { return m_fixture.vault(); }
    AppState& state() { return m_fixture.state(); }

    // Files one payment under Food. Callers pass a positive figure and the draft stores it
    // negated, so spend(m_card, 25, ...) becomes an amount of -25 dollars.
    void spend(const QString& account, std::int64_t dollars, const QString& payee, LocalDate date) {
        ledra::TransactionDraft draft;
        draft.accountId = account;
        draft.date = date;
        draft.payeeName = payee;
        draft.amount = usd(-dollars);
        draft.categoryId = m_food;
        (void)vault().ledger().saveTransaction(draft);
    }

    // A screen whose report runs wait until the test runs them.
    std::unique_ptr<ReportsCenterView> makeView() {
        ReportsCenterView::Environment env;
        // The executor does not run the job but keeps it, which holds the view in its loading
        // state until a test runs it. The lambda captures the fixture, so a view must not outlive
        // it; the tests keep their views as locals.
        env.executor = [this](std::function<void()> job) { m_jobs.push_back(std::move(job)); };
        // The member is read when the view asks for the day, not when the lambda is made. A test
        // that wants another day sets m_today before it builds the view.
        env.today = [this] { return m_today; };
        // Stands in for the file dialog: it notes the title and proposed name it was given, then
        // answers with m_chosenPath. An empty optional plays the part of a cancelled dialog.
        env.savePanel = [this](QWidget*, const QString& title, const QString& proposed) -> std::optional<QString> {
            m_panelTitle = title;
            m_proposed = proposed;
            return m_chosenPath;
        };
        auto view = std::make_unique<ReportsCenterView>(state(), vault(), env);
        view->resize(1100, 800);
        return view;
    }

    // Runs the held jobs (the newest first when asked) and delivers their results.
    void runJobs(bool newestFirst = false) {
        // The jobs are moved out first, so anything queued while they run lands in m_jobs for the
        // next round and does not disturb the vector being walked.
        auto jobs = std::move(m_jobs);
        // A moved-from vector is valid but its contents are unspecified; clearing it makes the
        // next size check count from zero.
        m_jobs.clear();
        if (newestFirst)
            std::reverse(jobs.begin(), jobs.end());
        for (auto& job : jobs)
            job();
        // Running a job only posts its result back. Sending the posted events here delivers it at
        // once, so checks after runJobs see the finished state without an event loop.
        QCoreApplication::sendPostedEvents();
    }

    // Collects what a reader of the widget would see in its labels. isVisibleTo asks whether a
    // label would show if the root did, so this also works on a view that has not been shown;
    // labels on hidden pages are left out.
    static QStringList shownTexts(const QWidget& root) {
        QStringList texts;
        for (const QLabel* label : root.findChildren<QLabel*>())
            if (label->isVisibleTo(&root) && !label->text().isEmpty())
                texts << label->text();
        return texts;
    }
    // Gives the first row whose text matches exactly, or -1 when there is none. Tests use -1 to
    // say that a heading is absent from the catalog.
    static int rowOf(const QListWidget& catalog, const QString& text) {
        for (int row = 0; row < catalog.count(); ++row)
            if (catalog.item(row)->text() == text)
                return row;
        return -1;
    }
    // Object names are how the tests reach into the view, here and throughout. Renaming one in the
    // view makes these lookups come back null.
    static QListWidget& catalog(ReportsCenterView& view) {
        return *view.findChild<QListWidget*>(QStringLiteral("reportCatalog"));
    }
    static QWidget& content(ReportsCenterView& view) {
        return *view.findChild<QWidget*>(QStringLiteral("reportContent"));
    }

    // Declared first and so destroyed last: the vault and the state outlive any jobs still held in
    // m_jobs.
    quillfen::testing::AppStateFixture m_fixture;
    QString m_checking;
    QString m_card;
    QString m_food;
    // Held in the order they were asked for, so index 0 is the oldest run. The size is how the
    // tests count runs.
    std::vector<std::function<void()>> m_jobs;
    // The day the reports center takes as today.
    LocalDate m_today = kToday;
    // Empty by default, so a test that does not set it gets a cancelled save panel.
    std::optional<QString> m_chosenPath;
    QString m_panelTitle;
    QString m_proposed;
};

TEST_F(ReportsCenterViewTest, OpensOnSpendingByCategoryForTheYearToDateAndRunsItOffTheGuiThread) {
    // Set before the view is built, because the check below expects the model to open with this
    // preference as its starting value.
    m_fixture.preferences().setExcludeReimbursableByDefault(true);
    auto view = makeView();
    // isVisible is true only when every ancestor is shown as well, so the busy indicator checks
    // below need a shown view. The run itself does not depend on this; other tests run the first
    // job of a view they have not shown.
    view->show();
    ReportsCenterViewModel& model = view->model();
    EXPECT_EQ(model.selectedType(), ReportType::spendingByCategory);
    EXPECT_EQ(model.datePreset(), ReportDatePreset::ytd);
    EXPECT_EQ(model.selectedAccountId(), std::nullopt);
    EXPECT_FALSE(model.onlyReconciled());
    EXPECT_TRUE(model.excludeReimbursable());
    // The tax year starts at the one before today's: 2025 gives 2024.
    EXPECT_EQ(model.selectedTaxPrepYear(), 2024);
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("reportTitle"))->text(), QStringLiteral("Spending by Category"));
    // With no favourites stored, their heading is left out altogether, while the other group
    // headings are present.
    EXPECT_EQ(rowOf(catalog(*view), QStringLiteral("Saved Favorites")), -1);
    EXPECT_NE(rowOf(catalog(*view), QStringLiteral("Deluxe Reports")), -1);
    EXPECT_NE(rowOf(catalog(*view), QStringLiteral("Multi-Year & Audit Reports")), -1);
    // Two accounts plus one entry ahead of them; index 1 is Checking, as a later test relies on.
    EXPECT_EQ(view->findChild<QComboBox*>(QStringLiteral("accountPicker"))->count(), 3);

    // The run is on its way: the busy mark shows and nothing has been drawn from it yet.
    ASSERT_EQ(m_jobs.size(), 1u);
    auto* busy = view->findChild<QProgressBar*>(QStringLiteral("reportBusyIndicator"));
    EXPECT_TRUE(busy->isVisible());
    EXPECT_TRUE(model.isLoading());
    runJobs();
    EXPECT_FALSE(busy->isVisible());
    EXPECT_FALSE(model.isLoading());
    const QStringList texts = shownTexts(content(*view));
    EXPECT_TRUE(texts.contains(QStringLiteral("Food"))) << texts.join(u'|').toStdString();
    // All three payments fall between 1 January and 15 June, so the total is 100 + 40 + 25.
    // Excluding reimbursable lines takes nothing away from it.
    EXPECT_TRUE(texts.contains(QStringLiteral("$165.00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("3 tx")));
    EXPECT_NE(content(*view).findChild<QWidget*>(QStringLiteral("categoryDonut")), nullptr);
}

TEST_F(ReportsCenterViewTest, OnlyTheNewestRunIsShownWhateverOrderTheRunsFinishIn) {
    auto view = makeView();
    ReportsCenterViewModel& model = view->model();
    runJobs();
    // Each of these two changes asks for its own run at once; they are not gathered into one. The
    // first run is by payee for the year to date, the second by payee for last month.
    model.setSelectedType(ReportType::spendingByPayee);
    model.setDatePreset(ReportDatePreset::lastMonth);
    ASSERT_EQ(m_jobs.size(), 2u);
    // The last-month run finishes first; the earlier year-to-date run comes in after it and is dropped.
    auto jobs = std::move(m_jobs);
    m_jobs.clear();
    // Results are delivered after each job separately, which fixes the order in which they arrive:
    // newest first, then the outdated one.
    jobs[1]();
    QCoreApplication::sendPostedEvents();
    // Loading ends with the newest result, even though the older job has not run yet.
    EXPECT_FALSE(model.isLoading());
    jobs[0]();
    QCoreApplication::sendPostedEvents();
    // Last month is May, which holds Bakery's 40 dollars alone. Had the late year-to-date result
    // been taken, there would be three payees here.
    ASSERT_EQ(model.payeeRows().size(), 1u);
    EXPECT_EQ(model.payeeRows()[0].payeeName, QStringLiteral("Bakery"));
    EXPECT_TRUE(shownTexts(content(*view)).contains(QStringLiteral("Total: $40.00")));

    // While a newer run is on its way, an older result does not end the busy mark either.
    model.setDatePreset(ReportDatePreset::thisMonth);
    model.setDatePreset(ReportDatePreset::ytd);
    // The local vector is used again: index 0 is now the this-month run and index 1 the
    // year-to-date run that replaced it.
    jobs = std::move(m_jobs);
    m_jobs.clear();
    jobs[0]();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(model.isLoading());
    jobs[1]();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(model.isLoading());
    // Three payees are the year to date; this month would give two, Grocer and Cafe.
    EXPECT_EQ(model.payeeRows().size(), 3u);
}

TEST_F(ReportsCenterViewTest, EachChangeTheReportUsesRunsItOnceAndNothingElseDoes) {
    auto view = makeView();
    ReportsCenterViewModel& model = view->model();
    runJobs();
    // One change to the view or the model, with the number of runs it should queue. The name goes
    // into the failure message.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::size_t runs;
    };
    // The order matters, as each step starts from the state the one before it left. The same kind
    // of change appears twice for the tax year: it queues nothing while another report shows and
    // one run once the packet does. The account chosen midway stays chosen and is checked after
    // the loop.
    const std::vector<Step> steps{
        {"the shown report's own row", [&] { view->activateCatalogRow(rowOf(catalog(*view), "Spending by Category")); },
         0},
        {"another report's row", [&] { view->activateCatalogRow(rowOf(catalog(*view), "Net Worth Over Time")); }, 1},
        {"the range, for a report without one", [&] { model.setDatePreset(ReportDatePreset::lastYear); }, 1},
        {"the range", [&] { view->findChild<QComboBox*>(QStringLiteral("rangePicker"))->setCurrentIndex(0); }, 1},
        {"the account", [&] { view->findChild<QComboBox*>(QStringLiteral("accountPicker"))->setCurrentIndex(1); }, 1},
        {"reconciled only", [&] { view->findChild<QCheckBox*>(QStringLiteral("reconciledOnlyToggle"))->click(); }, 1},
        {"exclude reimbursable",
         [&] { view->findChild<QCheckBox*>(QStringLiteral("excludeReimbursableToggle"))->click(); }, 1},
        {"the tax year while another report shows", [&] { model.setSelectedTaxPrepYear(2023); }, 0},
        {"the estimator's rates", [&] { model.setShortTermTaxRate(30); }, 0},
        {"the packet", [&] { model.setSelectedType(ReportType::taxPrepPacket); }, 1},
        {"the tax year while the packet shows", [&] { model.setSelectedTaxPrepYear(2022); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Counted before the jobs are run, and the queue is emptied afterwards, so a run belonging
        // to one step cannot be counted for the next.
        step.change();
        EXPECT_EQ(m_jobs.size(), step.runs);
        runJobs();
        // Net worth is always twelve month ends up to today, whatever the filter.
        if (model.selectedType() == ReportType::netWorthOverTime) {
            // This also covers the steps that change the range, the account and the toggles while
            // net worth shows, last year among them: the rows still number twelve.
            ASSERT_EQ(model.netWorthRows().size(), 12u);
            // The last point is today, 15 June, and not the end of the month.
            EXPECT_EQ(model.netWorthRows().back().date, kToday);
        }
    }
    // The packet's years fill the tax year picker; the account chosen before narrows it.
    ASSERT_TRUE(model.taxPrepPacket().has_value());
    auto* years = view->findChild<QComboBox*>(QStringLiteral("taxYearPicker"));
    // The packet swaps the pickers: the tax year appears and the account picker goes. The view was
    // not shown, hence isVisibleTo.
    EXPECT_TRUE(years->isVisibleTo(view.get()));
    EXPECT_FALSE(view->findChild<QComboBox*>(QStringLiteral("accountPicker"))->isVisibleTo(view.get()));
    EXPECT_EQ(years->count(), static_cast<int>(model.taxPrepPacket()->availableYears.size()));
    EXPECT_EQ(years->itemText(0),
              QString::number(model.taxPrepPacket()->availableYears.front()) + QStringLiteral(" Tax Year"));
    // Hiding the account picker does not drop its choice. The filter still holds Checking, and the
    // label checked below tells the reader so.
    EXPECT_EQ(model.currentFilter().accountIds, (QSet<QString>{m_checking}));
    auto* limit = content(*view).findChild<QLabel*>(QStringLiteral("packetLedgerLimit"));
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->text(), QStringLiteral("Ledger lines limited to Checking"));
}

TEST_F(ReportsCenterViewTest, FavouritesAreSavedAppliedAndDeleted) {
    auto view = makeView();
    ReportsCenterViewModel& model = view->model();
    runJobs();
    // A name of spaces stores nothing and says nothing.
    view->findChild<QPushButton*>(QStringLiteral("saveFavoriteButton"));
    // The prompt opens without blocking, so the test can go on to fill it in and press its
    // buttons.
    view->openSavePrompt();
    ASSERT_NE(view->savePrompt(), nullptr);
    auto* name = view->savePrompt()->findChild<QLineEdit*>(QStringLiteral("favoriteNameField"));
    // The proposed name is the report's title followed by the range in brackets.
    EXPECT_EQ(name->text(), QStringLiteral("Spending by Category (Year to Date)"));
    name->setText(QStringLiteral("   "));
    view->savePrompt()->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    // The closed prompt is removed by a deferred delete. Sending posted events without naming that
    // type would leave it pending here, because no event loop is running, and savePrompt would
    // still return it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->savePrompt(), nullptr);
    EXPECT_TRUE(model.savedReports().empty());
    EXPECT_EQ(state().toastMessage(), std::nullopt);

    // These four settings are what a favourite keeps: report, range, account and the reconciled
    // switch.
    model.setSelectedType(ReportType::spendingByPayee);
    model.setDatePreset(ReportDatePreset::lastMonth);
    model.setSelectedAccountId(m_checking);
    model.setOnlyReconciled(true);
    runJobs();
    view->openSavePrompt();
    name = view->savePrompt()->findChild<QLineEdit*>(QStringLiteral("favoriteNameField"));
    EXPECT_EQ(name->text(), QStringLiteral("Spending by Payee (Last Month)"));
    // Surrounding whitespace, the line break included, is cut from the stored name, while the
    // spaces inside it stay. The toast and the catalog row both show the trimmed form.
    name->setText(QStringLiteral("  Checking last month \n"));
    view->savePrompt()->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    EXPECT_EQ(state().toastMessage(), QStringLiteral("Saved report \"Checking last month\""));
    ASSERT_EQ(model.savedReports().size(), 1u);
    EXPECT_NE(rowOf(catalog(*view), QStringLiteral("Saved Favorites")), -1);
    // A favourite's name and its second line are read from labels inside the catalog, so they are
    // looked for with shownTexts and not with rowOf.
    const QStringList rows = shownTexts(catalog(*view));
    EXPECT_TRUE(rows.contains(QStringLiteral("Checking last month")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Spending by Payee \u2022 Last Month")));

    // Somewhere else, then back through the favourite: its four settings return, the rest stays.
    model.setSelectedType(ReportType::categoryInflation);
    model.setSelectedAccountId(std::nullopt);
    model.setOnlyReconciled(false);
    model.setDatePreset(ReportDatePreset::allTime);
    // This switch is not part of a favourite. It is turned on here so that the check after
    // applying the favourite can show it was left alone.
    model.setExcludeReimbursable(true);
    runJobs();
    // Favourites stand at the end of the catalog, so with a single one it is the last row.
    const int favoriteRow = catalog(*view).count() - 1;
    view->activateCatalogRow(favoriteRow);
    // Four settings change together yet one run is queued; setting them one by one through the
    // setters would queue a run for each.
    EXPECT_EQ(m_jobs.size(), 1u);
    runJobs();
    EXPECT_EQ(model.selectedType(), ReportType::spendingByPayee);
    EXPECT_EQ(model.datePreset(), ReportDatePreset::lastMonth);
    EXPECT_EQ(model.selectedAccountId(), m_checking);
    EXPECT_TRUE(model.onlyReconciled());
    EXPECT_TRUE(model.excludeReimbursable());
    // Applying it again changes nothing, so nothing runs.
    view->activateCatalogRow(favoriteRow);
    EXPECT_TRUE(m_jobs.empty());

    // The row number is still good, since applying a favourite does not change the catalog.
    // Deleting the last favourite takes the heading away too.
    view->deleteFavoriteAtRow(favoriteRow);
    EXPECT_TRUE(model.savedReports().empty());
    EXPECT_EQ(rowOf(catalog(*view), QStringLiteral("Saved Favorites")), -1);

    // Cancel stores nothing; the same name twice gives two favourites.
    view->openSavePrompt();
    view->savePrompt()->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->savePrompt(), nullptr);
    EXPECT_TRUE(model.savedReports().empty());
    EXPECT_TRUE(model.saveFavorite(QStringLiteral("Twice")));
    EXPECT_TRUE(model.saveFavorite(QStringLiteral("Twice")));
    ASSERT_EQ(model.savedReports().size(), 2u);
    // Favourites are told apart by id, so two with the same name can be stored and deleted
    // independently.
    EXPECT_NE(model.savedReports()[0].id, model.savedReports()[1].id);

    // A favourite whose account has gone narrows to that id, which no picker entry matches.
    (void)vault().reports().saveReport(ledra::SavedReport::make(
        QStringLiteral("GONE"), QStringLiteral("Old card"), ReportType::spendingByCategory, ReportDatePreset::ytd,
        QSet<QString>{QStringLiteral("vanished-account")}, false, QDateTime::currentDateTimeUtc().addDays(1)));
    // An unknown id removes nothing. Afterwards the list holds three: the two named Twice and the
    // one stored directly through the report service.
    model.deleteFavorite(QStringLiteral("no such id"));
    ASSERT_EQ(model.savedReports().size(), 3u);
    // The directly stored report is dated a day ahead, which puts it in front of the two saved
    // just now.
    model.applySavedReport(model.savedReports().front());
    runJobs();
    EXPECT_EQ(model.selectedAccountId(), QStringLiteral("vanished-account"));
    // With no matching entry the picker shows no selection, which keeps the screen from claiming a
    // different account than the one filtering. The filter still applies, so the report comes out
    // empty.
    EXPECT_EQ(view->findChild<QComboBox*>(QStringLiteral("accountPicker"))->currentIndex(), -1);
    EXPECT_TRUE(model.categoryRows().empty());
    EXPECT_NE(content(*view).findChild<QWidget*>(QStringLiteral("reportEmptyState")), nullptr);
}

TEST_F(ReportsCenterViewTest, ExportsTheReportAsCSVAndThePacketAsPDF) {
    QTemporaryDir dir;
    auto view = makeView();
    ReportsCenterViewModel& model = view->model();
    model.setSelectedType(ReportType::taxSummary);
    runJobs();

    // A cancelled panel writes nothing and says nothing.
    view->findChild<QPushButton*>(QStringLiteral("exportCSVButton"))->click();
    // The panel was asked although it was cancelled, so its title and proposed name can be checked
    // while no job is queued.
    EXPECT_EQ(m_panelTitle, QStringLiteral("Export Report as CSV"));
    EXPECT_EQ(m_proposed, QStringLiteral("Taxes_&_Schedule_D.csv"));
    EXPECT_TRUE(m_jobs.empty());

    m_chosenPath = dir.filePath(QStringLiteral("Taxes_&_Schedule_D.csv"));
    view->findChild<QPushButton*>(QStringLiteral("exportCSVButton"))->click();
    // Writing the CSV goes through the same executor as the reports. The file and the toast exist
    // only once the job has run.
    ASSERT_EQ(m_jobs.size(), 1u);
    runJobs();
    QFile csv(*m_chosenPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_FALSE(csv.readAll().isEmpty());
    // The toast names the file alone, without its folder.
    EXPECT_EQ(state().toastMessage(), QStringLiteral("Exported Taxes_&_Schedule_D.csv"));

    // A destination that cannot be written is said in the notice, and no toast claims otherwise.
    state().clearToast();
    // The folder named missing is not created, so the file cannot be opened for writing.
    m_chosenPath = dir.filePath(QStringLiteral("missing/report.csv"));
    view->exportCurrentCSV();
    runJobs();
    EXPECT_TRUE(state().errorMessage().has_value());
    EXPECT_EQ(state().toastMessage(), std::nullopt);
    // Cleared so that the message checked at the end of the test can come only from the PDF
    // export.
    state().setErrorMessage(std::nullopt);

    model.setSelectedType(ReportType::taxPrepPacket);
    runJobs();
    // This button is part of the packet's own content, so it is looked up after the packet's run
    // has been delivered.
    auto* exportPDF = content(*view).findChild<QPushButton*>(QStringLiteral("exportPDFButton"));
    ASSERT_NE(exportPDF, nullptr);
    m_chosenPath = dir.filePath(QStringLiteral("Tax_Prep_Packet_2024.pdf"));
    // Unlike the CSV, the packet is written during the click: the toast and the file are checked
    // without running any job.
    exportPDF->click();
    EXPECT_EQ(m_panelTitle, QStringLiteral("Export 2024 Tax Prep Packet (PDF)"));
    EXPECT_EQ(m_proposed, QStringLiteral("Tax_Prep_Packet_2024.pdf"));
    EXPECT_EQ(state().toastMessage(), QStringLiteral("Exported Tax_Prep_Packet_2024.pdf"));
    QPdfDocument document;
    // Loading the file back shows it is a readable PDF, which its mere existence would not.
    ASSERT_EQ(document.load(*m_chosenPath), QPdfDocument::Error::None);
    EXPECT_GE(document.pageCount(), 1);

    m_chosenPath = dir.filePath(QStringLiteral("missing/packet.pdf"));
    // The same button is pressed again, so the first export must not have rebuilt the report's
    // content; the pointer would dangle.
    exportPDF->click();
    EXPECT_EQ(state().errorMessage(), QStringLiteral("Could not create PDF file at destination."));
}

TEST_F(ReportsCenterViewTest, AFailedRunShowsItsSentenceInsteadOfTheEmptyState) {
    auto view = makeView();
    // The first run has been queued but not started. Renaming its table now makes that run fail
    // when its job reads the ledger.
    vault().dbWriter().write([](ledra::Connection& connection) {
        connection.exec("ALTER TABLE transactions RENAME TO transactions_elsewhere");
    });
    runJobs();
    auto* failure = content(*view).findChild<QLabel*>(QStringLiteral("reportFailure"));
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->text().startsWith(QStringLiteral("Could not run report: "))) << failure->text().toStdString();
    // Longer than the prefix alone, so a reason follows it; the wording of the reason is left
    // open.
    EXPECT_GT(failure->text().size(), QStringLiteral("Could not run report: ").size());
    // An empty state would tell the reader there is nothing to report, when in fact the report
    // could not be read.
    EXPECT_EQ(content(*view).findChild<QWidget*>(QStringLiteral("reportEmptyState")), nullptr);
    EXPECT_TRUE(view->model().categoryRows().empty());

    // A report that works again clears the sentence.
    view->model().setSelectedType(ReportType::incomeToTaxTrend);
    // This report succeeds with the transactions table still renamed, which is why it can follow
    // the failed one here.
    runJobs();
    EXPECT_EQ(content(*view).findChild<QLabel*>(QStringLiteral("reportFailure")), nullptr);
    EXPECT_NE(content(*view).findChild<QWidget*>(QStringLiteral("reportEmptyState")), nullptr);
    // Its empty state leads to the tax hub.
    content(*view).findChild<QPushButton*>(QStringLiteral("emptyStateAction"))->click();
    // The button changes the selection in the shared state, which is how a report sends the reader
    // to another part of the app.
    EXPECT_EQ(state().selection(), SidebarDestination(SidebarDestination::Kind::taxHub));
}

TEST_F(ReportsCenterViewTest, TheEstimatorsRatesAreEditedInPlaceWithoutRunningTheReport) {
    auto view = makeView();
    runJobs();
    // A summary filled in by hand gives round gains to work with, as the ledger of the fixture has
    // no sales in it.
    ledra::TaxReportSummary summary;
    summary.shortTermCapitalGains = usd(1000);
    summary.longTermCapitalGains = usd(500);
    // Built directly on the view's model, so edits in the fields reach the same rates the reports
    // center uses. It is declared after the view and therefore destroyed before the model it
    // refers to.
    TaxSummaryReportView tax(summary, view->model());
    auto* longTerm = tax.findChild<QLineEdit*>(QStringLiteral("longTermRateField"));
    auto* estimate = tax.findChild<QLabel*>(QStringLiteral("longTermRateFieldEstimate"));
    auto* total = tax.findChild<QLabel*>(QStringLiteral("capitalGainsTaxEstimate"));
    EXPECT_EQ(longTerm->text(), QStringLiteral("15"));
    // 15 % of the 500 dollars of long-term gains is 75.
    EXPECT_EQ(estimate->text(), QStringLiteral("% \u2192 Est. $75.00"));
    // The remaining 315 - 75 = 240 dollars are the short-term part, which is 24 % of 1,000 at the
    // starting rate.
    EXPECT_EQ(total->text(), QStringLiteral("Est. Cap Gains Tax: $315.00"));
    longTerm->setText(QStringLiteral("20"));
    // setText does not emit editingFinished, so the signal is sent by hand as if the user had left
    // the field.
    Q_EMIT longTerm->editingFinished();
    EXPECT_EQ(view->model().longTermTaxRate(), 20.0);
    EXPECT_EQ(estimate->text(), QStringLiteral("% \u2192 Est. $100.00"));
    // Only the long-term part moves, from 75 to 500 x 20 % = 100; with the unchanged 240 that
    // makes 340.
    EXPECT_EQ(total->text(), QStringLiteral("Est. Cap Gains Tax: $340.00"));
    EXPECT_TRUE(m_jobs.empty());
    // Text that is no finite number leaves the rate as it was.
    for (const char* typed : {"abc", "nan", "inf"}) {
        // Qt's number parsing accepts "nan" and "inf" as doubles, so a successful parse is not
        // enough to take a rate. The field goes back to 20 as well, so it does not show a rate
        // that is not in use.
        SCOPED_TRACE(typed);
        longTerm->setText(QString::fromUtf8(typed));
        Q_EMIT longTerm->editingFinished();
        EXPECT_EQ(view->model().longTermTaxRate(), 20.0);
        EXPECT_EQ(longTerm->text(), QStringLiteral("20"));
    }
}

// Category Inflation on a year in progress, in the report column of a 1600x1000, a 1366x768 and
// the smallest, 1020x680, window: the line under the tiles says which spans compare, and every
// category's name stands whole under its bars.
TEST_F(ReportsCenterViewTest, CategoryInflationNamesEveryCategoryWholeAndSaysWhichSpansCompare) {
    // A default-constructed QLocale is the current default, kept here to be put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The guard restores the locale even when a fatal assertion leaves the test early; otherwise
    // later tests in the process would run under this one.
    const auto restore = qScopeGuard([previous] { QLocale::setDefault(previous); });
    const QStringList names{QStringLiteral("Home & Garden"),     QStringLiteral("Transportation"),
                            QStringLiteral("Entertainment"),     QStringLiteral("Health & Fitness"),
                            QStringLiteral("Gifts & Donations"), QStringLiteral("Personal Care")};
    // Amounts fall by 50 from one category to the next, 900 down to 650, so no two of the six tie.
    std::int64_t dollars = 900;
    for (const QString& name : names) {
        const QString id =
            vault().categories().createCategory(name, std::nullopt, ledra::CategoryKind::expense, false, std::nullopt).id;
        // 1 March lies inside 1 January to 15 June in both years, so each category has spending on
        // both sides of the comparison.
        for (const LocalDate day : {LocalDate(2024, 3, 1), LocalDate(2025, 3, 1)}) {
            ledra::TransactionDraft draft;
            draft.accountId = m_checking;
            draft.date = day;
            draft.payeeName = QStringLiteral("Shop");
            draft.amount = usd(-dollars);
            draft.categoryId = id;
            (void)vault().ledger().saveTransaction(draft);
        }
        dollars -= 50;
    }
    for (const LocalDate day : {LocalDate(2024, 4, 1), LocalDate(2025, 4, 1)}) {
        // No category is set on these drafts, which is what brings the Uncategorized group into
        // the chart.
        ledra::TransactionDraft loose;
        loose.accountId = m_checking;
        loose.date = day;
        loose.payeeName = QStringLiteral("Market");
        loose.amount = usd(-30);
        (void)vault().ledger().saveTransaction(loose);
    }

    auto view = makeView();
    view->show();
    runJobs();
    view->model().setSelectedType(ReportType::categoryInflation);
    runJobs();
    // kToday is 15 June 2025.
    EXPECT_TRUE(shownTexts(content(*view))
                    .contains(QString::fromUtf16(u"2025 to Jun 15 against Jan 1\u2009\u2013\u2009Jun 15, 2024")));
    QStringList expected = names;
    // Eight names in all: the six above, Food from SetUp and the group without a category.
    expected << QStringLiteral("Food") << QStringLiteral("Uncategorized");
    for (const auto& [width, height, file] : std::vector<std::tuple<int, int, const char*>>{
             {1310, 1000, "reports-category-inflation-1600.png"},
             {1076, 768, "reports-category-inflation-1366.png"},
             {730, 680, "reports-category-inflation-1020.png"}}) {
        SCOPED_TRACE(width);
        // Each width is 290 less than that of its window: 1600 leaves 1310, 1366 leaves 1076 and
        // 1020 leaves 730.
        view->resize(width, height);
        // The names are laid out once the plot has its room, and the chart grows for them after.
        for (int pass = 0; pass < 4; ++pass) {
            // One pass may post further layout requests, so several passes let the sizes settle
            // before anything is measured.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        auto* chart = content(*view).findChild<QChartView*>(QStringLiteral("inflationBarChart"));
        ASSERT_NE(chart, nullptr);
        EXPECT_GE(chart->height(), chart->minimumHeight());
        // What the chart draws on its category axis: each name whole, on one or more lines or upright.
        QStringList drawn;
        for (QGraphicsItem* item : chart->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) {
                QString plain = text->toPlainText();
                // A name wrapped over two lines carries a line break; turned into a space, it can
                // be compared with the plain name.
                plain.replace(QChar::LineSeparator, u' ').replace(u'\n', u' ');
                drawn << plain;
            }
        for (const QString& name : expected)
            EXPECT_TRUE(drawn.contains(name)) << name.toStdString() << " in " << drawn.join(u'|').toStdString();
        // U+2026 is the ellipsis that marks a shortened label.
        for (const QString& text : drawn)
            EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
        // No two names run into each other.
        std::vector<QRectF> boxes;
        for (QGraphicsItem* item : chart->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && expected.contains(text->toPlainText().replace(QChar::LineSeparator, u' ')))
                boxes.push_back(text->sceneBoundingRect());
        // Starting b after a compares every pair once and no box with itself.
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].intersects(boxes[b]));
        // Pictures go to a folder beside the test program, so the layout can be looked at as well
        // as checked.
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(view->grab().save(artifacts.filePath(QString::fromLatin1(file))));
    }
}

// While the latest year is in progress the two years compared show the spans compared, in their
// columns, tiles and bars alike, and say so; the years before stay whole and say that. On its last
// day and once it is over whole years compare. What shows is written out from the rule.
TEST_F(ReportsCenterViewTest, CategoryInflationShowsTheSpansItCompares) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([previous] { QLocale::setDefault(previous); });
    const QString home = vault()
                             .categories()
                             .createCategory(QStringLiteral("Home & Housing"), std::nullopt,
                                             ledra::CategoryKind::expense, false, std::nullopt)
                             .id;
    // Food: 30.00 in 2025; 60.00 on 10 June and 82.85 on 20 December 2026 (142.85); 96.40 on
    // 2 January and 3.60 on 10 March 2027. Home & Housing: 1,850.00 on 1 March 2026. (The fixture's
    // own 2025 lines are in another account, left out below.)
    const QString wallet = m_fixture.addAccount(QStringLiteral("Wallet"), ledra::AccountType::cash, usd(0));
    ASSERT_TRUE(m_fixture.waitForAccounts(3));
    // Takes cents, so that figures such as 82.85 can be written exactly.
    const auto pay = [&](LocalDate day, std::int64_t cents, const QString& category) {
        ledra::TransactionDraft draft;
        draft.accountId = wallet;
        draft.date = day;
        draft.payeeName = QStringLiteral("Shop");
        // Works in whole raw units and avoids floating point: kScale / 100 is the raw size of one
        // cent, multiplied by the negated number of cents.
        draft.amount = MoneyAmount::fromRaw(-cents * (MoneyAmount::kScale / 100));
        draft.categoryId = category;
        (void)vault().ledger().saveTransaction(draft);
    };
    // The two 2026 payments for Food lie on either side of 15 June: a comparison up to that day
    // counts 60.00 and a whole year 142.85. The same day cuts nothing from 2027, whose payments
    // are in January and March.
    pay(LocalDate(2025, 7, 4), 3000, m_food);
    pay(LocalDate(2026, 6, 10), 6000, m_food);
    pay(LocalDate(2026, 12, 20), 8285, m_food);
    pay(LocalDate(2027, 1, 2), 9640, m_food);
    pay(LocalDate(2027, 3, 10), 360, m_food);
    pay(LocalDate(2026, 3, 1), 185000, home);

    // What one run puts on screen, flattened to text. The same type holds the expected and the
    // observed side, so a mismatch prints as readable lines.
    struct Shown {
        QStringList tiles;
        QStringList header;
        QStringList cells;
        QStringList bars;
    };
    struct Case {
        LocalDate today;
        Shown shown;
    };
    // Stands where there is no figure to give, as for a percentage whose earlier amount is zero.
    const QString dash = QStringLiteral("\u2014");
    const std::vector<Case> cases = {
        // 1 to 2 January of each: no 2026 spending in those days, so no overall change, and why.
        {LocalDate(2027, 1, 2),
         {{QStringLiteral("2027 to Jan 2 = $96.40"), QStringLiteral("2026 to Jan 2 = $0.00"),
           QStringLiteral("Overall YoY Change = ") + dash +
               QStringLiteral(" (No spending from Jan 1 to Jan 2, 2026 to compare with)"),
           QStringLiteral("Biggest Cost Driver = ") + dash},
          {QStringLiteral("Parent Category"), QStringLiteral("2025 full year"), QStringLiteral("2026 to Jan 2"),
           QStringLiteral("2027 to Jan 2"), QStringLiteral("YoY $"), QStringLiteral("YoY %")},
          {QStringLiteral("Food | $30.00 | $0.00 | $96.40 | +$96.40 | ") + dash,
           QStringLiteral("Home & Housing | $0.00 | $0.00 | $0.00 | $0.00 | ") + dash},
          // The span with no spending has nothing to show and keeps no slot beside 2027's bars.
          {QStringLiteral("2027 to Jan 2: 96.4, 0")}}},
        // 1 January to 15 June: Food 100.00 against 60.00, Home 0 against 1,850.00; overall
        // (100.00 - 1,910.00) / 1,910.00 = -94.8 %.
        {LocalDate(2027, 6, 15),
         {{QStringLiteral("2027 to Jun 15 = $100.00"), QStringLiteral("2026 to Jun 15 = $1,910.00"),
           QStringLiteral("Overall YoY Change = -94.8%"), QStringLiteral("Biggest Cost Driver = ") + dash},
          {QStringLiteral("Parent Category"), QStringLiteral("2025 full year"), QStringLiteral("2026 to Jun 15"),
           QStringLiteral("2027 to Jun 15"), QStringLiteral("YoY $"), QStringLiteral("YoY %")},
          {QStringLiteral("Food | $30.00 | $60.00 | $100.00 | +$40.00 | +66.7%"),
           QStringLiteral("Home & Housing | $0.00 | $1,850.00 | $0.00 | -$1,850.00 | -100.0%")},
          {QStringLiteral("2026 to Jun 15: 60, 1850"), QStringLiteral("2027 to Jun 15: 100, 0")}}},
    };
    // On 31 December, and in a later year, whole years: Food 100.00 against 142.85 (-30.0 %), Home
    // 0 against 1,850.00; overall (100.00 - 1,992.85) / 1,992.85 = -95.0 %.
    const Shown whole{{QStringLiteral("2027 Total Spending = $100.00"), QStringLiteral("2026 Total Spending = $1,992.85"),
                       QStringLiteral("Overall YoY Change = -95.0%"), QStringLiteral("Biggest Cost Driver = ") + dash},
                      {QStringLiteral("Parent Category"), QStringLiteral("2025"), QStringLiteral("2026"),
                       QStringLiteral("2027"), QStringLiteral("YoY $"), QStringLiteral("YoY %")},
                      {QStringLiteral("Food | $30.00 | $142.85 | $100.00 | -$42.85 | -30.0%"),
                       QStringLiteral("Home & Housing | $0.00 | $1,850.00 | $0.00 | -$1,850.00 | -100.0%")},
                      {QStringLiteral("2026: 142.85, 1850"), QStringLiteral("2027: 100, 0")}};
    std::vector<Case> all = cases;
    all.push_back({LocalDate(2027, 12, 31), whole});
    // The day is in 2028 but the ledger ends in 2027, so 2026 and 2027 are still the years
    // compared.
    all.push_back({LocalDate(2028, 3, 1), whole});

    for (const Case& c : all) {
        SCOPED_TRACE(c.today.isoString().toStdString());
        // Set before the view is made, so the whole life of each view has one day as today.
        m_today = c.today;
        auto view = makeView();
        view->show();
        runJobs();
        // Narrowing to Wallet drops the payments SetUp made from the other two accounts, which
        // would otherwise add 165.00 to Food in 2025.
        view->model().setSelectedAccountId(wallet);
        view->model().setSelectedType(ReportType::categoryInflation);
        runJobs();
        QWidget& shown = content(*view);
        Shown seen;
        for (const QFrame* tile : shown.findChildren<QFrame*>(QStringLiteral("reportMetricTile"))) {
            QString line = tile->property("title").toString() + QStringLiteral(" = ") +
                           tile->property("value").toString();
            // The subtitle is optional, and its text is added in brackets only when the tile has
            // one; this is where the reason for a missing change appears.
            if (const auto* subtitle = tile->findChild<QLabel*>(QStringLiteral("tileSubtitle")))
                line += QStringLiteral(" (") + subtitle->text() + u')';
            seen.tiles << line;
        }
        for (const QLabel* label : shown.findChildren<QLabel*>(QStringLiteral("reportHeaderLabel")))
            seen.header << label->text();
        auto* table = shown.findChild<QFrame*>(QStringLiteral("reportTableCard"));
        ASSERT_NE(table, nullptr);
        // The rows as a wide report lays them out, one line each.
        const auto* wide = table->findChild<QWidget*>(QStringLiteral("reportTableWide"));
        ASSERT_NE(wide, nullptr);
        // The children of the table also include objects that are not rows, such as its layout.
        // They yield no cells and are skipped below.
        for (const QObject* line : wide->children()) {
            QStringList cells;
            // Direct children only, so a label nested deeper in a row does not count as a further
            // column.
            for (const QLabel* cell : line->findChildren<QLabel*>(QStringLiteral("reportCell"), Qt::FindDirectChildrenOnly))
                cells << cell->text();
            if (!cells.isEmpty())
                seen.cells << cells.join(QStringLiteral(" | "));
        }
        auto* chart = shown.findChild<QChartView*>(QStringLiteral("inflationBarChart"));
        ASSERT_NE(chart, nullptr);
        // Series of other kinds in the chart are passed over; each bar set becomes one line made
        // of its label and values.
        for (QAbstractSeries* series : chart->chart()->series())
            if (auto* bars = qobject_cast<QBarSeries*>(series))
                for (QBarSet* set : bars->barSets()) {
                    QStringList values;
                    // QString::number writes up to six significant digits without trailing zeros,
                    // so 96.40 reads 96.4 and 1,850.00 reads 1850.
                    for (int i = 0; i < set->count(); ++i)
                        values << QString::number(set->at(i));
                    seen.bars << set->label() + QStringLiteral(": ") + values.join(QStringLiteral(", "));
                }
        EXPECT_EQ(seen.tiles, c.shown.tiles);
        EXPECT_EQ(seen.header, c.shown.header);
        EXPECT_EQ(seen.cells, c.shown.cells);
        EXPECT_EQ(seen.bars, c.shown.bars);
        // The chart's heading names the two years the same way in every case, whether spans or
        // whole years compare.
        EXPECT_TRUE(shownTexts(shown).contains(QStringLiteral("Top Categories: 2026 vs. 2027")));
    }
}

// Net Worth Over Time in the report column of a 1600x1000, a 1366x768 and a 1020x680 window: the
// value axis labels its lowest tick, under every month's figure, as well as the others, also where
// the first month's label stands on the plot's corner (at 1600 here); no label stands on another.
TEST_F(ReportsCenterViewTest, NetWorthOverTimeLabelsTheLowestValueTickAtEverySize) {
    auto view = makeView();
    view->show();
    runJobs();
    view->model().setSelectedType(ReportType::netWorthOverTime);
    runJobs();
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1310, 1000}, {1076, 768}, {730, 680}}) {
        SCOPED_TRACE(width);
        view->resize(width, height);
        for (int pass = 0; pass < 4; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        auto* chart = content(*view).findChild<QChartView*>(QStringLiteral("netWorthChart"));
        ASSERT_NE(chart, nullptr);
        // The cast checks the kind of axis: the tick texts are read as categories, which a plain
        // value axis does not have.
        auto* values = qobject_cast<QCategoryAxis*>(chart->chart()->axes(Qt::Vertical).front());
        ASSERT_NE(values, nullptr);
        const QStringList ticks = values->categoriesLabels();
        ASSERT_GE(ticks.size(), 3);
        // The lowest label stands at or under every month's figure: the foot of the line is named.
        double lowest = std::numeric_limits<double>::max();
        for (const auto& row : view->model().netWorthRows())
            lowest = std::min(lowest, ledra::DoubleMoney::units(row.netWorth));
        // endValue is the upper end of the first category, taken as the place of its label. Above
        // the lowest figure, it would leave the foot of the line without a label under it.
        EXPECT_LE(values->endValue(ticks.front()), lowest) << ticks.join(u'|').toStdString();
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(view->grab().save(artifacts.filePath(QStringLiteral("reports-net-worth-%1.png").arg(width))));
        // Reads the labels actually on display. The axis lists a tick even if the chart leaves its
        // label out, so asking the axis alone would not notice a missing one.
        const std::vector<quillfen::ShownAxisLabel> shown = quillfen::shownAxisLabels(*chart);
        QStringList texts;
        for (const quillfen::ShownAxisLabel& label : shown)
            texts << label.text;
        for (const QString& tick : ticks)
            EXPECT_TRUE(texts.contains(tick)) << tick.toStdString() << " among " << texts.join(u'|').toStdString();
        // Each pair is compared once, with both boxes drawn in by one pixel on every side, so
        // labels whose edges merely touch do not count as overlapping.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i].rect.adjusted(1, 1, -1, -1).intersects(shown[j].rect.adjusted(1, 1, -1, -1)))
                    << shown[i].text.toStdString() << " and " << shown[j].text.toStdString();
    }
}

} // namespace
