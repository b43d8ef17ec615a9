// A loan's cards, schedule and debt plan against the loan's own amortisation, worked by hand:
// the level payment P r / (1 - (1 + r)^-n) to the cent, each month's interest on the balance to
// the cent, the last payment taking what the rounding of the level payment leaves.

#include "Models/Records/RecordSupport.h"
#include "Persistence/DbWriter.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Loans/LoanAndDebtEngine.h"
#include "Services/Loans/LoanService.h"
#include "TestVault.h"
#include "ViewModels/Loans/LoanPresentation.h"

#include <QDateTime>

#include <gtest/gtest.h>

using ledra::LocalDate;
using ledra::MoneyAmount;

namespace {

// The en_US short form the screens show, worked out by hand: month/day/four-digit year.
QString usShortDate(const ledra::LocalDate& d) {
    return QStringLiteral("%1/%2/%3").arg(d.month).arg(d.day).arg(d.year);
}

MoneyAmount cents(std::int64_t value) { return MoneyAmount::fromRaw(value * (MoneyAmount::kScale / 100)); }

struct LoanCase {
    const char* name;
    std::int64_t principalCents;
    double rate;
    std::int64_t termMonths;
    LocalDate start;
    LocalDate today;
    // What the account owes; zero for an account with no history (the original loan).
    std::int64_t owedCents;
    // Worked out by hand.
    LocalDate firstPayment;
    LocalDate lastPayment;
    std::int64_t payments;
    std::int64_t levelPaymentCents;
    std::int64_t firstInterestCents;
    std::int64_t lastPaymentCents;
    std::int64_t remainingInterestCents;
    const char* payoffSubtitle;
};

const LoanCase kCases[] = {
    // 1,625.00 interest and 271.20 principal first; the last payment is 10.24 interest on
    // 1,890.67 still owed.
    {"30 years at 6.5 % from the 1st", 30000000, 6.5, 360, LocalDate(2027, 1, 1), LocalDate(2027, 1, 1), 0,
     LocalDate(2027, 2, 1), LocalDate(2057, 1, 1), 360, 189620, 162500, 190091, 38263671, "360 payments left"},
    {"30 years at 6.5 % from the 31st", 30000000, 6.5, 360, LocalDate(2026, 12, 31), LocalDate(2027, 1, 1), 0,
     LocalDate(2027, 1, 31), LocalDate(2056, 12, 31), 360, 189620, 162500, 190091, 38263671, "360 payments left"},
    // Starting on the 31st of a month after today: the first payment is at the end of February
    // and every later one on the 28th.
    {"30 years at 6.5 % from 31 January", 30000000, 6.5, 360, LocalDate(2027, 1, 31), LocalDate(2027, 1, 1), 0,
     LocalDate(2027, 2, 28), LocalDate(2057, 1, 28), 360, 189620, 162500, 190091, 38263671, "360 payments left"},
    {"30 years at 6 %", 20000000, 6, 360, LocalDate(2027, 1, 1), LocalDate(2027, 1, 1), 0, LocalDate(2027, 2, 1),
     LocalDate(2057, 1, 1), 360, 119910, 100000, 120014, 23167704, "360 payments left"},
    // The level payment rounds up here, so the last payment is the smaller one: 12.23 interest on
    // 2,497.85.
    {"15 years at 5.875 %", 30000000, 5.875, 180, LocalDate(2027, 1, 1), LocalDate(2027, 1, 1), 0,
     LocalDate(2027, 2, 1), LocalDate(2042, 1, 1), 180, 251136, 146875, 251008, 15204352, "180 payments left"},
    {"20 years at 4.25 %", 9500000, 4.25, 240, LocalDate(2027, 1, 1), LocalDate(2027, 1, 1), 0,
     LocalDate(2027, 2, 1), LocalDate(2047, 1, 1), 240, 58827, 33646, 58933, 4618586, "240 payments left"},
    {"12 months at 9.9 %", 1200000, 9.9, 12, LocalDate(2027, 1, 1), LocalDate(2027, 1, 1), 0, LocalDate(2027, 2, 1),
     LocalDate(2028, 1, 1), 12, 105443, 9900, 105447, 65320, "12 payments left"},
    // Half way through: six payments made leave 6,147.88 owed; the payment due on 1 January has
    // been made, so the next is February's, with 50.72 interest.
    {"12 months at 9.9 %, six paid", 1200000, 9.9, 12, LocalDate(2026, 7, 1), LocalDate(2027, 1, 2), 614788,
     LocalDate(2027, 2, 1), LocalDate(2027, 7, 1), 6, 105443, 5072, 105447, 17874, "6 payments left"},
};

class LoanTermCardsTest : public ::testing::Test {
protected:
    // Each loan on a vault of its own.
    ledra::LoanScheduleSummary summaryOf(const LoanCase& c) {
        m_accounts.reset();
        m_writer = ledra::testing::makeTestWriter();
        m_accounts = std::make_unique<ledra::AccountService>(*m_writer);
        const MoneyAmount opening = c.owedCents == 0 ? MoneyAmount::zero() : cents(c.owedCents).negated();
        const ledra::Account account = m_accounts->createAccount(
            QString::fromUtf8(c.name), ledra::AccountType::loan, QStringLiteral("USD"), std::nullopt, std::nullopt,
            opening, c.start, std::nullopt, c.rate, false, std::nullopt);
        ledra::LoanTerms terms{.id = ledra::newRecordId(),
                               .accountId = account.id,
                               .originalPrincipal = cents(c.principalCents),
                               .annualInterestRate = c.rate,
                               .termMonths = c.termMonths,
                               .startDate = c.start,
                               .createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC),
                               .updatedAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC)};
        ledra::LoanService loans(*m_writer, [today = c.today] { return today; });
        (void)loans.saveLoanTerms(terms.normalized());
        const auto summaries = loans.fetchLoanSummaries();
        EXPECT_EQ(summaries.size(), 1u);
        m_debts = loans.fetchDebtAccounts(22);
        return summaries.empty() ? ledra::LoanScheduleSummary{} : summaries.front();
    }

    std::unique_ptr<ledra::DbWriter> m_writer;
    std::unique_ptr<ledra::AccountService> m_accounts;
    std::vector<ledra::DebtAccountInput> m_debts;
};

TEST_F(LoanTermCardsTest, CardsScheduleAndDebtPlanHoldExactlyTheTermsPayments) {
    for (const LoanCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const ledra::LoanScheduleSummary loan = summaryOf(c);
        ASSERT_EQ(loan.schedule.size(), static_cast<size_t>(c.payments));

        const ledra::AmortizationRow& first = loan.schedule.front();
        const ledra::AmortizationRow& last = loan.schedule.back();
        EXPECT_EQ(first.date, c.firstPayment);
        EXPECT_EQ(first.interestPaid, cents(c.firstInterestCents));
        EXPECT_EQ(first.totalPayment, cents(c.levelPaymentCents));
        EXPECT_EQ(last.date, c.lastPayment);
        EXPECT_EQ(last.totalPayment, cents(c.lastPaymentCents));
        EXPECT_EQ(last.remainingBalance, MoneyAmount::zero());
        EXPECT_EQ(last.cumulativeInterest, cents(c.remainingInterestCents));

        EXPECT_EQ(loan.monthlyPrincipalAndInterest, cents(c.levelPaymentCents));
        EXPECT_EQ(loan.remainingMonths, c.payments);
        EXPECT_EQ(loan.payoffDate, c.lastPayment);
        EXPECT_EQ(loan.totalRemainingInterest, cents(c.remainingInterestCents));
        EXPECT_EQ(loan.nextPaymentBreakdown, first);

        const std::vector<quillfen::LoanKPI> tiles = quillfen::loanTiles(loan);
        ASSERT_EQ(tiles.size(), 4u);
        EXPECT_EQ(tiles[2].value, usShortDate(c.lastPayment));
        EXPECT_EQ(tiles[2].subtitle, QString::fromUtf8(c.payoffSubtitle));
        EXPECT_EQ(tiles[3].value, quillfen::loantext::money(cents(c.remainingInterestCents), QStringLiteral("USD")));

        // Minimum payments only, the debt plan pays the loan off with its schedule's last payment.
        ASSERT_EQ(m_debts.size(), 1u);
        EXPECT_EQ(m_debts[0].scheduledPaymentsLeft, c.payments);
        const ledra::DebtReductionPlan plan = ledra::LoanAndDebtEngine::simulateDebtReduction(
            m_debts, ledra::DebtPayoffStrategy::avalanche, MoneyAmount::zero(), c.today);
        ASSERT_EQ(plan.itemResults.size(), 1u);
        EXPECT_EQ(plan.itemResults[0].monthsToPayoff, c.payments);
        EXPECT_EQ(plan.baselineTotalMonths, c.payments);
        EXPECT_EQ(plan.baselineInterestPaid, cents(c.remainingInterestCents));
    }
}

TEST_F(LoanTermCardsTest, ExtraPrincipalComparesFromTheSameFirstPayment) {
    const LoanCase& mortgage = kCases[0];
    const ledra::LoanScheduleSummary loan = summaryOf(mortgage);
    const auto impact = quillfen::simulateCurtailment(loan, 250, mortgage.today);
    ASSERT_TRUE(impact.has_value());
    EXPECT_EQ(impact->baselinePayoffDate, LocalDate(2057, 1, 1)) << "the baseline is the loan's own 360 payments";
    EXPECT_GT(impact->monthsSaved, 0);
}

TEST(LoanTermCalendar, TheNextPaymentIsTheFirstDueDateOnOrAfterToday) {
    struct Case {
        LocalDate start;
        LocalDate today;
        LocalDate next;
        std::int64_t left;
    };
    const Case cases[] = {
        {LocalDate(2027, 1, 1), LocalDate(2026, 11, 20), LocalDate(2027, 2, 1), 12}, // not started yet
        {LocalDate(2027, 1, 1), LocalDate(2027, 1, 1), LocalDate(2027, 2, 1), 12},
        {LocalDate(2027, 1, 1), LocalDate(2027, 2, 1), LocalDate(2027, 2, 1), 12}, // due today
        {LocalDate(2027, 1, 1), LocalDate(2027, 2, 2), LocalDate(2027, 3, 1), 11},
        {LocalDate(2027, 1, 31), LocalDate(2027, 2, 28), LocalDate(2027, 2, 28), 12},
        {LocalDate(2027, 1, 31), LocalDate(2027, 3, 1), LocalDate(2027, 3, 31), 11},
        {LocalDate(2026, 12, 15), LocalDate(2027, 12, 16), LocalDate(2028, 1, 15), 0}, // term over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.isoString().toStdString());
        ledra::LoanTerms terms{.termMonths = 12, .startDate = c.start};
        const LocalDate next = ledra::LoanAndDebtEngine::nextScheduledPayment(terms, c.today);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(ledra::LoanAndDebtEngine::termPaymentsFrom(terms, next), c.left);
    }
}

TEST(LoanTermCalendar, AScheduleFromAnEarlierFirstPaymentStillEndsAfterTheTermsPayments) {
    // The first payment in the start month puts the term's 360th row a month before the term's
    // last month; that row still takes what the rounding leaves.
    const ledra::LoanTerms terms{.originalPrincipal = cents(30000000),
                                 .annualInterestRate = 6.5,
                                 .termMonths = 360,
                                 .startDate = LocalDate(2027, 1, 1)};
    const auto rows = ledra::LoanAndDebtEngine::buildAmortizationSchedule(terms.originalPrincipal, terms,
                                                                          LocalDate(2027, 1, 16), std::nullopt);
    ASSERT_EQ(rows.size(), 360u);
    EXPECT_EQ(rows.back().date, LocalDate(2056, 12, 16));
    EXPECT_EQ(rows.back().totalPayment, cents(190091));
    EXPECT_EQ(rows.back().cumulativeInterest, cents(38263671));
}

} // namespace
