/*
 * Builds a fixed-size dialog that records one ESPP purchase in the vault. The form object holds
 * the values: it is prefilled in the constructor, shown in the widgets, and then overwritten from
 * them by readWidgets before each preview or save. Edits to shares, price, purchase FMV or either
 * date recompute the preview, while the other inputs are simply picked up by the next read. Saving
 * checks the dates, lets the form validate the rest, writes through the vault's ESPP service, then
 * reports a confirmation and closes. Any failure along that path puts its text on the error line
 * and leaves the sheet open with the input intact.
 */
#include "Views/Equity/RecordESPPPurchaseSheet.h"

#include "Persistence/LedraVault.h"
#include "Services/Equity/ESPPService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Common/SemanticColor.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Investments/InvestmentSheetFrame.h"
#include "Views/Investments/InvestmentWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// The line edit starts without a parent and gets one when a form layout takes it in. The text is
// set before any signal is connected, so prefilling does not trigger a preview.
QLineEdit* field(const QString& objectName, const QString& prompt, const QString& text) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(prompt);
    edit->setText(text);
    return edit;
}

// Plain text format stops QLabel from detecting markup in a value and rendering it as rich text.
QLabel* valueLabel(const QString& objectName) {
    auto* shown = new QLabel;
    shown->setObjectName(objectName);
    shown->setTextFormat(Qt::PlainText);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return shown;
}

} // namespace

// The form is prefilled from m_accounts, not from the accounts parameter, which has been moved
// from by then. Members are initialised in declaration order, so m_accounts must stay declared
// before m_form.
RecordESPPPurchaseSheet::RecordESPPPurchaseSheet(ledra::LedraVault& vault, const ledra::ESPPPlanSummary& planSummary,
                                                 std::vector<ledra::AccountSummary> accounts,
                                                 RecordedHandler onRecorded, const ledra::LocalDate& today,
                                                 QWidget* parent)
    : SheetFrame(parent), m_vault(vault), m_accounts(std::move(accounts)), m_onRecorded(std::move(onRecorded)),
      m_form(ESPPPurchaseForm::prefilled(planSummary, m_accounts, today)) {
    setObjectName(QStringLiteral("recordESPPPurchaseSheet"));
    setWindowTitle(QStringLiteral("Record ESPP Purchase"));
    setFixedSize(540, 590);
    // The widgets must exist before the first preview, because refreshPreview reads every input
    // through its pointer.
    buildForm();
    refreshPreview();
}

// isHidden reflects only the label's own hidden flag, so an error can be read even while the sheet
// itself is not on screen; isVisible would be false then.
QString RecordESPPPurchaseSheet::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void RecordESPPPurchaseSheet::buildForm() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QVBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(2);
    header->addWidget(
        makeInvestmentSheetTitle(QStringLiteral("Record ESPP Purchase \u2014 ") + m_form.planSummary.plan.symbol));
    auto* subtitle = makeCaption(QStringLiteral("Logs your discounted shares into your brokerage account with full "
                                                "IRS \u00a7423 discount & qualifying-date metadata."),
                                 QString(), this);
    subtitle->setWordWrap(true);
    header->addWidget(subtitle);
    column->addLayout(header);
    column->addWidget(makeDivider(this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    auto* details = new QGroupBox(QStringLiteral("Purchase Details"));
    auto* detailsForm = new QFormLayout(details);
    m_account = new QComboBox;
    makeSearchable(m_account);
    m_account->setObjectName(QStringLiteral("purchaseAccountPicker"));
    // Each item carries the account id as its data. That id, not the displayed name, is what the
    // preselection searches for and what readWidgets stores, so two accounts with the same name
    // stay distinct.
    for (const auto& summary : m_accounts)
        m_account->addItem(plainMenuText(summary.account.name), summary.id());
    // The plan's own account may be one not offered here; it stays the destination until another is picked.
    m_account->setCurrentIndex(m_account->findData(m_form.accountId));
    detailsForm->addRow(QStringLiteral("Brokerage Account"), m_account);
    m_purchaseDate = makeDateField(QStringLiteral("purchaseDateField"), this);
    m_purchaseDate->setDate(m_form.purchaseDate);
    detailsForm->addRow(QStringLiteral("Purchase Date"), m_purchaseDate);
    m_shares = field(QStringLiteral("sharesField"), QStringLiteral("e.g. 25.4321"), m_form.sharesText);
    markUnreadableNumbers(m_shares, NumberField::number);
    detailsForm->addRow(QStringLiteral("Shares Purchased"), m_shares);
    m_price = field(QStringLiteral("pricePaidField"), QStringLiteral("e.g. 85.00"), m_form.pricePaidText);
    markUnreadableNumbers(m_price);
    detailsForm->addRow(QStringLiteral("Discounted Price Paid ($/sh)"), m_price);
    m_purchaseFMV = field(QStringLiteral("purchaseFMVField"), QStringLiteral("e.g. 100.00"), m_form.purchaseFMVText);
    markUnreadableNumbers(m_purchaseFMV);
    detailsForm->addRow(QStringLiteral("Purchase-Date Market FMV ($/sh)"), m_purchaseFMV);
    body->addWidget(details);

    // Qt takes a single "&" in a group box title as a shortcut marker, so this title goes through
    // plainMenuText, as does the preview's.
    auto* offering =
        new QGroupBox(plainMenuText(QStringLiteral("Offering Period (for Qualifying Disposition & Lookback)")));
    auto* offeringForm = new QFormLayout(offering);
    m_offeringDate = makeDateField(QStringLiteral("offeringDateField"), this);
    m_offeringDate->setDate(m_form.offeringDate);
    offeringForm->addRow(QStringLiteral("Offering Start Date"), m_offeringDate);
    m_offeringFMV = field(QStringLiteral("offeringFMVField"), QStringLiteral("e.g. 100.00"), m_form.offeringFMVText);
    markUnreadableNumbers(m_offeringFMV);
    offeringForm->addRow(QStringLiteral("Offering Start FMV ($/sh)"), m_offeringFMV);
    m_advance = new QCheckBox(m_form.advanceToggleText());
    m_advance->setObjectName(QStringLiteral("advancePeriodToggle"));
    m_advance->setChecked(m_form.advancePeriod);
    offeringForm->addRow(m_advance);
    m_memo = field(QStringLiteral("memoField"), QString(), m_form.memo);
    offeringForm->addRow(QStringLiteral("Memo (optional)"), m_memo);
    body->addWidget(offering);

    m_preview = new QGroupBox(plainMenuText(QStringLiteral("Instant Savings & Tax Basis Preview")));
    m_preview->setObjectName(QStringLiteral("purchasePreview"));
    auto* previewForm = new QFormLayout(m_preview);
    m_cashPaid = valueLabel(QStringLiteral("previewCashPaid"));
    previewForm->addRow(QStringLiteral("Cash Paid (1099-B Basis)"), m_cashPaid);
    m_saved = valueLabel(QStringLiteral("previewSaved"));
    paintText(*m_saved, SemanticColor::green);
    previewForm->addRow(QStringLiteral("Saved via ESPP Discount"), m_saved);
    m_qualifying = valueLabel(QStringLiteral("previewQualifyingDate"));
    paintText(*m_qualifying, SemanticColor::secondary);
    previewForm->addRow(QStringLiteral("Qualifying Disposition Date"), m_qualifying);
    body->addWidget(m_preview);

    m_error = makeErrorLine(QStringLiteral("purchaseError"), this);
    body->addWidget(m_error);
    // The sheet's height is fixed, so this stretch absorbs the space left over when the preview or
    // the error line is hidden.
    body->addStretch();
    // Attaching body to the sheet's layout gives the group boxes and their contents the sheet as
    // ancestor. This has to happen before refreshPreview calls setVisible on the preview box,
    // since showing a parentless widget opens it as a separate window.
    column->addLayout(body, 1);

    QPushButton* primary = addSheetButtons(*this, *column, QStringLiteral("Record ESPP Purchase"),
                                                     QStringLiteral("recordPurchaseButton"));
    connect(primary, &QPushButton::clicked, this, &RecordESPPPurchaseSheet::record);

    // Connected last, once every widget exists and holds its prefilled value; an earlier signal
    // would make refreshPreview use pointers not yet set.
    for (QLineEdit* edit : {m_shares, m_price, m_purchaseFMV})
        connect(edit, &QLineEdit::textChanged, this, &RecordESPPPurchaseSheet::refreshPreview);
    connect(m_purchaseDate, &DateField::dateChanged, this, &RecordESPPPurchaseSheet::refreshPreview);
    connect(m_offeringDate, &DateField::dateChanged, this, &RecordESPPPurchaseSheet::refreshPreview);
}

void RecordESPPPurchaseSheet::readWidgets() {
    // With no selection the index is -1 and the item data is empty, so the form keeps its
    // prefilled account id instead of having it overwritten with an empty string.
    if (m_account->currentIndex() >= 0)
        m_form.accountId = m_account->currentData().toString();
    m_form.purchaseDate = m_purchaseDate->date();
    m_form.sharesText = m_shares->text();
    m_form.pricePaidText = m_price->text();
    m_form.purchaseFMVText = m_purchaseFMV->text();
    m_form.offeringDate = m_offeringDate->date();
    m_form.offeringFMVText = m_offeringFMV->text();
    m_form.advancePeriod = m_advance->isChecked();
    m_form.memo = m_memo->text();
}

// Pulls the widgets into the form first, so the figures match what is typed at that moment. The
// box is shown only while the cash total is positive; its labels are filled either way.
void RecordESPPPurchaseSheet::refreshPreview() {
    readWidgets();
    const ledra::MoneyAmount cash = m_form.previewCashTotal();
    m_preview->setVisible(cash.isPositive());
    m_cashPaid->setText(cash.formatted(QStringLiteral("USD"), false, false));
    m_saved->setText(QStringLiteral("+") +
                     m_form.previewInstantSavings().formatted(QStringLiteral("USD"), false, false));
    m_qualifying->setText(m_form.previewQualifyingDate().formattedShort());
}

// The message stays up until another failure replaces it or the sheet closes.
void RecordESPPPurchaseSheet::showError(const QString& text) {
    m_error->setText(text);
    m_error->show();
}

void RecordESPPPurchaseSheet::record() {
    readWidgets();
    // Dates are checked on the widgets because the form receives only the resulting date value,
    // not the field's refusal. If both are unacceptable, the purchase date's message is the one
    // shown.
    for (DateField* date : {m_purchaseDate, m_offeringDate})
        if (!date->hasAcceptableDate()) {
            showError(date->refusalMessage());
            return;
        }
    // The result holds either an error text at index 0 or the checked purchase at index 1. The
    // reference taken below points into it, so it must live until the end of the method.
    auto checked = m_form.purchase();
    if (checked.index() == 0) {
        showError(std::get<0>(checked));
        return;
    }
    const auto& purchase = std::get<1>(checked);
    // Only the vault write is guarded. On an exception the handler is not called and the sheet
    // stays open, so the user can try again.
    try {
        (void)m_vault.espp().recordPurchase(purchase.planId, purchase.purchaseDate, purchase.shares, purchase.pricePaid,
                                            purchase.purchaseFMV, purchase.offeringDate, purchase.offeringFMV,
                                            purchase.accountId, purchase.advanceOfferingPeriod, std::nullopt,
                                            purchase.memo);
    } catch (const std::exception& error) {
        showError(errorDescription(error));
        return;
    }
    // Reached only after the write succeeded. The handler, if one was given, runs before accept,
    // while the sheet is still open.
    const QString confirmation = m_form.confirmation(purchase);
    if (m_onRecorded)
        m_onRecorded(confirmation);
    accept();
}

} // namespace quillfen
