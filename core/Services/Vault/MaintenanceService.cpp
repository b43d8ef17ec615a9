#include "Services/Vault/MaintenanceService.h"

#include "Models/Bills/RecurringOverride.h"
#include "Models/Bills/RecurringSeries.h"
#include "Models/Budget/Budget.h"
#include "Models/Budget/BudgetItem.h"
#include "Models/Equity/ESPPPlan.h"
#include "Models/Equity/StockGrant.h"
#include "Models/Equity/VestingTranche.h"
#include "Models/Expenses/ExpenseReport.h"
#include "Models/Expenses/ExpenseReportReimbursement.h"
#include "Models/Import/CSVImportTemplate.h"
#include "Models/Import/ImportBatch.h"
#include "Models/Import/ImportQueueItem.h"
#include "Models/Import/PDFStatementProfile.h"
#include "Models/Import/PayeeCleanupRule.h"
#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Investments/Security.h"
#include "Models/Investments/SecurityPrice.h"
#include "Models/Investments/Watchlist.h"
#include "Models/Investments/WatchlistItem.h"
#include "Models/Ledger/Category.h"
#include "Models/Ledger/Classification.h"
#include "Models/Ledger/DocumentAttachment.h"
#include "Models/Ledger/Payee.h"
#include "Models/Ledger/Reconciliation.h"
#include "Models/Ledger/TransactionSplit.h"
#include "Models/Loans/AssetValuation.h"
#include "Models/Loans/LoanTerms.h"
#include "Models/Loans/PropertyCostRecord.h"
#include "Models/News/RSSFeedSource.h"
#include "Models/Planners/SavingsGoal.h"
#include "Models/Reports/SavedReport.h"
#include "Models/Shell/HomeModuleConfig.h"
#include "Models/Tax/TaxBracketSchedule.h"
#include "Models/Tax/TaxFormRecord.h"
#include "Models/Tax/TaxYearProfile.h"
#include "Models/Ledger/Account.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Values/SearchFolding.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"
#include "Persistence/StorageFailure.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/LedgerRows.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTimeZone>

#include <sqlite3.h>

#include <algorithm>

namespace ledra {

namespace {

// ---- search ----

// LIKE with letters of every script compared case folded: ledra_folded_like(pattern, text) holds
// where the folded text is LIKE the pattern (itself folded), "%" and "_" acting as in LIKE, with no
// escape character; a missing text matches nothing.
constexpr const char* kFoldedLikeFunction = "ledra_folded_like";
constexpr const char* kFoldedLikeProbe = "SELECT ledra_folded_like('', '')";

constexpr const char* kTransactionsMatching =
    "SELECT * FROM transactions WHERE ledra_folded_like(?1, payee_name) OR ledra_folded_like(?1, memo)"
    " OR ledra_folded_like(?1, number) ORDER BY date DESC, created_at DESC, id DESC LIMIT ?2";
constexpr const char* kSeriesMatching =
    "SELECT * FROM recurring_series WHERE ledra_folded_like(?1, name) OR ledra_folded_like(?1, payee_name)"
    " ORDER BY next_due_date, name, id LIMIT ?2";
constexpr const char* kSecuritiesMatching = "SELECT * FROM securities WHERE ledra_folded_like(?1, symbol)"
                                            " OR ledra_folded_like(?1, name) ORDER BY symbol, id LIMIT ?2";
// The mapped columns only: embedded copies can be large and are not needed here.
constexpr const char* kAttachmentsMatching =
    "SELECT id, transaction_id, recurring_series_id, property_cost_record_id, original_file_name, relative_path,"
    " file_extension, file_size_bytes, sha256, extracted_text, created_at FROM document_attachments"
    " WHERE ledra_folded_like(?1, original_file_name) OR ledra_folded_like(?1, extracted_text)"
    " ORDER BY created_at DESC, id DESC LIMIT ?2";
constexpr const char* kFinder = "SELECT * FROM transactions WHERE kind <> 'transfer'"
                                " AND (?1 IS NULL OR ledra_folded_like(?1, payee_name) OR ledra_folded_like(?1, memo))"
                                " AND (?2 IS NULL OR category_id = ?2)"
                                " ORDER BY date DESC, created_at DESC, id DESC LIMIT ?3";
constexpr std::int64_t kSeriesHitLimit = 10;
constexpr std::int64_t kSecurityHitLimit = 10;
constexpr std::int64_t kAttachmentHitLimit = 15;

// One statement, so the replacement is all or nothing. A row is touched only when a given value
// differs from what it holds (IS NOT compares NULLs as values), so the count SQLite reports is the
// number of transactions really changed.
constexpr const char* kBulkReplace =
    "UPDATE transactions SET"
    " payee_name = COALESCE(?2, payee_name),"
    " category_id = CASE WHEN ?3 IS NOT NULL AND is_split = 0 THEN ?3 ELSE category_id END,"
    " memo = COALESCE(?4, memo),"
    " updated_at = ?5"
    " WHERE id IN (SELECT value FROM json_each(?1)) AND kind <> 'transfer'"
    " AND ((?2 IS NOT NULL AND payee_name IS NOT ?2)"
    "   OR (?3 IS NOT NULL AND is_split = 0 AND category_id IS NOT ?3)"
    "   OR (?4 IS NOT NULL AND memo IS NOT ?4))";

// ---- check and repair ----

constexpr const char* kSplitLines =
    "SELECT t.id AS id, t.payee_name AS payee_name, t.amount AS amount, s.amount AS line_amount"
    " FROM transactions t LEFT JOIN transaction_splits s ON s.transaction_id = t.id"
    " WHERE t.is_split <> 0 ORDER BY t.date, t.created_at, t.id";
constexpr const char* kOrphanTransferCount =
    "SELECT COUNT(*) FROM transactions t WHERE t.transfer_transaction_id IS NOT NULL"
    " AND NOT EXISTS (SELECT 1 FROM transactions p WHERE p.id = t.transfer_transaction_id)";
constexpr const char* kUnlinkOrphanTransfers =
    "UPDATE transactions SET transfer_transaction_id = NULL, transfer_account_id = NULL"
    " WHERE transfer_transaction_id IS NOT NULL"
    " AND NOT EXISTS (SELECT 1 FROM transactions p WHERE p.id = transactions.transfer_transaction_id)";
// The other shapes of a broken pair. Each names legs whose partner exists; a repair unlinks them
// (both link columns set to NULL, the kind and the amount left alone), so no money is made up to
// balance a pair that does not balance.
constexpr const char* kSelfLinkedTransferCount = "SELECT COUNT(*) FROM transactions WHERE transfer_transaction_id = id";
constexpr const char* kUnlinkSelfLinkedTransfers =
    "UPDATE transactions SET transfer_transaction_id = NULL, transfer_account_id = NULL"
    " WHERE transfer_transaction_id = id";
// A leg whose partner names another line, or none, back.
constexpr const char* kUnreciprocatedTransferCount =
    "SELECT COUNT(*) FROM transactions t JOIN transactions p ON p.id = t.transfer_transaction_id"
    " WHERE t.id <> p.id AND p.transfer_transaction_id IS NOT t.id";
constexpr const char* kUnlinkUnreciprocatedTransfers =
    "UPDATE transactions SET transfer_transaction_id = NULL, transfer_account_id = NULL"
    " WHERE transfer_transaction_id IS NOT NULL AND transfer_transaction_id <> id"
    " AND EXISTS (SELECT 1 FROM transactions p WHERE p.id = transactions.transfer_transaction_id"
    " AND p.transfer_transaction_id IS NOT transactions.id)";
// Pairs that name each other but whose amounts are not each other's opposite; counted once per pair.
constexpr const char* kUnmirroredTransferPairCount =
    "SELECT COUNT(*) FROM transactions t JOIN transactions p ON p.id = t.transfer_transaction_id"
    " WHERE t.id < p.id AND p.transfer_transaction_id = t.id"
    " AND (typeof(t.amount) <> 'integer' OR typeof(p.amount) <> 'integer' OR t.amount <> -p.amount)";
constexpr const char* kUnlinkUnmirroredTransfers =
    "UPDATE transactions SET transfer_transaction_id = NULL, transfer_account_id = NULL WHERE id IN ("
    "SELECT t.id FROM transactions t JOIN transactions p ON p.id = t.transfer_transaction_id"
    " WHERE t.id <> p.id AND p.transfer_transaction_id = t.id"
    " AND (typeof(t.amount) <> 'integer' OR typeof(p.amount) <> 'integer' OR t.amount <> -p.amount))";
constexpr const char* kAllAccountRows = "SELECT * FROM accounts ORDER BY rowid";
constexpr const char* kAttachmentFiles = "SELECT id, relative_path FROM document_attachments ORDER BY id";
constexpr const char* kDeleteAttachment = "DELETE FROM document_attachments WHERE id = ?1";

constexpr const char* kBackupsFolderName = "Backups";
constexpr const char* kBackupExtension = "ledrabackup";

std::int64_t clampedLimit(std::int64_t wanted, std::size_t taken, std::int64_t limit) {
    return std::min(wanted, limit - static_cast<std::int64_t>(taken));
}

QString accountSubtitle(const Account& account) {
    QString subtitle = displayName(account.type);
    if (account.institutionName && !account.institutionName->isEmpty())
        subtitle += QStringLiteral(" • ") + *account.institutionName;
    return subtitle;
}

// `text` is folded.
bool accountMatches(const Account& account, const QString& text) {
    return SearchFolding::contains(account.name, text) ||
           (account.institutionName && SearchFolding::contains(*account.institutionName, text));
}

// An ASCII text is compared as it stands, LIKE itself taking either case of a letter; any other
// is folded first.
void foldedLike(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    if (!pattern || sqlite3_value_type(values[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const int size = sqlite3_value_bytes(values[1]);
    const bool ascii =
        std::all_of(text, text + size, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        sqlite3_result_int(context, sqlite3_strlike(pattern, text, 0) == 0 ? 1 : 0);
        return;
    }
    const QByteArray folded = SearchFolding::folded(QString::fromUtf8(text, size)).toUtf8();
    sqlite3_result_int(context, sqlite3_strlike(pattern, folded.constData(), 0) == 0 ? 1 : 0);
}

// The function is put on a connection the first time a search there needs it.
void ensureFoldedLike(Connection& connection) {
    try {
        (void)connection.prepare(kFoldedLikeProbe);
    } catch (const DatabaseError&) {
        const int rc = sqlite3_create_function_v2(connection.handle(), kFoldedLikeFunction, 2,
                                                  SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                                  &foldedLike, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            connection.throwLastError(rc);
    }
}

// The LIKE pattern of a search, folded as the texts it is compared with are.
QString foldedPattern(const QString& text) { return u'%' + SearchFolding::folded(text) + u'%'; }

GlobalSearchHit transactionHit(const Transaction& t, const QHash<QString, QString>& accountNames) {
    QString subtitle = accountNames.value(t.accountId, QStringLiteral("Account"));
    if (t.memo && !t.memo->isEmpty())
        subtitle += QStringLiteral(" • ") + *t.memo;
    return GlobalSearchHit{.id = QStringLiteral("tx_") + t.id,
                           .kind = GlobalSearchResultKind::transaction,
                           .title = t.payeeName.isEmpty() ? QStringLiteral("Untitled") : t.payeeName,
                           .subtitle = subtitle,
                           .amount = t.amount,
                           .date = t.date,
                           .targetAccountId = t.accountId};
}

GlobalSearchHit seriesHit(const RecurringSeries& s) {
    return GlobalSearchHit{.id = QStringLiteral("bill_") + s.id,
                           .kind = GlobalSearchResultKind::recurringBill,
                           .title = s.name,
                           .subtitle = displayName(s.frequency) + QStringLiteral(" • Next due ") +
                                       s.nextDueDate.formattedShort(),
                           .amount = s.amount,
                           .date = s.nextDueDate,
                           .targetAccountId = s.accountId};
}

GlobalSearchHit securityHit(const Security& s) {
    return GlobalSearchHit{.id = QStringLiteral("sec_") + s.id,
                           .kind = GlobalSearchResultKind::security,
                           .title = s.symbol + QStringLiteral(" — ") + s.name,
                           .subtitle = displayName(s.securityType) + QStringLiteral(" • ") + displayName(s.assetClass)};
}

GlobalSearchHit attachmentHit(const DocumentAttachment& a) {
    return GlobalSearchHit{.id = QStringLiteral("doc_") + a.id,
                           .kind = GlobalSearchResultKind::attachment,
                           .title = a.originalFileName,
                           .subtitle = QStringLiteral("Attached bill/receipt (") + a.formattedFileSize(QLocale()) +
                                       QStringLiteral(") — Click to open in the default viewer"),
                           .date = LocalDate::fromDate(a.createdAt, QTimeZone::systemTimeZone()),
                           .attachment = a};
}

// Split transactions whose lines do not add up to their amount, in register order. The sums are
// exact in 128 bits, so no vault, however large its amounts, can wrap one into a false match; a
// value that is not an amount at all never matches.
// "1 transfer is" / "2 transfers are": counted nouns agree with their count.
QString counted(std::int64_t count, const char* singular, const char* plural) {
    return QString::number(count) + u' ' + QLatin1String(count == 1 ? singular : plural);
}

struct AccountRowCounts {
    std::int64_t unreadable = 0;
    // Readable, with a rate above any the rate field takes: the forecast gives them no interest.
    std::int64_t rateOutOfRange = 0;
};

AccountRowCounts accountRowCounts(Connection& connection) {
    AccountRowCounts counts;
    for (const SqlRow& row : connection.fetchAll(kAllAccountRows)) {
        const std::optional<Account> account = readableOrNone([&] { return Account::fromRow(row); });
        if (!account)
            ++counts.unreadable;
        else if (account->interestRate && *account->interestRate > kLargestInterestRatePercent)
            ++counts.rateOutOfRange;
    }
    return counts;
}

std::int64_t unreadableAccountCount(Connection& connection) { return accountRowCounts(connection).unreadable; }

// The rows of every other table whose records cannot decode them, table by table: each list,
// summary and snapshot leaves them out, so the check is where they are seen.
void appendUnreadableRecordRows(Connection& connection, std::vector<IntegrityIssue>& issues) {
    const auto check = [&](const char* table, std::int64_t rows) {
        if (rows == 0)
            return;
        issues.push_back(IntegrityIssue{
            .id = QStringLiteral("unreadable_") + QLatin1String(table),
            .severity = QStringLiteral("error"),
            .description = counted(rows, "row", "rows") + QStringLiteral(" of the table \"%1\" could not be read (a "
                                                                          "value that is not valid) and ")
                                                              .arg(QLatin1String(table)) +
                           QLatin1String(rows == 1 ? "is" : "are") +
                           QStringLiteral(" left out of every list, summary and total that reads the table."),
            .autoFixable = false});
    };
    const auto checkAll = [&]<typename... Records>() {
        (check(Records::kTableName, unreadableRowCount<Records>(connection)), ...);
    };
    checkAll.template operator()<RSSFeedSource, ExpenseReportReimbursement, ExpenseReport, TaxFormRecord, TaxYearProfile, TaxBracketSchedule, SavedReport, Watchlist, Security, SecurityPrice, WatchlistItem, InvestmentTransaction, BudgetItem, Budget, Category, DocumentAttachment, Reconciliation, Classification, TransactionSplit, Payee, RecurringSeries, RecurringOverride, SavingsGoal, VestingTranche, ESPPPlan, StockGrant, HomeModuleConfig, AssetValuation, LoanTerms, PropertyCostRecord, ImportQueueItem, CSVImportTemplate, PayeeCleanupRule, ImportBatch, PDFStatementProfile>();
}

// Readable tax-year profiles whose state rate is no rate (outside 0 to 100 %): the tax hub
// estimates no state tax from them. Named by their years, oldest first.
void appendStateRateIssue(Connection& connection, std::vector<IntegrityIssue>& issues) {
    QStringList years;
    for (const TaxYearProfile& profile :
         readableRecords<TaxYearProfile>(connection.fetchAll("SELECT * FROM tax_year_profiles ORDER BY tax_year")))
        if (!profile.hasValidStateRate())
            years << QString::number(profile.taxYear);
    if (years.isEmpty())
        return;
    const bool one = years.size() == 1;
    issues.push_back(IntegrityIssue{
        .id = QStringLiteral("tax_state_rates_out_of_range"),
        .severity = QStringLiteral("warning"),
        .description = counted(years.size(), "tax-year profile", "tax-year profiles") + QStringLiteral(" (") +
                       years.join(QStringLiteral(", ")) + QLatin1String(one ? ") has" : ") have") +
                       QStringLiteral(" a state tax rate outside 0% to 100%, which is not a valid rate. The tax hub "
                                      "estimates no state tax from ") +
                       QLatin1String(one ? "it" : "them") +
                       QStringLiteral(" until the rate is entered again in the Optimizer."),
        .autoFixable = false});
}

// The ledger's rows the records cannot decode, and the transfer pairs that are not pairs.
void appendRowAndTransferIssues(Connection& connection, std::vector<IntegrityIssue>& issues) {
    if (const std::size_t rows = LedgerRows::unreadableTransactionIds(connection).size(); rows > 0)
        issues.push_back(IntegrityIssue{
            .id = QStringLiteral("unreadable_transactions"),
            .severity = QStringLiteral("error"),
            .description = counted(static_cast<std::int64_t>(rows), "transaction row", "transaction rows") +
                           QStringLiteral(" could not be read (a date, amount, kind or status that is not valid). ") +
                           QLatin1String(rows == 1 ? "It is" : "They are") +
                           QStringLiteral(" left out of the register, search and exports; repair removes ") +
                           QLatin1String(rows == 1 ? "it." : "them."),
            .autoFixable = true});
    const AccountRowCounts accountRows = accountRowCounts(connection);
    if (const std::int64_t accounts = accountRows.unreadable; accounts > 0)
        issues.push_back(IntegrityIssue{
            .id = QStringLiteral("unreadable_accounts"),
            .severity = QStringLiteral("error"),
            .description = counted(accounts, "account row", "account rows") +
                           QStringLiteral(" could not be read (an account type or value that is not valid) and ") +
                           QLatin1String(accounts == 1 ? "is" : "are") +
                           QStringLiteral(" left out of the account list. Repair leaves ") +
                           QLatin1String(accounts == 1 ? "it" : "them") +
                           QStringLiteral(" alone, since removing an account would remove its transactions."),
            .autoFixable = false});
    if (const std::int64_t rates = accountRows.rateOutOfRange; rates > 0)
        issues.push_back(IntegrityIssue{
            .id = QStringLiteral("account_rates_out_of_range"),
            .severity = QStringLiteral("warning"),
            .description = counted(rates, "account has", "accounts have") +
                           QStringLiteral(" an interest rate above 100%, which is not a valid rate. The cash-flow "
                                          "forecast estimates no interest for ") +
                           QLatin1String(rates == 1 ? "it" : "them") +
                           QStringLiteral(" until the rate is corrected in the account's editor."),
            .autoFixable = false});
    if (const std::int64_t selfLinked = connection.fetchInt(kSelfLinkedTransferCount).value_or(0); selfLinked > 0)
        issues.push_back(IntegrityIssue{
            .id = QStringLiteral("self_linked_transfers"),
            .severity = QStringLiteral("warning"),
            .description = counted(selfLinked, "transfer is", "transfers are") +
                           QLatin1String(selfLinked == 1 ? " linked to itself." : " linked to themselves."),
            .autoFixable = true});
    if (const std::int64_t one = connection.fetchInt(kUnreciprocatedTransferCount).value_or(0); one > 0)
        issues.push_back(
            IntegrityIssue{.id = QStringLiteral("unreciprocated_transfers"),
                           .severity = QStringLiteral("warning"),
                           .description = counted(one, "transfer names", "transfers name") +
                                          QLatin1String(one == 1 ? " a counterpart that does not name it back."
                                                                 : " a counterpart that does not name them back."),
                           .autoFixable = true});
    if (const std::int64_t pairs = connection.fetchInt(kUnmirroredTransferPairCount).value_or(0); pairs > 0)
        issues.push_back(
            IntegrityIssue{.id = QStringLiteral("unmirrored_transfers"),
                           .severity = QStringLiteral("warning"),
                           .description = counted(pairs, "transfer pair has", "transfer pairs have") +
                                          QStringLiteral(" amounts that do not mirror each other. Repair unlinks ") +
                                          QLatin1String(pairs == 1 ? "its legs" : "their legs") +
                                          QStringLiteral(" and leaves every amount as it is."),
                           .autoFixable = true});
}

std::vector<IntegrityIssue> splitMismatches(Connection& connection) {
    std::vector<IntegrityIssue> issues;
    const std::vector<SqlRow> rows = connection.fetchAll(kSplitLines);
    for (std::size_t i = 0; i < rows.size();) {
        const QString id = rows[i].text(u"id").value_or(QString());
        const std::optional<std::int64_t> amount = rows[i].integer(u"amount");
        bool readable = amount.has_value();
        __int128 sum = 0;
        std::size_t next = i;
        for (; next < rows.size() && rows[next].text(u"id").value_or(QString()) == id; ++next) {
            const SqlValue& line = rows[next].value(u"line_amount");
            if (isNull(line))
                continue; // the outer join's row for a transaction without lines
            if (const auto* value = std::get_if<std::int64_t>(&line))
                sum += *value;
            else
                readable = false;
        }
        if (!readable || sum != static_cast<__int128>(*amount)) {
            const std::optional<QString> payee = rows[i].text(u"payee_name");
            issues.push_back(IntegrityIssue{.id = QStringLiteral("split_") + id,
                                            .severity = QStringLiteral("error"),
                                            .description = QStringLiteral("Split total mismatch on \"") +
                                                           payee.value_or(QStringLiteral("Transaction")) +
                                                           QStringLiteral("\" (") + id.left(8) + QStringLiteral(")."),
                                            .autoFixable = false});
        }
        i = next;
    }
    return issues;
}

// "error" when there is no row: a check that answers nothing has not found the file sound.
QString firstColumnText(const std::optional<SqlRow>& row) {
    if (!row || row->size() == 0)
        return QStringLiteral("error");
    return row->text(row->columns().front().first).value_or(QStringLiteral("error"));
}

struct AttachmentRow {
    QString id;
    QString relativePath;
};

std::vector<AttachmentRow> attachmentRows(Connection& connection) {
    std::vector<AttachmentRow> rows;
    for (const SqlRow& row : connection.fetchAll(kAttachmentFiles))
        rows.push_back({row.text(u"id").value_or(QString()), row.text(u"relative_path").value_or(QString())});
    return rows;
}

bool attachmentsFolderExists(const AttachmentService& attachments) {
    const std::optional<AttachmentFolder> folder = attachments.folder();
    return folder && folder->exists();
}

std::int64_t countBackups(const QString& vaultFilePath) {
    const QDir backups(QFileInfo(vaultFilePath).absoluteDir().filePath(QLatin1String(kBackupsFolderName)));
    std::int64_t count = 0;
    // Exactly this extension, letter case included, as the backups are written.
    for (const QFileInfo& entry : backups.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.suffix() == QLatin1String(kBackupExtension))
            ++count;
    return count;
}

} // namespace

MaintenanceService::MaintenanceService(DbWriter& writer, std::optional<QString> vaultFilePath,
                                       AttachmentService& attachments)
    : m_writer(writer), m_vaultFilePath(std::move(vaultFilePath)), m_attachments(attachments) {}

std::vector<GlobalSearchHit> MaintenanceService::globalSearch(const QString& query, int limit) {
    const QString text = SearchFolding::folded(query.trimmed());
    if (text.isEmpty() || limit <= 0)
        return {};
    const QString pattern = foldedPattern(query.trimmed());
    const std::int64_t cap = limit;
    return m_writer.read([&](Connection& connection) {
        ensureFoldedLike(connection);
        std::vector<GlobalSearchHit> hits;
        const auto remaining = [&](std::int64_t wanted) { return clampedLimit(wanted, hits.size(), cap); };

        // Later kinds are cut first, so each kind asks only for the room the earlier ones left.
        const std::vector<Account> accounts = AccountService::fetchAccounts(connection, true);
        for (const Account& account : accounts) {
            if (remaining(cap) <= 0)
                return hits;
            if (!accountMatches(account, text))
                continue;
            const AccountSummary summary = AccountService::computeSummary(account, connection);
            hits.push_back(GlobalSearchHit{.id = QStringLiteral("acct_") + account.id,
                                           .kind = GlobalSearchResultKind::account,
                                           .title = account.name,
                                           .subtitle = accountSubtitle(account),
                                           .amount = summary.currentBalance,
                                           .targetAccountId = account.id});
        }

        if (remaining(cap) > 0) {
            QHash<QString, QString> accountNames;
            for (const Account& account : accounts)
                accountNames.insert(account.id, account.name);
            for (const SqlRow& row : connection.fetchAll(kTransactionsMatching, {pattern, remaining(cap)}))
                if (const auto t = readableOrNone([&] { return Transaction::fromRow(row); }))
                    hits.push_back(transactionHit(*t, accountNames));
        }
        if (remaining(kSeriesHitLimit) > 0)
            for (const RecurringSeries& series : readableRecords<RecurringSeries>(
                     connection.fetchAll(kSeriesMatching, {pattern, remaining(kSeriesHitLimit)})))
                hits.push_back(seriesHit(series));
        if (remaining(kSecurityHitLimit) > 0)
            for (const Security& security : readableRecords<Security>(
                     connection.fetchAll(kSecuritiesMatching, {pattern, remaining(kSecurityHitLimit)})))
                hits.push_back(securityHit(security));
        if (remaining(kAttachmentHitLimit) > 0)
            for (const DocumentAttachment& attachment : readableRecords<DocumentAttachment>(
                     connection.fetchAll(kAttachmentsMatching, {pattern, remaining(kAttachmentHitLimit)})))
                hits.push_back(attachmentHit(attachment));
        return hits;
    });
}

std::vector<Transaction> MaintenanceService::findMatchingTransactions(const QString& payeeOrMemoQuery,
                                                                      const std::optional<QString>& categoryId,
                                                                      int limit) {
    if (limit <= 0)
        return {};
    const QString text = payeeOrMemoQuery.trimmed();
    const SqlValue pattern = text.isEmpty() ? SqlValue() : SqlValue(foldedPattern(text));
    const SqlValue category = categoryId ? SqlValue(*categoryId) : SqlValue();
    return m_writer.read([&](Connection& connection) {
        ensureFoldedLike(connection);
        std::vector<Transaction> found;
        for (const SqlRow& row : connection.fetchAll(kFinder, {pattern, category, std::int64_t{limit}}))
            if (std::optional<Transaction> t = readableOrNone([&] { return Transaction::fromRow(row); }))
                found.push_back(*std::move(t));
        return found;
    });
}

int MaintenanceService::bulkReplaceTransactions(const std::vector<QString>& transactionIds,
                                                const std::optional<QString>& newPayeeName,
                                                const std::optional<QString>& newCategoryId,
                                                const std::optional<QString>& newMemo) {
    if (transactionIds.empty())
        return 0;
    const std::optional<QString> payee = nilIfBlank(newPayeeName);
    const std::optional<QString> memo = nilIfBlank(newMemo);
    if (!payee && !newCategoryId && !memo)
        return 0;
    QJsonArray ids;
    for (const QString& id : transactionIds)
        ids.append(id);
    const QString idList = QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
    const auto orNull = [](const std::optional<QString>& value) { return value ? SqlValue(*value) : SqlValue(); };
    return m_writer.write([&](Connection& connection) {
        connection.execute(kBulkReplace, {idList, orNull(payee), orNull(newCategoryId), orNull(memo),
                                          formatTimestamp(currentTimestamp())});
        return connection.changes();
    });
}

IntegrityReport MaintenanceService::runIntegrityCheck() {
    const bool moved = m_writer.hasMoved();
    return m_writer.read([&](Connection& connection) {
        IntegrityReport report;
        const std::vector<SqlRow> findings = connection.integrityCheck("PRAGMA integrity_check(1)");
        const QString verdict = findings.empty() ? QString() : firstColumnText(findings.front());
        report.sqliteIntegrityOK = verdict.toLower() == u"ok";
        report.foreignKeysOK = !connection.fetchOne("PRAGMA foreign_key_check").has_value();

        report.issues = splitMismatches(connection);
        if (const std::int64_t orphans = connection.fetchInt(kOrphanTransferCount).value_or(0); orphans > 0)
            report.issues.push_back(
                IntegrityIssue{.id = QStringLiteral("orphan_transfers"),
                               .severity = QStringLiteral("warning"),
                               .description = counted(orphans, "transfer references", "transfers reference") +
                                              QStringLiteral(" a missing counterpart transaction."),
                               .autoFixable = true});
        appendRowAndTransferIssues(connection, report.issues);
        appendUnreadableRecordRows(connection, report.issues);
        appendStateRateIssue(connection, report.issues);
        // What is open still reads well, but nothing can be saved into a file that is gone.
        if (moved)
            report.issues.push_back(IntegrityIssue{.id = QStringLiteral("vault_file_moved"),
                                                   .severity = QStringLiteral("error"),
                                                   .description = StorageFailure::vaultMoved(
                                                       m_writer.path().value_or(QString())),
                                                   .autoFixable = false});

        const std::vector<AttachmentRow> rows = attachmentRows(connection);
        if (!rows.empty() && !attachmentsFolderExists(m_attachments)) {
            report.issues.push_back(
                IntegrityIssue{.id = QStringLiteral("attachments_folder_missing"),
                               .severity = QStringLiteral("warning"),
                               .description = counted(static_cast<std::int64_t>(rows.size()),
                                                      "attachment record points", "attachment records point") +
                                              QStringLiteral(" to a missing attachments folder; ") +
                                              QLatin1String(rows.size() == 1 ? "it is" : "they are") +
                                              QStringLiteral(" kept in case the folder is only unavailable."),
                               .autoFixable = false});
        } else {
            std::int64_t missing = 0;
            for (const AttachmentRow& row : rows) {
                try {
                    if (m_attachments.restoreStoredFile(row.id, row.relativePath, connection) !=
                        AttachmentService::StoredFileState::present)
                        ++missing;
                } catch (const DatabaseError& error) {
                    // A copy that cannot be written back leaves the file missing; the check goes on.
                    if (error.code() != 0)
                        throw;
                    ++missing;
                }
            }
            if (missing > 0)
                report.issues.push_back(IntegrityIssue{
                    .id = QStringLiteral("missing_attachments"),
                    .severity = QStringLiteral("warning"),
                    .description = counted(missing, "attachment record points", "attachment records point") +
                                   QStringLiteral(" to missing files on disk."),
                    .autoFixable = true});
        }
        report.checkedAt = currentTimestamp();
        return report;
    });
}

int MaintenanceService::repairIntegrityIssues() {
    struct Outcome {
        int repairs = 0;
        std::vector<QString> unreferencedFiles;
    };
    const Outcome outcome = m_writer.write([&](Connection& connection) {
        Outcome done;
        // Rows that cannot be decoded go first, so that the transfers they leave without a
        // counterpart are unlinked by the same repair.
        for (const QString& id : LedgerRows::unreadableTransactionIds(connection))
            if (LedgerRows::deleteTransaction(connection, id))
                ++done.repairs;
        for (const char* unlink : {kUnlinkOrphanTransfers, kUnlinkSelfLinkedTransfers, kUnlinkUnreciprocatedTransfers,
                                   kUnlinkUnmirroredTransfers}) {
            connection.execute(unlink);
            done.repairs += connection.changes();
        }

        // Without the folder every row would look lost; it is far more likely not synced yet or
        // not mounted, and deleting the rows then would lose every document once it is back.
        if (attachmentsFolderExists(m_attachments)) {
            for (const AttachmentRow& row : attachmentRows(connection)) {
                // A copy that cannot be written back throws: the row still holds the document.
                if (m_attachments.restoreStoredFile(row.id, row.relativePath, connection) ==
                    AttachmentService::StoredFileState::missing) {
                    connection.execute(kDeleteAttachment, {row.id});
                    done.repairs += connection.changes();
                }
            }
            done.unreferencedFiles = m_attachments.unreferencedStoredFiles(connection);
        }
        connection.exec("ANALYZE");
        return done;
    });
    const std::vector<QString> failures = m_attachments.removeStoredFiles(outcome.unreferencedFiles);
    if (!failures.empty())
        throw DatabaseError(0,
                            QStringLiteral("The vault was repaired, but %1 that no record names could not be "
                                           "removed: %2")
                                .arg(counted(static_cast<std::int64_t>(failures.size()), "stored file", "stored files"),
                                     failures.front()));
    return outcome.repairs;
}

VaultStorageSummary MaintenanceService::fetchStorageSummary() {
    VaultStorageSummary summary;
    if (m_vaultFilePath) {
        const QFileInfo vault(*m_vaultFilePath);
        summary.vaultFileSizeBytes = vault.exists() ? vault.size() : 0;
        summary.backupCount = countBackups(*m_vaultFilePath);
    }
    m_writer.read([&](Connection& connection) {
        summary.totalTransactions = connection.fetchInt("SELECT COUNT(*) FROM transactions").value_or(0);
        summary.totalAccounts = connection.fetchInt("SELECT COUNT(*) FROM accounts").value_or(0);
        if (const std::optional<SqlRow> row = connection.fetchOne(
                "SELECT COUNT(*) AS cnt, COALESCE(SUM(file_size_bytes), 0) AS bytes FROM document_attachments")) {
            summary.attachmentCount = row->integer(u"cnt").value_or(0);
            summary.attachmentsTotalBytes = row->integer(u"bytes").value_or(0);
        }
    });
    return summary;
}

UnreadableRowCounts MaintenanceService::countUnreadableRows() {
    return m_writer.read([](Connection& connection) {
        return UnreadableRowCounts{
            .transactions = static_cast<std::int64_t>(LedgerRows::unreadableTransactionIds(connection).size()),
            .accounts = unreadableAccountCount(connection)};
    });
}

} // namespace ledra
