/*
 * Runs the dialog that creates a stock grant or edits an existing one, with m_form holding the
 * state and the widgets acting as its view. An edit goes through the shared handler: readFields()
 * copies the widgets into the form, then refresh() redraws everything that depends on it. The
 * duration and cliff months have no input widget, so their stepper buttons write to the form
 * directly and then refresh. m_refreshing keeps signals raised during a redraw from starting
 * another round. save() reads the fields again, checks them, has the form build a request and
 * passes it to the service, closing only on success.
 */
#include "Views/Equity/StockGrantEditorSheet.h"

#include "Models/Records/RecordSupport.h"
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
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillfen {

using namespace InvestmentWidgets;

namespace {

// Months moved by one click, shared by the duration and the cliff steppers.
constexpr int kMonthStep = 3;

// The edit is created without a parent; it gets one, and with it an owner, when it is placed in a
// layout that belongs to a widget.
QLineEdit* lineEdit(const QString& objectName, const QString& text = {}) {
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    return edit;
}

// The stepper's next value: from a value outside the range the first step goes to the range's
// near end, inside it a step of three; none when that leaves the range.
std::optional<std::int64_t> stepped(std::int64_t value, int direction, std::int64_t low, std::int64_t high) {
    // With a range of 3 to 120, stepping up from 48 gives 51, while stepping up from 119 gives
    // 122, which is refused rather than cut to 120.
    std::int64_t next = value + direction * kMonthStep;
    // Only a step towards the range snaps to its edge. With 3 to 120, stepping up from 1 gives 3
    // and stepping down from 130 gives 120, but stepping up from 130 gives 133 and is refused
    // below.
    if (direction > 0 && value < low)
        next = low;
    if (direction < 0 && value > high)
        next = high;
    // This test also covers a range whose low end lies above its high end: no value can pass it,
    // so neither direction offers a step.
    if (next < low || next > high)
        return std::nullopt;
    return next;
}

} // namespace

// Whether a grant was passed in decides the mode: its values load the form for editing, otherwise
// a new form starts from the accounts and today's date. The new form reads the member m_accounts,
// since the parameter has already been moved from; that relies on m_accounts being declared before
// m_form.
StockGrantEditorSheet::StockGrantEditorSheet(ledra::LedraVault& vault, std::vector<ledra::AccountSummary> accounts,
                                             std::optional<ledra::StockGrantSummary> existing,
                                             std::function<void(const QString&)> onSaved, QWidget* parent)
    : SheetFrame(parent), m_vault(vault), m_accounts(std::move(accounts)), m_onSaved(std::move(onSaved)),
      m_form(existing ? StockGrantEditorForm::forEditing(*existing)
                      : StockGrantEditorForm::forNewGrant(m_accounts, ledra::LocalDate::today())) {
    setObjectName(QStringLiteral("stockGrantEditorSheet"));
    setWindowTitle(m_form.title());
    setFixedSize(640, 590);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(18, 14, 18, 14);
    QLabel* title = plainLabel(m_form.title(), QStringLiteral("grantEditorTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch();
    auto* headerCancel = button(QStringLiteral("Cancel"), QStringLiteral("headerCancelButton"));
    // Inside a dialog a push button is auto-default and would take over the Enter key while
    // focused. Turning that off here leaves the default role with the save button.
    headerCancel->setAutoDefault(false);
    header->addWidget(headerCancel);
    column->addLayout(header);
    column->addWidget(makeDivider(this));

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* sections = new QVBoxLayout(body);
    sections->setContentsMargins(18, 12, 18, 12);
    sections->setSpacing(12);

    auto* identity = new QGroupBox(QStringLiteral("Grant Identity"));
    auto* identityRows = new QFormLayout(identity);
    m_name = lineEdit(QStringLiteral("grantName"), m_form.name);
    identityRows->addRow(QStringLiteral("Grant Name (e.g. Buyout Retention Grant A)"), m_name);
    m_employer = lineEdit(QStringLiteral("employerName"), m_form.employerName);
    identityRows->addRow(QStringLiteral("Employer / Company Name"), m_employer);
    m_awardType = new QComboBox;
    m_awardType->setObjectName(QStringLiteral("awardType"));
    // Each item carries its enum value as an integer, which readFields() casts back. The selection
    // therefore does not depend on the order or the wording of the items.
    for (const auto type : ledra::allStockAwardTypes()) {
        m_awardType->addItem(ledra::displayName(type), static_cast<int>(type));
        // The item was just appended, so its index is count() - 1.
        if (type == m_form.awardType)
            m_awardType->setCurrentIndex(m_awardType->count() - 1);
    }
    identityRows->addRow(QStringLiteral("Award Type"), m_awardType);
    auto* symbolRow = new QHBoxLayout;
    m_symbol = lineEdit(QStringLiteral("grantSymbol"), m_form.symbol);
    m_private = new QCheckBox(QStringLiteral("Private / Pre-IPO Company"));
    m_private->setObjectName(QStringLiteral("privateCompany"));
    m_private->setChecked(m_form.isPrivateCompany);
    symbolRow->addWidget(m_symbol, 1);
    symbolRow->addWidget(m_private);
    identityRows->addRow(QStringLiteral("Stock Ticker / Symbol (e.g. MSFT or ACME)"), symbolRow);
    sections->addWidget(identity);

    auto* valuation = new QGroupBox(QStringLiteral("Valuation && Tax Settings"));
    auto* valuationRows = new QFormLayout(valuation);
    // Created without text because the wording comes from the form; refresh() sets it.
    m_manualPriceLabel = plainLabel();
    m_manualPrice = lineEdit(QStringLiteral("manualPrice"), m_form.manualPriceText);
    markUnreadableNumbers(m_manualPrice);
    valuationRows->addRow(m_manualPriceLabel, m_manualPrice);
    m_strikeLabel = plainLabel(QStringLiteral("Strike / Exercise Price ($)"));
    m_strike = lineEdit(QStringLiteral("strikePrice"), m_form.strikePriceText);
    markUnreadableNumbers(m_strike);
    valuationRows->addRow(m_strikeLabel, m_strike);
    m_withholding = lineEdit(QStringLiteral("withholdingPct"), m_form.withholdingPctText);
    markUnreadableNumbers(m_withholding, NumberField::rate);
    // An empty field shows the default percentage as a grey hint; the hint is not part of text(),
    // so the form still receives an empty string.
    m_withholding->setPlaceholderText(withholdingPercentText(kDefaultWithholdingPct));
    valuationRows->addRow(QStringLiteral("Default Tax Withholding (%)"), m_withholding);
    m_destination = new QComboBox;
    m_destination->setObjectName(QStringLiteral("grantDestination"));
    // This entry carries an empty id, which readFields() turns into "no destination". It must stay
    // first, because index 0 is selected below when the form has no account.
    m_destination->addItem(QStringLiteral("None (Track Only)"), QString());
    for (const auto& account : m_accounts)
        m_destination->addItem(account.account.name, account.account.id);
    // An account the screen does not offer (closed, or of another kind) stays chosen as stored.
    if (m_form.destinationAccountId && m_destination->findData(*m_form.destinationAccountId) < 0)
        m_destination->addItem(QStringLiteral("Other Account"), *m_form.destinationAccountId);
    // A stored id is found here in every case, since the step above adds an entry for one that was
    // not in the list.
    m_destination->setCurrentIndex(m_form.destinationAccountId ? m_destination->findData(*m_form.destinationAccountId)
                                                               : 0);
    valuationRows->addRow(QStringLiteral("Deposit Vested Shares To"), m_destination);
    m_filed83b = new QCheckBox(QStringLiteral("83(b) Tax Election Filed"));
    m_filed83b->setObjectName(QStringLiteral("filed83b"));
    m_filed83b->setChecked(m_form.filed83b);
    valuationRows->addRow(m_filed83b);
    sections->addWidget(valuation);

    auto* schedule = new QGroupBox(QStringLiteral("Vesting Schedule"));
    auto* scheduleRows = new QFormLayout(schedule);
    m_grantDate = makeDateField(QStringLiteral("grantDate"), this);
    m_grantDate->setDate(m_form.grantDate);
    scheduleRows->addRow(QStringLiteral("Grant / Vest Start Date"), m_grantDate);
    m_totalShares = lineEdit(QStringLiteral("totalShares"), m_form.totalSharesText);
    markUnreadableNumbers(m_totalShares, NumberField::number);
    scheduleRows->addRow(QStringLiteral("Total Shares"), m_totalShares);
    m_preset = new QComboBox;
    m_preset->setObjectName(QStringLiteral("schedulePreset"));
    // Built like the award types: the enum value is the item data, and the form's preset is
    // selected as it is added.
    for (const auto preset : ledra::allVestingSchedulePresets()) {
        m_preset->addItem(ledra::displayName(preset), static_cast<int>(preset));
        if (preset == m_form.schedulePreset)
            m_preset->setCurrentIndex(m_preset->count() - 1);
    }
    scheduleRows->addRow(QStringLiteral("Schedule"), m_preset);
    // Builds one stepper row and hands its label and two buttons back through the reference
    // parameters, so the caller's member pointers are set by the call. The name is the stem of the
    // object names: "cliff" gives cliffLabel, cliffDown and cliffUp. The label stays blank until
    // refresh() writes it.
    const auto stepper = [&](QLabel*& label, QPushButton*& down, QPushButton*& up, const QString& name) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        label = plainLabel({}, name + QStringLiteral("Label"));
        down = button(QStringLiteral("\u2212"), name + QStringLiteral("Down"));
        up = button(QStringLiteral("+"), name + QStringLiteral("Up"));
        for (QPushButton* push : {down, up}) {
            // Keeps Enter from going to a focused stepper button as the dialog's default button.
            push->setAutoDefault(false);
            push->setFixedWidth(32);
        }
        layout->addWidget(label, 1);
        layout->addWidget(down);
        layout->addWidget(up);
        return row;
    };
    scheduleRows->addRow(stepper(m_duration, m_durationDown, m_durationUp, QStringLiteral("duration")));
    // The row widget is kept as a member so that refresh() can hide the label and both buttons in
    // one call.
    m_cliffRow = stepper(m_cliff, m_cliffDown, m_cliffUp, QStringLiteral("cliff"));
    scheduleRows->addRow(m_cliffRow);
    m_regenerate = new QCheckBox(QStringLiteral("Regenerate all tranches from this schedule (replaces existing "
                                                "tranche dates)"));
    m_regenerate->setObjectName(QStringLiteral("regenerateSchedule"));
    paintText(*m_regenerate, SemanticColor::orange);
    scheduleRows->addRow(m_regenerate);
    m_preview = makeCaption({}, QStringLiteral("tranchePreview"), this);
    m_preview->setWordWrap(true);
    scheduleRows->addRow(m_preview);
    sections->addWidget(schedule);

    auto* notes = new QGroupBox(QStringLiteral("Notes"));
    auto* notesRows = new QVBoxLayout(notes);
    m_notes = lineEdit(QStringLiteral("grantNotes"), m_form.notes);
    m_notes->setPlaceholderText(QStringLiteral("Grant ID, buyout terms, or vesting notes (optional)"));
    notesRows->addWidget(m_notes);
    sections->addWidget(notes);
    sections->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    m_error = makeErrorLine(QStringLiteral("grantEditorError"), this);
    m_error->setContentsMargins(18, 6, 18, 6);
    column->addWidget(m_error);
    column->addWidget(makeDivider(this));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 12, 16, 12);
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    m_primary = button(m_form.primaryLabel(), QStringLiteral("saveGrantButton"), {}, true);
    m_primary->setDefault(true);
    footer->addWidget(
        makeSheetButtonBox(this, {{cancel, QDialogButtonBox::RejectRole}, {m_primary, QDialogButtonBox::AcceptRole}}));
    column->addLayout(footer);

    connect(headerCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_primary, &QPushButton::clicked, this, &StockGrantEditorSheet::save);
    // One handler serves every input except the steppers. While refresh() is changing widgets it
    // returns at once, so a signal raised halfway through a redraw can neither copy a half-updated
    // view into the form nor start a nested refresh.
    const auto changed = [this] {
        if (m_refreshing)
            return;
        readFields();
        refresh();
    };
    for (QLineEdit* edit :
         {m_name, m_employer, m_symbol, m_manualPrice, m_strike, m_withholding, m_totalShares, m_notes})
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (QComboBox* picker : {m_awardType, m_destination, m_preset})
        connect(picker, &QComboBox::currentIndexChanged, this, changed);
    for (QCheckBox* box : {m_private, m_filed83b, m_regenerate})
        connect(box, &QCheckBox::toggled, this, changed);
    connect(m_grantDate, &DateField::dateChanged, this, changed);
    // The steppers bypass the shared handler, because the months live only in the form and there
    // is nothing to read back from a widget.
    connect(m_durationDown, &QPushButton::clicked, this, [this] { stepDuration(-1); });
    connect(m_durationUp, &QPushButton::clicked, this, [this] { stepDuration(1); });
    connect(m_cliffDown, &QPushButton::clicked, this, [this] { stepCliff(-1); });
    connect(m_cliffUp, &QPushButton::clicked, this, [this] { stepCliff(1); });
    // Needed once at the start: it fills the labels created blank and hides the rows that do not
    // apply to this grant.
    refresh();
}

// Copies every input into the form, numbers as raw text. The vesting and cliff months are left out
// on purpose: their labels are output only, and the step methods keep the form's values current.
void StockGrantEditorSheet::readFields() {
    m_form.name = m_name->text();
    m_form.employerName = m_employer->text();
    m_form.awardType = static_cast<ledra::StockAwardType>(m_awardType->currentData().toInt());
    m_form.symbol = m_symbol->text();
    m_form.isPrivateCompany = m_private->isChecked();
    m_form.manualPriceText = m_manualPrice->text();
    m_form.strikePriceText = m_strike->text();
    m_form.withholdingPctText = m_withholding->text();
    const QString destination = m_destination->currentData().toString();
    // An empty id means no destination and becomes an absent value, never an account with an empty
    // id.
    m_form.destinationAccountId = destination.isEmpty() ? std::nullopt : std::optional<QString>(destination);
    m_form.filed83b = m_filed83b->isChecked();
    m_form.grantDate = m_grantDate->date();
    m_form.totalSharesText = m_totalShares->text();
    m_form.schedulePreset = static_cast<ledra::VestingSchedulePreset>(m_preset->currentData().toInt());
    m_form.regenerateSchedule = m_regenerate->isChecked();
    m_form.notes = m_notes->text();
}

void StockGrantEditorSheet::stepDuration(int direction) {
    // The bounds 3 and 120 must match those in refresh(), which decides whether the buttons are
    // enabled. A refused step leaves the stored duration untouched.
    if (const auto next = stepped(m_form.vestingMonths, direction, 3, 120)) {
        m_form.vestingMonths = *next;
        refresh();
    }
}

void StockGrantEditorSheet::stepCliff(int direction) {
    // The range is asked of the form at each click instead of being fixed like the duration's, so
    // the limits in force are the form's current ones.
    const auto [low, high] = m_form.cliffRange();
    // A stored cliff below 1 is stepped as if it were 12: from 0, a step up gives 15 and a step
    // down gives 9, provided the range allows them. The stored 0 itself is replaced only when a
    // step succeeds.
    const std::int64_t shown = m_form.cliffMonths < 1 ? 12 : m_form.cliffMonths;
    if (const auto next = stepped(shown, direction, low, high)) {
        m_form.cliffMonths = *next;
        refresh();
    }
}

void StockGrantEditorSheet::refresh() {
    // Raised before the first widget is touched and lowered after the last, so the whole redraw is
    // covered. An early return added in between would leave the shared handler switched off.
    m_refreshing = true;
    m_manualPriceLabel->setText(m_form.manualPriceLabel());
    m_strikeLabel->setVisible(m_form.showsStrikePrice());
    m_strike->setVisible(m_form.showsStrikePrice());
    m_filed83b->setVisible(m_form.showsFiled83b());
    m_duration->setText(m_form.durationLabel());
    // Each button is enabled exactly when the matching click would give a value. At 3 months a
    // step down gives 0, which is out of range, so the minus button is disabled; at 120 the same
    // happens to the plus button.
    m_durationDown->setEnabled(stepped(m_form.vestingMonths, -1, 3, 120).has_value());
    m_durationUp->setEnabled(stepped(m_form.vestingMonths, 1, 3, 120).has_value());
    m_cliffRow->setVisible(m_form.showsCliff());
    m_cliff->setText(m_form.cliffLabel());
    const auto [low, high] = m_form.cliffRange();
    const std::int64_t shownCliff = m_form.cliffMonths < 1 ? 12 : m_form.cliffMonths;
    m_cliffDown->setEnabled(stepped(shownCliff, -1, low, high).has_value());
    m_cliffUp->setEnabled(stepped(shownCliff, 1, low, high).has_value());
    // Replacing existing tranches has a meaning only for a stored grant, so a new one does not
    // show the choice.
    m_regenerate->setVisible(m_form.isEditing());
    // The stored total was cut into the stored tranches; it changes only with a new schedule.
    m_totalShares->setReadOnly(!m_form.totalIsEditable());
    // No preview hides the line altogether, so it leaves no blank gap in the section.
    const auto preview = m_form.previewLine();
    m_preview->setText(preview.value_or(QString()));
    m_preview->setVisible(preview.has_value());
    m_primary->setEnabled(m_form.canSave());
    m_refreshing = false;
}

// The checks run from the general to the particular: the form's own condition, then the date
// field, then text that cannot be read. The first one to fail ends the attempt before anything
// reaches the service.
void StockGrantEditorSheet::save() {
    readFields();
    // Also guards direct calls, since this method is public and does not depend on the button
    // being enabled.
    if (!m_form.canSave())
        return;
    if (!m_grantDate->hasAcceptableDate()) {
        showError(m_error, m_grantDate->refusalMessage());
        return;
    }
    // Text that does not read is refused with the sentence naming its field, never stored as a default.
    if (const auto problem = m_form.fieldProblem()) {
        showError(m_error, *problem);
        return;
    }
    // The day, the UTC time and a fresh upper-case record id are supplied from here, so the clock
    // and the id generator are read at the moment of saving and not when the sheet opens.
    const auto request =
        m_form.saveRequest(ledra::LocalDate::today(), QDateTime::currentDateTimeUtc(), ledra::newRecordId().toUpper());
    // Without a request there is nothing to store; the sheet stays open and the service is not
    // called.
    if (!request)
        return;
    // The grant and its tranches go to the service together in one call. If it throws, the reason
    // is shown and the return skips the callback and accept(), which keeps the form for another
    // try.
    try {
        (void)m_vault.stockGrants().saveGrant(request->grant, request->tranches, true);
    } catch (const std::exception& error) {
        showError(m_error, errorDescription(error));
        return;
    }
    // The message was prepared with the request, before the save, but it is delivered only once
    // the save has gone through. An empty callback is skipped because calling it would throw.
    if (m_onSaved)
        m_onSaved(request->message);
    accept();
}

} // namespace quillfen
