#include "Persistence/ColumnBinder.h"

#include "Models/Records/RecordSupport.h"

namespace ledra {

void ColumnBinder::putText(const QString& text) {
    const qsizetype offset = m_utf8.size();
    // Most stored texts (ids, dates, instants, case names) are ASCII: their UTF-8 is their
    // characters, copied as they are; any other text takes Qt's own conversion.
    m_utf8.resize(offset + text.size());
    char* out = m_utf8.data() + offset;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            m_utf8.resize(offset);
            const QByteArray utf8 = text.toUtf8();
            m_utf8.append(utf8.constData(), utf8.size());
            break;
        }
        *out++ = static_cast<char>(c.unicode());
    }
    m_values.push_back(Value{Value::Kind::text, 0, offset, m_utf8.size() - offset});
}

void ColumnBinder::put(const char*, const QString& text) { putText(text); }

void ColumnBinder::put(const char*, const std::optional<QString>& text) {
    if (text)
        putText(*text);
    else
        putNull();
}

void ColumnBinder::put(const char*, std::int64_t number) {
    m_values.push_back(Value{Value::Kind::integer, number, 0, 0});
}

void ColumnBinder::put(const char* column, bool flag) { put(column, std::int64_t{flag ? 1 : 0}); }

void ColumnBinder::put(const char* column, MoneyAmount amount) { put(column, amount.rawValue()); }

void ColumnBinder::put(const char*, const LocalDate& date) { putText(date.isoString()); }

void ColumnBinder::put(const char*, const QDateTime& instant) { putText(formatTimestamp(instant)); }

void ColumnBinder::run() {
    // Bound only now that every text is in the buffer, which no longer moves.
    int index = 1;
    for (const Value& value : m_values) {
        switch (value.kind) {
        case Value::Kind::null:
            m_statement.bindNull(index);
            break;
        case Value::Kind::integer:
            m_statement.bindInt64(index, value.integer);
            break;
        case Value::Kind::text:
            m_statement.bindUnownedUtf8(index, QByteArrayView(m_utf8.constData() + value.offset, value.size));
            break;
        }
        ++index;
    }
    m_statement.run();
}

} // namespace ledra
