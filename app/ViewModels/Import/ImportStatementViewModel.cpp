/*
 * Takes a bank file from its URL to staged statement lines, with a preview the user can correct in
 * between. openFiles leads through loadFile and startRead to readStatement, which builds a
 * LoadOutcome on a worker, and applyLoad moves that into the members. An edit of the CSV mapping
 * takes the shorter way through startParse, which parses the kept bytes again. Two generation
 * counters decide whether a finished task's result still counts. settleCardSign runs when a result
 * or a new target arrives, and may start one more parse.
 */
#include "ViewModels/Import/ImportStatementViewModel.h"
#include "Services/Common/CountedNoun.h"

#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/CardStatementSign.h"
#include "ImportExport/Statements/OFXParser.h"
#include "ImportExport/Statements/QIFParser.h"
#include "ImportExport/Statements/StatementAccountMatch.h"
#include "ImportExport/Statements/StatementText.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Import/ImportService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Common/TextTrimming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <exception>
#include <utility>

namespace quillfen {

namespace {

// An empty delimiter text falls back to a comma, so callers can take a character without a check.
// A longer text counts by its first character.
QChar delimiterCharacter(const QString& delimiter) { return delimiter.isEmpty() ? QChar(u',') : delimiter.front(); }

// A URL that is not a local file gives its path part, from which the extension and the file name
// can still be read.
QString localPath(const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : url.path(); }

} // namespace

// What reading one file came to, built on a worker. A failure to read is said in readError; a
// parser's failure in parseError, with what was read before it kept, so that a CSV mapping can be
// corrected after a failed first parse.
struct ImportStatementViewModel::LoadOutcome {
    QUrl fileURL;
    std::optional<QString> readError;
    // applyLoad moves these into m_rawBytes, from where reread and startParse take them without
    // going back to the disk.
    QByteArray bytes;
    QString text;
    QString encoding;
    ledra::StatementFormat format = ledra::StatementFormat::csv;
    std::vector<QStringList> grid;
    // The delimiter that the grid was split with. It is kept apart from the mapping's, because
    // applySavedTemplate compares the two to see whether the grid must be split again.
    QString gridDelimiter;
    ledra::CSVImportTemplate suggestedTemplate;
    std::optional<QString> csvNotes;
    QStringList csvCurrencies;
    std::size_t linesOffBalance = 0;
    ledra::CSVParser::CheckedStatement::Figure figureOff = ledra::CSVParser::CheckedStatement::Figure::none;
    // The target's currency when the work was started, as parsedForCard is for its type.
    // reparseForTarget compares both with the present target to see whether the parse is out of
    // date.
    QString parsedForCurrency;
    // Whether the CSV file is in a card issuer's sign, judged when it was read for a card account.
    std::optional<bool> issuerSign;
    bool parsedForCard = false;
    std::optional<ledra::QIFParser::DateOrder> dateOrder;
    // A file of several accounts: their identifiers and statements; `statement` then holds them all,
    // for the preview.
    std::vector<QString> accountIdentifiers;
    // Runs parallel to accountIdentifiers: the same index means the same account.
    std::vector<ledra::ParsedStatement> accountStatements;
    std::optional<ledra::ParsedStatement> statement;
    std::optional<QString> parseError;
};

namespace {

// The index counts from 0 and the title from 1: index 2 with the cell "Amount" becomes "Col 3:
// Amount". Without a header row, or where the header cell is empty, it becomes "Column 3".
ImportStatementViewModel::ColumnHeader columnHeader(std::int64_t index, const QString& cell, bool hasHeaderRow) {
    const QString number = QString::number(index + 1);
    if (hasHeaderRow && !cell.isEmpty())
        return {index, QStringLiteral("Col ") + number + QStringLiteral(": ") + cell};
    return {index, QStringLiteral("Column ") + number};
}

} // namespace

void PrintTo(const ImportStatementViewModel::AccountChoice& choice, std::ostream* out) {
    *out << "{" << choice.id.toStdString() << ": " << choice.label.toStdString() << "}";
}

void PrintTo(const ImportStatementViewModel::ColumnHeader& header, std::ostream* out) {
    *out << "{" << header.index << ": " << header.title.toStdString() << "}";
}

void PrintTo(const ImportStatementViewModel::FileAccount& account, std::ostream* out) {
    *out << "{" << account.identifier.toStdString() << " -> "
         << account.targetAccountId.value_or(QString()).toStdString() << " | " << account.label.toStdString() << "}";
}

void PrintTo(const ImportStatementViewModel::PreviewRow& row, std::ostream* out) {
    *out << "{" << row.dateText.toStdString() << " | " << row.payee.toStdString() << " | "
         << row.splitsText.value_or(QString()).toStdString() << " | " << row.amountText.toStdString()
         << (row.isPositive ? " (+)" : "") << "}";
}

// The tasks are shut down before the vault changes because a staging task holds the vault by
// reference. The account list can change the target's currency or type without a call to
// setSelectedAccountId, so the second connection makes the same checks and announcements as that
// setter.
ImportStatementViewModel::ImportStatementViewModel(AppState& state, ledra::LedraVault& vault,
                                                   std::optional<QString> preselectedAccountId,
                                                   BackgroundTasks::Executor executor, QObject* parent)
    : QObject(parent), m_state(state), m_vault(vault), m_preselectedAccountId(std::move(preselectedAccountId)),
      m_csvTemplate(defaultTemplate()), m_tasks(*this, std::move(executor)) {
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] { m_tasks.shutdown(); });
    connect(&m_state, &AppState::accountSummariesChanged, this, [this] {
        // The target's currency or type may be known only now.
        settleCardSign();
        Q_EMIT accountsChanged();
        Q_EMIT previewChanged();
        Q_EMIT busyChanged();
    });
}

// Stands until a CSV file is read and applyLoad puts the suggested or kept mapping in its place.
// Columns count from 0, so date, payee and amount are the first three.
ledra::CSVImportTemplate ImportStatementViewModel::defaultTemplate() {
    ledra::CSVImportTemplate t;
    t.id = ledra::newRecordId();
    t.name = QStringLiteral("Custom CSV");
    t.hasHeaderRow = true;
    t.delimiter = QStringLiteral(",");
    t.dateColumn = 0;
    t.dateFormat = QStringLiteral("auto");
    t.payeeColumn = 1;
    t.amountColumn = 2;
    t.negateAmounts = false;
    t.createdAt = ledra::currentTimestamp();
    return t;
}

void ImportStatementViewModel::appear() {
    // Without a preselected account none is proposed until a file names one: importing a
    // statement into whichever account happens to be listed first is a mistake made silently.
    if (m_preselectedAccountId)
        setSelectedAccountId(m_preselectedAccountId);
    reloadTemplates();
}

void ImportStatementViewModel::reloadTemplates() {
    try {
        m_savedTemplates = m_vault.imports().fetchCSVTemplates();
    } catch (const std::exception&) {
        // Not an error the user must act on: without the list the template menu is simply not
        // offered, and mapping by hand still works.
        m_savedTemplates.clear();
    }
    Q_EMIT templatesChanged();
}

// MARK: Target account

std::vector<ledra::Account> ImportStatementViewModel::openAccounts() const {
    // Closed accounts drop out here, so they are neither offered as a choice nor proposed for a
    // file.
    std::vector<ledra::Account> accounts;
    for (const ledra::AccountSummary& summary : m_state.accountSummaries())
        if (!summary.account.isClosed)
            accounts.push_back(summary.account);
    return accounts;
}

std::vector<ImportStatementViewModel::AccountChoice> ImportStatementViewModel::accountChoices() const {
    std::vector<AccountChoice> choices;
    for (const ledra::Account& account : openAccounts())
        choices.push_back(
            {account.id, account.name + QStringLiteral(" (") + ledra::displayName(account.type) + QStringLiteral(")")});
    return choices;
}

// The order matters. The notice is rewritten before selectedAccountIdChanged, so a listener reads
// the text for the new account. settleCardSign follows and may start a parse for the new currency
// or type. busyChanged is emitted although no busy flag moved, because canImport reads the
// selected account and its answer may have changed.
void ImportStatementViewModel::setSelectedAccountId(std::optional<QString> accountId) {
    if (accountId == m_selectedAccountId)
        return;
    m_selectedAccountId = std::move(accountId);
    // The account line speaks of the account chosen, not of the one the file was read with.
    if (m_selectedFileURL)
        updateAccountNotice();
    Q_EMIT selectedAccountIdChanged();
    settleCardSign();
    // The preview shows amounts in the target account's currency.
    Q_EMIT previewChanged();
    Q_EMIT busyChanged();
}

// Starts a new parse when the present one was made for another kind of target, and returns whether
// it did. A file with EUR and USD lines, parsed for a EUR account, is parsed again when a USD
// account is chosen; a file with one currency is not. It declines while a file is read or staged;
// applyLoad ends in settleCardSign, which asks again after a read.
bool ImportStatementViewModel::reparseForTarget() {
    if (m_detectedFormat != ledra::StatementFormat::csv || m_isReading || m_isStaging)
        return false;
    // A file of several currencies gives each account the lines in its own; a card account's file
    // is judged for the issuer's sign.
    const bool otherCurrency =
        m_csvCurrencies.size() > 1 && targetCurrency().compare(m_parsedForCurrency, Qt::CaseInsensitive) != 0;
    // With a sign set by hand the issuer's sign no longer matters, so a change between a card and
    // another account needs no parse.
    const bool otherType = !m_signSetByHand && targetIsCard() != m_parsedForCard;
    if (!otherCurrency && !otherType)
        return false;
    reparseCSV();
    return true;
}

// No selection, or an account missing from the summaries, counts as not a card.
bool ImportStatementViewModel::targetIsCard() const {
    const ledra::AccountSummary* summary = summaryFor(m_selectedAccountId);
    return summary && summary->account.type == ledra::AccountType::creditCard;
}

// Brings negateAmounts in line with what the last parse found. The chain of parses ends by itself.
// Say a card file writes a charge as 50.00: the parse gives 50.00, the sign is judged the
// issuer's, and mappingEdited parses again to -50.00. issuerSignOf undoes that inversion before it
// judges, so the answer stays the same, invert equals negateAmounts and nothing more is started.
void ImportStatementViewModel::settleCardSign() {
    // A parse for the target as it now is settles it when it lands; a file being read, when it is
    // read.
    if (reparseForTarget() || m_isReading || m_isStaging || m_detectedFormat != ledra::StatementFormat::csv ||
        m_signSetByHand || (m_parsedForCard && !m_issuerSign))
        return;
    // Off for a target that is not a card. The dereference holds because the test above has
    // returned when a card file's sign could not be judged, which leaves the mapping as it is.
    const bool invert = m_parsedForCard && *m_issuerSign;
    if (invert == m_csvTemplate.negateAmounts)
        return;
    m_csvTemplate.negateAmounts = invert;
    mappingEdited();
}

// An empty text stands for no target. It is compared and handed to the CSV reader like any other
// code.
QString ImportStatementViewModel::targetCurrency() const {
    const ledra::AccountSummary* summary = summaryFor(m_selectedAccountId);
    return summary ? summary->account.currencyCode : QString();
}

std::optional<QString> ImportStatementViewModel::workbenchAccountId() const {
    return m_selectedAccountId ? m_selectedAccountId : m_preselectedAccountId;
}

// The pointer leads into the list of summaries, so callers use it at once and do not keep it
// across a change of accounts. Closed accounts are found too, unlike in openAccounts.
const ledra::AccountSummary* ImportStatementViewModel::summaryFor(const std::optional<QString>& accountId) const {
    if (!accountId)
        return nullptr;
    const auto& summaries = m_state.accountSummaries();
    const auto found = std::find_if(summaries.begin(), summaries.end(),
                                    [&](const ledra::AccountSummary& summary) { return summary.id() == *accountId; });
    return found == summaries.end() ? nullptr : &*found;
}

// MARK: Files

void ImportStatementViewModel::openFiles(const QList<QUrl>& fileURLs) {
    // What is being staged is what the preview shows; another file waits until the write is done.
    if (fileURLs.isEmpty() || m_isStaging)
        return;
    // Only the extension decides here: a PDF or photo is never read as text.
    QList<QUrl> documents;
    // One document among the files decides for all: with a.csv and b.pdf the workbench is asked
    // for b.pdf and the CSV file is not read. Without a document the first file is loaded and the
    // rest are left.
    for (const QUrl& url : fileURLs)
        if (ledra::detectStatementFormat(localPath(url), std::nullopt) == ledra::StatementFormat::pdf)
            documents.append(url);
    if (!documents.isEmpty()) {
        Q_EMIT pdfWorkbenchRequested(documents);
        return;
    }
    loadFile(fileURLs.front());
}

void ImportStatementViewModel::openPDFWorkbench() { Q_EMIT pdfWorkbenchRequested({}); }

namespace {

// The separator the file writes between the parts of its dates: the first one written in the date
// column's cells after a digit.
std::optional<QChar> dateSeparatorOf(const std::vector<QStringList>& grid, const ledra::CSVImportTemplate& mapping) {
    constexpr std::size_t kLooked = 50;
    // The search begins below the skipped rows and the header. With 2 rows skipped and a header it
    // looks at indexes 3 to 52, or to the end of a shorter grid.
    const std::size_t first = std::size_t(std::max<std::int64_t>(0, mapping.skipRows)) + (mapping.hasHeaderRow ? 1 : 0);
    for (std::size_t r = first; r < grid.size() && r < first + kLooked; ++r) {
        if (mapping.dateColumn < 0 || mapping.dateColumn >= grid[r].size())
            continue;
        // A digit has to come before the separator: 20.02.19 gives a full stop and 23-Jan-2015 a
        // hyphen. A space ends the cell, so that in "20190220 10-15" the hyphen of the time is not
        // taken for the date's, and the next row is tried.
        bool digit = false;
        for (const QChar c : grid[r][qsizetype(mapping.dateColumn)]) {
            if (c.isDigit())
                digit = true;
            else if (digit && (c == u'/' || c == u'.' || c == u'-'))
                return c;
            else if (c == u' ')
                break;
        }
    }
    return std::nullopt;
}

// The offered formats, the numeric forms named with the file's separator.
std::vector<ImportStatementViewModel::DateFormatChoice> dateFormatsWrittenWith(std::optional<QChar> separator) {
    std::vector<ImportStatementViewModel::DateFormatChoice> choices = ImportStatementViewModel::dateFormats();
    if (!separator)
        return choices;
    static const QStringList kNumericForms = {
        QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd/MM/yyyy"), QStringLiteral("MM/dd/yy"), QStringLiteral("dd/MM/yy"),
        QStringLiteral("dd/MM"),      QStringLiteral("MM/dd"),      QStringLiteral("yyy/MM/dd")};
    // The label changes and the keyword, which the mapping stores, does not. With a hyphen
    // "DD.MM.YY (20.02.19)" becomes "DD-MM-YY (20-02-19)". Forms outside kNumericForms, such as
    // the ISO one or those with month names, keep their own punctuation.
    for (ImportStatementViewModel::DateFormatChoice& choice : choices)
        if (kNumericForms.contains(choice.keyword))
            for (QChar& c : choice.label)
                if (c == u'/' || c == u'.')
                    c = *separator;
    return choices;
}

QString dateFormatLabel(const std::vector<ImportStatementViewModel::DateFormatChoice>& choices, const QString& keyword) {
    for (const auto& choice : choices)
        if (choice.keyword == keyword)
            return choice.label;
    // A keyword outside the offered list is shown as it stands.
    return keyword;
}

// The statement of every account together, for the preview: lines in file order, each sentence
// once (a reader names what the whole file left out in each account's statement).
ledra::ParsedStatement combined(const std::vector<ledra::ParsedStatement>& statements, ledra::StatementFormat format) {
    // Format, lines and warnings are filled in here. Balance, currency and account identifier are
    // not carried over, since they can differ between the accounts. Statements of 3 and 2 lines
    // give 5 lines.
    ledra::ParsedStatement all;
    all.format = format;
    QSet<QString> said;
    for (const ledra::ParsedStatement& statement : statements) {
        all.transactions.insert(all.transactions.end(), statement.transactions.begin(), statement.transactions.end());
        for (const QString& warning : statement.warnings)
            if (!said.contains(warning)) {
                said.insert(warning);
                all.warnings.push_back(warning);
            }
    }
    return all;
}

// What the CSV reader recognised in the file beyond the mapping.
std::optional<QString> csvNotesFor(const std::vector<QStringList>& grid, const ledra::CSVImportTemplate& mapping) {
    QStringList notes;
    // The two readings exclude each other, and grouped whole amounts are asked about first.
    if (ledra::CSVParser::writesWholeAmountsGroupedByFullStops(grid, mapping))
        notes << QStringLiteral("Amounts are read as whole units, full stops grouping the thousands (4.500.000).");
    else if (ledra::CSVParser::usesDecimalComma(grid, mapping))
        notes << QStringLiteral("Amounts are read with a decimal comma (1.234,56).");
    if (const auto column = ledra::CSVParser::signIndicatorColumn(grid, mapping)) {
        // German banks' letters say which is which; other words speak for themselves.
        const bool sollHaben = std::any_of(grid.begin(), grid.end(), [&](const QStringList& row) {
            // A row too short for the column counts as an empty cell. A single S or H in the
            // column is enough for the German wording.
            const QString text = *column < row.size() ? row[qsizetype(*column)] : QString();
            return text.compare(u"S", Qt::CaseInsensitive) == 0 || text.compare(u"H", Qt::CaseInsensitive) == 0;
        });
        notes << QStringLiteral("Amounts take their sign from column ") + QString::number(*column + 1) +
                     (sollHaben ? QStringLiteral(" (S: debit, money out; H: credit, money in).")
                                : QStringLiteral(" (debit or credit)."));
    }
    const ledra::CSVParser::DateFormatSuggestion dates =
        ledra::CSVParser::suggestDateFormat(grid, mapping.dateColumn, mapping.hasHeaderRow, mapping.skipRows);
    // The note needs dates that fit two formats and a mapping that uses one of the two. Dates such
    // as 03/04/2024, with day and month both up to 12, can be March 4 or April 3. Once the mapping
    // uses a third format, the choice between these two no longer arises.
    if (dates.alternative && (mapping.dateFormat == dates.format || mapping.dateFormat == *dates.alternative)) {
        const auto choices = dateFormatsWrittenWith(dateSeparatorOf(grid, mapping));
        notes << QStringLiteral("Every date of this file reads both as ") + dateFormatLabel(choices, dates.format) +
                     QStringLiteral(" and as ") + dateFormatLabel(choices, *dates.alternative) +
                     QStringLiteral("; check that the Date Format is the bank's.");
    }
    if (notes.isEmpty())
        return std::nullopt;
    return notes.join(QLatin1Char('\n'));
}

// Whether a card account's CSV file is in the issuer's sign, judged on its lines as the file writes
// them (an inversion the mapping already makes undone).
std::optional<bool> issuerSignOf(const QByteArray& bytes, const ledra::CSVImportTemplate& mapping,
                                 const std::vector<QStringList>& grid,
                                 const std::optional<ledra::ParsedStatement>& statement, const QString& currency) {
    if (!statement)
        return std::nullopt;
    // A copy, because the statement itself keeps the mapping's sign for the preview. With
    // negateAmounts on, a line parsed as -50.00 goes back to 50.00, as the file has it. Without
    // this step the judgement could turn round after each inversion, and settleCardSign would
    // switch to and fro.
    std::vector<ledra::ImportedTransaction> written = statement->transactions;
    if (mapping.negateAmounts)
        for (ledra::ImportedTransaction& line : written)
            line.amount = line.amount.negated();
    return ledra::CardStatementSign::isInIssuerSign(
        ledra::AccountType::creditCard, written,
        ledra::CardStatementSign::runningBalances(bytes, mapping, grid, written, currency));
}

} // namespace

// Runs on a worker and gets all it needs as arguments, so it reads nothing from the view model.
// The user's choices arrive in reread, and what is absent there is detected from the file. An
// exception from a parser becomes parseError; the grid and the mapping, filled in before the CSV
// parse, go back along with it.
ImportStatementViewModel::LoadOutcome ImportStatementViewModel::readStatement(LoadOutcome outcome, const Reread& reread,
                                                                              const QString& suggestedId,
                                                                              const QDateTime& suggestedAt,
                                                                              const QString& accountCurrency,
                                                                              bool judgeCardSign) {
    const QString path = localPath(outcome.fileURL);
    // Every byte sequence decodes (UTF-8 where valid, else what ICU's detector is sure of, else
    // Windows-1252), so a file is never refused for its encoding.
    outcome.encoding = reread.encoding.value_or(ledra::StatementText::detectEncoding(outcome.bytes));
    outcome.text = ledra::StatementText::decode(outcome.bytes, outcome.encoding)
                       .value_or(ledra::StatementText::decodeWindows1252(outcome.bytes));
    // The decoded text helps to decide here, where openFiles goes by the extension alone. A file
    // that stays unidentified is tried as CSV.
    outcome.format = ledra::detectStatementFormat(path, outcome.text).value_or(ledra::StatementFormat::csv);
    // The CSV and QIF readers decode UTF-8 as UTF-8: text read in another encoding reaches them so.
    const QByteArray textBytes =
        outcome.encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0 ? outcome.bytes : outcome.text.toUtf8();
    try {
        switch (outcome.format) {
        case ledra::StatementFormat::csv: {
            const bool tabs = QFileInfo(path).suffix().toLower() == u"tsv";
            // The first one present wins: the delimiter of a mapping that is kept, the one the
            // user picked, then the detected one. For a .tsv file the detection is handed a tab in
            // place of the comma.
            outcome.gridDelimiter = reread.mapping ? QString(delimiterCharacter(reread.mapping->delimiter))
                                    : reread.delimiter
                                        ? *reread.delimiter
                                        : QString(ledra::CSVParser::detectDelimiter(outcome.text, tabs ? u'\t' : u','));
            outcome.grid = ledra::CSVParser::parseGrid(outcome.text, delimiterCharacter(outcome.gridDelimiter));
            outcome.suggestedTemplate =
                reread.mapping ? *reread.mapping
                               : ledra::CSVParser::suggestTemplate(outcome.grid, QStringLiteral("Detected CSV"),
                                                                   outcome.gridDelimiter, suggestedId, suggestedAt);
            outcome.csvNotes = csvNotesFor(outcome.grid, outcome.suggestedTemplate);
            outcome.csvCurrencies = ledra::CSVParser::currenciesOf(outcome.grid, outcome.suggestedTemplate);
            outcome.parsedForCurrency = accountCurrency;
            ledra::CSVParser::CheckedStatement read =
                ledra::CSVParser::parseChecked(textBytes, outcome.suggestedTemplate, accountCurrency);
            outcome.statement = std::move(read.statement);
            outcome.linesOffBalance = read.linesOffBalance;
            outcome.figureOff = read.figureOff;
            outcome.parsedForCard = judgeCardSign;
            if (judgeCardSign)
                outcome.issuerSign = issuerSignOf(textBytes, outcome.suggestedTemplate, outcome.grid, outcome.statement,
                                                  accountCurrency);
            break;
        }
        case ledra::StatementFormat::ofx:
        case ledra::StatementFormat::qfx: {
            // OFX names its own character set; the reader takes the bytes as they are.
            outcome.accountIdentifiers = ledra::OFXParser::accountIdentifiers(outcome.bytes);
            if (outcome.accountIdentifiers.size() > 1) {
                for (const QString& id : outcome.accountIdentifiers)
                    outcome.accountStatements.push_back(ledra::OFXParser::parse(outcome.bytes, outcome.format, id));
                outcome.statement = combined(outcome.accountStatements, outcome.format);
            } else {
                // With one account or none there is no list to choose targets in. m_fileAccounts
                // stays empty, and the lines go into the selected account.
                outcome.accountIdentifiers.clear();
                outcome.statement = ledra::OFXParser::parse(outcome.bytes, outcome.format);
            }
            break;
        }
        case ledra::StatementFormat::qif: {
            // An order picked by the user wins over the detected one, and the order used goes back
            // with the outcome to be shown.
            outcome.dateOrder = reread.dateOrder.value_or(ledra::QIFParser::detectDateOrder(textBytes));
            // Each account of a file exported with several is listed with its own lines.
            std::vector<ledra::QIFParser::AccountStatement> accounts =
                ledra::QIFParser::parseAccounts(textBytes, outcome.dateOrder);
            if (accounts.size() > 1) {
                for (ledra::QIFParser::AccountStatement& account : accounts) {
                    outcome.accountIdentifiers.push_back(std::move(account.account));
                    outcome.accountStatements.push_back(std::move(account.statement));
                }
                outcome.statement = combined(outcome.accountStatements, outcome.format);
            } else {
                // Without several accounts the file is read as one statement, whose target is the
                // selected account, as with OFX.
                outcome.statement = ledra::QIFParser::parse(textBytes, outcome.dateOrder);
            }
            break;
        }
        // Nothing is parsed; applyLoad sees the format and passes the file on to the workbench.
        case ledra::StatementFormat::pdf:
            break;
        }
    } catch (const std::exception& error) {
        // An exception halfway through the accounts leaves some of them in the lists. Cleared,
        // they cannot pass for the complete file.
        outcome.accountIdentifiers.clear();
        outcome.accountStatements.clear();
        outcome.parseError = errorDescription(error);
    }
    return outcome;
}

// The target's currency and type, the id and the time are taken before the work starts and
// captured by value, so the worker does not touch the view model. If the target changes while the
// file is read, settleCardSign at the end of applyLoad finds the difference and parses again where
// needed.
void ImportStatementViewModel::loadFile(const QUrl& fileURL) {
    const QString suggestedId = ledra::newRecordId();
    const QDateTime suggestedAt = ledra::currentTimestamp();
    startRead([fileURL, suggestedId, suggestedAt, currency = targetCurrency(), card = targetIsCard()] {
        LoadOutcome outcome;
        outcome.fileURL = fileURL;
        const QString path = localPath(fileURL);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            outcome.readError = QStringLiteral("Could not read \"") + QFileInfo(path).fileName() +
                                QStringLiteral("\": ") + file.errorString() + QStringLiteral(".");
            return outcome;
        }
        // Refused before it is read: the readers would refuse it too, after holding it in memory.
        if (file.size() > ledra::StatementText::kMaxStatementFileBytes) {
            outcome.readError = ledra::StatementText::fileTooLarge(QFileInfo(path).fileName());
            return outcome;
        }
        outcome.bytes = file.readAll();
        // readAll returns whatever it got before a failure, so the error has to be asked for
        // afterwards. Without this a file cut short would be parsed as a complete one.
        if (file.error() != QFileDevice::NoError) {
            outcome.readError = QStringLiteral("Could not read \"") + QFileInfo(path).fileName() +
                                QStringLiteral("\": ") + file.errorString() + QStringLiteral(".");
            return outcome;
        }
        return readStatement(std::move(outcome), Reread{}, suggestedId, suggestedAt, currency, card);
    });
}

// Works from the bytes in memory, so a file changed or removed on disk since then makes no
// difference. applyLoad sees the same URL and the same bytes, and so keeps the account targets and
// a sign set by hand.
void ImportStatementViewModel::reread(Reread again) {
    if (!m_selectedFileURL || m_rawBytes.isEmpty() || m_isStaging)
        return;
    // The id and time serve a newly suggested mapping, as after setDelimiter; a mapping sent along
    // in the Reread keeps its own.
    const QString suggestedId = ledra::newRecordId();
    const QDateTime suggestedAt = ledra::currentTimestamp();
    LoadOutcome outcome;
    outcome.fileURL = *m_selectedFileURL;
    outcome.bytes = m_rawBytes;
    startRead([outcome = std::move(outcome), again = std::move(again), suggestedId, suggestedAt,
               currency = targetCurrency(), card = targetIsCard() && !m_signSetByHand]() mutable {
        return readStatement(std::move(outcome), again, suggestedId, suggestedAt, currency, card);
    });
}

void ImportStatementViewModel::startRead(std::function<LoadOutcome()> work) {
    // Raising the counter puts each earlier read out of date: its callback finds a newer number
    // and returns. If file B is opened before file A has been read, B's result is the one applied,
    // whichever finishes first.
    const std::uint64_t generation = ++m_loadGeneration;
    // A parse of the previous file is abandoned: its result is dropped when it arrives.
    ++m_parseGeneration;
    // An abandoned parse leaves its callback before clearing the flag, so it is cleared here.
    // Otherwise the view would stay busy.
    setBusy(m_isParsing, false);
    setBusy(m_isReading, true);
    m_tasks.run<LoadOutcome>(std::move(work), [this, generation](BackgroundResult<LoadOutcome> result) {
        if (generation != m_loadGeneration)
            return;
        // A re-parse of the previous file's mapping, started while this one was read, would
        // otherwise land on top of this file's preview.
        ++m_parseGeneration;
        setBusy(m_isParsing, false);
        // Cleared before applyLoad, because reparseForTarget and settleCardSign decline to act
        // while a read is marked as running.
        setBusy(m_isReading, false);
        // No value means that the work itself came to no result. A file that could not be opened
        // or parsed arrives as a value, with readError or parseError set.
        if (!result.value) {
            setParsedStatement(std::nullopt);
            setErrorMessage(result.errorMessage);
            return;
        }
        applyLoad(std::move(*result.value));
    });
}

// Puts a finished read in place of the file, mapping, accounts and preview shown before. A read
// error or a PDF returns before any of the new file is stored. sameFile has to be worked out
// before the members are overwritten, and the parse error is set last because the message is
// cleared on the way.
void ImportStatementViewModel::applyLoad(LoadOutcome outcome) {
    if (outcome.readError) {
        // The file shown stays the one read before; only its preview goes.
        setParsedStatement(std::nullopt);
        setErrorMessage(outcome.readError);
        return;
    }
    if (outcome.format == ledra::StatementFormat::pdf) {
        // Not reached through openFiles, which sends these on by extension; if it is, the sheet keeps
        // showing the file and statement it had, rather than the name of a file it did not read.
        Q_EMIT pdfWorkbenchRequested({outcome.fileURL});
        return;
    }
    // Both have to match. A file saved again under the same name with other content counts as new,
    // so its account targets and its sign start over.
    const bool sameFile = m_selectedFileURL == outcome.fileURL && m_rawBytes == outcome.bytes;
    // A sign chosen by hand holds for the file it was chosen for.
    if (!sameFile)
        m_signSetByHand = false;
    m_selectedFileURL = outcome.fileURL;
    m_rawBytes = std::move(outcome.bytes);
    m_rawContent = std::move(outcome.text);
    m_detectedFormat = outcome.format;
    m_encoding = outcome.encoding;
    m_qifDateOrder = outcome.dateOrder;
    setErrorMessage(std::nullopt);
    Q_EMIT fileChanged();
    // These members keep their old values when an OFX or QIF file is read, so readers such as
    // showsCSVMapping and balanceNotice check m_detectedFormat first.
    if (outcome.format == ledra::StatementFormat::csv) {
        // setEncoding sends the current mapping through the read, so it comes back equal and the
        // saved template stays selected. setDelimiter sends none, a new mapping is suggested, and
        // the selection is dropped.
        const bool keptMapping = sameFile && outcome.suggestedTemplate == m_csvTemplate;
        m_csvGrid = std::move(outcome.grid);
        m_gridDelimiter = outcome.gridDelimiter;
        m_csvTemplate = outcome.suggestedTemplate;
        m_csvNotes = outcome.csvNotes;
        m_csvCurrencies = outcome.csvCurrencies;
        m_linesOffBalance = outcome.linesOffBalance;
        m_figureOff = outcome.figureOff;
        m_parsedForCurrency = outcome.parsedForCurrency;
        m_issuerSign = outcome.issuerSign;
        m_parsedForCard = outcome.parsedForCard;
        // The switch follows the mapping: without an amount column the amounts come from the debit
        // and credit columns.
        m_useSeparateDebitCredit = !m_csvTemplate.amountColumn.has_value();
        if (!keptMapping)
            m_selectedSavedTemplateId = std::nullopt;
        Q_EMIT mappingChanged();
    }

    // The targets chosen for the accounts of this very file survive a second reading of it.
    std::vector<FileAccount> previous = sameFile ? std::move(m_fileAccounts) : std::vector<FileAccount>{};
    m_fileAccounts.clear();
    m_accountStatements = std::move(outcome.accountStatements);
    // From here on m_fileAccounts[i] and m_accountStatements[i] are the same account. stageImport
    // pairs them by index, so neither list may be sorted or filtered alone.
    for (std::size_t i = 0; i < outcome.accountIdentifiers.size() && i < m_accountStatements.size(); ++i) {
        FileAccount account;
        account.identifier = outcome.accountIdentifiers[i];
        account.transactionCount = static_cast<std::int64_t>(m_accountStatements[i].transactions.size());
        const QString lines = countedNoun(account.transactionCount, QStringLiteral("transaction"));
        account.label =
            (outcome.format == ledra::StatementFormat::qif ? account.identifier
                                                           : QStringLiteral("Account ") + account.identifier) +
            QStringLiteral(" \u00b7 ") + lines;
        // Matched by identifier, not by position. A QIF account whose name reads differently in a
        // newly chosen encoding finds no match and starts without a target.
        const auto kept = std::find_if(previous.begin(), previous.end(),
                                       [&](const FileAccount& p) { return p.identifier == account.identifier; });
        if (kept != previous.end()) {
            account.targetAccountId = kept->targetAccountId;
            account.notice = kept->notice;
        }
        m_fileAccounts.push_back(std::move(account));
    }
    setParsedStatement(std::move(outcome.statement));
    // Detection runs for a new file alone, since it would overwrite the targets the user chose. It
    // comes after setParsedStatement because it reads the account identifier from there.
    if (!sameFile)
        detectTargetAccounts();
    Q_EMIT accountsChanged();
    if (outcome.parseError)
        setErrorMessage(outcome.parseError);
    // The target may have changed, or its currency or type become known, while the file was read.
    settleCardSign();
}

// The file names its account (OFX ACCTID, a QIF account block, digits in the file name): the
// account of the vault whose number ends in the same four digits is proposed, the way the PDF
// workbench proposes one. No account is ever proposed without a reason the user is told. Digits
// the file itself gives as its account number are spoken of when no account has them; digits of
// a file or account name ("umsaetze-dezember-1252.csv") are only a hint, said nothing of unless
// an account ends in them.
void ImportStatementViewModel::detectTargetAccounts() {
    namespace Match = ledra::StatementAccountMatch;
    const std::vector<ledra::Account> accounts = openAccounts();

    for (FileAccount& fileAccount : m_fileAccounts) {
        std::optional<QString> found;
        std::optional<QString> digits;
        if (m_detectedFormat == ledra::StatementFormat::qif) {
            // A QIF account is known by its name, so an equal name is tried first, whatever its
            // case. After that the name is searched for digits in the way a file name is.
            const auto sameName = std::find_if(accounts.begin(), accounts.end(), [&](const ledra::Account& account) {
                return account.name.compare(fileAccount.identifier, Qt::CaseInsensitive) == 0;
            });
            if (sameName != accounts.end())
                found = sameName->id;
            else
                found = Match::accountIdForFileName(accounts, fileAccount.identifier);
        } else {
            // The digits are kept when no account ends in them, so that the notice below can name
            // them.
            digits = Match::lastFourDigits(fileAccount.identifier);
            if (digits)
                found = Match::accountIdEndingIn(accounts, *digits);
        }
        fileAccount.targetAccountId = found;
        fileAccount.notice = std::nullopt;
        if (!found)
            fileAccount.notice = digits ? QStringLiteral("No account in this vault ends in ") + *digits +
                                              QStringLiteral("; choose one, or leave it out.")
                                        : QStringLiteral("Choose the account for these lines, or leave them out.");
    }
    // Emptied first, so that a hint from the previous file cannot live on. It stays empty for a
    // file of several accounts, where each has its own target.
    m_accountHint = {};
    if (m_fileAccounts.empty()) {
        // An identifier inside the file shuts out the file name even when no account matches it.
        // Otherwise digits that happen to be in the name could outweigh the account the file
        // itself gives.
        if (m_parsedStatement && m_parsedStatement->accountIdentifier) {
            m_accountHint.namedDigits = Match::lastFourDigits(*m_parsedStatement->accountIdentifier);
            if (m_accountHint.namedDigits)
                m_accountHint.accountId = Match::accountIdEndingIn(accounts, *m_accountHint.namedDigits);
        } else {
            std::optional<QString> digits;
            m_accountHint.accountId = Match::accountIdForFileName(accounts, fileNameText(), &digits);
            if (m_accountHint.accountId)
                m_accountHint.namedDigits = digits;
        }
    }
    // A hint replaces the present selection, a preselected account included. Without one the
    // selection stays as it was.
    if (m_accountHint.accountId)
        setSelectedAccountId(m_accountHint.accountId);
    // setSelectedAccountId returns early when the hinted account is already selected, so the
    // notice for the new file is written here in any case.
    updateAccountNotice();
}

// Words one line from the selected account, the account the file points to and the digits that led
// there. Say the file names 1234 and Savings ends in it. With Savings selected the line confirms
// it; with Checking selected it names Savings and adds that the lines go into Checking. No signal
// is emitted here, so the callers announce the change after it.
void ImportStatementViewModel::updateAccountNotice() {
    if (!m_fileAccounts.empty()) {
        m_accountNotice = std::nullopt;
        return;
    }
    // An id without a summary is shown as the id itself.
    const auto nameOf = [&](const QString& id) {
        const ledra::AccountSummary* summary = summaryFor(id);
        return summary ? summary->account.name : id;
    };
    const std::optional<QString>& digits = m_accountHint.namedDigits;
    const std::optional<QString>& hinted = m_accountHint.accountId;
    if (!m_selectedAccountId) {
        m_accountNotice = digits && !hinted ? QStringLiteral("No account in this vault ends in ") + *digits +
                                                  QStringLiteral("; choose the target account.")
                                            : QStringLiteral("Choose the target account.");
        return;
    }
    const QString chosen = nameOf(*m_selectedAccountId);
    const QString into = QStringLiteral("the lines go into ") + chosen + u'.';
    if (hinted && *hinted == *m_selectedAccountId)
        m_accountNotice = QStringLiteral("This file names the account ending in ") + *digits + QStringLiteral(": ") +
                          nameOf(*hinted) + QStringLiteral(" is selected.");
    else if (hinted)
        m_accountNotice = QStringLiteral("This file names the account ending in ") + *digits + QStringLiteral(" (") +
                          nameOf(*hinted) + QStringLiteral("); ") + into;
    else if (digits)
        m_accountNotice = QStringLiteral("No account in this vault ends in ") + *digits + QStringLiteral("; ") + into;
    else
        m_accountNotice = QStringLiteral("The lines go into ") + chosen + u'.';
}

// No value as accountId leaves this account's lines out of the import, and an unknown identifier
// changes nothing. The notice goes once a choice is made. canImport reads the targets, so
// busyChanged is emitted along with accountsChanged.
void ImportStatementViewModel::setFileAccountTarget(const QString& identifier, std::optional<QString> accountId) {
    const auto found = std::find_if(m_fileAccounts.begin(), m_fileAccounts.end(),
                                    [&](const FileAccount& account) { return account.identifier == identifier; });
    if (found == m_fileAccounts.end() || found->targetAccountId == accountId)
        return;
    found->targetAccountId = std::move(accountId);
    found->notice = std::nullopt;
    Q_EMIT accountsChanged();
    Q_EMIT busyChanged();
}

// CSV and QIF are the formats parsed from text in m_encoding. The OFX reader takes the bytes with
// the character set they name, so there is nothing to choose.
std::optional<QString> ImportStatementViewModel::encoding() const {
    if (m_detectedFormat != ledra::StatementFormat::csv && m_detectedFormat != ledra::StatementFormat::qif)
        return std::nullopt;
    return m_encoding;
}

// An encoding in use that is not among the offered ones goes to the front, so the current value
// can be found in the list.
QStringList ImportStatementViewModel::encodingChoices() const {
    QStringList choices = ledra::StatementText::offeredEncodings();
    if (!m_encoding.isEmpty() && !choices.contains(m_encoding, Qt::CaseInsensitive))
        choices.prepend(m_encoding);
    return choices;
}

// What the user has settled goes along, the date order for QIF and the whole mapping for CSV; left
// out, it would be detected again and the edits lost. m_encoding changes when applyLoad takes the
// result, not here.
void ImportStatementViewModel::setEncoding(const QString& encoding) {
    if (encoding.compare(m_encoding, Qt::CaseInsensitive) == 0)
        return;
    Reread again;
    again.encoding = encoding;
    again.dateOrder = m_qifDateOrder;
    if (m_detectedFormat == ledra::StatementFormat::csv)
        again.mapping = m_csvTemplate;
    reread(std::move(again));
}

std::optional<ledra::QIFParser::DateOrder> ImportStatementViewModel::qifDateOrder() const {
    if (m_detectedFormat != ledra::StatementFormat::qif)
        return std::nullopt;
    return m_qifDateOrder;
}

// The encoding is sent along so that one chosen by the user is not replaced by the detected one.
void ImportStatementViewModel::setQIFDateOrder(ledra::QIFParser::DateOrder order) {
    if (m_detectedFormat != ledra::StatementFormat::qif || order == m_qifDateOrder)
        return;
    Reread again;
    again.encoding = m_encoding;
    again.dateOrder = order;
    reread(std::move(again));
}

QString ImportStatementViewModel::dateOrderLabel(ledra::QIFParser::DateOrder order) {
    return order == ledra::QIFParser::DateOrder::dayFirst ? QStringLiteral("Day first (DD/MM/YY)")
                                                          : QStringLiteral("Month first (MM/DD/YY)");
}

// No mapping is sent along. Split at another character the rows have other columns, and the old
// indexes would point at the wrong ones: "Date;Payee;Amount" is one column at a comma and three at
// a semicolon. readStatement suggests a mapping for the new grid.
void ImportStatementViewModel::setDelimiter(const QString& delimiter) {
    if (m_detectedFormat != ledra::StatementFormat::csv || delimiter.isEmpty() ||
        delimiterCharacter(delimiter) == delimiterCharacter(m_csvTemplate.delimiter))
        return;
    Reread again;
    again.encoding = m_encoding;
    again.delimiter = delimiter;
    reread(std::move(again));
}

// Without a file this is a text for display and no name, so stageImport checks m_selectedFileURL
// before it uses the result.
QString ImportStatementViewModel::fileNameText() const {
    if (!m_selectedFileURL)
        return QStringLiteral("No file selected");
    return QFileInfo(localPath(*m_selectedFileURL)).fileName();
}

std::optional<QString> ImportStatementViewModel::folderText() const {
    if (!m_selectedFileURL)
        return std::nullopt;
    return QDir::toNativeSeparators(QFileInfo(localPath(*m_selectedFileURL)).absolutePath());
}

std::optional<QString> ImportStatementViewModel::formatBadgeText() const {
    if (!m_detectedFormat)
        return std::nullopt;
    return ledra::displayName(*m_detectedFormat);
}

// MARK: CSV mapping

bool ImportStatementViewModel::showsCSVMapping() const {
    return m_detectedFormat == ledra::StatementFormat::csv && !m_csvGrid.empty();
}

// The first row after the skipped ones gives the number of columns, header or not. The empty grid
// has to be dealt with before the clamp, whose upper bound would be -1. With skipRows at 5 in a
// grid of 3 rows, index 2 is used.
std::vector<ImportStatementViewModel::ColumnHeader> ImportStatementViewModel::columnHeaders() const {
    std::vector<ColumnHeader> headers;
    if (m_csvGrid.empty())
        return headers;
    const auto at = std::size_t(std::clamp<std::int64_t>(m_csvTemplate.skipRows, 0, std::int64_t(m_csvGrid.size()) - 1));
    const QStringList& first = m_csvGrid[at];
    for (qsizetype i = 0; i < first.size(); ++i)
        headers.push_back(columnHeader(i, first[i], m_csvTemplate.hasHeaderRow));
    return headers;
}

// Each pair is a label and a keyword. The keyword goes into the mapping and with it into saved
// templates, and dateFormatsWrittenWith picks the numeric forms by it, so a keyword cannot be
// reworded as freely as a label.
std::vector<ImportStatementViewModel::DateFormatChoice> ImportStatementViewModel::dateFormats() {
    return {{QStringLiteral("Auto (MM/DD or YYYY-MM-DD)"), QStringLiteral("auto")},
            {QStringLiteral("MM/DD/YYYY (US)"), QStringLiteral("MM/dd/yyyy")},
            {QStringLiteral("DD/MM/YYYY (European)"), QStringLiteral("dd/MM/yyyy")},
            {QStringLiteral("YYYY-MM-DD (ISO)"), QStringLiteral("yyyy-MM-dd")},
            {QStringLiteral("YYYYMMDD"), QStringLiteral("yyyyMMdd")},
            {QStringLiteral("DD-Mon-YYYY (23-Jan-2015)"), QStringLiteral("dd-MMM-yyyy")},
            {QStringLiteral("Mon DD, YYYY (Jan 23, 2015)"), QStringLiteral("MMM d, yyyy")},
            {QStringLiteral("MM/DD/YY (2/20/19)"), QStringLiteral("MM/dd/yy")},
            {QStringLiteral("DD.MM.YY (20.02.19)"), QStringLiteral("dd/MM/yy")},
            {QStringLiteral("YY-MM-DD (15-01-23)"), QStringLiteral("yy-MM-dd")},
            {QStringLiteral("DD-Mon-YY (23-Jan-15)"), QStringLiteral("dd-MMM-yy")},
            {QStringLiteral("DD/MM (year of the period)"), QStringLiteral("dd/MM")},
            {QStringLiteral("MM/DD (year of the period)"), QStringLiteral("MM/dd")},
            {QStringLiteral("YYY/MM/DD (ROC, 113/06/03)"), QStringLiteral("yyy/MM/dd")}};
}

std::vector<ImportStatementViewModel::DateFormatChoice> ImportStatementViewModel::dateFormatChoices() const {
    if (m_detectedFormat != ledra::StatementFormat::csv)
        return dateFormats();
    return dateFormatsWrittenWith(dateSeparatorOf(m_csvGrid, m_csvTemplate));
}

std::vector<ImportStatementViewModel::DelimiterChoice> ImportStatementViewModel::delimiters() {
    return {{QStringLiteral("Comma"), QStringLiteral(",")},
            {QStringLiteral("Semicolon"), QStringLiteral(";")},
            {QStringLiteral("Tab"), QStringLiteral("\t")},
            {QStringLiteral("Pipe"), QStringLiteral("|")}};
}

// The sign and fee columns have three states in the mapping: an index, no value while nothing is
// decided, and -1 for decided against. A caller sees a column or none, so -1 is reported as none.
std::optional<std::int64_t> ImportStatementViewModel::column(ColumnField field) const {
    const ledra::CSVImportTemplate& t = m_csvTemplate;
    switch (field) {
    case ColumnField::date:
        return t.dateColumn;
    case ColumnField::payee:
        return t.payeeColumn;
    case ColumnField::memo:
        return t.memoColumn;
    case ColumnField::category:
        return t.categoryColumn;
    case ColumnField::amount:
        return t.amountColumn;
    case ColumnField::number:
        return t.numberColumn;
    case ColumnField::debit:
        return t.debitColumn;
    case ColumnField::credit:
        return t.creditColumn;
    case ColumnField::sign:
        return t.signColumn && *t.signColumn >= 0 ? t.signColumn : std::nullopt;
    case ColumnField::fee:
        return t.feeColumn && *t.feeColumn >= 0 ? t.feeColumn : std::nullopt;
    }
    return std::nullopt;
}

// Date and payee must have a column, so clearing them is ignored. The comparison goes through
// column(), which makes a stored -1 equal to a cleared choice; choosing none twice starts no
// second parse.
void ImportStatementViewModel::setColumn(ColumnField field, std::optional<std::int64_t> value) {
    if (value == column(field))
        return;
    ledra::CSVImportTemplate& t = m_csvTemplate;
    switch (field) {
    case ColumnField::date:
        if (!value)
            return;
        t.dateColumn = *value;
        break;
    case ColumnField::payee:
        if (!value)
            return;
        t.payeeColumn = *value;
        break;
    case ColumnField::memo:
        t.memoColumn = value;
        break;
    case ColumnField::category:
        t.categoryColumn = value;
        break;
    case ColumnField::amount:
        t.amountColumn = value;
        break;
    case ColumnField::number:
        t.numberColumn = value;
        break;
    case ColumnField::debit:
        t.debitColumn = value;
        break;
    case ColumnField::credit:
        t.creditColumn = value;
        break;
    case ColumnField::sign:
        // None is the mapping's choice: the reader then looks for no sign column of its own.
        t.signColumn = value.value_or(-1);
        break;
    case ColumnField::fee:
        // None is the mapping's choice too: no fee is taken off.
        t.feeColumn = value.value_or(-1);
        break;
    }
    mappingEdited();
}

void ImportStatementViewModel::setHasHeaderRow(bool hasHeaderRow) {
    if (hasHeaderRow == m_csvTemplate.hasHeaderRow)
        return;
    m_csvTemplate.hasHeaderRow = hasHeaderRow;
    mappingEdited();
}

// A grid of 10 rows allows 9, which leaves one row to read. An empty grid gives 0, which keeps the
// bounds of the clamp in setSkipRows in order.
std::int64_t ImportStatementViewModel::maximumSkipRows() const {
    return std::max<std::int64_t>(0, std::int64_t(m_csvGrid.size()) - 1);
}

void ImportStatementViewModel::setSkipRows(std::int64_t rows) {
    // Limited before the comparison: 25 asked of a grid of 10 rows becomes 9, and asking again
    // starts no further parse.
    rows = std::clamp<std::int64_t>(rows, 0, maximumSkipRows());
    if (rows == m_csvTemplate.skipRows)
        return;
    m_csvTemplate.skipRows = rows;
    mappingEdited();
}

// Silent below two lines, and as soon as one amount is zero or negative. With the inversion
// already on it is silent too, because the sentence would advise what has been done.
std::optional<QString> ImportStatementViewModel::allAmountsPositiveNotice() const {
    if (m_detectedFormat != ledra::StatementFormat::csv || !m_parsedStatement || m_csvTemplate.negateAmounts)
        return std::nullopt;
    const auto& lines = m_parsedStatement->transactions;
    if (lines.size() < 2 || std::any_of(lines.begin(), lines.end(), [](const ledra::ImportedTransaction& line) {
            return line.amount.rawValue() <= 0;
        }))
        return std::nullopt;
    return QStringLiteral("Every amount in this file is money in. Card files often write charges without a "
                          "sign: if these are charges, choose Invert amounts.");
}

// An inversion that is on while m_signSetByHand is off was chosen neither by the user nor by a
// saved template, so the sentence explains where it comes from.
std::optional<QString> ImportStatementViewModel::cardSignNotice() const {
    if (m_detectedFormat != ledra::StatementFormat::csv || m_signSetByHand || !m_csvTemplate.negateAmounts)
        return std::nullopt;
    return QStringLiteral("Charges in this file are written as money in, as card issuers write them, so Invert "
                          "amounts is ticked.");
}

// From here on settleCardSign leaves the sign alone, even when the target changes between a card
// and another account. applyLoad clears the mark when a different file is read.
void ImportStatementViewModel::setNegateAmounts(bool negate) {
    if (negate == m_csvTemplate.negateAmounts)
        return;
    m_signSetByHand = true;
    m_csvTemplate.negateAmounts = negate;
    mappingEdited();
}

void ImportStatementViewModel::setDateFormat(const QString& keyword) {
    if (keyword == m_csvTemplate.dateFormat)
        return;
    m_csvTemplate.dateFormat = keyword;
    mappingEdited();
}

// Switching replaces one layout by the other: on clears the amount column, off clears debit and
// credit. On the way back the debit column becomes the amount column, so debit 3 and credit 4 give
// amount 3. Debit and credit columns that are already set are kept when switching on.
void ImportStatementViewModel::setUseSeparateDebitCredit(bool separate) {
    if (separate == m_useSeparateDebitCredit)
        return;
    m_useSeparateDebitCredit = separate;
    const auto count = static_cast<std::int64_t>(columnHeaders().size());
    // Holds a guess within the columns the file has: a preferred index 3 becomes 1 in a file of
    // two columns, and 0 where there are no headers.
    const auto fallback = [count](std::int64_t preferred) { return count == 0 ? 0 : std::min(preferred, count - 1); };
    ledra::CSVImportTemplate& t = m_csvTemplate;
    if (separate) {
        t.amountColumn = std::nullopt;
        if (!t.debitColumn)
            t.debitColumn = fallback(2);
        if (!t.creditColumn)
            t.creditColumn = fallback(3);
    } else {
        t.amountColumn = t.debitColumn ? *t.debitColumn : fallback(2);
        t.debitColumn = std::nullopt;
        t.creditColumn = std::nullopt;
    }
    mappingEdited();
}

// Setters that change a field of m_csvTemplate end here. The view learns of the new mapping at
// once, and the preview follows when the parse is done.
void ImportStatementViewModel::mappingEdited() {
    Q_EMIT mappingChanged();
    reparseCSV();
}

void ImportStatementViewModel::reparseCSV() { startParse(false); }

// Parses the kept bytes with the present mapping on a worker. Its input is captured by value, so
// later edits do not reach it; an edit starts a further parse, and the counter drops the older
// one. resplitGrid is for a mapping with another delimiter: the grid is split again from the text,
// while other edits use the grid at hand.
void ImportStatementViewModel::startParse(bool resplitGrid) {
    if (m_detectedFormat != ledra::StatementFormat::csv || m_rawContent.isEmpty())
        return;
    // Read but not raised: a parse does not put a read out of date, while a read started later
    // does so to this parse.
    const std::uint64_t loadGeneration = m_loadGeneration;
    const std::uint64_t generation = ++m_parseGeneration;
    setBusy(m_isParsing, true);
    struct Reparse {
        // Filled on a resplit. Without a value m_csvGrid stays as it is.
        std::optional<std::vector<QStringList>> grid;
        std::optional<ledra::ParsedStatement> statement;
        std::optional<QString> notes;
        QStringList currencies;
        std::optional<bool> issuerSign;
        std::size_t linesOffBalance = 0;
        ledra::CSVParser::CheckedStatement::Figure figureOff = ledra::CSVParser::CheckedStatement::Figure::none;
        QString error;
    };
    const QString gridDelimiter = QString(delimiterCharacter(m_csvTemplate.delimiter));
    // Text read in an encoding the user chose reaches the reader as UTF-8, as on the first reading.
    const bool utf8 = m_encoding.isEmpty() || m_encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0;
    const QString currency = targetCurrency();
    // With a sign set by hand the file is not judged, as settleCardSign would not use the answer.
    const bool card = targetIsCard() && !m_signSetByHand;
    m_tasks.run<Reparse>(
        [bytes = utf8 ? m_rawBytes : m_rawContent.toUtf8(), text = resplitGrid ? m_rawContent : QString(),
         grid = resplitGrid ? std::vector<QStringList>() : m_csvGrid, csvTemplate = m_csvTemplate, resplitGrid,
         gridDelimiter, currency, card] {
            Reparse reparse;
            if (resplitGrid)
                reparse.grid = ledra::CSVParser::parseGrid(text, gridDelimiter.front());
            // Notes, currencies and sign are worked out on the same rows, newly split or captured.
            const std::vector<QStringList>& rows = reparse.grid ? *reparse.grid : grid;
            // Notes and currencies are gathered outside the try, so they reach the view even when
            // the lines cannot be parsed with this mapping.
            reparse.notes = csvNotesFor(rows, csvTemplate);
            reparse.currencies = ledra::CSVParser::currenciesOf(rows, csvTemplate);
            try {
                ledra::CSVParser::CheckedStatement read = ledra::CSVParser::parseChecked(bytes, csvTemplate, currency);
                reparse.statement = std::move(read.statement);
                reparse.linesOffBalance = read.linesOffBalance;
                reparse.figureOff = read.figureOff;
            } catch (const std::exception& error) {
                reparse.error = errorDescription(error);
            }
            if (card)
                reparse.issuerSign = issuerSignOf(bytes, csvTemplate, rows, reparse.statement, currency);
            return reparse;
        },
        [this, loadGeneration, generation, gridDelimiter, currency, card](BackgroundResult<Reparse> result) {
            // Another read or parse has begun since. The busy flag is left alone: a newer parse
            // clears it when it is done, and startRead has cleared it already.
            if (loadGeneration != m_loadGeneration || generation != m_parseGeneration)
                return;
            setBusy(m_isParsing, false);
            if (!result.value) {
                setParsedStatement(std::nullopt);
                setErrorMessage(result.errorMessage);
                return;
            }
            m_csvNotes = result.value->notes;
            m_csvCurrencies = result.value->currencies;
            m_linesOffBalance = result.value->linesOffBalance;
            m_figureOff = result.value->figureOff;
            // The currency and type captured at the start, not those of the present target. If the
            // account changed during the parse, settleCardSign below finds the difference and
            // parses again. They are stored after a failed parse too; otherwise reparseForTarget
            // would go on seeing a difference and start the same failing parse over and over.
            m_parsedForCurrency = currency;
            m_issuerSign = result.value->issuerSign;
            m_parsedForCard = card;
            // The grid and its delimiter change together, because applySavedTemplate judges by
            // that delimiter whether the grid fits a template.
            if (result.value->grid) {
                m_csvGrid = std::move(*result.value->grid);
                m_gridDelimiter = gridDelimiter;
                Q_EMIT mappingChanged();
            }
            if (result.value->statement) {
                setParsedStatement(std::move(result.value->statement));
                setErrorMessage(std::nullopt);
            } else {
                setParsedStatement(std::nullopt);
                setErrorMessage(result.value->error);
            }
            // Comes last, as it decides from the values just stored and may start the next parse.
            settleCardSign();
        });
}

void ImportStatementViewModel::selectSavedTemplate(std::optional<QString> templateId) {
    // Choosing the entry that is already selected does nothing, so edits made on top of the
    // template are kept.
    if (templateId == m_selectedSavedTemplateId)
        return;
    m_selectedSavedTemplateId = templateId;
    Q_EMIT mappingChanged();
    // "Auto-Detected" keeps the mapping as it stands.
    if (templateId)
        applySavedTemplate(*templateId);
}

void ImportStatementViewModel::applySavedTemplate(const QString& templateId) {
    const auto found = std::find_if(m_savedTemplates.begin(), m_savedTemplates.end(),
                                    [&](const ledra::CSVImportTemplate& t) { return t.id == templateId; });
    if (found == m_savedTemplates.end())
        return;
    // The id comes along with the mapping. By that id saveCurrentTemplate recognises a save under
    // the same name as an update of the template in use.
    m_csvTemplate = *found;
    // The template says how its bank signs the amounts.
    m_signSetByHand = true;
    m_useSeparateDebitCredit = !m_csvTemplate.amountColumn.has_value();
    Q_EMIT mappingChanged();
    // A template saved for a file with another delimiter splits this one differently; the column
    // menus must name the columns the parser will read, so the grid is split again with it.
    startParse(delimiterCharacter(m_csvTemplate.delimiter) != delimiterCharacter(m_gridDelimiter));
}

void ImportStatementViewModel::setTemplateNameToSave(const QString& name) {
    if (name == m_templateNameToSave)
        return;
    m_templateNameToSave = name;
    Q_EMIT templateNameToSaveChanged();
}

bool ImportStatementViewModel::canSaveTemplate() const {
    return !trimmedOfSpacesAndTabs(m_templateNameToSave).isEmpty();
}

ConfirmationRequest ImportStatementViewModel::replaceTemplateConfirmation(const QString& name) {
    return {QStringLiteral("Replace Template?"),
            QStringLiteral("A CSV template named \"") + name +
                QStringLiteral("\" already exists. Replace its mapping with the current one?"),
            QStringLiteral("Replace")};
}

void ImportStatementViewModel::saveCurrentTemplate() {
    // trimmed takes off line breaks as well as spaces and tabs, so the name is tested again
    // although canSaveTemplate looks at it too.
    const QString name = m_templateNameToSave.trimmed();
    if (name.isEmpty())
        return;
    // The service replaces a stored template of the same name; the user is asked first unless it
    // is the very template in use, whose update is what saving under its own name means.
    const auto sameName = std::find_if(m_savedTemplates.begin(), m_savedTemplates.end(),
                                       [&](const ledra::CSVImportTemplate& t) { return t.name == name; });
    if (sameName != m_savedTemplates.end() && sameName->id != m_csvTemplate.id) {
        // Without a confirmation callback the answer is no, and the stored template stays as it
        // is.
        if (!m_confirmation || !m_confirmation(replaceTemplateConfirmation(name)))
            return;
    }
    ledra::CSVImportTemplate copy = m_csvTemplate;
    copy.name = name;
    // A replaced template keeps its id and creation time, so it stays the same record with a new
    // mapping.
    if (sameName != m_savedTemplates.end()) {
        copy.id = sameName->id;
        copy.createdAt = sameName->createdAt;
    } else {
        // A new name is a new template. Keeping the id of the template in use would rename that
        // one instead, and its old name would be gone from the menu.
        copy.id = ledra::newRecordId();
        copy.createdAt = ledra::currentTimestamp();
    }
    ledra::CSVImportTemplate stored;
    try {
        stored = m_vault.imports().saveCSVTemplate(copy);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return;
    }
    // The list is fetched again first, because applySavedTemplate looks up the stored id in it.
    reloadTemplates();
    setTemplateNameToSave(QString());
    // Set directly: selectSavedTemplate returns early for a template that is already selected, and
    // after an update the stored version must be applied in that case too.
    m_selectedSavedTemplateId = stored.id;
    Q_EMIT mappingChanged();
    applySavedTemplate(stored.id);
    m_state.showToast(QStringLiteral("Saved CSV template \"") + stored.name + QStringLiteral("\""), false);
}

// MARK: Preview

void ImportStatementViewModel::setParsedStatement(std::optional<ledra::ParsedStatement> statement) {
    // An empty statement clears the preview. canImport reads the statement, so busyChanged goes
    // out along with previewChanged.
    m_parsedStatement = std::move(statement);
    Q_EMIT previewChanged();
    Q_EMIT busyChanged();
}

QString ImportStatementViewModel::previewTitleFor(const ledra::ParsedStatement& statement) {
    QString range;
    const auto& lines = statement.transactions;
    if (!lines.empty()) {
        // The lines need not be in date order, so the range is searched for and not taken from the
        // two ends. The test for lines is needed because minmax_element returns end iterators for
        // an empty range, and those must not be dereferenced.
        const auto [earliest, latest] = std::minmax_element(
            lines.begin(), lines.end(),
            [](const ledra::ImportedTransaction& a, const ledra::ImportedTransaction& b) { return a.date < b.date; });
        range = QStringLiteral(" \u2022 ") + earliest->date.formattedShort() + QStringLiteral(" \u2013 ") +
                latest->date.formattedShort();
    }
    return QStringLiteral("Preview (") + countedNoun(static_cast<qint64>(lines.size()), QStringLiteral("transaction")) +
           QStringLiteral(" parsed") + range + QStringLiteral(")");
}

QString ImportStatementViewModel::previewTitle() const {
    return m_parsedStatement ? previewTitleFor(*m_parsedStatement) : QString();
}

// The account's currency comes first, because amounts are imported unchanged in it, as
// currencyNotice tells the user. Lines of a EUR file meant for a USD account are shown in USD.
// Without an account the file's code is used, and USD when it gives none.
QString ImportStatementViewModel::previewCurrencyCode() const {
    if (const ledra::AccountSummary* summary = summaryFor(m_selectedAccountId);
        summary && !summary->account.currencyCode.isEmpty())
        return summary->account.currencyCode;
    if (m_parsedStatement) {
        if (const auto code = ledra::nilIfBlank(m_parsedStatement->currencyCode))
            return *code;
    }
    return QStringLiteral("USD");
}

std::optional<QString> ImportStatementViewModel::statementBalanceText() const {
    if (!m_parsedStatement || !m_parsedStatement->statementBalance)
        return std::nullopt;
    // The reverse of the order used for the lines: this is the balance the file states, so the
    // file's own currency comes first.
    const QString code = ledra::nilIfBlank(m_parsedStatement->currencyCode).value_or(previewCurrencyCode());
    return m_parsedStatement->statementBalance->formatted(code, false, false);
}

std::optional<QString> ImportStatementViewModel::statementAsOfText() const {
    // The date belongs to the balance, so it is withheld when there is no balance to show beside
    // it.
    if (!m_parsedStatement || !m_parsedStatement->statementBalance || !m_parsedStatement->statementAsOfDate)
        return std::nullopt;
    return QStringLiteral("as of ") + m_parsedStatement->statementAsOfDate->formattedShort();
}

std::vector<ImportStatementViewModel::PreviewRow> ImportStatementViewModel::previewRows() const {
    std::vector<PreviewRow> rows;
    if (!m_parsedStatement)
        return rows;
    const QString code = previewCurrencyCode();
    const auto& lines = m_parsedStatement->transactions;
    // The limit holds for the preview; stageImport hands over the complete statement.
    for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(kPreviewRowLimit); ++i) {
        const ledra::ImportedTransaction& line = lines[i];
        PreviewRow row;
        row.dateText = line.date.formattedShort();
        row.payee = line.payee;
        if (!line.splits.empty())
            row.splitsText = countedNoun(static_cast<qint64>(line.splits.size()), QStringLiteral("split"));
        row.amountText = line.amount.formatted(code, true, false);
        row.isPositive = line.amount.rawValue() > 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<QString> ImportStatementViewModel::moreTransactionsText() const {
    if (!m_parsedStatement)
        return std::nullopt;
    const auto count = static_cast<std::int64_t>(m_parsedStatement->transactions.size());
    // At exactly the limit all lines are in the preview, so there is nothing more to announce; one
    // line above it gives a count of 1.
    if (count <= kPreviewRowLimit)
        return std::nullopt;
    return QStringLiteral("+ ") + countedNoun(count - kPreviewRowLimit, QStringLiteral("more transaction")) +
           QStringLiteral("\u2026");
}

std::optional<QString> ImportStatementViewModel::warningsText() const {
    if (!m_parsedStatement || m_parsedStatement->warnings.empty())
        return std::nullopt;
    QStringList shown;
    for (const QString& warning : m_parsedStatement->warnings) {
        if (shown.size() == kPreviewWarningLimit)
            break;
        shown << warning;
    }
    return shown.join(QLatin1Char('\n'));
}

std::optional<QString> ImportStatementViewModel::balanceNotice() const {
    using Figure = ledra::CSVParser::CheckedStatement::Figure;
    // Both figures come from the last CSV parse and are not reset by an OFX or QIF file, so the
    // format is tested first.
    if (m_detectedFormat != ledra::StatementFormat::csv || !m_parsedStatement ||
        (m_linesOffBalance == 0 && m_figureOff == Figure::none))
        return std::nullopt;
    // The balance column, checked line by line, says most; the file's closing balance or totals
    // speak where it has none or follows the amounts.
    if (m_linesOffBalance == 0)
        return m_figureOff == Figure::closingBalance
                   ? QStringLiteral("The closing balance does not follow these amounts: check the columns")
                   : QStringLiteral("The totals of money out and in do not follow these amounts: check the columns");
    return QStringLiteral("The balance column does not follow these amounts on ") +
           countedNoun(static_cast<qint64>(m_linesOffBalance), QStringLiteral("line")) +
           QStringLiteral(": check the columns");
}

std::optional<QString> ImportStatementViewModel::currencyNotice() const {
    if (!m_parsedStatement)
        return std::nullopt;
    // Both codes must be known, and "eur" counts as "EUR". The sentence informs and does not
    // block: canImport does not look at the currencies.
    const std::optional<QString> statementCode = ledra::nilIfBlank(m_parsedStatement->currencyCode);
    const ledra::AccountSummary* summary = summaryFor(m_selectedAccountId);
    if (!statementCode || !summary)
        return std::nullopt;
    const QString accountCode = summary->account.currencyCode;
    if (statementCode->compare(accountCode, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return QStringLiteral("This statement is in ") + *statementCode +
           QStringLiteral(". Its amounts will be imported unchanged as ") + accountCode +
           QStringLiteral(", the currency of ") + summary->account.name + QStringLiteral(".");
}

// Counts of zero are left out: 12 staged, 3 matched and no duplicates give two parts, without a
// word on duplicates.
QString ImportStatementViewModel::stagedToastText(const ledra::StageImportResult& result) {
    QStringList parts{QStringLiteral("Staged ") + countedNoun(result.stagedCount, QStringLiteral("item"))};
    if (result.autoMatchedCount > 0)
        parts << QString::number(result.autoMatchedCount) + QStringLiteral(" matched");
    if (result.skippedDuplicateCount > 0)
        parts << countedNoun(result.skippedDuplicateCount, QStringLiteral("duplicate")) + QStringLiteral(" skipped");
    return parts.join(QStringLiteral(" \u2022 "));
}

// MARK: Import

bool ImportStatementViewModel::canImport() const {
    if (!m_parsedStatement || isBusy())
        return false;
    // For a file of several accounts the single selection does not count. One account with a
    // target and at least one line is enough; the others may stay without a target and are then
    // left out.
    if (!m_fileAccounts.empty())
        return std::any_of(m_fileAccounts.begin(), m_fileAccounts.end(), [](const FileAccount& account) {
            return account.targetAccountId && account.transactionCount > 0;
        });
    return m_selectedAccountId && !m_parsedStatement->transactions.empty();
}

void ImportStatementViewModel::stageImport() {
    if (!canImport())
        return;
    const QString fileName = m_selectedFileURL ? fileNameText() : QStringLiteral("statement");
    // Each account of the file goes to its own target, all in one write.
    std::vector<ledra::AccountStatement> statements;
    // canImport has made sure that the statement and the selected account exist, so both can be
    // dereferenced.
    if (m_fileAccounts.empty()) {
        statements.push_back({*m_parsedStatement, *m_selectedAccountId});
    } else {
        for (std::size_t i = 0; i < m_fileAccounts.size() && i < m_accountStatements.size(); ++i)
            if (m_fileAccounts[i].targetAccountId && !m_accountStatements[i].transactions.empty())
                statements.push_back({m_accountStatements[i], *m_fileAccounts[i].targetAccountId});
    }
    // openFiles, reread and reparseForTarget decline while this is set. The worker gets its own
    // copies of the statements, so a preview that changes meanwhile does not alter what is
    // written.
    setBusy(m_isStaging, true);
    m_tasks.run<ledra::StageImportResult>(
        [&vault = m_vault, statements = std::move(statements), fileName] {
            if (statements.size() == 1)
                return vault.imports().stageStatement(statements.front().statement, statements.front().accountId,
                                                      fileName);
            ledra::StageImportResult total;
            // The counts of all accounts are added up for one message: 5 and 7 staged lines are
            // reported as 12. batch holds a single value and ends up as the one from the last
            // result.
            for (const ledra::StageImportResult& result : vault.imports().stageStatements(statements, fileName)) {
                total.batch = result.batch;
                total.stagedCount += result.stagedCount;
                total.skippedDuplicateCount += result.skippedDuplicateCount;
                total.autoMatchedCount += result.autoMatchedCount;
                total.warnings.insert(total.warnings.end(), result.warnings.begin(), result.warnings.end());
            }
            return total;
        },
        [this](BackgroundResult<ledra::StageImportResult> result) {
            // Cleared after a failure as well. The preview is still there then, so the import can
            // be started again.
            setBusy(m_isStaging, false);
            if (!result.value) {
                setErrorMessage(result.errorMessage);
                return;
            }
            m_state.showToast(stagedToastText(*result.value), false);
            m_state.setSelection(SidebarDestination(SidebarDestination::Kind::statementsToRead));
            Q_EMIT staged();
        });
}

// A parse can run while another file is being read. The read is named then, since its result puts
// that of the parse out of date.
QString ImportStatementViewModel::busyText() const {
    if (m_isStaging)
        return QStringLiteral("Staging statement lines\u2026");
    if (m_isReading)
        return QStringLiteral("Reading statement\u2026");
    if (m_isParsing)
        return QStringLiteral("Applying the column mapping\u2026");
    return {};
}

// Takes the flag by reference, so staging, reading and parsing share one rule: no signal without a
// change.
void ImportStatementViewModel::setBusy(bool& flag, bool value) {
    if (flag == value)
        return;
    flag = value;
    Q_EMIT busyChanged();
}

// No value clears the message. A message equal to the present one is not announced again.
void ImportStatementViewModel::setErrorMessage(std::optional<QString> message) {
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

} // namespace quillfen
