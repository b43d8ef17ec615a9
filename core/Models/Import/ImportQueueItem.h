#pragma once

#include "Models/Import/ImportQueueStatus.h"
#include "Models/Import/ImportedSplit.h"
#include "Models/Ledger/TransactionKind.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// One staged statement line waiting in, or done with, review. rawPayee stays as the statement gave
// it; cleanedPayee is what the clean-up rules or the user made of it. matchedTransactionId is the
// suggested register match while pending, and the line's resulting transaction once accepted or
// merged.
struct ImportQueueItem {
    static constexpr const char* kTableName = "import_queue_items";
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* batchId = "batch_id";
        static constexpr const char* accountId = "account_id";
        static constexpr const char* date = "date";
        static constexpr const char* number = "number";
        static constexpr const char* rawPayee = "raw_payee";
        static constexpr const char* cleanedPayee = "cleaned_payee";
        static constexpr const char* memo = "memo";
        static constexpr const char* amount = "amount";
        static constexpr const char* kind = "kind";
        static constexpr const char* fitid = "fitid";
        static constexpr const char* suggestedCategoryId = "suggested_category_id";
        static constexpr const char* suggestedTransferAccountId = "suggested_transfer_account_id";
        static constexpr const char* matchedTransactionId = "matched_transaction_id";
        static constexpr const char* matchConfidence = "match_confidence";
        static constexpr const char* status = "status";
        static constexpr const char* rawSplitsJson = "raw_splits_json";
        static constexpr std::array<const char*, 17> all{id,
                                                         batchId,
                                                         accountId,
                                                         date,
                                                         number,
                                                         rawPayee,
                                                         cleanedPayee,
                                                         memo,
                                                         amount,
                                                         kind,
                                                         fitid,
                                                         suggestedCategoryId,
                                                         suggestedTransferAccountId,
                                                         matchedTransactionId,
                                                         matchConfidence,
                                                         status,
                                                         rawSplitsJson};
    };

    QString id;
    QString batchId;
    QString accountId;
    LocalDate date;
    std::optional<QString> number;
    QString rawPayee;
    QString cleanedPayee;
    std::optional<QString> memo;
    MoneyAmount amount;
    TransactionKind kind = TransactionKind::withdrawal;
    std::optional<QString> fitid;
    std::optional<QString> suggestedCategoryId;
    std::optional<QString> suggestedTransferAccountId;
    std::optional<QString> matchedTransactionId;
    // Score of the match; 0 when there is none.
    double matchConfidence = 0;
    ImportQueueStatus status = ImportQueueStatus::pending;
    // A JSON array of ImportedSplit objects, UTF-8; absent (never "[]") for a line without splits.
    std::optional<QString> rawSplitsJson;

    // The split lines held in rawSplitsJson. Never fails: absent, malformed or partly unreadable
    // JSON gives an empty list, never a list missing some lines.
    [[nodiscard]] std::vector<ImportedSplit> decodedSplits() const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A staged statement line could not be read." when a required column is
    // NULL or a column is unreadable, or status or kind is no known case.
    [[nodiscard]] static ImportQueueItem fromRow(const SqlRow& row);

    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<ImportQueueItem> fromJson(const QJsonObject& object);

    bool operator==(const ImportQueueItem&) const = default;
};

void PrintTo(const ImportQueueItem& item, std::ostream* out);

} // namespace ledra
