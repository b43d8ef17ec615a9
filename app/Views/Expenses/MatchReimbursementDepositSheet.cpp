/*
 * Shows the deposits that could repay one expense report and links the picked one with an amount
 * the user may edit. The constructor builds the widgets, fetches the candidates and picks the
 * first row. A change of row runs through the currentItemChanged handler into selectionChanged,
 * which works out an amount and writes it into the field. linkSelected reads that field again,
 * stores the link in the vault, tells the caller through m_onMatched and closes the sheet. The
 * transaction id, not the row number, ties the list to m_candidates and to the vault calls.
 */
#include "Views/Expenses/MatchReimbursementDepositSheet.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Persistence/LedraVault.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Expenses/ExpenseScreenStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

namespace {

// Holds the transaction id on each list item; the visible text lives in a separate row widget, so
// this is the item's way back to its deposit.
constexpr int kIdRole = Qt::UserRole;

} // namespace

// Widgets come first, then the fetch, then the signals, and the first row is selected last. The
// report summary is moved into m_summary, so the body has to read the member and not the
// parameter.
MatchReimbursementDepositSheet::MatchReimbursementDepositSheet(ledra::LedraVault& vault,
                                                               ledra::ExpenseReportSummary summary, OnMatched onMatched,
                                                               QWidget* parent)
    : SheetFrame(parent), m_vault(vault), m_summary(std::move(summary)), m_onMatched(std::move(onMatched)),
      m_currencies(std::make_unique<expenses::AccountCurrencies>(vault)) {
    setObjectName(QStringLiteral("matchReimbursementDepositSheet"));
    setWindowTitle(QStringLiteral("Match Reimbursement Deposit"));
    setFixedSize(640, 470);
    const expenses::SheetFrame frame = expenses::SheetFrame::make(
        *this, windowTitle(),
        QStringLiteral("Report ") + expenses::quoted(m_summary.report.title) + QStringLiteral(" \u2022 Outstanding: ") +
            expenses::usd(m_summary.outstandingAmount),
        QStringLiteral("Link Reimbursement"));
    m_link = frame.primary;

    // A QStackedWidget shows the first page added until told otherwise. That is the page for no
    // deposits, so an empty result needs no code of its own.
    m_stack = new QStackedWidget;
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("noCandidateDeposits"));
    {
        auto* layout = new QVBoxLayout(empty);
        layout->addStretch();
        QLabel* title = makePlainLabel(QStringLiteral("No Candidate Deposits Found"), QStringLiteral("emptyTitle"));
        expenses::setPointSizeDelta(*title, 2, true);
        title->setAlignment(Qt::AlignCenter);
        QLabel* text = makePlainLabel(QStringLiteral("Import or enter your employer reimbursement deposit in a "
                                                     "checking or savings account first, then link it here."),
                                      QStringLiteral("emptyDescription"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        expenses::setTextColor(*text, expenses::secondary(*this));
        layout->addWidget(title);
        layout->addWidget(text);
        layout->addStretch();
    }
    // Bare page for a failed fetch, whose message appears in the error line under the stack.
    auto* blank = new QWidget;
    blank->setObjectName(QStringLiteral("fetchFailed"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("depositList"));
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_stack->addWidget(empty);
    m_stack->addWidget(blank);
    m_stack->addWidget(m_list);
    frame.content->addWidget(m_stack, 1);

    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(16, 16, 16, 0);
    footer->setSpacing(10);
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(10);
    amountRow->addWidget(
        makePlainLabel(QStringLiteral("Amount Applied to This Report:"), QStringLiteral("amountCaption")));
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("appliedAmountField"));
    m_amount->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
    markUnreadableNumbers(m_amount);
    m_amount->setFixedWidth(120);
    amountRow->addWidget(m_amount);
    QLabel* help =
        makePlainLabel(QStringLiteral("Supports splitting one payroll payout across multiple expense reports."),
                       QStringLiteral("amountHelp"));
    expenses::setTextColor(*help, expenses::secondary(*this));
    expenses::setPointSizeDelta(*help, -1);
    help->setWordWrap(true);
    amountRow->addWidget(help, 1);
    footer->addLayout(amountRow);
    // Has to exist before the fetch below, whose catch block writes to it through showError.
    m_error = makeErrorLine(QStringLiteral("errorLabel"), this);
    footer->addWidget(m_error);
    frame.content->addLayout(footer);

    // On a throw the assignment does not happen and m_candidates stays empty. The loop then adds
    // nothing and no row gets selected, so the blank page stays up and the link button stays
    // disabled.
    try {
        m_candidates = m_vault.expenses().fetchCandidateReimbursementDeposits(m_summary.report.id, kCandidateLimit);
    } catch (const std::exception& error) {
        // Said as the failure it is, not as an empty list of deposits.
        showError(errorDescription(error));
        m_stack->setCurrentWidget(blank);
    }
    for (const ledra::ExpenseCandidateTransaction& candidate : m_candidates) {
        const ledra::Transaction& t = candidate.transaction;
        auto* item = new QListWidgetItem(m_list);
        item->setData(kIdRole, t.id);
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(6, 4, 6, 4);
        layout->setSpacing(10);
        QLabel* date = makePlainLabel(t.date.formattedShort(), QStringLiteral("dateLabel"));
        date->setFixedWidth(72);
        expenses::setTextColor(*date, expenses::secondary(*this));
        layout->addWidget(date);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(1);
        // The names give way to the amount, shortened with their whole text kept.
        auto* payee = new NameLabel(t.payeeName.isEmpty() ? QStringLiteral("Deposit") : t.payeeName);
        payee->setObjectName(QStringLiteral("payeeLabel"));
        lines->addWidget(payee);
        auto* detail = new NameLabel(candidate.accountName + QStringLiteral(" \u2022 ") + candidate.categoryLabel);
        detail->setObjectName(QStringLiteral("detailLabel"));
        expenses::setTextColor(*detail, expenses::secondary(*this));
        expenses::setPointSizeDelta(*detail, -1);
        lines->addWidget(detail);
        layout->addLayout(lines, 1);
        QLabel* amount = makePlainLabel(m_currencies->money(t.amount, t.accountId), QStringLiteral("amountLabel"));
        expenses::setTextColor(*amount, expenses::green());
        expenses::setPointSizeDelta(*amount, 0, true);
        layout->addWidget(amount);
        expenses::setRowWidget(*m_list, *item, row);
    }
    if (!m_candidates.empty())
        m_stack->setCurrentWidget(m_list);

    // Copies the id out of the item. A null item means that nothing is current any more; the id is
    // then reset and selectionChanged disables the button.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        m_selectedId = item ? std::optional<QString>(item->data(kIdRole).toString()) : std::nullopt;
        selectionChanged();
    });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { expenses::refreshRowTints(*m_list); });
    connect(m_link, &QPushButton::clicked, this, &MatchReimbursementDepositSheet::linkSelected);
    // Disabled until a row is picked. The setCurrentRow(0) below emits currentItemChanged, and the
    // handler enables the button and fills in the amount, so that call must come after the
    // connects.
    m_link->setEnabled(false);
    if (!m_candidates.empty())
        m_list->setCurrentRow(0);
}

// Defined here, where AccountCurrencies is a complete type: the header just declares it, and the
// unique_ptr needs the full type to delete it.
MatchReimbursementDepositSheet::~MatchReimbursementDepositSheet() = default;

// Goes through setCurrentRow, so the id, the button and the amount follow as they do for a click.
// An unknown id leaves the selection as it was.
void MatchReimbursementDepositSheet::select(const QString& transactionId) {
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(kIdRole).toString() == transactionId)
            m_list->setCurrentRow(row);
}

// Proposes the smallest of three amounts: the deposit, what the report still owes and what the
// deposit has left. For a deposit of 500.00 with 320.00 outstanding and 200.00 left, the proposal
// goes from 500.00 to 320.00 to 200.00. It replaces whatever the field held, including an amount
// typed for the row selected before.
void MatchReimbursementDepositSheet::selectionChanged() {
    m_link->setEnabled(m_selectedId.has_value());
    if (!m_selectedId)
        return;
    const auto found = std::find_if(m_candidates.begin(), m_candidates.end(),
                                    [&](const auto& c) { return c.transaction.id == *m_selectedId; });
    if (found == m_candidates.end())
        return;
    ledra::MoneyAmount proposed = found->transaction.amount.magnitude();
    // With nothing outstanding (zero or less) this cap is skipped, since min would pull the
    // proposal down to that value.
    if (m_summary.outstandingAmount > ledra::MoneyAmount())
        proposed = std::min(proposed, m_summary.outstandingAmount);
    try {
        proposed = std::min(proposed, m_vault.expenses().remainingDepositAmount(*m_selectedId, m_summary.report.id));
    } catch (const std::exception& error) {
        showError(errorDescription(error));
    }
    m_amount->setText(fieldText(proposed));
}

void MatchReimbursementDepositSheet::showError(const std::optional<QString>& message) {
    expenses::showSheetError(*m_error, message);
}

// Takes the amount from the field, not from the proposal, so an edit by the user counts.
void MatchReimbursementDepositSheet::linkSelected() {
    if (!m_selectedId)
        return;
    const std::optional<ledra::MoneyAmount> parsed = readTypedAmount(m_amount->text());
    // The sign is dropped before the test: a parsed -50 is applied as 50, while zero and
    // unreadable text are refused with the same message.
    const ledra::MoneyAmount applied = parsed ? parsed->magnitude() : ledra::MoneyAmount();
    if (!parsed || applied <= ledra::MoneyAmount()) {
        showError(QStringLiteral("Please enter a valid positive applied amount."));
        return;
    }
    // If the vault throws, the sheet stays open with the selection and the typed amount in place,
    // and m_onMatched is not called.
    try {
        (void)m_vault.expenses().linkReimbursementDeposit(m_summary.report.id, *m_selectedId, applied);
    } catch (const std::exception& error) {
        showError(errorDescription(error));
        return;
    }
    // Runs after the link is stored and before the sheet closes; the callback may be empty.
    if (m_onMatched)
        m_onMatched(applied);
    accept();
}

} // namespace quillfen
