#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Import/CSVImportTemplate.h"
#include "Models/Import/ParsedStatement.h"
#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/QIFParser.h"
#include "Models/Import/StatementFormat.h"
#include "Services/Common/BackgroundTasks.h"
#include "Services/Import/StageImportResult.h"
#include "ViewModels/Common/ConfirmationRequest.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The statement import sheet's state: the target account, the file read last with its format, the
// CSV column mapping with the saved templates, the preview of what was read, and the staging into
// the review queue. PDF statements and photos are not read here; they are handed on (see
// pdfWorkbenchRequested).
//
// Reading and parsing a file, re-parsing after a mapping change and staging run off the GUI thread,
// so a statement of many thousand lines never freezes the window; a result overtaken by a newer
// file or mapping is dropped. Nothing can be imported while any of that work runs, so what is staged
// is always what the preview shows.
class ImportStatementViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> selectedAccountId READ selectedAccountId WRITE setSelectedAccountId NOTIFY
                   selectedAccountIdChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(
        QString templateNameToSave READ templateNameToSave WRITE setTemplateNameToSave NOTIFY templateNameToSaveChanged)
    Q_PROPERTY(
        bool useSeparateDebitCredit READ useSeparateDebitCredit WRITE setUseSeparateDebitCredit NOTIFY mappingChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY busyChanged)

public:
    // Asks the question and answers whether to go ahead.
    using Confirmation = std::function<bool(const ConfirmationRequest& request)>;

    // The columns of the mapping; date and payee are required, the others may be none.
    // `sign` is the column whose letters say debit or credit for an unsigned amount; `fee` the column
    // of a fee taken off each line's amount.
    enum class ColumnField { date, payee, memo, category, amount, number, debit, credit, sign, fee };

    static constexpr int kPreviewRowLimit = 6;
    static constexpr int kPreviewWarningLimit = 3;

    struct AccountChoice {
        QString id{};
        // "Everyday Checking (Checking)".
        QString label{};
        bool operator==(const AccountChoice&) const = default;
    };

    struct ColumnHeader {
        std::int64_t index = 0;
        // "Col 2: Description", or "Column 2" without a header row or for an empty header cell.
        QString title{};
        bool operator==(const ColumnHeader&) const = default;
    };

    struct DateFormatChoice {
        QString label{};
        QString keyword{};
        bool operator==(const DateFormatChoice&) const = default;
    };

    struct DelimiterChoice {
        QString label{};
        QString delimiter{};
        bool operator==(const DelimiterChoice&) const = default;
    };

    // One account of a file that holds statements for several (OFX ACCTID, QIF "!Account" name),
    // with the vault account its lines go to; none leaves them out.
    struct FileAccount {
        QString identifier{};
        // "Account ending in 1234 · 3 transactions".
        QString label{};
        std::int64_t transactionCount = 0;
        std::optional<QString> targetAccountId{};
        // Said when no vault account could be found for it.
        std::optional<QString> notice{};
        bool operator==(const FileAccount&) const = default;
    };

    // One transaction of the preview, as shown.
    struct PreviewRow {
        QString dateText{};
        QString payee{};
        // "2 splits"; none without split lines.
        std::optional<QString> splitsText{};
        QString amountText{};
        bool isPositive = false;
        bool operator==(const PreviewRow&) const = default;
    };

    // Without an executor, work goes to Qt's thread pool.
    ImportStatementViewModel(AppState& state, ledra::LedraVault& vault, std::optional<QString> preselectedAccountId,
                             BackgroundTasks::Executor executor = {}, QObject* parent = nullptr);

    // Until one is set, replacing a saved template is declined.
    void setConfirmation(Confirmation confirmation) { m_confirmation = std::move(confirmation); }

    // When the sheet is first shown: selects the preselected account (no other is proposed before a
    // file names one), and loads the saved templates (a failure there leaves the list empty,
    // silently).
    void appear();

    // MARK: Target account

    [[nodiscard]] const std::optional<QString>& preselectedAccountId() const { return m_preselectedAccountId; }
    // The accounts of AppState that are not closed, in its order.
    [[nodiscard]] std::vector<ledra::Account> openAccounts() const;
    [[nodiscard]] std::vector<AccountChoice> accountChoices() const;
    [[nodiscard]] const std::optional<QString>& selectedAccountId() const { return m_selectedAccountId; }
    void setSelectedAccountId(std::optional<QString> accountId);
    // The account the PDF workbench starts with: the selected one, else the preselected one.
    [[nodiscard]] std::optional<QString> workbenchAccountId() const;
    // What the sheet found out about the target account from the file: the account it names and
    // was selected for it, that no account of the vault ends in its digits, or that one must be
    // chosen. None while nothing needs saying.
    [[nodiscard]] const std::optional<QString>& accountNotice() const { return m_accountNotice; }

    // A file with statements for several accounts: each is listed with its own target, and the
    // single target account above does not apply. Empty for a file of one account.
    [[nodiscard]] const std::vector<FileAccount>& fileAccounts() const { return m_fileAccounts; }
    void setFileAccountTarget(const QString& identifier, std::optional<QString> accountId);

    // MARK: Files

    // What the file panel or a drop brings. When any of the files is a PDF or a photo (by its
    // extension), those go to the workbench, in the given order, and the others are ignored;
    // otherwise the first file is read and the others are ignored. An empty list changes nothing,
    // and so does any list while a staging writes.
    void openFiles(const QList<QUrl>& fileURLs);
    // The workbench with no files.
    void openPDFWorkbench();

    [[nodiscard]] const std::optional<QUrl>& selectedFileURL() const { return m_selectedFileURL; }
    // The file's name, or "No file selected".
    [[nodiscard]] QString fileNameText() const;
    // The folder holding the file; none without a file.
    [[nodiscard]] std::optional<QString> folderText() const;
    [[nodiscard]] const std::optional<ledra::StatementFormat>& detectedFormat() const { return m_detectedFormat; }
    // "CSV", "OFX"…; none before a file was read.
    [[nodiscard]] std::optional<QString> formatBadgeText() const;
    [[nodiscard]] const QString& rawContent() const { return m_rawContent; }

    // The text encoding the file was read in (detected, or chosen); none before a text file was
    // read and for OFX, which names its own.
    [[nodiscard]] std::optional<QString> encoding() const;
    // The encodings offered, the one in use among them.
    [[nodiscard]] QStringList encodingChoices() const;
    // Reads the file again in that encoding, keeping the CSV mapping.
    void setEncoding(const QString& encoding);

    // A QIF file's date order, detected from its dates or chosen; none for other formats.
    [[nodiscard]] std::optional<ledra::QIFParser::DateOrder> qifDateOrder() const;
    // Reads the file again with that order.
    void setQIFDateOrder(ledra::QIFParser::DateOrder order);
    [[nodiscard]] static QString dateOrderLabel(ledra::QIFParser::DateOrder order);

    // MARK: CSV mapping

    // A CSV file with at least one row is on show.
    [[nodiscard]] bool showsCSVMapping() const;
    [[nodiscard]] const std::vector<QStringList>& csvGrid() const { return m_csvGrid; }
    [[nodiscard]] const ledra::CSVImportTemplate& csvTemplate() const { return m_csvTemplate; }
    // One per cell of the header row (the grid's first row after the rows skipped).
    [[nodiscard]] std::vector<ColumnHeader> columnHeaders() const;
    // The rows of account facts before the header; the grid's row count less one at most.
    [[nodiscard]] std::int64_t skipRows() const { return m_csvTemplate.skipRows; }
    [[nodiscard]] std::int64_t maximumSkipRows() const;
    // Skips that many rows before the header and parses again.
    void setSkipRows(std::int64_t rows);
    // Said beside "Invert amounts" when every amount of the CSV file reads as money in: card
    // exports often write their charges unsigned.
    [[nodiscard]] std::optional<QString> allAmountsPositiveNotice() const;
    // Said beside "Invert amounts" when the sheet ticked it itself: the target is a card account and
    // the file is in the card issuer's sign (CardStatementSign::isInIssuerSign). Unticking it, or a
    // saved template, leaves the sign to the user for this file.
    [[nodiscard]] std::optional<QString> cardSignNotice() const;
    [[nodiscard]] static std::vector<DateFormatChoice> dateFormats();
    // The same, each numeric form named with the separator the CSV file writes between the parts of
    // its dates: "DD/MM/YY (20/02/19)" for a file of 01/04/24, "DD.MM.YY (20.02.19)" for one of 01.04.24.
    [[nodiscard]] std::vector<DateFormatChoice> dateFormatChoices() const;
    [[nodiscard]] static std::vector<DelimiterChoice> delimiters();
    // Splits the file again with this delimiter and guesses the mapping afresh.
    void setDelimiter(const QString& delimiter);
    // What the reader recognised in the file beyond the mapping: a decimal comma, or whole amounts
    // grouped by full stops, the column signs come from, two date formats that both fit. None when
    // there is nothing to say.
    [[nodiscard]] const std::optional<QString>& csvNotes() const { return m_csvNotes; }

    [[nodiscard]] std::optional<std::int64_t> column(ColumnField field) const;
    // None for a required column is ignored. Each change parses the file again.
    void setColumn(ColumnField field, std::optional<std::int64_t> column);
    void setHasHeaderRow(bool hasHeaderRow);
    void setNegateAmounts(bool negate);
    void setDateFormat(const QString& keyword);
    [[nodiscard]] bool useSeparateDebitCredit() const { return m_useSeparateDebitCredit; }
    // Moves the amount column into the debit column and back, then parses again.
    void setUseSeparateDebitCredit(bool separate);
    // Parses the file read last again under the current mapping; nothing unless it is a CSV file.
    void reparseCSV();

    [[nodiscard]] const std::vector<ledra::CSVImportTemplate>& savedTemplates() const { return m_savedTemplates; }
    [[nodiscard]] const std::optional<QString>& selectedSavedTemplateId() const { return m_selectedSavedTemplateId; }
    // A saved template becomes the whole mapping and the file is parsed again; none ("Auto-Detected")
    // keeps the mapping in use.
    void selectSavedTemplate(std::optional<QString> templateId);
    [[nodiscard]] const QString& templateNameToSave() const { return m_templateNameToSave; }
    void setTemplateNameToSave(const QString& name);
    // The typed name holds more than spaces and tabs.
    [[nodiscard]] bool canSaveTemplate() const;
    // Saves the mapping under the typed name, trimmed. A new name makes a new template (the one the
    // mapping came from stays as it is); the name of the template in use updates it; the name of
    // another saved template replaces that one, after asking.
    void saveCurrentTemplate();
    // The question asked before a saved template is replaced.
    [[nodiscard]] static ConfirmationRequest replaceTemplateConfirmation(const QString& name);

    // MARK: Preview

    [[nodiscard]] const std::optional<ledra::ParsedStatement>& parsedStatement() const { return m_parsedStatement; }
    // "Preview (3 transactions parsed • 3/1/24 – 3/9/24)"; empty without a statement.
    [[nodiscard]] QString previewTitle() const;
    [[nodiscard]] std::optional<QString> statementBalanceText() const;
    // "as of Mar 31, 2024".
    [[nodiscard]] std::optional<QString> statementAsOfText() const;
    // The first six transactions, in file order.
    [[nodiscard]] std::vector<PreviewRow> previewRows() const;
    // "+ 1 more transaction…", "+ 2 more transactions…"; none for six transactions or fewer.
    [[nodiscard]] std::optional<QString> moreTransactionsText() const;
    // The first three warnings, one per line; none without warnings.
    [[nodiscard]] std::optional<QString> warningsText() const;
    // Said when the CSV file's running balance does not follow the amounts read under the mapping:
    // "The balance column does not follow these amounts on 3 lines: check the columns"; where it
    // has none or it follows them, when its closing balance or its totals of money out and in do not.
    [[nodiscard]] std::optional<QString> balanceNotice() const;
    // Said when the statement names a currency other than the target account's: its amounts are
    // imported as they stand, in the account's currency.
    [[nodiscard]] std::optional<QString> currencyNotice() const;
    // The currency the preview shows amounts in: the target account's, which the staged lines take.
    [[nodiscard]] QString previewCurrencyCode() const;

    [[nodiscard]] static QString previewTitleFor(const ledra::ParsedStatement& statement);
    // "Staged 12 items • 3 matched • 1 duplicate skipped".
    [[nodiscard]] static QString stagedToastText(const ledra::StageImportResult& result);

    // MARK: Import

    // A statement with transactions, a target account, and no work under way.
    [[nodiscard]] bool canImport() const;
    // Stages the statement into the review queue; on success the toast shows, the window goes to the
    // review queue and staged() is emitted.
    void stageImport();

    [[nodiscard]] bool isReading() const { return m_isReading; }
    [[nodiscard]] bool isParsing() const { return m_isParsing; }
    [[nodiscard]] bool isStaging() const { return m_isStaging; }
    [[nodiscard]] bool isBusy() const { return m_isReading || m_isParsing || m_isStaging; }
    // What the running work is doing; empty when idle.
    [[nodiscard]] QString busyText() const;

    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message);

Q_SIGNALS:
    void selectedAccountIdChanged();
    void accountsChanged();
    void fileChanged();
    void mappingChanged();
    void templatesChanged();
    void templateNameToSaveChanged();
    void previewChanged();
    void errorMessageChanged();
    void busyChanged();
    // These files (none: an empty workbench) go to the PDF statement workbench, with
    // workbenchAccountId() as its account.
    void pdfWorkbenchRequested(const QList<QUrl>& fileURLs);
    // The statement is in the review queue; the sheet closes.
    void staged();

private:
    struct LoadOutcome;
    // What a second reading of the same bytes keeps from the first.
    struct Reread {
        std::optional<QString> encoding;
        std::optional<ledra::QIFParser::DateOrder> dateOrder;
        std::optional<QString> delimiter;
        std::optional<ledra::CSVImportTemplate> mapping;
    };
    static LoadOutcome readStatement(LoadOutcome outcome, const Reread& reread, const QString& suggestedId,
                                     const QDateTime& suggestedAt, const QString& accountCurrency, bool judgeCardSign);
    // The currency of the target account, whose lines a file of several currencies gives it; empty
    // without a target.
    [[nodiscard]] QString targetCurrency() const;
    // Parses the CSV file again when the target's currency is not the one a file of several was
    // parsed for, or the target is a card and the file was not judged for one, or the other way
    // round; whether it did.
    bool reparseForTarget();
    [[nodiscard]] bool targetIsCard() const;
    // Ticks Invert amounts for a card file in the issuer's sign, and unticks it when the sheet had
    // ticked it for a file or target that is no longer so; never once the user chose.
    void settleCardSign();

    void loadFile(const QUrl& fileURL);
    void reread(Reread reread);
    void startRead(std::function<LoadOutcome()> work);
    void detectTargetAccounts();
    // The account line from what the file names and the account selected now.
    void updateAccountNotice();
    void applyLoad(LoadOutcome outcome);
    // Parses the bytes again under the mapping, first splitting the grid again when asked.
    void startParse(bool resplitGrid);
    void setParsedStatement(std::optional<ledra::ParsedStatement> statement);
    void setBusy(bool& flag, bool value);
    void reloadTemplates();
    // The mapping changed through the screen: parse again.
    void mappingEdited();
    void applySavedTemplate(const QString& templateId);
    [[nodiscard]] const ledra::AccountSummary* summaryFor(const std::optional<QString>& accountId) const;
    [[nodiscard]] static ledra::CSVImportTemplate defaultTemplate();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::optional<QString> m_preselectedAccountId;
    Confirmation m_confirmation;

    std::optional<QString> m_selectedAccountId;
    std::optional<QUrl> m_selectedFileURL;
    // The file's bytes are what the readers parse; the text is for detection and the grid.
    QByteArray m_rawBytes;
    QString m_rawContent;
    std::optional<ledra::StatementFormat> m_detectedFormat;
    std::optional<ledra::ParsedStatement> m_parsedStatement;
    std::vector<QStringList> m_csvGrid;
    // The delimiter m_csvGrid was split with.
    QString m_gridDelimiter;
    ledra::CSVImportTemplate m_csvTemplate;
    std::vector<ledra::CSVImportTemplate> m_savedTemplates;
    std::optional<QString> m_selectedSavedTemplateId;
    bool m_useSeparateDebitCredit = false;
    QString m_templateNameToSave;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_accountNotice;
    // What the file says of its account: the last four digits of the number it gives (or of its
    // name, only when an account ends in them), and the account that has them.
    struct AccountHint {
        std::optional<QString> namedDigits;
        std::optional<QString> accountId;
    };
    AccountHint m_accountHint;
    std::vector<FileAccount> m_fileAccounts;
    // One per file account, in the same order.
    std::vector<ledra::ParsedStatement> m_accountStatements;
    QString m_encoding;
    std::optional<ledra::QIFParser::DateOrder> m_qifDateOrder;
    std::optional<QString> m_csvNotes;
    // The currencies of the CSV file's lines, and the account currency it was last parsed for: a
    // file of several is parsed again when the target's currency changes.
    QStringList m_csvCurrencies;
    // The lines of the CSV file, as last parsed, whose running balance its amounts do not carry.
    std::size_t m_linesOffBalance = 0;
    ledra::CSVParser::CheckedStatement::Figure m_figureOff = ledra::CSVParser::CheckedStatement::Figure::none;
    QString m_parsedForCurrency;
    // Whether the CSV file's lines are in a card issuer's sign, as last judged (none when they could
    // not be read), and whether that was for a card account.
    std::optional<bool> m_issuerSign;
    bool m_parsedForCard = false;
    // Invert amounts was set by hand or by a saved template for this file: the sheet leaves it be.
    bool m_signSetByHand = false;

    bool m_isReading = false;
    bool m_isParsing = false;
    bool m_isStaging = false;
    // Raised by every file read; a read or parse result of an older file is dropped.
    std::uint64_t m_loadGeneration = 0;
    // Raised by every parse and by every file read that lands; a parse result overtaken by either is dropped.
    std::uint64_t m_parseGeneration = 0;
    // Last, so it is the first to go: running work ends before anything else of this object does.
    BackgroundTasks m_tasks;
};

void PrintTo(const ImportStatementViewModel::AccountChoice& choice, std::ostream* out);
void PrintTo(const ImportStatementViewModel::ColumnHeader& header, std::ostream* out);
void PrintTo(const ImportStatementViewModel::PreviewRow& row, std::ostream* out);
void PrintTo(const ImportStatementViewModel::FileAccount& account, std::ostream* out);

} // namespace quillfen
