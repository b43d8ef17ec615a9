#pragma once

#include "Models/LocalDate.h"
#include "Models/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace ledra {

// Builds a stored row in the conventions every record shares: absent values as NULL, money as its
// raw INTEGER count, dates as "YYYY-MM-DD", instants as UTC timestamp text, Booleans as 0 or 1.
// Each kind of value has its own name so a literal can never pick the wrong overload.
class RecordRowWriter {
public:
    void text(const char* column, const QString& value);
    void text(const char* column, const std::optional<QString>& value);
    void integer(const char* column, std::int64_t value);
    void integer(const char* column, const std::optional<std::int64_t>& value);
    void boolean(const char* column, bool value);
    void real(const char* column, double value);
    void money(const char* column, MoneyAmount value);
    void date(const char* column, const LocalDate& value);
    void timestamp(const char* column, const QDateTime& value);

    [[nodiscard]] SqlRow row() && { return std::move(m_row); }

private:
    SqlRow m_row;
};

} // namespace ledra
