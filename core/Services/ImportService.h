#pragma once

#include "Persistence/DbWriter.h"

// Staging and the review queue.
#include "Models/ImportReviewItem.h"
#include "Models/ParsedStatement.h"
#include "Models/Transaction.h"
#include "Persistence/ObservationToken.h"
#include "Services/AcceptAllPendingResult.h"
#include "Services/StageImportResult.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ledra {

// The vault's statement-import service: staging parsed statements into the review queue, matching
// them against the register, accepting or excluding queued lines, the user's payee clean-up rules,
// CSV templates and PDF statement profiles, and bulk vendor categorisation with undo. Synchronous;
// every operation is one read or one write of the vault's writer.
class ImportService {
public:
    explicit ImportService(DbWriter& writer);

    // ---- Staging and the review queue ----
    //
    // A line is recognised as imported before by its institution identifier (FITID), compared and
    // stored trimmed: once any register transaction of the account or any queue item of the account,
    // whatever its review status, holds an identifier, a later line with it is skipped. Only pending
    // items can be accepted, merged or excluded; for any other the operation changes nothing and
    // fails with LedraError::importItemNotFound. A register match counts only while its transaction
    // exists, belongs to the item's account and is not void.

    // In one write: checks the account (LedraError::accountNotFound), then records one batch and one
    // pending queue item per line not imported before, each with its cleaned payee, its proposed
    // category or transfer account and its best register match. Nothing is written to the register.
    [[nodiscard]] StageImportResult stageStatement(const ParsedStatement& statement, const QString& accountId,
                                                   const QString& fileName);

    // The pending items of one account, or of all accounts, newest first (date descending, then id).
    [[nodiscard]] std::vector<ImportReviewItem> fetchPendingReviewItems(const std::optional<QString>& accountId);
    // That list, delivered on `context`'s thread now and again after each commit that changes what it
    // was read from. Stops when the token goes.
    [[nodiscard]] ObservationToken
    observePendingReviewItems(const std::optional<QString>& accountId, QObject* context,
                              std::function<void(const std::vector<ImportReviewItem>&)> onValue,
                              std::function<void(const QString&)> onError);
    // Account id to its number of pending items; accounts without any are absent.
    [[nodiscard]] ObservationToken
    observePendingCountsByAccount(QObject* context, std::function<void(const QHash<QString, std::int64_t>&)> onValue,
                                  std::function<void(const QString&)> onError);

    // Rewrites an item's proposals: the payee trimmed, the memo trimmed or none, and either a
    // transfer account (kind transfer, no category) or a category (kind by the amount's sign).
    void updateQueueItem(const QString& itemId, const QString& cleanedPayee, const std::optional<QString>& memo,
                         const std::optional<QString>& suggestedCategoryId,
                         const std::optional<QString>& suggestedTransferAccountId);
    // Books a pending item as a new cleared register transaction and marks it accepted, in one write.
    [[nodiscard]] Transaction acceptAsNew(const QString& itemId);
    // Merges a pending item into a register transaction of its account (the given one, else its
    // proposed match) and marks it merged; returns the transaction as updated. No target at all:
    // LedraError::transactionNotFound("none"); a target that is missing, void or in another account:
    // LedraError::transactionNotFound with its id.
    [[nodiscard]] Transaction matchAndMerge(const QString& itemId, const std::optional<QString>& targetTransactionId);
    void exclude(const QString& itemId);
    // In one write, oldest first: merges each pending item into its register match, or books it as new
    // when it has none. All or nothing.
    [[nodiscard]] AcceptAllPendingResult acceptAllPending(const std::optional<QString>& accountId);

private:
    DbWriter& m_writer;
};

} // namespace ledra
