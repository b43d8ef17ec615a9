/*
 * Builds the sheet that creates or edits an employee stock purchase plan and stores it in the
 * vault. The constructor fills m_form from the existing plan or for a new one, and buildForm
 * creates the widgets from it once. From then on the widgets hold the user's input, and
 * readWidgets copies it back to the form before a save. Saving checks the dates, has the form
 * build the plan, stores it, starts a refresh if one is set, tells the caller and closes. A
 * refused date, a form message or a failed store shows an error line and leaves the sheet open.
 */
#include "Views/Equity/ESPPPlanEditorSheet.h"

#include "App/AppState.h"
#include "App/StateOwnedTasks.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/CountedNoun.h"
#include "Services/Equity/ESPPService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Investments/InvestmentSheetFrame.h"
#include "Views/Investments/InvestmentWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Created without a parent; the layout row it is added to hands it to the group box that owns it.
QLineEdit* field(const QString& objectName, const QString& prompt = {}) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(prompt);
    return edit;
}

// findData gives -1 for a value not in the list, and the first entry is used instead. The pickers
// below append a stored value that is not listed before calling this, so the fallback does not
// silently change a plan.
int indexOfData(const QComboBox& picker, const QVariant& value) {
    const int at = picker.findData(value);
    return at < 0 ? 0 : at;
}

} // namespace

ESPPPlanEditorSheet::ESPPPlanEditorSheet(AppState& state, ledra::LedraVault& vault,
                                         std::vector<ledra::AccountSummary> accounts,
                                         std::optional<ledra::ESPPPlan> existingPlan, SavedHandler onSaved,
                                         QWidget* parent)
    : SheetFrame(parent), m_state(state), m_vault(vault), m_accounts(std::move(accounts)), m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("esppPlanEditorSheet"));
    // Reads m_accounts because the accounts parameter has already been moved from. The form has to
    // be filled before the title is taken and before buildForm copies its values into the widgets.
    m_form = existingPlan ? ESPPPlanEditorForm::forExisting(*existingPlan)
                          : ESPPPlanEditorForm::forNew(m_accounts, ledra::LocalDate::today());
    setWindowTitle(m_form.title());
    setFixedSize(560, 640);
    buildForm();
}

// isHidden looks at the line's own state, so an error is reported even while the sheet is not on
// screen, when isVisible would be false.
QString ESPPPlanEditorSheet::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void ESPPPlanEditorSheet::buildForm() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel* title = makeInvestmentSheetTitle(m_form.title());
    title->setContentsMargins(16, 16, 16, 16);
    column->addWidget(title);
    column->addWidget(makeDivider(this));

    // Only the sections scroll. The title above and the buttons below are added to the outer
    // column, so they stay in view at the sheet's fixed size.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    // The layout is set on the body before setWidget; Qt requires that order, as a layout added
    // later can leave the body invisible.
    auto* sections = new QVBoxLayout(body);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // Qt reads a bare & in a group box title as a shortcut mark and would not draw it, hence
    // plainMenuText here and for account names in the picker.
    auto* planBox = new QGroupBox(plainMenuText(QStringLiteral("Plan & Employer")));
    auto* planForm = new QFormLayout(planBox);
    m_name = field(QStringLiteral("planNameField"), QStringLiteral("e.g. VLMR Employee Stock Purchase Plan"));
    m_name->setText(m_form.name);
    planForm->addRow(QStringLiteral("Plan Name"), m_name);
    m_employer = field(QStringLiteral("employerField"), QStringLiteral("e.g. Velmora Systems International Corp"));
    m_employer->setText(m_form.employerName);
    planForm->addRow(QStringLiteral("Employer Name"), m_employer);
    m_symbol = field(QStringLiteral("symbolField"), QStringLiteral("e.g. VLMR, AAPL, MSFT"));
    m_symbol->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_symbol->setText(m_form.symbol);
    planForm->addRow(QStringLiteral("Stock Ticker Symbol"), m_symbol);
    m_account = new QComboBox;
    makeSearchable(m_account);
    m_account->setObjectName(QStringLiteral("depositAccountPicker"));
    // Each item carries an account id as its data, and readWidgets takes that rather than the
    // text, so two accounts of the same name stay distinct.
    m_account->addItem(QStringLiteral("None / Choose on Purchase"), QString());
    for (const auto& summary : m_accounts)
        m_account->addItem(plainMenuText(summary.account.name), summary.id());
    // A stored account that is not offered (closed since) stays the plan's until another is picked.
    if (!m_form.destinationAccountId.isEmpty() && m_account->findData(m_form.destinationAccountId) < 0)
        m_account->addItem(QStringLiteral("Current Deposit Account"), m_form.destinationAccountId);
    m_account->setCurrentIndex(indexOfData(*m_account, m_form.destinationAccountId));
    planForm->addRow(QStringLiteral("Deposit Account"), m_account);
    m_active = new QCheckBox(QStringLiteral("Plan Active"));
    m_active->setObjectName(QStringLiteral("activeToggle"));
    m_active->setChecked(m_form.isActive);
    planForm->addRow(m_active);
    sections->addWidget(planBox);

    auto* discountBox = new QGroupBox(plainMenuText(QStringLiteral("Discount & Offering Period")));
    auto* discountForm = new QFormLayout(discountBox);
    auto* discountRow = new QHBoxLayout;
    m_discount = field(QStringLiteral("discountField"));
    markUnreadableNumbers(m_discount, NumberField::rate);
    m_discount->setFixedWidth(90);
    m_discount->setText(m_form.discountPctText);
    discountRow->addWidget(m_discount);
    discountRow->addWidget(makeCaption(QStringLiteral("% off purchase price"), QString(), this));
    discountRow->addStretch();
    discountForm->addRow(QStringLiteral("Discount %"), discountRow);
    m_lookback = new QCheckBox(QStringLiteral("Lookback Provision (lower of Offering Start FMV or Purchase Date FMV)"));
    m_lookback->setObjectName(QStringLiteral("lookbackToggle"));
    m_lookback->setChecked(m_form.hasLookback);
    discountForm->addRow(m_lookback);
    m_offeringPeriod = new QComboBox;
    m_offeringPeriod->setObjectName(QStringLiteral("offeringPeriodPicker"));
    for (const auto& [months, text] : ESPPPlanEditorForm::offeringPeriodChoices())
        m_offeringPeriod->addItem(QString::fromUtf8(text), months);
    // A stored period the picker does not list is still shown, so opening the plan keeps it.
    if (m_offeringPeriod->findData(m_form.offeringMonths) < 0)
        m_offeringPeriod->addItem(countedNoun(m_form.offeringMonths, QStringLiteral("Month")),
                                  m_form.offeringMonths);
    // If, say, 9 months were stored but not offered, findData would give -1, an item with data 9
    // would be appended above, and this line would select it.
    m_offeringPeriod->setCurrentIndex(indexOfData(*m_offeringPeriod, m_form.offeringMonths));
    discountForm->addRow(QStringLiteral("Offering Period Length"), m_offeringPeriod);
    m_offeringStart = makeDateField(QStringLiteral("offeringStartField"), this);
    m_offeringStart->setDate(m_form.offeringStart);
    discountForm->addRow(QStringLiteral("Current Offering Start"), m_offeringStart);
    m_nextPurchase = makeDateField(QStringLiteral("nextPurchaseField"), this);
    m_nextPurchase->setDate(m_form.nextPurchaseDate);
    discountForm->addRow(QStringLiteral("Next Purchase Date"), m_nextPurchase);
    m_offeringFMV = field(QStringLiteral("offeringFMVField"), QStringLiteral("e.g. 115.00"));
    markUnreadableNumbers(m_offeringFMV);
    m_offeringFMV->setText(m_form.offeringFMVText);
    discountForm->addRow(QStringLiteral("Offering Start FMV ($/share, optional)"), m_offeringFMV);
    sections->addWidget(discountBox);

    auto* payrollBox = new QGroupBox(plainMenuText(QStringLiteral("Payroll Contributions & IRS \u00a7423 Cap")));
    auto* payrollForm = new QFormLayout(payrollBox);
    m_contribution = field(QStringLiteral("contributionField"), QStringLiteral("e.g. 500.00"));
    markUnreadableNumbers(m_contribution);
    m_contribution->setText(m_form.paycheckContribText);
    payrollForm->addRow(QStringLiteral("Contribution per Paycheck ($)"), m_contribution);
    m_payFrequency = new QComboBox;
    m_payFrequency->setObjectName(QStringLiteral("payFrequencyPicker"));
    for (const auto& [count, text] : ESPPPlanEditorForm::payFrequencyChoices())
        m_payFrequency->addItem(QString::fromUtf8(text), count);
    // The same care as for the offering period: a stored count of 13 that is not offered is listed
    // as "13/yr". Without it the first choice would be selected and saved over the stored count.
    if (m_payFrequency->findData(m_form.paychecksPerYear) < 0)
        m_payFrequency->addItem(QString::number(m_form.paychecksPerYear) + QStringLiteral("/yr"),
                                m_form.paychecksPerYear);
    m_payFrequency->setCurrentIndex(indexOfData(*m_payFrequency, m_form.paychecksPerYear));
    payrollForm->addRow(QStringLiteral("Pay Frequency"), m_payFrequency);
    m_accumulated = field(QStringLiteral("accumulatedCashField"), QStringLiteral("0.00"));
    markUnreadableNumbers(m_accumulated);
    m_accumulated->setText(m_form.accumulatedCashText);
    payrollForm->addRow(QStringLiteral("Cash Currently Accumulated ($)"), m_accumulated);
    m_limit = field(QStringLiteral("annualLimitField"));
    markUnreadableNumbers(m_limit);
    m_limit->setText(m_form.annualLimitText);
    payrollForm->addRow(QStringLiteral("IRS Annual FMV Limit ($)"), m_limit);
    // Left empty here; refreshHint gives it its text at the end of this method.
    m_hint = makeCaption(QString(), QStringLiteral("safeCashHint"), this);
    m_hint->setWordWrap(true);
    payrollForm->addRow(m_hint);
    sections->addWidget(payrollBox);

    auto* notesBox = new QGroupBox(QStringLiteral("Notes"));
    auto* notesForm = new QFormLayout(notesBox);
    m_notes = field(QStringLiteral("notesField"));
    m_notes->setText(m_form.notes);
    notesForm->addRow(QStringLiteral("Notes (optional)"), m_notes);
    sections->addWidget(notesBox);

    m_error = makeErrorLine(QStringLiteral("planEditorError"), this);
    sections->addWidget(m_error);
    sections->addStretch();

    QPushButton* primary =
        addSheetButtons(*this, *column, m_form.saveButtonTitle(), QStringLiteral("savePlanButton"));
    connect(primary, &QPushButton::clicked, this, &ESPPPlanEditorSheet::save);

    // Connected only once the fields are filled, because setText emits textChanged too:
    // refreshHint reads m_limit and writes m_hint, and both are created after m_discount gets its
    // text.
    connect(m_discount, &QLineEdit::textChanged, this, &ESPPPlanEditorSheet::refreshHint);
    connect(m_limit, &QLineEdit::textChanged, this, &ESPPPlanEditorSheet::refreshHint);
    // Only a period the user picks moves the next purchase date; filling the form moved nothing.
    connect(m_offeringPeriod, &QComboBox::activated, this, [this] {
        // Brings the form up to date with what has been typed or picked so far, so the new period
        // is applied to the current entries and not to those the sheet opened with.
        readWidgets();
        m_form.chooseOfferingMonths(m_offeringPeriod->currentData().toInt());
        // Shows the date the form now holds. Left out, the next readWidgets would copy the old
        // date from the field back over it.
        m_nextPurchase->setDate(m_form.nextPurchaseDate);
    });
    refreshHint();
}

// The offering period is the one picker not copied here. It reaches the form through
// chooseOfferingMonths in the activated handler, which Qt calls for a user's choice but not for
// setCurrentIndex. A new field needs a line here, or its edits are lost on saving.
void ESPPPlanEditorSheet::readWidgets() {
    m_form.name = m_name->text();
    m_form.employerName = m_employer->text();
    m_form.symbol = m_symbol->text();
    m_form.destinationAccountId = m_account->currentData().toString();
    m_form.isActive = m_active->isChecked();
    m_form.discountPctText = m_discount->text();
    m_form.hasLookback = m_lookback->isChecked();
    m_form.offeringStart = m_offeringStart->date();
    m_form.nextPurchaseDate = m_nextPurchase->date();
    m_form.offeringFMVText = m_offeringFMV->text();
    m_form.paycheckContribText = m_contribution->text();
    m_form.paychecksPerYear = m_payFrequency->currentData().toInt();
    m_form.accumulatedCashText = m_accumulated->text();
    m_form.annualLimitText = m_limit->text();
    m_form.notes = m_notes->text();
}

// Copies just the two texts whose edits trigger it; the rest of the form may lag behind the
// widgets until readWidgets runs.
void ESPPPlanEditorSheet::refreshHint() {
    m_form.discountPctText = m_discount->text();
    m_form.annualLimitText = m_limit->text();
    m_hint->setText(m_form.hint());
}

// The line stays up until another refusal replaces its text or a successful save closes the sheet.
void ESPPPlanEditorSheet::showError(const QString& text) {
    m_error->setText(text);
    m_error->show();
}

void ESPPPlanEditorSheet::save() {
    readWidgets();
    // Checked in this order, so when both dates are refused the message is the offering start's.
    // Nothing has been built or stored by then.
    for (DateField* date : {m_offeringStart, m_nextPurchase})
        if (!date->hasAcceptableDate()) {
            showError(date->refusalMessage());
            return;
        }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto built = m_form.plan(ledra::newRecordId(), now);
    // The result holds either a message (index 0) or the finished plan (index 1); std::get<1>
    // below relies on this early return.
    if (built.index() == 0) {
        showError(std::get<0>(built));
        return;
    }
    // Declared outside the try because the confirmation is worded from the plan savePlan returns,
    // not from the one passed in.
    ledra::ESPPPlan stored;
    try {
        stored = m_vault.espp().savePlan(std::get<1>(built), true);
    } catch (const std::exception& error) {
        showError(errorDescription(error));
        return;
    }
    // Reached only after the plan is stored. The outcome is ignored, so a refresh that fails
    // neither undoes the save nor alters the confirmation. The task object frees itself through
    // deleteLater, which waits for the event loop and so does not destroy it in the middle of its
    // own callback.
    if (m_refresher) {
        // The refresh reports to the central state, which outlives this sheet and the dashboard.
        auto* run = new StateOwnedTasks(m_state, {});
        m_refresher(m_vault, run, [run](QuoteRefreshOutcome) { run->deleteLater(); });
    }
    // The caller is told while the sheet is still open, and accept comes last, after the final use
    // of the sheet's members.
    const QString confirmation = m_form.confirmation(stored);
    if (m_onSaved)
        m_onSaved(confirmation);
    accept();
}

} // namespace quillfen
