/*
 * Prints a record to a borrowed stream piece by piece: the constructor opens the brace, each field
 * call adds a label and a value, and the destructor closes the brace. Calls return the printer so
 * that they can be chained, and fields appear in call order. The stream must outlive the printer,
 * because the destructor still writes to it.
 */
#include "Models/Records/RecordPrinter.h"

#include "Models/Records/RecordSupport.h"

namespace ledra {

namespace {

void writeQuoted(std::ostream* out, const QString& text) {
    *out << '"' << text.toStdString() << '"';
}

void writeMoney(std::ostream* out, MoneyAmount amount) {
    *out << amount.description().toStdString() << " (raw " << amount.rawValue() << ')';
}

} // namespace

RecordPrinter::RecordPrinter(std::ostream* out, const char* typeName) : m_out(out) {
    *m_out << typeName << '{';
}

RecordPrinter::~RecordPrinter() {
    *m_out << '}';
}

// Has to run once before each value, since m_first decides the separator. For a type Row, a text
// id of A and then a number n of 2 give Row{id: "A", n: 2}: the first call clears m_first, the
// second writes the comma.
void RecordPrinter::label(const char* name) {
    if (!m_first) *m_out << ", ";
    m_first = false;
    *m_out << name << ": ";
}

RecordPrinter& RecordPrinter::field(const char* name, const QString& text) {
    label(name);
    writeQuoted(m_out, text);
    return *this;
}

RecordPrinter& RecordPrinter::field(const char* name, const std::optional<QString>& text) {
    // An absent value prints none without quotes, which keeps it apart from a present text "none".
    return optionalField(name, text);
}

RecordPrinter& RecordPrinter::field(const char* name, std::int64_t number) {
    label(name);
    *m_out << number;
    return *this;
}

RecordPrinter& RecordPrinter::field(const char* name, const std::optional<std::int64_t>& number) {
    return optionalField(name, number);
}

RecordPrinter& RecordPrinter::field(const char* name, bool flag) {
    label(name);
    *m_out << (flag ? "true" : "false");
    return *this;
}

RecordPrinter& RecordPrinter::field(const char* name, MoneyAmount amount) {
    label(name);
    writeMoney(m_out, amount);
    return *this;
}

RecordPrinter& RecordPrinter::field(const char* name, const std::optional<MoneyAmount>& amount) {
    return optionalField(name, amount);
}

RecordPrinter& RecordPrinter::field(const char* name, ShareQuantity shares) {
    label(name);
    PrintTo(shares, m_out);
    return *this;
}

RecordPrinter& RecordPrinter::field(const char* name, double number) {
    label(name);
    *m_out << number;
    return *this;
}

RecordPrinter& RecordPrinter::field(const char* name, const std::optional<double>& number) {
    return optionalField(name, number);
}

RecordPrinter& RecordPrinter::field(const char* name, const LocalDate& date) {
    label(name);
    *m_out << date.isoString().toStdString();
    return *this;
}

RecordPrinter& RecordPrinter::field(const char* name, const std::optional<LocalDate>& date) {
    return optionalField(name, date);
}

RecordPrinter& RecordPrinter::field(const char* name, const QDateTime& instant) {
    label(name);
    *m_out << (instant.isValid() ? formatTimestamp(instant).toStdString() : std::string("invalid"));
    return *this;
}

RecordPrinter& RecordPrinter::field(const char* name, const std::optional<QDateTime>& instant) {
    return optionalField(name, instant);
}

} // namespace ledra
