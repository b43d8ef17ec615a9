/*
 * Edits a recurring series, or makes a new one, in a scrolling form whose rows come and go with
 * the kind, the frequency and two check boxes. The constructor builds the widgets, connects their
 * signals, and only then loads values and brings labels and visibility into line with them. Hidden
 * rows keep their values, so saving decides from the kind and the check boxes which of them count.
 * The chosen transfer target lives in a member apart from its picker, because the picker is
 * refilled whenever the account changes. Saving starts from the existing record when there is one,
 * so that what the form doesn't show is carried through.
 */
#include "Views/Bills/RecurringSeriesEditorSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Bills/BillsService.h"
#include "Services/Common/CountedNoun.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Ledger/CategoryRanking.h"
#include "Views/Bills/BillsSheets.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Ledger/AttachmentsSectionView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QUuid>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Tells save for which frequencies the day of the start date matters, and so when a moved due date
// may have to move the start as well.
bool keepsDayOfMonth(ledra::RecurrenceFrequency frequency) {
    return frequency == ledra::RecurrenceFrequency::monthly || frequency == ledra::RecurrenceFrequency::quarterly ||
           frequency == ledra::RecurrenceFrequency::yearly;
}

// Keeps the order of the account summaries, which populate relies on when it takes the first and
// second entries as defaults for a new series. The list is read from the state at each call, not
// cached.
std::vector<ledra::Account> openAccounts(const AppState& state) {
    std::vector<ledra::Account> accounts;
    for (const auto& summary : state.accountSummaries())
        if (!summary.account.isClosed)
            accounts.push_back(summary.account);
    return accounts;
}

// A value that isn't in the box gives index -1, which clears the selection instead of leaving the
// previous one standing. For the account picker, save reads that -1 as "the series' own account is
// no longer listed".
void selectData(QComboBox& box, const QVariant& value) {
    const int index = box.findData(value);
    box.setCurrentIndex(index);
}

} // namespace

// Used both to show the stepper and to decide whether its value is saved, so the two can't
// disagree. A frequency left out here, such as quarterly, is saved with an interval of 1 whatever
// the hidden stepper holds.
bool RecurringSeriesEditorSheet::showsIntervalStepper(ledra::RecurrenceFrequency frequency) {
    using F = ledra::RecurrenceFrequency;
    return frequency == F::daily || frequency == F::weekly || frequency == F::monthly || frequency == F::yearly;
}

RecurringSeriesEditorSheet::RecurringSeriesEditorSheet(AppState& state, ledra::LedraVault& vault,
                                                       std::optional<ledra::RecurringSeries> existingSeries,
                                                       SavedHandler onSaved, QWidget* parent)
    : SheetFrame(parent), m_state(state), m_vault(vault), m_existing(std::move(existingSeries)),
      m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("recurringSeriesEditorSheet"));
    const bool editing = m_existing.has_value();
    setWindowTitle(editing ? QStringLiteral("Edit Recurring Series") : QStringLiteral("New Scheduled Bill / Deposit"));
    setFixedSize(540, 610);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The title over the kind buttons: beside them it had less room than "New Scheduled Bill /
    // Deposit" takes.
    auto* header = new QVBoxLayout;
    header->setContentsMargins(20, 16, 20, 12);
    header->setSpacing(10);
    header->addWidget(plainText(windowTitle(), QStringLiteral("sheetTitle"), this, 1.4, QFont::DemiBold));
    auto* kindPicker = new QWidget(this);
    kindPicker->setObjectName(QStringLiteral("kindPicker"));
    kindPicker->setAccessibleName(QStringLiteral("Kind"));
    kindPicker->setFixedWidth(240);
    auto* kindRow = new QHBoxLayout(kindPicker);
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->setSpacing(0);
    m_kind = new QButtonGroup(this);
    // The enum value doubles as the button id, which lets kind() cast the checked id straight
    // back.
    for (const auto kindCase :
         {ledra::TransactionKind::withdrawal, ledra::TransactionKind::deposit, ledra::TransactionKind::transfer}) {
        auto* button = new QPushButton(ledra::displayName(kindCase), kindPicker);
        button->setObjectName(ledra::caseName(kindCase) + QStringLiteral("KindButton"));
        button->setCheckable(true);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press a kind button instead of saving.
        button->setAutoDefault(false);
        m_kind->addButton(button, static_cast<int>(kindCase));
        kindRow->addWidget(button);
    }
    // One button is checked from the start and the group is exclusive, so kind() has a real id to
    // cast even before the user clicks.
    m_kind->button(static_cast<int>(ledra::TransactionKind::withdrawal))->setChecked(true);
    // idClicked reports clicks only, not setChecked, so a kind set in code needs its own call to
    // updateVisibility; the one at the end of the constructor covers populate.
    connect(m_kind, &QButtonGroup::idClicked, this, [this] { updateVisibility(); });
    header->addWidget(kindPicker, 0, Qt::AlignLeft);
    layout->addLayout(header);
    layout->addWidget(makeDivider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from field to field, and the area scrolls each into view; it is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget(scroll);
    auto* sections = new QVBoxLayout(body);
    sections->setContentsMargins(16, 12, 16, 12);

    auto* details = new QGroupBox(QStringLiteral("Bill or Deposit Details"), body);
    auto* detailsForm = new QFormLayout(details);
    m_name = new QLineEdit(details);
    m_name->setObjectName(QStringLiteral("seriesNameField"));
    m_name->setPlaceholderText(QStringLiteral("e.g. Monthly Rent or Paycheck"));
    detailsForm->addRow(QStringLiteral("Series Name"), m_name);
    m_payee = new QLineEdit(details);
    m_payee->setObjectName(QStringLiteral("payeeField"));
    m_payee->setPlaceholderText(QStringLiteral("e.g. Oakridge Properties"));
    detailsForm->addRow(QStringLiteral("Payee"), m_payee);
    m_account = new QComboBox(details);
    makeSearchable(m_account);
    m_account->setObjectName(QStringLiteral("accountPicker"));
    for (const ledra::Account& account : openAccounts(m_state))
        m_account->addItem(account.name, account.id);
    // Adding the first item to an empty combo box selects it, so the selection is cleared here and
    // the choice left to populate.
    m_account->setCurrentIndex(-1);
    detailsForm->addRow(QStringLiteral("Account"), m_account);
    m_transferLabel = new QLabel(QStringLiteral("Transfer To"), details);
    m_transfer = new QComboBox(details);
    makeSearchable(m_transfer);
    m_transfer->setObjectName(QStringLiteral("transferPicker"));
    detailsForm->addRow(m_transferLabel, m_transfer);
    m_categoryLabel = new QLabel(QStringLiteral("Category"), details);
    m_category = new QComboBox(details);
    // What is typed finds the categories ranked as in the transaction editor, for the line's kind.
    makeSearchable(m_category, [this](const QString& typed) {
        return CategoryRanking::rankedNames(m_state.categories(), kind(), typed);
    });
    m_category->setObjectName(QStringLiteral("categoryPicker"));
    // The invalid QVariant marks this row as "no category"; save tests isValid() to tell it from a
    // real category id.
    m_category->addItem(QStringLiteral("Uncategorized"), QVariant());
    for (const auto& item : m_state.categories())
        m_category->addItem(item.fullName(), item.id());
    detailsForm->addRow(m_categoryLabel, m_category);
    m_amount = new QLineEdit(details);
    m_amount->setObjectName(QStringLiteral("amountField"));
    m_amount->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
    markUnreadableNumbers(m_amount);
    detailsForm->addRow(QStringLiteral("Amount"), m_amount);
    m_memo = new QLineEdit(details);
    m_memo->setObjectName(QStringLiteral("memoField"));
    m_memo->setPlaceholderText(QStringLiteral("Optional note"));
    detailsForm->addRow(QStringLiteral("Memo"), m_memo);
    sections->addWidget(details);

    auto* schedule = new QGroupBox(QStringLiteral("Schedule & Rules"), body);
    auto* scheduleForm = new QFormLayout(schedule);
    m_frequency = new QComboBox(schedule);
    m_frequency->setObjectName(QStringLiteral("frequencyPicker"));
    for (const auto frequency : ledra::allRecurrenceFrequencies())
        m_frequency->addItem(ledra::displayName(frequency), static_cast<int>(frequency));
    selectData(*m_frequency, static_cast<int>(ledra::RecurrenceFrequency::monthly));
    scheduleForm->addRow(QStringLiteral("Frequency"), m_frequency);
    m_intervalLabel = plainText({}, QStringLiteral("intervalLabel"), schedule);
    m_interval = new QSpinBox(schedule);
    m_interval->setObjectName(QStringLiteral("intervalStepper"));
    // The same limits appear in the clamp in populate, so a change to one has to be made in the
    // other.
    m_interval->setRange(1, 24);
    scheduleForm->addRow(m_intervalLabel, m_interval);
    m_nextDue = makeDateField(QStringLiteral("nextDueDateField"), schedule);
    m_nextDue->setDate(ledra::LocalDate::today());
    scheduleForm->addRow(QStringLiteral("Next Due Date"), m_nextDue);
    m_weekend = new QComboBox(schedule);
    m_weekend->setObjectName(QStringLiteral("weekendPicker"));
    m_weekend->addItem(QStringLiteral("Exact Calendar Date"), static_cast<int>(ledra::WeekendAdjustment::none));
    m_weekend->addItem(QStringLiteral("Previous Business Day (Fri)"),
                       static_cast<int>(ledra::WeekendAdjustment::previousBusinessDay));
    m_weekend->addItem(QStringLiteral("Next Business Day (Mon)"),
                       static_cast<int>(ledra::WeekendAdjustment::nextBusinessDay));
    scheduleForm->addRow(QStringLiteral("If Due on Weekend"), m_weekend);
    m_hasEndDate = new QCheckBox(QStringLiteral("End Schedule on Date"), schedule);
    m_hasEndDate->setObjectName(QStringLiteral("hasEndDateToggle"));
    scheduleForm->addRow(m_hasEndDate);
    m_endDateLabel = new QLabel(QStringLiteral("End Date"), schedule);
    m_endDate = makeDateField(QStringLiteral("endDateField"), schedule);
    // A starting value a year from today, hidden until the box is ticked and not saved while it is
    // unticked.
    m_endDate->setDate(ledra::LocalDate::today().addingMonthsClamped(12));
    scheduleForm->addRow(m_endDateLabel, m_endDate);
    sections->addWidget(schedule);

    auto* automation = new QGroupBox(QStringLiteral("Automation"), body);
    auto* automationForm = new QFormLayout(automation);
    m_autoEnter = new QCheckBox(QStringLiteral("Automatically enter into register"), automation);
    m_autoEnter->setObjectName(QStringLiteral("autoEnterToggle"));
    automationForm->addRow(m_autoEnter);
    m_daysAheadLabel = plainText({}, QStringLiteral("daysAheadLabel"), automation);
    m_daysAhead = new QSpinBox(automation);
    m_daysAhead->setObjectName(QStringLiteral("daysAheadStepper"));
    m_daysAhead->setRange(0, 30);
    automationForm->addRow(m_daysAheadLabel, m_daysAhead);
    sections->addWidget(automation);

    // The attachments section is tied to a series id, and a new series gets its id only in save,
    // so the section is offered for an existing series alone.
    if (editing) {
        auto* documents = new QGroupBox(QStringLiteral("Attached Bill Documents"), body);
        documents->setObjectName(QStringLiteral("attachedDocumentsSection"));
        auto* documentsLayout = new QVBoxLayout(documents);
        documentsLayout->addWidget(
            new AttachmentsSectionView(m_state, m_vault, std::nullopt, m_existing->id, documents));
        sections->addWidget(documents);
    }
    m_error = makeErrorLine(QStringLiteral("errorLabel"), body);
    sections->addWidget(m_error);
    sections->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
    // Stays null for a new series, which has nothing to delete yet.
    QPushButton* remove = nullptr;
    if (editing) {
        remove = new QPushButton(QStringLiteral("Delete Series"), this);
        remove->setObjectName(QStringLiteral("deleteButton"));
        connect(remove, &QPushButton::clicked, this, &RecurringSeriesEditorSheet::deleteSeries);
    }
    QPushButton* saveButton =
        addSheetButtons(*this, *layout, editing ? QStringLiteral("Save Changes") : QStringLiteral("Save Schedule"),
                        QStringLiteral("saveButton"), remove);
    connect(saveButton, &QPushButton::clicked, this, &RecurringSeriesEditorSheet::save);

    // currentIndexChanged also fires for changes made in code, but only when the index really
    // changes; that is why populate still calls fillDestinations itself.
    connect(m_account, &QComboBox::currentIndexChanged, this, [this] { fillDestinations(); });
    // activated fires only when the user picks a row. With currentIndexChanged, each refill of the
    // list would overwrite the remembered target with whatever row happened to be current.
    connect(m_transfer, &QComboBox::activated, this, [this](int index) {
        const QVariant data = m_transfer->itemData(index);
        // The "Choose Account" row holds no data, so picking it clears the target.
        m_transferAccountId = data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
    });
    connect(m_frequency, &QComboBox::currentIndexChanged, this, [this] { updateVisibility(); });
    connect(m_interval, &QSpinBox::valueChanged, this, [this] { updateStepperLabels(); });
    connect(m_daysAhead, &QSpinBox::valueChanged, this, [this] { updateStepperLabels(); });
    connect(m_hasEndDate, &QCheckBox::toggled, this, [this] { updateVisibility(); });
    connect(m_autoEnter, &QCheckBox::toggled, this, [this] { updateVisibility(); });

    // The order matters: a widget set to the value it already has sends no signal, so an interval
    // of 1 would leave its label blank without the explicit calls that follow.
    populate();
    updateStepperLabels();
    updateVisibility();
}

// Valid because the ids were made from the same enum values when the buttons were added.
ledra::TransactionKind RecurringSeriesEditorSheet::kind() const {
    return static_cast<ledra::TransactionKind>(m_kind->checkedId());
}

// Loads the form from the series being edited, or gives a new one its defaults. It expects all
// widgets to exist and their signals to be connected, and leaves the final labels and visibility
// to the constructor.
void RecurringSeriesEditorSheet::populate() {
    const auto accounts = openAccounts(m_state);
    if (!m_existing) {
        if (!accounts.empty())
            selectData(*m_account, accounts.front().id);
        // With open accounts A, B and C, a new series starts on A with B as the transfer target.
        // With a single account there is no second one to offer, and the target stays unset.
        if (accounts.size() >= 2)
            m_transferAccountId = accounts[1].id;
        // Selecting the account above may already have filled the list through its signal, but at
        // that point the default target wasn't set, so the list is filled again to select it.
        fillDestinations();
        return;
    }
    const ledra::RecurringSeries& series = *m_existing;
    m_kind->button(static_cast<int>(series.kind))->setChecked(true);
    m_name->setText(series.name);
    m_payee->setText(series.payeeName);
    m_transferAccountId = series.transferAccountId;
    // An account no longer listed (closed since) leaves the picker without a choice; the id is kept.
    selectData(*m_account, series.accountId);
    // Needed when the account isn't listed: the index then stays at -1, no signal fires, and the
    // target list would remain empty.
    fillDestinations();
    if (series.categoryId)
        selectData(*m_category, *series.categoryId);
    // The sign is dropped because the kind buttons carry the direction; save derives it again from
    // them.
    m_amount->setText(fieldText(series.amount.magnitude()));
    m_memo->setText(series.memo.value_or(QString()));
    selectData(*m_frequency, static_cast<int>(series.frequency));
    // The clamp is done in 64 bits before the cast, so a large stored number can't wrap into a
    // wrong small one.
    m_interval->setValue(static_cast<int>(std::clamp<std::int64_t>(series.interval, 1, 24)));
    selectData(*m_weekend, static_cast<int>(series.weekendAdjustment));
    m_nextDue->setDate(series.nextDueDate);
    m_hasEndDate->setChecked(series.endDate.has_value());
    // Without a stored end date the field keeps the date the constructor gave it, ready for when
    // the box is ticked.
    if (series.endDate)
        m_endDate->setDate(*series.endDate);
    m_autoEnter->setChecked(series.autoEnter);
    m_daysAhead->setValue(static_cast<int>(std::clamp<std::int64_t>(series.autoEnterDaysAhead, 0, 30)));
}

// Rebuilds the transfer targets as every open account except the one chosen as the source. It must
// not change m_transferAccountId, which is the form's real value; the picker only displays it.
void RecurringSeriesEditorSheet::fillDestinations() {
    const QString accountId = m_account->currentData().toString();
    m_transfer->clear();
    m_transfer->addItem(QStringLiteral("Choose Account\u2026"), QVariant());
    for (const ledra::Account& account : openAccounts(m_state))
        if (account.id != accountId)
            m_transfer->addItem(account.name, account.id);
    // The chosen target stays in the form even when it is no longer offered.
    const int index = m_transferAccountId ? m_transfer->findData(*m_transferAccountId) : 0;
    // No target selects row 0, a listed target selects its own row, and one that isn't listed
    // gives -1, an empty choice. With target B, switching the account from A to B empties the
    // picker, and switching back to A selects B again because the member still holds it.
    m_transfer->setCurrentIndex(index);
}

// Derives each row's visibility afresh from the current state, so it can be called at any time and
// in any order. Rows are only hidden, never cleared: someone who switches to transfer and back
// finds the category as it was.
void RecurringSeriesEditorSheet::updateVisibility() {
    const bool transfer = kind() == ledra::TransactionKind::transfer;
    m_transferLabel->setVisible(transfer);
    m_transfer->setVisible(transfer);
    m_categoryLabel->setVisible(!transfer);
    m_category->setVisible(!transfer);
    const bool stepper =
        showsIntervalStepper(static_cast<ledra::RecurrenceFrequency>(m_frequency->currentData().toInt()));
    m_intervalLabel->setVisible(stepper);
    m_interval->setVisible(stepper);
    m_endDateLabel->setVisible(m_hasEndDate->isChecked());
    m_endDate->setVisible(m_hasEndDate->isChecked());
    m_daysAheadLabel->setVisible(m_autoEnter->isChecked());
    m_daysAhead->setVisible(m_autoEnter->isChecked());
}

// The text says "period" and not week or month, so the two spin boxes are its only triggers and a
// change of frequency needs no update here.
void RecurringSeriesEditorSheet::updateStepperLabels() {
    const int interval = m_interval->value();
    m_intervalLabel->setText(QStringLiteral("Every ") + countedNoun(interval, QStringLiteral("period")));
    const int days = m_daysAhead->value();
    m_daysAheadLabel->setText(QStringLiteral("Enter ") + countedNoun(days, QStringLiteral("day")) +
                              QStringLiteral(" before due date"));
}

// Shared by save and deleteSeries; a new message replaces the one before it.
void RecurringSeriesEditorSheet::showError(const QString& message) {
    m_error->setText(message);
    m_error->show();
}

// Checks the form, builds a complete record, stores it and closes. The form is left open and
// untouched on each failure, and m_onSaved runs only after the service has accepted the record.
void RecurringSeriesEditorSheet::save() {
    const auto parsed = readTypedAmount(m_amount->text());
    if (!parsed || parsed->rawValue() == 0) {
        showError(QStringLiteral("Please enter a valid non-zero amount."));
        return;
    }
    // An account that is no longer listed is still the series' own when editing.
    QString accountId = m_account->currentData().toString();
    // The index test limits this to the case where selectData found no row for the stored account.
    // A new series with no account chosen falls through to the message below.
    if (accountId.isEmpty() && m_existing && m_account->currentIndex() < 0)
        accountId = m_existing->accountId;
    if (accountId.isEmpty()) {
        showError(QStringLiteral("Please select an account."));
        return;
    }
    const ledra::TransactionKind kindValue = kind();
    const ledra::MoneyAmount magnitude = parsed->magnitude();
    // Only deposits are positive: a typed 250 becomes +250.00 for a deposit and -250.00 for a
    // withdrawal or transfer. A typed minus sign has no effect, since the magnitude is taken
    // first.
    const ledra::MoneyAmount signedAmount = kindValue == ledra::TransactionKind::deposit ? magnitude : -magnitude;
    const ledra::LocalDate nextDue = m_nextDue->date();
    const auto frequency = static_cast<ledra::RecurrenceFrequency>(m_frequency->currentData().toInt());

    ledra::RecurringSeries record;
    if (m_existing) {
        // Copying first preserves what the form has no field for, such as the id, the
        // classification, the remaining occurrences and the active flag. For the start date, take
        // a monthly series begun on 31 January with its next due date on 28 February: left alone,
        // the date equals the stored one and the start keeps the 31st. Moved to 5 March, it
        // differs in date and in day, so the start becomes 5 March.
        record = *m_existing;
        // Monthly, quarterly and yearly dates fall on the start date's day; a next due date moved to
        // another day becomes the start, so the new day holds after this occurrence too.
        if (keepsDayOfMonth(frequency) && nextDue != m_existing->nextDueDate && nextDue.day != record.startDate.day)
            record.startDate = nextDue;
    } else {
        // The id is made here, so the record is complete before the service sees it.
        record.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        record.classificationId = std::nullopt;
        // The first due date is also the start, which fixes the day of the month for later dates.
        record.startDate = nextDue;
        record.remainingOccurrences = std::nullopt;
        record.isActive = true;
        record.createdAt = ledra::currentTimestamp();
        // Copied, not read from the clock again, so both timestamps of a new series are identical.
        record.updatedAt = record.createdAt;
    }
    record.accountId = accountId;
    record.name = m_name->text();
    // A blank payee takes the series name: "Monthly Rent" with no payee is saved with "Monthly
    // Rent" as both.
    record.payeeName = m_payee->text().isEmpty() ? m_name->text() : m_payee->text();
    const QVariant category = m_category->currentData();
    // A transfer has no category, even if the hidden picker still holds one from before the kind
    // was changed.
    record.categoryId = kindValue == ledra::TransactionKind::transfer || !category.isValid()
                            ? std::nullopt
                            : std::optional<QString>(category.toString());
    // The reverse case: a target remembered from an earlier choice of transfer is not written for
    // a deposit or withdrawal.
    record.transferAccountId = kindValue == ledra::TransactionKind::transfer ? m_transferAccountId : std::nullopt;
    record.memo = m_memo->text();
    record.amount = signedAmount;
    record.kind = kindValue;
    record.frequency = frequency;
    // Only a frequency that shows the stepper repeats every n periods; the others always step by one.
    record.interval = showsIntervalStepper(frequency) ? m_interval->value() : 1;
    record.weekendAdjustment = static_cast<ledra::WeekendAdjustment>(m_weekend->currentData().toInt());
    record.nextDueDate = nextDue;
    // The check box decides, not the date field, which holds a date even while hidden.
    record.endDate = m_hasEndDate->isChecked() ? std::optional<ledra::LocalDate>(m_endDate->date()) : std::nullopt;
    record.autoEnter = m_autoEnter->isChecked();
    // Written even when automatic entry is off, so the number chosen stays with the series.
    record.autoEnterDaysAhead = m_daysAhead->value();

    // Declared outside the try so that the handler below can be given the record the service
    // returned, not the one built from the form.
    ledra::RecurringSeries stored;
    try {
        stored = m_vault.bills().saveSeries(record);
    } catch (const std::exception& error) {
        showError(errorDescription(error));
        return;
    }
    // Outside the try on purpose: an exception from the handler would otherwise be shown as a
    // failed save although the series is already stored.
    if (m_onSaved)
        m_onSaved(stored);
    accept();
}

// Leaves the asking and the deleting to deleteSeriesAsking and acts on its result: true closes the
// sheet, false with a message shows it, and false without one leaves the form as it was.
void RecurringSeriesEditorSheet::deleteSeries() {
    if (!m_existing)
        return;
    QString failure;
    if (deleteSeriesAsking(m_state, m_vault, *m_existing, this, m_confirm, &failure)) {
        // Closes as rejected, so the sheet doesn't report an accepted edit for a series that is
        // gone, and m_onSaved isn't called.
        done(QDialog::Rejected);
        return;
    }
    if (!failure.isEmpty())
        showError(failure);
}

} // namespace quillfen
