/*
 * Builds a small fixed-size form over one occurrence, fills it from that occurrence, and turns the
 * fields into a single write to the bills service when the action button is pressed. The mode
 * given at construction decides the wording, whether a reference number field exists, and which
 * service call is made. The typed amount carries no direction, because the sign is taken from the
 * occurrence again on submit. A failed write leaves the form open with its contents, while a
 * successful one runs the completion handler before the sheet closes.
 */
#include "Views/Bills/OccurrenceActionSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Bills/BillsService.h"
#include "Services/Ledger/AttachmentService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

} // namespace

OccurrenceActionSheet::OccurrenceActionSheet(AppState& state, ledra::LedraVault& vault,
                                             ledra::ScheduledOccurrence occurrence, Mode mode,
                                             CompleteHandler onComplete, QWidget* parent)
    : SheetFrame(parent), m_state(state), m_vault(vault), m_occurrence(std::move(occurrence)), m_mode(mode),
      m_onComplete(std::move(onComplete)) {
    setObjectName(QStringLiteral("occurrenceActionSheet"));
    const bool entering = mode == Mode::enter;
    setWindowTitle(entering ? QStringLiteral("Enter Scheduled Transaction") : QStringLiteral("Edit Single Occurrence"));
    setFixedSize(440, 320);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(20, 16, 20, 12);
    header->setSpacing(2);
    header->addWidget(plainText(windowTitle(), QStringLiteral("sheetTitle"), this, 1.4, QFont::DemiBold));
    QLabel* subtitle = plainText(m_occurrence.series.name + QStringLiteral(" \u2022 ") + m_occurrence.accountName,
                                 QStringLiteral("sheetSubtitle"), this, 0.85);
    paintText(*subtitle, SemanticColor::secondary);
    header->addWidget(subtitle);
    layout->addLayout(header);
    layout->addWidget(makeDivider(this));

    auto* formHost = new QWidget(this);
    auto* form = new QFormLayout(formHost);
    form->setContentsMargins(20, 12, 20, 12);
    m_date = makeDateField(QStringLiteral("dateField"), formHost);
    form->addRow(QStringLiteral("Date"), m_date);
    m_amount = new QLineEdit(formHost);
    m_amount->setObjectName(QStringLiteral("amountField"));
    m_amount->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
    markUnreadableNumbers(m_amount);
    form->addRow(QStringLiteral("Amount"), m_amount);
    // Only this branch creates m_number; in modifySingle mode it stays null, so it may be read
    // only where the mode is known to be enter.
    if (entering) {
        m_number = new QLineEdit(formHost);
        m_number->setObjectName(QStringLiteral("numberField"));
        m_number->setPlaceholderText(QStringLiteral("Optional"));
        form->addRow(QStringLiteral("Check / Ref #"), m_number);
    }
    m_memo = new QLineEdit(formHost);
    m_memo->setObjectName(QStringLiteral("memoField"));
    m_memo->setPlaceholderText(QStringLiteral("Optional"));
    form->addRow(QStringLiteral("Memo"), m_memo);
    m_error = makeErrorLine(QStringLiteral("errorLabel"), formHost);
    form->addRow(m_error);
    layout->addWidget(formHost, 1);
    layout->addWidget(makeDivider(this));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* action = new QPushButton(
        entering ? QStringLiteral("Enter into Register") : QStringLiteral("Save Occurrence Change"), this);
    action->setObjectName(QStringLiteral("actionButton"));
    // As the dialog's default button it also answers the Enter key, so submit must cope with a
    // form that is only half filled in.
    action->setDefault(true);
    connect(action, &QPushButton::clicked, this, &OccurrenceActionSheet::submit);
    buttons->addWidget(
        makeSheetButtonBox(this, {{cancel, QDialogButtonBox::RejectRole}, {action, QDialogButtonBox::AcceptRole}}));
    layout->addLayout(buttons);

    // Filled from the occurrence: its current (possibly moved) date, its amount without the sign.
    m_date->setDate(m_occurrence.dueDate);
    // An occurrence of -120.00 shows as 120.00 here, and submit puts the minus back.
    m_amount->setText(fieldText(m_occurrence.amount.magnitude()));
    m_memo->setText(m_occurrence.memo.value_or(QString()));
}

// Runs in a fixed order: check the amount, write, report, close. Each early return comes before
// the handler and accept, so the caller hears of an occurrence only once it has been written.
void OccurrenceActionSheet::submit() {
    // Text that gives no amount and an amount of zero are refused alike, before anything is
    // written.
    const auto parsed = readTypedAmount(m_amount->text());
    if (!parsed || parsed->rawValue() == 0) {
        m_error->setText(QStringLiteral("Please enter a valid amount."));
        m_error->show();
        return;
    }
    // The occurrence keeps its direction, whatever sign was typed.
    const ledra::MoneyAmount magnitude = parsed->magnitude();
    // With an occurrence of -120.00, typing either 95 or -95 gives -95.00; with one of +120.00,
    // both give +95.00.
    const ledra::MoneyAmount signedAmount = m_occurrence.amount.rawValue() > 0 ? magnitude : -magnitude;
    const ledra::LocalDate day = m_date->date();
    const QString& seriesId = m_occurrence.series.id;
    QString message;
    std::optional<QString> linkFailure;
    try {
        // Both calls take the original due date next to the date from the form. An occurrence
        // first due on the 1st and now set to the 5th is passed as the 1st plus the 5th, so the
        // original date must not be replaced by the edited one.
        if (m_mode == Mode::modifySingle) {
            (void)m_vault.bills().modifySingleOccurrence(seriesId, m_occurrence.originalDueDate, day, signedAmount,
                                                         m_memo->text());
            message = QStringLiteral("Updated single occurrence for ") + m_occurrence.series.name;
        } else {
            const ledra::Transaction entered = m_vault.bills().enterOccurrence(
                seriesId, m_occurrence.originalDueDate, day, signedAmount, m_memo->text(), m_number->text());
            // This needs its own try: by now the transaction exists, and letting the error reach
            // the outer catch would keep the sheet open and invite a second entry of the same
            // occurrence.
            try {
                m_vault.attachments().linkSeriesAttachments(seriesId, entered.id);
            } catch (const std::exception& error) {
                // The entry stands; that its bill document is not with it is said, not hidden.
                linkFailure = QStringLiteral("The bill document could not be attached to the entered transaction: ") +
                              errorDescription(error);
            }
            message = QStringLiteral("Entered ") + m_occurrence.series.name + QStringLiteral(" into ") +
                      m_occurrence.accountName;
        }
    } catch (const std::exception& error) {
        // The fields are left as typed, so the user can correct them and submit again from the
        // same sheet.
        m_error->setText(errorDescription(error));
        m_error->show();
        return;
    }
    // The handler may be empty, and calling an empty std::function throws.
    if (m_onComplete)
        m_onComplete(message);
    // Goes to the application state because this sheet and its error line are about to close, and
    // comes after the handler so that nothing done there replaces the message.
    if (linkFailure)
        m_state.setErrorMessage(*linkFailure);
    accept();
}

} // namespace quillfen
