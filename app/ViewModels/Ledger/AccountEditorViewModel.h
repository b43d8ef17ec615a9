#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Loans/LoanTerms.h"
#include "Models/Loans/LoanType.h"
#include "Models/Values/LocalDate.h"
#include "Services/Loans/LoanService.h"
#include "ViewModels/Common/ConfirmationRequest.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <ostream>
#include <tuple>

namespace ledra {
class LedraVault;
}

namespace quillfen {

// The interest rate field as read for an account type: a percent, or none (a type without the
// field, or blank text); `error` holds the sentence when the text is not a rate from 0 to 100.
struct InterestRateReading {
    std::optional<double> rate{};
    std::optional<QString> error{};

    bool operator==(const InterestRateReading&) const = default;
};

void PrintTo(const InterestRateReading& reading, std::ostream* out);

// The form of the account editor: a new account or an existing one, with the amortisation terms of
// a loan. It holds what the user types, says which parts of the form apply to the chosen type, and
// stores the account (and a loan's terms) through the vault's services. Loan terms are read by the
// account's id, open or closed, so a save keeps every stored field the form does not show. After a
// create whose terms could not be written, the account that was made is updated by the next save
// rather than made again. Every property notifies through formChanged.
class AccountEditorViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(ledra::AccountType type READ type WRITE setType NOTIFY formChanged)
    Q_PROPERTY(QString institutionName READ institutionName WRITE setInstitutionName NOTIFY formChanged)
    Q_PROPERTY(QString accountNumberLast4 READ accountNumberLast4 WRITE setAccountNumberLast4 NOTIFY formChanged)
    Q_PROPERTY(QString openingBalanceText READ openingBalanceText WRITE setOpeningBalanceText NOTIFY formChanged)
    Q_PROPERTY(ledra::LocalDate openingDate READ openingDate WRITE setOpeningDate NOTIFY formChanged)
    Q_PROPERTY(QString creditLimitText READ creditLimitText WRITE setCreditLimitText NOTIFY formChanged)
    Q_PROPERTY(QString interestRateText READ interestRateText WRITE setInterestRateText NOTIFY formChanged)
    Q_PROPERTY(ledra::LoanType loanType READ loanType WRITE setLoanType NOTIFY formChanged)
    Q_PROPERTY(std::int64_t loanTermMonths READ loanTermMonths NOTIFY formChanged)
    Q_PROPERTY(QString loanMonthlyEscrowText READ loanMonthlyEscrowText WRITE setLoanMonthlyEscrowText NOTIFY
                   formChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite WRITE setFavorite NOTIFY formChanged)
    Q_PROPERTY(bool isClosed READ isClosed WRITE setClosed NOTIFY formChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY formChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY formChanged)

public:
    static constexpr std::int64_t kMinimumTermMonths = 6;
    static constexpr std::int64_t kMaximumTermMonths = 480;
    static constexpr std::int64_t kTermStepMonths = 12;
    static constexpr int kLoanSheetHeight = 640;
    static constexpr int kSheetHeight = 550;

    // The form starts at its defaults whatever account is given; populate() copies the account in.
    AccountEditorViewModel(ledra::LedraVault& vault, std::optional<ledra::Account> existingAccount,
                           QObject* parent = nullptr);

    [[nodiscard]] bool isEditMode() const { return m_existingAccount.has_value(); }
    [[nodiscard]] const std::optional<ledra::Account>& existingAccount() const { return m_existingAccount; }
    [[nodiscard]] const std::optional<ledra::LoanTerms>& existingLoanTerms() const { return m_existingLoanTerms; }

    [[nodiscard]] const QString& name() const { return m_name; }
    void setName(const QString& name);
    [[nodiscard]] ledra::AccountType type() const { return m_type; }
    void setType(ledra::AccountType type);
    [[nodiscard]] const QString& institutionName() const { return m_institutionName; }
    void setInstitutionName(const QString& text);
    [[nodiscard]] const QString& accountNumberLast4() const { return m_accountNumberLast4; }
    void setAccountNumberLast4(const QString& text);
    [[nodiscard]] const QString& openingBalanceText() const { return m_openingBalanceText; }
    void setOpeningBalanceText(const QString& text);
    [[nodiscard]] const ledra::LocalDate& openingDate() const { return m_openingDate; }
    void setOpeningDate(const ledra::LocalDate& date);
    [[nodiscard]] const QString& creditLimitText() const { return m_creditLimitText; }
    void setCreditLimitText(const QString& text);
    [[nodiscard]] const QString& interestRateText() const { return m_interestRateText; }
    void setInterestRateText(const QString& text);
    [[nodiscard]] ledra::LoanType loanType() const { return m_loanType; }
    void setLoanType(ledra::LoanType type);
    // As stored, even outside 6 to 480: a term the stepper cannot reach is shown and kept, never
    // pulled into range behind the user's back.
    [[nodiscard]] std::int64_t loanTermMonths() const { return m_loanTermMonths; }
    [[nodiscard]] const QString& loanMonthlyEscrowText() const { return m_loanMonthlyEscrowText; }
    void setLoanMonthlyEscrowText(const QString& text);
    [[nodiscard]] bool isFavorite() const { return m_isFavorite; }
    void setFavorite(bool favorite);
    [[nodiscard]] bool isClosed() const { return m_isClosed; }
    void setClosed(bool closed);
    [[nodiscard]] const QString& notes() const { return m_notes; }
    void setNotes(const QString& notes);
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    // What the form shows for the current type and mode.
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString saveButtonTitle() const;
    [[nodiscard]] int sheetHeight() const;
    [[nodiscard]] QString openingBalanceLabel() const;
    [[nodiscard]] bool showsLoanNote() const;
    // The advice under the opening balance of a liability typed as a positive amount; none otherwise.
    [[nodiscard]] std::optional<QString> negativeBalanceWarning() const;
    [[nodiscard]] bool showsInterestRateField() const;
    [[nodiscard]] QString interestRateFieldLabel() const;
    [[nodiscard]] QString ratePlaceholder() const;
    [[nodiscard]] bool showsInvestmentCashNote() const;
    [[nodiscard]] bool showsCreditLimitField() const;
    [[nodiscard]] bool showsLoanSection() const;
    // "Term: 360 months (30.0 yrs)".
    [[nodiscard]] QString loanTermLabel() const;
    [[nodiscard]] bool canStepLoanTermUp() const;
    [[nodiscard]] bool canStepLoanTermDown() const;
    // The name, with spaces and tabs trimmed, is not empty.
    [[nodiscard]] bool canSave() const;

    // Twelve months up or down, never past 6 or 480 (a term outside them steps into them).
    void stepLoanTermUp();
    void stepLoanTermDown();
    // Turns the positive opening balance of the warning into its negative.
    void makeNegative();

    // Copies the existing account and its stored loan terms into the form; nothing in create mode.
    void populate();
    // Whether the form differs from what populate() (or, for a new account, the defaults) put in
    // it: what closing the sheet unsaved would throw away.
    [[nodiscard]] bool hasChanges() const { return formFields() != m_populatedFields; }
    // Validates and stores; on success emits saved() with the account as the account service
    // returned it and answers true. On failure sets errorMessage and answers false; the form keeps
    // everything typed.
    bool save();

    // What to ask before deleting: the account's name and what goes with it. None in create mode,
    // or when the account cannot be read (errorMessage then says why).
    [[nodiscard]] std::optional<ConfirmationRequest> deleteConfirmation();
    // Deletes the existing account; on success emits deleted() and answers true, on failure sets
    // errorMessage and answers false.
    bool deleteAccount();

    [[nodiscard]] static InterestRateReading parseInterestRate(const QString& text, ledra::AccountType type);
    // 5 gives "5.00", 4.1 "4.10", 4.125 "4.125", 4.12345 "4.123".
    [[nodiscard]] static QString formatRate(double rate);
    [[nodiscard]] static QString loanTypeLabel(ledra::LoanType type);

Q_SIGNALS:
    void formChanged();
    void saved(const ledra::Account& account);
    void deleted(const QString& accountId);

private:
    using FormFields = std::tuple<QString, ledra::AccountType, QString, QString, QString, ledra::LocalDate, QString,
                                  QString, ledra::LoanType, std::int64_t, QString, bool, bool, QString>;
    [[nodiscard]] FormFields formFields() const;
    void populateFields();

    template <typename T> void assign(T& field, const T& value);
    void setErrorMessage(std::optional<QString> message);
    [[nodiscard]] ledra::LoanTerms loanTermsFor(const ledra::Account& stored, std::optional<double> rate) const;

    ledra::LedraVault& m_vault;
    // Stateless over the vault's writer, like the vault's own services.
    const std::optional<ledra::Account> m_existingAccount;
    // The account a create wrote before a later step failed; further saves update it.
    std::optional<ledra::Account> m_createdAccount;
    std::optional<ledra::LoanTerms> m_existingLoanTerms;
    // The stored terms could not be read: they are left as stored rather than replaced by a save
    // that does not know them.
    bool m_loanTermsUnreadable = false;

    QString m_name;
    ledra::AccountType m_type = ledra::AccountType::checking;
    QString m_institutionName;
    QString m_accountNumberLast4;
    QString m_openingBalanceText = QStringLiteral("0.00");
    ledra::LocalDate m_openingDate;
    QString m_creditLimitText;
    QString m_interestRateText;
    ledra::LoanType m_loanType = ledra::LoanType::mortgage;
    std::int64_t m_loanTermMonths = 360;
    QString m_loanMonthlyEscrowText = QStringLiteral("0.00");
    bool m_isFavorite = true;
    bool m_isClosed = false;
    QString m_notes;
    std::optional<QString> m_errorMessage;
    FormFields m_populatedFields;
};

} // namespace quillfen
