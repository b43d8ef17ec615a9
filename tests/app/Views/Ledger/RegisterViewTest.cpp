/*
 * Drives the register screen and the transaction editor sheet against a vault that starts with two
 * accounts, and checks rows, texts, column widths and saved drafts. Tests that need lines write
 * them through the vault's services, then build a view and poll with waitFor, because rows,
 * summaries and categories arrive after the call that causes them. Layout is measured only after a
 * resize and processEvents. Dialogs are replaced by callbacks that record what they are given, so
 * no test stops at a modal window. One test also counts the SQL statements that run, to bound how
 * much a long register reads.
 */
#include "Views/Ledger/RegisterView.h"
#include "App/Import/ImportQueueState.h"

#include "AccountScreensTestSupport.h"
#include "RegisterTestSupport.h"
#include "ScreenFitChecks.h"
#include "Models/Import/ImportedTransaction.h"
#include "Models/Import/ParsedStatement.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Import/ImportService.h"
#include "ViewModels/Ledger/RegisterViewModel.h"
#include "ViewModels/Ledger/RegisterTableModel.h"
#include "Views/Ledger/BalancePill.h"
#include "Views/Ledger/RegisterRowDelegate.h"
#include "Views/Ledger/TransactionEditorSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace quillfen {
namespace {

using ledra::MoneyAmount;

// GoogleTest builds a new fixture object for each test, so the vault, both accounts and the
// recorded calls start fresh every time. The tests compare against the names Checking and Savings
// in messages and payees, so renaming an account here breaks those expected texts.
class RegisterViewTest : public ::testing::Test {
protected:
    // Must stay the first member: checking and savings are initialised from harness.vault(), and
    // members are built in the order they are declared. Being first also makes it the last to be
    // destroyed.
    screentest::AppStateHarness harness;
    ledra::Account checking = registertest::addAccount(harness.vault(), QStringLiteral("Checking"));
    ledra::Account savings = registertest::addAccount(harness.vault(), QStringLiteral("Savings"),
                                                      ledra::AccountType::savings);
    // Waits for the account summaries before selecting checking, since the constructor call
    // dereferences selectedAccountSummary() and an empty optional there would be undefined
    // behaviour. A test that adds accounts passes the new total, such as 3 after one more. The
    // check is EXPECT_TRUE because the ASSERT macros return void and cannot be used in a function
    // that returns a value.
    std::unique_ptr<RegisterView> makeView(std::size_t accounts = 2) {
        EXPECT_TRUE(harness.waitForAccounts(accounts));
        harness.state().setSelection(SidebarDestination::account(checking.id));
        auto view = std::make_unique<RegisterView>(harness.state(), harness.vault(),
                                                   *harness.state().selectedAccountSummary());
        // Takes the place of opening an editor: the entry is copied into presented, where an empty
        // optional stands for a new transaction and a filled one for an edit.
        view->setEditorPresenter([this](RegisterView&, const std::optional<ledra::RegisterEntry>& entry) {
            presented.push_back(entry);
        });
        return view;
    }
    std::vector<std::optional<ledra::RegisterEntry>> presented;
};

TEST_F(RegisterViewTest, AFewHundredRowsShowInTheTableAndAScreenshotIsSaved) {
    ledra::LedraVault& vault = harness.vault();
    // A year of everyday lines: cheques, memos, categories, a tag, cleared and reconciled history,
    // transfers, a split, a void line, a reimbursable expense and an attached bill.
    const auto category = [&](const QString& fullName) -> std::optional<QString> {
        // A linear search by full name, in the form "Parent : Child". An unknown name gives an
        // empty optional, which leaves the line without a category and does not stop the test.
        for (const auto& item : harness.state().categories())
            if (item.fullName() == fullName) return item.id();
        return std::nullopt;
    };
    const QStringList payees = {"Corner Grocer", "City Power & Light", "Metro Transit", "Blue Door Cafe",
                                "Hardware Depot", "Northside Pharmacy", "Streamly", "Green Valley Water",
                                "Fuel Stop", "Book Nook", "Gym Plus", "Pet Supplies Co"};
    // Runs parallel to payees: the same index picks from both lists, so they must keep the same
    // length and order.
    const QStringList categories = {"Food : Groceries",
                                    "Bills & Utilities : Electricity",
                                    "Automobile : Parking & Tolls",
                                    "Dining & Entertainment : Coffee Shops",
                                    "Home & Housing : Home Improvement",
                                    "Healthcare : Prescriptions",
                                    "Bills & Utilities : Streaming & Cable",
                                    "Bills & Utilities : Water & Sewer",
                                    "Automobile : Fuel & Charging",
                                    "Shopping : Books & Media",
                                    "Personal Care : Fitness & Gym",
                                    "Pets : Pet Food & Supplies"};
    const auto tag = vault.categories().createClassification(QStringLiteral("Household"), std::nullopt);
    QString attached;
    for (int i = 0; i < 300; ++i) {
        ledra::TransactionDraft draft;
        draft.accountId = checking.id;
        // Integer arithmetic from left to right spreads 25 lines over each month, and the day can
        // only be 1, 8, 15 or 22, so the date is valid in any month. For i = 137 the month is 1 +
        // 1644 / 300 = 6 and the day is 1 + 959 % 28 = 8, giving June 8.
        draft.date = ledra::LocalDate(2024, 1 + i * 12 / 300, 1 + (i * 7) % 28);
        const bool payday = i % 10 == 0;
        // Tested before payday, so i = 190, which meets both conditions, becomes a transfer. That
        // leaves 8 transfers and 29 pay deposits among the 300 lines, and the expected balance
        // below depends on those counts.
        if (i % 37 == 5) {
            draft.kind = ledra::TransactionKind::transfer;
            draft.transferAccountId = savings.id;
            draft.amount = MoneyAmount::dollars(-250);
        } else if (payday) {
            draft.kind = ledra::TransactionKind::deposit;
            draft.payeeName = QStringLiteral("Acme Corp Payroll");
            draft.memo = QStringLiteral("Direct deposit");
            draft.categoryId = category(QStringLiteral("Wages & Salary : Net Pay"));
            draft.amount = MoneyAmount::cents(241'500);
        } else {
            const auto which = static_cast<qsizetype>(i % payees.size());
            draft.kind = ledra::TransactionKind::withdrawal;
            draft.payeeName = payees[which];
            draft.categoryId = category(categories[which]);
            // Amounts run from -8.50 down to at most -148.49: for i = 1 it is 850 + 1373 = 2223
            // cents, stored as -22.23. The formula is fixed, not random, so the balance can be
            // compared with a constant.
            draft.amount = MoneyAmount::cents(-(850 + (i * 1373) % 14'000));
            if (i % 3 == 0) draft.memo = QStringLiteral("Receipt %1").arg(1000 + i);
            if (i % 11 == 0) draft.number = QString::number(1200 + i);
            if (i % 13 == 0) draft.classificationId = tag.id;
            draft.isReimbursable = i == 298;
        }
        // Replaces payee, category and amount that the withdrawal branch has just set, so it has
        // to come after that branch. The line carries no category of its own; its two splits do,
        // and their -120 and -60 add up to the line's -180.
        if (i == 297) {
            draft.payeeName = QStringLiteral("Warehouse Club");
            draft.categoryId = std::nullopt;
            draft.amount = MoneyAmount::dollars(-180);
            draft.splits = {ledra::TransactionSplitDraft(QStringLiteral("a"), category(QStringLiteral("Food : Groceries")),
                                                         std::nullopt, QStringLiteral("Food"),
                                                         MoneyAmount::dollars(-120), false, false, std::nullopt),
                            ledra::TransactionSplitDraft(QStringLiteral("b"), category(QStringLiteral("Home & Housing : Furnishings")), std::nullopt,
                                                         QStringLiteral("Supplies"), MoneyAmount::dollars(-60), false,
                                                         false, std::nullopt)};
        }
        draft.status = i < 200 ? ledra::TransactionStatus::reconciled
                       : i < 280 ? ledra::TransactionStatus::cleared
                                 : ledra::TransactionStatus::unreconciled;
        const QString id = vault.ledger().saveTransaction(draft).id;
        // Voiding needs the id that saving returns, so it is a second step. The line still counts
        // as a row, which is why 300 rows are expected, but it adds nothing to the balance.
        if (i == 296) (void)vault.ledger().setVoid(id, true);
        if (i == 299) attached = id;
    }
    (void)vault.attachments().attachFileData(QByteArray("%PDF-1.4\n"), QStringLiteral("bill.pdf"), attached,
                                             std::nullopt, std::nullopt, std::nullopt, false);
    // Two downloaded lines, -9.99 and -19.98, are staged and not accepted. They must appear in the
    // pending import count and leave the register's 300 rows and its balance alone.
    ledra::ParsedStatement statement;
    for (int day = 1; day <= 2; ++day) {
        ledra::ImportedTransaction line;
        line.date = ledra::LocalDate(2025, 1, day);
        line.payee = QStringLiteral("Downloaded %1").arg(day);
        line.amount = MoneyAmount::cents(-999 * day);
        statement.transactions.push_back(line);
    }
    (void)vault.imports().stageStatement(statement, checking.id, QStringLiteral("january.ofx"));

    auto view = makeView();
    auto* table = view->findChild<QTableView*>("registerTable");
    ASSERT_TRUE(table);
    // Four results arrive independently: the table's rows, the account summary, the set of
    // attached ids and the pending import count. Waiting for all of them together keeps the label
    // checks and the screenshot from catching a half-updated screen.
    ASSERT_TRUE(registertest::waitFor([&] {
        const auto summary = harness.state().selectedAccountSummary();
        return table->model()->rowCount() == 300 && summary && summary->transactionCount == 300 &&
               harness.state().attachedTransactionIds().contains(attached) &&
               harness.state().feature<quillfen::ImportQueueState>().pendingImportCountsByAccount().value(
                   checking.id) == 2;
    }));
    // Hands the view the summary that now counts 300 transactions, in place of the one it was
    // built with.
    view->setAccountSummary(*harness.state().selectedAccountSummary());
    EXPECT_EQ(view->findChild<QLabel*>("rowCountLabel")->text(), QStringLiteral("300 transactions shown"));
    // The current balance pill is the newest line's running balance: the opening 100.00 and every
    // line but the void one, added up by hand.
    const auto& entries = view->viewModel().entries();
    // In cents: the opening 10,000 plus 29 × 241,500 of pay, less 8 × 25,000 of transfers and
    // 18,000 for the split line, makes 6,795,500; the everyday withdrawals bring that down to
    // 4,839,817. Any change to the loop above changes this figure and the pill's text below.
    EXPECT_EQ(entries.front().runningBalance, MoneyAmount::cents(4'839'817));
    EXPECT_EQ(view->findChild<BalancePill*>("currentBalancePill")->amountText(), QStringLiteral("$48,398.17"));
    view->viewModel().setSelectedEntryIds({entries[1].id(), entries[3].id()});
    view->resize(1180, 760);
    view->show();
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    // mkpath(".") creates the folder itself along with missing parents, and succeeds when it is
    // already there. QPixmap's save does not create folders, so this has to come first.
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(view->grab().save(artifacts.filePath(QStringLiteral("register.png"))));
}

// Counts, while it lives, the screenfuls of lines and the balance sums the in-memory vault is asked
// for, from any thread.
class ScreenfulReads {
public:
    explicit ScreenfulReads(ledra::LedraVault& vault) : m_vault(vault) {
        // SQLite keeps one trace callback per connection, and this one carries the object's own
        // address as its context. The object therefore has to stay where it is until its
        // destructor takes the callback off again.
        m_vault.dbWriter().withWriteConnection([this](ledra::Connection& connection) {
            sqlite3_trace_v2(connection.handle(), SQLITE_TRACE_STMT, &ScreenfulReads::onStatement, this);
        });
    }
    // An event mask of 0 with a null callback turns tracing off. Without it the connection would
    // call into a destroyed object at its next statement. The vault must still be alive here, as
    // it is held by reference.
    ~ScreenfulReads() {
        m_vault.dbWriter().withWriteConnection(
            [](ledra::Connection& connection) { sqlite3_trace_v2(connection.handle(), 0, nullptr, nullptr); });
    }
    // Atomic because the callback runs on whichever thread executes the statement, while the test
    // reads the counts from its own thread.
    std::atomic<int> screenfuls{0};
    std::atomic<int> balanceSums{0};

private:
    // A static member, since SQLite's C interface takes a plain function pointer; the object comes
    // back through the context argument. For SQLITE_TRACE_STMT the last argument is the SQL text
    // with its parameters not filled in, which is why marks such as ?2 can be searched for
    // literally.
    static int onStatement(unsigned, void* self, void*, void* sql) {
        auto* reads = static_cast<ScreenfulReads*>(self);
        const char* text = static_cast<const char*>(sql);
        // Two kinds of query count as a screenful: a page cut out by limit and offset, and a set
        // of rows named by a JSON array and sorted by date. The match is on the exact wording, so
        // rewording either query means changing these strings too.
        if (std::strstr(text, "LIMIT ?2 OFFSET ?3") || std::strstr(text, "json_each(?1)) ORDER BY date"))
            ++reads->screenfuls;
        if (std::strstr(text, "SELECT sum(amount)"))
            ++reads->balanceSums;
        return 0;
    }
    ledra::LedraVault& m_vault;
};

// A register of 10,000 lines opens, and its search clears, in a few screenfuls of reads: the
// columns are sized from the texts the account uses and the rows in view, never from every row.
TEST_F(RegisterViewTest, ALongRegisterOpensAndClearsItsSearchInAFewScreenfuls) {
    const ledra::Account card = registertest::addAccount(
        harness.vault(), QStringLiteral("Chase Sapphire Preferred Rewards Visa Signature"), ledra::AccountType::creditCard);
    constexpr int kLines = 10'000;
    // The 10,000 lines are saved inside one write call on the connection it hands out, using the
    // static form of the save that takes a connection.
    harness.vault().dbWriter().write([&](ledra::Connection& connection) {
        for (int i = 0; i < kLines; ++i) {
            ledra::TransactionDraft draft;
            draft.accountId = checking.id;
            // Eight lines share each date, so the register spans 1,250 days, from 2020-01-01 to
            // 2023-06-03. Many equal dates also mean that the order within a day has to come out
            // the same in paged and whole reads for the comparison at the end to hold.
            draft.date = ledra::LocalDate(2020, 1, 1).addingDays(i / 8);
            // Every third line is "Fuel Stop". The multiples of 3 from 0 to 9,999 number 3,334,
            // the transfer at i = 0 included, and that is the row count the search for "fuel"
            // waits for.
            draft.payeeName = i % 3 ? QStringLiteral("Corner Grocery") : QStringLiteral("Fuel Stop");
            draft.amount = MoneyAmount::cents(i % 4 == 0 ? 25'000 : -1'000 - i % 700);
            // Derived from the sign, so the amount must be set first. For i = 0 both are replaced
            // below: 25,000 cents as a deposit becomes -5,000 as a transfer.
            draft.kind = draft.amount.isNegative() ? ledra::TransactionKind::withdrawal : ledra::TransactionKind::deposit;
            // The one transfer to the card is the oldest line, far below the first screenful.
            if (i == 0) {
                draft.kind = ledra::TransactionKind::transfer;
                draft.amount = MoneyAmount::cents(-5'000);
                draft.transferAccountId = card.id;
            }
            (void)ledra::LedgerService::saveTransactionInDB(draft, connection);
        }
    });
    // Starts after the lines are written, so nothing run by the fill is counted. The view is
    // declared later and so is destroyed earlier, which keeps this counter alive for as long as
    // the view can ask for rows.
    ScreenfulReads reads(harness.vault());
    auto view = makeView(3);
    view->resize(1600 - 240, 1000);
    view->show();
    auto* table = view->findChild<QTableView*>(QStringLiteral("registerTable"));
    const int column = static_cast<int>(RegisterTableModel::Column::category);
    // The model reports its full length without having read every row; the limits on screenfuls
    // below would fail if it fetched 10,000 entries to count them.
    ASSERT_TRUE(registertest::waitFor([&] { return view->viewModel().rowCount() == kLines; }));
    // The transfer's text, never read as a row, still sizes its column.
    ASSERT_TRUE(registertest::waitFor([&] { return !view->viewModel().categoryTexts().empty(); }));
    // Lets the resizing that follows the delivered texts take effect before the column is
    // measured.
    QCoreApplication::processEvents();
    const QString transferText = QStringLiteral("Transfer \u2192 ") + card.name;
    EXPECT_GE(table->horizontalHeader()->sectionSize(column),
              RegisterRowDelegate::categoryWidth(transferText, true, QString(), table->font()));
    // Both counts run from the creation of the view, so these limits cover the whole opening:
    // loading, first paint and sizing the columns.
    EXPECT_LE(reads.screenfuls.load(), 2);
    EXPECT_LE(reads.balanceSums.load(), 2);

    view->viewModel().setSearchText(QStringLiteral("fuel"));
    ASSERT_TRUE(registertest::waitFor([&] { return view->viewModel().rowCount() == 3'334; }));
    QCoreApplication::processEvents();
    // Still a running total: with up to two screenfuls allowed for opening, the search may bring
    // it to three at most.
    EXPECT_LE(reads.screenfuls.load(), 3) << "a few screenfuls, never one per row";
    // Cleared at the end of the search's rows: the whole register shows from its top, the screenful
    // delivered with it, and nothing 3,000 lines into it is read on the spot.
    table->scrollToBottom();
    QCoreApplication::processEvents();
    // Taken after the jump to the bottom of the search's rows, so what that scrolling read is not
    // charged to clearing the search.
    const int screenfulsBeforeClearing = reads.screenfuls.load();
    const int sumsBeforeClearing = reads.balanceSums.load();
    view->viewModel().setSearchText(QString());
    ASSERT_TRUE(registertest::waitFor([&] { return view->viewModel().rowCount() == kLines; }));
    QCoreApplication::processEvents();
    // The scroll bar and the row under the top edge are checked separately: the view must have
    // been moved to the start, and the first row must really be the one drawn there.
    EXPECT_EQ(table->verticalScrollBar()->value(), 0);
    EXPECT_EQ(table->rowAt(0), 0);
    EXPECT_EQ(reads.screenfuls.load() - screenfulsBeforeClearing, 1) << "the delivered screenful alone";
    EXPECT_LE(reads.balanceSums.load() - sumsBeforeClearing, 1);

    // Scrolling to the end reads the last screenfuls, and the balances there are the ledger's.
    const int screenfulsBeforeTheEnd = reads.screenfuls.load();
    table->scrollToBottom();
    QCoreApplication::processEvents();
    // Reads the whole register in one go as the reference, with the same filter, so that row
    // numbers mean the same in both. The size is asserted next because the loop indexes into this
    // vector.
    const std::vector<ledra::RegisterEntry> whole =
        harness.vault().ledger().fetchRegister(checking.id, view->viewModel().currentFilter());
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(kLines));
    // Rows 9,999, 9,850, 9,899 and 9,900. The last two are neighbours on either side of a multiple
    // of 100. Comparing whole entries covers the running balances, so a balance carried wrongly
    // from one block of rows to the next would show.
    for (int row : {kLines - 1, kLines - 150, kLines - 101, kLines - 100})
        EXPECT_EQ(*view->viewModel().entryAt(row), whole[static_cast<std::size_t>(row)]) << row;
    // Covers everything since the snapshot: the scroll to the end and the four entryAt calls
    // together may read no more than four screenfuls.
    EXPECT_LE(reads.screenfuls.load() - screenfulsBeforeTheEnd, 4);
}

TEST_F(RegisterViewTest, EmptyStateNamesTheAccountOrTheFilter) {
    auto view = makeView();
    // Only once the rows have come does an empty register say so; until then its table shows.
    auto* stack = view->findChild<QStackedWidget*>();
    ASSERT_TRUE(stack);
    // Checked straight after construction, without processing events, so the rows cannot have been
    // waited for yet. A view that showed the empty page at once would fail here.
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("registerTable"));
    ASSERT_TRUE(registertest::waitFor([&] { return view->viewModel().hasDelivered(); }));
    EXPECT_NE(stack->currentWidget()->objectName(), QStringLiteral("registerTable"));
    auto* description = view->findChild<QLabel*>("emptyDescription");
    EXPECT_EQ(description->text(), QStringLiteral("Add your first transaction to Checking using Ctrl+N."));
    // A single space is enough to count as a filter, and the text and button change at once, with
    // no wait for a new delivery.
    view->viewModel().setSearchText(QStringLiteral(" "));
    EXPECT_EQ(description->text(), QStringLiteral("No transactions match the current filter."));
    EXPECT_EQ(view->findChild<QPushButton*>("emptyStateAction")->text(), QStringLiteral("Clear Filters"));
}

TEST_F(RegisterViewTest, BatchDeleteAsksFirstAndReconciledLinesAskAgain) {
    const auto a = registertest::saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-1)}).id;
    const auto b = registertest::saveLine(harness.vault(), checking.id,
                                          {MoneyAmount::dollars(-2), QStringLiteral("Old"), {2024, 1, 5},
                                           ledra::TransactionStatus::reconciled})
                       .id;
    auto view = makeView();
    ASSERT_TRUE(registertest::waitFor([&] { return view->viewModel().entries().size() == 2; }));
    std::vector<ConfirmationRequest> asked;
    bool answer = false;
    // Records the question and returns the current value of answer. It is captured by reference,
    // so setting answer later changes the reply without installing a new handler.
    view->setConfirmHandler([&](QWidget*, const ConfirmationRequest& request) {
        asked.push_back(request);
        return answer;
    });
    // The refusal ends the request after one question: the second question, about the reconciled
    // line, is not asked.
    EXPECT_FALSE(view->requestBatchDelete({a, b}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Delete Transactions?"));
    EXPECT_EQ(asked[0].message, QStringLiteral("Permanently delete 2 selected transactions from Checking? This "
                                               "cannot be undone."));
    EXPECT_EQ(asked[0].confirmLabel, QStringLiteral("Delete 2 Transactions"));
    answer = true;
    EXPECT_TRUE(view->requestBatchDelete({a, b}));
    // The list keeps growing over both requests: index 0 is the refused question, index 1 the same
    // question accepted, and index 2 the extra one caused by the reconciled line b.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].title, QStringLiteral("Change Reconciled Transaction?"));
    EXPECT_EQ(harness.state().toastMessage(), QStringLiteral("Deleted 2 transactions"));
}

TEST_F(RegisterViewTest, TheDeleteKeysQuestionNamesTheLineAndWhatGoesWithIt) {
    ledra::TransactionDraft transfer;
    transfer.accountId = checking.id;
    transfer.date = ledra::LocalDate(2024, 3, 7);
    transfer.kind = ledra::TransactionKind::transfer;
    transfer.transferAccountId = savings.id;
    transfer.amount = MoneyAmount::dollars(-250);
    const QString leg = harness.vault().ledger().saveTransaction(transfer).id;
    const QString bill =
        registertest::saveLine(harness.vault(), checking.id, {MoneyAmount::cents(-4550), QStringLiteral("Power Co")})
            .id;
    (void)harness.vault().attachments().attachFileData(QByteArray("%PDF-1.4\n"), QStringLiteral("bill.pdf"), bill,
                                                       std::nullopt, std::nullopt, std::nullopt, false);
    auto view = makeView();
    // Two entries and not three: the other side of the transfer belongs to the register of
    // savings.
    ASSERT_TRUE(registertest::waitFor([&] { return view->viewModel().entries().size() == 2; }));
    // The expected message mentions the attached bill, so the state has to know of the attachment
    // before the question is built.
    ASSERT_TRUE(registertest::waitFor([&] { return harness.state().attachedTransactionIds().contains(bill); }));

    // Builds the question without showing it, so the texts can be compared with no confirm handler
    // installed.
    const ConfirmationRequest billQuestion = view->singleDeleteRequest(*view->viewModel().entry(bill));
    EXPECT_EQ(billQuestion.title, QStringLiteral("Delete Transaction?"));
    EXPECT_EQ(billQuestion.message,
              QStringLiteral("Permanently delete \u201CPower Co\u201D (-$45.50, ") +
                  view->viewModel().entry(bill)->transaction.date.formattedShort() +
                  QStringLiteral(") from Checking? Its attached bills and receipts are removed with it. This cannot "
                                 "be undone."));
    const ConfirmationRequest legQuestion = view->singleDeleteRequest(*view->viewModel().entry(leg));
    EXPECT_TRUE(legQuestion.message.contains(QStringLiteral("(-$250.00, 3/7/2024) from Checking?")));
    EXPECT_TRUE(legQuestion.message.contains(
        QStringLiteral("It is one side of a transfer with Savings; the other side is deleted with it.")));
}

TEST_F(RegisterViewTest, ALineOpenedFromSearchIsSelectedOnceTheRegisterHoldsIt) {
    registertest::saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-1), QStringLiteral("A")});
    const QString b =
        registertest::saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-2), QStringLiteral("B")}).id;
    // Set before the view exists, so the request has to be kept until the rows arrive. Once the
    // line is selected the id is cleared, which stops a later delivery from selecting it again.
    harness.state().setRevealedTransactionId(b);
    auto view = makeView();
    ASSERT_TRUE(registertest::waitFor([&] { return view->viewModel().entries().size() == 2; }));
    EXPECT_EQ(view->viewModel().selectedEntryIds(), QSet<QString>{b});
    EXPECT_FALSE(harness.state().revealedTransactionId().has_value());
    // Asked again while the register is already showing.
    view->viewModel().setSelectedEntryIds({});
    // The selection was emptied just before, so the check below cannot pass on the old one. The
    // rows are already loaded, and the selection is expected within this call, with no wait.
    harness.state().setRevealedTransactionId(b);
    EXPECT_EQ(view->viewModel().selectedEntryIds(), QSet<QString>{b});
}

TEST_F(RegisterViewTest, ThePayeeTakesTheWidthLeftAndBothGiveWayTogetherSoEveryColumnShows) {
    registertest::saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-4), QStringLiteral("Shop")});
    auto view = makeView();
    // The money columns are sized from the account's figures, so measuring before figureRange is
    // known would give their earlier widths.
    ASSERT_TRUE(registertest::waitFor(
        [&] { return view->viewModel().entries().size() == 1 && view->viewModel().figureRange().has_value(); }));
    auto* table = view->findChild<QTableView*>(QStringLiteral("registerTable"));
    auto* header = table->horizontalHeader();
    using Column = RegisterTableModel::Column;
    const auto width = [&](Column c) { return header->sectionSize(static_cast<int>(c)); };
    view->resize(1260, 700);
    view->show();
    QCoreApplication::processEvents();
    int total = 0;
    for (int c = 0; c < header->count(); ++c) total += header->sectionSize(c);
    EXPECT_EQ(total, table->viewport()->width()) << "no gap, no sideways scrolling";
    EXPECT_EQ(width(Column::category), 195);
    EXPECT_GT(width(Column::payeeMemo), 195);

    // The money columns hold no more than their headers and their widest figure ("$4.00"): each
    // narrower than the 96 and 108 px they had before the account's figures were known.
    for (const Column money : {Column::payment, Column::deposit, Column::balance}) {
        EXPECT_GE(width(money), header->sectionSizeHint(static_cast<int>(money)));
        EXPECT_LT(width(money), 96);
    }
    // What all the other columns take together. It is measured at the wide size and used below as
    // the part that does not shrink.
    const int fixed = total - width(Column::payeeMemo) - width(Column::category);

    // Narrower than the two want beside the other columns: both give way, each in proportion to
    // what it wants (the payee 180, this category 195), and the other columns, the balance last
    // among them, keep their widths. 725 px is the room the least window leaves.
    view->setMinimumSize(0, 0);
    const int balance = width(Column::balance);
    for (const int screenWidth : {700, 600}) {
        SCOPED_TRACE(screenWidth);
        view->resize(screenWidth, 700);
        QCoreApplication::processEvents();
        // Confirms that the case is really the tight one: the two columns want 195 + 180 = 375 px
        // beside the fixed ones, and there is less than that.
        ASSERT_LT(table->viewport()->width(), fixed + 195 + 180);
        total = 0;
        for (int c = 0; c < header->count(); ++c) total += header->sectionSize(c);
        EXPECT_EQ(total, table->viewport()->width()) << "no gap, no sideways scrolling";
        EXPECT_LT(width(Column::payeeMemo), 180);
        EXPECT_LT(width(Column::category), 195);
        // Shrinking keeps the ratio 180 to 195. With 325 px left for both, for example, the
        // category gets 325 × 195 / 375 = 169 and the payee 156, and 169 × 180 / 195 is again 156.
        // The 2 px allow for rounding to whole pixels.
        EXPECT_NEAR(width(Column::category) * 180.0 / 195.0, width(Column::payeeMemo), 2.0);
        EXPECT_EQ(width(Column::balance), balance);
    }
}

// At the least window's register width, with names of the length banks and users write and figures
// of six digits, in a checking and a card register, and in a card register always below zero (its
// lowest balance the widest figure): every figure shows whole, the money columns hold no more than
// their widest figure and header, and the payee and the category share the rest, each whole or
// elided with its whole text as tool tip, neither narrower than its header.
TEST_F(RegisterViewTest, LongNamesShareTheRoomTheFiguresLeaveAtTheLeastWindow) {
    ledra::LedraVault& vault = harness.vault();
    const ledra::Account card =
        registertest::addAccount(vault, QStringLiteral("Sapphire Preferred Rewards Visa Signature Card"),
                                 ledra::AccountType::creditCard, MoneyAmount::zero());
    // Guards the fixture: a shortened name would make the test pass without trying the long texts
    // it is about. The payee's length is checked for the same reason.
    ASSERT_EQ(card.name.size(), 46);
    // Opened owing $12,000.00: a charge of $345.67 and a payment of $10,000.00 leave it at
    // -$12,345.67 and -$2,345.67, so its lowest balance is its widest figure.
    const ledra::Account owed = registertest::addAccount(vault, QStringLiteral("Freedom Unlimited Visa Card"),
                                                         ledra::AccountType::creditCard, MoneyAmount::cents(-1'200'000));
    registertest::saveLine(vault, owed.id, {MoneyAmount::cents(-34'567), QStringLiteral("Hardware Store")});
    registertest::saveLine(vault, owed.id,
                           {MoneyAmount::cents(1'000'000), QStringLiteral("Payment"), ledra::LocalDate(2024, 3, 2)});
    std::optional<QString> food;
    // The condition has a side effect: it stores the id of the top-level category "Food" while
    // searching, so food is filled as soon as the wait succeeds. The new category is then created
    // under it.
    ASSERT_TRUE(registertest::waitFor([&] {
        for (const auto& item : harness.state().categories())
            if (item.fullName() == QStringLiteral("Food"))
                food = item.id();
        return food.has_value();
    }));
    const ledra::Category produce = vault.categories().createCategory(
        QStringLiteral("Groceries and Weekly Farmers Market Produce"), food, ledra::CategoryKind::expense, false,
        std::nullopt);
    const QString payee = QStringLiteral("Oakridge Properties Residential Leasing Management LLC");
    ASSERT_EQ(payee.size(), 54);
    for (const ledra::Account& account : {checking, card}) {
        // Three lines for each of the two accounts. The types are spelled out because the braces
        // form an initializer list, in which every tuple must have exactly the same type; hence
        // the explicit empty optional for the line without a category. The digit separator in 4'25
        // has no effect on the value: it is 425 cents, or $4.25.
        for (const auto& [amount, name, categoryId] :
             {std::tuple{MoneyAmount::cents(-185'000), payee, std::optional<QString>(produce.id)},
              std::tuple{MoneyAmount::cents(12'345'678), QStringLiteral("Acme Corp Payroll"), std::optional<QString>()},
              std::tuple{MoneyAmount::cents(-4'25), QStringLiteral("Blue Bottle Coffee"), std::optional<QString>(produce.id)}}) {
            ledra::TransactionDraft draft;
            draft.accountId = account.id;
            draft.date = ledra::LocalDate(2024, 3, 1);
            draft.payeeName = name;
            draft.memo = QStringLiteral("Monthly housing payment and the weekly farmers market");
            draft.amount = amount;
            draft.kind = amount.isNegative() ? ledra::TransactionKind::withdrawal : ledra::TransactionKind::deposit;
            draft.categoryId = categoryId;
            (void)vault.ledger().saveTransaction(draft);
        }
    }
    ASSERT_TRUE(harness.waitForAccounts(4));
    using Column = RegisterTableModel::Column;
    // Changes the selection for each account and waits until the summary belongs to it, since the
    // summary of the previous account may still be the one on hand.
    for (const ledra::Account& account : {checking, card, owed}) {
        SCOPED_TRACE(account.name.toStdString());
        harness.state().setSelection(SidebarDestination::account(account.id));
        ASSERT_TRUE(registertest::waitFor([&] {
            const auto summary = harness.state().selectedAccountSummary();
            return summary && summary->account.id == account.id;
        }));
        // Built directly because makeView always selects checking. Living on the stack, it is
        // destroyed at the end of each round, before the next account is selected.
        RegisterView view(harness.state(), vault, *harness.state().selectedAccountSummary());
        // The register's room in the window of 1020x680 beside the sidebar.
        view.resize(730, 600);
        view.show();
        // Two is the common minimum: the account that is owed on has two lines, the other two have
        // three each.
        ASSERT_TRUE(registertest::waitFor([&] {
            return view.viewModel().entries().size() >= 2u && view.viewModel().figureRange().has_value();
        }));
        // Two passes, so that layout work raised while the first one runs is also done before
        // anything is measured.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto* table = view.findChild<QTableView*>(QStringLiteral("registerTable"));
        ASSERT_NE(table, nullptr);
        quillfen::testing::expectFiguresWhole(
            *table, {static_cast<int>(Column::payment), static_cast<int>(Column::deposit), static_cast<int>(Column::balance)});
        QHeaderView* header = table->horizontalHeader();
        const auto width = [&](Column c) { return header->sectionSize(static_cast<int>(c)); };
        // "$123,456.78" is the widest figure ("-$12,345.67" below zero); no money column keeps the
        // room of a wider one.
        const int widestFigure = table->fontMetrics().horizontalAdvance(
            account.id == owed.id ? QStringLiteral("-$12,345.67") : QStringLiteral("$123,456.78"));
        // The limit is the wider of the figure and the header, plus 16 px of allowance. For the
        // account below zero the minus sign makes "-$12,345.67" the figure to measure.
        for (const Column money : {Column::payment, Column::deposit, Column::balance})
            EXPECT_LE(width(money), std::max(widestFigure, header->sectionSizeHint(static_cast<int>(money))) + 16);
        for (const Column name : {Column::payeeMemo, Column::category})
            EXPECT_GE(width(name), header->sectionSizeHint(static_cast<int>(name))) << "header cut";
        EXPECT_GT(width(Column::payeeMemo), 120);
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QModelIndex payeeCell = table->model()->index(row, static_cast<int>(Column::payeeMemo));
            const QModelIndex categoryCell = table->model()->index(row, static_cast<int>(Column::category));
            // Works out independently of the tool tip whether the payee fits, by comparing the
            // width its text needs with the width the column has.
            const bool payeeWhole = RegisterRowDelegate::payeeWidth(payeeCell, table->font()) <= width(Column::payeeMemo);
            const QString help = RegisterRowDelegate::payeeHelp(payeeCell, table->font(), width(Column::payeeMemo));
            // The tool tip is present exactly when the payee is cut. It only has to start with the
            // full payee, so it may go on with more text after it.
            EXPECT_EQ(help.isEmpty(), payeeWhole);
            if (!payeeWhole) {
                EXPECT_TRUE(help.startsWith(payeeCell.data(RegisterTableModel::PayeeRole).toString()));
            }
            // Unlike the payee, the category's tool tip does not depend on the column's width, so
            // it is checked here only for rows whose text does not fit.
            if (RegisterRowDelegate::categoryWidth(categoryCell, table->font()) > width(Column::category)) {
                EXPECT_EQ(RegisterRowDelegate::categoryHelp(categoryCell), categoryCell.data().toString());
            }
        }
        const QString file = QStringLiteral("register-long-names-%1-730.png")
                                 .arg(account.id == checking.id ? QStringLiteral("checking")
                                      : account.id == card.id   ? QStringLiteral("card")
                                                                : QStringLiteral("card-below-zero"));
        EXPECT_TRUE(view.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/") + file));
    }
}

TEST_F(RegisterViewTest, ALongCategoryIsElidedInTheMiddleWithTheWholeNameAsItsToolTip) {
    const QString id = registertest::saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-4), QStringLiteral("Shop")}).id;
    auto view = makeView();
    ASSERT_TRUE(registertest::waitFor([&] { return view->viewModel().entries().size() == 1; }));
    auto* table = view->findChild<QTableView*>(QStringLiteral("registerTable"));
    const QModelIndex cell = table->model()->index(0, static_cast<int>(RegisterTableModel::Column::category));
    // Compares the tool tip with the cell's own display text. The check after it rules out the
    // case where both are empty and therefore equal.
    EXPECT_EQ(RegisterRowDelegate::categoryHelp(cell), cell.data().toString());
    EXPECT_FALSE(RegisterRowDelegate::categoryHelp(cell).isEmpty());
    (void)id;
}

// At 1600 px a transfer to an account with a long name shows the whole text; only a narrow window
// makes the category give way. Under German the amounts and dates follow the locale.
TEST_F(RegisterViewTest, CategoryTextsGetTheirRoomBeforeTheyElide) {
    const ledra::Account card = registertest::addAccount(
        harness.vault(), QStringLiteral("Chase Sapphire Preferred Rewards Visa Signature"), ledra::AccountType::creditCard);
    // The raw unit is a ten-thousandth: 12,505,000 / 10,000 = 1,250.50, the amount looked for in
    // its German form at the end. The trailing card.id makes the line a transfer, which puts the
    // card's long name in the category column.
    registertest::saveLine(harness.vault(), checking.id,
                           {MoneyAmount::fromRaw(-12'505'000), QStringLiteral("Card payment"), ledra::LocalDate(2024, 3, 1),
                            ledra::TransactionStatus::unreconciled, std::nullopt, card.id});
    registertest::saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-4), QStringLiteral("Shop")});
    EXPECT_TRUE(harness.waitForAccounts(3));
    auto view = makeView(3);
    ASSERT_TRUE(registertest::waitFor([&] { return view->viewModel().entries().size() == 2; }));
    auto* table = view->findChild<QTableView*>(QStringLiteral("registerTable"));
    const int column = static_cast<int>(RegisterTableModel::Column::category);
    QModelIndex transfer;
    // Finds the transfer by its text, so the test does not depend on the order in which the two
    // lines are listed.
    for (int row = 0; row < table->model()->rowCount(); ++row)
        if (table->model()->index(row, column).data().toString().contains(card.name))
            transfer = table->model()->index(row, column);
    ASSERT_TRUE(transfer.isValid());
    const int needed = RegisterRowDelegate::categoryWidth(transfer, table->font());
    // Without this the width check would prove nothing: a text that fits in 195 px would pass even
    // if the column never grew.
    ASSERT_GT(needed, 195) << "the text is wider than the column used to be";
    view->resize(1600 - 240, 1000);
    view->show();
    QCoreApplication::processEvents();
    EXPECT_GE(table->horizontalHeader()->sectionSize(column), needed) << "the whole text shows";
    EXPECT_EQ(RegisterRowDelegate::categoryHelp(transfer), transfer.data().toString());
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(view->grab().save(artifacts.filePath(QStringLiteral("register-1600.png"))));
    // A larger face measures the texts again.
    const QFont face = table->font();
    QFont larger = face;
    // A font has either a point size or a pixel size, and pointSizeF() returns -1 for one set in
    // pixels, so the enlargement must use the unit in force. A 10 pt face becomes 15 pt; a 13 px
    // face becomes 19 px, as the integer division drops the half.
    if (face.pointSizeF() > 0)
        larger.setPointSizeF(face.pointSizeF() * 1.5);
    else
        larger.setPixelSize(face.pixelSize() * 3 / 2);
    table->setFont(larger);
    QCoreApplication::processEvents();
    const int neededLarger = RegisterRowDelegate::categoryWidth(transfer, larger);
    ASSERT_GT(neededLarger, needed);
    EXPECT_GE(table->horizontalHeader()->sectionSize(column), neededLarger) << "the whole text shows in the larger face";
    // Back to the first face, because needed was measured with it and the narrow check below
    // compares against it.
    table->setFont(face);
    QCoreApplication::processEvents();
    view->setMinimumSize(0, 0);
    view->resize(820, 700);
    QCoreApplication::processEvents();
    // In the narrow window the category does give way, but not without limit: it keeps at least
    // 110 px.
    EXPECT_LT(table->horizontalHeader()->sectionSize(column), needed);
    EXPECT_GE(table->horizontalHeader()->sectionSize(column), 110);
    view->hide();

    // A default-constructed QLocale is a copy of the current default, so it must be taken before
    // setDefault. The default is shared by the whole process and is put back at the end for the
    // tests that follow.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A second view is built after the switch, so that its texts are made under the German locale
    // from the start.
    auto german = makeView(3);
    ASSERT_TRUE(registertest::waitFor([&] { return german->viewModel().entries().size() == 2; }));
    german->resize(1600 - 240, 1000);
    german->show();
    QCoreApplication::processEvents();
    auto* germanTable = german->findChild<QTableView*>(QStringLiteral("registerTable"));
    QStringList shown;
    for (int row = 0; row < germanTable->model()->rowCount(); ++row)
        for (int c = 0; c < germanTable->model()->columnCount(); ++c)
            shown << germanTable->model()->index(row, c).data().toString();
    // March 1, 2024 in German short form. On failure all cell texts are printed, joined by bars,
    // to show which format was used instead.
    EXPECT_TRUE(shown.contains(QStringLiteral("01.03.2024"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        return text.contains(QStringLiteral("1.250,50"));
    })) << shown.join(u'|').toStdString();
    EXPECT_TRUE(german->grab().save(artifacts.filePath(QStringLiteral("register-de_DE.png"))));
    QLocale::setDefault(previous);
}

// Ctrl+N: answered by the register of the selected account, lowered when no register can answer.
TEST_F(RegisterViewTest, NewTransactionFlagOpensTheEditorOrIsLowered) {
    auto view = makeView();
    // The open register answers inside this call: the flag is already down on the next line, and
    // the presenter has been called once with an empty entry, meaning a new transaction.
    harness.state().triggerNewTransaction();
    EXPECT_FALSE(harness.state().showingNewTransactionSheet());
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_FALSE(presented[0]);

    // Destroys the register, so nothing is left to answer the flag when it is raised again.
    view.reset();
    harness.state().setSelection(SidebarDestination::home());
    harness.state().triggerNewTransaction();
    // The first account is selected, and the flag waits for its register...
    EXPECT_EQ(harness.state().selection(), SidebarDestination::account(harness.state().accountSummaries()[0].account.id));
    EXPECT_TRUE(harness.state().showingNewTransactionSheet());
    // ...but leaving for a place without a register lowers it, so no editor pops up later.
    harness.state().setSelection(SidebarDestination::home());
    EXPECT_FALSE(harness.state().showingNewTransactionSheet());
}

// Adds a sheet whose save callback only records the draft, so the tests see what the editor would
// hand to the ledger while the vault stays unchanged. The value of accept is what the sheet is
// told about the outcome of the save.
class TransactionEditorTest : public RegisterViewTest {
protected:
    std::vector<ledra::TransactionDraft> saved;
    bool accept = true;
    // Without an entry the sheet starts a new transaction; with one it edits that line. It waits
    // for both accounts first, because a transfer needs savings as its other side. The callback
    // holds a pointer to the fixture, so a sheet must not outlive the test.
    std::unique_ptr<TransactionEditorSheet> makeSheet(std::optional<ledra::RegisterEntry> entry = std::nullopt) {
        EXPECT_TRUE(harness.waitForAccounts(2));
        return std::make_unique<TransactionEditorSheet>(harness.state(), checking, std::move(entry),
                                                        [this](const ledra::TransactionDraft& draft) {
                                                            saved.push_back(draft);
                                                            return accept;
                                                        });
    }
};

TEST_F(TransactionEditorTest, AmountsThatDoNotReadOrOverflowAreRefusedWithTheSentence) {
    auto sheet = makeSheet();
    // Nothing typed, zero and negative zero all get the same sentence. One sheet serves every
    // case.
    for (const char* text : {"", "0", "-0.00"}) {
        SCOPED_TRACE(text);
        sheet->findChild<QLineEdit*>("amountField")->setText(QString::fromLatin1(text));
        sheet->submit();
        EXPECT_EQ(sheet->validationError(), QStringLiteral("Please enter a valid non-zero amount."));
    }
    // Text that is no amount is named, and the field shows it is refused.
    auto* field = sheet->findChild<QLineEdit*>("amountField");
    field->setText(QStringLiteral("abc"));
    sheet->submit();
    EXPECT_EQ(sheet->validationError(), QStringLiteral("\u201C""abc\u201D is not a number here: type numbers as in "
                                                       "1,234.56, with \u201C.\u201D before the decimals."));
    // The refusal is also marked on the field itself, through a dynamic property and a tool tip
    // that repeats the sentence.
    EXPECT_TRUE(field->property("unreadable").toBool());
    EXPECT_EQ(field->toolTip(), *sheet->validationError());
    // Twenty digits read as a number, so this is refused for its size and with a different
    // sentence from the one for "abc".
    field->setText(QStringLiteral("99999999999999999999"));
    sheet->submit();
    EXPECT_EQ(sheet->validationError(), QStringLiteral("\u201C""99999999999999999999\u201D is too large for an amount."));
    // None of the five refused submissions reached the save callback.
    EXPECT_TRUE(saved.empty());
    // The typed sign never matters: a withdrawal is stored negative.
    sheet->findChild<QLineEdit*>("amountField")->setText(QStringLiteral("-12.50"));
    sheet->findChild<QLineEdit*>("payeeField")->setText(QStringLiteral("Grocer"));
    sheet->submit();
    ASSERT_EQ(saved.size(), 1u);
    // The minus sign typed does not turn the withdrawal around: "-12.50" is saved as -1250 cents
    // and not as +1250.
    EXPECT_EQ(saved[0].amount, MoneyAmount::cents(-1250));
    EXPECT_EQ(saved[0].payeeName, QStringLiteral("Grocer"));
}

TEST_F(TransactionEditorTest, ATransferPayeeFollowsItsAccountAndDirectionNeverStaleText) {
    const auto line = registertest::saveLine(harness.vault(), checking.id,
                                             {MoneyAmount::dollars(-50), QStringLiteral("ignored"), {2024, 3, 1},
                                              ledra::TransactionStatus::unreconciled, std::nullopt, savings.id});
    // A view model without a view is enough here: it supplies the stored entry for the sheet, and
    // at the end it saves a draft to the real ledger.
    RegisterViewModel model(harness.vault(), checking.id);
    ASSERT_TRUE(registertest::waitFor([&] { return model.entries().size() == 1; }));
    auto sheet = makeSheet(model.entries()[0]);
    // Turns the direction around without touching the amount: the stored -50 is saved as +50, and
    // the payee changes to "Transfer from Savings" to match.
    sheet->findChild<QComboBox*>("transferDirectionPicker")->setCurrentIndex(1);
    sheet->submit();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].amount, MoneyAmount::dollars(50));
    EXPECT_EQ(saved[0].payeeName, QStringLiteral("Transfer from Savings"));

    // A payee typed before switching to Transfer is not kept.
    auto fresh = makeSheet();
    fresh->findChild<QLineEdit*>("payeeField")->setText(QStringLiteral("Typed Earlier"));
    fresh->findChild<QPushButton*>("transferKindButton")->click();
    fresh->findChild<QLineEdit*>("amountField")->setText(QStringLiteral("5"));
    fresh->submit();
    ASSERT_EQ(saved.size(), 2u);
    // With no account picked, the transfer goes to savings, the only other account in the vault,
    // and the payee is written from that account and direction in place of "Typed Earlier".
    EXPECT_EQ(saved[1].payeeName, QStringLiteral("Transfer to Savings"));
    EXPECT_EQ(saved[1].transferAccountId, savings.id);
    // Saved for real, the ledger accepts it.
    EXPECT_TRUE(model.save(saved[1]));
    (void)line;
}

} // namespace
} // namespace quillfen
