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

// Typed reads of the columns of one stored row for a record's fromRow. A required column that is
// NULL, missing or holds a value that is not of its kind (text in a money column, an unknown enum
// case, a date that does not parse) throws DatabaseError with the record's plain sentence: a row
// that cannot be read is never patched up with an invented value. Optional columns read NULL as
// absent but still refuse a value they cannot read.
class RecordRowReader {
public:
    // `failureSentence` is shown to the user unchanged ("A stored account could not be read.").
    RecordRowReader(const SqlRow& row, const char* failureSentence)
        : m_row(row), m_failure(failureSentence) {}

    // TEXT, or a BLOB holding UTF-8 text.
    [[nodiscard]] QString text(const char* column) const;
    [[nodiscard]] std::optional<QString> optionalText(const char* column) const;
    [[nodiscard]] std::int64_t integer(const char* column) const;
    [[nodiscard]] std::optional<std::int64_t> optionalInteger(const char* column) const;
    // Stored as INTEGER 0 or 1; any non-zero integer reads as true.
    [[nodiscard]] bool boolean(const char* column) const;
    [[nodiscard]] MoneyAmount money(const char* column) const;
    [[nodiscard]] std::optional<MoneyAmount> optionalMoney(const char* column) const;
    // REAL or INTEGER (a REAL column's affinity keeps whole numbers as REAL, but a row built by
    // hand may hold them as integers); a non-finite number is refused like any unreadable value.
    [[nodiscard]] ShareQuantity shares(const char* column) const;
    [[nodiscard]] double real(const char* column) const;
    // A share of a whole in percent, 0 to 100 (a withholding): anything else is refused like any
    // unreadable value, since no sum can be taken of it.
    [[nodiscard]] double percent(const char* column) const;
    [[nodiscard]] std::optional<double> optionalReal(const char* column) const;
    [[nodiscard]] LocalDate date(const char* column) const;
    [[nodiscard]] std::optional<LocalDate> optionalDate(const char* column) const;
    [[nodiscard]] QDateTime timestamp(const char* column) const;
    [[nodiscard]] std::optional<QDateTime> optionalTimestamp(const char* column) const;

    // An enumeration stored as its case name, matched exactly by `parse`.
    template <typename E>
    [[nodiscard]] E enumeration(const char* column, std::optional<E> (*parse)(QStringView)) const {
        if (const std::optional<E> value = parse(text(column))) return *value;
        fail();
    }

    [[noreturn]] void fail() const;

private:
    [[nodiscard]] const SqlValue& value(const char* column) const;

    const SqlRow& m_row;
    const char* m_failure;
};

} // namespace ledra
