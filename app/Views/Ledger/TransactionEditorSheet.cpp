/*
 * Enters or edits one transaction of an account in a modal sheet. m_form holds the state and the
 * widgets mirror it: a widget's signal goes through changeForm, which alters m_form and then calls
 * refresh to write the whole form back, and m_refreshing keeps those writes from counting as
 * edits. The payee text also drives a search whose results drop down as clickable rows, steered by
 * the keys that eventFilter catches. Saving runs through submit, which validates, builds a draft,
 * hands it to the save handler and closes the sheet only when that reports success. The widgets
 * must be built before connectFields, and connectFields must run before the first refresh.
 */
#include "Views/Ledger/TransactionEditorSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "App/Expenses/ExpenseState.h"
#include "Models/Ledger/TransactionKind.h"
#include "Persistence/LedraVault.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/PayeeService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Ledger/CategoryRanking.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FieldOverlay.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/NamePicker.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Common/WrappingCheckBox.h"
#include "Views/Ledger/AmountFieldValidator.h"
#include "Views/Ledger/AttachmentsSectionView.h"
#include "Views/Ledger/RegisterView.h"
#include "Views/Ledger/SplitEditorView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace quillfen {

using ledra::TransactionKind;
using ledra::TransactionStatus;

namespace {

// The order here is the left-to-right order of the kind buttons. Each button's id is the enum
// value, not its position, so reordering the array changes only the looks.
constexpr TransactionKind kKinds[] = {TransactionKind::withdrawal, TransactionKind::deposit, TransactionKind::transfer};

QLineEdit* makeField(const QString& objectName, const QString& placeholder) {
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    return field;
}

QComboBox* makePicker(const QString& objectName, const QString& accessibleName) {
    auto* picker = new QComboBox;
    picker->setObjectName(objectName);
    picker->setAccessibleName(accessibleName);
    return picker;
}

// Replaces a picker's choices (a first entry for "none", then the given ones) and selects the
// value; a value the choices cannot show selects nothing and is left as it is in the form.
void fillPicker(QComboBox* picker, const QString& noneTitle, const std::vector<std::pair<QString, QString>>& choices,
                const std::optional<QString>& value) {
    // Clearing, refilling and selecting all move the current index, and each move would otherwise
    // reach the handler as if the user had picked something.
    const QSignalBlocker blocker(picker);
    // The entry for "none" takes row 0, so every choice sits one row further down: three choices
    // need a count of 4, and choices[0] is compared with row 1. A list that already matches is not
    // rebuilt, since refresh comes through here at each change of the form, every typed letter
    // included.
    bool same = picker->count() == static_cast<int>(choices.size()) + 1 && picker->itemText(0) == noneTitle;
    for (std::size_t i = 0; same && i < choices.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        same = picker->itemText(row) == choices[i].first && picker->itemData(row).toString() == choices[i].second;
    }
    if (!same) {
        picker->clear();
        picker->addItem(noneTitle);
        // The id travels as the item's data. The "none" entry has none, and the pickers are read
        // back by index and data, so two choices with the same title stay distinct.
        for (const auto& [title, id] : choices)
            picker->addItem(title, id);
    }
    // findData answers -1 for an id that is not among the choices, and index -1 clears the
    // selection. With the signals blocked, that blank does not flow back into the form and erase
    // the id it holds.
    picker->setCurrentIndex(value ? picker->findData(*value) : 0);
}

// Index 0 is the "none" entry and -1 means no selection; both give no id. Index 2 gives the id of
// the second choice, matching the layout that fillPicker builds.
std::optional<QString> pickedId(const QComboBox* picker, int index) {
    if (index <= 0)
        return std::nullopt;
    return picker->itemData(index).toString();
}

// Digits of equal width keep amounts from shifting as they change. The style hint guides the
// choice of a substitute when no family of the given name is installed.
QFont monospacedDigits(QFont font) {
    font.setStyleHint(QFont::Monospace);
    font.setFamily(QStringLiteral("monospace"));
    return font;
}

} // namespace

// The order in the body matters. The window title is set before makeHeader copies it, and
// m_expenseReports and m_form are filled before makeForm, because makeCategorization passes the
// reports and the kind's categories to the split editor. The parameters account and existingEntry
// have been moved from by then, so the body reads m_account and m_existing.
TransactionEditorSheet::TransactionEditorSheet(AppState& state, ledra::Account account,
                                               std::optional<ledra::RegisterEntry> existingEntry, SaveHandler onSave,
                                               QWidget* parent)
    : SheetFrame(parent), m_state(state), m_account(std::move(account)), m_existing(std::move(existingEntry)),
      m_onSave(std::move(onSave)) {
    setObjectName(QStringLiteral("transactionEditorSheet"));
    setModal(true);
    setWindowTitle(m_existing ? QStringLiteral("Edit Transaction") : QStringLiteral("New Transaction"));

    // Filling the form: the expense report choices, then the saved entry or a new transaction
    // whose transfer starts at the first other account.
    if (auto* vault = m_state.vault()) {
        // The vault's reports come first; when reading them throws, or when there is no vault, the
        // list held by ExpenseState is used, so that a failed read does not stop the sheet from
        // opening.
        try {
            m_expenseReports = vault->expenses().fetchAllReports();
        } catch (const std::exception&) {
            m_expenseReports = m_state.feature<ExpenseState>().expenseReports();
        }
    } else {
        m_expenseReports = m_state.feature<ExpenseState>().expenseReports();
    }
    // A saved entry is turned into form fields; a new transaction begins with today's date and the
    // accounts other than this one.
    m_form = m_existing ? TransactionEditorForm::from(*m_existing)
                        : TransactionEditorForm::blank(
                              ledra::LocalDate::today(),
                              TransactionEditorForm::otherAccounts(m_state.accountSummaries(), m_account.id));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(makeDivider(this));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("editorScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(makeForm());
    layout->addWidget(scroll, 1);
    layout->addWidget(makeDivider(this));
    layout->addWidget(makeButtonRow());

    // The handlers are connected before the first refresh because setting the payee text there is
    // meant to reach the textChanged handler and start the search. m_refreshing is set during that
    // call, so the form itself is not edited.
    connectFields();
    // Showing a saved withdrawal's or deposit's payee runs the search like any other change of it.
    refresh();
    // The starting point is copied once the form has been shown, before the user can touch a
    // field. Filling the widgets does not count as an edit, since changeForm returns early during
    // a refresh.
    m_initialForm = m_form;
    // Tall enough for everything the form shows, the attachments (which arrive later) included.
    fitHeightToForm(this, scroll, kWidth, [this] { return m_form.isSplitEnabled ? kSplitHeight : kHeight; });
    // The first thing typed is the payee (or, for a transfer, the amount).
    focusFirstFieldOnShow(this, [this]() -> QWidget* {
        return m_form.kind == TransactionKind::transfer ? static_cast<QWidget*>(m_amount) : m_payee;
    });
}

// The sheet is a child of the view and deletes itself when closed, so nobody keeps the pointer.
// The save handler holds the view by reference, which the parentage makes valid: the view cannot
// be destroyed and leave the sheet behind. open() returns at once, and the result of saveDraft
// later decides whether the sheet closes.
void TransactionEditorSheet::present(RegisterView& view, const std::optional<ledra::RegisterEntry>& entry) {
    auto* sheet = new TransactionEditorSheet(
        view.appState(), view.accountSummary().account, entry,
        [&view](const ledra::TransactionDraft& draft) { return view.saveDraft(draft); }, &view);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // However it was opened (Return on a line, Ctrl+N from the sidebar), the keyboard comes back
    // to the register's list.
    sheet->setReturnFocus(view.table());
    sheet->open();
}

QWidget* TransactionEditorSheet::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 20, 12);
    // The heading takes its text from the window title, so the choice between editing and adding
    // is made in one place.
    QLabel* title = makePlainLabel(windowTitle(), QStringLiteral("titleLabel"));
    QFont font = title->font();
    // The size is scaled from the current font rather than fixed, so 10 points become 14 and a
    // larger system font is followed.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    row->addWidget(title);
    row->addStretch();

    auto* segments = new QWidget;
    segments->setObjectName(QStringLiteral("kindPicker"));
    segments->setAccessibleName(QStringLiteral("Kind"));
    segments->setFixedWidth(260);
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    m_kind = new QButtonGroup(this);
    m_kind->setExclusive(true);
    for (TransactionKind kind : kKinds) {
        auto* button = new QPushButton(ledra::displayName(kind));
        // The object name is made from the displayed name in lower case, so "Deposit" would give
        // "depositKindButton". Changing a display name therefore changes the name by which the
        // button is looked up.
        button->setObjectName(ledra::displayName(kind).toLower() + QStringLiteral("KindButton"));
        button->setCheckable(true);
        // A push button in a dialog is an auto-default button unless told otherwise, and with the
        // focus it would take Return away from the save button. The other helper buttons on the
        // sheet switch this off too.
        button->setAutoDefault(false);
        // With the enum value as id, idClicked can be cast straight back to a kind, and refresh
        // can find the button for m_form.kind without a table.
        m_kind->addButton(button, static_cast<int>(kind));
        segmentRow->addWidget(button);
    }
    row->addWidget(segments);
    return header;
}

// makeDetails has to run before the suggestions overlay is made, because the overlay is attached
// to m_payee, which is created there.
QWidget* TransactionEditorSheet::makeForm() {
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    column->addWidget(makeDetails());
    column->addWidget(makeCategorization());
    column->addWidget(makeNotes());
    // Only a saved transaction can own a file; a new one gets the section once it is stored.
    if (m_existing && m_state.vault()) {
        auto* box = new QGroupBox(QStringLiteral("Attached Bills && Receipts"));
        box->setObjectName(QStringLiteral("attachmentsGroup"));
        auto* boxLayout = new QVBoxLayout(box);
        // The section is bound to the id of the stored transaction, which is why it is built only
        // when there is an existing entry and a vault to read from.
        m_attachments = new AttachmentsSectionView(m_state, *m_state.vault(), m_existing->id(), std::nullopt);
        boxLayout->addWidget(m_attachments);
        column->addWidget(box);
    }
    // One line below the groups serves both the form's refusals and those of the date field.
    // setValidationError shows it and refreshValidationError takes it away.
    m_error = makeErrorLine(QStringLiteral("validationError"), nullptr);
    column->addWidget(m_error);
    column->addStretch();

    // The suggestions drop down over Amount and what follows, as the category list does: no field
    // moves under the pointer while they show.
    m_suggestions = new FieldOverlay(*m_payee, *form);
    m_suggestions->setObjectName(QStringLiteral("payeeSuggestions"));
    m_suggestions->setStyleSheet(QStringLiteral("#payeeSuggestions { background: palette(base); border: 1px solid "
                                                "palette(mid); border-radius: 6px; }"));
    // This layout starts empty and is filled by refreshSuggestions. It has to exist before the
    // first refresh, since showing a saved payee can already bring up suggestions.
    m_suggestionRows = new QVBoxLayout(m_suggestions);
    m_suggestionRows->setContentsMargins(0, 0, 0, 0);
    m_suggestionRows->setSpacing(0);
    return form;
}

QGroupBox* TransactionEditorSheet::makeDetails() {
    auto* box = new QGroupBox(QStringLiteral("Details"));
    box->setObjectName(QStringLiteral("detailsSection"));
    m_details = new QFormLayout(box);

    auto* dateRow = new QWidget;
    auto* dateLayout = new QHBoxLayout(dateRow);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    m_date = makeDateField(QStringLiteral("dateField"));
    dateLayout->addWidget(m_date, 1);
    // Both step buttons come from one table whose last value is the number of days to move, -1 or
    // 1, so they differ in nothing but their texts and direction.
    for (const auto& [name, symbol, help, days] : {std::tuple{"previousDayButton", "\u2212", "Previous day", -1},
                                                   std::tuple{"nextDayButton", "+", "Next day", 1}}) {
        // The minus sign U+2212 lies outside Latin-1 and needs fromUtf8; the object names and tool
        // tips are plain ASCII.
        auto* step = new QPushButton(QString::fromUtf8(symbol));
        step->setObjectName(QString::fromLatin1(name));
        step->setToolTip(QString::fromLatin1(help));
        step->setAccessibleName(QString::fromLatin1(help));
        step->setAutoDefault(false);
        step->setFixedWidth(28);
        // The days value is a structured binding, which a C++17 lambda cannot capture, so it is
        // copied into an ordinary variable first.
        const int by = days;
        connect(step, &QPushButton::clicked, this, [this, by] { stepDate(by); });
        dateLayout->addWidget(step);
    }
    m_details->addRow(QStringLiteral("Date"), dateRow);

    m_number = makeField(QStringLiteral("numberField"), QStringLiteral("Check #, EFT, ATM, DEP"));
    m_details->addRow(QStringLiteral("Number / Ref"), m_number);

    m_direction = makePicker(QStringLiteral("transferDirectionPicker"), QStringLiteral("Direction"));
    // The order of these two entries is a contract: connectFields reads index 0 as outgoing and
    // refresh selects 0 for outgoing, 1 for incoming. An entry inserted before them would turn the
    // direction around.
    m_direction->addItem(QStringLiteral("Transfer From ") + m_account.name, true);
    m_direction->addItem(QStringLiteral("Transfer Into ") + m_account.name, false);
    m_details->addRow(QStringLiteral("Direction"), m_direction);
    m_transferAccount = makePicker(QStringLiteral("transferAccountPicker"), QStringLiteral("Other Account"));
    makeSearchable(m_transferAccount);
    m_details->addRow(QStringLiteral("Other Account"), m_transferAccount);
    // This field and the payee field edit the same payeeName, so text typed in one is in the other
    // after the kind is switched.
    m_transferDescription = makeField(QStringLiteral("transferDescriptionField"),
                                      QStringLiteral("e.g. External Bank Transfer or Card Payment"));
    m_details->addRow(QStringLiteral("Description / External Bank"), m_transferDescription);

    m_payeeBlock = new QWidget;
    auto* payeeColumn = new QVBoxLayout(m_payeeBlock);
    payeeColumn->setContentsMargins(0, 0, 0, 0);
    m_payee = makeField(QStringLiteral("payeeField"), QStringLiteral("Merchant, person, or employer"));
    payeeColumn->addWidget(m_payee);
    // The filter lets the sheet see Down, Up, Return, Tab and Escape before the line edit acts on
    // them, as the suggestion list needs while the caret stays in the field.
    m_payee->installEventFilter(this);
    m_details->addRow(QStringLiteral("Payee"), m_payeeBlock);

    m_amount = makeField(QStringLiteral("amountField"), numberFieldText(QStringLiteral("0.00")));
    m_amount->setFont(monospacedDigits(m_amount->font()));
    m_amount->setValidator(new AmountFieldValidator(m_amount));
    m_details->addRow(QStringLiteral("Amount"), m_amount);
    return box;
}

QGroupBox* TransactionEditorSheet::makeCategorization() {
    m_categorization = new QGroupBox(QStringLiteral("Categorization"));
    m_categorization->setObjectName(QStringLiteral("categorizationSection"));
    m_categorizationForm = new QFormLayout(m_categorization);

    m_split = new QCheckBox(QStringLiteral("Split Transaction"));
    m_split->setObjectName(QStringLiteral("splitToggle"));
    m_categorizationForm->addRow(m_split);
    // The categories given here are only the starting set; refreshPickers passes new ones whenever
    // the kind may have changed. The reports are handed over once, at construction, so they must
    // already be loaded.
    m_splitEditor = new SplitEditorView(CategoryRanking::sided(m_state.categories(), m_form.kind),
                                        m_state.classifications(), m_expenseReports, m_account.currencyCode);
    m_categorizationForm->addRow(m_splitEditor);

    m_category = makePicker(QStringLiteral("categoryPicker"), QStringLiteral("Category"));
    // The ranking runs at each search and reads m_form.kind then, so the names offered follow the
    // kind chosen now and not the one the sheet opened with.
    makeSearchable(m_category, [this](const QString& typed) {
        return CategoryRanking::rankedNames(
            CategoryRanking::sided(m_state.categories(), m_form.kind), typed);
    });
    m_categorizationForm->addRow(QStringLiteral("Category"), m_category);
    // The line names the payee: it wraps rather than widen the sheet with the name.
    m_vendorRule = new WrappingCheckBox;
    m_vendorRule->setObjectName(QStringLiteral("vendorRuleToggle"));
    QFont caption = m_vendorRule->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_vendorRule->setFont(caption);
    m_categorizationForm->addRow(m_vendorRule);
    m_classification = makePicker(QStringLiteral("classificationPicker"), QStringLiteral("Classification"));
    makeSearchable(m_classification);
    m_categorizationForm->addRow(QStringLiteral("Classification"), m_classification);
    m_reimbursable = new QCheckBox(QStringLiteral("Reimbursable Work Expense"));
    m_reimbursable->setObjectName(QStringLiteral("reimbursableToggle"));
    m_categorizationForm->addRow(m_reimbursable);
    // A long report title gives way with an ellipsis rather than widen the sheet or be cut.
    auto* reportPicker = new NamePicker;
    reportPicker->setObjectName(QStringLiteral("expenseReportPicker"));
    reportPicker->setAccessibleName(QStringLiteral("Expense Report"));
    reportPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    reportPicker->setMinimumContentsLength(20);
    m_expenseReport = reportPicker;
    m_categorizationForm->addRow(QStringLiteral("Expense Report"), m_expenseReport);
    return m_categorization;
}

QGroupBox* TransactionEditorSheet::makeNotes() {
    auto* box = new QGroupBox(QStringLiteral("Notes && Status"));
    box->setObjectName(QStringLiteral("notesSection"));
    m_notesForm = new QFormLayout(box);
    auto* form = m_notesForm;
    m_memo = makeField(QStringLiteral("memoField"), QStringLiteral("Optional note"));
    form->addRow(QStringLiteral("Memo"), m_memo);
    // The picker is left empty here, because which statuses it offers depends on the form;
    // refreshPickers fills it.
    m_status = makePicker(QStringLiteral("statusPicker"), QStringLiteral("Status"));
    form->addRow(QStringLiteral("Status"), m_status);
    return box;
}

QWidget* TransactionEditorSheet::makeButtonRow() {
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(16, 16, 16, 16);
    auto* box = new QDialogButtonBox;
    box->setObjectName(QStringLiteral("buttonBox"));
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    // QDialog::reject is virtual, so this connection reaches the override below, which asks before
    // it discards changes.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_saveButton = box->addButton(m_existing ? QStringLiteral("Save Changes") : QStringLiteral("Add Transaction"),
                                  QDialogButtonBox::AcceptRole);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    // The box's own accepted() would close the sheet before the save is known to have worked.
    connect(m_saveButton, &QPushButton::clicked, this, &TransactionEditorSheet::submit);
    row->addWidget(box);
    return buttons;
}

// The handlers copy a widget's value into one part of the form through changeForm and leave the
// rest of the sheet to refresh. A new field needs both halves: a handler here, and a line in
// refresh that shows the value.
void TransactionEditorSheet::connectFields() {
    // idClicked fires for a click by the user but not for setChecked, so showing a kind from code
    // does not come back as a choice.
    connect(m_kind, &QButtonGroup::idClicked, this, [this](int id) {
        changeForm([id](TransactionEditorForm& form) { form.kind = static_cast<TransactionKind>(id); });
    });
    connect(m_date, &DateField::dateChanged, this,
            [this](const ledra::LocalDate& day) { changeForm([&](TransactionEditorForm& form) { form.date = day; }); });
    connect(m_number, &QLineEdit::textChanged, this,
            [this](const QString& text) { changeForm([&](TransactionEditorForm& form) { form.number = text; }); });
    connect(m_direction, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index 0 is "Transfer From", the outgoing direction set up in makeDetails.
        changeForm([&](TransactionEditorForm& form) { form.transferDirectionOutgoing = index == 0; });
    });
    connect(m_transferAccount, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto id = pickedId(m_transferAccount, index);
        changeForm([&](TransactionEditorForm& form) { form.transferAccountId = id; });
    });
    connect(m_transferDescription, &QLineEdit::textChanged, this,
            [this](const QString& text) { changeForm([&](TransactionEditorForm& form) { form.payeeName = text; }); });
    // Every change of the payee field's text runs the search, whatever made it: typing, a
    // suggestion, or the form being shown.
    connect(m_payee, &QLineEdit::textChanged, this, [this](const QString& text) {
        // During a refresh the text comes from the form, so only the search runs. For typed text
        // the form is updated first, and the search then sees the kind and name that are current.
        if (!m_refreshing)
            changeForm([&](TransactionEditorForm& form) { form.payeeName = text; });
        updatePayeeSuggestions(text);
    });
    connect(m_amount, &QLineEdit::textChanged, this,
            [this](const QString& text) { changeForm([&](TransactionEditorForm& form) { form.amountText = text; }); });
    connect(m_split, &QCheckBox::toggled, this,
            [this](bool on) { changeForm([on](TransactionEditorForm& form) { form.setSplitEnabled(on); }); });
    // The split editor's rows are copied into the form. The refresh that follows finds them equal
    // to the editor's own and does not call setRows, so the line being typed in is not replaced
    // under the caret.
    connect(m_splitEditor, &SplitEditorView::rowsChanged, this,
            [this] { changeForm([this](TransactionEditorForm& form) { form.splitRows = m_splitEditor->rows(); }); });
    connect(m_category, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto id = pickedId(m_category, index);
        changeForm([&](TransactionEditorForm& form) { form.categoryId = id; });
    });
    connect(m_vendorRule, &QCheckBox::toggled, this,
            [this](bool on) { changeForm([on](TransactionEditorForm& form) { form.rememberVendorForAll = on; }); });
    connect(m_classification, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto id = pickedId(m_classification, index);
        changeForm([&](TransactionEditorForm& form) { form.classificationId = id; });
    });
    connect(m_reimbursable, &QCheckBox::toggled, this,
            [this](bool on) { changeForm([on](TransactionEditorForm& form) { form.setReimbursable(on); }); });
    connect(m_expenseReport, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto id = pickedId(m_expenseReport, index);
        changeForm([&](TransactionEditorForm& form) { form.expenseReportId = id; });
    });
    connect(m_memo, &QLineEdit::textChanged, this,
            [this](const QString& text) { changeForm([&](TransactionEditorForm& form) { form.memo = text; }); });
    connect(m_status, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means nothing is selected. Its data would convert to 0 and be taken for
        // whichever status has that value.
        if (index < 0)
            return;
        const auto status = static_cast<TransactionStatus>(m_status->itemData(index).toInt());
        changeForm([&](TransactionEditorForm& form) { form.status = status; });
    });
}

// All edits of the form after construction pass here. A call that arrives while refresh is writing
// to the widgets is dropped, because it only echoes a value that m_form already holds; without the
// check, refresh would call itself again through the signals.
void TransactionEditorSheet::changeForm(const std::function<void(TransactionEditorForm&)>& change) {
    if (m_refreshing)
        return;
    change(m_form);
    refresh();
}

// Writes the whole form to the widgets, whatever part of it changed, so that fields depending on
// each other cannot drift apart. The flag is set at the start and cleared at the end, so a return
// added in between would have to clear it too, or later edits would be ignored.
void TransactionEditorSheet::refresh() {
    m_refreshing = true;
    const bool transfer = m_form.kind == TransactionKind::transfer;
    const bool split = m_form.isSplitEnabled;

    // The button is looked up by the kind's enum value and may be null for a value that has no
    // button. Checking it unchecks the previous one, as the group is exclusive.
    if (auto* button = m_kind->button(static_cast<int>(m_form.kind)); button && !button->isChecked()) {
        const QSignalBlocker blocker(m_kind);
        button->setChecked(true);
    }
    m_date->setDate(m_form.date);
    showText(m_number, m_form.number);
    {
        // The braces end the blocking right after the index is set, so the picker's later changes
        // are heard again.
        const QSignalBlocker blocker(m_direction);
        m_direction->setCurrentIndex(m_form.transferDirectionOutgoing ? 0 : 1);
    }
    m_details->setRowVisible(m_direction, transfer);
    m_details->setRowVisible(m_transferAccount, transfer);
    // The description is asked for only when no other account is picked, that is, for a transfer
    // with an external party.
    m_details->setRowVisible(m_transferDescription, transfer && !m_form.transferAccountId);
    m_details->setRowVisible(m_payeeBlock, !transfer);
    showText(m_transferDescription, m_form.payeeName);
    // Not held back: a change of the payee text runs the search (while the field is shown).
    if (m_payee->text() != m_form.payeeName)
        m_payee->setText(m_form.payeeName);
    showText(m_amount, m_form.amountText);

    // The group is hidden as a whole for a transfer, yet its rows are still kept up to date below,
    // so switching back to a withdrawal or deposit shows the right state.
    m_categorization->setVisible(!transfer);
    showChecked(m_split, split);
    m_categorizationForm->setRowVisible(m_splitEditor, split);
    // Handing over rows the editor already has would redraw its lines for nothing and disturb
    // typing, so only a real difference is passed on.
    if (m_splitEditor->rows() != m_form.splitRows)
        m_splitEditor->setRows(m_form.splitRows);
    // Split lines count by magnitude, so the total does as well: a typed amount read as -45.00 is
    // divided as 45.00. Text that cannot be read as an amount counts as zero until it can.
    const auto total = readTypedAmount(m_form.amountText);
    m_splitEditor->setTotalMagnitude(total ? total->magnitude() : ledra::MoneyAmount::zero());
    m_categorizationForm->setRowVisible(m_category, !split);
    const auto vendor = m_form.vendorName();
    m_categorizationForm->setRowVisible(m_vendorRule, !split && m_form.offersVendorRule());
    if (vendor) {
        // "&" would mark a shortcut letter; the name and the label show it as it is.
        const QString label = plainMenuText(TransactionEditorForm::vendorRuleLabel(*vendor));
        if (m_vendorRule->text() != label)
            m_vendorRule->setText(label);
    }
    showChecked(m_vendorRule, m_form.rememberVendorForAll);
    // The row stays hidden when no classifications exist, as the picker would then offer nothing
    // but "None".
    m_categorizationForm->setRowVisible(m_classification, !split && !m_state.classifications().empty());
    m_categorizationForm->setRowVisible(m_reimbursable, !split);
    showChecked(m_reimbursable, m_form.isReimbursable);
    m_categorizationForm->setRowVisible(m_expenseReport, !split && m_form.isReimbursable);

    showText(m_memo, m_form.memo);
    refreshPickers();
    // This follows the date and amount fields being written, because the check asks the date field
    // itself whether its text is acceptable.
    refreshValidationError();
    alignFormLabels(this, {m_details, m_categorizationForm, m_notesForm});
    // The height is fitted last, when the rows, the error line and the label widths have settled
    // for this state of the form.
    refitHeightToForm(this);
    m_refreshing = false;
}

void TransactionEditorSheet::refreshValidationError() {
    // A refusal shown at a save goes as soon as the form is mended (Assign Remainder balancing the
    // split, say), and names what is still wrong while it is not.
    if (!m_validationError)
        return;
    // The date field is asked first. Text that names no day does not reach m_form, which still
    // holds the earlier day and would pass the check on its own.
    const std::optional<QString> still = m_date->hasAcceptableDate()
                                             ? m_form.validationMessage(m_account.currencyCode)
                                             : std::optional(m_date->refusalMessage());
    if (still) {
        if (*still != *m_validationError)
            setValidationError(*still);
        return;
    }
    m_validationError.reset();
    m_error->clear();
    m_error->hide();
}

// Runs at every refresh and reads the accounts, categories and classifications from the app state
// afresh. The expense reports are the exception: they are the ones loaded when the sheet was made.
void TransactionEditorSheet::refreshPickers() {
    std::vector<std::pair<QString, QString>> accounts;
    for (const ledra::Account& other : TransactionEditorForm::otherAccounts(m_state.accountSummaries(), m_account.id))
        accounts.emplace_back(other.name, other.id);
    fillPicker(m_transferAccount, QStringLiteral("External / Unlinked Transfer"), accounts, m_form.transferAccountId);

    const auto categories = CategoryRanking::sided(m_state.categories(), m_form.kind);
    std::vector<std::pair<QString, QString>> categoryChoices;
    for (const auto& item : categories)
        categoryChoices.emplace_back(item.fullName(), item.category.id);
    fillPicker(m_category, QStringLiteral("Uncategorized"), categoryChoices, m_form.categoryId);
    // The split editor gets the same list as the category picker, so a split line and an undivided
    // transaction offer the same categories for a kind.
    m_splitEditor->setCategories(categories);

    std::vector<std::pair<QString, QString>> tags;
    for (const auto& tag : m_state.classifications())
        tags.emplace_back(tag.name, tag.id);
    fillPicker(m_classification, QStringLiteral("None"), tags, m_form.classificationId);

    std::vector<std::pair<QString, QString>> reports;
    for (const auto& report : m_expenseReports)
        reports.emplace_back(report.title, report.id);
    fillPicker(m_expenseReport, QStringLiteral("Unassigned (Pending Report)"), reports, m_form.expenseReportId);

    // "Reconciled" is kept when the line has it, never given here.
    const QSignalBlocker blocker(m_status);
    // The set of entries depends on the current status, so the list is rebuilt each time instead
    // of being compared as the other pickers are.
    m_status->clear();
    for (TransactionStatus status : {TransactionStatus::unreconciled, TransactionStatus::cleared,
                                     TransactionStatus::reconciled, TransactionStatus::voided}) {
        // A cleared line is offered three statuses, a reconciled one four. When a reconciled line
        // is changed to cleared, the next refresh drops "Reconciled" from the list, and it cannot
        // be picked again.
        if (status == TransactionStatus::reconciled && m_form.status != TransactionStatus::reconciled)
            continue;
        m_status->addItem(ledra::displayName(status), static_cast<int>(status));
    }
    // The entry is found by its value because positions shift: voided is at index 2 without the
    // reconciled entry and at 3 with it.
    m_status->setCurrentIndex(m_status->findData(static_cast<int>(m_form.status)));
}

// Decides what to suggest for a text and leaves the drawing to refreshSuggestions. Surrounding
// spaces are ignored, blank text clears the list, and without a vault nothing is found and the
// list goes away.
void TransactionEditorSheet::updatePayeeSuggestions(const QString& text) {
    if (m_form.kind == TransactionKind::transfer)
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_payeeSuggestions.clear();
        m_showSuggestions = false;
        refreshSuggestions();
        return;
    }
    std::vector<ledra::Payee> found;
    if (auto* vault = m_state.vault()) {
        try {
            found = vault->payees().searchPayees(trimmed, kSuggestionLimit);
        } catch (const std::exception&) {
            // A failed search offers nothing and says nothing.
        }
    }
    // A single result equal to the text, ignoring case, has nothing to add, so typing "corner
    // shop" hides the list when "Corner Shop" is the only match. With a second match, such as
    // "Corner Shop East", both are still offered.
    if (found.size() == 1 && found.front().name.compare(trimmed, Qt::CaseInsensitive) == 0) {
        m_showSuggestions = false;
    } else {
        m_payeeSuggestions = std::move(found);
        m_showSuggestions = !m_payeeSuggestions.empty();
    }
    refreshSuggestions();
}

// Brings the rows on screen in line with m_payeeSuggestions and m_showSuggestions.
// m_renderedSuggestions records what is drawn, and the keyboard handling and highlighting go by
// that record.
void TransactionEditorSheet::refreshSuggestions() {
    std::vector<ledra::Payee> shown;
    if (m_showSuggestions)
        for (std::size_t i = 0; i < m_payeeSuggestions.size() && i < static_cast<std::size_t>(kSuggestionLimit); ++i)
            shown.push_back(m_payeeSuggestions[i]);
    // An unchanged list keeps its rows and its highlight, so typing another letter that finds the
    // same payees causes no flicker.
    if (shown == m_renderedSuggestions)
        return;
    m_renderedSuggestions = shown;
    // The highlight is a row number in the old list and would point at a different payee, or past
    // the end, in the new one.
    m_highlighted.reset();
    // Later: a row's own click may be what brought this change.
    while (auto* item = m_suggestionRows->takeAt(0)) {
        if (auto* widget = item->widget()) {
            // deleteLater leaves the old row alive until the event loop runs. Hiding it takes it
            // off the screen now and marks it for highlightSuggestion to pass over.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item but not the widget inside it, so the item is deleted
        // separately.
        delete item;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ledra::Payee& payee = shown[i];
        auto* row = new QPushButton;
        row->setObjectName(QStringLiteral("payeeSuggestion"));
        row->setFlat(true);
        row->setAutoDefault(false);
        // A click takes the suggestion with the caret left in the payee field.
        row->setFocusPolicy(Qt::NoFocus);
        row->setAccessibleName(payee.name);
        // A name longer than the row shortens with an ellipsis; the row's tool tip holds it whole.
        row->setToolTip(plainToolTip(payee.name));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 5, 8, 5);
        auto* name = new NameLabel(payee.name);
        name->setObjectName(QStringLiteral("suggestionName"));
        // Mouse events pass through the label to the button beneath; otherwise a click on the name
        // would not take the suggestion.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLayout->addWidget(name, 1);
        // The usual amount is shown without its sign and in the account's currency, so a stored
        // -12.50 appears as 12.50. A payee without one gets the name alone.
        if (payee.defaultAmount) {
            QLabel* amount = makePlainLabel(payee.defaultAmount->magnitude().formatted(m_account.currencyCode),
                                            QStringLiteral("suggestionAmount"));
            amount->setAttribute(Qt::WA_TransparentForMouseEvents);
            amount->setFont(monospacedDigits(amount->font()));
            amount->setForegroundRole(QPalette::PlaceholderText);
            rowLayout->addWidget(amount);
        }
        // A push button takes its size from its own text, which is empty here, and not from a
        // layout placed inside it. Without this minimum the labels could be squeezed.
        row->setMinimumHeight(rowLayout->sizeHint().height());
        // The payee is captured by copy, since a click empties the list that this row was drawn
        // from.
        connect(row, &QPushButton::clicked, this, [this, payee] { applyMemorizedPayee(payee); });
        // Shown at once, not when the event loop comes round: the list is laid out as it changes.
        m_suggestionRows->addWidget(row);
        row->show();
        // Dividers go between rows only, so three suggestions get two.
        if (i + 1 < shown.size()) {
            QWidget* divider = makeDivider(m_suggestions);
            m_suggestionRows->addWidget(divider);
            divider->show();
        }
    }
    m_suggestions->setVisible(!shown.empty());
    m_suggestions->refit();
}

std::vector<ledra::Payee> TransactionEditorSheet::shownSuggestions() const { return m_renderedSuggestions; }

// Marks one row and clears the others; no value clears them all. The number counts the rows on
// display from 0, in the order of m_renderedSuggestions.
void TransactionEditorSheet::highlightSuggestion(std::optional<int> row) {
    m_highlighted = row;
    int index = 0;
    for (auto* button : m_suggestions->findChildren<QPushButton*>(QStringLiteral("payeeSuggestion"))) {
        // Rows waiting for deletion are still children of the overlay. If two of them were
        // counted, row 0 would fall on an old one and the visible row would stay unmarked.
        // isHidden tests the row's own state, whether or not the overlay is on screen.
        if (button->isHidden())
            continue;
        const bool on = row && index == *row;
        button->setStyleSheet(on ? QStringLiteral("QPushButton { background: palette(highlight); border: none; } "
                                                  "QLabel { color: palette(highlighted-text); }")
                                 : QString());
        button->setProperty("highlighted", on);
        ++index;
    }
}

bool TransactionEditorSheet::eventFilter(QObject* watched, QEvent* event) {
    // The payee field keeps the caret while Down and Up move through the suggestions; Return or
    // Tab takes the highlighted one as a click does, Escape closes the list, not the sheet.
    // Everything else is the frame's: what is typed where, and no save past a refused date.
    if (watched == m_payee && event->type() == QEvent::FocusOut && !m_renderedSuggestions.empty()) {
        // The list lies over the fields below: it goes when the caret does (Tab, a click on
        // another field), not when another window comes to the front.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing the focus to another window, or to a popup such as a context menu, is temporary,
        // so the list stays for when the caret returns.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_showSuggestions = false;
            refreshSuggestions();
        }
    }
    // Keys matter here only in the payee field with suggestions on display. In every other case,
    // the focus event above included, the frame still handles the event.
    if (watched != m_payee || event->type() != QEvent::KeyPress || m_renderedSuggestions.empty())
        return SheetFrame::eventFilter(watched, event);
    const int count = static_cast<int>(m_renderedSuggestions.size());
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Down:
        // Down starts at the first row and wraps around: with three suggestions, (2 + 1) % 3 goes
        // from the last row back to 0.
        highlightSuggestion(m_highlighted ? (*m_highlighted + 1) % count : 0);
        return true;
    case Qt::Key_Up:
        // Up starts at the last row. Adding count before subtracting keeps the value from going
        // negative: with three suggestions, row 0 gives (0 + 3 - 1) % 3 = 2.
        highlightSuggestion(m_highlighted ? (*m_highlighted + count - 1) % count : count - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (m_highlighted) {
            // The payee is copied because applyMemorizedPayee empties m_renderedSuggestions before
            // it uses its argument, and a reference into the vector would then be dangling.
            const ledra::Payee payee = m_renderedSuggestions[static_cast<std::size_t>(*m_highlighted)];
            applyMemorizedPayee(payee);
            // Tab goes on to the next field; Return only takes the suggestion, it does not save.
            return static_cast<QKeyEvent*>(event)->key() != Qt::Key_Tab;
        }
        // With no row highlighted, these keys keep their usual meaning in the sheet even though
        // the list is open.
        return SheetFrame::eventFilter(watched, event);
    case Qt::Key_Escape:
        m_showSuggestions = false;
        refreshSuggestions();
        // Reporting the key as handled keeps it from the dialog, where Escape would reject the
        // sheet. With the list gone, a second Escape does just that.
        return true;
    default:
        return SheetFrame::eventFilter(watched, event);
    }
}

// The refusal is stored like any other validation message, so refreshValidationError withdraws it
// once the date can be read. The field argument is not needed, as the sheet has a single date
// field.
QLabel* TransactionEditorSheet::showDateRefusal(const QString& sentence, DateField&) {
    setValidationError(sentence);
    return m_error;
}

// The list is closed first and the form changed after that, so the argument must not refer into
// m_renderedSuggestions. If the payee's text changes, the refresh writes it to the field, which
// runs the search again.
void TransactionEditorSheet::applyMemorizedPayee(const ledra::Payee& payee) {
    m_showSuggestions = false;
    refreshSuggestions();
    changeForm([&](TransactionEditorForm& form) { form.applyMemorizedPayee(payee); });
}

// Steps from the date in the form, so one day after 31 January is 1 February. Unreadable text in
// the date field plays no part in the sum.
void TransactionEditorSheet::stepDate(int days) {
    changeForm([days](TransactionEditorForm& form) { form.date = form.date.addingDays(days); });
}

// Gives no name for an external transfer, which has no account id, and none for an id that is not
// among the current account summaries.
std::optional<QString> TransactionEditorSheet::accountName(const std::optional<QString>& accountId) const {
    if (!accountId)
        return std::nullopt;
    for (const ledra::AccountSummary& summary : m_state.accountSummaries())
        if (summary.account.id == *accountId)
            return summary.account.name;
    return std::nullopt;
}

// The message is kept in m_validationError as well as shown, because that value tells
// refreshValidationError that there is a refusal to re-check.
void TransactionEditorSheet::setValidationError(const QString& message) {
    m_validationError = message;
    m_error->setText(message);
    m_error->show();
}

bool TransactionEditorSheet::hasUnsavedChanges() const { return hasChanges() || SheetFrame::hasUnsavedChanges(); }

void TransactionEditorSheet::reject() {
    const ConfirmationRequest request{QStringLiteral("Discard Changes?"),
                                      m_existing
                                          ? QStringLiteral("The changes to this transaction have not been saved.")
                                          : QStringLiteral("This new transaction has not been saved."),
                                      QStringLiteral("Discard Changes")};
    // An unchanged form closes without a question. Otherwise m_confirm has to answer true, and any
    // other answer leaves the sheet open as it was.
    if (hasChanges() && !m_confirm(this, request))
        return;
    // The call names the base class on purpose: a plain reject() would come back to this override.
    QDialog::reject();
}

// Each step may stop the save and leave the sheet open with its contents: an unreadable date, a
// refusal by the form, or a save handler that is absent or returns false.
void TransactionEditorSheet::submit() {
    // Text in the date field that names no day is never saved as the day shown before it.
    if (refuseUnreadableDate())
        return;
    if (const auto message = m_form.validationMessage(m_account.currencyCode)) {
        setValidationError(*message);
        return;
    }
    // The amount is dereferenced below without a check, so this relies on validationMessage having
    // refused a form whose amount cannot be read. Keep the validation ahead of it.
    const auto amount = m_form.signedAmount();
    // An existing id makes the draft refer to the stored transaction; without one it describes a
    // new transaction.
    const std::optional<QString> existingId = m_existing ? std::optional(m_existing->id()) : std::nullopt;
    const ledra::TransactionDraft draft =
        m_form.draft(m_account.id, existingId, *amount, accountName(m_form.transferAccountId),
                     m_existing ? std::optional(m_existing->transaction) : std::nullopt);
    if (!m_onSave || !m_onSave(draft))
        return;
    // The rule comes after the successful save, so a refused transaction leaves no rule behind,
    // and before accept, which closes the sheet.
    if (m_form.storesVendorRule())
        storeVendorRule();
    accept();
}

// Does nothing unless there is a vault, a vendor name and a chosen category, since a rule ties one
// to the other.
void TransactionEditorSheet::storeVendorRule() {
    auto* vault = m_state.vault();
    const auto name = m_form.vendorName();
    if (!vault || !name || !m_form.categoryId)
        return;
    // The exception is caught here so that submit still reaches accept. If it escaped, the sheet
    // would stay open over a transaction that is already stored, and saving a new one again would
    // submit it twice.
    try {
        // The number returned goes into the confirmation, which is shown only when the call did
        // not throw.
        const int updated = vault->imports().rememberVendorCategory(m_form.payeeName, *m_form.categoryId, true, true);
        m_state.showToast(TransactionEditorForm::vendorRuleToast(*name, updated), false);
    } catch (const std::exception& error) {
        // The transaction is saved; the rule is not, and the user is told so rather than thanked.
        m_state.setErrorMessage(errorDescription(error));
    }
}

} // namespace quillfen
