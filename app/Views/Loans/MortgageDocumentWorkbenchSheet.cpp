/*
 * Lets the user load mortgage statements or annual 1098 forms, compare the extracted figures with
 * the document, correct them and import the chosen ones. The model holds the documents, the
 * selection and the import state; the widgets send user actions to it and are redrawn from its
 * signals. A general change rebuilds the header, footer and document list, while a change of
 * selection rebuilds the figure editor and the preview. Edits travel back through commitEdits,
 * which copies the selected document, writes the fields into the copy and hands it to the model if
 * it differs. Two tables of labelled figures drive both the filling and the reading of the money
 * fields, so the two directions stay in step.
 */
#include "Views/Loans/MortgageDocumentWorkbenchSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "Views/Common/DateField.h"

#include "App/AppState.h"
#include "Models/Loans/MortgageStatementImportMode.h"
#include "Models/Loans/PropertyCostType.h"
#include "Services/Common/CountedNoun.h"
#include "ViewModels/Loans/LoanPresentation.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Import/NativePDFViewer.h"
#include "Views/Ledger/AmountFieldValidator.h"
#include "Views/Loans/LoanCards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

using ledra::MoneyAmount;
using ledra::MortgageDocumentKind;

namespace {

using Statement = ledra::ParsedMortgageStatement;
using Form = ledra::ParsedForm1098;

// One money figure of the editor: its label and where it lives in the parsed document.
template <typename Document> struct MoneyFigure {
    QString label;
    // Both directions use an optional so that the editor can treat mandatory and optional figures
    // alike: no value means an empty field, whatever type the document member has.
    std::function<std::optional<MoneyAmount>(const Document&)> read;
    std::function<void(Document&, std::optional<MoneyAmount>)> write;
};

// Binds a member that must hold an amount. Reading therefore yields a value even for zero, and
// writing "no value" stores a default MoneyAmount, which is what happens when the user empties the
// field.
template <typename Document> MoneyFigure<Document> required(const QString& label, MoneyAmount Document::*field) {
    return {label, [field](const Document& d) { return std::optional<MoneyAmount>(d.*field); },
            [field](Document& d, std::optional<MoneyAmount> v) { d.*field = v.value_or(MoneyAmount()); }};
}

// Binds a member that may be absent. Emptying the field stores nullopt, not zero, so "not stated
// on the document" stays distinct from a stated amount of 0.00.
template <typename Document>
MoneyFigure<Document> optionalFigure(const QString& label, std::optional<MoneyAmount> Document::*field) {
    return {label, [field](const Document& d) { return d.*field; },
            [field](Document& d, std::optional<MoneyAmount> v) { d.*field = v; }};
}

// The order here is the order of the editor's rows. Each label is also the key by which
// commitEdits finds the field again, so labels must be unique within the table. "Escrow Account
// Balance" is compared literally there to permit a negative amount; renaming it in one place alone
// would drop the sign of a deficit.
const std::vector<MoneyFigure<Statement>>& statementFigures() {
    static const std::vector<MoneyFigure<Statement>> figures = {
        required(QStringLiteral("Total Payment"), &Statement::totalPayment),
        required(QStringLiteral("Principal Paid"), &Statement::principalPaid),
        required(QStringLiteral("Extra Principal"), &Statement::extraPrincipalPaid),
        required(QStringLiteral("Interest Paid"), &Statement::interestPaid),
        required(QStringLiteral("Escrow Paid"), &Statement::escrowPaid),
        required(QStringLiteral("PMI Paid"), &Statement::pmiPaid),
        required(QStringLiteral("Escrow Shortage"), &Statement::escrowShortagePaid),
        optionalFigure(QStringLiteral("Ending Unpaid Principal"), &Statement::unpaidPrincipalBalance),
        optionalFigure(QStringLiteral("Escrow Account Balance"), &Statement::escrowBalance),
    };
    return figures;
}

// All of these are optional, so a box that was not found in the form shows as an empty field. The
// labels must also differ from "Tax Year" and "Lender / Servicer", which share the same field
// lookup.
const std::vector<MoneyFigure<Form>>& formFigures() {
    static const std::vector<MoneyFigure<Form>> figures = {
        optionalFigure(QStringLiteral("Box 1: Mortgage Interest Paid"), &Form::box1MortgageInterest),
        optionalFigure(QStringLiteral("Box 2: Beginning Principal (Jan 1)"), &Form::box2OutstandingPrincipal),
        optionalFigure(QStringLiteral("Box 5: Mortgage Insurance (PMI)"), &Form::box5MortgageInsurancePMI),
        optionalFigure(QStringLiteral("Real Estate / Property Taxes Paid (Box 10)"), &Form::propertyTaxesPaid),
        optionalFigure(QStringLiteral("Homeowners Insurance Paid (Escrow)"), &Form::homeownersInsurancePaid),
    };
    return figures;
}

// Builds the two-line list entry: date, file name and total above, the breakdown below. The caller
// passes today in because effectivePaymentDate needs it; refreshEditor and commitEdits pass the
// same day, so list and date field agree.
QString statementLine(const MonthlyStatementBatchItem& item, const QString& currency, ledra::LocalDate today) {
    const Statement& s = item.document;
    auto money = [&](MoneyAmount amount) { return loantext::money(amount, currency); };
    QString line = s.effectivePaymentDate(today).formattedShort() + QStringLiteral("  ") + item.extracted.fileName +
                   QStringLiteral(" — ") + money(s.totalPayment) + QStringLiteral("\nP: ") +
                   money(s.totalPrincipalReduction()) + QStringLiteral(" | I: ") + money(s.interestPaid) +
                   QStringLiteral(" | E: ") + money(s.escrowPaid);
    // The balance is left out when the statement gave none, so that a missing figure isn't read as
    // a loan paid down to zero.
    if (s.unpaidPrincipalBalance)
        line += QStringLiteral(" | UPB: ") + money(*s.unpaidPrincipalBalance);
    return line;
}

// Builds the two-line list entry of a form. A missing amount becomes a dash, which keeps it apart
// from a real zero, and the file name stands in when no lender is known.
QString formLine(const Form1098BatchItem& item, const QString& currency) {
    const Form& f = item.document;
    auto money = [&](const std::optional<MoneyAmount>& amount) {
        return amount ? loantext::money(*amount, currency) : QStringLiteral("—");
    };
    return QStringLiteral("Tax Year ") + QString::number(f.taxYear) + QStringLiteral(" — ") +
           f.lenderName.value_or(item.extracted.fileName) + QStringLiteral("\nInterest: ") +
           money(f.box1MortgageInterest) + QStringLiteral(" | Prop Tax: ") + money(f.propertyTaxesPaid) +
           QStringLiteral(" | Ins: ") + money(f.homeownersInsurancePaid);
}

} // namespace

// Builds the header, status line, splitter and footer first, then connects the signals, then fills
// everything once. Initial values are set before the connections exist, so they are not sent back
// to the model as if the user had chosen them.
MortgageDocumentWorkbenchSheet::MortgageDocumentWorkbenchSheet(AppState& state, ledra::LedraVault& vault,
                                                               std::optional<QString> preselectedLoanAccountId,
                                                               MortgageDocumentKind mode,
                                                               MortgageDocumentWorkbenchModel::Extractor extractor,
                                                               QWidget* parent)
    : SheetFrame(parent), m_model(std::make_unique<MortgageDocumentWorkbenchModel>(
                           state, vault, std::move(preselectedLoanAccountId), mode, std::move(extractor))) {
    setObjectName(QStringLiteral("mortgageDocumentWorkbench"));
    setWindowTitle(QStringLiteral("Mortgage & Form 1098 Document Workbench"));
    resize(1180, 760);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 12, 18, 12);
    headerRow->setSpacing(12);
    headerRow->addWidget(makeHeadline(QStringLiteral("Mortgage & Form 1098 Document Workbench"),
                                      QStringLiteral("workbenchTitle"), header));
    headerRow->addStretch();
    headerRow->addWidget(makeCaptionText(QStringLiteral("Document Mode"), QString(), header));
    m_modePicker = new QComboBox(header);
    m_modePicker->setObjectName(QStringLiteral("documentModePicker"));
    m_modePicker->addItem(QStringLiteral("Monthly Statements"),
                          static_cast<int>(MortgageDocumentKind::monthlyStatement));
    m_modePicker->addItem(QStringLiteral("Form 1098 (Annual Tax)"), static_cast<int>(MortgageDocumentKind::form1098));
    headerRow->addWidget(m_modePicker);
    headerRow->addWidget(makeCaptionText(QStringLiteral("Target Mortgage"), QString(), header));
    m_loanPicker = new QComboBox(header);
    makeSearchable(m_loanPicker);
    m_loanPicker->setObjectName(QStringLiteral("targetLoanPicker"));
    // The account id is stored as item data, which both the selection handler and refresh use; the
    // visible text is never used to identify a loan.
    for (const ledra::LoanScheduleSummary& loan : m_model->loans())
        m_loanPicker->addItem(loanPickerEntry(loan), loan.account.id);
    headerRow->addWidget(m_loanPicker);
    // Takes the place of the loan picker when there are no loans; refresh shows one or the other.
    m_noLoans = makeCaptionText(QStringLiteral("Add a Mortgage in Loans & Debt first to import documents."),
                                QStringLiteral("noLoansNote"), header, 0.85, false);
    applyTint(m_noLoans, LoanTint::orange);
    headerRow->addWidget(m_noLoans);
    m_filesButton = new QPushButton(header);
    m_filesButton->setObjectName(QStringLiteral("chooseFilesButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Return in a figure
    // field could then click this one. The Select All and Clear buttons are set up the same way.
    m_filesButton->setAutoDefault(false);
    headerRow->addWidget(m_filesButton);
    layout->addWidget(header);

    auto* status = new QWidget(this);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(18, 0, 18, 6);
    m_progress = makeCaptionText(QString(), QStringLiteral("loadingProgress"), status);
    statusRow->addWidget(m_progress);
    m_error = makeErrorLine(QStringLiteral("workbenchError"), status);
    statusRow->addWidget(m_error, 1);
    layout->addWidget(status);
    layout->addWidget(makeDivider(this));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* preview = new QWidget(splitter);
    auto* previewColumn = new QVBoxLayout(preview);
    previewColumn->setContentsMargins(12, 12, 12, 12);
    auto* previewHeader = new QHBoxLayout;
    previewHeader->addWidget(makeHeadline(QStringLiteral("Document Preview"), QString(), preview));
    previewHeader->addStretch();
    m_showRawText = new QCheckBox(QStringLiteral("Raw Extracted Text"), preview);
    m_showRawText->setObjectName(QStringLiteral("rawTextSwitch"));
    previewHeader->addWidget(m_showRawText);
    previewColumn->addLayout(previewHeader);
    m_previewStack = new QStackedWidget(preview);
    // This page must be added first: refreshPreview shows it by index 0, while the other pages are
    // chosen by widget pointer.
    auto* placeholder =
        makeCaptionText(QStringLiteral("Select a document on the right"), QStringLiteral("noPreview"), m_previewStack);
    placeholder->setAlignment(Qt::AlignCenter);
    m_previewStack->addWidget(placeholder);
    m_viewer = new NativePDFViewer(m_previewStack);
    m_previewStack->addWidget(m_viewer);
    m_image = new QLabel(m_previewStack);
    m_image->setAlignment(Qt::AlignCenter);
    m_previewStack->addWidget(m_image);
    m_rawText = new QPlainTextEdit(m_previewStack);
    m_rawText->setObjectName(QStringLiteral("rawTextView"));
    m_rawText->setReadOnly(true);
    m_previewStack->addWidget(m_rawText);
    previewColumn->addWidget(m_previewStack, 1);
    splitter->addWidget(preview);

    auto* side = new QWidget(splitter);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(12, 12, 12, 12);
    auto* listHeader = new QHBoxLayout;
    m_listTitle = makeHeadline(QString(), QStringLiteral("listTitle"), side);
    listHeader->addWidget(m_listTitle);
    listHeader->addStretch();
    m_matchBadge = makeCaptionText(QString(), QStringLiteral("matchBadge"), side, 0.85, false);
    applyTint(m_matchBadge, LoanTint::green);
    listHeader->addWidget(m_matchBadge);
    auto* selectAll = new QPushButton(QStringLiteral("Select All"), side);
    selectAll->setObjectName(QStringLiteral("selectAllButton"));
    selectAll->setAutoDefault(false);
    listHeader->addWidget(selectAll);
    auto* clear = new QPushButton(QStringLiteral("Clear"), side);
    clear->setObjectName(QStringLiteral("clearListButton"));
    clear->setAutoDefault(false);
    listHeader->addWidget(clear);
    sideColumn->addLayout(listHeader);
    m_list = new QListWidget(side);
    m_list->setObjectName(QStringLiteral("documentList"));
    // The cap keeps a long batch from squeezing out the editor below; the list scrolls instead.
    m_list->setMaximumHeight(260);
    sideColumn->addWidget(m_list, 1);
    auto* editorScroll = new QScrollArea(side);
    editorScroll->setWidgetResizable(true);
    editorScroll->setFrameShape(QFrame::NoFrame);
    m_editor = new QWidget(editorScroll);
    m_editor->setObjectName(QStringLiteral("documentEditor"));
    auto* editorColumn = new QVBoxLayout(m_editor);
    // Stays empty here. refreshEditor fills it with the rows that suit the mode and the selected
    // document, and removes them again before the next fill.
    m_editorForm = new QFormLayout;
    editorColumn->addLayout(m_editorForm);
    m_editorNotes = makeCaptionText(QString(), QStringLiteral("editorNotes"), m_editor, 0.85, false);
    m_editorNotes->setWordWrap(true);
    editorColumn->addWidget(m_editorNotes);
    editorColumn->addStretch();
    editorScroll->setWidget(m_editor);
    sideColumn->addWidget(editorScroll, 2);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);
    layout->addWidget(makeDivider(this));

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(18, 12, 18, 12);
    footerRow->setSpacing(12);
    m_importMode = new QComboBox(footer);
    m_importMode->setObjectName(QStringLiteral("importModePicker"));
    m_importMode->setAccessibleName(QStringLiteral("Import Mode"));
    // The enum value is stored as an integer in the item data, so the order of the entries can
    // change without affecting the choice that is read back or restored by refresh.
    for (ledra::MortgageStatementImportMode importMode : ledra::allMortgageStatementImportModes())
        m_importMode->addItem(ledra::displayName(importMode), static_cast<int>(importMode));
    footerRow->addWidget(m_importMode);
    m_updateEscrow = new QCheckBox(QStringLiteral("Update Escrow Balance"), footer);
    m_updateEscrow->setObjectName(QStringLiteral("updateEscrowSwitch"));
    m_updateEscrow->setChecked(m_model->updateEscrowBalance());
    footerRow->addWidget(m_updateEscrow);
    m_archive = new QCheckBox(QStringLiteral("Archive PDFs to Vault Attachments"), footer);
    m_archive->setObjectName(QStringLiteral("archivePDFsSwitch"));
    m_archive->setChecked(m_model->archivePDFs());
    footerRow->addWidget(m_archive);
    footerRow->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // Not the default button (so no accepting one, which would become it): Return in a figure
    // ends its edit and never starts the import.
    m_import = new QPushButton(footer);
    m_import->setObjectName(QStringLiteral("importButton"));
    footerRow->addWidget(makeSheetButtonBox(
        footer, {{m_cancel, QDialogButtonBox::RejectRole}, {m_import, QDialogButtonBox::ActionRole}}));
    layout->addWidget(footer);

    // The combo boxes listen to activated, which Qt sends for a user's choice and not for
    // setCurrentIndex. That lets refresh set the current entry freely without a loop back into the
    // model.
    connect(m_modePicker, &QComboBox::activated, this, [this](int index) {
        m_model->setMode(static_cast<MortgageDocumentKind>(m_modePicker->itemData(index).toInt()));
    });
    connect(m_loanPicker, &QComboBox::activated, this,
            [this](int index) { m_model->selectLoan(m_loanPicker->itemData(index).toString()); });
    connect(m_filesButton, &QPushButton::clicked, this, &MortgageDocumentWorkbenchSheet::chooseFiles);
    connect(m_showRawText, &QCheckBox::toggled, this, &MortgageDocumentWorkbenchSheet::refreshPreview);
    // The ids are copied out before any item is changed. Each change may make the model announce
    // itself and the list be rebuilt, so the second loop must not depend on the model's containers
    // standing still.
    connect(selectAll, &QPushButton::clicked, this, [this] {
        const bool statements = m_model->mode() == MortgageDocumentKind::monthlyStatement;
        QStringList ids;
        if (statements)
            for (const auto& item : m_model->statements())
                ids << item.id();
        else
            for (const auto& item : m_model->forms())
                ids << item.id();
        for (const QString& id : ids)
            statements ? m_model->setStatementIncluded(id, true) : m_model->setFormIncluded(id, true);
    });
    connect(clear, &QPushButton::clicked, this, [this] { m_model->clearCurrentList(); });
    // Rebuilding the list also moves the current row. The m_refreshing flag keeps such moves from
    // being taken for a user's selection, and a row of -1 means there is no current item to look
    // up.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_refreshing || row < 0)
            return;
        const QString id = m_list->item(row)->data(Qt::UserRole).toString();
        m_model->mode() == MortgageDocumentKind::monthlyStatement ? m_model->selectStatement(id)
                                                                  : m_model->selectForm(id);
    });
    // Qt sends itemChanged for any change of item data, not just for the check box, so the flag
    // must hold it back while refreshList sets up its items. The id and state are read out before
    // the model is called, because a refresh caused by that call replaces the items.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_refreshing)
            return;
        const QString id = item->data(Qt::UserRole).toString();
        const bool on = item->checkState() == Qt::Checked;
        m_model->mode() == MortgageDocumentKind::monthlyStatement ? m_model->setStatementIncluded(id, on)
                                                                  : m_model->setFormIncluded(id, on);
    });
    connect(m_importMode, &QComboBox::activated, this, [this](int index) {
        m_model->setImportMode(static_cast<ledra::MortgageStatementImportMode>(m_importMode->itemData(index).toInt()));
    });
    // toggled fires for changes made by code too, unlike activated. refresh doesn't set these two
    // boxes, so no guard is needed; code that began to do so would call back into the model.
    connect(m_updateEscrow, &QCheckBox::toggled, this, [this](bool on) { m_model->setUpdateEscrowBalance(on); });
    connect(m_archive, &QCheckBox::toggled, this, [this](bool on) { m_model->setArchivePDFs(on); });
    connect(m_cancel, &QPushButton::clicked, this, &MortgageDocumentWorkbenchSheet::reject);
    // Clicking a button need not take the focus from the field being edited, for example on macOS,
    // so its editingFinished may not have fired yet. Reading the fields first makes the import use
    // the figures that are on the screen.
    connect(m_import, &QPushButton::clicked, this, [this] {
        commitEdits();
        m_model->commit();
    });
    // These two signals must not rebuild the editor. An edit is committed from a field's own
    // editingFinished and can lead to a change signal, and rebuilding there would delete the field
    // while it is still sending and lose the user's place in the form.
    connect(m_model.get(), &MortgageDocumentWorkbenchModel::changed, this, &MortgageDocumentWorkbenchSheet::refresh);
    connect(m_model.get(), &MortgageDocumentWorkbenchModel::loadingChanged, this,
            &MortgageDocumentWorkbenchSheet::refresh);
    connect(m_model.get(), &MortgageDocumentWorkbenchModel::selectionChanged, this, [this] {
        refreshEditor();
        refreshPreview();
    });
    // A finished import closes the sheet as accepted. This goes through accept, so the guard in
    // reject doesn't stand in its way.
    connect(m_model.get(), &MortgageDocumentWorkbenchModel::finished, this, &QDialog::accept);
    // The model was created before the connections were made, so its starting state is drawn by
    // hand here. All three calls are needed, since refresh leaves the editor and the preview
    // alone.
    refresh();
    refreshEditor();
    refreshPreview();
}

MortgageDocumentWorkbenchSheet::~MortgageDocumentWorkbenchSheet() = default;

// Besides the Cancel button, QDialog sends the Escape key here, so disabling the button in refresh
// would not be enough on its own.
void MortgageDocumentWorkbenchSheet::reject() {
    // While the import writes the sheet stays: its outcome is shown here.
    if (m_model->isCommitting())
        return;
    SheetFrame::reject();
}

// Looks up the selected loan by id for the code used in the list and the notes. With no selection,
// or an id that isn't among the loans, it falls back to USD so that amounts can still be
// formatted.
QString MortgageDocumentWorkbenchSheet::currency() const {
    if (const std::optional<QString>& id = m_model->selectedLoanAccountId())
        for (const ledra::LoanScheduleSummary& loan : m_model->loans())
            if (loan.account.id == *id)
                return loan.account.currencyCode;
    return QStringLiteral("USD");
}

void MortgageDocumentWorkbenchSheet::chooseFiles() {
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Select Monthly Mortgage Statement or Form 1098 PDFs / Photos"), QString(),
        QStringLiteral("Documents (*.pdf *.png *.jpg *.jpeg *.heic *.tif *.tiff)"));
    // The list is empty when the user cancels the file dialog; the model is then left as it was.
    if (!paths.isEmpty())
        m_model->loadFiles(paths);
}

// Copies the model's state into the header, status line, footer and list. It runs on every change
// and loading signal, so it must stay free of effects on the model.
void MortgageDocumentWorkbenchSheet::refresh() {
    const bool statements = m_model->mode() == MortgageDocumentKind::monthlyStatement;
    m_modePicker->setCurrentIndex(m_modePicker->findData(static_cast<int>(m_model->mode())));
    const bool noLoans = m_model->loans().empty();
    m_loanPicker->setVisible(!noLoans);
    m_noLoans->setVisible(noLoans);
    // An index of -1 leaves the picker without a choice. It is used when no loan is selected, and
    // findData also returns -1 for an id that isn't in the list.
    m_loanPicker->setCurrentIndex(
        m_model->selectedLoanAccountId() ? m_loanPicker->findData(*m_model->selectedLoanAccountId()) : -1);
    m_filesButton->setText(m_model->hasLoadedFiles() ? QStringLiteral("Add More PDFs / Photos…")
                                                     : QStringLiteral("Select PDFs / Photos…"));
    m_filesButton->setEnabled(!m_model->isLoadingFiles());
    m_progress->setText(m_model->loadingProgressText());
    m_progress->setVisible(m_model->isLoadingFiles());
    m_error->setText(m_model->errorMessage().value_or(QString()));
    m_error->setVisible(m_model->errorMessage().has_value());
    // The import mode and the escrow switch apply to monthly statements alone, so both are hidden
    // for forms; their values are kept for a return to the other mode.
    m_importMode->setVisible(statements);
    m_importMode->setCurrentIndex(m_importMode->findData(static_cast<int>(m_model->importMode())));
    m_updateEscrow->setVisible(statements);
    m_import->setText(m_model->isCommitting() ? QStringLiteral("Importing…") : m_model->importButtonTitle());
    m_import->setEnabled(m_model->canImport());
    m_cancel->setEnabled(!m_model->isCommitting());
    refreshList();
}

// Rebuilds the list from scratch for the current mode. m_refreshing must be set before clear and
// reset only after the last item is done, because clearing, filling and selecting all send signals
// that the handlers would otherwise pass to the model.
void MortgageDocumentWorkbenchSheet::refreshList() {
    m_refreshing = true;
    m_list->clear();
    const bool statements = m_model->mode() == MortgageDocumentKind::monthlyStatement;
    const QString currency = this->currency();
    auto add = [&](const QString& text, const QString& id, bool included, bool selected) {
        // Giving the list as parent inserts the item at once, so each of the following setters
        // already sends itemChanged.
        auto* item = new QListWidgetItem(text, m_list);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The state is set for excluded items too: an item with no check state at all is drawn
        // without a box, and the user could not include it.
        item->setCheckState(included ? Qt::Checked : Qt::Unchecked);
        // Clearing the list lost the current row, so the model's selection is put back here.
        if (selected)
            m_list->setCurrentItem(item);
    };
    if (statements) {
        const auto& items = m_model->statements();
        for (const MonthlyStatementBatchItem& item : items) {
            QString text = statementLine(item, currency, ledra::LocalDate::today());
            if (m_model->checkingMatches().contains(item.id()))
                text += QStringLiteral(" • Matches Checking");
            // One reason is enough for the warning sign. A statement whose parts add up is still
            // marked if continuityIssues has an entry for its id; only one that passes both tests
            // gets the tick.
            const bool flagged =
                !item.document.isBreakdownMathBalanced() || m_model->continuityIssues().contains(item.id());
            text += flagged ? QStringLiteral(" ⚠") : QStringLiteral(" ✓");
            add(text, item.id(), item.isIncluded, m_model->selectedStatementId() == item.id());
        }
        m_listTitle->setText(QStringLiteral("Loaded Statements (") +
                             QString::number(m_model->includedStatementCount()) + QStringLiteral(" of ") +
                             QString::number(items.size()) + QStringLiteral(" selected)"));
        const auto matched = m_model->checkingMatches().size();
        m_matchBadge->setText(countedNoun(static_cast<qint64>(matched), QStringLiteral("Checking match"),
                                          QStringLiteral("Checking matches")));
        // With no matches the badge is hidden, so a count of zero is never shown.
        m_matchBadge->setVisible(matched > 0);
    } else {
        const auto& items = m_model->forms();
        for (const Form1098BatchItem& item : items) {
            const bool duplicate = m_model->isDuplicateYear(item);
            // A form is marked when its year is a duplicate or its property taxes are absent or
            // not positive. A form of a unique year with taxes of 0.00 is therefore marked, and
            // one with 3,200.00 gets the tick.
            const bool flagged =
                duplicate || !item.document.propertyTaxesPaid || !item.document.propertyTaxesPaid->isPositive();
            add(formLine(item, currency) + (duplicate ? QStringLiteral(" • Duplicate Year") : QString()) +
                    (flagged ? QStringLiteral(" ⚠") : QStringLiteral(" ✓")),
                item.id(), item.isIncluded, m_model->selectedFormId() == item.id());
        }
        m_matchBadge->hide();
        m_listTitle->setText(QStringLiteral("Loaded Form 1098s (") + QString::number(m_model->includedFormCount()) +
                             QStringLiteral(" of ") + QString::number(items.size()) + QStringLiteral(" selected)"));
    }
    m_refreshing = false;
}

// Replaces the editor's rows with those for the selected document. It runs when the selection
// changes, not after each edit, so a refused entry stays visible in its field until then.
void MortgageDocumentWorkbenchSheet::refreshEditor() {
    // removeRow also deletes the row's widgets. m_fields and m_dateField still point to them
    // afterwards, so both are reset before anything can read them.
    while (m_editorForm->rowCount() > 0)
        m_editorForm->removeRow(0);
    m_fields.clear();
    m_dateField = nullptr;
    const bool statements = m_model->mode() == MortgageDocumentKind::monthlyStatement;
    // Adds one amount row and records it under its label for commitEdits. A figure without a value
    // leaves the field empty, so only the placeholder shows. Setting the text by code does not
    // fire editingFinished, so filling the form commits nothing.
    auto moneyField = [&](const QString& label, const std::optional<MoneyAmount>& value) {
        auto* field = new QLineEdit(m_editor);
        field->setObjectName(label);
        field->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
        markUnreadableNumbers(field);
        field->setValidator(new AmountFieldValidator(field));
        if (value)
            field->setText(fieldText(*value));
        connect(field, &QLineEdit::editingFinished, this, &MortgageDocumentWorkbenchSheet::commitEdits);
        m_editorForm->addRow(label, field);
        m_fields.emplace_back(label, field);
    };
    // Without a selected document the editor has no rows, and notesText supplies a prompt. The
    // early return leaves m_fields empty, so a later commitEdits has nothing to write.
    if (statements) {
        const MonthlyStatementBatchItem* item = m_model->selectedStatement();
        if (!item) {
            m_editorNotes->setText(notesText());
            return;
        }
        auto* date = makeDateField(QStringLiteral("paymentDateField"), m_editor);
        // Shows the effective date, which need not be the document's posted date. commitEdits
        // compares against this same value to tell whether the user changed it.
        date->setDate(item->document.effectivePaymentDate(ledra::LocalDate::today()));
        connect(date, &DateField::editingFinished, this, &MortgageDocumentWorkbenchSheet::commitEdits);
        m_editorForm->addRow(QStringLiteral("Payment Date"), date);
        m_dateField = date;
        for (const auto& figure : statementFigures())
            moneyField(figure.label, figure.read(item->document));
    } else {
        const Form1098BatchItem* item = m_model->selectedForm();
        if (!item) {
            m_editorNotes->setText(notesText());
            return;
        }
        auto* year = new QLineEdit(QString::number(item->document.taxYear), m_editor);
        year->setObjectName(QStringLiteral("Tax Year"));
        // The upper limit is at least 2040 and then moves with the calendar: in 2030 it is
        // max(2040, 2035) = 2040, in 2037 it is max(2040, 2042) = 2042.
        year->setValidator(new QIntValidator(1995, std::max(2040, QDate::currentDate().year() + 5), year));
        connect(year, &QLineEdit::editingFinished, this, &MortgageDocumentWorkbenchSheet::commitEdits);
        m_editorForm->addRow(QStringLiteral("Tax Year"), year);
        m_fields.emplace_back(QStringLiteral("Tax Year"), year);
        auto* lender = new QLineEdit(item->document.lenderName.value_or(QString()), m_editor);
        lender->setObjectName(QStringLiteral("Lender / Servicer"));
        lender->setPlaceholderText(QStringLiteral("Rocket Mortgage"));
        connect(lender, &QLineEdit::editingFinished, this, &MortgageDocumentWorkbenchSheet::commitEdits);
        m_editorForm->addRow(QStringLiteral("Lender / Servicer"), lender);
        m_fields.emplace_back(QStringLiteral("Lender / Servicer"), lender);
        for (const auto& figure : formFigures())
            moneyField(figure.label, figure.read(item->document));
    }
    m_editorNotes->setText(notesText());
}

// Composes the text under the editor, one note per line, from the model's current data. It reads
// no fields, so commitEdits must update the model before calling it.
QString MortgageDocumentWorkbenchSheet::notesText() const {
    QStringList notes;
    if (m_model->mode() == MortgageDocumentKind::monthlyStatement) {
        const MonthlyStatementBatchItem* item = m_model->selectedStatement();
        if (!item)
            return QStringLiteral("Select a statement above to inspect or adjust its extracted PITI figures.");
        const Statement& s = item->document;
        const QString code = currency();
        // Missing names get a general title, so the first line is there whatever was extracted.
        notes << s.servicerName.value_or(QStringLiteral("Mortgage Statement"));
        notes << item->extracted.fileName + (item->extracted.usedVisionOCR ? QStringLiteral(" • Tesseract OCR")
                                                                           : QStringLiteral(" • PDF Text"));
        // When the parts don't add up, both sums are shown so that the user can see how far apart
        // they are and which figure to correct.
        notes << (s.isBreakdownMathBalanced()
                      ? QStringLiteral("Components Match Total")
                      : QStringLiteral("Sum ") + loantext::money(s.componentSum(), code) +
                            QStringLiteral(" vs Total ") + loantext::money(s.totalPayment, code));
        // A match is looked up by the statement's id. The note tells the user which withdrawal is
        // meant, as date, payee and amount, before the import is started.
        if (const auto match = m_model->checkingMatches().constFind(item->id());
            match != m_model->checkingMatches().constEnd())
            notes << QStringLiteral("Matched existing Checking withdrawal on ") + match->date.formattedShort() +
                         QStringLiteral(" (") + match->payeeName + QStringLiteral(", ") +
                         loantext::money(match->amount, code) +
                         QStringLiteral(") — will upgrade in-place to itemized PITI splits with zero double-counting.");
        if (const auto issue = m_model->continuityIssues().constFind(item->id());
            issue != m_model->continuityIssues().constEnd())
            notes << *issue;
        for (const QString& warning : s.warnings)
            notes << QStringLiteral("• ") + warning;
        if (!s.escrowDisbursements.empty()) {
            notes << QStringLiteral("Escrow Disbursements Spotted on This Statement:");
            for (const ledra::MortgageEscrowDisbursement& d : s.escrowDisbursements)
                notes << QStringLiteral("• ") + ledra::displayName(d.inferredType) + QStringLiteral(": ") +
                             loantext::money(d.amount, code) + QStringLiteral(" — ") + d.description;
        }
    } else {
        const Form1098BatchItem* item = m_model->selectedForm();
        if (!item)
            return QStringLiteral("Select a Form 1098 above to review or edit extracted tax-year figures.");
        notes << QString::number(item->document.taxYear) + QStringLiteral(" Form 1098 — ") +
                     item->document.lenderName.value_or(QStringLiteral("Mortgage Servicer"));
        if (m_model->isDuplicateYear(*item))
            notes << QStringLiteral("Duplicate Year");
        for (const QString& warning : item->document.warnings)
            notes << QStringLiteral("• ") + warning;
    }
    return notes.join(QLatin1Char('\n'));
}

// Reads all fields, not just the one that was left, and writes them into a copy of the selected
// document. It is called when a field's edit ends and again before the import, so running it with
// nothing changed must have no effect.
void MortgageDocumentWorkbenchSheet::commitEdits() {
    // Inside this method the name hides the free fieldText that formats an amount in
    // refreshEditor. The result is nullopt when no field has the label, which differs from an
    // empty string for a field the user has cleared.
    auto fieldText = [&](const QString& label) -> std::optional<QString> {
        for (const auto& [name, field] : m_fields)
            if (name == label)
                return field->text();
        return std::nullopt;
    };
    // Turns a field into the value to store. Blank text gives nullopt, which required turns into a
    // default amount and optionalFigure keeps as absent. Text that can't be read, or is larger
    // than largestLoanAmount in either direction, gives back the current value. If -50.00 is read,
    // "Interest Paid" stores 50.00, while "Escrow Account Balance" stores -50.00.
    auto amountOf = [&](const QString& label, std::optional<MoneyAmount> current) -> std::optional<MoneyAmount> {
        const std::optional<QString> text = fieldText(label);
        if (!text || text->trimmed().isEmpty())
            return std::nullopt;
        const std::optional<MoneyAmount> parsed = readTypedAmount(*text);
        if (!parsed || parsed->magnitude() > largestLoanAmount())
            return current; // refused: the figure keeps its value
        // Only the escrow account's balance may be below zero (a deficit).
        return label == QStringLiteral("Escrow Account Balance") ? *parsed : parsed->magnitude();
    };
    if (m_model->mode() == MortgageDocumentKind::monthlyStatement) {
        const MonthlyStatementBatchItem* item = m_model->selectedStatement();
        if (!item)
            return;
        // Editing a copy lets the comparison below detect a real change, and the model sees all
        // figures at once instead of one by one.
        Statement edited = item->document;
        for (const auto& figure : statementFigures())
            figure.write(edited, amountOf(figure.label, figure.read(edited)));
        if (auto* date = qobject_cast<DateField*>(m_dateField)) {
            const ledra::LocalDate chosen = date->date();
            // The shown date may come from another date of the statement, so an untouched field
            // must not turn it into a posted date: with only a statementDate, correcting the
            // interest leaves paymentPostedDate empty. If the document has none of the three
            // dates, the shown date is stored even when untouched, so that it no longer depends on
            // the current day.
            if (chosen != item->document.effectivePaymentDate(ledra::LocalDate::today()) ||
                (!item->document.paymentPostedDate && !item->document.statementDate && !item->document.paymentDueDate))
                edited.paymentPostedDate = chosen;
        }
        // Merely tabbing through the fields reaches this point as well; without the comparison,
        // each field left would count as an update.
        if (edited != item->document)
            m_model->updateStatement(item->id(), edited);
        // The selection hasn't changed, so refreshEditor won't run. The notes are renewed here so
        // that the comparison of sum and total follows the new figures.
        m_editorNotes->setText(notesText());
    } else {
        const Form1098BatchItem* item = m_model->selectedForm();
        if (!item)
            return;
        Form edited = item->document;
        // An empty year keeps the former one, since a form can't be without a tax year.
        if (const auto year = fieldText(QStringLiteral("Tax Year")); year && !year->isEmpty())
            edited.taxYear = year->toLongLong();
        // A name of blanks alone is stored as absent, which lets formLine fall back to the file
        // name; otherwise the spaces around it are cut off.
        if (const auto lender = fieldText(QStringLiteral("Lender / Servicer")))
            edited.lenderName = lender->trimmed().isEmpty() ? std::nullopt : std::optional<QString>(lender->trimmed());
        for (const auto& figure : formFigures())
            figure.write(edited, amountOf(figure.label, figure.read(edited)));
        if (edited != item->document)
            m_model->updateForm(item->id(), edited);
        m_editorNotes->setText(notesText());
    }
}

// Picks the page for the active document: the placeholder without one, then the text if asked for
// or if nothing else can be shown, then the PDF, and last the image. Testing the text case first
// is what lets the switch override a document that has pages.
void MortgageDocumentWorkbenchSheet::refreshPreview() {
    const ExtractedPDFDocument* document = m_model->activeDocument();
    if (!document) {
        // The viewer works with a bare pointer, so it is told to let go of its document and not
        // just hidden behind the placeholder.
        m_viewer->setDocument(nullptr);
        m_previewStack->setCurrentIndex(0);
        return;
    }
    // A document without a page to show (an unreadable PDF, a photo not decoded) shows its text.
    if (m_showRawText->isChecked() || (!document->pdfDocument && !document->previewImage)) {
        m_rawText->setPlainText(document->fullExtractedText());
        m_previewStack->setCurrentWidget(m_rawText);
    } else if (document->pdfDocument) {
        // Only the raw pointer is passed on; the extracted document's own smart pointer remains
        // the owner.
        m_viewer->setDocument(document->pdfDocument.get());
        m_previewStack->setCurrentWidget(m_viewer);
    } else {
        // Reached only when there is a preview image, since the first test took the case with
        // neither. The picture is fitted into 560 by 720 with its proportions kept: 3000 by 2000
        // becomes 560 by 373, and a small 280 by 360 is enlarged to 560 by 720.
        m_image->setPixmap(QPixmap::fromImage(
            document->previewImage->scaled(QSize(560, 720), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_previewStack->setCurrentWidget(m_image);
    }
}

} // namespace quillfen
