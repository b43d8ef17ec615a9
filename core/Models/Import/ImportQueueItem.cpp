/*
 * Converts a staged statement line to and from a database row and a JSON object, and decodes the
 * split lines it carries. Row and JSON share one field list for writing and one for reading. The
 * splits travel through both as plain text and are parsed only when decodedSplits is called.
 */
#include "Models/Import/ImportQueueItem.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ledra {

using C = ImportQueueItem::Columns;

// The result is built afresh from the text on each call. Callers cannot tell a line without splits
// from one whose splits could not be read, as both give an empty list.
std::vector<ImportedSplit> ImportQueueItem::decodedSplits() const {
    if (!rawSplitsJson) return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(rawSplitsJson->toUtf8(), &error);
    // Valid JSON that is not an array, such as a single split object, is turned away here too.
    if (error.error != QJsonParseError::NoError || !document.isArray()) return {};
    // One bad element loses the whole list: accepting a line with only some of its split lines
    // would book amounts that no longer add up to the line.
    return RecordJsonReader::decodeAll(document.array(), &ImportedSplit::fromJson)
        .value_or(std::vector<ImportedSplit>{});
}

namespace {

// Rows and JSON objects are written by the same field list so the two forms cannot drift apart.
template <typename Writer> void writeFields(const ImportQueueItem& item, Writer& w) {
    // A new field has to be added here, in readFields, in Columns and its list, in the struct and
    // in PrintTo; the compiler does not notice if one of them is forgotten. Kind and status are
    // written as case names, which the parse functions in readFields must accept again.
    w.put(C::id, item.id);
    w.put(C::batchId, item.batchId);
    w.put(C::accountId, item.accountId);
    w.put(C::date, item.date);
    w.put(C::number, item.number);
    w.put(C::rawPayee, item.rawPayee);
    w.put(C::cleanedPayee, item.cleanedPayee);
    w.put(C::memo, item.memo);
    w.put(C::amount, item.amount);
    w.put(C::kind, caseName(item.kind));
    w.put(C::fitid, item.fitid);
    w.put(C::suggestedCategoryId, item.suggestedCategoryId);
    w.put(C::suggestedTransferAccountId, item.suggestedTransferAccountId);
    w.put(C::matchedTransactionId, item.matchedTransactionId);
    w.put(C::matchConfidence, item.matchConfidence);
    w.put(C::status, caseName(item.status));
    w.put(C::rawSplitsJson, item.rawSplitsJson);
}

// The order must be that of the struct's members, since values are assigned by position.
// Neighbours such as rawPayee and cleanedPayee, or the suggested and matched identifiers, share a
// type, so a swap would compile and put values in the wrong member.
template <typename Reader> ImportQueueItem readFields(Reader& r) {
    return ImportQueueItem{r.text(C::id),
                           r.text(C::batchId),
                           r.text(C::accountId),
                           r.date(C::date),
                           r.optionalText(C::number),
                           r.text(C::rawPayee),
                           r.text(C::cleanedPayee),
                           r.optionalText(C::memo),
                           r.money(C::amount),
                           r.enumeration(C::kind, &parseTransactionKind),
                           r.optionalText(C::fitid),
                           r.optionalText(C::suggestedCategoryId),
                           r.optionalText(C::suggestedTransferAccountId),
                           r.optionalText(C::matchedTransactionId),
                           r.real(C::matchConfidence),
                           r.enumeration(C::status, &parseImportQueueStatus),
                           r.optionalText(C::rawSplitsJson)};
}

} // namespace

SqlRow ImportQueueItem::toRow() const {
    RecordRowWriter w;
    writeFields(*this, w);
    return w.row();
}

ImportQueueItem ImportQueueItem::fromRow(const SqlRow& row) {
    // This text is the error a caller sees when a column cannot be read, so no check follows the
    // reads.
    const RecordRowReader r(row, "A staged statement line could not be read.");
    return readFields(r);
}

QJsonObject ImportQueueItem::toJson() const {
    RecordJsonWriter w;
    writeFields(*this, w);
    return w.object();
}

std::optional<ImportQueueItem> ImportQueueItem::fromJson(const QJsonObject& object) {
    RecordJsonReader r(object);
    ImportQueueItem value = readFields(r);
    // A single unreadable field discards the whole item rather than leaving it half filled.
    if (!r.ok()) return std::nullopt;
    return value;
}

void PrintTo(const ImportQueueItem& item, std::ostream* out) {
    RecordPrinter(out, "ImportQueueItem")
        .field("id", item.id)
        .field("batchId", item.batchId)
        .field("accountId", item.accountId)
        .field("date", item.date)
        .field("number", item.number)
        .field("rawPayee", item.rawPayee)
        .field("cleanedPayee", item.cleanedPayee)
        .field("memo", item.memo)
        .field("amount", item.amount)
        .custom("kind", [&](std::ostream* o) { PrintTo(item.kind, o); })
        .field("fitid", item.fitid)
        .field("suggestedCategoryId", item.suggestedCategoryId)
        .field("suggestedTransferAccountId", item.suggestedTransferAccountId)
        .field("matchedTransactionId", item.matchedTransactionId)
        .field("matchConfidence", item.matchConfidence)
        .custom("status", [&](std::ostream* o) { PrintTo(item.status, o); })
        .field("rawSplitsJson", item.rawSplitsJson);
}

} // namespace ledra
