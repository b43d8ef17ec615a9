#pragma once

#include "Views/Common/ConfirmationPrompt.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class CategoryManagerViewModel;

// The "Categories & Tags" screen: on the left the expense or income category tree with its search,
// tax badges, "Delete Category" in each row's context menu and the form that adds a category; on
// the right the tags with "Delete" in each row's context menu and the form that adds one. Both
// deletes are confirmed first. The screen shows what its CategoryManagerViewModel says.
class CategoryManagerView : public QWidget {
    Q_OBJECT

public:
    CategoryManagerView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr);

    // Asked before a category or a tag is deleted; confirmInMessageBox unless replaced.
    void setConfirmHandler(ConfirmHandler confirm) { m_confirm = std::move(confirm); }
    [[nodiscard]] CategoryManagerViewModel& viewModel() const { return *m_viewModel; }

private:
    QWidget* makeCategoriesPane();
    QWidget* makeTagsPane();
    // Context menus open without blocking (object names "categoryContextMenu", "tagContextMenu").
    void showCategoryMenu(const QPoint& position);
    void showTagMenu(const QPoint& position);
    void confirmDeleteCategory(const QString& categoryId);
    void confirmDeleteTag(const QString& tagId);
    void updateList();
    void updateForm();
    void updateTags();

    const AppState& m_state;
    CategoryManagerViewModel* m_viewModel = nullptr;
    ConfirmHandler m_confirm = &confirmInMessageBox;

    QPushButton* m_expenseButton = nullptr;
    QPushButton* m_incomeButton = nullptr;
    QLineEdit* m_search = nullptr;
    QTreeWidget* m_categoryList = nullptr;
    QLineEdit* m_newCategoryName = nullptr;
    QComboBox* m_parent = nullptr;
    QCheckBox* m_taxRelated = nullptr;
    QPushButton* m_addCategory = nullptr;
    QStackedWidget* m_tagsStack = nullptr;
    QListWidget* m_tagList = nullptr;
    QLineEdit* m_newTagName = nullptr;
    QPushButton* m_addTag = nullptr;
};

} // namespace quillfen
