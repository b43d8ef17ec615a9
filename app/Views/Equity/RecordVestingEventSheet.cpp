/*
 * Runs the dialog in which one vesting tranche is recorded, with the form model m_form as the
 * single source of every value shown or sent. The constructor fills the widgets from that model
 * and then connects their signals. From there an edit travels widget to readFields() to m_form,
 * and for everything but the date on to refresh(), which redraws the preview and the Record
 * button. record() reads the widgets once more, runs its checks in order and makes one service
 * call. Only when that call returns without throwing does the caller's callback run and the sheet
 * close.
 */
#include "Views/Equity/RecordVestingEventSheet.h"

#include "Persistence/LedraVault.h"
#include "Services/Equity/StockGrantService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Investments/InvestmentWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

using namespace InvestmentWidgets;

// The accounts parameter has been moved from by the time m_form is built, so the form loads from
// the member m_accounts instead. This works because the header declares m_accounts before m_form,
// and members are initialised in declaration order; swapping the two declarations would hand
// load() an unconstructed vector.
RecordVestingEventSheet::RecordVestingEventSheet(ledra::LedraVault& vault, const ledra::StockGrantSummary& grant,
                                                 const ledra::VestingTranche& tranche,
                                                 std::vector<ledra::AccountSummary> accounts,
                                                 std::function<void(const QString&)> onRecorded, QWidget* parent)
    : SheetFrame(parent), m_vault(vault), m_accounts(std::move(accounts)), m_onRecorded(std::move(onRecorded)),
      m_form(VestingEventForm::load(grant, tranche, m_accounts)) {
    setObjectName(QStringLiteral("recordVestingEventSheet"));
    setWindowTitle(m_form.title());
    setFixedSize(520, 480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(18, 18, 18, 18);
    header->setSpacing(2);
    QLabel* title = plainLabel(m_form.title(), QStringLiteral("vestSheetTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addWidget(makeCaption(m_form.subtitle(), QStringLiteral("vestSheetSubtitle"), this));
    column->addLayout(header);
    column->addWidget(makeDivider(this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(18, 12, 18, 12);
    body->setSpacing(10);
    auto* fields = new QFormLayout;
    m_date = makeDateField(QStringLiteral("actualVestDate"), this);
    m_date->setDate(m_form.vestDate);
    fields->addRow(QStringLiteral("Actual Vest Date"), m_date);
    m_fmv = new QLineEdit(m_form.fmvPriceText);
    m_fmv->setObjectName(QStringLiteral("fmvPrice"));
    markUnreadableNumbers(m_fmv);
    fields->addRow(QStringLiteral("Vest-Date FMV Price per Share ($)"), m_fmv);
    m_withheld = new QLineEdit(m_form.sharesWithheldText);
    m_withheld->setObjectName(QStringLiteral("sharesWithheld"));
    markUnreadableNumbers(m_withheld, NumberField::number);
    fields->addRow(QStringLiteral("Shares Withheld for Taxes (Sell-to-Cover)"), m_withheld);
    body->addLayout(fields);

    // Qt reads a single ampersand in a group box title as a shortcut marker, so the doubled one is
    // what shows as one "&".
    auto* preview = new QGroupBox(QStringLiteral("IRS Cost Basis && Net Deposit Preview"));
    auto* previewRows = new QFormLayout(preview);
    m_gross = plainLabel({}, QStringLiteral("grossValue"));
    m_withheldValue = plainLabel({}, QStringLiteral("withheldValue"));
    m_net = tintedLabel({}, SemanticColor::green, 1.0, true, QStringLiteral("netShares"));
    for (QLabel* value : {m_gross, m_withheldValue, m_net})
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    previewRows->addRow(QStringLiteral("Gross Vesting Value (W-2 Income)"), m_gross);
    previewRows->addRow(QStringLiteral("Tax Withheld Value"), m_withheldValue);
    previewRows->addRow(QStringLiteral("Net Shares Deposited"), m_net);
    body->addWidget(preview);

    auto* deposit = new QGroupBox(QStringLiteral("Brokerage Deposit"));
    auto* depositRows = new QFormLayout(deposit);
    m_deposit = new QCheckBox(QStringLiteral("Deposit net shares into brokerage account (creates cost-basis tax lot)"));
    m_deposit->setObjectName(QStringLiteral("depositToBrokerage"));
    m_deposit->setChecked(m_form.depositToBrokerage);
    depositRows->addRow(m_deposit);
    m_destination = new QComboBox;
    m_destination->setObjectName(QStringLiteral("destinationBrokerage"));
    // The account id travels as item data beside the visible name, so the choice is read back by
    // id and two accounts with the same name stay distinct.
    for (const auto& account : m_accounts)
        m_destination->addItem(account.account.name, account.account.id);
    // findData() gives -1 when the form's account is not in the list. The combo box then shows no
    // selection, a state readFields() checks for.
    m_destination->setCurrentIndex(m_destination->findData(m_form.destinationAccountId));
    m_destinationLabel = plainLabel(QStringLiteral("Destination Brokerage"));
    depositRows->addRow(m_destinationLabel, m_destination);
    m_notes = new QLineEdit;
    m_notes->setObjectName(QStringLiteral("vestNotes"));
    depositRows->addRow(QStringLiteral("Notes (optional)"), m_notes);
    body->addWidget(deposit);
    m_error = makeErrorLine(QStringLiteral("vestSheetError"), this);
    body->addWidget(m_error);
    body->addStretch();
    column->addLayout(body, 1);
    column->addWidget(makeDivider(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    m_record = button(QStringLiteral("Record Vesting Event"), QStringLiteral("recordVestButton"), {}, true);
    m_record->setDefault(true);
    footer->addWidget(
        makeSheetButtonBox(this, {{cancel, QDialogButtonBox::RejectRole}, {m_record, QDialogButtonBox::AcceptRole}}));
    column->addLayout(footer);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_record, &QPushButton::clicked, this, &RecordVestingEventSheet::record);
    // Signals are connected only after all the widgets exist and hold their starting values.
    // readFields() dereferences every input, so a handler firing during construction would meet
    // pointers that are still null.
    for (QLineEdit* edit : {m_fmv, m_withheld, m_notes})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            readFields();
            refresh();
        });
    connect(m_deposit, &QCheckBox::toggled, this, [this] {
        readFields();
        refresh();
    });
    connect(m_destination, &QComboBox::currentIndexChanged, this, [this] {
        readFields();
        refresh();
    });
    // A new date is copied into the form but redraws nothing: the preview labels and the button
    // keep their state until another field changes.
    connect(m_date, &DateField::dateChanged, this, [this] { readFields(); });
    // The value labels were created blank, so this first call fills them and sets the starting
    // state of the destination row and the Record button.
    refresh();
}

// Copies the raw text of the number fields without parsing it; the form turns it into numbers when
// asked, so half-typed input is kept as it stands.
void RecordVestingEventSheet::readFields() {
    m_form.vestDate = m_date->date();
    m_form.fmvPriceText = m_fmv->text();
    m_form.sharesWithheldText = m_withheld->text();
    m_form.depositToBrokerage = m_deposit->isChecked();
    // With nothing selected the current data would be an invalid variant and turn into an empty
    // id, so the form's earlier account id is left alone instead.
    if (m_destination->currentIndex() >= 0)
        m_form.destinationAccountId = m_destination->currentData().toString();
    m_form.notes = m_notes->text();
}

// Redraws from m_form only, so readFields() has to run first for new input to show. It changes
// labels, visibility and the enabled state, none of which emits a signal connected above, so it
// cannot call itself again.
void RecordVestingEventSheet::refresh() {
    m_gross->setText(m_form.grossValueText());
    m_withheldValue->setText(m_form.withheldValueText());
    m_net->setText(m_form.netLine());
    // The row's label is a separate widget, so it is hidden along with the combo box; otherwise
    // its text would stay behind on an empty row.
    m_destination->setVisible(m_form.depositToBrokerage);
    m_destinationLabel->setVisible(m_form.depositToBrokerage);
    m_record->setEnabled(m_form.canRecord());
}

void RecordVestingEventSheet::record() {
    readFields();
    // The method is public and can be called without the button, so the condition that enables the
    // button is tested again here.
    if (!m_form.canRecord())
        return;
    if (!m_date->hasAcceptableDate()) {
        showError(m_error, m_date->refusalMessage());
        return;
    }
    // A withheld count that does not read is refused, never recorded as none withheld.
    if (const auto problem = m_form.withheldProblem()) {
        showError(m_error, *problem);
        return;
    }
    // Any standard exception from the service ends on the red line and returns before the callback
    // and accept(), so the sheet stays open with the typed values and the user can try again.
    try {
        (void)m_vault.stockGrants().recordVestingEvent(m_form.tranche.id, m_form.vestDate, m_form.fmvPrice(),
                                                       m_form.withheldShares(), m_form.destinationForCall(),
                                                       m_form.depositsForCall(), m_form.notesForCall());
    } catch (const std::exception& error) {
        showError(m_error, errorDescription(error));
        return;
    }
    // Calling an empty std::function throws, so a caller that passed none is skipped. The callback
    // runs before the sheet closes.
    if (m_onRecorded)
        m_onRecorded(m_form.message());
    accept();
}

} // namespace quillfen
