#pragma once

#include "Models/Vault/GlobalSearchHit.h"
#include "Models/Vault/IntegrityReport.h"
#include "Models/Ledger/UnreadableRowCounts.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Vault/VaultStorageSummary.h"

#include <QString>

#include <optional>
#include <vector>

namespace ledra {

class AttachmentService;
class DbWriter;

// Vault-wide tools: one search over accounts, transactions, scheduled bills, securities and
// attachments; a transaction finder with a bulk replacement of payee, category and memo; and the
// vault check, its repair and a summary of sizes and counts. Each operation is one read or one
// write of the writer. Typed text is trimmed and searched as SQL LIKE "%text%", bound, without an
// escape character: "%" and "_" in the text act as wildcards, and letters compare regardless of
// case only in the ASCII range.
class MaintenanceService {
public:
    MaintenanceService(DbWriter& writer, std::optional<QString> vaultFilePath, AttachmentService& attachments);

    // At most `limit` hits, by kind and never ranked across kinds: matching accounts first (name or
    // institution, with their current balance), then transactions whose payee, memo or number
    // matches (newest first), then up to 10 scheduled bills, 10 securities and 15 attachments (by
    // file name or extracted text, newest first). Every text is compared case folded, as the
    // register's search compares (SearchFolding); "%" and "_" in the text match as in SQL's LIKE.
    // Blank text finds nothing.
    [[nodiscard]] std::vector<GlobalSearchHit> globalSearch(const QString& query, int limit);
    // Non-transfer transactions, newest first, whose payee or memo matches (any, for blank text) and
    // whose own category is the one given (split lines' categories are not searched).
    [[nodiscard]] std::vector<Transaction>
    findMatchingTransactions(const QString& payeeOrMemoQuery, const std::optional<QString>& categoryId, int limit);
    // Sets the given payee, category and memo on the listed non-transfer transactions in one write;
    // a split transaction keeps its category (its lines carry theirs). Blank or absent values leave
    // their field alone, so nothing can be cleared; the payee record link is left as it was.
    // Returns the number of transactions really changed: only those get a new updatedAt, and a row
    // that already holds every given value is neither touched nor counted. An unknown category
    // fails on the schema's reference and changes nothing.
    int bulkReplaceTransactions(const std::vector<QString>& transactionIds, const std::optional<QString>& newPayeeName,
                                const std::optional<QString>& newCategoryId, const std::optional<QString>& newMemo);

    // SQLite's own integrity and foreign-key checks, then the ledger's: split transactions whose lines
    // do not add up to them, transfers whose counterpart is gone, transaction and account rows the
    // records cannot decode (which every list leaves out), transfers linked to themselves, legs whose
    // partner does not name them back, pairs whose amounts do not mirror, and attachment rows without a file
    // (after writing embedded copies back). A missing attachments folder is reported as such rather
    // than as missing files: it is more likely not synced yet or not mounted than lost. File-system
    // failures only count as missing files; database failures throw.
    [[nodiscard]] IntegrityReport runIntegrityCheck();
    // In one write: deletes the transaction rows that cannot be decoded; unlinks transfers whose
    // counterpart is gone, that are linked to themselves, that their partner does not name back, or
    // whose pair's amounts do not mirror (amounts and kinds stay: no money is made up); restores files from embedded copies
    // and deletes the attachment rows that have neither file nor copy, refreshes the query
    // statistics, and, after the commit, removes stored files no row names. Returns the number of
    // rows changed. Attachment rows are left alone while the attachments folder is missing, and a
    // row that still holds an embedded copy is never deleted. A failure in the write, a copy that
    // cannot be written back included, throws and rolls the whole repair back; a stored file that
    // cannot be removed after the commit throws as well, so no failure looks like success.
    int repairIntegrityIssues();
    [[nodiscard]] VaultStorageSummary fetchStorageSummary();
    // The transaction and account rows that the lists leave out because they cannot be decoded, in
    // one read (every transaction row is decoded, so it costs about a read of every register).
    [[nodiscard]] UnreadableRowCounts countUnreadableRows();

private:
    DbWriter& m_writer;
    const std::optional<QString> m_vaultFilePath;
    AttachmentService& m_attachments;
};

} // namespace ledra
