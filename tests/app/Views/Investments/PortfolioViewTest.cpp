/*
 * Exercises the portfolio screen with its trade, security and price chart sheets, and the
 * portfolio module of the home screen, against a vault that the fixture creates for each test.
 * Tests usually store securities and trades first, then open a view and wait for its background
 * loads, since figures read earlier could be missing or old. Results are checked in the widgets,
 * in the vault and in the toast and error messages of the shared app state. Confirmations, file
 * panels, quote refreshes and history downloads are replaced by handlers where a test needs to
 * decide their answer or timing.
 */
#include "AppTestSupport.h"
#include "ChartScreenTestSupport.h"
#include "SheetScreenshotSupport.h"

#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Investments/Security.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Ledger/LedgerService.h"
#include "ViewModels/Common/TypedDate.h"
#include "ViewModels/Investments/InvestmentTradeForm.h"
#include "Views/Common/DateField.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Investments/InvestmentTransactionSheet.h"
#include "Views/Investments/PortfolioHomeModule.h"
#include "Views/Investments/PortfolioHomeRead.h"
#include "Views/Investments/PortfolioView.h"
#include "Views/Investments/SecurityChartSheet.h"
#include "Views/Investments/SecurityEditorSheet.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

using namespace quillfen;
using ledra::InvestmentAction;
using ledra::LocalDate;
using ledra::MoneyAmount;
using quillfen::testing::AppStateFixture;

namespace {

// Gives each test a brokerage account with 1,000 dollars and a checking account with 50. The
// amounts matter: buys are paid from the brokerage cash, and the expected portfolio values count
// what is left there but not the checking balance.
class PortfolioViewTest : public ::testing::Test {
protected:
    AppStateFixture fixture;
    QString brokerage;
    QString checking;

    void SetUp() override {
        brokerage =
            fixture.addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, MoneyAmount::dollars(1000));
        checking =
            fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, MoneyAmount::dollars(50));
        ASSERT_TRUE(fixture.waitForAccounts(2));
    }

    // Names the security after its symbol, such as "VTI Fund"; a later test relies on that name to
    // show that a refused edit stored nothing.
    ledra::Security storeSecurity(const QString& symbol) {
        return fixture.vault().investments().saveSecurity(ledra::Security::make(
            ledra::newRecordId(), symbol, symbol + QStringLiteral(" Fund"), ledra::SecurityType::etf,
            ledra::AssetClass::usEquity, QStringLiteral("USD"), false, std::nullopt, QDateTime::currentDateTimeUtc()));
    }

    // Stores a buy straight in the vault, past the trade form. The two amounts after the price are
    // left at zero, and the cost still comes out as shares x price: 10 at 100 shows a basis of
    // $1,000.00. The account is optional because a default argument can't name the brokerage
    // member; none means brokerage.
    void buy(const ledra::Security& security, int shares, int price, LocalDate date = LocalDate(2025, 1, 10),
             const std::optional<QString>& account = std::nullopt) {
        (void)fixture.vault().investments().saveTransaction(ledra::InvestmentTransaction::make(
            ledra::newRecordId(), account.value_or(brokerage), security.id, date, InvestmentAction::buy,
            ledra::ShareQuantity::wholeShares(shares), MoneyAmount::dollars(price), MoneyAmount::zero(),
            MoneyAmount::zero(), ledra::CostBasisMethod::fifo, std::nullopt, std::nullopt, false, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, QDateTime::currentDateTimeUtc(),
            QDateTime::currentDateTimeUtc()));
    }

    // Opens the view for one account, or for the whole portfolio when none is given, and returns
    // after the first snapshot and one auxiliary load have been applied. It uses EXPECT because
    // ASSERT can't be used in a function that returns a value, so after a timeout the caller still
    // gets a view.
    std::unique_ptr<PortfolioView> showView(std::optional<QString> account = std::nullopt) {
        auto view = std::make_unique<PortfolioView>(fixture.state(), fixture.vault(), account);
        view->resize(1100, 760);
        view->show();
        EXPECT_TRUE(AppStateFixture::waitFor([&] { return view->snapshot() && view->appliedAuxiliaryLoads() > 0; }));
        return view;
    }

    // Returns void so that ASSERT_TRUE can be used; a failure ends this helper but not the test.
    static void saveArtifact(QWidget& widget, const QString& name) {
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(widget.grab().save(artifacts.filePath(name)));
    }
};

} // namespace

// Walks through the tabs of one filled portfolio at several window sizes. The view and its table
// pointers are shared by all the steps, so sizes and the chosen tab carry over from one step to
// the next.
TEST_F(PortfolioViewTest, ShowsHeaderCardsHoldingsAndEveryTab) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    buy(vti, 10, 100);
    // The buy uses up the 1,000 dollars of cash, so this deposit leaves 200 and gives the
    // allocation its cash row. The payee holds markup on purpose, to be checked in the activity
    // list.
    fixture.addTransaction(brokerage, MoneyAmount::dollars(200), QStringLiteral("<b>Deposit</b>"));
    auto view = showView();
    EXPECT_EQ(view->headerTitle(), "Investments & Portfolio");
    // One trade and one deposit; the activity is waited for on its own.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->activityItems().size() == 2; }));
    const auto cards = view->shownKPIs();
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0].title, "Total Portfolio Value");
    EXPECT_EQ(cards[1].value, "$0.00");

    auto* holdings = view->findChild<QTableWidget*>(QStringLiteral("holdingsTable"));
    ASSERT_NE(holdings, nullptr);
    EXPECT_EQ(holdings->rowCount(), 1);
    EXPECT_TRUE(holdings->item(0, 0)->text().startsWith("VTI"));
    // No quote has been recorded, so the value rests on the trade's own price: 10 x 100.
    EXPECT_EQ(holdings->item(0, 5)->text(), "$1,000.00");
    saveArtifact(*view, QStringLiteral("portfolio-holdings.png"));
    quillfen::testing::shootChartScreen(*view, QStringLiteral("charts-portfolio-holdings.png"));
    // The value chart and the holdings table share the tab, the chart the smaller part, in either window.
    for (const QSize size : {QSize(1260, 820), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
        const auto* card = view->findChild<QWidget*>(QStringLiteral("portfolioChartCard"));
        const auto* chart = view->findChild<QWidget*>(QStringLiteral("portfolioValueChart"));
        ASSERT_NE(card, nullptr);
        ASSERT_NE(chart, nullptr);
        EXPECT_GE(chart->height(), 180);
        EXPECT_GE(holdings->height(), 160);
        // The chart card's part of the height it shares with the table. A card of 300 beside a
        // table of 400 gives 0.43, which lies within the limits.
        const double share = static_cast<double>(card->height()) / (card->height() + holdings->height());
        EXPECT_GT(share, 0.3);
        EXPECT_LT(share, 0.5);
        // Both edges are mapped into the view's coordinates, since the two widgets may have
        // different parents. The card must end at or above the top of the table.
        EXPECT_LE(card->mapTo(view.get(), QPoint(0, card->height())).y(), holdings->mapTo(view.get(), QPoint()).y());
    }
    // Hidden, the chart leaves its heading and the button that shows it again; the holdings take
    // its room.
    auto* toggle = view->findChild<QPushButton*>(QStringLiteral("portfolioChartToggle"));
    ASSERT_NE(toggle, nullptr);
    // Taken at the last size of the loop, 1600 by 1000. The window isn't resized while the chart
    // is toggled, so the table must return to exactly this height.
    const int tableHeight = holdings->height();
    toggle->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("portfolioValueChart"))->isVisible());
    EXPECT_TRUE(toggle->isVisible());
    EXPECT_GT(holdings->height(), tableHeight);
    toggle->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("portfolioValueChart"))->isVisible());
    EXPECT_EQ(holdings->height(), tableHeight);

    const QStringList names{"portfolio-transactions.png", "portfolio-taxlots.png", "portfolio-watchlist.png",
                            "portfolio-grants.png", "portfolio-allocation.png"};
    // Starts at 1 because the first tab, Holdings, has its picture already; the name for tab 1 is
    // therefore at index 0 of the list.
    for (int index = 1; index < 6; ++index) {
        view->setSelectedTab(PortfolioView::allTabs()[static_cast<size_t>(index)]);
        QCoreApplication::processEvents();
        saveArtifact(*view, names[index - 1]);
    }
    auto* activity = view->findChild<QTableView*>(QStringLiteral("activityTable"));
    ASSERT_NE(activity, nullptr);
    auto* model = qobject_cast<PortfolioActivityTableModel*>(activity->model());
    ASSERT_EQ(model->rowCount(), 2);
    // A payee is shown as it was typed, not as markup.
    bool sawPayee = false;
    // Looks through both rows, so the check doesn't depend on whether the trade or the deposit is
    // listed first.
    for (size_t row = 0; row < 2; ++row)
        sawPayee =
            sawPayee || model->text(row, PortfolioActivityTableModel::descriptionColumn).startsWith("<b>Deposit</b>");
    EXPECT_TRUE(sawPayee);
    auto* allocation = view->findChild<QTableWidget*>(QStringLiteral("allocationTable"));
    ASSERT_NE(allocation, nullptr);
    EXPECT_EQ(allocation->rowCount(), 2); // US equities and cash

    // The tax lots are filled when their tab is shown, from the snapshot that arrived before.
    view->setSelectedTab(PortfolioView::Tab::taxLots);
    QCoreApplication::processEvents();
    // The tab bar shows the tab chosen from code: Holdings, Transactions, Tax Lots & Gains, ...
    EXPECT_EQ(view->findChild<QTabBar*>(QStringLiteral("portfolioTabs"))->currentIndex(), 2);
    auto* lots = view->findChild<QTableView*>(QStringLiteral("openLotsTable"));
    ASSERT_NE(lots, nullptr);
    ASSERT_EQ(lots->model()->rowCount(), 1);
    // Reads the only lot, in row 0, through the model's display text.
    const auto lotText = [&](int column) { return lots->model()->index(0, column).data().toString(); };
    EXPECT_EQ(lotText(0), "VTI");
    EXPECT_EQ(lotText(1), "1/10/2025");
    EXPECT_EQ(lotText(5), "Basis $1,000.00");
    EXPECT_EQ(lotText(6), "$1,000.00");
    EXPECT_EQ(lots->model()->index(0, 6).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    // The lots must stay visible both in a large window and at the smallest size the view asks
    // for.
    for (const auto& [size, name] : {std::pair{QSize(1600, 1000), QStringLiteral("portfolio-taxlots-1600.png")},
                                     std::pair{view->minimumSizeHint(), QStringLiteral("portfolio-taxlots-min.png")}}) {
        view->resize(size);
        QCoreApplication::processEvents();
        EXPECT_TRUE(lots->isVisible());
        saveArtifact(*view, name);
    }
}

// With nothing stored, the holdings tab offers a button for a first trade. The test then moves the
// account filter: a known account gives the heading its name, and an id that matches no account
// falls back to the whole portfolio's heading.
TEST_F(PortfolioViewTest, EmptyPortfolioOffersTheFirstStep) {
    auto view = showView();
    auto* empty = view->findChild<EmptyStateView*>(QStringLiteral("holdingsEmptyState"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), "No Holdings Yet");
    EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("holdingsEmptyButton"))->text(), "Record Buy / Position");
    view->setFilterAccountId(brokerage);
    EXPECT_EQ(view->headerTitle(), "Brokerage");
    view->setFilterAccountId(QStringLiteral("closed-or-gone"));
    EXPECT_EQ(view->headerTitle(), "Investments & Portfolio");
}

// Records a buy of an unknown ticker and then a sale of part of it, both through the sheet that
// the view opens, and watches the view's snapshot follow each of them.
TEST_F(PortfolioViewTest, TradeSheetRecordsABuyAndASale) {
    auto view = showView(brokerage);
    view->presentNewTrade();
    auto* sheet = qobject_cast<InvestmentTransactionSheet*>(view->presentedSheet());
    ASSERT_NE(sheet, nullptr);
    // No security stored: the new-ticker fields show.
    auto* ticker = sheet->findChild<QLineEdit*>(QStringLiteral("tickerSymbol"));
    ticker->setText(QStringLiteral(" vti "));
    // setText() doesn't emit textEdited, which Qt keeps for the user's own typing. The test emits
    // it so that the sheet takes the text as an edit; the total of 10 x 25 below depends on it.
    Q_EMIT ticker->textEdited(ticker->text());
    auto* shares = sheet->findChild<QLineEdit*>(QStringLiteral("tradeShares"));
    shares->setText(QStringLiteral("10"));
    Q_EMIT shares->textEdited(shares->text());
    auto* price = sheet->findChild<QLineEdit*>(QStringLiteral("tradePrice"));
    price->setText(QStringLiteral("25"));
    Q_EMIT price->textEdited(price->text());
    EXPECT_EQ(sheet->findChild<QLineEdit*>(QStringLiteral("tradeTotal"))->text(), "250.00");
    saveArtifact(*sheet, QStringLiteral("trade-sheet.png"));
    // With the new-ticker fields shown (the tallest the sheet gets) the form shows unscrolled.
    quillfen::sheetshots::expectWholeAt1600AndUncutAtLeast(*sheet, QStringLiteral("trade-sheet"));
    sheet->submit();
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Recorded Buy");
    const auto securities = fixture.vault().investments().fetchAllSecurities();
    ASSERT_EQ(securities.size(), 1u);
    // The ticker typed as " vti " is stored trimmed and in upper case, and the new security is put
    // on the watchlist.
    EXPECT_EQ(securities.front().symbol, "VTI");
    EXPECT_TRUE(securities.front().isWatchlist);
    // The sale needs the ten shares, so the view must have taken in the buy before the next sheet
    // is opened.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->snapshot() && view->snapshot()->holdings.size() == 1; }));

    view->presentNewTrade();
    sheet = qobject_cast<InvestmentTransactionSheet*>(view->presentedSheet());
    ASSERT_NE(sheet, nullptr);
    auto* action = sheet->findChild<QComboBox*>(QStringLiteral("tradeAction"));
    action->setCurrentIndex(1);
    // Setting the index from code doesn't emit activated, the signal for a choice made by the
    // user, so it is sent by hand.
    Q_EMIT action->activated(1);
    EXPECT_EQ(sheet->form().action, InvestmentAction::sell);
    // A commission of -1 is refused on submit. The sheet stays open with its other fields as they
    // were, so only the commission is entered again.
    for (const auto& [name, text] : std::vector<std::pair<QString, QString>>{
             {"tradeShares", "4"}, {"tradePrice", "30"}, {"tradeCommission", "-1"}}) {
        auto* edit = sheet->findChild<QLineEdit*>(name);
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    sheet->submit();
    EXPECT_EQ(sheet->errorText(), "Enter a valid commission.");
    auto* commission = sheet->findChild<QLineEdit*>(QStringLiteral("tradeCommission"));
    commission->setText(QStringLiteral("1"));
    Q_EMIT commission->textEdited(commission->text());
    sheet->submit();
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Recorded Sell");
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->snapshot()->realizedGains.size() == 1; }));
    // Ten bought less four sold.
    EXPECT_EQ(view->snapshot()->holdings.front().totalShares, ledra::ShareQuantity::wholeShares(6));
}

// A new trade starts in the display locale's form, and a commission that does not read leaves the
// total as it is and refuses the save, never counted as none charged.
TEST_F(PortfolioViewTest, TradeFormReadsItsCommissionInTheDisplayLocale) {
    // Holds the default locale from before the test. It applies to the whole process, so the last
    // line sets it back for the tests that follow.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    // Made after the locale is switched, because the new form writes its opening texts, such as
    // "0,00", in the locale of that moment.
    auto form = InvestmentTradeForm::forNew(brokerage, {}, {vti}, LocalDate(2025, 8, 31));
    EXPECT_EQ(form.commissionText, QStringLiteral("0,00"));
    form.sharesText = QStringLiteral("10");
    form.priceText = QStringLiteral("5,00");
    // The cases share one form and their order counts. 10 x 5,00 is 50,00 and a commission of
    // 12,50 makes 62,50; the two unreadable commissions after it expect that same 62,50, since
    // recomputing leaves the total alone.
    const struct {
        const char* commission;
        const char* total;
        const char* refusal; // none: saved
    } cases[] = {
        {"0,00", "50,00", nullptr},
        {"12,50", "62,50", nullptr},
        {"12.50", "62,50", "Enter a valid commission."},
        {"abc", "62,50", "Enter a valid commission."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commission);
        form.commissionText = QString::fromUtf8(c.commission);
        form.recomputeTotal();
        EXPECT_EQ(form.totalAmountText, QString::fromUtf8(c.total));
        const auto outcome = form.validate(QDateTime::currentDateTimeUtc());
        if (c.refusal)
            EXPECT_EQ(std::get<QString>(outcome), QString::fromUtf8(c.refusal));
        else
            EXPECT_NE(std::get_if<InvestmentTradeForm::Submission>(&outcome), nullptr);
    }
    QLocale::setDefault(previous);
}

// Follows one form through several actions without clearing it, so that text left over from the
// action before is present when the next one is validated.
TEST_F(PortfolioViewTest, TradeFormStoresZeroInHiddenFieldsAndStartsInterestOnCash) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    auto form = InvestmentTradeForm::forNew(brokerage, {}, {vti}, LocalDate(2025, 8, 31));
    // Six months before 31 August would be 31 February, a day that doesn't exist, so the offering
    // date is held to the last day of that month.
    EXPECT_EQ(form.esppOfferingDate, LocalDate(2025, 2, 28));
    EXPECT_EQ(form.securityId, vti.id);
    form.sharesText = QStringLiteral("10");
    form.priceText = QStringLiteral("5");
    form.recomputeTotal();
    EXPECT_EQ(form.totalAmountText, "50.00");
    // A dividend has no shares or price of its own. The texts "10" and "5" are still in the form
    // from before, and the transaction must store zero for both.
    form.setAction(InvestmentAction::dividend);
    form.totalAmountText = QStringLiteral("12.50");
    auto outcome = form.validate(QDateTime::currentDateTimeUtc());
    auto* submission = std::get_if<InvestmentTradeForm::Submission>(&outcome);
    ASSERT_NE(submission, nullptr);
    EXPECT_TRUE(submission->transaction.shares.isZero());
    EXPECT_TRUE(submission->transaction.pricePerShare.isZero());
    EXPECT_EQ(submission->transaction.totalAmount, MoneyAmount::cents(1250));

    form.setAction(InvestmentAction::interest);
    // Interest starts without a security, which is why the test sets one again when it returns to
    // a buy.
    EXPECT_FALSE(form.securityId.has_value());
    form.totalAmountText = QStringLiteral("abc");
    outcome = form.validate(QDateTime::currentDateTimeUtc());
    EXPECT_EQ(std::get<QString>(outcome), "Enter a valid total.");

    form.setAction(InvestmentAction::buy);
    form.securityId = vti.id;
    form.priceText = QStringLiteral("-3");
    EXPECT_EQ(std::get<QString>(form.validate(QDateTime::currentDateTimeUtc())), "Enter a valid price.");
    form.setAction(InvestmentAction::stockSplit);
    // For a split the shares field holds the ratio, so an empty one is refused as a ratio and not
    // as a number of shares.
    form.sharesText.clear();
    EXPECT_EQ(std::get<QString>(form.validate(QDateTime::currentDateTimeUtc())), "Enter a positive split ratio.");

    // The ESPP preview follows the engine's cost: the total when one is entered.
    auto espp = InvestmentTradeForm::forNew(brokerage, {}, {vti}, LocalDate(2025, 8, 31));
    espp.isESPP = true;
    espp.sharesText = QStringLiteral("10");
    espp.priceText = QStringLiteral("85");
    espp.esppPurchaseFMVText = QStringLiteral("100");
    // Ten shares worth 100 each are 1,000, and at 85 each they cost 850: 150 saved. With a total
    // of 900 entered, that total counts as the cost and the saving is 100.
    EXPECT_EQ(espp.previewESPPDiscountSavings(), MoneyAmount::dollars(150));
    espp.totalAmountText = QStringLiteral("900");
    EXPECT_EQ(espp.previewESPPDiscountSavings(), MoneyAmount::dollars(100));
}

// Works on one trade and two cash entries, which share a list but are stored apart. It declines a
// deletion, moves one entry away and then deletes the rest, so each step depends on what the one
// before left.
TEST_F(PortfolioViewTest, DeleteAndMoveActivityAskFirstAndReport) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    buy(vti, 2, 50);
    fixture.addTransaction(brokerage, MoneyAmount::dollars(30), QStringLiteral("Sweep"));
    fixture.addTransaction(brokerage, MoneyAmount::dollars(-5), QStringLiteral("Fee"));
    auto view = showView();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->activityItems().size() == 3; }));
    std::vector<ConfirmationRequest> asked;
    bool answer = false;
    // The handler reads answer at the time it is called, so changing the variable later switches
    // from declining to accepting. The requests are kept for checking their wording.
    view->setConfirmHandler([&](QWidget*, const ConfirmationRequest& request) {
        asked.push_back(request);
        return answer;
    });
    QSet<QString> all;
    QString cashId;
    for (const auto& item : view->activityItems()) {
        all.insert(item.id());
        // Trades have no cash entry, so that is tested before the payee is read.
        if (item.cashEntry() && item.cashEntry()->transaction.payeeName == "Sweep")
            cashId = item.id();
    }
    view->setSelectedActivityIds(all);
    view->requestDeleteActivities(all);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].confirmLabel, "Delete 3 Transactions");
    EXPECT_EQ(view->activityItems().size(), 3u); // declined: nothing deleted

    // Move one cash entry to checking: it leaves the portfolio's list and the selection.
    const auto targets = view->otherOpenAccountsForMove();
    // Finds checking among the accounts offered as targets; the iterator points into targets,
    // which has to stay alive until the move is done.
    const auto target = std::find_if(targets.begin(), targets.end(), [&](const auto& s) { return s.id() == checking; });
    ASSERT_NE(target, targets.end());
    // The list's ids for cash rows start with "cash_". The move wants the bare transaction id, so
    // the five characters are cut off.
    view->moveCashActivities({cashId.mid(5)}, *target);
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Moved 1 transaction to Checking");
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->activityItems().size() == 2; }));
    // The selection held all three rows, and the move leaves none of them selected.
    EXPECT_TRUE(view->selectedActivityIds().isEmpty());

    // A selection that outlives a reload keeps only listed rows.
    QSet<QString> withGone{QStringLiteral("cash_gone")};
    for (const auto& item : view->activityItems())
        withGone.insert(item.id());
    view->setSelectedActivityIds(withGone);
    answer = true;
    // The selection was given the two rows still listed and one id that matches none. The message
    // counts one cash entry and one trade, so the unknown id has been dropped.
    view->requestDeleteActivities(view->selectedActivityIds());
    EXPECT_EQ(asked.back().message, "Permanently delete 1 cash/bank entry AND 1 investment trade "
                                    "(Buys/Sells/Dividends)? This cannot be undone.");
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Deleted 2 transactions");
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->activityItems().empty(); }));
    EXPECT_TRUE(view->selectedActivityIds().isEmpty());
}

// Once the vault is about to be replaced, results read from the old one must no longer be applied
// and sheets that edit it must not stay open. The test starts a load, sends the signal by hand and
// counts the loads that were applied.
TEST_F(PortfolioViewTest, ReplacedVaultDropsLoadsAndClosesSheets) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    buy(vti, 1, 10);
    auto view = showView();
    view->presentNewTrade();
    // Closing may delete the sheet. QPointer then turns null where a plain pointer would dangle,
    // and the check below accepts either a deleted or a hidden sheet.
    QPointer<QDialog> sheet = view->presentedSheet();
    ASSERT_TRUE(sheet);
    view->reloadAuxiliary();
    // Taken with the load just started, so a result that still got through would raise the count.
    const int applied = view->appliedAuxiliaryLoads();
    Q_EMIT fixture.state().vaultAboutToChange();
    QCoreApplication::processEvents();
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    // Whatever load was under way has ended and posted its result: delivering it changes nothing.
    const auto settled = [] {
        // Waits up to ten seconds for the pool's workers to finish and then delivers what they
        // posted. Checking earlier could pass only because a result was still on its way.
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    settled();
    EXPECT_EQ(view->appliedAuxiliaryLoads(), applied);
    view->reloadAuxiliary();
    // After the signal, new requests are ignored as well: the count stays where it was and the
    // quote refresh doesn't remain marked as running.
    view->refreshOnlineQuotes();
    settled();
    EXPECT_EQ(view->appliedAuxiliaryLoads(), applied);
    EXPECT_FALSE(view->isUpdatingQuotes());
}

// Replaces the quote source with one that reports two updated symbols and one failure, so the
// wording is checked without a network.
TEST_F(PortfolioViewTest, QuoteRefreshReportsThroughItsSource) {
    auto view = showView();
    view->setQuoteRefresher([](ledra::LedraVault&, QObject* context, std::function<void(QuoteRefreshOutcome)> done) {
        // Queued on purpose: the result comes after refreshOnlineQuotes() has returned, which lets
        // the test see the updating state first. A direct call would have ended it already.
        QMetaObject::invokeMethod(
            context,
            [done] {
                done({2, 1, std::nullopt});
            },
            Qt::QueuedConnection);
    });
    view->refreshOnlineQuotes();
    EXPECT_TRUE(view->isUpdatingQuotes());
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !view->isUpdatingQuotes(); }));
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Updated quotes for 2 symbols (1 failed)");
}

// The editor fills in the latest price, so saving has to tell an offered price from one the user
// typed. The first sheet changes only the name and must add no price; the second types a price for
// a new security.
TEST_F(PortfolioViewTest, SecurityEditorRecordsAPriceOnlyWhenTheUserGaveOne) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    (void)fixture.vault().investments().recordPrice(vti.id, LocalDate(2025, 1, 2), MoneyAmount::cents(10150),
                                                    QStringLiteral("csv"));
    std::optional<ledra::Security> saved;
    {
        SecurityEditorSheet sheet(fixture.state(), fixture.vault(), vti,
                                  [&](const ledra::Security& stored) { saved = stored; });
        EXPECT_EQ(sheet.windowTitle(), "Edit VTI");
        EXPECT_EQ(sheet.findChild<QLineEdit*>(QStringLiteral("manualPrice"))->text(), "101.50");
        // Set without textEdited: the name is read from the field on saving, whereas the price
        // counts as the user's only once it has been edited.
        sheet.findChild<QLineEdit*>(QStringLiteral("securityName"))->setText(QStringLiteral("Total Market"));
        saveArtifact(sheet, QStringLiteral("security-editor.png"));
        sheet.save();
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "Total Market");
    // Renaming recorded no price for today.
    EXPECT_EQ(fixture.vault().investments().fetchPrices(vti.id).size(), 1u);

    SecurityEditorSheet fresh(fixture.state(), fixture.vault(), std::nullopt,
                              [&](const ledra::Security& s) { saved = s; });
    EXPECT_EQ(fresh.windowTitle(), "Add Security & Quote");
    fresh.findChild<QLineEdit*>(QStringLiteral("securitySymbol"))->setText(QStringLiteral(" schd "));
    auto* price = fresh.findChild<QLineEdit*>(QStringLiteral("manualPrice"));
    price->setText(QStringLiteral("$1,024.50"));
    // Marks the price as typed by the user; without this signal the field would hold text but no
    // edit.
    Q_EMIT price->textEdited(price->text());
    fresh.save();
    EXPECT_EQ(saved->symbol, "SCHD");
    // The name was left empty, so the symbol, trimmed and in upper case, is used for it.
    EXPECT_EQ(saved->name, "SCHD");
    const auto prices = fixture.vault().investments().fetchPrices(saved->id);
    ASSERT_EQ(prices.size(), 1u);
    // The currency sign and the grouping comma are read past: "$1,024.50" becomes 102,450 cents.
    EXPECT_EQ(prices.front().price, MoneyAmount::cents(102450));
    EXPECT_EQ(prices.front().source, "manual");
}

// Takes the security editor, the trade sheet and the price chart through dates that name no day.
// Each must show the date field's own refusal and leave the vault as it was; a valid date is
// recorded before and after.
TEST_F(PortfolioViewTest, TypedDatesAreRecordedAndTextThatIsNoDayIsRefused) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    (void)fixture.vault().investments().recordPrice(vti.id, LocalDate(2025, 1, 2), MoneyAmount::cents(10150),
                                                    QStringLiteral("csv"));
    // Types into a date field as a user would: setText() alone doesn't emit textEdited.
    const auto type = [](DateField* field, const QString& text) {
        field->setText(text);
        Q_EMIT field->textEdited(text);
    };
    {
        // Changing only the date is the user's edit: the offered price is recorded for that day.
        SecurityEditorSheet sheet(fixture.state(), fixture.vault(), vti, {});
        type(sheet.findChild<DateField*>(QStringLiteral("manualPriceDate")), TypedDate::format(LocalDate(2025, 2, 3)));
        sheet.save();
        EXPECT_EQ(sheet.errorText(), "");
    }
    auto prices = fixture.vault().investments().fetchPrices(vti.id);
    ASSERT_EQ(prices.size(), 2u);
    // Prices come newest first, so the one for 3 February is in front of the imported one for 2
    // January. It carries the offered 101.50, now marked as entered by hand.
    EXPECT_EQ(prices.front().date, LocalDate(2025, 2, 3));
    EXPECT_EQ(prices.front().price, MoneyAmount::cents(10150));
    EXPECT_EQ(prices.front().source, "manual");

    // Text that names no day is refused before anything is stored, in each sheet with a date.
    SecurityEditorSheet editor(fixture.state(), fixture.vault(), vti, {});
    auto* editorDate = editor.findChild<DateField*>(QStringLiteral("manualPriceDate"));
    auto* price = editor.findChild<QLineEdit*>(QStringLiteral("manualPrice"));
    price->setText(QStringLiteral("99"));
    Q_EMIT price->textEdited(price->text());
    // February has no 30th day. The price and the name are changed too, so the checks below can
    // show that a refused date holds back the whole save and not just the price.
    type(editorDate, QStringLiteral("2/30/2025"));
    editor.findChild<QLineEdit*>(QStringLiteral("securityName"))->setText(QStringLiteral("Renamed"));
    editor.save();
    EXPECT_EQ(editor.errorText(), editorDate->refusalMessage());
    EXPECT_EQ(fixture.vault().investments().fetchPrices(vti.id).size(), 2u);
    EXPECT_EQ(fixture.vault().investments().fetchAllSecurities().front().name, "VTI Fund");

    InvestmentTransactionSheet trade(fixture.state(), fixture.vault(), brokerage, std::nullopt, {}, {});
    auto* tradeDate = trade.findChild<DateField*>(QStringLiteral("tradeDate"));
    type(tradeDate, QStringLiteral("not a date"));
    // Another field's edit leaves the refused text as typed.
    auto* shares = trade.findChild<QLineEdit*>(QStringLiteral("tradeShares"));
    shares->setText(QStringLiteral("2"));
    Q_EMIT shares->textEdited(shares->text());
    // An edit elsewhere updates the sheet, and that update must not overwrite the date text with a
    // valid day; otherwise the user's mistake would vanish and submit() would accept a date nobody
    // chose.
    EXPECT_EQ(tradeDate->text(), "not a date");
    trade.submit();
    EXPECT_EQ(trade.errorText(), tradeDate->refusalMessage());
    EXPECT_TRUE(fixture.vault().investments().fetchTransactions(std::nullopt).empty());

    SecurityChartSheet chart(fixture.state(), fixture.vault(), vti, std::nullopt);
    auto* quickDate = chart.findChild<DateField*>(QStringLiteral("quickPriceDate"));
    // Read month first, this would be month 13.
    type(quickDate, QStringLiteral("13/1/2025"));
    chart.findChild<QLineEdit*>(QStringLiteral("quickPrice"))->setText(QStringLiteral("120.50"));
    chart.addManualPrice();
    // The chart reports through the app state's error message, unlike the two sheets above, which
    // keep their own error text.
    EXPECT_EQ(fixture.state().errorMessage().value_or(QString()), quickDate->refusalMessage());
    EXPECT_EQ(fixture.vault().investments().fetchPrices(vti.id).size(), 2u);
    type(quickDate, TypedDate::format(LocalDate(2025, 3, 4)));
    chart.addManualPrice();
    EXPECT_EQ(fixture.vault().investments().fetchPrices(vti.id).front().date, LocalDate(2025, 3, 4));
}

// With an investment account open, the general command for a new transaction opens the trade
// sheet. The state's flag for the ordinary transaction sheet must stay false, or both would be
// asked for.
TEST_F(PortfolioViewTest, NewTransactionOnAPortfolioRecordsATrade) {
    fixture.state().setSelection(SidebarDestination::account(brokerage));
    auto view = showView(brokerage);
    fixture.state().triggerNewTransaction();
    EXPECT_NE(qobject_cast<InvestmentTransactionSheet*>(view->presentedSheet()), nullptr);
    EXPECT_FALSE(fixture.state().showingNewTransactionSheet());
}

// Takes one watchlist through its whole life: created, filled, priced from a file, emptied and
// deleted. Each change is stored at once and reported in a toast, but the view's lists follow by a
// reload, hence the waits between the steps.
TEST_F(PortfolioViewTest, WatchlistsCreateAddRemoveDeleteAndImportQuotes) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    auto view = showView();
    std::vector<ConfirmationRequest> asked;
    bool answer = false;
    view->setConfirmHandler([&](QWidget*, const ConfirmationRequest& request) {
        asked.push_back(request);
        return answer;
    });
    view->setSelectedTab(PortfolioView::Tab::watchlist);
    view->createWatchlist(QStringLiteral("  Core ETFs "));
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Created watchlist \"Core ETFs\"");
    // One list is there already; the new one comes second, which is why back() is used from here
    // on.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->watchlists().size() == 2; }));
    // A copy, because the view's lists are replaced on each reload and the list is still named
    // after it has been deleted.
    const ledra::Watchlist core = view->watchlists().back().watchlist;
    EXPECT_EQ(view->selectedWatchlistId(), core.id);
    auto* empty = view->findChild<EmptyStateView*>(QStringLiteral("watchlistEmptyState"));
    EXPECT_EQ(empty->title(), "\"Core ETFs\" Is Empty");

    view->addToShownWatchlist(vti);
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Added VTI to Core ETFs");
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->watchlists().back().entries.size() == 1; }));
    auto* table = view->findChild<QTableWidget*>(QStringLiteral("watchlistTable"));
    EXPECT_EQ(table->item(0, 3)->text(), "No quote");

    // Prices from a quotes file; a file that is not UTF-8 is refused with a sentence.
    QTemporaryDir dir;
    QFile good(dir.filePath(QStringLiteral("quotes.csv")));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write("Symbol,Date,Price\nVTI,2025-01-02,100.00\nVTI,2025-01-03,101.50\n");
    // Closing writes out what the file object still buffers; the import opens the file by its
    // name.
    good.close();
    view->setOpenFilePanel([&](QWidget*) { return good.fileName(); });
    view->importQuotesCSVPanel();
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Imported 2 price points");
    ASSERT_TRUE(AppStateFixture::waitFor([&] {
        const auto& entries = view->watchlists().back().entries;
        // The change needs two prices, so the previous one shows that both lines of the file have
        // arrived. The entries are tested first because front() on an empty list is undefined.
        return !entries.empty() && entries.front().previousPrice.has_value();
    }));
    // 101.50 less 100.00 is 1.50, which is 1.50% of the earlier price.
    EXPECT_EQ(table->item(0, 3)->text(), "$101.50\n+$1.50 (+1.50%)");
    saveArtifact(*view, QStringLiteral("portfolio-watchlist-filled.png"));
    QFile bad(dir.filePath(QStringLiteral("latin1.csv")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The byte C9 opens a two-byte sequence in UTF-8, but the comma after it can't continue one,
    // so the text is not valid UTF-8.
    bad.write("Symbol,Date,Price\nCAF\xC9,2025-01-02,1\n");
    bad.close();
    view->importQuotesCSVFile(bad.fileName());
    EXPECT_EQ(fixture.state().errorMessage().value_or(QString()), "The file is not UTF-8 text.");

    view->removeFromWatchlist(vti, core);
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Removed VTI from Core ETFs");
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view->watchlists().back().entries.empty(); }));

    // Deleting asks first; declining keeps the list.
    view->deleteWatchlist(core);
    // Asked once and declined, so both lists are still stored.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].confirmLabel, "Delete");
    EXPECT_EQ(fixture.vault().investments().fetchWatchlists().size(), 2u);
    answer = true;
    view->deleteWatchlist(core);
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Deleted watchlist \"Core ETFs\"");
    EXPECT_EQ(fixture.vault().investments().fetchWatchlists().size(), 1u);
    // The deleted list was the one shown, so the selection has to move off it.
    EXPECT_NE(view->selectedWatchlistId(), core.id);
}

// The chart reads its own security's trades, from every account, and nothing of the others'.
TEST_F(PortfolioViewTest, PriceChartMarksItsSecuritysTradesFromEveryAccount) {
    // A retirement account can hold trades too. It makes three accounts with the two from the
    // set-up.
    const QString ira = fixture.addAccount(QStringLiteral("IRA"), ledra::AccountType::retirement, MoneyAmount::zero());
    ASSERT_TRUE(fixture.waitForAccounts(3));
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    const auto bnd = storeSecurity(QStringLiteral("BND"));
    buy(vti, 2, 100, LocalDate(2025, 1, 10));
    buy(bnd, 5, 70, LocalDate(2025, 1, 11));
    buy(vti, 1, 110, LocalDate(2025, 2, 3), ira);
    buy(bnd, 3, 72, LocalDate(2025, 2, 4), ira);
    // Built with no account given, after the trades are stored. The two BND buys are there to show
    // that another security's trades stay out.
    SecurityChartSheet sheet(fixture.state(), fixture.vault(), vti, std::nullopt);
    const auto& trades = sheet.model().securityTrades;
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(trades[0].date, LocalDate(2025, 2, 3)); // newest first
    EXPECT_EQ(trades[0].accountId, ira);
    EXPECT_EQ(trades[1].date, LocalDate(2025, 1, 10));
    EXPECT_EQ(trades[1].accountId, brokerage);
    for (const auto& trade : trades)
        EXPECT_EQ(trade.securityId, std::optional<QString>(vti.id));
    // Both trade days have a price (the trades'), so both are marked on the chart's full range.
    sheet.setRange(ChartTimeRange::all);
    EXPECT_EQ(sheet.model().filteredTrades().size(), 2u);
    // The range tabs show it: 1M, 3M, 6M, 1Y, ALL.
    QTabBar* ranges = nullptr;
    // The sheet may hold more than one tab bar, so the range bar is found by its accessible name.
    for (QTabBar* bar : sheet.findChildren<QTabBar*>())
        if (bar->accessibleName() == QStringLiteral("Range"))
            ranges = bar;
    ASSERT_NE(ranges, nullptr);
    EXPECT_EQ(ranges->currentIndex(), 4);
    sheet.resize(1600, 1000);
    sheet.show();
    QCoreApplication::processEvents();
    saveArtifact(sheet, QStringLiteral("price-chart-trades-of-two-accounts.png"));
    sheet.resize(sheet.minimumSizeHint());
    QCoreApplication::processEvents();
    saveArtifact(sheet, QStringLiteral("price-chart-trades-of-two-accounts-minimum.png"));
}

TEST_F(PortfolioViewTest, PriceChartRecordsPointsAndReportsDownloads) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    SecurityChartSheet sheet(fixture.state(), fixture.vault(), vti, std::nullopt);
    // No price is stored yet, so the header says so in place of a figure.
    EXPECT_EQ(sheet.headerPriceText(), "No Price History");
    auto* quick = sheet.findChild<QLineEdit*>(QStringLiteral("quickPrice"));
    quick->setText(QStringLiteral("120.50"));
    sheet.addManualPrice();
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Recorded VTI price $120.50");
    EXPECT_EQ(sheet.headerPriceText(), "$120.50");
    // The field is cleared after a successful record, ready for the next price.
    EXPECT_TRUE(quick->text().isEmpty());

    // No feed, zero points, a storage failure, and a real download.
    const std::vector<PriceHistoryDownloadOutcome> outcomes{
        {0, std::nullopt}, {0, QStringLiteral("disk I/O error")}, {3, std::nullopt}};
    // Moves through the prepared outcomes, one for each download; the test starts exactly three,
    // as many as the list holds.
    size_t next = 0;
    QString askedRange;
    sheet.setHistoryDownload([&](ledra::LedraVault&, const ledra::Security&, const QString& range, QObject* context,
                                 std::function<void(PriceHistoryDownloadOutcome)> done) {
        askedRange = range;
        const auto outcome = outcomes[next++];
        // Reports later, through the event loop, as a real download would. The outcome and the
        // callback are captured by value because the handler has returned by then; the
        // processEvents() after each download delivers the result.
        QMetaObject::invokeMethod(
            context, [done, outcome] { done(outcome); }, Qt::QueuedConnection);
    });
    sheet.downloadHistory();
    QCoreApplication::processEvents();
    EXPECT_EQ(askedRange, "3mo");
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()),
              "No online quote feed found for VTI (manual prices still supported)");
    // Clears the message, so that the text found after the failing download can only come from it.
    fixture.state().setErrorMessage(std::nullopt);
    sheet.downloadHistory();
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.state().errorMessage().value_or(QString()), "disk I/O error");
    sheet.downloadHistory();
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Loaded 3 historical price points for VTI");
    saveArtifact(sheet, QStringLiteral("price-chart.png"));
    // Two more months of prices draw the line for the picture at full size.
    const LocalDate today = LocalDate::today();
    (void)fixture.vault().investments().recordPrice(vti.id, today.addingDays(-60), MoneyAmount::cents(11240),
                                                    QStringLiteral("csv"));
    (void)fixture.vault().investments().recordPrice(vti.id, today.addingDays(-30), MoneyAmount::cents(11875),
                                                    QStringLiteral("csv"));
    // The two prices were written straight to the vault, so the sheet has to read them again
    // before its picture is taken.
    sheet.reload();
    quillfen::testing::shootChartScreen(sheet, QStringLiteral("charts-price.png"));
}

TEST_F(PortfolioViewTest, HomeModuleShowsTheValueAndAWatchlist) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    buy(vti, 3, 100);
    PortfolioHomeModule module(fixture.state());
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return module.isLoaded(); }));
    EXPECT_EQ(module.valueText(), "$1,000.00"); // 300 in VTI and 700 of cash
    // The quote source isn't replaced here. The test expects the message for a refresh that
    // brought no quotes, and no toast was set before it, so the first one to appear is the one
    // checked.
    module.refreshQuotes();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return fixture.state().toastMessage().has_value(); }));
    EXPECT_EQ(*fixture.state().toastMessage(),
              "Could not download online quotes (check internet connection or ticker symbols)");
}

// The dashboard builds its modules again whenever its figures change (the balances arriving just
// after the start among them): a module built again takes the running or finished read of the
// portfolio while nothing has been written, and reads again after a write.
TEST_F(PortfolioViewTest, HomeModulesBuiltAgainShareOneReadUntilAWrite) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    buy(vti, 3, 100);
    // A plain object stands for the dashboard. The shared read belongs to it: asking twice for the
    // same object gives the same read. It is declared before the modules and so outlives them.
    QObject dashboard;
    PortfolioHomeRead& read = PortfolioHomeRead::of(dashboard, fixture.state());
    ASSERT_EQ(&PortfolioHomeRead::of(dashboard, fixture.state()), &read);
    auto first = std::make_unique<PortfolioHomeModule>(fixture.state(), nullptr, BackgroundTasks::Executor{}, &read);
    // Built before the event loop has run again, so it joins the read that the first module
    // started; that read must reach it even though the first module is then destroyed.
    PortfolioHomeModule whileReading(fixture.state(), nullptr, BackgroundTasks::Executor{}, &read);
    first.reset(); // the first build is gone before its read ends
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return whileReading.isLoaded(); }));
    PortfolioHomeModule afterReading(fixture.state(), nullptr, BackgroundTasks::Executor{}, &read);
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return afterReading.isLoaded(); }));
    // Three modules, one of them gone early, and still a single read of the vault.
    EXPECT_EQ(read.readCount(), 1);
    EXPECT_EQ(whileReading.valueText(), "$1,000.00"); // 300 in VTI and 700 of cash
    EXPECT_EQ(afterReading.valueText(), "$1,000.00");

    (void)fixture.vault().investments().recordPrice(vti.id, LocalDate::today(), MoneyAmount::cents(20000),
                                                    QStringLiteral("csv"));
    // The recorded price is a write, so this module may not take the finished read: it would still
    // show 1,000 instead of 3 x 200 + 700 = 1,300.
    PortfolioHomeModule afterWrite(fixture.state(), nullptr, BackgroundTasks::Executor{}, &read);
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return afterWrite.isLoaded(); }));
    EXPECT_EQ(read.readCount(), 2);
    EXPECT_EQ(afterWrite.valueText(), "$1,300.00"); // 3 VTI at $200 and 700 of cash
}

// Holds the view's auxiliary reads in a list and runs them in the wrong order. A history read for
// a range or an account that is no longer chosen must be dropped when it arrives late.
TEST_F(PortfolioViewTest, HistoryOfAnOlderRangeNeverReplacesTheShownOne) {
    std::vector<std::function<void()>> jobs;
    // The list is declared before the view, because the executor refers to it for as long as the
    // view lives.
    PortfolioView view(fixture.state(), fixture.vault(), std::nullopt, nullptr,
                       [&](std::function<void()> job) { jobs.push_back(std::move(job)); });
    view.show();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view.snapshot().has_value() && !jobs.empty(); }));
    // The auxiliary load for "3M" is held; the range changes to "1Y" and its history lands first.
    view.setChartRange(ChartTimeRange::oneYear);
    // The held first load and the one for the new range. The newest is at the back.
    ASSERT_GE(jobs.size(), 2u);
    // Taken out before running, since a job or its result may queue more work and growing the
    // vector during the call could move the job being run. A moved-from vector has no promised
    // content, so it is then cleared.
    auto pending = std::move(jobs);
    jobs.clear();
    pending.back()();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.portfolioHistory().size(), 123u); // 365 days in at most 120 steps
    // Runs all but the newest, which has landed already. Written as index + 1 < size so that an
    // empty list can't wrap the unsigned size around.
    for (size_t index = 0; index + 1 < pending.size(); ++index)
        pending[index]();
    QCoreApplication::processEvents();
    EXPECT_GE(view.appliedAuxiliaryLoads(), 1);
    EXPECT_EQ(view.portfolioHistory().size(), 123u);
    // Another account's history is stale as well.
    view.setFilterAccountId(brokerage);
    view.setChartRange(ChartTimeRange::oneMonth);
    pending = std::move(jobs);
    jobs.clear();
    // The filter goes back before the brokerage reads have run, so they are out of date when they
    // land. The reads for the restored filter are held in jobs, and the history on screen must
    // keep its 123 points meanwhile.
    view.setFilterAccountId(std::nullopt);
    for (auto& job : pending)
        job();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.portfolioHistory().size(), 123u);
    // Run only after the last check, so they can't affect its count.
    for (auto& job : jobs)
        job();
}

TEST_F(PortfolioViewTest, ACashEntryOfAnUnlistedAccountIsRefused) {
    auto view = showView();
    // Only the ids are filled in, and the account id matches no listed account. The editor must
    // therefore not open, and the error names the id that was not found.
    ledra::RegisterEntry entry;
    entry.transaction.id = QStringLiteral("tx");
    entry.transaction.accountId = QStringLiteral("gone");
    view->presentCashEntryEditor(entry);
    EXPECT_EQ(view->presentedSheet(), nullptr);
    EXPECT_EQ(fixture.state().errorMessage().value_or(QString()), "Account not found (gone).");
    // Tab labels keep their "&".
    auto* tabs = view->findChild<QTabBar*>(QStringLiteral("portfolioTabs"));
    // In a tab label a single "&" marks the shortcut letter; doubled, it shows as one.
    EXPECT_EQ(tabs->tabText(2), "Tax Lots && Gains");
}

// Opens the sheet on a stored trade and deletes it twice, first declining and then accepting. The
// outcome reaches the caller through the report callback.
TEST_F(PortfolioViewTest, TradeSheetDeleteAsksFirst) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    buy(vti, 1, 10);
    // Copied out, because the list it is taken from is a temporary that ends with this statement.
    const auto stored = fixture.vault().investments().fetchTransactions(std::nullopt).front();
    QString reported;
    InvestmentTransactionSheet sheet(fixture.state(), fixture.vault(), std::nullopt, stored, {},
                                     [&](const QString& text) { reported = text; });
    EXPECT_EQ(sheet.form().commissionText, "0.00");
    int asked = 0;
    bool answer = false;
    sheet.setConfirmHandler([&](QWidget*, const ConfirmationRequest&) {
        ++asked;
        return answer;
    });
    sheet.deleteTransaction();
    EXPECT_EQ(asked, 1);
    // Declined: the question was asked once and the trade is still stored.
    EXPECT_EQ(fixture.vault().investments().fetchTransactions(std::nullopt).size(), 1u);
    answer = true;
    sheet.deleteTransaction();
    EXPECT_EQ(reported, "Deleted transaction");
    EXPECT_TRUE(fixture.vault().investments().fetchTransactions(std::nullopt).empty());
}
