#pragma once

#include "Models/Records/RecordSupport.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"

#include <QString>
#include <QStringView>

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ledra {

// Strings read through a ColumnReader kept by their bytes, so that a text repeated down a result
// is decoded once and then shared. For one read's few distinct ids, not for free text.
class TextTable {
public:
    TextTable() = default;
    // Keeps at most `limit` distinct texts; past them a new text is decoded and not kept. For a
    // column of free text that often repeats but may hold a different text on every row.
    explicit TextTable(std::size_t limit) : m_limit(limit) {}

    [[nodiscard]] QString text(QByteArrayView bytes) {
        if (m_last && bytes == QByteArrayView(m_last->first))
            return m_last->second;
        auto found = m_texts.find(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
        if (found == m_texts.end()) {
            if (m_texts.size() >= m_limit)
                return QString::fromUtf8(bytes.data(), bytes.size());
            found = m_texts
                        .emplace(std::string(bytes.data(), static_cast<std::size_t>(bytes.size())),
                                 QString::fromUtf8(bytes.data(), bytes.size()))
                        .first;
        }
        m_last = &*found;
        return found->second;
    }

    // Every distinct text the table kept (every one it gave, unless it has a limit), in no particular
    // order.
    [[nodiscard]] std::vector<QString> texts() const {
        std::vector<QString> all;
        all.reserve(m_texts.size());
        for (const auto& [bytes, text] : m_texts)
            all.push_back(text);
        return all;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
    const std::pair<const std::string, QString>* m_last = nullptr;
    std::size_t m_limit = std::numeric_limits<std::size_t>::max();
};

// Hands a parser a text column's bytes as text: short ASCII (dates, instants, case names) is widened on the
// stack, anything else decoded as UTF-8 as ColumnReader::text does.
template <typename Parse> auto parseColumnText(QByteArrayView bytes, Parse&& parse) {
    constexpr qsizetype kShort = 64;
    if (bytes.size() <= kShort) {
        char16_t wide[kShort];
        bool ascii = true;
        for (qsizetype k = 0; k < bytes.size() && ascii; ++k) {
            const auto c = static_cast<unsigned char>(bytes[k]);
            ascii = c < 0x80;
            wide[k] = c;
        }
        if (ascii)
            return parse(QStringView(wide, bytes.size()));
    }
    const QString text = QString::fromUtf8(bytes.data(), bytes.size());
    return parse(QStringView(text));
}

// Typed reads of one column of a statement's current row by position, for the bulk readers that
// decode tens of thousands of rows without naming every column. Refuses what the records' fromRow
// refuses, with the record's own sentence (a DatabaseError).
class ColumnReader {
public:
    ColumnReader(const Statement& statement, const char* failureSentence)
        : m_statement(statement), m_failure(failureSentence) {}

    [[nodiscard]] QString text(int i) const {
        if (auto t = optionalText(i))
            return *std::move(t);
        fail();
    }
    [[nodiscard]] std::optional<QString> optionalText(int i) const {
        const std::optional<QByteArrayView> bytes = optionalBytes(i);
        if (!bytes)
            return std::nullopt;
        return QString::fromUtf8(bytes->data(), bytes->size());
    }
    // The same text as text(i), shared with an equal one read before through the same table: for
    // ids that repeat down a result (an account's, a security's) one string serves every row.
    [[nodiscard]] QString text(int i, TextTable& table) const {
        if (auto t = optionalText(i, table))
            return *std::move(t);
        fail();
    }
    [[nodiscard]] std::optional<QString> optionalText(int i, TextTable& table) const {
        const std::optional<QByteArrayView> bytes = optionalBytes(i);
        if (!bytes)
            return std::nullopt;
        return table.text(*bytes);
    }
    [[nodiscard]] std::int64_t integer(int i) const {
        if (const auto n = optionalInteger(i))
            return *n;
        fail();
    }
    [[nodiscard]] std::optional<std::int64_t> optionalInteger(int i) const {
        const Statement::IntegerColumn column = m_statement.columnInteger(i);
        switch (column.type) {
        case SQLITE_INTEGER:
            return column.value;
        case SQLITE_NULL:
            return std::nullopt;
        default:
            fail();
        }
    }
    // A REAL column, or an INTEGER one as a double; refused when it is not a finite number.
    [[nodiscard]] double real(int i) const {
        const SqlValue v = m_statement.column(i);
        double number = 0;
        if (const auto* d = std::get_if<double>(&v))
            number = *d;
        else if (const auto* n = std::get_if<std::int64_t>(&v))
            number = static_cast<double>(*n);
        else
            fail();
        if (!std::isfinite(number))
            fail();
        return number;
    }
    // A share of a whole in percent, 0 to 100, as RecordRowReader::percent reads it.
    [[nodiscard]] double percent(int i) const {
        const double share = real(i);
        if (!isWholePercent(share))
            fail();
        return share;
    }
    [[nodiscard]] std::optional<MoneyAmount> optionalMoney(int i) const {
        const auto n = optionalInteger(i);
        return n ? std::optional(MoneyAmount::fromRaw(*n)) : std::nullopt;
    }
    [[nodiscard]] std::optional<LocalDate> optionalDate(int i) const {
        const std::optional<QByteArrayView> bytes = optionalBytes(i);
        if (!bytes)
            return std::nullopt;
        if (auto date = parseColumnText(*bytes, [](QStringView t) { return LocalDate::fromIsoString(t); }))
            return date;
        fail();
    }
    [[nodiscard]] LocalDate date(int i) const {
        if (const auto d = optionalDate(i))
            return *d;
        fail();
    }
    [[nodiscard]] QDateTime timestamp(int i) const {
        if (auto instant = parseColumnText(requiredBytes(i), [](QStringView t) { return parseTimestamp(t); }))
            return *std::move(instant);
        fail();
    }
    template <typename E> [[nodiscard]] E enumeration(int i, std::optional<E> (*parse)(QStringView)) const {
        if (const auto value = parseColumnText(requiredBytes(i), parse))
            return *value;
        fail();
    }

    // A text or blob column's bytes, for a reader that decodes them itself (and calls fail() for
    // what it cannot read); nothing for NULL; any other type is refused. Valid until the statement
    // steps.
    [[nodiscard]] std::optional<QByteArrayView> optionalBytes(int i) const {
        Statement::Utf8Column column = m_statement.columnUtf8OrNull(i);
        if (column.bytes || column.isNull)
            return column.bytes;
        fail();
    }
    [[nodiscard]] QByteArrayView requiredBytes(int i) const {
        if (const auto bytes = optionalBytes(i))
            return *bytes;
        fail();
    }
    [[noreturn]] void fail() const { throw DatabaseError(SQLITE_MISMATCH, QString::fromUtf8(m_failure)); }

private:
    const Statement& m_statement;
    const char* m_failure;
};

} // namespace ledra
