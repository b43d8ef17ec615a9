#pragma once

#include "Models/Reports/ReportDatePreset.h"
#include "Models/Reports/ReportType.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// A named report setting kept as a favourite: a row of `saved_reports`. It keeps no "exclude
// reimbursable" switch.
struct SavedReport {
    static constexpr const char* kTableName = "saved_reports";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* reportType = "report_type";
        static constexpr const char* datePreset = "date_preset";
        static constexpr const char* accountIdsJson = "account_ids_json";
        static constexpr const char* onlyReconciled = "only_reconciled";
        static constexpr const char* createdAt = "created_at";
        static constexpr std::array<const char*, 7> all = {
            id, name, reportType, datePreset, accountIdsJson, onlyReconciled, createdAt};
    };

    QString id{};
    QString name{};
    ReportType reportType = ReportType::spendingByCategory;
    ReportDatePreset datePreset = ReportDatePreset::ytd;
    // The chosen account ids as a compact JSON array sorted ascending; none means every account.
    std::optional<QString> accountIdsJson{};
    bool onlyReconciled = false;
    QDateTime createdAt{};

    // An absent or empty account set keeps no JSON.
    [[nodiscard]] static SavedReport make(QString id, QString name, ReportType reportType, ReportDatePreset datePreset,
                                          const std::optional<QSet<QString>>& accountIds, bool onlyReconciled,
                                          QDateTime createdAt);
    // None when there is no JSON, it does not read as an array of texts, or the array is empty.
    [[nodiscard]] std::optional<QSet<QString>> decodedAccountIds() const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored saved report could not be read." for a row it cannot read, an
    // unknown report type or preset included.
    [[nodiscard]] static SavedReport fromRow(const SqlRow& row);

    bool operator==(const SavedReport&) const = default;
};

void PrintTo(const SavedReport& report, std::ostream* out);

} // namespace ledra
