#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/Connection.h"

#include <QDateTime>
#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <optional>

namespace ledra {

// Binds a record's values straight into a statement, ?1, ?2, ... in the order they are put, in the
// forms RecordRowWriter stores them (a record's writeColumns hands them over; the ledger's lines
// and split lines use these kinds of value). The texts' UTF-8 is
// gathered in one buffer of the binder's, which SQLite reads in place: a write of tens of thousands
// of rows builds neither a row of named values nor two copies of each text per line. Put every
// value, then run(); the statement is reset when the binder goes, so it keeps no pointer into it.
class ColumnBinder {
public:
    explicit ColumnBinder(Statement& statement) : m_statement(statement) {}
    ColumnBinder(const ColumnBinder&) = delete;
    ColumnBinder& operator=(const ColumnBinder&) = delete;
    ~ColumnBinder() { m_statement.reset(); }

    void put(const char* column, const QString& text);
    void put(const char* column, const std::optional<QString>& text);
    void put(const char* column, std::int64_t number);
    void put(const char* column, bool flag);
    void put(const char* column, MoneyAmount amount);
    void put(const char* column, const LocalDate& date);
    void put(const char* column, const QDateTime& instant);
    // A string literal would otherwise be taken as a Boolean.
    void put(const char* column, const char* text) = delete;

    // Binds what was put and runs the statement to its end.
    void run();

private:
    struct Value {
        enum class Kind { null, integer, text } kind = Kind::null;
        std::int64_t integer = 0;
        // The text's place in m_utf8.
        qsizetype offset = 0;
        qsizetype size = 0;
    };

    void putNull() { m_values.push_back(Value{}); }
    void putText(const QString& text);

    Statement& m_statement;
    QVarLengthArray<Value, 24> m_values;
    QVarLengthArray<char, 1024> m_utf8;
};

} // namespace ledra
