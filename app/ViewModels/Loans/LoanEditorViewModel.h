#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Loans/LoanScheduleSummary.h"
#include "Models/Loans/LoanType.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The loan editor's form: which account carries the loan, its terms, the asset that secures it,
// the monthly escrow parts and the payment account and categories. Save checks everything first
// and then stores the new asset account with its first valuation, the new loan account and the
// terms in one write, so a failure leaves nothing behind and a retry never makes a second
// account.
class LoanEditorViewModel : public QObject {
    Q_OBJECT

public:
    struct Fields {
        bool createNewAccount = true;
        QString selectedAccountId;
        QString newAccountName;
        QString institutionName;
        ledra::LoanType loanType = ledra::LoanType::mortgage;
        QString principalText = QStringLiteral("350000.00");
        QString aprText = QStringLiteral("6.25");
        std::int64_t termMonths = 360;
        ledra::LocalDate startDate;
        std::optional<QString> linkedAssetAccountId;
        bool createLinkedAsset = false;
        QString newAssetName = QStringLiteral("Primary Residence");
        QString newAssetCurrentValueText = QStringLiteral("450000.00");
        QString purchasePriceText;
        QString propertyTaxEscrowText = QStringLiteral("0.00");
        QString insuranceEscrowText = QStringLiteral("0.00");
        QString legacyEscrowText = QStringLiteral("0.00");
        QString pmiText = QStringLiteral("0.00");
        QString hoaText = QStringLiteral("0.00");
        QString escrowBalanceText = QStringLiteral("0.00");
        QString extraPrincipalText = QStringLiteral("0.00");
        std::optional<QString> paymentAccountId;
        std::optional<QString> interestCategoryId;
        std::optional<QString> propertyTaxCategoryId;
        std::optional<QString> insuranceCategoryId;
        std::optional<QString> pmiCategoryId;
        std::optional<QString> hoaCategoryId;
        std::optional<QString> escrowCategoryId;
    };

    LoanEditorViewModel(AppState& state, ledra::LedraVault& vault, std::optional<ledra::LoanScheduleSummary> existing,
                        QObject* parent = nullptr, ledra::LocalDate today = ledra::LocalDate::today());

    [[nodiscard]] bool isEditing() const { return m_existing.has_value(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] Fields& fields() { return m_fields; }
    [[nodiscard]] const Fields& fields() const { return m_fields; }

    // Fills the form: for a new loan the first accounts and the default categories, for a loan
    // being edited its stored terms.
    void populate();
    // The user switched "Create a new linked Asset account now" on.
    void createLinkedAssetTurnedOn();

    [[nodiscard]] std::vector<ledra::Account> loanAccounts() const;
    [[nodiscard]] std::vector<ledra::Account> assetAccounts() const;
    [[nodiscard]] std::vector<ledra::Account> fundingAccounts() const;
    [[nodiscard]] std::vector<ledra::CategoryDisplayItem> expenseCategories() const;
    // Whether the mode picker shows (some open loan or liability account exists).
    [[nodiscard]] bool offersAttach() const { return !loanAccounts().empty(); }
    [[nodiscard]] bool createsLoanAccount() const;

    // The header's preview; none when it cannot be worked out (a sum past the range of money).
    [[nodiscard]] std::optional<ledra::MoneyAmount> previewMonthlyPI() const;
    [[nodiscard]] std::optional<ledra::MoneyAmount> previewTotalMonthly() const;
    // The currency the amounts are shown in: the loan account's, else US dollars.
    [[nodiscard]] QString currencyCode() const;

    // When the save would attach the terms to an account that already has other terms, the
    // question to ask first; none otherwise.
    [[nodiscard]] std::optional<QString> replaceTermsQuestion() const;

    // Runs every check, then stores everything in one write. The loan account's id on success;
    // none on failure, with errorMessage() set.
    std::optional<QString> save();
    // Deletes the edited loan's terms; false with errorMessage() set when that fails.
    bool removeTerms();

    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }

Q_SIGNALS:
    void errorMessageChanged();

private:
    void fail(const QString& message);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::optional<ledra::LoanScheduleSummary> m_existing;
    Fields m_fields;
    std::optional<QString> m_errorMessage;
};

// The APR as typed: spaces and tabs trimmed at both ends, a plain decimal number with a point.
// None for anything else ("6,5", "6%", "nan", "inf", hexadecimal).
[[nodiscard]] std::optional<double> readAPRText(const QString& text);
// An amount field read as its magnitude: zero when the text does not read; none when it reads but
// is above the largest amount the loan screens take.
[[nodiscard]] std::optional<ledra::MoneyAmount> readAmountMagnitude(const QString& text);

} // namespace quillfen
