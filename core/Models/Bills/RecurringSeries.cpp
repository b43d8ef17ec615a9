/*
 * Moves a recurring series between its struct, its database row and its JSON object. One pair of
 * templates lists the fields for both formats: writeFields feeds either writer, and readFields
 * draws from either reader. The formats differ in how failure surfaces, since a bad row throws
 * while bad JSON yields no value. Only make normalises its input; the read paths keep what was
 * stored.
 */
#include "Models/Bills/RecurringSeries.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

#include <algorithm>

namespace ledra {

namespace {

using C = RecurringSeries::Columns;

// Both the row and the JSON form hold the same fields under the same names.
template <typename Writer> void writeFields(const RecurringSeries& s, Writer& out) {
    // Each line here needs its counterpart in readFields under the same column constant. A field
    // put only here would be saved but come back as its default, with no compile error.
    out.put(C::id, s.id);
    out.put(C::accountId, s.accountId);
    out.put(C::name, s.name);
    out.put(C::payeeName, s.payeeName);
    out.put(C::categoryId, s.categoryId);
    out.put(C::classificationId, s.classificationId);
    out.put(C::transferAccountId, s.transferAccountId);
    out.put(C::memo, s.memo);
    out.put(C::amount, s.amount);
    // The three enums go out as case names, which readFields turns back with the matching parse
    // functions, so both formats depend on those names staying the same.
    out.put(C::kind, caseName(s.kind));
    out.put(C::frequency, caseName(s.frequency));
    out.put(C::interval, s.interval);
    out.put(C::weekendAdjustment, caseName(s.weekendAdjustment));
    out.put(C::startDate, s.startDate);
    out.put(C::nextDueDate, s.nextDueDate);
    out.put(C::endDate, s.endDate);
    out.put(C::remainingOccurrences, s.remainingOccurrences);
    out.put(C::autoEnter, s.autoEnter);
    out.put(C::autoEnterDaysAhead, s.autoEnterDaysAhead);
    out.put(C::isActive, s.isActive);
    out.put(C::createdAt, s.createdAt);
    // Both timestamps are written as they stand; saving does not refresh updatedAt, so whoever
    // changes a series must set it first.
    out.put(C::updatedAt, s.updatedAt);
}

template <typename Reader> RecurringSeries readFields(Reader& in) {
    // Reader is deduced as a const row reader or a mutable JSON reader, so both must offer the
    // same method names. The initialisers run in declaration order, and C++ requires the
    // designators to follow the order of the struct's members.
    return RecurringSeries{
        .id = in.text(C::id),
        .accountId = in.text(C::accountId),
        .name = in.text(C::name),
        .payeeName = in.text(C::payeeName),
        .categoryId = in.optionalText(C::categoryId),
        .classificationId = in.optionalText(C::classificationId),
        .transferAccountId = in.optionalText(C::transferAccountId),
        .memo = in.optionalText(C::memo),
        .amount = in.money(C::amount),
        .kind = in.enumeration(C::kind, &parseTransactionKind),
        .frequency = in.enumeration(C::frequency, &parseRecurrenceFrequency),
        .interval = in.integer(C::interval),
        .weekendAdjustment = in.enumeration(C::weekendAdjustment, &parseWeekendAdjustment),
        .startDate = in.date(C::startDate),
        .nextDueDate = in.date(C::nextDueDate),
        .endDate = in.optionalDate(C::endDate),
        .remainingOccurrences = in.optionalInteger(C::remainingOccurrences),
        .autoEnter = in.boolean(C::autoEnter),
        .autoEnterDaysAhead = in.integer(C::autoEnterDaysAhead),
        .isActive = in.boolean(C::isActive),
        .createdAt = in.timestamp(C::createdAt),
        .updatedAt = in.timestamp(C::updatedAt),
    };
}

} // namespace

// Many neighbouring parameters share a type, such as the four leading strings and the optional ids
// after them, so swapped arguments compile without complaint. Check the order against the struct
// when calling or extending this.
RecurringSeries RecurringSeries::make(QString id, QString accountId, QString name, QString payeeName,
                                      std::optional<QString> categoryId, std::optional<QString> classificationId,
                                      std::optional<QString> transferAccountId, std::optional<QString> memo,
                                      MoneyAmount amount, TransactionKind kind, RecurrenceFrequency frequency,
                                      std::int64_t interval, WeekendAdjustment weekendAdjustment, LocalDate startDate,
                                      std::optional<LocalDate> nextDueDate, std::optional<LocalDate> endDate,
                                      std::optional<std::int64_t> remainingOccurrences, bool autoEnter,
                                      std::int64_t autoEnterDaysAhead, bool isActive, QDateTime createdAt,
                                      QDateTime updatedAt) {
    // Strings and timestamps arrive by value and are moved on, so a caller's temporaries need no
    // copy. As an example, interval -2 becomes 1, autoEnterDaysAhead -3 becomes 0, and a missing
    // nextDueDate with a startDate of 2025-03-05 gives 2025-03-05. The explicit int64 in std::max
    // is needed because the int literals would otherwise make its type deduction fail. A negative
    // remainingOccurrences, or an endDate before startDate, passes through unchanged.
    return RecurringSeries{.id = std::move(id),
                           .accountId = std::move(accountId),
                           .name = std::move(name),
                           .payeeName = std::move(payeeName),
                           .categoryId = std::move(categoryId),
                           .classificationId = std::move(classificationId),
                           .transferAccountId = std::move(transferAccountId),
                           .memo = std::move(memo),
                           .amount = amount,
                           .kind = kind,
                           .frequency = frequency,
                           .interval = std::max<std::int64_t>(interval, 1),
                           .weekendAdjustment = weekendAdjustment,
                           .startDate = startDate,
                           .nextDueDate = nextDueDate.value_or(startDate),
                           .endDate = endDate,
                           .remainingOccurrences = remainingOccurrences,
                           .autoEnter = autoEnter,
                           .autoEnterDaysAhead = std::max<std::int64_t>(autoEnterDaysAhead, 0),
                           .isActive = isActive,
                           .createdAt = std::move(createdAt),
                           .updatedAt = std::move(updatedAt)};
}

SqlRow RecurringSeries::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

// The message given to the reader is the text of the error a caller sees when a column cannot be
// read.
RecurringSeries RecurringSeries::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored recurring series could not be read.");
    return readFields(in);
}

QJsonObject RecurringSeries::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<RecurringSeries> RecurringSeries::fromJson(const QJsonObject& object) {
    // Not const, unlike the row reader above, because it records failures while the fields are
    // read.
    RecordJsonReader in(object);
    // A bad field does not stop the read, so at this point the series may be only partly
    // meaningful and must not be used yet.
    RecurringSeries series = readFields(in);
    // Has to come after readFields, since the verdict covers the fields read so far. One failed
    // field discards the whole series.
    if (!in.ok())
        return std::nullopt;
    return series;
}

// The enums go through custom so that their own PrintTo writes the case name.
void PrintTo(const RecurringSeries& s, std::ostream* out) {
    RecordPrinter(out, "RecurringSeries")
        .field("id", s.id)
        .field("accountId", s.accountId)
        .field("name", s.name)
        .field("payeeName", s.payeeName)
        .field("categoryId", s.categoryId)
        .field("classificationId", s.classificationId)
        .field("transferAccountId", s.transferAccountId)
        .field("memo", s.memo)
        .field("amount", s.amount)
        .custom("kind", [&](std::ostream* o) { PrintTo(s.kind, o); })
        .custom("frequency", [&](std::ostream* o) { PrintTo(s.frequency, o); })
        .field("interval", s.interval)
        .custom("weekendAdjustment", [&](std::ostream* o) { PrintTo(s.weekendAdjustment, o); })
        .field("startDate", s.startDate)
        .field("nextDueDate", s.nextDueDate)
        .field("endDate", s.endDate)
        .field("remainingOccurrences", s.remainingOccurrences)
        .field("autoEnter", s.autoEnter)
        .field("autoEnterDaysAhead", s.autoEnterDaysAhead)
        .field("isActive", s.isActive)
        .field("createdAt", s.createdAt)
        .field("updatedAt", s.updatedAt);
}

} // namespace ledra
