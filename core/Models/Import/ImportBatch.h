#pragma once

#include "Models/Import/StatementFormat.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// One staged statement file. The counts are those of the moment of staging; later review of its
// lines does not change them.
struct ImportBatch {
    static constexpr const char* kTableName = "import_batches";
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* accountId = "account_id";
        static constexpr const char* sourceFormat = "source_format";
        static constexpr const char* fileName = "file_name";
        static constexpr const char* importedAt = "imported_at";
        static constexpr const char* totalCount = "total_count";
        static constexpr const char* skippedDuplicateCount = "skipped_duplicate_count";
        static constexpr std::array<const char*, 7> all{
            id, accountId, sourceFormat, fileName, importedAt, totalCount, skippedDuplicateCount};
    };

    QString id;
    QString accountId;
    StatementFormat sourceFormat = StatementFormat::csv;
    QString fileName;
    QDateTime importedAt;
    // Queue items the batch created.
    std::int64_t totalCount = 0;
    // Lines left out because they had been imported before.
    std::int64_t skippedDuplicateCount = 0;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored import batch could not be read." when a column is NULL or
    // unreadable, or source_format is no known format.
    [[nodiscard]] static ImportBatch fromRow(const SqlRow& row);

    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<ImportBatch> fromJson(const QJsonObject& object);

    bool operator==(const ImportBatch&) const = default;
};

void PrintTo(const ImportBatch& batch, std::ostream* out);

} // namespace ledra
