#pragma once

#include "Models/Import/StatementAccountStyle.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// Saved hints for reading one institution's PDF or photographed statements.
struct PDFStatementProfile {
    static constexpr const char* kTableName = "pdf_statement_profiles";
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* institutionKeyword = "institution_keyword";
        static constexpr const char* accountStyle = "account_style";
        static constexpr const char* invertSigns = "invert_signs";
        static constexpr const char* hasRunningBalanceColumn = "has_running_balance_column";
        static constexpr const char* ignorePatternsCsv = "ignore_patterns_csv";
        static constexpr const char* defaultAccountId = "default_account_id";
        static constexpr const char* createdAt = "created_at";
        static constexpr std::array<const char*, 9> all{id,
                                                        name,
                                                        institutionKeyword,
                                                        accountStyle,
                                                        invertSigns,
                                                        hasRunningBalanceColumn,
                                                        ignorePatternsCsv,
                                                        defaultAccountId,
                                                        createdAt};
    };

    QString id;
    QString name;
    // Recognises the institution's statements; may be empty.
    QString institutionKeyword;
    StatementAccountStyle accountStyle = StatementAccountStyle::automatic;
    bool invertSigns = false;
    // Bank-statement lines end with a running balance after the amount.
    bool hasRunningBalanceColumn = true;
    // Texts of lines the reader skips, separated by commas.
    QString ignorePatternsCsv;
    std::optional<QString> defaultAccountId;
    QDateTime createdAt;

    // The comma-separated pieces of ignorePatternsCsv, trimmed, without empty ones; letter case,
    // order and duplicates are kept.
    [[nodiscard]] std::vector<QString> ignorePatterns() const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored PDF statement profile could not be read." when a required
    // column is NULL or a column is unreadable, or account_style is no known style.
    [[nodiscard]] static PDFStatementProfile fromRow(const SqlRow& row);

    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<PDFStatementProfile> fromJson(const QJsonObject& object);

    bool operator==(const PDFStatementProfile&) const = default;
};

void PrintTo(const PDFStatementProfile& profile, std::ostream* out);

} // namespace ledra
