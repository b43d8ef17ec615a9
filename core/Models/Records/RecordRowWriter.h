#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace ledra {

// Builds a record's row in the database forms every table uses: money as its raw INTEGER count,
// dates as "YYYY-MM-DD" text, instants as UTC timestamp text, Booleans as 0 or 1 and an absent
// optional as NULL. Columns keep the order in which they are put.
class RecordRowWriter {
public:
    void put(const char* column, const QString& text);
    void put(const char* column, const std::optional<QString>& text);
    void put(const char* column, std::int64_t number);
    void put(const char* column, const std::optional<std::int64_t>& number);
    void put(const char* column, bool flag);
    void put(const char* column, MoneyAmount amount);
    void put(const char* column, const std::optional<MoneyAmount>& amount);
    void put(const char* column, ShareQuantity shares);
    void put(const char* column, double number);
    void put(const char* column, const std::optional<double>& number);
    void put(const char* column, const LocalDate& date);
    void put(const char* column, const std::optional<LocalDate>& date);
    void put(const char* column, const QDateTime& instant);
    void put(const char* column, const std::optional<QDateTime>& instant);
    // A string literal would otherwise be taken as a Boolean.
    void put(const char* column, const char* text) = delete;

    [[nodiscard]] SqlRow row() const { return m_row; }

private:
    SqlRow m_row;
};

} // namespace ledra
