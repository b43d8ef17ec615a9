/*
 * Reads tax files one at a time into editable items and imports the chosen ones into the vault as
 * tax form records. addFiles() fills a queue, readNext() starts one extraction job, and the job's
 * result reaches fileRead() or fileFailed(), which call readNext() again until the queue is empty.
 * The user then corrects the texts of the items. commitImport() waits for reading to end, checks
 * all chosen items first and then stores them one by one. Items are addressed by id, since their
 * positions in memory can change as files arrive.
 */
#include "ViewModels/Tax/TaxFormWorkbenchModel.h"

#include "App/AppState.h"
#include "ImportExport/Documents/TaxDocumentParser.h"
#include "Persistence/LedraVault.h"
#include "Services/Import/DocumentExtractionJob.h"
#include "Services/Import/ExtractedPDFDocument.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Tax/TaxHubTexts.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>

namespace quillfen {

using Box = TaxFormBoxTexts::Box;
using ledra::TaxFormType;

namespace {

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// Blanks and tabs around it; an optional sign and digits only; 2010 to 2100.
std::optional<std::int64_t> readTaxYear(const QString& text) {
    // At most nine digits are accepted, so the conversion below cannot overflow. " 2024 " and
    // "+2024" read as 2024; "2024.5" and "2,024" do not match.
    static const QRegularExpression whole(QStringLiteral("^[ \\t]*([+-]?[0-9]{1,9})[ \\t]*$"));
    const auto match = whole.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const std::int64_t year = match.captured(1).toLongLong();
    if (year < 2010 || year > 2100)
        return std::nullopt;
    return year;
}

} // namespace

TaxFormWorkbenchModel::TaxFormWorkbenchModel(AppState& state, ledra::LedraVault& vault, std::int64_t defaultTaxYear,
                                             OnImported onImported, QObject* parent)
    : QObject(parent), m_state(state), m_vault(vault), m_defaultYear(defaultTaxYear),
      m_onImported(std::move(onImported)) {}

// Runs before QObject's destructor deletes the children, so a job still working is dealt with
// while it is alive.
TaxFormWorkbenchModel::~TaxFormWorkbenchModel() { cancel(); }

// Looked up on each call, so it stays right while items are added. An id that matches no item
// gives none.
std::optional<std::size_t> TaxFormWorkbenchModel::selectedIndex() const {
    if (!m_selectedId)
        return std::nullopt;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == *m_selectedId)
            return i;
    return std::nullopt;
}

// The id is not checked against the items; selectedIndex() simply finds nothing for an unknown
// one.
void TaxFormWorkbenchModel::select(const QString& id) {
    if (m_selectedId == id)
        return;
    m_selectedId = id;
    Q_EMIT itemsChanged();
}

// The pointer holds only until the next item is added, as the vector may then move its elements.
// Keep the id, not the pointer.
LoadedTaxItem* TaxFormWorkbenchModel::selectedItem() {
    const auto index = selectedIndex();
    return index ? &m_items[*index] : nullptr;
}

LoadedTaxItem* TaxFormWorkbenchModel::item(const QString& id) {
    for (LoadedTaxItem& candidate : m_items)
        if (candidate.id == id)
            return &candidate;
    return nullptr;
}

void TaxFormWorkbenchModel::setIncluded(const QString& id, bool include) {
    LoadedTaxItem* found = item(id);
    // A stored item stays out: importing again must not store it twice.
    if (!found || found->imported || found->include == include)
        return;
    found->include = include;
    Q_EMIT itemsChanged();
}

// Changing the type changes which boxes boxFields() lists, so listeners are told. The box texts
// are kept and show again when the type is switched back.
void TaxFormWorkbenchModel::setFormType(const QString& id, TaxFormType type) {
    if (LoadedTaxItem* found = item(id); found && found->parsed.formType != type) {
        found->parsed.formType = type;
        Q_EMIT itemsChanged();
    }
}

// This setter and the three below store the text without a signal, unlike setIncluded() and
// setFormType(). Text for an unknown id is dropped.
void TaxFormWorkbenchModel::setTaxYearText(const QString& id, const QString& text) {
    if (LoadedTaxItem* found = item(id))
        found->taxYearText = text;
}
void TaxFormWorkbenchModel::setIssuerName(const QString& id, const QString& text) {
    if (LoadedTaxItem* found = item(id))
        found->issuerName = text;
}
void TaxFormWorkbenchModel::setLast4(const QString& id, const QString& text) {
    if (LoadedTaxItem* found = item(id))
        found->last4 = text;
}
void TaxFormWorkbenchModel::setBoxText(const QString& id, Box box, const QString& text) {
    if (LoadedTaxItem* found = item(id))
        found->boxes[box] = text;
}

// --- Reading ---

void TaxFormWorkbenchModel::addFiles(const std::vector<QUrl>& files) {
    if (files.empty())
        return;
    // Counts and the old error are reset only when idle. Files added during a run extend it: with
    // 1 of 3 done, two more make it 1 of 5.
    if (!isExtracting()) {
        m_done = 0;
        m_total = 0;
        setError(std::nullopt);
    }
    for (const QUrl& file : files)
        m_queue.push_back(file);
    m_total += static_cast<int>(files.size());
    Q_EMIT extractionChanged();
    // A running job leads to readNext() when it ends, so starting here as well would put two jobs
    // to work at once.
    if (!m_job)
        readNext();
}

bool TaxFormWorkbenchModel::isExtracting() const { return m_job || !m_queue.empty(); }

void TaxFormWorkbenchModel::readNext() {
    // The end of the run is announced here for both signals, because a last file that failed has
    // not sent itemsChanged.
    if (m_queue.empty()) {
        Q_EMIT extractionChanged();
        Q_EMIT itemsChanged();
        return;
    }
    const QUrl file = m_queue.front();
    m_queue.pop_front();
    auto* job = new DocumentExtractionJob(this);
    // Set before the job starts, because both handlers below compare against it and would
    // otherwise ignore the job's report.
    m_job = job;
    connect(job, &DocumentExtractionJob::statementExtracted, this, [this, job](const ExtractedPDFDocument& document) {
        // A report from a job that is no longer the current one is ignored.
        if (m_job != job)
            return;
        // Cleared before fileRead(), which goes on to readNext() and stores the next job here;
        // clearing afterwards would lose that job.
        m_job.clear();
        // The job is still inside its own signal, so it may only be deleted once control is back
        // in the event loop.
        job->deleteLater();
        fileRead(document);
    });
    // The file name is captured by value, since the local URL is gone by the time the job reports.
    connect(job, &DocumentExtractionJob::failed, this, [this, job, name = file.fileName()](const QString& message) {
        if (m_job != job)
            return;
        m_job.clear();
        job->deleteLater();
        fileFailed(name, message);
    });
    // Started after both connections are made, so that even an immediate result finds its handler.
    job->startStatement(file);
}

LoadedTaxItem TaxFormWorkbenchModel::makeItem(const ExtractedPDFDocument& document) {
    LoadedTaxItem item;
    item.id = newId();
    item.fileName = document.fileName;
    item.fileData = document.fileData;
    item.pdfDocument = document.pdfDocument;
    item.previewImage = document.previewImage;
    item.usedVisionOCR = document.usedVisionOCR;
    // The parsed result stays beside the texts: the import still takes the form type, raw text and
    // detected filing status from it, while year, issuer, last digits and amounts come from the
    // editable texts.
    item.parsed = ledra::TaxDocumentParser::parse(document.fullExtractedText(), document.fileName);
    item.taxYearText = QString::number(item.parsed.taxYear);
    item.issuerName = item.parsed.issuerName;
    item.last4 = item.parsed.accountOrEINLast4.value_or(QString());
    item.boxes = TaxFormBoxTexts::fromParsed(item.parsed);
    return item;
}

void TaxFormWorkbenchModel::fileRead(const ExtractedPDFDocument& document) {
    m_items.push_back(makeItem(document));
    // Selects the first item when nothing is selected yet; later files leave the user's selection
    // alone.
    if (!m_selectedId)
        m_selectedId = m_items.front().id;
    ++m_done;
    Q_EMIT itemsChanged();
    readNext();
}

// A failed file counts as done and the queue goes on: if the second of three fails, the count
// still reaches 3 with two items. A later failure replaces the sentence of an earlier one.
void TaxFormWorkbenchModel::fileFailed(const QString& fileName, const QString& message) {
    setError(QStringLiteral("Could not read ") + fileName + QStringLiteral(": ") + message);
    ++m_done;
    readNext();
}

// The job may be in the middle of a file: it is told to stop and deletes itself once it has,
// without reporting here.
void TaxFormWorkbenchModel::cancel() {
    // Emptied first, so that no further file is waiting once the current job is given up.
    m_queue.clear();
    DocumentExtractionJob::abandon(m_job, this);
}

void TaxFormWorkbenchModel::setError(std::optional<QString> message) {
    // An unchanged message sends no signal, so the same failure twice in a row is announced once.
    if (message == m_error)
        return;
    m_error = std::move(message);
    Q_EMIT errorChanged();
}

// --- Importing ---

int TaxFormWorkbenchModel::selectedCount() const {
    int count = 0;
    // The same condition picks the items in commitImport(); the two must stay alike or the button
    // would show a wrong number.
    for (const LoadedTaxItem& candidate : m_items)
        if (candidate.include && !candidate.imported)
            ++count;
    return count;
}

QString TaxFormWorkbenchModel::importButtonLabel() const {
    const int count = selectedCount();
    return QStringLiteral("Import ") + QString::number(count) +
           (count == 1 ? QStringLiteral(" Form") : QStringLiteral(" Forms"));
}

// Returns true only when every chosen item was stored. A failed check stores nothing, but a
// failure while storing keeps the items already stored, which are marked imported and left out of
// the next attempt.
bool TaxFormWorkbenchModel::commitImport() {
    // Items may still be added while files are read, so importing waits until the queue and the
    // job are done.
    if (isExtracting())
        return false;
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].include && !m_items[i].imported)
            chosen.push_back(i);
    if (chosen.empty())
        return false;

    // Every year is checked before anything is stored.
    std::vector<std::int64_t> years;
    // Fills years in step with chosen, so that years[n] belongs to the item at chosen[n] in the
    // storing loop.
    for (const std::size_t i : chosen) {
        const auto year = readTaxYear(m_items[i].taxYearText);
        if (!year) {
            setError(m_items[i].fileName + QStringLiteral(": Please enter a valid 4-digit tax year."));
            return false;
        }
        // A box whose text does not read is refused, never stored as zero.
        for (const BoxField& field : boxFields(m_items[i].parsed.formType))
            if (const QString refusal = TaxFormBoxTexts::refusal(field.label, m_items[i].boxes[field.box]);
                !refusal.isEmpty()) {
                setError(m_items[i].fileName + QStringLiteral(": ") + refusal);
                return false;
            }
        years.push_back(*year);
    }

    auto& tax = m_vault.taxHub();
    for (std::size_t n = 0; n < chosen.size(); ++n) {
        LoadedTaxItem& entry = m_items[chosen[n]];
        const std::int64_t year = years[n];
        std::optional<QString> attachmentId;
        try {
            // The file is stored before the record, because the record refers to it by id. Without
            // archiving the id stays empty and the record names only the source file.
            if (m_archive)
                attachmentId = m_vault.attachments()
                                   .attachFileData(entry.fileData, entry.fileName, std::nullopt, std::nullopt,
                                                   std::nullopt, entry.parsed.rawText, false)
                                   .id;
            ledra::TaxFormRecord record;
            record.id = newId();
            record.taxYear = year;
            record.formType = entry.parsed.formType;
            const QString issuer = entry.issuerName.trimmed();
            // A blank issuer falls back to the form type's short label here, where the manual
            // editor refuses it.
            record.issuerName = issuer.isEmpty() ? ledra::shortLabel(entry.parsed.formType) : issuer;
            const QString last4 = entry.last4.trimmed();
            if (!last4.isEmpty())
                record.accountOrEINLast4 = last4;
            // Starts from an empty record, so a hidden box with unreadable text ends up with the
            // record's default. Hidden boxes that do read are stored too.
            entry.boxes.applyTo(record);
            record.sourceFileName = entry.fileName;
            record.attachmentId = attachmentId;
            record.createdAt = QDateTime::currentDateTimeUtc();
            record.updatedAt = record.createdAt;
            (void)tax.saveFormRecord(record);
        } catch (const std::exception& error) {
            // The form was not stored: neither is its file.
            if (attachmentId) {
                // Has its own handler so that a failed deletion does not replace the error that
                // stopped the import.
                try {
                    m_vault.attachments().deleteAttachment(*attachmentId);
                } catch (const std::exception&) {
                    // The sentence below is what the user can act on; an orphaned file is swept
                    // by the vault's clean-up of unreferenced files.
                }
            }
            setError(errorDescription(error));
            Q_EMIT itemsChanged();
            return false;
        }
        // Marked as soon as the record is stored and before the profile step, so that a failure
        // there cannot lead to the same form being stored twice.
        entry.imported = true;
        entry.include = false;
        // Collects over several attempts: if two of three forms are stored and the third succeeds
        // on a retry, the callback and the toast cover all three.
        m_importedYears.push_back(year);

        // Only a 1040 whose filing status was detected touches the profile of its year.
        if (entry.parsed.formType == TaxFormType::form1040 && entry.parsed.detectedFilingStatus) {
            try {
                const ledra::TaxHubSnapshot snapshot = tax.fetchSnapshot();
                ledra::TaxYearProfile profile;
                if (const auto found = snapshot.summariesByYear.find(year); found != snapshot.summariesByYear.end()) {
                    // Starts from the year's existing profile and replaces just the filing status,
                    // so that saving does not reset its other settings. A year without a summary
                    // gets a new profile.
                    profile = found->second.profile;
                } else {
                    profile.taxYear = year;
                    profile.updatedAt = QDateTime::currentDateTimeUtc();
                }
                profile.filingStatus = *entry.parsed.detectedFilingStatus;
                (void)tax.saveProfile(profile);
            } catch (const std::exception& error) {
                setError(errorDescription(error));
                Q_EMIT itemsChanged();
                return false;
            }
        }
    }
    Q_EMIT itemsChanged();
    const auto count = static_cast<std::int64_t>(m_importedYears.size());
    // An empty callback must be skipped, as calling an empty std::function throws.
    if (m_onImported)
        m_onImported(m_importedYears);
    m_state.showToast(QStringLiteral("Imported ") + taxtexts::counted(count, QStringLiteral("tax form")) +
                          QStringLiteral(" into Tax Hub"),
                      false);
    return true;
}

// The list also decides which boxes commitImport() checks, so a box added here can then refuse an
// import. The order is the order of display.
std::vector<TaxFormWorkbenchModel::BoxField> TaxFormWorkbenchModel::boxFields(TaxFormType type) {
    const BoxField federal{Box::federalWithheld, QStringLiteral("Federal Tax Withheld ($)")};
    const BoxField state{Box::stateWithheld, QStringLiteral("State Tax Withheld ($)")};
    switch (type) {
    case TaxFormType::w2:
        return {{Box::grossIncome, QStringLiteral("Box 1: Wages, Tips, Other ($)")},
                federal,
                state,
                {Box::socialSecurity, QStringLiteral("Box 4: Social Security Tax ($)")},
                {Box::medicare, QStringLiteral("Box 6: Medicare Tax ($)")},
                {Box::preTax, QStringLiteral("Box 12: Pre-Tax 401(k)/HSA ($)")}};
    case TaxFormType::form1099INT:
        return {{Box::grossIncome, QStringLiteral("Box 1: Interest Income ($)")}, federal, state};
    case TaxFormType::form1099DIV:
        return {{Box::grossIncome, QStringLiteral("Box 1a: Ordinary Dividends ($)")},
                federal,
                state,
                {Box::qualifiedDividends, QStringLiteral("Box 1b: Qualified Dividends ($)")},
                {Box::longTermGains, QStringLiteral("Box 2a: Cap Gain Distributions ($)")}};
    case TaxFormType::form1099B:
        return {{Box::shortTermGains, QStringLiteral("Net Short-Term Gain/Loss ($)")},
                {Box::longTermGains, QStringLiteral("Net Long-Term Gain/Loss ($)")},
                federal,
                state};
    case TaxFormType::form1099NEC:
        return {{Box::grossIncome, QStringLiteral("Box 1: Nonemployee Comp ($)")}, federal, state};
    case TaxFormType::form1099R:
        return {{Box::grossIncome, QStringLiteral("Box 2a: Taxable Distribution ($)")}, federal, state};
    case TaxFormType::form1098:
        return {{Box::mortgageInterest, QStringLiteral("Box 1: Mortgage Interest ($)")},
                {Box::propertyTaxes, QStringLiteral("Box 10: Property Taxes ($)")}};
    // Unlike the manual editor's list, this one offers the state total of a return, so it can be
    // corrected before importing.
    case TaxFormType::form1040:
        return {{Box::grossIncome, QStringLiteral("Total / Gross Income ($)")},
                {Box::agi, QStringLiteral("Line 11: Adjusted Gross Income ($)")},
                {Box::taxableIncome, QStringLiteral("Line 15: Taxable Income ($)")},
                {Box::totalFederalTax, QStringLiteral("Line 24: Total Federal Tax ($)")},
                {Box::totalStateTax, QStringLiteral("State Total Tax ($)")},
                {Box::federalWithheld, QStringLiteral("Federal Tax Withheld / Payments ($)")},
                {Box::refundOrOwed, QStringLiteral("Refund (+) / Owed (-) ($)")}};
    case TaxFormType::other:
        return {{Box::grossIncome, QStringLiteral("Gross Income ($)")}, federal, state};
    }
    // Reached only by a value outside the enumeration; with no boxes listed, no box text is
    // checked.
    return {};
}

} // namespace quillfen
