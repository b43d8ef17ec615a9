/*
 * Runs the import of tax documents from choosing files, through reading them, to checking the
 * results next to the source. The workbench model owns the items and the extraction; this sheet
 * sends user edits to it by item id and redraws on its signals. A stack shows one of three pages,
 * for progress, review or the empty state, depending on whether the model is extracting and has
 * items. A change of items rebuilds the list and the editor from nothing, with a flag that keeps
 * the list's own signals from being taken for user input. Import and cancel both end in the model
 * before the dialog closes.
 */
#include "Views/Tax/TaxFormWorkbenchSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "ViewModels/Tax/TaxHubTexts.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Tax/TaxHubCards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfDocument>
#include <QPdfView>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quillfen {

using namespace taxcards;

namespace {

// The chooser used when the caller supplies none. It returns an empty list when the user cancels.
QStringList chooseTaxFiles(QWidget* parent) {
    return QFileDialog::getOpenFileNames(parent, QStringLiteral("Select Tax Forms (PDF or Photo)"), QString(),
                                         QStringLiteral("PDF or Image Files (*.pdf *.png *.jpg *.jpeg *.heic *.heif "
                                                        "*.tif *.tiff *.bmp *.gif *.webp)"));
}

// Takes its colour from the parent, so the parent must not be null.
QLabel* small(const QString& text, QWidget* parent) {
    return styledLabel(text, secondary(*parent), QFont::Normal, -1, parent);
}

} // namespace

// The model is a child of the sheet and is deleted with it, while the state and the vault are
// passed on by reference. A caller may supply its own file chooser; an empty one falls back to the
// file dialog.
TaxFormWorkbenchSheet::TaxFormWorkbenchSheet(AppState& state, ledra::LedraVault& vault, std::int64_t defaultTaxYear,
                                             TaxFormWorkbenchModel::OnImported onImported, QWidget* parent,
                                             ChooseFiles chooseFiles)
    : SheetFrame(parent), m_model(new TaxFormWorkbenchModel(state, vault, defaultTaxYear, std::move(onImported), this)),
      m_chooseFiles(chooseFiles ? std::move(chooseFiles) : ChooseFiles(&chooseTaxFiles)) {
    setObjectName(QStringLiteral("taxFormWorkbenchSheet"));
    setWindowTitle(QStringLiteral("Tax Form PDF & OCR Workbench"));
    setFixedSize(1020, 680);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QStyle& style = *this->style();

    // Header.
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 12, 18, 12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        styledLabel(QStringLiteral("Tax Form PDF & OCR Workbench"), primary(*this), QFont::DemiBold, 3, header));
    titles->addWidget(small(QStringLiteral("Import W-2, 1099-INT/DIV/B/NEC/R, Form 1098, or Form 1040 PDFs or photos "
                                           "locally with side-by-side verification."),
                            header));
    headerRow->addLayout(titles, 1);
    m_rawText = new QCheckBox(QStringLiteral("Raw Extracted Text"), header);
    m_rawText->setObjectName(QStringLiteral("rawTextToggle"));
    // Redraws the preview alone, so the editor, its fields and the keyboard focus stay as they
    // are.
    connect(m_rawText, &QCheckBox::toggled, this, [this](bool on) {
        m_showRawText = on;
        redrawPreview();
    });
    headerRow->addWidget(m_rawText);
    m_pickButton = new QPushButton(symbolIcon(QStringLiteral("doc.badge.plus"), style), QString(), header);
    m_pickButton->setObjectName(QStringLiteral("pickFilesButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then open
    // the file chooser. Turning it off here and on the empty page leaves Enter to the import
    // button.
    m_pickButton->setAutoDefault(false);
    connect(m_pickButton, &QPushButton::clicked, this, &TaxFormWorkbenchSheet::pickFiles);
    headerRow->addWidget(m_pickButton);
    column->addWidget(header);
    column->addWidget(makeDivider(this));

    // Holds the progress, review and empty pages. redrawExtraction picks among them by pointer, so
    // their order in the stack does not matter.
    m_content = new QStackedWidget(this);
    // Reading.
    m_progressPage = new QWidget(m_content);
    auto* progressColumn = new QVBoxLayout(m_progressPage);
    progressColumn->addStretch(1);
    m_progress = new QProgressBar(m_progressPage);
    m_progress->setObjectName(QStringLiteral("extractionProgress"));
    m_progress->setFixedWidth(320);
    m_progress->setTextVisible(false);
    progressColumn->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_progressText =
        small(QStringLiteral("Extracting text & scanning tax boxes locally (Qt PDF + Tesseract OCR)…"), m_progressPage);
    m_progressText->setObjectName(QStringLiteral("extractionText"));
    progressColumn->addWidget(m_progressText, 0, Qt::AlignHCenter);
    progressColumn->addStretch(1);
    m_content->addWidget(m_progressPage);

    // Reviewing: the document at the left, the list and the editor at the right.
    auto* split = new QSplitter(Qt::Horizontal, m_content);
    m_reviewPage = split;
    auto* previewPane = new QWidget(split);
    previewPane->setMinimumWidth(380);
    auto* previewColumn = new QVBoxLayout(previewPane);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->setSpacing(0);
    auto* strip = new QWidget(previewPane);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(10, 6, 10, 6);
    auto* docIcon = new QLabel(strip);
    docIcon->setPixmap(symbolIcon(QStringLiteral("doc.richtext"), style).pixmap(14, 14));
    stripRow->addWidget(docIcon);
    m_previewTitle = styledLabel(QString(), primary(*this), QFont::DemiBold, 0, strip);
    m_previewTitle->setObjectName(QStringLiteral("previewFileName"));
    stripRow->addWidget(m_previewTitle, 1);
    m_ocrBadge = styledLabel(QStringLiteral("Tesseract OCR"), orange(), QFont::DemiBold, -1, strip);
    m_ocrBadge->setObjectName(QStringLiteral("ocrBadge"));
    m_ocrBadge->setStyleSheet(QStringLiteral("QLabel#ocrBadge { background: rgba(255,149,0,36); border-radius: 8px; "
                                             "padding: 2px 8px; }"));
    stripRow->addWidget(m_ocrBadge);
    previewColumn->addWidget(strip);
    previewColumn->addWidget(makeDivider(previewPane));
    // Here the order does matter, because redrawPreview selects by number: 0 is the raw text, 1
    // the PDF, 2 the image and 3 the placeholder. A page inserted in between would shift those
    // numbers.
    m_preview = new QStackedWidget(previewPane);
    // Made without a parent, as the scroll area below takes it over.
    m_rawTextView = makePlainLabel(QString(), QStringLiteral("rawTextView"));
    // A fixed-width font keeps columns in the extracted text aligned where the text uses spaces
    // for them.
    m_rawTextView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_rawTextView->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_rawTextView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* rawScroll = new QScrollArea(m_preview);
    rawScroll->setWidgetResizable(true);
    rawScroll->setWidget(m_rawTextView);
    m_preview->addWidget(rawScroll);
    m_pdfView = new QPdfView(m_preview);
    m_pdfView->setObjectName(QStringLiteral("pdfPreview"));
    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_preview->addWidget(m_pdfView);
    m_imageView = new QLabel;
    m_imageView->setObjectName(QStringLiteral("imagePreview"));
    m_imageView->setAlignment(Qt::AlignCenter);
    auto* imageScroll = new QScrollArea(m_preview);
    imageScroll->setWidgetResizable(true);
    imageScroll->setWidget(m_imageView);
    m_preview->addWidget(imageScroll);
    auto* noPreview = new EmptyStateView(m_preview);
    noPreview->setContent(QStringLiteral("No Visual Preview"), QStringLiteral("doc"));
    m_preview->addWidget(noPreview);
    previewColumn->addWidget(m_preview, 1);

    auto* reviewPane = new QWidget(split);
    reviewPane->setMinimumWidth(420);
    auto* reviewColumn = new QVBoxLayout(reviewPane);
    reviewColumn->setContentsMargins(0, 0, 0, 0);
    reviewColumn->setSpacing(0);
    m_list = new QListWidget(reviewPane);
    m_list->setObjectName(QStringLiteral("taxItemList"));
    m_list->setAlternatingRowColors(true);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rebuilding the list moves the current row as well, and clearing it reports row -1. The
        // flag and the range check let through just a row the model still has.
        if (m_syncing || row < 0 || row >= static_cast<int>(m_model->items().size()))
            return;
        m_model->select(m_model->items()[static_cast<std::size_t>(row)].id);
    });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* changed) {
        // itemChanged also fires for icons, tooltips and data set while a row is being built.
        // Without the flag, those would reach the model as if the user had ticked a box.
        if (m_syncing)
            return;
        // The id stored on the row names the item, so this does not depend on the row's position.
        m_model->setIncluded(changed->data(Qt::UserRole).toString(), changed->checkState() == Qt::Checked);
    });
    reviewColumn->addWidget(m_list);
    reviewColumn->addWidget(makeDivider(reviewPane));
    m_editorScroll = new QScrollArea(reviewPane);
    m_editorScroll->setWidgetResizable(true);
    m_editorScroll->setFrameShape(QFrame::NoFrame);
    reviewColumn->addWidget(m_editorScroll, 1);
    split->addWidget(previewPane);
    split->addWidget(reviewPane);
    // Starting widths for the two panes; the user can drag the divider down to the minimum widths
    // of 380 and 420 set above.
    split->setSizes({460, 500});
    m_content->addWidget(split);

    // Empty.
    m_emptyPage = new QWidget(m_content);
    auto* emptyColumn = new QVBoxLayout(m_emptyPage);
    emptyColumn->addStretch(1);
    auto* empty = new EmptyStateView(m_emptyPage);
    empty->setContent(QStringLiteral("Drop or Select Tax Forms"), QStringLiteral("doc.viewfinder"),
                      QStringLiteral("Supports digital PDFs and scanned paper photos of W-2, 1099-INT, 1099-DIV, "
                                     "1099-B, 1099-NEC, 1099-R, Form 1098, and Form 1040. Everything runs 100% "
                                     "locally on your computer."));
    emptyColumn->addWidget(empty);
    auto* choose = new QPushButton(QStringLiteral("Choose Tax PDFs or Photos…"), m_emptyPage);
    choose->setObjectName(QStringLiteral("chooseFilesButton"));
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &TaxFormWorkbenchSheet::pickFiles);
    emptyColumn->addWidget(choose, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(2);
    m_content->addWidget(m_emptyPage);
    column->addWidget(m_content, 1);

    m_error = makeErrorLine(QStringLiteral("workbenchError"), this);
    m_error->setContentsMargins(18, 4, 18, 4);
    column->addWidget(m_error);
    column->addWidget(makeDivider(this));

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(14, 10, 14, 10);
    m_archive = new QCheckBox(QStringLiteral("Archive source PDFs/photos into Vault Attachments"), footer);
    m_archive->setObjectName(QStringLiteral("archiveToggle"));
    // Set before the connection below is made, so showing the model's present choice does not send
    // it back to the model.
    m_archive->setChecked(m_model->archivePDFs());
    connect(m_archive, &QCheckBox::toggled, this, [this](bool on) { m_model->setArchivePDFs(on); });
    footerRow->addWidget(m_archive);
    footerRow->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Goes to this class's own reject, which may ask first and stops the reading.
    connect(cancel, &QPushButton::clicked, this, &TaxFormWorkbenchSheet::reject);
    // Made without text: redrawFooter gives it its label and decides whether it is enabled.
    m_importButton = new QPushButton(footer);
    m_importButton->setObjectName(QStringLiteral("importButton"));
    m_importButton->setDefault(true);
    connect(m_importButton, &QPushButton::clicked, this, &TaxFormWorkbenchSheet::commitImport);
    footerRow->addWidget(makeSheetButtonBox(
        footer, {{cancel, QDialogButtonBox::RejectRole}, {m_importButton, QDialogButtonBox::AcceptRole}}));
    column->addWidget(footer);

    // Connected once the widgets exist, because the redraw functions use nearly the whole sheet.
    // The call to redrawItems at the end then draws the starting state, which no signal has
    // announced.
    connect(m_model, &TaxFormWorkbenchModel::itemsChanged, this, &TaxFormWorkbenchSheet::redrawItems);
    connect(m_model, &TaxFormWorkbenchModel::extractionChanged, this, &TaxFormWorkbenchSheet::redrawExtraction);
    connect(m_model, &TaxFormWorkbenchModel::errorChanged, this, [this] {
        m_error->setText(m_model->errorMessage().value_or(QString()));
        m_error->setVisible(m_model->errorMessage().has_value());
    });
    m_error->hide();
    redrawItems();
}

// Serves both the header button and the button on the empty page. A cancelled choice gives no
// paths, and the model is then called with an empty vector.
void TaxFormWorkbenchSheet::pickFiles() {
    const QStringList paths = m_chooseFiles(this);
    std::vector<QUrl> files;
    for (const QString& path : paths)
        files.push_back(QUrl::fromLocalFile(path));
    m_model->addFiles(files);
}

void TaxFormWorkbenchSheet::commitImport() {
    // A false result leaves the sheet open with its items. The caller's onImported callback was
    // handed to the model in the constructor, so it is not called here.
    if (m_model->commitImport())
        accept();
}

// Closing stops the reading; a result still on its way is dropped with the sheet.
void TaxFormWorkbenchSheet::reject() {
    // Asked before anything is stopped, so a refusal leaves both the sheet and a running
    // extraction untouched.
    if (!mayDiscard())
        return;
    m_model->cancel();
    QDialog::reject();
}

void TaxFormWorkbenchSheet::redrawExtraction() {
    // Remembers the page from before the switch, so the check further down can tell arriving on
    // the review page from merely staying there. Without it, a redraw during review would pull the
    // caret away from the field in use.
    QWidget* const shown = m_content->currentWidget();
    if (m_model->isExtracting()) {
        // A QProgressBar with both ends at 0 turns into a busy indicator, so the upper end is kept
        // at 1 or more.
        m_progress->setRange(0, std::max(1, m_model->filesTotal()));
        m_progress->setValue(m_model->filesDone());
        m_content->setCurrentWidget(m_progressPage);
    } else {
        // With the reading over, the items decide: none leads to the empty page, one or more to
        // the review page.
        m_content->setCurrentWidget(m_model->items().empty() ? m_emptyPage : m_reviewPage);
    }
    // The forms' fields show once the files are read: the caret goes to the first of them, once the
    // editor has been built for the items read (it is built anew when they change).
    if (shown != m_reviewPage && m_content->currentWidget() == m_reviewPage && isVisible())
        QTimer::singleShot(0, this, [this] {
            // Tested again because the page may have changed between queuing this call and running
            // it, for instance when more files were added. Having the sheet as context object
            // drops the call if the sheet is destroyed first.
            if (m_content->currentWidget() == m_reviewPage)
                focusFirstField();
        });
    // Runs for both branches. redrawItems ends in this function too, so the footer follows changes
    // of the items as well as of the extraction.
    redrawFooter();
}

// The pick button's wording follows the presence of items, while the import button's label and
// enabled state come from the model.
void TaxFormWorkbenchSheet::redrawFooter() {
    m_pickButton->setText(m_model->items().empty() ? QStringLiteral("Select Tax PDFs / Photos…")
                                                   : QStringLiteral("Add More Files…"));
    m_importButton->setText(m_model->importButtonLabel());
    m_importButton->setEnabled(m_model->canImport());
}

// Rebuilds the list from the model, then redraws preview, editor, page and footer to match. It is
// also the constructor's way of drawing the sheet for the first time.
void TaxFormWorkbenchSheet::redrawItems() {
    // Raised until the list is complete, since clear, setCheckState and setCurrentRow below make
    // the list emit the signals that the handlers in the constructor listen to.
    m_syncing = true;
    const auto& items = m_model->items();
    m_list->clear();
    const QStyle& style = *this->style();
    for (const LoadedTaxItem& entry : items) {
        QString first = entry.taxYearText + u' ' + ledra::shortLabel(entry.parsed.formType);
        if (!entry.issuerName.trimmed().isEmpty())
            first += QStringLiteral(" — ") + entry.issuerName;
        if (entry.imported)
            first += QStringLiteral(" (Imported)");
        // Passing the list as parent also appends the row, so rows end up in the same order as the
        // model's items. The selection handler relies on that when it uses the row as an index.
        auto* row = new QListWidgetItem(first + u'\n' + entry.fileName, m_list);
        row->setData(Qt::UserRole, entry.id);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // An imported item loses the flag that lets the user tick it. Its check mark is still
        // drawn from the entry's include value, as a fixed state.
        if (!entry.imported)
            flags |= Qt::ItemIsUserCheckable;
        row->setFlags(flags);
        row->setCheckState(entry.include ? Qt::Checked : Qt::Unchecked);
        if (!entry.parsed.warnings.isEmpty())
            row->setIcon(symbolIcon(QStringLiteral("exclamationmark.triangle.fill"), style));
        if (entry.imported)
            row->setToolTip(QStringLiteral("Already imported"));
    }
    const int rows = static_cast<int>(items.size());
    // Allows 44 per row within 90 and 170: one row gives 90, three give 132, and four would need
    // 176 but get 170 and scroll.
    m_list->setFixedHeight(std::clamp(44 * rows, 90, 170));
    // Restores the model's selection, which clearing the list had dropped from view. With nothing
    // selected in the model, the list keeps no current row.
    if (const auto index = m_model->selectedIndex())
        m_list->setCurrentRow(static_cast<int>(*index));
    // Lowered before the redraws below, which do not touch the list.
    m_syncing = false;
    redrawPreview();
    redrawEditor();
    redrawExtraction();
}

void TaxFormWorkbenchSheet::redrawPreview() {
    // Null when nothing is selected. The pointer is used within this call and not stored.
    LoadedTaxItem* entry = m_model->selectedItem();
    m_previewTitle->setText(entry ? entry->fileName : QString());
    m_ocrBadge->setVisible(entry && entry->usedVisionOCR);
    if (!entry) {
        m_preview->setCurrentIndex(3);
        // Detaches the view from the last shown document, so it holds no pointer to one while no
        // item is selected.
        m_pdfView->setDocument(nullptr);
        return;
    }
    // The sources are tried in a fixed order: raw text if the toggle is on, then the PDF, then the
    // image, then the placeholder. The toggle thus wins even where a document could be shown.
    if (m_showRawText) {
        m_rawTextView->setText(entry->parsed.rawText);
        m_preview->setCurrentIndex(0);
    } else if (entry->pdfDocument) {
        // A redraw for the same item finds its document already in place and leaves the view
        // alone. The view borrows the document; the entry keeps it.
        if (m_pdfView->document() != entry->pdfDocument.get())
            m_pdfView->setDocument(entry->pdfDocument.get());
        m_preview->setCurrentIndex(1);
    } else if (entry->previewImage) {
        QPixmap picture = QPixmap::fromImage(*entry->previewImage);
        // Scales down but not up: a picture of 1800 by 2400 becomes 900 by 1200, and one 600 wide
        // stays as it is.
        if (picture.width() > 900)
            picture = picture.scaledToWidth(900, Qt::SmoothTransformation);
        m_imageView->setPixmap(picture);
        m_preview->setCurrentIndex(2);
    } else {
        m_preview->setCurrentIndex(3);
    }
}

// Builds a fresh editor for the selected item and swaps it into the scroll area. The earlier
// editor is deleted by that swap, so pointers to its fields must not be kept elsewhere.
void TaxFormWorkbenchSheet::redrawEditor() {
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("itemEditor"));
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    LoadedTaxItem* entry = m_model->selectedItem();
    // With no selection an empty editor is still installed, which clears away the fields of the
    // item shown before.
    if (!entry) {
        m_editorScroll->setWidget(editor);
        return;
    }
    // The handlers below capture this copy of the id and not the entry pointer, as they run later,
    // when the model's items may have changed.
    const QString id = entry->id;
    if (!entry->parsed.warnings.isEmpty()) {
        QFrame* box = makeBanner(QStringLiteral("warningBox"), orange(), 10, 0, editor);
        auto* lines = new QVBoxLayout(box);
        for (const QString& warning : entry->parsed.warnings) {
            QLabel* line = styledLabel(QStringLiteral("⚠ ") + warning, orange(), QFont::Normal, -1, box);
            line->setObjectName(QStringLiteral("warningLine"));
            line->setWordWrap(true);
            lines->addWidget(line);
        }
        column->addWidget(box);
    }
    auto* top = new QGridLayout;
    top->addWidget(small(QStringLiteral("Form Type"), editor), 0, 0);
    top->addWidget(small(QStringLiteral("Tax Year"), editor), 0, 1);
    top->addWidget(small(QStringLiteral("EIN / Acct Last 4"), editor), 0, 2);
    auto* type = new QComboBox(editor);
    type->setObjectName(QStringLiteral("itemFormType"));
    for (const auto candidate : ledra::allTaxFormTypes())
        type->addItem(ledra::displayName(candidate), static_cast<int>(candidate));
    // Chosen before the handler is attached below, so filling the picker does not count as the
    // user's choice.
    type->setCurrentIndex(type->findData(static_cast<int>(entry->parsed.formType)));
    // Changing the type rebuilds this editor.
    whenChosen(type, this, [this, id](const QVariant& chosen) {
        m_model->setFormType(id, static_cast<ledra::TaxFormType>(chosen.toInt()));
    });
    top->addWidget(type, 1, 0);
    auto* year = new QLineEdit(entry->taxYearText, editor);
    year->setObjectName(QStringLiteral("itemTaxYear"));
    year->setPlaceholderText(QStringLiteral("2025"));
    year->setFixedWidth(72);
    connect(year, &QLineEdit::textEdited, this, [this, id](const QString& text) { m_model->setTaxYearText(id, text); });
    top->addWidget(year, 1, 1);
    auto* last4 = new QLineEdit(entry->last4, editor);
    last4->setObjectName(QStringLiteral("itemLast4"));
    last4->setPlaceholderText(QStringLiteral("1234"));
    last4->setFixedWidth(82);
    connect(last4, &QLineEdit::textEdited, this, [this, id](const QString& text) { m_model->setLast4(id, text); });
    top->addWidget(last4, 1, 2);
    top->setColumnStretch(0, 1);
    column->addLayout(top);
    column->addWidget(small(QStringLiteral("Issuer / Employer / Lender"), editor));
    auto* issuer = new QLineEdit(entry->issuerName, editor);
    issuer->setObjectName(QStringLiteral("itemIssuer"));
    issuer->setPlaceholderText(QStringLiteral("Employer or Institution Name"));
    connect(issuer, &QLineEdit::textEdited, this,
            [this, id](const QString& text) { m_model->setIssuerName(id, text); });
    column->addWidget(issuer);
    column->addWidget(makeDivider(editor));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    // The set of boxes depends on the form type, which is why a new type needs a new editor and
    // not just new texts.
    const auto fields = TaxFormWorkbenchModel::boxFields(entry->parsed.formType);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto* cell = new QWidget(editor);
        auto* cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(2);
        cellColumn->addWidget(small(fields[i].label, cell));
        auto* field = new QLineEdit(entry->boxes[fields[i].box], cell);
        // Named after the box and not its place in the grid, so a box keeps its name under form
        // types that put it elsewhere.
        field->setObjectName(QStringLiteral("itemBox%1").arg(static_cast<int>(fields[i].box)));
        field->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
        markUnreadableNumbers(field);
        // The box is copied into the handler because the field list is local to this function.
        connect(field, &QLineEdit::textEdited, this,
                [this, id, box = fields[i].box](const QString& text) { m_model->setBoxText(id, box, text); });
        cellColumn->addWidget(field);
        // Fills two columns row by row: field 2 lands in row 1 on the left and field 3 beside it.
        // An odd number of fields leaves the last right-hand cell empty.
        grid->addWidget(cell, static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch(1);
    // Installed last, with its layout complete, since QScrollArea expects the widget's layout to
    // be in place by then. This call also deletes the previous editor.
    m_editorScroll->setWidget(editor);
}

} // namespace quillfen
