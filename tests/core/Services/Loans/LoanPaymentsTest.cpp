/*
 * Books split loan payments, asset valuations and property cost records through LoanService on a
 * temporary vault and checks what reaches the ledger. The fixture opens a checking and a loan
 * account, and each payment test first calls saveTerms to store the terms that a payment is worked
 * out from. Results are then read back as split lines and account balances, on both sides of a
 * payment. The service takes its current day from a fixed clock, so the schedule does not depend
 * on the day of the run.
 */
#include "Services/Loans/LoanService.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/LedgerService.h"
#include "TestVault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace ledra;

namespace {

MoneyAmount usd(double units) {
    // Four decimals are kept, so usd(250) is 2500000 raw. Rounding to the nearest unit keeps
    // binary fractions from losing one.
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(std::llround(units * 10000)));
}

const LocalDate kToday(2025, 1, 17);
const QDateTime kMoment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);

class LoanPaymentsTest : public ::testing::Test {
protected:
    Account account(const QString& name, AccountType type, MoneyAmount opening = MoneyAmount::zero()) {
        return m_accounts.createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt, opening,
                                        LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt);
    }

    // Saves a standard mortgage for the loan, after letting the caller change fields. It may be
    // called again in one test: the later terms then take effect for the same loan, which the
    // refusal test uses to give the payment account back.
    LoanTerms saveTerms(const std::function<void(LoanTerms&)>& adjust = {}) {
        LoanTerms terms{.id = newRecordId(),
                        .accountId = m_loan.id,
                        .loanType = LoanType::mortgage,
                        .originalPrincipal = usd(200000),
                        .annualInterestRate = 6,
                        .termMonths = 360,
                        .startDate = LocalDate(2024, 1, 1),
                        .paymentAccountId = m_checking.id,
                        .monthlyPropertyTaxEscrow = usd(250),
                        .monthlyInsuranceEscrow = usd(100),
                        .monthlyHOA = usd(40),
                        .createdAt = kMoment,
                        .updatedAt = kMoment};
        // Calling an empty std::function throws, so the default argument has to be tested for
        // first.
        if (adjust)
            adjust(terms);
        return m_loans.saveLoanTerms(terms.normalized());
    }

    std::vector<TransactionSplit> splitsOf(const Transaction& t) { return m_ledger.fetchTransaction(t.id)->splits; }
    MoneyAmount balanceOf(const Account& a) { return m_accounts.fetchSummary(a.id).currentBalance; }

    // The order of these members matters: the accounts at the end are created by calling
    // m_accounts, which in turn needs the writer.
    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    AccountService m_accounts{*m_writer};
    LedgerService m_ledger{*m_writer};
    LoanService m_loans{*m_writer, [] { return kToday; }};
    Account m_checking = account(QStringLiteral("Checking"), AccountType::checking, usd(10000));
    Account m_loan = account(QStringLiteral("Home Loan"), AccountType::loan, usd(-150000));
};

} // namespace

TEST_F(LoanPaymentsTest, SplitPaymentLinesAndPrincipalDeposit) {
    saveTerms();
    // Read before the payment is booked, because paying changes the balance and with it the next
    // breakdown.
    const LoanScheduleSummary before = m_loans.fetchLoanSummaries().front();
    // A reference into the summary above, so that summary has to outlive it.
    const AmortizationRow& next = *before.nextPaymentBreakdown;

    const Transaction payment =
        m_loans.recordSplitLoanPayment(m_loan.id, LocalDate(2025, 2, 1), usd(-50), true, usd(-25));
    // The extra of -50 and the shortage of -25 were passed as negatives and count by their size:
    // the principal grows by 50 and the total by 25.
    EXPECT_EQ(payment.accountId, m_checking.id);
    EXPECT_EQ(payment.payeeName, QStringLiteral("Home Loan Payment"));
    EXPECT_EQ(payment.memo, QStringLiteral("PITI + Escrow mortgage split payment"));
    const MoneyAmount principal = next.principalPaid + usd(50);
    // The withdrawal covers interest, principal, tax 250, insurance 100, dues 40 and shortage 25,
    // negated as one sum. The six lines below must add up to the same figure.
    EXPECT_EQ(payment.amount, (next.interestPaid + principal + usd(250) + usd(100) + usd(40) + usd(25)).negated());

    const auto lines = splitsOf(payment);
    std::vector<std::pair<QString, MoneyAmount>> memos;
    for (const TransactionSplit& line : lines)
        memos.emplace_back(line.memo.value_or(QString()), line.amount);
    // Compared as an ordered list, so the sequence of the lines is checked as well as their texts
    // and amounts.
    const std::vector<std::pair<QString, MoneyAmount>> expected = {
        {QStringLiteral("Loan Principal (Home Loan)"), principal.negated()},
        {QStringLiteral("Mortgage Interest"), next.interestPaid.negated()},
        {QStringLiteral("Property Tax Escrow"), usd(-250)},
        {QStringLiteral("Homeowners Insurance Escrow"), usd(-100)},
        {QStringLiteral("Escrow Shortage Repayment"), usd(-25)},
        {QStringLiteral("HOA / Condo Dues"), usd(-40)}};
    EXPECT_EQ(memos, expected) << "no combined escrow line when the parts are itemised";
    EXPECT_TRUE(lines[1].taxRelated);
    EXPECT_TRUE(lines[2].taxRelated);

    EXPECT_EQ(balanceOf(m_loan), usd(-150000) + principal) << "the principal is deposited in the loan";
    EXPECT_EQ(balanceOf(m_checking), usd(10000) + payment.amount);
}

TEST_F(LoanPaymentsTest, PaymentEdges) {
    saveTerms([](LoanTerms& t) {
        // Replaces the itemised tax and insurance with one combined monthly escrow of 300, which
        // leads to the single escrow line below. The loan type also changes the payment memo and
        // the name of the interest line.
        t.loanType = LoanType::autoLoan;
        t.monthlyPropertyTaxEscrow = MoneyAmount::zero();
        t.monthlyInsuranceEscrow = MoneyAmount::zero();
        t.monthlyEscrow = usd(300);
    });
    // A huge typed extra pays exactly what is owed; dues only when asked.
    const Transaction payment = m_loans.recordSplitLoanPayment(
        m_loan.id, LocalDate(2025, 2, 1), MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min()), false,
        MoneyAmount::zero());
    EXPECT_EQ(payment.memo, QStringLiteral("P&I + Escrow split payment"));
    const auto lines = splitsOf(payment);
    // Principal, interest and escrow. The terms still hold monthly dues of 40, but the call passed
    // false for them, so they get no line.
    ASSERT_EQ(lines.size(), 3u);
    // The smallest 64-bit value has no positive counterpart, so simply negating the extra would
    // overflow. The principal line stops at the 150,000 owed, which brings the loan to zero and
    // not above it.
    EXPECT_EQ(lines[0].amount, usd(-150000));
    EXPECT_EQ(lines[1].memo, QStringLiteral("Loan Interest"));
    // Interest counts as tax related for the mortgage in the test above, but not for an auto loan.
    EXPECT_FALSE(lines[1].taxRelated);
    EXPECT_EQ(lines[2].memo, QStringLiteral("Escrow (Tax & Insurance)"));
    EXPECT_EQ(balanceOf(m_loan), MoneyAmount::zero());

    // Paid off: nothing is left to pay, and nothing is booked.
    try {
        (void)m_loans.recordSplitLoanPayment(m_loan.id, LocalDate(2025, 3, 1), MoneyAmount::zero(), false,
                                             MoneyAmount::zero());
        ADD_FAILURE() << "a paid-off loan took a payment";
    } catch (const LedraError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Invalid investment transaction: Loan is already paid off."));
    }
    // Still the opening balance less the first payment, so the refused one took nothing from
    // checking.
    EXPECT_EQ(balanceOf(m_checking), usd(10000) + payment.amount);
}

TEST_F(LoanPaymentsTest, RefusedPaymentsWriteNothing) {
    saveTerms([](LoanTerms& t) { t.paymentAccountId.reset(); });
    // Returns the text of the refusal, or an empty string if the payment went through, so an
    // unexpected success fails the comparison. Two types are caught because an amount that is too
    // large surfaces as std::overflow_error and not as LedraError.
    const auto refusal = [&](const QString& accountId, MoneyAmount shortage) -> QString {
        try {
            (void)m_loans.recordSplitLoanPayment(accountId, LocalDate(2025, 2, 1), MoneyAmount::zero(), false,
                                                 shortage);
        } catch (const LedraError& error) {
            return error.message();
        } catch (const std::overflow_error& error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    };
    EXPECT_EQ(refusal(m_loan.id, MoneyAmount::zero()),
              QStringLiteral("Please choose a destination account for this transfer."));
    EXPECT_EQ(refusal(QStringLiteral("NOPE"), MoneyAmount::zero()), QStringLiteral("Account not found (NOPE)."));

    // Puts the payment account back; without it the next call would again stop at the missing
    // account and never reach the sum that overflows.
    saveTerms();
    // A shortage that cannot be added to the payment refuses it with the sentence; the loan side
    // of the write is rolled back with it.
    EXPECT_EQ(refusal(m_loan.id, MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max())),
              QStringLiteral("The amount is too large to calculate with."));
    m_accounts.setClosed(m_loan.id, true);
    // A closed loan is refused with the same sentence as an id that does not exist.
    EXPECT_EQ(refusal(m_loan.id, MoneyAmount::zero()), QStringLiteral("Account not found (") + m_loan.id + ").");
    // Checked once after all four refusals, so a write left behind by any of them would show in
    // one of the two balances.
    EXPECT_EQ(balanceOf(m_loan), usd(-150000));
    EXPECT_EQ(balanceOf(m_checking), usd(10000));
}

TEST_F(LoanPaymentsTest, ValuationsAdjustTheAssetOnlyWhenNewest) {
    const Account home = account(QStringLiteral("Home"), AccountType::asset, usd(400000));
    const auto valuation = [&](const char* id, LocalDate date, double value, std::optional<QString> source) {
        return AssetValuation{.id = QString::fromLatin1(id), .accountId = home.id, .valuationDate = date,
                              .marketValue = usd(value), .source = std::move(source), .createdAt = kMoment};
    };
    const AssetValuation stored =
        m_loans.addAssetValuation(valuation("V1", LocalDate(2024, 6, 1), -425000, QStringLiteral(" Appraisal ")), true);
    // The value was passed as -425000 and is stored by its size. The source loses its outer
    // spaces, as the memo below shows.
    EXPECT_EQ(stored.marketValue, usd(425000));
    EXPECT_EQ(balanceOf(home), usd(425000));
    const auto entries = m_ledger.fetchRegister(home.id, RegisterFilter{});
    // One entry lifts the home from 400,000 to 425,000, a difference of 25,000; the opening
    // balance is not an entry itself.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].transaction.payeeName, QStringLiteral("Property Valuation Update"));
    EXPECT_EQ(entries[0].transaction.memo, QStringLiteral("Updated value to $425,000.00 (Appraisal)"));
    EXPECT_EQ(entries[0].transaction.status, TransactionStatus::cleared);

    (void)m_loans.addAssetValuation(valuation("V0", LocalDate(2024, 1, 1), 390000, std::nullopt), true);
    EXPECT_EQ(balanceOf(home), usd(425000)) << "an older value leaves the ledger alone";
    (void)m_loans.addAssetValuation(valuation("V2", LocalDate(2024, 9, 1), 425000, std::nullopt), true);
    EXPECT_EQ(m_ledger.fetchRegister(home.id, RegisterFilter{}).size(), 1u) << "no entry for no difference";
    (void)m_loans.addAssetValuation(valuation("V3", LocalDate(2024, 10, 1), 410000, std::nullopt), true);
    // The adjustment is the new value less the current balance: 410,000 - 425,000 = -15,000.
    EXPECT_EQ(balanceOf(home), usd(410000)) << "a lower value withdraws the difference";

    const auto history = m_loans.fetchAssetValuations(home.id);
    // Each of the four valuations is kept in the history, including V0 and V2, which made no
    // ledger entry. The newest date comes first.
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history.front().id, QStringLiteral("V3"));
    m_loans.deleteAssetValuation(QStringLiteral("V3"));
    // Deleting an id that is not stored is no error and removes nothing; three valuations remain
    // after V3 is gone.
    m_loans.deleteAssetValuation(QStringLiteral("missing"));
    EXPECT_EQ(m_loans.fetchAssetValuations(home.id).size(), 3u);
    EXPECT_EQ(balanceOf(home), usd(410000)) << "the adjustment stays";

    EXPECT_ANY_THROW((void)m_loans.addAssetValuation(valuation("V1", LocalDate(2024, 1, 1), 1, std::nullopt), true))
        << "an id already stored";
    AssetValuation orphan = valuation("V8", LocalDate(2024, 1, 1), 1, std::nullopt);
    orphan.accountId = QStringLiteral("GONE");
    // The account must exist even when no ledger adjustment is asked for.
    EXPECT_THROW((void)m_loans.addAssetValuation(orphan, false), LedraError);
}

TEST_F(LoanPaymentsTest, CostRecordsAndEscrowSync) {
    const Account home = account(QStringLiteral("Home"), AccountType::asset, usd(400000));
    // The tax record below names just the home and no loan, so this link is what lets the escrow
    // sync find it from the loan.
    saveTerms([&](LoanTerms& t) { t.linkedAssetAccountId = home.id; });
    EXPECT_TRUE(m_loans.fetchPropertyCostRecords(std::nullopt, std::nullopt).empty());

    PropertyCostRecord tax{.id = QStringLiteral("TAX"), .assetAccountId = home.id,
                           .costType = PropertyCostType::propertyTax, .taxYear = 2024, .annualAmount = usd(-4200),
                           .providerName = QStringLiteral("  "), .createdAt = kMoment, .updatedAt = kMoment};
    const PropertyCostRecord saved = m_loans.savePropertyCostRecord(tax);
    // The amount is stored by its size, a provider of blanks becomes no provider, and the update
    // time is set on saving instead of being taken from the caller.
    EXPECT_EQ(saved.annualAmount, usd(4200));
    EXPECT_EQ(saved.providerName, std::nullopt);
    EXPECT_GT(saved.updatedAt, kMoment);
    // Reuses the local object with the same id, so the second save must replace the first record,
    // not add one.
    tax.annualAmount = usd(4800);
    (void)m_loans.savePropertyCostRecord(tax);
    (void)m_loans.savePropertyCostRecord(PropertyCostRecord{
        .id = QStringLiteral("INS"), .loanAccountId = m_loan.id, .costType = PropertyCostType::homeownersInsurance,
        .taxYear = 2023, .annualAmount = usd(1500), .createdAt = kMoment, .updatedAt = kMoment});
    const auto records = m_loans.fetchPropertyCostRecords(m_loan.id, home.id);
    // The two filters widen the result instead of narrowing it: TAX fits by its asset and INS by
    // its loan. With the loan alone, as below, just INS is returned.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, QStringLiteral("TAX")) << "newest year first";
    EXPECT_EQ(records[0].annualAmount, usd(4800)) << "saved again in place";
    EXPECT_EQ(m_loans.fetchPropertyCostRecords(m_loan.id, std::nullopt).size(), 1u);

    const LoanTerms synced = m_loans.syncLoanEscrowFromRecords(m_loan.id);
    // Yearly amounts become monthly ones: 4800 / 12 = 400 for tax, 1500 / 12 = 125 for insurance,
    // and 400 + 125 = 525 combined. The records are from different years and both count.
    EXPECT_EQ(synced.monthlyPropertyTaxEscrow, usd(400));
    EXPECT_EQ(synced.monthlyInsuranceEscrow, usd(125));
    EXPECT_EQ(synced.monthlyEscrow, usd(525));
    EXPECT_EQ(synced.monthlyHOA, usd(40)) << "untouched";
    EXPECT_EQ(m_loans.fetchLoanTerms(m_loan.id), synced);

    m_loans.deletePropertyCostRecord(QStringLiteral("TAX"));
    m_loans.deletePropertyCostRecord(QStringLiteral("INS"));
    const LoanTerms unchanged = m_loans.syncLoanEscrowFromRecords(m_loan.id);
    EXPECT_EQ(unchanged.monthlyPropertyTaxEscrow, usd(400)) << "a requirement of nothing keeps the amount";
    // Not strictly greater, since two saves in quick succession may carry the same time.
    EXPECT_GE(unchanged.updatedAt, synced.updatedAt);
    // The checking account exists but has no loan terms, and that alone is enough for a refusal.
    EXPECT_THROW((void)m_loans.syncLoanEscrowFromRecords(m_checking.id), LedraError);
}
