/*
 * Converts a watchlist to and from its database row and JSON form, and builds new ones, either
 * from given values or as the fixed default list. Only make tidies a value, the name; the reading
 * code here trims nothing.
 */
#include "Models/Investments/Watchlist.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

namespace {

using C = Watchlist::Columns;

template <typename Writer> void writeFields(const Watchlist& w, Writer& out) {
    out.put(C::id, w.id);
    out.put(C::name, w.name);
    out.put(C::notes, w.notes);
    out.put(C::sortOrder, w.sortOrder);
    out.put(C::createdAt, w.createdAt);
}

// Works for both readers because they offer the same method names. The initialisers run in the
// order written, so the id is read first.
template <typename Reader> Watchlist readFields(Reader& in) {
    return Watchlist{
        .id = in.text(C::id),
        .name = in.text(C::name),
        .notes = in.optionalText(C::notes),
        .sortOrder = in.integer(C::sortOrder),
        .createdAt = in.timestamp(C::createdAt),
    };
}

} // namespace

Watchlist Watchlist::make(QString id, const QString& name, std::optional<QString> notes, std::int64_t sortOrder,
                          QDateTime createdAt) {
    // A name of blanks alone becomes an empty one and is not refused here; notes keep their outer
    // spaces.
    return Watchlist{.id = std::move(id),
                     .name = name.trimmed(),
                     .notes = std::move(notes),
                     .sortOrder = sortOrder,
                     .createdAt = std::move(createdAt)};
}

// The id is a constant, so two calls give lists with the same id that differ at most in createdAt.
// Going through make would change nothing, as the name constant has no outer white space.
Watchlist Watchlist::makeDefault(QDateTime createdAt) {
    return Watchlist{.id = QString::fromLatin1(kDefaultId),
                     .name = QString::fromLatin1(kDefaultName),
                     .notes = QString::fromLatin1(kDefaultNotes),
                     .sortOrder = 0,
                     .createdAt = std::move(createdAt)};
}

SqlRow Watchlist::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

Watchlist Watchlist::fromRow(const SqlRow& row) {
    // The text is the message of the DatabaseError raised when the row cannot be read.
    const RecordRowReader in(row, "A stored watchlist could not be read.");
    return readFields(in);
}

QJsonObject Watchlist::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<Watchlist> Watchlist::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    Watchlist watchlist = readFields(in);
    // An unreadable object gives no watchlist, where fromRow throws instead.
    if (!in.ok())
        return std::nullopt;
    return watchlist;
}

void PrintTo(const Watchlist& w, std::ostream* out) {
    RecordPrinter(out, "Watchlist")
        .field("id", w.id)
        .field("name", w.name)
        .field("notes", w.notes)
        .field("sortOrder", w.sortOrder)
        .field("createdAt", w.createdAt);
}

} // namespace ledra
