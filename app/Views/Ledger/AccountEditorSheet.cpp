/*
 * Builds the account form in four group boxes inside a scroll area and keeps it in step with an
 * AccountEditorViewModel, which holds the values. Edits travel from widget signals to the view
 * model's setters, and its formChanged signal leads back to updateFromViewModel, which rewrites
 * the widgets, row visibility and button states. Saving and deleting are requests too: the sheet
 * closes when the view model answers with saved or deleted. The section builders must run before
 * the first updateFromViewModel, because they create the widgets it writes to.
 */
#include "Views/Ledger/AccountEditorSheet.h"

#include "Models/Ledger/AccountType.h"
#include "Models/Loans/LoanType.h"
#include "ViewModels/Ledger/AccountEditorViewModel.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Passed to fitHeightToForm together with the function that gives the sheet's height.
constexpr int kSheetWidth = 500;

QLineEdit* makeField(const QString& objectName, const QString& placeholder, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    return field;
}

// Adds number marking and a fixed-pitch font to a plain field. The kind goes to
// markUnreadableNumbers; the interest rate passes NumberField::rate, while the money fields keep
// the default.
QLineEdit* makeAmountField(const QString& objectName, const QString& placeholder, QWidget* parent,
                           NumberField kind = NumberField::amount) {
    QLineEdit* field = makeField(objectName, placeholder, parent);
    markUnreadableNumbers(field, kind);
    QFont font = field->font();
    // The style hint lets Qt choose another fixed-pitch font where no family is called
    // "monospace".
    font.setStyleHint(QFont::Monospace);
    font.setFamily(QStringLiteral("monospace"));
    field->setFont(font);
    return field;
}

// Small, wrapping text for hints below a field. The size is relative to the label's own font, so a
// 10 point font gives 8.5 points; this relies on a font sized in points, since pointSizeF() is -1
// for one sized in pixels.
QLabel* makeNote(const QString& text, const QString& objectName, QWidget* parent) {
    QLabel* note = makePlainLabel(text, objectName, parent);
    note->setWordWrap(true);
    QFont font = note->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    note->setFont(font);
    // A palette role instead of a fixed colour lets the dimmed text follow the current theme.
    note->setForegroundRole(QPalette::PlaceholderText);
    return note;
}

// Selects the item whose stored data equals value, without telling the view model. Signals are
// blocked because currentIndexChanged is connected to setType and setLoanType, so a value just
// read from the view model would be sent straight back as an edit. If no item holds the value,
// findData gives -1 and the combo ends up with no selection.
void selectData(QComboBox* combo, int value) {
    const int index = combo->findData(value);
    if (index != combo->currentIndex()) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    }
}

} // namespace

// The view model is created in the initializer list because the section builders connect their
// widgets to it. It is a child of the sheet and is destroyed with it. The vault is taken by
// reference and handed on to the view model.
AccountEditorSheet::AccountEditorSheet(ledra::LedraVault& vault, std::optional<ledra::Account> existingAccount,
                                       SavedHandler onSaved, QWidget* parent)
    : SheetFrame(parent), m_viewModel(new AccountEditorViewModel(vault, std::move(existingAccount), this)),
      m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("accountEditorSheet"));
    setModal(true);

    m_title = makePlainLabel(m_viewModel->title(), QStringLiteral("titleLabel"), this);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    setWindowTitle(m_viewModel->title());

    // Created without a parent; the scroll area takes ownership in setWidget.
    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    // The order of these calls is the order on screen. Each builder also stores the member
    // pointers that updateFromViewModel uses without a null check.
    formLayout->addWidget(makeDetailsSection());
    formLayout->addWidget(makeBalancesSection());
    formLayout->addWidget(makeLoanSection());
    formLayout->addWidget(makeOptionsSection());
    // The error line is part of the scrolled form, below the last section, and not of the fixed
    // footer.
    m_error = makeErrorLine(QStringLiteral("errorLabel"), form);
    formLayout->addWidget(m_error);
    formLayout->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(form);
    // The form takes the width of the viewport, which lets the word-wrapped notes reflow and goes
    // with the horizontal scroll bar being switched off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_deleteButton = new QPushButton(QStringLiteral("Delete Account"), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    // Push buttons in a QDialog are auto-default, so one with the focus would take over the Enter
    // key. Switching that off here and on Cancel leaves Enter to Save.
    m_deleteButton->setAutoDefault(false);
    QDialogButtonBox* buttonBox = makeSheetButtonBox(this, {{m_deleteButton, QDialogButtonBox::DestructiveRole}});
    QPushButton* cancelButton = buttonBox->addButton(QDialogButtonBox::Cancel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(false);
    m_saveButton = buttonBox->addButton(m_viewModel->saveButtonTitle(), QDialogButtonBox::AcceptRole);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    connect(m_deleteButton, &QPushButton::clicked, this, &AccountEditorSheet::confirmAndDelete);
    // reject is virtual, so although QDialog's member is named here, the click runs this class's
    // override and its question about unsaved changes.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Not the box's accepted(): the sheet closes only once the save has worked.
    connect(m_saveButton, &QPushButton::clicked, this, &AccountEditorSheet::save);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    // Deleting stands where the platform puts a destructive button.
    footer->addWidget(buttonBox);

    auto* layout = new QVBoxLayout(this);
    // No outer margins, so that the dividers and the scroll area reach the sheet's edges; the
    // header and footer bring their own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 18, 20, 12);
    header->addWidget(m_title);
    header->addStretch();
    layout->addLayout(header);
    layout->addWidget(makeDivider(this));
    // The stretch factor gives spare height to the form, while the header and footer keep theirs.
    layout->addWidget(scroll, 1);
    layout->addWidget(makeDivider(this));
    layout->addLayout(footer);

    connect(m_viewModel, &AccountEditorViewModel::formChanged, this, &AccountEditorSheet::updateFromViewModel);
    // The caller's handler runs before accept(), so the sheet is still open while it works. The
    // check is needed because calling an empty std::function throws.
    connect(m_viewModel, &AccountEditorViewModel::saved, this, [this](const ledra::Account& account) {
        if (m_onSaved)
            m_onSaved(account);
        accept();
    });
    // m_onDeleted is read when the signal arrives, so a handler given through setOnDeleted after
    // construction is still used.
    connect(m_viewModel, &AccountEditorViewModel::deleted, this, [this](const QString& accountId) {
        if (m_onDeleted)
            m_onDeleted(accountId);
        accept();
    });
    // The type's own height at least; taller where its sections need it and the window has room.
    fitHeightToForm(this, scroll, kSheetWidth, [this] { return m_viewModel->sheetHeight(); });
    // First fill, which also sets the texts, placeholders and row visibility that the builders
    // left open.
    updateFromViewModel();
    focusFirstFieldOnShow(this, [this] { return m_name; });
}

AccountEditorSheet::~AccountEditorSheet() = default;

// Checks the date text, then hands over to the view model. Nothing is closed here: accept() is
// called from the saved connection, so a save that does not report success leaves the form open.
void AccountEditorSheet::save() {
    // Text in the date field that names no day is never saved as the day shown before it.
    if (!m_openingDate->hasAcceptableDate()) {
        // This message is written straight into the label and is unknown to the view model. The
        // next updateFromViewModel replaces it with the view model's own error, or hides the line
        // if there is none.
        m_error->setText(m_openingDate->refusalMessage());
        m_error->setVisible(true);
        m_openingDate->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_viewModel->save();
}

// Adds the view model's comparison to whatever the base class counts as unsaved; either one is
// enough.
bool AccountEditorSheet::hasUnsavedChanges() const {
    return m_viewModel->hasChanges() || SheetFrame::hasUnsavedChanges();
}

// Save and delete close through accept() and so never meet this question. The wording depends on
// whether an existing account is being edited or a new one entered.
void AccountEditorSheet::reject() {
    const ConfirmationRequest request{QStringLiteral("Discard Changes?"),
                                      m_viewModel->isEditMode()
                                          ? QStringLiteral("The changes to this account have not been saved.")
                                          : QStringLiteral("This new account has not been saved."),
                                      QStringLiteral("Discard Changes")};
    // The handler is asked only if there are changes, so an untouched form closes at once. A
    // refusal returns before QDialog::reject(), which keeps the sheet and its contents as they
    // are.
    if (m_viewModel->hasChanges() && !m_confirm(this, request))
        return;
    QDialog::reject();
}

// The group box has no parent until the constructor adds it to the form's layout. The line edits
// report through textEdited, which fires for the user's typing but not for setText, so filling the
// form does not count as editing it.
QGroupBox* AccountEditorSheet::makeDetailsSection() {
    auto* section = new QGroupBox(QStringLiteral("Account Details"));
    m_detailsForm = new QFormLayout(section);
    QFormLayout* layout = m_detailsForm;
    m_name = makeField(QStringLiteral("nameField"), QStringLiteral("e.g. Primary Checking"), section);
    m_type = new QComboBox(section);
    m_type->setObjectName(QStringLiteral("typeCombo"));
    // The enum value is stored as the item's data. Selection and lookup go by that value, so the
    // order and wording of the list can change without affecting which type is chosen.
    for (ledra::AccountType type : ledra::allAccountTypes())
        m_type->addItem(ledra::displayName(type), static_cast<int>(type));
    m_institution =
        makeField(QStringLiteral("institutionField"), QStringLiteral("Optional bank, lender, or brokerage"), section);
    m_last4 = makeField(QStringLiteral("last4Field"), QStringLiteral("Optional"), section);
    layout->addRow(QStringLiteral("Account Name"), m_name);
    layout->addRow(QStringLiteral("Account Type"), m_type);
    layout->addRow(QStringLiteral("Institution"), m_institution);
    layout->addRow(QStringLiteral("Last 4 Digits"), m_last4);

    connect(m_name, &QLineEdit::textEdited, m_viewModel, &AccountEditorViewModel::setName);
    // Connected after the items are added: the first item put into an empty combo becomes current
    // and emits this signal, which would overwrite the view model's type with the first in the
    // list.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_viewModel->setType(static_cast<ledra::AccountType>(m_type->itemData(index).toInt()));
    });
    connect(m_institution, &QLineEdit::textEdited, m_viewModel, &AccountEditorViewModel::setInstitutionName);
    connect(m_last4, &QLineEdit::textEdited, m_viewModel, &AccountEditorViewModel::setAccountNumberLast4);
    return section;
}

// Builds all rows for all account types; updateFromViewModel then hides those that do not apply.
// The two labels start empty because their wording comes from the view model.
QGroupBox* AccountEditorSheet::makeBalancesSection() {
    auto* section = new QGroupBox(QStringLiteral("Balances && Interest Rate")); // "&&": a lone "&" marks a shortcut
    m_balancesForm = new QFormLayout(section);
    m_openingBalanceLabel = makePlainLabel(QString(), QStringLiteral("openingBalanceLabel"), section);
    m_openingBalance = makeAmountField(QStringLiteral("openingBalanceField"), QStringLiteral("0.00"), section);
    m_loanNote = makeNote(QStringLiteral("Loan balances are tracked as liabilities (negative balance on your Net "
                                         "Worth)."),
                          QStringLiteral("loanNote"), section);

    // Icon, text and button share one container, so that the whole warning is shown or hidden as a
    // single form row.
    m_balanceWarning = new QWidget(section);
    m_balanceWarning->setObjectName(QStringLiteral("balanceWarning"));
    auto* warningLayout = new QHBoxLayout(m_balanceWarning);
    warningLayout->setContentsMargins(0, 0, 0, 0);
    warningLayout->setSpacing(8);
    auto* warningIcon = new QLabel(m_balanceWarning);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    warningIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize, iconSize));
    m_balanceWarningText = makeNote(QString(), QStringLiteral("balanceWarningText"), m_balanceWarning);
    // makeNote draws its text in the PlaceholderText role. The orange is set on WindowText, so the
    // label has to be switched to that role as well or the colour would not appear.
    QPalette orange = m_balanceWarningText->palette();
    orange.setColor(QPalette::WindowText, QColor(0xE0, 0x7B, 0x00));
    m_balanceWarningText->setPalette(orange);
    m_balanceWarningText->setForegroundRole(QPalette::WindowText);
    auto* makeNegative = new QPushButton(QStringLiteral("Make Negative"), m_balanceWarning);
    makeNegative->setObjectName(QStringLiteral("makeNegativeButton"));
    makeNegative->setAutoDefault(false);
    warningLayout->addWidget(warningIcon);
    warningLayout->addWidget(m_balanceWarningText, 1);
    warningLayout->addWidget(makeNegative);

    m_openingDate = makeDateField(QStringLiteral("openingDateEdit"), section);
    m_interestRateLabel = makePlainLabel(QString(), QStringLiteral("interestRateLabel"), section);
    // The placeholder is left empty here because updateFromViewModel sets it from
    // ratePlaceholder().
    m_interestRate = makeAmountField(QStringLiteral("interestRateField"), QString(), section, NumberField::rate);
    m_investmentCashNote =
        makeNote(QStringLiteral("Applies only to uninvested cash held in this account (e.g. brokerage cash sweep or "
                                "money market balance). Interest is never auto-posted."),
                 QStringLiteral("investmentCashNote"), section);
    m_creditLimit = makeAmountField(QStringLiteral("creditLimitField"), QStringLiteral("Optional"), section);

    // setRowVisible finds a row by its field widget and hides the label along with it, so the
    // fields kept as members are enough to control these rows.
    m_balancesForm->addRow(m_openingBalanceLabel, m_openingBalance);
    m_balancesForm->addRow(m_loanNote);
    m_balancesForm->addRow(m_balanceWarning);
    m_balancesForm->addRow(QStringLiteral("Opening Date"), m_openingDate);
    m_balancesForm->addRow(m_interestRateLabel, m_interestRate);
    m_balancesForm->addRow(m_investmentCashNote);
    m_balancesForm->addRow(QStringLiteral("Credit Limit"), m_creditLimit);

    connect(m_openingBalance, &QLineEdit::textEdited, m_viewModel, &AccountEditorViewModel::setOpeningBalanceText);
    // The button does not touch the field itself; the view model changes the balance.
    connect(makeNegative, &QPushButton::clicked, m_viewModel, &AccountEditorViewModel::makeNegative);
    connect(m_openingDate, &DateField::dateChanged, m_viewModel, &AccountEditorViewModel::setOpeningDate);
    connect(m_interestRate, &QLineEdit::textEdited, m_viewModel, &AccountEditorViewModel::setInterestRateText);
    connect(m_creditLimit, &QLineEdit::textEdited, m_viewModel, &AccountEditorViewModel::setCreditLimitText);
    return section;
}

// The group box is kept as a member because the section is shown or hidden as a whole, depending
// on showsLoanSection().
QGroupBox* AccountEditorSheet::makeLoanSection() {
    m_loanSection = new QGroupBox(QStringLiteral("Loan Amortization Terms"));
    m_loanSection->setObjectName(QStringLiteral("loanSection"));
    m_loanForm = new QFormLayout(m_loanSection);
    QFormLayout* layout = m_loanForm;
    m_loanType = new QComboBox(m_loanSection);
    m_loanType->setObjectName(QStringLiteral("loanTypeCombo"));
    for (ledra::LoanType type : ledra::allLoanTypes())
        m_loanType->addItem(AccountEditorViewModel::loanTypeLabel(type), static_cast<int>(type));

    // The term has no text field: a label shows it and two buttons step it. Wrapped in one widget,
    // they span the form's full width, with the buttons pushed to the right by the label's
    // stretch.
    auto* term = new QWidget(m_loanSection);
    auto* termLayout = new QHBoxLayout(term);
    termLayout->setContentsMargins(0, 0, 0, 0);
    m_loanTermLabel = makePlainLabel(QString(), QStringLiteral("loanTermLabel"), term);
    m_loanTermDown = new QToolButton(term);
    m_loanTermDown->setObjectName(QStringLiteral("loanTermDownButton"));
    // A real minus sign, which matches the plus on the other button better than a hyphen.
    m_loanTermDown->setText(QStringLiteral("\u2212"));
    m_loanTermUp = new QToolButton(term);
    m_loanTermUp->setObjectName(QStringLiteral("loanTermUpButton"));
    m_loanTermUp->setText(QStringLiteral("+"));
    termLayout->addWidget(m_loanTermLabel, 1);
    termLayout->addWidget(m_loanTermDown);
    termLayout->addWidget(m_loanTermUp);

    m_loanEscrow = makeAmountField(QStringLiteral("loanEscrowField"), QStringLiteral("0.00"), m_loanSection);
    layout->addRow(QStringLiteral("Loan Type"), m_loanType);
    layout->addRow(term);
    layout->addRow(QStringLiteral("Monthly Escrow (Tax / Insurance)"), m_loanEscrow);

    connect(m_loanType, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_viewModel->setLoanType(static_cast<ledra::LoanType>(m_loanType->itemData(index).toInt()));
    });
    // The buttons only ask for a step. The size of the step and its limits belong to the view
    // model, which also decides through canStepLoanTermDown and canStepLoanTermUp when each button
    // is enabled.
    connect(m_loanTermDown, &QToolButton::clicked, m_viewModel, &AccountEditorViewModel::stepLoanTermDown);
    connect(m_loanTermUp, &QToolButton::clicked, m_viewModel, &AccountEditorViewModel::stepLoanTermUp);
    connect(m_loanEscrow, &QLineEdit::textEdited, m_viewModel, &AccountEditorViewModel::setLoanMonthlyEscrowText);
    return m_loanSection;
}

QGroupBox* AccountEditorSheet::makeOptionsSection() {
    auto* section = new QGroupBox(QStringLiteral("Options"));
    m_optionsForm = new QFormLayout(section);
    m_favorite = new QCheckBox(QStringLiteral("Show in Favorite Accounts"), section);
    m_favorite->setObjectName(QStringLiteral("favoriteCheck"));
    m_closed = new QCheckBox(QStringLiteral("Account Closed"), section);
    m_closed->setObjectName(QStringLiteral("closedCheck"));
    m_notes = new QPlainTextEdit(section);
    m_notes->setObjectName(QStringLiteral("notesEdit"));
    // Keeps the notes between about two and four lines of the current font: with a line spacing of
    // 16 the height runs from 44 to 76 pixels. Longer text scrolls inside the box.
    const int line = m_notes->fontMetrics().lineSpacing();
    m_notes->setMinimumHeight(2 * line + 12);
    m_notes->setMaximumHeight(4 * line + 12);
    m_optionsForm->addRow(m_favorite);
    m_optionsForm->addRow(m_closed);
    m_optionsForm->addRow(QStringLiteral("Notes"), m_notes);

    // Unlike textEdited, toggled and textChanged also fire when code changes the widget. Setting
    // these three directly would therefore send the value back to the view model as an edit.
    connect(m_favorite, &QCheckBox::toggled, m_viewModel, &AccountEditorViewModel::setFavorite);
    connect(m_closed, &QCheckBox::toggled, m_viewModel, &AccountEditorViewModel::setClosed);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_viewModel->setNotes(m_notes->toPlainText()); });
    return section;
}

// A spontaneous show event comes from the window system, for example when a minimized window is
// restored. Filling the form again then would throw away what the user has typed, so populate()
// runs only when the program shows the sheet.
void AccountEditorSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        m_viewModel->populate();
}

// With no request to put to the user nothing is deleted, and the test comes first because the
// optional is dereferenced right after it. The sheet closes later, through the deleted connection.
void AccountEditorSheet::confirmAndDelete() {
    const std::optional<ConfirmationRequest> request = m_viewModel->deleteConfirmation();
    if (!request || !m_confirm(this, *request))
        return;
    m_viewModel->deleteAccount();
}

// Rewrites the whole form, whichever value changed, so no setter needs to know which other rows
// depend on it. Being connected to formChanged, it can run while the user is typing, and must
// therefore not cause new edits by its own writes.
void AccountEditorSheet::updateFromViewModel() {
    const AccountEditorViewModel& vm = *m_viewModel;
    const bool isLoan = vm.showsLoanSection();

    showText(m_name, vm.name());
    selectData(m_type, static_cast<int>(vm.type()));
    showText(m_institution, vm.institutionName());
    showText(m_last4, vm.accountNumberLast4());

    showText(m_openingBalanceLabel, vm.openingBalanceLabel());
    showText(m_openingBalance, vm.openingBalanceText());
    m_balancesForm->setRowVisible(m_loanNote, vm.showsLoanNote());
    // Without a warning the text is cleared and the row, button included, disappears.
    const std::optional<QString> warning = vm.negativeBalanceWarning();
    showText(m_balanceWarningText, warning.value_or(QString()));
    m_balancesForm->setRowVisible(m_balanceWarning, warning.has_value());
    m_openingDate->setDate(vm.openingDate());
    showText(m_interestRateLabel, vm.interestRateFieldLabel());
    m_interestRate->setPlaceholderText(vm.ratePlaceholder());
    showText(m_interestRate, vm.interestRateText());
    m_balancesForm->setRowVisible(m_interestRate, vm.showsInterestRateField());
    m_balancesForm->setRowVisible(m_investmentCashNote, vm.showsInvestmentCashNote());
    showText(m_creditLimit, vm.creditLimitText());
    m_balancesForm->setRowVisible(m_creditLimit, vm.showsCreditLimitField());

    // The loan widgets are filled even while the section is hidden, so they are already current
    // when a change of type brings it into view.
    m_loanSection->setVisible(isLoan);
    selectData(m_loanType, static_cast<int>(vm.loanType()));
    showText(m_loanTermLabel, vm.loanTermLabel());
    m_loanTermDown->setEnabled(vm.canStepLoanTermDown());
    m_loanTermUp->setEnabled(vm.canStepLoanTermUp());
    showText(m_loanEscrow, vm.loanMonthlyEscrowText());

    showChecked(m_favorite, vm.isFavorite());
    showChecked(m_closed, vm.isClosed());
    // A new account cannot be entered as closed: the row appears only in edit mode, like the
    // delete button.
    m_optionsForm->setRowVisible(m_closed, vm.isEditMode());
    showText(m_notes, vm.notes());

    showText(m_error, vm.errorMessage().value_or(QString()));
    // An empty error line is hidden so that it takes up no room in the form.
    m_error->setVisible(vm.errorMessage().has_value());
    m_deleteButton->setVisible(vm.isEditMode());
    m_saveButton->setEnabled(vm.canSave());
    // Each QFormLayout sizes its label column on its own, so the four are lined up together. Both
    // calls come last because the labels, rows and sections shown above determine the widths and
    // the height.
    alignFormLabels(this, {m_detailsForm, m_balancesForm, m_loanForm, m_optionsForm});
    refitHeightToForm(this);
}

} // namespace quillfen
