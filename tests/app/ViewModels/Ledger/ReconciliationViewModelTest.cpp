/*
 * Drives the reconciliation wizard from the statement form to its end and reads the stored lines
 * back from an in-memory vault to see what was really written. A wizard is built from an account
 * summary, takes its texts, and start() checks them, posts the interest and charge lines and opens
 * the ticking step. Ticks then move the totals until finish(), postpone() or cancel() decides what
 * becomes of the lines. Lines are inserted before the wizard is made, since the summary it starts
 * from is fetched at that moment. The last test needs no account: it works out the interest hint
 * from summaries filled in by hand.
 */
#include "ViewModels/Ledger/ReconciliationViewModel.h"

#include "AccountScreensTestSupport.h"
#include "ViewModels/Ledger/ReconciliationCandidatesModel.h"

#include <QAbstractItemModelTester>

#include <QLocale>

#include <gtest/gtest.h>

#include <string>

#include <algorithm>

using namespace quillfen;
using namespace quillfen::screentest;
using ledra::AccountType;
using ledra::MoneyAmount;
using ledra::TransactionStatus;
using Step = ReconciliationViewModel::Step;

namespace {

MoneyAmount dollars(std::int64_t units) { return MoneyAmount::dollars(units); }

// The default date of line(), 10 April, falls before this day, so such lines lie within the
// statement period.
const ledra::LocalDate kStatementDate(2024, 4, 30);

class ReconciliationViewModelTest : public ::testing::Test {
protected:
    // Adds a new account and points m_accountId at it, leaving earlier accounts in the vault. A
    // test can therefore call it again in a loop to go on with an account that has no lines.
    void SetUp() override { m_accountId = createAccount(*m_vault, {.openingBalance = dollars(1000)}).id; }

    std::unique_ptr<ReconciliationViewModel> wizard() {
        auto vm = std::make_unique<ReconciliationViewModel>(*m_vault, m_vault->accounts().fetchSummary(m_accountId));
        vm->setStatementDate(kStatementDate);
        return vm;
    }

    // Returns the new line's id, for ticking it or comparing it with selectedIds(). No payee is
    // passed, so the line gets the helper's own, which the adjustment test looks up as "Payee".
    QString line(std::int64_t amount, TransactionStatus status = TransactionStatus::unreconciled,
                 ledra::LocalDate date = ledra::LocalDate(2024, 4, 10)) {
        return insertLine(*m_vault, m_accountId, {.amount = dollars(amount), .status = status, .date = date});
    }

    // Reads the rows by SQL rather than through the wizard, so a test sees what was stored and not
    // what the view model holds. The account filter keeps out lines of accounts from an earlier
    // SetUp(), and the id settles ties of date and creation time.
    std::vector<ledra::Transaction> lines() {
        return m_vault->dbWriter().read([&](ledra::Connection& c) {
            std::vector<ledra::Transaction> found;
            for (const ledra::SqlRow& row :
                 c.fetchAll("SELECT * FROM transactions WHERE account_id = ?1 ORDER BY date, created_at, id",
                            {m_accountId}))
                found.push_back(ledra::Transaction::fromRow(row));
            return found;
        });
    }

    // Gives the first match in date order, or nothing. Tests that dereference the result directly
    // count on the line being there.
    std::optional<ledra::Transaction> linePaidTo(const QString& payee) {
        for (const ledra::Transaction& t : lines())
            if (t.payeeName == payee) return t;
        return std::nullopt;
    }

    // Made by the initializer, so it exists before SetUp() adds the account. Every test gets a new
    // fixture and with it a vault of its own.
    std::unique_ptr<ledra::LedraVault> m_vault = ledra::LedraVault::makeInMemory();
    QString m_accountId;
};

// The ending balance is prefilled with opening balance plus cleared lines: 1000.00 - 749.50 =
// 250.50. Until Continue no line counts as ticked, so the live balance is still the reconciled
// 1000.00 and the difference is zero, although the prefilled text differs from it.
TEST_F(ReconciliationViewModelTest, StartsFromTheClearedBalanceAndNothingIsWrittenBeforeContinue) {
    insertLine(*m_vault, m_accountId, {.amount = MoneyAmount::cents(-74950), .status = TransactionStatus::cleared});
    auto vm = wizard();
    EXPECT_EQ(vm->step(), Step::statementInfo);
    EXPECT_EQ(vm->endingBalanceText(), QStringLiteral("250.50"));
    EXPECT_EQ(vm->interestEarnedText(), QString());
    EXPECT_EQ(vm->serviceChargeText(), QString());
    EXPECT_EQ(vm->liveClearedBalance(), dollars(1000)); // the reconciled balance
    EXPECT_EQ(vm->difference(), MoneyAmount());
    EXPECT_TRUE(vm->displayedCandidates().empty());
    EXPECT_EQ(vm->selectionCountText(), QStringLiteral("0 of 0 cleared"));
    // Finishing from the first step is turned down quietly: false, but no error message.
    EXPECT_FALSE(vm->finish(false));
    EXPECT_EQ(vm->errorMessage(), std::nullopt);
    EXPECT_EQ(lines().size(), 1u);
}

// A valid interest of 1.00 is entered in every case, so if start() posted before checking the
// ending balance, the refused cases would show a stray line.
TEST_F(ReconciliationViewModelTest, TheEndingBalanceMustReadBeforeAnythingIsPosted) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> endingCents;
    };
    // Parentheses mean a negative amount, so "(1,234.50)" reads as -123450 cents; a dollar sign
    // and grouping commas are accepted. Empty text is refused, not read as zero.
    const Case cases[] = {{"abc", std::nullopt},
                          {"", std::nullopt},
                          {"1.2.3", std::nullopt},
                          {"(1,234.50)", -123450},
                          {"$2,000", 200000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto vm = wizard();
        vm->setEndingBalanceText(QString::fromLatin1(c.text));
        vm->setInterestEarnedText(QStringLiteral("1.00"));
        vm->start();
        if (!c.endingCents) {
            EXPECT_EQ(vm->errorMessage(), QStringLiteral("Please enter a valid statement ending balance."));
            EXPECT_EQ(vm->step(), Step::statementInfo);
            EXPECT_TRUE(lines().empty());
            continue;
        }
        ASSERT_EQ(vm->step(), Step::clearTransactions);
        EXPECT_EQ(vm->errorMessage(), std::nullopt);
        EXPECT_EQ(vm->state()->endingBalance, MoneyAmount::cents(*c.endingCents));
        EXPECT_TRUE(vm->cancel());
    }
}

// The interest and charge are read in the display locale; one that does not read is refused
// before anything is posted, never taken as zero.
TEST_F(ReconciliationViewModelTest, AnInterestOrChargeThatDoesNotReadIsRefused) {
    // A default-constructed QLocale takes the current default, so this copy has to be made before
    // setDefault() changes it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // In German the comma is the decimal sign and the dot groups thousands. "12.50" is thus no
    // valid number and is refused, while "12,50" reads as 1250 cents.
    const struct {
        const char* interest;
        const char* charge;
        const char* refusal; // none: posted
    } cases[] = {
        {"12.50", "", "Please enter a valid interest earned amount."},
        {"abc", "", "Please enter a valid interest earned amount."},
        {"", "12.50", "Please enter a valid service charge amount."},
        {"12,50", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interest + std::string(" / ") + c.charge);
        auto vm = wizard();
        // Written the German way too, so that the ending balance passes and a refusal can come
        // only from the interest or the charge.
        vm->setEndingBalanceText(QStringLiteral("1.000,00"));
        vm->setInterestEarnedText(QString::fromUtf8(c.interest));
        vm->setServiceChargeText(QString::fromUtf8(c.charge));
        vm->start();
        if (c.refusal) {
            EXPECT_EQ(vm->errorMessage(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(vm->step(), Step::statementInfo);
            EXPECT_TRUE(lines().empty());
            continue;
        }
        ASSERT_EQ(vm->step(), Step::clearTransactions);
        const auto interest = linePaidTo(QStringLiteral("Interest Earned"));
        ASSERT_TRUE(interest.has_value());
        EXPECT_EQ(interest->amount, MoneyAmount::cents(1250));
        EXPECT_TRUE(vm->cancel());
    }
    QLocale::setDefault(previous);
}

// The reconciled -5 goes into the starting balance, 1000 - 5 = 995, and is no candidate. The
// cleared -100 and the posted fee of -3.50 come ticked, giving -103.50 and a live balance of
// 891.50; the open 40 is listed unticked, hence 2 of 3.
TEST_F(ReconciliationViewModelTest, ContinuePostsTheStatementEntriesAndTicksWhatIsCleared) {
    const QString cleared = line(-100, TransactionStatus::cleared);
    const QString open = line(40);
    line(-5, TransactionStatus::reconciled);
    // A charge is posted as money out whichever sign is typed: "-3.5" and "3.5" both give -350
    // cents. An empty or negative interest posts no line.
    for (const auto& [interest, charge] : {std::pair{"", "-3.5"}, {"-5", "3.5"}}) {
        SCOPED_TRACE(interest);
        auto vm = wizard();
        vm->setInterestEarnedText(QString::fromLatin1(interest));
        vm->setServiceChargeText(QString::fromLatin1(charge));
        vm->start();
        ASSERT_EQ(vm->step(), Step::clearTransactions);
        const auto fee = linePaidTo(QStringLiteral("Service Charge"));
        ASSERT_TRUE(fee.has_value());
        EXPECT_EQ(fee->amount, MoneyAmount::cents(-350));
        EXPECT_EQ(linePaidTo(QStringLiteral("Interest Earned")), std::nullopt);
        EXPECT_EQ(vm->selectedIds(), (std::set<QString>{cleared, fee->id}));
        EXPECT_EQ(vm->state()->startingBalance, dollars(995));
        EXPECT_EQ(vm->liveClearedTotal(), MoneyAmount::cents(-10350));
        EXPECT_EQ(vm->liveClearedBalance(), MoneyAmount::cents(89150));
        EXPECT_EQ(vm->selectionCountText(), QStringLiteral("2 of 3 cleared"));
        EXPECT_EQ(vm->displayedCandidates().size(), 3u);
        (void)open;
        // Takes the fee out again; otherwise the second case would begin with one more cleared
        // line and its totals would be off by 3.50.
        EXPECT_TRUE(vm->cancel());
    }
}

TEST_F(ReconciliationViewModelTest, CancellingAfterContinueRemovesThePostedEntriesSoARetryPostsThemOnce) {
    line(-100, TransactionStatus::cleared);
    auto first = wizard();
    first->setInterestEarnedText(QStringLiteral("2.15"));
    first->setServiceChargeText(QStringLiteral("4"));
    first->start();
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_TRUE(first->cancel());
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].status, TransactionStatus::cleared); // the account's own lines are untouched

    auto second = wizard();
    second->setInterestEarnedText(QStringLiteral("2.15"));
    second->setServiceChargeText(QStringLiteral("4"));
    second->start();
    second->start(); // a second Continue posts nothing more
    const auto after = lines();
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [](const ledra::Transaction& t) { return t.payeeName == QStringLiteral("Interest Earned"); }),
              1);
    EXPECT_EQ(after.size(), 3u);

    // Postponing keeps them, cleared, and there is nothing left to cancel.
    EXPECT_TRUE(second->postpone());
    // With nothing to undo, cancel() still reports success.
    EXPECT_TRUE(second->cancel());
    EXPECT_EQ(lines().size(), 3u);
    EXPECT_EQ(linePaidTo(QStringLiteral("Interest Earned"))->status, TransactionStatus::cleared);
}

// The difference is the ending balance less the live one: 1250 - 1000 = 250 at first, 1250 - 1300
// = -50 with the deposit ticked, and zero once the withdrawal of 50 is ticked too.
TEST_F(ReconciliationViewModelTest, TicksDriveTheTotalsAndTheFilterHidesTickedRowsWithoutUncountingThem) {
    const QString deposit = line(300);
    const QString withdrawal = line(-50);
    auto vm = wizard();
    vm->setEndingBalanceText(QStringLiteral("1250"));
    vm->start();
    ASSERT_TRUE(vm->selectedIds().empty());
    EXPECT_EQ(vm->difference(), dollars(250));
    EXPECT_FALSE(vm->isBalanced());

    vm->toggleSelection(deposit);
    EXPECT_EQ(vm->liveClearedTotal(), dollars(300));
    EXPECT_EQ(vm->difference(), dollars(-50));
    vm->toggleSelection(withdrawal);
    EXPECT_EQ(vm->liveClearedBalance(), dollars(1250));
    EXPECT_TRUE(vm->isBalanced());
    vm->toggleSelection(withdrawal);
    vm->toggleSelection(withdrawal);
    EXPECT_TRUE(vm->isBalanced());

    ReconciliationCandidatesModel table(*vm);
    // Checks the model's signals and indexes while the filter and the ticks below change its rows,
    // and aborts on the first inconsistency.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(table.rowCount(), 2);
    vm->setFilterOnlyUnselected(true);
    EXPECT_TRUE(vm->displayedCandidates().empty());
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(vm->selectionCountText(), QStringLiteral("2 of 2 cleared"));
    // Unticking brings the deposit back through the filter as the one visible row.
    vm->toggleSelection(deposit);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.index(0, 0).data(ReconciliationCandidatesModel::TransactionIdRole).toString(), deposit);
    EXPECT_EQ(table.index(0, static_cast<int>(ReconciliationCandidatesModel::Column::amount)).data().toString(),
              QStringLiteral("+$300.00"));
    EXPECT_EQ(table.index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

// The statement date itself counts, so the line of 30 April is ticked. The line of 2 May was
// ticked by start() for being cleared and stays so; the open one of 3 May is left alone. Had the
// date moved to 30 June, that one would be ticked as well.
TEST_F(ReconciliationViewModelTest, SelectThroughTheStatementDateOnlyAddsTicks) {
    const QString onTheDay = line(10, TransactionStatus::unreconciled, kStatementDate);
    const QString laterTicked = line(20, TransactionStatus::cleared, ledra::LocalDate(2024, 5, 2));
    const QString laterOpen = line(30, TransactionStatus::unreconciled, ledra::LocalDate(2024, 5, 3));
    const QString earlier = line(40, TransactionStatus::unreconciled, ledra::LocalDate(2024, 4, 1));
    auto vm = wizard();
    vm->start();
    vm->setStatementDate(ledra::LocalDate(2024, 6, 30)); // too late: the date is fixed by Continue
    vm->selectAllUpToStatementDate();
    EXPECT_EQ(vm->selectedIds(), (std::set<QString>{onTheDay, laterTicked, earlier}));
    (void)laterOpen;
}

TEST_F(ReconciliationViewModelTest, FinishRefusesADifferenceUnlessAnAdjustmentIsPosted) {
    for (std::int64_t cents : {1234, -1234}) {
        SCOPED_TRACE(cents);
        // A new account for each sign, so the adjustment of the first round is not found in the
        // second.
        SetUp();
        const QString deposit = line(200);
        auto vm = wizard();
        vm->setEndingBalanceText((dollars(1200) + MoneyAmount::cents(cents)).plainEditString());
        vm->start();
        vm->toggleSelection(deposit);
        // With the deposit ticked the live balance is 1200.00, against an ending balance of
        // 1212.34 or 1187.66.
        EXPECT_EQ(vm->difference(), MoneyAmount::cents(cents));

        // The refusal changes no status and leaves the wizard usable, so the same one can finish
        // with an adjustment below.
        EXPECT_FALSE(vm->finish(false));
        EXPECT_EQ(vm->errorMessage(), QStringLiteral("Reconciliation is off by ") +
                                          MoneyAmount::cents(cents).description() +
                                          QStringLiteral(". Resolve the difference or post an adjustment to finish."));
        EXPECT_EQ(linePaidTo(QStringLiteral("Payee"))->status, TransactionStatus::unreconciled);

        EXPECT_TRUE(vm->finish(true));
        const auto adjustment = linePaidTo(QStringLiteral("Balance Adjustment"));
        ASSERT_TRUE(adjustment.has_value());
        EXPECT_EQ(adjustment->amount, MoneyAmount::cents(cents));
        EXPECT_EQ(adjustment->kind, cents > 0 ? ledra::TransactionKind::deposit : ledra::TransactionKind::withdrawal);
        EXPECT_EQ(adjustment->status, TransactionStatus::reconciled);
        EXPECT_EQ(linePaidTo(QStringLiteral("Payee"))->status, TransactionStatus::reconciled);
        // The adjustment equals the difference, so the reconciled balance lands exactly on the
        // statement's ending balance.
        EXPECT_EQ(m_vault->accounts().fetchSummary(m_accountId).reconciledBalance,
                  dollars(1200) + MoneyAmount::cents(cents));
        EXPECT_TRUE(vm->cancel()); // finished: the adjustment and its entries stay
        EXPECT_TRUE(linePaidTo(QStringLiteral("Balance Adjustment")).has_value());
    }
}

// Both cleared lines come ticked: 1000 - 60 - 25 = 915. Unticking the 25 gives the 940 of the
// statement, and finishing then takes that line back from cleared to unreconciled.
TEST_F(ReconciliationViewModelTest, ABalancedFinishReconcilesTheTicksAndPostponeStoresThemAsStatuses) {
    const QString ticked = line(-60, TransactionStatus::cleared);
    const QString unticked = line(-25, TransactionStatus::cleared);
    auto vm = wizard();
    vm->setEndingBalanceText(QStringLiteral("940"));
    vm->start();
    vm->toggleSelection(unticked);
    ASSERT_TRUE(vm->isBalanced());
    EXPECT_TRUE(vm->finish(false));
    for (const ledra::Transaction& t : lines())
        EXPECT_EQ(t.status, t.id == ticked ? TransactionStatus::reconciled : TransactionStatus::unreconciled);
    EXPECT_EQ(m_vault->reconciliations().fetchHistory(m_accountId).size(), 1u);

    line(15, TransactionStatus::cleared);
    auto later = wizard();
    later->start();
    // A copy, as each toggle below changes the selection being walked.
    const std::set<QString> preselected = later->selectedIds();
    for (const QString& id : preselected)
        later->toggleSelection(id);
    EXPECT_TRUE(later->postpone());
    for (const ledra::Transaction& t : lines()) {
        if (t.id == ticked) continue;
        EXPECT_EQ(t.status, TransactionStatus::unreconciled) << t.payeeName.toStdString();
    }
    // Still the one entry of the finished reconciliation: postponing adds none to the history.
    EXPECT_EQ(m_vault->reconciliations().fetchHistory(m_accountId).size(), 1u);
}

// A month's interest is balance times rate / 12: 1000.00 at 2.4% gives 2.00, and 500.00 owed at
// 24% gives 10.00. The reconciled balance is used, as the card shows with 500 rather than 800; the
// savings case, where it is zero, takes the current one. At 0.01% on 100.00 the result rounds to
// zero cents, so there is no hint.
TEST(ReconciliationInterestHint, EstimatesAMonthOfInterestOnWhatTheAccountHoldsOrOwes) {
    struct Case {
        const char* name;
        AccountType type;
        std::optional<double> rate;
        std::int64_t reconciledCents;
        std::int64_t currentCents;
        std::optional<InterestHint> hint;
    };
    const Case cases[] = {
        {"savings falls back to the current balance", AccountType::savings, 2.4, 0, 100000,
         InterestHint{MoneyAmount::cents(200), QStringLiteral("Est. monthly interest at 2.40% APY on $1,000.00"), true}},
        {"card charge on what is owed", AccountType::creditCard, 24, -50000, -80000,
         InterestHint{MoneyAmount::cents(1000), QStringLiteral("Est. monthly interest charge at 24.00% APR on $500.00"),
                      false}},
        {"rounds to no cents", AccountType::checking, 0.01, 10000, 10000, std::nullopt},
        {"line of credit", AccountType::lineOfCredit, 18, -50000, -50000, std::nullopt},
        {"no rate", AccountType::savings, std::nullopt, 50000, 50000, std::nullopt},
        {"zero rate", AccountType::savings, 0.0, 50000, 50000, std::nullopt},
        {"overdrawn checking", AccountType::checking, 1, -50000, -50000, std::nullopt},
        {"loan with a positive balance", AccountType::loan, 6, 50000, 50000, std::nullopt},
    };
    auto vault = ledra::LedraVault::makeInMemory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ledra::AccountSummary summary;
        summary.account.type = c.type;
        summary.account.currencyCode = QStringLiteral("USD");
        summary.account.interestRate = c.rate;
        summary.reconciledBalance = MoneyAmount::cents(c.reconciledCents);
        summary.currentBalance = MoneyAmount::cents(c.currentCents);
        ReconciliationViewModel vm(*vault, summary);
        EXPECT_EQ(vm.estimatedMonthlyInterestHint(), c.hint);
        // Filling puts the amount in the interest field for a deposit account and in the charge
        // field for a debt, leaving the other empty; without a hint both stay empty.
        vm.fillInterestHint();
        const QString filled = c.hint ? c.hint->amount.plainEditString() : QString();
        EXPECT_EQ(vm.interestEarnedText(), c.hint && c.hint->isDepositAPY ? filled : QString());
        EXPECT_EQ(vm.serviceChargeText(), c.hint && !c.hint->isDepositAPY ? filled : QString());
    }
}

} // namespace
