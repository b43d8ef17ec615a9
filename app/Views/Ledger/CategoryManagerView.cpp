/*
 * Builds two panes, categories and tags, and keeps them in step with one view model. User input
 * goes to the view model through its setters and add calls, and its change signals bring the
 * result back through updateList, updateForm and updateTags. Those three rewrite the widgets from
 * the view model's values, so the widgets hold no state of their own that matters. Rows carry the
 * id of their category or tag, which the context menus pass on to the confirmed deletes.
 */
#include "Views/Ledger/CategoryManagerView.h"

#include "ViewModels/Ledger/CategoryManagerViewModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Common/WriteControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace quillfen {

namespace {

// The item data role that holds the id in both the category tree and the tag list. The menus read
// it back, so a row filled without it could not be deleted.
constexpr int kIdRole = Qt::UserRole + 1;
const QColor kBadgeBlue(0x1E, 0x6F, 0xD9);

// The pane's captions are sentences that wrap to its width.
QLabel* makeWrappedCaption(const QString& text, const QString& objectName, QWidget* parent) {
    QLabel* label = makeCaption(text, objectName, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The view model is made in the initializer list because the pane builders connect widgets to it.
// It is a child of this widget and goes with it.
CategoryManagerView::CategoryManagerView(AppState& state, ledra::LedraVault& vault, QWidget* parent)
    : QWidget(parent), m_state(state), m_viewModel(new CategoryManagerViewModel(state, vault, this)) {
    setObjectName(QStringLiteral("categoryManagerView"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    // Both panes are made without a parent and get one when the splitter takes them in.
    QWidget* categories = makeCategoriesPane();
    QWidget* tags = makeTagsPane();
    // Both panes fit side by side in the room the least window leaves beside the sidebar.
    categories->setMinimumWidth(430);
    tags->setMinimumWidth(240);
    splitter->addWidget(categories);
    splitter->addWidget(tags);
    splitter->setStretchFactor(0, 1);
    // These are shares more than pixels: the splitter scales them to its real width, within the
    // panes' minimums. Extra width from a later resize goes to the categories pane, the only one
    // with a stretch factor.
    splitter->setSizes({700, 300});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // The order matters: updateList refills the parent combo, which puts it back on its first
    // entry, and updateForm then selects the chosen parent again.
    connect(m_viewModel, &CategoryManagerViewModel::listChanged, this, [this] {
        updateList();
        updateForm();
    });
    connect(m_viewModel, &CategoryManagerViewModel::formChanged, this, &CategoryManagerView::updateForm);
    connect(m_viewModel, &CategoryManagerViewModel::classificationsChanged, this, &CategoryManagerView::updateTags);
    // The first fill, in the same order as on listChanged. The panes must exist by now, since
    // these methods use their widgets unchecked.
    updateList();
    updateForm();
    updateTags();
}

// Builds the left pane from top to bottom: kind buttons and search, the tree, and the form that
// adds a category. It leaves the widgets unfilled; the constructor's update calls do that.
QWidget* CategoryManagerView::makeCategoriesPane() {
    auto* pane = new QWidget;
    m_expenseButton = new QPushButton(QStringLiteral("Expense Categories"), pane);
    m_expenseButton->setObjectName(QStringLiteral("expenseKindButton"));
    m_incomeButton = new QPushButton(QStringLiteral("Income Categories"), pane);
    m_incomeButton->setObjectName(QStringLiteral("incomeKindButton"));
    auto* kinds = new QButtonGroup(pane);
    for (QPushButton* button : {m_expenseButton, m_incomeButton}) {
        button->setCheckable(true);
        button->setAutoDefault(false);
        kinds->addButton(button);
    }
    kinds->setExclusive(true);
    // Listens to clicked, which setChecked does not emit, so updateList can set the buttons
    // without sending the kind back to the view model.
    connect(m_expenseButton, &QPushButton::clicked, this,
            [this] { m_viewModel->setSelectedKind(ledra::CategoryKind::expense); });
    connect(m_incomeButton, &QPushButton::clicked, this,
            [this] { m_viewModel->setSelectedKind(ledra::CategoryKind::income); });

    m_search = new QLineEdit(pane);
    m_search->setObjectName(QStringLiteral("categorySearchField"));
    m_search->setPlaceholderText(QStringLiteral("Search categories\u2026"));
    // As wide as 200 px where the pane has the room, narrower where it has not: a fixed width ran
    // past a pane of the least window's width.
    m_search->setMinimumWidth(110);
    m_search->setMaximumWidth(200);
    m_search->setClearButtonEnabled(true);
    // Unlike textEdited, used for the name fields, textChanged also reports text that code puts
    // into the field.
    connect(m_search, &QLineEdit::textChanged, m_viewModel, &CategoryManagerViewModel::setSearchText);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 14, 14, 14);
    header->setSpacing(0);
    header->addWidget(m_expenseButton);
    header->addWidget(m_incomeButton);
    header->addStretch();
    header->addSpacing(8);
    header->addWidget(m_search, 1);

    m_categoryList = new QTreeWidget(pane);
    m_categoryList->setObjectName(QStringLiteral("categoryList"));
    m_categoryList->setColumnCount(2);
    m_categoryList->setHeaderHidden(true);
    m_categoryList->setRootIsDecorated(false);
    m_categoryList->setAlternatingRowColors(true);
    m_categoryList->setUniformRowHeights(true);
    m_categoryList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Switched off so that the name column takes the spare width and the badge column stays as
    // narrow as its text. Otherwise the last column would be stretched as well.
    m_categoryList->header()->setStretchLastSection(false);
    m_categoryList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_categoryList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(m_categoryList, &QTreeWidget::customContextMenuRequested, this, &CategoryManagerView::showCategoryMenu);

    m_newCategoryName = new QLineEdit(pane);
    m_newCategoryName->setObjectName(QStringLiteral("newCategoryField"));
    m_parent = new QComboBox(pane);
    makeSearchable(m_parent);
    m_parent->setObjectName(QStringLiteral("parentCombo"));
    m_parent->setFixedWidth(160);
    m_taxRelated = new QCheckBox(QStringLiteral("Tax"), pane);
    m_taxRelated->setObjectName(QStringLiteral("taxCheck"));
    m_addCategory = new QPushButton(QStringLiteral("Add"), pane);
    m_addCategory->setObjectName(QStringLiteral("addCategoryButton"));
    m_addCategory->setDefault(true);
    // Only the user's typing emits textEdited, so the name that updateForm writes into the field
    // does not come back as a new edit.
    connect(m_newCategoryName, &QLineEdit::textEdited, m_viewModel, &CategoryManagerViewModel::setNewCategoryName);
    connect(m_newCategoryName, &QLineEdit::returnPressed, m_viewModel, &CategoryManagerViewModel::addCategory);
    // Only a choice by the user emits activated. The "Top-Level" entry carries no data, so its
    // invalid variant becomes nullopt, meaning no parent.
    connect(m_parent, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_parent->itemData(index);
        m_viewModel->setSelectedParentId(id.isValid() ? std::optional(id.toString()) : std::nullopt);
    });
    connect(m_taxRelated, &QCheckBox::toggled, m_viewModel, &CategoryManagerViewModel::setNewCategoryTaxRelated);
    connect(m_addCategory, &QPushButton::clicked, m_viewModel, &CategoryManagerViewModel::addCategory);
    // Return in the name field adds as the button does: the form is writing as a whole.
    for (QWidget* control : {static_cast<QWidget*>(m_newCategoryName), static_cast<QWidget*>(m_parent),
                             static_cast<QWidget*>(m_taxRelated), static_cast<QWidget*>(m_addCategory)})
        markWritesVault(m_state, control);

    auto* form = new QHBoxLayout;
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(8);
    form->addWidget(m_newCategoryName, 1);
    form->addWidget(m_parent);
    form->addWidget(m_taxRelated);
    form->addWidget(m_addCategory);

    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(makeDivider(pane));
    layout->addWidget(m_categoryList, 1);
    layout->addWidget(makeDivider(pane));
    layout->addLayout(form);
    return pane;
}

// Builds the right pane. The list and the text shown in its place share a stack, so the header
// above and the form below keep their places when the last tag goes.
QWidget* CategoryManagerView::makeTagsPane() {
    auto* pane = new QWidget;
    QLabel* title = makePlainLabel(QStringLiteral("Classifications"), QString(), pane);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* header = new QVBoxLayout;
    header->setContentsMargins(14, 14, 14, 14);
    header->setSpacing(2);
    header->addWidget(title);
    header->addWidget(makeWrappedCaption(QStringLiteral("Optional tags like Property, Family Member, or Project"),
                                  QString(), pane));

    auto* empty = new QWidget(pane);
    empty->setObjectName(QStringLiteral("noClassificationsView"));
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    QLabel* emptyTitle = makePlainLabel(QStringLiteral("No Classifications"), QStringLiteral("noClassificationsTitle"),
                                        empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyTitle->setFont(titleFont);
    QLabel* emptyText =
        makeWrappedCaption(QStringLiteral("Add tags below to cross-categorize transactions."), QString(), empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyTitle);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch();

    m_tagList = new QListWidget(pane);
    m_tagList->setObjectName(QStringLiteral("tagList"));
    m_tagList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tagList, &QListWidget::customContextMenuRequested, this, &CategoryManagerView::showTagMenu);
    m_tagsStack = new QStackedWidget(pane);
    m_tagsStack->setObjectName(QStringLiteral("tagsStack"));
    // The order of these two calls sets the page numbers updateTags relies on: 0 is the empty
    // text, 1 is the list.
    m_tagsStack->addWidget(empty);
    m_tagsStack->addWidget(m_tagList);

    m_newTagName = new QLineEdit(pane);
    m_newTagName->setObjectName(QStringLiteral("newTagField"));
    m_newTagName->setPlaceholderText(QStringLiteral("New classification tag\u2026"));
    m_addTag = new QPushButton(QStringLiteral("Add"), pane);
    m_addTag->setObjectName(QStringLiteral("addTagButton"));
    m_addTag->setAutoDefault(false);
    connect(m_newTagName, &QLineEdit::textEdited, m_viewModel, &CategoryManagerViewModel::setNewTagName);
    connect(m_newTagName, &QLineEdit::returnPressed, m_viewModel, &CategoryManagerViewModel::addClassification);
    connect(m_addTag, &QPushButton::clicked, m_viewModel, &CategoryManagerViewModel::addClassification);
    // The field is marked along with the button, since Return in it adds a tag too.
    markWritesVault(m_state, m_newTagName);
    markWritesVault(m_state, m_addTag);
    auto* form = new QHBoxLayout;
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(8);
    form->addWidget(m_newTagName, 1);
    form->addWidget(m_addTag);

    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(makeDivider(pane));
    layout->addWidget(m_tagsStack, 1);
    layout->addWidget(makeDivider(pane));
    layout->addLayout(form);
    return pane;
}

void CategoryManagerView::showCategoryMenu(const QPoint& position) {
    const QTreeWidgetItem* item = m_categoryList->itemAt(position);
    // A click below the last row hits no item, and then no menu opens.
    if (!item) return;
    // Copied out of the item because the menu does not block: the tree may be cleared and the item
    // destroyed while the menu is still open.
    const QString id = item->data(0, kIdRole).toString();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("categoryContextMenu"));
    // Since popup returns at once, nothing here can delete the menu afterwards; it goes when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    markWritesVault(m_state, menu->addAction(QStringLiteral("Delete Category"), this,
                                             [this, id] { confirmDeleteCategory(id); }));
    // The position is in the viewport's coordinates, not the tree's, so the viewport has to do the
    // mapping.
    menu->popup(m_categoryList->viewport()->mapToGlobal(position));
}

void CategoryManagerView::showTagMenu(const QPoint& position) {
    const QListWidgetItem* item = m_tagList->itemAt(position);
    if (!item) return;
    // As in the category menu, the id is copied because updateTags may destroy the item while the
    // menu is open.
    const QString id = item->data(kIdRole).toString();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tagContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    markWritesVault(m_state, menu->addAction(QStringLiteral("Delete"), this, [this, id] { confirmDeleteTag(id); }));
    menu->popup(m_tagList->viewport()->mapToGlobal(position));
}

// Without a request from the view model nothing is asked and nothing is deleted; with one, the
// delete waits for a yes from m_confirm. The rows are not touched here: they change when the view
// model signals.
void CategoryManagerView::confirmDeleteCategory(const QString& categoryId) {
    const auto request = m_viewModel->deleteCategoryConfirmation(categoryId);
    if (request && m_confirm(this, *request)) m_viewModel->deleteCategory(categoryId);
}

// The same two steps as for a category: no request or no consent means no delete.
void CategoryManagerView::confirmDeleteTag(const QString& tagId) {
    const auto request = m_viewModel->deleteClassificationConfirmation(tagId);
    if (request && m_confirm(this, *request)) m_viewModel->deleteClassification(tagId);
}

// Rebuilds the tree and the parent choices for the selected kind. Clearing the tree also drops its
// selection.
void CategoryManagerView::updateList() {
    const bool expense = m_viewModel->selectedKind() == ledra::CategoryKind::expense;
    // The exclusive group ignores unchecking its checked button, but checking the other one
    // unchecks it. Going from expense to income, the first call does nothing and the second moves
    // the check.
    m_expenseButton->setChecked(expense);
    m_incomeButton->setChecked(!expense);
    showText(m_search, m_viewModel->searchText());

    m_categoryList->clear();
    for (const ledra::CategoryDisplayItem& displayItem : m_viewModel->filteredItems()) {
        // Passing the tree to the constructor appends the row and gives the tree ownership, so
        // clear deletes it.
        auto* item = new QTreeWidgetItem(m_categoryList);
        const bool isSubcategory = displayItem.isSubcategory();
        // The subcategory's arrow stands for the indented, turned-down arrow of the tree.
        item->setText(0, isSubcategory ? QStringLiteral("    \u21B3 ") + displayItem.category.name
                                       : displayItem.category.name);
        item->setData(0, kIdRole, displayItem.category.id);
        QFont font = item->font(0);
        font.setBold(!isSubcategory);
        item->setFont(0, font);
        if (const auto badge = CategoryManagerViewModel::taxBadge(displayItem.category)) {
            item->setText(1, *badge);
            item->setForeground(1, kBadgeBlue);
            // The badge's fill is its text colour at 12 percent opacity.
            QColor fill = kBadgeBlue;
            fill.setAlphaF(0.12f);
            item->setBackground(1, fill);
            item->setTextAlignment(1, Qt::AlignCenter);
        }
    }

    // Clearing and refilling moves the combo's current index; the blocker keeps these passing
    // values from anything that listens to the combo.
    const QSignalBlocker blocker(m_parent);
    m_parent->clear();
    // Has to stay first and without data: updateForm uses index 0 for no parent, and the activated
    // handler reads the missing data as none.
    m_parent->addItem(QStringLiteral("Top-Level"));
    for (const ledra::Category& parent : m_viewModel->topLevelParents())
        m_parent->addItem(QStringLiteral("Under ") + parent.name, parent.id);
}

// Writes the view model's form values into both add forms, the tag form included. It reads the
// parent combo's entries, so they must be up to date first.
void CategoryManagerView::updateForm() {
    showText(m_newCategoryName, m_viewModel->newCategoryName());
    m_newCategoryName->setPlaceholderText(m_viewModel->newCategoryPlaceholder());
    const std::optional<QString>& parentId = m_viewModel->selectedParentId();
    // Entry 0 is "Top-Level", so the second parent in the list is found at index 2. An id that is
    // not in the combo gives -1, which leaves it with no current entry.
    const int parentIndex = parentId ? m_parent->findData(*parentId) : 0;
    if (m_parent->currentIndex() != parentIndex) {
        const QSignalBlocker blocker(m_parent);
        m_parent->setCurrentIndex(parentIndex);
    }
    showChecked(m_taxRelated, m_viewModel->newCategoryTaxRelated());
    showText(m_newTagName, m_viewModel->newTagName());
    // An Add that pressed itself out of use (its name field emptied) hands the focus back to that
    // field, ready for the next name, rather than to whatever follows it in the window.
    for (const auto& [add, field, enabled] :
         {std::tuple{m_addCategory, m_newCategoryName, m_viewModel->canAddCategory()},
          std::tuple{m_addTag, m_newTagName, m_viewModel->canAddTag()}}) {
        // Has to come before setEnabled: disabling a focused button makes Qt move the focus on,
        // and hasFocus would then no longer tell that it was here.
        if (!enabled && add->hasFocus())
            field->setFocus(Qt::OtherFocusReason);
        add->setEnabled(enabled);
    }
}

// Refills the tag list with each tag's id on its row, then picks the page: with no tags the empty
// text shows, with one or more the list does.
void CategoryManagerView::updateTags() {
    m_tagList->clear();
    for (const ledra::Classification& tag : m_viewModel->classifications()) {
        auto* item = new QListWidgetItem(tag.name, m_tagList);
        item->setData(kIdRole, tag.id);
    }
    m_tagsStack->setCurrentIndex(m_viewModel->classifications().empty() ? 0 : 1);
}

} // namespace quillfen
