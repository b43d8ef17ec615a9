/*
 * Checks the totals, rows and CSV text that the report service derives from a small ledger whose
 * figures can be added up by hand. A fixture stores one household's accounts, categories and
 * transactions before each database test; a test may then add lines or alter stored values by SQL,
 * and compares the reports for a given filter and a fixed "today". The tests share that ledger, so
 * a changed amount in the fixture moves expectations in many of them. Other tests need no
 * database: they build snapshots or summaries in memory and pass them to static or value-type
 * functions.
 */
#include "Services/Reports/ReportService.h"

#include "LedgerFixture.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Loans/LoanService.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <charconv>
#include <set>

using namespace ledra;
using namespace ledra::testing;

namespace {

// Takes whole dollars only. Finer amounts go through MoneyAmount::cents or MoneyAmount::fromRaw,
// whose raw unit is a ten-thousandth of a dollar: fromRaw(-50000) is exported as 5.00 of spending.
MoneyAmount usd(std::int64_t dollars) { return MoneyAmount::dollars(dollars); }

// One month of a household's ledger: a split grocery run, a refund, a reimbursable donation, a
// transfer, a void line, a card charge and a split whose reimbursable line is a credit.
class ReportServiceTest : public LedgerFixture {
protected:
    // Runs before each TEST_F on a new fixture object. The March spending of the checking account
    // has two totals that recur below: by category line it is 60 + 40 + 30 + 50 + 80 + 150 = 410,
    // by whole transaction 100 + 30 + 50 + 80 + 100 = 360. The difference is the 50 credit inside
    // the pharmacy's split.
    void SetUp() override {
        m_checking = m_accounts.createAccount(QStringLiteral("Checking"), AccountType::checking, QStringLiteral("USD"),
                                              std::nullopt, std::nullopt, usd(1000), LocalDate(2024, 1, 1),
                                              std::nullopt, std::nullopt, false, std::nullopt);
        // Opens with no balance, so what is owed comes from the lines alone: the 200 transferred
        // in against the 500 charge leaves a liability of 300.
        m_card = m_accounts.createAccount(QStringLiteral("Card"), AccountType::creditCard, QStringLiteral("USD"),
                                          std::nullopt, std::nullopt, {}, LocalDate(2024, 1, 1), std::nullopt,
                                          std::nullopt, false, std::nullopt);
        const Category food = m_categories.createCategory(QStringLiteral("Food"), std::nullopt, CategoryKind::expense,
                                                          false, std::nullopt);
        const Category groceries = m_categories.createCategory(QStringLiteral("Groceries"), food.id,
                                                               CategoryKind::expense, false, std::nullopt);
        // Both this category and the salary are tax-related, but only this one names a tax line
        // item. The tax tests rely on that difference: one line is titled by its item, the other
        // by its category's name.
        const Category charity = m_categories.createCategory(QStringLiteral("Charity"), std::nullopt,
                                                             CategoryKind::expense, true, QStringLiteral("Schedule A"));
        const Category salary = m_categories.createCategory(QStringLiteral("Salary"), std::nullopt,
                                                            CategoryKind::income, true, std::nullopt);
        m_food = food.id;

        // Dated in February, so a this-month filter seen from m_asOf leaves it out. The all-time,
        // net worth and yearly inflation reports do count it.
        TransactionDraft d = at(2024, 2, 28, draft(m_checking, usd(-10), QStringLiteral("Cafe")));
        d.categoryId = food.id;
        save(d);
        // The stray spaces here and the capitals of the next purchase give one payee in two
        // spellings, which the payee report has to bring together.
        d = at(2024, 3, 1, draft(m_checking, usd(-100), QStringLiteral("  Whole  Foods ")));
        // Two lines of the same category in one transaction: the category report counts 2 here,
        // the payee report 1.
        d.splits = {splitLine(usd(-60), groceries.id), splitLine(usd(-40), groceries.id)};
        save(d);
        d = at(2024, 3, 2, draft(m_checking, usd(-30), QStringLiteral("WHOLE FOODS")));
        d.categoryId = food.id;
        save(d);
        d = at(2024, 3, 3, draft(m_checking, usd(2000), QStringLiteral("Acme"), TransactionKind::deposit));
        d.categoryId = salary.id;
        // The id is kept so that a test can mark this one line as reconciled later.
        m_salaryId = save(d).id;
        // Moves 200 between the two accounts. It changes both balances, yet must appear in no
        // spending or income total.
        save(at(2024, 3, 4, transfer(m_checking, m_card, usd(-200))));
        // No category and a payee of nothing but a space: the source of the Uncategorized row and
        // of the Unknown Payee row.
        save(at(2024, 3, 5, draft(m_checking, usd(-50), QStringLiteral(" "))));
        d = at(2024, 3, 6, draft(m_checking, usd(-999), QStringLiteral("Gone")));
        d.categoryId = food.id;
        // Stored as an ordinary line first, then voided by SQL, as the id exists only once it is
        // saved. If a report ignored the status, its 999 would stand out in the Food total or the
        // balance.
        craft("UPDATE transactions SET status = 'void' WHERE id = ?1", {save(d).id});
        d = at(2024, 3, 7, draft(m_checking, usd(-80), QStringLiteral("Red Cross")));
        d.categoryId = charity.id;
        d.isReimbursable = true;
        save(d);
        // A refund in the donation's category. Spending by category ignores it and shows 80, the
        // tax summary nets it to 60, and income against spending counts the 20 as income.
        d = at(2024, 3, 8, draft(m_checking, usd(20), QStringLiteral("Red Cross"), TransactionKind::deposit));
        d.categoryId = charity.id;
        save(d);
        d = at(2024, 3, 9, draft(m_checking, usd(-100), QStringLiteral("Pharmacy")));
        TransactionSplitDraft credit = splitLine(usd(50), food.id);
        // Only the credit line is reimbursable, not the transaction or its debit. Leaving out
        // reimbursable lines must therefore not turn the 100 spent at this payee into 150.
        credit.isReimbursable = true;
        d.splits = {splitLine(usd(-150), food.id), credit};
        save(d);
        save(at(2024, 3, 10, draft(m_card, usd(-500), QStringLiteral("Airline"))));
    }

    // Works on its own copy of the draft and returns it, so a dated draft can be built within one
    // expression.
    static TransactionDraft at(int y, int m, int day, TransactionDraft d) {
        d.date = LocalDate(y, m, day);
        return d;
    }

    // March 2024 when used with m_asOf, for the checking account alone, which keeps the card's 500
    // charge out. An empty account set would mean all accounts instead.
    ReportFilter checkingOnly(bool excludeReimbursable = false) const {
        return ReportFilter{.preset = ReportDatePreset::thisMonth,
                            .accountIds = QSet<QString>{m_checking.id},
                            .excludeReimbursable = excludeReimbursable};
    }

    // The "today" handed to the reports, so results do not depend on the clock. It lies mid-month
    // on purpose of the cases below: a this-month range still runs to March 31, while net worth
    // stops on the 15th.
    const LocalDate m_asOf{2024, 3, 15};
    Account m_checking;
    Account m_card;
    QString m_food;
    QString m_salaryId;
    // Members are initialised in the order of declaration, so m_reports has to stay below the
    // three services it is given. All four dereference m_writer, which the base class must have
    // set by then; SetUp runs too late for that.
    InvestmentService m_investments{*m_writer};
    ExpenseReportService m_expenses{*m_writer};
    TaxIntelligenceService m_taxHub{*m_writer};
    ReportService m_reports{*m_writer, m_investments, m_expenses, m_taxHub};
};

// One expected row. A top-level category is its own parent, as in "Food" and "Food"; a child's
// name carries the parent's in front, as in "Food : Groceries".
struct CategoryExpectation {
    const char* name;
    const char* parent;
    std::int64_t dollars;
    std::int64_t count;
};

// Compares rows by position, so the order of the report is checked too. A failed ASSERT leaves
// only this helper, not the test that called it; a caller that goes on to index the rows needs its
// own size check.
void expectCategories(const std::vector<CategorySpendingRow>& rows, std::initializer_list<CategoryExpectation> want) {
    ASSERT_EQ(rows.size(), want.size());
    double percentages = 0;
    std::size_t i = 0;
    for (const CategoryExpectation& w : want) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(rows[i].categoryName, QString::fromUtf8(w.name));
        EXPECT_EQ(rows[i].parentName, QString::fromUtf8(w.parent));
        EXPECT_EQ(rows[i].amount, usd(w.dollars));
        EXPECT_EQ(rows[i].transactionCount, w.count);
        percentages += rows[i].percentage;
        ++i;
    }
    // The shares of the listed rows must add up to the whole. An empty expected list would fail
    // here with a sum of 0, so empty reports are checked by other means.
    EXPECT_NEAR(percentages, 100.0, 1e-9);
}

} // namespace

// Food is 30 + 150 = 180: the 50 credit in the pharmacy's split does not offset the debit.
// Groceries count 2 for the two split lines of one purchase, and the donation stays at 80 despite
// its refund of 20.
TEST_F(ReportServiceTest, SpendingByCategoryCountsSplitLinesAndLeavesOutTransfersVoidAndRefunds) {
    const std::vector<CategorySpendingRow> rows = m_reports.spendingByCategory(checkingOnly(), m_asOf);
    expectCategories(rows, {{"Food", "Food", 180, 2},
                            {"Food : Groceries", "Food", 100, 2},
                            {"Charity", "Charity", 80, 1},
                            {"Uncategorized", "Uncategorized", 50, 1}});
    EXPECT_EQ(rows[0].id(), m_food);
    // Lines without a category have no id of their own to report, so the row answers with this
    // fixed text.
    EXPECT_EQ(rows[3].id(), "uncategorized");
    // The base of the percentage is the sum of the listed rows, 180 + 100 + 80 + 50 = 410, so Food
    // has about 43.9%.
    EXPECT_NEAR(rows[0].percentage, 180.0 / 410.0 * 100.0, 1e-12);

    // Only the donation goes. Food stays at 180 because the reimbursable line in its split is a
    // credit, which was not in the total to begin with.
    expectCategories(
        m_reports.spendingByCategory(checkingOnly(true), m_asOf),
        {{"Food", "Food", 180, 2}, {"Food : Groceries", "Food", 100, 2}, {"Uncategorized", "Uncategorized", 50, 1}});

    // An empty account set is every account; a deleted category keeps its id, named Uncategorized.
    ReportFilter all = checkingOnly();
    all.accountIds = QSet<QString>{};
    // Deleting comes last in this test because it changes the names and totals that the checks
    // above rely on.
    m_categories.deleteCategory(m_food);
    const std::vector<CategorySpendingRow> everything = m_reports.spendingByCategory(all, m_asOf);
    ASSERT_FALSE(everything.empty());
    EXPECT_EQ(everything[0].categoryName, "Uncategorized");
    // The airline's 500 and the blank payee's 50 were uncategorised before; 30 and 150 come from
    // Food and 100 from Groceries. The sum of 830 shows that the card is included as well.
    EXPECT_EQ(everything[0].amount, usd(500 + 50 + 30 + 150 + 100)); // children went with their parent
}

// A period takes both of its end days: March 31 counts towards March, April 1 does not.
TEST_F(ReportServiceTest, APeriodIncludesItsLastDay) {
    TransactionDraft d = at(2024, 3, 31, draft(m_checking, usd(-25), QStringLiteral("Bakery")));
    d.categoryId = m_food;
    save(d);
    d = at(2024, 4, 1, draft(m_checking, usd(-7), QStringLiteral("Bakery")));
    d.categoryId = m_food;
    save(d);
    expectCategories(m_reports.spendingByCategory(checkingOnly(), m_asOf),
                     {{"Food", "Food", 205, 3},
                      {"Food : Groceries", "Food", 100, 2},
                      {"Charity", "Charity", 80, 1},
                      {"Uncategorized", "Uncategorized", 50, 1}});
    // The same month as last month from April.
    ReportFilter last = checkingOnly();
    last.preset = ReportDatePreset::lastMonth;
    const std::vector<CategorySpendingRow> rows = m_reports.spendingByCategory(last, LocalDate(2024, 4, 20));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].amount, usd(205));
}

// All time covers every stored date here, so the set is read in one pass over the table; a line
// dated before the range sends the read back through the date index. Both give the same rows.
TEST_F(ReportServiceTest, SpendingByCategoryIsTheSameReadInOnePassOrThroughTheDateIndex) {
    // Neither filter names an account, so both accounts are read. The second one also checks that
    // reimbursable lines are dropped alike on both paths.
    const std::array<ReportFilter, 2> filters{
        ReportFilter{.preset = ReportDatePreset::allTime},
        ReportFilter{.preset = ReportDatePreset::allTime, .excludeReimbursable = true}};
    std::vector<std::vector<CategorySpendingRow>> onePass;
    for (const ReportFilter& filter : filters)
        onePass.push_back(m_reports.spendingByCategory(filter, m_asOf));
    // A guard against comparing two equally wrong empty results: the later checks only say that
    // both readings agree.
    ASSERT_EQ(onePass[0].size(), 4U); // food, groceries, charity and the uncategorized airline and blank payee

    TransactionDraft before = at(1999, 12, 31, draft(m_checking, usd(-7), QStringLiteral("Before")));
    before.categoryId = m_food;
    save(before);
    for (std::size_t f = 0; f < filters.size(); ++f) {
        SCOPED_TRACE(f);
        const std::vector<CategorySpendingRow> indexed = m_reports.spendingByCategory(filters[f], m_asOf);
        ASSERT_EQ(indexed.size(), onePass[f].size());
        for (std::size_t i = 0; i < indexed.size(); ++i) {
            EXPECT_EQ(indexed[i].id(), onePass[f][i].id());
            EXPECT_EQ(indexed[i].categoryName, onePass[f][i].categoryName);
            EXPECT_EQ(indexed[i].amount, onePass[f][i].amount);
            EXPECT_EQ(indexed[i].transactionCount, onePass[f][i].transactionCount);
            // Compared exactly, not within a tolerance, since both paths should divide the same
            // totals in the same way.
            EXPECT_EQ(indexed[i].percentage, onePass[f][i].percentage);
        }
    }
}

// With every stored date in the range, the category reports read the set in one pass over the table
// and match the split lines to their transactions in memory; a line dated where no range reaches
// sends them back through the date index and the joined lines. Both read the same rows, for every
// filter and for stored values the services never write.
TEST_F(ReportServiceTest, CategoryReportsAreTheSameReadInOnePassOrThroughTheDateIndex) {
    TransactionDraft d = at(2024, 3, 11, draft(m_card, usd(-90), QStringLiteral("Market")));
    // The second line has no category. It gives the only row here whose category id is truly
    // absent, 20, to be told apart from the rows whose id is merely unknown.
    d.splits = {splitLine(usd(-70), m_food), splitLine(usd(-20))};
    const QString market = save(d).id;
    // The only reconciled transaction, so the filter for reconciled lines should find its two
    // split lines and nothing else.
    craft("UPDATE transactions SET status = 'reconciled' WHERE id = ?1", {market});
    // A line whose transaction id is stored as a blob belongs to no transaction: SQL never finds a
    // blob equal to a text.
    craftUnchecked("INSERT INTO transaction_splits (id, transaction_id, category_id, amount) "
                   "VALUES ('stray', CAST(?1 AS BLOB), ?2, ?3)",
                   {market, m_food, SqlValue(usd(-7000).rawValue())});
    // A category id or a kind stored as a blob reads as its text; two ids of broken UTF-8 that read
    // as the same text are one category.
    craftUnchecked("UPDATE transactions SET category_id = CAST(category_id AS BLOB) WHERE payee_name = 'Cafe'");
    // If the blob were not recognised as a transfer, the 200 would turn up as uncategorised
    // spending.
    craft("UPDATE transactions SET kind = CAST(kind AS BLOB) WHERE kind = 'transfer'");
    // Two different invalid bytes, each decoded as the replacement character: the 30 here and the
    // airline's 500 below become one row of 530 with 2 lines.
    craftUnchecked("UPDATE transactions SET category_id = CAST(X'FF' AS TEXT) WHERE payee_name = 'WHOLE FOODS'");
    craftUnchecked("UPDATE transactions SET category_id = CAST(X'FE' AS TEXT) WHERE payee_name = 'Airline'");
    // Whatever an unknown id reads, it stays apart from the uncategorised lines.
    craftUnchecked("UPDATE transactions SET category_id = '__uncat__' WHERE amount = ?1",
                   {SqlValue(usd(-50).rawValue())});

    // The last filter names an account that does not exist. That must match nothing, unlike an
    // empty or absent set, which matches every account.
    const std::vector<ReportFilter> filters{
        {.preset = ReportDatePreset::allTime},
        {.preset = ReportDatePreset::allTime, .excludeReimbursable = true},
        {.preset = ReportDatePreset::allTime, .accountIds = QSet<QString>{m_card.id}},
        {.preset = ReportDatePreset::allTime, .onlyReconciled = true},
        {.preset = ReportDatePreset::allTime, .accountIds = QSet<QString>{QStringLiteral("no such account")}},
    };
    // Both reports for one filter, so that they can be compared together between the two runs.
    struct Reports {
        std::vector<CategorySpendingRow> spending;
        CategoryInflationSummary inflation;
    };
    // Builds its results anew at each call from what is then stored, so the same call serves
    // before and after the undated line is added.
    const auto run = [&] {
        std::vector<Reports> reports;
        for (const ReportFilter& filter : filters)
            reports.push_back({m_reports.spendingByCategory(filter, m_asOf), m_reports.categoryInflation(filter, m_asOf)});
        return reports;
    };
    const std::vector<Reports> onePass = run();
    // Food is 10 + 150 + 70 = 230: the blob id still counts, the 30 has moved to the unreadable
    // id, and the stray 7000 is absent. Three rows share the name Uncategorized but differ in id,
    // so they are not merged.
    expectCategories(onePass[0].spending, {{"Uncategorized", "Uncategorized", 530, 2},
                                           {"Food", "Food", 230, 3},
                                           {"Food : Groceries", "Food", 100, 2},
                                           {"Charity", "Charity", 80, 1},
                                           {"Uncategorized", "Uncategorized", 50, 1},
                                           {"Uncategorized", "Uncategorized", 20, 1}});
    // Repeats the helper's size check because a failed ASSERT in the helper does not stop this
    // test, and the lines below index up to row 5.
    ASSERT_EQ(onePass[0].spending.size(), 6U);
    EXPECT_EQ(onePass[0].spending[0].id(), QString(QChar::ReplacementCharacter));
    EXPECT_EQ(onePass[0].spending[4].categoryId, "__uncat__");
    EXPECT_EQ(onePass[0].spending[5].categoryId, std::nullopt);
    // The yearly total covers the same lines as the rows above: 530 + 230 + 100 + 80 + 50 + 20 =
    // 1010.
    EXPECT_EQ(onePass[0].inflation.totalByYear.at(2024), usd(1010));
    EXPECT_EQ(onePass[3].spending.size(), 2U); // the market's two lines
    EXPECT_TRUE(onePass[4].spending.empty());
    EXPECT_TRUE(onePass[4].inflation.rows.empty());

    d = draft(m_checking, usd(-3), QStringLiteral("Undated"));
    d.categoryId = m_food;
    // A date that is no date lies in no range, so it forces the other way of reading without
    // belonging in any result. Were it counted, Food would rise by 3 for the filters that take in
    // the checking account.
    craft("UPDATE transactions SET date = 'unreadable' WHERE id = ?1", {save(d).id});
    const std::vector<Reports> indexed = run();
    for (std::size_t f = 0; f < filters.size(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(indexed[f].spending, onePass[f].spending);
        EXPECT_TRUE(indexed[f].inflation == onePass[f].inflation);
    }
}

// Payee totals are taken per transaction, not per split line: the groceries are 100 + 30 = 130
// over 2 transactions, though the first has two lines. The blank payee is listed under a name of
// its own.
TEST_F(ReportServiceTest, SpendingByPayeeGroupsNamesAndExcludingReimbursableNeverRaisesATotal) {
    struct Want {
        const char* name;
        std::int64_t dollars, count;
    };
    // Checks rows by position, like the category helper. The ASSERT returns from the lambda only,
    // which is why it must return nothing.
    const auto expectPayees = [](const std::vector<PayeeSpendingRow>& rows, std::initializer_list<Want> want) {
        ASSERT_EQ(rows.size(), want.size());
        std::size_t i = 0;
        for (const Want& w : want) {
            EXPECT_EQ(rows[i].payeeName, QString::fromUtf8(w.name));
            EXPECT_EQ(rows[i].amount, usd(w.dollars)) << w.name;
            EXPECT_EQ(rows[i].transactionCount, w.count) << w.name;
            ++i;
        }
    };
    expectPayees(m_reports.spendingByPayee(checkingOnly(), m_asOf),
                 {{"Whole  Foods", 130, 2}, {"Pharmacy", 100, 1}, {"Red Cross", 80, 1}, {"Unknown Payee", 50, 1}});
    // The pharmacy's split nets to 100 without its reimbursable credit, not the 150 of its debit.
    expectPayees(m_reports.spendingByPayee(checkingOnly(true), m_asOf),
                 {{"Whole  Foods", 130, 2}, {"Pharmacy", 100, 1}, {"Unknown Payee", 50, 1}});

    // Later lines join the name read first, whether stored in another case or as a blob.
    save(at(2024, 3, 12, draft(m_checking, usd(-5), QStringLiteral("whole foods"))));
    const QString blob = save(at(2024, 3, 13, draft(m_checking, usd(-1), QStringLiteral("Pharmacy")))).id;
    // Changes only the storage type of the name, not its bytes. The extra 1 must join the
    // pharmacy's 100 rather than open a second row.
    craft("UPDATE transactions SET payee_name = CAST(payee_name AS BLOB) WHERE id = ?1", {blob});
    expectPayees(m_reports.spendingByPayee(checkingOnly(), m_asOf),
                 {{"Whole  Foods", 135, 3}, {"Pharmacy", 101, 2}, {"Red Cross", 80, 1}, {"Unknown Payee", 50, 1}});
}

// Months without income or spending get no row: the ledger opens in January, yet the first row is
// February. The refund counts as income, 2000 + 20, instead of lowering the month's expenses.
TEST_F(ReportServiceTest, IncomeVsSpendingByMonth) {
    ReportFilter filter = checkingOnly();
    filter.preset = ReportDatePreset::allTime;
    std::vector<MonthlyCashFlowRow> rows = m_reports.incomeVsSpending(filter, m_asOf);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id(), "2024-02");
    EXPECT_EQ(rows[0].expenses, usd(10));
    EXPECT_EQ(rows[1].income, usd(2020));
    // Whole transactions, so the pharmacy adds 100 and not the 150 of its debit line. The transfer
    // of 200 and the void 999 are missing from the sum.
    EXPECT_EQ(rows[1].expenses, usd(100 + 30 + 50 + 80 + 100));
    EXPECT_EQ(rows[1].net(), usd(2020 - 360));
    EXPECT_EQ(rows[1].shortLabel(QLocale(QStringLiteral("en_US"))), "Mar 2024");

    filter.excludeReimbursable = true;
    rows = m_reports.incomeVsSpending(filter, m_asOf);
    // The donation's 80 leaves the 360 and 280 remains. The pharmacy keeps its 100, as only a
    // credit within its split is reimbursable.
    EXPECT_EQ(rows[1].expenses, usd(100 + 30 + 50 + 100));

    craft("UPDATE transactions SET status = 'reconciled' WHERE id = ?1", {m_salaryId});
    // Added to the reimbursable setting above, not instead of it. With the salary as the sole
    // reconciled line, February has nothing left and loses its row.
    filter.onlyReconciled = true;
    rows = m_reports.incomeVsSpending(filter, m_asOf);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].income, usd(2000));
    EXPECT_TRUE(rows[0].expenses.isZero());
}

// Each point but the last is a month's end; the last is today. Asking for 1 month still gives two
// points, and asking for 100 gives 60, so the count is held between those bounds.
TEST_F(ReportServiceTest, NetWorthAtMonthEndsAndToday) {
    const Account later = m_accounts.createAccount(
        QStringLiteral("Savings"), AccountType::savings, QStringLiteral("USD"), std::nullopt, std::nullopt, usd(700),
        LocalDate(2024, 3, 5), std::nullopt, std::nullopt, false, std::nullopt);
    const Account closed = m_accounts.createAccount(QStringLiteral("Old"), AccountType::savings, QStringLiteral("USD"),
                                                    std::nullopt, std::nullopt, usd(5000), LocalDate(2020, 1, 1),
                                                    std::nullopt, std::nullopt, false, std::nullopt);
    // A closed account is left out even at dates when it was open: its 5000 is not in the 990 of
    // February 29.
    m_accounts.setClosed(closed.id, true);
    (void)later;
    const std::vector<NetWorthHistoryRow> rows = m_reports.netWorthOverTime(1, m_asOf);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].date, LocalDate(2024, 2, 29));
    EXPECT_EQ(rows[0].assets, usd(990));
    EXPECT_TRUE(rows[0].liabilities.isZero());
    EXPECT_EQ(rows[1].date, m_asOf);
    // The savings account opened on March 5, so its 700 is in this point but not in the February
    // one.
    EXPECT_EQ(rows[1].assets, usd(2450 + 700));
    EXPECT_EQ(rows[1].liabilities, usd(300));
    // Assets less liabilities, 3150 - 300. What is owed on the card is reported as a positive 300,
    // not as a negative asset.
    EXPECT_EQ(rows[1].netWorth, usd(2850));

    // Twelve points ending today reach back eleven month ends, from April 30, 2025 to February 28,
    // 2026. The last one also shows that the end of February follows the year: the test above had
    // the 29th.
    const std::vector<NetWorthHistoryRow> year = m_reports.netWorthOverTime(12, LocalDate(2026, 3, 15));
    ASSERT_EQ(year.size(), 12u);
    EXPECT_EQ(year.front().date, LocalDate(2025, 4, 30));
    EXPECT_EQ(year[10].date, LocalDate(2026, 2, 28));
    EXPECT_EQ(m_reports.netWorthOverTime(100, m_asOf).size(), 60u);
}

// An account's opening balance counts from the day it opened on: at today's point for one opened
// today (as the onboarding wizard opens them), at a month end's point for one opened that day, and
// at no point before.
TEST_F(ReportServiceTest, NetWorthCountsAnAccountFromTheDayItOpened) {
    // Opens a savings account without any transaction, so only the opening balance and its date
    // can move the totals.
    const auto open = [&](const char* name, std::int64_t dollars, LocalDate opened) {
        (void)m_accounts.createAccount(QString::fromLatin1(name), AccountType::savings, QStringLiteral("USD"),
                                       std::nullopt, std::nullopt, usd(dollars), opened, std::nullopt, std::nullopt,
                                       false, std::nullopt);
    };
    open("Opened today", 400, m_asOf);
    open("Opened on the month end", 60, LocalDate(2024, 2, 29));
    open("Opened the day after it", 5, LocalDate(2024, 3, 1));
    // One day past the last point. Its 7000 is large enough to be plain in the assets if the
    // comparison let it in.
    open("Opened tomorrow", 7000, LocalDate(2024, 3, 16));
    const std::vector<NetWorthHistoryRow> rows = m_reports.netWorthOverTime(2, m_asOf);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].date, LocalDate(2024, 2, 29));
    EXPECT_EQ(rows[0].assets, usd(990 + 60));
    EXPECT_EQ(rows[1].date, m_asOf);
    // The 2450 of the checking account plus the three balances opened by today. The 5 of March 1
    // is here but not in the February point, which takes only the 60 opened on its own day.
    EXPECT_EQ(rows[1].assets, usd(2450 + 400 + 60 + 5));
    EXPECT_EQ(rows[1].liabilities, usd(300));
}

// Each account's lines count from the first report date on or after their month's end: earlier
// months all at the first date, a line on a month end at that date, none after the last date; a
// stored day is placed by its first seven characters, as a month, or left out when they are none.
TEST_F(ReportServiceTest, NetWorthPlacesEachLineAtItsMonthEnd) {
    // Earlier than both the first report date and the day the account opened, yet still part of
    // the first balance: nothing that moved the account is dropped for being old.
    save(at(2023, 12, 15, draft(m_checking, usd(100), QStringLiteral("Gift"), TransactionKind::deposit)));
    save(at(2024, 1, 31, draft(m_checking, usd(-25), QStringLiteral("Shop"))));
    save(at(2024, 2, 10, draft(m_card, usd(-40), QStringLiteral("Shop"))));
    save(at(2024, 3, 20, draft(m_checking, usd(999), QStringLiteral("Later"), TransactionKind::deposit)));
    // The line is saved with a full date in January and then cut to a bare month, so it must count
    // at February's end and not at January's.
    craft("UPDATE transactions SET date = '2024-02' WHERE id = ?1",
          {save(at(2024, 1, 2, draft(m_checking, usd(7), QStringLiteral("Short"), TransactionKind::deposit))).id});
    // Not readable as a month. Its 3000 would push the assets below zero if it were placed at any
    // of the dates.
    craft("UPDATE transactions SET date = '20x4-01-05' WHERE id = ?1",
          {save(at(2024, 1, 3, draft(m_checking, usd(-3000), QStringLiteral("Odd")))).id});

    const std::vector<NetWorthHistoryRow> rows = m_reports.netWorthOverTime(3, m_asOf);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].date, LocalDate(2024, 1, 31));
    EXPECT_EQ(rows[0].assets, usd(1000 + 100 - 25));
    EXPECT_TRUE(rows[0].liabilities.isZero());
    // February builds on January's 1075: less the 10 of the fixture, plus the 7 of the line with
    // the shortened date, makes 1072. Balances run on from point to point.
    EXPECT_EQ(rows[1].assets, usd(1075 - 10 + 7));
    EXPECT_EQ(rows[1].liabilities, usd(40));
    // The fixture's 2450 already holds the 10 of February, so only this test's own lines are
    // added. The deposit of 999 on March 20 lies after today and is missing.
    EXPECT_EQ(rows[2].assets, usd(2450 + 100 - 25 + 7));
    EXPECT_EQ(rows[2].liabilities, usd(300 + 40));
    EXPECT_EQ(rows[2].netWorth, usd(2532 - 340));
}

// Unlike spending by category, deposits and expenses of one tax line are set off here: 80 - 20 =
// 60 over 2 transactions. The dates show the full calendar month even though today is the 15th.
TEST_F(ReportServiceTest, TaxSummaryNetsEachLine) {
    const TaxReportSummary summary = m_reports.taxSummary(checkingOnly(), m_asOf);
    EXPECT_EQ(summary.startDate, LocalDate(2024, 3, 1));
    EXPECT_EQ(summary.endDate, LocalDate(2024, 3, 31));
    ASSERT_EQ(summary.incomeLines.size(), 1u);
    EXPECT_EQ(summary.incomeLines[0].taxLineItem, "Salary"); // no line item: the category's name
    EXPECT_EQ(summary.incomeLines[0].totalAmount, usd(2000));
    ASSERT_EQ(summary.deductionLines.size(), 1u);
    EXPECT_EQ(summary.deductionLines[0].id(), "expense_Schedule A");
    EXPECT_EQ(summary.deductionLines[0].totalAmount, usd(60)); // the refund lowers the line
    EXPECT_EQ(summary.deductionLines[0].transactionCount, 2);
    EXPECT_EQ(summary.totalTaxDeductions(), usd(60));
    EXPECT_EQ(summary.totalTaxableIncome(), usd(2000));
    // The ledger holds no sale of an investment, so there is no gain to report.
    EXPECT_TRUE(summary.shortTermCapitalGains.isZero());
}

// Reports are compared as whole values, so the account set, the flags and the times must also
// survive being stored and read back.
TEST_F(ReportServiceTest, SavedReportsAreReplacedByIdAndListedNewestFirst) {
    const QDateTime early(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    const QDateTime late(QDate(2024, 2, 1), QTime(9, 0), Qt::UTC);
    SavedReport a = SavedReport::make(QStringLiteral("A"), QStringLiteral("Mine"), ReportType::spendingByPayee,
                                      ReportDatePreset::lastYear, QSet<QString>{"b", "a"}, true, early);
    const SavedReport b = SavedReport::make(QStringLiteral("B"), QStringLiteral("Other"), ReportType::taxSummary,
                                            ReportDatePreset::ytd, std::nullopt, false, late);
    (void)m_reports.saveReport(a);
    (void)m_reports.saveReport(b);
    EXPECT_EQ(m_reports.fetchSavedReports(), (std::vector<SavedReport>{b, a}));
    a.name = QStringLiteral("Renamed");
    // Moves the renamed report one day past the other. A list that still holds two entries, now in
    // the opposite order, shows both that the old row was replaced and that the time decides the
    // order.
    a.createdAt = late.addDays(1);
    (void)m_reports.saveReport(a);
    EXPECT_EQ(m_reports.fetchSavedReports(), (std::vector<SavedReport>{a, b}));
    // Deleting an id that is not there must neither fail nor remove anything else.
    m_reports.deleteSavedReport(QStringLiteral("nope"));
    m_reports.deleteSavedReport(QStringLiteral("B"));
    EXPECT_EQ(m_reports.fetchSavedReports(), (std::vector<SavedReport>{a}));

    // Written by SQL because SavedReport takes its type from the enum. Its time is the newest of
    // all, so it would head the list if it were not skipped.
    craft("INSERT INTO saved_reports (id, name, report_type, created_at) VALUES ('C', 'c', 'bogus', ?1)",
          {SqlValue(QStringLiteral("2024-03-01T00:00:00Z"))});
    // A saved report of a type this build does not know is left out; the others stay listed.
    EXPECT_EQ(m_reports.fetchSavedReports(), (std::vector<SavedReport>{a}));
}

TEST_F(ReportServiceTest, CSVLayoutsByteForByte) {
    // An amount of 12.345, half a cent off, with quotes and a comma in the payee. It tests
    // rounding and quoting together: 12.35 in the file, and each inner quote doubled.
    TransactionDraft odd = draft(m_checking, MoneyAmount::fromRaw(-123450), QStringLiteral("He said \"hi\", ok"));
    odd.date = LocalDate(2024, 3, 11);
    save(odd);

    // The percentages come from exact amounts: 130 of 372.345 is 34.91%. Adding up the rounded
    // column would give 372.35.
    EXPECT_EQ(m_reports.exportCSV(ReportType::spendingByPayee, checkingOnly(), std::nullopt, m_asOf),
              "Payee,Transactions,Amount,Percent\n"
              "\"Whole  Foods\",2,130.00,34.91%\n"
              "\"Pharmacy\",1,100.00,26.86%\n"
              "\"Red Cross\",1,80.00,21.49%\n"
              "\"Unknown Payee\",1,50.00,13.43%\n"
              "\"He said \"\"hi\"\", ok\",1,12.35,3.32%\n");
    EXPECT_EQ(m_reports.exportCSV(ReportType::spendingByCategory, checkingOnly(true), std::nullopt, m_asOf),
              "Category,Transactions,Amount,Percent\n"
              "\"Food\",2,180.00,52.58%\n"
              "\"Food : Groceries\",2,100.00,29.21%\n"
              "\"Uncategorized\",2,62.35,18.21%\n");
    ReportFilter all = checkingOnly();
    all.preset = ReportDatePreset::allTime;
    // The net column is rounded from the exact difference, 2020 - 372.345 = 1647.655, hence
    // 1647.66. Subtracting the two printed columns would give 1647.65, so the file must not be
    // computed from its own text.
    EXPECT_EQ(m_reports.exportCSV(ReportType::incomeVsSpending, all, std::nullopt, m_asOf),
              "Month,Income,Expenses,Net Cash Flow\n"
              "2024-02,0.00,10.00,-10.00\n"
              "2024-03,2020.00,372.35,1647.66\n");
    EXPECT_EQ(m_reports.exportCSV(ReportType::taxSummary, checkingOnly(), std::nullopt, m_asOf),
              "Section,Tax Line Item,Count,Amount\n"
              "Taxable Income,\"Salary\",1,2000.00\n"
              "Tax Deduction,\"Schedule A\",2,60.00\n"
              "Schedule D,\"Short-Term Capital Gains\",0,0.00\n"
              "Schedule D,\"Long-Term Capital Gains\",0,0.00\n");
    const QString netWorth = m_reports.exportCSV(ReportType::netWorthOverTime, all, std::nullopt, m_asOf);
    EXPECT_TRUE(netWorth.startsWith("Date,Assets,Liabilities,Net Worth\n2023-04-30,0.00,0.00,0.00\n"));
    // The filter names only the checking account, yet the card's 300 is there: net worth takes in
    // all accounts whatever the filter says.
    EXPECT_TRUE(netWorth.endsWith("2024-03-15,2437.66,300.00,2137.66\n"));
    // One header and twelve points, each closed by a line feed, the last one included.
    EXPECT_EQ(netWorth.count(u'\n'), 13);
}

// A payee a spreadsheet would run as a formula is guarded; the amounts, negative ones included,
// stay numbers.
TEST_F(ReportServiceTest, CSVTextCellsThatLookLikeFormulasAreGuarded) {
    TransactionDraft formula = draft(m_checking, MoneyAmount::fromRaw(-50000), QStringLiteral("=1+1"));
    formula.date = LocalDate(2024, 3, 11);
    save(formula);
    TransactionDraft minus = draft(m_checking, MoneyAmount::fromRaw(-30000), QStringLiteral("-5"));
    minus.date = LocalDate(2024, 3, 11);
    save(minus);
    const QString csv = m_reports.exportCSV(ReportType::spendingByPayee, checkingOnly(), std::nullopt, m_asOf);
    EXPECT_TRUE(csv.contains(QStringLiteral("\n\"'=1+1\",1,5.00,"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("\n\"'-5\",1,3.00,"))) << csv.toStdString();
    // This layout has no text column, and a quote mark in front of a number would turn it into
    // text, so no apostrophe may appear at all.
    EXPECT_EQ(m_reports.exportCSV(ReportType::incomeVsSpending, checkingOnly(), std::nullopt, m_asOf).count(u'\''), 0);

    // A top-level category named like a formula, in the category inflation rows.
    TransactionDraft food = draft(m_checking, usd(-12), QStringLiteral("Deli"));
    food.date = LocalDate(2024, 3, 12);
    food.categoryId =
        m_categories.createCategory(QStringLiteral("=Food"), std::nullopt, CategoryKind::expense, false, std::nullopt)
            .id;
    save(food);
    const QString inflation = m_reports.exportCSV(ReportType::categoryInflation, checkingOnly(), std::nullopt, m_asOf);
    EXPECT_TRUE(inflation.contains(QStringLiteral("\n\"'=Food\",12.00,"))) << inflation.toStdString();
    // The mirror of the check above: the same name must not also be present without its guard.
    EXPECT_FALSE(inflation.contains(QStringLiteral("\n\"=Food\""))) << inflation.toStdString();
}

// Every text column of every report's CSV, filled with text a spreadsheet would run as a formula
// and holding double quotes: each cell is quoted, its quotes doubled, and a leading apostrophe
// keeps it text. The layouts without text columns (income against spending, net worth, the
// income-to-tax trend) write only numbers and dates.
TEST_F(ReportServiceTest, EveryTextColumnOfEveryReportCSVIsGuardedAndQuoted) {
    const Account joint = m_accounts.createAccount(
        QStringLiteral("@Joint \"Card\""), AccountType::checking, QStringLiteral("USD"), std::nullopt, std::nullopt,
        usd(500), LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt);
    const Category fees = m_categories.createCategory(QStringLiteral("+Fees"), std::nullopt, CategoryKind::expense,
                                                      true, QStringLiteral("-Line 21 \"Other\""));
    TransactionDraft d =
        at(2024, 3, 12, draft(joint, usd(-25), QStringLiteral("=HYPERLINK(\"https://x.example\",\"Refund\")")));
    d.categoryId = fees.id;
    // Needed for the line to enter the reimbursable audit at all.
    d.isReimbursable = true;
    const QString lineId = save(d).id;
    const ExpenseReport trip =
        m_expenses.saveReport(ExpenseReport{.id = newRecordId(), .title = QStringLiteral("=Trip \"May\"")});
    // The line must be saved first, as the assignment goes by its id. It gives the audit row a
    // report title, and the status Draft, instead of Unassigned in both places.
    m_expenses.assignItem(lineId, std::nullopt, trip.id);
    const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    (void)m_taxHub.saveFormRecord(TaxFormRecord{.id = QStringLiteral("W2024"),
                                                .taxYear = 2024,
                                                .formType = TaxFormType::w2,
                                                .issuerName = QStringLiteral("+1-555-0100 Payroll"),
                                                .grossIncome = usd(60000),
                                                .createdAt = moment,
                                                .updatedAt = moment});

    struct Case {
        const char* column;
        ReportType type;
        const char* expected;
    };
    // Each expected text starts with a line feed to tie it to a whole row. In the audit row, 3 is
    // the days from March 12 to March 15, and No follows because that is short of the 30 days at
    // which a draft is flagged.
    const Case cases[] = {
        {"spending by payee: Payee", ReportType::spendingByPayee,
         "\n\"'=HYPERLINK(\"\"https://x.example\"\",\"\"Refund\"\")\",1,25.00,"},
        {"spending by category: Category", ReportType::spendingByCategory, "\n\"'+Fees\",1,25.00,"},
        {"tax summary: Tax Line Item", ReportType::taxSummary, "\nTax Deduction,\"'-Line 21 \"\"Other\"\"\",1,25.00\n"},
        {"category inflation: Category", ReportType::categoryInflation, "\n\"'+Fees\",25.00,"},
        {"reimbursable audit: Payee, Account, Report and Status", ReportType::reimbursableAudit,
         "\n2024-03-12,\"'=HYPERLINK(\"\"https://x.example\"\",\"\"Refund\"\")\",\"'@Joint \"\"Card\"\"\","
         "\"'=Trip \"\"May\"\"\",\"Draft\",3,No,25.00\n"},
        {"tax prep packet: Item of a tax form", ReportType::taxPrepPacket,
         "\n2024,Tax Form (W-2),\"'+1-555-0100 Payroll\",60000.00\n"},
        {"tax prep packet: Item of a ledger line", ReportType::taxPrepPacket,
         "\n2024,Ledger Tax Deduction,\"'-Line 21 \"\"Other\"\"\",25.00\n"},
    };
    // Names no account, as the line under test sits in the account created here and not in the
    // checking account.
    const ReportFilter everyAccount{.preset = ReportDatePreset::thisMonth};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // The year matters to the tax packet: without it the packet would cover 2023, the year
        // before m_asOf, which has neither the form nor the expense.
        const QString csv = m_reports.exportCSV(c.type, everyAccount, 2024, m_asOf);
        EXPECT_TRUE(csv.contains(QString::fromUtf8(c.expected))) << csv.toStdString();
    }
}

TEST_F(ReportServiceTest, IncomeToTaxTrendCopiesTheTaxHubYearsAndWeighsTheAverages) {
    // With no tax forms stored the trend must be the same as a default-made summary: no rows, and
    // no division by a gross income of zero.
    EXPECT_EQ(m_reports.incomeToTaxTrend(), IncomeToTaxReportSummary{});
    const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    // The later year is saved first, while the rows are expected from 2023 onwards, so the report
    // has to put them in order itself.
    for (const auto& [year, gross] : {std::pair<int, int>{2024, 80000}, {2023, 50000}})
        (void)m_taxHub.saveFormRecord(TaxFormRecord{.id = QStringLiteral("W%1").arg(year),
                                                    .taxYear = year,
                                                    .formType = TaxFormType::w2,
                                                    .issuerName = QStringLiteral("Acme"),
                                                    .grossIncome = usd(gross),
                                                    .createdAt = moment,
                                                    .updatedAt = moment});
    const TaxHubSnapshot hub = m_taxHub.fetchSnapshot();
    const IncomeToTaxReportSummary trend = m_reports.incomeToTaxTrend();
    ASSERT_EQ(trend.rows.size(), 2u);
    MoneyAmount federal;
    for (std::size_t i = 0; i < 2; ++i) {
        const IncomeToTaxYearRow& row = trend.rows[i];
        // The tax figures are read from the hub and not written out here, so this test checks the
        // copying and leaves the tax rules to the hub. A missing year would throw at this lookup.
        const TaxYearComputedSummary& y = hub.summariesByYear.at(2023 + std::int64_t(i));
        EXPECT_EQ(row.taxYear, 2023 + std::int64_t(i));
        EXPECT_EQ(row.grossIncome, y.grossIncome);
        EXPECT_EQ(row.totalCombinedTax, y.totalCombinedTax);
        EXPECT_EQ(row.stateTax, y.estimatedStateTax);
        EXPECT_EQ(row.marginalRatePct, y.marginalBracketRatePct);
        EXPECT_EQ(row.formCount, 1);
        federal += y.totalFederalTax;
    }
    EXPECT_EQ(trend.totalGrossIncome, usd(130000));
    // The average is all federal tax over all gross income, so the year with 80000 weighs more
    // than the one with 50000; it is not the mean of the two yearly rates. The division repeats
    // the precision and rounding needed to arrive at the same double.
    EXPECT_DOUBLE_EQ(trend.averageFederalEffectiveRatePct,
                     federal.decimalValue().divided(usd(130000).decimalValue(), 20, RoundingMode::halfEven).toDouble() *
                         100.0);
    ASSERT_TRUE(trend.ratioDeltaFirstToLatestPct);
    // The difference between two percentages, in points, from the earliest year to the latest. It
    // is optional, so it is asserted before being read.
    EXPECT_DOUBLE_EQ(*trend.ratioDeltaFirstToLatestPct,
                     trend.rows[1].incomeToTaxRatioPct - trend.rows[0].incomeToTaxRatioPct);

    const QString csv = m_reports.exportCSV(ReportType::incomeToTaxTrend, checkingOnly(), std::nullopt, m_asOf);
    const QStringList lines = csv.split(u'\n');
    ASSERT_EQ(lines.size(), 4); // header, two years, the empty rest after the last line feed
    EXPECT_EQ(lines[0], "Tax Year,Gross Income,Federal Tax,State Tax,FICA Tax,Total Combined Tax,Retirement "
                        "Contributions,Federal Effective %,Total Income-to-Tax %,Marginal Bracket %,Forms");
    // Splitting at commas works because this layout has no quoted text. Index 9 is the marginal
    // rate and index 10 the number of forms.
    const QStringList fields = lines[1].split(u',');
    ASSERT_EQ(fields.size(), 11);
    EXPECT_EQ(fields[0], "2023");
    EXPECT_EQ(fields[1], "50000.00");
    // The end passed to to_chars is one short of the array, which leaves room for the terminating
    // zero written where the digits stop.
    char marginal[32];
    *std::to_chars(marginal, marginal + 31, trend.rows[0].marginalRatePct, std::chars_format::fixed, 1).ptr = 0;
    EXPECT_EQ(fields[9], QString::fromLatin1(marginal) + u'%');
    EXPECT_EQ(fields[10], "1");
    EXPECT_TRUE(lines[3].isEmpty());
}

// Groceries have no row of their own: their 100 is part of Food. The comparison is with the latest
// earlier year that has spending, not with the calendar year before.
TEST_F(ReportServiceTest, CategoryInflationRollsUpToTopLevelCategoriesByYear) {
    // 2022 spending only, skipping 2023: 2022 is then the previous year.
    TransactionDraft d = draft(m_checking, usd(-40), QStringLiteral("Cafe"));
    d.date = LocalDate(2022, 6, 1);
    d.categoryId = m_food;
    save(d);
    d = draft(m_checking, usd(-25), QStringLiteral("Gift"));
    d.date = LocalDate(2022, 7, 1);
    save(d); // uncategorised

    ReportFilter filter = checkingOnly();
    filter.preset = ReportDatePreset::thisMonth; // plays no part
    // Run once 2024 is over, so whole years compare.
    const LocalDate after(2025, 1, 10);
    const CategoryInflationSummary summary = m_reports.categoryInflation(filter, after);
    // An empty value means whole years were compared, with no cut-off day.
    EXPECT_FALSE(summary.comparedThrough);
    EXPECT_EQ(summary.years, (std::vector<std::int64_t>{2022, 2024}));
    EXPECT_EQ(summary.previousYear, 2022);
    EXPECT_EQ(summary.latestYear, 2024);
    ASSERT_EQ(summary.rows.size(), 3u);
    // Food: 2024 is 10 + 100 (groceries) + 30 + 150 (the split's debit; its credit never offsets).
    const CategoryInflationRow& food = summary.rows[0];
    EXPECT_EQ(food.categoryName, "Food");
    EXPECT_EQ(food.latestYearAmount, usd(290));
    EXPECT_EQ(food.previousYearAmount, usd(40));
    // From 40 to 290 is a rise of 250, and 250 / 40 gives 625%.
    EXPECT_EQ(food.yoyDelta, usd(250));
    ASSERT_TRUE(food.yoyPercentChange);
    EXPECT_DOUBLE_EQ(*food.yoyPercentChange, 625.0);
    EXPECT_EQ(summary.rows[1].categoryName, "Charity");
    // Nothing was spent here in 2022, so there is a change in dollars but no percentage: it would
    // mean dividing by zero. The export leaves that cell empty.
    EXPECT_FALSE(summary.rows[1].yoyPercentChange);
    EXPECT_EQ(summary.rows[1].yoyDelta, usd(80));
    const CategoryInflationRow& none = summary.rows[2];
    EXPECT_EQ(none.categoryName, "Uncategorized");
    EXPECT_EQ(none.latestYearAmount, usd(50));
    EXPECT_EQ(none.yoyDelta, usd(25));
    // 40 for Food and 25 uncategorised. For 2024 the rows add up to 290 + 80 + 50 = 420.
    EXPECT_EQ(summary.totalByYear.at(2022), usd(65));
    EXPECT_EQ(summary.totalByYear.at(2024), usd(420));
    ASSERT_TRUE(summary.overallYoYPercentChange);
    EXPECT_NEAR(*summary.overallYoYPercentChange, (420.0 - 65.0) / 65.0 * 100.0, 1e-9);

    filter.excludeReimbursable = true;
    EXPECT_EQ(m_reports.categoryInflation(filter, after).rows.size(), 2u); // the donation is out

    EXPECT_EQ(m_reports.exportCSV(ReportType::categoryInflation, checkingOnly(), std::nullopt, after),
              "Category,2022,2024,YoY Change ($),YoY Change (%)\n"
              "\"Food\",40.00,290.00,250.00,625.0%\n"
              "\"Charity\",0.00,80.00,80.00,\n"
              "\"Uncategorized\",25.00,50.00,25.00,100.0%\n");
    ReportFilter nobody = checkingOnly();
    // With no lines there are no years either, and the header keeps one empty year cell between
    // the fixed columns.
    nobody.accountIds = QSet<QString>{QStringLiteral("no such account")};
    EXPECT_EQ(m_reports.exportCSV(ReportType::categoryInflation, nobody, std::nullopt, m_asOf),
              "Category,,YoY Change ($),YoY Change (%)\n");
}

// A latest year still in progress is compared over the days it has had with the same days of the
// year before; on its last day, and once it is over, whole years compare. The years' own amounts
// stay whole throughout.
TEST_F(ReportServiceTest, CategoryInflationComparesAYearInProgressOverLikeSpans) {
    const Account wallet = m_accounts.createAccount(QStringLiteral("Wallet"), AccountType::cash, QStringLiteral("USD"),
                                                    std::nullopt, std::nullopt, {}, LocalDate(2026, 1, 1),
                                                    std::nullopt, std::nullopt, false, std::nullopt);
    const QString home = m_categories.createCategory(QStringLiteral("Home & Garden"), std::nullopt,
                                                     CategoryKind::expense, false, std::nullopt)
                             .id;
    // Takes the amount as a positive number and stores it as spending. All lines go to the new
    // wallet, which keeps the fixture's 2024 lines out of the years compared.
    const auto spend = [&](int y, int m, int day, std::int64_t dollars, const QString& category) {
        TransactionDraft d = at(y, m, day, draft(wallet, usd(-dollars), QStringLiteral("Shop")));
        d.categoryId = category;
        save(d);
    };
    spend(2026, 1, 1, 30, m_food);
    spend(2026, 6, 15, 20, m_food);
    // One day past the span to June 15. If it were counted, Food's earlier amount would be 250
    // instead of 50, and a rise of 50% would become a fall.
    spend(2026, 6, 16, 200, m_food);
    spend(2026, 12, 31, 500, home);
    spend(2027, 1, 1, 40, m_food);
    spend(2027, 6, 15, 35, m_food);
    spend(2027, 12, 31, 100, home); // entered ahead of its day

    // One viewing date with all that follows from it. An empty date stands for whole years, an
    // empty change for a category with nothing spent in the earlier span.
    struct Case {
        LocalDate asOf;
        std::optional<LocalDate> comparedThrough, previousThrough;
        std::int64_t foodLatest, foodPrevious;
        std::optional<double> foodChange;
        std::int64_t homeLatest, homePrevious;
        std::optional<double> homeChange;
        double overall;
        const char* csvNote;
        const char* csvHeader;
    };
    const std::vector<Case> cases = {
        // 1 January 2027 against 1 January 2026: Food 40 against 30; Home's 500 of 31 December is
        // outside the span, so it has no change to give.
        {LocalDate(2027, 1, 1), LocalDate(2027, 1, 1), LocalDate(2026, 1, 1), 40, 30, 10.0 / 30.0 * 100.0, 0, 0,
         std::nullopt, 10.0 / 30.0 * 100.0, "\n\"2027 to 2027-01-01 against 2026-01-01\"\n",
         "Category,2026 (2026-01-01),2027 (2027-01-01),YoY Change ($),YoY Change (%)\n"},
        // 1 January to 15 June of each: Food 40 + 35 against 30 + 20.
        {LocalDate(2027, 6, 15), LocalDate(2027, 6, 15), LocalDate(2026, 6, 15), 75, 50, 25.0 / 50.0 * 100.0, 0, 0,
         std::nullopt, 25.0 / 50.0 * 100.0, "\n\"2027 to 2027-06-15 against 2026-01-01 to 2026-06-15\"\n",
         "Category,2026 (2026-01-01 to 2026-06-15),2027 (2027-01-01 to 2027-06-15),YoY Change ($),YoY Change (%)\n"},
        // On its last day the year is whole: Food 75 against 250, Home 100 against 500.
        {LocalDate(2027, 12, 31), std::nullopt, std::nullopt, 75, 250, -175.0 / 250.0 * 100.0, 100, 500, -80.0,
         (175.0 - 750.0) / 750.0 * 100.0, "", "Category,2026,2027,YoY Change ($),YoY Change (%)\n"},
        // And so once it is over.
        {LocalDate(2028, 1, 2), std::nullopt, std::nullopt, 75, 250, -175.0 / 250.0 * 100.0, 100, 500, -80.0,
         (175.0 - 750.0) / 750.0 * 100.0, "", "Category,2026,2027,YoY Change ($),YoY Change (%)\n"},
    };
    const ReportFilter filter{.preset = ReportDatePreset::allTime, .accountIds = QSet<QString>{wallet.id}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asOf.isoString().toStdString());
        const CategoryInflationSummary summary = m_reports.categoryInflation(filter, c.asOf);
        EXPECT_EQ(summary.years, (std::vector<std::int64_t>{2026, 2027}));
        EXPECT_EQ(summary.comparedThrough, c.comparedThrough);
        EXPECT_EQ(summary.previousComparedThrough(), c.previousThrough);
        // The same in every case, also on January 1, 2027: the yearly totals include the lines
        // dated after asOf, and only the compared amounts are cut off.
        EXPECT_EQ(summary.totalByYear.at(2026), usd(750));
        EXPECT_EQ(summary.totalByYear.at(2027), usd(175));
        ASSERT_EQ(summary.rows.size(), 2u);
        // Looks a row up by name, since the order of the two categories differs between the cases.
        // A name that is not found gives an empty row, so the checks below fail instead of reading
        // past the end.
        const auto row = [&](const char* name) {
            const auto found = std::find_if(summary.rows.begin(), summary.rows.end(),
                                            [&](const CategoryInflationRow& r) { return r.categoryName == name; });
            return found == summary.rows.end() ? CategoryInflationRow{} : *found;
        };
        const CategoryInflationRow food = row("Food");
        EXPECT_EQ(food.amountsByYear, (std::map<std::int64_t, MoneyAmount>{{2026, usd(250)}, {2027, usd(75)}}));
        EXPECT_EQ(food.latestYearAmount, usd(c.foodLatest));
        EXPECT_EQ(food.previousYearAmount, usd(c.foodPrevious));
        EXPECT_EQ(food.yoyDelta, usd(c.foodLatest - c.foodPrevious));
        // Whether there is a change is settled first, because reading an empty optional is
        // undefined.
        ASSERT_EQ(food.yoyPercentChange.has_value(), c.foodChange.has_value());
        if (c.foodChange) {
            EXPECT_NEAR(*food.yoyPercentChange, *c.foodChange, 1e-9);
        }
        const CategoryInflationRow homeRow = row("Home & Garden");
        EXPECT_EQ(homeRow.amountsByYear, (std::map<std::int64_t, MoneyAmount>{{2026, usd(500)}, {2027, usd(100)}}));
        EXPECT_EQ(homeRow.latestYearAmount, usd(c.homeLatest));
        EXPECT_EQ(homeRow.previousYearAmount, usd(c.homePrevious));
        ASSERT_EQ(homeRow.yoyPercentChange.has_value(), c.homeChange.has_value());
        if (c.homeChange) {
            EXPECT_NEAR(*homeRow.yoyPercentChange, *c.homeChange, 1e-9);
        }
        ASSERT_TRUE(summary.overallYoYPercentChange);
        EXPECT_NEAR(*summary.overallYoYPercentChange, c.overall, 1e-9);
        // The overall change is based on the compared totals, not on the whole years: on June 15
        // these are 50 and 75, while the years stand at 750 and 175.
        EXPECT_EQ(summary.previousComparedTotal, usd(c.foodPrevious + c.homePrevious));
        EXPECT_EQ(summary.latestComparedTotal, usd(c.foodLatest + c.homeLatest));
        // The export's columns and changes are the screen's, and so is what it says of the spans.
        const QString csv = m_reports.exportCSV(ReportType::categoryInflation, filter, std::nullopt, c.asOf);
        EXPECT_TRUE(csv.startsWith(QString::fromLatin1(c.csvHeader))) << csv.toStdString();
        // The year columns hold the compared amounts: on June 15 the row reads 50.00, 75.00,
        // 25.00. That is why the header names the spans beside the years.
        const QString foodLine = QStringLiteral("\"Food\",%1.00,%2.00,%3.00,")
                                     .arg(c.foodPrevious)
                                     .arg(c.foodLatest)
                                     .arg(c.foodLatest - c.foodPrevious);
        EXPECT_TRUE(csv.contains(foodLine)) << csv.toStdString();
        // Tests for a non-empty C string. Without a note the file must be exactly the header and
        // two rows, three line feeds, so a stray note would be noticed.
        if (*c.csvNote) {
            EXPECT_TRUE(csv.endsWith(QString::fromLatin1(c.csvNote))) << csv.toStdString();
        } else {
            EXPECT_EQ(csv.count(u'\n'), 3) << csv.toStdString();
        }
    }
}

// February 29, 2028 has no counterpart in 2027, so the span ends on the 28th. With 2024 as the
// earlier year the 29th exists and is kept; the two years need not be adjacent. Without a cut-off
// day there is none for the earlier year either.
TEST(CategoryInflationSpanTest, ThePreviousSpanEndsOnTheSameDayOrTheMonthsLastDay) {
    CategoryInflationSummary summary{.previousYear = 2027, .latestYear = 2028, .comparedThrough = LocalDate(2028, 2, 29)};
    EXPECT_EQ(summary.previousComparedThrough(), LocalDate(2027, 2, 28));
    summary.previousYear = 2024;
    EXPECT_EQ(summary.previousComparedThrough(), LocalDate(2024, 2, 29));
    summary.comparedThrough.reset();
    EXPECT_EQ(summary.previousComparedThrough(), std::nullopt);
}

namespace {

// A line with one receipt unless told otherwise; passing 0 attachments is what makes it count as a
// missing receipt.
ExpenseLineItem line(const char* id, LocalDate date, std::int64_t dollars, std::int64_t attachments = 1) {
    return ExpenseLineItem{.id = QString::fromLatin1(id),
                           .accountName = QStringLiteral("Checking"),
                           .date = date,
                           .payeeName = QStringLiteral("Hotel, \"Grand\""),
                           .amount = usd(dollars),
                           .attachmentCount = attachments};
}

// Derives the total from the items, so the two cannot disagree, while the reimbursed sum is free
// to be less or more than it. The total must be summed before the items are moved away.
ExpenseReportSummary reportOf(const char* title, ExpenseReportStatus status, std::vector<ExpenseLineItem> items,
                              std::int64_t reimbursed) {
    ExpenseReportSummary summary;
    summary.report.title = QString::fromLatin1(title);
    summary.report.status = status;
    for (const ExpenseLineItem& item : items)
        summary.totalExpenses += item.amount;
    summary.items = std::move(items);
    summary.totalReimbursed = usd(reimbursed);
    return summary;
}

} // namespace

// The five reports cover one case each: a repayment that does not divide evenly, a draft, a part
// payment, a report marked as paid, and one repaid beyond its total. Two lines belong to no
// report.
TEST(ReimbursableAuditTest, SharesAreRoundedLineByLineAndOldLinesAreFlaggedAtTheThresholds) {
    const LocalDate asOf(2024, 6, 30);
    const auto daysBefore = [&](int days) { return asOf.addingDays(-days); };
    ExpenseDashboardSnapshot snapshot;
    snapshot.reports = {
        reportOf("Trip", ExpenseReportStatus::submitted,
                 {line("s1", daysBefore(59), 100), line("s2", daysBefore(60), 100), line("s3", daysBefore(10), 100, 0)},
                 100),
        reportOf("Draft", ExpenseReportStatus::draft, {line("d1", daysBefore(29), 40), line("d2", daysBefore(30), 40)},
                 0),
        reportOf("Partly", ExpenseReportStatus::partiallyReimbursed, {line("p1", daysBefore(400), 10)}, 5),
        reportOf("Paid", ExpenseReportStatus::reimbursed, {line("r1", daysBefore(5), 70)}, 1),
        reportOf("Over", ExpenseReportStatus::submitted, {line("o1", daysBefore(90), 20)}, 25),
    };
    // The second line is dated four days after asOf. It must be listed with 0 days outstanding,
    // not a negative number.
    snapshot.unassignedItems = {line("u1", daysBefore(30), 15), line("u2", LocalDate(2024, 7, 4), 5)};
    const ReimbursableAuditSummary audit = ReportService::auditReimbursable(snapshot, asOf);

    ASSERT_EQ(audit.yearlyRows.size(), 2u);
    const ReimbursableYearRow& y2024 = audit.yearlyRows[0];
    // Years are listed newest first. Only the line from 400 days back falls in 2023, and it has a
    // row to itself.
    EXPECT_EQ(y2024.year, 2024);
    EXPECT_EQ(y2024.totalReimbursable, usd(300 + 80 + 70 + 20 + 15 + 5));
    // 33.33 of each submitted line, all of the paid report, the over-reimbursed line whole.
    EXPECT_EQ(y2024.reimbursedAmount, MoneyAmount::cents(9999) + usd(70) + usd(20));
    // What each line still lacks is 66.67, three times 200.01. With the 189.99 reimbursed and the
    // 100 unassigned or in draft, the year's 490 is accounted for to the cent.
    EXPECT_EQ(y2024.submittedPendingAmount, MoneyAmount::cents(20001));
    EXPECT_EQ(y2024.unassignedOrDraftAmount, usd(80 + 15 + 5));
    EXPECT_EQ(y2024.missingReceiptCount, 1);
    EXPECT_EQ(audit.yearlyRows[1].year, 2023);
    EXPECT_EQ(audit.yearlyRows[1].submittedPendingAmount, usd(5));

    struct Want {
        const char* id;
        bool flagged;
        std::int64_t days;
    };
    // Flagged lines come first, then the longest outstanding. A submitted line is flagged from 60
    // days and a draft or unassigned one from 30, so s1 at 59 and d1 at 29 stay clear. The partly
    // repaid p1 is not flagged even at 400 days, and the lines of the paid and the overpaid report
    // are not listed at all.
    const Want want[] = {{"s2", true, 60},  {"d2", true, 30},  {"u1", true, 30},  {"p1", false, 400},
                         {"s1", false, 59}, {"d1", false, 29}, {"s3", false, 10}, {"u2", false, 0}};
    ASSERT_EQ(audit.unreimbursedItems.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].id);
        EXPECT_EQ(audit.unreimbursedItems[i].id(), want[i].id);
        EXPECT_EQ(audit.unreimbursedItems[i].isPotentiallyForgotten, want[i].flagged);
        EXPECT_EQ(audit.unreimbursedItems[i].daysOutstanding, want[i].days);
    }
    EXPECT_FALSE(audit.unreimbursedItems[2].reportTitle);
    EXPECT_EQ(audit.forgottenCount, 3);
    // Flagged lines count in full: s2 adds its 100, not the 66.67 still pending.
    EXPECT_EQ(audit.forgottenUnassignedTotal, usd(100 + 40 + 15));
    // The open amounts of both years: 200.01 submitted and 100 unassigned or in draft for 2024,
    // and 5 for 2023.
    EXPECT_EQ(audit.grandTotalUnreimbursed, MoneyAmount::cents(20001) + usd(100) + usd(5));
}

// Two tables in one file, parted by an empty line. The pharmacy appears through its reimbursable
// split line alone, and that credit is listed as 50.00 without a sign, so the year's total is 80 +
// 50 = 130. Days outstanding run up to March 15.
TEST_F(ReportServiceTest, ReimbursableAuditCSVListsYearsAndThenTheOpenLines) {
    EXPECT_EQ(m_reports.exportCSV(ReportType::reimbursableAudit, checkingOnly(), std::nullopt, m_asOf),
              "Year,Total Reimbursable,Reimbursed,Submitted Pending,Unassigned / Draft,Items,Missing Receipts\n"
              "2024,130.00,0.00,0.00,130.00,2,2\n"
              "\n"
              "Date,Payee,Account,Report,Status,Days Outstanding,Potentially Forgotten,Amount\n"
              "2024-03-07,\"Red Cross\",\"Checking\",\"Unassigned\",\"Unassigned\",8,No,80.00\n"
              "2024-03-09,\"Pharmacy\",\"Checking\",\"Unassigned\",\"Unassigned\",6,No,50.00\n");
}

// The account set narrows the ledger's tax lines, while property costs and the hub's figures have
// no account to be narrowed by. The record for 2019 must stay out of the packet but still add its
// year to the list of years on offer.
TEST_F(ReportServiceTest, TaxPrepPacketGathersTheYearAndLimitsOnlyItsLedgerLines) {
    LoanService loans{*m_writer};
    const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    for (const auto& [id, type, year, dollars] : {std::tuple{"P1", PropertyCostType::propertyTax, 2024, 4200},
                                                  {"P2", PropertyCostType::hoa, 2024, 600},
                                                  {"P3", PropertyCostType::propertyTax, 2019, 3000}})
        (void)loans.savePropertyCostRecord(PropertyCostRecord{.id = QString::fromLatin1(id),
                                                              .costType = type,
                                                              .taxYear = year,
                                                              .annualAmount = usd(dollars),
                                                              .createdAt = moment,
                                                              .updatedAt = moment});
    // The card's charge is in a tax-related category but outside the chosen account.
    TransactionDraft d = draft(m_card, usd(-30), QStringLiteral("Clinic"));
    // After m_asOf but within 2024: the packet covers the whole tax year, not the year so far.
    d.date = LocalDate(2024, 11, 2);
    // Shares its tax line item with the donation's category, so with all accounts the two are
    // added on one line: 60 + 30 = 90.
    d.categoryId = m_categories
                       .createCategory(QStringLiteral("Medical"), std::nullopt, CategoryKind::expense, true,
                                       QStringLiteral("Schedule A"))
                       .id;
    save(d);

    const TaxPrepPacketSummary packet = m_reports.taxPrepPacket(2024, QSet<QString>{m_checking.id}, m_asOf);
    EXPECT_EQ(packet.taxYear, 2024);
    const TaxHubSnapshot hub = m_taxHub.fetchSnapshot();
    ASSERT_TRUE(packet.taxHubSummary); // the hub has figures for a year with property costs
    EXPECT_EQ(packet.taxHubSummary->taxYear, 2024);
    EXPECT_EQ(packet.taxHubSummary->appliedDeduction, hub.summariesByYear.at(2024).appliedDeduction);
    EXPECT_EQ(packet.ledgerTaxSummary.startDate, LocalDate(2024, 1, 1));
    EXPECT_EQ(packet.ledgerTaxSummary.endDate, LocalDate(2024, 12, 31));
    ASSERT_EQ(packet.ledgerTaxSummary.deductionLines.size(), 1u);
    EXPECT_EQ(packet.ledgerTaxSummary.deductionLines[0].totalAmount, usd(60));
    ASSERT_EQ(packet.propertyCostRecords.size(), 2u);
    // The property tax was saved first, so the order seen here comes from sorting and not from the
    // order of entry.
    EXPECT_EQ(packet.propertyCostRecords[0].costType, PropertyCostType::hoa); // by stored text
    EXPECT_EQ(packet.reimbursableTotalForYear, usd(130));
    EXPECT_EQ(packet.unreimbursedTotalForYear, usd(130));
    // A set drops the years that occur in both lists and sorts them; reading it backwards gives
    // the newest first, as the packet lists them.
    std::set<std::int64_t> years(hub.availableYears.begin(), hub.availableYears.end());
    years.insert({2024, 2023, 2019});
    EXPECT_EQ(packet.availableYears, std::vector<std::int64_t>(years.rbegin(), years.rend()));
    // Every account: the card's charge joins the deduction.
    EXPECT_EQ(m_reports.taxPrepPacket(2024, std::nullopt, m_asOf).ledgerTaxSummary.deductionLines[0].totalAmount,
              usd(90));

    ReportFilter filter = checkingOnly();
    filter.preset = ReportDatePreset::allTime; // plays no part
    const QString csv = m_reports.exportCSV(ReportType::taxPrepPacket, filter, 2024, m_asOf);
    EXPECT_TRUE(csv.startsWith("Tax Year,Section,Item,Amount\n2024,Tax Hub Summary,\"Gross Income\","));
    EXPECT_TRUE(csv.contains("\n2024,Tax Hub Summary,\"Applied Deduction (Standard)\","));
    // One header, eight lines from the tax hub, and the six lines spelled out below.
    EXPECT_EQ(csv.count(u'\n'), 1 + 8 + 6);
    EXPECT_TRUE(csv.endsWith("2024,Property Cost,\"HOA / Condo Dues\",600.00\n"
                             "2024,Property Cost,\"Property Tax\",4200.00\n"
                             "2024,Ledger Taxable Income,\"Salary\",2000.00\n"
                             "2024,Ledger Tax Deduction,\"Schedule A\",60.00\n"
                             "2024,Schedule D,\"Short-Term Capital Gains\",0.00\n"
                             "2024,Schedule D,\"Long-Term Capital Gains\",0.00\n"));
    // Without a year: the one before today's.
    EXPECT_TRUE(m_reports.exportCSV(ReportType::taxPrepPacket, filter, std::nullopt, m_asOf)
                    .endsWith("2023,Schedule D,\"Long-Term Capital Gains\",0.00\n"));
}

// Both ends of the range count: the sales on January 1 and December 31, 2024 are in, the one on
// December 31, 2023 is not, and its 999 would be obvious in the short-term sum. A loss is carried
// as a negative amount.
TEST(ReportGainsTest, AnESPPSaleCountsItsAdjustedCapitalGainWithinTheRange) {
    // Fixes the proceeds at 1000 and sets the cost basis to match the gain, so a gain of -50 has a
    // basis of 1050.
    const auto sold = [](const char* id, LocalDate date, HoldingTerm term, std::int64_t gain) {
        return RealizedGainEvent{.id = QString::fromLatin1(id),
                                 .soldDate = date,
                                 .proceeds = usd(1000),
                                 .costBasis = usd(1000 - gain),
                                 .realizedGain = usd(gain),
                                 .term = term};
    };
    RealizedGainEvent espp = sold("E", LocalDate(2024, 12, 31), HoldingTerm::longTerm, 300);
    espp.isESPP = true;
    espp.esppOrdinaryIncome = usd(120);
    espp.esppForm8949BasisAdjustment = usd(120);
    TaxReportSummary summary{.startDate = LocalDate(2024, 1, 1), .endDate = LocalDate(2024, 12, 31)};
    ReportService::addRealizedGains({sold("A", LocalDate(2024, 1, 1), HoldingTerm::shortTerm, -50), espp,
                                     sold("B", LocalDate(2023, 12, 31), HoldingTerm::shortTerm, 999),
                                     sold("C", LocalDate(2024, 5, 1), HoldingTerm::longTerm, 10)},
                                    summary);
    EXPECT_EQ(summary.shortTermCapitalGains, usd(-50));
    EXPECT_EQ(summary.longTermCapitalGains, usd(180 + 10)); // 300 less the 120 taxed as wages
    // The events within the range are kept beside the totals, in the order they were passed in: A,
    // E, C.
    ASSERT_EQ(summary.realizedEvents.size(), 3u);
    EXPECT_EQ(summary.realizedEvents[1].id, "E");
}
