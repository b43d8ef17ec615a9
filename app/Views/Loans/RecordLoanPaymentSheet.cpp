/*
 * Collects the details of one loan payment, previews how it splits and posts it through the loan
 * service. The constructor builds the fields and connects the extra amount and the checkboxes to
 * updatePreview, which redraws the rows from a fresh LoanPaymentPreview. When the frame emits
 * saveRequested, post computes that preview again from the current inputs, so nothing is carried
 * over from the last redraw. m_shortage, m_hoa and m_preview stay null when the loan has no use
 * for them, and both methods must read a null pointer as a fixed answer.
 */
#include "Views/Loans/RecordLoanPaymentSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "Views/Common/DateField.h"

#include "Persistence/LedraVault.h"
#include "Services/Loans/LoanService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Loans/LoanPaymentPreview.h"
#include "ViewModels/Loans/LoanPresentation.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Ledger/AmountFieldValidator.h"
#include "Views/Loans/LoanCards.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace quillfen {

using ledra::MoneyAmount;

// The base class is initialised before the members, so summary.account.name is read here before
// summary is moved into m_summary. Code after the initialiser list must use m_summary only.
RecordLoanPaymentSheet::RecordLoanPaymentSheet(ledra::LedraVault& vault, ledra::LoanScheduleSummary summary,
                                               std::function<void()> onRecorded, QWidget* parent)
    : LoanSheetFrame(QStringLiteral("Record Split Loan Payment"),
                     summary.account.name + QStringLiteral(" • Auto-splits Principal, Interest, Escrow, and PMI"),
                     QStringLiteral("Post Split Payment"), QSize(520, 500), parent),
      m_vault(vault), m_summary(std::move(summary)), m_onRecorded(std::move(onRecorded)) {
    setObjectName(QStringLiteral("recordLoanPaymentSheet"));
    const QString& currency = m_summary.account.currencyCode;
    QFormLayout* details = addSection(QStringLiteral("Payment Details"));
    m_date = makeDateField(QStringLiteral("paymentDateField"), this);
    m_date->setDate(ledra::LocalDate::today());
    details->addRow(QStringLiteral("Payment Date"), m_date);
    m_extra = new QLineEdit(QStringLiteral("0.00"), this);
    m_extra->setObjectName(QStringLiteral("extraPrincipalField"));
    m_extra->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
    markUnreadableNumbers(m_extra);
    m_extra->setValidator(new AmountFieldValidator(m_extra));
    details->addRow(QStringLiteral("Additional One-Time Principal Curtailment"), m_extra);
    // A trial run with no extra amount, HOA off and the shortage on, made only to learn the
    // shortage amount. The checkbox exists only when that amount is above zero.
    const LoanPaymentPreview initial = LoanPaymentPreview::make(m_summary, QString(), false, true);
    if (initial.shortage.isPositive()) {
        m_shortage = new QCheckBox(QStringLiteral("Include Monthly Escrow Shortage Repayment (") +
                                       loantext::money(initial.shortage, currency) + QStringLiteral(")"),
                                   this);
        m_shortage->setObjectName(QStringLiteral("includeShortageSwitch"));
        // Ticked before the connect below, so this does not fire updatePreview while the form is
        // half built.
        m_shortage->setChecked(true);
        details->addRow(m_shortage);
        connect(m_shortage, &QCheckBox::toggled, this, &RecordLoanPaymentSheet::updatePreview);
    }
    // Unlike the shortage box, this one starts unticked, so HOA dues enter the split only when the
    // user asks for them.
    if (m_summary.terms.monthlyHOA.isPositive()) {
        m_hoa =
            new QCheckBox(QStringLiteral("Include HOA Dues (") + loantext::money(m_summary.terms.monthlyHOA, currency) +
                              QStringLiteral(") in this split"),
                          this);
        m_hoa->setObjectName(QStringLiteral("includeHOASwitch"));
        details->addRow(m_hoa);
        connect(m_hoa, &QCheckBox::toggled, this, &RecordLoanPaymentSheet::updatePreview);
    }
    // Without a breakdown of the next payment there is nothing to split: m_preview stays null,
    // which turns updatePreview into a no-op, and the save button is disabled. post repeats the
    // check for itself.
    if (m_summary.nextPaymentBreakdown)
        m_preview = addSection(QStringLiteral("Itemized Register Split Preview"));
    saveButton()->setEnabled(m_summary.nextPaymentBreakdown.has_value());
    connect(m_extra, &QLineEdit::textChanged, this, &RecordLoanPaymentSheet::updatePreview);
    connect(this, &LoanSheetFrame::saveRequested, this, &RecordLoanPaymentSheet::post);
    updatePreview();
}

void RecordLoanPaymentSheet::updatePreview() {
    if (!m_preview)
        return;
    const QString& currency = m_summary.account.currencyCode;
    // The two tests differ on purpose in how they read a missing checkbox: no HOA box means false,
    // while no shortage box means true. post must use the same pair, or it would record a
    // different split from the one on screen.
    const LoanPaymentPreview preview = LoanPaymentPreview::make(m_summary, m_extra->text(), m_hoa && m_hoa->isChecked(),
                                                                !m_shortage || m_shortage->isChecked());
    // removeRow also deletes the widgets of the row, so the old labels do not pile up with each
    // keystroke.
    while (m_preview->rowCount() > 0)
        m_preview->removeRow(0);
    for (const LoanPaymentPreview::Line& line : preview.lines) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("splitRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* dot = new QLabel(QStringLiteral("●"), row);
        applyTint(dot, line.tint);
        layout->addWidget(dot);
        layout->addWidget(makePlainLabel(line.label, QStringLiteral("splitLabel"), row));
        if (line.badge) {
            QLabel* badge = makeCaptionText(*line.badge, QStringLiteral("splitBadge"), row, 0.8, false);
            applyTint(badge, line.tint);
            layout->addWidget(badge);
        }
        layout->addStretch();
        layout->addWidget(makePlainLabel(loantext::money(line.amount, currency), QStringLiteral("splitAmount"), row));
        m_preview->addRow(row);
    }
    m_preview->addRow(makeDivider(this));
    auto* total = new QWidget(this);
    auto* layout = new QHBoxLayout(total);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeHeadline(QStringLiteral("Total Checking Withdrawal"), QStringLiteral("totalLabel"), total));
    layout->addStretch();
    // totalOutflow may be empty, and then a dash stands in for the amount.
    layout->addWidget(
        makeHeadline(preview.totalOutflow ? loantext::money(*preview.totalOutflow, currency) : QStringLiteral("—"),
                     QStringLiteral("totalAmount"), total));
    m_preview->addRow(total);
}

void RecordLoanPaymentSheet::post() {
    if (!m_summary.nextPaymentBreakdown)
        return;
    const LoanPaymentPreview preview = LoanPaymentPreview::make(m_summary, m_extra->text(), m_hoa && m_hoa->isChecked(),
                                                                !m_shortage || m_shortage->isChecked());
    // Stops before the service is called and leaves the sheet open, so the user can correct the
    // amount.
    if (preview.extraTooLarge) {
        showError(QStringLiteral("Amounts above 999,999,999,999.99 cannot be stored."));
        return;
    }
    // The service takes the shortage as an amount, not as a flag. With a shortage of 25.00, a
    // ticked box passes 25.00 and an unticked one passes zero.
    const bool includeShortage = !m_shortage || m_shortage->isChecked();
    try {
        (void)m_vault.loans().recordSplitLoanPayment(m_summary.account.id, m_date->date(), preview.extraPrincipal,
                                                     m_hoa && m_hoa->isChecked(),
                                                     includeShortage ? preview.shortage : MoneyAmount::zero());
    } catch (const std::exception& error) {
        // A failed posting shows its message and keeps the sheet open with its inputs;
        // m_onRecorded is not called.
        showError(errorDescription(error));
        return;
    }
    if (m_onRecorded)
        m_onRecorded();
    accept();
}

} // namespace quillfen
