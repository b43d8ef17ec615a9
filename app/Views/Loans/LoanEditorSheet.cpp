/*
 * Builds the sheet that enters or edits one loan's terms and keeps its widgets in step with the
 * view model's Fields. The constructor makes the rows, has the model populate its fields, fills
 * the pickers and then copies the fields into the widgets; a picker can only select an id it
 * already lists, so the order matters. After an edit the data runs the other way: collect() copies
 * the widgets into the fields and refresh() derives the visible rows, labels and payment preview
 * from them. Saving and removing are left to the model, and the sheet closes only when they
 * succeed.
 */
#include "Views/Loans/LoanEditorSheet.h"

#include "Services/Common/CountedNoun.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "Views/Common/DateField.h"

#include "App/AppState.h"
#include "Models/Loans/LoanType.h"
#include "Models/Values/FixedDecimalText.h"
#include "ViewModels/Common/ConfirmationRequest.h"
#include "ViewModels/Loans/LoanEditorViewModel.h"
#include "ViewModels/Loans/LoanPresentation.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Ledger/AmountFieldValidator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace quillfen {

using ledra::LoanType;
using Fields = LoanEditorViewModel::Fields;

namespace {

// The validator is the field's child, so it is freed with the field. What is typed stays text:
// collect() hands it to the model as it stands, and no amount is parsed in this sheet.
QLineEdit* amountField(const QString& objectName, const QString& placeholder, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    field->setValidator(new AmountFieldValidator(field));
    return field;
}

QComboBox* picker(const QString& objectName, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    // A long account or category name elides in the closed picker (the open list and the tool tip
    // show it whole) rather than widen the two-column form past a laptop's window.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(18);
    return combo;
}

// Reads the id behind the shown entry. The "None" and "Uncategorized" rows carry an empty string
// as their id, and a picker without entries has no data at all; both come back as nullopt, so an
// optional field is either unset or holds a real id.
std::optional<QString> chosen(const QComboBox* combo) {
    const QVariant data = combo->currentData();
    if (!data.isValid() || data.isNull() || data.toString().isEmpty())
        return std::nullopt;
    return data.toString();
}

// The reverse of chosen(). No id selects row 0, and so does an id the picker does not list:
// findData() gives -1 for it, and setCurrentIndex(-1) would leave the picker blank. Row 0 is
// "None" or "Uncategorized" in the optional pickers, but the first account in the account picker.
void choose(QComboBox* combo, const std::optional<QString>& id) {
    const QSignalBlocker blocker(combo);
    const int index = id ? combo->findData(*id) : 0;
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace

// The frame is built before m_model exists, so it gets an empty title here and the real one from
// setTitle() below. buildForm() already needs the model, since isEditing() decides which rows are
// made.
LoanEditorSheet::LoanEditorSheet(AppState& state, ledra::LedraVault& vault,
                                 std::optional<ledra::LoanScheduleSummary> existing,
                                 std::function<void(const QString&)> onSaved, QWidget* parent)
    : LoanSheetFrame(
          QString(),
          QStringLiteral("Configure PITI + PMI + HOA splits, linked real estate/asset equity, and amortization."),
          QStringLiteral("Save Loan"), QSize(960, 640), parent),
      m_model(new LoanEditorViewModel(state, vault, std::move(existing), this)), m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("loanEditorSheet"));
    setTitle(m_model->title());
    buildForm();
    m_model->populate();
    fillPickers();
    showFields();
    refresh();
    connect(this, &LoanSheetFrame::saveRequested, this, &LoanEditorSheet::save);
    connect(m_model, &LoanEditorViewModel::errorMessageChanged, this, [this] { showError(m_model->errorMessage()); });
}

void LoanEditorSheet::buildForm() {
    // The account section is made for a new loan only. When editing, m_mode, m_loanName, m_lender,
    // m_account and m_accountRows stay null, and the other methods test one of them before they
    // touch the group.
    if (!m_model->isEditing()) {
        m_accountRows = addSection(QStringLiteral("Loan Account"), SectionColumn::left);
        m_mode = picker(QStringLiteral("modePicker"), this);
        // Row order is meaningful: showFields() and collect() go by the row number, 0 for a new
        // account and 1 for attaching, and not by the stored true or false.
        m_mode->addItem(QStringLiteral("Create New Loan Account"), true);
        m_mode->addItem(QStringLiteral("Attach to Existing Account"), false);
        m_accountRows->addRow(QStringLiteral("Mode"), m_mode);
        m_loanName = new QLineEdit(this);
        m_loanName->setObjectName(QStringLiteral("loanNameField"));
        m_loanName->setPlaceholderText(QStringLiteral("e.g. Primary Home Mortgage or Auto Loan"));
        m_accountRows->addRow(QStringLiteral("Loan Name"), m_loanName);
        m_lender = new QLineEdit(this);
        m_lender->setObjectName(QStringLiteral("lenderField"));
        m_lender->setPlaceholderText(QStringLiteral("e.g. Rocket Mortgage, Wells Fargo, Navient"));
        m_accountRows->addRow(QStringLiteral("Lender / Servicer"), m_lender);
        m_account = picker(QStringLiteral("accountPicker"), this);
        makeSearchable(m_account);
        m_accountRows->addRow(QStringLiteral("Account"), m_account);
    }

    QFormLayout* terms = addSection(QStringLiteral("Loan Terms"), SectionColumn::left);
    m_loanType = picker(QStringLiteral("loanTypePicker"), this);
    // Each entry carries its type as an int, and the type is found and read back through that
    // data, so reordering the list does not change what is stored.
    for (LoanType type : ledra::allLoanTypes())
        m_loanType->addItem(symbolIcon(ledra::systemImage(type), *style()), ledra::displayName(type),
                            static_cast<int>(type));
    terms->addRow(QStringLiteral("Loan Type"), m_loanType);
    m_principal = amountField(QStringLiteral("principalField"), QStringLiteral("350000.00"), this);
    terms->addRow(QStringLiteral("Original Principal Amount"), m_principal);
    m_apr = new QLineEdit(this);
    m_apr->setObjectName(QStringLiteral("aprField"));
    m_apr->setPlaceholderText(numberFieldText(QStringLiteral("6.25")));
    markUnreadableNumbers(m_apr, NumberField::number);
    terms->addRow(QStringLiteral("Annual Interest Rate (APR %)"), m_apr);
    m_term = new QSpinBox(this);
    m_term->setObjectName(QStringLiteral("termStepper"));
    // The spin box clamps values set from code too, so the term it holds lies between 6 months and
    // 40 years. The arrows move by a year from wherever the term stands: 360 goes to 372, and 6 to
    // 18.
    m_term->setRange(6, 480);
    m_term->setSingleStep(12);
    m_termLabel = makePlainLabel(QString(), QStringLiteral("termLabel"), this);
    terms->addRow(m_termLabel, m_term);
    m_start = makeDateField(QStringLiteral("originationDateField"), this);
    terms->addRow(QStringLiteral("Origination Date"), m_start);

    m_assetRows = addSection(QStringLiteral("Linked Asset & Equity / LTV"), SectionColumn::left);
    m_createAsset = new QCheckBox(QStringLiteral("Create a new linked Asset account now"), this);
    m_createAsset->setObjectName(QStringLiteral("createAssetSwitch"));
    m_assetRows->addRow(m_createAsset);
    m_assetName = new QLineEdit(this);
    m_assetName->setObjectName(QStringLiteral("assetNameField"));
    m_assetName->setPlaceholderText(QStringLiteral("e.g. Primary Residence or 2024 Toyota RAV4"));
    m_assetRows->addRow(QStringLiteral("Asset Account Name"), m_assetName);
    m_assetValue = amountField(QStringLiteral("assetValueField"), QStringLiteral("450000.00"), this);
    m_assetRows->addRow(QStringLiteral("Current Market Value"), m_assetValue);
    m_linkedAsset = picker(QStringLiteral("linkedAssetPicker"), this);
    makeSearchable(m_linkedAsset);
    m_assetRows->addRow(QStringLiteral("Linked Asset Account"), m_linkedAsset);
    m_purchasePrice = amountField(QStringLiteral("purchasePriceField"),
                                  QStringLiteral("Optional — used for 80% / 78% LTV PMI drop-off"), this);
    m_assetRows->addRow(QStringLiteral("Purchase Price / Original Appraised Value"), m_purchasePrice);

    // The title and most rows of this section depend on the loan type, so it starts untitled and
    // refresh() names it. addSection() returns only the rows; the group box that bears the title
    // is the widget their layout sits on.
    m_monthlyRows = addSection(QString(), SectionColumn::right);
    m_monthlyGroup = qobject_cast<QGroupBox*>(m_monthlyRows->parentWidget());
    m_taxEscrow = amountField(QStringLiteral("taxEscrowField"), QStringLiteral("0.00"), this);
    m_monthlyRows->addRow(QStringLiteral("Property Tax Escrow / mo"), m_taxEscrow);
    m_insuranceEscrow = amountField(QStringLiteral("insuranceEscrowField"), QStringLiteral("0.00"), this);
    m_monthlyRows->addRow(QStringLiteral("Homeowners Insurance Escrow / mo"), m_insuranceEscrow);
    m_pmi = amountField(QStringLiteral("pmiField"), QStringLiteral("0.00"), this);
    m_monthlyRows->addRow(QStringLiteral("Private Mortgage Insurance (PMI) / mo"), m_pmi);
    m_hoa = amountField(QStringLiteral("hoaField"), QStringLiteral("0.00"), this);
    m_monthlyRows->addRow(QStringLiteral("HOA / Condo Dues / mo"), m_hoa);
    m_escrowBalance = amountField(QStringLiteral("escrowBalanceField"),
                                  QStringLiteral("Optional — actual balance sitting in escrow"), this);
    m_monthlyRows->addRow(QStringLiteral("Current Escrow Account Balance"), m_escrowBalance);
    m_legacyEscrow = amountField(QStringLiteral("legacyEscrowField"), QStringLiteral("0.00"), this);
    m_monthlyRows->addRow(QStringLiteral("Monthly Escrow (Optional)"), m_legacyEscrow);
    m_extraPrincipal = amountField(QStringLiteral("extraPrincipalField"), QStringLiteral("0.00"), this);
    m_monthlyRows->addRow(QStringLiteral("Extra Monthly Principal (Curtailment)"), m_extraPrincipal);

    m_fundingRows = addSection(QStringLiteral("Funding Account & Tax Categories"), SectionColumn::right);
    // Each name over its picker, so the pickers take the section's whole width: beside the sheet's
    // label column they had too little for an account or category name of a few words.
    m_fundingRows->setRowWrapPolicy(QFormLayout::WrapAllRows);
    m_payFrom = picker(QStringLiteral("payFromPicker"), this);
    makeSearchable(m_payFrom);
    m_fundingRows->addRow(QStringLiteral("Pay From Account"), m_payFrom);
    m_interestCategory = picker(QStringLiteral("interestCategoryPicker"), this);
    makeSearchable(m_interestCategory);
    m_fundingRows->addRow(QStringLiteral("Interest Category"), m_interestCategory);
    m_taxCategory = picker(QStringLiteral("taxCategoryPicker"), this);
    makeSearchable(m_taxCategory);
    m_fundingRows->addRow(QStringLiteral("Property Tax Category"), m_taxCategory);
    m_insuranceCategory = picker(QStringLiteral("insuranceCategoryPicker"), this);
    makeSearchable(m_insuranceCategory);
    m_fundingRows->addRow(QStringLiteral("Homeowners Insurance Category"), m_insuranceCategory);
    m_pmiCategory = picker(QStringLiteral("pmiCategoryPicker"), this);
    makeSearchable(m_pmiCategory);
    m_fundingRows->addRow(QStringLiteral("PMI Category"), m_pmiCategory);
    m_hoaCategory = picker(QStringLiteral("hoaCategoryPicker"), this);
    makeSearchable(m_hoaCategory);
    m_fundingRows->addRow(QStringLiteral("HOA Category"), m_hoaCategory);
    m_escrowCategory = picker(QStringLiteral("escrowCategoryPicker"), this);
    makeSearchable(m_escrowCategory);
    m_fundingRows->addRow(QStringLiteral("Escrow Category"), m_escrowCategory);

    if (m_model->isEditing()) {
        auto* remove = new QPushButton(QStringLiteral("Remove Loan Terms"), this);
        remove->setObjectName(QStringLiteral("removeTermsButton"));
        remove->setAutoDefault(false);
        addRemoveButton(remove);
        connect(remove, &QPushButton::clicked, this, &LoanEditorSheet::removeTerms);
    }

    // Connected after the fields are made, so that the search finds them and building the form
    // triggers nothing. It also reaches line edits inside other widgets, such as the spin box's
    // own editor. textEdited reports typing only, so text set from code does not come back here.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        connect(field, &QLineEdit::textEdited, this, [this] { collect(), refresh(); });
    // activated is sent for the user's choices only; choose() and fillPickers() change the entry
    // without starting a collect().
    for (QComboBox* combo : findChildren<QComboBox*>())
        connect(combo, &QComboBox::activated, this, [this] { collect(), refresh(); });
    connect(m_term, &QSpinBox::valueChanged, this, [this] { collect(), refresh(); });
    connect(m_start, &DateField::dateChanged, this, [this] { collect(); });
    connect(m_createAsset, &QCheckBox::toggled, this, [this](bool on) {
        // The model must know the new state and the latest texts before
        // createLinkedAssetTurnedOn() works on its fields, because showFields() then writes those
        // fields back over the widgets. Switching off only changes which rows show, so nothing is
        // written back.
        collect();
        if (on) {
            m_model->createLinkedAssetTurnedOn();
            showFields();
        }
        refresh();
    });
}

// Refills the pickers from the model. Each list is cleared first, so a second call does not double
// it. The chosen entries are lost on the way, and showFields() has to select them again.
void LoanEditorSheet::fillPickers() {
    auto fillAccounts = [](QComboBox* combo, const std::vector<ledra::Account>& accounts, const QString& none) {
        const QSignalBlocker blocker(combo);
        combo->clear();
        if (!none.isEmpty())
            combo->addItem(none, QString());
        for (const ledra::Account& account : accounts)
            combo->addItem(account.name, account.id);
    };
    // Gets no "None" row, because attaching needs an account to attach to.
    if (m_account)
        fillAccounts(m_account, m_model->loanAccounts(), QString());
    fillAccounts(m_linkedAsset, m_model->assetAccounts(), QStringLiteral("None (Unsecured / Not Linked)"));
    fillAccounts(m_payFrom, m_model->fundingAccounts(), QStringLiteral("None"));
    const std::vector<ledra::CategoryDisplayItem> categories = m_model->expenseCategories();
    for (QComboBox* combo :
         {m_interestCategory, m_taxCategory, m_insuranceCategory, m_pmiCategory, m_hoaCategory, m_escrowCategory}) {
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItem(QStringLiteral("Uncategorized"), QString());
        for (const ledra::CategoryDisplayItem& item : categories)
            combo->addItem(item.fullName(), item.id());
    }
}

// Copies the model's fields into the widgets, the reverse of collect(). A field added to one needs
// its line in the other, or the next edit overwrites the model's value with whatever the widget
// happens to hold.
void LoanEditorSheet::showFields() {
    const Fields& f = m_model->fields();
    if (m_mode) {
        const QSignalBlocker blocker(m_mode);
        m_mode->setCurrentIndex(f.createNewAccount ? 0 : 1);
        showText(m_loanName, f.newAccountName);
        showText(m_lender, f.institutionName);
        choose(m_account, f.selectedAccountId);
    }
    {
        const QSignalBlocker blocker(m_loanType);
        m_loanType->setCurrentIndex(m_loanType->findData(static_cast<int>(f.loanType)));
    }
    showText(m_principal, f.principalText);
    showText(m_apr, f.aprText);
    {
        // f is the model's live object. Without the blocker setValue() would run collect() here,
        // and the fields shown further down would be overwritten from widgets that are not filled
        // yet.
        const QSignalBlocker blocker(m_term);
        m_term->setValue(static_cast<int>(f.termMonths));
    }
    m_start->setDate(f.startDate);
    showChecked(m_createAsset, f.createLinkedAsset);
    showText(m_assetName, f.newAssetName);
    showText(m_assetValue, f.newAssetCurrentValueText);
    choose(m_linkedAsset, f.linkedAssetAccountId);
    showText(m_purchasePrice, f.purchasePriceText);
    showText(m_taxEscrow, f.propertyTaxEscrowText);
    showText(m_insuranceEscrow, f.insuranceEscrowText);
    showText(m_pmi, f.pmiText);
    showText(m_hoa, f.hoaText);
    showText(m_escrowBalance, f.escrowBalanceText);
    showText(m_legacyEscrow, f.legacyEscrowText);
    showText(m_extraPrincipal, f.extraPrincipalText);
    choose(m_payFrom, f.paymentAccountId);
    choose(m_interestCategory, f.interestCategoryId);
    choose(m_taxCategory, f.propertyTaxCategoryId);
    choose(m_insuranceCategory, f.insuranceCategoryId);
    choose(m_pmiCategory, f.pmiCategoryId);
    choose(m_hoaCategory, f.hoaCategoryId);
    choose(m_escrowCategory, f.escrowCategoryId);
}

// Copies the widgets into the model's fields, whichever of them was edited. Rows that refresh()
// has hidden are read too, so an amount typed for a mortgage is still there after a switch to
// another loan type and back.
void LoanEditorSheet::collect() {
    Fields& f = m_model->fields();
    if (m_mode) {
        f.createNewAccount = m_mode->currentIndex() == 0;
        f.newAccountName = m_loanName->text();
        f.institutionName = m_lender->text();
        f.selectedAccountId = chosen(m_account).value_or(QString());
    }
    f.loanType = static_cast<LoanType>(m_loanType->currentData().toInt());
    f.principalText = m_principal->text();
    f.aprText = m_apr->text();
    f.termMonths = m_term->value();
    f.startDate = m_start->date();
    f.createLinkedAsset = m_createAsset->isChecked();
    f.newAssetName = m_assetName->text();
    f.newAssetCurrentValueText = m_assetValue->text();
    f.linkedAssetAccountId = chosen(m_linkedAsset);
    f.purchasePriceText = m_purchasePrice->text();
    f.propertyTaxEscrowText = m_taxEscrow->text();
    f.insuranceEscrowText = m_insuranceEscrow->text();
    f.pmiText = m_pmi->text();
    f.hoaText = m_hoa->text();
    f.escrowBalanceText = m_escrowBalance->text();
    f.legacyEscrowText = m_legacyEscrow->text();
    f.extraPrincipalText = m_extraPrincipal->text();
    f.paymentAccountId = chosen(m_payFrom);
    f.interestCategoryId = chosen(m_interestCategory);
    f.propertyTaxCategoryId = chosen(m_taxCategory);
    f.insuranceCategoryId = chosen(m_insuranceCategory);
    f.pmiCategoryId = chosen(m_pmiCategory);
    f.hoaCategoryId = chosen(m_hoaCategory);
    f.escrowCategoryId = chosen(m_escrowCategory);
}

// Reads the model and not the widgets, so collect() has to run first after an edit. It writes no
// field itself, which makes it fit to call at any time once the form is built.
void LoanEditorSheet::refresh() {
    const Fields& f = m_model->fields();
    const bool mortgage = f.loanType == LoanType::mortgage;
    if (m_accountRows) {
        const bool offersAttach = m_model->offersAttach();
        const bool creates = m_model->createsLoanAccount();
        // The mode row shows only if the model offers attaching. The name and lender rows take
        // turns with the account picker, as they describe a new account and it names an existing
        // one.
        m_accountRows->setRowVisible(m_mode, offersAttach);
        m_accountRows->setRowVisible(m_loanName, creates);
        m_accountRows->setRowVisible(m_lender, creates);
        m_accountRows->setRowVisible(m_account, !creates);
    }
    // Dividing as double keeps part years: 360 months give 30 years and 18 give 1.5, where whole
    // numbers would give 1. Only 12 months read as "year".
    m_termLabel->setText(QStringLiteral("Term: ") + countedNoun(f.termMonths, QStringLiteral("month")) + QStringLiteral(" (") +
                         shownDecimal(static_cast<double>(f.termMonths) / 12.0, 1) +
                         (f.termMonths == 12 ? QStringLiteral(" year)") : QStringLiteral(" years)")));
    m_assetRows->setRowVisible(m_assetName, f.createLinkedAsset);
    m_assetRows->setRowVisible(m_assetValue, f.createLinkedAsset);
    m_assetRows->setRowVisible(m_linkedAsset, !f.createLinkedAsset);
    m_monthlyGroup->setTitle(plainMenuText(mortgage ? QStringLiteral("Monthly Mortgage Breakdown (PITI + PMI + HOA)")
                                                    : QStringLiteral("Monthly Escrow & Extra Principal")));
    // A mortgage lists each escrow part and its category on its own; other loans get one escrow
    // amount and one category instead. Extra principal, the pay-from account and the interest
    // category serve both and stay visible.
    for (QLineEdit* field : {m_taxEscrow, m_insuranceEscrow, m_pmi, m_hoa, m_escrowBalance})
        m_monthlyRows->setRowVisible(field, mortgage);
    m_monthlyRows->setRowVisible(m_legacyEscrow, !mortgage);
    for (QComboBox* combo : {m_taxCategory, m_insuranceCategory, m_pmiCategory, m_hoaCategory})
        m_fundingRows->setRowVisible(combo, mortgage);
    m_fundingRows->setRowVisible(m_escrowCategory, !mortgage);

    const std::optional<ledra::MoneyAmount> pi = m_model->previewMonthlyPI();
    const std::optional<ledra::MoneyAmount> total = m_model->previewTotalMonthly();
    // The header is hidden until principal and interest come out above zero, so no stale figure
    // stays behind when the input stops giving one. If only the total is missing, a dash stands in
    // for it.
    if (pi && pi->isPositive()) {
        const QString currency = m_model->currencyCode();
        headerBox()->setText((total ? loantext::money(*total, currency) : QStringLiteral("—")) +
                             QStringLiteral("/mo\nP&I ") + loantext::money(*pi, currency));
        headerBox()->show();
    } else {
        headerBox()->hide();
    }
}

void LoanEditorSheet::save() {
    // A picker can show row 0 for an id the model does not hold, so what is on screen is collected
    // once more before the model judges it.
    collect();
    if (const std::optional<QString> question = m_model->replaceTermsQuestion()) {
        const ConfirmationRequest request{QStringLiteral("Replace Loan Terms?"), *question, QStringLiteral("Replace")};
        if (!m_confirm(this, request))
            return;
    }
    // No id means the save did not go through, and the sheet stays open with its input. On success
    // the caller's callback runs before accept(), while this sheet still exists.
    if (const std::optional<QString> loanAccountId = m_model->save()) {
        if (m_onSaved)
            m_onSaved(*loanAccountId);
        accept();
    }
}

void LoanEditorSheet::removeTerms() {
    const ConfirmationRequest request{QStringLiteral("Remove Loan Terms?"),
                                      QStringLiteral("The loan terms of ") + m_model->title().mid(5) +
                                          QStringLiteral(" are removed. The account and its transactions stay."),
                                      QStringLiteral("Remove Loan Terms")};
    if (!m_confirm(this, request))
        return;
    // Closed as rejected and without calling m_onSaved, because nothing was saved and the caller's
    // follow-up to a save must not run. If the removal fails, the sheet stays open.
    if (m_model->removeTerms())
        done(QDialog::Rejected);
}

} // namespace quillfen
