#pragma once

#include "ImportExport/Documents/ParsedForm1098.h"
#include "ImportExport/Documents/ParsedMortgageStatement.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Loans/AssetValuation.h"
#include "Models/Loans/DebtAccountInput.h"
#include "Models/Loans/DebtPayoffStrategy.h"
#include "Models/Loans/DebtReductionPlan.h"
#include "Models/Loans/Form1098BatchImportResult.h"
#include "Models/Loans/LoanScheduleSummary.h"
#include "Models/Loans/LoanTerms.h"
#include "Models/Loans/MortgageBatchImportResult.h"
#include "Models/Loans/MortgageStatementImportMode.h"
#include "Models/Loans/PropertyCostRecord.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/ObservationToken.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ledra {

class AttachmentService;
class Connection;
class DbWriter;

// The stored amortisation terms of loan accounts and the computed picture of every loan. An account
// has at most one set of terms, and the account row keeps a copy of their rate, so the two never
// disagree after a save here. Each operation is one read or one write of the writer; database
// errors pass through. "Today" comes from `today`, so schedules can be computed for a fixed day.
class LoanService {
public:
    using TodayProvider = std::function<LocalDate()>;

    explicit LoanService(DbWriter& writer, TodayProvider today = &LocalDate::today);

    // Inserts the terms, or replaces the ones already stored for the account while keeping that
    // row's id and creation time; stamps updatedAt and copies the rate into the account. Throws
    // LedraError::accountNotFound for an account that is not stored, and std::invalid_argument for
    // a rate that is not a finite number (it could never be read back). Returns what was stored.
    LoanTerms saveLoanTerms(const LoanTerms& terms);
    // The same inside the caller's write.
    static LoanTerms saveLoanTerms(const LoanTerms& terms, Connection& connection);

    // What one save of the loan editor stores: a new asset account with its first valuation, a new
    // loan account, and the terms, which take the new accounts' ids when they are created.
    struct LoanSetup {
        struct NewAccount {
            QString name{};
            QString currencyCode{};
            std::optional<QString> institutionName{};
            MoneyAmount openingBalance{};
            LocalDate openingDate{};
            std::optional<double> interestRate{};
        };
        // Created as a favourite asset account; the terms link it.
        std::optional<NewAccount> newAsset;
        // Stored for the new asset (its accountId is replaced), without a ledger entry.
        std::optional<AssetValuation> firstValuation;
        // Created as a favourite loan account; the terms are its terms.
        std::optional<NewAccount> newLoanAccount;
        LoanTerms terms;
    };
    // Everything of the setup in one write, so a failure leaves none of it behind and a retry
    // never makes a second account. Throws what the account and terms saves throw.
    LoanTerms saveLoanSetup(const LoanSetup& setup);

    // The terms of the account, whether the account is open or closed; none when it has none.
    [[nodiscard]] std::optional<LoanTerms> fetchLoanTerms(const QString& accountId);
    // Removes the account's terms, if it has any; the account and its entries stay.
    void deleteLoanTerms(const QString& accountId);

    // Every open loan with terms, largest amount owed first (equal amounts in table order).
    [[nodiscard]] std::vector<LoanScheduleSummary> fetchLoanSummaries();
    // The same list now and after every commit that changes what it reads, on `context`'s thread.
    [[nodiscard]] ObservationToken
    observeLoanSummaries(QObject* context, std::function<void(const std::vector<LoanScheduleSummary>&)> onValue,
                         std::function<void(const QString&)> onError);
    // Inside the caller's read or write.
    [[nodiscard]] static std::vector<LoanScheduleSummary> buildLoanSummaries(Connection& connection, LocalDate today);

    // Every loan with terms and every other open account that owes money (cards, lines of credit,
    // liabilities), paid off by `strategy` from `startDate`. An owing account without a rate of
    // its own is charged `defaultCreditCardAPR`; its minimum is 3 % of the balance, at least 35.00
    // and at most the balance.
    [[nodiscard]] DebtReductionPlan buildDebtReductionPlan(DebtPayoffStrategy strategy, MoneyAmount extraMonthlyPayment,
                                                           double defaultCreditCardAPR, LocalDate startDate);
    // The debts that plan pays off, in one read, for a caller that simulates several plans over
    // the same debts (LoanAndDebtEngine::simulateDebtReduction) without reading them again.
    [[nodiscard]] std::vector<DebtAccountInput> fetchDebtAccounts(double defaultCreditCardAPR);

    // Posts the loan's next scheduled payment in one write: a split withdrawal from the paying
    // account (principal, interest, escrow parts, any escrow shortage, mortgage insurance, and
    // association dues when asked) and the principal as a cleared deposit in the loan account.
    // Extra principal and the shortage count as magnitudes; the principal never exceeds what is
    // owed. Throws LedraError::accountNotFound for a loan that is not listed (closed, or without
    // terms), invalidTransferDestination without a paying account, invalidInvestmentTransaction
    // "Loan is already paid off." when nothing is left to pay, and the ledger's errors. Returns
    // the withdrawal.
    Transaction recordSplitLoanPayment(const QString& loanAccountId, LocalDate paymentDate, MoneyAmount extraPrincipal,
                                       bool includeHOA, MoneyAmount escrowShortageAmount);

    // Stores the valuation (as a magnitude, blank texts dropped). With `syncAssetLedger`, when it is
    // the account's newest valuation, one cleared entry in the same write brings the asset
    // account's balance to the value. Throws LedraError::accountNotFound for an unknown account.
    AssetValuation addAssetValuation(const AssetValuation& valuation, bool syncAssetLedger);
    // The same inside the caller's write.
    static AssetValuation addAssetValuation(const AssetValuation& valuation, bool syncAssetLedger,
                                            Connection& connection);
    // Newest first.
    [[nodiscard]] std::vector<AssetValuation> fetchAssetValuations(const QString& accountId);
    void deleteAssetValuation(const QString& id);

    // Inserts or replaces the record by id, stamping updatedAt, and createdAt when unset (a stored
    // record keeps its own); returns it as stored.
    PropertyCostRecord savePropertyCostRecord(const PropertyCostRecord& record);
    void deletePropertyCostRecord(const QString& id);
    // The cost records that name the loan or the property, newest tax year first, then by cost
    // type; none without either id.
    [[nodiscard]] std::vector<PropertyCostRecord>
    fetchPropertyCostRecords(const std::optional<QString>& loanAccountId, const std::optional<QString>& assetAccountId);
    [[nodiscard]] static std::vector<PropertyCostRecord>
    fetchPropertyCostRecords(Connection& connection, const std::optional<QString>& loanAccountId,
                             const std::optional<QString>& assetAccountId);

    // The withdrawal of the loan's paying account within five days of `paymentDate` whose amount is
    // the payment within five cents (not void, not split), the nearest in date first; none without
    // terms or a paying account.
    [[nodiscard]] std::optional<Transaction>
    findMatchingCheckingTransaction(const QString& loanAccountId, LocalDate paymentDate, MoneyAmount totalPayment);

    struct StatementImportItem {
        ParsedMortgageStatement statement;
        std::optional<QByteArray> pdfData;
    };
    struct Form1098ImportItem {
        ParsedForm1098 form;
        std::optional<QByteArray> pdfData;
    };

    // Books a batch of statements in one write, oldest first: each payment's parts as split lines
    // on a matched (or, by `mode`, a new) withdrawal of the paying account, and its principal as a
    // deposit in the loan. A statement booked before (its statement id on a deposit, or on a
    // withdrawal this import created) is skipped. A statement without a posted, statement or due
    // date refuses the whole batch (LedraError::importParsingFailed naming its file), since it
    // would be booked on an invented day. With `updateEscrowBalance` the terms take the escrow
    // balance of the newest statement, unless a statement already imported is newer. The PDFs are
    // then archived through `attachments` (when given), each in its own write.
    MortgageBatchImportResult importMortgageStatements(const QString& loanAccountId,
                                                       const std::vector<StatementImportItem>& items,
                                                       MortgageStatementImportMode mode, bool updateEscrowBalance,
                                                       AttachmentService* attachments);

    // Keeps each form's escrowed property tax and homeowners insurance as the loan's cost records
    // of that year (one per type and year, updated in place), in one write, then archives the PDFs
    // on the records they produced. Amounts in the notes are written in US English, which the tax
    // reader reads back; a re-import replaces only its own "Form 1098" line of the notes.
    Form1098BatchImportResult importForm1098Batch(const QString& loanAccountId,
                                                  const std::vector<Form1098ImportItem>& items,
                                                  AttachmentService* attachments);

    // Sets the loan's monthly tax and insurance escrow to what its latest escrowed bills require
    // (a part that requires nothing keeps its amount) and the single escrow to their sum. Throws
    // LedraError::accountNotFound for an account without terms. Returns the stored terms.
    LoanTerms syncLoanEscrowFromRecords(const QString& loanAccountId);

private:
    // Inserts the record, or replaces the stored one with its id, inside the caller's write.
    static void storePropertyCostRecord(Connection& connection, const PropertyCostRecord& record);

    DbWriter& m_writer;
    TodayProvider m_today;
};

} // namespace ledra
