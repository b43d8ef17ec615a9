#pragma once

#include "Models/Ledger/AccountSummary.h"
#include "Models/Ledger/ReconciliationCandidate.h"
#include "Models/Ledger/ReconciliationSession.h"
#include "Models/Ledger/ReconciliationState.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "ViewModels/Common/ConfirmationRequest.h"

#include <QObject>
#include <QString>

#include <optional>
#include <ostream>
#include <set>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

// An estimate of a month's interest to fill into the statement form: interest earned on a positive
// checking or savings balance, or an interest charge on what is owed on a card, liability or loan.
struct InterestHint {
    ledra::MoneyAmount amount{};
    QString description{};
    bool isDepositAPY = false;

    bool operator==(const InterestHint&) const = default;
};

void PrintTo(const InterestHint& hint, std::ostream* out);

// One reconciliation of one account against a statement, for the two steps of the wizard: first
// the statement's date and amounts, then the ticking of the account's open transactions with the
// live cleared balance and difference. Beginning posts the statement's interest and charge entries;
// cancelling afterwards removes exactly those again, so a second attempt never books them twice.
// Finishing and postponing are single writes of the reconciliation service. Sums that do not fit
// show as none and say so in errorMessage rather than wrapping.
class ReconciliationViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(ledra::LocalDate statementDate READ statementDate WRITE setStatementDate NOTIFY statementChanged)
    Q_PROPERTY(QString endingBalanceText READ endingBalanceText WRITE setEndingBalanceText NOTIFY statementChanged)
    Q_PROPERTY(QString interestEarnedText READ interestEarnedText WRITE setInterestEarnedText NOTIFY statementChanged)
    Q_PROPERTY(QString serviceChargeText READ serviceChargeText WRITE setServiceChargeText NOTIFY statementChanged)
    Q_PROPERTY(std::optional<ledra::ReconciliationState> state READ state NOTIFY stepChanged)
    Q_PROPERTY(std::set<QString> selectedIds READ selectedIds NOTIFY selectionChanged)
    Q_PROPERTY(bool filterOnlyUnselected READ filterOnlyUnselected WRITE setFilterOnlyUnselected NOTIFY
                   selectionChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    enum class Step { statementInfo, clearTransactions };
    Q_ENUM(Step)

    // Reads nothing: the statement date starts today and the ending balance at the cleared balance.
    ReconciliationViewModel(ledra::LedraVault& vault, ledra::AccountSummary accountSummary,
                            QObject* parent = nullptr);

    [[nodiscard]] ledra::LedraVault& vault() const { return m_vault; }
    [[nodiscard]] const ledra::AccountSummary& accountSummary() const { return m_accountSummary; }
    [[nodiscard]] Step step() const { return m_step; }
    [[nodiscard]] const ledra::LocalDate& statementDate() const { return m_statementDate; }
    void setStatementDate(const ledra::LocalDate& date);
    [[nodiscard]] const QString& endingBalanceText() const { return m_endingBalanceText; }
    void setEndingBalanceText(const QString& text);
    [[nodiscard]] const QString& interestEarnedText() const { return m_interestEarnedText; }
    void setInterestEarnedText(const QString& text);
    [[nodiscard]] const QString& serviceChargeText() const { return m_serviceChargeText; }
    void setServiceChargeText(const QString& text);
    [[nodiscard]] const std::optional<ledra::ReconciliationState>& state() const { return m_state; }
    [[nodiscard]] const std::set<QString>& selectedIds() const { return m_selectedIds; }
    [[nodiscard]] bool filterOnlyUnselected() const { return m_filterOnlyUnselected; }
    void setFilterOnlyUnselected(bool onlyUnselected);
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    // The candidates the list shows: all of them, or only the unticked ones, in the service's order.
    [[nodiscard]] std::vector<ledra::ReconciliationCandidate> displayedCandidates() const;
    // The ticked candidates' amounts, a void one counting zero.
    [[nodiscard]] std::optional<ledra::MoneyAmount> liveClearedTotal() const { return m_liveClearedTotal; }
    [[nodiscard]] std::optional<ledra::MoneyAmount> liveClearedBalance() const { return m_liveClearedBalance; }
    // The statement's ending balance minus the live cleared balance; zero before the state exists.
    [[nodiscard]] std::optional<ledra::MoneyAmount> difference() const { return m_difference; }
    [[nodiscard]] bool isBalanced() const { return m_difference && m_difference->isZero(); }
    // "3 of 12 cleared": every tick counts, also those the filter hides.
    [[nodiscard]] QString selectionCountText() const;
    [[nodiscard]] std::optional<InterestHint> estimatedMonthlyInterestHint() const;
    // What "Finish with Adjustment…" asks before the adjustment is posted.
    [[nodiscard]] ConfirmationRequest adjustmentConfirmation() const;

    // Step 1's Continue: begins the session with the statement's figures and moves to step 2.
    void start();
    void toggleSelection(const QString& transactionId);
    // Ticks every candidate dated on or before the statement date fixed by start(); removes none.
    void selectAllUpToStatementDate();
    // Writes the hint's amount into the interest or the service charge field.
    void fillInterestHint();
    // True when the reconciliation was recorded; false with errorMessage set otherwise.
    bool finish(bool createAdjustmentIfNeeded);
    // Stores the ticks as cleared statuses to finish later; false with errorMessage on failure.
    bool postpone();
    // Abandons the reconciliation: the interest and charge entries that start() posted are removed.
    // True when there is nothing left to undo; false with errorMessage when the removal failed.
    bool cancel();

Q_SIGNALS:
    void stepChanged();
    void statementChanged();
    void selectionChanged();
    void errorMessageChanged();

private:
    void setErrorMessage(std::optional<QString> message);
    void setSelectedIds(std::set<QString> ids);
    void recomputeTotals();

    ledra::LedraVault& m_vault;
    const ledra::AccountSummary m_accountSummary;
    Step m_step = Step::statementInfo;
    ledra::LocalDate m_statementDate;
    QString m_endingBalanceText;
    QString m_interestEarnedText;
    QString m_serviceChargeText;
    std::optional<ledra::ReconciliationState> m_state;
    // What start() posted, until a finish, a postpone or a cancel settles it.
    std::optional<ledra::ReconciliationSession> m_openSession;
    std::set<QString> m_selectedIds;
    bool m_filterOnlyUnselected = false;
    std::optional<QString> m_errorMessage;
    std::optional<ledra::MoneyAmount> m_liveClearedTotal;
    std::optional<ledra::MoneyAmount> m_liveClearedBalance;
    std::optional<ledra::MoneyAmount> m_difference;
};

} // namespace quillfen
