/*
 * Tests budgets against a real ledger vault: transactions are saved through the ledger, targets
 * through the budget service, and month reports are then read back and compared with sums worked
 * out by hand. Reports are calculated from the stored rows when they are fetched, so the order of
 * saving and fetching within a test matters. Asking for a report can itself write, because a year
 * without a budget gets one. The last test therefore uses a vault file of its own, reopened
 * read-only, to show where that creation must not happen.
 */
#include "Services/Budget/BudgetService.h"

#include "LedgerFixture.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraVault.h"
#include "Persistence/StorageFailure.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace ledra;
using namespace ledra::testing;

namespace {

class BudgetServiceTest : public LedgerFixture {
protected:
    // Runs before each test and gives it an account, an expense category and an income category.
    // None of them has a target yet; tests add those themselves.
    void SetUp() override {
        m_account = makeAccount(QStringLiteral("Checking"));
        m_food = category(QStringLiteral("Food"));
        m_salary = category(QStringLiteral("Salary"), CategoryKind::income);
    }

    Category category(const QString& name, CategoryKind kind = CategoryKind::expense,
                      const std::optional<QString>& parent = std::nullopt) {
        return m_categories.createCategory(name, parent, kind, false, std::nullopt);
    }

    // The sign of the amount is the caller's: negative for money going out, positive for a refund
    // or income. The kind stays a withdrawal unless given, whatever the sign.
    Transaction spend(const Category& c, std::int64_t amountCents, LocalDate date,
                      TransactionKind kind = TransactionKind::withdrawal) {
        TransactionDraft d = draft(m_account, cents(amountCents), QStringLiteral("Shop"), kind);
        d.date = date;
        d.categoryId = c.id;
        return save(d);
    }

    // Passes a fresh id on each call, but a category that already has a target in the budget keeps
    // its old id, so use the returned item. For an annual cadence the amount is the whole year's,
    // not a month's.
    BudgetItem item(const Budget& budget, const Category& c, std::int64_t monthlyCents, bool rollover = false,
                    BudgetCadence cadence = BudgetCadence::monthly) {
        return m_budgets.saveBudgetItem(BudgetItem::make(newRecordId(), budget.id, c.id, cadence, cents(monthlyCents),
                                                         std::nullopt, rollover));
    }

    // The pointer leads into the report passed in, so keep that report in a named variable for as
    // long as the line is used. A category without a line records a failure and gives null.
    static const BudgetCategoryProgress* line(const BudgetMonthReport& report, const QString& categoryId) {
        for (const auto* lines : {&report.incomeItems, &report.expenseItems})
            for (const BudgetCategoryProgress& l : *lines)
                if (l.item.categoryId == categoryId)
                    return &l;
        ADD_FAILURE() << "no line for " << categoryId.toStdString();
        return nullptr;
    }

    // Shares the writer with the fixture's ledger and category services, so it sees what they
    // save.
    BudgetService m_budgets{*m_writer};
    Account m_account;
    Category m_food;
    Category m_salary;
};

TEST_F(BudgetServiceTest, OneActiveBudgetAYear) {
    const Budget first = m_budgets.ensureActiveBudget(2025);
    EXPECT_EQ(first.name, QStringLiteral("2025 Household Budget"));
    EXPECT_TRUE(first.isActive);
    EXPECT_EQ(first.createdAt, first.updatedAt);
    // Compares the whole budget, not just the id, so a second call that touched the update time
    // would fail here.
    EXPECT_EQ(m_budgets.ensureActiveBudget(2025), first);
    EXPECT_NE(m_budgets.ensureActiveBudget(2026).id, first.id);
}

TEST_F(BudgetServiceTest, ActivityCountsMagnitudesAndLeavesOutVoidsTransfersAndSplitParents) {
    const Category fun = category(QStringLiteral("Fun"));
    // Food should come to 6000 + 2000 + 1000 = 9000: the purchase, the refund by its size, and one
    // split line. The other rows are there to be left out.
    spend(m_food, -6000, LocalDate(2025, 3, 2));
    spend(m_food, 2000, LocalDate(2025, 3, 3)); // a refund raises activity
    // Voiding needs a saved transaction, so the row is saved first and then marked by its id.
    m_ledger.setVoid(spend(m_food, -100000, LocalDate(2025, 3, 4)).id, true);
    const Account other = makeAccount(QStringLiteral("Other"));
    TransactionDraft move = transfer(m_account, other, cents(-50000));
    move.date = LocalDate(2025, 3, 5);
    // The transfer carries the food category on purpose, so its being a transfer is what must keep
    // it out.
    move.categoryId = m_food.id;
    save(move);
    TransactionDraft split = draft(m_account, cents(-3000), QStringLiteral("Mixed"));
    split.date = LocalDate(2025, 3, 6);
    // The parent has a category too. Counting it beside its lines would add 3000 to food and give
    // 12000.
    split.categoryId = m_food.id;
    split.splits = {splitLine(cents(-1000), m_food.id), splitLine(cents(-2000), fun.id)};
    save(split);
    // The same purchase voided: neither of its lines counts.
    TransactionDraft voided = draft(m_account, cents(-3000), QStringLiteral("Mixed"));
    voided.date = LocalDate(2025, 3, 7);
    voided.categoryId = m_food.id;
    voided.splits = {splitLine(cents(-1000), m_food.id), splitLine(cents(-2000), fun.id)};
    m_ledger.setVoid(save(voided).id, true);
    // One day after the range; if it slipped in, food would be 9999.
    spend(m_food, -999, LocalDate(2025, 4, 1));

    // The totals function opens no read of its own: it works on the connection it is given, here
    // inside a read.
    const QHash<QString, MoneyAmount> totals = m_writer->read([](Connection& c) {
        return BudgetService::actualTotalsByCategory(LocalDate(2025, 3, 1), LocalDate(2025, 3, 31), c);
    });
    EXPECT_EQ(totals.value(m_food.id), cents(9000));
    EXPECT_EQ(totals.value(fun.id), cents(2000));
    // Categories without counted activity have no entry at all, so a missing key means zero to the
    // reader of the map.
    EXPECT_EQ(totals.size(), 2);
}

TEST_F(BudgetServiceTest, RolloverCarriesTheYearSoFarIntoExpenseLinesOnly) {
    const Budget budget = m_budgets.ensureActiveBudget(2025);
    item(budget, m_food, 10000, true);
    // Rollover is switched on for income as well, with nothing received. If it applied there,
    // March would carry in two unspent months of 500000 instead of 0.
    item(budget, m_salary, 500000, true);
    spend(m_food, -6000, LocalDate(2025, 1, 20));
    spend(m_food, -15000, LocalDate(2025, 2, 10));

    const BudgetMonthReport january = m_budgets.fetchMonthReport(2025, 1);
    // The carry starts at zero each January, since it covers just the earlier months of the same
    // year.
    EXPECT_EQ(line(january, m_food.id)->rolloverCarryIn, cents(0));
    const BudgetMonthReport february = m_budgets.fetchMonthReport(2025, 2);
    // January left 10000 - 6000 = 4000, which raises February's target to 14000.
    EXPECT_EQ(line(february, m_food.id)->rolloverCarryIn, cents(4000));
    EXPECT_EQ(line(february, m_food.id)->effectiveTarget, cents(14000));
    const BudgetMonthReport march = m_budgets.fetchMonthReport(2025, 3);
    const BudgetCategoryProgress* food = line(march, m_food.id);
    // Two months of targets less two months of spending, 20000 - 21000, carries an overspend of
    // 1000 into March. The year-to-date figures below include March itself, hence 30000 budgeted.
    EXPECT_EQ(food->rolloverCarryIn, cents(-1000));
    EXPECT_EQ(food->effectiveTarget, cents(9000));
    EXPECT_EQ(food->ytdBudgeted, cents(30000));
    EXPECT_EQ(food->ytdActual, cents(21000));
    EXPECT_EQ(food->actualAmount, cents(0));
    EXPECT_EQ(line(march, m_salary.id)->rolloverCarryIn, cents(0));

    // Dated in March but saved after the March report was fetched; that report keeps its old
    // figures, while April's picks the spending up.
    spend(m_food, -30000, LocalDate(2025, 3, 1));
    const BudgetMonthReport april = m_budgets.fetchMonthReport(2025, 4);
    EXPECT_EQ(line(april, m_food.id)->rolloverCarryIn, cents(-21000));
    // The carry is 30000 - 51000 = -21000, which would make the target -11000. The target stops at
    // zero, but the carry keeps its full value, so later months still work off the rest.
    EXPECT_EQ(line(april, m_food.id)->effectiveTarget, cents(0));

    // Months outside 1...12 are held there.
    EXPECT_EQ(m_budgets.fetchMonthReport(2025, 0).month, 1);
    const BudgetMonthReport december = m_budgets.fetchMonthReport(2025, 13);
    EXPECT_EQ(december.month, 12);
    // Eleven months of 10000 less the 51000 spent. The surplus has grown back because the
    // overspend was never cut off at zero.
    EXPECT_EQ(line(december, m_food.id)->rolloverCarryIn, cents(110000 - 51000));
}

TEST_F(BudgetServiceTest, AnnualTargetsTruncateAndSeasonalOnesReadTheirMonth) {
    const Budget budget = m_budgets.ensureActiveBudget(2025);
    item(budget, m_food, 100000, false, BudgetCadence::annual);
    // One amount for each month from January, so index 11 is December. The negative value shows
    // that a seasonal target is read by its size.
    std::vector<MoneyAmount> seasons(12, cents(1000));
    seasons[11] = cents(-50000);
    // The monthly amount of one cent is a decoy: a seasonal item must take its target from the
    // list.
    m_budgets.saveBudgetItem(
        BudgetItem::make(newRecordId(), budget.id, m_salary.id, BudgetCadence::seasonal, cents(1), seasons, false));
    const BudgetMonthReport december = m_budgets.fetchMonthReport(2025, 12);
    // A thousand units is 10000000 in raw ten-thousandths; divided by 12 that is 833333.33, cut
    // down to 833333.
    EXPECT_EQ(line(december, m_food.id)->baseTarget, MoneyAmount::fromRaw(833333));
    // The year to date adds up the cut monthly targets, so December ends at 9999996 raw, slightly
    // under the annual amount.
    EXPECT_EQ(line(december, m_food.id)->ytdBudgeted, MoneyAmount::fromRaw(833333 * 12));
    EXPECT_EQ(line(december, m_salary.id)->baseTarget, cents(50000));
}

TEST_F(BudgetServiceTest, ASubcategoryWithoutItsOwnTargetCountsUnderItsParent) {
    const Category groceries = category(QStringLiteral("Groceries"), CategoryKind::expense, m_food.id);
    const Category dining = category(QStringLiteral("Dining"), CategoryKind::expense, m_food.id);
    const Category rent = category(QStringLiteral("Rent"));
    const Budget budget = m_budgets.ensureActiveBudget(2025);
    // Food and Dining get targets, Groceries and Rent do not. Groceries therefore counts under its
    // parent, Dining on its own line, and Rent has no budgeted parent to fall back on.
    item(budget, m_food, 50000);
    item(budget, dining, 10000);
    spend(groceries, -20000, LocalDate(2025, 5, 3));
    spend(m_food, -1000, LocalDate(2025, 5, 4));
    spend(dining, -4000, LocalDate(2025, 5, 5));
    spend(rent, -7500, LocalDate(2025, 5, 6));
    spend(m_salary, 300000, LocalDate(2025, 5, 7));
    // Unbudgeted spending of the months around May is none of May's.
    spend(rent, -7000, LocalDate(2025, 4, 30));
    spend(rent, -6500, LocalDate(2025, 6, 1));

    const BudgetMonthReport may = m_budgets.fetchMonthReport(2025, 5);
    // Groceries 20000 plus Food's own 1000. Dining's 4000 must not be counted here as well.
    EXPECT_EQ(line(may, m_food.id)->actualAmount, cents(21000));
    EXPECT_EQ(line(may, dining.id)->actualAmount, cents(4000));
    EXPECT_EQ(may.unbudgetedSpending, cents(7500));
    // Covers budgeted lines only, 21000 + 4000. Rent's 7500 joins in the total below, and net
    // savings are taken from that total.
    EXPECT_EQ(may.actualExpenses, cents(25000));
    EXPECT_EQ(may.totalActualSpending(), cents(32500));
    EXPECT_EQ(may.plannedExpenses, cents(60000));
    // Income without a target changes nothing.
    EXPECT_EQ(may.actualIncome, cents(0));
    EXPECT_EQ(may.actualNetSavings(), cents(-32500));
    EXPECT_EQ(may.plannedNetSavings(), cents(-60000));
    // Expense lines come largest activity first.
    ASSERT_EQ(may.expenseItems.size(), 2u);
    EXPECT_EQ(may.expenseItems[0].categoryName, QStringLiteral("Food"));
    // A subcategory's line is labelled with its parent's name in front, although both have lines
    // of their own.
    EXPECT_EQ(may.expenseItems[1].categoryName, QStringLiteral("Food : Dining"));
}

TEST_F(BudgetServiceTest, IncomeLinesSortByLabelIgnoringCase) {
    const Budget budget = m_budgets.ensureActiveBudget(2025);
    item(budget, m_salary, 1);
    item(budget, category(QStringLiteral("bonus"), CategoryKind::income), 1);
    item(budget, category(QStringLiteral("Allowance"), CategoryKind::income), 1);
    const BudgetMonthReport report = m_budgets.fetchMonthReport(2025, 1);
    QStringList names;
    for (const BudgetCategoryProgress& l : report.incomeItems)
        names << l.categoryName;
    // Plain byte order would put the lower-case "bonus" last, after "Salary".
    EXPECT_EQ(names, QStringList({"Allowance", "bonus", "Salary"}));
}

TEST_F(BudgetServiceTest, SavingReplacesTheCategorysTargetAndMovesAnEditedOne) {
    const Budget budget = m_budgets.ensureActiveBudget(2025);
    const BudgetItem first = item(budget, m_food, 10000);
    const BudgetItem again = item(budget, m_food, 20000);
    // The second save came with a new id, yet the stored row kept the first one, so references to
    // the target stay valid.
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM budget_items"), 1);

    // Editing the food target onto a category that already had one removes that other target.
    const Category fun = category(QStringLiteral("Fun"));
    const BudgetItem funTarget = item(budget, fun, 5000);
    BudgetItem moved = again;
    // Keeps the id and changes only the category, which is how an edit differs from setting a new
    // target.
    moved.categoryId = fun.id;
    EXPECT_EQ(m_budgets.saveBudgetItem(moved).id, first.id);
    const BudgetMonthReport report = m_budgets.fetchMonthReport(2025, 1);
    // Fun had a target of 5000 already. One line with the first id and 20000 shows that the moved
    // target replaced it and left nothing under Food.
    ASSERT_EQ(report.expenseItems.size(), 1u);
    EXPECT_EQ(report.expenseItems[0].item.id, first.id);
    EXPECT_EQ(report.expenseItems[0].item.categoryId, fun.id);
    EXPECT_EQ(report.expenseItems[0].baseTarget, cents(20000));
    (void)funTarget;

    // Deleting an unknown id does nothing and raises no error.
    m_budgets.deleteBudgetItem(QStringLiteral("nothing"));
    m_budgets.deleteBudgetItem(first.id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM budget_items"), 0);
}

TEST_F(BudgetServiceTest, AutoPopulateRoundsTheMonthlyAverageToWholeUnits) {
    const Budget budget = m_budgets.ensureActiveBudget(2025);
    const Category small = category(QStringLiteral("Small"));
    const Category half = category(QStringLiteral("Half"));
    const Category old = category(QStringLiteral("Old"));
    const LocalDate asOf(2025, 6, 30);
    // Three months count as 3 x 30 = 90 days back from the given day, both ends included, so this
    // row is in and the one 91 days back is out.
    spend(m_food, -25000, asOf.addingDays(-90)); // first day of the window
    spend(small, -50, asOf);
    spend(half, -450, asOf.addingDays(-10));
    spend(old, -99900, asOf.addingDays(-91)); // just outside
    std::vector<MoneyAmount> seasons(12, cents(700));
    // An existing seasonal target on Food shows what the fill keeps and what it overwrites.
    const BudgetItem seasonal = m_budgets.saveBudgetItem(
        BudgetItem::make(newRecordId(), budget.id, m_food.id, BudgetCadence::seasonal, cents(1), seasons, true));

    EXPECT_EQ(m_budgets.autoPopulateFromHistory(budget.id, 3, asOf), 3);
    const BudgetMonthReport report = m_budgets.fetchMonthReport(2025, 6);
    // 25000 / 3 is 8333 cents, rounded to 83 whole units. The item becomes monthly, but its id,
    // rollover setting and stored seasonal amounts stay.
    EXPECT_EQ(line(report, m_food.id)->item.monthlyAmount, cents(8300));
    EXPECT_EQ(line(report, m_food.id)->item.cadence, BudgetCadence::monthly);
    EXPECT_EQ(line(report, m_food.id)->item.id, seasonal.id);
    EXPECT_TRUE(line(report, m_food.id)->item.rolloverEnabled);
    EXPECT_EQ(line(report, m_food.id)->item.seasonalAmountsJson, seasonal.seasonalAmountsJson);
    // 50 / 3 is about 17 cents and would round to nothing; a category with activity gets at least
    // one whole unit.
    EXPECT_EQ(line(report, small.id)->item.monthlyAmount, cents(100));
    // 450 / 3 is exactly 150 cents, and the half rounds up to two units.
    EXPECT_EQ(line(report, half.id)->item.monthlyAmount, cents(200));
    EXPECT_EQ(count("SELECT COUNT(*) FROM budget_items"), 3);

    // Zero or fewer months look back one month of 30 days.
    EXPECT_EQ(m_budgets.autoPopulateFromHistory(budget.id, 0, asOf), 2);
    EXPECT_THROW((void)m_budgets.autoPopulateFromHistory(QStringLiteral("no budget"), 3, asOf), std::exception);
}

TEST_F(BudgetServiceTest, AReportWithoutABudgetCreatesOneWhileTheObservationDoesNot) {
    spend(m_food, -7500, LocalDate(2027, 2, 1));
    QObject context;
    // Declared before the token, so it is destroyed after it; the callback holds a reference to
    // this list.
    std::vector<std::optional<BudgetMonthReport>> values;
    ObservationToken token = m_budgets.observeMonthReport(
        2027, 2, &context, [&](const std::optional<BudgetMonthReport>& r) { values.push_back(r); },
        [](const QString& e) { ADD_FAILURE() << e.toStdString(); });
    // Values arrive through the Qt event loop, so the test must let it run rather than check at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 1; }));
    EXPECT_EQ(values[0], std::nullopt);

    // Creates the 2027 budget as a side effect, and that write is what brings the observer its
    // second value below.
    const BudgetMonthReport report = m_budgets.fetchMonthReport(2027, 2);
    EXPECT_TRUE(report.expenseItems.empty());
    EXPECT_EQ(report.unbudgetedSpending, cents(7500));
    EXPECT_EQ(report.plannedExpenses, cents(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 2; }));
    ASSERT_TRUE(values[1].has_value());
    EXPECT_EQ(values[1]->unbudgetedSpending, cents(7500));
}

TEST_F(BudgetServiceTest, ActivityBeyondTheMoneyRangeIsAnErrorWithItsSentence) {
    // This is 2 to the power 62. One such amount fits in 64 bits, but two add up to 2 to the power
    // 63, one more than the largest value.
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max() / 2 + 1;
    spend(m_food, -1, LocalDate(2025, 1, 1));
    craft("UPDATE transactions SET amount = ?1", {huge});
    spend(m_food, -1, LocalDate(2025, 1, 2));
    // The update has no condition, so it sets both January rows, and adding them overflows. The
    // amounts are written by SQL after an ordinary save.
    craft("UPDATE transactions SET amount = ?1", {huge});
    try {
        (void)m_budgets.fetchMonthReport(2025, 1);
        // Reached only when no exception came, which would mean a wrapped sum had been reported as
        // a real figure.
        ADD_FAILURE() << "no overflow";
    } catch (const std::overflow_error& error) {
        EXPECT_STREQ(error.what(), "The amount is too large to calculate with.");
    }
}


// A vault open read-only (in another window, or a file that cannot be written) still shows the
// months of the years that have a budget; a year without one is shown as having none, and nothing
// is written to make it.
TEST(BudgetServiceReadOnlyTest, AReadOnlyVaultShowsTheBudgetedYearsAndCreatesNone) {
    // Declared ahead of the vaults, so it outlives them and the folder is removed only after they
    // are closed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Budget.ledramac"));
    QString budgetId;
    {
        // Opened in an inner block so that the writing vault is closed before the file is opened
        // again read-only; only the path and the budget id are kept.
        auto vault = LedraVault::open(path);
        const Account checking =
            vault->accounts().createAccount(QStringLiteral("Checking"), AccountType::checking, QStringLiteral("USD"),
                                            std::nullopt, std::nullopt, {}, LocalDate(2024, 1, 1), std::nullopt,
                                            std::nullopt, false, std::nullopt);
        const Category food =
            vault->categories().createCategory(QStringLiteral("Food"), std::nullopt, CategoryKind::expense, false,
                                               std::nullopt);
        const Budget budget = vault->budgets().ensureActiveBudget(2025);
        budgetId = budget.id;
        (void)vault->budgets().saveBudgetItem(BudgetItem::make(newRecordId(), budget.id, food.id,
                                                               BudgetCadence::monthly, cents(40000), std::nullopt,
                                                               false));
        TransactionDraft lunch;
        lunch.accountId = checking.id;
        lunch.date = LocalDate(2025, 3, 4);
        lunch.amount = cents(-6000);
        lunch.kind = TransactionKind::withdrawal;
        lunch.categoryId = food.id;
        (void)vault->ledger().saveTransaction(lunch);
    }
    DbWriter::Configuration readOnly;
    readOnly.readOnly = true;
    auto vault = LedraVault::openExisting(path, readOnly);
    ASSERT_TRUE(vault->isReadOnly());
    BudgetService& budgets = vault->budgets();

    // The year already has its budget, so this call has nothing to write and works read-only too.
    EXPECT_EQ(budgets.ensureActiveBudget(2025).id, budgetId);
    const std::optional<BudgetMonthReport> march = budgets.fetchMonthReportToShow(2025, 3);
    ASSERT_TRUE(march.has_value());
    EXPECT_EQ(march->budget.id, budgetId);
    EXPECT_EQ(march->plannedExpenses, cents(40000));
    EXPECT_EQ(march->actualExpenses, cents(6000));
    EXPECT_EQ(budgets.fetchMonthReport(2025, 3), *march);

    // For a year without a budget the two calls part: the one for display answers with an empty
    // value, the one that must return a budget throws.
    EXPECT_EQ(budgets.fetchMonthReportToShow(2026, 1), std::nullopt);
    try {
        (void)budgets.ensureActiveBudget(2026);
        ADD_FAILURE() << "a budget was made in a read-only vault";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(), StorageFailure::readOnlyVault());
    }
    // Closes the read-only vault before the file is opened for writing. The budget service
    // reference taken from it must not be used after this.
    vault.reset();
    // Nothing reached the file: 2026 has no budget when it is opened for writing again.
    auto writable = LedraVault::openExisting(path);
    // Asks the table directly, because a report call on this writable vault would create the very
    // budget whose absence is being checked.
    EXPECT_EQ(writable->dbWriter().read([](Connection& connection) {
        return connection.fetchAll("SELECT id FROM budgets WHERE year = 2026").size();
    }), 0u);
    // A writable vault makes the year's budget to show it, as the month report does.
    const std::optional<BudgetMonthReport> made = writable->budgets().fetchMonthReportToShow(2026, 1);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->budget.name, QStringLiteral("2026 Household Budget"));
}

} // namespace
