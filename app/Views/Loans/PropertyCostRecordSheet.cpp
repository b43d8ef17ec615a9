/*
 * Edits one yearly property tax, insurance or similar bill, either new or already stored, and
 * reports the result through a callback. The constructor builds and wires the widgets, then fills
 * them from the record if there is one. A scan runs in the background, and its result is staged in
 * memory and, for a new record only, copied into the form. Nothing reaches the vault until save(),
 * which writes the record first because the staged file is attached under that record's id.
 * m_record decides throughout whether the sheet is adding or updating.
 */
#include "Views/Loans/PropertyCostRecordSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "Views/Common/DateField.h"

#include "App/AppState.h"
#include "ImportExport/Documents/PropertyCostDocumentParser.h"
#include "Models/Loans/PropertyCostType.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Import/DocumentExtractionJob.h"
#include "Services/Import/ExtractedPDFDocument.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Loans/LoanService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Loans/LoanPresentation.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Ledger/AmountFieldValidator.h"
#include "Views/Loans/LoanCards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace quillfen {

using ledra::MoneyAmount;
using ledra::PropertyCostType;

namespace {

// Called while the base class is being initialised, which happens before existingRecord is moved
// into m_record, so it still sees the full record. A stored record for 2024 gives "Edit", the cost
// type's display name and "(2024)".
QString titleFor(const std::optional<ledra::PropertyCostRecord>& record) {
    if (!record)
        return QStringLiteral("Add Annual Property Tax / Insurance Record");
    return QStringLiteral("Edit ") + ledra::displayName(record->costType) + QStringLiteral(" (") +
           QString::number(record->taxYear) + QLatin1Char(')');
}

} // namespace

// Turns the typed yearly amount into the monthly badge text. Unreadable text and zero share one
// fixed result. Otherwise the raw value is divided by 100 to get cents and by 12 to get a month:
// 6420.00 is 642000 cents a year, so 53500 cents or 535.00 a month.
QString PropertyCostRecordSheet::monthlyText(const QString& annualText, const QString& currencyCode) {
    const std::optional<MoneyAmount> annual = readTypedAmount(annualText);
    if (!annual || annual->isZero())
        return QStringLiteral("$0.00/mo");
    const std::int64_t raw = annual->rawValue();
    // The value becomes a double before its sign is dropped, because the smallest 64-bit integer
    // has no positive counterpart and negating it as an integer would overflow. A negative entry
    // shows the same monthly figure as its positive twin, matching save(), which stores the
    // magnitude.
    const double magnitude = raw == std::numeric_limits<std::int64_t>::min() ? -static_cast<double>(raw)
                                                                             : std::fabs(static_cast<double>(raw));
    // Rounds to the nearest cent, so twelve times the badge can differ from the yearly amount:
    // 100.00 gives 833.33 cents, shown as 8.33, and twelve of those make 99.96.
    const double cents = std::round(magnitude / 100.0 / 12.0);
    return loantext::money(MoneyAmount::cents(static_cast<std::int64_t>(cents)), currencyCode) + QStringLiteral("/mo");
}

// Signals are connected before populate() runs, because ticking the due date box for a stored date
// relies on the toggled handler to reveal the date row.
PropertyCostRecordSheet::PropertyCostRecordSheet(AppState& state, ledra::LedraVault& vault, QString currencyCode,
                                                 std::optional<QString> loanAccountId,
                                                 std::optional<QString> assetAccountId,
                                                 std::optional<ledra::PropertyCostRecord> existingRecord,
                                                 std::function<void(Outcome)> onDone, QWidget* parent)
    : LoanSheetFrame(titleFor(existingRecord),
                     QStringLiteral("Log current or prior-year bills to track inflation and calculate exact monthly "
                                    "escrow."),
                     QStringLiteral("Save Record"), QSize(580, 640), parent),
      m_state(state), m_vault(vault), m_currency(std::move(currencyCode)), m_loanAccountId(std::move(loanAccountId)),
      m_assetAccountId(std::move(assetAccountId)), m_record(std::move(existingRecord)), m_onDone(std::move(onDone)) {
    setObjectName(QStringLiteral("propertyCostRecordSheet"));

    m_scanButton = new QPushButton(QStringLiteral("Scan Bill PDF / Photo…"), this);
    m_scanButton->setObjectName(QStringLiteral("scanBillButton"));
    m_scanButton->setAutoDefault(false);
    // A cancelled file dialog returns an empty path, and then the form and any staged file stay as
    // they were.
    connect(m_scanButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Select Property Tax Bill, Insurance Policy, or HOA Statement"), QString(),
            QStringLiteral("Bills (*.pdf *.png *.jpg *.jpeg *.heic *.tif *.tiff)"));
        if (!path.isEmpty())
            scanFile(path);
    });
    // Puts the button in the header row when the frame's header sits in a horizontal layout. If
    // that cast fails the button goes into the form column, so it is reachable either way.
    if (auto* header = qobject_cast<QHBoxLayout*>(headerBox()->parentWidget()->layout()))
        header->addWidget(m_scanButton);
    else
        formColumn()->addWidget(m_scanButton);

    m_scanBanner = makeCaptionText(QString(), QStringLiteral("scanBanner"), this, 0.85, false);
    m_scanBanner->setWordWrap(true);
    m_scanBanner->hide();
    formColumn()->addWidget(m_scanBanner);

    m_billSection = addSection(QStringLiteral("Bill Details & Year Backfill"));
    m_costType = new QComboBox(this);
    m_costType->setObjectName(QStringLiteral("costTypePicker"));
    // Each item carries its enum value as data. The rest of the sheet reads currentData() and
    // searches with findData(), so the order of the list can change without altering which type is
    // stored.
    for (PropertyCostType type : ledra::allPropertyCostTypes())
        m_costType->addItem(ledra::displayName(type), static_cast<int>(type));
    m_billSection->addRow(QStringLiteral("Cost Type"), m_costType);
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("taxYearStepper"));
    // The upper end is 2045 until the current year plus five passes it: 2040 still gives 2045,
    // while 2041 gives 2046. The range has to be set before the value, since a spin box clamps
    // values to the range it has at that moment.
    m_year->setRange(1995, std::max(2045, QDate::currentDate().year() + 5));
    m_year->setGroupSeparatorShown(false);
    m_year->setValue(QDate::currentDate().year());
    m_billSection->addRow(QStringLiteral("Tax / Policy Year: "), m_year);
    auto* amountRow = new QHBoxLayout;
    m_annual = new QLineEdit(this);
    m_annual->setObjectName(QStringLiteral("annualAmountField"));
    m_annual->setPlaceholderText(numberFieldText(QStringLiteral("6420.00")));
    markUnreadableNumbers(m_annual);
    m_annual->setValidator(new AmountFieldValidator(m_annual));
    amountRow->addWidget(m_annual, 1);
    m_monthly = makeCaptionText(monthlyText(QString(), m_currency), QStringLiteral("monthlyBadge"), this, 0.85, false);
    applyTint(m_monthly, LoanTint::accent);
    amountRow->addWidget(m_monthly);
    m_billSection->addRow(QStringLiteral("Annual Total Amount"), amountRow);
    m_assessed = new QLineEdit(this);
    m_assessed->setObjectName(QStringLiteral("assessedValueField"));
    markUnreadableNumbers(m_assessed);
    m_assessed->setPlaceholderText(QStringLiteral("Optional"));
    m_billSection->addRow(QStringLiteral("Assessed Value (Optional)"), m_assessed);
    m_escrow = new QCheckBox(QStringLiteral("Paid via Mortgage Escrow"), this);
    m_escrow->setObjectName(QStringLiteral("paidViaEscrowSwitch"));
    // Only a starting value: picking a cost type or applying a scan to a new record recomputes it,
    // and populate() replaces it with the stored flag.
    m_escrow->setChecked(true);
    m_billSection->addRow(m_escrow);

    m_providerSection = addSection(QStringLiteral("County / Insurer & Identification"));
    m_provider = new QLineEdit(this);
    m_provider->setObjectName(QStringLiteral("providerField"));
    m_providerSection->addRow(QStringLiteral("County / Tax Collector"), m_provider);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("parcelOrPolicyField"));
    m_number->setPlaceholderText(QStringLiteral("Optional"));
    m_providerSection->addRow(QStringLiteral("Parcel ID / PIN"), m_number);
    m_hasDueDate = new QCheckBox(QStringLiteral("Record Due Date"), this);
    m_hasDueDate->setObjectName(QStringLiteral("recordDueDateSwitch"));
    m_providerSection->addRow(m_hasDueDate);
    m_dueDate = makeDateField(QStringLiteral("dueDateField"), this);
    // Today is just a convenient starting point for the hidden field. save() reads the date only
    // when the box is ticked, so this default does not end up in a record by itself.
    m_dueDate->setDate(ledra::LocalDate::today());
    m_providerSection->addRow(QStringLiteral("Due Date"), m_dueDate);
    m_providerSection->setRowVisible(m_dueDate, false);
    m_notes = new QLineEdit(this);
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setPlaceholderText(QStringLiteral("e.g. Reassessment year, new roof discount, 2 installments"));
    m_providerSection->addRow(QStringLiteral("Notes"), m_notes);

    QFormLayout* files = addSection(QStringLiteral("Attached Bill PDF / Photo (Local Vault Archive)"));
    // Container whose rows refreshAttachments() removes and rebuilds; anything else added to its
    // layout would be removed with them.
    m_attachments = new QWidget(this);
    m_attachments->setObjectName(QStringLiteral("attachmentRows"));
    auto* rows = new QVBoxLayout(m_attachments);
    rows->setContentsMargins(0, 0, 0, 0);
    files->addRow(m_attachments);
    // Created without text, because refreshAttachments() chooses the wording from what is staged
    // or stored.
    m_attachButton = new QPushButton(this);
    m_attachButton->setObjectName(QStringLiteral("attachFileButton"));
    m_attachButton->setAutoDefault(false);
    // Forwards to the scan button so both share one path. click() does nothing on a disabled
    // button, so setScanning() blocks this route too by disabling only the scan button.
    connect(m_attachButton, &QPushButton::clicked, m_scanButton, &QPushButton::click);
    files->addRow(m_attachButton);

    // Deleting is offered only when the sheet was opened on a stored record.
    if (m_record) {
        auto* remove = new QPushButton(QStringLiteral("Delete Record"), this);
        remove->setObjectName(QStringLiteral("deleteRecordButton"));
        remove->setAutoDefault(false);
        addRemoveButton(remove);
        connect(remove, &QPushButton::clicked, this, &PropertyCostRecordSheet::deleteRecord);
    }

    // activated fires for a choice made by the user, not for setCurrentIndex(). That keeps
    // populate() from overwriting the stored escrow flag through costTypeChanged(), and it is why
    // code that sets the type has to refresh the labels itself.
    connect(m_costType, &QComboBox::activated, this, &PropertyCostRecordSheet::costTypeChanged);
    connect(m_annual, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_monthly->setText(monthlyText(text, m_currency)); });
    connect(m_hasDueDate, &QCheckBox::toggled, this,
            [this](bool on) { m_providerSection->setRowVisible(m_dueDate, on); });
    connect(this, &LoanSheetFrame::saveRequested, this, &PropertyCostRecordSheet::save);

    // populate() comes first because it sets the cost type and loads the attachment list that the
    // two refresh calls read.
    populate();
    refreshLabels();
    refreshAttachments();
}

// Defined here, where DocumentExtractionJob is a complete type, as destroying the job held by
// m_job requires.
PropertyCostRecordSheet::~PropertyCostRecordSheet() = default;

// Copies the stored record into the widgets. For a new record it returns at once and the
// constructor's defaults stand.
void PropertyCostRecordSheet::populate() {
    if (!m_record)
        return;
    const ledra::PropertyCostRecord& record = *m_record;
    m_costType->setCurrentIndex(m_costType->findData(static_cast<int>(record.costType)));
    // A stored year outside the stepper's range is kept: the range widens to hold it.
    m_year->setRange(std::min<int>(m_year->minimum(), static_cast<int>(record.taxYear)),
                     std::max<int>(m_year->maximum(), static_cast<int>(record.taxYear)));
    m_year->setValue(static_cast<int>(record.taxYear));
    showText(m_annual, fieldText(record.annualAmount));
    showText(m_assessed, record.assessedValue ? fieldText(*record.assessedValue) : QString());
    showText(m_provider, record.providerName.value_or(QString()));
    showText(m_number, record.policyOrParcelNumber.value_or(QString()));
    showText(m_notes, record.notes.value_or(QString()));
    // Taken from the record rather than derived from the cost type, since the user may have chosen
    // differently from the type's default.
    m_escrow->setChecked(record.paidViaEscrow);
    if (record.dueDate) {
        m_hasDueDate->setChecked(true);
        m_dueDate->setDate(*record.dueDate);
    }
    // A failed read leaves the list empty and the sheet still opens. The stored attachments are
    // unaffected, because save() only adds the staged file and never writes this list back.
    try {
        m_existingAttachments =
            m_vault.attachments().fetchAttachments(ledra::AttachmentOwner::propertyCostRecord(record.id));
    } catch (const std::exception&) {
        m_existingAttachments.clear();
    }
}

// Resets the escrow box to the default of the newly chosen type, replacing any tick the user set
// before. The user can still change it afterwards.
void PropertyCostRecordSheet::costTypeChanged() {
    const auto type = static_cast<PropertyCostType>(m_costType->currentData().toInt());
    m_escrow->setChecked(ledra::isEscrowEligible(type));
    refreshLabels();
}

// Rewords captions and the provider hint for the current cost type. Only property tax has its own
// wording; every other type shares the insurer and association texts.
void PropertyCostRecordSheet::refreshLabels() {
    const bool tax = static_cast<PropertyCostType>(m_costType->currentData().toInt()) == PropertyCostType::propertyTax;
    // Looks a row's caption up by its field widget, so the rows can move within the form. A field
    // without a QLabel caption is skipped.
    auto setLabel = [](QFormLayout* form, QWidget* field, const QString& text) {
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(field)))
            label->setText(text);
    };
    setLabel(m_billSection, m_assessed,
             tax ? QStringLiteral("Assessed Value (Optional)") : QStringLiteral("Dwelling Coverage (Optional)"));
    setLabel(m_providerSection, m_provider,
             tax ? QStringLiteral("County / Tax Collector") : QStringLiteral("Insurer / Association"));
    setLabel(m_providerSection, m_number,
             tax ? QStringLiteral("Parcel ID / PIN") : QStringLiteral("Policy / Account #"));
    m_provider->setPlaceholderText(tax ? QStringLiteral("e.g. Larkmoor County Treasurer")
                                       : QStringLiteral("e.g. State Farm"));
}

// Rebuilds the whole list, the staged file first and the stored ones after it. Call it after any
// change to m_stagedName or m_existingAttachments, because the rows do not follow those members by
// themselves.
void PropertyCostRecordSheet::refreshAttachments() {
    QLayout* rows = m_attachments->layout();
    // takeAt() hands over the layout item but not its widget, so both need removing. The widget
    // goes through deleteLater() because the staged row's Remove button calls this method from its
    // own click, and deleting the row at once would destroy the button while its signal is still
    // running.
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (m_stagedName) {
        auto* row = new QWidget(m_attachments);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        QLabel* name =
            makePlainLabel(QStringLiteral("Ready to attach: ") + *m_stagedName, QStringLiteral("stagedFileLabel"), row);
        applyTint(name, LoanTint::green);
        line->addWidget(name, 1);
        auto* remove = new QPushButton(QStringLiteral("Remove"), row);
        remove->setObjectName(QStringLiteral("removeStagedFileButton"));
        remove->setFlat(true);
        remove->setAutoDefault(false);
        // Clears the three staged values together, since they describe one file. Figures that the
        // scan already put into the form stay there.
        connect(remove, &QPushButton::clicked, this, [this] {
            m_stagedData.reset();
            m_stagedName.reset();
            m_stagedText.reset();
            refreshAttachments();
        });
        line->addWidget(remove);
        rows->addWidget(row);
    }
    for (const ledra::DocumentAttachment& attachment : m_existingAttachments) {
        auto* row = new QWidget(m_attachments);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(makePlainLabel(attachment.originalFileName, QStringLiteral("attachmentName"), row));
        texts->addWidget(makeCaptionText(attachment.formattedFileSize(locale()), QString(), row));
        line->addLayout(texts, 1);
        auto* open = new QPushButton(QStringLiteral("Open"), row);
        open->setAutoDefault(false);
        // The attachment is captured by value, because the button outlives the loop variable and a
        // reference would dangle by the time it is clicked.
        connect(open, &QPushButton::clicked, this, [this, attachment] { m_state.openAttachmentInPreview(attachment); });
        line->addWidget(open);
        auto* reveal = new QPushButton(QStringLiteral("Files"), row);
        reveal->setAutoDefault(false);
        connect(reveal, &QPushButton::clicked, this,
                [this, attachment] { m_state.revealAttachmentInFinder(attachment); });
        line->addWidget(reveal);
        rows->addWidget(row);
    }
    // Buttons treat a single "&" as a shortcut marker, so the text that contains one passes
    // through plainMenuText().
    m_attachButton->setText(
        m_stagedName || !m_existingAttachments.empty()
            ? QStringLiteral("Attach Another File…")
            : plainMenuText(QStringLiteral("Attach & Auto-Read Tax Bill or Insurance PDF / Photo…")));
}

// Restores the idle caption only when scanning ends. While a scan runs, scanFile() and the
// progress handler own the button's text.
void PropertyCostRecordSheet::setScanning(bool scanning) {
    m_scanning = scanning;
    m_scanButton->setEnabled(!scanning);
    if (!scanning)
        m_scanButton->setText(QStringLiteral("Scan Bill PDF / Photo…"));
}

// Starts reading a file and returns at once; the outcome arrives through one of the signals
// connected below.
void PropertyCostRecordSheet::scanFile(const QString& path) {
    // Each handler keeps the number it was created with. If a first scan holds 1 and a second
    // raises the counter to 2, a late signal from the first no longer matches and is ignored.
    const int generation = ++m_scanGeneration;
    setScanning(true);
    m_scanButton->setText(QStringLiteral("Reading…"));
    showError(std::nullopt);
    // A new job per scan: deleting the one before stops its worker, and the generation drops
    // anything it still had on its way.
    m_job = std::make_unique<DocumentExtractionJob>();
    // With a total of zero there is no page count to show, so the plain "Reading…" caption stays.
    connect(m_job.get(), &DocumentExtractionJob::progress, this, [this, generation](int done, int total) {
        if (generation == m_scanGeneration && total > 0)
            m_scanButton->setText(QStringLiteral("Reading page %1 of %2…").arg(done).arg(total));
    });
    connect(m_job.get(), &DocumentExtractionJob::statementExtracted, this,
            [this, generation](const ExtractedPDFDocument& document) {
                if (generation == m_scanGeneration)
                    applyExtractedDocument(document);
            });
    connect(m_job.get(), &DocumentExtractionJob::failed, this, [this, generation](const QString& message) {
        if (generation == m_scanGeneration)
            applyScanFailure(message);
    });
    // Cancelling only unlocks the button: no error is shown and scanFinished is not emitted.
    connect(m_job.get(), &DocumentExtractionJob::cancelled, this, [this, generation] {
        if (generation == m_scanGeneration)
            setScanning(false);
    });
    // Started last, so that the handlers are in place before the job can report anything.
    m_job->startStatement(QUrl::fromLocalFile(path));
}

// The form and a file staged by an earlier scan are kept. The button is unlocked before
// scanFinished goes out, so a listener already finds the sheet idle.
void PropertyCostRecordSheet::applyScanFailure(const QString& message) {
    showError(QStringLiteral("Could not read file: ") + message);
    setScanning(false);
    Q_EMIT scanFinished();
}

// Parses the extracted text, stages the file and, for a new record, fills the form from the parsed
// figures.
void PropertyCostRecordSheet::applyExtractedDocument(const ExtractedPDFDocument& document) {
    const QString text = document.fullExtractedText();
    const ledra::ParsedPropertyCostDocument parsed =
        ledra::PropertyCostDocumentParser::parse(text, document.fileName, QDate::currentDate().year());
    // Held in memory until save(). A second scan replaces the file staged by the first, so one
    // save attaches at most one file.
    m_stagedData = document.fileData;
    m_stagedName = document.fileName;
    m_stagedText = text;
    // With a stored record the scan only stages the file and leaves the saved figures in the form
    // alone. This also applies after a save that stored the record but failed to attach its file.
    if (!m_record) {
        m_costType->setCurrentIndex(m_costType->findData(static_cast<int>(parsed.costType)));
        m_escrow->setChecked(ledra::isEscrowEligible(parsed.costType));
        // Widened first, or the spin box would clamp the parsed year: with a range starting at
        // 1995, a bill for 1988 would show as 1995. Here the range becomes 1988 to its old
        // maximum.
        m_year->setRange(std::min<int>(m_year->minimum(), static_cast<int>(parsed.taxYear)),
                         std::max<int>(m_year->maximum(), static_cast<int>(parsed.taxYear)));
        m_year->setValue(static_cast<int>(parsed.taxYear));
        // From here on a value the parser did not find leaves its field untouched, so anything
        // typed before the scan survives.
        if (parsed.annualAmount)
            showText(m_annual, fieldText(*parsed.annualAmount));
        if (parsed.assessedValue)
            showText(m_assessed, fieldText(*parsed.assessedValue));
        if (parsed.providerName)
            showText(m_provider, *parsed.providerName);
        if (parsed.policyOrParcelNumber)
            showText(m_number, *parsed.policyOrParcelNumber);
        if (parsed.dueDate) {
            m_hasDueDate->setChecked(true);
            m_dueDate->setDate(*parsed.dueDate);
        }
        refreshLabels();
    }
    m_scanBanner->setText(
        parsed.summaryNote +
        (document.usedVisionOCR ? QStringLiteral(" (Tesseract OCR)") : QStringLiteral(" (PDF Text)")) +
        QStringLiteral(" — verify numbers below and click Save."));
    m_scanBanner->show();
    refreshAttachments();
    setScanning(false);
    Q_EMIT scanFinished();
}

// Checks the input, stores the record, attaches the staged file, then notifies and closes. A
// failure at any step shows its message and returns, keeping the sheet open with its contents.
void PropertyCostRecordSheet::save() {
    const std::optional<MoneyAmount> annual = readTypedAmount(m_annual->text());
    // Covers text that cannot be read as an amount as well as zero; a yearly amount is required.
    if (!annual || annual->magnitude().isZero()) {
        showError(QStringLiteral("Please enter a valid annual amount."));
        return;
    }
    const std::optional<MoneyAmount> assessed = readTypedAmount(m_assessed->text());
    // The limit itself is allowed, only larger values are refused. Magnitudes are compared, so a
    // large negative entry is caught too.
    if (annual->magnitude() > largestLoanAmount() || (assessed && assessed->magnitude() > largestLoanAmount())) {
        showError(QStringLiteral("Please enter a valid annual amount."));
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ledra::PropertyCostRecord record;
    // Reusing the id makes this an update of the same record; createdAt is carried over below for
    // the same reason.
    record.id = m_record ? m_record->id : ledra::newRecordId();
    // Account links already on the record win, and the ids given to the constructor only fill a
    // link that is absent. Opening a record from another account's screen therefore does not move
    // it.
    record.loanAccountId = m_record && m_record->loanAccountId ? m_record->loanAccountId : m_loanAccountId;
    record.assetAccountId = m_record && m_record->assetAccountId ? m_record->assetAccountId : m_assetAccountId;
    record.costType = static_cast<PropertyCostType>(m_costType->currentData().toInt());
    record.taxYear = m_year->value();
    // The sign is dropped, so -6420 is stored as 6420.
    record.annualAmount = annual->magnitude();
    if (assessed)
        record.assessedValue = assessed->magnitude();
    record.providerName = m_provider->text();
    record.policyOrParcelNumber = m_number->text();
    record.paidViaEscrow = m_escrow->isChecked();
    // Unticking the box leaves the new record's due date empty, which removes a date stored
    // earlier.
    if (m_hasDueDate->isChecked())
        record.dueDate = m_dueDate->date();
    record.notes = m_notes->text();
    record.createdAt = m_record ? m_record->createdAt : now;
    record.updatedAt = now;
    try {
        // From here on the stored record is this sheet's: a retry after a failed attach updates it.
        m_record = m_vault.loans().savePropertyCostRecord(record);
    } catch (const std::exception& error) {
        showError(errorDescription(error));
        return;
    }
    // Runs after the record is stored because it needs m_record->id. If attaching fails, the
    // staged values remain, and pressing Save again updates the same record and retries the file.
    if (m_stagedData && m_stagedName) {
        try {
            (void)m_vault.attachments().attachFileData(*m_stagedData, *m_stagedName, std::nullopt, std::nullopt,
                                                       m_record->id, m_stagedText, false);
        } catch (const std::exception& error) {
            showError(errorDescription(error));
            return;
        }
        m_stagedData.reset();
        m_stagedName.reset();
        m_stagedText.reset();
    }
    // The callback is optional, and calling an empty std::function would throw. It runs before
    // accept(), while the sheet is still open.
    if (m_onDone)
        m_onDone(Outcome::saved);
    accept();
}

// Deletes the stored record and closes with the deleted outcome. If the vault throws, the message
// is shown and the sheet stays open without calling the callback.
void PropertyCostRecordSheet::deleteRecord() {
    if (!m_record)
        return;
    try {
        m_vault.loans().deletePropertyCostRecord(m_record->id);
    } catch (const std::exception& error) {
        showError(errorDescription(error));
        return;
    }
    if (m_onDone)
        m_onDone(Outcome::deleted);
    accept();
}

} // namespace quillfen
