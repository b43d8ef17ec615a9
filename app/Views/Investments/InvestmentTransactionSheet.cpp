/*
 * Records, edits or deletes one investment transaction, whose values an InvestmentTradeForm holds
 * while the sheet is open. An edit by the user runs readWidgets(), which copies the widgets into
 * the form, and then refresh(), which writes the form back and shows the rows that fit the action;
 * m_refreshing keeps the second from starting the first again. submit() has the form validate,
 * then saves a new security before the transaction that needs its id. Failures are shown on a line
 * and leave the sheet open. A ticker look-up fills the form later, through a callback.
 */
#include "Views/Investments/InvestmentTransactionSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Equity/ESPPService.h"
#include "Services/Investments/InvestmentService.h"
#include "ViewModels/Common/ErrorDescription.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// One wording for both security pickers: symbol VTI with the name Total Market reads as VTI, a
// dash and Total Market.
QString securityRow(const ledra::Security& security) {
    return security.symbol + QStringLiteral(" \u2014 ") + security.name;
}

// No parent is given; the layout that receives the field takes it over.
QLineEdit* field(const QString& prompt) {
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(prompt);
    return edit;
}

} // namespace

// The form must exist before buildForm(), which fills pickers from its securities and adds Delete
// only when it holds an existing transaction. The window title must be set by then too, because
// buildForm() copies it into the title label. Accounts, plans and open lots are taken once here
// and not loaded again while the sheet is open.
InvestmentTransactionSheet::InvestmentTransactionSheet(AppState& state, ledra::LedraVault& vault,
                                                       std::optional<QString> defaultAccountId,
                                                       std::optional<ledra::InvestmentTransaction> existing,
                                                       std::vector<ledra::OpenTaxLot> openLots, SavedHandler onSaved,
                                                       QWidget* parent)
    : SheetFrame(parent), m_state(state), m_vault(vault), m_openLots(std::move(openLots)), m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("investmentTransactionSheet"));
    setFixedSize(560, 640);
    // Only open accounts of the investments group are offered. A transaction in a closed account
    // therefore finds no entry in the picker, and readWidgets() keeps its stored account id.
    for (const auto& summary : state.accountSummaries())
        if (!summary.account.isClosed && ledra::group(summary.account.type) == ledra::AccountGroup::investments)
            m_accounts.push_back(summary);
    std::vector<ledra::Security> securities;
    // A failed read leaves the list empty instead of stopping the sheet. refresh() then hides the
    // tabs for choosing between an existing security and a new one.
    try {
        securities = vault.investments().fetchAllSecurities();
    } catch (const std::exception&) {
    }
    try {
        m_esppPlans = vault.espp().fetchPlans();
    } catch (const std::exception&) {
        // Without the list the buy is simply not linked to a plan.
    }
    const ledra::LocalDate today = ledra::LocalDate::today();
    // Only the chosen branch is evaluated, so the securities are moved once. From here on the list
    // lives in m_form.securities.
    m_form = existing ? InvestmentTradeForm::forExisting(*existing, std::move(securities), today)
                      : InvestmentTradeForm::forNew(defaultAccountId, m_accounts, std::move(securities), today);
    setWindowTitle(existing ? QStringLiteral("Edit Investment Transaction")
                            : QStringLiteral("Record Investment Transaction"));
    buildForm();
    refresh();
}

// An id that is not in the form's list changes nothing. A match also leaves the new-ticker mode,
// as the chosen security would otherwise stay behind those fields. Only the form is changed;
// refresh() moves the pickers to it.
void InvestmentTransactionSheet::preselectSecurity(const QString& securityId) {
    for (const auto& security : m_form.securities)
        if (security.id == securityId) {
            m_form.securityId = securityId;
            m_form.creatingNewSecurity = false;
        }
    refresh();
}

// Widgets are filled first and connected last, so that filling pickers and adding tabs cannot run
// the handlers on a half-built sheet. Starting values are not set here; the constructor's
// refresh() takes them from the form.
void InvestmentTransactionSheet::buildForm() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(windowTitle());
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    title->setContentsMargins(20, 16, 20, 12);
    column->addWidget(title);

    auto* scroll = new QScrollArea;
    // The sections can grow taller than the fixed sheet, so they scroll, while the title and the
    // buttons stay outside the scroll area and in view.
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* sections = new QVBoxLayout(body);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* accountBox = new QGroupBox(plainMenuText(QStringLiteral("Account & Action")));
    auto* accountForm = new QFormLayout(accountBox);
    m_account = new QComboBox;
    makeSearchable(m_account);
    m_account->setObjectName(QStringLiteral("tradeAccount"));
    // The id goes in as item data, which keeps accounts of the same name apart.
    for (const auto& summary : m_accounts)
        m_account->addItem(summary.account.name, summary.id());
    accountForm->addRow(QStringLiteral("Account"), m_account);
    m_action = new QComboBox;
    m_action->setObjectName(QStringLiteral("tradeAction"));
    for (ledra::InvestmentAction action : ledra::allInvestmentActions())
        m_action->addItem(displayName(action), static_cast<int>(action));
    accountForm->addRow(QStringLiteral("Action"), m_action);
    m_hint = new QLabel;
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    accountForm->addRow(m_hint);
    m_date = makeDateField(QStringLiteral("tradeDate"));
    accountForm->addRow(QStringLiteral("Date"), m_date);
    sections->addWidget(accountBox);

    m_securityBox = new QGroupBox;
    m_securityForm = new QFormLayout(m_securityBox);
    m_interestSource = new QComboBox;
    m_interestSource->setObjectName(QStringLiteral("interestSource"));
    m_securityForm->addRow(QStringLiteral("Interest Source"), m_interestSource);
    m_mode = new QTabBar;
    m_mode->setObjectName(QStringLiteral("securityMode"));
    m_mode->addTab(QStringLiteral("Existing Security"));
    m_mode->addTab(QStringLiteral("New Ticker"));
    m_securityForm->addRow(m_mode);
    // Field and button share one row widget, which becomes the field's parent. refresh() hides the
    // whole row through m_ticker->parentWidget(), so putting another widget between them would
    // break that. The type row below works the same way.
    auto* tickerRow = new QWidget;
    auto* tickerLayout = new QHBoxLayout(tickerRow);
    tickerLayout->setContentsMargins(0, 0, 0, 0);
    tickerLayout->setSpacing(8);
    m_ticker = field(QStringLiteral("e.g. VTI, AAPL, SCHD"));
    m_ticker->setObjectName(QStringLiteral("tickerSymbol"));
    m_lookupButton = new QPushButton(QStringLiteral("Look Up"));
    m_lookupButton->setObjectName(QStringLiteral("lookUpButton"));
    m_lookupButton->setAutoDefault(false);
    tickerLayout->addWidget(m_ticker, 1);
    tickerLayout->addWidget(m_lookupButton);
    m_securityForm->addRow(QStringLiteral("Ticker Symbol"), tickerRow);
    m_name = field(QStringLiteral("Auto-filled by Look Up or enter manually"));
    m_name->setObjectName(QStringLiteral("securityName"));
    m_securityForm->addRow(QStringLiteral("Name (Optional)"), m_name);
    auto* typeRow = new QWidget;
    auto* typeLayout = new QHBoxLayout(typeRow);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    m_type = new QComboBox;
    for (ledra::SecurityType type : ledra::allSecurityTypes())
        m_type->addItem(displayName(type), static_cast<int>(type));
    m_assetClass = new QComboBox;
    for (ledra::AssetClass assetClass : ledra::allAssetClasses())
        m_assetClass->addItem(displayName(assetClass), static_cast<int>(assetClass));
    typeLayout->addWidget(new QLabel(QStringLiteral("Type")));
    typeLayout->addWidget(m_type);
    typeLayout->addWidget(new QLabel(QStringLiteral("Asset Class")));
    typeLayout->addWidget(m_assetClass);
    m_securityForm->addRow(typeRow);
    m_security = new QComboBox;
    makeSearchable(m_security);
    m_security->setObjectName(QStringLiteral("tradeSecurity"));
    m_securityForm->addRow(QStringLiteral("Security"), m_security);
    // The first entry of each picker carries an empty id, which readWidgets() turns into no
    // security. For interest that is a choice of its own, uninvested cash; in the other picker it
    // is the prompt.
    m_interestSource->addItem(QStringLiteral("Uninvested Cash (Cash Interest)"), QString());
    m_security->addItem(QStringLiteral("Select Ticker\u2026"), QString());
    for (const auto& security : m_form.securities) {
        m_interestSource->addItem(securityRow(security), security.id);
        m_security->addItem(securityRow(security), security.id);
    }
    sections->addWidget(m_securityBox);

    auto* quantityBox = new QGroupBox(plainMenuText(QStringLiteral("Quantities & Pricing")));
    m_quantities = new QFormLayout(quantityBox);
    m_shares = field(QStringLiteral("10.0000"));
    m_shares->setObjectName(QStringLiteral("tradeShares"));
    markUnreadableNumbers(m_shares, NumberField::number);
    m_price = field(QStringLiteral("0.00"));
    m_price->setObjectName(QStringLiteral("tradePrice"));
    markUnreadableNumbers(m_price);
    m_commission = field(QStringLiteral("0.00"));
    m_commission->setObjectName(QStringLiteral("tradeCommission"));
    markUnreadableNumbers(m_commission);
    m_total = field(QStringLiteral("0.00"));
    m_total->setObjectName(QStringLiteral("tradeTotal"));
    markUnreadableNumbers(m_total);
    m_quantities->addRow(QStringLiteral("Shares"), m_shares);
    m_quantities->addRow(QStringLiteral("Price per Share"), m_price);
    m_quantities->addRow(QStringLiteral("Commission / Fee"), m_commission);
    m_quantities->addRow(QStringLiteral("Total Cash Amount"), m_total);
    sections->addWidget(quantityBox);

    m_esppBox = new QGroupBox(QStringLiteral("ESPP Discount Tracking (Optional)"));
    m_esppForm = new QFormLayout(m_esppBox);
    m_espp = new QCheckBox(QStringLiteral("Employee Stock Purchase Plan (ESPP) Discounted Buy"));
    m_espp->setObjectName(QStringLiteral("esppToggle"));
    m_esppForm->addRow(m_espp);
    m_esppPlan = new QComboBox;
    m_esppPlan->setObjectName(QStringLiteral("esppPlanPicker"));
    // The empty id stands for a buy that belongs to no plan. refresh() also falls back to this
    // first entry when the stored plan is not in the list.
    m_esppPlan->addItem(QStringLiteral("None / Standalone"), QString());
    for (const auto& plan : m_esppPlans)
        m_esppPlan->addItem(plainMenuText(plan.name + QStringLiteral(" (") + plan.symbol + QStringLiteral(")")),
                            plan.id);
    m_esppForm->addRow(QStringLiteral("Link to ESPP Plan"), m_esppPlan);
    m_purchaseFMV = field(QStringLiteral("Market price before discount"));
    m_purchaseFMV->setObjectName(QStringLiteral("esppPurchaseFMV"));
    markUnreadableNumbers(m_purchaseFMV);
    m_esppForm->addRow(QStringLiteral("Purchase-Date Market FMV ($/share)"), m_purchaseFMV);
    m_offeringDate = makeDateField(QStringLiteral("esppOfferingDate"));
    m_esppForm->addRow(QStringLiteral("Offering Start Date"), m_offeringDate);
    m_offeringFMV = field(QStringLiteral("Used for lookback & qualifying sales"));
    markUnreadableNumbers(m_offeringFMV);
    m_esppForm->addRow(QStringLiteral("Offering-Start FMV ($/share, optional)"), m_offeringFMV);
    m_esppSavings = new QLabel;
    m_esppSavings->setObjectName(QStringLiteral("esppSavings"));
    m_esppSavings->setTextFormat(Qt::PlainText);
    m_esppSavings->setStyleSheet(QStringLiteral("color: #2e9d48; font-weight: bold;"));
    m_esppForm->addRow(m_esppSavings);
    sections->addWidget(m_esppBox);

    m_lotBox = new QGroupBox(QStringLiteral("Tax Lot Cost Basis"));
    m_lotForm = new QFormLayout(m_lotBox);
    m_method = new QComboBox;
    m_method->setObjectName(QStringLiteral("costBasisMethod"));
    for (ledra::CostBasisMethod method : ledra::allCostBasisMethods())
        m_method->addItem(displayName(method), static_cast<int>(method));
    m_lotForm->addRow(QStringLiteral("Method"), m_method);
    // Left empty here, because the lots to offer depend on the form; refresh() fills it.
    m_lot = new QComboBox;
    m_lot->setObjectName(QStringLiteral("specificLot"));
    m_lotForm->addRow(QStringLiteral("Sell From Lot"), m_lot);
    sections->addWidget(m_lotBox);

    auto* notesBox = new QGroupBox(QStringLiteral("Notes"));
    auto* notesForm = new QFormLayout(notesBox);
    m_memo = field(QStringLiteral("Optional note"));
    m_memo->setObjectName(QStringLiteral("tradeMemo"));
    notesForm->addRow(QStringLiteral("Memo"), m_memo);
    sections->addWidget(notesBox);
    m_error = makeErrorLine(QStringLiteral("tradeError"), nullptr);
    sections->addWidget(m_error);
    sections->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    // A new transaction has nothing to delete, so the pointer stays null and is passed to the
    // button box as such.
    QPushButton* remove = nullptr;
    if (m_form.existing) {
        remove = new QPushButton(QStringLiteral("Delete"));
        remove->setObjectName(QStringLiteral("deleteTradeButton"));
        connect(remove, &QPushButton::clicked, this, &InvestmentTransactionSheet::deleteTransaction);
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* primary =
        new QPushButton(m_form.existing ? QStringLiteral("Save Changes") : QStringLiteral("Record Transaction"));
    primary->setObjectName(QStringLiteral("submitTradeButton"));
    // Enter in a field submits the sheet.
    primary->setDefault(true);
    buttons->addWidget(makeSheetButtonBox(this, {{remove, QDialogButtonBox::DestructiveRole},
                                                 {cancel, QDialogButtonBox::RejectRole},
                                                 {primary, QDialogButtonBox::AcceptRole}}));
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(primary, &QPushButton::clicked, this, &InvestmentTransactionSheet::submit);

    // Every edit is written into the form, then the form decides what shows.
    const auto changed = [this] {
        // Tabs, check boxes and similar widgets raise their signals when refresh() sets them too.
        // Reading the widgets at that moment would overwrite the form with values that have not
        // been refreshed yet.
        if (m_refreshing)
            return;
        readWidgets();
        refresh();
    };
    // For the three fields whose edits set off a new total. The typed text must be in the form
    // before recomputeTotal() runs, and its result reaches the total field only through refresh().
    const auto pricingChanged = [this] {
        if (m_refreshing)
            return;
        readWidgets();
        m_form.recomputeTotal();
        refresh();
    };
    connect(m_account, &QComboBox::activated, this, changed);
    // readWidgets() runs first and under the old action, because the action decides whether the
    // security comes from the interest source or from the security picker. It does not read the
    // action itself; this handler is the one place that takes it from the picker.
    connect(m_action, &QComboBox::activated, this, [this] {
        if (m_refreshing)
            return;
        readWidgets();
        m_form.setAction(static_cast<ledra::InvestmentAction>(m_action->currentData().toInt()));
        refresh();
    });
    connect(m_date, &DateField::dateChanged, this, changed);
    connect(m_interestSource, &QComboBox::activated, this, changed);
    connect(m_security, &QComboBox::activated, this, changed);
    connect(m_mode, &QTabBar::currentChanged, this, changed);
    connect(m_ticker, &QLineEdit::textEdited, this, changed);
    connect(m_name, &QLineEdit::textEdited, this, changed);
    connect(m_type, &QComboBox::activated, this, changed);
    connect(m_assetClass, &QComboBox::activated, this, changed);
    connect(m_shares, &QLineEdit::textEdited, this, pricingChanged);
    connect(m_price, &QLineEdit::textEdited, this, pricingChanged);
    connect(m_commission, &QLineEdit::textEdited, this, pricingChanged);
    // Uses the plain handler, since a recomputation after each keystroke could replace the total
    // the user is typing.
    connect(m_total, &QLineEdit::textEdited, this, changed);
    connect(m_espp, &QCheckBox::toggled, this, changed);
    connect(m_esppPlan, &QComboBox::activated, this, changed);
    connect(m_purchaseFMV, &QLineEdit::textEdited, this, changed);
    connect(m_offeringDate, &DateField::dateChanged, this, changed);
    connect(m_offeringFMV, &QLineEdit::textEdited, this, changed);
    connect(m_method, &QComboBox::activated, this, changed);
    connect(m_lot, &QComboBox::activated, this, changed);
    connect(m_memo, &QLineEdit::textEdited, this, changed);
    connect(m_lookupButton, &QPushButton::clicked, this, &InvestmentTransactionSheet::lookupTicker);
}

// Copies hidden fields as well, which does no harm because refresh() keeps them equal to the form.
// Numbers are taken over as text and not checked; that is left to validate(). The action is not
// read here.
void InvestmentTransactionSheet::readWidgets() {
    // An account missing from the list leaves the picker at -1. The stored id is then kept instead
    // of being replaced by an empty one.
    m_form.accountId = m_account->currentIndex() >= 0 ? m_account->currentData().toString() : m_form.accountId;
    m_form.date = m_date->date();
    if (m_form.action == ledra::InvestmentAction::interest) {
        // For interest the empty id means uninvested cash and is stored as no security.
        const QString source = m_interestSource->currentData().toString();
        m_form.securityId = source.isEmpty() ? std::nullopt : std::optional<QString>(source);
    } else if (!m_form.showsNewTickerFields()) {
        // While the new-ticker fields show, neither branch runs, and the security chosen before
        // stays in the form.
        const QString chosen = m_security->currentData().toString();
        m_form.securityId = chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
    }
    // Without securities the tabs are hidden and their position says nothing, so the form's own
    // mode stands. Tab 1 is New Ticker. The security above was read under the mode from before
    // this line.
    if (!m_form.securities.empty())
        m_form.creatingNewSecurity = m_mode->currentIndex() == 1;
    m_form.newTickerSymbol = m_ticker->text();
    m_form.newSecurityName = m_name->text();
    m_form.newSecurityType = static_cast<ledra::SecurityType>(m_type->currentData().toInt());
    m_form.newAssetClass = static_cast<ledra::AssetClass>(m_assetClass->currentData().toInt());
    m_form.sharesText = m_shares->text();
    m_form.priceText = m_price->text();
    m_form.commissionText = m_commission->text();
    m_form.totalAmountText = m_total->text();
    m_form.isESPP = m_espp->isChecked();
    // Without a list to choose from, a stored link stays as it was.
    if (!m_esppPlans.empty()) {
        const QString plan = m_esppPlan->currentData().toString();
        m_form.esppPlanId = plan.isEmpty() ? std::nullopt : std::optional<QString>(plan);
    }
    m_form.esppPurchaseFMVText = m_purchaseFMV->text();
    m_form.esppOfferingDate = m_offeringDate->date();
    m_form.esppOfferingFMVText = m_offeringFMV->text();
    m_form.costBasisMethod = static_cast<ledra::CostBasisMethod>(m_method->currentData().toInt());
    // The prompt has an empty id, so an unmade choice is stored as no lot.
    const QString lot = m_lot->currentData().toString();
    m_form.specificLotId = lot.isEmpty() ? std::nullopt : std::optional<QString>(lot);
    m_form.memo = m_memo->text();
}

// Changes no value in the form, so it can follow any change to it. Text fields are written only
// when they differ, since setText() moves the cursor to the end; pickers are set outright, because
// activated stays silent when code moves them. The flag has to be cleared at the end, or the
// handlers would ignore the user's edits from then on.
void InvestmentTransactionSheet::refresh() {
    m_refreshing = true;
    const auto& form = m_form;
    m_account->setCurrentIndex(m_account->findData(form.accountId));
    m_action->setCurrentIndex(m_action->findData(static_cast<int>(form.action)));
    const auto hint = form.hint();
    m_hint->setVisible(hint.has_value());
    m_hint->setText(hint.value_or(QString()));
    // Only a different day is written back: text still being typed, or refused, stays for the user.
    if (m_date->date() != form.date)
        m_date->setDate(form.date);

    m_securityBox->setVisible(form.showsSecuritySection());
    const bool interest = form.action == ledra::InvestmentAction::interest;
    m_securityBox->setTitle(interest ? QStringLiteral("Security / Source (Optional)")
                                     : QStringLiteral("Security / Ticker"));
    // Interest has its own source picker, so it overrides the new-ticker mode the form may still
    // hold from another action.
    const bool newTicker = !interest && form.showsNewTickerFields();
    m_securityForm->setRowVisible(m_interestSource, interest);
    m_securityForm->setRowVisible(m_mode, !interest && !form.securities.empty());
    m_mode->setCurrentIndex(form.creatingNewSecurity ? 1 : 0);
    m_securityForm->setRowVisible(m_ticker->parentWidget(), newTicker);
    m_securityForm->setRowVisible(m_name, newTicker);
    m_securityForm->setRowVisible(m_type->parentWidget(), newTicker);
    m_securityForm->setRowVisible(m_security, !interest && !newTicker);
    // findData() returns -1 for an id that is not in the list, and std::max() turns that into 0,
    // the first entry. An unknown id thus shows as uninvested cash here and as the prompt in the
    // picker below. Both are set on each refresh, though at most one of them is visible.
    const int sourceIndex = m_interestSource->findData(form.securityId.value_or(QString()));
    m_interestSource->setCurrentIndex(std::max(0, sourceIndex));
    const int securityIndex = m_security->findData(form.securityId.value_or(QString()));
    m_security->setCurrentIndex(std::max(0, securityIndex));
    if (m_ticker->text() != form.newTickerSymbol)
        m_ticker->setText(form.newTickerSymbol);
    if (m_name->text() != form.newSecurityName)
        m_name->setText(form.newSecurityName);
    m_type->setCurrentIndex(m_type->findData(static_cast<int>(form.newSecurityType)));
    m_assetClass->setCurrentIndex(m_assetClass->findData(static_cast<int>(form.newAssetClass)));
    // Disabled during a look-up and for a blank symbol, the same two cases in which lookupTicker()
    // returns at once.
    m_lookupButton->setEnabled(!m_isLookingUp && !form.newTickerSymbol.trimmed().isEmpty());
    m_lookupButton->setText(m_isLookingUp ? QStringLiteral("\u2026") : QStringLiteral("Look Up"));

    // A split takes its multiplier from the shares field: 4 then means 4-for-1, not four shares.
    // Only the label and the placeholder change; the text is held in sharesText either way.
    const bool split = form.action == ledra::InvestmentAction::stockSplit;
    m_quantities->setRowVisible(m_shares, InvestmentTradeForm::isShareAction(form.action));
    // labelForField() returns a plain QWidget pointer, so the cast checks that it is a label and
    // skips the text otherwise.
    if (auto* label = qobject_cast<QLabel*>(m_quantities->labelForField(m_shares)))
        label->setText(split ? QStringLiteral("Split Multiplier (e.g. 4 for 4-for-1)") : QStringLiteral("Shares"));
    m_shares->setPlaceholderText(split ? QStringLiteral("2") : QStringLiteral("10.0000"));
    m_quantities->setRowVisible(m_price, form.showsPricing());
    m_quantities->setRowVisible(m_commission, form.showsPricing());
    m_quantities->setRowVisible(m_total, form.showsTotal());
    if (m_shares->text() != form.sharesText)
        m_shares->setText(form.sharesText);
    if (m_price->text() != form.priceText)
        m_price->setText(form.priceText);
    if (m_commission->text() != form.commissionText)
        m_commission->setText(form.commissionText);
    if (m_total->text() != form.totalAmountText)
        m_total->setText(form.totalAmountText);

    // The discount fields go with a buy only. The tick itself stays in the form when another
    // action hides the box, which is why submit() tests both.
    m_esppBox->setVisible(form.action == ledra::InvestmentAction::buy);
    m_espp->setChecked(form.isESPP);
    // The plan row also needs a plan to choose from, while the rows below depend on the tick
    // alone.
    m_esppForm->setRowVisible(m_esppPlan, form.isESPP && !m_esppPlans.empty());
    m_esppPlan->setCurrentIndex(std::max(0, m_esppPlan->findData(form.esppPlanId.value_or(QString()))));
    m_esppForm->setRowVisible(m_purchaseFMV, form.isESPP);
    m_esppForm->setRowVisible(m_offeringDate, form.isESPP);
    m_esppForm->setRowVisible(m_offeringFMV, form.isESPP);
    if (m_purchaseFMV->text() != form.esppPurchaseFMVText)
        m_purchaseFMV->setText(form.esppPurchaseFMVText);
    if (m_offeringDate->date() != form.esppOfferingDate)
        m_offeringDate->setDate(form.esppOfferingDate);
    if (m_offeringFMV->text() != form.esppOfferingFMVText)
        m_offeringFMV->setText(form.esppOfferingFMVText);
    // Worked out afresh from the form on each refresh. A saving of zero or less hides the line, so
    // it never reads as a plus sign before nothing.
    const ledra::MoneyAmount savings = form.previewESPPDiscountSavings();
    m_esppForm->setRowVisible(m_esppSavings, form.isESPP && savings.isPositive());
    m_esppSavings->setText(QStringLiteral("Saved via ESPP Discount   +") + savings.formatted(QStringLiteral("USD")));

    m_lotBox->setVisible(form.action == ledra::InvestmentAction::sell);
    m_method->setCurrentIndex(m_method->findData(static_cast<int>(form.costBasisMethod)));
    // Which lots match depends on the form, so the list is rebuilt each time. The choice survives
    // because the form holds it as an id. If that lot no longer matches, the picker falls back to
    // the prompt, and the next readWidgets() clears the id.
    const auto lots = form.matchingOpenLots(m_openLots);
    m_lot->clear();
    m_lot->addItem(QStringLiteral("Choose Tax Lot\u2026"), QString());
    for (const auto& lot : lots)
        m_lot->addItem(InvestmentTradeForm::lotLabel(lot), lot.id);
    m_lot->setCurrentIndex(std::max(0, m_lot->findData(form.specificLotId.value_or(QString()))));
    // The user names a lot only under specific identification. With no matching lot the row hides
    // even then, as it would hold just the prompt.
    m_lotForm->setRowVisible(m_lot, form.costBasisMethod == ledra::CostBasisMethod::specificId && !lots.empty());
    if (m_memo->text() != form.memo)
        m_memo->setText(form.memo);
    m_refreshing = false;
}

// isHidden() reports only an explicit hide, unlike a test of isVisible(), so the message can be
// read even before the sheet itself is on screen.
QString InvestmentTransactionSheet::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

// An empty text clears the line and hides it, so it takes no room.
void InvestmentTransactionSheet::showError(const QString& text) {
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// Each step that fails shows its message and returns, which leaves the sheet open with the user's
// input. The widgets are read first so that validation judges what is on screen.
void InvestmentTransactionSheet::submit() {
    readWidgets();
    // A date the field refused is never saved as the day it showed before.
    std::vector<DateField*> dates{m_date};
    // The offering date counts only for an ESPP buy. Otherwise its field is hidden, and a refusal
    // there would block saving over something the user cannot see.
    if (m_form.action == ledra::InvestmentAction::buy && m_form.isESPP)
        dates.push_back(m_offeringDate);
    // The first refused date stops the submission and gets the focus, so the user lands on the
    // field the message is about.
    for (DateField* field : dates) {
        if (!field->hasAcceptableDate()) {
            showError(field->refusalMessage());
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The outcome is either a message for the user or a finished submission. Once the message case
    // has returned, the std::get() below finds the submission.
    const auto outcome = m_form.validate(QDateTime::currentDateTimeUtc());
    if (const auto* message = std::get_if<QString>(&outcome)) {
        showError(*message);
        return;
    }
    auto submission = std::get<InvestmentTradeForm::Submission>(outcome);
    // The transaction refers to its security by id, so a new security is stored first and the id
    // is taken from the stored copy. If storing it fails, no transaction is written.
    if (submission.newSecurity) {
        try {
            const ledra::Security stored = m_vault.investments().saveSecurity(*submission.newSecurity);
            submission.transaction.securityId = stored.id;
        } catch (const std::exception& error) {
            showError(errorDescription(error));
            return;
        }
    }
    try {
        (void)m_vault.investments().saveTransaction(submission.transaction);
    } catch (const std::exception& error) {
        showError(errorDescription(error));
        return;
    }
    // Called only after the save has succeeded, and before accept() closes the sheet. The handler
    // may be unset.
    if (m_onSaved)
        m_onSaved(m_form.savedText());
    accept();
}

// Nothing is deleted before m_confirm agrees, and a refusal leaves the sheet as it was. A failed
// deletion keeps it open with the reason; a successful one goes through the same handler as a
// save, with its own text.
void InvestmentTransactionSheet::deleteTransaction() {
    if (!m_form.existing)
        return;
    const ConfirmationRequest request{QStringLiteral("Delete Transaction?"),
                                      QStringLiteral("This investment transaction will be permanently deleted. This "
                                                     "cannot be undone."),
                                      QStringLiteral("Delete")};
    if (!m_confirm(this, request))
        return;
    try {
        m_vault.investments().deleteTransaction(m_form.existing->id);
    } catch (const std::exception& error) {
        showError(errorDescription(error));
        return;
    }
    if (m_onSaved)
        m_onSaved(QStringLiteral("Deleted transaction"));
    accept();
}

// Starts the look-up and returns; the done callback finishes it. The widgets are read first, so
// that the refresh below does not undo what the user has entered.
void InvestmentTransactionSheet::lookupTicker() {
    readWidgets();
    // A typed vti with spaces around it is looked up as VTI, and the field shows that form after
    // the refresh below.
    const QString symbol = m_form.newTickerSymbol.trimmed().toUpper();
    if (symbol.isEmpty() || m_isLookingUp)
        return;
    m_form.newTickerSymbol = symbol;
    // Set before refresh(), which then disables the button and shows an ellipsis on it. The
    // callback has to reset it for a hit and a miss alike, or later look-ups would be turned away
    // by the check above.
    m_isLookingUp = true;
    showError(QString());
    refresh();
    // The symbol is captured by value, because the callback can run after this method has returned
    // and its locals are gone.
    const auto done = [this, symbol](std::optional<TickerLookupResult> result) {
        m_isLookingUp = false;
        // A miss leaves the name and price as they are and only names the symbol in the message.
        // The refresh is needed here too, to enable the button again.
        if (!result) {
            showError(QStringLiteral("Could not look up \"") + symbol +
                      QStringLiteral("\" online\u2014you can still enter the name and price manually."));
            refresh();
            return;
        }
        // Symbol, name and type are replaced by the answer, even where the user had typed
        // something; the asset class is not touched.
        m_form.newTickerSymbol = result->symbol;
        m_form.newSecurityName = result->name;
        m_form.newSecurityType = result->securityType;
        // A price already entered wins over the one found. When the field is filled from here the
        // total must be recomputed explicitly, because setText() in refresh() does not emit
        // textEdited and so never reaches the pricing handler.
        if (m_form.priceText.trimmed().isEmpty() && result->currentPrice) {
            m_form.priceText = fieldText(*result->currentPrice);
            m_form.recomputeTotal();
        }
        refresh();
    };
    // The empty answer is queued, so done runs from the event loop after this method has returned
    // and not in the middle of it. With the sheet as the receiver, Qt drops the call if the sheet
    // is destroyed first.
    if (!m_lookup) {
        // No online source in this build: the look-up finds nothing.
        QMetaObject::invokeMethod(
            this, [done] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    m_lookup(symbol, this, done);
}

} // namespace quillfen
