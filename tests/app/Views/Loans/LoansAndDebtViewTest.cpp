/*
 * Exercises the loans screen, its dialogs and its property tab, comparing what the widgets show
 * with what the vault holds. A test that needs loans stores them first, shows the view and waits
 * for the loan summaries, which arrive with a delay and are observed only while the view is shown.
 * Dialogs are opened through the view or its tab and driven by their fields, buttons or direct
 * calls; their results are read from toasts and from the vault. The property tests extend the same
 * fixture, starting from one mortgage linked to a house with the second tab selected.
 */
#include "Views/Loans/LoansAndDebtView.h"

#include "LoanScreensTestSupport.h"
#include "ChartScreenTestSupport.h"
#include "SheetScreenshotSupport.h"
#include "WheelTestSupport.h"
#include "Models/Loans/PropertyCostRecord.h"
#include "Services/Import/ExtractedPDFDocument.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/LedgerService.h"
#include "ViewModels/Loans/LoanEditorViewModel.h"
#include "ViewModels/Loans/LoansAndDebtViewModel.h"
#include "Views/Loans/AssetValuationSheet.h"
#include "Views/Loans/LoanCards.h"
#include "Views/Loans/LoanEditorSheet.h"
#include "Views/Loans/PropertyCostRecordSheet.h"
#include "Views/Loans/PropertyEscrowTab.h"
#include "Views/Loans/RecordLoanPaymentSheet.h"
#include "Views/Shell/ScreenRegistry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>

#include <QLocale>

#include <gtest/gtest.h>

using ledra::MoneyAmount;
using quillfen::LoansAndDebtView;
using quillfen::LoansAndDebtViewModel;
using quillfen::loantest::AppStateFixture;

namespace {

class LoansAndDebtViewTest : public ::testing::Test {
protected:
    // Called by the tests and not by a common SetUp, so that a test can store its data first.
    // Until then m_view is null, and the helpers that read it must not be used.
    void show() {
        m_view = std::make_unique<LoansAndDebtView>(m_fixture.state(), m_fixture.vault());
        m_view->resize(1280, 900);
        m_view->show();
    }
    bool waitForLoans(size_t count) {
        return AppStateFixture::waitFor([&] { return m_view->model().loanSummaries().size() == count; });
    }
    // Gives "title=value" for each tile in child order, which is the order the tests index by.
    std::vector<QString> tileValues() const {
        std::vector<QString> values;
        // findChildren also returns tiles on pages that are not showing, so the visibility test
        // below is what limits the list to the current page.
        for (const auto* tile : m_view->findChildren<quillfen::LoanKPITile*>())
            if (tile->isVisibleTo(m_view.get()))
                values.push_back(tile->kpi().title + QStringLiteral("=") + tile->kpi().value);
        return values;
    }
    // Gives an empty string when there is no toast, so a missing message fails a comparison
    // instead of reading an empty optional.
    QString toast() { return m_fixture.state().toastMessage().value_or(QString()); }

    // Declared before the view, so it is destroyed after it: the view is built on this fixture's
    // state and vault.
    AppStateFixture m_fixture;
    std::unique_ptr<LoansAndDebtView> m_view;
};

TEST_F(LoansAndDebtViewTest, TheDestinationShowsTheScreenWhichObservesOnlyWhileShown) {
    EXPECT_NE(quillfen::ScreenRegistry::application().find(quillfen::SidebarDestination::Kind::loansAndDebt), nullptr);
    show();
    EXPECT_TRUE(m_view->model().isObserving());
    EXPECT_NE(m_view->findChild<QWidget*>(QStringLiteral("noLoansState")), nullptr);
    // Hiding alone has to stop the observation; the view and its model both stay alive.
    m_view->hide();
    EXPECT_FALSE(m_view->model().isObserving());
}

TEST_F(LoansAndDebtViewTest, TheLoansTabShowsTheLoansFiguresScheduleAndEquity) {
    const auto ids = quillfen::loantest::addMortgage(m_fixture);
    show();
    ASSERT_TRUE(waitForLoans(1));
    // The summaries are in the model by now; this lets the events still queued run before widgets
    // are looked up.
    QCoreApplication::processEvents();
    const auto* picker = m_view->findChild<QComboBox*>(QStringLiteral("loanPicker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Home Mortgage (Mortgage • 6.250%)"));
    const std::vector<QString> tiles = tileValues();
    ASSERT_GE(tiles.size(), 4U);
    // Nothing paid yet: all 300,000 is owed. The level payment of 300,000 at 6.25 % over 360
    // months is 1,847.15; the lender also takes 350 of escrow and, the balance being above 78 %
    // of the 350,000 paid for the house, 85 of mortgage insurance.
    EXPECT_EQ(tiles[0], QStringLiteral("Remaining Principal=$300,000.00"));
    // 1,847.15 + 350.00 + 85.00 = 2,282.15. The insurance counts because 78 % of 350,000 is
    // 273,000, which is below the 300,000 still owed.
    EXPECT_EQ(tiles[1], QStringLiteral("Monthly Payment=$2,282.15"));
    QStringList subtitles;
    for (const auto* tile : m_view->findChildren<quillfen::LoanKPITile*>())
        if (tile->isVisibleTo(m_view.get()))
            subtitles << tile->kpi().subtitle;
    ASSERT_GE(subtitles.size(), 4);
    EXPECT_EQ(subtitles[0], QStringLiteral("Original: $300,000.00"));
    // The subtitle leaves out the mortgage insurance, so its two figures add up to 2,197.15, which
    // is 85.00 less than the tile's value.
    EXPECT_EQ(subtitles[1], QStringLiteral("P&I $1,847.15 \u2022 Escrow $350.00"));
    EXPECT_EQ(subtitles[3], QStringLiteral("6.250% APR"));
    const auto* schedule = m_view->findChild<QTableView*>(QStringLiteral("scheduleTable"));
    ASSERT_NE(schedule, nullptr);
    // The loan runs for 360 months but the table holds at most 60 rows, so its row count must not
    // be taken for the number of payments left.
    EXPECT_LE(schedule->model()->rowCount(), 60);
    EXPECT_GT(schedule->model()->rowCount(), 0);
    // The mortgage insures its lender: the schedule shows the PMI and LTV columns.
    QStringList headers;
    for (int c = 0; c < schedule->model()->columnCount(); ++c)
        headers << schedule->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_TRUE(headers.contains(QStringLiteral("PMI"))) << headers.join(u',').toStdString();
    EXPECT_NE(m_view->findChild<QWidget*>(QStringLiteral("equityCard")), nullptr);
    quillfen::loantest::saveArtifact(*m_view, QStringLiteral("loans-tab.png"));
    quillfen::testing::shootChartScreen(*m_view, QStringLiteral("charts-loan-schedule.png"));

    // Tab 2 is the debt planner and tab 1 the property tab, which the property tests select by the
    // same kind of index. Moving a tab means changing these numbers.
    m_view->findChild<QTabBar*>(QStringLiteral("tabBar"))->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_view->model().selectedTab(), LoansAndDebtViewModel::Tab::debtPlanner);
    quillfen::loantest::saveArtifact(*m_view, QStringLiteral("debt-planner.png"));
    quillfen::testing::shootChartScreen(*m_view, QStringLiteral("charts-debt-planner.png"));
    (void)ids;
}

// Choosing a loan rebuilds the Loans tab and the picker with it. Each loan in turn, by the wheel
// over the focused picker and by a click on its list: the page shows that loan, the new picker
// keeps the focus, and the picker chosen in lives until it has announced the choice (a sanitizer
// build reports a picker deleted while it still emits).
TEST_F(LoansAndDebtViewTest, ChoosingEachLoanByWheelAndByClickShowsItAndKeepsThePicker) {
    quillfen::installWheelPolicy();
    quillfen::loantest::addMortgage(m_fixture);
    // Only the first mortgage is linked to the house; these two differ from it in name, which is
    // what the checks below compare.
    quillfen::loantest::addMortgage(m_fixture, {.name = QStringLiteral("Cabin Loan"), .linkHouse = false});
    quillfen::loantest::addMortgage(m_fixture, {.name = QStringLiteral("Boat Loan"), .linkHouse = false});
    show();
    ASSERT_TRUE(waitForLoans(3));
    m_view->activateWindow();
    // A widget reports focus only in the active window, so the hasFocus checks would fail without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
    QCoreApplication::processEvents();
    // Looks the picker up anew on each call. A choice replaces the picker, so a pointer kept from
    // before it would dangle.
    const auto picker = [&] { return m_view->findChild<QComboBox*>(QStringLiteral("loanPicker")); };
    ASSERT_NE(picker(), nullptr);
    QStringList names;
    // The picker lists the loans in the order of the summaries, so one index serves both this list
    // and the picker.
    for (const auto& loan : m_view->model().loanSummaries())
        names << loan.account.name;
    ASSERT_EQ(names.size(), 3);
    // An ASSERT in here leaves only this lambda and not the test, so later choices still run after
    // a failure.
    const auto expectShown = [&](int index) {
        SCOPED_TRACE(names[index].toStdString());
        ASSERT_NE(m_view->model().activeLoan(), nullptr);
        EXPECT_EQ(m_view->model().activeLoan()->account.name, names[index]);
        QComboBox* now = picker();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->currentIndex(), index);
        EXPECT_TRUE(now->currentText().startsWith(names[index]));
        EXPECT_TRUE(now->hasFocus());
        // An old picker still hanging under the view beside the new one would make this 2.
        EXPECT_EQ(m_view->findChildren<QComboBox*>(QStringLiteral("loanPicker")).size(), 1);
    };
    // A choice is announced by activated and then textActivated. The picker chosen in must last
    // until the second: watched here in the test's own code, since the freed picker's signals run
    // in Qt's, which a sanitizer build does not check.
    bool announcing = false;
    int deletedWhileAnnouncing = 0;
    // Arms the watch for one choice and returns the picker, so the call can be wrapped around the
    // one that makes the choice. The flag is set here and cleared by textActivated. A picker
    // destroyed in between adds 1 to the count, and one destroyed later adds 0.
    const auto choosing = [&](QComboBox* chosenIn) {
        QObject::connect(chosenIn, &QComboBox::textActivated, chosenIn, [&] { announcing = false; });
        // The view is the context of this connection, since it stays alive while the pickers come
        // and go.
        QObject::connect(chosenIn, &QObject::destroyed, m_view.get(), [&] { deletedWhileAnnouncing += announcing; });
        announcing = true;
        return chosenIn;
    };
    picker()->setFocus(Qt::MouseFocusReason);
    const int first = picker()->currentIndex();
    // The wheel loops count from here: they expect to start at the first loan.
    ASSERT_EQ(first, 0);
    // Down the list one notch at a time, and back up.
    for (int index = 1; index < 3; ++index) {
        quillfen::wheeltest::turnWheel(*choosing(picker()), -1);
        EXPECT_EQ(deletedWhileAnnouncing, 0);
        expectShown(index);
    }
    for (int index = 1; index >= 0; --index) {
        quillfen::wheeltest::turnWheel(*choosing(picker()), 1);
        EXPECT_EQ(deletedWhileAnnouncing, 0);
        expectShown(index);
    }
    // A click on each loan in the picker's list.
    for (int index : {2, 1, 0}) {
        // This picker may be gone once the click has been handled, so it is not touched after
        // that.
        QComboBox* now = choosing(picker());
        now->showPopup();
        QAbstractItemView* list = now->view();
        // The click is aimed by the row's position in the list, so the popup has to be on screen
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QPoint at = list->visualRect(list->model()->index(index, 0)).center();
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(deletedWhileAnnouncing, 0);
        expectShown(index);
    }
}

TEST_F(LoansAndDebtViewTest, PaymentAndValuationSheetsWriteAndToast) {
    const auto ids = quillfen::loantest::addMortgage(m_fixture);
    show();
    ASSERT_TRUE(waitForLoans(1));
    // A copy and not a reference: recording the payment can refresh the summaries, and this loan
    // is used again afterwards for its house.
    const ledra::LoanScheduleSummary loan = m_view->model().loanSummaries().front();

    // The dialog comes back while it is still open, so the test can drive it. A QPointer turns
    // null if the dialog is deleted, where a plain pointer would dangle.
    QPointer<QDialog> payment = m_view->openPaymentSheet(loan);
    auto* paymentSheet = qobject_cast<quillfen::RecordLoanPaymentSheet*>(payment.data());
    ASSERT_NE(paymentSheet, nullptr);
    // The count can only show growth while the vault holds fewer than 100 transactions, because
    // the fetch stops there.
    const size_t before = m_fixture.vault().ledger().fetchRecentTransactions(100).size();
    paymentSheet->saveButton()->click();
    EXPECT_EQ(toast(), QStringLiteral("Recorded PITI split payment for Home Mortgage"));
    // Greater and not equal to one more, so the test does not fix how many transactions a payment
    // is stored as.
    EXPECT_GT(m_fixture.vault().ledger().fetchRecentTransactions(100).size(), before);

    // Both optionals are read without a check. They are filled because this mortgage is linked to
    // a house.
    const ledra::Account house = *loan.equitySnapshot->linkedAssetAccount;
    QPointer<QDialog> valuation = m_view->openValuationSheet(house, MoneyAmount::dollars(410000));
    auto* valuationSheet = qobject_cast<quillfen::AssetValuationSheet*>(valuation.data());
    ASSERT_NE(valuationSheet, nullptr);
    // The value passed in becomes the field's starting text, as a plain number without a currency
    // sign or grouping.
    EXPECT_EQ(valuationSheet->findChild<QLineEdit*>(QStringLiteral("marketValueField"))->text(),
              QStringLiteral("410000.00"));
    valuationSheet->saveButton()->click();
    EXPECT_EQ(toast(), QStringLiteral("Saved valuation snapshot for Lake Cottage"));
    EXPECT_EQ(m_fixture.vault().loans().fetchAssetValuations(ids.house).front().marketValue,
              MoneyAmount::dollars(410000));
}

TEST_F(LoansAndDebtViewTest, TheEditorStoresAccountsAndTermsInOneWriteAndSelectsTheNewLoan) {
    (void)m_fixture.addAccount(QStringLiteral("Everyday Checking"), ledra::AccountType::checking,
                               MoneyAmount::dollars(5000));
    show();
    QPointer<QDialog> dialog = m_view->openLoanEditor(std::nullopt);
    auto* editor = qobject_cast<quillfen::LoanEditorSheet*>(dialog.data());
    ASSERT_NE(editor, nullptr);
    // A new loan shows every section of the editor: over a 1600x1000 window none of it scrolls.
    quillfen::sheetshots::expectWholeAt1600AndUncutAtLeast(*editor, QStringLiteral("loan-editor"));
    // The fields are set on the model and not typed into the widgets. The reference lasts through
    // all three attempts, so the name and the linked asset set here apply to each of them.
    quillfen::LoanEditorViewModel::Fields& fields = editor->model().fields();
    fields.newAccountName = QStringLiteral("Home Loan");
    fields.createLinkedAsset = true;
    // A rate outside 0 to 100 % is refused before anything is written.
    fields.aprText = QStringLiteral("150");
    EXPECT_FALSE(editor->model().save());
    EXPECT_TRUE(editor->model().errorMessage().has_value());
    // The one account is the checking account added at the start: the refused save left neither a
    // loan account nor an asset account behind.
    EXPECT_EQ(m_fixture.vault().accounts().fetchAllAccounts(true).size(), 1U);

    // The rate is made valid first, so that only the principal can cause the next refusal.
    fields.aprText = QStringLiteral("6.5");
    fields.principalText = QStringLiteral("1000000000000.00"); // above 999,999,999,999.99
    EXPECT_FALSE(editor->model().save());
    EXPECT_EQ(m_fixture.vault().accounts().fetchAllAccounts(true).size(), 1U);

    fields.principalText = QStringLiteral("320000.00");
    const std::optional<QString> loanId = editor->model().save();
    ASSERT_TRUE(loanId.has_value()) << editor->model().errorMessage().value_or(QString()).toStdString();
    const auto accounts = m_fixture.vault().accounts().fetchAllAccounts(true);
    // The test never names the linked asset, so this is the name the editor gives it. Exactly one
    // also shows that the two refused attempts stored none.
    EXPECT_EQ(std::count_if(accounts.begin(), accounts.end(),
                            [](const ledra::Account& a) { return a.name == QStringLiteral("Primary Residence"); }),
              1);
    ASSERT_TRUE(m_fixture.vault().loans().fetchLoanTerms(*loanId).has_value());
    // The loan and the house are new accounts from the same save, and the terms have to point at
    // the house.
    EXPECT_TRUE(m_fixture.vault().loans().fetchLoanTerms(*loanId)->linkedAssetAccountId.has_value());
}

// The editor's amounts are read in the display locale, starting from texts in its form; an amount
// that does not read is refused with the sentence naming it before anything is written, never
// stored as zero.
TEST_F(LoansAndDebtViewTest, TheEditorRefusesAnAmountThatDoesNotRead) {
    // A default-built QLocale is a copy of the current default, kept so that it can be put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Built after the locale is switched, because the starting texts checked below have to come
    // out in the German form. No view is needed here.
    quillfen::LoanEditorViewModel model(m_fixture.state(), m_fixture.vault(), std::nullopt, nullptr,
                                        ledra::LocalDate(2026, 1, 15));
    quillfen::LoanEditorViewModel::Fields& fields = model.fields();
    EXPECT_EQ(fields.principalText, QStringLiteral("350000,00"));
    EXPECT_EQ(fields.aprText, QStringLiteral("6,25"));
    fields.newAccountName = QStringLiteral("Home Loan");
    // Each case names its field by a pointer to member, so one loop can spoil a different field
    // each time. In German the dot groups thousands, and in 12.50 it is not followed by three
    // digits, so the text is refused and not read as 1250.
    const struct {
        QString quillfen::LoanEditorViewModel::Fields::*field;
        const char* typed;
        const char* refusal;
    } refused[] = {
        {&quillfen::LoanEditorViewModel::Fields::pmiText, "12.50", "Please enter a valid PMI amount."},
        {&quillfen::LoanEditorViewModel::Fields::escrowBalanceText, "abc", "Please enter a valid escrow account balance."},
        {&quillfen::LoanEditorViewModel::Fields::hoaText, "12.50", "Please enter a valid HOA amount."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        const QString before = fields.*c.field;
        fields.*c.field = QString::fromUtf8(c.typed);
        EXPECT_FALSE(model.save());
        EXPECT_EQ(model.errorMessage(), QString::fromUtf8(c.refusal));
        // This test adds no accounts of its own, so an empty list proves that the refused save
        // wrote nothing.
        EXPECT_TRUE(m_fixture.vault().accounts().fetchAllAccounts(true).empty());
        // The good text goes back, so that the next case can fail only on its own field.
        fields.*c.field = before;
    }
    fields.pmiText = QStringLiteral("12,50");
    const std::optional<QString> loanId = model.save();
    // The default locale is shared by the whole process. It is put back before the first ASSERT,
    // which could otherwise leave the test early with German still set.
    QLocale::setDefault(previous);
    ASSERT_TRUE(loanId.has_value()) << model.errorMessage().value_or(QString()).toStdString();
    ASSERT_TRUE(m_fixture.vault().loans().fetchLoanTerms(*loanId).has_value());
    // Raw amounts count ten-thousandths, so 12,50 is 12.5 × 10,000 = 125000.
    EXPECT_EQ(m_fixture.vault().loans().fetchLoanTerms(*loanId)->monthlyPMI, MoneyAmount::fromRaw(125000));
    EXPECT_EQ(m_fixture.vault().loans().fetchLoanTerms(*loanId)->originalPrincipal, MoneyAmount::dollars(350000));
}

TEST_F(LoansAndDebtViewTest, RemovingTermsAndReplacingAnotherLoansTermsAskFirst) {
    const auto ids = quillfen::loantest::addMortgage(m_fixture);
    show();
    ASSERT_TRUE(waitForLoans(1));
    std::vector<QString> asked;
    bool answer = false;
    // Takes the place of the dialog's question: it notes the title and gives the current answer.
    // Both variables are captured by reference, so changing answer later changes what the handler
    // returns.
    auto confirm = [&](QWidget*, const quillfen::ConfirmationRequest& request) {
        asked.push_back(request.title);
        return answer;
    };

    QPointer<QDialog> edit = m_view->openLoanEditor(m_view->model().loanSummaries().front());
    auto* editor = qobject_cast<quillfen::LoanEditorSheet*>(edit.data());
    ASSERT_NE(editor, nullptr);
    editor->setConfirmHandler(confirm);
    QPushButton* remove = editor->findChild<QPushButton*>(QStringLiteral("removeTermsButton"));
    ASSERT_NE(remove, nullptr);
    remove->click();
    // Comparing the whole list also proves that the question was asked only once.
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("Remove Loan Terms?")});
    EXPECT_TRUE(m_fixture.vault().loans().fetchLoanTerms(ids.mortgage).has_value()) << "declined: nothing removed";
    editor->reject();

    // A new loan attached to the mortgage's account would replace its terms: asked, declined, kept.
    ASSERT_TRUE(m_fixture.waitForAccounts(3));
    QPointer<QDialog> add = m_view->openLoanEditor(std::nullopt);
    auto* adder = qobject_cast<quillfen::LoanEditorSheet*>(add.data());
    adder->setConfirmHandler(confirm);
    // The combos are told apart by what they hold. findText and findData give -1 where the entry
    // is missing, so each choice is made only in a combo that has it.
    for (QComboBox* combo : adder->findChildren<QComboBox*>()) {
        if (const int attach = combo->findText(QStringLiteral("Attach to Existing Account")); attach >= 0)
            combo->setCurrentIndex(attach);
        // Matched by the account id kept as the item's data, so the wording of the item does not
        // matter.
        if (const int mortgage = combo->findData(ids.mortgage); mortgage >= 0)
            combo->setCurrentIndex(mortgage);
    }
    // Drops the earlier title, so that the next comparison sees only the question about replacing.
    asked.clear();
    adder->saveButton()->click();
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("Replace Loan Terms?")});
    // A new loan's form starts from a principal of 350,000, as the German test shows, so finding
    // 300,000 proves that the old terms were not overwritten.
    EXPECT_EQ(m_fixture.vault().loans().fetchLoanTerms(ids.mortgage)->originalPrincipal, MoneyAmount::dollars(300000));
    adder->reject();

    QPointer<QDialog> again = m_view->openLoanEditor(m_view->model().loanSummaries().front());
    auto* second = qobject_cast<quillfen::LoanEditorSheet*>(again.data());
    second->setConfirmHandler(confirm);
    // The same handler now agrees, so this time the click has to remove the terms.
    answer = true;
    second->findChild<QPushButton*>(QStringLiteral("removeTermsButton"))->click();
    EXPECT_FALSE(m_fixture.vault().loans().fetchLoanTerms(ids.mortgage).has_value());
}

class PropertyEscrowTabTest : public LoansAndDebtViewTest {
protected:
    // The mortgage is stored before the view is shown. A failed ASSERT in SetUp keeps the test
    // body from running, so the tests can use m_tab without checking it.
    void SetUp() override {
        m_ids = quillfen::loantest::addMortgage(m_fixture);
        show();
        ASSERT_TRUE(waitForLoans(1));
        m_view->findChild<QTabBar*>(QStringLiteral("tabBar"))->setCurrentIndex(1);
        QCoreApplication::processEvents();
        m_tab = m_view->propertyEscrowTab();
        ASSERT_NE(m_tab, nullptr);
    }
    // Only builds the record, under a fresh id; the caller saves it. It carries the ids of both
    // the mortgage and the house.
    ledra::PropertyCostRecord record(ledra::PropertyCostType type, std::int64_t year, int dollars) const {
        ledra::PropertyCostRecord r;
        r.id = ledra::newRecordId();
        r.loanAccountId = m_ids.mortgage;
        r.assetAccountId = m_ids.house;
        r.costType = type;
        r.taxYear = year;
        r.annualAmount = MoneyAmount::dollars(dollars);
        r.providerName = QStringLiteral("County Tax Collector");
        r.createdAt = r.updatedAt = QDateTime::currentDateTimeUtc();
        return r;
    }
    bool waitForRecords(size_t count) {
        return AppStateFixture::waitFor([&] {
            // The loan and its escrow figures may both be missing while the data loads, so each is
            // tested before the next step reads through it.
            return m_tab->loan() && m_tab->loan()->escrowIntelligence &&
                   m_tab->loan()->escrowIntelligence->records.size() == count;
        });
    }
    QString bannerHeadline() const { return quillfen::loantest::labelText(*m_tab, QStringLiteral("bannerHeadline")); }

    quillfen::loantest::LoanIds m_ids;
    // Borrowed from the view and valid only as long as the view is.
    quillfen::PropertyEscrowTab* m_tab = nullptr;
};

TEST_F(PropertyEscrowTabTest, BannerRecordsAndSyncFollowTheRecords) {
    EXPECT_EQ(bannerHeadline(), QStringLiteral("Track Annual Property Taxes & Homeowners Insurance"));
    EXPECT_NE(m_tab->findChild<QWidget*>(QStringLiteral("recordsEmptyState")), nullptr);

    // Bills requiring 500.00 a month against the 350.00 collected: a shortage.
    (void)m_fixture.vault().loans().savePropertyCostRecord(record(ledra::PropertyCostType::propertyTax, 2024, 4800));
    (void)m_fixture.vault().loans().savePropertyCostRecord(
        record(ledra::PropertyCostType::homeownersInsurance, 2024, 1200));
    ASSERT_TRUE(waitForRecords(2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(bannerHeadline().startsWith(QStringLiteral("Projected Escrow Shortage: ")))
        << bannerHeadline().toStdString();
    const auto* table = m_tab->findChild<QTableWidget*>(QStringLiteral("costRecordsTable"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    // The insurance was saved last but stands first, so the rows do not follow the order of
    // saving.
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Homeowners Insurance"));
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("$4,800.00"));
    // Column 4 is the year's amount in column 3 divided by twelve: 4,800 / 12 = 400.00. The
    // insurance adds 1,200 / 12 = 100.00, which makes the 500.00 that the sync below stores.
    EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("$400.00"));
    EXPECT_EQ(table->item(1, 5)->text(), QStringLiteral("Yes"));
    EXPECT_NE(m_tab->findChild<QWidget*>(QStringLiteral("escrowInflationChart")), nullptr);

    m_tab->syncEscrow();
    EXPECT_EQ(toast(), QStringLiteral("Updated monthly escrow to $500.00/mo"));
    EXPECT_EQ(m_fixture.vault().loans().fetchLoanTerms(m_ids.mortgage)->monthlyEscrow, MoneyAmount::dollars(500));
    // The toast and the stored terms are there as soon as the sync returns, but the banner follows
    // the reloaded loan and has to be waited for.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return bannerHeadline() == QStringLiteral("Escrow On Track"); }));
    // Synced: nothing more to sync to.
    EXPECT_EQ(m_tab->findChild<QPushButton*>(QStringLiteral("syncExactButton")), nullptr);
    quillfen::loantest::saveArtifact(*m_view, QStringLiteral("property-tab.png"));

    // Terms gone: the sync fails with its sentence as a toast.
    m_fixture.vault().loans().deleteLoanTerms(m_ids.mortgage);
    // Called directly, since the button is no longer there to click. The sentence carries the id
    // of the account whose terms were deleted.
    m_tab->syncEscrow();
    EXPECT_EQ(toast(), QStringLiteral("Error: Account not found (") + m_ids.mortgage + QStringLiteral(")."));
}

TEST_F(PropertyEscrowTabTest, TheRecordSheetSavesUpdatesAndDeletesOneRecord) {
    QPointer<QDialog> dialog = m_tab->addOrBackfillYear();
    auto* sheet = qobject_cast<quillfen::PropertyCostRecordSheet*>(dialog.data());
    ASSERT_NE(sheet, nullptr);
    auto* annual = sheet->findChild<QLineEdit*>(QStringLiteral("annualAmountField"));
    EXPECT_EQ(quillfen::loantest::labelText(*sheet, QStringLiteral("monthlyBadge")), QStringLiteral("$0.00/mo"));
    sheet->save();
    // The QPointer is still set: a save without an amount is refused and leaves the dialog alive
    // for correction.
    EXPECT_TRUE(dialog);
    EXPECT_EQ(m_fixture.vault().loans().fetchPropertyCostRecords(m_ids.mortgage, std::nullopt).size(), 0U);

    annual->setText(QStringLiteral("-6420"));
    // The sign is dropped and the badge follows the typing before any save: 6,420 / 12 = 535.00.
    EXPECT_EQ(quillfen::loantest::labelText(*sheet, QStringLiteral("monthlyBadge")), QStringLiteral("$535.00/mo"));
    // The assessed value is optional: a text that does not read is stored as no value and does not
    // stop the save, unlike the missing annual amount above.
    sheet->findChild<QLineEdit*>(QStringLiteral("assessedValueField"))->setText(QStringLiteral("letters"));
    sheet->findChild<QLineEdit*>(QStringLiteral("providerField"))->setText(QStringLiteral("  Larkmoor County  "));
    sheet->save();
    EXPECT_EQ(toast(), QStringLiteral("Saved property cost record"));
    auto stored = m_fixture.vault().loans().fetchPropertyCostRecords(m_ids.mortgage, std::nullopt);
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].annualAmount, MoneyAmount::dollars(6420));
    EXPECT_EQ(stored[0].assessedValue, std::nullopt);
    // The spaces typed around the name are trimmed before it is stored.
    EXPECT_EQ(stored[0].providerName, QStringLiteral("Larkmoor County"));
    // The form was never given the house; the record gets it from the loan.
    EXPECT_EQ(stored[0].assetAccountId, m_ids.house);

    // Editing keeps the id; deleting toasts its own words.
    QPointer<QDialog> edit = m_tab->editRecord(stored[0]);
    auto* editSheet = qobject_cast<quillfen::PropertyCostRecordSheet*>(edit.data());
    ASSERT_NE(editSheet, nullptr);
    EXPECT_EQ(editSheet->findChild<QLineEdit*>(QStringLiteral("annualAmountField"))->text(), QStringLiteral("6420.00"));
    editSheet->findChild<QLineEdit*>(QStringLiteral("annualAmountField"))->setText(QStringLiteral("6600"));
    editSheet->save();
    EXPECT_EQ(toast(), QStringLiteral("Updated property cost record"));
    stored = m_fixture.vault().loans().fetchPropertyCostRecords(m_ids.mortgage, std::nullopt);
    // Still one record: the edit replaced the stored one and did not add a second.
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].annualAmount, MoneyAmount::dollars(6600));

    QPointer<QDialog> again = m_tab->editRecord(stored[0]);
    qobject_cast<quillfen::PropertyCostRecordSheet*>(again.data())->deleteRecord();
    EXPECT_EQ(toast(), QStringLiteral("Deleted property cost record"));
    EXPECT_TRUE(m_fixture.vault().loans().fetchPropertyCostRecords(m_ids.mortgage, std::nullopt).empty());
}

TEST_F(PropertyEscrowTabTest, TheValuationCardListsNewestFirstAndLogsThroughTheScreen) {
    const auto* card = m_tab->findChild<QWidget*>(QStringLiteral("valuationHistoryCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(quillfen::loantest::labelText(*card, QStringLiteral("valuationTitle")),
              QStringLiteral("Lake Cottage — Valuation & Equity History"));
    m_tab->findChild<QPushButton*>(QStringLiteral("logValuationButton"))->click();
    // The button sits on the tab, but the sheet is searched for under the whole view, since the
    // screen is what opens it.
    auto* sheet = m_view->findChild<quillfen::AssetValuationSheet*>();
    ASSERT_NE(sheet, nullptr);
    // The sheet starts from the value the house already has, so the user corrects a figure and
    // does not type it from nothing.
    EXPECT_EQ(sheet->findChild<QLineEdit*>(QStringLiteral("marketValueField"))->text(), QStringLiteral("400000.00"));
}

TEST_F(PropertyEscrowTabTest, AScannedBillFillsTheFormAndIsKeptWithTheSavedRecord) {
    QPointer<QDialog> dialog = m_tab->addOrBackfillYear();
    auto* sheet = qobject_cast<quillfen::PropertyCostRecordSheet*>(dialog.data());
    ASSERT_NE(sheet, nullptr);
    // The document is put together by hand, so the test covers what the sheet does with a bill
    // that has been read, not the reading itself.
    quillfen::ExtractedPDFDocument bill;
    bill.fileName = QStringLiteral("2023 tax bill.pdf");
    bill.fileData = QByteArrayLiteral("%PDF-1.4 bill");
    bill.pages.push_back({0, {QStringLiteral("Total due $10.00")}});
    sheet->applyExtractedDocument(bill);
    // The page's only line holds no year, so 2023 has to come from the file name.
    EXPECT_EQ(sheet->findChild<QSpinBox*>(QStringLiteral("taxYearStepper"))->value(), 2023);
    // The file is only held by the sheet at this point; it is stored as an attachment once a saved
    // record exists to own it.
    EXPECT_EQ(sheet->stagedFileName(), QStringLiteral("2023 tax bill.pdf"));
    EXPECT_TRUE(quillfen::loantest::labelText(*sheet, QStringLiteral("scanBanner"))
                    .endsWith(QStringLiteral(" (PDF Text) — verify numbers below and click Save.")));
    // Replaces whatever the bill may have filled in, so the save does not depend on the amount
    // found on the page.
    sheet->findChild<QLineEdit*>(QStringLiteral("annualAmountField"))->setText(QStringLiteral("5100"));
    sheet->save();
    EXPECT_EQ(toast(), QStringLiteral("Saved property cost record"));
    const auto stored = m_fixture.vault().loans().fetchPropertyCostRecords(m_ids.mortgage, std::nullopt);
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].taxYear, 2023);
    const auto attachments =
        m_fixture.vault().attachments().fetchAttachments(ledra::AttachmentOwner::propertyCostRecord(stored[0].id));
    ASSERT_EQ(attachments.size(), 1U);
    EXPECT_EQ(attachments[0].originalFileName, QStringLiteral("2023 tax bill.pdf"));
    // The tab learns of the attachment after the save, and the button is waited for separately
    // because the widgets may follow the data later.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return m_tab->attachedRecordIds().contains(stored[0].id); }));
    ASSERT_TRUE(
        AppStateFixture::waitFor([&] { return m_tab->findChild<QWidget*>(QStringLiteral("openAttachmentButton")); }));

    // A read that fails says so and leaves the form alone.
    QPointer<QDialog> second = m_tab->addOrBackfillYear();
    auto* next = qobject_cast<quillfen::PropertyCostRecordSheet*>(second.data());
    next->applyScanFailure(QStringLiteral("No readable pages were found in this document."));
    // A failed read must leave no file to be attached by a later save, and must end the scanning
    // state so the form can be filled in by hand.
    EXPECT_FALSE(next->stagedFileName().has_value());
    EXPECT_FALSE(next->isScanning());
}

} // namespace
