/*
 * Shows the state of a holdings import and hands the user's actions to a
 * HoldingsImportWorkbenchModel, which holds the rows, the chosen file and the settings. Control
 * runs in a loop: a widget calls the model, the model emits changed, and refresh() writes the
 * model's state back into the widgets. The constructor creates the model first and connects
 * changed last, because refresh() touches widgets from all the builders. Signals that would echo a
 * refresh are blocked or cut off by m_refreshing. The sheet closes after a successful import, on
 * Cancel, or when the vault is about to change.
 */
#include "Views/Investments/ImportHoldingsWorkbenchSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "Models/Investments/SecurityType.h"
#include "ViewModels/Common/SemanticColor.h"
#include "ViewModels/Investments/HoldingsImportWorkbenchModel.h"
#include "Views/Common/DateField.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace quillfen {

namespace {

using Column = HoldingRowsTableModel::Column;

// The type column edits in a pop-up of every security type, in declaration order.
class SecurityTypeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The picker's positions are the edit values: the item at position n is entry n of
    // allSecurityTypes(), and no item data is stored. Sorting the items or leaving a type out
    // would make setModelData() write a different type than the one shown.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* picker = new QComboBox(parent);
        for (ledra::SecurityType type : ledra::allSecurityTypes())
            picker->addItem(ledra::displayName(type));
        return picker;
    }
    // The cast relies on createEditor() making nothing but a QComboBox. The model has to give the
    // type's position as its EditRole value; data that does not convert to a number becomes 0 and
    // preselects the first type.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt());
    }
    // Writes back the position, not the name, to match what setEditorData() reads: choosing the
    // third item stores 2.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentIndex(), Qt::EditRole);
    }
};

// The chooser used until setFileChooser() replaces it. A cancelled dialog returns an empty string,
// which pickFile() takes as no choice. The second filter entry lists files of other kinds too, so
// the extension of the returned path is not guaranteed.
QString chooseHoldingsFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Select Brokerage Positions CSV or IRA Statement PDF"), QString(),
        QStringLiteral("Positions, statements and photos (*.csv *.txt *.pdf *.png *.jpg *.jpeg *.heic *.heif *.tif "
                       "*.tiff *.gif *.bmp *.webp);;All files (*)"));
}

// Created without a parent; the layout it is added to takes it over. The font is copied, changed
// and set again, since QWidget::font() gives only a read-only reference.
QLabel* caption(const QString& text, bool bold = false) {
    auto* shown = makeCaption(text, QString(), nullptr);
    if (bold) {
        QFont font = shown->font();
        font.setBold(true);
        shown->setFont(font);
    }
    return shown;
}

} // namespace

// The order matters here. The builders connect to m_model and read its accounts, so the model
// comes first, and three of them add to layout(), so the column layout must be installed before
// they run. The model is a child of the sheet and is deleted with it. The watchlist preference is
// read once, at opening.
ImportHoldingsWorkbenchSheet::ImportHoldingsWorkbenchSheet(AppState& state, ledra::LedraVault& vault,
                                                           std::vector<ledra::AccountSummary> investmentAccounts,
                                                           std::optional<QString> defaultAccountId,
                                                           ImportedHandler onImported, QWidget* parent,
                                                           BackgroundTasks::Executor executor)
    : SheetFrame(parent), m_onImported(std::move(onImported)), m_chooser(&chooseHoldingsFile) {
    setObjectName(QStringLiteral("importHoldingsWorkbenchSheet"));
    setWindowTitle(QStringLiteral("Import IRA / Brokerage Holdings"));
    setFixedSize(1200, 670);
    m_model = new HoldingsImportWorkbenchModel(vault, std::move(investmentAccounts), std::move(defaultAccountId),
                                               state.preferences().addImportedHoldingsToWatchlist(),
                                               ledra::LocalDate::today(), this, std::move(executor));
    // The vault is about to go: whatever is still being read for it is dropped with the sheet.
    connect(&state, &AppState::vaultAboutToChange, this, [this] { done(QDialog::Rejected); });

    // Passing the sheet installs this layout, which is what layout() returns in the builders. The
    // calls below add the bands from top to bottom.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildHeader();
    column->addWidget(makeDivider(this));
    buildSettingsBar();
    column->addWidget(makeDivider(this));

    // Three pages share the middle of the sheet: progress, empty state and the split work area.
    // refresh() picks one by its widget pointer, so their order in the stack carries no meaning.
    m_main = new QStackedWidget;
    m_progressPage = new QWidget;
    {
        auto* centre = new QVBoxLayout(m_progressPage);
        centre->addStretch();
        auto* busy = new QProgressBar;
        // A range from 0 to 0 makes Qt show a moving busy indicator instead of a percentage.
        busy->setRange(0, 0);
        busy->setMaximumWidth(160);
        centre->addWidget(busy, 0, Qt::AlignHCenter);
        auto* text = caption(QStringLiteral("Reading brokerage positions locally\u2026"));
        text->setObjectName(QStringLiteral("readingLabel"));
        centre->addWidget(text, 0, Qt::AlignHCenter);
        centre->addStretch();
    }
    m_main->addWidget(m_progressPage);
    m_emptyPage = new QWidget;
    {
        auto* centre = new QVBoxLayout(m_emptyPage);
        centre->addStretch();
        m_empty = new EmptyStateView;
        m_empty->setContent(QStringLiteral("Select a Brokerage Positions CSV or IRA Statement PDF"),
                            QStringLiteral("chart.pie.fill"),
                            QStringLiteral("Works with brokerage Positions CSV downloads and monthly/quarterly IRA or "
                                           "401(k) statement PDFs. Imported holdings are recorded as opening lots "
                                           "(Add Shares) without draining your cash balance."));
        centre->addWidget(m_empty);
        auto* actions = new QHBoxLayout;
        actions->addStretch();
        auto* choose = new QPushButton(QStringLiteral("Choose CSV or PDF\u2026"));
        choose->setObjectName(QStringLiteral("emptyChooseButton"));
        connect(choose, &QPushButton::clicked, this, &ImportHoldingsWorkbenchSheet::pickFile);
        actions->addWidget(choose);
        auto* manual = new QPushButton(QStringLiteral("Add Holding Row Manually"));
        manual->setObjectName(QStringLiteral("emptyAddRowButton"));
        // Goes straight to the model. The sheet does not switch pages here; refresh() does so once
        // the model says that it has a work area to show.
        connect(manual, &QPushButton::clicked, m_model, &HoldingsImportWorkbenchModel::appendBlankRow);
        actions->addWidget(manual);
        actions->addStretch();
        centre->addLayout(actions);
        centre->addStretch();
    }
    m_main->addWidget(m_emptyPage);
    m_split = new QSplitter(Qt::Horizontal);
    m_split->setObjectName(QStringLiteral("workbenchSplit"));
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(buildPreviewPane());
    m_split->addWidget(buildRowsPane());
    // The two sizes add up to the sheet's fixed width of 1200. The panes' minimum widths are 260
    // and 740, together 1000, so the divider can travel about 200 pixels in all, less its own
    // thickness.
    m_split->setSizes({320, 880});
    m_main->addWidget(m_split);
    column->addWidget(m_main, 1);

    // Sits outside the stacked pages, so that an error can be shown whichever page is current.
    m_error = makeErrorLine(QStringLiteral("workbenchError"), nullptr);
    m_error->setContentsMargins(18, 6, 18, 6);
    column->addWidget(m_error);
    column->addWidget(makeDivider(this));
    buildFooter();

    // Connected only now that the widgets exist, since refresh() dereferences them without checks.
    // The direct call then shows the starting state, which no changed signal has announced.
    connect(m_model, &HoldingsImportWorkbenchModel::changed, this, &ImportHoldingsWorkbenchSheet::refresh);
    refresh();
}

// The view lets go of the document before the document goes with this sheet's members.
ImportHoldingsWorkbenchSheet::~ImportHoldingsWorkbenchSheet() { m_pdfView->setDocument(nullptr); }

// Reads the model rather than the label, so the answer does not depend on what is on screen. No
// error gives an empty string.
QString ImportHoldingsWorkbenchSheet::errorText() const { return m_model->errorMessage().value_or(QString()); }

// Needs the layout the constructor installed. The file button starts without text, because its
// wording depends on whether a file is chosen; refresh() fills it in.
void ImportHoldingsWorkbenchSheet::buildHeader() {
    auto* band = new QWidget;
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Import IRA / Brokerage Holdings"));
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    titles->addWidget(title);
    titles->addWidget(caption(QStringLiteral("Load a brokerage positions CSV or statement PDF/photo to auto-create "
                                             "tickers, record opening lots, and optionally add them to your "
                                             "watchlist.")));
    row->addLayout(titles);
    row->addStretch();
    m_rawToggle = new QCheckBox(QStringLiteral("Raw Extracted Text"));
    m_rawToggle->setObjectName(QStringLiteral("rawTextToggle"));
    // toggled also fires when code changes the box, so refresh() has to block it while it writes
    // the model's value.
    connect(m_rawToggle, &QCheckBox::toggled, m_model, &HoldingsImportWorkbenchModel::setShowRawText);
    row->addWidget(m_rawToggle);
    m_fileButton = new QPushButton(symbolIcon(QStringLiteral("doc.badge.plus"), *style()), QString());
    m_fileButton->setObjectName(QStringLiteral("chooseFileButton"));
    // Push buttons in a dialog are auto-default and would take Enter while focused. Turning that
    // off leaves Enter to the Import button.
    m_fileButton->setAutoDefault(false);
    connect(m_fileButton, &QPushButton::clicked, this, &ImportHoldingsWorkbenchSheet::pickFile);
    row->addWidget(m_fileButton);
    layout()->addWidget(band);
}

// The controls write their settings into the model at once; nothing is collected at import time.
// The two pickers use activated, which fires only on a user's choice, so refresh() can move them
// without blocking signals.
void ImportHoldingsWorkbenchSheet::buildSettingsBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("settingsBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 9, 18, 9);
    row->setSpacing(12);
    row->addWidget(caption(QStringLiteral("Account:"), true));
    m_account = new QComboBox;
    makeSearchable(m_account);
    m_account->setObjectName(QStringLiteral("targetAccountPicker"));
    m_account->setAccessibleName(QStringLiteral("Target Account"));
    m_account->setFixedWidth(240);
    // The account id travels as item data, so the handler and refresh() find the account by id and
    // not by its title, which need not be unique.
    for (const auto& summary : m_model->investmentAccounts())
        m_account->addItem(plainMenuText(HoldingsImportWorkbenchModel::accountEntry(summary)), summary.id());
    connect(m_account, &QComboBox::activated, this,
            [this] { m_model->setTargetAccountId(m_account->currentData().toString()); });
    row->addWidget(m_account);
    row->addWidget(caption(QStringLiteral("Import As:"), true));
    m_mode = new QComboBox;
    m_mode->setObjectName(QStringLiteral("importModePicker"));
    m_mode->setAccessibleName(QStringLiteral("Import As"));
    m_mode->setFixedWidth(215);
    // The mode is stored as an int, and refresh() must search with the same cast for findData() to
    // match.
    for (ledra::HoldingsImportMode mode : ledra::allHoldingsImportModes())
        m_mode->addItem(ledra::displayName(mode), static_cast<int>(mode));
    connect(m_mode, &QComboBox::activated, this,
            [this] { m_model->setImportMode(static_cast<ledra::HoldingsImportMode>(m_mode->currentData().toInt())); });
    row->addWidget(m_mode);
    row->addWidget(caption(QStringLiteral("Date:")));
    m_date = makeDateField(QStringLiteral("asOfDateField"), this);
    // If setting the field in refresh() raises this signal too, the changed that follows from it
    // is swallowed by m_refreshing.
    connect(m_date, &DateField::dateChanged, m_model, &HoldingsImportWorkbenchModel::setAsOfDate);
    row->addWidget(m_date);
    m_applyAll = new QPushButton(QStringLiteral("Apply to All"));
    m_applyAll->setObjectName(QStringLiteral("applyToAllButton"));
    m_applyAll->setAutoDefault(false);
    connect(m_applyAll, &QPushButton::clicked, m_model, &HoldingsImportWorkbenchModel::applyDateToAll);
    row->addWidget(m_applyAll);
    row->addStretch();
    m_watchlist = new QCheckBox(QStringLiteral("Add to Watchlist"));
    m_watchlist->setObjectName(QStringLiteral("watchlistToggle"));
    connect(m_watchlist, &QCheckBox::toggled, m_model, &HoldingsImportWorkbenchModel::setAddToWatchlist);
    row->addWidget(m_watchlist);
    layout()->addWidget(bar);
}

// Stacks three views of the source: extracted text, PDF pages and photo. They are created once and
// empty; refresh() loads them, picks the one to show and hides the whole pane when the model has
// no preview.
QWidget* ImportHoldingsWorkbenchSheet::buildPreviewPane() {
    m_previewPane = new QWidget;
    m_previewPane->setObjectName(QStringLiteral("previewPane"));
    m_previewPane->setMinimumWidth(260);
    auto* column = new QVBoxLayout(m_previewPane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_previewTitle = caption(QString(), true);
    m_previewTitle->setObjectName(QStringLiteral("previewTitle"));
    m_previewTitle->setContentsMargins(12, 7, 12, 7);
    column->addWidget(m_previewTitle);
    column->addWidget(makeDivider(m_previewPane));
    m_previewStack = new QStackedWidget;
    m_rawText = new QPlainTextEdit;
    m_rawText->setObjectName(QStringLiteral("rawTextView"));
    m_rawText->setReadOnly(true);
    m_rawText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_previewStack->addWidget(m_rawText);
    m_pdfView = new QPdfView;
    m_pdfView->setObjectName(QStringLiteral("pdfPreview"));
    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_previewStack->addWidget(m_pdfView);
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("imagePreview"));
    m_image->setAlignment(Qt::AlignCenter);
    m_imageScroll = new QScrollArea;
    // The label fills the viewport, so a photo narrower than the pane is centred, while a wider
    // one, which can reach 600 pixels, gets scroll bars.
    m_imageScroll->setWidgetResizable(true);
    m_imageScroll->setWidget(m_image);
    m_previewStack->addWidget(m_imageScroll);
    column->addWidget(m_previewStack, 1);
    return m_previewPane;
}

// The table and the rows model deal with cell edits between themselves; the sheet takes no part in
// them. The strip below holds both the cash sweep controls and the purchase note, and refresh()
// shows whichever fits the import mode.
QWidget* ImportHoldingsWorkbenchSheet::buildRowsPane() {
    auto* pane = new QWidget;
    pane->setMinimumWidth(740);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_warnings = new QLabel;
    m_warnings->setObjectName(QStringLiteral("warningsBlock"));
    m_warnings->setTextFormat(Qt::PlainText);
    m_warnings->setWordWrap(true);
    m_warnings->setContentsMargins(10, 10, 10, 10);
    // The selector names the object set above, so the tint applies to this label alone; renaming
    // the object would lose the background.
    m_warnings->setStyleSheet(QStringLiteral("QLabel#warningsBlock { background: rgba(224, 123, 0, 0.10); }"));
    paintText(*m_warnings, SemanticColor::orange);
    column->addWidget(m_warnings);

    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("holdingRowsTable"));
    m_table->setModel(&m_model->rowsModel());
    // A view does not take ownership of a column delegate, so the table is given as its parent and
    // deletes it.
    m_table->setItemDelegateForColumn(static_cast<int>(Column::type), new SecurityTypeDelegate(m_table));
    // Any trigger opens the editor, so a single click on an editable cell is enough. Selection is
    // switched off below, as no action here works on selected rows.
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    QHeaderView* header = m_table->horizontalHeader();
    // The fixed columns take 28 + 72 + 96 + 110 + 84 + 84 + 100 + 28 = 602 pixels, and the name
    // column stretches over the rest: about 278 in a pane of 880 and 138 at the minimum of 740,
    // less frame and scroll bar. Widening a column here takes the room from the name.
    const std::vector<std::pair<Column, int>> widths{
        {Column::include, 28}, {Column::ticker, 72}, {Column::date, 96},       {Column::type, 110},
        {Column::shares, 84},  {Column::price, 84},  {Column::totalCost, 100}, {Column::remove, 28}};
    for (const auto& [column_, width] : widths) {
        header->setSectionResizeMode(static_cast<int>(column_), QHeaderView::Fixed);
        header->resizeSection(static_cast<int>(column_), width);
    }
    header->setSectionResizeMode(static_cast<int>(Column::name), QHeaderView::Stretch);
    // Clicks on all columns go to the rows model, which alone decides what they mean.
    connect(m_table, &QTableView::clicked, &m_model->rowsModel(), &HoldingRowsTableModel::activate);
    column->addWidget(m_table, 1);
    column->addWidget(makeDivider(pane));

    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("optionsStrip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    auto* addRow =
        new QPushButton(symbolIcon(QStringLiteral("plus.circle"), *style()), QStringLiteral("Add Holding Row"));
    addRow->setObjectName(QStringLiteral("addRowButton"));
    addRow->setFlat(true);
    addRow->setAutoDefault(false);
    connect(addRow, &QPushButton::clicked, m_model, &HoldingsImportWorkbenchModel::appendBlankRow);
    row->addWidget(addRow);
    row->addStretch();
    m_cashToggle = new QCheckBox(QStringLiteral("Also deposit detected cash sweep ($):"));
    m_cashToggle->setObjectName(QStringLiteral("cashSweepToggle"));
    connect(m_cashToggle, &QCheckBox::toggled, m_model, &HoldingsImportWorkbenchModel::setIncludeDetectedCash);
    row->addWidget(m_cashToggle);
    m_cashText = new QLineEdit;
    m_cashText->setObjectName(QStringLiteral("cashSweepField"));
    m_cashText->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
    markUnreadableNumbers(m_cashText);
    m_cashText->setFixedWidth(90);
    // textEdited fires on typing only, so refresh() can put the model's text here without echoing
    // it back.
    connect(m_cashText, &QLineEdit::textEdited, m_model, &HoldingsImportWorkbenchModel::setDetectedCashText);
    row->addWidget(m_cashText);
    m_buyNote = caption(QStringLiteral("Each row will be recorded as a Buy and deduct its Total Cost from this "
                                       "account's cash balance."));
    m_buyNote->setObjectName(QStringLiteral("buyNote"));
    row->addWidget(m_buyNote);
    column->addWidget(strip);
    return pane;
}

// Import is the default button, so Enter triggers it once refresh() has enabled it. Its title is
// set there as well.
void ImportHoldingsWorkbenchSheet::buildFooter() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(14, 14, 14, 14);
    m_summary = caption(QString());
    m_summary->setObjectName(QStringLiteral("footerSummary"));
    row->addWidget(m_summary);
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_importButton = new QPushButton;
    m_importButton->setObjectName(QStringLiteral("importButton"));
    m_importButton->setDefault(true);
    connect(m_importButton, &QPushButton::clicked, this, &ImportHoldingsWorkbenchSheet::commitImport);
    row->addWidget(makeSheetButtonBox(
        this, {{cancel, QDialogButtonBox::RejectRole}, {m_importButton, QDialogButtonBox::AcceptRole}}));
    // QLayout has no addLayout(), so the cast relies on the constructor having installed a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// An unset chooser and a cancelled dialog both give an empty path, and the file already loaded
// then stays. Otherwise the model takes over, and refresh() shows how the reading goes.
void ImportHoldingsWorkbenchSheet::pickFile() {
    const QString path = m_chooser ? m_chooser(this) : QString();
    if (path.isEmpty())
        return;
    m_model->chooseFile(path);
}

// Can be called without the button, so the button's condition is checked again here. The model
// does the writing; an empty result keeps the sheet open with its rows. On success the handler
// gets the confirmation before accept() closes the sheet.
void ImportHoldingsWorkbenchSheet::commitImport() {
    if (!m_model->canImport())
        return;
    const auto confirmation = m_model->commitImport();
    if (!confirmation)
        return;
    if (m_onImported)
        m_onImported(*confirmation);
    accept();
}

// Copies the whole state each time instead of tracking what changed, so costly or disruptive
// writes are guarded by a comparison. Setting a widget can reach the model and make it emit
// changed; m_refreshing turns that nested call into a no-op. An early return added further down
// would have to clear the flag, or the sheet would stop updating.
void ImportHoldingsWorkbenchSheet::refresh() {
    if (m_refreshing)
        return;
    m_refreshing = true;
    const HoldingsImportWorkbenchModel& model = *m_model;
    m_rawToggle->setVisible(!model.rawExtractedText().isEmpty());
    {
        // Without the blocker setChecked() would emit toggled and call setShowRawText() in the
        // middle of the refresh.
        QSignalBlocker blocker(m_rawToggle);
        m_rawToggle->setChecked(model.showRawText());
    }
    m_fileButton->setText(model.fileName() ? QStringLiteral("Choose Different File\u2026")
                                           : QStringLiteral("Choose CSV / PDF / Photo\u2026"));
    // findData() gives -1 for an id that is not in the list, which clears the choice rather than
    // showing another account.
    m_account->setCurrentIndex(m_account->findData(model.targetAccountId()));
    m_mode->setCurrentIndex(m_mode->findData(static_cast<int>(model.importMode())));
    // Written only for a different day, so that a date still being typed is not replaced by a
    // refresh some other control caused.
    if (m_date->date() != model.asOfDate())
        m_date->setDate(model.asOfDate());
    m_applyAll->setEnabled(!model.rows().empty());
    {
        QSignalBlocker blocker(m_watchlist);
        m_watchlist->setChecked(model.addToWatchlist());
    }

    // Reading comes before the other states, so rows that are already there give way to the
    // progress page while a file is read.
    if (model.isExtracting())
        m_main->setCurrentWidget(m_progressPage);
    else if (!model.showsWorkArea())
        m_main->setCurrentWidget(m_emptyPage);
    else
        m_main->setCurrentWidget(m_split);

    m_previewPane->setVisible(model.showsPreview());
    m_previewTitle->setText(model.fileName().value_or(QStringLiteral("Statement")));
    // setPlainText() resets the scroll position and the cursor, so unchanged text is left alone.
    if (m_rawText->toPlainText() != model.rawExtractedText())
        m_rawText->setPlainText(model.rawExtractedText());
    // The document the view shows is held here until the view has let go of it.
    QPdfDocument* pdf = model.pdfDocument().get();
    // The view gets the new document first: reassigning m_shownPdf may drop the last reference to
    // the old one, and the view would still point to it. A null document empties the view.
    if (m_shownPdf != model.pdfDocument()) {
        m_pdfView->setDocument(pdf);
        m_shownPdf = model.pdfDocument();
    }
    // Scaled once per photo, not on every edit of a row.
    const qint64 imageKey = model.previewImage() ? model.previewImage()->cacheKey() : 0;
    // Key 0 stands for no photo and is also the starting value, so nothing is done here until a
    // first photo arrives.
    if (imageKey != m_shownImageKey) {
        m_shownImageKey = imageKey;
        // Fits the photo into 600 by 800 with its proportions kept: 3000 by 4000 becomes 600 by
        // 800, and 4000 by 3000 becomes 600 by 450. Smaller photos are enlarged to the same
        // bounds.
        if (model.previewImage())
            m_image->setPixmap(QPixmap::fromImage(*model.previewImage())
                                   .scaled(QSize(600, 800), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            m_image->clear();
    }
    // Text is the fallback as well as a choice: a source with neither PDF nor photo shows its text
    // whatever the toggle says. If both are there, the PDF comes first.
    if (model.showRawText() || (!pdf && !model.previewImage()))
        m_previewStack->setCurrentWidget(m_rawText);
    else if (pdf)
        m_previewStack->setCurrentWidget(m_pdfView);
    else
        m_previewStack->setCurrentWidget(m_imageScroll);

    // The warnings share one label, a line for each. Without any the label is hidden, or its
    // tinted margins would remain as an empty band.
    QStringList warningLines;
    for (const QString& warning : model.warnings())
        warningLines << QStringLiteral("\u26a0 ") + warning;
    m_warnings->setText(warningLines.join(QLatin1Char('\n')));
    m_warnings->setVisible(!warningLines.isEmpty());

    const bool addShares = model.importMode() == ledra::HoldingsImportMode::addShares;
    // The cash controls go with opening lots and need an amount to offer; in the purchase mode the
    // note about Buys stands in their place.
    const bool showsCash = addShares && !model.detectedCashText().isEmpty();
    m_cashToggle->setVisible(showsCash);
    m_cashText->setVisible(showsCash);
    {
        QSignalBlocker blocker(m_cashToggle);
        m_cashToggle->setChecked(model.includeDetectedCash());
    }
    // Equal text is not set again, since setText() would move the cursor to the end while the user
    // types.
    if (m_cashText->text() != model.detectedCashText())
        m_cashText->setText(model.detectedCashText());
    m_cashText->setEnabled(model.includeDetectedCash());
    m_buyNote->setVisible(!addShares);

    m_error->setText(model.errorMessage().value_or(QString()));
    m_error->setVisible(model.errorMessage().has_value());
    m_summary->setText(model.footerSummary());
    m_importButton->setText(model.importButtonTitle());
    // The same canImport() that commitImport() checks, so the button and the method agree.
    m_importButton->setEnabled(model.canImport());
    m_refreshing = false;
}

} // namespace quillfen
