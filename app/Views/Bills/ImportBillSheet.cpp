/*
 * Takes a bill from a file dialog, a drop or the clipboard, reads it in a background job and lets
 * the user correct and store the result. Each of the three sources ends in startRead, which keeps
 * at most one current job in m_job. A finished job passes to applyExtractedSource, which parses
 * the text, looks for a matching recurring series and builds the review form. refreshStage and
 * refreshForm derive what is visible from m_source, m_isProcessing, m_destination and
 * m_errorMessage, so state is changed first and one of them called after. saveBill writes the
 * chosen kind of entry and closes the sheet.
 */
#include "Views/Bills/ImportBillSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "ImportExport/Documents/BillDocumentParser.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Bills/BillsService.h"
#include "Services/Import/DocumentExtractionJob.h"
#include "Services/Import/ExtractionSupport.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Ledger/PayeeService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Ledger/CategoryRanking.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/SymbolIcon.h"
#include "Models/Records/RecordSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Both the default account in the constructor and the picker in the review form come from this
// list, so a closed account is neither preselected at the start nor offered as a choice. The order
// of the summaries is kept, which decides what counts as the first account.
std::vector<ledra::Account> openAccounts(const AppState& state) {
    std::vector<ledra::Account> accounts;
    for (const auto& summary : state.accountSummaries())
        if (!summary.account.isClosed)
            accounts.push_back(summary.account);
    return accounts;
}

// Splitting removes the line breaks, so they are added back as one fewer than the number of lines.
// "ab\ncd" gives two lines and therefore one break on top of the characters counted in "ab" and
// "cd". An empty text splits into one empty line and adds nothing.
qsizetype charactersIn(const QString& text) {
    const QStringList lines = text.split(u'\n');
    return characterCount(std::vector<QString>(lines.begin(), lines.end())) + (lines.size() - 1);
}

// The first local file among the URLs; a web address is never read.
std::optional<QUrl> firstLocalFile(const QList<QUrl>& urls) {
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            return url;
    return std::nullopt;
}

// The order here is the order of the buttons when a series matched, with the update first.
// availableDestinations picks the entries by position.
constexpr ImportBillSheet::SaveDestination kAllDestinations[] = {ImportBillSheet::SaveDestination::updateExisting,
                                                                 ImportBillSheet::SaveDestination::scheduleBill,
                                                                 ImportBillSheet::SaveDestination::enterRegister};

} // namespace

// These texts are the labels of the destination buttons in the review form. The switch has no
// default, so a compiler that checks enum switches can point out a destination added later without
// a label.
QString rawValue(ImportBillSheet::SaveDestination destination) {
    switch (destination) {
    case ImportBillSheet::SaveDestination::scheduleBill:
        return QStringLiteral("Schedule Bill");
    case ImportBillSheet::SaveDestination::updateExisting:
        return QStringLiteral("Update Existing Bill");
    case ImportBillSheet::SaveDestination::enterRegister:
        return QStringLiteral("Enter in Register");
    }
    // Reached only by a value outside the enumerators; the caller then gets a null string.
    return {};
}

// Builds the intake and processing pages, the header and the footer once; the review page is left
// to buildReview because it depends on what a document contains. refreshStage comes last since it
// touches the stack, the badge, the intake error and the footer buttons, which must all exist by
// then.
ImportBillSheet::ImportBillSheet(AppState& state, ledra::LedraVault& vault, QWidget* parent)
    : SheetFrame(parent), m_state(state), m_vault(vault) {
    setObjectName(QStringLiteral("importBillSheet"));
    setWindowTitle(QStringLiteral("Scan or Import Bill"));
    // Without this Qt delivers no drag or drop events to the sheet, and the three handlers below
    // would not run.
    setAcceptDrops(true);
    // The file dialog sits behind a replaceable function that returns a path. An empty path means
    // that the user cancelled, and chooseFile then does nothing.
    m_chooser = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(
            owner, QStringLiteral("Select Bill PDF or Photo"), QString(),
            QStringLiteral("PDF or Image (*.pdf *.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff *.gif *.bmp *.webp)"));
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 20, 12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainText(windowTitle(), QStringLiteral("sheetTitle"), this, 1.4, QFont::DemiBold));
    QLabel* subtitle =
        plainText(QStringLiteral("Drop a PDF bill, select a photo of a paper bill, or paste a screenshot "
                                 "\u2014 processed 100% locally on this computer."),
                  QStringLiteral("sheetSubtitle"), this, 0.85);
    paintText(*subtitle, SemanticColor::secondary);
    titles->addWidget(subtitle);
    header->addLayout(titles);
    header->addStretch(1);
    // The badge has no text until a document has been read; refreshStage then fills it with the
    // way the text was obtained.
    m_badge = makeBadge({}, SemanticColor::accent, QStringLiteral("sourceBadge"), this);
    m_badge->hide();
    header->addWidget(m_badge);
    layout->addLayout(header);
    layout->addWidget(makeDivider(this));

    m_stages = new QStackedWidget(this);
    // Intake: the drop zone.
    m_intake = new QWidget(m_stages);
    m_intake->setObjectName(QStringLiteral("intakeStage"));
    auto* intake = new QVBoxLayout(m_intake);
    intake->setContentsMargins(24, 24, 24, 24);
    intake->setSpacing(18);
    auto* zone = new QFrame(m_intake);
    zone->setObjectName(QStringLiteral("dropZone"));
    // Must be set before setDropTargeted is called on the next line, because that method styles
    // the frame through this member.
    m_dropZone = zone;
    setDropTargeted(false);
    auto* zoneLayout = new QVBoxLayout(zone);
    zoneLayout->setContentsMargins(24, 24, 24, 24);
    zoneLayout->setSpacing(14);
    zoneLayout->addStretch(1);
    auto* icon = new QLabel(zone);
    icon->setPixmap(symbolIcon(QStringLiteral("doc.viewfinder"), *style()).pixmap(46, 46));
    icon->setAlignment(Qt::AlignCenter);
    zoneLayout->addWidget(icon);
    QLabel* dropTitle = plainText(QStringLiteral("Drop a PDF or Photo of Your Bill Here"), QStringLiteral("dropTitle"),
                                  zone, 1.1, QFont::DemiBold);
    dropTitle->setAlignment(Qt::AlignCenter);
    zoneLayout->addWidget(dropTitle);
    QLabel* supports = plainText(QStringLiteral("Supports digital PDFs (ISP, utilities, statements), scanned PDFs, and "
                                                "photos (.jpg, .png, .heic)."),
                                 QStringLiteral("dropSupports"), zone, 0.85);
    paintText(*supports, SemanticColor::secondary);
    supports->setAlignment(Qt::AlignCenter);
    supports->setWordWrap(true);
    supports->setMaximumWidth(380);
    zoneLayout->addWidget(supports, 0, Qt::AlignHCenter);
    auto* zoneButtons = new QHBoxLayout;
    zoneButtons->addStretch(1);
    auto* choose = new QPushButton(symbolIcon(QStringLiteral("folder"), *style()),
                                   QStringLiteral("Choose PDF or Image\u2026"), zone);
    choose->setObjectName(QStringLiteral("chooseFileButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could trigger
    // this one. The same is done for the other buttons inside the pages, which leaves Enter to the
    // Save button.
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &ImportBillSheet::chooseFile);
    auto* paste = new QPushButton(symbolIcon(QStringLiteral("doc.on.clipboard"), *style()),
                                  QStringLiteral("Paste Screenshot"), zone);
    paste->setObjectName(QStringLiteral("pasteButton"));
    paste->setAutoDefault(false);
    connect(paste, &QPushButton::clicked, this, &ImportBillSheet::pasteFromClipboard);
    zoneButtons->addWidget(choose);
    zoneButtons->addWidget(paste);
    zoneButtons->addStretch(1);
    zoneLayout->addLayout(zoneButtons);
    zoneLayout->addStretch(1);
    intake->addWidget(zone, 1);
    m_intakeError = makeErrorLine(QStringLiteral("intakeErrorLabel"), m_intake);
    intake->addWidget(m_intakeError);
    m_stages->addWidget(m_intake);

    // Processing: the reading's progress.
    m_processing = new QWidget(m_stages);
    m_processing->setObjectName(QStringLiteral("processingStage"));
    auto* processing = new QVBoxLayout(m_processing);
    processing->setSpacing(12);
    processing->addStretch(1);
    m_progress = new QProgressBar(m_processing);
    m_progress->setObjectName(QStringLiteral("readingProgress"));
    // A range of 0 to 0 makes QProgressBar show a busy animation, which suits the time before the
    // number of steps is known. startRead sets it again for each new read.
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(320);
    processing->addWidget(m_progress, 0, Qt::AlignHCenter);
    QLabel* reading =
        plainText(QStringLiteral("Reading bill details on-device\u2026"), QStringLiteral("readingLabel"), m_processing);
    paintText(*reading, SemanticColor::secondary);
    reading->setAlignment(Qt::AlignCenter);
    processing->addWidget(reading);
    processing->addStretch(1);
    m_stages->addWidget(m_processing);
    layout->addWidget(m_stages, 1);
    layout->addWidget(makeDivider(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    // Opens the same file dialog as the intake button. It is shown only once a document has been
    // read, when the intake page with its own button is no longer displayed.
    m_chooseDifferent = new QPushButton(QStringLiteral("Choose Different File\u2026"), this);
    m_chooseDifferent->setObjectName(QStringLiteral("chooseDifferentButton"));
    connect(m_chooseDifferent, &QPushButton::clicked, this, &ImportBillSheet::chooseFile);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &ImportBillSheet::saveBill);
    footer->addWidget(makeSheetButtonBox(this, {{m_chooseDifferent, QDialogButtonBox::ActionRole},
                                                {cancel, QDialogButtonBox::RejectRole},
                                                {m_save, QDialogButtonBox::AcceptRole}}));
    layout->addLayout(footer);

    // The pay-from account: the first open checking account, else the first open account.
    const auto accounts = openAccounts(m_state);
    // The order of accountSummaries decides between several checking accounts. With savings,
    // checking A and checking B open, checking A is taken; with only savings open, savings is
    // taken. With no open account m_accountId stays empty, and saveBill then refuses to schedule
    // or register a bill.
    const auto checking = std::find_if(accounts.begin(), accounts.end(), [](const ledra::Account& account) {
        return account.type == ledra::AccountType::checking;
    });
    if (checking != accounts.end())
        m_accountId = checking->id;
    else if (!accounts.empty())
        m_accountId = accounts.front().id;
    refreshStage();
}

ImportBillSheet::~ImportBillSheet() = default;

// QDialog sends both accept and reject through done, so this covers saving as well as cancelling.
// The job's connections to the sheet are cut before cancel, so a signal caused by the cancelling
// cannot change a sheet that is closing. m_closed also stops a drop that is still queued from
// starting a new read.
void ImportBillSheet::done(int result) {
    // Whatever is still being read is for a sheet that has gone: stopped, and never shown.
    m_closed = true;
    if (m_job) {
        disconnect(m_job, nullptr, this, nullptr);
        m_job->cancel();
    }
    SheetFrame::done(result);
}

// Used by the intake button and by the footer's "Choose Different File". Cancelling the dialog
// leaves the current document and any edits in the form as they were, since nothing is reset
// before a path is known.
void ImportBillSheet::chooseFile() {
    const QString path = m_chooser ? m_chooser(this) : QString();
    if (path.isEmpty())
        return;
    processURL(QUrl::fromLocalFile(path));
}

// The style sheet is replaced as a whole, so each variant has to carry the full border and radius.
// The selector names the dropZone object, which keeps the border off the labels and buttons inside
// the frame. The dynamic property records the same state in a form that can be queried.
void ImportBillSheet::setDropTargeted(bool targeted) {
    m_dropZone->setProperty("isDropTargeted", targeted);
    m_dropZone->setStyleSheet(targeted ? QStringLiteral("QFrame#dropZone { border: 2px dashed palette(highlight); "
                                                        "border-radius: 14px; background: rgba(30, 111, 217, 0.06); }")
                                       : QStringLiteral("QFrame#dropZone { border: 2px dashed rgba(128, 128, 128, "
                                                        "0.35); border-radius: 14px; }"));
}

// A drag is accepted only on the intake page and only if it carries a local file. Over the
// processing or review page it is left unaccepted, so a stray drop cannot replace a document under
// review.
void ImportBillSheet::dragEnterEvent(QDragEnterEvent* event) {
    if (m_stages->currentWidget() == m_intake && firstLocalFile(event->mimeData()->urls())) {
        event->acceptProposedAction();
        setDropTargeted(true);
    }
}

// Qt sends this when the drag moves out without a drop; a drop ends in dropEvent instead, so both
// have to clear the highlight.
void ImportBillSheet::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTargeted(false);
    QDialog::dragLeaveEvent(event);
}

// Only the first local file is taken when several are dropped.
void ImportBillSheet::dropEvent(QDropEvent* event) {
    setDropTargeted(false);
    const auto url = firstLocalFile(event->mimeData()->urls());
    if (!url)
        return;
    event->acceptProposedAction();
    // The read is queued so that this handler returns first and the application the file was
    // dragged from is not kept waiting. The URL is copied into the lambda because the event and
    // its data are gone by then. With the sheet as context, the call is discarded if the sheet is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this, file = *url] { processURL(file); }, Qt::QueuedConnection);
}

void ImportBillSheet::pasteFromClipboard() { pasteFrom(QGuiApplication::clipboard()->mimeData()); }

// A local file wins over image data when the clipboard offers both, so the document itself is read
// and keeps its file name. Null data, data of another kind and an image that does not convert to a
// valid QImage all fall through to the one error message at the end.
void ImportBillSheet::pasteFrom(const QMimeData* data) {
    if (data) {
        if (const auto url = firstLocalFile(data->urls())) {
            processURL(*url);
            return;
        }
        if (data->hasImage()) {
            const QImage image = qvariant_cast<QImage>(data->imageData());
            if (!image.isNull()) {
                // The image is captured by value, so the read does not depend on the clipboard
                // keeping its contents. QImage shares its pixels until one copy is changed, which
                // makes the capture cheap.
                startRead([image](DocumentExtractionJob& job) { job.startBillFromClipboard(image); });
                return;
            }
        }
    }
    showError(QStringLiteral("Clipboard does not contain an image or PDF file."));
}

// The chooser, the drop and the paste already pass local files. The check holds the rule for any
// other caller too, so that a web address ends in a message and not in a job.
void ImportBillSheet::processURL(const QUrl& url) {
    if (!url.isLocalFile()) {
        showError(QStringLiteral("Only a file on this computer can be read."));
        return;
    }
    startRead([url](DocumentExtractionJob& job) { job.startBill(url); });
}

// Starts a read through the given function, which decides whether the job gets a file or an image.
// The order matters: the earlier job is detached, the new one is stored in m_job and connected,
// the processing page is shown, and only then does the job start. A result that arrived at once
// would thus find its handlers connected and pass their check against m_job.
void ImportBillSheet::startRead(const std::function<void(DocumentExtractionJob&)>& start) {
    if (m_closed)
        return;
    // Only the latest read applies: an earlier one still running is stopped and its result dropped.
    if (m_job) {
        DocumentExtractionJob* earlier = m_job;
        // Cuts the connections made with the sheet as receiver, so neither progress nor a result
        // of the earlier job reaches the page of the new one.
        disconnect(earlier, nullptr, this, nullptr);
        earlier->cancel();
        // Without a parent the earlier job can finish winding down even if the sheet is destroyed
        // meanwhile. Nothing else owns it from here on, so the connections below let it delete
        // itself on whichever closing signal it emits.
        earlier->setParent(nullptr);
        connect(earlier, &DocumentExtractionJob::billExtracted, earlier, &QObject::deleteLater);
        connect(earlier, &DocumentExtractionJob::failed, earlier, &QObject::deleteLater);
        connect(earlier, &DocumentExtractionJob::cancelled, earlier, &QObject::deleteLater);
    }
    auto* job = new DocumentExtractionJob(this);
    m_job = job;
    connect(job, &DocumentExtractionJob::progress, this, [this](int done, int total) {
        // A total of 0 would turn the bar back into the busy animation, so the maximum is at least
        // 1. With 3 of 5 steps done the range is 0 to 5 and the value 3.
        m_progress->setRange(0, std::max(total, 1));
        m_progress->setValue(done);
    });
    // The job is compared with m_job so that a result is applied only while its job is still the
    // current one. The form is filled before finishRead lets go of the job.
    connect(job, &DocumentExtractionJob::billExtracted, this, [this, job](const ExtractedBillSource& source) {
        if (job != m_job || m_closed)
            return;
        applyExtractedSource(source);
        finishRead(job);
    });
    connect(job, &DocumentExtractionJob::failed, this,
            [this, job](const QString& message) { showReadError(job, message); });
    connect(job, &DocumentExtractionJob::cancelled, this, [this, job] { finishRead(job); });
    m_isProcessing = true;
    // An error from the previous attempt is cleared here, so it does not show beside the new
    // document.
    m_errorMessage.reset();
    m_progress->setRange(0, 0);
    refreshStage();
    // Comes last, once the connections and the processing page are in place.
    start(*job);
}

// Ends the current read and lets refreshStage choose the page. Clearing m_job first means that a
// further signal from the same job fails the comparison and has no effect. This runs inside the
// job's own signal, so the job is removed with deleteLater; a direct delete would destroy the
// sender while it is still emitting.
void ImportBillSheet::finishRead(DocumentExtractionJob* job) {
    if (job != m_job)
        return;
    m_job = nullptr;
    job->deleteLater();
    m_isProcessing = false;
    refreshStage();
}

// The read is ended before the error is shown, because refreshStage stays on the processing page
// while m_isProcessing is set. After a failed first read the message appears on the intake page;
// if an earlier document was read, its review page comes back with the message in it.
void ImportBillSheet::showReadError(DocumentExtractionJob* job, const QString& message) {
    if (job != m_job || m_closed)
        return;
    finishRead(job);
    showError(message);
}

// Turns extracted text into a filled review form. The matched series, the destination and the
// account are settled before buildReview, which reads them while it creates the widgets; the
// parsed values are put in afterwards, because the fields are new for each document.
void ImportBillSheet::applyExtractedSource(const ExtractedBillSource& source) {
    std::vector<ledra::Payee> payees;
    try {
        payees = m_vault.payees().fetchAllPayees();
    } catch (const std::exception&) {
        // Parsed without them: a known payee is then not recognised.
    }
    // If the series cannot be fetched the list stays empty and no existing bill is matched, so the
    // document is offered as a new bill and the import still goes on.
    std::vector<ledra::RecurringSeries> series;
    try {
        series = m_vault.bills().fetchAllSeries(false);
    } catch (const std::exception&) {
    }
    const ledra::ParsedBillDocument parsed = ledra::BillDocumentParser::parse(
        source.extractedText, source.originalFileName, payees, m_state.categories(), series);
    // m_recurrence is set once a form has been built. The three checkbox choices are saved from
    // that form before buildReview replaces it, so choosing a different file keeps them, while the
    // biller, amount, date, category, memo and frequency come from the new document.
    if (m_recurrence) {
        m_recurringChoice = m_isRecurring->isChecked();
        m_autoEnterChoice = m_autoEnter->isChecked();
        m_saveCopyChoice = m_saveCopy->isChecked();
    }
    m_source = source;
    m_parsed = parsed;
    // The match and destination of a previous document must not carry over, so both return to
    // their starting values before the new result is looked at.
    m_matched.reset();
    m_destination = SaveDestination::scheduleBill;
    if (parsed.matchedSeriesId) {
        // The parser returns only an id, so the series itself is looked up in the list it was
        // given. If the id is not found, the bill is treated as unmatched.
        const auto found = std::find_if(series.begin(), series.end(), [&](const ledra::RecurringSeries& s) {
            return s.id == *parsed.matchedSeriesId;
        });
        if (found != series.end()) {
            m_matched = *found;
            m_destination = SaveDestination::updateExisting;
            // The form follows the account of the matched series, which also sets the currency of
            // the amount suggestions and the account preselected if the user switches to
            // scheduling or registering.
            m_accountId = found->accountId;
        }
    }
    buildReview();
    m_biller->setText(parsed.billerName);
    m_amount->setText(parsed.amountDue ? fieldText(*parsed.amountDue) : QString());
    // Without a detected date the field starts two weeks ahead: on 3 March it shows 17 March.
    m_dueDate->setDate(parsed.dueDate.value_or(ledra::LocalDate::today().addingDays(14)));
    // Index 0 is "Uncategorized". findData returns -1 for a category that is not in the list, and
    // max turns this into 0, so an unknown suggestion leaves the bill uncategorized and not the
    // picker blank.
    m_category->setCurrentIndex(
        parsed.suggestedCategoryId ? std::max(0, m_category->findData(*parsed.suggestedCategoryId)) : 0);
    m_memo->setText(parsed.referenceMemo.value_or(QString()));
    // The frequency picker has no entry for once, as the "Recurring Bill" box expresses that.
    // Looking it up would give -1 and clear the selection, so monthly stands in for it.
    const auto frequency = parsed.suggestedFrequency == ledra::RecurrenceFrequency::once
                               ? ledra::RecurrenceFrequency::monthly
                               : parsed.suggestedFrequency;
    m_frequency->setCurrentIndex(m_frequency->findData(static_cast<int>(frequency)));
    // Cleared before refreshStage, which would otherwise keep showing the processing page.
    m_isProcessing = false;
    refreshForm();
    refreshStage();
}

// Updating needs a series to update, so that choice is offered only with a match. buildReview
// makes one button for each entry, in this order.
std::vector<ImportBillSheet::SaveDestination> ImportBillSheet::availableDestinations() const {
    if (m_matched)
        return {kAllDestinations[0], kAllDestinations[1], kAllDestinations[2]};
    return {SaveDestination::scheduleBill, SaveDestination::enterRegister};
}

// Serves both a click on a destination button and a call from code. setChecked does not emit
// idClicked, so moving the check mark here does not call this method again. Before the first
// review there is no button group, and only the state is changed.
void ImportBillSheet::setDestination(SaveDestination destination) {
    m_destination = destination;
    if (m_destinations)
        if (QAbstractButton* button = m_destinations->button(static_cast<int>(destination)))
            button->setChecked(true);
    refreshForm();
}

QString ImportBillSheet::accountId() const { return m_accountId; }

// Builds a new review page from m_source and m_parsed, which must both be set. A fresh page is
// simpler than changing the old one, since the destination buttons and the suggested amounts and
// dates differ between documents. The widget members are all pointed at the new page before any
// signal can reach refreshForm.
void ImportBillSheet::buildReview() {
    if (m_review) {
        // removeWidget only takes the page out of the stack and does not delete it, so deleteLater
        // has to follow. The old fields and button group are descendants of the page and go with
        // it.
        m_stages->removeWidget(m_review);
        m_review->deleteLater();
    }
    const ExtractedBillSource& source = *m_source;
    const ledra::ParsedBillDocument& parsed = *m_parsed;
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("reviewStage"));
    m_review = splitter;

    // The document, so the user can check what was read.
    auto* document = new QWidget(splitter);
    document->setMinimumWidth(320);
    auto* docLayout = new QVBoxLayout(document);
    docLayout->setContentsMargins(16, 16, 16, 16);
    docLayout->setSpacing(10);
    auto* docHeader = new QHBoxLayout;
    const bool isPdf = source.originalFileName.toLower().endsWith(QStringLiteral(".pdf"));
    auto* kind = new QLabel(document);
    kind->setObjectName(QStringLiteral("documentKindIcon"));
    kind->setProperty("symbol", isPdf ? QStringLiteral("doc.richtext") : QStringLiteral("photo"));
    kind->setPixmap(symbolIcon(kind->property("symbol").toString(), *style()).pixmap(18, 18));
    docHeader->addWidget(kind);
    QLabel* name = plainText(source.originalFileName, QStringLiteral("fileNameLabel"), document, 1.0, QFont::Medium);
    docHeader->addWidget(name, 1);
    QLabel* size =
        plainText(QLocale().formattedDataSize(source.fileData.size()), QStringLiteral("fileSizeLabel"), document, 0.85);
    paintText(*size, SemanticColor::secondary);
    docHeader->addWidget(size);
    docLayout->addLayout(docHeader);
    if (source.previewImage && !source.previewImage->isNull()) {
        auto* scroll = new QScrollArea(document);
        scroll->setObjectName(QStringLiteral("previewScroll"));
        auto* picture = new QLabel(scroll);
        picture->setObjectName(QStringLiteral("previewImage"));
        // The preview is shrunk to 360 pixels wide but not enlarged: an image 1200 wide becomes
        // 360, one 200 wide stays at 200. The height follows in proportion, and the scroll area
        // takes what does not fit.
        picture->setPixmap(QPixmap::fromImage(
            source.previewImage->scaledToWidth(std::min(360, source.previewImage->width()), Qt::SmoothTransformation)));
        scroll->setWidget(picture);
        scroll->setAlignment(Qt::AlignHCenter);
        docLayout->addWidget(scroll, 1);
    } else {
        auto* none = new EmptyStateView(document);
        none->setObjectName(QStringLiteral("previewUnavailable"));
        none->setContent(QStringLiteral("Preview Unavailable"), QStringLiteral("doc"));
        docLayout->addWidget(none, 1);
    }
    auto* disclosure = new QToolButton(document);
    disclosure->setObjectName(QStringLiteral("extractedTextToggle"));
    disclosure->setCheckable(true);
    disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    disclosure->setArrowType(Qt::RightArrow);
    disclosure->setAutoRaise(true);
    disclosure->setText(QStringLiteral("Extracted Text (") + QString::number(charactersIn(source.extractedText)) +
                        QStringLiteral(" chars)"));
    auto* text = new QPlainTextEdit(document);
    text->setObjectName(QStringLiteral("extractedTextView"));
    text->setReadOnly(true);
    text->setFixedHeight(110);
    text->setPlainText(source.extractedText.isEmpty() ? QStringLiteral("(No text detected)") : source.extractedText);
    text->hide();
    // The text view is the context object, so the connection ends when that view is destroyed with
    // the old page.
    connect(disclosure, &QToolButton::toggled, text, [text, disclosure](bool open) {
        text->setVisible(open);
        disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    docLayout->addWidget(disclosure);
    docLayout->addWidget(text);

    // The form with what the parser found, to correct before saving.
    auto* formScroll = new QScrollArea(splitter);
    formScroll->setWidgetResizable(true);
    formScroll->setMinimumWidth(420);
    auto* formHost = new QWidget(formScroll);
    auto* sections = new QVBoxLayout(formHost);
    sections->setContentsMargins(12, 12, 12, 12);

    auto* action = new QGroupBox(QStringLiteral("Action"), formHost);
    auto* actionLayout = new QVBoxLayout(action);
    auto* picker = new QWidget(action);
    picker->setObjectName(QStringLiteral("destinationPicker"));
    picker->setAccessibleName(QStringLiteral("Action"));
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    m_destinations = new QButtonGroup(picker);
    for (const SaveDestination destination : availableDestinations()) {
        auto* button = new QPushButton(rawValue(destination), picker);
        button->setObjectName(QStringLiteral("destinationButton"));
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setChecked(destination == m_destination);
        // The enum value doubles as the button's id. This lets the idClicked handler cast the id
        // back to a destination and lets setDestination find the button again.
        m_destinations->addButton(button, static_cast<int>(destination));
        pickerRow->addWidget(button);
    }
    connect(m_destinations, &QButtonGroup::idClicked, this,
            [this](int id) { setDestination(static_cast<SaveDestination>(id)); });
    actionLayout->addWidget(picker);
    m_matchedNote = plainText({}, QStringLiteral("matchedNote"), action, 0.85);
    paintText(*m_matchedNote, SemanticColor::secondary);
    m_matchedNote->setWordWrap(true);
    if (m_matched)
        m_matchedNote->setText(QStringLiteral("Matched existing recurring bill \"") + m_matched->name +
                               QStringLiteral("\" (next due ") + m_matched->nextDueDate.formattedShort() +
                               QStringLiteral(")."));
    actionLayout->addWidget(m_matchedNote);
    sections->addWidget(action);

    auto* details = new QGroupBox(QStringLiteral("Detected Bill Information"), formHost);
    auto* form = new QFormLayout(details);
    m_biller = new QLineEdit(details);
    m_biller->setObjectName(QStringLiteral("billerField"));
    form->addRow(QStringLiteral("Biller / Payee"), m_biller);
    auto* amountColumn = new QVBoxLayout;
    amountColumn->setSpacing(6);
    m_amount = new QLineEdit(details);
    m_amount->setObjectName(QStringLiteral("amountField"));
    m_amount->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
    markUnreadableNumbers(m_amount);
    amountColumn->addWidget(m_amount);
    // Taken from the account chosen at this moment and used only for the labels of the suggested
    // amounts; the amount field itself holds a plain number.
    const QString currency = currencyOfAccount(m_state.accountSummaries(), m_accountId);
    // Suggestions appear from two candidates on, since a single one offers nothing to choose
    // between. The dates below follow the same rule.
    if (parsed.candidateAmounts.size() >= 2) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        QLabel* detected = plainText(QStringLiteral("Detected:"), QStringLiteral("detectedLabel"), details, 0.78);
        paintText(*detected, SemanticColor::secondary);
        row->addWidget(detected);
        for (const ledra::MoneyAmount& candidate : parsed.candidateAmounts) {
            auto* button = new QPushButton(candidate.formatted(currency, false, false), details);
            button->setObjectName(QStringLiteral("candidateAmountButton"));
            button->setAutoDefault(false);
            // The candidate is captured by value because the parsed document can be replaced while
            // the button waits for its deletion. Setting the text also triggers textChanged, which
            // updates the Save button.
            connect(button, &QPushButton::clicked, this,
                    [this, candidate] { m_amount->setText(fieldText(candidate)); });
            row->addWidget(button);
        }
        row->addStretch(1);
        amountColumn->addLayout(row);
    }
    form->addRow(QStringLiteral("Amount Due"), amountColumn);
    auto* dateColumn = new QVBoxLayout;
    dateColumn->setSpacing(6);
    m_dueDate = makeDateField(QStringLiteral("dueDateField"), details);
    dateColumn->addWidget(m_dueDate);
    if (parsed.candidateDates.size() >= 2) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        QLabel* found = plainText(QStringLiteral("Dates found:"), QStringLiteral("datesFoundLabel"), details, 0.78);
        paintText(*found, SemanticColor::secondary);
        row->addWidget(found);
        for (const ledra::LocalDate& candidate : parsed.candidateDates) {
            auto* button = new QPushButton(candidate.formattedShort(), details);
            button->setObjectName(QStringLiteral("candidateDateButton"));
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, candidate] { m_dueDate->setDate(candidate); });
            row->addWidget(button);
        }
        row->addStretch(1);
        dateColumn->addLayout(row);
    }
    form->addRow(QStringLiteral("Due Date"), dateColumn);
    // Account and category share one container so that refreshForm can hide them together. An
    // update of an existing occurrence stores neither.
    m_accountRow = new QWidget(details);
    auto* accountForm = new QFormLayout(m_accountRow);
    accountForm->setContentsMargins(0, 0, 0, 0);
    m_account = new QComboBox(m_accountRow);
    makeSearchable(m_account);
    m_account->setObjectName(QStringLiteral("accountPicker"));
    for (const ledra::Account& account : openAccounts(m_state))
        m_account->addItem(account.name, account.id);
    // An account that is not listed leaves the picker without a choice; the id is kept.
    m_account->setCurrentIndex(m_account->findData(m_accountId));
    // activated is emitted only when the user picks an entry. An account that is not in the list
    // therefore stays in m_accountId until the user makes a choice.
    connect(m_account, &QComboBox::activated, this,
            [this](int index) { m_accountId = m_account->itemData(index).toString(); });
    accountForm->addRow(QStringLiteral("Pay From Account"), m_account);
    m_category = new QComboBox(m_accountRow);
    // A bill is paid: what is typed finds the expense categories first, as for any withdrawal.
    makeSearchable(m_category, [this](const QString& typed) {
        return CategoryRanking::rankedNames(m_state.categories(), ledra::TransactionKind::withdrawal, typed);
    });
    m_category->setObjectName(QStringLiteral("categoryPicker"));
    // The entry carries an invalid QVariant, which reads back as an empty string; saveBill turns
    // that into no category.
    m_category->addItem(QStringLiteral("Uncategorized"), QVariant());
    for (const auto& item : m_state.categories())
        m_category->addItem(item.fullName(), item.id());
    accountForm->addRow(QStringLiteral("Category"), m_category);
    form->addRow(m_accountRow);
    m_memo = new QLineEdit(details);
    m_memo->setObjectName(QStringLiteral("memoField"));
    form->addRow(QStringLiteral("Memo / Account #"), m_memo);
    sections->addWidget(details);

    m_recurrence = new QGroupBox(QStringLiteral("Recurrence"), formHost);
    m_recurrence->setObjectName(QStringLiteral("recurrenceSection"));
    auto* recurrence = new QFormLayout(m_recurrence);
    m_isRecurring = new QCheckBox(QStringLiteral("Recurring Bill"), m_recurrence);
    m_isRecurring->setObjectName(QStringLiteral("recurringToggle"));
    m_isRecurring->setChecked(m_recurringChoice);
    recurrence->addRow(m_isRecurring);
    m_frequency = new QComboBox(m_recurrence);
    m_frequency->setObjectName(QStringLiteral("frequencyPicker"));
    // The value once is left out because an unchecked "Recurring Bill" box stands for it.
    for (const auto frequency : ledra::allRecurrenceFrequencies())
        if (frequency != ledra::RecurrenceFrequency::once)
            m_frequency->addItem(ledra::displayName(frequency), static_cast<int>(frequency));
    recurrence->addRow(QStringLiteral("Frequency"), m_frequency);
    m_autoEnter = new QCheckBox(QStringLiteral("Auto-Enter into register when due"), m_recurrence);
    m_autoEnter->setObjectName(QStringLiteral("autoEnterToggle"));
    m_autoEnter->setChecked(m_autoEnterChoice);
    recurrence->addRow(m_autoEnter);
    sections->addWidget(m_recurrence);

    auto* archive = new QGroupBox(QStringLiteral("Document Archive"), formHost);
    auto* archiveLayout = new QVBoxLayout(archive);
    m_saveCopy =
        new QCheckBox(QStringLiteral("Save a copy of this bill file (recall anytime in the default viewer)"), archive);
    m_saveCopy->setObjectName(QStringLiteral("saveCopyToggle"));
    m_saveCopy->setChecked(m_saveCopyChoice);
    archiveLayout->addWidget(m_saveCopy);
    sections->addWidget(archive);
    m_reviewError = makeErrorLine(QStringLiteral("errorLabel"), formHost);
    sections->addWidget(m_reviewError);
    sections->addStretch(1);
    formScroll->setWidget(formHost);
    splitter->addWidget(document);
    splitter->addWidget(formScroll);
    m_stages->addWidget(m_review);

    // Connected after the whole form exists. Connecting earlier would let the setChecked calls
    // above run refreshForm while the later widgets were not yet created.
    connect(m_biller, &QLineEdit::textChanged, this, [this] { refreshSaveButton(); });
    connect(m_amount, &QLineEdit::textChanged, this, [this] { refreshSaveButton(); });
    connect(m_isRecurring, &QCheckBox::toggled, this, [this] { refreshForm(); });
}

// Fits the form to the destination. Updating shows the match note and hides account, category and
// recurrence; scheduling shows all of these but the note; entering in the register shows account
// and category only. Before the first review there are no fields, so nothing is done.
void ImportBillSheet::refreshForm() {
    if (!m_review)
        return;
    const bool updating = m_destination == SaveDestination::updateExisting;
    m_matchedNote->setVisible(m_matched && updating);
    m_accountRow->setVisible(!updating);
    m_recurrence->setVisible(m_destination == SaveDestination::scheduleBill);
    m_frequency->setEnabled(m_isRecurring->isChecked());
    m_frequency->setVisible(m_isRecurring->isChecked());
    // The label is a separate widget that does not follow the visibility of its field, so it has
    // to be hidden along with the picker or "Frequency" would stand alone.
    if (auto* form = qobject_cast<QFormLayout*>(m_recurrence->layout()))
        if (QWidget* label = form->labelForField(m_frequency))
            label->setVisible(m_isRecurring->isChecked());
    m_reviewError->setText(m_errorMessage.value_or(QString()));
    m_reviewError->setVisible(m_errorMessage.has_value());
    refreshSaveButton();
}

// Saving needs a biller that is more than spaces and tabs, and an amount that can be read. A
// readable zero still enables the button and is turned down in saveBill with a message. The check
// on m_biller comes first because this method could otherwise reach fields that do not exist yet.
void ImportBillSheet::refreshSaveButton() {
    m_save->setText(saveButtonTitle());
    const bool ready = m_biller && !ledra::trimmedOfSpacesAndTabs(m_biller->text()).isEmpty() &&
                       readTypedAmount(m_amount->text()).has_value();
    m_save->setEnabled(ready);
}

QString ImportBillSheet::saveButtonTitle() const {
    switch (m_destination) {
    case SaveDestination::updateExisting:
        return QStringLiteral("Update Next Bill Occurrence");
    case SaveDestination::enterRegister:
        return QStringLiteral("Enter into Register");
    case SaveDestination::scheduleBill:
        // Before the first review there is no checkbox, and the title for a recurring bill is
        // used.
        return !m_isRecurring || m_isRecurring->isChecked() ? QStringLiteral("Schedule Recurring Bill")
                                                            : QStringLiteral("Schedule One-Time Bill");
    }
    return {};
}

// Picks the page from the state: a running read comes first, then a finished review, then the
// intake. m_source stays set after the first successful read, so a later read that fails or is
// cancelled leads back to the previous review and not to the intake. The sheet's fixed size also
// follows from m_source, so it stays large during a second read.
void ImportBillSheet::refreshStage() {
    const bool read = m_source.has_value();
    setFixedSize(read ? QSize(880, 620) : QSize(620, 420));
    // Remembered before the switch, so that the focus moves only when the review page has just
    // appeared. Without this, a refresh caused by an error would pull the caret out of the field
    // being edited.
    QWidget* const shown = m_stages->currentWidget();
    if (m_isProcessing)
        m_stages->setCurrentWidget(m_processing);
    else if (read && m_review)
        m_stages->setCurrentWidget(m_review);
    else
        m_stages->setCurrentWidget(m_intake);
    // The bill's fields show once its document is read: the caret goes to the first of them.
    if (m_review && shown != m_review && m_stages->currentWidget() == m_review && isVisible())
        focusFirstField();
    m_badge->setVisible(read);
    if (read)
        m_badge->setText(m_source->usedVisionOCR ? QStringLiteral("Tesseract OCR") : QStringLiteral("PDF Text"));
    m_chooseDifferent->setVisible(read);
    m_save->setVisible(read);
    // The error is written to the intake label here and to the review label in refreshForm, so it
    // can be seen on whichever of the two pages is current.
    m_intakeError->setText(m_errorMessage.value_or(QString()));
    m_intakeError->setVisible(m_errorMessage.has_value());
    if (m_review)
        refreshForm();
}

// The message is kept as state and not only written to a label, so it survives later refreshes
// until the next read starts.
void ImportBillSheet::showError(const QString& message) {
    m_errorMessage = message;
    refreshStage();
}

// Checks the form, writes the entry for the chosen destination and closes the sheet. Each early
// return leaves the sheet open with its contents, and the selection and toast change only after
// the write has succeeded.
void ImportBillSheet::saveBill() {
    if (!m_source || !m_biller)
        return;
    const auto parsedAmount = readTypedAmount(m_amount->text());
    // Zero can be read as a number but is no bill, so it is rejected along with unreadable text.
    if (!parsedAmount || parsedAmount->rawValue() == 0) {
        showError(QStringLiteral("Please enter a valid bill amount."));
        return;
    }
    // The sign typed by the user is dropped and each destination sets its own. Both "45.20" and
    // "-45.20" become 45.20 here and are stored as -45.20 for a scheduled or registered
    // withdrawal.
    const ledra::MoneyAmount amount = parsedAmount->magnitude();
    const ledra::LocalDate due = m_dueDate->date();
    const bool attach = m_saveCopy->isChecked();
    const ExtractedBillSource& source = *m_source;
    // The entry and its bill copy in one write: either both are stored or neither, so pressing
    // again after a failure never writes a second series or transaction.
    auto write = [&](const std::function<ledra::AttachmentOwner(ledra::Connection&)>& writeEntry) {
        if (attach)
            (void)m_vault.attachments().attachFileData(source.fileData, source.originalFileName, source.extractedText,
                                                       writeEntry);
        else
            m_vault.dbWriter().write([&](ledra::Connection& connection) { (void)writeEntry(connection); });
    };
    const QString categoryId = m_category->currentData().toString();
    const std::optional<QString> category = categoryId.isEmpty() ? std::nullopt : std::optional<QString>(categoryId);
    QString toast;
    std::optional<SidebarDestination> goTo;
    try {
        switch (m_destination) {
        case SaveDestination::updateExisting: {
            if (!m_matched)
                return;
            // The match as it was when the document was read. Its nextDueDate names the occurrence
            // to change, while due is the date it moves to: with a next due date of 3 May and 5
            // May in the form, the 3 May occurrence is moved to 5 May.
            const ledra::RecurringSeries series = *m_matched;
            // The occurrence keeps the series' direction: a deposit series' bill stays a deposit.
            const ledra::MoneyAmount signedAmount = series.amount.rawValue() > 0 ? amount : -amount;
            // An empty memo field means no new memo, so the one of the series is kept and not
            // erased.
            const std::optional<QString> memo = m_memo->text().isEmpty() ? series.memo : m_memo->text();
            write([&](ledra::Connection& connection) {
                (void)ledra::BillsService::modifySingleOccurrence(series.id, series.nextDueDate, due, signedAmount,
                                                                  memo, connection);
                return ledra::AttachmentOwner::recurringSeries(series.id);
            });
            goTo = SidebarDestination(SidebarDestination::Kind::billsAndDeposits);
            // The toast shows the amount without its sign, in the currency of the series' account.
            toast = QStringLiteral("Updated next ") + series.name + QStringLiteral(" bill to ") +
                    amount.formatted(currencyOfAccount(m_state.accountSummaries(), series.accountId), false, false);
            break;
        }
        case SaveDestination::enterRegister: {
            // Happens when no account was open at the start and none was chosen since. The same
            // check guards the scheduling case; the update does not need it, as the series has its
            // own account.
            if (m_accountId.isEmpty()) {
                showError(QStringLiteral("Please select an account."));
                return;
            }
            ledra::TransactionDraft draft;
            draft.accountId = m_accountId;
            draft.date = due;
            draft.payeeName = m_biller->text();
            draft.categoryId = category;
            draft.memo = m_memo->text();
            // A bill is money going out, so the amount is negative to agree with the withdrawal
            // kind set on the next line.
            draft.amount = -amount;
            draft.kind = ledra::TransactionKind::withdrawal;
            draft.status = ledra::TransactionStatus::unreconciled;
            write([&](ledra::Connection& connection) {
                const ledra::Transaction stored = ledra::LedgerService::saveTransactionInDB(draft, connection);
                return ledra::AttachmentOwner::transaction(stored.id);
            });
            goTo = SidebarDestination::account(m_accountId);
            toast = QStringLiteral("Entered ") + m_biller->text() +
                    (attach ? QStringLiteral(" with bill attached") : QString());
            break;
        }
        case SaveDestination::scheduleBill: {
            if (m_accountId.isEmpty()) {
                showError(QStringLiteral("Please select an account."));
                return;
            }
            ledra::RecurringSeries series;
            // The new series gets its id here: a random UUID in upper case and without braces.
            series.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            series.accountId = m_accountId;
            series.name = m_biller->text();
            series.payeeName = m_biller->text();
            series.categoryId = category;
            series.memo = m_memo->text();
            series.amount = -amount;
            series.kind = ledra::TransactionKind::withdrawal;
            // An unchecked box turns the bill into a series with a single occurrence. The picker
            // still holds a frequency then, but it is not used.
            series.frequency = m_isRecurring->isChecked()
                                   ? static_cast<ledra::RecurrenceFrequency>(m_frequency->currentData().toInt())
                                   : ledra::RecurrenceFrequency::once;
            series.interval = 1;
            series.weekendAdjustment = ledra::WeekendAdjustment::none;
            // The due date on the bill is both the start of the series and its next occurrence, so
            // the imported bill is the first one.
            series.startDate = due;
            series.nextDueDate = due;
            series.autoEnter = m_autoEnter->isChecked();
            series.autoEnterDaysAhead = 0;
            series.isActive = true;
            series.createdAt = QDateTime::currentDateTimeUtc();
            // Copied from createdAt and not read from the clock again, so a new series has two
            // equal times.
            series.updatedAt = series.createdAt;
            // Declared outside the lambda because the toast needs the stored name after the write
            // has ended.
            ledra::RecurringSeries stored;
            write([&](ledra::Connection& connection) {
                stored = ledra::BillsService::saveSeries(series, connection);
                return ledra::AttachmentOwner::recurringSeries(stored.id);
            });
            goTo = SidebarDestination(SidebarDestination::Kind::billsAndDeposits);
            toast = QStringLiteral("Scheduled ") + stored.name +
                    (attach ? QStringLiteral(" with bill attached") : QString());
            break;
        }
        }
    } catch (const std::exception& error) {
        // A failed write leaves the sheet open with the typed values and the message, and the user
        // can press Save again.
        showError(errorDescription(error));
        return;
    }
    // Blocks a second press while the sheet closes, which would store the bill twice.
    m_save->setEnabled(false);
    if (goTo)
        m_state.setSelection(*goTo);
    m_state.showToast(toast);
    accept();
}

} // namespace quillfen
