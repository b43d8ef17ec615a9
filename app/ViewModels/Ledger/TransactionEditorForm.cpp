/*
 * Holds the state of the transaction editor as the user types it and turns it into a draft for the
 * ledger. A form starts blank or is filled from a register entry; amounts stay text without a
 * sign, and the sign is derived from the kind and transfer direction only when a value is read.
 * validationMessage and draft both go through splitDrafts, so the split lines that are checked are
 * the ones that get saved. Validation belongs before draft, which takes the signed amount from its
 * caller and checks nothing itself.
 */
#include "ViewModels/Ledger/TransactionEditorForm.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Services/Import/AutoCategorizationEngine.h"
#include "ViewModels/Common/TextTrimming.h"


#include <stdexcept>

namespace quillfen {

using ledra::MoneyAmount;
using ledra::TransactionKind;
using ledra::TransactionStatus;

namespace {

// The typed sign never counts. Text beyond the range of money does not read at all.
std::optional<MoneyAmount> magnitudeOf(const QString& text) {
    const auto parsed = readTypedAmount(text);
    if (!parsed)
        return std::nullopt;
    return parsed->magnitude();
}

} // namespace

// Preselects the first of the other accounts as transfer target, whatever the kind, so switching
// to a transfer already has one. With no other account the target stays unset.
TransactionEditorForm TransactionEditorForm::blank(ledra::LocalDate today,
                                                   const std::vector<ledra::Account>& otherAccounts) {
    TransactionEditorForm form;
    form.date = today;
    if (!otherAccounts.empty())
        form.transferAccountId = otherAccounts.front().id;
    return form;
}

// The stored sign goes into transferDirectionOutgoing and the text keeps only the magnitude: a
// transfer of -45.00 becomes 45.00 with outgoing set. The direction is filled for other kinds too,
// but signedAmount reads it for transfers alone.
TransactionEditorForm TransactionEditorForm::from(const ledra::RegisterEntry& entry) {
    const ledra::Transaction& t = entry.transaction;
    TransactionEditorForm form;
    form.kind = t.kind;
    form.date = t.date;
    form.number = t.number.value_or(QString());
    form.payeeName = t.payeeName;
    form.amountText = fieldText(t.amount.magnitude());
    form.categoryId = t.categoryId;
    form.classificationId = t.classificationId;
    form.transferAccountId = t.transferAccountId;
    form.transferDirectionOutgoing = t.amount.isNegative();
    form.memo = t.memo.value_or(QString());
    form.status = t.status;
    form.isReimbursable = t.isReimbursable;
    form.expenseReportId = t.expenseReportId;
    // An entry flagged as split but delivered without split lines opens as a single line.
    // Otherwise each row keeps the id of its split, which splitDrafts hands back on saving.
    form.isSplitEnabled = t.isSplit && !entry.splits.empty();
    if (form.isSplitEnabled) {
        for (const ledra::TransactionSplit& split : entry.splits)
            form.splitRows.push_back({split.id, split.categoryId, split.classificationId,
                                      split.memo.value_or(QString()), fieldText(split.amount.magnitude()),
                                      split.isReimbursable, split.expenseReportId});
    }
    return form;
}

std::vector<ledra::Account> TransactionEditorForm::otherAccounts(const std::vector<ledra::AccountSummary>& summaries,
                                                                 const QString& accountId) {
    std::vector<ledra::Account> accounts;
    for (const ledra::AccountSummary& summary : summaries)
        if (summary.account.id != accountId && !summary.account.isClosed)
            accounts.push_back(summary.account);
    return accounts;
}

// Turning splits off keeps the rows, so turning them on again brings back what was typed. Only an
// empty list is seeded.
void TransactionEditorForm::setSplitEnabled(bool enabled) {
    isSplitEnabled = enabled;
    if (!enabled || !splitRows.empty())
        return;
    // The first row takes over the whole amount and the single-line category, classification and
    // report, so nothing entered is lost. With 80.00 typed, the first row starts at 80.00 and the
    // second is there for the part the user moves out of it.
    EditableSplitRow first = EditableSplitRow::blank(amountText);
    first.categoryId = categoryId;
    first.classificationId = classificationId;
    first.isReimbursable = isReimbursable;
    first.expenseReportId = expenseReportId;
    splitRows = {first, EditableSplitRow::blank()};
}

// A report is held only while the line is reimbursable, so clearing the flag drops it; setting the
// flag again does not bring it back.
void TransactionEditorForm::setReimbursable(bool reimbursable) {
    isReimbursable = reimbursable;
    if (!reimbursable)
        expenseReportId.reset();
}

// The payee's default category and classification replace what the form holds, while amount and
// memo are filled only when empty. The category is left alone during a split, where each row has
// its own.
void TransactionEditorForm::applyMemorizedPayee(const ledra::Payee& payee) {
    payeeName = payee.name;
    if (!isSplitEnabled && payee.defaultCategoryId)
        categoryId = payee.defaultCategoryId;
    if (payee.defaultClassificationId)
        classificationId = payee.defaultClassificationId;
    // The kind changes only together with the amount, because the default's sign would otherwise
    // be lost: -20.00 gives the text 20.00 and a withdrawal. An amount already typed keeps its
    // kind, and a zero default leaves the kind as it is.
    if (trimmedOfSpacesAndTabs(amountText).isEmpty() && payee.defaultAmount) {
        amountText = fieldText(payee.defaultAmount->magnitude());
        if (payee.defaultAmount->isPositive())
            kind = TransactionKind::deposit;
        if (payee.defaultAmount->isNegative())
            kind = TransactionKind::withdrawal;
    }
    if (memo.isEmpty() && payee.defaultMemo)
        memo = *payee.defaultMemo;
}

// Withdrawals and outgoing transfers are negative, the rest positive: 20.00 reads as -20.00 for a
// withdrawal and as 20.00 for an incoming transfer. Null means the text does not read as an
// amount.
std::optional<MoneyAmount> TransactionEditorForm::signedAmount() const {
    const auto magnitude = magnitudeOf(amountText);
    if (!magnitude)
        return std::nullopt;
    const bool negative =
        kind == TransactionKind::withdrawal || (kind == TransactionKind::transfer && transferDirectionOutgoing);
    return negative ? magnitude->negated() : *magnitude;
}

// A transfer ignores the split rows without clearing them, so changing the kind back makes them
// count again.
bool TransactionEditorForm::usesSplits() const { return isSplitEnabled && kind != TransactionKind::transfer; }

std::vector<ledra::TransactionSplitDraft> TransactionEditorForm::splitDrafts() const {
    std::vector<ledra::TransactionSplitDraft> drafts;
    if (!usesSplits())
        return drafts;
    for (const EditableSplitRow& row : splitRows) {
        const auto magnitude = magnitudeOf(row.amountText);
        // Rows without a readable, non-zero amount are skipped silently here; validationMessage
        // reports typing problems before it relies on this list.
        if (!magnitude || magnitude->isZero())
            continue;
        // A report left on a line that is no longer reimbursable would make it reimbursable again.
        drafts.emplace_back(row.id, row.categoryId, row.classificationId, row.memo,
                            kind == TransactionKind::withdrawal ? magnitude->negated() : *magnitude, false,
                            row.isReimbursable, row.isReimbursable ? row.expenseReportId : std::nullopt);
    }
    return drafts;
}

// Returns the first problem found, or null when the form can be saved. The order matters: the
// total must read before the splits are compared with it, and each row's text is checked before
// splitDrafts could drop it.
std::optional<QString> TransactionEditorForm::validationMessage(const QString& currencyCode) const {
    if (QString problem = typedAmountProblem(amountText); !problem.isEmpty())
        return problem;
    const auto amount = signedAmount();
    // A void line may be zero; any other status needs an amount.
    if (!amount || (amount->isZero() && status != TransactionStatus::voided))
        return QStringLiteral("Please enter a valid non-zero amount.");
    if (!usesSplits())
        return std::nullopt;
    // A split line whose amount does not read is refused, never left out of the sum.
    for (const EditableSplitRow& row : splitRows)
        if (QString problem = typedAmountProblem(row.amountText); !problem.isEmpty())
            return problem;
    const auto drafts = splitDrafts();
    if (drafts.empty())
        return QStringLiteral("Add at least one split item or turn off Split Transaction.");
    MoneyAmount sum;
    try {
        for (const auto& split : drafts)
            sum += split.amount;
    } catch (const std::overflow_error& error) {
        // No such sum can match the amount, and it has no figure to name.
        return QString::fromUtf8(error.what());
    }
    // Both sides carry the sign of the kind, so they compare directly: a withdrawal of 100.00 with
    // rows of 60.00 and 30.00 compares -90.00 with -100.00 and is refused, the message naming
    // 90.00 and 100.00.
    if (sum == *amount)
        return std::nullopt;
    // Both sums are of one sign and within range, so neither magnitude can overflow.
    return QStringLiteral("Split items sum to ") + sum.magnitude().formatted(currencyCode) +
           QStringLiteral(", which doesn't match ") + amount->magnitude().formatted(currencyCode) + u'.';
}

ledra::TransactionDraft TransactionEditorForm::draft(const QString& accountId, const std::optional<QString>& existingId,
                                                     MoneyAmount amount,
                                                     const std::optional<QString>& transferAccountName,
                                                     const std::optional<ledra::Transaction>& saved) const {
    const bool transfer = kind == TransactionKind::transfer;
    // A saved transfer keeps its payee text only while target account, direction and payee are all
    // unchanged. Changing one of them has the name built anew, so it cannot go on naming the wrong
    // account or direction.
    const bool keepsSavedName = saved && saved->kind == TransactionKind::transfer &&
                                saved->transferAccountId == transferAccountId &&
                                saved->amount.isNegative() == amount.isNegative() && saved->payeeName == payeeName;
    QString payee = payeeName;
    // With a target named Savings, -50.00 gives "Transfer to Savings" and 50.00 gives "Transfer
    // from Savings". A target whose name the caller does not supply gives an empty payee; without
    // a target the typed payee stays.
    if (transfer && transferAccountId && !keepsSavedName)
        payee = !transferAccountName  ? QString()
                : amount.isNegative() ? QStringLiteral("Transfer to ") + *transferAccountName
                                      : QStringLiteral("Transfer from ") + *transferAccountName;
    const bool single = !isSplitEnabled;
    // In a split the flag and report travel on the rows instead, so the transaction itself carries
    // neither.
    const bool reimbursable = !transfer && single && isReimbursable;
    return ledra::TransactionDraft(existingId, accountId, date, number, payee, single ? categoryId : std::nullopt,
                                   single ? classificationId : std::nullopt, memo, amount, kind, status,
                                   transfer ? transferAccountId : std::nullopt, splitDrafts(), std::nullopt,
                                   reimbursable, reimbursable ? expenseReportId : std::nullopt);
}

std::optional<QString> TransactionEditorForm::vendorName() const {
    if (trimmedOfSpacesAndTabs(payeeName).isEmpty())
        return std::nullopt;
    // The import service remembers nothing for a payee without a vendor key, whatever its
    // cleaned name, so neither is a name offered for such a payee.
    const QString name = ledra::AutoCategorizationEngine::cleanMerchantName(payeeName).trimmed();
    if (name.isEmpty() || ledra::AutoCategorizationEngine::vendorGroupingKey(payeeName).isEmpty())
        return std::nullopt;
    return name;
}

bool TransactionEditorForm::offersVendorRule() const { return categoryId.has_value() && vendorName().has_value(); }

// Ticking the box is not enough: the rule needs one category for the whole line, which a split or
// a transfer does not offer.
bool TransactionEditorForm::storesVendorRule() const {
    return rememberVendorForAll && kind != TransactionKind::transfer && !isSplitEnabled && offersVendorRule();
}

QString TransactionEditorForm::vendorRuleLabel(const QString& vendorName) {
    return QStringLiteral("Always categorize “") + vendorName +
           QStringLiteral("” here & update past uncategorized entries");
}

// A count of 0 gives the short sentence, 1 ends in "entry" and 3 in "entries".
QString TransactionEditorForm::vendorRuleToast(const QString& vendorName, int updatedCount) {
    if (updatedCount < 1)
        return QStringLiteral("Saved vendor rule for “") + vendorName + QStringLiteral("”");
    return QStringLiteral("Saved rule for “") + vendorName + QStringLiteral("” & updated ") +
           QString::number(updatedCount) + QStringLiteral(" past uncategorized entr") +
           (updatedCount == 1 ? QStringLiteral("y") : QStringLiteral("ies"));
}

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of the form. Unset ids print as a dash.
void PrintTo(const TransactionEditorForm& form, std::ostream* out) {
    *out << "TransactionEditorForm{" << ledra::displayName(form.kind).toStdString() << ' '
         << form.date.isoString().toStdString() << " payee \"" << form.payeeName.toStdString() << "\" amount \""
         << form.amountText.toStdString() << "\" category "
         << form.categoryId.value_or(QStringLiteral("-")).toStdString() << " tag "
         << form.classificationId.value_or(QStringLiteral("-")).toStdString() << " transfer "
         << form.transferAccountId.value_or(QStringLiteral("-")).toStdString()
         << (form.transferDirectionOutgoing ? " out" : " in") << " memo \"" << form.memo.toStdString() << "\" "
         << ledra::displayName(form.status).toStdString() << (form.isSplitEnabled ? " split" : "") << " lines "
         << form.splitRows.size() << (form.isReimbursable ? " reimbursable" : "") << " report "
         << form.expenseReportId.value_or(QStringLiteral("-")).toStdString()
         << (form.rememberVendorForAll ? " remember" : "") << '}';
}

} // namespace quillfen
