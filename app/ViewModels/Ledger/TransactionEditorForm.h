#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Ledger/Payee.h"
#include "Models/Ledger/RegisterEntry.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Models/Ledger/TransactionKind.h"
#include "Models/Ledger/TransactionStatus.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "ViewModels/Ledger/EditableSplitRow.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <vector>

namespace quillfen {

// Everything the transaction editor's form holds, and the rules that turn it into a draft. Ids
// the pickers cannot show (a hidden category, a closed transfer account) are kept as they are, so
// an edit never drops them behind the user's back. Amounts are magnitudes; the stored sign comes
// from the kind and, for a transfer, its direction.
struct TransactionEditorForm {
    ledra::TransactionKind kind = ledra::TransactionKind::withdrawal;
    ledra::LocalDate date{};
    QString number{};
    // For a transfer without a linked account, its description.
    QString payeeName{};
    QString amountText{};
    std::optional<QString> categoryId{};
    std::optional<QString> classificationId{};
    // None is an external or unlinked transfer.
    std::optional<QString> transferAccountId{};
    bool transferDirectionOutgoing = true;
    QString memo{};
    ledra::TransactionStatus status = ledra::TransactionStatus::unreconciled;
    // Split lines take the place of the single category, tag and reimbursable flag.
    bool isSplitEnabled = false;
    std::vector<EditableSplitRow> splitRows{};
    bool isReimbursable = false;
    // Meaningful only while isReimbursable is set.
    std::optional<QString> expenseReportId{};
    bool rememberVendorForAll = false;

    // A new transaction dated `today`, its transfer preset to the first of `otherAccounts`.
    [[nodiscard]] static TransactionEditorForm blank(ledra::LocalDate today,
                                                     const std::vector<ledra::Account>& otherAccounts);
    // The form of a saved register row.
    [[nodiscard]] static TransactionEditorForm from(const ledra::RegisterEntry& entry);

    // The accounts a transfer of `accountId` can go to: the others, open ones only, in list order.
    [[nodiscard]] static std::vector<ledra::Account> otherAccounts(const std::vector<ledra::AccountSummary>& summaries,
                                                                   const QString& accountId);
    // Turning split on for the first time seeds two lines: the single-category values, then a
    // blank one. Lines that exist are kept, whichever way it is turned.
    void setSplitEnabled(bool enabled);
    // Off forgets the chosen report.
    void setReimbursable(bool reimbursable);
    // Fills what the payee's defaults offer without replacing an amount or memo already typed.
    void applyMemorizedPayee(const ledra::Payee& payee);

    // The amount read from amountText, signed by the kind and direction; none when it does not read.
    [[nodiscard]] std::optional<ledra::MoneyAmount> signedAmount() const;
    // Split lines are saved: split mode is on and the kind is not a transfer.
    [[nodiscard]] bool usesSplits() const;
    // One draft per line whose amount reads as non-zero, signed by the kind.
    [[nodiscard]] std::vector<ledra::TransactionSplitDraft> splitDrafts() const;
    // The sentence that refuses the form, or none when it may be saved.
    [[nodiscard]] std::optional<QString> validationMessage(const QString& currencyCode) const;
    // The draft of a form that passed validation. A transfer to a linked account is named after
    // that account and the direction chosen now (`transferAccountName`, none when the account is
    // not known here, and then the ledger names it), never after text typed before the switch.
    // Only a saved transfer (`saved`) still going to the same account in the same direction, its
    // name untouched, keeps the name it has.
    [[nodiscard]] ledra::TransactionDraft draft(const QString& accountId, const std::optional<QString>& existingId,
                                                ledra::MoneyAmount amount,
                                                const std::optional<QString>& transferAccountName,
                                                const std::optional<ledra::Transaction>& saved = std::nullopt) const;

    // The vendor name a rule would be stored under; none when the payee names no vendor (blank,
    // or only symbols), for then there is nothing to remember.
    [[nodiscard]] std::optional<QString> vendorName() const;
    // The vendor-rule toggle is offered: a category is chosen and the payee names a vendor.
    [[nodiscard]] bool offersVendorRule() const;
    // After a successful save a rule is stored: asked for, offered, and the category is the
    // transaction's own (not a transfer, not split).
    [[nodiscard]] bool storesVendorRule() const;
    [[nodiscard]] static QString vendorRuleLabel(const QString& vendorName);
    [[nodiscard]] static QString vendorRuleToast(const QString& vendorName, int updatedCount);

    bool operator==(const TransactionEditorForm&) const = default;
};

void PrintTo(const TransactionEditorForm& form, std::ostream* out);

} // namespace quillfen
