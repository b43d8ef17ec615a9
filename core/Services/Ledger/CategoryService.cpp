/*
 * Reads and changes the category tree and the flat list of tags, and turns the tree into rows and
 * labels for display. Reads go through the writer's read or observe calls and each change runs in
 * one write, so whatever a change looks up first comes from the same transaction as the row it
 * stores. Both display paths label a category with its immediate parent's name and leave out rows
 * that cannot be read. The display list is built from a tree held in memory, while the label map
 * skips the ordering and covers hidden categories too.
 */
#include "Services/Ledger/CategoryService.h"

#include "Models/Records/RecordSupport.h"
#include "Models/Values/NameOrder.h"
#include "Persistence/ColumnReader.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"

#include <sqlite3.h>

#include <QSet>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

namespace ledra {

namespace {

// The id comes last in the ordering so that rows with equal sort_order and name still come back in
// a fixed order. buildDisplayItems relies on this, because its stable sorts keep the read order
// between equal names.
constexpr const char* kCategoriesInReadOrder = "SELECT * FROM categories ORDER BY sort_order ASC, name ASC, id ASC";
// Every column of a category, in the order the label map reads them.
constexpr const char* kCategoryLabelColumns =
    "SELECT id, name, parent_id, kind, tax_related, tax_line_item, is_hidden, sort_order FROM categories";
constexpr const char* kUnreadableCategory = "A stored category could not be read.";
constexpr const char* kVisibleCategoriesInReadOrder =
    "SELECT * FROM categories WHERE is_hidden = 0 ORDER BY sort_order ASC, name ASC, id ASC";

// Unlike the read-order queries above, these two group by kind first; they serve
// fetchAllCategories, which returns the rows in exactly this order.
constexpr const char* kAllCategories = "SELECT * FROM categories ORDER BY kind ASC, sort_order ASC, name ASC, id ASC";
constexpr const char* kVisibleCategories =
    "SELECT * FROM categories WHERE is_hidden = 0 ORDER BY kind ASC, sort_order ASC, name ASC, id ASC";
constexpr const char* kCategoryById = "SELECT * FROM categories WHERE id = ?1";
constexpr const char* kParentOf = "SELECT parent_id FROM categories WHERE id = ?1";
// IS rather than = lets a null parameter match the top-level rows. With = a null would match
// nothing, and each new top-level category would get 10.
constexpr const char* kLargestSiblingSortOrder =
    "SELECT COALESCE(MAX(sort_order), 0) FROM categories WHERE parent_id IS ?";
constexpr const char* kInsertCategory =
    "INSERT INTO categories (id, name, parent_id, kind, tax_related, tax_line_item, is_hidden, sort_order) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// The parameters are numbered in the same order as in the insert, so one columnValues list serves
// both statements; here ?1, the id, is used only to find the row.
constexpr const char* kUpdateCategory =
    "UPDATE categories SET name = ?2, parent_id = ?3, kind = ?4, tax_related = ?5, tax_line_item = ?6, "
    "is_hidden = ?7, sort_order = ?8 WHERE id = ?1";
constexpr const char* kDeleteCategory = "DELETE FROM categories WHERE id = ?";

constexpr const char* kAllClassifications = "SELECT * FROM classifications ORDER BY sort_order ASC, name ASC, id ASC";
// Taken over the whole table whatever the parent, whereas categories are numbered separately
// within each group of siblings.
constexpr const char* kLargestClassificationSortOrder = "SELECT COALESCE(MAX(sort_order), 0) FROM classifications";
constexpr const char* kInsertClassification =
    "INSERT INTO classifications (id, name, parent_id, sort_order) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kDeleteClassification = "DELETE FROM classifications WHERE id = ?";

constexpr const char* kEmptyCategoryName = "Empty category name";
constexpr const char* kEmptyTagName = "Tag name cannot be empty.";
constexpr const char* kParentCycle = "A category cannot be placed under itself or one of its own subcategories.";

// Sort orders are expected to stay small; one crafted near the top of the range places the new
// entry last rather than wrapping to the front.
std::int64_t sortOrderAfter(const std::optional<std::int64_t>& largest, const char* unreadable) {
    // The queries turn an empty group into 0 with COALESCE, so a missing value here does not mean
    // there are no rows; it is reported as unreadable data.
    if (!largest)
        throw DatabaseError(SQLITE_MISMATCH, QString::fromLatin1(unreadable));
    // Steps of 10 leave gaps between neighbours: an empty group gives 10, a largest value of 30
    // gives 40. A sum past the 64-bit range becomes the maximum, where several entries may tie and
    // the queries then order them by name and id.
    std::int64_t next = 0;
    if (__builtin_add_overflow(*largest, 10, &next))
        return std::numeric_limits<std::int64_t>::max();
    return next;
}

// Walks up from the proposed parent; reaching the category means the tree would become a loop. A
// loop already in the stored rows ends the walk instead of running forever.
void checkParent(const Category& category, Connection& connection) {
    // With A under B and B under C, moving C under A visits A, then B, then C, and throws at C.
    // Choosing the category itself as parent throws on the first pass. A top-level ancestor or one
    // with no stored row ends the walk.
    std::optional<QString> ancestor = category.parentId;
    QSet<QString> seen;
    while (ancestor && !seen.contains(*ancestor)) {
        if (*ancestor == category.id)
            throw std::invalid_argument(kParentCycle);
        seen.insert(*ancestor);
        const std::optional<SqlRow> row = connection.fetchOne(kParentOf, {*ancestor});
        ancestor = row ? row->text(u"parent_id") : std::nullopt;
    }
}

} // namespace

CategoryService::CategoryService(DbWriter& writer) : m_writer(writer) {}

std::vector<CategoryDisplayItem> CategoryService::fetchCategoryDisplayItems(bool includeHidden) {
    return m_writer.read([&](Connection& connection) { return buildDisplayItems(connection, includeHidden); });
}

ObservationToken
CategoryService::observeCategoryDisplayItems(bool includeHidden, QObject* context,
                                             std::function<void(const std::vector<CategoryDisplayItem>&)> onValue,
                                             std::function<void(const QString&)> onError) {
    // The query lambda copies includeHidden because it runs again after this call has returned; a
    // reference to the parameter would dangle.
    return m_writer.observe<std::vector<CategoryDisplayItem>>(
        [includeHidden](Connection& connection) { return buildDisplayItems(connection, includeHidden); }, context,
        std::move(onValue), std::move(onError));
}

std::vector<Category> CategoryService::fetchAllCategories(bool includeHidden) {
    return m_writer.read([&](Connection& connection) {
        std::vector<Category> categories;
        for (Category& record : readableRecords<Category>(connection.fetchAll(includeHidden ? kAllCategories : kVisibleCategories)))
            categories.push_back(std::move(record));
        return categories;
    });
}

Category CategoryService::createCategory(const QString& name, const std::optional<QString>& parentId, CategoryKind kind,
                                         bool taxRelated, const std::optional<QString>& taxLineItem) {
    const QString trimmedName = name.trimmed();
    // Checked after trimming and before the write starts, so a name made only of spaces is refused
    // without touching the vault.
    if (trimmedName.isEmpty())
        throw LedraError::categoryNotFound(QString::fromLatin1(kEmptyCategoryName));
    return m_writer.write([&](Connection& connection) {
        Category category{
            .id = newRecordId(),
            .name = trimmedName,
            .parentId = parentId,
            .kind = kind,
            .taxRelated = taxRelated,
            .taxLineItem = nilIfBlank(taxLineItem),
            .isHidden = false,
            .sortOrder = 0,
        };
        // A subcategory is always of its group's kind.
        if (parentId)
            if (const std::optional<SqlRow> parent = connection.fetchOne(kCategoryById, {*parentId}))
                category.kind = Category::fromRow(*parent).kind;
        const SqlValue parent = parentId ? SqlValue(*parentId) : SqlValue();
        // The new category goes after its siblings: beside siblings at 10 and 20 it gets 30, and
        // the first child of a group gets 10. Reading the largest value in the same write as the
        // insert keeps the two consistent.
        category.sortOrder =
            sortOrderAfter(connection.fetchInt(kLargestSiblingSortOrder, {parent}), kUnreadableCategory);
        connection.execute(kInsertCategory, columnValues(category));
        return category;
    });
}

Category CategoryService::updateCategory(const Category& category) {
    const QString trimmedName = category.name.trimmed();
    if (trimmedName.isEmpty())
        throw LedraError::categoryNotFound(QString::fromLatin1(kEmptyCategoryName));
    return m_writer.write([&](Connection& connection) {
        Category stored = category;
        stored.name = trimmedName;
        stored.taxLineItem = nilIfBlank(stored.taxLineItem);
        // Must come before the update: the walk follows the stored parents upwards from the new
        // one, and a throw here leaves the row as it was.
        checkParent(stored, connection);
        connection.execute(kUpdateCategory, columnValues(stored));
        // SQLite counts the rows the WHERE clause matched, even when the values are unchanged, so
        // zero means that no row has this id.
        if (connection.changes() == 0)
            throw DatabaseError(SQLITE_NOTFOUND, QStringLiteral("The category to update is not in the vault."));
        return stored;
    });
}

void CategoryService::deleteCategory(const QString& id) {
    // An id that names no row deletes nothing and raises no error, unlike updateCategory.
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteCategory, {id}); });
}

std::vector<Classification> CategoryService::fetchClassifications() {
    return m_writer.read([](Connection& connection) {
        std::vector<Classification> classifications;
        for (Classification& record : readableRecords<Classification>(connection.fetchAll(kAllClassifications)))
            classifications.push_back(std::move(record));
        return classifications;
    });
}

Classification CategoryService::createClassification(const QString& name, const std::optional<QString>& parentId) {
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty())
        throw std::invalid_argument(kEmptyTagName);
    return m_writer.write([&](Connection& connection) {
        const Classification classification{
            .id = newRecordId(),
            .name = trimmedName,
            .parentId = parentId,
            .sortOrder =
                sortOrderAfter(connection.fetchInt(kLargestClassificationSortOrder), "A stored tag could not be read."),
        };
        connection.execute(kInsertClassification, columnValues(classification));
        return classification;
    });
}

void CategoryService::deleteClassification(const QString& id) {
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteClassification, {id}); });
}

// Works in three passes over the rows: index them by id and parent, emit each top-level category
// followed by its direct children, then append whatever was not reached. Every row read appears
// exactly once, which the emitted flags ensure.
std::vector<CategoryDisplayItem> CategoryService::buildDisplayItems(Connection& connection, bool includeHidden) {
    std::vector<Category> read = readableRecords<Category>(
        connection.fetchAll(includeHidden ? kCategoriesInReadOrder : kVisibleCategoriesInReadOrder));

    // The maps hold positions in `read`, so that vector must not be reordered or resized from here
    // on; the sorts below move only the positions.
    QHash<QString, std::size_t> indexById;
    QHash<QString, std::vector<std::size_t>> childrenByParent;
    std::vector<std::size_t> topLevel;
    for (std::size_t i = 0; i < read.size(); ++i) {
        indexById.insert(read[i].id, i);
        if (read[i].parentId)
            childrenByParent[*read[i].parentId].push_back(i);
        else
            topLevel.push_back(i);
    }

    const NameOrder names;
    // Income groups come before the others, and names decide within each part. The stored
    // sort_order matters only between names that compare equal, through the stability of the sort.
    std::stable_sort(topLevel.begin(), topLevel.end(), [&](std::size_t a, std::size_t b) {
        const bool incomeA = read[a].kind == CategoryKind::income;
        const bool incomeB = read[b].kind == CategoryKind::income;
        if (incomeA != incomeB)
            return incomeA;
        return names.less(read[a].name, read[b].name);
    });

    std::vector<CategoryDisplayItem> items;
    items.reserve(read.size());
    std::vector<bool> emitted(read.size(), false);
    for (std::size_t top : topLevel) {
        items.push_back(CategoryDisplayItem{read[top], std::nullopt});
        emitted[top] = true;
        std::vector<std::size_t> children = childrenByParent.value(read[top].id);
        std::stable_sort(children.begin(), children.end(),
                         [&](std::size_t a, std::size_t b) { return names.less(read[a].name, read[b].name); });
        for (std::size_t child : children) {
            items.push_back(CategoryDisplayItem{read[child], read[top].name});
            emitted[child] = true;
        }
    }
    // Left over are rows whose parent is not top level or was not read, for instance because it is
    // hidden. With Food > Groceries > Organic, Organic is added here in read order, labelled with
    // Groceries.
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (emitted[i])
            continue;
        std::optional<QString> parentName;
        // Dereferencing parentId is sound because every row without a parent is in topLevel and
        // was emitted above. A parent that was not read leaves the name empty.
        if (const auto parent = indexById.constFind(*read[i].parentId); parent != indexById.cend())
            parentName = read[*parent].name;
        items.push_back(CategoryDisplayItem{read[i], parentName});
    }
    return items;
}

QHash<QString, QString> CategoryService::categoryLabelMap(Connection& connection) {
    // The labels of the display items, without putting them in display order: a category's label
    // takes its parent's name whenever that parent is stored, wherever either stands in the tree.
    // Every column is looked at as Category::fromRow does, so a row it refuses is left out of the
    // map as it is left out of the display list.
    Statement statement = connection.prepare(kCategoryLabelColumns);
    const ColumnReader in(statement, kUnreadableCategory);
    struct Named {
        QString id;
        QString name;
        std::optional<QString> parentId;
    };
    std::vector<Named> read;
    while (statement.step()) {
        // The positions follow the column order of kCategoryLabelColumns, so the two must change
        // together. The values cast to void are read only so that a bad one rejects the row.
        std::optional<Named> named = readableOrNone([&] {
            Named category{in.text(0), in.text(1), in.optionalText(2)};
            (void)in.enumeration(3, &parseCategoryKind);
            (void)in.integer(4);
            (void)in.optionalBytes(5);
            (void)in.integer(6);
            (void)in.integer(7);
            return category;
        });
        if (named)
            read.push_back(*std::move(named));
    }
    // All names are collected before any label is made, because the query has no ORDER BY and a
    // child may be read before its parent.
    QHash<QString, QString> names;
    names.reserve(static_cast<qsizetype>(read.size()));
    for (const Named& category : read)
        names.insert(category.id, category.name);
    QHash<QString, QString> labels;
    labels.reserve(static_cast<qsizetype>(read.size()));
    for (const Named& category : read) {
        // The end iterator stands both for having no parent and for a parent that is not among the
        // rows read; either way the label is made without a parent name.
        const auto parent = category.parentId ? names.constFind(*category.parentId) : names.cend();
        labels.insert(category.id, CategoryDisplayItem::fullName(
                                       parent != names.cend() ? std::optional(*parent) : std::nullopt, category.name));
    }
    return labels;
}

} // namespace ledra
