/*
 * Turns stock grant PDFs into editable drafts and stores the chosen ones in the vault. Picked or
 * dropped files queue in m_pending, are read and parsed one after another, and join m_items when
 * the batch ends. Handlers change a draft or a flag and then call refresh, which redraws page,
 * sidebar, fields and footer from that state. m_isParsing and m_isImporting keep the two long
 * phases from overlapping. An import saves the ready drafts one by one, asks for fresh quotes if a
 * public company is among them, and then closes the sheet.
 */
#include "Views/Equity/ImportStockGrantSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "ImportExport/Documents/StockGrantDocumentParser.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Equity/StockGrantService.h"
#include "Services/Import/DocumentExtractionJob.h"
#include "Services/Investments/InvestmentService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Investments/InvestmentWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillfen {

using namespace InvestmentWidgets;
namespace Drafts = GrantImportDrafts;

namespace {

// A plain function rather than a lambda, so that its address can be handed to the draft helpers
// that need to make ids of their own.
QString newUuid() { return ledra::newRecordId().toUpper(); }

// Goes by the file name alone and never opens the file: "Grant.PDF" passes because the suffix is
// lowered first, "grant.pdf.zip" fails because its last suffix is "zip", and a web address fails
// because it is not a local file.
bool isLocalPdf(const QUrl& url) {
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().toLower() == QStringLiteral("pdf");
}

// Stacks a caption over a field in one widget. Callers that keep the returned column can hide
// caption and field together, as refreshPane does with the strike and manual price. The column has
// no parent until it is added to a layout.
QWidget* labelled(const QString& label, QWidget* field) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    QLabel* caption = plainLabel(label);
    paintText(*caption, SemanticColor::secondary);
    layout->addWidget(caption);
    layout->addWidget(field);
    return column;
}

// Empties a layout for a rebuild, nested rows included. The layout itself stays and can be filled
// again.
void clearLayout(QLayout* layout) {
    // takeAt hands the item over to the caller, so the loop ends once the layout is empty and each
    // item has to be deleted here.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater only takes effect when control is back in the event loop. Without hiding
            // first, the old widgets could still be seen among the new ones until then.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // An inner layout does not own the widgets it arranges, so they must be cleared out
            // before the layout is deleted below.
            clearLayout(inner);
        }
        // For a widget this frees only the layout's wrapper, for a nested row the layout object
        // itself, and for a stretch the spacer.
        delete item;
    }
}

} // namespace

// Builds all three pages once; later changes only show, hide or refill them. The state and the
// vault are kept as references and must outlive the sheet, while the account list is the sheet's
// own and is not read again. The widgets must all exist before the closing calls to
// setDropTargeted and refresh, which use them without checking for null.
ImportStockGrantSheet::ImportStockGrantSheet(AppState& state, ledra::LedraVault& vault,
                                             std::vector<ledra::AccountSummary> accounts,
                                             std::function<void(const QString&)> onImported, QWidget* parent,
                                             BackgroundTasks::Executor executor)
    : SheetFrame(parent), m_state(state), m_vault(vault), m_accounts(std::move(accounts)),
      m_onImported(std::move(onImported)), m_tasks(*this, std::move(executor)) {
    setObjectName(QStringLiteral("importStockGrantSheet"));
    setWindowTitle(QStringLiteral("Import Stock Grant Agreement PDFs"));
    setFixedSize(860, 640);
    // The sheet as a whole takes drops, not just the drop zone page, so further PDFs can be added
    // while drafts are on show or a batch is being read.
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = plainLabel(windowTitle(), QStringLiteral("importGrantTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    titles->addWidget(title);
    QLabel* subtitle = makeCaption(QStringLiteral("Automatically extracts grant details and exact vesting schedule "
                                                  "blocks from Fidelity NetBenefits, E*TRADE, Shareworks, Schwab, "
                                                  "Carta, and corporate RSU/Option PDFs."),
                                   QStringLiteral("importGrantSubtitle"), this);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    m_chooseButton =
        button(QStringLiteral("Choose PDFs\u2026"), QStringLiteral("choosePDFs"), QStringLiteral("doc.badge.plus"));
    // Push buttons in a QDialog are auto-default, so a focused one would take the Enter key.
    // Switching that off here and on the other side buttons leaves Enter to the import button.
    m_chooseButton->setAutoDefault(false);
    header->addWidget(m_chooseButton, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(makeDivider(this));

    // Holds the drop zone, the reading page and the drafts page; refresh alone decides which one
    // is current.
    m_main = new QStackedWidget;
    // The drop zone.
    m_dropZone = new QFrame;
    m_dropZone->setObjectName(QStringLiteral("grantDropZone"));
    {
        auto* outer = new QVBoxLayout(m_dropZone);
        outer->setContentsMargins(24, 24, 24, 24);
        auto* zone = new QFrame;
        zone->setObjectName(QStringLiteral("grantDropZoneFrame"));
        auto* lines = new QVBoxLayout(zone);
        lines->setSpacing(16);
        lines->addStretch();
        m_dropIcon = plainLabel({}, QStringLiteral("dropZoneIcon"));
        m_dropIcon->setPixmap(symbolIcon(QStringLiteral("doc.text.viewfinder"), *style()).pixmap(46, 46));
        lines->addWidget(m_dropIcon, 0, Qt::AlignHCenter);
        QLabel* dropTitle = plainLabel(QStringLiteral("Drop Stock Grant Agreement PDFs Here"));
        QFont bold = dropTitle->font();
        bold.setBold(true);
        dropTitle->setFont(bold);
        lines->addWidget(dropTitle, 0, Qt::AlignHCenter);
        QLabel* text = makeCaption(QStringLiteral("Select one or multiple RSU / Option Award Agreement PDFs at once. "
                                                  "Quillfen extracts the grant date, share total, award code, and "
                                                  "exact vesting table blocks locally on your computer."),
                                   QStringLiteral("dropZoneText"), this);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignHCenter);
        text->setFixedWidth(480);
        lines->addWidget(text, 0, Qt::AlignHCenter);
        QPushButton* select = button(QStringLiteral("Select Grant PDFs\u2026"), QStringLiteral("selectGrantPDFs"),
                                     QStringLiteral("folder"), true);
        select->setAutoDefault(false);
        lines->addWidget(select, 0, Qt::AlignHCenter);
        lines->addStretch();
        outer->addWidget(zone);
        connect(select, &QPushButton::clicked, this, &ImportStockGrantSheet::openPDFPicker);
    }
    m_main->addWidget(m_dropZone);

    m_readingPage = new QWidget;
    {
        auto* lines = new QVBoxLayout(m_readingPage);
        lines->setSpacing(12);
        lines->addStretch();
        m_readingProgress = new QProgressBar;
        m_readingProgress->setObjectName(QStringLiteral("readingProgress"));
        m_readingProgress->setMaximumWidth(260);
        lines->addWidget(m_readingProgress, 0, Qt::AlignHCenter);
        m_readingText = makeCaption({}, QStringLiteral("readingText"), this);
        lines->addWidget(m_readingText, 0, Qt::AlignHCenter);
        lines->addStretch();
    }
    m_main->addWidget(m_readingPage);

    m_draftsPage = new QWidget;
    {
        auto* row = new QHBoxLayout(m_draftsPage);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_sidebar = new QWidget;
        m_sidebar->setObjectName(QStringLiteral("grantDocumentList"));
        m_sidebar->setFixedWidth(230);
        auto* sideColumn = new QVBoxLayout(m_sidebar);
        sideColumn->setContentsMargins(0, 0, 0, 0);
        sideColumn->setSpacing(0);
        m_sidebarHeader = makeCaption({}, QStringLiteral("documentsHeader"), this);
        m_sidebarHeader->setContentsMargins(12, 8, 12, 8);
        sideColumn->addWidget(m_sidebarHeader);
        sideColumn->addWidget(makeDivider(this));
        auto* sideScroll = new QScrollArea;
        sideScroll->setWidgetResizable(true);
        sideScroll->setFrameShape(QFrame::NoFrame);
        auto* rowsHolder = new QWidget;
        m_sidebarRows = new QVBoxLayout(rowsHolder);
        m_sidebarRows->setContentsMargins(8, 8, 8, 8);
        m_sidebarRows->setSpacing(4);
        sideScroll->setWidget(rowsHolder);
        sideColumn->addWidget(sideScroll, 1);
        row->addWidget(m_sidebar);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::VLine);
        // Kept as a member because the line has to vanish together with the sidebar when there is
        // only one draft.
        m_sidebarDivider = divider;
        row->addWidget(divider);

        auto* paneScroll = new QScrollArea;
        paneScroll->setWidgetResizable(true);
        paneScroll->setFrameShape(QFrame::NoFrame);
        m_pane = new QWidget;
        m_pane->setObjectName(QStringLiteral("grantReviewPane"));
        auto* pane = new QVBoxLayout(m_pane);
        pane->setContentsMargins(16, 16, 16, 16);
        pane->setSpacing(14);

        m_warningsBox = new QFrame;
        m_warningsBox->setObjectName(QStringLiteral("draftWarnings"));
        // The selector names the box because QLabel derives from QFrame: a bare QFrame rule would
        // also give each warning line inside its own tinted, rounded background.
        m_warningsBox->setStyleSheet(QStringLiteral("QFrame#draftWarnings { background: rgba(255,149,0,0.08); "
                                                    "border-radius: 8px; }"));
        m_warningsLayout = new QVBoxLayout(m_warningsBox);
        m_warningsLayout->setContentsMargins(10, 10, 10, 10);
        m_warningsLayout->setSpacing(4);
        pane->addWidget(m_warningsBox);

        auto* details = new QGroupBox;
        details->setObjectName(QStringLiteral("grantDetailsGroup"));
        auto* detailLines = new QVBoxLayout(details);
        detailLines->setSpacing(10);
        m_detailsTitle = plainLabel({}, QStringLiteral("grantDetailsTitle"));
        QFont bold = m_detailsTitle->font();
        bold.setBold(true);
        m_detailsTitle->setFont(bold);
        detailLines->addWidget(m_detailsTitle);
        auto* line1 = new QHBoxLayout;
        line1->setSpacing(12);
        m_grantName = new QLineEdit;
        m_grantName->setObjectName(QStringLiteral("draftGrantName"));
        m_grantName->setPlaceholderText(QStringLiteral("e.g. ACME RSU 2026 (269 sh)"));
        line1->addWidget(labelled(QStringLiteral("Grant Name"), m_grantName), 1);
        m_awardType = new QComboBox;
        m_awardType->setObjectName(QStringLiteral("draftAwardType"));
        m_awardType->setFixedWidth(110);
        // Each entry carries its enum value as item data. The activated handler and refreshPane
        // both go by that value, so the order of the list does not matter.
        for (const auto type : ledra::allStockAwardTypes())
            m_awardType->addItem(ledra::shortLabel(type), static_cast<int>(type));
        line1->addWidget(labelled(QStringLiteral("Award Type"), m_awardType));
        detailLines->addLayout(line1);
        auto* line2 = new QHBoxLayout;
        line2->setSpacing(12);
        m_employer = new QLineEdit;
        m_employer->setObjectName(QStringLiteral("draftEmployer"));
        m_employer->setPlaceholderText(QStringLiteral("Company Name"));
        line2->addWidget(labelled(QStringLiteral("Employer / Issuer"), m_employer), 1);
        m_grantCode = new QLineEdit;
        m_grantCode->setObjectName(QStringLiteral("draftGrantCode"));
        m_grantCode->setPlaceholderText(QStringLiteral("Optional"));
        m_grantCode->setFixedWidth(150);
        line2->addWidget(labelled(QStringLiteral("Grant / Confirmation ID"), m_grantCode));
        detailLines->addLayout(line2);
        auto* line3 = new QHBoxLayout;
        line3->setSpacing(12);
        auto* tickerColumn = new QVBoxLayout;
        tickerColumn->setSpacing(3);
        m_tickerLabel = plainLabel();
        paintText(*m_tickerLabel, SemanticColor::secondary);
        tickerColumn->addWidget(m_tickerLabel);
        auto* tickerRow = new QHBoxLayout;
        m_symbol = new QLineEdit;
        m_symbol->setObjectName(QStringLiteral("draftSymbol"));
        m_symbol->setFixedWidth(120);
        m_verify = button(QStringLiteral("Verify Quote"), QStringLiteral("verifyQuote"));
        m_verify->setAutoDefault(false);
        tickerRow->addWidget(m_symbol);
        tickerRow->addWidget(m_verify);
        tickerColumn->addLayout(tickerRow);
        line3->addLayout(tickerColumn);
        m_private = new QCheckBox(QStringLiteral("Private / Pre-IPO"));
        m_private->setObjectName(QStringLiteral("draftPrivate"));
        line3->addWidget(m_private, 0, Qt::AlignBottom);
        line3->addStretch();
        m_applyAll = button(QStringLiteral("Apply Ticker & Account to All"), QStringLiteral("applyToAll"));
        m_applyAll->setAutoDefault(false);
        line3->addWidget(m_applyAll, 0, Qt::AlignBottom);
        detailLines->addLayout(line3);
        m_verified = tintedLabel({}, SemanticColor::green, 0.9, false, QStringLiteral("verifiedTicker"));
        detailLines->addWidget(m_verified);
        auto* line5 = new QHBoxLayout;
        line5->setSpacing(12);
        m_grantDate = makeDateField(QStringLiteral("draftGrantDate"), this);
        line5->addWidget(labelled(QStringLiteral("Grant Date"), m_grantDate));
        m_totalShares = new QLineEdit;
        m_totalShares->setObjectName(QStringLiteral("draftTotalShares"));
        markUnreadableNumbers(m_totalShares, NumberField::number);
        m_totalShares->setPlaceholderText(QStringLiteral("0"));
        m_totalShares->setFixedWidth(90);
        line5->addWidget(labelled(QStringLiteral("Total Shares"), m_totalShares));
        m_withholding = new QLineEdit;
        m_withholding->setObjectName(QStringLiteral("draftWithholding"));
        markUnreadableNumbers(m_withholding, NumberField::rate);
        m_withholding->setPlaceholderText(QStringLiteral("22"));
        m_withholding->setFixedWidth(70);
        line5->addWidget(labelled(QStringLiteral("Withholding %"), m_withholding));
        m_strike = new QLineEdit;
        m_strike->setObjectName(QStringLiteral("draftStrike"));
        m_strike->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
        markUnreadableNumbers(m_strike);
        m_strike->setFixedWidth(90);
        // The column rather than the field is remembered, so the caption disappears along with it
        // for award types that have no strike price.
        m_strikeColumn = labelled(QStringLiteral("Strike Price ($)"), m_strike);
        line5->addWidget(m_strikeColumn);
        m_manualPrice = new QLineEdit;
        m_manualPrice->setObjectName(QStringLiteral("draftManualPrice"));
        m_manualPrice->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
        markUnreadableNumbers(m_manualPrice);
        m_manualPrice->setFixedWidth(100);
        m_manualColumn = labelled(QStringLiteral("409A / Est. Price ($)"), m_manualPrice);
        line5->addWidget(m_manualColumn);
        m_account = new QComboBox;
        makeSearchable(m_account);
        m_account->setObjectName(QStringLiteral("draftAccount"));
        // The empty id stands for no account. This entry must stay first, because refreshPane
        // falls back to index 0 when a draft's account is not in the list.
        m_account->addItem(QStringLiteral("None / Choose Later"), QString());
        for (const auto& account : m_accounts)
            m_account->addItem(account.account.name, account.account.id);
        line5->addWidget(labelled(QStringLiteral("Deposit Account (on vest)"), m_account), 1);
        detailLines->addLayout(line5);
        pane->addWidget(details);

        auto* blocks = new QGroupBox;
        blocks->setObjectName(QStringLiteral("vestingBlocksGroup"));
        auto* blockLines = new QVBoxLayout(blocks);
        blockLines->setSpacing(8);
        auto* blockHeader = new QHBoxLayout;
        m_blocksHeader = plainLabel({}, QStringLiteral("blocksHeader"));
        m_blocksHeader->setFont(bold);
        blockHeader->addWidget(m_blocksHeader);
        blockHeader->addStretch();
        m_sumCheck = plainLabel({}, QStringLiteral("blocksSumCheck"));
        blockHeader->addWidget(m_sumCheck);
        QPushButton* addBlock = button(QStringLiteral("Add Block"), QStringLiteral("addBlock"), QStringLiteral("plus"));
        addBlock->setAutoDefault(false);
        blockHeader->addWidget(addBlock);
        blockLines->addLayout(blockHeader);
        m_blockRows = new QVBoxLayout;
        blockLines->addLayout(m_blockRows);
        pane->addWidget(blocks);

        m_rawToggle = button(QStringLiteral("Inspect Extracted PDF Text"), QStringLiteral("rawTextToggle"));
        m_rawToggle->setCheckable(true);
        m_rawToggle->setFlat(true);
        m_rawToggle->setAutoDefault(false);
        pane->addWidget(m_rawToggle, 0, Qt::AlignLeft);
        m_rawText = new QPlainTextEdit;
        m_rawText->setObjectName(QStringLiteral("rawExtractedText"));
        m_rawText->setReadOnly(true);
        m_rawText->setFixedHeight(140);
        pane->addWidget(m_rawText);
        pane->addStretch();
        paneScroll->setWidget(m_pane);
        row->addWidget(paneScroll, 1);

        connect(addBlock, &QPushButton::clicked, this, &ImportStockGrantSheet::addEmptyBlock);
    }
    m_main->addWidget(m_draftsPage);
    column->addWidget(m_main, 1);

    m_errorRow = new QWidget;
    m_errorRow->setObjectName(QStringLiteral("importErrorRow"));
    m_errorRow->setStyleSheet(QStringLiteral("QWidget#importErrorRow { background: rgba(255,59,48,0.08); }"));
    {
        auto* row = new QHBoxLayout(m_errorRow);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(8);
        row->addWidget(tintedLabel(QStringLiteral("\u26A0"), SemanticColor::red));
        m_error = makeErrorLine(QStringLiteral("importError"), m_errorRow);
        // The row shows and hides with the message.
        m_error->show();
        row->addWidget(m_error, 1);
    }
    column->addWidget(m_errorRow);
    column->addWidget(makeDivider(this));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->setSpacing(12);
    m_cancel = button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    footer->addStretch();
    m_missingNotice = tintedLabel({}, SemanticColor::orange, 0.9, false, QStringLiteral("missingTickerNotice"));
    footer->addWidget(m_missingNotice);
    m_importButton = button({}, QStringLiteral("importGrantsButton"), {}, true);
    m_importButton->setDefault(true);
    footer->addWidget(makeSheetButtonBox(
        this, {{m_cancel, QDialogButtonBox::RejectRole}, {m_importButton, QDialogButtonBox::AcceptRole}}));
    column->addLayout(footer);

    connect(m_chooseButton, &QPushButton::clicked, this, &ImportStockGrantSheet::openPDFPicker);
    // The button goes through the reject override, so it is held back during an import like the
    // other ways of closing.
    connect(m_cancel, &QPushButton::clicked, this, &ImportStockGrantSheet::reject);
    connect(m_importButton, &QPushButton::clicked, this, &ImportStockGrantSheet::importSelectedGrants);
    connect(m_verify, &QPushButton::clicked, this, &ImportStockGrantSheet::verifyTicker);
    connect(m_applyAll, &QPushButton::clicked, this, &ImportStockGrantSheet::applySharedSettingsToAll);
    // The flag belongs to the sheet, not to a draft, so an opened text panel stays open when
    // another draft is selected.
    connect(m_rawToggle, &QPushButton::toggled, this, [this](bool shown) {
        m_showRawText = shown;
        m_rawText->setVisible(shown);
    });
    // The symbol does not use the generic text handler below, because a changed symbol must also
    // run Drafts::applySymbolChange on the draft.
    connect(m_symbol, &QLineEdit::textEdited, this, &ImportStockGrantSheet::setShownSymbol);
    // Ties a line edit to one text member of whichever draft is shown at the time of typing.
    // textEdited fires for user input only, so when refreshPane fills the field with setText
    // nothing is written back.
    const auto textEdit = [this](QLineEdit* edit, QString DraftGrantItem::*field) {
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            editShownDraft([&](DraftGrantItem& draft) { draft.*field = text; });
        });
    };
    textEdit(m_grantName, &DraftGrantItem::grantName);
    textEdit(m_employer, &DraftGrantItem::employerName);
    textEdit(m_grantCode, &DraftGrantItem::grantCode);
    // Number fields are stored in the draft as typed text. A half-typed entry such as "12." is
    // therefore neither converted nor rewritten while the user is still in the field.
    textEdit(m_totalShares, &DraftGrantItem::totalSharesText);
    textEdit(m_withholding, &DraftGrantItem::withholdingPctText);
    textEdit(m_strike, &DraftGrantItem::strikePriceText);
    textEdit(m_manualPrice, &DraftGrantItem::manualPriceText);
    // activated, like clicked on the check box below, is sent for a user's choice and not for a
    // change made by code, so filling the pane does not count as an edit.
    connect(m_awardType, &QComboBox::activated, this, [this] {
        const auto type = static_cast<ledra::StockAwardType>(m_awardType->currentData().toInt());
        editShownDraft([&](DraftGrantItem& draft) { draft.awardType = type; });
    });
    connect(m_private, &QCheckBox::clicked, this,
            [this](bool checked) { editShownDraft([&](DraftGrantItem& draft) { draft.isPrivateCompany = checked; }); });
    connect(m_account, &QComboBox::activated, this, [this] {
        const QString id = m_account->currentData().toString();
        editShownDraft([&](DraftGrantItem& draft) { draft.destinationAccountId = id; });
    });
    connect(m_grantDate, &DateField::dateChanged, this, [this](const ledra::LocalDate& date) {
        editShownDraft([&](DraftGrantItem& draft) { draft.grantDate = date; });
    });
    m_rawText->setVisible(false);
    // Gives the frame its resting border, which has no style until this first call.
    setDropTargeted(false);
    // With no drafts yet this shows the drop zone, hides the error row and sets the footer's texts
    // and enabled states.
    refresh();
}

// Ends the background work while the members its callbacks use still exist: the destructor body
// runs before any member is destroyed.
ImportStockGrantSheet::~ImportStockGrantSheet() { m_tasks.shutdown(); }

std::optional<size_t> ImportStockGrantSheet::selectedIndex() const {
    return Drafts::selectedIndex(m_items, m_selectedId);
}

// The Escape key and the window's close button also arrive here through QDialog, so this one check
// covers them too. Reading PDFs does not block closing; only an import does.
void ImportStockGrantSheet::reject() {
    // Saved grants would be half reported if the sheet went away while they are stored.
    if (m_isImporting)
        return;
    SheetFrame::reject();
}

// m_openFiles, when set, stands in for the file dialog. A cancelled dialog gives an empty list,
// which addFiles ignores. The picker is closed to the user during a batch, although files dropped
// meanwhile are still taken.
void ImportStockGrantSheet::openPDFPicker() {
    if (m_isParsing || m_isImporting)
        return;
    const QStringList paths =
        m_openFiles ? m_openFiles(this)
                    : QFileDialog::getOpenFileNames(this, QStringLiteral("Select Stock Grant Agreement PDFs"),
                                                    QString(), QStringLiteral("PDF Documents (*.pdf *.PDF)"));
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    addFiles(urls);
}

// The entry point for both picked and dropped files. Anything that is not a local PDF is left out
// without a message, and nothing is taken during an import. Files are not compared with earlier
// ones, so the same PDF given twice is read twice.
void ImportStockGrantSheet::addFiles(const QList<QUrl>& urls) {
    QList<QUrl> pdfs;
    for (const QUrl& url : urls)
        if (isLocalPdf(url))
            pdfs << url;
    if (pdfs.isEmpty() || m_isImporting)
        return;
    m_pending << pdfs;
    // Counts only for a batch already under way: with 3 files being read and 2 more dropped, the
    // total becomes 5. A new batch sets the total afresh below.
    m_batchTotal += static_cast<int>(pdfs.size());
    if (m_isParsing) {
        // Files dropped while a batch is read join it and are read after the ones before them.
        refresh();
        return;
    }
    // Set before readNext, so that files arriving from now on join this batch instead of starting
    // a second chain of reads over the same queue.
    m_isParsing = true;
    m_batchDone = 0;
    m_batchTotal = static_cast<int>(m_pending.size());
    m_batchDrafts.clear();
    m_batchFailures.clear();
    setError(std::nullopt);
    try {
        // Fetched once per batch, so each document of the batch is matched against the same list
        // without going back to the vault.
        m_knownSecurities = m_vault.investments().fetchAllSecurities();
    } catch (const std::exception&) {
        // Parsed without them: a ticker is then not matched against the vault's securities.
        m_knownSecurities.clear();
    }
    refresh();
    readNext();
}

// One step of the batch: takes the first waiting file and starts its extraction. The extraction
// and parse callbacks call it again after a success or a failure, so one file is in work at a time
// and one bad file does not stop the rest. An empty queue ends the batch.
void ImportStockGrantSheet::readNext() {
    if (m_pending.isEmpty()) {
        finishBatch();
        return;
    }
    const QUrl url = m_pending.takeFirst();
    const QString fileName = QFileInfo(url.toLocalFile()).fileName();
    refresh();
    auto* job = new DocumentExtractionJob(this);
    // m_job names the job whose answer counts. The handlers compare themselves with it, so a
    // signal from a job that is no longer current changes nothing. It is set before the start, so
    // an early answer is recognised too.
    m_job = job;
    connect(job, &DocumentExtractionJob::statementExtracted, this,
            [this, job, fileName](const ExtractedPDFDocument& document) {
                if (job != m_job)
                    return;
                m_job = nullptr;
                // The job is still sending this signal, so it may only be deleted once control has
                // returned to the event loop.
                job->deleteLater();
                parseExtracted(fileName, document.pages);
            });
    connect(job, &DocumentExtractionJob::failed, this, [this, job, fileName](const QString& message) {
        if (job != m_job)
            return;
        m_job = nullptr;
        job->deleteLater();
        m_batchFailures << fileName + QStringLiteral(": ") + message;
        // A failed file counts as done as well, otherwise the progress would fall behind the
        // number of files handled.
        ++m_batchDone;
        readNext();
    });
    connect(job, &DocumentExtractionJob::cancelled, this, [this, job] {
        if (job == m_job)
            m_job = nullptr;
        job->deleteLater();
    });
    // Started last, with the handlers already connected, so no signal sent during the start can be
    // missed.
    job->startStatement(url);
}

// Parses in a background task and makes the draft in the result callback. The first function holds
// its own copies of the pages, file name and securities and touches no member of the sheet; the
// second one uses members and continues the batch.
void ImportStockGrantSheet::parseExtracted(const QString& fileName, std::vector<ledra::StatementDocumentPage> pages) {
    const std::vector<ledra::Security> known = m_knownSecurities;
    m_tasks.run<ledra::ParsedStockGrantDocument>(
        [pages = std::move(pages), fileName, known] {
            return ledra::StockGrantDocumentParser::parse(pages, fileName, known);
        },
        [this, fileName](BackgroundResult<ledra::ParsedStockGrantDocument> result) {
            // A result without a value is a parse failure and is noted under its file name. The
            // batch goes on either way.
            if (result.value)
                m_batchDrafts.push_back(
                    Drafts::makeDraft(*result.value, m_accounts, ledra::LocalDate::today(), &newUuid));
            else
                m_batchFailures << fileName + QStringLiteral(": ") + result.errorMessage;
            ++m_batchDone;
            readNext();
        });
}

// Moves the finished drafts behind the ones already there. If no file could be read and no earlier
// draft exists, the refresh leads back to the drop zone with the failures shown below it.
void ImportStockGrantSheet::finishBatch() {
    m_isParsing = false;
    m_batchTotal = 0;
    for (auto& draft : m_batchDrafts)
        m_items.push_back(std::move(draft));
    m_batchDrafts.clear();
    // The first draft is picked only when nothing is selected, so adding more PDFs later leaves
    // the user on the draft being edited.
    if (!m_selectedId && !m_items.empty())
        m_selectedId = m_items.front().id;
    // Failures are gathered during the batch and shown together, for example "a.pdf: message |
    // b.pdf: message". They do not keep the readable files from becoming drafts.
    if (!m_batchFailures.isEmpty())
        setError(m_batchFailures.join(QStringLiteral(" | ")));
    m_batchFailures.clear();
    refresh();
}

// The selection is held as an id and not as a position, and refresh fills the fields from the
// draft it finds under that id.
void ImportStockGrantSheet::selectDraft(const QString& draftId) {
    // Moving to another draft is no edit of its symbol: its confirmation and name stay.
    m_selectedId = draftId;
    refresh();
}

// The single route by which the fields change the shown draft: apply the edit, then redraw. The
// edit works on a reference into m_items, so it must not add or remove drafts itself.
void ImportStockGrantSheet::editShownDraft(const std::function<void(DraftGrantItem&)>& edit) {
    // Set while refreshPane writes into the fields. A signal sent by that filling would otherwise
    // come back as an edit and start another refresh inside the first.
    if (m_filling)
        return;
    const auto index = selectedIndex();
    if (!index)
        return;
    edit(m_items[*index]);
    refresh();
}

void ImportStockGrantSheet::setShownSymbol(const QString& text) {
    editShownDraft([&](DraftGrantItem& draft) {
        draft.symbol = text;
        Drafts::applySymbolChange(draft);
    });
}

// The sidebar calls this through the event queue, some time after the click, so the index is
// checked again against the current list.
void ImportStockGrantSheet::setIncluded(size_t index, bool included) {
    if (index >= m_items.size())
        return;
    m_items[index].isIncluded = included;
    refresh();
}

// The added block changes the block count, which is what makes refreshBlocks build the rows anew.
void ImportStockGrantSheet::addEmptyBlock() {
    editShownDraft([](DraftGrantItem& draft) { draft.blocks.push_back(Drafts::emptyBlockAfter(draft, newUuid())); });
}

// The rows know their block by position only. Removing block 1 of 4 moves blocks 2 and 3 down, and
// the count going from 4 to 3 makes refreshBlocks rebuild the rows with fresh positions. A
// position past the end removes nothing.
void ImportStockGrantSheet::removeBlock(size_t blockIndex) {
    editShownDraft([&](DraftGrantItem& draft) {
        if (blockIndex < draft.blocks.size())
            draft.blocks.erase(draft.blocks.begin() + static_cast<std::ptrdiff_t>(blockIndex));
    });
}

// Looks up the shown draft's symbol and records the confirmation on that draft. One lookup runs at
// a time, and a blank symbol starts none. The user may go on editing or pick another draft
// meanwhile, so the answer is checked against the current state before it is used.
void ImportStockGrantSheet::verifyTicker() {
    const auto index = selectedIndex();
    if (!index || m_isLookingUp)
        return;
    DraftGrantItem& draft = m_items[*index];
    const QString symbol = draft.symbol.trimmed().toUpper();
    if (symbol.isEmpty())
        return;
    // The cleaned form is written back, so " acme " becomes "ACME" in the draft. That is a change
    // of symbol like one made by typing and gets the same follow-up.
    if (draft.symbol != symbol) {
        draft.symbol = symbol;
        Drafts::applySymbolChange(draft);
    }
    m_isLookingUp = true;
    setError(std::nullopt);
    const quint64 generation = ++m_lookupGeneration;
    // The id is copied because more drafts may be appended before the answer comes, which can move
    // the vector's elements and leave the reference dangling.
    const QString draftId = draft.id;
    refresh();
    // The callback holds a QPointer, which turns null when the sheet is destroyed, and the number
    // of the lookup it belongs to. It returns at once if either no longer fits.
    auto done = [self = QPointer<ImportStockGrantSheet>(this), generation, draftId,
                 symbol](std::optional<TickerLookupResult> result) {
        if (!self || generation != self->m_lookupGeneration)
            return;
        self->m_isLookingUp = false;
        // Finds the draft by id rather than using the selection, because the user may have moved
        // to another draft since asking.
        const auto found = std::find_if(self->m_items.begin(), self->m_items.end(),
                                        [&](const DraftGrantItem& item) { return item.id == draftId; });
        // An answer for a symbol the user has since changed is not this draft's any more.
        if (found == self->m_items.end() || found->symbol.trimmed().toUpper() != symbol) {
            self->refresh();
            return;
        }
        if (result) {
            found->verifiedTickerLabel = Drafts::verifiedLabel(result->symbol, result->name, result->currentPrice);
            // The company name from the lookup only fills a gap; an employer already in the draft
            // is left alone.
            if (found->employerName.isEmpty())
                found->employerName = result->name;
        } else {
            // No result removes an earlier confirmation, so the label cannot go on vouching for a
            // symbol that was just not found.
            found->verifiedTickerLabel.reset();
            self->setError(Drafts::lookupFailedMessage(symbol));
        }
        self->refresh();
    };
    if (m_lookup)
        m_lookup(symbol, this, std::move(done));
    else
        QMetaObject::invokeMethod(
            this, [done = std::move(done)]() mutable { done(std::nullopt); }, Qt::QueuedConnection);
}

// The shown draft is the source. refreshPane offers the button only with two or more drafts and a
// symbol that is not blank.
void ImportStockGrantSheet::applySharedSettingsToAll() {
    const auto index = selectedIndex();
    if (!index)
        return;
    Drafts::applySharedSettings(m_items, *index);
    refresh();
}

// Stores the included, ready drafts in order and stops at the first failure. If the second of
// three fails, the first stays stored and is marked so, the error is shown, and the next attempt
// takes up the remaining two. The sheet closes only after a run without failure.
void ImportStockGrantSheet::importSelectedGrants() {
    const auto ready = Drafts::includedReadyIndexes(m_items);
    if (ready.empty() || m_isImporting || m_isParsing)
        return;
    m_isImporting = true;
    setError(std::nullopt);
    refresh();
    bool anyPublic = false;
    // Taken once before the loop, so grants saved in one run share the same day even if midnight
    // passes in between. The time stamp is taken separately for each grant.
    const ledra::LocalDate today = ledra::LocalDate::today();
    for (size_t index : ready) {
        DraftGrantItem& draft = m_items[index];
        const auto toSave = Drafts::grantToSave(draft, today, QDateTime::currentDateTimeUtc(), &newUuid);
        try {
            (void)m_vault.stockGrants().saveGrant(toSave.grant, toSave.tranches, true);
        } catch (const std::exception& error) {
            // Leaving the import phase makes Cancel and the fields usable again, so the user can
            // correct the draft and retry or close the sheet.
            m_isImporting = false;
            setError(errorDescription(error));
            refresh();
            return;
        }
        // Stored: a retry must not store it again.
        draft.imported = true;
        // Clearing the mark takes the draft out of later runs, and refreshSidebar disables the
        // check box of an imported draft so it cannot be set again there.
        draft.isIncluded = false;
        anyPublic = anyPublic || !draft.isPrivateCompany;
    }
    // Counts over all drafts, not just this run: with one grant stored before a failure and two on
    // the retry, the message speaks of three.
    const qint64 count =
        std::count_if(m_items.begin(), m_items.end(), [](const DraftGrantItem& item) { return item.imported; });
    refresh();
    // Quotes are of use only for public companies, so a run of private grants finishes at once, as
    // does one without a refresher. Otherwise m_isImporting stays set until the refresh answers,
    // which keeps the sheet open and the footer on its busy text.
    if (!anyPublic || !m_refresher) {
        finishImport(count);
        return;
    }
    // The refresh reports to the application state, so it ends even if this sheet is gone by then.
    m_refresher(m_vault, &m_state, [self = QPointer<ImportStockGrantSheet>(this), count](const QuoteRefreshOutcome&) {
        if (self)
            self->finishImport(count);
    });
}

// Ends the import phase, reports to the host and closes, in that order, so the host's callback
// runs before the sheet is accepted.
void ImportStockGrantSheet::finishImport(qint64 count) {
    m_isImporting = false;
    if (m_onImported)
        m_onImported(Drafts::importedMessage(count));
    accept();
}

// Keeps message and row in step: no value hides the row. The parameter is a copy, which lets
// refresh pass m_errorMessage itself without the move below reading from the member it overwrites.
void ImportStockGrantSheet::setError(std::optional<QString> message) {
    m_errorMessage = std::move(message);
    m_error->setText(m_errorMessage.value_or(QString()));
    m_errorRow->setVisible(m_errorMessage.has_value());
}

// Only the border colour differs between the two styles; width and radius stay equal so the frame
// does not shift during a drag. The frame is looked up by its object name, which must match the
// one given in the constructor.
void ImportStockGrantSheet::setDropTargeted(bool targeted) {
    m_dropZone->setProperty("isDropTargeted", targeted);
    m_dropZone->findChild<QFrame*>(QStringLiteral("grantDropZoneFrame"))
        ->setStyleSheet(targeted ? QStringLiteral("QFrame#grantDropZoneFrame { border: 2px dashed palette(highlight); "
                                                  "border-radius: 12px; }")
                                 : QStringLiteral("QFrame#grantDropZoneFrame { border: 2px dashed rgba(128, 128, 128, "
                                                  "0.3); border-radius: 12px; }"));
}

// Accepts a drag carrying any URLs. Whether they are local PDFs is decided after the drop in
// addFiles, so other files are accepted here and then ignored.
void ImportStockGrantSheet::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        setDropTargeted(true);
    }
}

void ImportStockGrantSheet::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTargeted(false);
    QDialog::dragLeaveEvent(event);
}

void ImportStockGrantSheet::dropEvent(QDropEvent* event) {
    setDropTargeted(false);
    // Copied out now because the event and its data are gone when the queued call runs. Queuing
    // lets the drop finish before any reading starts.
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this, [this, urls] { addFiles(urls); }, Qt::QueuedConnection);
}

// Draws the whole sheet from the current state and may be called at any time after construction.
// Reading takes precedence over the drafts, so adding PDFs later covers the drafts page until the
// batch ends.
void ImportStockGrantSheet::refresh() {
    m_chooseButton->setText(m_items.empty() ? QStringLiteral("Choose PDFs\u2026")
                                            : QStringLiteral("Add More PDFs\u2026"));
    m_chooseButton->setEnabled(!m_isParsing && !m_isImporting);
    if (m_isParsing) {
        m_main->setCurrentWidget(m_readingPage);
        // A range from 0 to 0 would turn the bar into a busy indicator, so the upper end is at
        // least 1.
        m_readingProgress->setRange(0, std::max(m_batchTotal, 1));
        m_readingProgress->setValue(m_batchDone);
        // Shows the file in work rather than the number finished: with 0 of 3 done it reads "1 of
        // 3". The cap keeps the number from passing the total.
        m_readingText->setText(QStringLiteral("Reading PDF & extracting vesting blocks\u2026 (") +
                               QString::number(std::min(m_batchDone + 1, m_batchTotal)) + QStringLiteral(" of ") +
                               QString::number(m_batchTotal) + u')');
    } else if (!m_items.empty()) {
        m_main->setCurrentWidget(m_draftsPage);
        refreshSidebar();
        refreshPane();
    } else {
        m_main->setCurrentWidget(m_dropZone);
    }
    // Sets the current message again, so a redraw keeps an error on show. It goes away only where
    // setError is called without a value.
    setError(m_errorMessage);
    refreshFooter();
}

// Rebuilds the document list from scratch on each refresh. With fewer than two drafts there is
// nothing to choose between, so the list stays hidden and its rows are left as they are.
void ImportStockGrantSheet::refreshSidebar() {
    const bool shown = m_items.size() >= 2;
    m_sidebar->setVisible(shown);
    m_sidebarDivider->setVisible(shown);
    if (!shown)
        return;
    m_sidebarHeader->setText(Drafts::documentsHeader(m_items.size()));
    clearLayout(m_sidebarRows);
    const auto selected = selectedIndex();
    for (size_t index = 0; index < m_items.size(); ++index) {
        const DraftGrantItem& draft = m_items[index];
        auto* row = new QFrame;
        row->setObjectName(QStringLiteral("documentRow_%1").arg(index));
        if (selected && *selected == index)
            row->setStyleSheet(QStringLiteral("QFrame#documentRow_%1 { background: rgba(0,122,255,0.14); "
                                              "border-radius: 8px; }")
                                   .arg(index));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(8);
        auto* include = new QCheckBox;
        include->setObjectName(QStringLiteral("includeDraft_%1").arg(index));
        // Set before the toggled signal is connected below, so building the row does not look like
        // a click by the user.
        include->setChecked(draft.isIncluded);
        include->setEnabled(!draft.imported && !m_isImporting);
        line->addWidget(include, 0, Qt::AlignTop);
        const QString ticker = draft.symbol.isEmpty() ? QStringLiteral("No ticker") : draft.symbol.toUpper();
        QPushButton* select = button(draft.fileName + u'\n' + ticker + QStringLiteral("  \u2022 ") +
                                         Drafts::shownSharesText(draft) + QStringLiteral(" sh\n") +
                                         Drafts::blockCountText(draft.blocks.size()),
                                     QStringLiteral("selectDraft_%1").arg(index));
        select->setFlat(true);
        select->setAutoDefault(false);
        select->setStyleSheet(QStringLiteral("text-align: left;"));
        line->addWidget(select, 1);
        line->addWidget(tintedLabel(Drafts::isReady(draft) ? QStringLiteral("\u2714") : QStringLiteral("!"),
                                    Drafts::isReady(draft) ? SemanticColor::green : SemanticColor::orange, 1.0, true,
                                    QStringLiteral("readyIcon_%1").arg(index)),
                        0, Qt::AlignTop);
        m_sidebarRows->addWidget(row);
        // Selecting goes by id, which still finds the right draft when the queued call runs later.
        const QString id = draft.id;
        connect(include, &QCheckBox::toggled, this, [this, index](bool checked) {
            // Queued because the refresh it leads to throws away this very row. The check box is
            // then finished with its own signal before it is replaced.
            QMetaObject::invokeMethod(
                this, [this, index, checked] { setIncluded(index, checked); }, Qt::QueuedConnection);
        });
        connect(select, &QPushButton::clicked, this, [this, id] {
            QMetaObject::invokeMethod(
                this, [this, id] { selectDraft(id); }, Qt::QueuedConnection);
        });
    }
    m_sidebarRows->addStretch();
}

// Copies the selected draft into the detail fields. It runs after each edit, so a field that
// already shows the right value should be left untouched while the user is typing in it.
void ImportStockGrantSheet::refreshPane() {
    const auto index = selectedIndex();
    m_pane->setVisible(index.has_value());
    if (!index)
        return;
    const DraftGrantItem& draft = m_items[*index];
    // Must be cleared again at the end of the function; while it is set, editShownDraft ignores
    // edits.
    m_filling = true;
    clearLayout(m_warningsLayout);
    for (const QString& warning : draft.warnings) {
        QLabel* line = makeCaption(QStringLiteral("\u2139 ") + warning, QStringLiteral("draftWarning"), this);
        line->setWordWrap(true);
        m_warningsLayout->addWidget(line);
    }
    m_warningsBox->setVisible(!draft.warnings.empty());
    m_detailsTitle->setText(QStringLiteral("Grant Details \u2014 ") + draft.fileName);
    // QLineEdit::setText moves the cursor to the end and drops the undo history even for equal
    // text. Skipping it lets the user type in the middle of a field although each key press
    // refreshes the pane.
    const auto setText = [](QLineEdit* edit, const QString& text) {
        if (edit->text() != text)
            edit->setText(text);
    };
    setText(m_grantName, draft.grantName);
    m_awardType->setCurrentIndex(m_awardType->findData(static_cast<int>(draft.awardType)));
    setText(m_employer, draft.employerName);
    setText(m_grantCode, draft.grantCode);
    m_tickerLabel->setText(draft.isPrivateCompany ? QStringLiteral("Private Symbol / Code")
                                                  : QStringLiteral("Public Ticker Symbol"));
    m_symbol->setPlaceholderText(draft.isPrivateCompany ? QStringLiteral("e.g. PRIV")
                                                        : QStringLiteral("e.g. ACME, AAPL"));
    setText(m_symbol, draft.symbol);
    const bool blankSymbol = draft.symbol.trimmed().isEmpty();
    m_verify->setVisible(!draft.isPrivateCompany);
    m_verify->setEnabled(!blankSymbol && !m_isLookingUp);
    m_verify->setText(m_isLookingUp ? QStringLiteral("Looking up\u2026") : QStringLiteral("Verify Quote"));
    m_private->setChecked(draft.isPrivateCompany);
    m_applyAll->setVisible(m_items.size() >= 2 && !blankSymbol);
    m_verified->setText(draft.verifiedTickerLabel ? QStringLiteral("\u2714 ") + *draft.verifiedTickerLabel : QString());
    m_verified->setVisible(draft.verifiedTickerLabel.has_value());
    // The second test covers a field whose entry is not acceptable: it is set back to the draft's
    // date even if date() still returns that same day.
    if (m_grantDate->date() != draft.grantDate || !m_grantDate->hasAcceptableDate())
        m_grantDate->setDate(draft.grantDate);
    setText(m_totalShares, draft.totalSharesText);
    setText(m_withholding, draft.withholdingPctText);
    // Hiding a column does not clear its text. A strike price typed for one award type is still in
    // the draft when the user switches away and back.
    m_strikeColumn->setVisible(ledra::usesStrikePrice(draft.awardType));
    setText(m_strike, draft.strikePriceText);
    m_manualColumn->setVisible(draft.isPrivateCompany);
    setText(m_manualPrice, draft.manualPriceText);
    const int account = m_account->findData(draft.destinationAccountId);
    // findData gives -1 for an id that is not in the list, and that would leave the box empty.
    // Index 0 shows "None / Choose Later" instead, without changing the draft.
    m_account->setCurrentIndex(account >= 0 ? account : 0);
    // The text is set once per draft shown, so typing elsewhere does not reset its scroll.
    if (m_rawText->property("draftId").toString() != draft.id) {
        m_rawText->setPlainText(draft.extractedText);
        m_rawText->setProperty("draftId", draft.id);
    }
    m_rawToggle->setChecked(m_showRawText);
    m_rawText->setVisible(m_showRawText);
    refreshBlocks();
    m_filling = false;
}

// Updates the header and the sum check on each call, but rebuilds the rows only when needed. The
// order matters: share counts change while the number of rows does not, so the sum must be redrawn
// before the early return.
void ImportStockGrantSheet::refreshBlocks() {
    const auto index = selectedIndex();
    if (!index)
        return;
    const DraftGrantItem& draft = m_items[*index];
    m_blocksHeader->setText(QStringLiteral("Detected Vesting Blocks (") + QString::number(draft.blocks.size()) + u')');
    const auto check = Drafts::sumCheck(draft);
    m_sumCheck->setVisible(check.has_value());
    if (check) {
        m_sumCheck->setText((check->matches ? QStringLiteral("\u2714 ") : QStringLiteral("\u26A0 ")) + check->text);
        paintText(*m_sumCheck, check->matches ? SemanticColor::green : SemanticColor::orange);
    }
    // Rows are rebuilt only when their number or the draft changes, so typing keeps its field.
    const QString key = draft.id + QLatin1Char('/') + QString::number(draft.blocks.size());
    if (m_blockRows->property("shownKey").toString() == key)
        return;
    m_blockRows->setProperty("shownKey", key);
    clearLayout(m_blockRows);
    if (draft.blocks.empty()) {
        m_blockRows->addWidget(makeCaption(QStringLiteral("No vesting rows detected automatically. Click \u201CAdd "
                                                          "Block\u201D to enter dates & share counts manually."),
                                           QStringLiteral("noBlocksNotice"), this));
        return;
    }
    // Row handlers keep the position of their block. That holds because a changed count or another
    // draft replaces the rows; the range check in each handler covers a position that no longer
    // exists.
    for (size_t position = 0; position < draft.blocks.size(); ++position) {
        const DraftBlock& block = draft.blocks[position];
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        QLabel* number = makeCaption(QStringLiteral("#") + QString::number(position + 1),
                                     QStringLiteral("blockNumber_%1").arg(position), this);
        number->setFixedWidth(28);
        row->addWidget(number);
        DateField* date = makeDateField(QStringLiteral("blockDate_%1").arg(position), this);
        // Date, shares and status get their values before any signal is connected, so filling a
        // new row does not write to the draft.
        date->setDate(block.vestDate);
        date->setFixedWidth(130);
        row->addWidget(date);
        auto* shares = new QLineEdit(block.sharesText);
        shares->setObjectName(QStringLiteral("blockShares_%1").arg(position));
        markUnreadableNumbers(shares, NumberField::number);
        shares->setPlaceholderText(QStringLiteral("Shares"));
        shares->setFixedWidth(90);
        row->addWidget(shares);
        row->addWidget(makeCaption(QStringLiteral("shares"), {}, this));
        row->addStretch();
        auto* status = new QComboBox;
        status->setObjectName(QStringLiteral("blockStatus_%1").arg(position));
        status->setFixedWidth(115);
        for (const auto value : ledra::allVestingTrancheStatuss())
            status->addItem(ledra::displayName(value), static_cast<int>(value));
        status->setCurrentIndex(status->findData(static_cast<int>(block.status)));
        row->addWidget(status);
        QPushButton* remove = button({}, QStringLiteral("removeBlock_%1").arg(position), QStringLiteral("trash"));
        remove->setFlat(true);
        remove->setAutoDefault(false);
        remove->setToolTip(QStringLiteral("Remove vesting block"));
        remove->setAccessibleName(QStringLiteral("Remove vesting block"));
        row->addWidget(remove);
        m_blockRows->addLayout(row);
        connect(date, &DateField::dateChanged, this, [this, position](const ledra::LocalDate& day) {
            editShownDraft([&](DraftGrantItem& item) {
                if (position < item.blocks.size())
                    item.blocks[position].vestDate = day;
            });
        });
        connect(shares, &QLineEdit::textEdited, this, [this, position](const QString& text) {
            editShownDraft([&](DraftGrantItem& item) {
                if (position < item.blocks.size())
                    item.blocks[position].sharesText = text;
            });
        });
        // The captured box is the sender of this signal, so it is alive whenever the handler runs.
        connect(status, &QComboBox::activated, this, [this, position, status] {
            const auto value = static_cast<ledra::VestingTrancheStatus>(status->currentData().toInt());
            editShownDraft([&](DraftGrantItem& item) {
                if (position < item.blocks.size())
                    item.blocks[position].status = value;
            });
        });
        connect(remove, &QPushButton::clicked, this, [this, position] {
            // Queued for the same reason as in the sidebar: removing the block rebuilds the rows,
            // and this button is one of the widgets discarded.
            QMetaObject::invokeMethod(
                this, [this, position] { removeBlock(position); }, Qt::QueuedConnection);
        });
    }
}

// Sets what the user may do next. Included drafts without a ticker are announced in the notice but
// do not hold up the others: one ready draft is enough to enable the import, provided no batch is
// being read and no import is running.
void ImportStockGrantSheet::refreshFooter() {
    m_cancel->setEnabled(!m_isImporting);
    const qint64 missing = Drafts::includedMissingTickerCount(m_items);
    const auto notice = Drafts::missingTickerNotice(missing);
    m_missingNotice->setText(notice.value_or(QString()));
    m_missingNotice->setVisible(notice.has_value());
    const auto ready = Drafts::includedReadyIndexes(m_items);
    m_importButton->setText(m_isImporting ? plainMenuText(QStringLiteral("Importing & Refreshing Quotes\u2026"))
                                          : Drafts::importButtonText(ready.size()));
    m_importButton->setEnabled(!ready.empty() && !m_isImporting && !m_isParsing);
}

} // namespace quillfen
