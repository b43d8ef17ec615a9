#pragma once

#include "Models/Ledger/Category.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Ledger/CategoryKind.h"
#include "Models/Ledger/Classification.h"
#include "ViewModels/Common/ConfirmationRequest.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The categories and tags manager: the category tree of one kind at a time, filtered by a search,
// with a form that adds a category at the top level or under a parent of that kind; and the flat
// list of tags with a form that adds one. Categories come from AppState's observed list, tags from
// AppState's loaded list, which this model reloads after each change of a tag. Deletes are asked
// for first (deleteCategoryConfirmation) with what they take along. Failures go to the "Notice"
// alert. The parent choice is dropped as soon as the list no longer offers it, so a new category
// never lands under a parent of the other kind.
class CategoryManagerViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ledra::CategoryKind selectedKind READ selectedKind WRITE setSelectedKind NOTIFY listChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY listChanged)
    Q_PROPERTY(QString newCategoryName READ newCategoryName WRITE setNewCategoryName NOTIFY formChanged)
    Q_PROPERTY(std::optional<QString> selectedParentId READ selectedParentId WRITE setSelectedParentId NOTIFY
                   formChanged)
    Q_PROPERTY(bool newCategoryTaxRelated READ newCategoryTaxRelated WRITE setNewCategoryTaxRelated NOTIFY
                   formChanged)
    Q_PROPERTY(QString newTagName READ newTagName WRITE setNewTagName NOTIFY formChanged)

public:
    CategoryManagerViewModel(AppState& state, ledra::LedraVault& vault, QObject* parent = nullptr);

    [[nodiscard]] ledra::CategoryKind selectedKind() const { return m_selectedKind; }
    void setSelectedKind(ledra::CategoryKind kind);
    [[nodiscard]] const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    [[nodiscard]] const QString& newCategoryName() const { return m_newCategoryName; }
    void setNewCategoryName(const QString& name);
    [[nodiscard]] const std::optional<QString>& selectedParentId() const { return m_selectedParentId; }
    // A parent the list does not offer is refused: the choice stays at the top level.
    void setSelectedParentId(const std::optional<QString>& parentId);
    [[nodiscard]] bool newCategoryTaxRelated() const { return m_newCategoryTaxRelated; }
    void setNewCategoryTaxRelated(bool taxRelated);
    [[nodiscard]] const QString& newTagName() const { return m_newTagName; }
    void setNewTagName(const QString& name);

    // The top-level categories of the selected kind, in tree order: the parents offered.
    [[nodiscard]] std::vector<ledra::Category> topLevelParents() const;
    // The categories of the selected kind whose full name or tax line holds the search text
    // (trimmed, any letter case), in tree order.
    [[nodiscard]] std::vector<ledra::CategoryDisplayItem> filteredItems() const;
    [[nodiscard]] const std::vector<ledra::Classification>& classifications() const;
    // "New expense category…" or "New income category…".
    [[nodiscard]] QString newCategoryPlaceholder() const;
    [[nodiscard]] bool canAddCategory() const;
    [[nodiscard]] bool canAddTag() const;
    // The tax line item, or "Tax Related" without one; none for a category that is not tax related.
    [[nodiscard]] static std::optional<QString> taxBadge(const ledra::Category& category);

    void addCategory();
    void addClassification();

    // Names the category and what its delete takes along; none for an unknown id.
    [[nodiscard]] std::optional<ConfirmationRequest> deleteCategoryConfirmation(const QString& categoryId);
    void deleteCategory(const QString& categoryId);
    [[nodiscard]] std::optional<ConfirmationRequest> deleteClassificationConfirmation(const QString& classificationId);
    // The tags are reloaded afterwards whether or not the delete succeeded.
    void deleteClassification(const QString& classificationId);

Q_SIGNALS:
    // The kind, the search or the categories changed: the list and the parent choices follow.
    void listChanged();
    void formChanged();
    void classificationsChanged();

private:
    void dropParentNoLongerOffered();
    void reloadClassifications();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    ledra::CategoryKind m_selectedKind = ledra::CategoryKind::expense;
    QString m_searchText;
    QString m_newCategoryName;
    std::optional<QString> m_selectedParentId;
    bool m_newCategoryTaxRelated = false;
    QString m_newTagName;
};

} // namespace quillfen
