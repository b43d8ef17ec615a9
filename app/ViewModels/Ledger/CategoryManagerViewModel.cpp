/*
 * Holds the state of a filtered list and two small forms over the categories and tags kept by
 * AppState, and writes changes through the vault's category store. A setter ignores an unchanged
 * value and otherwise emits listChanged or formChanged, which tells the views to read the getters
 * again. The lists are computed from AppState on demand, so no copy here can go stale. Standard
 * exceptions from the store become AppState's error message. Tags are fetched again after an add
 * or a delete, while the category list follows AppState's categoriesChanged.
 */
#include "ViewModels/Ledger/CategoryManagerViewModel.h"
#include "Services/Common/CountedNoun.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Common/TextTrimming.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace quillfen {

namespace {

// Every row below `id` in a tree given by parent links: what the schema deletes with it.
template <typename Record> int descendantCount(const std::vector<Record>& records, const QString& id) {
    // One pass groups the ids by parent, so the walk below needs no further scan of the records.
    // Records without a parent are nobody's child and are left out.
    QHash<QString, QStringList> children;
    for (const Record& record : records)
        if (record.parentId)
            children[*record.parentId].append(record.id);
    int count = 0;
    // Starting with `id` itself keeps the root out of the count and, with the check below, makes
    // the walk end even if the parent links form a loop.
    QSet<QString> seen{id};
    QStringList pending = children.value(id);
    // With B under A and C under B, a count for A takes B (1), queues C, takes it (2) and returns
    // 2. The order of the walk does not affect the result.
    while (!pending.isEmpty()) {
        const QString next = pending.takeLast();
        if (seen.contains(next))
            continue;
        seen.insert(next);
        ++count;
        pending.append(children.value(next));
    }
    return count;
}

} // namespace

CategoryManagerViewModel::CategoryManagerViewModel(AppState& state, ledra::LedraVault& vault, QObject* parent)
    : QObject(parent), m_state(state), m_vault(vault) {
    connect(&m_state, &AppState::categoriesChanged, this, [this] {
        // The parent choice is settled before listChanged goes out, so a view that reacts to the
        // signal does not read a parent that has just disappeared.
        dropParentNoLongerOffered();
        Q_EMIT listChanged();
    });
    connect(&m_state, &AppState::classificationsChanged, this, &CategoryManagerViewModel::classificationsChanged);
}

void CategoryManagerViewModel::setSelectedKind(ledra::CategoryKind kind) {
    if (kind == m_selectedKind)
        return;
    m_selectedKind = kind;
    // This has to follow the assignment of the kind, because topLevelParents() filters by
    // m_selectedKind; called earlier, it would check against the parents of the old kind.
    dropParentNoLongerOffered();
    Q_EMIT listChanged();
}

void CategoryManagerViewModel::setSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT listChanged();
}

void CategoryManagerViewModel::setNewCategoryName(const QString& name) {
    if (name == m_newCategoryName)
        return;
    m_newCategoryName = name;
    Q_EMIT formChanged();
}

void CategoryManagerViewModel::setSelectedParentId(const std::optional<QString>& parentId) {
    // Stays empty both for a request for the top level and for an id that is not among the parents
    // offered, so the two cases end the same way.
    std::optional<QString> offered;
    if (parentId) {
        const auto parents = topLevelParents();
        if (std::any_of(parents.begin(), parents.end(),
                        [&](const ledra::Category& parent) { return parent.id == *parentId; }))
            offered = parentId;
    }
    // The comparison uses the accepted value, not the requested one: refusing an unknown parent
    // while none is chosen changes nothing and emits nothing.
    if (offered == m_selectedParentId)
        return;
    m_selectedParentId = offered;
    Q_EMIT formChanged();
}

void CategoryManagerViewModel::setNewCategoryTaxRelated(bool taxRelated) {
    if (taxRelated == m_newCategoryTaxRelated)
        return;
    m_newCategoryTaxRelated = taxRelated;
    Q_EMIT formChanged();
}

void CategoryManagerViewModel::setNewTagName(const QString& name) {
    if (name == m_newTagName)
        return;
    m_newTagName = name;
    Q_EMIT formChanged();
}

// Sends the current choice through the setter again, which checks it against the present list and
// clears it if it is gone. The setter receives a reference to the very member it assigns; that
// works because it takes its own copy in `offered` first.
void CategoryManagerViewModel::dropParentNoLongerOffered() {
    if (!m_selectedParentId)
        return;
    setSelectedParentId(m_selectedParentId);
}

std::vector<ledra::Category> CategoryManagerViewModel::topLevelParents() const {
    std::vector<ledra::Category> parents;
    for (const ledra::CategoryDisplayItem& item : m_state.categories())
        if (!item.category.parentId && item.category.kind == m_selectedKind)
            parents.push_back(item.category);
    return parents;
}

std::vector<ledra::CategoryDisplayItem> CategoryManagerViewModel::filteredItems() const {
    // Both sides are lowercased before they are compared. A search of only whitespace becomes an
    // empty query, which lets every category of the kind through.
    const QString query = m_searchText.trimmed().toLower();
    std::vector<ledra::CategoryDisplayItem> items;
    for (const ledra::CategoryDisplayItem& item : m_state.categories()) {
        if (item.category.kind != m_selectedKind)
            continue;
        const bool matches = query.isEmpty() || item.fullName().toLower().contains(query) ||
                             (item.category.taxLineItem && item.category.taxLineItem->toLower().contains(query));
        if (matches)
            items.push_back(item);
    }
    return items;
}

const std::vector<ledra::Classification>& CategoryManagerViewModel::classifications() const {
    return m_state.classifications();
}

QString CategoryManagerViewModel::newCategoryPlaceholder() const {
    return QStringLiteral("New ") + ledra::displayName(m_selectedKind).toLower() + QStringLiteral(" category\u2026");
}

bool CategoryManagerViewModel::canAddCategory() const { return !trimmedOfSpacesAndTabs(m_newCategoryName).isEmpty(); }

bool CategoryManagerViewModel::canAddTag() const { return !trimmedOfSpacesAndTabs(m_newTagName).isEmpty(); }

std::optional<QString> CategoryManagerViewModel::taxBadge(const ledra::Category& category) {
    if (!category.taxRelated)
        return std::nullopt;
    return category.taxLineItem.value_or(QStringLiteral("Tax Related"));
}

void CategoryManagerViewModel::addCategory() {
    // The stored name carries no surrounding whitespace. A blank one ends the call silently,
    // without an error message.
    const QString name = m_newCategoryName.trimmed();
    if (name.isEmpty())
        return;
    try {
        (void)m_vault.categories().createCategory(name, m_selectedParentId, m_selectedKind, m_newCategoryTaxRelated,
                                                  std::nullopt);
    } catch (const std::exception& error) {
        // The early return leaves the form as it was typed, so the user can correct it and try
        // again.
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    // The parent choice is kept, so several subcategories can be added in a row under the same
    // parent. The fields are cleared directly rather than through their setters, which gives one
    // formChanged instead of up to two.
    m_newCategoryName.clear();
    m_newCategoryTaxRelated = false;
    Q_EMIT formChanged();
}

void CategoryManagerViewModel::addClassification() {
    const QString name = m_newTagName.trimmed();
    if (name.isEmpty())
        return;
    try {
        (void)m_vault.categories().createClassification(name, std::nullopt);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    // Reached only after the tag was created. The setter emits formChanged; the new tag shows up
    // in the list through the reload that follows.
    setNewTagName(QString());
    reloadClassifications();
}

void CategoryManagerViewModel::reloadClassifications() {
    try {
        // If the fetch throws, setClassifications is not reached and AppState keeps the tags it
        // had.
        m_state.setClassifications(m_vault.categories().fetchClassifications());
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
    }
}

// Deletes nothing itself: it only builds the question, and deleteCategory does the work once the
// user agrees. An empty result means either that the fetch failed, in which case an error message
// is set, or that the id is unknown, which passes without one.
std::optional<ConfirmationRequest> CategoryManagerViewModel::deleteCategoryConfirmation(const QString& categoryId) {
    std::vector<ledra::Category> all;
    try {
        // Hidden subcategories go too, so they are counted from the whole tree.
        all = m_vault.categories().fetchAllCategories(true);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return std::nullopt;
    }
    const auto category =
        std::find_if(all.begin(), all.end(), [&](const ledra::Category& c) { return c.id == categoryId; });
    if (category == all.end())
        return std::nullopt;
    // Counts all levels below the category, not just its direct children. The count picks the
    // wording: 0 leaves the subcategories out, 1 takes "is", and 3 takes "are".
    const int subcategories = descendantCount(all, categoryId);
    QString message;
    if (subcategories > 0)
        message = QStringLiteral("Its %1 %2 deleted with it. Transactions, split lines, scheduled bills and payee "
                                 "defaults that use them become uncategorized, and their budget targets are removed.")
                      .arg(countedNoun(subcategories, "subcategory", "subcategories"))
                      .arg(subcategories == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    else
        message = QStringLiteral("Transactions, split lines, scheduled bills and payee defaults that use it become "
                                 "uncategorized, and its budget targets are removed.");
    message += QStringLiteral(" This cannot be undone.");
    return ConfirmationRequest{.title =
                                   QStringLiteral("Delete the category \"") + category->name + QStringLiteral("\"?"),
                               .message = message,
                               .confirmLabel = QStringLiteral("Delete Category")};
}

// Nothing is reloaded here. When AppState reports the changed categories, the handler connected in
// the constructor drops the chosen parent if it was the one deleted.
void CategoryManagerViewModel::deleteCategory(const QString& categoryId) {
    try {
        m_vault.categories().deleteCategory(categoryId);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
    }
}

std::optional<ConfirmationRequest>
CategoryManagerViewModel::deleteClassificationConfirmation(const QString& classificationId) {
    // Tags are looked up in the list AppState has already loaded, not fetched, so unlike the
    // category version this one has no store failure to report.
    const std::vector<ledra::Classification>& tags = m_state.classifications();
    const auto tag = std::find_if(tags.begin(), tags.end(),
                                  [&](const ledra::Classification& c) { return c.id == classificationId; });
    if (tag == tags.end())
        return std::nullopt;
    // The same helper serves tags, since it needs no more of a record than its `id` and its
    // optional `parentId`.
    const int children = descendantCount(tags, classificationId);
    QString message;
    if (children > 0)
        message = QStringLiteral("Its %1 %2 deleted with it. Transactions, split lines, scheduled bills and payee "
                                 "defaults tagged with them lose the tag.")
                      .arg(countedNoun(children, "child tag", "child tags"))
                      .arg(children == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    else
        message = QStringLiteral("Transactions, split lines, scheduled bills and payee defaults tagged with it lose "
                                 "the tag.");
    message += QStringLiteral(" This cannot be undone.");
    return ConfirmationRequest{.title = QStringLiteral("Delete the tag \"") + tag->name + QStringLiteral("\"?"),
                               .message = message,
                               .confirmLabel = QStringLiteral("Delete")};
}

void CategoryManagerViewModel::deleteClassification(const QString& classificationId) {
    try {
        m_vault.categories().deleteClassification(classificationId);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
    }
    reloadClassifications();
}

} // namespace quillfen
