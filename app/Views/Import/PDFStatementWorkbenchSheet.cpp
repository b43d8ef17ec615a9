/*
 * Builds the workbench window around one PDFStatementWorkbenchModel: a header with badges, a stack
 * of three pages (reading, empty, loaded) and a footer with the staging button. User actions go to
 * the model as calls, and its signals come back to the refresh functions, which read the model
 * afresh and keep no copy of its data. The constructor makes the model first, then the widgets,
 * then the connections, and fills the widgets once by hand; reading begins with the first show
 * event. Closing runs through finish(), which stops the model and reports Accepted if something
 * was staged. The destructor takes the widgets down before the model they refer to.
 */
#include "Views/Import/PDFStatementWorkbenchSheet.h"

#include "App/AppState.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Import/BatchSidebarPane.h"
#include "Views/Import/DocumentPreviewPane.h"
#include "Views/Import/RawExtractedTextSheet.h"
#include "Views/Import/StatementPane.h"
#include "Views/Import/WorkbenchStyle.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

namespace {

// Width in pixels of the counted bar; the uncounted spinner takes half of it, 180.
constexpr int kProgressBarWidth = 360;

// Stands in for Options::chooseFiles when the caller gives none. A cancelled dialog returns an
// empty list, which choosePDFsOrImages() takes as "leave everything as it is".
QStringList chooseStatementFiles(QWidget* parent) {
    return QFileDialog::getOpenFileNames(parent, QStringLiteral("Select One or Multiple PDF / Scanned Bank Statements"),
                                         QString(),
                                         QStringLiteral("PDF or Image Statements (*.pdf *.png *.jpg *.jpeg *.heic "
                                                        "*.heif *.tif *.tiff)"));
}

// Keeps the order and any duplicates of the paths; an empty list gives an empty vector, so the
// sheet can be opened without files.
std::vector<QUrl> fileURLs(const QStringList& paths) {
    std::vector<QUrl> urls;
    urls.reserve(static_cast<size_t>(paths.size()));
    for (const QString& path : paths)
        urls.push_back(QUrl::fromLocalFile(path));
    return urls;
}

// Returned without a parent: the layout it is added to hands it to the widget that layout belongs
// to. The same goes for the pages and bars made by the build functions.
QWidget* verticalDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The order in here matters. The options get their defaults before the model and the panes use
// them, the model exists before the builders because they connect to it and pass it on by
// reference, and the widgets exist before the refresh functions, which use them without a null
// check.
PDFStatementWorkbenchSheet::PDFStatementWorkbenchSheet(AppState& state, ledra::LedraVault& vault,
                                                       const QStringList& paths,
                                                       std::optional<QString> preselectedAccountId, QWidget* parent,
                                                       Options options)
    : SheetFrame(parent), m_state(state), m_options(std::move(options)) {
    setObjectName(QStringLiteral("pdfStatementWorkbenchSheet"));
    setWindowTitle(QStringLiteral("PDF / OCR Statement Workbench"));
    setModal(true);
    // Only what the caller left empty is filled in, so the rest of the class can call chooseFiles
    // and confirm and dereference opener without testing them.
    if (!m_options.chooseFiles)
        m_options.chooseFiles = chooseStatementFiles;
    if (!m_options.opener)
        m_options.opener.emplace();
    // Must be settled before buildLoadedView() hands it to the statement pane.
    if (!m_options.confirm)
        m_options.confirm = confirmInMessageBox;

    // The model may report staging after this sheet is gone; the guard keeps that report here.
    QPointer<PDFStatementWorkbenchSheet> self(this);
    m_model = new PDFStatementWorkbenchModel(
        state, vault, std::move(preselectedAccountId), fileURLs(paths),
        [self, onStaged = m_options.onStaged] {
            // The flag is set before the signal goes out, so a slot of staged() that closes the
            // sheet already gets the Accepted result from finish().
            if (self) {
                self->m_didStage = true;
                Q_EMIT self->staged();
            }
            // Called whether or not the sheet still exists. That is why the lambda holds its own
            // copy of the callback and does not read it from m_options, which goes away with the
            // sheet.
            if (onStaged)
                onStaged();
        },
        m_options.environment, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(makeDivider(this));
    // One page shows at a time, picked by refreshContent(). All three are built up front, so the
    // refresh functions can write to the widgets of a hidden page too.
    m_content = new QStackedWidget;
    m_content->setObjectName(QStringLiteral("workbenchContent"));
    m_progressView = buildProgressView();
    m_emptyState = buildEmptyState();
    m_loadedView = buildLoadedView();
    m_content->addWidget(m_progressView);
    m_content->addWidget(m_emptyState);
    m_content->addWidget(m_loadedView);
    layout->addWidget(m_content, 1);
    layout->addWidget(makeDivider(this));
    layout->addWidget(buildFooter());

    using Model = PDFStatementWorkbenchModel;
    // Each of these can change the badges, the page shown, the sidebar or the footer, so all of
    // them are redrawn, along with the raw text sheet if it has been made. The raw text sheet is
    // created on demand, hence the test.
    for (auto signal : {&Model::entriesChanged, &Model::selectedEntryIdChanged, &Model::batchViewChanged,
                        &Model::activePreviewChanged})
        connect(m_model, signal, this, [this] {
            refreshHeader();
            refreshContent();
            refreshFooter();
            if (m_rawTextSheet)
                m_rawTextSheet->refresh();
        });
    // A change inside an entry leaves the page and the window size alone; only the texts in the
    // header and footer are read again.
    connect(m_model, &Model::entryChanged, this, [this] {
        refreshHeader();
        refreshFooter();
    });
    connect(m_model, &Model::rowsReset, this, &PDFStatementWorkbenchSheet::refreshFooter);
    connect(m_model, &Model::rowChanged, this, &PDFStatementWorkbenchSheet::refreshFooter);
    // The page is chosen here as well, since isExtracting() decides between the progress page and
    // the other two.
    connect(m_model, &Model::extractionChanged, this, [this] {
        refreshContent();
        refreshProgress();
        refreshFooter();
    });
    for (auto signal : {&Model::stagingChanged, &Model::selectedAccountIdChanged, &Model::openAccountsChanged,
                        &Model::archivePDFInVaultChanged})
        connect(m_model, signal, this, &PDFStatementWorkbenchSheet::refreshFooter);
    connect(m_model, &Model::showingRawTextSheetChanged, this, &PDFStatementWorkbenchSheet::followRawTextSheet);
    // Connected to finish() and not to reject(), so a close asked for by the model does not go
    // through mayDiscard().
    connect(m_model, &Model::closeRequested, this, &PDFStatementWorkbenchSheet::finish);

    // The signals report changes only, so the first state has to be fetched here. refreshContent()
    // already sizes the window, which makes the last call return early unless the number of
    // entries has crossed two in between.
    refreshHeader();
    refreshContent();
    refreshProgress();
    refreshFooter();
    refreshSize();
}

// Stopping comes first, while the widgets that listen to the model are still there.
PDFStatementWorkbenchSheet::~PDFStatementWorkbenchSheet() {
    m_model->stop();
    // The model was made first, so QObject would delete it before the widgets that hold it by
    // reference; a widget hidden on its way out (the profile popover) still tells it. The widgets
    // go first.
    const QList<QWidget*> widgets = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Direct children are enough, because each takes its own children along; the raw text sheet is
    // one of them. The list is separate from the sheet's own list of children, which shrinks as
    // they are deleted.
    qDeleteAll(widgets);
}

// The badges are made without text; refreshHeader() fills them and hides those that have nothing
// to say.
QWidget* PDFStatementWorkbenchSheet::buildHeader() {
    using namespace workbench_style;
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("workbenchHeader"));
    makeBar(*header);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(symbol(QStringLiteral("doc.viewfinder"), *style()).pixmap(20, 20));
    titleRow->addWidget(icon);
    QLabel* title = plainLabel(QStringLiteral("PDF / OCR Statement Workbench"), "workbenchTitle");
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    titleRow->addWidget(title);
    const QColor accent = accentColor(*this);
    m_statementCount = capsule(QString(), "statementCountBadge", accent, 0.15, accent, 8, 2);
    m_institution = capsule(QString(), "institutionBadge", accent, 0.14, accent, 8, 2);
    m_last4 = capsule(QString(), "accountLast4Badge", palette().color(QPalette::Mid), 0.35,
                      palette().color(QPalette::Text), 7, 2);
    m_last4->setFont(monospacedCaption(font()));
    m_ocrBadge = capsule(QString(), "ocrBadge", kOcrColor, 0.15, kOcrColor, 7, 2);
    for (QLabel* badge : {m_statementCount, m_institution, m_last4, m_ocrBadge})
        titleRow->addWidget(badge);
    titleRow->addStretch();
    titles->addLayout(titleRow);
    m_subtitle = plainLabel(QString(), "workbenchSubtitle");
    m_subtitle->setFont(caption(m_subtitle->font()));
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(m_subtitle);
    // The titles take all spare width, which keeps the two buttons at the right edge.
    row->addLayout(titles, 1);

    m_chooseButton = smallButton(QStringLiteral("Choose Statement PDFs\u2026"), "chooseFilesButton");
    row->addWidget(m_chooseButton);
    m_rawTextButton = smallButton(QStringLiteral("Raw Text"), "rawTextButton", QStringLiteral("doc.plaintext"));
    m_rawTextButton->setToolTip(QStringLiteral("Inspect spatially extracted lines from the current PDF"));
    row->addWidget(m_rawTextButton);
    connect(m_chooseButton, &QPushButton::clicked, this, &PDFStatementWorkbenchSheet::choosePDFsOrImages);
    // The button only raises the model's flag; followRawTextSheet() opens the sheet when the
    // change is announced. Opening it here directly would leave the flag out of step with what is
    // on screen.
    connect(m_rawTextButton, &QPushButton::clicked, this, [this] { m_model->setShowingRawTextSheet(true); });
    return header;
}

// The page holds two alternatives, a spinner with a fixed text and a counted bar with a text and
// file name. refreshProgress() shows one of them; the note and the cancel button stay in both
// cases.
QWidget* PDFStatementWorkbenchSheet::buildProgressView() {
    using namespace workbench_style;
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("extractionProgressView"));
    auto* layout = new QVBoxLayout(view);
    layout->setSpacing(14);
    layout->addStretch();
    m_spinner = new QProgressBar;
    m_spinner->setObjectName(QStringLiteral("extractionSpinner"));
    // A range of 0 to 0 turns a QProgressBar into a busy indicator without a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedWidth(kProgressBarWidth / 2);
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_spinnerText = plainLabel(QStringLiteral("Extracting statement layout & transactions on-device\u2026"),
                               "extractionSpinnerText");
    QFont headline = m_spinnerText->font();
    headline.setWeight(QFont::DemiBold);
    m_spinnerText->setFont(headline);
    layout->addWidget(m_spinnerText, 0, Qt::AlignHCenter);
    m_progressBar = new QProgressBar;
    m_progressBar->setObjectName(QStringLiteral("extractionProgressBar"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedWidth(kProgressBarWidth);
    layout->addWidget(m_progressBar, 0, Qt::AlignHCenter);
    m_progressText = plainLabel(QString(), "extractionProgressText");
    m_progressText->setFont(headline);
    layout->addWidget(m_progressText, 0, Qt::AlignHCenter);
    m_progressFile = plainLabel(QString(), "extractionCurrentFile");
    m_progressFile->setFont(monospacedCaption(font()));
    m_progressFile->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_progressFile, 0, Qt::AlignHCenter);
    QLabel* note = plainLabel(QStringLiteral("Processing sequentially on-device so memory stays low even for 50+ "
                                             "statements."),
                              "extractionNote");
    note->setFont(caption(note->font()));
    note->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(note, 0, Qt::AlignHCenter);
    layout->addSpacing(4 - layout->spacing());
    QPushButton* cancel = smallButton(QStringLiteral("Cancel Extraction"), "cancelExtractionButton");
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    layout->addStretch();
    // Goes straight to the model, unlike the footer's Cancel, which goes through reject() and
    // closes the sheet.
    connect(cancel, &QPushButton::clicked, m_model, &PDFStatementWorkbenchModel::cancelExtraction);
    return view;
}

QWidget* PDFStatementWorkbenchSheet::buildEmptyState() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("emptyPickerState"));
    auto* layout = new QVBoxLayout(view);
    layout->addStretch();
    auto* placeholder = new EmptyStateView;
    placeholder->setContent(QStringLiteral("Import PDF or Scanned Bank Statements"),
                            QStringLiteral("doc.text.viewfinder"),
                            QStringLiteral("Choose a single statement\u2014or select dozens of monthly PDFs at once. "
                                           "Quillfen extracts transactions locally, verifies Opening + Net = Ending "
                                           "math for every month, and highlights any statement that needs "
                                           "attention."));
    placeholder->setMaximumWidth(620);
    layout->addWidget(placeholder, 0, Qt::AlignHCenter);
    auto* choose = new QPushButton(QStringLiteral("Choose Statement PDFs\u2026"));
    choose->setObjectName(QStringLiteral("emptyChooseFilesButton"));
    // Push buttons in a dialog are auto-default and take over the Enter key while they have the
    // focus. Switched off here and on Cancel, so that the stage button remains the dialog's
    // default.
    choose->setAutoDefault(false);
    choose->setMinimumHeight(34);
    QFont big = choose->font();
    big.setWeight(QFont::DemiBold);
    choose->setFont(big);
    layout->addWidget(choose, 0, Qt::AlignHCenter);
    layout->addStretch();
    connect(choose, &QPushButton::clicked, this, &PDFStatementWorkbenchSheet::choosePDFsOrImages);
    return view;
}

// The sidebar and its divider are always built, but refreshContent() shows them only for two or
// more entries. Both panes and the sidebar keep a reference to the model, which is why the
// destructor deletes them before it.
QWidget* PDFStatementWorkbenchSheet::buildLoadedView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("loadedBatchView"));
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new BatchSidebarPane(*m_model);
    row->addWidget(m_sidebar);
    m_sidebarDivider = verticalDivider();
    row->addWidget(m_sidebarDivider);
    m_split = new QSplitter(Qt::Horizontal);
    m_split->setObjectName(QStringLiteral("workbenchSplit"));
    // Without this the user could drag the handle until one of the panes disappears.
    m_split->setChildrenCollapsible(false);
    m_documentPane = new DocumentPreviewPane(*m_model);
    m_statementPane = new StatementPane(*m_model, m_options.confirm);
    m_split->addWidget(m_documentPane);
    m_split->addWidget(m_statementPane);
    // When the window grows, the extra width goes to the statement pane and the document keeps its
    // width.
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    row->addWidget(m_split, 1);
    connect(m_documentPane, &DocumentPreviewPane::openRequested, this, &PDFStatementWorkbenchSheet::openFile);
    return view;
}

// The toggle's label and the stage button's title are left empty here, because both depend on the
// model and are set by refreshFooter().
QWidget* PDFStatementWorkbenchSheet::buildFooter() {
    using namespace workbench_style;
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("workbenchFooter"));
    makeBar(*footer);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(12);
    m_archiveToggle = new QCheckBox;
    m_archiveToggle->setObjectName(QStringLiteral("archiveToggle"));
    m_archiveToggle->setFont(caption(m_archiveToggle->font()));
    row->addWidget(m_archiveToggle);
    row->addStretch();
    // The box puts the buttons in the platform's usual order. Its accepted and rejected signals
    // are not used; the two buttons are connected one by one below.
    auto* box = new QDialogButtonBox;
    box->setObjectName(QStringLiteral("buttonBox"));
    m_cancelButton = box->addButton(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    m_stagingSpinner = new QProgressBar;
    m_stagingSpinner->setObjectName(QStringLiteral("stagingSpinner"));
    m_stagingSpinner->setRange(0, 0);
    m_stagingSpinner->setTextVisible(false);
    m_stagingSpinner->setFixedWidth(80);
    row->addWidget(m_stagingSpinner);
    // AcceptRole only affects where the button is placed. With the box's accepted signal
    // unconnected, a click starts the staging and does not close the dialog.
    m_stageButton = box->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_stageButton->setObjectName(QStringLiteral("stageButton"));
    m_stageButton->setDefault(true);
    // Staging runs in the background; the sheet closes when it is known to have worked.
    row->addWidget(box);
    connect(m_archiveToggle, &QCheckBox::toggled, m_model, &PDFStatementWorkbenchModel::setArchivePDFInVault);
    connect(m_cancelButton, &QPushButton::clicked, this, &PDFStatementWorkbenchSheet::reject);
    connect(m_stageButton, &QPushButton::clicked, m_model, &PDFStatementWorkbenchModel::stageAllIncludedStatements);
    return footer;
}

// Without an active entry the institution, digits and raw text button are hidden, and the texts
// are emptied so that nothing of an earlier statement remains. The count and OCR badges come from
// the model ready-made and are hidden when it returns no text.
void PDFStatementWorkbenchSheet::refreshHeader() {
    const BatchStatementEntry* active = m_model->activeEntry();
    const std::optional<QString> count = m_model->statementCountBadgeText();
    m_statementCount->setVisible(count.has_value());
    showText(m_statementCount, count.value_or(QString()));
    // The conditional yields a temporary optional, not the entry's own field; binding it to a
    // const reference keeps it alive until the end of the function. An empty string counts as
    // missing, just like no value.
    const std::optional<QString>& institution = active ? active->extracted.detectedInstitution : std::nullopt;
    m_institution->setVisible(institution.has_value() && !institution->isEmpty());
    showText(m_institution, institution.value_or(QString()));
    const std::optional<QString>& last4 = active ? active->extracted.accountLast4 : std::nullopt;
    m_last4->setVisible(last4.has_value() && !last4->isEmpty());
    // Four bullets go before the digits: "1234" is shown as "••••1234".
    showText(m_last4, last4 ? QStringLiteral("\u2022\u2022\u2022\u2022") + *last4 : QString());
    const std::optional<QString> ocr = m_model->ocrBadgeText();
    m_ocrBadge->setVisible(ocr.has_value());
    showText(m_ocrBadge, ocr.value_or(QString()));
    showText(m_subtitle, m_model->headerSubtitle());
    m_rawTextButton->setVisible(active != nullptr);
}

// A running extraction wins over existing entries, so the progress page also covers a batch that
// is already loaded. Only when nothing runs does the number of entries decide between the loaded
// and the empty page.
void PDFStatementWorkbenchSheet::refreshContent() {
    // Remembered before the switch, so that the focus moves only on arrival at the loaded page.
    // This function also runs while the user is working there, for instance on selecting another
    // entry, and must not pull the caret away each time.
    QWidget* const shown = m_content->currentWidget();
    if (m_model->isExtracting())
        m_content->setCurrentWidget(m_progressView);
    else if (!m_model->entries().empty())
        m_content->setCurrentWidget(m_loadedView);
    else
        m_content->setCurrentWidget(m_emptyState);
    // The statement's fields show once its documents are read: the caret goes to the first of
    // them, whether or not the window was active when reading began.
    if (shown != m_loadedView && m_content->currentWidget() == m_loadedView && isVisible())
        focusFirstField();
    // A single statement needs no list to choose from, so the sidebar begins at two entries, the
    // same limit refreshSize() uses.
    const bool batch = m_model->entries().size() >= 2;
    m_sidebar->setVisible(batch);
    m_sidebarDivider->setVisible(batch);
    refreshSize();
}

void PDFStatementWorkbenchSheet::refreshProgress() {
    const bool counted = m_model->showsExtractionCount();
    m_spinner->setVisible(!counted);
    m_spinnerText->setVisible(!counted);
    m_progressBar->setVisible(counted);
    m_progressText->setVisible(counted);
    m_progressFile->setVisible(counted);
    // The maximum is at least 1 because 0 to 0 would make the bar a busy indicator. With a total
    // of 0 the range becomes 0 to 1 and the bar stands empty.
    m_progressBar->setRange(0, std::max(1, m_model->extractTotalCount()));
    // QProgressBar ignores a value beyond its range, so a count above the maximum is cut down to
    // it: 13 of 12 shows a full bar. The range has to be set first, since the limit is read back
    // from the bar.
    m_progressBar->setValue(std::min(m_model->extractCompletedCount(), m_progressBar->maximum()));
    showText(m_progressText, m_model->extractionProgressText());
    showText(m_progressFile, m_model->extractCurrentFileName());
}

// Runs after almost every signal of the model, so it has to cope with any state, including no
// entries and a staging in progress.
void PDFStatementWorkbenchSheet::refreshFooter() {
    const bool hasEntries = !m_model->entries().empty();
    m_archiveToggle->setVisible(hasEntries);
    if (m_archiveToggle->text() != m_model->archiveOptionLabel())
        m_archiveToggle->setText(m_model->archiveOptionLabel());
    showChecked(m_archiveToggle, m_model->archivePDFInVault());
    const bool staging = m_model->isStaging();
    m_stagingSpinner->setVisible(staging);
    // While staging the button has no title and the spinner beside it shows the activity; the
    // title returns with the next refresh after the staging ends.
    m_stageButton->setText(staging ? QString() : m_model->stageButtonTitle());
    m_stageButton->setEnabled(m_model->canStage());
    // A new batch waits until the one being staged has reported.
    m_chooseButton->setEnabled(!staging);
}

// Acts on the first call and then only when the number of entries crosses two. Going from 1 to 2
// sets the sizes anew; going from 2 to 5 returns at once, so the window and splitter stay as the
// user arranged them. A negative m_sizedForEntries means that no size has been set yet.
void PDFStatementWorkbenchSheet::refreshSize() {
    const int entries = static_cast<int>(m_model->entries().size());
    const bool batch = entries >= 2;
    if (m_sizedForEntries >= 0 && (m_sizedForEntries >= 2) == batch)
        return;
    m_sizedForEntries = entries;
    const QSize minimum = batch ? kBatchMinimumSize : kSingleMinimumSize;
    const QSize ideal = batch ? kBatchIdealSize : kSingleIdealSize;
    // Going back to a single statement lowers the minimum but does not shrink the window.
    setMinimumSize(minimum);
    // Growing to the batch's ideal size only; a window the user made larger stays as it is.
    if (width() < ideal.width() || height() < ideal.height())
        resize(std::max(width(), ideal.width()), std::max(height(), ideal.height()));
    const int documentWidth = batch ? 420 : 480;
    // QSplitter treats these numbers as proportions when they do not add up to its real width, so
    // they need not allow for the sidebar or for a larger window.
    m_split->setSizes({documentWidth, std::max(StatementPane::kMinimumWidth, ideal.width() - documentWidth)});
}

// Follows the model's flag in both directions. The sheet is made on first use and afterwards
// hidden and reused; as a child of this one it is deleted with it.
void PDFStatementWorkbenchSheet::followRawTextSheet() {
    if (!m_model->showingRawTextSheet()) {
        if (m_rawTextSheet && m_rawTextSheet->isVisible())
            m_rawTextSheet->hide();
        return;
    }
    if (!m_rawTextSheet)
        m_rawTextSheet = new RawExtractedTextSheet(*m_model, this);
    // A sheet kept from an earlier use is brought up to date before it appears.
    m_rawTextSheet->refresh();
    m_rawTextSheet->setModal(true);
    m_rawTextSheet->show();
}

// Serves both the header's button and the one on the empty page. Cancelling the file dialog leaves
// the loaded batch untouched.
void PDFStatementWorkbenchSheet::choosePDFsOrImages() {
    const QStringList paths = m_options.chooseFiles(this);
    if (paths.isEmpty())
        return;
    m_model->loadDocuments(fileURLs(paths));
}

// The opener returns a message when it refuses and nothing when it succeeds, so only a refusal
// reaches the app's error display. The constructor made sure that there is an opener.
void PDFStatementWorkbenchSheet::openFile(const QUrl& fileURL) {
    if (const std::optional<QString> refusal = m_options.opener->openDocument(fileURL.toLocalFile()))
        m_state.setErrorMessage(*refusal);
}

// Does nothing while finish() is already at work, and leaves the sheet open when mayDiscard() says
// no.
void PDFStatementWorkbenchSheet::reject() {
    if (m_finishing || !mayDiscard())
        return;
    // "Cancel" stops a run under way and closes; the model asks for the close itself.
    m_model->cancel();
    finish();
}

void PDFStatementWorkbenchSheet::finish() {
    if (m_finishing)
        return;
    // Set while stop() and done() run, so that a call to finish() or reject() coming back from
    // either of them returns at once.
    m_finishing = true;
    m_model->stop();
    if (m_rawTextSheet)
        m_rawTextSheet->hide();
    // The result tells whether something was staged while the sheet existed, not which button
    // closed it: Cancel after a successful staging still gives Accepted.
    done(m_didStage ? QDialog::Accepted : QDialog::Rejected);
    // Cleared again, as otherwise a sheet that is shown a second time could not be closed.
    m_finishing = false;
}

void PDFStatementWorkbenchSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events can come more than once, for example when a minimized window is restored. The
    // exchange returns the old value: false the first time, so the model starts, and true from
    // then on.
    if (std::exchange(m_started, true))
        return;
    m_model->start();
}

// QDialog answers the closing of a visible dialog by calling reject(), so the window's close
// button takes the same way as Cancel and the sheet stays if reject() leaves it visible.
void PDFStatementWorkbenchSheet::closeEvent(QCloseEvent* event) {
    m_model->stop();
    QDialog::closeEvent(event);
}

} // namespace quillfen
