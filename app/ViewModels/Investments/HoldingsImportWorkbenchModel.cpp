/*
 * Takes a chosen file through reading and review to a single import call on the vault. chooseFile
 * clears what was there, takes a new generation number and starts either a background text read or
 * a document extraction job. Both compare that number on delivery and end in applyStatement or
 * readFailed. Row edits return through the table model's rowsEdited signal and are passed on as
 * changed. commitImport turns the rows and the cash text into a request, and puts the reason into
 * the error message when it fails.
 */
#include "ViewModels/Investments/HoldingsImportWorkbenchModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "ImportExport/Documents/HoldingsStatementParser.h"
#include "Models/Ledger/AccountType.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/CountedNoun.h"
#include "Services/Import/DocumentExtractionJob.h"
#include "Services/Import/ExtractedPDFDocument.h"
#include "Services/Investments/InvestmentService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Common/TypedDate.h"
#include "ViewModels/Investments/QuotesCSVFile.h"

#include <QFileInfo>
#include <QPdfDocument>
#include <QUrl>

#include <stdexcept>

namespace quillfen {

HoldingsImportWorkbenchModel::HoldingsImportWorkbenchModel(ledra::LedraVault& vault,
                                                           std::vector<ledra::AccountSummary> investmentAccounts,
                                                           std::optional<QString> defaultAccountId, bool addToWatchlist,
                                                           const ledra::LocalDate& today, QObject* parent,
                                                           BackgroundTasks::Executor executor)
    : QObject(parent), m_vault(vault), m_accounts(std::move(investmentAccounts)), m_tasks(*this, std::move(executor)),
      m_asOfDate(today), m_addToWatchlist(addToWatchlist) {
    // A given default is taken as it is, without looking it up in the account list. With neither a
    // default nor an account the id stays empty, which keeps canImport false.
    if (defaultAccountId)
        m_targetAccountId = *defaultAccountId;
    else if (!m_accounts.empty())
        m_targetAccountId = m_accounts.front().id();
    // Counts, titles and canImport are worked out from the rows, so an edit in the table must
    // reach listeners of changed as well.
    connect(&m_rows, &HoldingRowsTableModel::rowsEdited, this, &HoldingsImportWorkbenchModel::changed);
}

HoldingsImportWorkbenchModel::~HoldingsImportWorkbenchModel() {
    // Moving the generation on first makes a read that still delivers during the teardown fail its
    // check before it touches any member.
    ++m_generation;
    dropDocumentJob();
    m_tasks.shutdown();
}

QString HoldingsImportWorkbenchModel::accountEntry(const ledra::AccountSummary& summary) {
    return summary.account.name + QStringLiteral(" (") + ledra::displayName(summary.account.type) + QStringLiteral(")");
}

void HoldingsImportWorkbenchModel::setTargetAccountId(const QString& id) {
    // An unchanged value emits nothing, here and in the setters below, so a view that writes its
    // fields back on changed does not go round in a loop.
    if (m_targetAccountId == id)
        return;
    m_targetAccountId = id;
    Q_EMIT changed();
}

void HoldingsImportWorkbenchModel::setImportMode(ledra::HoldingsImportMode mode) {
    if (m_importMode == mode)
        return;
    m_importMode = mode;
    Q_EMIT changed();
}

void HoldingsImportWorkbenchModel::setAsOfDate(const ledra::LocalDate& date) {
    if (m_asOfDate == date)
        return;
    // Rows already in the table keep their dates; applyDateToAll carries the new one over to them.
    m_asOfDate = date;
    Q_EMIT changed();
}

void HoldingsImportWorkbenchModel::setAddToWatchlist(bool add) {
    if (m_addToWatchlist == add)
        return;
    m_addToWatchlist = add;
    Q_EMIT changed();
}

void HoldingsImportWorkbenchModel::setIncludeDetectedCash(bool include) {
    if (m_includeDetectedCash == include)
        return;
    m_includeDetectedCash = include;
    Q_EMIT changed();
}

void HoldingsImportWorkbenchModel::setDetectedCashText(const QString& text) {
    if (m_detectedCashText == text)
        return;
    m_detectedCashText = text;
    Q_EMIT changed();
}

void HoldingsImportWorkbenchModel::setShowRawText(bool show) {
    if (m_showRawText == show)
        return;
    m_showRawText = show;
    Q_EMIT changed();
}

int HoldingsImportWorkbenchModel::selectedRowCount() const {
    int count = 0;
    for (const auto& row : rows())
        count += row.isSelected() ? 1 : 0;
    return count;
}

QString HoldingsImportWorkbenchModel::footerSummary() const {
    return countedNoun(selectedRowCount(), QStringLiteral("holding")) + QStringLiteral(" selected \u00b7 ") +
           ledra::displayName(m_importMode);
}

QString HoldingsImportWorkbenchModel::importButtonTitle() const {
    // Only 1 takes the singular: 0 gives "Import 0 Holdings".
    const int count = selectedRowCount();
    return QStringLiteral("Import ") + QString::number(count) +
           (count == 1 ? QStringLiteral(" Holding") : QStringLiteral(" Holdings"));
}

bool HoldingsImportWorkbenchModel::canImport() const {
    // Says nothing about whether the figures can be read; commitImport finds that out.
    return selectedRowCount() > 0 && !m_targetAccountId.isEmpty() && !m_isExtracting;
}

void HoldingsImportWorkbenchModel::chooseFile(const QString& path) {
    const QFileInfo info(path);
    // A read keeps the number it started with. If choice 4 is still being read when choice 5 is
    // made, the delivery carrying 4 no longer matches and is dropped.
    const quint64 generation = ++m_generation;
    dropDocumentJob();
    // What the earlier file gave belongs to it: nothing of it is left to import with the new one.
    m_fileName = info.fileName();
    m_errorMessage.reset();
    m_warnings.clear();
    m_rawText.clear();
    m_pdfDocument.reset();
    m_previewImage.reset();
    // Set before the rows are cleared, because setRows leads to changed at once and listeners
    // should already see the reading state.
    m_isExtracting = true;
    m_rows.setRows({});
    Q_EMIT changed();
    // Only the part after the last dot counts, in lower case, so "Fund.CSV" is read as text. Any
    // other ending, or none, goes to the document extraction.
    const QString extension = info.suffix().toLower();
    if (extension == QLatin1String("csv") || extension == QLatin1String("txt"))
        startTextRead(path, generation);
    else
        startDocumentRead(path, generation);
}

void HoldingsImportWorkbenchModel::startTextRead(const QString& path, quint64 generation) {
    // The first function runs in the background, so it works on its own copy of the path and
    // touches no member. The second one delivers the result and is where the model changes.
    m_tasks.run<TextRead>(
        [path]() -> TextRead {
            auto read = QuotesCSVFile::read(path);
            // Index 1 of the variant holds the failure text. Throwing it ends the read without a
            // value, which the delivery below turns into readFailed.
            if (read.index() == 1)
                throw std::runtime_error(std::get<1>(read).toStdString());
            TextRead result;
            result.text = std::get<0>(std::move(read));
            result.parsed = ledra::HoldingsStatementParser::parseCSV(result.text);
            return result;
        },
        [this, generation](BackgroundResult<TextRead> delivered) {
            if (generation != m_generation)
                return;
            if (!delivered.value) {
                readFailed(delivered.errorMessage);
                return;
            }
            // A text file has no PDF or picture, so the preview has only the raw text to show.
            applyStatement(delivered.value->parsed, std::move(delivered.value->text), nullptr, std::nullopt);
        });
}

void HoldingsImportWorkbenchModel::startDocumentRead(const QString& path, quint64 generation) {
    auto* job = new DocumentExtractionJob(this);
    // Remembered so that a newer choice can abandon the job, and so that the handlers can tell the
    // current job from an earlier one.
    m_job = job;
    connect(job, &DocumentExtractionJob::statementExtracted, this,
            [this, job, generation](const ExtractedPDFDocument& document) {
                if (generation != m_generation || job != m_job)
                    return;
                // Forgotten before the result is applied, so a later dropDocumentJob does not
                // abandon a finished job. The job is still emitting its signal here, hence
                // deleteLater in place of a direct delete.
                m_job.clear();
                job->deleteLater();
                const QString text = document.fullExtractedText();
                applyStatement(ledra::HoldingsStatementParser::parsePDFText(text), text, document.pdfDocument,
                               document.previewImage);
            });
    connect(job, &DocumentExtractionJob::failed, this, [this, job, generation](const QString& message) {
        if (generation != m_generation || job != m_job)
            return;
        m_job.clear();
        job->deleteLater();
        readFailed(message);
    });
    // Started only once both signals are connected, so that even an immediate failure is heard.
    job->startStatement(QUrl::fromLocalFile(path));
}

// The earlier read is told to stop and deletes itself once it has, without reporting here.
void HoldingsImportWorkbenchModel::dropDocumentJob() {
    DocumentExtractionJob::abandon(m_job, this);
}

void HoldingsImportWorkbenchModel::applyStatement(const ledra::ParsedHoldingsStatement& parsed, QString rawText,
                                                  std::shared_ptr<QPdfDocument> pdf, std::optional<QImage> image) {
    m_pdfDocument = std::move(pdf);
    m_previewImage = std::move(image);
    m_rawText = std::move(rawText);
    m_warnings = parsed.warnings;
    // Must come before the rows are built: a holding without a date of its own takes m_asOfDate.
    if (parsed.asOfDate)
        m_asOfDate = *parsed.asOfDate;
    const ledra::AccountSummary* target = nullptr;
    for (const auto& summary : m_accounts)
        if (summary.id() == m_targetAccountId)
            target = &summary;
    // Trades going into an account that already has a positive balance start as buys, with the
    // detected cash left out. Any other statement starts as added shares. Either way the mode
    // chosen before the read is replaced.
    if (parsed.sourceFormat == QLatin1String("Trades CSV") && target && target->currentBalance.isPositive()) {
        m_importMode = ledra::HoldingsImportMode::buy;
        m_includeDetectedCash = false;
    } else {
        m_importMode = ledra::HoldingsImportMode::addShares;
    }
    // A positive balance only fills in the text and does not tick the cash option. A zero,
    // negative or missing balance clears the text and unticks the option, so no cash from an
    // earlier file is carried along.
    if (parsed.detectedCashBalance && parsed.detectedCashBalance->isPositive()) {
        m_detectedCashText = fieldText(*parsed.detectedCashBalance);
    } else {
        m_detectedCashText.clear();
        m_includeDetectedCash = false;
    }
    std::vector<EditableHoldingRow> rows;
    rows.reserve(parsed.holdings.size());
    for (const auto& holding : parsed.holdings)
        rows.push_back(EditableHoldingRow::fromParsed(holding, m_asOfDate));
    // Cleared before setRows, whose signal makes listeners ask canImport again; with the flag
    // still set they would get false.
    m_isExtracting = false;
    m_rows.setRows(std::move(rows));
    Q_EMIT changed();
}

void HoldingsImportWorkbenchModel::readFailed(const QString& message) {
    m_isExtracting = false;
    m_errorMessage = QStringLiteral("Could not read file: ") + message;
    Q_EMIT changed();
}

void HoldingsImportWorkbenchModel::setError(std::optional<QString> message) {
    m_errorMessage = std::move(message);
    Q_EMIT changed();
}

void HoldingsImportWorkbenchModel::appendBlankRow() { m_rows.append(EditableHoldingRow::blank(m_asOfDate)); }

void HoldingsImportWorkbenchModel::removeRow(const QString& id) { m_rows.removeRowsWithId(id); }

void HoldingsImportWorkbenchModel::applyDateToAll() {
    // An empty table returns here, since setDateOfEveryRow emits rowsEdited even when it has no
    // row to change.
    if (!rows().empty())
        m_rows.setDateOfEveryRow(TypedDate::format(m_asOfDate));
}

std::optional<QString> HoldingsImportWorkbenchModel::commitImport() {
    // Tested again here because this method does not ask canImport first.
    if (m_targetAccountId.isEmpty()) {
        setError(QStringLiteral("Please select a target Investment or Retirement account."));
        return std::nullopt;
    }
    // The typed figures are turned into numbers only at this point. Index 0 is the sentence to
    // show, index 1 the request to write.
    auto request = holdingsImportRequest(rows(), m_importMode, m_includeDetectedCash, m_detectedCashText);
    if (request.index() == 0) {
        setError(std::get<0>(request));
        return std::nullopt;
    }
    const auto& accepted = std::get<1>(request);
    // A failure in the vault becomes the error message, so the caller has just the empty result to
    // handle.
    try {
        const ledra::HoldingsImportResult result = m_vault.investments().importHoldingsSnapshot(
            m_targetAccountId, accepted.holdings, m_asOfDate, m_addToWatchlist, std::nullopt, m_importMode,
            accepted.cashToDeposit);
        // Removes the message of an earlier failed try. The rows stay in the table after a
        // successful import.
        setError(std::nullopt);
        return holdingsImportedMessage(result.holdingsImported, result.securitiesCreated);
    } catch (const std::exception& error) {
        setError(errorDescription(error));
        return std::nullopt;
    }
}

} // namespace quillfen
