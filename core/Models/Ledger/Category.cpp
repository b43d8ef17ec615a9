/*
 * Converts a category to and from a database row and a JSON object. One template lists the fields
 * for writing and another for reading, and the four member functions differ only in the writer or
 * reader they pass in. A failed read ends differently by source: a row throws, while JSON yields
 * no value.
 */
#include "Models/Ledger/Category.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

namespace {

using C = Category::Columns;

// Works with any writer whose put() accepts these field types. A new field has to be added here,
// in readFields, in PrintTo and in Columns::all.
template <typename Writer> void writeFields(const Category& c, Writer& out) {
    out.put(C::id, c.id);
    out.put(C::name, c.name);
    out.put(C::parentId, c.parentId);
    // The kind travels as its case name, such as "expense", which is the text parseCategoryKind
    // takes back.
    out.put(C::kind, caseName(c.kind));
    out.put(C::taxRelated, c.taxRelated);
    out.put(C::taxLineItem, c.taxLineItem);
    out.put(C::isHidden, c.isHidden);
    out.put(C::sortOrder, c.sortOrder);
}

// Designated initialisers must follow the declaration order of Category's members, so reordering
// the struct means reordering this list.
template <typename Reader> Category readFields(Reader& in) {
    return Category{
        .id = in.text(C::id),
        .name = in.text(C::name),
        .parentId = in.optionalText(C::parentId),
        .kind = in.enumeration(C::kind, &parseCategoryKind),
        .taxRelated = in.boolean(C::taxRelated),
        .taxLineItem = in.optionalText(C::taxLineItem),
        .isHidden = in.boolean(C::isHidden),
        .sortOrder = in.integer(C::sortOrder),
    };
}

} // namespace

SqlRow Category::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

Category Category::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored category could not be read.");
    return readFields(in);
}

QJsonObject Category::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<Category> Category::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    Category category = readFields(in);
    // Asked only after all fields were read, since the reader gathers failures while readFields
    // runs; a category built from bad input is dropped here.
    if (!in.ok()) return std::nullopt;
    return category;
}

void PrintTo(const Category& c, std::ostream* out) {
    RecordPrinter(out, "Category")
        .field("id", c.id)
        .field("name", c.name)
        .field("parentId", c.parentId)
        .custom("kind", [&](std::ostream* o) { PrintTo(c.kind, o); })
        .field("taxRelated", c.taxRelated)
        .field("taxLineItem", c.taxLineItem)
        .field("isHidden", c.isHidden)
        .field("sortOrder", c.sortOrder);
}

} // namespace ledra
