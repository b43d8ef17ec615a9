/*
 * Carries the link between a watchlist and a security to and from its database row and its JSON
 * form. The link holds only the two ids, and neither the list nor the security is looked up here
 * to see whether it exists.
 */
#include "Models/Investments/WatchlistItem.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

namespace {

using C = WatchlistItem::Columns;

// The columns are named through Columns, so row and JSON use identical keys; a key changed there
// changes both forms at once.
template <typename Writer> void writeFields(const WatchlistItem& w, Writer& out) {
    out.put(C::id, w.id);
    out.put(C::watchlistId, w.watchlistId);
    out.put(C::securityId, w.securityId);
    out.put(C::sortOrder, w.sortOrder);
    out.put(C::createdAt, w.createdAt);
}

template <typename Reader> WatchlistItem readFields(Reader& in) {
    return WatchlistItem{
        .id = in.text(C::id),
        .watchlistId = in.text(C::watchlistId),
        .securityId = in.text(C::securityId),
        .sortOrder = in.integer(C::sortOrder),
        .createdAt = in.timestamp(C::createdAt),
    };
}

} // namespace

SqlRow WatchlistItem::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

WatchlistItem WatchlistItem::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored watchlist item could not be read.");
    return readFields(in);
}

QJsonObject WatchlistItem::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<WatchlistItem> WatchlistItem::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    WatchlistItem item = readFields(in);
    // An item is returned whole or not at all: a failed read drops the lot, since a link lacking
    // either id points nowhere.
    if (!in.ok())
        return std::nullopt;
    return item;
}

void PrintTo(const WatchlistItem& w, std::ostream* out) {
    RecordPrinter(out, "WatchlistItem")
        .field("id", w.id)
        .field("watchlistId", w.watchlistId)
        .field("securityId", w.securityId)
        .field("sortOrder", w.sortOrder)
        .field("createdAt", w.createdAt);
}

} // namespace ledra
