#pragma once

#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// A saved mapping of CSV columns to statement fields. Column numbers are zero-based field
// positions; whether they lie inside a row is the CSV reader's business, not the template's.
struct CSVImportTemplate {
    static constexpr const char* kTableName = "csv_import_templates";
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* hasHeaderRow = "has_header_row";
        static constexpr const char* delimiter = "delimiter";
        static constexpr const char* dateColumn = "date_column";
        static constexpr const char* dateFormat = "date_format";
        static constexpr const char* payeeColumn = "payee_column";
        static constexpr const char* memoColumn = "memo_column";
        static constexpr const char* amountColumn = "amount_column";
        static constexpr const char* debitColumn = "debit_column";
        static constexpr const char* creditColumn = "credit_column";
        static constexpr const char* numberColumn = "number_column";
        static constexpr const char* categoryColumn = "category_column";
        static constexpr const char* negateAmounts = "negate_amounts";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* skipRows = "skip_rows";
        static constexpr const char* signColumn = "sign_column";
        static constexpr const char* feeColumn = "fee_column";
        static constexpr std::array<const char*, 18> all{
            id,           name,         hasHeaderRow,   delimiter,     dateColumn,    dateFormat,
            payeeColumn,  memoColumn,   amountColumn,   debitColumn,   creditColumn,  numberColumn,
            categoryColumn, negateAmounts, createdAt,   skipRows,      signColumn,    feeColumn};
    };

    QString id;
    // Unique among templates.
    QString name;
    bool hasHeaderRow = true;
    // The reader uses its first character, and a comma when it is empty. A template keeps the
    // delimiter of the file it was made for.
    QString delimiter;
    std::int64_t dateColumn = 0;
    // One of CSVParser::dateFormats(): "auto", "dd/MM/yyyy", "yyyyMMdd"...
    QString dateFormat;
    std::int64_t payeeColumn = 1;
    std::optional<std::int64_t> memoColumn;
    // A signed amount; when absent the reader uses the debit (money out) and credit (money in) fields.
    std::optional<std::int64_t> amountColumn;
    std::optional<std::int64_t> debitColumn;
    std::optional<std::int64_t> creditColumn;
    std::optional<std::int64_t> numberColumn;
    std::optional<std::int64_t> categoryColumn;
    bool negateAmounts = false;
    QDateTime createdAt;
    // Rows of the file before the header row (or the first line, without one): the bank name,
    // account number and period some exports open with. Stored as none for 0, which templates saved
    // before it existed read.
    std::int64_t skipRows = 0;
    // The column whose letters ("S"/"H", "DR"/"CR", "D"/"C"…) say debit or credit for an unsigned
    // amount; -1 for none, as the mapping chose. Absent (templates stored before it existed), the
    // reader looks for such a column itself, as it always has.
    std::optional<std::int64_t> signColumn = std::nullopt;
    // The column of a fee charged on the line beside its amount (a mobile bank's ATM fee): the
    // line's amount is its amount less the fee. -1 for none, as the mapping chose; absent
    // (templates stored before it existed), the reader looks for a column headed as one itself.
    std::optional<std::int64_t> feeColumn = std::nullopt;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored CSV import template could not be read." when a required
    // column is NULL or a column is unreadable.
    [[nodiscard]] static CSVImportTemplate fromRow(const SqlRow& row);

    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<CSVImportTemplate> fromJson(const QJsonObject& object);

    bool operator==(const CSVImportTemplate&) const = default;
};

void PrintTo(const CSVImportTemplate& csvTemplate, std::ostream* out);

} // namespace ledra
