/*
 * Checks the figures LoanService derives from stored accounts, terms, transactions, valuations and
 * property costs: what each loan owes, its schedule, its equity and escrow, and the debt reduction
 * plan. Tests fill the data through the account, ledger and loan services, or write rows directly,
 * and then read the summaries back. The loan service gets a fixed date as its clock, so schedules
 * and payoff dates come out the same on any day. The last test follows the summaries as an
 * observation, which needs the event loop to run before a value arrives.
 */
#include "Services/Loans/LoanService.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/DbWriter.h"
#include "RecordRows.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Loans/LoanAndDebtEngine.h"
#include "TestVault.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace ledra;

namespace {

// Raw amounts count ten-thousandths, so 182345.67 becomes 1823456700. Rounding matters because the
// product of a double can land just below the whole number, and a plain cast would then lose one
// unit.
MoneyAmount usd(double units) {
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(std::llround(units * 10000)));
}

// Lies between two monthly payments: for loans that start on the first of a month, the next one
// falls on 1 February 2025.
const LocalDate kToday(2025, 1, 17);

// Delivery is queued to this thread; gives up after five seconds so a broken observation fails.
bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Asks once more after the loop, so the result is false only if the condition still does not
    // hold when time has run out.
    return done();
}
const QDateTime kMoment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);

// Each test has its own writer, shared by the three services, so what the account and ledger
// services store is what the loan service reads.
class LoanSummariesTest : public ::testing::Test {
protected:
    Account account(const QString& name, AccountType type, MoneyAmount opening = MoneyAmount::zero(),
                    std::optional<double> rate = std::nullopt) {
        return m_accounts.createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt, opening,
                                        LocalDate(2024, 1, 1), std::nullopt, rate, false, std::nullopt);
    }

    // Saves terms of 6 % over 360 months from January 2024. The adjust function runs before the
    // terms are normalized and saved, so a test changes just the fields it is about.
    LoanTerms saveTerms(const Account& loan, double principal, const std::function<void(LoanTerms&)>& adjust = {}) {
        LoanTerms terms{.id = newRecordId(),
                        .accountId = loan.id,
                        .originalPrincipal = usd(principal),
                        .annualInterestRate = 6,
                        .termMonths = 360,
                        .startDate = LocalDate(2024, 1, 1),
                        .createdAt = kMoment,
                        .updatedAt = kMoment};
        // Calling an empty std::function throws, and the default argument is an empty one.
        if (adjust)
            adjust(terms);
        return m_loans.saveLoanTerms(terms.normalized());
    }

    // The sign picks the kind and the draft carries the absolute amount. For a loan, a positive
    // amount is a payment: 5000 booked on a balance of -5000 brings it to zero.
    void book(const Account& account, double amount, TransactionStatus status = TransactionStatus::unreconciled) {
        TransactionDraft draft;
        draft.accountId = account.id;
        draft.date = LocalDate(2024, 6, 1);
        draft.payeeName = QStringLiteral("Lender");
        draft.amount = usd(std::abs(amount));
        draft.kind = amount < 0 ? TransactionKind::withdrawal : TransactionKind::deposit;
        draft.status = status;
        (void)m_ledger.saveTransaction(draft);
    }

    // Writes the record's row straight into the table, without going through a service.
    template <typename Record> void insert(const char* table, const Record& record) {
        m_writer->write([&](Connection& c) { testsupport::insertRecordRow(c, table, record.toRow()); });
    }

    // Declared first because the services below are constructed from it and must be destroyed
    // before it.
    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    AccountService m_accounts{*m_writer};
    LedgerService m_ledger{*m_writer};
    LoanService m_loans{*m_writer, [] { return kToday; }};
};

} // namespace

TEST_F(LoanSummariesTest, WhatEachLoanOwes) {
    EXPECT_TRUE(m_loans.fetchLoanSummaries().empty());

    // No opening balance and no transactions: nothing says how much is owed except the principal
    // in the terms.
    const Account untouched = account(QStringLiteral("New car"), AccountType::loan);
    saveTerms(untouched, 30000);
    const Account owing = account(QStringLiteral("Mortgage"), AccountType::loan, usd(-182345.67));
    saveTerms(owing, 200000);
    // Paid off: an opening balance and a payment that clears it. It owes nothing, even though its
    // balance is zero like an untouched account's.
    const Account paid = account(QStringLiteral("Student"), AccountType::loan, usd(-5000));
    saveTerms(paid, 5000);
    book(paid, 5000);
    // A void payment is no history.
    const Account onlyVoid = account(QStringLiteral("Boat"), AccountType::loan);
    saveTerms(onlyVoid, 12000);
    book(onlyVoid, 500, TransactionStatus::voided);

    const auto summaries = m_loans.fetchLoanSummaries();
    ASSERT_EQ(summaries.size(), 4u);
    EXPECT_EQ(summaries[0].account.id, owing.id) << "largest amount owed first";
    // The account holds -182,345.67; the summary gives the debt as a positive figure.
    EXPECT_EQ(summaries[0].currentBalance, usd(182345.67));
    EXPECT_EQ(summaries[1].account.id, untouched.id);
    EXPECT_EQ(summaries[1].currentBalance, usd(30000)) << "an untouched account stands for the original loan";
    EXPECT_EQ(summaries[2].account.id, onlyVoid.id);
    EXPECT_EQ(summaries[2].currentBalance, usd(12000));
    // Last in the list because it owes zero. The loan counts as paid off today, with no payments
    // left to schedule.
    const LoanScheduleSummary& done = summaries[3];
    EXPECT_EQ(done.account.id, paid.id);
    EXPECT_EQ(done.currentBalance, MoneyAmount::zero());
    EXPECT_TRUE(done.schedule.empty());
    EXPECT_EQ(done.remainingMonths, 0);
    EXPECT_EQ(done.payoffDate, kToday);
    EXPECT_EQ(done.nextPaymentBreakdown, std::nullopt);

    const LoanScheduleSummary& mortgage = summaries[0];
    // Stops the test here if the schedule is empty, as front() and back() below are undefined on
    // an empty vector.
    ASSERT_FALSE(mortgage.schedule.empty());
    EXPECT_EQ(mortgage.schedule.front().date, LocalDate(2025, 2, 1)) << "the next payment on the loan's own calendar";
    // Computed from the original 200,000 and its full 360 months, not from the 182,345.67 still
    // owed.
    EXPECT_EQ(mortgage.monthlyPrincipalAndInterest,
              LoanAndDebtEngine::monthlyPrincipalAndInterest(usd(200000), 6, 360))
        << "the payment of the original loan";
    EXPECT_EQ(mortgage.nextPaymentBreakdown, mortgage.schedule.front());
    // The schedule keeps a running interest total, so its last entry holds the interest for the
    // whole remaining term.
    EXPECT_EQ(mortgage.totalRemainingInterest, mortgage.schedule.back().cumulativeInterest);
    EXPECT_EQ(mortgage.equitySnapshot, std::nullopt) << "no property value known";
    // Unlike the equity snapshot, this is present even though the loan has no cost records and no
    // escrow amounts.
    ASSERT_TRUE(mortgage.escrowIntelligence.has_value());

    // The paid-off loan is no debt; closing an account takes its loan out of the list.
    const DebtReductionPlan plan =
        m_loans.buildDebtReductionPlan(DebtPayoffStrategy::avalanche, usd(100), 22, kToday);
    // The three are the mortgage, the untouched loan and the one with the void payment.
    EXPECT_EQ(plan.itemResults.size(), 3u);
    m_accounts.setClosed(owing.id, true);
    // The paid-off loan keeps its place in the summaries, so three of the four remain once the
    // mortgage is closed.
    EXPECT_EQ(m_loans.fetchLoanSummaries().size(), 3u);

    // Paid more than it owed: a balance in its favour is nothing owed either, and no debt.
    const Account overpaid = account(QStringLiteral("Personal"), AccountType::loan, usd(-1000));
    saveTerms(overpaid, 1000);
    // -1,000 plus 1,100 leaves the account at plus 100.
    book(overpaid, 1100);
    const auto afterOverpaying = m_loans.fetchLoanSummaries();
    // Looked up by id, since two loans now owe zero and their order is not what this test is
    // about.
    const auto found = std::find_if(afterOverpaying.begin(), afterOverpaying.end(),
                                    [&](const LoanScheduleSummary& s) { return s.account.id == overpaid.id; });
    ASSERT_NE(found, afterOverpaying.end());
    EXPECT_EQ(found->currentBalance, MoneyAmount::zero());
    EXPECT_TRUE(found->schedule.empty());
    // Down to the untouched loan and the one with the void payment: the closed mortgage, the
    // paid-off loan and the overpaid one are left out.
    EXPECT_EQ(m_loans.buildDebtReductionPlan(DebtPayoffStrategy::avalanche, usd(100), 22, kToday).itemResults.size(),
              2u);
}

TEST_F(LoanSummariesTest, PaymentPartsEquityAndEscrow) {
    const Account home = account(QStringLiteral("Home"), AccountType::asset, usd(380000));
    const Account loan = account(QStringLiteral("Mortgage"), AccountType::loan, usd(-320000));
    // Each monthly part has a different amount, so a total that includes a wrong part or misses
    // one does not add up.
    saveTerms(loan, 330000, [&](LoanTerms& t) {
        t.linkedAssetAccountId = home.id;
        t.purchasePrice = usd(400000);
        t.monthlyPropertyTaxEscrow = usd(300);
        t.monthlyInsuranceEscrow = usd(100);
        t.monthlyPMI = usd(90);
        t.monthlyHOA = usd(45);
        t.extraMonthlyPrincipal = usd(100);
    });
    insert("asset_valuations", AssetValuation{.id = QStringLiteral("V1"), .accountId = home.id,
                                              .valuationDate = LocalDate(2024, 3, 1), .marketValue = usd(400000),
                                              .createdAt = kMoment});
    insert("asset_valuations", AssetValuation{.id = QStringLiteral("V2"), .accountId = home.id,
                                              .valuationDate = LocalDate(2024, 6, 1), .marketValue = usd(420000),
                                              .createdAt = kMoment});
    insert("property_cost_records",
           PropertyCostRecord{.id = QStringLiteral("C1"), .assetAccountId = home.id,
                              .costType = PropertyCostType::propertyTax, .taxYear = 2024, .annualAmount = usd(6000),
                              .createdAt = kMoment, .updatedAt = kMoment});
    // Tied to the loan, while the tax record above is tied to the home. The escrow figures have to
    // gather both.
    insert("property_cost_records",
           PropertyCostRecord{.id = QStringLiteral("C2"), .loanAccountId = loan.id,
                              .costType = PropertyCostType::homeownersInsurance, .taxYear = 2024,
                              .annualAmount = usd(1800), .createdAt = kMoment, .updatedAt = kMoment});

    const auto summaries = m_loans.fetchLoanSummaries();
    ASSERT_EQ(summaries.size(), 1u);
    const LoanScheduleSummary& s = summaries[0];
    // Property tax of 300 plus insurance of 100. The insurance on the mortgage itself is reported
    // separately.
    EXPECT_EQ(s.monthlyEscrow, usd(400));
    // The limit is 312,000, from the value of 400,000. With the newest valuation of 420,000 it
    // would be 327,600, and a debt of 320,000 would no longer carry the charge.
    EXPECT_EQ(s.monthlyPMI, usd(90)) << "320,000 owed is above 78 % of 400,000";
    // The extra principal of 100 belongs to the payment, whereas the 45 of monthlyHOA is added
    // only to the housing cost below.
    EXPECT_EQ(s.totalMonthlyPayment, s.monthlyPrincipalAndInterest + usd(400) + usd(90) + usd(100));
    EXPECT_EQ(s.totalMonthlyHousingCost, s.totalMonthlyPayment + usd(45));
    ASSERT_TRUE(s.equitySnapshot.has_value());
    EXPECT_EQ(s.equitySnapshot->currentPropertyValue, usd(420000)) << "the newest valuation";
    EXPECT_EQ(s.equitySnapshot->valuations.size(), 2u);
    ASSERT_TRUE(s.curtailmentImpact.has_value());
    // The extra 100 a month is what shortens the loan.
    EXPECT_GT(s.curtailmentImpact->monthsSaved, 0);
    ASSERT_TRUE(s.escrowIntelligence.has_value());
    EXPECT_EQ(s.escrowIntelligence->records.size(), 2u) << "records of the loan and of its home";
    // 6,000 of tax and 1,800 of insurance make 7,800 a year, or 650 a month.
    EXPECT_EQ(s.escrowIntelligence->requiredMonthlyEscrow, usd(650));
    // 400 collected less 650 required; a negative delta means the escrow falls short.
    EXPECT_EQ(s.escrowIntelligence->monthlyEscrowDelta, usd(-250));

    // A newest valuation of zero falls back to the home's balance.
    insert("asset_valuations", AssetValuation{.id = QStringLiteral("V3"), .accountId = home.id,
                                              .valuationDate = LocalDate(2024, 9, 1), .marketValue = usd(0),
                                              .createdAt = kMoment});
    // The fallback is the home's balance of 380,000 and not the older valuation of 420,000.
    EXPECT_EQ(m_loans.fetchLoanSummaries()[0].equitySnapshot->currentPropertyValue, usd(380000));
}

// The debts are the loan and the three cards that owe money. The card with 50 in its favour and
// the overdrawn checking account must not appear, which leaves four.
TEST_F(LoanSummariesTest, DebtPlanTakesLoansOnceAndCardsAtThreePercent) {
    const Account loan = account(QStringLiteral("Car"), AccountType::loan, usd(-20000));
    saveTerms(loan, 25000);
    const Account card = account(QStringLiteral("Visa"), AccountType::creditCard, usd(-1000));
    const Account smallCard = account(QStringLiteral("Store"), AccountType::creditCard, usd(-20), 9.9);
    const Account bigCard = account(QStringLiteral("Amex"), AccountType::creditCard, usd(-2000));
    (void)account(QStringLiteral("In credit"), AccountType::creditCard, usd(50));
    (void)account(QStringLiteral("Checking"), AccountType::checking, usd(-300));

    const DebtReductionPlan plan =
        m_loans.buildDebtReductionPlan(DebtPayoffStrategy::snowball, MoneyAmount::zero(), 24.99, kToday);
    ASSERT_EQ(plan.itemResults.size(), 4u);
    // Keyed by id so the checks do not depend on the order the strategy puts the debts in.
    std::map<QString, DebtItemPayoffResult> byId;
    for (const DebtItemPayoffResult& item : plan.itemResults)
        byId[item.id] = item;
    // 3 % of 1,000 is 30, which is raised to the floor of 35.
    EXPECT_EQ(byId.at(card.id).minimumPayment, usd(35));
    EXPECT_EQ(byId.at(card.id).annualInterestRate, 24.99) << "the default card rate";
    // The floor of 35 is more than the card owes, so the payment is capped at the balance of 20.
    EXPECT_EQ(byId.at(smallCard.id).minimumPayment, usd(20));
    EXPECT_EQ(byId.at(smallCard.id).annualInterestRate, 9.9);
    // 3 % of 2,000 is 60, above the floor, so the percentage stands.
    EXPECT_EQ(byId.at(bigCard.id).minimumPayment, usd(60));
    // A loan's minimum is its regular payment on the original 25,000, although only 20,000 is
    // owed.
    EXPECT_EQ(byId.at(loan.id).minimumPayment, LoanAndDebtEngine::monthlyPrincipalAndInterest(usd(25000), 6, 360));
}

// The debts read on their own are those the plan is built from, so a caller may simulate several
// plans over one read.
TEST_F(LoanSummariesTest, DebtAccountsReadAloneMakeTheSamePlan) {
    const Account loan = account(QStringLiteral("Car"), AccountType::loan, usd(-20000));
    saveTerms(loan, 25000);
    (void)account(QStringLiteral("Visa"), AccountType::creditCard, usd(-1000));
    (void)account(QStringLiteral("Store"), AccountType::creditCard, usd(-20), 9.9);
    // The default card rate has to match the one given to the plan below, as it is already filled
    // in on the card that has none of its own.
    const std::vector<DebtAccountInput> debts = m_loans.fetchDebtAccounts(24.99);
    ASSERT_EQ(debts.size(), 3u);
    for (const DebtPayoffStrategy strategy : {DebtPayoffStrategy::avalanche, DebtPayoffStrategy::snowball})
        EXPECT_EQ(LoanAndDebtEngine::simulateDebtReduction(debts, strategy, usd(150), kToday),
                  m_loans.buildDebtReductionPlan(strategy, usd(150), 24.99, kToday));
}

TEST_F(LoanSummariesTest, DeleteAndObserve) {
    const Account loan = account(QStringLiteral("Mortgage"), AccountType::loan, usd(-100000));
    saveTerms(loan, 100000);

    // Declared ahead of the context and the token, so it is destroyed after them and the
    // callback's reference to it stays valid for as long as they exist.
    std::vector<std::vector<LoanScheduleSummary>> seen;
    QObject context;
    const ObservationToken token = m_loans.observeLoanSummaries(
        &context, [&](const std::vector<LoanScheduleSummary>& value) { seen.push_back(value); },
        [](const QString& error) { ADD_FAILURE() << error.toStdString(); });
    // The first value is delivered through the event loop, so none is there until events are
    // processed. back() needs at least one.
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    ASSERT_EQ(seen.back().size(), 1u);

    m_loans.deleteLoanTerms(loan.id);
    // Deleting terms for an unknown account is accepted and does nothing.
    m_loans.deleteLoanTerms(QStringLiteral("NO-SUCH-ACCOUNT"));
    EXPECT_TRUE(waitUntil([&] { return seen.back().empty(); })) << "the deletion is observed";
    EXPECT_TRUE(m_accounts.fetchAccount(loan.id).has_value()) << "the account stays";
    EXPECT_EQ(m_loans.fetchLoanTerms(loan.id), std::nullopt);
}
