#include "Views/Import/StatementReviewView.h"
#include "Views/Common/FormWidgets.h"

#include "AppTestSupport.h"
#include "ReviewQueueTestSupport.h"
#include "Services/Ledger/LedgerService.h"
#include "ToolsTestSupport.h"
#include "ViewModels/Import/StatementReviewViewModel.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/WheelPolicy.h"
#include "Views/Import/PayeeRulesSheet.h"
#include "Views/Import/StatementReviewCard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::reviewtest;
using ledra::MoneyAmount;
using ::testing::HasSubstr;

namespace {

class StatementReviewViewTest : public ReviewQueueTest {
protected:
    void SetUp() override {
        addAccounts(QStringLiteral("Everyday Checking"), QStringLiteral("Rainy Day Savings"));
    }

    // The screen, shown and holding one card per item once the first delivery (of `expected`
    // items) has arrived.
    std::unique_ptr<StatementReviewView> shownView(size_t expected) {
        auto view = std::make_unique<StatementReviewView>(state(), vault(), nullptr, m_executor.executor());
        view->resize(1000, 640);
        view->show();
        EXPECT_TRUE(waitFor([&] { return view->viewModel().reviewItems().size() == expected; }));
        EXPECT_EQ(view->cards().size(), expected);
        return view;
    }
    static StatementReviewCard* cardOf(const StatementReviewView& view, const QString& itemId) {
        for (StatementReviewCard* card : view.cards())
            if (card->review().id() == itemId)
                return card;
        ADD_FAILURE() << "no card for " << itemId.toStdString();
        return nullptr;
    }
};

TEST_F(StatementReviewViewTest, AnEmptyQueueOffersTheWaysIn) {
    auto view = shownView(0);
    auto* empty = child<EmptyStateView>(*view, "allCaughtUp");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->title(), QStringLiteral("All Caught Up"));
    EXPECT_EQ(empty->description(),
              QStringLiteral("No pending statement items to review. Import a PDF, scanned "
                             "photo, OFX, QFX, QIF, or CSV statement from your bank to get started."));
    auto* picker = child<QComboBox>(*view, "accountPicker");
    ASSERT_EQ(picker->count(), 1);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("All Accounts (0)"));
    EXPECT_FALSE(child<QAction>(*view, "acceptAllAction")->isEnabled());

    child<QPushButton>(*view, "importFilesButton")->click();
    EXPECT_TRUE(state().isShowing(quillfen::AppSheet::importStatement));

    // The workbench comes from whoever provides it, with the filter's account.
    auto* pdf = child<QPushButton>(*view, "importPDFButton");
    EXPECT_FALSE(pdf->isEnabled());
    std::vector<std::optional<QString>> asked;
    view->setPDFWorkbenchFactory(
        [&](AppState&, ledra::LedraVault&, const std::optional<QString>& account, QWidget* parent) {
            asked.push_back(account);
            return new QDialog(parent);
        });
    view->viewModel().setFilterAccountId(m_savings);
    pdf->click();
    EXPECT_TRUE(view->showingPDFWorkbench());
    EXPECT_EQ(asked, (std::vector<std::optional<QString>>{m_savings}));
    // A second click while it is open opens no second one.
    pdf->click();
    EXPECT_EQ(asked.size(), 1U);
}

TEST_F(StatementReviewViewTest, ACardShowsItsLineAsStaged) {
    const ledra::Transaction typed = typedLine(QStringLiteral("Corner Shop"), MoneyAmount::dollars(-8));
    const std::vector<QString> ids = stage(
        vault(), m_checking,
        {{.payee = QStringLiteral("CORNER SHOP"), .amount = MoneyAmount::dollars(-8), .number = QStringLiteral("1042")},
         {.payee = QStringLiteral("Payroll"),
          .amount = MoneyAmount::cents(250075),
          .date = ledra::LocalDate(2024, 3, 1),
          .memo = QStringLiteral("March salary")},
         {.payee = QStringLiteral("Costco"),
          .amount = MoneyAmount::dollars(-60),
          .date = ledra::LocalDate(2024, 3, 2),
          .splits = {{QStringLiteral("Food : Groceries"), std::nullopt, MoneyAmount::dollars(-40)},
                     {QStringLiteral("Household"), std::nullopt, MoneyAmount::dollars(-20)}}}});
    auto view = shownView(3);

    StatementReviewCard* matched = cardOf(*view, ids[0]);
    ASSERT_NE(matched, nullptr);
    EXPECT_EQ(child<QLabel>(*matched, "numberLabel")->text(), QStringLiteral("#1042"));
    EXPECT_EQ(child<QLabel>(*matched, "accountBadge")->text(), QStringLiteral("Everyday Checking"));
    EXPECT_TRUE(child<QPushButton>(*matched, "matchButton")->isVisible());
    EXPECT_TRUE(child<QWidget>(*matched, "matchLine")->isVisible());
    EXPECT_EQ(child<QLabel>(*matched, "matchSummary")->text(),
              QStringLiteral("3/10/2024 \u2022 Corner Shop \u2022 -$8.00"));
    EXPECT_EQ(child<QLabel>(*matched, "amountLabel")->text(), QStringLiteral("-$8.00"));
    EXPECT_TRUE(child<QComboBox>(*matched, "categoryPicker")->isVisible());
    EXPECT_FALSE(child<QLabel>(*matched, "splitBadge")->isVisible());

    StatementReviewCard* deposit = cardOf(*view, ids[1]);
    ASSERT_NE(deposit, nullptr);
    EXPECT_EQ(child<QLabel>(*deposit, "amountLabel")->text(), QStringLiteral("+$2,500.75"));
    EXPECT_EQ(child<QLabel>(*deposit, "memoLabel")->text(), QStringLiteral("March salary"));
    EXPECT_FALSE(child<QPushButton>(*deposit, "matchButton")->isVisible());
    EXPECT_FALSE(child<QWidget>(*deposit, "matchLine")->isVisible());
    EXPECT_FALSE(child<QLabel>(*deposit, "numberLabel")->isVisible());
    // "Downloaded as" follows the payee field against the bank's text.
    auto* downloadedAs = child<QLabel>(*deposit, "downloadedAsLabel");
    EXPECT_FALSE(downloadedAs->isVisible());
    // The field shows a payee's start; what is added goes at its end.
    QTest::keyClick(child<QLineEdit>(*deposit, "payeeField"), Qt::Key_End);
    QTest::keyClicks(child<QLineEdit>(*deposit, "payeeField"), QStringLiteral(" Inc"));
    EXPECT_TRUE(downloadedAs->isVisible());
    EXPECT_EQ(downloadedAs->text(), QStringLiteral("Downloaded as: Payroll"));
    child<QLineEdit>(*deposit, "payeeField")->setText(QStringLiteral("Payroll"));
    EXPECT_FALSE(downloadedAs->isVisible());

    // Scrolling the list over a picker the user has not clicked into changes nothing (the
    // application's wheel policy, which the main window installs).
    quillfen::installWheelPolicy();
    auto* picker = child<QComboBox>(*matched, "categoryPicker");
    const int shownIndex = picker->currentIndex();
    const QPointF inside = QPointF(picker->rect().center());
    QWheelEvent wheel(inside, picker->mapToGlobal(inside), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(picker, &wheel);
    EXPECT_EQ(picker->currentIndex(), shownIndex);
    EXPECT_EQ(queueItem(vault(), ids[0])->suggestedCategoryId, matched->review().item.suggestedCategoryId);

    StatementReviewCard* split = cardOf(*view, ids[2]);
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(child<QLabel>(*split, "splitBadge")->isVisible());
    EXPECT_EQ(child<QLabel>(*split, "splitBadge")->text(), QStringLiteral("Split (2)"));
    EXPECT_FALSE(child<QComboBox>(*split, "categoryPicker")->isVisible());

    struct Case {
        double confidence;
        const char* expected;
    };
    for (const Case& c : {Case{0.9, "High Confidence"}, Case{0.89, "Possible Match"}, Case{1.0, "High Confidence"}})
        EXPECT_EQ(StatementReviewCard::confidenceText(c.confidence), QString::fromUtf8(c.expected)) << c.confidence;
}

// Each decision posts the line once, with what the card shows: a payee typed but not submitted
// still counts for Add and Match, not for Exclude, and a click after the decision does nothing.
TEST_F(StatementReviewViewTest, CardDecisionsPostOnceWithTheCardsEdits) {
    const QString groceries = categoryId(QStringLiteral("Food : Groceries"));
    const ledra::Transaction typed = typedLine(QStringLiteral("Corner Shop"), MoneyAmount::dollars(-8));
    const std::vector<QString> ids =
        stage(vault(), m_checking,
              {{.payee = QStringLiteral("AMZN MKTP 123"),
                .amount = MoneyAmount::dollars(-20),
                .date = ledra::LocalDate(2024, 3, 1)},
               {.payee = QStringLiteral("CORNER SHOP"), .amount = MoneyAmount::dollars(-8)},
               {.payee = QStringLiteral("Duplicate fee"),
                .amount = MoneyAmount::dollars(-1),
                .date = ledra::LocalDate(2024, 3, 2)}});
    auto view = shownView(3);

    // What each card's payee field showed before the edit.
    std::vector<QString> shown;
    struct Case {
        const char* name;
        QString itemId;
        const char* button;
        ledra::ImportQueueStatus expected;
        std::int64_t newTransactions;
    };
    for (const Case& c : {Case{"add new", ids[0], "addNewButton", ledra::ImportQueueStatus::accepted, 1},
                          Case{"match and clear", ids[1], "matchButton", ledra::ImportQueueStatus::merged, 0},
                          Case{"exclude", ids[2], "excludeButton", ledra::ImportQueueStatus::excluded, 0}}) {
        SCOPED_TRACE(c.name);
        QPointer<StatementReviewCard> card = cardOf(*view, c.itemId);
        ASSERT_TRUE(card);
        auto* payee = child<QLineEdit>(*card, "payeeField");
        shown.push_back(payee->text());
        QTest::keyClick(payee, Qt::Key_End);
        QTest::keyClicks(payee, QStringLiteral(" (edited)"));
        // A category choice saves at once (with the payee typed so far), so Exclude gets none.
        if (c.expected != ledra::ImportQueueStatus::excluded) {
            auto* picker = child<QComboBox>(*card, "categoryPicker");
            picker->setCurrentIndex(picker->findData(groceries));
            Q_EMIT picker->activated(picker->currentIndex());
        }
        auto* button = child<QPushButton>(*card, c.button);
        const std::int64_t before = transactionCount();

        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(card->isDecided());
        // Before the queue has delivered the list without it: the button and the card's own
        // actions take no more clicks.
        QTest::mouseClick(button, Qt::LeftButton);
        card->addNew();
        card->matchAndClear();
        card->exclude();
        EXPECT_EQ(errorText(), QString());
        EXPECT_EQ(transactionCount(), before + c.newTransactions);
        EXPECT_EQ(status(c.itemId), c.expected);
        ASSERT_TRUE(waitFor([&] { return card.isNull() || !card->isVisible(); }));
    }
    EXPECT_TRUE(waitFor([&] { return view->cards().empty(); }));

    const ledra::Transaction posted = *transaction(*queueItem(vault(), ids[0])->matchedTransactionId);
    EXPECT_EQ(posted.payeeName, shown[0] + QStringLiteral(" (edited)"));
    EXPECT_EQ(posted.categoryId, groceries);
    const ledra::Transaction merged = *transaction(typed.id);
    EXPECT_EQ(merged.status, ledra::TransactionStatus::cleared);
    EXPECT_EQ(merged.categoryId, groceries);
    EXPECT_EQ(queueItem(vault(), ids[1])->cleanedPayee, shown[1] + QStringLiteral(" (edited)"));
    // Exclude stores no edits.
    EXPECT_EQ(queueItem(vault(), ids[2])->cleanedPayee, shown[2]);
    EXPECT_TRUE(child<EmptyStateView>(*view, "allCaughtUp")->isVisible());
}

// A card whose edits cannot be stored stops before posting: the line would otherwise go to the
// register with the payee and category from before the edit. A failed exclude is shown as well.
TEST_F(StatementReviewViewTest, ACardWhoseEditsOrExcludeFailSaysSoAndStaysUsable) {
    const ledra::Transaction typed = typedLine(QStringLiteral("Corner Shop"), MoneyAmount::dollars(-8));
    const std::vector<QString> ids =
        stage(vault(), m_checking,
              {{.payee = QStringLiteral("CORNER SHOP"), .amount = MoneyAmount::dollars(-8)},
               {.payee = QStringLiteral("AMZN MKTP"), .amount = MoneyAmount::dollars(-20)}});
    auto view = shownView(2);
    const QString amazon = child<QLineEdit>(*cardOf(*view, ids[1]), "payeeField")->text();

    struct Case {
        const char* button;
        QString itemId;
        // Only the edit fails for Match and Add, so their decision alone would have gone through.
        const char* failing;
    };
    const char* editFails = "BEFORE UPDATE OF cleaned_payee ON import_queue_items WHEN NEW.status = 'pending'";
    for (const Case& c : {Case{"matchButton", ids[0], editFails}, Case{"addNewButton", ids[1], editFails},
                          Case{"excludeButton", ids[1], "BEFORE UPDATE OF status ON import_queue_items"}}) {
        SCOPED_TRACE(c.button);
        failWrites(vault(), QString::fromLatin1(c.failing), QStringLiteral("The disk is full"));
        StatementReviewCard* card = cardOf(*view, c.itemId);
        ASSERT_NE(card, nullptr);
        QTest::keyClick(child<QLineEdit>(*card, "payeeField"), Qt::Key_End);
        QTest::keyClicks(child<QLineEdit>(*card, "payeeField"), QStringLiteral("!"));
        state().setErrorMessage(std::nullopt);
        QTest::mouseClick(child<QPushButton>(*card, c.button), Qt::LeftButton);
        EXPECT_THAT(errorText().toStdString(), HasSubstr("The disk is full"));
        EXPECT_FALSE(card->isDecided());
        EXPECT_TRUE(child<QPushButton>(*card, c.button)->isEnabled());
        vault().dbWriter().write([](ledra::Connection& connection) { connection.exec("DROP TRIGGER test_failure"); });
    }
    EXPECT_EQ(transactionCount(), 1);
    EXPECT_EQ(transaction(typed.id)->status, ledra::TransactionStatus::unreconciled);
    for (const QString& id : ids)
        EXPECT_EQ(status(id), ledra::ImportQueueStatus::pending);

    // Once the disk is back, the same card goes through with the payee it shows.
    StatementReviewCard* card = cardOf(*view, ids[1]);
    QTest::mouseClick(child<QPushButton>(*card, "addNewButton"), Qt::LeftButton);
    EXPECT_TRUE(card->isDecided());
    const ledra::Transaction posted = *transaction(*queueItem(vault(), ids[1])->matchedTransactionId);
    EXPECT_EQ(posted.payeeName, amazon + QStringLiteral("!!"));
}

TEST_F(StatementReviewViewTest, TheToolbarFiltersAcceptsAllAndRaisesItsSheets) {
    (void)stage(vault(), m_checking,
                {{.payee = QStringLiteral("Grocer"), .amount = MoneyAmount::dollars(-20)},
                 {.payee = QStringLiteral("Cafe"), .amount = MoneyAmount::dollars(-4)}});
    (void)stage(vault(), m_savings, {{.payee = QStringLiteral("Interest"), .amount = MoneyAmount::dollars(2)}});
    auto view = shownView(3);
    auto* picker = child<QComboBox>(*view, "accountPicker");
    ASSERT_TRUE(waitFor([&] { return picker->count() == 3; }));
    EXPECT_EQ(picker->itemText(0), QStringLiteral("All Accounts (3)"));
    EXPECT_EQ(picker->itemText(1), QStringLiteral("Everyday Checking (2)"));
    EXPECT_EQ(picker->itemText(2), QStringLiteral("Rainy Day Savings (1)"));

    picker->setCurrentIndex(2);
    Q_EMIT picker->activated(2);
    EXPECT_EQ(view->viewModel().filterAccountId(), m_savings);
    EXPECT_EQ(view->cards().size(), 1U);

    child<QAction>(*view, "autoCategorizeAction")->trigger();
    EXPECT_TRUE(state().isShowing(quillfen::AppSheet::autoCategorize));
    EXPECT_EQ(state().sheetPayload(quillfen::AppSheet::autoCategorize), quillfen::SheetPayload::forAccount(m_savings));
    child<QAction>(*view, "importStatementAction")->trigger();
    EXPECT_TRUE(state().isShowing(quillfen::AppSheet::importStatement));
    child<QAction>(*view, "payeeRulesAction")->trigger();
    EXPECT_TRUE(view->showingPayeeRules());
    QPointer<PayeeRulesSheet> rules = view->findChild<PayeeRulesSheet*>();
    ASSERT_TRUE(rules);
    rules->accept();
    EXPECT_TRUE(waitFor([&] { return rules.isNull(); }));
    EXPECT_FALSE(view->showingPayeeRules());

    // Accept All runs on the worker: a busy indicator in its place until the result is back.
    auto* acceptAll = child<QAction>(*view, "acceptAllAction");
    auto* progress = child<QWidget>(*view, "acceptAllProgress");
    acceptAll->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(acceptAll->isVisible());
    EXPECT_TRUE(progress->isVisible());
    acceptAll->trigger();
    ASSERT_EQ(m_executor.pendingCount(), 1U);
    m_executor.run(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(acceptAll->isVisible());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(state().toastMessage(), QStringLiteral("Posted 1 new & matched 0 existing transactions"));
    // Only the filter's account is read: the savings account has nothing left, its entry goes and
    // the screen says all is done there.
    ASSERT_TRUE(waitFor([&] { return view->viewModel().reviewItems().empty(); }));
    ASSERT_TRUE(waitFor([&] { return picker->count() == 2; }));
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_TRUE(child<EmptyStateView>(*view, "allCaughtUp")->isVisible());
    EXPECT_FALSE(acceptAll->isEnabled());
    picker->setCurrentIndex(0);
    Q_EMIT picker->activated(0);
    EXPECT_TRUE(waitFor([&] { return view->cards().size() == 2U; }));
    EXPECT_TRUE(acceptAll->isEnabled());
}

// Another write to a shown item (the clean-up rules run again): the card follows it where the
// user has changed nothing, and keeps what the user is typing.
TEST_F(StatementReviewViewTest, ARedeliveredItemRefreshesOnlyTheFieldsLeftAlone) {
    const QString groceries = categoryId(QStringLiteral("Food : Groceries"));
    const std::vector<QString> ids =
        stage(vault(), m_checking,
              {{.payee = QStringLiteral("TRADER JOES 552"), .amount = MoneyAmount::dollars(-31)},
               {.payee = QStringLiteral("SAFEWAY 1203"), .amount = MoneyAmount::dollars(-12)}});
    auto view = shownView(2);
    StatementReviewCard* untouched = cardOf(*view, ids[0]);
    StatementReviewCard* edited = cardOf(*view, ids[1]);
    ASSERT_TRUE(untouched && edited);
    QTest::keyClick(child<QLineEdit>(*edited, "payeeField"), Qt::Key_End);
    QTest::keyClicks(child<QLineEdit>(*edited, "payeeField"), QStringLiteral(" typed"));
    const QString typed = child<QLineEdit>(*edited, "payeeField")->text();

    for (const QString& id : ids)
        vault().imports().updateQueueItem(id, QStringLiteral("Rule Payee"), std::nullopt, groceries, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return untouched->review().item.cleanedPayee == QStringLiteral("Rule Payee"); }));
    ASSERT_TRUE(waitFor([&] { return edited->review().item.cleanedPayee == QStringLiteral("Rule Payee"); }));

    EXPECT_EQ(untouched->edits(), (ReviewCardEdits{QStringLiteral("Rule Payee"), groceries}));
    EXPECT_EQ(child<QComboBox>(*untouched, "categoryPicker")->currentData().toString(), groceries);
    // The category was not touched on the edited card either, so it follows; the payee stays typed.
    EXPECT_EQ(edited->edits(), (ReviewCardEdits{typed, groceries}));
}

// The window replaces its screen after another vault opens; until then nothing of this screen
// may reach the vault that went.
TEST_F(StatementReviewViewTest, AReplacedVaultClosesTheSheetsAndTakesNoMoreDecisions) {
    (void)stage(vault(), m_checking, {{.payee = QStringLiteral("Cafe"), .amount = MoneyAmount::dollars(-4)}});
    auto view = shownView(1);
    view->setPDFWorkbenchFactory([](AppState&, ledra::LedraVault&, const std::optional<QString>&, QWidget* parent) {
        return new QDialog(parent);
    });
    view->openPayeeRules();
    QPointer<PayeeRulesSheet> rules = view->findChild<PayeeRulesSheet*>();
    ASSERT_TRUE(rules);
    QPointer<StatementReviewCard> card = view->cards().at(0);
    view->viewModel().requestPDFWorkbench();
    ASSERT_TRUE(view->showingPDFWorkbench());

    m_fixture.attachInMemoryVault();
    EXPECT_TRUE(waitFor([&] { return rules.isNull() && !view->showingPDFWorkbench(); }));
    ASSERT_TRUE(card);
    card->addNew();
    card->exclude();
    view->viewModel().acceptAll();
    EXPECT_FALSE(card->isDecided());
    EXPECT_FALSE(view->viewModel().isAcceptingAll());
    EXPECT_EQ(m_executor.pendingCount(), 0U);
}

// Only a page of cards is built at first; scrolling down builds the next.
TEST_F(StatementReviewViewTest, ALongQueueBuildsItsCardsAPageAtATime) {
    std::vector<StatementLine> lines;
    const int total = StatementReviewView::kCardPageSize + 5;
    for (int i = 0; i < total; ++i)
        lines.push_back({.payee = QStringLiteral("Line %1").arg(i),
                         .amount = MoneyAmount::dollars(-(i + 1)),
                         .date = ledra::LocalDate(2024, 2, 1).addingDays(i)});
    (void)stage(vault(), m_checking, lines);
    auto view = std::make_unique<StatementReviewView>(state(), vault(), nullptr, m_executor.executor());
    view->resize(1000, 640);
    view->show();
    ASSERT_TRUE(waitFor([&] { return view->viewModel().pendingCount() == total; }));
    ASSERT_TRUE(waitFor([&] { return view->cards().size() == static_cast<size_t>(StatementReviewView::kCardPageSize); }));
    // Only the cards' items are read.
    ASSERT_EQ(view->viewModel().reviewItems().size(), static_cast<size_t>(StatementReviewView::kCardPageSize));
    // A page is built a few cards per turn of the event loop; each lands in its item's place.
    const std::vector<StatementReviewCard*> built = view->cards();
    for (size_t i = 0; i < built.size(); ++i)
        EXPECT_EQ(built[i]->review().id(), view->viewModel().reviewItems()[i].id()) << "card " << i;
    auto* area = child<QScrollArea>(*view, "cardScrollArea");
    ASSERT_TRUE(waitFor([&] { return area->verticalScrollBar()->maximum() > 0; }));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_TRUE(waitFor([&] { return view->cards().size() == static_cast<size_t>(total); }));
}

// The picture the test leaves behind, for a person to look at: build/tests/artifacts/review-queue.png.
TEST_F(StatementReviewViewTest, ScreenshotOfTheQueue) {
    (void)typedLine(QStringLiteral("Corner Shop"), MoneyAmount::dollars(-8));
    (void)stage(
        vault(), m_checking,
        {{.payee = QStringLiteral("CORNER SHOP"), .amount = MoneyAmount::dollars(-8), .number = QStringLiteral("1042")},
         {.payee = QStringLiteral("PAYROLL ACME CORP"),
          .amount = MoneyAmount::cents(250075),
          .date = ledra::LocalDate(2024, 3, 1),
          .memo = QStringLiteral("March salary")},
         {.payee = QStringLiteral("COSTCO WHSE #123"),
          .amount = MoneyAmount::dollars(-60),
          .date = ledra::LocalDate(2024, 3, 2),
          .splits = {{QStringLiteral("Food : Groceries"), std::nullopt, MoneyAmount::dollars(-40)},
                     {QStringLiteral("Household"), std::nullopt, MoneyAmount::dollars(-20)}}}});
    (void)stage(vault(), m_savings,
                {{.payee = QStringLiteral("INTEREST PAYMENT"),
                  .amount = MoneyAmount::cents(212),
                  .date = ledra::LocalDate(2024, 3, 31)}});
    auto view = shownView(4);
    ASSERT_TRUE(waitFor([&] { return child<QComboBox>(*view, "accountPicker")->count() == 3; }));
    QCoreApplication::processEvents();

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(view->grab().save(folder + QStringLiteral("/review-queue.png")));

    // At 1600 pixels every card's category picker, 210 pixels wide, shows its whole name where that
    // holds it and its start and an ellipsis where it does not ("Investment Income : Interest Income"
    // in a wide font), never a name cut mid-letter.
    view->resize(1600 - 240, 1000);
    QCoreApplication::processEvents();
    for (QComboBox* picker : view->findChildren<QComboBox*>(QStringLiteral("categoryPicker"))) {
        const QString name = picker->currentText();
        SCOPED_TRACE(name.toStdString());
        const QString shown = picker->property("shownName").toString();
        if (picker->lineEdit()->width() >= picker->lineEdit()->fontMetrics().horizontalAdvance(name))
            EXPECT_EQ(shown, name);
        else
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1))) << shown.toStdString();
        QHelpEvent ask(QEvent::ToolTip, QPoint(4, 4), picker->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(picker, &ask);
        EXPECT_EQ(picker->toolTip(), plainToolTip(picker->currentText()));
    }
    EXPECT_TRUE(view->grab().save(folder + QStringLiteral("/review-queue-1600.png")));
}

} // namespace

// A payee too long for its field beside the category picker gives way with an ellipsis, its whole
// text the field's tool tip. Tab takes the keyboard into it with the whole text selected; a key
// that moves the caret shows it whole to edit; leaving it shortens what it holds again.
TEST_F(StatementReviewViewTest, ALongPayeeGivesWayBesideTheCategoryPicker) {
    const QString payee = QStringLiteral("Fatura Ödemesi Örnek Doğalgaz Dağıtım A.Ş. Abone No 4455667788");
    const std::vector<QString> ids = stage(vault(), m_checking, {{.payee = payee, .amount = MoneyAmount::cents(-41275)}});
    auto view = shownView(1);
    StatementReviewCard* card = cardOf(*view, ids[0]);
    ASSERT_NE(card, nullptr);
    auto* field = child<QLineEdit>(*card, "payeeField");
    const auto* shortened = field->findChild<QWidget*>(QStringLiteral("shortenedName"));
    ASSERT_NE(shortened, nullptr);
    const auto expectShortened = [&](const QString& whole) {
        const QString shown = field->property("shownName").toString();
        EXPECT_TRUE(shortened->isVisible());
        EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_EQ(field->toolTip(), plainToolTip(whole));
    };
    ASSERT_EQ(field->text(), payee);
    expectShortened(payee);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(view->grab().save(folder + QStringLiteral("/review-queue-long-payee.png")));

    QApplication::setActiveWindow(view.get());
    field->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    expectShortened(payee);
    EXPECT_EQ(field->selectedText(), payee);
    QTest::keyClick(field, Qt::Key_End);
    EXPECT_FALSE(shortened->isVisible());
    EXPECT_EQ(field->property("shownName").toString(), payee);
    QTest::keyClicks(field, QStringLiteral(" Mart"));
    QTest::keyClick(field, Qt::Key_Tab);
    QCoreApplication::processEvents();
    expectShortened(payee + QStringLiteral(" Mart"));
}

// The category picker keeps its 210 pixels beside the payee field whatever the longest category:
// a long name gives way with an ellipsis, its whole text the picker's tool tip, and the payee keeps
// the field's own least width, at the window's least size and at 1600 pixels.
TEST_F(StatementReviewViewTest, ALongCategoryGivesWayInAPickerOfItsOwnWidth) {
    const QString name =
        QStringLiteral("Household Maintenance, Garden Supplies and the Seasonal Decorations Fund, 2024");
    const ledra::Category category =
        vault().categories().createCategory(name, std::nullopt, ledra::CategoryKind::expense, false, std::nullopt);
    const QString payee = QStringLiteral("Fatura Ödemesi Örnek Doğalgaz Dağıtım A.Ş. Abone No 4455667788");
    const std::vector<QString> ids =
        stage(vault(), m_checking, {{.payee = payee, .amount = MoneyAmount::cents(-41275)}});
    vault().imports().updateQueueItem(ids[0], payee, std::nullopt, category.id, std::nullopt);
    ASSERT_TRUE(waitFor([&] {
        for (const auto& item : state().categories())
            if (item.fullName() == name)
                return true;
        return false;
    }));
    auto view = shownView(1);
    StatementReviewCard* card = cardOf(*view, ids[0]);
    ASSERT_NE(card, nullptr);
    auto* picker = child<QComboBox>(*card, "categoryPicker");
    auto* field = child<QLineEdit>(*card, "payeeField");
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The queue's room at the window's least size and at 1600 x 1000, beside the sidebar.
    for (const QSize size : {QSize(1020 - 240, 680), QSize(1600 - 240, 1000)}) {
        SCOPED_TRACE(size.width());
        view->resize(size);
        QCoreApplication::processEvents();
        ASSERT_EQ(picker->currentText(), name);
        EXPECT_EQ(picker->width(), 210);
        EXPECT_GE(field->width(), 200);
        const QString shown = picker->property("shownName").toString();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_EQ(picker->toolTip(), plainToolTip(name));
        // The two fields side by side or one over the other, never over each other.
        const QRect payeeAt(field->mapTo(card, QPoint()), field->size());
        const QRect pickerAt(picker->mapTo(card, QPoint()), picker->size());
        EXPECT_FALSE(payeeAt.intersects(pickerAt));
        EXPECT_TRUE(
            view->grab().save(folder + QStringLiteral("/review-queue-long-category-%1.png").arg(size.width() + 240)));
    }
}
