#pragma once

#include "Models/Ledger/Category.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Ledger/CategoryKind.h"
#include "Models/Ledger/Classification.h"
#include "Persistence/ObservationToken.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ledra {

class Connection;
class DbWriter;

// The category tree and the tag (classification) tree of one vault, and the labels by which every
// other part of the program shows categories ("Food : Groceries"). Names are stored trimmed and
// never blank, and a category is never placed under itself or one of its own subcategories.
class CategoryService {
public:
    explicit CategoryService(DbWriter& writer);

    [[nodiscard]] std::vector<CategoryDisplayItem> fetchCategoryDisplayItems(bool includeHidden);
    // The list of buildDisplayItems, delivered on `context`'s thread now and again after each commit
    // that changes the categories. Stops when the token goes.
    [[nodiscard]] ObservationToken
    observeCategoryDisplayItems(bool includeHidden, QObject* context,
                                std::function<void(const std::vector<CategoryDisplayItem>&)> onValue,
                                std::function<void(const QString&)> onError);
    // Ordered by stored kind ("expense" before "income"), sort order, name, id.
    [[nodiscard]] std::vector<Category> fetchAllCategories(bool includeHidden);

    // A blank name fails with LedraError::categoryNotFound("Empty category name") and writes
    // nothing. Under an existing parent the category takes the parent's kind; it goes 10 past the
    // largest sort order among its siblings (hidden ones included). A parent that is not stored
    // fails on the foreign key.
    [[nodiscard]] Category createCategory(const QString& name, const std::optional<QString>& parentId,
                                          CategoryKind kind, bool taxRelated,
                                          const std::optional<QString>& taxLineItem);
    // Stores the record with its name trimmed and a blank tax line as none; kind, parent and sort
    // order as passed. A blank name is refused as on create; a parent that is the category itself or
    // lies below it fails with std::invalid_argument; an id that is not stored with a DatabaseError.
    [[nodiscard]] Category updateCategory(const Category& category);
    // Deletes the category and, by the schema, its subcategories and budget lines; transactions and
    // other references to them become uncategorised. An unknown id does nothing.
    void deleteCategory(const QString& id);

    // Ordered by sort order, then name, then id; the tree shape is in parentId only.
    [[nodiscard]] std::vector<Classification> fetchClassifications();
    // The name is trimmed; a blank one fails with std::invalid_argument. The tag goes 10 past the
    // largest sort order of the whole table. A parent that is not stored fails on the foreign key.
    [[nodiscard]] Classification createClassification(const QString& name, const std::optional<QString>& parentId);
    // Deletes the tag and its children; references to them are cleared. An unknown id does nothing.
    void deleteClassification(const QString& id);

    // Display order: income groups before expense groups, groups by name (locale-aware, letter case
    // ignored; equal names keep sort order, then byte-wise name), each followed by its children by
    // name alone; then every category not yet listed (a child of a hidden or missing parent, or one
    // deeper than two levels) in sort order, with its parent's name when that parent was read.
    [[nodiscard]] static std::vector<CategoryDisplayItem> buildDisplayItems(Connection& connection, bool includeHidden);
    // Category id to full name for every stored category, hidden ones included.
    [[nodiscard]] static QHash<QString, QString> categoryLabelMap(Connection& connection);

private:
    DbWriter& m_writer;
};

} // namespace ledra
