/*
 * Edits an existing register entry or collects a new one in a form. populate() copies an entry
 * into the fields, updateKind() shows those that suit the chosen kind, and submit() turns the
 * fields back into a draft for the save handler. The sheet does no saving of its own: the
 * handler's answer decides whether it closes. Amounts are shown without a sign, which
 * signedAmount() derives from the kind and direction. Positions in the kind picker are cast to
 * TransactionKind and back throughout, so the two orders have to agree.
 */
#include "Views/Register/TransactionEditorSheet.h"

#include "App/AppState.h"
#include "Models/TransactionKind.h"
#include "Views/Register/RegisterView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

using ledra::TransactionKind;
using ledra::TransactionStatus;

// The account, entry and handler parameters are moved into members, so the body reads m_account
// and m_existing and must not go back to the parameters.
TransactionEditorSheet::TransactionEditorSheet(AppState& state, ledra::Account account,
                                               std::optional<ledra::RegisterEntry> existingEntry, SaveHandler onSave,
                                               QWidget* parent)
    : QDialog(parent), m_state(state), m_account(std::move(account)), m_existing(std::move(existingEntry)),
      m_onSave(std::move(onSave)) {
    setObjectName(QStringLiteral("transactionEditorSheet"));
    setWindowTitle(m_existing ? QStringLiteral("Edit Transaction") : QStringLiteral("New Transaction"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("kindPicker"));
    // The order must follow the numeric values of TransactionKind, because the picker's position
    // is cast straight to the enum.
    for (auto kind : {TransactionKind::withdrawal, TransactionKind::deposit, TransactionKind::transfer})
        m_kind->addItem(ledra::displayName(kind));
    m_date = new QDateEdit(QDate::currentDate());
    m_date->setObjectName(QStringLiteral("dateField"));
    m_date->setCalendarPopup(true);
    m_number = new QLineEdit;
    m_number->setObjectName(QStringLiteral("numberField"));
    m_payee = new QLineEdit;
    m_payee->setObjectName(QStringLiteral("payeeField"));
    m_payee->setPlaceholderText(QStringLiteral("Merchant, person, or employer"));
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("amountField"));
    m_amount->setPlaceholderText(QStringLiteral("0.00"));
    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("categoryPicker"));
    // Stays at position 0 and carries no id; buildDraft() treats only later positions as a
    // category.
    m_category->addItem(QStringLiteral("Uncategorized"));
    for (const auto& item : m_state.categories())
        m_category->addItem(item.fullName(), item.category.id);
    m_transferAccount = new QComboBox;
    m_transferAccount->setObjectName(QStringLiteral("transferAccountPicker"));
    for (const auto& summary : m_state.accountSummaries())
        if (summary.account.id != m_account.id && !summary.account.isClosed)
            m_transferAccount->addItem(summary.account.name, summary.account.id);
    m_direction = new QComboBox;
    m_direction->setObjectName(QStringLiteral("transferDirectionPicker"));
    // Position 0 has to remain the outgoing direction: signedAmount() makes a transfer negative on
    // it, and populate() picks it for a negative amount.
    m_direction->addItem(QStringLiteral("Money leaves this account"));
    m_direction->addItem(QStringLiteral("Money comes into this account"));
    m_memo = new QLineEdit;
    m_memo->setObjectName(QStringLiteral("memoField"));
    m_cleared = new QCheckBox(QStringLiteral("Cleared"));
    m_cleared->setObjectName(QStringLiteral("clearedToggle"));
    form->addRow(QStringLiteral("Type"), m_kind);
    form->addRow(QStringLiteral("Date"), m_date);
    form->addRow(QStringLiteral("Number"), m_number);
    form->addRow(QStringLiteral("Payee"), m_payee);
    form->addRow(QStringLiteral("Amount"), m_amount);
    form->addRow(QStringLiteral("Category"), m_category);
    form->addRow(QStringLiteral("Transfer Account"), m_transferAccount);
    form->addRow(QStringLiteral("Direction"), m_direction);
    form->addRow(QStringLiteral("Memo"), m_memo);
    form->addRow(QString(), m_cleared);
    layout->addLayout(form);
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("validationError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setStyleSheet(QStringLiteral("color: red;"));
    m_error->hide();
    layout->addWidget(m_error);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    m_saveButton = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    // Save runs submit() rather than accept(), so the sheet stays open when validation or the
    // handler turns the entry down.
    connect(m_saveButton, &QPushButton::clicked, this, &TransactionEditorSheet::submit);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &TransactionEditorSheet::updateKind);
    populate();
    // Called directly because currentIndexChanged stays silent when populate() leaves the kind at
    // position 0, and the transfer fields would then remain visible.
    updateKind();
}

// open() returns at once, so the sheet lives on the heap and deletes itself on closing. The
// handler captures the view by reference, which holds because the view is the sheet's parent and
// destroys it no later than itself.
void TransactionEditorSheet::present(RegisterView& view, const std::optional<ledra::RegisterEntry>& entry) {
    auto* sheet = new TransactionEditorSheet(
        view.appState(), view.accountSummary().account,
        entry, [&view](const ledra::TransactionDraft& draft) { return view.saveDraft(draft); }, &view);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void TransactionEditorSheet::populate() {
    // A new transaction keeps the constructor's defaults, such as today's date and the first kind.
    if (!m_existing) return;
    const ledra::Transaction& t = m_existing->transaction;
    m_kind->setCurrentIndex(static_cast<int>(t.kind));
    m_date->setDate(QDate(t.date.year, t.date.month, t.date.day));
    m_number->setText(t.number.value_or(QString()));
    m_payee->setText(t.payeeName);
    // Only the size is shown. A withdrawal stored as minus 20 appears as 20 and gets its sign back
    // from the kind in signedAmount().
    m_amount->setText(t.amount.magnitude().plainEditString());
    // findData gives -1 for a category that is not in the picker; the maximum turns that into 0,
    // Uncategorized.
    if (t.categoryId) m_category->setCurrentIndex(std::max(0, m_category->findData(*t.categoryId)));
    if (t.transferAccountId) m_transferAccount->setCurrentIndex(m_transferAccount->findData(*t.transferAccountId));
    m_direction->setCurrentIndex(t.amount.isNegative() ? 0 : 1);
    m_memo->setText(t.memo.value_or(QString()));
    // A reconciled or voided entry shows an unticked box too; buildDraft() keeps such a status
    // without looking at the box.
    m_cleared->setChecked(t.status == TransactionStatus::cleared);
}

void TransactionEditorSheet::updateKind() {
    const bool transfer = m_kind->currentIndex() == static_cast<int>(TransactionKind::transfer);
    // A transfer's payee names the other account and direction; the field is hidden for it.
    m_payee->setVisible(!transfer);
    m_transferAccount->setVisible(transfer);
    m_direction->setVisible(transfer);
}

// The sign comes from the form, not from the typed text. An entry of 20 becomes -20 for a
// withdrawal or an outgoing transfer, and 20 for a deposit or an incoming transfer. Text that
// cannot be read gives an empty result.
std::optional<ledra::MoneyAmount> TransactionEditorSheet::signedAmount() const {
    // Text that would not fit in the range of money reads as no amount.
    const auto parsed = ledra::MoneyAmount::parsing(m_amount->text());
    if (!parsed) return std::nullopt;
    ledra::MoneyAmount magnitude;
    // An exception while taking the magnitude is treated like unreadable text, so submit() can
    // report it as an invalid amount instead of letting it escape from a button click.
    try {
        magnitude = parsed->magnitude();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const auto kind = static_cast<TransactionKind>(m_kind->currentIndex());
    const bool negative = kind == TransactionKind::withdrawal ||
                          (kind == TransactionKind::transfer && m_direction->currentIndex() == 0);
    return negative ? magnitude.negated() : magnitude;
}

// Expects the amount already signed, since a transfer's payee is worded from that sign. The id is
// set only for an existing entry, which is how the draft refers back to it.
ledra::TransactionDraft TransactionEditorSheet::buildDraft(ledra::MoneyAmount amount) const {
    ledra::TransactionDraft draft;
    if (m_existing) draft.id = m_existing->id();
    draft.accountId = m_account.id;
    const QDate day = m_date->date();
    draft.date = ledra::LocalDate(day.year(), day.month(), day.day());
    draft.number = m_number->text();
    draft.kind = static_cast<TransactionKind>(m_kind->currentIndex());
    draft.payeeName = m_payee->text();
    if (draft.kind == TransactionKind::transfer) {
        draft.transferAccountId = m_transferAccount->currentData().toString();
        // Derived from the account and direction chosen now: never a stale name, never a payee
        // typed before the switch to Transfer.
        const QString other = m_transferAccount->currentText();
        // With Savings as the other account, -50 gives "Transfer to Savings" and 50 gives
        // "Transfer from Savings". With no account chosen the payee is empty.
        draft.payeeName = other.isEmpty() ? QString()
                          : amount.isNegative() ? QStringLiteral("Transfer to ") + other
                                                : QStringLiteral("Transfer from ") + other;
    }
    // Both position 0 and -1, no selection, leave the draft without a category.
    if (m_category->currentIndex() > 0) draft.categoryId = m_category->currentData().toString();
    draft.memo = m_memo->text();
    draft.amount = amount;
    // Reconciled and voided have no control in this form, so an edit carries them over. For other
    // entries the Cleared box decides between cleared and unreconciled.
    draft.status = m_existing && (m_existing->transaction.status == TransactionStatus::reconciled ||
                                  m_existing->transaction.status == TransactionStatus::voided)
                       ? m_existing->transaction.status
                   : m_cleared->isChecked() ? TransactionStatus::cleared
                                            : TransactionStatus::unreconciled;
    // These two values are not shown in the form either; without the copy, saving an edit would
    // put the draft's defaults in their place.
    if (m_existing) {
        draft.isReimbursable = m_existing->transaction.isReimbursable;
        draft.expenseReportId = m_existing->transaction.expenseReportId;
    }
    return draft;
}

void TransactionEditorSheet::setValidationError(const QString& message) {
    m_validationError = message;
    m_error->setText(message);
    m_error->show();
}

void TransactionEditorSheet::submit() {
    const auto amount = signedAmount();
    const bool isVoid = m_existing && m_existing->transaction.status == TransactionStatus::voided;
    // Zero is refused except for an entry that is already voided, which may be saved with it. An
    // unreadable amount is refused in both cases.
    if (!amount || (amount->isZero() && !isVoid)) {
        setValidationError(QStringLiteral("Please enter a valid non-zero amount."));
        return;
    }
    // The sheet closes only when a handler is set and returns true. Otherwise it stays open with
    // the typed values still in the fields.
    if (m_onSave && m_onSave(buildDraft(*amount))) accept();
}

} // namespace quillfen
