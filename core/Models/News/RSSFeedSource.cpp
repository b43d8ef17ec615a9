/*
 * Maps a news feed source to and from its database row and prints it for diagnostics. toRow and
 * fromRow use the same column constants, so a field has to be added to both to survive being
 * stored and read back.
 */
#include "Models/News/RSSFeedSource.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

using C = RSSFeedSource::Columns;

SqlRow RSSFeedSource::toRow() const {
    RecordRowWriter out;
    out.put(C::id, id);
    out.put(C::title, title);
    out.put(C::url, url);
    out.put(C::categoryTag, categoryTag);
    out.put(C::isEnabled, isEnabled);
    out.put(C::sortOrder, sortOrder);
    return out.row();
}

RSSFeedSource RSSFeedSource::fromRow(const SqlRow& row) {
    // The reader carries the message for a row that cannot be read, so the field reads below need
    // no checks of their own.
    const RecordRowReader in(row, "A stored news feed could not be read.");
    // The initializers must keep the declaration order of the struct.
    return RSSFeedSource{.id = in.text(C::id),
                         .title = in.text(C::title),
                         .url = in.text(C::url),
                         .categoryTag = in.text(C::categoryTag),
                         .isEnabled = in.boolean(C::isEnabled),
                         .sortOrder = in.integer(C::sortOrder)};
}

void PrintTo(const RSSFeedSource& f, std::ostream* out) {
    RecordPrinter(out, "RSSFeedSource")
        .field("id", f.id)
        .field("title", f.title)
        .field("url", f.url)
        .field("categoryTag", f.categoryTag)
        .field("isEnabled", f.isEnabled)
        .field("sortOrder", f.sortOrder);
}

} // namespace ledra
